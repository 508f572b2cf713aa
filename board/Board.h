#pragma once
// The abstract puzzle board: one engine layer that owns the grid of tiles, the chain being traced,
// the state machine, the tile factory, the chain line, the two saved board states and the
// bookkeeping lists of special tiles. FarmBoard, MineBoard and SeaBoard derive from it.
//
// Coordinates: (column, row), column 0 at the left, row 0 at the bottom; a cell number is
// column x rows + row. Each column holds 2 x rows cells: the cells above the visible rows hold
// tiles dropping in. Ownership: every tile in the grid and in the bookkeeping lists is retained
// by the grid; a tile taken off the board is dropped from every list at once.
//
// One board is current at a time (GetCurrentBoard); cleanup clears it, and so does destruction.

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "board/BoardState.h"
#include "board/Direction.h"
#include "board/Puzzle.h"
#include "core/events/VRNEventListener.h"
#include "core/popups/SRPopupType.h"
#include "data/BoardMode.h"
#include "data/PuzzleDefinition.h"
#include "data/PuzzleID.h"
#include "engine/scene/Layer.h"

class AwaitingAction;
struct ActionDesc;
class BoardSave;
class BoardScene;
class ChalkLine;
class GameRuleset;
class PuzzleDefinition;
class PuzzleFactory;
struct MorpherDefinition;
class ChestDefinition;
class TreasureDefinition;
class CollectionDefinition;

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

class Board : public engine::Layer, public VRNEventListener {
public:
    static constexpr int kStateChangeActionTag = 121;
    static constexpr int MOVEMENT_TAG = 122;

    /// Builds the board of mode 1, 2 or 3, makes it current and initialises it; null for other modes.
    static Board* createWithRuleset(BoardScene* scene, BoardMode mode, GameRuleset* ruleset);
    static Board* GetCurrentBoard() { return spCurrentBoard; }
    static PuzzleTouchState SelectableTouchState() { return kTouchStateNormal; }

    ~Board() override;

    // ---- engine layer ------------------------------------------------------------------------
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(int, engine::Event*) {}

    // ---- the virtual slots, in order ---------------------------------------------------------
    bool HandleEvent(const VRNEvent* event) override;                                                             // 1
    void RegisterEvents() override;                                                                               // 2
    virtual bool onTouchBeganImplementation(engine::Touch* touch, engine::Event* event);                          // 3
    virtual void SwitchTypes(int fromType, int toType);                                                           // 4
    virtual std::set<PUZZLE_ID> GetAllLegalPuzzlesForPuzzle(PUZZLE_ID id) const;                                  // 5
    virtual std::set<PUZZLE_ID> GetAllLegalPuzzlesForChain(const std::vector<Puzzle*>& chain) const;              // 6
    virtual std::vector<std::vector<Puzzle*>> GetAllLegalMovesForChain(const std::vector<Puzzle*>& chain) const;  // 7
    virtual std::vector<std::vector<Puzzle*>> GetAllLegalMovesForPuzzle(const Puzzle* puzzle) const;              // 8
    virtual void ForceSpawnMap(int cell);                                                                         // 9
    virtual void ForceSpawnChest(int cell);                                                                       // 10
    virtual bool AreMapChainRequirementsMet() const;                                                              // 11
    virtual bool CanChestBeOpened() const;                                                                        // 12
    virtual void StartFillBoard();                                                                                // 13
    virtual int GetRowsCount() const { return 6; }                                                                // 14
    virtual int GetColumnsCount() const { return 6; }                                                             // 15
    virtual bool ShouldChangePuzzlesToOpposite() const { return true; }                                           // 16
    virtual void ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) = 0;              // 17
    virtual std::map<PUZZLE_ID, int> GetAllPuzzles();                                                             // 18
    virtual std::vector<PUZZLE_ID> GetPuzzlesOnBoard();                                                           // 19
    virtual void RestoreFromStateSave(BoardSave* save);                                                           // 20
    virtual std::vector<Puzzle*> GetPuzzlesInBackground(PUZZLE_ID) { return {}; }                                 // 21
    virtual bool HasPuzzlesInBackground(PUZZLE_ID) { return false; }                                              // 22
    virtual bool init(BoardScene* scene, BoardMode mode, GameRuleset* ruleset);                                   // 23
    virtual void HandleNewPuzzleSpawn(Puzzle* puzzle);                                                            // 24
    virtual void SpawnNewPuzzle(Puzzle* puzzle, float seconds) = 0;                                               // 25
    virtual void SaveBoardModeSpecificData(BoardSave*) {}                                                         // 26
    virtual void RestoreStateModeSpecific(BoardSave*) {}                                                          // 27
    virtual void StepBackModeSpecific(BoardSave*) {}                                                              // 28
    virtual float FillBoard() = 0;                                                                                // 29
    virtual void FixNoMoreMovesImplementation() = 0;                                                              // 30
    virtual void EnterCollectFreePuzzlesMode();                                                                   // 31
    virtual bool CanEnterCollectFreePuzzlesMode();                                                                // 32
    virtual bool CollectChain();                                                                                  // 33
    virtual int GetMinGroupForChain(const std::vector<Puzzle*>& chain) const;                                     // 34
    virtual void RemovePuzzle(Puzzle* puzzle, bool removalMark, bool skipCredit, float duration, float delay,
                              bool particles, PUZZLE_ID particleKind);                      // 35
    virtual void SpawnPuzzlesAtTopOfColumn(int count, int column);                          // 36
    virtual int GetNextPuzzleForChain();                                                    // 37
    virtual void SetSelectableStateWithPuzzle(Puzzle* puzzle);                              // 38
    virtual void CheckPuzzleValidity();                                                     // 39
    virtual void ColorizeGas(bool animate);                                                 // 40
    virtual bool CanSpawnNextLevelPuzzles() { return true; }                                // 41
    virtual void CreatePuzzles(std::map<int, int> perColumn, PUZZLE_ID forced, bool flag);  // 42
    virtual void CreatePuzzles(int count, PUZZLE_ID forced, bool flag);                     // 43
    virtual float ProcessBackgroundPuzzle(Puzzle*, Puzzle*, float) { return 0.f; }          // 44
    virtual void PrepareBackgroundPuzzleForRemoval(Puzzle*) {}                              // 45

    // ---- life cycle ----------------------------------------------------------------------------
    void InitBoardBackgroundAndBorder(BoardMode mode);
    /// Touch input: true creates the one listener (once), false removes it.
    void SetInputEnabled(bool enabled);
    bool IsInputEnabled() const { return mpTouchListener != nullptr; }
    void SetMovesAllowed(bool allowed) { mbMovesAllowed = allowed; }
    bool AreMovesAllowed() const { return mbMovesAllowed; }
    PuzzleFactory* GetFactory() const { return mpFactory; }
    void ChangeBushesToPuzzles(PUZZLE_ID id);
    void DecreaseCooldowns();
    void SetDecreaseNextCount(int amount);
    void ResetDecreaseNextCount();
    void DestroyAwaitingActionAndToolGraphics();
    /// The chest definition a map chain is measured against now; null without a map on the board.
    ChestDefinition* GetCurrentChestDefinition() const { return mpChest; }
    AwaitingAction* GetAwaitingAction() const { return mpAwaitingAction; }
    /// Runs once; its two challenge events are sent on every call.
    void CleanupBeforeDestructor();

    // ---- chain input ---------------------------------------------------------------------------
    static constexpr int kNextCollectibleTimerTag = 131;
    /// Ends a gesture and hands the chain to the collection.
    void MoveEnded(engine::Touch* touch, engine::Event* event);
    /// Applies the tile under a board-space point to the chain; false without a tile or when it
    /// is not next to the head.
    bool ChainPuzzleAtPoint(const engine::Vec2& point);
    /// The tile of the cell under a point, when the point lies within its radius.
    Puzzle* GetPuzzleAtPoint(const engine::Vec2& point) const;
    /// The tile whose touch area holds the point (the highest column wins).
    Puzzle* GetTouchedPuzzle(const engine::Vec2& point) const;
    void SwitchBackgroundPuzzles(const Puzzle* puzzle);
    void SetBackgroundShading(bool on);
    bool IsBackgroundShaded() const { return mbBackgroundShaded; }
    PUZZLE_ID GetChainType(const std::vector<Puzzle*>& chain) const;
    void AddConnectionBetweenPuzzles(PUZZLE_ID a, PUZZLE_ID b);
    // ---- hint bubbles --------------------------------------------------------------------------
    /// The 1 s rest timer after which the requirements bubble shows.
    void StartTimerForNextCollectibleRequirements();
    void StopTimerForNextCollectibleRequirements() { stopActionByTag(kNextCollectibleTimerTag); }
    bool IsNextCollectibleTimerRunning() const { return getActionByTag(kNextCollectibleTimerTag) != nullptr; }
    void TrySpawnNextCollectibleRequirementsCallback();
    void TryToRemoveNextCollectibleRequirements();
    bool CanShowNextCollectibleBubble(int type);
    /// Chooses, shows, updates or removes the bubble for the chain.
    void ManageNextPuzzleBubble(const engine::Vec2& point);
    /// Makes `chain` the board's chain (autoplay and tests).
    void SetChain(const std::vector<Puzzle*>& chain) { mvChain = chain; }
    bool IsChainCutBackToStart() const { return mbChainCutBackToStart; }
    bool IsMapChain() const { return mbMapChain; }
    bool IsGasChain() const { return mbGasChain; }
    bool IsMorpherChain() const { return mbMorpherChain; }
    const std::vector<Puzzle*>& GetLiftedPuzzles() const { return mvLiftedPuzzles; }

    // ---- collection ----------------------------------------------------------------------------
    bool AreMapChainRequirementsMetForChain(const std::vector<Puzzle*>& chain) const;
    bool AreMorpherChainRequirementsMet(const std::vector<Puzzle*>& chain) const;
    void ChestOpened();
    bool CanPresentBeOpened() const;
    PUZZLE_ID GetPresentContent() const;
    void PresentOpened(PUZZLE_ID id);
    int GetNextPuzzleCountForPuzzle(PUZZLE_ID id) const;
    PuzzleDefinition* GetActualNextPuzzleForPuzzle(PuzzleDefinition* kind) const;
    void CooldownPuzzle(PUZZLE_ID id, unsigned moves) { mmSpawnCooldowns[id] = moves; }
    const std::map<PUZZLE_ID, int>& GetGestureFreeMoves() const { return mmGestureFreeMoves; }
    const std::map<PUZZLE_ID, Puzzle*>& GetPresents() const { return mmPresents; }
    bool IsNextCountReductionUsed() const { return mbNextCountReductionUsed; }

    // ---- move search ---------------------------------------------------------------------------
    bool IsAnyMovePossibleForStartingPuzzle(Puzzle* start) const;
    // The search of one start tile with the caches one whole search shares.
    bool SearchFromStartingPuzzle(Puzzle* start, void* cache) const;
    bool IsLongChainForPuzzleTypePossible(PUZZLE_ID id) const;
    std::vector<Puzzle*> GetNeighbours(const Puzzle* puzzle) const;
    std::vector<Puzzle*> GetNeighboursOfSameType(const Puzzle* puzzle) const;
    std::set<std::vector<Puzzle*>> GetBestPossibleChains() const;
    void ShuffleBoard(const engine::Vec2& point, std::vector<int> fixedCells);
    bool IsShuffling() const { return mbShuffling; }
    void SetCaughtShip(Puzzle* ship) { mpCaughtShip = ship; }
    Puzzle* GetCaughtShip() const { return mpCaughtShip; }
    std::vector<Puzzle*> GetAllPuzzlesByID(PUZZLE_ID id) const;
    bool HasPuzzleWithID(PUZZLE_ID id) const { return !GetAllPuzzlesByID(id).empty(); }

    // ---- grid ----------------------------------------------------------------------------------
    /// The tile in a cell, null for an empty cell or one outside the grid (rows up to 2 x rows).
    /// Inline: the touch checks read every cell on every touch move.
    Puzzle* GetPuzzle(int column, int row) const {
        if (column < 0 || column >= static_cast<int>(mvGrid.size())) return nullptr;
        const auto& cells = mvGrid[static_cast<size_t>(column)];
        if (row < 0 || row >= static_cast<int>(cells.size())) return nullptr;
        return cells[static_cast<size_t>(row)];
    }
    /// Puts a tile into a cell (retaining it, releasing what was there) and sets its cell; null empties.
    void SetPuzzle(int column, int row, Puzzle* puzzle);
    /// Empties the cell without releasing its tile; the caller takes over the reference.
    Puzzle* TakePuzzle(int column, int row);
    /// Moves a cell's tile into another (empty) cell, keeping the grid's one reference.
    void MovePuzzle(int fromColumn, int fromRow, int toColumn, int toRow);
    bool IsGridAllocated() const { return !mvGrid.empty() && !mvGrid[0].empty(); }
    /// The bottom-centre of a cell in board space, with the field's centring.
    engine::Vec2 GetPositionForPuzzle(int column, int row) const;
    /// Empties a cell, releasing its tile.
    void SetNullAtColumnRow(int column, int row) { SetPuzzle(column, row, nullptr); }
    /// Plays the collect sound of a tile's kind.
    void PlayPuzzleSound(Puzzle* puzzle);
    /// Every tile but maps, chests, the ship and morphers is collected without a move.
    void CollectAllNormalPuzzles();
    /// Takes a tile out of every bookkeeping list (obstacles, morphers, background, presents, map
    /// and chest, chain, lifted tiles).
    void ForgetPuzzle(Puzzle* puzzle);

    // ---- state machine -------------------------------------------------------------------------
    void ChangeState(BoardState state);
    void ChangeStateWithDelay(BoardState state, float seconds);
    void PauseBoard(BoardState state);
    void ResumeBoard();
    BoardState GetState() const { return meState; }
    BoardState GetDeferredState() const { return meDeferredState; }
    void EndOfBoardCheck();
    void CleanupAfterMove();
    void FreePuzzlesCheck();
    bool HasAnyRecentlyDiscoveredPuzzles() const { return !msRecentlyDiscovered.empty(); }
    void AddRecentlyDiscoveredPuzzle(PuzzleDefinition* definition) { msRecentlyDiscovered.insert(definition); }
    void CheckForTutorials();
    void RemoveFinishedPuzzles();
    /// A popup of the type is on the scene's stack or waits in its queue.
    bool IsPopupShownOrQueued(SRPopupType type) const;

    // The obstacle, morpher, gas and shuffle steps; each ends by entering the next state of the chain.
    void UpdateObstacles_Immovables();
    void UpdateMorphers();
    void UpdateObstacles_Destroyers();
    void UpdateObstacles_Changers();
    /// Exchanges the two tiles' cells at once and animates the whirl's exchange in `seconds`.
    void SwapWhirlWithPuzzle(Puzzle* whirl, Puzzle* other, float seconds);
    void CleanupObstacles();
    void ScheduleBoardShuffle();
    void UpdateObstacles_Gas_Exploding();
    void UpdateObstacles_Gas_Colorizing();

    // ---- obstacles (BoardObstacles.cpp) --------------------------------------------------------
    // Obstacles act once per move in the order of the active-obstacle list. Every tile a step
    // targets, occupies, creates or moves gets the busy mark, which every target search skips and
    // the cleanup after the move clears.
    /// True when a acts before b: lava, then pirates nearest the sea board's ship, then by priority.
    /// Not a stable order: equal keys keep no particular order.
    bool CompareObstacles(Puzzle* a, Puzzle* b) const;
    /// The end of an obstacle's action: z-order, counter and the move's closing animation.
    void ObstacleMovedCallback(engine::Node* tile);
    /// Free tiles of the type in column-then-row order: those with `preferred` when any, else
    /// those with neither bit, else those with `avoided` (a bit of 0 matches no tile).
    std::vector<Puzzle*> GetPuzzlesOfTypeForObstacle(PuzzleType type, int preferred, int avoided) const;
    /// One of them drawn uniformly and marked busy; null when there is none.
    Puzzle* GetRandomPuzzleOfTypeForObstacle(PuzzleType type, int preferred, int avoided);
    /// Free tiles of the type in the 3 x 3 square round the obstacle, row by row from the lowest.
    std::vector<Puzzle*> GetNeighbouringPuzzlesOfTypeForObstacle(Puzzle* obstacle, PuzzleType type) const;
    /// A free non-obstacle tile at least two cells away, marked busy; null when there is none.
    Puzzle* GetRandomPuzzleForDragonDestination(Puzzle* dragon);

    // ---- pirates (BoardPirates.cpp) ------------------------------------------------------------
    /// A* over the water from `from` toward `to`: the cells from `from` to `to`, or to the cell
    /// nearest `to` when no water path reaches it. Orthogonal steps cost 10, diagonal ones 15.
    std::vector<Puzzle*> GetShortestPathFromPuzzleToPuzzle(Puzzle* from, Puzzle* to);
    static int GetAStarCostBetweenPuzzles(const Puzzle* a, const Puzzle* b);
    static Direction CalculateDirection(const engine::Vec2& from, const engine::Vec2& to);
    /// The first pirate of the visible rows, column by column; null when there is none.
    Puzzle* GetAnyPirateFromBoard() const;
    /// Shows a pirate's taunt once the first-pirate tutorials of the kinds on the board are over.
    void CheckForPirates();
    void ShowPirateDialog();
    void ShootThePlayer(Puzzle* pirate, Puzzle* ship);
    /// A firing pirate sails toward the ship and shoots when beside it; the seconds its actions take.
    float MovePirate(Puzzle* pirate, Puzzle* ship, std::set<int>& sounds);
    /// "Map destroyed": the map and chest are gone; every other map and chest tile turns into dirt.
    void DestroyMapsAndChests(Puzzle* except);

    // ---- morphers and gas (BoardMorphersAndGas.cpp) --------------------------------------------
    /// The tiles of the eight neighbouring cells on the board.
    std::set<Puzzle*> GetPuzzlesAroundPuzzle(Puzzle* tile, bool withoutObstacles, bool withoutBusy) const;
    /// Groups every gas tile of the grid with the gas tiles it touches in eight directions.
    void CalculateGasGroups();
    void AddGasToGroup(Puzzle* gas, std::vector<Puzzle*>& group);
    std::vector<Puzzle*> CalculateGasGroupForPuzzle(Puzzle* tile);
    void ClearGasGroups();
    /// True when an armed group that was not armed in this move exploded.
    bool TryToExplodeGas();
    void ExplodeGasGroup(std::vector<Puzzle*>& group);
    const std::vector<std::vector<Puzzle*>>& GetGasGroups() const { return mvGasGroups; }
    std::vector<std::vector<Puzzle*>>& GetLavaGasGroups() { return mvLavaGasGroups; }
    std::map<PUZZLE_ID, MorpherDefinition*>& GetMorpherRegistry() { return mmMorpherRegistry; }
    bool IsAnyMovePossible();
    /// Debug autoplay: collects the best chain on the board.
    void CollectBestChain();
    void HandleNoMoreMoves();
    void SaveCurrentState();
    void FireAwaitingAction();
    void TryToRemoveObstacle(Puzzle* puzzle);
    void TryToRemoveMorpher(Puzzle* puzzle);

    // ---- tools and awaiting actions (BoardTools.cpp) -------------------------------------------
    // A pick tool waits in state 3 for its picks (tool selection, in pick order; the target count
    // is the picks still missing), fires in state 4 and goes on to state 8 after its own time.
    /// Makes the desc's action the pending one and waits for its picks; nothing for a desc that
    /// names no pick action. A delayed state change still pending is called off.
    void SetAwaitingAction(ActionDesc* desc);
    /// Dims the background; tiles the pending action allows become tool targets, the rest greyed.
    void PreparePuzzlesForCurrentToolAction();
    /// A touched tool target while the board waits for a tool's picks; anything else is ignored.
    void SelectPuzzleForTool(Puzzle* puzzle);
    /// No action: wait for input; picks missing: mark the targets again; else fire (state 4).
    void UpdateAwaitingActionStatus();
    /// The player took the pending tool back: nothing is paid and the board waits for input.
    void CancelAwaitingAction();
    /// Places the node at the tile's middle point in the tool graphics node.
    void AddToolIconOnPuzzle(Puzzle* puzzle, engine::Node* icon);
    void SetPuzzleTouchStateForAllPuzzles(PuzzleTouchState state);
    void SetPuzzlesStatus(PUZZLE_ID id, PuzzleTouchState state);
    const std::vector<Puzzle*>& GetToolSelection() const { return mvToolSelection; }
    int GetToolTargetCount() const { return miToolTargetCount; }

    // The collections of tools, each through the mode's ActualCollection with no move and no chain.
    // A tile joins a collection once however many of its rules name it. Random lines draw each of
    // the n rows or columns with equal chance.
    void CollectAll(PUZZLE_ID id);
    void CollectAllBut(const std::set<PUZZLE_ID>& kinds);
    void CollectAll();
    /// The group's tiles with the swamps under them; 0.5 s.
    float CollectGroup(int group);
    /// Every tile of the column; -1 draws the column.
    void CollectColumn(int column);
    /// The area-collectible tiles of the row; -1 draws the row.
    void CollectRow(int row);
    /// The row's area-collectible tiles, then the column's but the shared cell; -1 draws (row first).
    void CollectRowAndColumn(int row, int column);
    /// The area-collectible tiles within `radius` cells of the centre in both directions; without a
    /// centre an occupied cell is drawn (nothing on an empty grid).
    void CollectSquareAround(Puzzle* centre, int radius);
    /// The tiles of the group among the centre and its eight neighbours; 0.5 s.
    float Collect3x3PuzzlesOfGivenGroup(Puzzle* centre, int group);
    /// The area-collectible tiles whose middle points lie inside the picks' triangle (on an edge
    /// counts), or on their line when the three cells are in one line; 0.5 s.
    float CollectPuzzlesInsideTriangle(Puzzle* a, Puzzle* b, Puzzle* c);
    /// Every tile of one kind becomes the other; then the discovery step.
    void SwitchIDs(PUZZLE_ID from, PUZZLE_ID to);
    /// Removes the tile without credit and refills its place.
    void DestroySpecifiedPuzzle(Puzzle* puzzle);

    // ---- lookups of the tools (BoardMoveSearch.cpp) --------------------------------------------
    /// The group's tiles, column by column; with the background, also each swamp of the group
    /// under a tile that cannot lie in the background, once.
    std::vector<Puzzle*> GetAllPuzzlesOfGroup(int group, bool withBackground) const;
    std::vector<Puzzle*> GetAllPuzzlesByType(PuzzleType type) const;
    bool HasPuzzleWithType(PuzzleType type) const { return !GetAllPuzzlesByType(type).empty(); }
    bool HasPuzzlesOfType(PUZZLE_ID id) const { return HasPuzzleWithID(id); }
    /// Exchanges the two tiles' cells at once and moves them there in 0.6 s (tag 501); 0.6.
    float SwitchPuzzles(Puzzle* a, Puzzle* b);
    /// The larger of the column and row differences.
    static float GetDistanceBetweenPuzzles(const Puzzle* a, const Puzzle* b);
    /// Columns and rows differ by at most 1 each (true for one tile).
    static bool ArePuzzlesNeighbours(const Puzzle* a, const Puzzle* b);

    // ---- chests of the tools (BoardCollection.cpp, BoardRefill.cpp) ----------------------------
    /// Opens the chosen chest at once and collects every chest and map of the grid.
    void ForceOpenChest();
    /// The chosen chest's level; -1 while no chest is chosen, which no tool's level matches.
    int GetChestLevel() const;
    int GetChestDefinitionId() const;
    int GetTreasureDefinitionId() const;
    int GetCollectionDefinitionId() const;
    void ChestSpawned(Puzzle* chest, PuzzleDefinition* definition);
    bool IsMapPresent() const { return mbMapPresent; }
    bool IsChestPresent() const { return mbChestPresent; }

    // ---- saves, restore, step back and the kept board ------------------------------------------
    bool CanRestoreFromStateSave(BoardSave* save = nullptr) const;
    bool CanStepBack() const;
    /// Undoes the last move once; false when there is nothing to undo.
    bool StepBack();
    void ClearStatesSaves();
    /// At the start of a move: what the profile gained or spent while the board waited (purchases,
    /// grants) joins both saves' balances, so that a step back never takes it back.
    void KeepBalancesChangedWhileWaiting();
    bool CanRestoreForNextYear() const;
    /// False when the kept board reads as cleared; the caller then fills a new board.
    bool RestoreForNextYear();
    void ClearNextYearSave();
    void SaveCurrentStateForNextYear();

    // ---- counts the factory's caps read --------------------------------------------------------
    bool IsPuzzleCoolingDown(PUZZLE_ID id) const;
    /// Tiles of the kind in the visible rows.
    int GetPuzzlesByIDCount(PUZZLE_ID id) const;
    int GetNumberOfPiratesOnBoard() const;
    int GetNumberOfMapsOnBoard() const { return mbMapPresent ? 1 : 0; }

    // ---- accessors the modes, the scene and the tests use --------------------------------------
    /// A royal quest's board keeps its saves in the cache archive and no current-board record.
    bool IsRoyalQuestBoard() const;
    BoardScene* GetBoardScene() const { return mpScene; }
    GameRuleset* GetRuleset() const { return mpRuleset; }
    BoardMode GetBoardMode() const { return meMode; }
    /// The move cost the mode's collections have counted on this board.
    int GetMovesMade() const { return miMovesMade; }
    const std::vector<Puzzle*>& GetChain() const { return mvChain; }
    ChalkLine* GetChalkLine() const { return mpChalkLine; }
    engine::Sprite* GetBackground() const { return mpBackground; }
    engine::Sprite* GetBorder() const { return mpBorder; }
    engine::Node* GetToolGraphicsNode() const { return mpToolGraphics; }
    BoardSave* GetCurrentSave() const { return mpCurrentSave; }
    BoardSave* GetPreviousSave() const { return mpPreviousSave; }
    const std::map<PUZZLE_ID, int>& GetFreeMovesPerKind() const { return mmFreeMoves; }
    std::map<PUZZLE_ID, unsigned>& GetSpawnCooldowns() { return mmSpawnCooldowns; }
    std::map<PUZZLE_ID, unsigned>& GetPerKindTileCounts() { return mmPerKindCounts; }
    std::vector<Puzzle*>& GetActiveObstacles() { return mvActiveObstacles; }
    std::vector<Puzzle*>& GetMorphers() { return mvMorphers; }
    std::vector<Puzzle*>& GetBackgroundPuzzles() { return mvBackgroundPuzzles; }
    std::vector<Puzzle*>& GetPuzzlesWaitingForRemoval() { return mvWaitingForRemoval; }
    bool IsCleanedUp() const { return mbCleanedUp; }
    /// The end-of-board collect mode; the board scene leaves it when the player buys more moves.
    bool IsCollectingFreePuzzles() const { return mbCollectingFreePuzzles; }
    void SetCollectingFreePuzzles(bool on) { mbCollectingFreePuzzles = on; }
    bool IsPaused() const { return mbPaused; }
    void SetPaused(bool paused) { mbPaused = paused; }
    bool mbRestored = false;
    bool mbSavingEnabled = true;
    bool mbToolInUse = false;
    bool mbPopupOrResearchPending = false;
    bool mbFinishRequested = false;
    // Set by the inventory when the step-back tool was bought; its price stays paid because a step
    // back moves the balances by the move's own change only.
    bool mbStepBackBought = false;
    bool mbAutoplay = false;
    std::function<void()> mOnWaitingCallback;
    Puzzle::RemoveAnimation meSpecialRemoveAnimation = Puzzle::kRemoveShrink;

    /// Registers a tile placed at a cell (map and chest, counts, lists, sounds); the cell is not written.
    void AddNewPuzzle(Puzzle* puzzle, int column, int row);
    void TryToAddObstacle(Puzzle* puzzle);
    void TryToAddMorpher(Puzzle* puzzle);
    void TryToAddBackgroundPuzzle(Puzzle* puzzle);
    void SetMapChestTreasureDefinitions(int chestLevel);
    void SetNextSpawn(int spawningMode, PUZZLE_ID kind, bool showHint);
    /// Turns the tiles of `count` random cells (every cell below 1) into the kind.
    void ForceSpawn(PUZZLE_ID kind, int count);
    PUZZLE_ID GetRandomAvailablePuzzleType() const;

protected:
    Board();

    /// Adds the kinds GetAllLegalPuzzlesForPuzzle names for `id` (the Board's own rule) as bits.
    void AddLegalKindBits(PUZZLE_ID id, KindBits& legal) const;

    /// Every tile outside the chain (neck, head and back keep theirs) becomes selectable where
    /// `legal(tile)` holds, else not selectable. Inline: it runs on every touch move.
    template <class Legal>
    void SetTouchStatesOutsideChain(Legal&& legal) {
        ForEachGridTile([&legal](Puzzle* tile) {
            const PuzzleTouchState state = tile->GetTouchState();
            if (state == kTouchStateChainNeck || state == kTouchStateChainHead || state == kTouchStateChainBack) return;
            const PuzzleTouchState wanted = legal(tile) ? kTouchStateNormal : kTouchStateNotSelectable;
            // Setting a tile not selectable again does nothing; only a normal one may need its band back.
            if (wanted != state || wanted == kTouchStateNormal) tile->SetTouchState(wanted);
        });
    }
    /// Calls `visit(tile)` for the tile of every filled cell within the board's columns and rows,
    /// column by column, as GetPuzzle over every cell would find them; `visit` leaves the grid as it
    /// is. Inline: the touch checks walk the grid on every touch move.
    template <class Visit>
    void ForEachGridTile(Visit&& visit) const {
        const size_t columns = std::min(mvGrid.size(), static_cast<size_t>(std::max(GetColumnsCount(), 0)));
        const size_t rows = static_cast<size_t>(std::max(GetRowsCount(), 0));
        for (size_t column = 0; column < columns; ++column) {
            Puzzle* const* cells = mvGrid[column].data();
            const size_t filled = std::min(mvGrid[column].size(), rows);
            for (size_t row = 0; row < filled; ++row)
                if (Puzzle* tile = cells[row]) visit(tile);
        }
    }

    void ReleaseGrid();
    // Fresh cell arrays for every column, all empty.
    void ResetGrid();
    // Creates a tile of a saved record in its cell; null for the ship or a kind without a record.
    Puzzle* PlaceSavedPuzzle(const void* record, int column, int row, PUZZLE_ID kind);
    // Empties the background tiles and creates the saved ones for the mode's rules to take; a
    // restore ticks them, the kept board of the next visit does not.
    void PlaceSavedBackgroundPuzzles(const BoardSave& save, bool tick);
    // What every restore and the step back put back alike; the kept board of the next visit
    // starts with the factory's own spawning mode.
    void RestoreCommonState(BoardSave* save, bool withSpawningMode);
    // Asks for the first waiting kind's discovery popup; when none comes, shows the kind and
    // re-enters `state` as the popup's closing would.
    void PresentNextDiscovery(BoardState state);
    // Whether a popup will still close and move an opening chest or present on.
    bool IsContentPopupPending(BoardState state) const;
    // The chest popup has closed: the top bar part and the tool list of the reward's kind refresh.
    void RefreshAfterChestReward();
    // Drops the board's reference to every tile still animating out, leaving them to the scene
    // (which may itself be going); destructors call it before the cleanup.
    void DropTilesWaitingForRemoval();
    // A tile an obstacle took without collecting it: out of every list and off the board at once.
    void DetachFromBoard(Puzzle* puzzle);
    // The 81's move onto a target; adds what it takes to `destroy` and its trail to `trail`.
    void MoveWanderer(Puzzle* wanderer, Puzzle* target, std::vector<Puzzle*>& destroy, std::vector<Puzzle*>& trail,
                      float& delay, std::set<int>& sounds);
    // The removal and refill after the destroyers acted, then the changer step.
    void RemoveDestroyedPuzzles(const std::vector<Puzzle*>& destroy, const std::vector<Puzzle*>& trail);
    // The changer step's actions (BoardChangers.cpp); each returns true when it started a 0.5 s move.
    bool JumpOntoTarget(Puzzle* obstacle, std::set<int>& sounds);
    bool FlyDragon(Puzzle* dragon);
    bool Swallow(Puzzle* obstacle, std::set<int>& sounds);
    bool DriftWhirl(Puzzle* whirl, Puzzle* ship);
    bool FlowLava(Puzzle* lava);
    void Convert(Puzzle* converter);
    // A tile of the kind made at a cell, registered, busy and stored in the grid there.
    Puzzle* MakeFillTile(PUZZLE_ID kind, int column, int row, int zOrder);
    // The obstacle leaves its cell to `fill` and moves onto the target's cell in 0.5 s; the target
    // leaves every list at once and the board after 0.5 s.
    void MoveObstacleOnto(Puzzle* obstacle, Puzzle* target, Puzzle* fill);
    // A state change after `seconds` on the state tag, running `before` first.
    void ChangeStateAfter(BoardState state, float seconds, std::function<void()> before);

    static Board* spCurrentBoard;

    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    BoardScene* mpScene = nullptr;
    GameRuleset* mpRuleset = nullptr;
    BoardMode meMode = kBoardModeAny;
    int miMovesMade = 0;
    BoardState meState = BOARD_STATE_NONE;
    BoardState meDeferredState = BOARD_STATE_NONE;
    BoardState mePreviousState = BOARD_STATE_NONE;
    std::vector<std::vector<Puzzle*>> mvGrid;
    std::vector<Puzzle*> mvChain;
    bool mbMovesAllowed = true;
    bool mbChainCutBackToStart = false;
    engine::Vec2 mvTouchPoint;
    engine::Sprite* mpBackground = nullptr;
    engine::Sprite* mpBorder = nullptr;
    ChalkLine* mpChalkLine = nullptr;
    PuzzleFactory* mpFactory = nullptr;
    bool mbNextCountReductionUsed = true;
    PUZZLE_ID miNextCountReductionKind = 0;
    int miNextCountReduction = 0;
    int miIllegalPairs = 0;
    std::vector<PUZZLE_ID> mvChainKinds;
    PUZZLE_ID miHighlighted[2] = {0, 0};
    // Presented lowest id first, whatever order the chain found them in.
    std::set<PuzzleDefinition*, ByPuzzleID> msRecentlyDiscovered;
    PuzzleDefinition* mpPresentedDiscovery = nullptr;  // the kind whose discovery popup is up
    bool mbShuffling = false;
    std::vector<Puzzle*> mvActiveObstacles;
    std::vector<Puzzle*> mvSavedObstacles;
    std::vector<Puzzle*> mvMorphers;
    std::vector<Puzzle*> mvBackgroundPuzzles;
    bool mbGasChain = false;
    std::vector<std::vector<Puzzle*>> mvGasGroups;
    std::vector<std::vector<Puzzle*>> mvLavaGasGroups;
    std::map<PUZZLE_ID, Puzzle*> mmPresents;
    bool mbMapChain = false;
    bool mbMapPresent = false;
    bool mbChestPresent = false;
    Puzzle* mpMapPuzzle = nullptr;
    Puzzle* mpChestPuzzle = nullptr;
    PuzzleDefinition* mpChestPuzzleDefinition = nullptr;
    ChestDefinition* mpChest = nullptr;
    TreasureDefinition* mpTreasure = nullptr;
    CollectionDefinition* mpCollection = nullptr;
    BoardSave* mpCurrentSave = nullptr;
    BoardSave* mpPreviousSave = nullptr;
    std::map<PUZZLE_ID, int> mmFreeMoves;
    std::map<PUZZLE_ID, int> mmChangedFreeMoves;
    std::map<PUZZLE_ID, int> mmGestureFreeMoves;
    int miToolTargetCount = 0;
    std::vector<Puzzle*> mvToolSelection;
    AwaitingAction* mpAwaitingAction = nullptr;
    std::vector<Puzzle*> mvWaitingForRemoval;
    std::map<PUZZLE_ID, MorpherDefinition*> mmMorpherRegistry;
    bool mbMorpherChain = false;
    bool mbMorpherSpawned = false;
    bool mbBonusIslandSpawned = false;
    bool mbBonusIslandJustSpawned = false;
    bool mbPaused = false;
    bool mbStateRequestedWhilePaused = false;
    bool mbMinGroupBubble = false;
    bool mbCollectingFreePuzzles = false;
    engine::Node* mpToolGraphics = nullptr;
    bool mbCleanedUp = false;
    bool mbBackgroundShaded = false;
    Puzzle* mpCaughtShip = nullptr;
    Puzzle* mpReplacedFirstPuzzle = nullptr;
    std::vector<Puzzle*> mvLiftedPuzzles;
    std::map<PUZZLE_ID, unsigned> mmSpawnCooldowns;
    std::map<PUZZLE_ID, unsigned> mmPerKindCounts;
};

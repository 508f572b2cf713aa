#pragma once
// The scene of one stay on a board: the inventory panel on the left, the time-flow bar above the
// board, the HUD bars, a tool banner, and the one board of the stay, built and restored or filled
// in init. It credits every tile the board removes (experience, coins, runes, the village's
// collected tiles and resources), starts the board once its entry transition is over and reacts to
// the bus events that concern the whole stay.

#include <map>
#include <string>
#include <vector>

#include "core/scene/SRScene.h"
#include "data/BoardMode.h"
#include "data/PuzzleID.h"

class Board;
struct ActionDesc;
class BoardInventoryNode;
class ChallengeDefinition;
class EntityDefinition;
class GameRuleset;
class NextCollectibleBubble;
class Puzzle;
class TimeFlowBar;
class ToolNotification;

class BoardScene : public SRScene {
public:
    static constexpr float kFieldBarWidth = 600.f;
    static constexpr int kGroundZOrder = -100;
    static constexpr engine::Color4B kBoardGround{52, 64, 44, 255};
    static constexpr int kBoardZOrder = 1;
    static constexpr int kTimeFlowBarZOrder = 3;
    static constexpr int kSidebarZOrder = 4;
    static constexpr int kInventoryZOrder = 5;
    static constexpr int kWarningZOrder = 31;
    static constexpr int kNoVillageSaveId = 999999999;

    /// A village board (endless ones too); null when the scene cannot be built.
    static BoardScene* sceneWithVillage(BoardMode mode, SceneType enteredFrom, VillageDefinition* village, int);
    /// A caravan or royal-quest board; null for a null ruleset.
    static BoardScene* sceneWithRuleset(BoardMode mode, SceneType enteredFrom, GameRuleset* ruleset, int);
    ~BoardScene() override;

    // ---- SRScene slots -------------------------------------------------------------------------
    VillageDefinition* GetCurrentVillageDefinition() const override { return mpVillage; }
    void SetInputEnabled(bool enabled) override;
    void HandlePopupClosed(SRPopup* popup) override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    std::string GetActiveVillageDesc() const override;
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    bool onBackButtonPressed(engine::Event* event) override;
    void onEnterTransitionDidFinishBeforeAchievementCheck() override;
    void onEnterTransitionDidFinishAfterAchievementCheck() override;
    int32_t GetNextBackgroundMusicToBePlayed() const override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    bool init(BoardMode mode, GameRuleset* ruleset, VillageDefinition* village, int trailing);

    /// Leaves the board once per stay, inside the scene-transition transaction: keeps or drops the
    /// board for the next visit, clears the board saves, and fades (0.6 s, black) to the village,
    /// the kingdom after a caravan board, or the current village after a royal quest. A village
    /// that was not left early hears 229 {mode, ruleset type} once it has entered.
    void Finish(bool keepBoard, int price, bool leftEarly);
    void DefaultFinish();
    /// A village board's experience against the mode's highscore; false elsewhere.
    bool HighscoreCheck();
    bool IsFinishing() const { return mbFinishing; }

    // ---- crediting and experience --------------------------------------------------------------
    /// A tile removed with credit: experience, coins, runes and the village's resource progress.
    void AddCollectible(PUZZLE_ID id, int count, const engine::Vec2& worldPosition, float delay);
    /// A removed tile's animation has finished; sends 92.
    void PuzzleReadyForRemovalCallback(Puzzle* puzzle);
    void IncreaseExpGained(int experience);
    void SpawnExpirienceDrop(int points, const engine::Vec2& position);
    void SpawnExperienceDropOnResource(int resourceId, int points);

    // ---- moves ---------------------------------------------------------------------------------
    /// Gives moves back on the bar; a paid addition counts as one more move extension.
    void AddMoves(int moves, int price);
    bool CanContinueGameWithIslandMoves() const;

    // ---- the one hint bubble above the finger ----------------------------------------------------
    void AddNewNextCollectibleBubble(NextCollectibleBubble* bubble, const engine::Vec2& touchPoint);
    void SetPositionForNextCollectibleBubble(const engine::Vec2& touchPoint);
    void RemoveCurrentNextCollectibleBubble();
    NextCollectibleBubble* GetCurrentNextCollectibleBubble() const { return mpBubble; }

    // ---- end of the board --------------------------------------------------------------------------
    /// The board has ended: the board-finished popup (7), or the challenge summary (36) on caravan
    /// and royal-quest boards; a ruleset board without a challenge to sum up ends at once.
    void PresentBoardFinishedPopup();
    /// The caravan challenge the summary shows: the first one this stay completed, else the first
    /// still open, else the first.
    ChallengeDefinition* CaravanChallengePlayedFor(const std::vector<ChallengeDefinition*>& active) const;
    int GetBoardFinishedRequests() const { return miBoardFinishedRequests; }

    // ---- warnings ------------------------------------------------------------------------------------
    void Show321(int movesLeft);
    void ShowBoardBlocked();

    // ---- tools (BoardSceneTools.cpp) -----------------------------------------------------------
    // A tool acts on the board from UseTool until CurrentToolCompletedItsActions, which pays one
    // of the player's stock; a tool whose actions found nothing to act on costs nothing.
    /// Whether the tool has something to do on the board now; with the state check only while the
    /// board waits for input or runs a tool.
    bool CanUseTool(EntityDefinition* tool, bool withStateCheck) const;
    /// Runs the tool's actions on a waiting board; `point` is where the panel was touched (world).
    void UseTool(EntityDefinition* tool, const engine::Vec2& point);
    void RunAction(ActionDesc& action);
    /// Pays for the current tool and closes its use; a (0, 0) point means the last picked tile.
    void CurrentToolCompletedItsActions(const engine::Vec2& point);
    /// The banner slides in to its shown place, or out beyond the right edge, in 0.2 s.
    void ShowToolNotification();
    void HideToolNotification();
    EntityDefinition* GetCurrentTool() const { return mpCurrentTool; }
    /// Where the player last touched a tile picked for a tool (screen space).
    void SetToolTargetPoint(const engine::Vec2& point) { mvToolTargetPoint = point; }
    const engine::Vec2& GetToolTargetPoint() const { return mvToolTargetPoint; }
    float GetBannerShownX() const { return mfBannerShownX; }
    float GetBannerY() const { return mfBannerY; }

    // ---- getters and the board save's values ---------------------------------------------------------
    void RefreshInventory();
    bool HasBoardAwaitingAction() const;
    PUZZLE_ID GetNextSpawnPuzzleID() const;
    Board* GetBoard() const { return mpBoard; }
    /// Null until the board is built.
    engine::Node* GetBoardNode() const;
    GameRuleset* GetRuleset() const { return mpRuleset; }
    BoardMode GetBoardMode() const { return meMode; }
    SceneType GetEnteredFrom() const { return meEnteredFrom; }
    BoardInventoryNode* GetInventory() const { return mpInventory; }
    TimeFlowBar* GetTimeFlowBar() const { return mpTimeFlowBar; }
    ToolNotification* GetToolNotification() const { return mpToolNotification; }
    bool IsCalendarAnimationRunning() const { return mbCalendarAnimationRunning; }
    int GetLastHarvestedResource() const { return miLastHarvestedResource; }
    /// The village id of the board, 999999999 for boards without a village.
    int GetSaveID() const;
    std::string GetBoardName() const;
    void IncreaseResourceSellPrices();
    void DebugToggleBoardAutoplay();
    void UnregisterEvents();

    /// The village's collected-tile and resource maps; empty, and not written, without a village.
    const std::map<PUZZLE_ID, int>& GetCollectiblesQuantities() const;
    const std::map<int, int>& GetResourceCounters() const;
    void SetCollectiblesQuantities(const std::map<PUZZLE_ID, int>& quantities);
    void SetResourcesQuantities(const std::map<int, int>& quantities);
    const std::map<PUZZLE_ID, int>& GetCollectibles() const { return GetCollectiblesQuantities(); }
    int GetExpGained() const { return miExpGained; }
    void SetExpGained(int experience) { miExpGained = experience; }
    /// Tiles credited on this board.
    int GetPuzzlesCollected() const { return miPuzzlesCollected; }
    void SetPuzzlesCollected(int count) { miPuzzlesCollected = count; }
    int GetMovesExtensions() const { return miMovesExtensions; }
    void SetMovesExtensions(int count) { miMovesExtensions = count; }
    /// Coins and runes spent on tools bought on this board.
    int GetGoldSpentOnTools() const { return miGoldSpentOnTools; }
    int GetRunesSpentOnTools() const { return miRunesSpentOnTools; }
    void SetSpentOnTools(int gold, int runes) {
        miGoldSpentOnTools = gold;
        miRunesSpentOnTools = runes;
    }

    /// What the board analytics report of the tiles on a board.
    struct BoardTileFacts {
        int miHighestLevel = 0;  ///< the highest level of 5 or below
        bool mbFirstKind = false;
        bool mbSecondKind = false;
        bool mbMapOrChest = false;
    };
    static BoardTileFacts ScanBoardTiles(Board* board, PUZZLE_ID first, PUZZLE_ID second);

protected:
    /// "Farm saved" or "Sea saved" for a kept field or sea board, when analytics are supported.
    void SendBoardSavedAnalytics(int price);
    explicit BoardScene(SceneType type);
    static SceneType SceneTypeForMode(BoardMode mode);
    void BuildSidebarBackground(const engine::Size& panel);
    void BuildTimeFlowBar(float panelWidth, float centreX);
    void RestoreOrFill();
    void PlayCalendarFlyIn();
    void PostCalendarAnimation();
    /// A node scaled from 0 at the board's centre, tilted, that pops up and goes.
    void PopWarning(engine::Node* node, float scale);
    engine::Vec2 GetBoardCentre() const;

    // In the declared order of the scene's record.
    Board* mpBoard = nullptr;
    VillageDefinition* mpVillage = nullptr;
    BoardMode meMode = kBoardModeNone;
    BoardInventoryNode* mpInventory = nullptr;
    BottomMenuBar* mpBottomBar = nullptr;
    int miExpGained = 0;
    int miPuzzlesCollected = 0;
    NextCollectibleBubble* mpBubble = nullptr;
    int miMovesExtensions = 0;
    TimeFlowBar* mpTimeFlowBar = nullptr;
    bool mbPuzzlesTargeted = false;
    EntityDefinition* mpCurrentTool = nullptr;
    GameRuleset* mpRuleset = nullptr;
    float mfBannerShownX = 0.f;
    float mfBannerY = 0.f;
    engine::Vec2 mvToolTargetPoint;
    ToolNotification* mpToolNotification = nullptr;
    int miGoldSpentOnTools = 0;
    int miRunesSpentOnTools = 0;
    bool mbNoPuzzleWork = false;
    bool mbCalendarAnimationRunning = false;
    bool mbToolBoughtOnBoard = false;
    int miLastHarvestedResource = -1;
    /// A caravan board's tiles towards the next unit of their resource, by kind.
    std::map<PUZZLE_ID, int> mCaravanCollected;
    /// The caravan challenges already finished when the board was entered.
    std::vector<int> mvCaravanFinishedAtEntry;
    SceneType meEnteredFrom = kSceneTypeNone;

    int miTrailing = -1;
    bool mbRestored = false;
    int miBoardFinishedRequests = 0;
    bool mbFinishing = false;
};

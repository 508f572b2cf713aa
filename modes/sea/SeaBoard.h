#pragma once
// The sea board: one tile of the grid is the player's ship. A chain traced from the ship is a voyage:
// the ship sails along it, leaving water of the other depth behind, opening a chest it reaches and
// firing at a pirate beside its way; every other chain is an island chain. Collected tiles are
// replaced in place (no gravity). Ship chains spend the bar's ship moves, island chains its island
// moves. The ship's cell, facing and the kind beneath it travel in the board save under "mShip".

#include <vector>

#include "board/Board.h"
#include "board/Direction.h"

class Ship;

class SeaBoard : public Board {
public:
    static constexpr float kShipStepSeconds = 0.09f;
    static constexpr float kPirateShotDelay = 0.7f;
    static constexpr int kSpawnActionTag = 118;
    static constexpr int kGongActionTag = 1111;

    SeaBoard();
    ~SeaBoard() override;

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    void UnregisterEvents();
    bool onTouchBeganImplementation(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    std::set<PUZZLE_ID> GetAllLegalPuzzlesForPuzzle(PUZZLE_ID id) const override;
    std::set<PUZZLE_ID> GetAllLegalPuzzlesForChain(const std::vector<Puzzle*>& chain) const override;
    /// The kinds GetAllLegalPuzzlesForChain names, as bits into `legal` (emptied first): a ship
    /// chain's are worked out without building a set.
    void GetLegalKindBitsForChain(const std::vector<Puzzle*>& chain, KindBits& legal) const;
    void ForceSpawnMap(int level) override;
    void ForceSpawnChest(int level) override;
    bool AreMapChainRequirementsMet() const override;
    bool CanChestBeOpened() const override;
    void StartFillBoard() override;
    void ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) override;
    std::map<PUZZLE_ID, int> GetAllPuzzles() override;
    std::vector<PUZZLE_ID> GetPuzzlesOnBoard() override;
    void SpawnNewPuzzle(Puzzle* puzzle, float delay) override;
    void SaveBoardModeSpecificData(BoardSave* save) override;
    void RestoreStateModeSpecific(BoardSave* save) override;
    void StepBackModeSpecific(BoardSave* save) override;
    float FillBoard() override;
    void FixNoMoreMovesImplementation() override;
    void EnterCollectFreePuzzlesMode() override;
    bool CanEnterCollectFreePuzzlesMode() override;
    int GetMinGroupForChain(const std::vector<Puzzle*>& chain) const override;
    void RemovePuzzle(Puzzle* puzzle, bool removalMark, bool skipCredit, float duration, float delay, bool particles,
                      PUZZLE_ID particleKind) override;
    int GetNextPuzzleForChain() override;
    void SetSelectableStateWithPuzzle(Puzzle* head) override;
    void CheckPuzzleValidity() override;
    bool CanSpawnNextLevelPuzzles() override;
    virtual void SpawnNewPuzzle(Puzzle* puzzle, float delay, bool splash);

    void SpawnBonusIsland();
    void ForceSpawnChestOnPuzzle(int level, Puzzle* tile);
    /// Whether `candidate` may follow `head` in the ship's chain.
    bool CheckIfLegalWhileMovingShip(Puzzle* head, Puzzle* candidate) const;
    /// Whether the ship reaches `tile` within its range from the chain's end.
    bool CheckDistanceFromShip(Puzzle* tile) const;
    void DisableAllPuzzles();

    // ---- the ship and the budgets ---------------------------------------------------------------
    bool CanPerformShipMoves() const;
    bool CanPerformIslandMoves(Puzzle* tile) const;
    bool CanStartingPuzzlePerformIslandMoves() const;
    /// Whether an island chain (one not from the ship) may start on `tile`: while island moves are
    /// left, or on a tile that collects for free once they are spent.
    bool TakesIslandChainFrom(Puzzle* tile) const;
    void ShipMovedSingleStep(bool splash);
    void ShootThePirate(Puzzle* pirate, Ship* ship);
    void PlayGongSound();
    void SetIsShipDisabled(bool disabled);
    bool IsShipDisabled() const { return mbShipDisabled; }

    /// The ship tile: the board's own while it stands in its cell, else the first kind-38 tile of the
    /// grid; null without one.
    Puzzle* GetShip() const;
    Ship* GetShipTile() const { return mpShip; }
    PUZZLE_ID GetPuzzleBeneath() const { return mePuzzleBeneath; }
    void SetPuzzleBeneath(PUZZLE_ID kind) { mePuzzleBeneath = kind; }
    const std::vector<engine::Vec2>& GetShipPathPoints() const { return mvShipPathPoints; }
    const std::vector<Direction>& GetShipPathDirections() const { return mvShipPathDirections; }
    bool IsRefillWithWater() const { return mbRefillWithWater; }
    bool IsShipChain(const std::vector<Puzzle*>& chain) const { return !chain.empty() && chain.front()->IsShip(); }

private:
    // A new ship at a cell, registered and stored there; the tile there leaves first.
    Ship* PlaceShip(int column, int row, PUZZLE_ID beneath);
    // The ship on the first cell of a shuffled order that holds neither a map nor a pirate.
    void PlaceShipOnShuffledCell();
    // The water a ship leaves where a tile of `kind` stood: the other depth, else either.
    static PUZZLE_ID WaterLeftBehind(PUZZLE_ID kind);
    // The best definition over the ship chain's tiles after the ship, its distinct kinds, and
    // whether every tile so far is a chest or water and the first water kind met.
    struct ShipChainFacts {
        const PuzzleDefinition* best = nullptr;
        bool allChestOrWater = true;
        PUZZLE_ID firstWater = 0;
        // The first tile of each distinct kind: a chain holds few kinds, so they stay in place and
        // a touch move allocates nothing; more spill over into the list.
        static constexpr size_t kDistinctInPlace = 8;
        size_t distinctCount = 0;
        Puzzle* distinctInPlace[kDistinctInPlace] = {};
        std::vector<Puzzle*> distinctBeyond;

        Puzzle* Distinct(size_t i) const {
            return i < kDistinctInPlace ? distinctInPlace[i] : distinctBeyond[i - kDistinctInPlace];
        }
        void AddDistinct(Puzzle* tile) {
            if (distinctCount < kDistinctInPlace)
                distinctInPlace[distinctCount] = tile;
            else
                distinctBeyond.push_back(tile);
            ++distinctCount;
        }
        bool HasDistinctKind(PUZZLE_ID kind) const {
            for (size_t i = 0; i < distinctCount; ++i)
                if (Distinct(i)->GetPuzzleID() == kind) return true;
            return false;
        }
    };
    ShipChainFacts GatherShipChainFacts(const std::vector<Puzzle*>& chain, size_t upTo) const;
    // GatherShipChainFacts of the whole chain, kept while the chain's tiles and their kinds stay; the
    // reference holds until the next call.
    const ShipChainFacts& ShipChainFactsOf(const std::vector<Puzzle*>& chain) const;
    bool CheckIfLegalWhileMovingShip(Puzzle* head, Puzzle* candidate, const ShipChainFacts& facts) const;
    // What a later distinct kind of a ship chain allows on top of its own legal kinds (water: its
    // next levels and the chests, or the best kind alone; a chest: water; ...), worked out once per
    // pass and and-ed into the legal kinds as bits.
    struct ShipChainRule {
        static constexpr size_t kMaxKinds = 10;
        const KindBits* chests = nullptr;
        PUZZLE_ID kinds[kMaxKinds] = {};
        size_t count = 0;

        /// Adds the kinds the rule allows to `into`.
        void AddTo(KindBits& into) const {
            if (chests) into.Add(*chests);
            for (size_t i = 0; i < count; ++i) into.Set(kinds[i]);
        }
    };
    ShipChainRule MakeShipChainRule(const PuzzleDefinition* kind, const PuzzleDefinition* best, bool allChests) const;
    // The kinds GetAllLegalPuzzlesForPuzzle names, added as bits: the ship's take the chests too.
    void AddSeaLegalKindBits(PUZZLE_ID id, KindBits& legal) const;
    // How far from the chain's end the ship still reaches: its range less the chain's steps.
    int ShipReachFromChainEnd() const;
    float SailShip(const std::vector<Puzzle*>& chain);
    // 0.2 s after the chest popup has gone the ship sails the rest of its way.
    void ContinueAfterChest();
    void HitPirate(Puzzle* pirate, engine::Vec2 centre);
    std::vector<int> ShuffledCells() const;

    Ship* mpShip = nullptr;
    PUZZLE_ID mePuzzleBeneath = 0;
    std::vector<engine::Vec2> mvShipPathPoints;
    std::vector<Direction> mvShipPathDirections;
    bool mbRefillWithWater = false;
    bool mbShipDisabled = false;
    // The chain of the last collection: the Board hands a chain over after clearing its own, and
    // the refill and the chest stop that follow need it.
    std::vector<Puzzle*> mvCollectedChain;
    // Scratch of the legality checks of every touch move, kept so that they allocate nothing.
    mutable KindBits mLegalKindsScratch;
    KindBits mLegalGroupsScratch;
    mutable KindBits mAllowedKindsScratch;
    struct ChainTileKey {
        const Puzzle* tile = nullptr;
        PUZZLE_ID kind = 0;
        const PuzzleDefinition* definition = nullptr;
    };
    mutable ShipChainFacts mShipChainFacts;
    mutable std::vector<ChainTileKey> mvShipChainFactsKey;
};

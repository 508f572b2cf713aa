#pragma once
// The persistent record of one board's state: every cell's tile with its flags and counters, the
// presents and background tiles, the free-move tables, the player's currencies and tools, the
// time-flow bar's moves and seasons, the board scene's counters, research progress, cooldowns, the
// treasure in play, the morphers, the factory's spawning state, the sea's ship and the products
// bought on the board.
//
// The document: the members at the root of one JSON object (no naming key), pretty printed with four
// spaces; maps as arrays of [key, value] integer pairs in ascending key order; a cleared save is
// {"mbCleared": true}. Reading is type-tolerant: a member of another type keeps its value.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/BoardMode.h"
#include "data/PuzzleID.h"

class BoardSave {
public:
    struct PuzzleSave {
        PUZZLE_ID puzzleId = 0;
        bool isObstacleActive = false;
        bool isObstacleGroup = false;
        bool isPoisoned = false;
        bool isAlreadyTicked = false;
        bool isAlreadyFired = false;
        bool wasActivatedThisTurn = false;
        bool isResultOfLongChain = false;
        bool isLastPuzzle = false;
        int obstacleCounter = 0;
        int power = 0;
    };
    struct PresentSave {
        PUZZLE_ID puzzleId = 0;
        int column = 0;
        int row = 0;
    };
    struct BackgroundPuzzleSave {
        PUZZLE_ID puzzleID = 0;
        int column = 0;
        int row = 0;
    };
    struct TreasureSave {
        int chestDefinitionId = 0;
        int treasureDefinitionId = 0;
        int collectionDefinitionId = 0;
        bool isMapPresent = false;
        bool isChestPresent = false;
    };
    struct ShipSave {
        int column = 0;
        int row = 0;
        int direction = 0;
        PUZZLE_ID puzzleBeneath = 0;
    };

    /// A cleared save; `previousMove` selects the previous-move document, `inCache` the cache archive.
    BoardSave(bool previousMove, bool inCache);
    virtual ~BoardSave() = default;

    /// Writes the document; 0.
    virtual int Save();
    /// 0 loaded, 1 no document, 3 unreadable (not JSON or not an object); the save is unchanged
    /// unless 0.
    virtual int Load();

    const std::string& GetDocumentName() const;
    static std::string GetNextYearDocumentName(BoardMode mode, int saveId);
    static bool CanLoadForNextYear(BoardMode mode, int saveId, bool inCache);
    static void RemoveNextYear(BoardMode mode, int saveId, bool inCache);
    int SaveForNextYear(BoardMode mode, int saveId);
    int LoadForNextYear(BoardMode mode, int saveId);

    /// Appends the document's text to the buffer.
    void Serialize(rapidjson::StringBuffer& buffer) const;
    void Deserialize(const rapidjson::Value& root);
    /// The document's text, as Save writes it.
    std::string ToText() const;
    /// Reads a document's text as Load does (1 for an empty text, 3 when it is not a JSON object).
    int FromText(const std::string& text, const std::string& sourceName);

    void SetSeaState(const ShipSave& ship) { mShip = ship; }
    const ShipSave& GetSeaState() const { return mShip; }
    void AddInAppDefinitionID(int id) { mvInAppDefinitions.push_back(id); }
    const std::vector<int>& GetBoughtInApps() const { return mvInAppDefinitions; }
    bool IsPrevious() const { return mbPreviousMove; }
    bool IsInCache() const { return mbInCache; }

    bool mbCleared = true;
    bool mbPreviousMove;
    bool mbMorpherSpawned = false;  // memory only
    bool mbBonusIslandSpawned = false;
    bool mbBonusIslandJustSpawned = false;
    std::vector<PuzzleSave> mvPuzzles;
    std::vector<PresentSave> mvPresents;
    std::vector<BackgroundPuzzleSave> mvBackgroundPuzzles;
    std::vector<std::tuple<int, int, PUZZLE_ID>> mvChainCells;  // memory only
    std::map<PUZZLE_ID, int> mmFreeMovesDone;
    std::map<PUZZLE_ID, int> mmPuzzlesFreeMoves;
    int miGold = 0;
    int miGoldSpentOnTools = 0;  // memory only
    int miRunes = 0;
    int miRunesSpentOnTools = 0;  // memory only
    int miMoves = 0;
    int miMaxMoves = 0;
    int miMaxMineMoves = 0;
    int miIslandMoves = 0;
    int miMaxIslandMoves = 0;
    int miMovesMultiplier = 0;
    std::vector<int> mvSeasonsLengths;
    std::vector<int> mvSeasonsIndices;
    int miCurrentSeason = 0;
    int miMineMovesExtensions = 0;
    int miExperienceGained = 0;
    int miPuzzlesCollected = 0;
    std::map<int, int> mmToolsQuantities;
    std::map<PUZZLE_ID, int> mmCollectiblesQuantities;
    std::map<int, int> mmResourcesQuantities;
    TreasureSave mTreasure;
    std::map<PUZZLE_ID, int> mmMorphers;
    int meSpawningMode = 0;
    PUZZLE_ID meSpawningType = 0;
    PUZZLE_ID meQueuedChest = 0;
    ShipSave mShip;
    std::vector<int> mvInAppDefinitions;
    std::map<int, int> mmResearchProgress;
    std::map<int, int> mmPuzzleCooldownMap;
    bool mbInCache;  // memory only

private:
    int Write(const std::string& name);
    int Read(const std::string& name);
};

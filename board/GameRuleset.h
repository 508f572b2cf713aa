#pragma once
// The rules of one board context: the tile entries of its farm, mine and sea presets, its treasure
// chances, the tools and entity counts it offers, its mode data, a few behaviour flags and the
// prices of the end-of-board and mine options. Every village, caravan and royal quest owns one;
// scripted actions change it through OnAction.
//
// The preset entries are owned here. The mode data records are not: their owners keep them.

#include <map>
#include <set>
#include <vector>

#include "data/BoardMode.h"
#include "data/PuzzleID.h"

struct PuzzleInfo;
struct TreasureDynamicInfo;
class PuzzleDefinition;
class EntityDefinition;
class VillageDefinition;
struct FarmData;
struct MineData;
struct SeaData;

/// 1 village, 2 endless, 3 caravan, 4 royal quest.
enum RulesetType : int { kRulesetVillage = 1, kRulesetEndless = 2, kRulesetCaravan = 3, kRulesetRoyalQuest = 4 };

class GameRuleset {
public:
    GameRuleset(VillageDefinition* village, RulesetType type);
    ~GameRuleset();
    GameRuleset(const GameRuleset&) = delete;
    GameRuleset& operator=(const GameRuleset&) = delete;

    void SetIsNextSpawnUnlockedAlways(bool always) { mbNextSpawnAlways = always; }
    bool IsNextSpawnUnlockedForMode(BoardMode mode) const;

    /// Writes the presets back into the tile kinds (after clearing them) and the treasure chances.
    void PreparePuzzleDefinitionsForPreset();
    /// Makes each preset's named tile the active member of its group.
    void SetActivePuzzlesFromPreset();
    /// Per group present in the mode's preset, its active member; empty for other modes.
    std::map<PUZZLE_ID, PuzzleDefinition*> GetActivePuzzleDefinitionsForMode(BoardMode mode) const;
    /// The mode's preset; null for other modes.
    std::set<PuzzleInfo*>* GetBoardPresetForBoardMode(BoardMode mode);
    std::set<TreasureDynamicInfo*>& GetTreasurePreset() { return msTreasurePreset; }

    VillageDefinition* GetVillage() const { return mpVillage; }
    RulesetType GetRulesetType() const { return meType; }
    void SetRulesetType(RulesetType type) { meType = type; }

    bool mbGrantsExperience = false;
    bool mbActiveGasAllowed = false;
    bool mbAllToolsOffered = false;
    bool mbVillageResources = true;
    bool mbUnlockedKindsOnly = false;
    bool mbBonusIsland = false;
    FarmData* mpFarmData = nullptr;
    MineData* mpMineData = nullptr;
    SeaData* mpSeaData = nullptr;

protected:
    void ClearPreset(std::set<PuzzleInfo*>& preset);

    bool mbNextSpawnAlways = false;
    std::map<BoardMode, bool> mmNextSpawnUnlocks;
    std::set<PuzzleInfo*> msFarmPreset;
    std::set<PuzzleInfo*> msMinePreset;
    std::set<PuzzleInfo*> msSeaPreset;
    std::set<TreasureDynamicInfo*> msTreasurePreset;
    std::vector<EntityDefinition*> mvOfferedTools;
    std::map<int, int> mmEntityAvailability;
    VillageDefinition* mpVillage = nullptr;
    RulesetType meType;
    PUZZLE_ID miPirateSpawnID = 0;
};

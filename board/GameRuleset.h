#pragma once
// The rules of one board context: the tile entries of its farm, mine and sea presets, its treasure
// chances, the tools and entity counts it offers, its mode data, a few behaviour flags and the
// prices of the end-of-board and mine options. Every village, caravan and royal quest owns one;
// scripted actions change it through OnAction.
//
// The preset entries are owned here. The mode data records are not: their owners keep them.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/PuzzleInfo.h"
#include "data/BoardMode.h"
#include "data/PuzzleID.h"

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

    /// Replaces the three presets by fresh copies of the given presets (0 or an unknown id: empty).
    void SetBoardPresets(int farmId, int mineId, int seaId);
    /// Replaces the treasure entries by one per treasure with its base chance.
    void ResetTreasurePresets();

    void SetEntityAvailablityCount(int entityId, int count) { mmEntityAvailability[entityId] = count; }
    int GetEntityAvailabilityCount(int entityId) const;
    int GetEntityAvailabilityCount(const EntityDefinition* entity) const;
    const std::map<int, int>& GetEntityAvailabilityCounts() const { return mmEntityAvailability; }
    bool IsToolVisibleInShop(const EntityDefinition* tool) const;
    /// Rebuilds the offered tools: the unlocked ones the context makes available, by sort number.
    void PreprocessToolsEntities();
    const std::vector<EntityDefinition*>& GetOfferedTools() const { return mvOfferedTools; }
    /// The largest sea moves of an active field resource times the sea's field cargo slots.
    int CalculateMaxShipMoves() const;

    /// Writes the presets back into the tile kinds (after clearing them) and the treasure chances.
    void PreparePuzzleDefinitionsForPreset();
    /// Makes each preset's named tile the active member of its group.
    void SetActivePuzzlesFromPreset();
    /// Per group present in the mode's preset, its active member; empty for other modes.
    std::map<PUZZLE_ID, PuzzleDefinition*> GetActivePuzzleDefinitionsForMode(BoardMode mode) const;
    /// The mode's preset; null for other modes.
    PuzzlePreset* GetBoardPresetForBoardMode(BoardMode mode);
    TreasurePreset& GetTreasurePreset() { return msTreasurePreset; }

    /// Applies one scripted rule action; false for a type that is not the ruleset's.
    bool OnAction(int type, float value, float amount);

    /// The pirate kind to spawn: the configured one, else 23 or 28 with equal chance.
    PUZZLE_ID GetPirateSpawnPuzzleID() const;

    // Prices of the end-of-board and mine options: the remote value for the village's key when it
    // is set, else the mode data's own; 0 without the mode's data.
    int GetChangeTierCost() const;
    int GetBuyMoreMovesInMinePrice() const;
    int GetSavePuzzlesFromFarmPrice() const;
    int GetSaveSeaPrice() const;
    /// A remote price as it is taken: a whole decimal number of 0 or more replaces the default;
    /// an empty, non-numeric or negative value keeps it.
    static int PriceFromRemote(const std::string& remote, int fallback);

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
    void ClearPreset(PuzzlePreset& preset);
    // The preset of the kind's board mode (null for other modes).
    PuzzlePreset* PresetOfKind(PUZZLE_ID id);
    // The kind of a group: its first member.
    PUZZLE_ID KindOfGroup(int group) const;
    int RemotePrice(const char* format, int fallback) const;

    bool mbNextSpawnAlways = false;
    std::map<BoardMode, bool> mmNextSpawnUnlocks;
    PuzzlePreset msFarmPreset;
    PuzzlePreset msMinePreset;
    PuzzlePreset msSeaPreset;
    TreasurePreset msTreasurePreset;
    std::vector<EntityDefinition*> mvOfferedTools;
    std::map<int, int> mmEntityAvailability;
    VillageDefinition* mpVillage = nullptr;
    RulesetType meType;
    PUZZLE_ID miPirateSpawnID = 0;
};

/*
 * Keeps one board context's editable copy of tile and treasure settings and writes it into the
 * definitions that Config shares. SetBoardPresets and ResetTreasurePresets load the copy, OnAction
 * changes it entry by entry, and the tile kinds see the result only after
 * PreparePuzzleDefinitionsForPreset and SetActivePuzzlesFromPreset have run. Since those
 * definitions are shared, they reflect whichever ruleset wrote to them last. Prices, entity counts
 * and the offered tools are worked out on request from the mode data, the village and the profile.
 */
#include "board/GameRuleset.h"

#include <algorithm>
#include <cstdio>

#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/ConnectionInfo.h"
#include "board/PuzzleInfo.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/SeaData.h"
#include "data/TreasureDefinition.h"
#include "platform/analytics/Fuseboxx.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

GameRuleset::GameRuleset(VillageDefinition* village, RulesetType type) : mpVillage(village), meType(type) {}

// The containers hold raw pointers and would not free the entries themselves. The mode data
// pointers are left alone.
GameRuleset::~GameRuleset() {
    ClearPreset(msFarmPreset);
    ClearPreset(msMinePreset);
    ClearPreset(msSeaPreset);
    for (TreasureDynamicInfo* entry : msTreasurePreset) delete entry;
    msTreasurePreset.clear();
}

// Every PuzzleInfo pointer taken from this preset dangles after the call.
void GameRuleset::ClearPreset(PuzzlePreset& preset) {
    for (PuzzleInfo* entry : preset) delete entry;
    preset.clear();
}

// The always flag overrides the per-mode map, and a mode that was never set counts as locked.
bool GameRuleset::IsNextSpawnUnlockedForMode(BoardMode mode) const {
    if (mbNextSpawnAlways) return true;
    auto found = mmNextSpawnUnlocks.find(mode);
    return found != mmNextSpawnUnlocks.end() && found->second;
}

// Returns the member itself, so a caller edits the live preset. The pointer survives a reload by
// SetBoardPresets, but the entries behind it do not.
PuzzlePreset* GameRuleset::GetBoardPresetForBoardMode(BoardMode mode) {
    switch (mode) {
        case kBoardModeField:
            return &msFarmPreset;
        case kBoardModeMine:
            return &msMinePreset;
        case kBoardModeSea:
            return &msSeaPreset;
        default:
            return nullptr;
    }
}

void GameRuleset::PreparePuzzleDefinitionsForPreset() {
    Config* config = Config::GetInstance();
    if (!config) return;
    // The connection calls below add to what a kind already has. Without this reset, links written
    // by a previously prepared ruleset would stay in force.
    config->ResetAllPuzzleProbabilitiesAndConnections();
    config->ResetTreasuresProbabilities();
    // The order matters if a kind stands in two presets: the setters for the later preset run
    // last.
    for (PuzzlePreset* preset : {&msFarmPreset, &msMinePreset, &msSeaPreset}) {
        for (const PuzzleInfo* entry : *preset) {
            PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(entry->miPuzzleID);
            if (!kind) continue;
            // The kind counts seasons from 1 and the entry from 0, so season 3 reads
            // mfProbability[2].
            for (int season = 1; season <= 4; ++season)
                kind->SetSeasonProbability(season, entry->mfProbability[season - 1]);
            kind->SetMinGroup(entry->miMinGroup);
            kind->SetJumpProbability(entry->mfJumpProbability);
            kind->SetFreeCollections(entry->miFreeCollections);
            kind->SetGold(entry->miGold);
            kind->AddConnectionToPuzzle(entry->msPuzzleConnections);
            kind->AddConnectionToGroup(entry->msGroupConnections);
        }
    }
    for (const TreasureDynamicInfo* entry : msTreasurePreset)
        if (TreasureDefinition* treasure = config->GetTreasureDefinition(entry->miTreasureID))
            treasure->mfCurrentChance = entry->mfChance;
}

// Must follow any change to the presets' active flags. If two entries of one group are flagged,
// the one visited later is set last.
void GameRuleset::SetActivePuzzlesFromPreset() {
    Config* config = Config::GetInstance();
    if (!config) return;
    for (PuzzlePreset* preset : {&msFarmPreset, &msMinePreset, &msSeaPreset}) {
        for (const PuzzleInfo* entry : *preset) {
            if (!entry->mbActive) continue;
            PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(entry->miPuzzleID);
            // The kind's own group takes precedence; the entry's miGroupID serves only when Config
            // does not know the kind.
            PuzzleGroup* group = config->GetPuzzleGroupByID(kind ? kind->GetGroup() : entry->miGroupID);
            if (group) group->SetActivePuzzle(entry->miPuzzleID);
        }
    }
}

// The result names each group's active member, which need not be the kind listed in the preset.
// Two entries of one group resolve to the same member and give one element, because emplace
// ignores a key that is already present.
std::map<PUZZLE_ID, PuzzleDefinition*> GameRuleset::GetActivePuzzleDefinitionsForMode(BoardMode mode) const {
    std::map<PUZZLE_ID, PuzzleDefinition*> active;
    // The cast only reuses the non-const getter; the preset is read, not changed.
    const PuzzlePreset* preset = const_cast<GameRuleset*>(this)->GetBoardPresetForBoardMode(mode);
    Config* config = Config::GetInstance();
    if (!preset || !config) return active;
    for (const PuzzleInfo* entry : *preset) {
        PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(entry->miPuzzleID);
        if (!kind) continue;
        PuzzleDefinition* member = config->GetGlobalPuzzleDefinitionFromGroup(kind->GetGroup());
        if (member) active.emplace(member->GetPuzzleID(), member);
    }
    return active;
}

// Goes through the kind's own board mode, so an action that names just a tile id still reaches the
// right preset. An unknown kind gives null, which OnAction treats as a preset without entries.
PuzzlePreset* GameRuleset::PresetOfKind(PUZZLE_ID id) {
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    return kind ? GetBoardPresetForBoardMode(kind->GetBoardMode()) : nullptr;
}

// 0 means an unknown or empty group. OnAction uses the first member to find the board mode for the
// whole group, which holds only while the members share one mode.
PUZZLE_ID GameRuleset::KindOfGroup(int group) const {
    Config* config = Config::GetInstance();
    PuzzleGroup* found = config ? config->GetPuzzleGroupByID(group) : nullptr;
    if (!found || found->GetPuzzles().empty()) return 0;
    return *found->GetPuzzles().begin();
}

// For most types `value` is the id of a tile, group, season, mode or tier and `amount` the change;
// the types that ignore `amount` carry the change or flag in `value`. True means that the type
// belongs here, even when missing mode data or an unknown id left everything unchanged. Changes to
// preset entries reach the tile kinds with the next PreparePuzzleDefinitionsForPreset.
bool GameRuleset::OnAction(int type, float value, float amount) {
    // The casts cut toward zero: 2.9 becomes 2 and -0.5 becomes 0. Ids arrive as floats and are
    // exact up to 16777216.
    const int whole = static_cast<int>(value);
    const int wholeAmount = static_cast<int>(amount);
    // Every entry of a preset that `match` selects; `first` stops after the first.
    auto each = [](PuzzlePreset* preset, auto match, auto change, bool first = false) {
        if (!preset) return;
        for (PuzzleInfo* entry : *preset) {
            if (!match(entry)) continue;
            change(entry);
            if (first) return;
        }
    };
    auto byTile = [whole](const PuzzleInfo* entry) { return entry->miPuzzleID == whole; };
    auto byGroup = [whole](const PuzzleInfo* entry) { return entry->miGroupID == whole; };
    // Group actions work on the preset of the group's kind; a group without members changes nothing.
    auto groupPreset = [this, whole]() -> PuzzlePreset* {
        PUZZLE_ID kind = KindOfGroup(whole);
        return kind ? PresetOfKind(kind) : nullptr;
    };
    // Points straight into the farm data so that the caller can write through it. Null covers both
    // missing farm data and a season outside 1 to 4.
    auto seasonLength = [this](int season) -> int* {
        if (!mpFarmData || season < 1 || season > 4) return nullptr;
        return &mpFarmData->miSeasonLength[season - 1];
    };

    switch (type) {
        case 1:
            // Changes slot 0 in every matching mine entry; types 23 to 25 change slots 1 to 3 and
            // stop at the first match.
            each(&msMinePreset, byTile, [amount](PuzzleInfo* e) { e->mfProbability[0] += amount; });
            return true;
        case 2:
        case 3:
        case 4:
        case 5: {
            // Types 2 to 5 map to slots 0 to 3, so type 4 changes mfProbability[2].
            int season = type == 2 ? 0 : type - 2;
            each(&msFarmPreset, byGroup, [amount, season](PuzzleInfo* e) { e->mfProbability[season] += amount; });
            return true;
        }
        case 6:
            if (mpMineData) mpMineData->miMoves += whole;
            return true;
        case 7:
            // The minimum never drops below 1: a group of 3 with amount -5 gives max(1, -2), which
            // is 1.
            each(groupPreset(), byGroup,
                 [wholeAmount](PuzzleInfo* e) { e->miMinGroup = std::max(1, e->miMinGroup + wholeAmount); });
            return true;
        case 8:
            // The sum is cut, not the amount: a length of 10 with -0.5 becomes 9, where cutting
            // the amount first would have left 10.
            if (int* length = seasonLength(whole)) {
                *length = static_cast<int>(static_cast<float>(*length) + amount);
                // Sent after the change, so GetYearTime works from the new length. mpFarmData is
                // set here, because seasonLength returned a pointer into it.
                sendEvent(new VRNEventYearLengthChanged(mpFarmData->GetYearTime()));
            }
            return true;
        case 9:
            // Modes 0 and 4 are accepted but store nothing, so IsNextSpawnUnlockedForMode keeps
            // its answer for them.
            if (whole != 0 && whole != 4) mmNextSpawnUnlocks[static_cast<BoardMode>(whole)] = amount != 0.f;
            return true;
        case 10:
            // Here the amount is the id of the group that may follow, not a quantity. The link is
            // one-way: entries of that other group are not touched.
            each(groupPreset(), byGroup, [wholeAmount](PuzzleInfo* e) { e->msGroupConnections.insert(wholeAmount); });
            return true;
        case 11:
            each(PresetOfKind(whole), byTile, [amount](PuzzleInfo* e) { e->mfJumpProbability += amount; });
            return true;
        case 12:
            // Sets the number instead of adding to it, so repeating the action changes nothing
            // further. Type 48 does the same for a group.
            each(PresetOfKind(whole), byTile, [wholeAmount](PuzzleInfo* e) { e->miFreeCollections = wholeAmount; });
            return true;
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
            return true;
        case 22:
            // Tiers count from 1 in the action and from 0 in the mine data: tier 1 is index 0.
            if (mpMineData && whole >= 1 && whole <= 4) mpMineData->SetTierUnlocked(whole - 1, amount != 0.f);
            return true;
        case 23:
        case 24:
        case 25: {
            int season = type - 22;
            each(
                &msMinePreset, byTile, [amount, season](PuzzleInfo* e) { e->mfProbability[season] += amount; }, true);
            return true;
        }
        case 26:
            // The flag travels in `value` here, not in `amount` as for the unlocks of types 9 and
            // 22.
            if (mpFarmData) mpFarmData->mbSpecialOption = value != 0.f;
            return true;
        case 27:
            if (mpMineData) mpMineData->mbSpecialOption = value != 0.f;
            return true;
        case 28:
            if (mpSeaData) mpSeaData->mbSpecialOption = value != 0.f;
            return true;
        case 40:
            each(
                &msSeaPreset, byTile, [amount](PuzzleInfo* e) { e->mfProbability[0] += amount; }, true);
            return true;
        case 41:
            // Shifts only the first number of the range; the second stays where it is.
            if (mpSeaData) mpSeaData->miShipRange[0] += whole;
            return true;
        case 42:
            if (mpSeaData) mpSeaData->miIslandSlots += whole;
            return true;
        case 43:
            if (mpSeaData) mpSeaData->miShipSlots += whole;
            return true;
        case 47:
            each(PresetOfKind(whole), byTile,
                 [wholeAmount](PuzzleInfo* e) { e->msPuzzleConnections.insert(wholeAmount); });
            return true;
        case 48: {
            Config* config = Config::GetInstance();
            each(
                groupPreset(),
                [config, whole](const PuzzleInfo* e) {
                    // Matches by the group the kind has in Config, not by the entry's miGroupID.
                    // `config` needs no check: without it groupPreset gives null and `each`
                    // returns before calling this.
                    PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(e->miPuzzleID);
                    return kind && kind->GetGroup() == whole;
                },
                [wholeAmount](PuzzleInfo* e) { e->miFreeCollections = wholeAmount; });
            return true;
        }
        case 49:
            if (mpSeaData) mpSeaData->SetupActiveShip(whole);
            return true;
        case 50:
            if (mpMineData) mpMineData->mbEntryIconHidden = value != 0.f;
            return true;
        case 53:
            if (mpSeaData) mpSeaData->miSaveSeaPrice += whole;
            return true;
        case 54:
            if (mpMineData) mpMineData->miMoreMovesPrice += whole;
            return true;
        case 55:
            if (mpFarmData) mpFarmData->miSaveFieldsPrice += whole;
            return true;
        case 56:
            if (mpMineData) mpMineData->miChangeTierPrice += whole;
            return true;
        case 57:
            if (mpSeaData) mpSeaData->mbEntryIconHidden = value != 0.f;
            return true;
        case 63:
            // This price has a floor of 1, so 5 with a change of -10 becomes 1.
            if (mpFarmData) mpFarmData->miEnterPrice = std::max(1, mpFarmData->miEnterPrice + whole);
            return true;
        case 64:
            // Only exactly 1 switches this on; 2 switches it off, whereas the flags tested against
            // 0 would accept it.
            mbActiveGasAllowed = value == 1.f;
            return true;
        case 71:
            each(PresetOfKind(whole), byTile,
                 [wholeAmount](PuzzleInfo* e) { e->miGold = std::max(0, e->miGold + wholeAmount); });
            return true;
        case 72:
            if (mpMineData && whole >= 1 && whole <= 4) {
                // A reference, so the limited sum lands in the mine data: length 4 with amount -6
                // becomes 0.
                int& length = mpMineData->miTierLength[whole - 1];
                length = std::max(0, length + wholeAmount);
            }
            return true;
        case 79:
            for (TreasureDynamicInfo* entry : msTreasurePreset)
                if (entry->miTreasureID == whole) {
                    entry->mfChance += amount;
                    break;
                }
            return true;
        case 80:
            // Setting 0 brings back the random choice in GetPirateSpawnPuzzleID.
            miPirateSpawnID = whole;
            return true;
        default:
            return false;
    }
}

// Without a configured kind each call draws anew, so a caller that needs the same kind twice must
// keep the result.
PUZZLE_ID GameRuleset::GetPirateSpawnPuzzleID() const {
    if (miPirateSpawnID != 0) return miPirateSpawnID;
    return BoardRandom::Pick(2) == 0 ? 28 : 23;
}

int GameRuleset::PriceFromRemote(const std::string& remote, int fallback) {
    if (remote.empty()) return fallback;
    int value = 0;
    // Only a whole number of 0 or more: a text would read as 0 and a negative price would pay the player.
    if (!DataFile::ReadWholeNumber(remote, value) || value < 0) return fallback;
    // Refuses anything but digits, spaces and plus signs, whatever the conversion made of it: "12"
    // gives 12, while "12.5" and "12 gold" keep the fallback.
    for (char c : remote)
        if (!(c >= '0' && c <= '9') && c != ' ' && c != '+') return fallback;
    return value;
}

// `format` must hold exactly one %s, which receives the village's id string.
int GameRuleset::RemotePrice(const char* format, int fallback) const {
    // Without a village (or without the analytics wrapper) the static price holds.
    Fuseboxx* remote = Fuseboxx::GetInstance();
    if (!mpVillage || !remote) return fallback;
    char key[128];
    // A key longer than 127 characters is cut, not written past the buffer.
    std::snprintf(key, sizeof key, format, mpVillage->GetIDString().c_str());
    return PriceFromRemote(remote->GetFuseboxxConfigValue(key), fallback);
}

// In all four price getters a valid remote value hides what OnAction did to the mode data's price,
// here through type 56.
int GameRuleset::GetChangeTierCost() const {
    return mpMineData ? RemotePrice("village-%s-change_tier_price", mpMineData->miChangeTierPrice) : 0;
}

int GameRuleset::GetBuyMoreMovesInMinePrice() const {
    return mpMineData ? RemotePrice("village-%s-mine_more_moves_price", mpMineData->miMoreMovesPrice) : 0;
}

int GameRuleset::GetSavePuzzlesFromFarmPrice() const {
    return mpFarmData ? RemotePrice("village-%s-save_fields_price", mpFarmData->miSaveFieldsPrice) : 0;
}

int GameRuleset::GetSaveSeaPrice() const {
    return mpSeaData ? RemotePrice("village-%s-save_sea", mpSeaData->miSaveSeaPrice) : 0;
}

// The old entries go before Config is asked, so without Config the presets end up empty. Changes
// made by OnAction to the old entries are lost. The new entries belong to this ruleset, which
// deletes them.
void GameRuleset::SetBoardPresets(int farmId, int mineId, int seaId) {
    ClearPreset(msFarmPreset);
    ClearPreset(msMinePreset);
    ClearPreset(msSeaPreset);
    Config* config = Config::GetInstance();
    if (!config) return;
    msFarmPreset = config->GetFarmBoardPresetByID(farmId);
    msMinePreset = config->GetMineBoardPresetByID(mineId);
    msSeaPreset = config->GetSeaBoardPresetByID(seaId);
}

// Also discards the chance changes made by action type 79.
void GameRuleset::ResetTreasurePresets() {
    for (TreasureDynamicInfo* entry : msTreasurePreset) delete entry;
    msTreasurePreset.clear();
    if (Config* config = Config::GetInstance()) msTreasurePreset = config->GetTreasurePreset();
}

// A known entity goes to the other overload, because a tool's count also depends on mode, village
// and profile. Only ids unknown to Config read the map directly.
int GameRuleset::GetEntityAvailabilityCount(int entityId) const {
    Config* config = Config::GetInstance();
    EntityDefinition* entity = config ? config->GetEntityDefinition(entityId) : nullptr;
    if (entity) return GetEntityAvailabilityCount(entity);
    auto found = mmEntityAvailability.find(entityId);
    return found == mmEntityAvailability.end() ? 0 : found->second;
}

// Non-tools return their recorded count, or 0. For a tool with a record of 2, a global maximum of
// 5 and a multiplier of 1, an ordinary village gives 2 and a finished or endless one 5, if the
// tool's mode is available. Without a record the result is 5 when available and 0 when not.
int GameRuleset::GetEntityAvailabilityCount(const EntityDefinition* entity) const {
    if (!entity) return 0;
    auto found = mmEntityAvailability.find(entity->miID);
    if (entity->meEntityType != kEntityTypeTool) return found == mmEntityAvailability.end() ? 0 : found->second;
    BoardMode mode = entity->meBoardMode;
    // A mode is available when its data exists and names a preset other than -1; a tool for any
    // mode needs neither.
    bool available = mode == kBoardModeAny || (mode == kBoardModeField && mpFarmData && mpFarmData->miPresetID != -1) ||
                     (mode == kBoardModeMine && mpMineData && mpMineData->miPresetID != -1) ||
                     (mode == kBoardModeSea && mpSeaData && mpSeaData->miPresetID != -1);
    Profile* profile = Profile::GetInstance();
    int globalMax = profile ? profile->GetEntityGlobalMaxQuantity(entity->miID) : 0;
    // A finished or endless village offers the highest count ever recorded.
    bool finishedVillage = mpVillage && (mpVillage->meVillageState == 3 || mpVillage->meVillageState == 4);
    int count = 0;
    if (finishedVillage && available)
        count = globalMax;
    else
        count = found != mmEntityAvailability.end() ? found->second : (available ? globalMax : 0);
    return count * (profile ? profile->EntityAvailabilityMultiplier : 1);
}

bool GameRuleset::IsToolVisibleInShop(const EntityDefinition* tool) const {
    if (!tool) return false;
    // Without a village the count is not asked, and only the unlock in the profile decides.
    if (mpVillage && GetEntityAvailabilityCount(tool) == 0) return false;
    Profile* profile = Profile::GetInstance();
    return profile && profile->IsToolUnlocked(tool->miID);
}

void GameRuleset::PreprocessToolsEntities() {
    // Cleared before the check below, so a missing Config or Profile leaves an empty list, not the
    // previous one.
    mvOfferedTools.clear();
    Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    if (!config || !profile) return;
    for (const auto& entry : config->GetToolDefinitions()) {
        EntityDefinition* tool = entry.second;
        if (!profile->IsToolUnlocked(tool->miID)) continue;
        // In an endless village mbAllToolsOffered is ignored and a tool needs a positive count.
        bool endless = mpVillage && mpVillage->meVillageState == 4;
        if (endless ? GetEntityAvailabilityCount(tool) > 0
                    : (mbAllToolsOffered || GetEntityAvailabilityCount(tool) > 0))
            mvOfferedTools.push_back(tool);
    }
    // Lower numbers come first; stability keeps tools of equal priority in the order in which they
    // were collected.
    std::stable_sort(
        mvOfferedTools.begin(), mvOfferedTools.end(),
        [](const EntityDefinition* a, const EntityDefinition* b) { return a->miPriority < b->miPriority; });
}

// Assumes that every slot carries the best single resource: 4 sea moves and 3 slots give 12. Only
// active group members count, so the result can change after SetActivePuzzlesFromPreset. Without a
// matching resource it is 0.
int GameRuleset::CalculateMaxShipMoves() const {
    Config* config = Config::GetInstance();
    if (!mpSeaData || !config) return 0;
    int best = 0;
    for (const auto& entry : config->GetPuzzleGroups()) {
        PuzzleDefinition* active = config->GetGlobalPuzzleDefinitionFromGroup(entry.first);
        ResourceDefinition* resource = active ? config->GetResourceDefinition(active->GetResource()) : nullptr;
        if (resource && resource->meResourceMode == kBoardModeField) best = std::max(best, resource->miSeaMoves);
    }
    return best * mpSeaData->miShipSlots;
}

/*
 * Holds a village's state: its stock of resources and collectibles, its unlocked entities, and the
 * ruleset and board data it owns. InitializeBoardDefinitions has to run before PrepareResourceMap,
 * which walks the presets it selects. Quantities come from two places: influence, free workers,
 * tools and employed workers live in the profile, the rest in the village's own maps. Changes to
 * the stock also keep the profile's running total for the current village in step and can announce
 * themselves on the event bus.
 */
#include "village/VillageDefinition.h"

#include <algorithm>

#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataKey.h"
#include "data/EntityDefinition.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "data/SeaData.h"
#include "profile/Profile.h"
#include "village/ResourceCountChangedData.h"
#include "village/TradePort.h"

namespace {

void SendResourceChanged(int id, int newAmount, int oldAmount) {
    if (VRNEventManager* bus = VRNEventManager::Manager()) {
        bus->SendEvent(new VRNEvent("ResourceCountChanged", kVRNEventResourceCountChanged,
                                    new ResourceCountChangedData(id, newAmount, oldAmount)));
    }
}

// Amounts add in 64 bits and stop at the int range.
int ClampedSum(int a, int b) {
    // Two billion plus two billion would overflow an int; here it gives 2147483647.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

// The ruleset receives this village while it is still being constructed, so its constructor must
// not rely on the village being complete. The trade port starts listening for the village's offers
// here.
VillageDefinition::VillageDefinition(int id, int landId, std::string atlasName, std::string descriptionFile,
                                     CurrencyType taxesCurrency, int taxesValue, int taxTime, int rowValue,
                                     std::vector<int> unlockedAtStart, std::vector<int> initialBuildings,
                                     int finishLevelIncrease, const std::vector<ActionDesc>& initialActions,
                                     const std::vector<ActionDesc>& endActions, const std::vector<MusicName>& music,
                                     int startLevel)
    : miVillageID(id),
      miLandID(landId),
      miFinishLevelIncrease(finishLevelIncrease),
      meTaxesCurrency(taxesCurrency),
      miTaxesValue(taxesValue),
      miTaxTime(taxTime),
      miFinishInfluence(rowValue),
      miStartLevel(startLevel),
      msAtlasName(std::move(atlasName)),
      msDescriptionFile(std::move(descriptionFile)),
      msIDString(FormatDataKey(id)),
      mvUnlockedAtStart(std::move(unlockedAtStart)),
      mvInitialBuildings(std::move(initialBuildings)),
      mvInitialActions(initialActions),
      mvEndActions(endActions),
      mvMusicNames(music),
      mpGameRuleset(new GameRuleset(this, kRulesetVillage)),
      mpTradePort(new TradePort(id)) {
    mpGameRuleset->mbGrantsExperience = true;
    mpGameRuleset->mbUnlockedKindsOnly = true;
    mpGameRuleset->mbBonusIsland = true;
    mpGameRuleset->mbAllToolsOffered = false;
}

VillageDefinition::~VillageDefinition() {
    // The ruleset goes first because it points to the board data freed after it. Deleting the
    // trade port also ends its time callback.
    delete mpGameRuleset;
    delete mpFarmData;
    delete mpMineData;
    delete mpSeaData;
    delete mpTradePort;
}

// Takes ownership of all three objects and frees the previous ones first, so a pointer already
// held must not be passed in again. The ruleset gets the same pointers to keep it from using freed
// data. A null board is allowed and selects preset -1.
void VillageDefinition::InitializeBoardDefinitions(FarmData* farm, MineData* mine, SeaData* sea) {
    delete mpFarmData;
    delete mpMineData;
    delete mpSeaData;
    mpFarmData = farm;
    mpMineData = mine;
    mpSeaData = sea;
    mpGameRuleset->mpFarmData = farm;
    mpGameRuleset->mpMineData = mine;
    mpGameRuleset->mpSeaData = sea;
    mpGameRuleset->SetBoardPresets(farm ? farm->miPresetID : -1, mine ? mine->miPresetID : -1,
                                   sea ? sea->miPresetID : -1);
    mpGameRuleset->ResetTreasurePresets();
}

void VillageDefinition::RunAtStartUnlock() {
    const Config* config = Config::GetInstance();
    if (!config) return;
    for (int id : mvUnlockedAtStart) {
        // Skips ids the configuration does not know and those already unlocked, so running this
        // twice adds no duplicates.
        if (config->GetEntityDefinition(id) && !IsEntityUnlocked(id)) mvUnlockedEntities.push_back(id);
    }
}

void VillageDefinition::PrepareResourceMap() {
    mmResourcesQuantities.clear();
    const Config* config = Config::GetInstance();
    if (config) {
        for (BoardMode mode : {kBoardModeField, kBoardModeMine, kBoardModeSea}) {
            const std::set<PuzzleInfo*>* preset = mpGameRuleset->GetBoardPresetForBoardMode(mode);
            if (!preset) continue;
            for (const PuzzleInfo* entry : *preset) {
                const PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(entry->miPuzzleID);
                if (!kind) continue;
                // A zero for a new entry adds nothing to the profile's total. Several tiles may
                // yield the same resource; the later ones just set it to zero again.
                SetResourceQuantity(kind->GetResource(), 0, false, true);
                SetCollectibleQuantity(entry->miPuzzleID, 0);
            }
        }
    }
    // These entries only mark the two ids as present: GetResourceQuantity answers both from the
    // profile and never reads the zeros.
    mmResourcesQuantities.emplace(kResourceFreeWorkers, 0);
    mmResourcesQuantities.emplace(kResourceInfluence, 0);
}

void VillageDefinition::SetEntityAvailabilityCount(int entityId, int count) {
    mpGameRuleset->SetEntityAvailablityCount(entityId, count);
}

int VillageDefinition::GetResourceQuantity(int id) const {
    const Profile* profile = Profile::GetInstance();
    if (id == kResourceInfluence) return profile ? static_cast<int>(profile->Influence) : 0;
    if (id == kResourceFreeWorkers) return profile ? profile->FreeWorkers : 0;
    auto found = mmResourcesQuantities.find(id);
    return found == mmResourcesQuantities.end() ? 0 : found->second;
}

void VillageDefinition::SetResourceQuantity(int id, int amount, bool sendEvent, bool countInProfile) {
    const Config* config = Config::GetInstance();
    // Resources unknown to the configuration are dropped without an entry or an event.
    if (!config || !config->GetResourceDefinition(id)) return;
    auto found = mmResourcesQuantities.find(id);
    const bool created = found == mmResourcesQuantities.end();
    const int old = created ? 0 : found->second;
    // Written before the event goes out, so a listener that looks up the stored amount finds the
    // new one.
    mmResourcesQuantities[id] = amount;
    if (sendEvent) SendResourceChanged(id, amount, old);
    if (countInProfile) {
        if (Profile* profile = Profile::GetInstance()) {
            // The total moves by the difference: going from 30 to 50 adds 20. INT32_MIN has no
            // positive counterpart in an int, so INT32_MAX stands in for its negation.
            const int difference = created ? amount : ClampedSum(amount, old == INT32_MIN ? INT32_MAX : -old);
            profile->ResourcesCountInCurrentVillage = ClampedSum(profile->ResourcesCountInCurrentVillage, difference);
        }
    }
}

// Influence and free workers are changed in the profile, without touching the village's map or the
// resource total. Without a profile these two do nothing, while other resources still change.
void VillageDefinition::ChangeResourceQuantity(int id, int delta, bool sendEvent) {
    Profile* profile = Profile::GetInstance();
    if (id == kResourceInfluence) {
        if (!profile) return;
        const int old = static_cast<int>(profile->Influence);
        profile->ChangeInfluencePoints(delta, false, "");
        // The amount is read back after the change, so the event reports what the profile really
        // holds, not old plus delta.
        if (sendEvent) SendResourceChanged(id, static_cast<int>(profile->Influence), old);
        return;
    }
    if (id == kResourceFreeWorkers) {
        if (!profile) return;
        const int old = profile->FreeWorkers;
        profile->FreeWorkers = ClampedSum(old, delta);
        if (sendEvent) SendResourceChanged(id, profile->FreeWorkers, old);
        return;
    }
    auto found = mmResourcesQuantities.find(id);
    const bool created = found == mmResourcesQuantities.end();
    const int old = created ? 0 : found->second;
    // A resource not held yet starts from zero, so its first amount is the delta itself. Negative
    // results are kept: 5 changed by -8 is stored as -3.
    const int amount = created ? delta : ClampedSum(old, delta);
    mmResourcesQuantities[id] = amount;
    if (sendEvent) SendResourceChanged(id, amount, created ? 0 : old);
    if (profile) profile->ResourcesCountInCurrentVillage = ClampedSum(profile->ResourcesCountInCurrentVillage, delta);
}

int VillageDefinition::GetCollectibleQuantity(PUZZLE_ID id) const {
    // Looks up with find because indexing would insert an entry; an unknown tile counts as 0.
    auto found = mmCollectiblesQuantities.find(id);
    return found == mmCollectiblesQuantities.end() ? 0 : found->second;
}

void VillageDefinition::SetCollectibleQuantity(PUZZLE_ID id, int count) { mmCollectiblesQuantities[id] = count; }

int VillageDefinition::GetEntityQuantity(int id) const {
    const Config* config = Config::GetInstance();
    const EntityDefinition* entity = config ? config->GetEntityDefinition(id) : nullptr;
    if (!entity) return 0;
    const Profile* profile = Profile::GetInstance();
    // Tools and workers belong to the player, not to the village, so their numbers come from the
    // profile. Other kinds are counted in the village's map.
    if (entity->meEntityType == kEntityTypeTool) return profile ? profile->GetToolQuantity(id) : 0;
    if (entity->meEntityType == kEntityTypeWorker) return profile ? profile->GetNumberOfWorkersEmployed(id) : 0;
    auto found = mmEntitiesQuantities.find(id);
    return found == mmEntitiesQuantities.end() ? 0 : found->second;
}

bool VillageDefinition::IsEntityUnlocked(int id) const {
    return std::find(mvUnlockedEntities.begin(), mvUnlockedEntities.end(), id) != mvUnlockedEntities.end();
}

// Does nothing until the profile has influence unlocked. It goes by the highest influence ever
// recorded in MaxInfluence, and with markNew off it unlocks without marks or an event.
void VillageDefinition::UnlockBuildingsBasedOnMaxInfluence(bool markNew) {
    const Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    if (!profile || !config || !profile->InfluenceUnlocked) return;
    std::vector<EntityDefinition*> decorations;
    for (const auto& entry : config->GetEntityDefinitions()) {
        EntityDefinition* entity = entry.second;
        if (entity->meEntityType == kEntityTypeBuilding && entity->mfRequiredInfluence > 0.f)
            decorations.push_back(entity);
    }
    // The walk below relies on ascending thresholds; equal ones keep the configuration's order.
    std::stable_sort(decorations.begin(), decorations.end(), [](const EntityDefinition* a, const EntityDefinition* b) {
        return a->mfRequiredInfluence < b->mfRequiredInfluence;
    });
    // Every threshold reached unlocks, and so does the lowest tier not reached yet, so the next
    // tier shows in the shop before it can be afforded.
    const float reached = static_cast<float>(profile->MaxInfluence);
    bool allReached = true;
    float tier = -1.f;
    bool marked = false;
    for (EntityDefinition* entity : decorations) {
        const float threshold = entity->mfRequiredInfluence;
        // While every threshold so far was reached, the next one becomes the current tier. With
        // thresholds 10, 20, 20, 30 and an influence of 15, 10 is reached, the first 20 becomes
        // the tier, the second 20 passes because it equals the tier, and 30 is skipped.
        if (allReached) {
            tier = threshold;
        } else if (threshold > reached && threshold != tier) {
            continue;
        }
        // Updated before the skips below, so that entities already unlocked or not available still
        // move the tier forward.
        allReached = reached >= threshold;
        if (IsEntityUnlocked(entity->miID)) continue;
        if (mpGameRuleset->GetEntityAvailabilityCount(entity->miID) == 0) continue;
        mvUnlockedEntities.push_back(entity->miID);
        if (markNew) {
            entity->mbNew = true;
            marked = true;
        }
    }
    // One event covers the whole batch, however many entities were marked.
    if (marked) {
        if (VRNEventManager* bus = VRNEventManager::Manager())
            bus->SendEvent(new VRNEvent("NewEntityUnlocked", kVRNEventNewEntityUnlocked));
    }
}

// Stores nothing itself: it marks the village as loaded, as Load does, and the two differ only in
// their result, 0 here and 1 there.
int VillageDefinition::Save() {
    mbLoaded = true;
    return 0;
}

int VillageDefinition::Load() {
    mbLoaded = true;
    return 1;
}

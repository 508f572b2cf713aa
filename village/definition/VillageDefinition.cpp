/*
 * Holds the live state of one village: resources, built and unlocked entities, shop lists,
 * scripted overrides and the endless preset in play. Tools, workers, influence and free workers
 * are kept in the profile, so the quantity getters choose the store by id or type. Scripted
 * actions pass through the ruleset and the trade port before the village handles them. Unlocks and
 * purchases change counts, and the shop lists show this only after PreprocessEntities rebuilds
 * them. Entering the endless state picks a preset, copies it and points the ruleset at the copy's
 * board records.
 */
#include "village/definition/VillageDefinition.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/events/ActionIntBoolData.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventChangeChallangeTier.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "data/Config.h"
#include "data/DataKey.h"
#include "data/EntityOverride.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/SeaData.h"
#include "data/ToolsBoosterDefinition.h"
#include "engine/base/Director.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "village/definition/ActionData.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/drops/BonusDrop.h"
#include "village/scene/ResourceCountChangedData.h"
#include "village/scene/VillageScene.h"
#include "village/trade/TradePort.h"

namespace {

void SendResourceChanged(int id, int newAmount, int oldAmount) {
    sendEvent(new VRNEvent("ResourceCountChanged", kVRNEventResourceCountChanged,
                           new ResourceCountChangedData(id, newAmount, oldAmount)));
}

void SendNewEntityUnlocked() { sendEvent(new VRNEvent("NewEntityUnlocked", kVRNEventNewEntityUnlocked)); }

// Amounts add in 64 bits and stop at the int range.
int ClampedSum(long long a, long long b) {
    // Adding 1,000 to 2,147,483,000 gives 2,147,483,647 instead of wrapping to a negative amount.
    return static_cast<int>(std::clamp<long long>(a + b, INT32_MIN, INT32_MAX));
}

// Widens before multiplying, so a price times a worker count cannot overflow an int; callers
// compare the wide value or pass it to ClampedSum.
long long Product(int amount, int multiplier) { return static_cast<long long>(amount) * multiplier; }

int Whole(float value) { return ActionWholeParameter(value); }

bool Flag(float value) { return value != 0.f; }

void RunActions(const std::vector<ActionDesc>& actions, VillageDefinition* village) {
    ActionConductor* conductor = ActionConductor::GetInstance();
    for (const ActionDesc& action : actions)
        conductor->RunActionByIDWithParameters(action.miType, action.mfParam1, action.mfParam2, village);
}

}  // namespace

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
    // Stays false until SetEndlessPresetDefinitions turns it on for an endless preset.
    mpGameRuleset->mbAllToolsOffered = false;
}

VillageDefinition::~VillageDefinition() {
    // The challenge manager is told first, while the village and its records still exist.
    if (ChallengeManager* challenges = ChallengeManager::GetInstance()) challenges->ForgetVillage(this);
    // The ruleset holds plain pointers to board records owned by the village or by its endless
    // preset, so it is destroyed before them.
    delete mpGameRuleset;
    delete mpEndlessPreset;
    delete mpFarmData;
    delete mpMineData;
    delete mpSeaData;
    delete mpTradePort;
    for (ActionData* action : mvBuiltEntityActions) delete action;
    for (auto& entry : mmEntityOverrides) delete entry.second;
    for (BonusDropData* data : mvSavedBonusDropsData) delete data;
}

// Takes ownership of the three records, while the ruleset only borrows them. The records already
// held are deleted first, so passing one of them in again would leave a dangling pointer. A null
// record is allowed and gives its board the preset id -1.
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

// Rebuilds the set of resources this village knows from the tiles on its three boards. The
// presence of a key matters more than its amount, because GetAvailableResourceDefinition treats a
// resource without a key as unavailable.
void VillageDefinition::PrepareResourceMap() {
    mmResourcesQuantities.clear();
    const Config* config = Config::GetInstance();
    if (config) {
        for (BoardMode mode : {kBoardModeField, kBoardModeMine, kBoardModeSea}) {
            const PuzzlePreset* preset = mpGameRuleset->GetBoardPresetForBoardMode(mode);
            if (!preset) continue;
            for (const PuzzleInfo* entry : *preset) {
                const PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(entry->miPuzzleID);
                if (!kind) continue;
                // The map was just cleared, so old and new amounts are both 0 and the profile's
                // counter does not move.
                SetResourceQuantity(kind->GetResource(), 0, false, true);
                // Creates the entry that ChangeCollectibleQuantity needs, since that method
                // ignores tiles without one.
                SetCollectibleQuantity(entry->miPuzzleID, 0);
            }
        }
    }
    // The real amounts of these two live in the profile. The zero entries only make the resources
    // count as available, and emplace leaves an existing entry alone.
    mmResourcesQuantities.emplace(kResourceFreeWorkers, 0);
    mmResourcesQuantities.emplace(kResourceInfluence, 0);
}

// --- Resources and collectible tiles ---

int VillageDefinition::GetResourceQuantity(int id) const {
    // Influence and free workers come from the profile and everything else from the village map.
    // Influence is unsigned there, so it is capped at the largest int before the cast.
    const Profile* profile = Profile::GetInstance();
    if (id == kResourceInfluence)
        return profile ? static_cast<int>(std::min<uint32_t>(profile->Influence, INT32_MAX)) : 0;
    if (id == kResourceFreeWorkers) return profile ? profile->FreeWorkers : 0;
    auto found = mmResourcesQuantities.find(id);
    return found == mmResourcesQuantities.end() ? 0 : found->second;
}

// Ignores ids the configuration does not know. The amount is absolute, while the profile's counter
// receives the difference: going from 30 to 50 adds 20 to it.
void VillageDefinition::SetResourceQuantity(int id, int amount, bool sendEvent, bool countInProfile) {
    const Config* config = Config::GetInstance();
    if (!config || !config->GetResourceDefinition(id)) return;
    auto found = mmResourcesQuantities.find(id);
    const bool created = found == mmResourcesQuantities.end();
    const int old = created ? 0 : found->second;
    mmResourcesQuantities[id] = amount;
    if (sendEvent) SendResourceChanged(id, amount, old);
    if (countInProfile) {
        if (Profile* profile = Profile::GetInstance()) {
            // The old amount is widened before it is negated, because the smallest int has no
            // positive counterpart.
            const int difference = ClampedSum(amount, -static_cast<long long>(old));
            profile->ResourcesCountInCurrentVillage = ClampedSum(profile->ResourcesCountInCurrentVillage, difference);
        }
    }
}

// Adds a signed amount to whichever store holds the resource. The sendEvent parameter hides the
// global function of that name, which is why the top bar event is sent with a leading double
// colon.
void VillageDefinition::ChangeResourceQuantity(int id, int delta, bool sendEvent) {
    Profile* profile = Profile::GetInstance();
    if (id == kResourceInfluence) {
        if (!profile) return;
        const int old = GetResourceQuantity(id);
        profile->ChangeInfluencePoints(delta, false, "");
        ::sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(64, true)));
        // The amount is read again because the profile applies the influence change itself.
        if (sendEvent) SendResourceChanged(id, GetResourceQuantity(id), old);
        return;
    }
    if (id == kResourceFreeWorkers) {
        if (!profile) return;
        const int old = profile->FreeWorkers;
        profile->FreeWorkers = ClampedSum(old, delta);
        if (sendEvent) SendResourceChanged(id, profile->FreeWorkers, old);
        return;
    }
    // A resource without an entry starts from 0 and gains one here, even when the delta is 0,
    // which makes it available in this village.
    auto found = mmResourcesQuantities.find(id);
    const bool created = found == mmResourcesQuantities.end();
    const int old = created ? 0 : found->second;
    // Only the int range limits the result, not zero, so affordability has to be tested before a
    // charge.
    const int amount = ClampedSum(old, delta);
    mmResourcesQuantities[id] = amount;
    if (sendEvent) SendResourceChanged(id, amount, old);
    if (profile) profile->ResourcesCountInCurrentVillage = ClampedSum(profile->ResourcesCountInCurrentVillage, delta);
}

// A resource is available when the village map has a key for it, whatever the amount;
// kResourceAlwaysAvailable needs no key. Price checks and the scripted sell and market values rely
// on this test.
ResourceDefinition* VillageDefinition::GetAvailableResourceDefinition(int id) const {
    const Config* config = Config::GetInstance();
    if (!config) return nullptr;
    if (id != kResourceAlwaysAvailable && !mmResourcesQuantities.count(id)) return nullptr;
    return config->GetResourceDefinition(id);
}

bool VillageDefinition::CheckIfHaveEnoughResourcesFor(const std::map<int, int>* prices) const {
    // No price list means nothing to pay, unlike CheckIfHaveEnoughResourcesForEntity, where an
    // empty price list means the entity cannot be bought this way.
    if (!prices) return true;
    for (const auto& [id, amount] : *prices)
        if (GetResourceQuantity(id) < amount) return false;
    return true;
}

// Sums in 64 bits and clamps once at the end. The two resources kept in the profile are left out.
int VillageDefinition::GetTotalResourcesCounter() const {
    long long total = 0;
    for (const auto& [id, amount] : mmResourcesQuantities)
        if (id != kResourceFreeWorkers && id != kResourceInfluence) total += amount;
    return ClampedSum(total, 0);
}

int VillageDefinition::GetCollectibleQuantity(PUZZLE_ID id) const {
    auto found = mmCollectiblesQuantities.find(id);
    return found == mmCollectiblesQuantities.end() ? 0 : found->second;
}

void VillageDefinition::SetCollectibleQuantity(PUZZLE_ID id, int count) { mmCollectiblesQuantities[id] = count; }

// Tiles without an entry are skipped instead of being added, so SetCollectibleQuantity has to
// introduce a tile first.
void VillageDefinition::ChangeCollectibleQuantity(PUZZLE_ID id, int delta) {
    auto found = mmCollectiblesQuantities.find(id);
    if (found != mmCollectiblesQuantities.end()) found->second = ClampedSum(found->second, delta);
}

// Judges each tile alone against the full stock, so a result of 3 does not mean that the three can
// be paid for together. The optional set is only added to, never cleared here.
int VillageDefinition::GetNumberOfPuzzlesThatCanBeResearched(std::set<PUZZLE_ID>* ids) const {
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    if (!config || !profile) return 0;
    int count = 0;
    for (int32_t tile : profile->UnlockedPuzzles) {
        const PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(tile);
        if (!kind || !kind->CanBeResearched()) continue;
        if (profile->GetPuzzleResearchStatus(tile) != kResearchStatusNotStarted) continue;
        if (!CheckIfHaveEnoughResourcesFor(&kind->GetResearchPrices())) continue;
        ++count;
        if (ids) ids->insert(tile);
    }
    return count;
}

// --- State, tiles, music, visits and bonus drops ---

void VillageDefinition::SetVillageState(VillageState state) {
    // Returning early on an unchanged state keeps the entry effects below, such as drawing an
    // endless preset, from running again.
    if (state == meVillageState) return;
    const bool settled = meVillageState == 3 || meVillageState == 4;
    // Village 4 may leave endless play for finished again.
    const bool endlessBackToFinished = miVillageID == 4 && meVillageState == 4 && state == 3;
    // Once in state 3 or 4 the village may only move up, so a late request for state 2 is dropped.
    // Moving from 2 back to 1 is still possible.
    if (settled && state < meVillageState && !endlessBackToFinished) return;
    meVillageState = state;
    Profile* profile = Profile::GetInstance();
    if (profile) profile->SetVillageState(miVillageID, state);
    switch (state) {
        case 1:
            mpGameRuleset->mbGrantsExperience = true;
            break;
        case 2:
            sendEvent(new VRNEvent("DisableChallengesOnVillageDone", kVRNEventDisableChallengesOnVillageDone));
            break;
        case 3:
            mpGameRuleset->mbGrantsExperience = true;
            if (Fuseboxx::IsSupported() && Fuseboxx::GetInstance() && profile) {
                ChallengeManager* challenges = ChallengeManager::GetInstance();
                // A missing list counts the same as an empty one. The lambda uses the challenge
                // manager without a null test, so the check on the next statement must come before
                // its calls.
                const auto noneIn = [challenges, this](int mode) {
                    const auto* list = challenges->GetActiveChallenges(mode, miVillageID);
                    return !list || list->empty();
                };
                const bool allChallenges = !challenges || (noneIn(1) && noneIn(0));
                // True when the shop lists no building without an influence requirement, and
                // therefore also when the list is empty. It reads the list as last built by
                // PreprocessEntities.
                const bool allBuildings =
                    std::all_of(mvShopBuildings.begin(), mvShopBuildings.end(),
                                [](const EntityDefinition* building) { return building->mfRequiredInfluence > 0.f; });
                Fuseboxx::GetInstance()->SendFuseboxxEvent(new FuseboxxEventVillageFinished(
                    miVillageID, profile->Level, profile->GetLocalLevel(), profile->FreeWorkers,
                    profile->GetTotalNumberOfWorkersEmployed(), profile->GetToolsCount(),
                    profile->GetCurrencyValue(kCurrencyRunes), profile->GetCurrencyValue(kCurrencyCoins), allChallenges,
                    allBuildings, mbVillageRenamed, mbIAPBought, miFarmVisits, miMineVisits, miSeaVisits));
            }
            break;
        case 4:
            mpGameRuleset->SetRulesetType(kRulesetEndless);
            mpGameRuleset->mbGrantsExperience = true;
            // The -1 asks for no particular tier, which leads to the first-time preset or to a
            // random draw.
            ChooseRandomPresetDefinition(-1);
            break;
        default:
            break;
    }
}

bool VillageDefinition::IsNextSpawnUnlockedForMode(BoardMode mode) const {
    // A mode that no action 9 has touched has no entry and reads as locked.
    auto found = mmNextSpawnUnlocked.find(mode);
    return found != mmNextSpawnUnlocked.end() && found->second;
}

void VillageDefinition::SetActivePuzzlesFromPreset() {
    if (mpGameRuleset) mpGameRuleset->SetActivePuzzlesFromPreset();
}

// Takes a snapshot of the active tile of each puzzle group, skipping groups that report 0.
// ForceReloadActivePuzzles later writes the snapshot back into the groups, so a new snapshot must
// not be taken between the two if the old choice is to return.
void VillageDefinition::StoreActivePuzzlesInVillage() {
    mvActivePuzzles.clear();
    const Config* config = Config::GetInstance();
    if (!config) return;
    for (const auto& entry : config->GetPuzzleGroups()) {
        const PUZZLE_ID active = entry.second->GetActivePuzzle();
        if (active != 0) mvActivePuzzles.push_back(active);
    }
}

void VillageDefinition::ForceReloadActivePuzzles() {
    const Config* config = Config::GetInstance();
    if (!config) return;
    // Each group is found through the stored tile itself, so a tile that no longer belongs to a
    // group is passed over.
    for (int tile : mvActivePuzzles)
        if (PuzzleGroup* group = config->GetPuzzleGroupForPuzzle(tile)) group->SetActivePuzzle(tile);
}

// Replays the unlock actions of the tiles the profile has unlocked, against this village.
void VillageDefinition::RunUnlockedPuzzlesActions() {
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    if (!config || !profile) return;
    // A tile's actions may unlock more tiles; the walk covers those unlocked when it started.
    const std::set<int32_t> unlocked = profile->UnlockedPuzzles;
    for (int32_t tile : unlocked) {
        if (const PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(tile)) {
            // The loop runs over a copy, so it stays valid even if an action changes the list it
            // came from.
            const std::vector<ActionDesc> actions = kind->GetUnlockActions();
            RunActions(actions, this);
        }
        // Sent for each walked tile, including one whose definition was not found.
        sendEvent(new VRNEvent("DisableUnlockPuzzleChallenge", kVRNEventDisableUnlockPuzzleChallenge,
                               new VRNEventData<int>(tile)));
    }
}

void VillageDefinition::RunInitialActions() {
    // Copied for the same reason as the unlock actions: the running action receives this village
    // and may change it.
    const std::vector<ActionDesc> actions = mvInitialActions;
    RunActions(actions, this);
}

MusicName VillageDefinition::GetMusicName(int index) const {
    // A negative index or one past the end yields kMusicNone, so callers may count up until they
    // meet it.
    if (index < 0 || index >= static_cast<int>(mvMusicNames.size())) return kMusicNone;
    return mvMusicNames[static_cast<size_t>(index)];
}

void VillageDefinition::IncreaseBoardVists(BoardMode mode, int count) {
    switch (mode) {
        case kBoardModeField:
            miFarmVisits = ClampedSum(miFarmVisits, count);
            break;
        case kBoardModeMine:
            miMineVisits = ClampedSum(miMineVisits, count);
            break;
        case kBoardModeSea:
            miSeaVisits = ClampedSum(miSeaVisits, count);
            break;
        default:
            break;
    }
}

// A listed record belongs to the village, whose destructor deletes it. Refusing a pointer that is
// already listed prevents a double delete.
void VillageDefinition::AddBonusDropData(BonusDropData* data) {
    if (std::find(mvSavedBonusDropsData.begin(), mvSavedBonusDropsData.end(), data) == mvSavedBonusDropsData.end())
        mvSavedBonusDropsData.push_back(data);
}

void VillageDefinition::RemoveBonusDropData(BonusDropData* data) {
    auto found = std::find(mvSavedBonusDropsData.begin(), mvSavedBonusDropsData.end(), data);
    // Only the entry goes; the record is not deleted, so the caller becomes responsible for it.
    if (found != mvSavedBonusDropsData.end()) mvSavedBonusDropsData.erase(found);
}

// Recomputes achievement progress from the current counts instead of adding to it, so repeated
// calls do not count anything twice. The progress is refreshed once, after the last recalculation.
void VillageDefinition::LoadVillageDataIntoAchievementsManager() {
    AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements) return;
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    const int story = challenges ? challenges->GetCompletedChallengesCount(1, -1) : 0;
    const int generic = challenges ? challenges->GetCompletedChallengesCount(0, -1) : 0;
    achievements->RecalculateAchievementsOfType(1004, story, AchievementManager::kAnyParameter);
    achievements->RecalculateAchievementsOfType(1003, generic, AchievementManager::kAnyParameter);
    for (const auto& [id, amount] : mmResourcesQuantities) {
        // Unfinished progress for this resource is cleared before its current amount is entered;
        // in the opposite order the reset would wipe the new value.
        achievements->ResetUnfinishedAchievementsOfType(1017, id, true);
        achievements->RecalculateAchievementsOfType(1017, amount, id);
    }
    const FarmData* farm = mpGameRuleset->mpFarmData;
    // Without a farm record the year time is reported as 0.
    achievements->RecalculateAchievementsOfType(1033, farm ? farm->GetYearTime() : 0,
                                                AchievementManager::kAnyParameter);
    achievements->RefreshAchievementsProgress();
}

void VillageDefinition::ProcessNotCollectedRewardsFromChallenges() {
    if (ChallengeManager* challenges = ChallengeManager::GetInstance()) {
        challenges->GetActiveChallenges(1, -1);
        challenges->GetActiveChallenges(0, -1);
    }
}

// The achievement step reads the resource amounts and the ruleset's farm record, so both must be
// loaded before this is called.
void VillageDefinition::PostloadProcess() {
    LoadVillageDataIntoAchievementsManager();
    ProcessNotCollectedRewardsFromChallenges();
    UnlockBuildingsBasedOnMaxInfluence(false);
}

// --- Entities, unlocks, the shop lists and what can be built ---

int VillageDefinition::GetEntityQuantity(int id) const {
    // Tools and workers are counted in the profile, buildings in this village. Unknown ids give 0.
    const Config* config = Config::GetInstance();
    const EntityDefinition* entity = config ? config->GetEntityDefinition(id) : nullptr;
    if (!entity) return 0;
    const Profile* profile = Profile::GetInstance();
    if (entity->meEntityType == kEntityTypeTool) return profile ? profile->GetToolQuantity(id) : 0;
    if (entity->meEntityType == kEntityTypeWorker) return profile ? profile->GetNumberOfWorkersEmployed(id) : 0;
    auto found = mmEntitiesQuantities.find(id);
    return found == mmEntitiesQuantities.end() ? 0 : found->second;
}

void VillageDefinition::ChangeBuildingQuantity(int id, int delta) {
    const Config* config = Config::GetInstance();
    const EntityDefinition* entity = config ? config->GetEntityDefinition(id) : nullptr;
    if (!entity || entity->meEntityType != kEntityTypeBuilding) return;
    auto found = mmEntitiesQuantities.find(id);
    const int old = found == mmEntitiesQuantities.end() ? 0 : found->second;
    // Keeps the count between 0 and the availability. With 2 built, an availability of 3 and a
    // delta of 4, the sum 6 is cut to 3. The lower bound is applied last, so a negative
    // availability also gives 0.
    mmEntitiesQuantities[id] = std::max(0, std::min(GetEntityAvailabilityCount(id), ClampedSum(old, delta)));
}

void VillageDefinition::SetBuildingQuantity(int id, int amount) {
    const Config* config = Config::GetInstance();
    const EntityDefinition* entity = config ? config->GetEntityDefinition(id) : nullptr;
    if (!entity || entity->meEntityType != kEntityTypeBuilding) return;
    // Uses the same bounds as ChangeBuildingQuantity, so the availability counts must be set
    // before quantities are restored through here.
    mmEntitiesQuantities[id] = std::max(0, std::min(GetEntityAvailabilityCount(id), amount));
}

int VillageDefinition::GetEntityAvailabilityCount(int id) const {
    return mpGameRuleset->GetEntityAvailabilityCount(id);
}

void VillageDefinition::SetEntityAvailabilityCount(int entityId, int count) {
    mpGameRuleset->SetEntityAvailablityCount(entityId, count);
}

bool VillageDefinition::IsEntityUnlocked(int id) const {
    return std::find(mvUnlockedEntities.begin(), mvUnlockedEntities.end(), id) != mvUnlockedEntities.end();
}

bool VillageDefinition::IsEntityUnlocked(const EntityDefinition* entity) const {
    return entity && IsEntityUnlocked(entity->miID);
}

// Refuses entities whose availability is 0. It does not look for an existing entry, so the callers
// test for that before they come here.
bool VillageDefinition::UnlockEntity(EntityDefinition* entity) {
    if (!entity || GetEntityAvailabilityCount(entity->miID) == 0) return false;
    mvUnlockedEntities.push_back(entity->miID);
    if (entity->meEntityType == kEntityTypeTool) {
        Profile* profile = Profile::GetInstance();
        // The tool's quantity grows by one only when UnlockTool returns true, which ties the free
        // piece to the profile's answer.
        if (profile && profile->UnlockTool(entity->miID)) profile->ChangeToolQuantity(entity->miID, 1);
    }
    return true;
}

// Writes the start list directly, without UnlockEntity: availability is not tested and no tool is
// handed out. Ids already unlocked are skipped, so running it twice adds nothing.
void VillageDefinition::RunAtStartUnlock() {
    const Config* config = Config::GetInstance();
    if (!config) return;
    for (int id : mvUnlockedAtStart) {
        if (config->GetEntityDefinition(id) && !IsEntityUnlocked(id)) mvUnlockedEntities.push_back(id);
    }
}

// Unlocks what the built entity lists as its followers, one step deep: the followers of a follower
// wait until that one is built. A null entity unlocks nothing but still rebuilds the shop lists.
void VillageDefinition::UnlockAfterBuildEntities(EntityDefinition* built, bool markNew) {
    const Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    bool marked = false;
    if (built && config) {
        for (int id : built->mvToBeUnlockedEntities) {
            EntityDefinition* entity = config->GetEntityDefinition(id);
            if (!entity) continue;
            // The question goes to the store that owns the answer: the profile for tools and
            // workers, the village list for the rest. Without a profile, tools and workers count
            // as not yet unlocked.
            bool already;
            if (entity->meEntityType == kEntityTypeTool)
                already = profile && profile->IsToolUnlocked(id);
            else if (entity->meEntityType == kEntityTypeWorker)
                already = profile && profile->IsWorkerUnlocked(id);
            else
                already = IsEntityUnlocked(id);
            // Influence entities unlock only through influence.
            if (already || entity->mfRequiredInfluence > 0.f || !UnlockEntity(entity)) continue;
            if (markNew) {
                entity->mbNew = true;
                marked = true;
            }
            // The count of 0 means that the unlock itself hires nobody.
            if (entity->meEntityType == kEntityTypeWorker && profile) profile->AddWorkers(id, 0);
        }
    }
    // Rebuilt before the event goes out, so a listener that opens the shop finds the new entries.
    PreprocessEntities();
    if (marked) SendNewEntityUnlocked();
}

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
    // The walk below depends on ascending thresholds. The stable sort keeps entities with equal
    // thresholds in configuration order.
    std::stable_sort(decorations.begin(), decorations.end(), [](const EntityDefinition* a, const EntityDefinition* b) {
        return a->mfRequiredInfluence < b->mfRequiredInfluence;
    });
    // Every threshold reached unlocks, and so does the lowest tier not reached yet, so the next
    // tier shows in the shop before it can be afforded.
    const float reached = static_cast<float>(profile->MaxInfluence);
    // With thresholds 10, 20, 20 and 30 and a maximum influence of 12, the 10 is reached, the
    // first 20 becomes the open tier and clears allReached, the second 20 passes because it equals
    // that tier, and 30 is skipped.
    bool allReached = true;
    float tier = -1.f;
    bool marked = false;
    for (EntityDefinition* entity : decorations) {
        const float threshold = entity->mfRequiredInfluence;
        if (allReached) {
            tier = threshold;
        } else if (threshold > reached && threshold != tier) {
            continue;
        }
        // Must be updated before the skip for unlocked entities on the next line; otherwise an
        // already unlocked preview tier would not stop the walk and a further tier would open.
        allReached = reached >= threshold;
        if (IsEntityUnlocked(entity->miID) || !UnlockEntity(entity)) continue;
        if (markNew) {
            entity->mbNew = true;
            marked = true;
        }
        UnlockAfterBuildEntities(entity, true);
    }
    if (marked) SendNewEntityUnlocked();
}

bool VillageDefinition::IsVisibleInShop(const EntityDefinition* entity) const {
    if (!entity) return false;
    const Profile* profile = Profile::GetInstance();
    switch (entity->meEntityType) {
        case kEntityTypeTool:
            return GetEntityAvailabilityCount(entity->miID) != 0 && profile && profile->IsToolUnlocked(entity->miID);
        case kEntityTypeWorker:
            // The portal worker is kept out of the shop even when it is unlocked.
            return entity->miID != kPortalWorker && profile && profile->IsWorkerUnlocked(entity->miID);
        case kEntityTypeBuilding:
            // A building leaves the shop once the number owned reaches its availability, and
            // returns if that availability rises.
            return GetEntityQuantity(entity->miID) < GetEntityAvailabilityCount(entity->miID) &&
                   IsEntityUnlocked(entity->miID);
        default:
            return false;
    }
}

// Rebuilds the building and worker lists from scratch. They are snapshots, so changes to unlocks,
// quantities, availability or priorities show only after the next call.
void VillageDefinition::PreprocessEntities() {
    mvShopBuildings.clear();
    mvShopWorkers.clear();
    const Config* config = Config::GetInstance();
    if (!config) return;
    for (const auto& entry : config->GetEntityDefinitions()) {
        EntityDefinition* entity = entry.second;
        // The availability test is repeated here because IsVisibleInShop does not apply it to
        // workers.
        if (GetEntityAvailabilityCount(entity->miID) == 0 || !IsVisibleInShop(entity)) continue;
        if (entity->meEntityType == kEntityTypeWorker) mvShopWorkers.push_back(entity);
        if (entity->meEntityType == kEntityTypeBuilding) mvShopBuildings.push_back(entity);
    }
    // A scripted override replaces the entity's own priority. Lower numbers come first, and this
    // applies to buildings only; workers are sorted by their own priority.
    auto priority = [this](const EntityDefinition* entity) {
        const EntityOverride* scripted = GetOverridingEntity(entity->miID);
        return scripted ? scripted->miPriority : entity->miPriority;
    };
    std::stable_sort(
        mvShopBuildings.begin(), mvShopBuildings.end(),
        [&priority](const EntityDefinition* a, const EntityDefinition* b) { return priority(a) < priority(b); });
    std::stable_sort(
        mvShopWorkers.begin(), mvShopWorkers.end(),
        [](const EntityDefinition* a, const EntityDefinition* b) { return a->miPriority < b->miPriority; });
}

// The list of tools lives in the ruleset, so it is rebuilt separately from the building and worker
// lists.
void VillageDefinition::PreprocessToolsEntities() { mpGameRuleset->PreprocessToolsEntities(); }

const std::vector<EntityDefinition*>& VillageDefinition::GetVisibleTools() const {
    return mpGameRuleset->GetOfferedTools();
}

bool VillageDefinition::HasNewEntities(EntityType type) const {
    const std::vector<EntityDefinition*>* list = nullptr;
    if (type == kEntityTypeBuilding) list = &mvShopBuildings;
    if (type == kEntityTypeWorker) list = &mvShopWorkers;
    if (type == kEntityTypeTool) list = &GetVisibleTools();
    // Types without a shop list report nothing new.
    if (!list) return false;
    return std::any_of(list->begin(), list->end(), [](const EntityDefinition* entity) { return entity->mbNew; });
}

// Counts the listed entities that pass the limit, level, building and payment tests at this
// moment. Each is judged alone against the full stock, so the sum may exceed what can be paid for
// together. It relies on the lists being up to date.
int VillageDefinition::GetNumberOfEntitiesThanCanBeBuild(EntityType type, std::set<int>* ids) {
    // Cleared before the early return, so the caller does not keep ids from an earlier call.
    if (ids) ids->clear();
    const std::vector<EntityDefinition*>* list = nullptr;
    if (type == kEntityTypeBuilding) list = &mvShopBuildings;
    if (type == kEntityTypeWorker) list = &mvShopWorkers;
    if (type == kEntityTypeTool) list = &GetVisibleTools();
    const Profile* profile = Profile::GetInstance();
    if (!list || !profile) return 0;
    int count = 0;
    for (EntityDefinition* entity : *list) {
        // Buildings that need influence are left out of the count although the shop may list them.
        if (type == kEntityTypeBuilding && entity->mfRequiredInfluence > 0.f) continue;
        if (GetEntityQuantity(entity->miID) >= GetEntityAvailabilityCount(entity->miID)) continue;
        if (profile->Level < GetLevelRequiredForEntityWithOffset(entity)) continue;
        if (!CheckIfHaveRequiredBuildingsForEntity(entity)) continue;
        const int buyNow = entity->GetBuyNowPrice();
        // Payable with resources, or with the entity's currency if buying that way is unlocked. A
        // price of 0 or less offers no such purchase, so it does not make the entity free.
        const bool payable =
            CheckIfHaveEnoughResourcesForEntity(entity) ||
            (buyNow > 0 && profile->GetCurrencyValueForEntity(entity) >= buyNow && profile->IsBuyWithGoldUnlocked());
        if (!payable) continue;
        ++count;
        if (ids) ids->insert(entity->miID);
    }
    return count;
}

int VillageDefinition::GetNumberOfANYEntitiesThatCanBeBuilt() {
    int total = 0;
    // The unset type has no list and adds 0 to the total.
    for (EntityType type : {kEntityTypeUnset, kEntityTypeBuilding, kEntityTypeWorker, kEntityTypeTool})
        total += GetNumberOfEntitiesThanCanBeBuild(type, nullptr);
    return total;
}

bool VillageDefinition::GetAllBuildingsBought() {
    // Means that nothing can be built right now, so it is also true while the level or the
    // resources fall short.
    return GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, nullptr) == 0;
}

// Null means that no script has touched the entity and its own values apply.
EntityOverride* VillageDefinition::GetOverridingEntity(int id) const {
    auto found = mmEntityOverrides.find(id);
    return found == mmEntityOverrides.end() ? nullptr : found->second;
}

int VillageDefinition::GetLevelRequiredForEntity(const EntityDefinition* entity) const {
    if (!entity) return -1;
    const EntityOverride* scripted = GetOverridingEntity(entity->miID);
    // The override's level replaces the entity's level instead of being added to it.
    return scripted ? scripted->miRequiredLevel : entity->miRequiredLevel;
}

int VillageDefinition::GetLevelRequiredForEntityWithOffset(const EntityDefinition* entity) const {
    if (!entity) return -1;
    const Profile* profile = Profile::GetInstance();
    const int increase = profile ? profile->ActiveVillageLevelIncrease : 0;
    // The active village's increase shifts the level: 5 with an increase of 3 asks for 8, and 2
    // with an increase of -4 stops at 0.
    return std::max(0, ClampedSum(GetLevelRequiredForEntity(entity), increase));
}

// Passes only when required buildings, collections, a building to build on and an open spot are in
// place. Price and level are tested elsewhere.
bool VillageDefinition::CheckIfHaveRequiredBuildingsForEntity(EntityDefinition* entity) const {
    if (!entity) return false;
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    if (!config) return false;
    for (int id : entity->mvRequiredEntities) {
        // A requirement that is unknown or not available in this village is skipped; otherwise it
        // would block the entity for good.
        if (config->GetEntityDefinition(id) && GetEntityAvailabilityCount(id) > 0 && GetEntityQuantity(id) < 1)
            return false;
    }
    for (int id : entity->mvRequiredCollections) {
        // Without a profile a known collection counts as incomplete.
        if (config->GetCollectionDefinition(id) && !(profile && profile->IsCollectionComplete(id))) return false;
    }
    for (int id : entity->mvBuildOnIDs) {
        // Candidates not available here are passed over, and the first available one decides, as
        // the break shows. Owning 2 of the entity requires 3 of the building it stands on, so that
        // one is left for the new copy.
        if (!config->GetEntityDefinition(id) || GetEntityAvailabilityCount(id) < 1) continue;
        if (GetEntityQuantity(id) < ClampedSum(GetEntityQuantity(entity->miID), 1)) return false;
        break;
    }
    engine::Director* director = engine::Director::getInstance();
    // The spot test needs the map, so it applies only while the village scene is running. On
    // another scene the result rests on the earlier checks.
    if (auto* village = dynamic_cast<VillageScene*>(director ? director->getRunningScene() : nullptr))
        if (village->GetSomeEntityNeededToUnlockSpotForEntity(entity)) return false;
    return true;
}

// Workers grow dearer with each one employed: with 2 employed, a price of 10 becomes 10 times 3,
// or 30. The free worker cost stays flat, and entities of other types pay the plain price.
int VillageDefinition::PriceMultiplier(const EntityDefinition* entity, int resourceId) const {
    if (entity->meEntityType != kEntityTypeWorker || resourceId == kResourceFreeWorkers) return 1;
    return ClampedSum(GetEntityQuantity(entity->miID), 1);
}

bool VillageDefinition::CheckIfHaveEnoughResourcesForEntity(const EntityDefinition* entity) const {
    // An entity without prices is reported as not affordable, so missing price data does not make
    // it free.
    if (!entity || entity->mmPrices.empty()) return false;
    for (const auto& [id, amount] : entity->mmPrices) {
        // A resource this village does not know blocks the purchase even when its price is 0.
        if (!GetAvailableResourceDefinition(id)) return false;
        if (GetResourceQuantity(id) < Product(amount, PriceMultiplier(entity, id))) return false;
    }
    return true;
}

int VillageDefinition::GetRequiredResourceCountForEntity(int resourceId, const EntityDefinition* entity) const {
    if (!entity) return -1;
    auto found = entity->mmPrices.find(resourceId);
    // The -1 marks a resource that is not part of the price, which keeps it apart from a price of
    // 0.
    if (found == entity->mmPrices.end()) return -1;
    return ClampedSum(Product(found->second, PriceMultiplier(entity, resourceId)), 0);
}

void VillageDefinition::ChargeForEntityPurchaseResource(const EntityDefinition* entity) {
    if (!entity) return;
    // The multiplier counts the workers employed before this purchase.
    std::vector<std::pair<int, int>> charges;
    // Unavailable resources are left out, because charging them would create an entry and make
    // them available.
    for (const auto& [id, amount] : entity->mmPrices)
        if (GetAvailableResourceDefinition(id)) charges.emplace_back(id, GetRequiredResourceCountForEntity(id, entity));
    // The amounts are fixed before the first payment. A payment sends an event, and a listener
    // that changes the worker count cannot alter the charges still to come.
    for (const auto& [id, amount] : charges)
        ChangeResourceQuantity(id, ClampedSum(-static_cast<long long>(amount), 0), true);
}

// --- Scripted actions ---

bool VillageDefinition::OnRunAction(int type, float param1, float param2) {
    // The first handler that returns true ends the chain, so an action type claimed by the ruleset
    // or the trade port does not reach the village switch.
    if (mpGameRuleset && mpGameRuleset->OnAction(type, param1, param2)) return true;
    if (mpTradePort && mpTradePort->RunAction(static_cast<VRNEventType>(type), param1, param2)) return true;
    return RunVillageAction(type, param1, param2);
}

EntityOverride* VillageDefinition::FindOrCreateOverride(const EntityDefinition* entity) {
    // The reference points into the map, so a missing entry is created as null and filled in
    // place. The village owns the override and deletes it in its destructor.
    EntityOverride*& scripted = mmEntityOverrides[entity->miID];
    if (!scripted) scripted = new EntityOverride(entity);
    return scripted;
}

// Returns true for a recognised type even when its id is unknown and nothing changes; false means
// only that the type is not handled here.
bool VillageDefinition::RunVillageAction(int type, float param1, float param2) {
    Config* config = Config::GetInstance();
    const int whole = Whole(param1);
    switch (type) {
        case 9:
            // Modes 0 and 4 are ignored, yet the action still counts as handled.
            if (whole != 0 && whole != 4) mmNextSpawnUnlocked[static_cast<BoardMode>(whole)] = Flag(param2);
            return true;
        case 13:
            if (const EntityDefinition* entity = config ? config->GetEntityDefinition(whole) : nullptr) {
                EntityOverride* scripted = FindOrCreateOverride(entity);
                // The change is relative and builds up: a level of 5 in the override becomes 9
                // after two actions of +2. The entity definition itself is not altered.
                scripted->miRequiredLevel = ClampedSum(scripted->miRequiredLevel, Whole(param2));
            }
            return true;
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
            // These types are accepted without effect at this point, so the caller does not see
            // them as unknown.
            return true;
        case 19:
            // Goes through the state rules, so a village already in state 3 or 4 ignores it.
            SetVillageState(2);
            return true;
        case 22:
            // The script counts tiers from 1 and the mine from 0, so a parameter of 1 addresses
            // tier 0.
            if (MineData* mine = mpGameRuleset->mpMineData) mine->SetTierUnlocked(ClampedSum(whole, -1), Flag(param2));
            return true;
        case 29:
            mbResourceBuyingEnabled = true;
            return true;
        case 30:
            if (ResourceDefinition* resource = GetAvailableResourceDefinition(whole))
                resource->miMaxSellValue = Whole(param2);
            return true;
        case 31:
            if (ResourceDefinition* resource = GetAvailableResourceDefinition(whole))
                resource->miMarketValue = Whole(param2);
            return true;
        case 32:
            mbPaintingEnabled = Flag(param1);
            return true;
        case 33:
            mbSwappingEnabled = Flag(param1);
            return true;
        case 35:
            // Villages in state 3 or 4 keep their challenge tier; the action is consumed without
            // an event.
            if (meVillageState != 3 && meVillageState != 4) sendEvent(new VRNEventChangeChallangeTier(param1, param2));
            return true;
        case 36:
            if (whole != -1) {
                Profile* profile = Profile::GetInstance();
                // Only a tile for which AddUnlockedPuzzle returns true is remembered, so one
                // refused by the profile is not recorded as unlocked by this village.
                if (profile && profile->AddUnlockedPuzzle(whole, true)) mPuzzlesUnlockedAtStart.insert(whole);
            }
            return true;
        case 51:
            // The second parameter is a switch, not an amount: it grants 1 or 0. Even the 0
            // creates the entry for an ordinary resource and so makes it available.
            ChangeResourceQuantity(whole, Flag(param2) ? 1 : 0, true);
            return true;
        case 52:
            if (const EntityDefinition* entity = config ? config->GetEntityDefinition(whole) : nullptr) {
                EntityOverride* scripted = FindOrCreateOverride(entity);
                // Relative, like the level change. The shop order follows at the next
                // PreprocessEntities, since the lists are not sorted again here.
                scripted->miPriority = ClampedSum(scripted->miPriority, Whole(param2));
                sendEvent(new VRNEvent("EntityPriorityChanged", kVRNEventEntityPriorityChanged,
                                       new VRNEventData<int>(whole)));
            }
            return true;
        case 66:
            mbPortalIconHidden = Flag(param1);
            return true;
        case 76:
            sendEvent(new VRNEvent("SwitchVillagePath", kVRNEventSwitchVillagePath,
                                   new ActionIntBoolData(whole, Flag(param2))));
            return true;
        case 77:
            sendEvent(new VRNEvent("SwitchVillageStream", kVRNEventSwitchVillageStream,
                                   new ActionIntBoolData(whole, Flag(param2))));
            return true;
        case 78:
            sendEvent(new VRNEvent("SwitchVillageTrail", kVRNEventSwitchVillageTrail,
                                   new ActionIntBoolData(whole, Flag(param2))));
            return true;
        case 81:
            if (ToolsBoosterDefinition* booster = config ? config->GetToolsBoosterDefinition(whole) : nullptr)
                booster->mfCurrentWeight = param2;
            return true;
        default:
            return false;
    }
}

// Replays the actions of the buildings in the history, in their stored order, so that their
// effects apply to the newly set board records. A building listed twice runs its actions twice.
bool VillageDefinition::RunActionsOnNewPreset() {
    const Config* config = Config::GetInstance();
    // Copied because the actions act on this village and could extend the history during the walk.
    const std::vector<int> history = mvBuildingsHistory;
    for (int id : history) {
        const EntityDefinition* entity = config ? config->GetEntityDefinition(id) : nullptr;
        if (!entity) continue;
        const std::vector<ActionDesc> actions = entity->mvActions;
        RunActions(actions, this);
    }
    // ApplyChosenPreset clears this flag, so it tells whether the current preset has had its
    // replay.
    mbPresetActionsRun = true;
    return true;
}

// --- Endless presets ---

void VillageDefinition::ChooseRandomPresetDefinition(int tierId) {
    const Config* config = Config::GetInstance();
    if (!config) return;
    const std::vector<EndlessDataCollection*> presets = config->GetEndlessDataCollectionsForVillage(miVillageID);
    if (presets.empty()) return;
    const EndlessDataCollection* chosen = nullptr;
    // With a tier given, the first preset of that tier wins, used before or not. If none matches,
    // the current preset stays.
    if (tierId != -1) {
        for (const EndlessDataCollection* preset : presets) {
            if (preset->mpHeader && preset->mpHeader->miTier == tierId) {
                chosen = preset;
                break;
            }
        }
    } else if (mbFirstTimeEndless) {
        // Cleared before the search, so the first-time choice is tried only once and later calls
        // draw at random.
        mbFirstTimeEndless = false;
        for (const EndlessDataCollection* preset : presets) {
            if (preset->mpHeader && preset->mpHeader->mbFirstTime) {
                chosen = preset;
                break;
            }
        }
    } else {
        std::vector<const EndlessDataCollection*> candidates;
        for (const EndlessDataCollection* preset : presets) {
            const bool used = std::find(mvUsedEndlessPresetIDs.begin(), mvUsedEndlessPresetIDs.end(), preset->miID) !=
                              mvUsedEndlessPresetIDs.end();
            if (!used && preset->mpHeader && preset->mpHeader->miTier >= 1) candidates.push_back(preset);
        }
        if (candidates.empty()) {
            // When no candidate is left, the record of used presets is emptied and a new round
            // starts; the preset drawn now becomes its first entry.
            mvUsedEndlessPresetIDs.clear();
            candidates.assign(presets.begin(), presets.end());
        }
        const float r = BoardRandom::Uniform();
        chosen = candidates[static_cast<size_t>(BoardRandom::RoundedIndex(r, static_cast<int>(candidates.size())))];
    }
    if (chosen) ApplyChosenPreset(chosen);
}

void VillageDefinition::ApplyChosenPreset(const EndlessDataCollection* chosen) {
    // The new preset has not had the building actions replayed on it yet; RunActionsOnNewPreset
    // sets the flag again.
    mbPresetActionsRun = false;
    auto* copy = new EndlessDataCollection(*chosen);
    // From here until SetEndlessPresetDefinitions runs, the ruleset may still point into the
    // deleted copy, so nothing that reads the board records may be placed in between.
    delete mpEndlessPreset;
    mpEndlessPreset = copy;
    mvUsedEndlessPresetIDs.push_back(copy->miID);
    SetEndlessPresetDefinitions(copy);
    const EndlessPresetHeader* info = copy->mpHeader;
    // A preset without a header still supplies its boards; only the dialog and the challenge
    // events are left out.
    if (!info) return;
    const Config* config = Config::GetInstance();
    if (DialogDefinition* dialog = config ? config->GetDialogDefinition(info->miDialogID) : nullptr)
        sendEvent(new VRNEventDisplayDialog(dialog, -1, std::function<void()>(), std::function<void()>()));
    sendEvent(new VRNEvent("EnableEndlessChallengeTier", kVRNEventEnableEndlessChallengeTier,
                           new ActionIntIntData(miVillageID, info->miTier)));
    sendEvent(new VRNEvent("RefreshStoryChallenges", kVRNEventRefreshStoryChallenges));
}

// Hands out pointers into the collection without taking ownership, so the collection must live as
// long as the ruleset uses it. The village's own board records are kept, not deleted.
void VillageDefinition::SetEndlessPresetDefinitions(EndlessDataCollection* collection) {
    if (!collection) return;
    mpChosenPresetInfo = collection->mpHeader;
    mpGameRuleset->mpFarmData = collection->mpFarmData;
    mpGameRuleset->mpMineData = collection->mpMineData;
    mpGameRuleset->mpSeaData = collection->mpSeaData;
    mpGameRuleset->mbAllToolsOffered = true;
}

// --- Tools booster ---

void VillageDefinition::RollNextToolsBooster() {
    // Without a configuration or a profile the previous roll stays in place.
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    if (!config || !profile) return;
    const std::vector<ToolsBoosterDefinition*> candidates =
        config->GetToolsBoostersForVillages(profile->GetPlayableVillagesIDs());
    // One pass of weighted reservoir choice; the booster rolled now never comes again at once.
    float sum = 0.f;
    // Stays -1 when no other booster has a positive weight. The one excluded now can then be drawn
    // again on the next roll.
    int choice = -1;
    for (const ToolsBoosterDefinition* booster : candidates) {
        if (booster->miID == miRolledToolsBoosterID) continue;
        const float weight = booster->mfCurrentWeight;
        sum += weight;
        // A later booster replaces the choice with probability weight over running sum. For
        // weights 1 and 3 the first is taken at once and the second replaces it with a chance of
        // 3/4, which leaves 1/4 and 3/4. Testing the weight first keeps a booster of weight 0 from
        // being chosen.
        if (weight > 0.f && sum > 0.f && BoardRandom::Uniform() <= weight / sum) choice = booster->miID;
    }
    miRolledToolsBoosterID = choice;
}

void VillageDefinition::OverrideNextToolsBooster(int boosterId) {
    const Config* config = Config::GetInstance();
    if (!config) return;
    // Accepts only boosters of this village, whereas the roll draws from the playable villages of
    // the profile. An id that is not found leaves the current roll as it was.
    for (const ToolsBoosterDefinition* booster : config->GetToolsBoostersForVillage(miVillageID)) {
        if (booster->miID == boosterId) {
            miRolledToolsBoosterID = boosterId;
            return;
        }
    }
}

ToolsBoosterDefinition* VillageDefinition::GetRolledToolsBooster() const {
    const Config* config = Config::GetInstance();
    // Only the id is stored, so the definition is looked up on each call and weight changes made
    // by action 81 are seen.
    return config ? config->GetToolsBoosterDefinition(miRolledToolsBoosterID) : nullptr;
}

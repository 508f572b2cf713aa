#include "profile/Profile.h"

#include <algorithm>

#include "challenges/AchievementManager.h"
#include "challenges/ResearchUnlockListener.h"
#include "core/localisation/LocalisationManager.h"
#include "kingdom/LandDefinition.h"
#include "platform/TrackingManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/DailyRewardsManager.h"

Profile* Profile::spInstance = nullptr;

// ---- life cycle --------------------------------------------------------------------------------

Profile::Profile() {
    InitializeAlmanacMaps();
    ResearchListener = ResearchUnlockListener::create();
    DailyRewards = new DailyRewardsManager();
}

Profile::~Profile() {
    delete ResearchListener;
    ResearchListener = nullptr;
    delete DailyRewards;
    DailyRewards = nullptr;
}

void Profile::Create() {
    if (spInstance) return;
    spInstance = new Profile();
    spInstance->init();
}

void Profile::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool Profile::GetLoaded() { return spInstance && spInstance->IsLoaded; }

void Profile::init() {
    const int result = Load();
    switch (result) {
        case kSaveLoadFailure:
            TrackingManager::GetInstance()->log("[%s line %d] Profile::init SaveLoadOperationStatus::Failure", __FILE_NAME__,
                                                __LINE__);
            return;
        case kSaveLoadFileNotFound:
            TrackingManager::GetInstance()->log("[%s line %d] Profile::init SaveLoadOperationStatus::FileNotFound",
                                                __FILE_NAME__, __LINE__);
            DailyRewards->LoadWithEmptySave();
            LoadDataIntoAchievementManager();
            IsLoaded = true;
            return;
        case kSaveLoadSuccess:
            IsLoaded = true;
            return;
        default:
            TrackingManager::GetInstance()->log("[%s line %d] Profile::init unknown loading error", __FILE_NAME__, __LINE__);
            return;
    }
}

int Profile::SaveProfile() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 0;
    store->startTransaction();
    if (Save() == kSaveLoadSuccess) {
        if (AchievementManager* achievements = AchievementManager::GetInstance()) achievements->SaveAchievements();
    }
    store->finishTransaction();
    return 0;
}

void Profile::InitializeAlmanacMaps() {
    for (int mode = kAlmanacModeEncyclopedia; mode < kAlmanacModeCount; ++mode) {
        std::array<bool, kAlmanacFlagCount> flags{};
        flags[kAlmanacFlagUnlocked] = mode == kAlmanacModeChallenges || mode == kAlmanacModeOptions;
        UnlockedAlmanacTabs.emplace(mode, flags);
    }
}

// ---- villages, names, lands --------------------------------------------------------------------

int Profile::GetVillageState(int villageId) const {
    auto it = Villages.find(villageId);
    return it == Villages.end() ? 0 : it->second;
}

void Profile::SetVillageState(int villageId, int state) {
    Villages[villageId] = state;
    if (state == 1) LastActiveVillageID = villageId;
}

int Profile::GetStartedVillagesCount() const {
    return static_cast<int>(
        std::count_if(Villages.begin(), Villages.end(), [](const auto& v) { return v.second > 0; }));
}

int Profile::GetNumOfStartedVillages() const {
    return static_cast<int>(
        std::count_if(Villages.begin(), Villages.end(), [](const auto& v) { return v.second != 0; }));
}

bool Profile::CanShowHeroldsOnClosedVillages() const { return GetNumOfStartedVillages() > 1; }

std::vector<int> Profile::GetPlayableVillagesIDs() const {
    std::vector<int> ids;
    for (const auto& v : Villages)
        if (v.second != 0) ids.push_back(v.first);
    return ids;
}

void Profile::AddVillageToHistory(int villageId) { VillagesHistory.push_back(villageId); }

int Profile::GetLastVillageFromHistory() const { return VillagesHistory.empty() ? -1 : VillagesHistory.back(); }

int Profile::GetLastVillageFromHistoryWithState(int state) const {
    for (auto it = VillagesHistory.rbegin(); it != VillagesHistory.rend(); ++it)
        if (GetVillageState(*it) == state) return *it;
    return -1;
}

std::string Profile::GetVillageName(int villageId) const {
    auto it = VillagesNames.find(villageId);
    return it == VillagesNames.end() ? std::string() : it->second;
}

void Profile::SetVillageName(int villageId, const std::string& name) {
    if (name.empty())
        VillagesNames.erase(villageId);
    else
        VillagesNames[villageId] = name;
}

void Profile::AddUsedVillageNameID(int id) { UsedVillagesNamesIds.insert(id); }

void Profile::ClearVillageNamesIDs() { UsedVillagesNamesIds.clear(); }

std::string Profile::GetKingdomName() const { return KingdomName.empty() ? GetKingdomPlaceholderName() : KingdomName; }

std::string Profile::GetKingdomPlaceholderName() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue("DEFAULT_KINGDOM_NAME") : std::string("DEFAULT_KINGDOM_NAME");
}

void Profile::SetCurrentVillage(int villageId) {
    CurrentVillage = villageId;
    // The village definitions of the per-game data are looked up here once they exist.
    CurrentVillageDefinition = nullptr;
    CalculateXP();
}

void Profile::SetCurrentLandPtr(LandDefinition* land) {
    CurrentLandDefinition = land;
    CurrentLand = land ? land->GetID() : -1;
}

void Profile::SetActiveCaravan(int caravanId) { ActiveCaravan = caravanId; }

void Profile::IncreaseBuildingsBuiltByPlayerCounters(int villageId, int buildingId) {
    ++BuildingsBuiltByPlayerCountersPerVillage[villageId];
    ++BuildingsBuiltByPlayerCountersPerID[buildingId];
}

int Profile::GetBuildingsBuiltByPlayerCounterForVillage(int villageId) const {
    auto it = BuildingsBuiltByPlayerCountersPerVillage.find(villageId);
    return it == BuildingsBuiltByPlayerCountersPerVillage.end() ? 0 : it->second;
}

bool Profile::IsBuyWithGoldUnlocked() const { return CurrentVillage != 1; }

bool Profile::IsSellingResourcesUnlocked() const { return CurrentVillage != 1; }

// ---- workers and tools -------------------------------------------------------------------------

bool Profile::IsWorkerUnlocked(int kind) const { return Workers.count(kind) != 0; }

int Profile::GetNumberOfWorkersEmployed(int kind) const {
    auto it = Workers.find(kind);
    return it == Workers.end() ? 0 : it->second;
}

int Profile::GetTotalNumberOfWorkersEmployed() const {
    int total = 0;
    for (const auto& w : Workers) total += w.second;
    return total;
}

void Profile::AddWorkers(int kind, int count) { Workers[kind] += count; }

int Profile::GetCurrentPriceForWorkerFromPortal() const { return 0; }

bool Profile::RunActionByIDWithParameters(int, float, float) { return false; }

bool Profile::UnlockTool(int toolId) { return Tools.insert(toolId).second; }

bool Profile::IsToolUnlocked(int toolId) const { return Tools.count(toolId) != 0; }

int Profile::GetToolQuantity(int toolId) const {
    auto it = ToolMap.find(toolId);
    return it == ToolMap.end() ? 0 : it->second;
}

int Profile::GetToolsCount() const {
    int total = 0;
    for (const auto& t : ToolMap) total += t.second;
    return total;
}

void Profile::ChangeToolQuantity(int toolId, int delta) {
    int& count = ToolMap[toolId];
    count = std::max(0, count + delta);
}

void Profile::SetToolQuantity(int toolId, int count) { ToolMap[toolId] = count; }

void Profile::SetToolsQuantities(const std::map<int32_t, int32_t>& tools) { ToolMap = tools; }

void Profile::ClaimToolReward(int toolId, int amount, bool) {
    UnlockTool(toolId);
    ChangeToolQuantity(toolId, amount);
}

int Profile::GetEntityGlobalMaxQuantity(int entityId) const {
    auto it = EntityGlobalMaxQuantities.find(entityId);
    return it == EntityGlobalMaxQuantities.end() ? 0 : it->second;
}

void Profile::SetEntityGlobalMaxQuantity(int entityId, int count) {
    auto result = EntityGlobalMaxQuantities.emplace(entityId, count);
    if (!result.second) result.first->second = std::max(result.first->second, count);
}

// ---- tiles, resources, research ----------------------------------------------------------------

bool Profile::AddUnlockedPuzzle(int puzzleId, bool) { return UnlockedPuzzles.insert(puzzleId).second; }

bool Profile::IsPuzzleUnlocked(int puzzleId) const { return UnlockedPuzzles.count(puzzleId) != 0; }

int Profile::GetUnlockedPuzzlesCount(bool onlyInAlmanac) const {
    return onlyInAlmanac ? 0 : static_cast<int>(UnlockedPuzzles.size());
}

int Profile::GetUnlockedAnimalPuzzlesCount() const { return 0; }

int Profile::GetUnlockedPlantPuzzlesCount() const { return 0; }

void Profile::UnlockPuzzle(int) {}

void Profile::SetPuzzleChanged(int puzzleId) { ChangedPuzzles.insert(puzzleId); }

bool Profile::WasPuzzleChanged(int puzzleId) const { return ChangedPuzzles.count(puzzleId) != 0; }

bool Profile::AddUnlockedResource(int resourceId, bool) {
    if (resourceId == -1) return false;
    return UnlockedResources.insert(resourceId).second;
}

bool Profile::IsResourceUnlocked(int resourceId) const { return UnlockedResources.count(resourceId) != 0; }

void Profile::AddResourceVisibleInPrice(int resourceId) { VisibleResources.insert(resourceId); }

bool Profile::IsResourceVisibleInPrice(int resourceId) const { return VisibleResources.count(resourceId) != 0; }

bool Profile::AddCompletedUnlockPuzzleChallenge(int puzzleId) {
    if (puzzleId == -1) return false;
    return CompletedUnlockPuzzleChallenges.insert(puzzleId).second;
}

bool Profile::IsUnlockPuzzleChallengeCompleted(int puzzleId) const {
    return CompletedUnlockPuzzleChallenges.count(puzzleId) != 0;
}

void Profile::SetPuzzleResearchStatus(int puzzleId, ResearchStatus status) { ResearchedPuzzles[puzzleId] = status; }

void Profile::SetPuzzleResearchStatus(const PuzzleDefinition*, ResearchStatus) {}

void Profile::SetPuzzleResearchProgress(int puzzleId, int progress) { PuzzleResearchProgress[puzzleId] = progress; }

void Profile::SetPuzzleResearchProgress(const PuzzleDefinition*, int) {}

ResearchStatus Profile::GetPuzzleResearchStatus(int puzzleId) const {
    auto it = ResearchedPuzzles.find(puzzleId);
    return it == ResearchedPuzzles.end() ? kResearchStatusNotStarted : it->second;
}

ResearchStatus Profile::GetPuzzleResearchStatus(const PuzzleDefinition*) const { return kResearchStatusNotStarted; }

int Profile::GetPuzzleResearchProgress(int puzzleId) const {
    auto it = PuzzleResearchProgress.find(puzzleId);
    return it == PuzzleResearchProgress.end() ? -1 : it->second;
}

int Profile::GetPuzzleResearchProgress(const PuzzleDefinition*) const { return -1; }

void Profile::IncreasePuzzleResearchProgress(PuzzleDefinition*, int) {}

void Profile::AddLongChainToUnlockPuzzle(int puzzleId, int count) { LongChainsCounters[puzzleId] += count; }

bool Profile::ShouldPuzzleUnlockSomethingFromLongChainsHistory(int) const { return false; }

bool Profile::ClearLongChainToUnlockPuzzle(int puzzleId) { return LongChainsCounters.erase(puzzleId) != 0; }

int Profile::GetLongChainCountForPuzzle(int puzzleId) const {
    auto it = LongChainsCounters.find(puzzleId);
    return it == LongChainsCounters.end() ? 0 : it->second;
}

// ---- collections and almanac marks -------------------------------------------------------------

void Profile::UnlockCollection(int collectionId) {
    if (UnlockedCollections.insert(collectionId).second)
        AddNewlyUnlockedObjectToMap(kAlmanacModeMuseum, collectionId, true, -1);
}

void Profile::LockCollection(int collectionId) { UnlockedCollections.erase(collectionId); }

bool Profile::IsCollectionUnlocked(int collectionId) const { return UnlockedCollections.count(collectionId) != 0; }

void Profile::SetCollectionItemFound(int collectionId, int item, bool found) {
    if (item < 0 || item > 4) return;
    FoundCollectionItems[collectionId][static_cast<size_t>(item)] = found;
}

bool Profile::IsCollectionItemFound(int collectionId, int item) const {
    auto it = FoundCollectionItems.find(collectionId);
    if (it == FoundCollectionItems.end() || item < 0 || item > 4) return false;
    return it->second[static_cast<size_t>(item)];
}

bool Profile::IsCollectionComplete(int collectionId) const {
    return GetNumberOfFoundCollectionItems(collectionId) == 5;
}

int Profile::GetNumberOfFoundCollectionItems(int collectionId) const {
    auto it = FoundCollectionItems.find(collectionId);
    if (it == FoundCollectionItems.end()) return 0;
    return static_cast<int>(std::count(it->second.begin(), it->second.end(), true));
}

bool Profile::IsAnyCollectionIncomplete(int, int) const { return false; }

CollectionDefinition* Profile::GetRandomIncompleteUnlockedCollection(int, int) const { return nullptr; }

int Profile::GetRandomCollectionItemToCollect(int collectionId) const {
    for (int item = 0; item < 5; ++item)
        if (!IsCollectionItemFound(collectionId, item)) return item;
    return -1;
}

bool Profile::IsCollectionRewardTaken(int collectionId) const {
    auto it = CollectionRewardStatus.find(collectionId);
    return it != CollectionRewardStatus.end() && it->second;
}

void Profile::SetCollectionRewardTaken(int collectionId, bool taken) { CollectionRewardStatus[collectionId] = taken; }

void Profile::AddNewlyUnlockedObjectToMap(AlmanacMode mode, int id, bool, int villageId) {
    if (mode == kAlmanacModeChallenges) {
        NewlyUnlockedChallenges[villageId == -1 ? CurrentVillage : villageId].insert(id);
        return;
    }
    NewlyUnlockedObjects[mode].insert(id);
}

void Profile::RemoveNewlyUnlockedObjectFromMap(AlmanacMode mode, int id, bool, int villageId) {
    if (mode == kAlmanacModeChallenges) {
        auto it = NewlyUnlockedChallenges.find(villageId == -1 ? CurrentVillage : villageId);
        if (it != NewlyUnlockedChallenges.end()) it->second.erase(id);
        return;
    }
    auto it = NewlyUnlockedObjects.find(mode);
    if (it != NewlyUnlockedObjects.end()) it->second.erase(id);
}

bool Profile::IsObjectNewlyUnlocked(AlmanacMode mode, int id, int villageId) const {
    if (mode == kAlmanacModeChallenges) {
        auto it = NewlyUnlockedChallenges.find(villageId == -1 ? CurrentVillage : villageId);
        return it != NewlyUnlockedChallenges.end() && it->second.count(id) != 0;
    }
    auto it = NewlyUnlockedObjects.find(mode);
    return it != NewlyUnlockedObjects.end() && it->second.count(id) != 0;
}

void Profile::RemoveNewlyUnlockedActiveStoryAndGenericChallengesFromMap(int) {}

void Profile::SetAlmanacTabAs(AlmanacMode mode, AlmanacModeMapEnum flag, bool value, bool) {
    auto it = UnlockedAlmanacTabs.find(mode);
    if (it == UnlockedAlmanacTabs.end() || flag < 0 || flag >= kAlmanacFlagCount) return;
    it->second[static_cast<size_t>(flag)] = value;
}

void Profile::SetAlmanacTabAs(AlmanacMode mode, const std::vector<AlmanacModeMapEnum>& flags, bool value, bool notify) {
    for (AlmanacModeMapEnum flag : flags) SetAlmanacTabAs(mode, flag, value, notify);
}

void Profile::SetAlmanacTabAsUnlockedAndNew(AlmanacMode mode, bool unlocked, bool isNew) {
    auto it = UnlockedAlmanacTabs.find(mode);
    if (it == UnlockedAlmanacTabs.end()) return;
    it->second[kAlmanacFlagUnlocked] = unlocked;
    it->second[kAlmanacFlagNew] = isNew;
}

bool Profile::IsAlmanacTabSetAs(AlmanacMode mode, AlmanacModeMapEnum flag) const {
    auto it = UnlockedAlmanacTabs.find(mode);
    if (it == UnlockedAlmanacTabs.end() || flag < 0 || flag >= kAlmanacFlagCount) return false;
    return it->second[static_cast<size_t>(flag)];
}

bool Profile::IsAnyAlmanacTabMarkedAs(AlmanacModeMapEnum flag) const {
    for (const auto& tab : UnlockedAlmanacTabs)
        if (IsAlmanacTabSetAs(static_cast<AlmanacMode>(tab.first), flag)) return true;
    return false;
}

void Profile::UnlockAndValidateAlmanacTabs() {}

std::vector<AlmanacMode> Profile::GetCurrentlyVisibleAlmanacTabs() const {
    std::vector<AlmanacMode> tabs;
    for (const auto& tab : UnlockedAlmanacTabs)
        if (tab.second[kAlmanacFlagUnlocked]) tabs.push_back(static_cast<AlmanacMode>(tab.first));
    return tabs;
}

void Profile::IncreaseRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId) {
    SetRetainCountForAlmanacMode(mode, static_cast<uint32_t>(GetRetainCountForAlmanacMode(mode, villageId)) + count,
                                 villageId);
}

void Profile::DecreaseRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId) {
    const auto current = static_cast<uint32_t>(GetRetainCountForAlmanacMode(mode, villageId));
    SetRetainCountForAlmanacMode(mode, current > count ? current - count : 0, villageId);
}

void Profile::SetRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId) {
    if (mode == kAlmanacModeChallenges)
        VillageRetainCounts[villageId == -1 ? CurrentVillage : villageId] = count;
    else
        RetainCounts[mode] = count;
}

int Profile::GetRetainCountForAlmanacMode(AlmanacMode mode, int villageId) const {
    if (mode == kAlmanacModeOptions || mode == kAlmanacModeCount) return 0;
    if (mode == kAlmanacModeChallenges) {
        auto it = VillageRetainCounts.find(villageId == -1 ? CurrentVillage : villageId);
        return it == VillageRetainCounts.end() ? 0 : static_cast<int>(it->second);
    }
    auto it = RetainCounts.find(mode);
    return it == RetainCounts.end() ? 0 : static_cast<int>(it->second);
}

int Profile::GetRetainCountForAlmanacMode(const std::vector<AlmanacMode>& modes, int villageId) const {
    int total = 0;
    for (AlmanacMode mode : modes) total += GetRetainCountForAlmanacMode(mode, villageId);
    return total;
}

int Profile::GetRetainCount(int villageId) const {
    int total = 0;
    for (const auto& count : RetainCounts) total += static_cast<int>(count.second);
    return total + GetRetainCountForAlmanacMode(kAlmanacModeChallenges, villageId);
}

// ---- challenge queue, rewards, small records ---------------------------------------------------

void Profile::AddImportantChallengeToQueue(int challengeId) {
    if (std::find(QueuedImportantChallengesIDs.begin(), QueuedImportantChallengesIDs.end(), challengeId) ==
        QueuedImportantChallengesIDs.end())
        QueuedImportantChallengesIDs.push_back(challengeId);
}

void Profile::RemoveImportantChallengeFromQueue(int challengeId) {
    auto it = std::find(QueuedImportantChallengesIDs.begin(), QueuedImportantChallengesIDs.end(), challengeId);
    if (it != QueuedImportantChallengesIDs.end()) QueuedImportantChallengesIDs.erase(it);
}

ChallengeDefinition* Profile::PopNextDoableImportantChallengeForVillage(VillageDefinition*) { return nullptr; }

void Profile::AddOneTimeChallengeToBeSkipped(int challengeId) {
    if (!ShouldChallengeBeSkipped(challengeId)) OneTimeChallengesToBeSkippedIDs.push_back(challengeId);
}

bool Profile::ShouldChallengeBeSkipped(int challengeId) const {
    return std::find(OneTimeChallengesToBeSkippedIDs.begin(), OneTimeChallengesToBeSkippedIDs.end(), challengeId) !=
           OneTimeChallengesToBeSkippedIDs.end();
}

void Profile::ClaimReward(RewardData*, const std::string&) {}

bool Profile::TrySetHighscoreForBoard(int boardMode, int score) {
    auto it = BoardHighscore.find(boardMode);
    if (it != BoardHighscore.end() && score <= it->second) return false;
    BoardHighscore[boardMode] = score;
    return true;
}

void Profile::SetShowRateGamePopupForCurrentSession(bool show) { ShowRateGamePopupThisSession = show; }

void Profile::MarkUpdatePopupAsSeen(int id) {
    UpdatePopupPending = false;
    if (!WasUpdatePopupSeen(id)) SeenUpdatePopups.push_back(id);
}

bool Profile::WasUpdatePopupSeen(int id) const {
    return std::find(SeenUpdatePopups.begin(), SeenUpdatePopups.end(), id) != SeenUpdatePopups.end();
}

void Profile::AddSeenFriends(const std::vector<std::string>& friendIds) {
    for (const std::string& id : friendIds)
        if (std::find(SeenFriendsList.begin(), SeenFriendsList.end(), id) == SeenFriendsList.end())
            SeenFriendsList.push_back(id);
}

// ---- daily rewards -----------------------------------------------------------------------------

bool Profile::CanReceiveDailyRewards() const { return GetVillageState(1) == 4 || GetVillageState(2) != 0; }

void Profile::DailyRewardCheck() {}

int Profile::GetDailyRewardCurrentVisibleDay() const { return DailyRewards ? DailyRewards->DailyRewardVisibleDay : 0; }

bool Profile::IsAlternativeDailyRewardTaken(int id) const {
    return DailyRewards && DailyRewards->IsAlternativeDailyRewardTaken(id);
}

int Profile::GetFirstAlternativeRewardNotTaken() const { return -1; }

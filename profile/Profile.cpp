/*
 * Keeps the player's progress in one shared instance, together with the rules for changing it.
 * Creating it loads the save at once, and the result decides whether the profile counts as loaded,
 * a flag that SetVillageState reads to tell restored values from live changes. Village states and
 * the current village's definition answer the questions about levels, unlocks and tools, while
 * claimed rewards are passed on by kind to the operations that apply them. Saving puts the profile
 * and the achievements into one store transaction. Daily-reward calls go through to an owned
 * manager, whose check waits for enough village progress.
 */
#include "profile/Profile.h"

#include <algorithm>

#include "board/GameRuleset.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ResearchUnlockListener.h"
#include "core/localisation/LocalisationManager.h"
#include "core/time/TimeManager.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "kingdom/LandDefinition.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/TrackingManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/DailyRewardsManager.h"
#include "ui/RewardData.h"
#include "village/definition/VillageDefinition.h"

Profile* Profile::spInstance = nullptr;

namespace {
constexpr const char* kTag = "Profile";
}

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

// The instance is published before init runs, so GetLoaded can be asked during loading and answers
// false until init has finished with a usable result. A second call returns at once, even after a
// failed load; only Cleanup makes room for a new attempt.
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
            TrackingManager::GetInstance()->log("[%s line %d] Profile::init SaveLoadOperationStatus::Failure",
                                                __FILE_NAME__, __LINE__);
            // IsLoaded stays false here, so a failed load is not mistaken for a new, empty
            // profile.
            return;
        case kSaveLoadFileNotFound:
            TrackingManager::GetInstance()->log("[%s line %d] Profile::init SaveLoadOperationStatus::FileNotFound",
                                                __FILE_NAME__, __LINE__);
            // A missing file is the normal start of a new player. The daily rewards still need
            // their load step, or their check would stay inactive.
            DailyRewards->LoadWithEmptySave();
            LoadDataIntoAchievementManager();
            // A new profile: the analytics SDK's slot 4.
            if (Fuseboxx::IsSupported()) Fuseboxx::GetInstance()->SetFuseboxxCurrency(4, 0);
            IsLoaded = true;
            return;
        case kSaveLoadSuccess:
            IsLoaded = true;
            return;
        default:
            TrackingManager::GetInstance()->log("[%s line %d] Profile::init unknown loading error", __FILE_NAME__,
                                                __LINE__);
            return;
    }
}

int Profile::SaveProfile() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return kSaveLoadFailure;
    store->startTransaction();
    // Achievements are written only after the profile itself succeeded. The transaction is
    // finished in either case, so a failed save does not leave it open, and success needs both the
    // save and the final write.
    const int saved = Save();
    if (saved == kSaveLoadSuccess) {
        if (AchievementManager* achievements = AchievementManager::GetInstance()) achievements->SaveAchievements();
    }
    const bool written = store->finishTransaction();
    return saved == kSaveLoadSuccess && written ? kSaveLoadSuccess : kSaveLoadFailure;
}

void Profile::InitializeAlmanacMaps() {
    for (int mode = kAlmanacModeEncyclopedia; mode < kAlmanacModeCount; ++mode) {
        std::array<bool, kAlmanacFlagCount> flags{};
        // The braces above set each flag to false, so only the challenges and options modes start
        // unlocked.
        flags[kAlmanacFlagUnlocked] = mode == kAlmanacModeChallenges || mode == kAlmanacModeOptions;
        UnlockedAlmanacTabs.emplace(mode, flags);
    }
}

// ---- villages, names, lands --------------------------------------------------------------------

int Profile::GetVillageState(int villageId) const {
    // A lookup with find leaves the map unchanged; an unknown village reads as state 0 without
    // gaining an entry that the counting methods would have to pass over.
    auto it = Villages.find(villageId);
    return it == Villages.end() ? 0 : it->second;
}

void Profile::SetVillageState(int villageId, int state) {
    int32_t& stored = Villages[villageId];
    // The old state must be read before it is overwritten: the level correction below applies only
    // on a real change to 1. A village seen for the first time gets an entry of 0 and so counts as
    // a change.
    const int32_t old = stored;
    stored = state;
    if (state != 1) return;
    // This is set during loading and on repeated calls too, ahead of the early return below.
    LastActiveVillageID = villageId;
    // While the document loads the stored offset stands; afterwards a village that becomes active
    // starts at its own level.
    if (!IsLoaded || old == 1) return;
    const int startingLevel = GetVillageStartingLevel(villageId);
    if (startingLevel < 0) return;
    engine::log(kTag, engine::LogLevel::Debug,
                "Profile is loaded, village %i changes its state to Active  = level correction", villageId);
    engine::log(kTag, engine::LogLevel::Debug,
                "Before correction: Global level: %i, Local level: %i, activeVillageLevelIncrease: %i", Level,
                GetLocalLevel(), ActiveVillageLevelIncrease);
    // The increase is the part of the global level gained before this village: at Level 12 with a
    // starting level of 5 it becomes 7, leaving 12 - 7 = 5 as the local start. A village without a
    // definition has starting level 0, so the increase is then the whole Level.
    ActiveVillageLevelIncrease = Level - startingLevel;
    engine::log(kTag, engine::LogLevel::Debug,
                "Before correction: Global level: %i, Local level: %i, activeVillageLevelIncrease: %i", Level,
                GetLocalLevel(), ActiveVillageLevelIncrease);
    // The bar follows the new level at once, as the next load would have it.
    CalculateXP();
    FitExperienceToLevel();
}

int Profile::GetStartedVillagesCount() const {
    return static_cast<int>(
        std::count_if(Villages.begin(), Villages.end(), [](const auto& v) { return v.second > 0; }));
}

// Counts any state other than 0, whereas GetStartedVillagesCount wants a positive one: states 1, 0
// and -1 give 2 here and 1 there.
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

void Profile::AddVillageToHistory(int villageId) {
    // Removing the id before appending keeps each village in the history once, with the latest at
    // the back: 1, 2, 3 followed by 1 becomes 2, 3, 1.
    VillagesHistory.erase(std::remove(VillagesHistory.begin(), VillagesHistory.end(), villageId),
                          VillagesHistory.end());
    VillagesHistory.push_back(villageId);
}

int Profile::GetLastVillageFromHistory() const { return VillagesHistory.empty() ? -1 : VillagesHistory.back(); }

int Profile::GetLastVillageFromHistoryWithState(int state) const {
    // Walks from the newest entry backwards, so the most recent village in that state wins; -1
    // means that no entry matches. States are looked up now, not as they were when the village was
    // added.
    for (auto it = VillagesHistory.rbegin(); it != VillagesHistory.rend(); ++it)
        if (GetVillageState(*it) == state) return *it;
    return -1;
}

std::string Profile::GetVillageName(int villageId) const {
    auto it = VillagesNames.find(villageId);
    return it == VillagesNames.end() ? std::string() : it->second;
}

void Profile::SetVillageName(int villageId, const std::string& name) {
    // An empty name removes the entry instead of storing it, so a cleared village looks the same
    // as one that was never named.
    if (name.empty())
        VillagesNames.erase(villageId);
    else
        VillagesNames[villageId] = name;
}

void Profile::AddUsedVillageNameID(int id) { UsedVillagesNamesIds.insert(id); }

void Profile::ClearVillageNamesIDs() { UsedVillagesNamesIds.clear(); }

// The placeholder is looked up on each call and not written to KingdomName, which stays empty
// until the player has a name of their own.
std::string Profile::GetKingdomName() const { return KingdomName.empty() ? GetKingdomPlaceholderName() : KingdomName; }

std::string Profile::GetKingdomPlaceholderName() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue("DEFAULT_KINGDOM_NAME") : std::string("DEFAULT_KINGDOM_NAME");
}

void Profile::SetCurrentVillage(int villageId) {
    CurrentVillage = villageId;
    const Config* config = Config::GetInstance();
    // The definition is kept beside the id for the unlock and tool questions below. It has to be
    // replaced together with the id, or those would answer for the previous village; without a
    // Config it is null.
    CurrentVillageDefinition = config ? config->GetVillageDefinition(villageId) : nullptr;
    CalculateXP();
}

void Profile::SetCurrentLandPtr(LandDefinition* land) {
    CurrentLandDefinition = land;
    // The id is derived from the pointer so the two cannot disagree; a null land is recorded as
    // -1.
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

// In the first village buying with coins and selling resources open with their buildings.
bool Profile::IsBuyWithGoldUnlocked() const {
    // The restriction belongs to village 1 alone. With no current definition the feature counts as
    // unlocked, so missing data does not block the player.
    if (!CurrentVillageDefinition || CurrentVillageDefinition->GetVillageID() != 1) return true;
    return CurrentVillageDefinition->GetEntityQuantity(3) >= 1;
}

bool Profile::IsSellingResourcesUnlocked() const {
    if (!CurrentVillageDefinition || CurrentVillageDefinition->GetVillageID() != 1) return true;
    // One entity of id 68 is enough, following the same pattern as the check for id 3 above.
    return CurrentVillageDefinition->GetEntityQuantity(68) >= 1;
}

int Profile::GetVillageStartingLevel(int villageId) const {
    const Config* config = Config::GetInstance();
    const VillageDefinition* village = config ? config->GetVillageDefinition(villageId) : nullptr;
    return village ? village->miStartLevel : 0;
}

int Profile::GetRemainingToolAvailability(int toolId) const {
    const GameRuleset* ruleset = CurrentVillageDefinition ? CurrentVillageDefinition->GetGameRuleset() : nullptr;
    if (!ruleset || !ruleset->GetVillage()) return 0;
    // Clamped at zero, because the village may hold more than the ruleset allows: 3 available and
    // 5 present gives 0, not -2.
    return std::max(0,
                    ruleset->GetEntityAvailabilityCount(toolId) - CurrentVillageDefinition->GetEntityQuantity(toolId));
}

// ---- challenge queue, rewards, small records ---------------------------------------------------

void Profile::AddImportantChallengeToQueue(int challengeId) {
    // An id already waiting keeps its place, so queueing it again neither duplicates it nor moves
    // it back.
    if (std::find(QueuedImportantChallengesIDs.begin(), QueuedImportantChallengesIDs.end(), challengeId) ==
        QueuedImportantChallengesIDs.end())
        QueuedImportantChallengesIDs.push_back(challengeId);
}

void Profile::RemoveImportantChallengeFromQueue(int challengeId) {
    auto it = std::find(QueuedImportantChallengesIDs.begin(), QueuedImportantChallengesIDs.end(), challengeId);
    if (it != QueuedImportantChallengesIDs.end()) QueuedImportantChallengesIDs.erase(it);
}

ChallengeDefinition* Profile::PopNextDoableImportantChallengeForVillage(VillageDefinition* village) {
    const ChallengeManager* hub = ChallengeManager::GetInstance();
    if (!hub || !village) return nullptr;
    for (auto it = QueuedImportantChallengesIDs.begin(); it != QueuedImportantChallengesIDs.end(); ++it) {
        ChallengeDefinition* challenge = hub->GetChallenge(*it);
        // Challenges that are unknown or not available in this village are passed over but stay
        // queued, in order, for a later call. With 7, 9 queued and only 9 available, 9 is returned
        // and 7 remains.
        if (!challenge || !challenge->IsAvailableInVillage(village->GetVillageID())) continue;
        // Erasing invalidates the iterator, which is why the loop is left right after it.
        QueuedImportantChallengesIDs.erase(it);
        return challenge;
    }
    return nullptr;
}

void Profile::AddOneTimeChallengeToBeSkipped(int challengeId) {
    if (!ShouldChallengeBeSkipped(challengeId)) OneTimeChallengesToBeSkippedIDs.push_back(challengeId);
}

bool Profile::ShouldChallengeBeSkipped(int challengeId) const {
    return std::find(OneTimeChallengesToBeSkippedIDs.begin(), OneTimeChallengesToBeSkippedIDs.end(), challengeId) !=
           OneTimeChallengesToBeSkippedIDs.end();
}

// Dispatches on the reward's kind; a null reward or a kind not listed changes nothing. The reward
// object is only read, so the caller keeps responsibility for it.
void Profile::ClaimReward(RewardData* reward, const std::string& source) {
    if (!reward) return;
    switch (reward->meType) {
        case kRewardDataExperience:
            // A negative amount becomes 0 before the cast; unsigned conversion would turn -1 into
            // 4294967295 experience.
            IncreaseExp(static_cast<uint32_t>(std::max(reward->miAmount, 0)));
            break;
        case kRewardDataCoins:
            // The literals 1 here and 2 below are kCurrencyCoins and kCurrencyRunes; influence has
            // its own operation instead of going through this one.
            IncreaseCurrencyBy(1, reward->miAmount, source);
            break;
        case kRewardDataRunes:
            IncreaseCurrencyBy(2, reward->miAmount, source);
            break;
        case kRewardDataPuzzle:
            UnlockPuzzle(reward->miAmount);
            break;
        case kRewardDataInfluence:
            ChangeInfluencePoints(reward->miAmount, false, source);
            break;
        case kRewardDataEntity:
            ClaimToolReward(reward->miId, reward->miAmount, reward->mbForced);
            break;
        default:
            break;
    }
}

bool Profile::TrySetHighscoreForBoard(int boardMode, int score) {
    auto it = BoardHighscore.find(boardMode);
    // A tie is no new record. The first score for a mode is stored whatever its value, even 0,
    // because there is nothing to compare it with.
    if (it != BoardHighscore.end() && score <= it->second) return false;
    BoardHighscore[boardMode] = score;
    return true;
}

void Profile::SetShowRateGamePopupForCurrentSession(bool show) {
    ShowRateGamePopupThisSession = show;
    // Integer division stores the number of whole periods since the epoch, not a time in seconds.
    RateGameDelay = TimeManager::getTimestamp() / kRateGamePeriod;
    if (RateGameReminderCount > 2) {
        ShowRateGamePopup = ShowRateGamePopupThisSession = false;
        return;
    }
    if (show) return;
    // Only calls with show false are counted. Starting from 0, the first two leave the count at 1
    // and 2; the third finds 2, raises it to 3 and turns the popup off. From then on the check
    // above keeps it off, even when show is true.
    if (RateGameReminderCount++ == 2) ShowRateGamePopup = ShowRateGamePopupThisSession = false;
}

void Profile::MarkUpdatePopupAsSeen(int id) {
    // The pending mark is cleared even if this id was recorded before; only the list entry depends
    // on it being new.
    UpdatePopupPending = false;
    if (!WasUpdatePopupSeen(id)) SeenUpdatePopups.push_back(id);
}

bool Profile::WasUpdatePopupSeen(int id) const {
    return std::find(SeenUpdatePopups.begin(), SeenUpdatePopups.end(), id) != SeenUpdatePopups.end();
}

void Profile::AddSeenFriends(const std::vector<std::string>& friendIds) {
    // Each id is compared with the list as it grows, so duplicates within friendIds are also added
    // once.
    for (const std::string& id : friendIds)
        if (std::find(SeenFriendsList.begin(), SeenFriendsList.end(), id) == SeenFriendsList.end())
            SeenFriendsList.push_back(id);
}

// ---- daily rewards -----------------------------------------------------------------------------

bool Profile::CanReceiveDailyRewards() const { return GetVillageState(1) == 4 || GetVillageState(2) != 0; }

void Profile::DailyRewardCheck() {
    // The gate opens when village 1 has reached state 4 or village 2 has any state but 0. Until
    // then no day is advanced and no popup is sent.
    if (DailyRewards && CanReceiveDailyRewards()) DailyRewards->DailyRewardCheck();
}

int Profile::GetDailyRewardCurrentVisibleDay() const { return DailyRewards ? DailyRewards->DailyRewardVisibleDay : 0; }

bool Profile::IsAlternativeDailyRewardTaken(int id) const {
    return DailyRewards && DailyRewards->IsAlternativeDailyRewardTaken(id);
}

int Profile::GetFirstAlternativeRewardNotTaken() const {
    // Without a manager the answer is -1, the same as when no alternative reward is left, so
    // callers need to handle just one case.
    return DailyRewards ? DailyRewards->GetFirstAlternativeRewardNotTaken() : -1;
}

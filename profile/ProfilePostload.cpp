// What the profile completes once the per-game data and the achievements are loaded: what loaded
// members imply (workers' actions, experience bounds, coat colours), markers of objects that no
// longer exist dropped, badge counts and achievement totals rebuilt, the version comparison and the
// one-time fixes for profiles of older game versions.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "board/GameRuleset.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/CollectionDefinition.h"
#include "core/helpers/DebugHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "platform/analytics/Fuseboxx.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/SaveHelper.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Finishes a profile whose members are already in memory, with PostloadProcess as the entry point
// that runs the steps in a fixed order. The current village is resolved first and the loaded
// workers are put back next, so that the achievement totals counted afterwards include them. Newly
// unlocked markers and uncollected collection rewards are then turned into badge counts. The
// version comparison and the one-time fixes come near the end, each fix guarded by its own flag in
// the profile. Small helpers wrap the game's singletons, and several of them answer with null, 0
// or no effect when a singleton is absent.
constexpr int kAll = AchievementManager::kAnyParameter;
constexpr int kVillageStateDone = 3;
constexpr int kVillageStateEndless = 4;
constexpr int kPortalEntityID = 17;
constexpr int kSettlementEntityID = 66;
// One rate-game period: two days.
constexpr long long kRateGamePeriodSeconds = 172800;

// Passes one total on, and does nothing when there is no achievement manager. Callers give kAll as
// the parameter for totals that are not split by id, mode or group.
void Report(int type, int value, int parameter) {
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->RecalculateAchievementsOfType(type, value, parameter);
}

bool IsBlack(const engine::Color3B& colour) { return colour.r == 0 && colour.g == 0 && colour.b == 0; }

// Major and minor are read as numbers: "1.10" is past "1.4", never the "11" of its digits alone.
bool IsGameVersionAtLeast(const std::string& version, int major, int minor) {
    // Both start at 0 because sscanf leaves a variable untouched when its field does not match.
    // "1.10.2" reads as 1 and 10 and so passes for 1.4, while "2" reads one field and passes
    // because 2 is past 1.
    int readMajor = 0;
    int readMinor = 0;
    const int fields = std::sscanf(version.c_str(), "%d.%d", &readMajor, &readMinor);
    // An empty string gives EOF and text without a leading number gives 0, so both count as older
    // than whatever is asked for.
    if (fields < 1) return false;
    if (fields < 2) readMinor = 0;
    return readMajor > major || (readMajor == major && readMinor >= minor);
}

// ---- lookups of the per-game data. An id is only dropped from a marker when the data answers that
// it no longer exists.
VillageDefinition* FindVillageDefinition(int villageId) {
    Config* config = Config::GetInstance();
    return config ? config->GetVillageDefinition(villageId) : nullptr;
}
bool CanLookUpCollections() { return Config::GetInstance() != nullptr; }
// Uses the Config instance unchecked: call it after CanLookUpCollections has returned true.
bool IsCollectionDefined(int collectionId) { return Config::GetInstance()->GetCollectionDefinition(collectionId); }
// The permanent experience bonus of a collection's reward, 0 for any other reward.
double PermanentExperienceBonusOfCollection(int collectionId) {
    // A missing collection and a reward of another type both give 0.0, which the caller takes as
    // nothing to add.
    Config* config = Config::GetInstance();
    CollectionDefinition* collection = config ? config->GetCollectionDefinition(collectionId) : nullptr;
    if (!collection || collection->meRewardType != kRewardExperienceBonus) return 0.0;
    return collection->getRewardCount();
}
bool CanLookUpChallenges() { return ChallengeManager::GetInstance() != nullptr; }
// Uses the manager unchecked, so CanLookUpChallenges has to be asked first.
bool IsChallengeKnown(int challengeId) { return ChallengeManager::GetInstance()->GetChallenge(challengeId); }
void ValidateUnlockPuzzleChallenges() {
    if (ChallengeManager* challenges = ChallengeManager::GetInstance()) challenges->ValidateUnlockPuzzleChallenges();
}

// Three complete collections, two of board mode 1 and one of mode 2, send 1037 three times, 1039
// with 2 for mode 1 and 1 for mode 2, and 1038 with 3. A mode without a complete collection gets
// no 1039 report, whereas the total is sent even when it is 0.
void ReportCompletedCollections(const Profile& profile) {
    Config* config = Config::GetInstance();
    if (!config) return;
    std::map<int, int> perMode;
    int total = 0;
    for (int collectionId : config->GetCollectionsIDs()) {
        CollectionDefinition* collection = config->GetCollectionDefinition(collectionId);
        if (!collection || !profile.IsCollectionComplete(collectionId)) continue;
        Report(1037, 1, collectionId);
        ++perMode[collection->meBoardMode];
        ++total;
    }
    for (const auto& [mode, count] : perMode) Report(1039, count, mode);
    Report(1038, total, kAll);
}

void LoadVillageStateIfNeeded(VillageDefinition* village) {
    // A village that is already loaded is left as it is. Null is accepted because
    // FindVillageDefinition can return it.
    if (village && !village->IsLoaded()) village->Load();
}

// SetEntityGlobalMaxQuantity keeps the larger number, so neither the order of the villages nor a
// repeat at the next load changes the result: counts of 2 and 5 for one entity give 5. Villages in
// state 0 do not contribute.
void RaiseEntityMaximaFromVillages(Profile& profile) {
    for (const auto& [villageId, state] : profile.Villages) {
        if (state == 0) continue;
        VillageDefinition* village = FindVillageDefinition(villageId);
        GameRuleset* ruleset = village ? village->GetGameRuleset() : nullptr;
        if (!ruleset) continue;
        for (const auto& [entityId, count] : ruleset->GetEntityAvailabilityCounts())
            profile.SetEntityGlobalMaxQuantity(entityId, count);
    }
}

// The state and finishing level increase of the last active village, its saved state loaded;
// false without its definition.
bool LastActiveVillageState(Profile& profile, int& state, int& levelIncrease) {
    VillageDefinition* village = FindVillageDefinition(profile.LastActiveVillageID);
    if (!village) return false;
    // Has to come before the two reads below, which would otherwise take values from a definition
    // whose saved state is not loaded yet. When the definition is missing, both outputs keep what
    // the caller put in them.
    LoadVillageStateIfNeeded(village);
    state = village->meVillageState;
    levelIncrease = village->miFinishLevelIncrease;
    return true;
}

}  // namespace

void Profile::RaiseExperienceToLevelStart() {
    // Signed sums: the pool counts toward the level too. Only the bar moves: the total counts what
    // was earned, and the bar below its level's start is the end-of-village count's re-basing, no
    // experience gained (adding it would count the level's start once more at every load).
    const long long shortfall =
        static_cast<long long>(ExpCurrent) + ExpPool - static_cast<long long>(LevelStartExpLimit);
    // With 100 in the bar, 50 in the pool and a level start of 200 the shortfall is -50, so the
    // bar rises to 150 and bar and pool together reach 200. A sum already at or past the start
    // changes nothing.
    if (shortfall < 0) ExpCurrent += static_cast<uint32_t>(-shortfall);
}

void Profile::PostloadProcess() {
    if (LocalisationManager* texts = LocalisationManager::GetInstance()) texts->SetPlayerSex(PlayerSex);

    Config* config = Config::GetInstance();
    if (config) {
        if (ColorDefinition* coat = config->GetDefaultCoatColor()) {
            // Black stands for a colour that has not been set, so a coat that already has another
            // colour keeps it. Left and right are tested separately, and one can be filled in
            // without the other.
            if (IsBlack(CoatLeftColor)) CoatLeftColor = coat->GetColor();
            if (IsBlack(CoatRightColor)) CoatRightColor = coat->GetColor();
        }
    }
    // Set before the workers are added, because their actions 18 and 51 work on this village and
    // skip it while the pointer is null.
    CurrentVillageDefinition = FindVillageDefinition(CurrentVillage);
    CalculateXP();

    FitExperienceToLevel();

    // The loaded counts go through AddWorkers rather than straight into Workers, so that each
    // kind's actions take effect for its whole count. Emptying the member keeps a second pass from
    // adding the same workers again. A kind without a definition is dropped by AddWorkers.
    const std::map<int32_t, int32_t> loaded = LoadedWorkers;
    LoadedWorkers.clear();
    for (const auto& [kind, count] : loaded) AddWorkers(kind, count);

    ValidateUnlockPuzzleChallenges();
    // Must follow the loop over the loaded workers, since the number employed is summed from
    // Workers.
    LoadDataIntoAchievementManager();
    ProcessUnlockedObjectsAfterLoad();
    ProcessRewardsFromCollections();
    // A negative CurrentVillage means there is no village to load.
    if (config && CurrentVillage >= 0) LoadVillageStateIfNeeded(FindVillageDefinition(CurrentVillage));
    UnlockAndValidateAlmanacTabs();
    UnlockInAppDefinitions();
    CheckPurchasedNonConsumableIAPs();
    InitializeDailyIAPBundle(true);
    CheckGameVersionDifference();
    RaiseEntityMaximaFromVillages(*this);
    InitializePostReleaseVariables();

    if (Fuseboxx::IsSupported() && IsFreshStart) {
        Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
        fuseboxx->RegisterCustomFuseboxxEvent(kCustomFuseboxxEventFriendsCount, 0);
        fuseboxx->RegisterCustomFuseboxxEvent(kCustomFuseboxxEventInviteResult, 0);
    }
}

// Recounts the totals from the profile's own members and reports them as absolute values, not as
// increments. Tools and tiles whose definition cannot be found are left out of the counts.
void Profile::LoadDataIntoAchievementManager() {
    Config* config = Config::GetInstance();
    Report(1044, Level, kAll);

    int field = 0, mine = 0, sea = 0, unique = 0;
    for (int32_t toolId : Tools) {
        EntityDefinition* tool = config ? config->GetEntityDefinition(toolId) : nullptr;
        if (!tool) continue;
        const BoardMode mode = tool->meBoardMode;
        // A tool for any mode counts in the three boards at once: one such tool and one field tool
        // give field 2, mine 1 and sea 1. Uniqueness is counted apart from the board.
        if (mode == kBoardModeAny || mode == kBoardModeField) ++field;
        if (mode == kBoardModeAny || mode == kBoardModeMine) ++mine;
        if (mode == kBoardModeAny || mode == kBoardModeSea) ++sea;
        if (tool->IsUniqueTool()) ++unique;
    }
    Report(1008, field, 1);
    Report(1008, mine, 2);
    Report(1008, sea, 3);
    Report(1048, unique, kAll);

    int finished = 0;
    for (const auto& [villageId, state] : Villages) {
        // State 3 alone counts as finished here; a village in the endless state 4 adds nothing to
        // 1000 or 1002.
        if (state != kVillageStateDone) continue;
        Report(1000, 1, villageId);
        ++finished;
    }
    Report(1002, finished, kAll);

    std::map<int, int> perGroup;
    int inAlmanac = 0;
    for (int32_t puzzleId : UnlockedPuzzles) {
        PuzzleDefinition* puzzle = config ? config->GetGlobalPuzzleDefinition(puzzleId) : nullptr;
        if (!puzzle) continue;
        ++perGroup[puzzle->GetGroup()];
        Report(1015, 1, puzzleId);
        if (puzzle->IsInAlmanac()) ++inAlmanac;
    }
    Report(1050, inAlmanac, kAll);
    for (const auto& [group, count] : perGroup) Report(1016, count, group);

    int researched = 0;
    for (const auto& [puzzleId, status] : ResearchedPuzzles)
        if (status == kResearchStatusResearched) ++researched;
    Report(1028, researched, kAll);

    ReportCompletedCollections(*this);

    int employed = 0;
    for (const auto& [kind, count] : Workers) employed += count;
    Report(1026, employed, kAll);
    // The best single village counts, not the sum: villages with 4, 9 and 2 buildings report 9,
    // and no villages report 0.
    int mostBuilt = 0;
    for (const auto& [villageId, count] : BuildingsBuiltByPlayerCountersPerVillage)
        mostBuilt = std::max(mostBuilt, count);
    Report(1025, mostBuilt, kAll);
    Report(1023, ConstructionsInAllVillagesCount, kAll);
    for (const auto& [buildingId, count] : BuildingsBuiltByPlayerCountersPerID) Report(1024, count, buildingId);
    // Capped before the cast so that a large unsigned value does not turn negative: 3000000000 is
    // reported as 2147483647.
    Report(1053, static_cast<int>(std::min<uint32_t>(Influence, INT32_MAX)), kAll);

    AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements) return;
    // Comes after the reports above and before the loop, which reads the done flags.
    achievements->RefreshAchievementsProgress();
    for (const auto& [id, achievement] : achievements->GetAchievements()) {
        if (!achievement || !achievement->mbIsDone || achievement->mbRewardTaken) continue;
        SetAlmanacTabAs(achievement->mbIsBadge ? kAlmanacModeBadges : kAlmanacModeAchievements, kAlmanacFlagToCollect,
                        true, true);
        SaveProfile();
        break;
    }
}

void Profile::ProcessUnlockedObjectsAfterLoad() {
    Config* config = Config::GetInstance();
    for (auto& [tab, ids] : NewlyUnlockedObjects) {
        if (tab != kAlmanacModeEncyclopedia && tab != kAlmanacModeMuseum) continue;
        if (tab == kAlmanacModeMuseum && !CanLookUpCollections()) continue;
        // The iterator advances in the kept branch alone, because erase already returns the
        // element after the removed one. Each marker that stays adds one to its tab's count, with
        // -1 where no village belongs to it.
        for (auto it = ids.begin(); it != ids.end();) {
            const bool known = tab == kAlmanacModeEncyclopedia
                                   ? config && config->GetGlobalPuzzleDefinition(*it) != nullptr
                                   : IsCollectionDefined(*it);
            if (known) {
                IncreaseRetainCountForAlmanacMode(static_cast<AlmanacMode>(tab), 1, -1);
                ++it;
            } else {
                it = ids.erase(it);
            }
        }
    }
    // Without the manager no id can be judged, so the challenge markers stay in place and are not
    // counted.
    if (!CanLookUpChallenges()) return;
    for (auto& [villageId, ids] : NewlyUnlockedChallenges) {
        for (auto it = ids.begin(); it != ids.end();) {
            if (IsChallengeKnown(*it)) {
                IncreaseRetainCountForAlmanacMode(kAlmanacModeChallenges, 1, villageId);
                ++it;
            } else {
                it = ids.erase(it);
            }
        }
    }
}

// Splits the complete collections by reward status. Where the status is set, a permanent
// experience bonus is applied again; where it is unset or has no entry, the museum tab's count
// goes up by one.
void Profile::ProcessRewardsFromCollections() {
    for (int32_t collectionId : UnlockedCollections) {
        if (!IsCollectionComplete(collectionId)) continue;
        auto status = CollectionRewardStatus.find(collectionId);
        if (status != CollectionRewardStatus.end() && status->second) {
            const double bonus = PermanentExperienceBonusOfCollection(collectionId);
            if (bonus != 0.0) IncreaseExpBonus(bonus);
        } else {
            IncreaseRetainCountForAlmanacMode(kAlmanacModeMuseum, 1, -1);
        }
    }
}

void Profile::CheckGameVersionDifference() {
    const long long now = static_cast<long long>(std::time(nullptr));
    // Time is cut into numbered two-day periods and compared with the stored number. At 400000
    // seconds the period is 400000 / 172800 = 2, so a stored 2 keeps the popup away for this
    // session and a stored 1 allows it.
    ShowRateGamePopupThisSession = RateGameDelay != now / kRateGamePeriodSeconds;

    const std::string version = DebugHelper::getVersionWithoutBuildString();
    if (version == PreviousGameVersionString) return;
    // Stored at once, so a later call under the same version stops at the check above. From the
    // third reminder on, a new version asks for a rating whatever the period comparison said.
    PreviousGameVersionString = version;
    if (RateGameReminderCount >= 3) {
        ShowRateGamePopup = true;
        ShowRateGamePopupThisSession = true;
    }
    if (!IsFreshStart) UpdatePopupPending = true;
}

void Profile::InitializePostReleaseVariables() {
    // -1 means not worked out yet. The save of village 2 is read while at least one of the two is
    // -1, and each answer becomes 0 or 1, which keeps the file from being read for it again.
    if (IsPortalBuiltInAnyVillage == -1 || IsSettlementBuiltInSecondVillage == -1) {
        const SaveHelper::VillageDefinitionSave village = SaveHelper::loadVillageDefinitionSaveFile(2, nullptr, -1);
        const auto& history = village.mvBuildingsHistory;
        auto built = [&history](int entityId) {
            return std::find(history.begin(), history.end(), entityId) != history.end() ? 1 : 0;
        };
        if (IsPortalBuiltInAnyVillage == -1) IsPortalBuiltInAnyVillage = built(kPortalEntityID);
        if (IsSettlementBuiltInSecondVillage == -1) IsSettlementBuiltInSecondVillage = built(kSettlementEntityID);
    }
    if (!HasAppliedFixVersion1_3_0) ApplyFixForVersion1_3_0();
    if (!HasAppliedFixVersion1_4_0) ApplyFixForVersion1_4_0();
    // The flags are set here and not cleared. A fresh profile on "1.4" gets the first one, and on
    // "1.5" or "1.10" it gets both.
    if (IsFreshStart) {
        const std::string version = DebugHelper::getVersionWithoutBuildString();
        if (IsGameVersionAtLeast(version, 1, 4)) StartedOnVersion1_4 = true;
        if (IsGameVersionAtLeast(version, 1, 5)) StartedOnVersion1_5 = true;
    }
}

void Profile::ApplyFixForVersion1_3_0() {
    // Takes the lock state from the last active village's scene save. The flag below is then set
    // whatever was read, so this runs once per profile.
    IsLastActiveVillageLocked = SaveHelper::loadVillageSceneSaveFile(LastActiveVillageID, nullptr, -1).mbVillageLocked;
    HasAppliedFixVersion1_3_0 = true;
}

void Profile::ApplyFixForVersion1_4_0() {
    // Without the village's definition and saved state the fix stays pending for the next load.
    int state = 0;
    int levelIncrease = 0;
    if (!LastActiveVillageState(*this, state, levelIncrease)) return;
    if (state != kVillageStateDone && state != kVillageStateEndless) return;
    // The order matters: the increase is taken back before CalculateXP runs, and the bar is set
    // after it, so that it takes the level start that holds once the recalculation is done.
    ActiveVillageLevelIncrease -= levelIncrease;
    CalculateXP();
    ExpCurrent = LevelStartExpLimit;
    HasAppliedFixVersion1_4_0 = true;
}

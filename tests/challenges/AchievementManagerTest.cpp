// Achievements and badges: the two scoring rules and the done rule, the filters, the refresh that
// carries a badge group's score up its tiers, the announcements of a completion, the games-service
// reports and the "achievements.vrn" document.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "harness/EngineHarness.h"
#include "harness/EventLog.h"
#include "harness/LogCapture.h"
#include "harness/SocialServices.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace {

using testsupport::LogCapture;

// As the filter of a change this reaches every record of the type, whatever filter the record has.
// It is not the same as -1, which the manager compares like any other filter value.
constexpr int kAll = AchievementManager::kAnyParameter;

// Gives each test an empty manager, a new profile and an empty save store. These are singletons,
// so without the rebuild the scores, pending notices and documents of one test would show up in
// the next.
class AchievementTest : public ::testing::Test {
protected:
    // The bus is created before the profile and the manager and cleaned up after both, so it is
    // there for as long as they are. The old save goes first, so neither of them can start from a
    // document left behind.
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Create();
        Profile::Create();
        AchievementManager::Create();
        PlayGamesManager::ResetReportedProgress();
    }
    // Undoes SetUp roughly backwards. The save is deleted after the cleanups, so a document
    // written during the test does not outlive it, and the Loading flag is dropped last because
    // the store is still in use until then.
    void TearDown() override {
        AchievementManager::Cleanup();
        Profile::Cleanup();
        Fuseboxx::Cleanup();
        PlayGamesManager::ResetReportedProgress();
        VRNEventManager::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Settings::Cleanup();
        Loading::sbSaveInitialized = false;
    }

    // Looks the singleton up on every call instead of keeping a pointer, because some tests clean
    // the manager up and create it again halfway through.
    static AchievementManager* manager() { return AchievementManager::GetInstance(); }

    /// An achievement (or a badge tier: `level` is then the tier, `order` the group).
    static AchievementDefinition* add(int id, int type, int filter, int target, int level = 1, int order = 0,
                                      bool badge = false, std::string service = "") {
        // The constructor takes target, filter, type, while this helper takes type, filter,
        // target. All of them are ints, so a swapped pair would still compile. The name key is
        // built from the id, and tests look for "name_1" in the log and the analytics.
        auto* a = new AchievementDefinition(id, "name_" + std::to_string(id), "text", level, 1, 10 + id, true, target,
                                            filter, type, order, std::move(service), badge);
        // The record is handed over here and no test deletes it. Treat the returned pointer as
        // usable only until the manager is cleaned up.
        manager()->AddAchievement(a);
        // Runs after every single add, so it has to cope with being repeated over records that
        // earlier calls already processed.
        manager()->PostprocessAchievements();
        return a;
    }

    // Members are built in this order before SetUp and destroyed in reverse after TearDown, so the
    // harness is there for the whole life of the singletons.
    testsupport::EngineHarness harness;
    // Social support starts switched off; a test that expects reports has to turn it on itself.
    testsupport::SocialServices mSocial{false};
};

// The record is built on the stack and not given to the manager, so the values seen come from the
// constructor alone.
TEST_F(AchievementTest, ARecordStartsOpenWithTheDataFlagUnread) {
    AchievementDefinition a(7, "n", "t", 3, 2, 5, true, 10, 4, 1000, 2, "svc", false);
    EXPECT_EQ(a.miCurrentScore, 0);
    EXPECT_EQ(a.miBestScore, 0);
    EXPECT_FALSE(a.mbIsDone);
    EXPECT_FALSE(a.mbRewardTaken);
    EXPECT_FALSE(a.mbPopupShown);
    EXPECT_FALSE(a.mbIncreaseProgressAfterFinished);
    EXPECT_EQ(a.GetFilename(), "achiev_trophy_03.png");
    // The valid trophy levels run from 1 to 6, padded to two digits in the name. These values lie
    // just outside that range or below zero, and must give an empty name instead of a file that
    // does not exist.
    for (int level : {0, 7, -1}) {
        a.miTrophyLevel = level;
        EXPECT_EQ(a.GetFilename(), "") << level;
    }
    a.miTrophyLevel = 6;
    EXPECT_EQ(a.GetFilename(), "achiev_trophy_06.png");
}

TEST_F(AchievementTest, TheScoringRules) {
    struct Case {
        const char* what;
        int target;
        std::vector<std::pair<char, int>> steps;  // 'i' increase, 's' set
        int current, best;
        // Done is not the same as a percentage of 1: with target 0 and a best score of 0 the
        // percentage reads 1 while the record stays open.
        bool done;
        // Best score over target, capped at 1. It follows the best score and not the current one:
        // after +5 and -3 against a target of 10 the current is 2, yet the percentage is 5 / 10 =
        // 0.5.
        float percentage;
    };
    const Case cases[] = {
        {"increase then a set below the current changes nothing", 10, {{'i', 4}, {'s', 2}}, 4, 4, false, 0.4f},
        {"a set above the current raises both", 10, {{'i', 4}, {'s', 6}}, 6, 6, false, 0.6f},
        {"a negative increase lowers the current only", 10, {{'i', 5}, {'i', -3}}, 2, 5, false, 0.5f},
        {"reaching the target is done", 10, {{'i', 6}, {'i', 4}}, 10, 10, true, 1.0f},
        {"past the target the percentage stays at 1", 4, {{'s', 9}}, 9, 9, true, 1.0f},
        {"target 0 is done once the best is above 0", 0, {{'i', 1}}, 1, 1, true, 1.0f},
        {"target 0 with nothing scored is open", 0, {{'i', 0}, {'i', -2}}, -2, 0, false, 1.0f},
        {"done never reverts", 3, {{'i', 3}, {'i', -3}}, 0, 3, true, 1.0f},
    };
    for (const Case& c : cases) {
        // A new record for each case, so no score or done flag carries over from the case before.
        AchievementDefinition a(1, "n", "t", 1, 1, 1, false, c.target, 0, 1000, 0, "", false);
        // Any letter other than 'i' is treated as a set. For the last case, +3 then -3 takes the
        // current back to 0, while the best stays at 3 and keeps the record done.
        for (auto [kind, value] : c.steps) kind == 'i' ? a.IncreaseScore(value) : a.SetCurrentScore(value);
        EXPECT_EQ(a.miCurrentScore, c.current) << c.what;
        EXPECT_EQ(a.miBestScore, c.best) << c.what;
        EXPECT_EQ(a.mbIsDone, c.done) << c.what;
        EXPECT_FLOAT_EQ(a.GetPercentageDone(), c.percentage) << c.what;
    }
}

TEST_F(AchievementTest, AGrowingBestScoreIsAnnouncedOnce) {
    // Has to exist before the first score, since it can count only what is sent while it is
    // listening.
    EventLog events({kVRNEventAchievementOrBadgeChanged});
    AchievementDefinition a(1, "n", "t", 1, 1, 1, false, 100, 0, 1000, 0, "", false);
    a.IncreaseScore(5);
    a.IncreaseScore(-2);
    a.IncreaseScore(1);  // 4, still below the best of 5
    // 3 is below the current score of 4, so the set is ignored and the current stays at 4.
    a.SetCurrentScore(3);
    EXPECT_EQ(events.count(kVRNEventAchievementOrBadgeChanged), 1);
    // 4 + 2 = 6 passes the best of 5, hence the second announcement. Had the set to 3 above taken
    // effect, the sum would be 5 and nothing would be sent.
    a.IncreaseScore(2);
    EXPECT_EQ(events.count(kVRNEventAchievementOrBadgeChanged), 2);
}

TEST_F(AchievementTest, FiltersChooseTheRecordsOfAType) {
    AchievementDefinition* four = add(1, 1024, 4, 100);
    AchievementDefinition* nine = add(2, 1024, 9, 100);
    AchievementDefinition* minusOne = add(3, 1060, -1, 100, 1, 5, true);
    AchievementDefinition* other = add(4, 1023, 4, 100);
    // The wildcard adds 3 to both records of type 1024, though their filters are 4 and 9. The
    // record of type 1023 shares filter 4 and must stay at 0, which is checked further down.
    manager()->NormalProgressAchievement(1024, kAll, 3);
    EXPECT_EQ(four->miCurrentScore, 3);
    EXPECT_EQ(nine->miCurrentScore, 3);
    // Only the record with filter 9 moves, from 3 to 5.
    manager()->NormalProgressAchievement(1024, 9, 2);
    EXPECT_EQ(four->miCurrentScore, 3);
    EXPECT_EQ(nine->miCurrentScore, 5);
    // -1 is a plain value: a change with filter 4 does not reach it, one with -1 does.
    manager()->NormalProgressAchievement(1060, 4, 7);
    EXPECT_EQ(minusOne->miCurrentScore, 0);
    // Mind the argument order: here the score comes before the filter, while
    // NormalProgressAchievement takes the filter first and the amount last.
    manager()->SetAchievementsToGivenScore(1060, 6, -1);
    EXPECT_EQ(minusOne->miCurrentScore, 6);
    EXPECT_EQ(other->miCurrentScore, 0);
    // A type without records, and a record of type -1, take nothing.
    AchievementDefinition* unscored = add(5, -1, 0, 1);
    manager()->NormalProgressAchievement(1099, kAll, 1);
    manager()->NormalProgressAchievement(1000, kAll, 1);
    EXPECT_EQ(unscored->miCurrentScore, 0);
    ASSERT_NE(manager()->GetAchievementsForType(1024), nullptr);
    EXPECT_EQ(manager()->GetAchievementsForType(1024)->size(), 2u);
    // A type without records gives a null pointer and not an empty list, so callers have to check
    // before they use the result.
    EXPECT_EQ(manager()->GetAchievementsForType(1099), nullptr);
}

TEST_F(AchievementTest, ADoneAchievementTakesNothingAndADoneTopTierKeepsCounting) {
    LogCapture log;
    AchievementDefinition* achievement = add(1, 1000, 0, 2);
    // Two tiers of group 8 with targets 2 and 4, so the single score of 5 below completes both at
    // once.
    AchievementDefinition* low = add(2, 1014, 0, 2, 1, 8, true);
    AchievementDefinition* top = add(3, 1014, 0, 4, 2, 8, true);
    manager()->NormalProgressAchievement(1000, kAll, 2);
    manager()->NormalProgressAchievement(1014, kAll, 5);
    EXPECT_TRUE(achievement->mbIsDone);
    EXPECT_TRUE(low->mbIsDone);
    EXPECT_TRUE(top->mbIsDone);
    EXPECT_FALSE(low->mbIncreaseProgressAfterFinished);
    EXPECT_TRUE(top->mbIncreaseProgressAfterFinished) << "the highest tier goes on";
    // One line per completion: the achievement and the two tiers. The text is compared exactly,
    // including its non-ASCII letter, so changing the manager's log message breaks this check.
    EXPECT_EQ(log.count("Tutaj informuję o zakonczeniu achievementu"), 3u) << log.all();
    manager()->NormalProgressAchievement(1000, kAll, 5);
    manager()->NormalProgressAchievement(1014, kAll, 5);
    // The finished achievement and the finished lower tier ignore the second score and stay at 2
    // and 5. The continuing tier takes it: 5 + 5 = 10.
    EXPECT_EQ(achievement->miCurrentScore, 2);
    EXPECT_EQ(low->miCurrentScore, 5);
    EXPECT_EQ(top->miBestScore, 10);
    // A reset starts only what still counts.
    manager()->ResetUnfinishedAchievementsOfType(1014, kAll, true);
    EXPECT_EQ(low->miBestScore, 5);
    EXPECT_EQ(top->miCurrentScore, 0);
    EXPECT_EQ(top->miBestScore, 0);
    // The reset clears the scores but not the completion. From here on the tier is done with a
    // score of 0 against a target of 4, so done cannot be worked out again from the score.
    EXPECT_TRUE(top->mbIsDone);
}

// The continuing top tier of a badge group completes once: more scores, a reset and scores past
// its target again move its score, never its completion.
TEST_F(AchievementTest, AContinuingTopTierCompletesOnceAcrossLaterScores) {
    EventLog events({kVRNEventSingleAchievementCompleted});
    AchievementDefinition* low = add(2, 1014, 0, 2, 1, 8, true);
    AchievementDefinition* top = add(3, 1014, 0, 4, 2, 8, true);
    // Worked through for targets 2 and 4: 3 completes the low tier, 5 completes the top one, 14
    // only adds score, the reset brings the best back to 0, and 6 passes the target of 4 again
    // without a third completion.
    const struct {
        int score;
        bool reset;
        int best, completions;
    } steps[] = {{3, false, 3, 1}, {2, false, 5, 2}, {9, false, 14, 2}, {0, true, 0, 2}, {6, false, 6, 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "score " << step.score << (step.reset ? " after a reset" : ""));
        if (step.reset) manager()->ResetUnfinishedAchievementsOfType(1014, kAll, true);
        // A score of 0 is skipped, so the reset step shows the effect of the reset alone.
        if (step.score) manager()->NormalProgressAchievement(1014, kAll, step.score);
        EXPECT_EQ(top->miBestScore, step.best);
        EXPECT_EQ(events.count(kVRNEventSingleAchievementCompleted), step.completions) << "low, then top, once each";
        // The low tier has the smaller target and completes first, so a count of two means that
        // the top tier is done as well.
        EXPECT_EQ(top->mbIsDone, step.completions == 2);
    }
    EXPECT_TRUE(low->mbIsDone);
    EXPECT_TRUE(top->mbIncreaseProgressAfterFinished);
    EXPECT_FALSE(low->mbIncreaseProgressAfterFinished);
}

TEST_F(AchievementTest, ADoneAchievementWhoseNoticeWasNotShownWaitsForIt) {
    AchievementDefinition* a = add(1, 1000, 4, 1);
    // The flag is set by hand, past the usual completion path, as if a loaded record were done
    // while its notice had not been shown yet.
    a->mbIsDone = true;
    // The filter 9 does not match the record's 4 and the record is done, so no score changes. Any
    // progress of its type is still enough to queue the waiting notice.
    manager()->NormalProgressAchievement(1000, 9, 1);  // whatever the filter
    EXPECT_EQ(manager()->GetPendingPopups(), (std::set<int>{1}));
    manager()->NotifyThatAchievementDonePopupWereShown(1);
    EXPECT_TRUE(manager()->GetPendingPopups().empty());
}

TEST_F(AchievementTest, TheRefreshCorrectsSavedScoresAndCarriesBadgesUpTheirTiers) {
    EventLog events({kVRNEventSingleAchievementCompleted});
    AchievementDefinition* corrected = add(1, 1000, 0, 5);
    // Only the current score is set, so the record starts out inconsistent: current 6, best 0,
    // target 5 and not done. The refresh has to raise the best to 6 and then complete it.
    corrected->miCurrentScore = 6;
    AchievementDefinition* open = add(2, 1000, 0, 50);
    open->miCurrentScore = 3;
    // Group 8: tiers 12 (level 1), 10 (level 2), 11 (level 3).
    AchievementDefinition* first = add(12, 1036, 0, 5, 1, 8, true);
    AchievementDefinition* second = add(10, 1036, 0, 20, 2, 8, true);
    AchievementDefinition* third = add(11, 1036, 0, 100, 3, 8, true);
    AchievementDefinition* alone = add(20, 1060, -1, 3, 1, 2, true);
    // 30 passes the target of 5, is carried to the second tier and passes 20 there, then is
    // carried to the third, where it falls short of 100. One refresh therefore walks the whole
    // group.
    first->miBestScore = 30;
    first->miCurrentScore = 30;
    manager()->RefreshAchievementsProgress();
    EXPECT_EQ(corrected->miBestScore, 6);
    EXPECT_TRUE(corrected->mbIsDone);
    EXPECT_EQ(open->miBestScore, 3);
    EXPECT_FALSE(open->mbIsDone);
    EXPECT_TRUE(first->mbIsDone);
    EXPECT_EQ(second->miBestScore, 30) << "the next tier holds the best score of the one below";
    EXPECT_TRUE(second->mbIsDone);
    EXPECT_EQ(third->miBestScore, 30);
    EXPECT_FALSE(third->mbIsDone);
    // A score is carried within its own group only; this badge belongs to group 2 and gets nothing
    // from group 8.
    EXPECT_FALSE(alone->mbIsDone);
    EXPECT_EQ(events.count(kVRNEventSingleAchievementCompleted), 3) << "1, 12 and 10";
    std::vector<int> order;
    for (const AchievementDefinition* b : manager()->GetOnlyBadges()) order.push_back(b->miID);
    // Badges are sorted by group and then by tier: 20 from group 2 comes first, followed by tiers
    // 1, 2 and 3 of group 8.
    EXPECT_EQ(order, (std::vector<int>{20, 12, 10, 11}));
    EXPECT_EQ(manager()->GetBadgeGroupSize(8), 3);
    // An unknown group has size 0 and an empty list, unlike the lookups by type and level, which
    // return null.
    EXPECT_EQ(manager()->GetBadgeGroupSize(9), 0);
    EXPECT_TRUE(manager()->GetBadgesFromGroup(9).empty());
    // The top tier completes later: it continues, and a refresh clears a lower tier's flag.
    manager()->NormalProgressAchievement(1036, kAll, 80);
    EXPECT_TRUE(third->mbIsDone);
    EXPECT_TRUE(third->mbIncreaseProgressAfterFinished);
}

TEST_F(AchievementTest, OnlyTheHighestDoneTierContinuesAfterARefresh) {
    AchievementDefinition* low = add(1, 1036, 0, 5, 1, 3, true);
    AchievementDefinition* top = add(2, 1036, 0, 10, 2, 3, true);
    low->mbIsDone = true;
    low->mbIncreaseProgressAfterFinished = true;  // saved while it was the highest done tier
    // 12 also passes the top tier's target of 10, so the refresh completes that tier and moves the
    // continuing flag from the low tier to it.
    low->miBestScore = 12;
    low->miCurrentScore = 12;
    manager()->RefreshAchievementsProgress();
    EXPECT_TRUE(top->mbIsDone);
    EXPECT_TRUE(top->mbIncreaseProgressAfterFinished);
    EXPECT_FALSE(low->mbIncreaseProgressAfterFinished);
}

TEST_F(AchievementTest, TheFirstAchievementUnlocksItsTabOnceAndIsCounted) {
    // Installed before any scoring, since the test reads the events back from this object. The
    // pointer is handed to Fuseboxx and not deleted here.
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    EventLog events({kVRNEventSingleAchievementCompleted, kVRNEventRefreshAchievements, kVRNEventRefreshBadges});
    Profile* profile = Profile::GetInstance();
    // Targets 1 and 2 on the same type: the first point completes record 1 and leaves record 2 at
    // 1 of 2, and the second point completes record 2.
    add(1, 1000, 0, 1);
    add(2, 1000, 0, 2);
    manager()->NormalProgressAchievement(1000, kAll, 1);
    EXPECT_TRUE(manager()->IsFirstAchievementCompleted());
    EXPECT_TRUE(profile->IsAlmanacTabSetAs(kAlmanacModeAchievements, kAlmanacFlagUnlocked));
    EXPECT_TRUE(profile->IsAlmanacTabSetAs(kAlmanacModeAchievements, kAlmanacFlagNew));
    EXPECT_TRUE(CloudSaveManager::GetInstance()->doesSaveExist(Profile::kDocumentName)) << "the profile is saved";
    // Takes the mark away so that the second completion would be caught if it set the mark again.
    profile->SetAlmanacTabAs(kAlmanacModeAchievements, kAlmanacFlagNew, false, false);
    manager()->NormalProgressAchievement(1000, kAll, 1);
    EXPECT_FALSE(profile->IsAlmanacTabSetAs(kAlmanacModeAchievements, kAlmanacFlagNew)) << "only the first";
    // Each completion refreshes the achievements view before it announces itself, and no badge
    // refresh is mixed in.
    EXPECT_EQ(events.kinds(),
              (std::vector<VRNEventType>{kVRNEventRefreshAchievements, kVRNEventSingleAchievementCompleted,
                                         kVRNEventRefreshAchievements, kVRNEventSingleAchievementCompleted}));
    EXPECT_EQ(manager()->GetPendingPopups(), (std::set<int>{1, 2}));
    const auto& sent = analytics->GetSentEvents();
    // Two events for each of the two completions. The size is asserted first because the lines
    // below index into the list.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], std::make_pair(int{kFuseboxxEventAchievementGained}, std::string("name_1")));
    EXPECT_EQ(sent[1], std::make_pair(int{kFuseboxxEventCurrencyGained}, std::string("Gold")));
    EXPECT_TRUE(manager()->HasAchievementRewardToCollect());
    EXPECT_FALSE(manager()->HasBadgeRewardToCollect());
    EXPECT_TRUE(manager()->HasUncollectedReward());
}

TEST_F(AchievementTest, ABadgeMarksItsTabAndIsCountedWithItsTier) {
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    EventLog events({kVRNEventSingleAchievementCompleted, kVRNEventRefreshBadges, kVRNEventAlmanacTabStateChanged,
                     kVRNEventRefreshAchievements});
    Profile* profile = Profile::GetInstance();
    add(1, 1014, 0, 1, 2, 4, true);
    // Drops anything sent while the badge was being added, so the counts below belong to the
    // completion alone.
    events.clear();
    manager()->NormalProgressAchievement(1014, kAll, 1);
    EXPECT_TRUE(profile->IsAlmanacTabSetAs(kAlmanacModeBadges, kAlmanacFlagToCollect));
    EXPECT_TRUE(profile->IsAlmanacTabSetAs(kAlmanacModeBadges, kAlmanacFlagUnlocked));
    EXPECT_TRUE(manager()->IsFirstBadgeCompleted());
    EXPECT_FALSE(manager()->IsFirstAchievementCompleted());
    const std::vector<VRNEventType>& kinds = events.kinds();
    // Gives the position of the first event of a type, or the size of the list when there is none.
    // A missing tab event would therefore fail the order check instead of passing it.
    const auto at = [&](VRNEventType type) { return std::find(kinds.begin(), kinds.end(), type) - kinds.begin(); };
    ASSERT_EQ(events.count(kVRNEventRefreshBadges), 1);
    EXPECT_EQ(events.count(kVRNEventRefreshAchievements), 0);
    EXPECT_LT(at(kVRNEventAlmanacTabStateChanged), at(kVRNEventRefreshBadges));
    // The completion comes last, so whoever hears it already finds the tab marked and the badges
    // refreshed.
    EXPECT_EQ(kinds.back(), kVRNEventSingleAchievementCompleted);
    EXPECT_TRUE(manager()->GetPendingPopups().empty()) << "badges have no achievement notice";
    const auto& sent = analytics->GetSentEvents();
    ASSERT_GE(sent.size(), 2u);
    // A badge is reported as its name key, a space and its tier, here tier 2. An achievement sends
    // the name key alone.
    EXPECT_EQ(sent[0], std::make_pair(int{kFuseboxxEventBadgeCompleted}, std::string("name_1 2")));
    EXPECT_EQ(sent[1].first, int{kFuseboxxEventCurrencyGained});
    EXPECT_TRUE(manager()->HasBadgeRewardToCollect());
    EXPECT_FALSE(manager()->HasAchievementRewardToCollect());
}

TEST_F(AchievementTest, TheAlmanacHearsWhichTabAndFlagABadgeChanged) {
    struct Heard : VRNEventListener {
        // Registers itself on construction. As a local variable it is destroyed before TearDown
        // runs, while the bus still exists.
        Heard() { registerListener(this, kVRNEventAlmanacTabStateChanged); }
        bool HandleEvent(const VRNEvent* event) override {
            if (const auto* data = event->GetDataAs<ActionIntIntData>())
                pairs.emplace_back(data->miFirst, data->miSecond);
            return false;
        }
        void RegisterEvents() override {}
        std::vector<std::pair<int, int>> pairs;
    } heard;
    add(1, 1014, 0, 1, 1, 4, true);
    manager()->NormalProgressAchievement(1014, kAll, 1);
    // The pair is the tab and then the flag: 1 for the badges tab and 2 for the mark that a reward
    // is waiting. The search allows for other flags of the tab being announced as well.
    EXPECT_NE(std::find(heard.pairs.begin(), heard.pairs.end(), std::make_pair(1, 2)), heard.pairs.end());
}

TEST_F(AchievementTest, ProgressReachesTheGamesServiceOnlyWithSocialOnAndAnId) {
    LogCapture log;
    AchievementDefinition* reported = add(1, 1000, 0, 4, 1, 0, false, "svc_one");
    add(2, 1000, 0, 4, 1, 1, false, "");
    add(3, 1014, 0, 4, 1, 5, true, "svc_badge");
    // Written straight into the record, so no change event goes out and the only report can come
    // from the explicit call. 1 of 4 gives the 0.25 seen in the log and in the report.
    reported->miBestScore = 1;
    manager()->ReportAllAchievementsToServices();
    EXPECT_TRUE(PlayGamesManager::GetReportedProgress().empty()) << "no social service";
    // The log line is written even though nothing was sent, so it does not prove that the service
    // got the progress.
    EXPECT_TRUE(
        log.contains("AchievementManager::AchievementProgressChanged name:name_1 GAMECENTERID:svc_one id:1 "
                     "progress:0.250000"))
        << log.all();
    mSocial.SetSupported(true);
    manager()->ReportAllAchievementsToServices();
    // One report for three records: the badge is left out although it has a service id.
    ASSERT_EQ(PlayGamesManager::GetReportedProgress().size(), 1u);
    EXPECT_EQ(PlayGamesManager::GetReportedProgress()[0].first, "svc_one");
    EXPECT_FLOAT_EQ(PlayGamesManager::GetReportedProgress()[0].second, 0.25f);
}

TEST_F(AchievementTest, TheDocumentRoundTripsEveryMemberInIdOrder) {
    // Id 5 is added before id 2, so the id order in the document cannot simply be the order of
    // adding.
    AchievementDefinition* b = add(5, 1000, 0, 10);
    AchievementDefinition* a = add(2, 1014, 0, 3, 1, 1, true);
    // Best and current differ on purpose, so the test would notice if saving or loading swapped
    // the two.
    a->miBestScore = 9;
    a->miCurrentScore = 7;
    a->mbIsDone = true;
    a->mbRewardTaken = true;
    a->mbIncreaseProgressAfterFinished = true;
    b->miBestScore = 4;
    b->miCurrentScore = 2;
    b->mbPopupShown = false;
    manager()->NormalProgressAchievement(1099, kAll, 0);
    ASSERT_EQ(manager()->SaveAchievements(), 0);
    const std::string text = CloudSaveManager::GetInstance()->readSave(AchievementManager::kDocumentName);
    EXPECT_LT(text.find("\"ID\": 2"), text.find("\"ID\": 5"));
    EXPECT_NE(text.find("\"FirstAchievementCompleted\": false"), std::string::npos) << text;
    EXPECT_NE(text.find("\"FirstBadgeCompleted\": false"), std::string::npos) << text;

    // From here on the records a and b are gone with the old manager; only a2 and b2 may be used.
    AchievementManager::Cleanup();
    AchievementManager::Create();
    // The definitions have to be added before the load, because loading fills in records the
    // manager already holds and does not create any.
    AchievementDefinition* a2 = add(2, 1014, 0, 3, 1, 1, true);
    AchievementDefinition* b2 = add(5, 1000, 0, 10);
    ASSERT_EQ(manager()->LoadAchievements(), 0);
    EXPECT_EQ(a2->miBestScore, 9);
    EXPECT_EQ(a2->miCurrentScore, 7);
    EXPECT_TRUE(a2->mbIsDone);
    EXPECT_TRUE(a2->mbRewardTaken);
    EXPECT_FALSE(a2->mbPopupShown);
    EXPECT_TRUE(a2->mbIncreaseProgressAfterFinished);
    EXPECT_EQ(b2->miBestScore, 4);
    EXPECT_EQ(b2->miCurrentScore, 2);
    EXPECT_FALSE(b2->mbIsDone);
}

TEST_F(AchievementTest, LoadedFlagsImplyDoneAndDamagedMembersAreLoggedAndKept) {
    struct Case {
        const char* what;
        const char* entry;
        bool done;
        int best, current;
    };
    // Any of the three later flags proves that the record was finished, so it is loaded as done
    // even where IsDone says false. A best score below the target of 10 does not undo a saved
    // IsDone. A damaged member keeps its default while the other members of the entry are still
    // read: 5000000000 does not fit an int, yet the current score of 4 arrives.
    const Case cases[] = {
        {"a taken reward", R"({"ID":1,"IsDone":false,"RewardTaken":true})", true, 0, 0},
        {"a shown popup", R"({"ID":1,"PopupShown":true})", true, 0, 0},
        {"a continuing tier", R"({"ID":1,"IncreaseProgressAfterFinished":true})", true, 0, 0},
        {"only IsDone", R"({"ID":1,"IsDone":true,"Highscore":3,"CurrentScore":2})", true, 3, 2},
        {"nothing true", R"({"ID":1,"IsDone":false,"Highscore":3})", false, 3, 0},
        {"a score too large for an int", R"({"ID":1,"Highscore":5000000000,"CurrentScore":4})", false, 0, 4},
        {"a text where a flag stands", R"({"ID":1,"IsDone":"yes","Highscore":2})", false, 2, 0},
        {"an unknown id", R"({"ID":77,"IsDone":true})", false, 0, 0},
    };
    for (const Case& c : cases) {
        AchievementManager::Cleanup();
        AchievementManager::Create();
        AchievementDefinition* a = add(1, 1000, 0, 10);
        // FirstBadgeCompleted holds text where a flag belongs in every case. It is read as false
        // and does not add to the count of damaged entries in the log.
        const std::string document = std::string(R"({"AchievementsProgress":[)") + c.entry +
                                     R"(],"FirstAchievementCompleted":true,"FirstBadgeCompleted":"no"})";
        CloudSaveManager::GetInstance()->writeSave(AchievementManager::kDocumentName, document.c_str(), -1, false);
        LogCapture log;
        // Damage inside an entry does not make the load fail, so the log is the only sign of it.
        ASSERT_EQ(manager()->LoadAchievements(), 0) << c.what;
        EXPECT_EQ(a->mbIsDone, c.done) << c.what;
        EXPECT_EQ(a->miBestScore, c.best) << c.what;
        EXPECT_EQ(a->miCurrentScore, c.current) << c.what;
        EXPECT_TRUE(manager()->IsFirstAchievementCompleted()) << c.what;
        EXPECT_FALSE(manager()->IsFirstBadgeCompleted()) << c.what;
        // Derived from the text of the case, so a new damaged case has to contain one of these two
        // strings or this condition must be extended.
        const bool damaged = std::string(c.entry).find("5000000000") != std::string::npos ||
                             std::string(c.entry).find("\"yes\"") != std::string::npos;
        EXPECT_EQ(log.contains("achievements.vrn: 1 entry with"), damaged) << c.what << "\n" << log.all();
        EXPECT_EQ(log.contains("(the first at AchievementsProgress[0])"), damaged) << c.what << "\n" << log.all();
    }
}

TEST_F(AchievementTest, AMissingDocumentIsWrittenFreshAndABrokenOneIsSetAside) {
    AchievementDefinition* a = add(1, 1000, 0, 10);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // With no document in the store the load still succeeds and writes a new one, which the direct
    // LoadAchievementsProgress call below then reads.
    EXPECT_EQ(manager()->LoadAchievements(), 0);
    EXPECT_TRUE(store->doesSaveExist(AchievementManager::kDocumentName));
    EXPECT_EQ(manager()->LoadAchievementsProgress(), 0);

    a->miBestScore = 3;
    // The JSON breaks off inside the array, so the document as a whole cannot be parsed.
    store->writeSave(AchievementManager::kDocumentName, "{\"AchievementsProgress\": [", -1, false);
    LogCapture log;
    EXPECT_EQ(manager()->LoadAchievements(), 3);
    EXPECT_EQ(a->miBestScore, 3) << "the records stay as they were";
    EXPECT_FALSE(a->mbIsDone);
    // 1 stands for a document that is not there, as opposed to the 3 for a broken one.
    // LoadAchievements turns the missing case into 0 by writing a new document; this lower call
    // reports it.
    EXPECT_EQ(manager()->LoadAchievementsProgress(), 1) << "the broken document was moved aside";
}

TEST_F(AchievementTest, TheFirstRecordOfAnIdStays) {
    add(1, 1000, 0, 10);
    // Has the same id as the record already held, so it is refused and the first name stays. The
    // pointer is given away here and must not be used afterwards.
    manager()->AddAchievement(new AchievementDefinition(1, "other", "t", 1, 1, 1, false, 1, 0, 1000, 0, "", false));
    manager()->AddAchievement(nullptr);
    manager()->DefinitionCompleted(nullptr);
    EXPECT_EQ(manager()->GetAchievementsListCount(), 1);
    EXPECT_EQ(manager()->GetLevelCount(), 1);
    EXPECT_EQ(manager()->GetAchievementDefinitionByID(1)->msNameKey, "name_1");
    EXPECT_EQ(manager()->GetAchievementDefinitionByID(2), nullptr);
    EXPECT_EQ(manager()->GetAchievementsForLevel(4), nullptr);
}

TEST_F(AchievementTest, LevelListsFollowTheOrderThenTheId) {
    // Added neither by order nor by id. On level 2 record 3 has order 1 and comes first, then 2
    // and 4 share order 3 and are sorted by id. Record 1 sits on level 1 and must not appear.
    add(4, 1000, 0, 10, 2, 3);
    add(2, 1000, 0, 10, 2, 3);
    add(3, 1000, 0, 10, 2, 1);
    add(1, 1000, 0, 10, 1, 9);
    const std::vector<AchievementDefinition*>* level = manager()->GetAchievementsForLevel(2);
    ASSERT_NE(level, nullptr);
    std::vector<int> ids;
    for (const AchievementDefinition* a : *level) ids.push_back(a->miID);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 4}));
}

}  // namespace

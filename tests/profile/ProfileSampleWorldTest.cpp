// The profile over the sample world's villages, rulesets and collections: the current village's
// definition, experience by ruleset, level re-basing, tool caps, the first village's shop unlocks,
// collected tiles turned into resources, and collection completion.

#include <gtest/gtest.h>

#include <memory>

#include "ProfileSupport.h"
#include "board/GameRuleset.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/CollectionDefinition.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "village/definition/VillageDefinition.h"

using profiletest::EventRecorder;
using profiletest::ProfileTest;
using Events = EventRecorder::Events;

namespace {

// Gives each test a loaded profile over the sample data, together with a recorder for the two
// kinds of event examined here.
class ProfileSampleWorldTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        AchievementManager::Create();
        ChallengeManager::Create();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        mpProfile = createProfile();
        // The recorder is made last, so events raised while the data and the profile load are not
        // recorded. It reduces an event to one number, the first value times 1000 plus the second,
        // so a pair of 7 and 2 reads as 7002. This stays unambiguous while the second value is
        // below 1000.
        mpEvents = std::make_unique<EventRecorder>(
            std::initializer_list<VRNEventType>{kVRNEventResourceGathered, kVRNEventCollectionCompleted},
            [](const VRNEvent* event) {
                auto* pair = event->GetDataAs<ActionIntIntData>();
                return pair ? pair->miFirst * 1000 + pair->miSecond : 0;
            });
    }
    // The recorder goes first, so the clean-up is not recorded. The profile goes before Config
    // because CurrentVillageDefinition points into Config's data.
    void TearDown() override {
        mpEvents.reset();
        Profile::Cleanup();
        Config::Cleanup();
        ChallengeManager::Cleanup();
        ProfileTest::TearDown();
    }

    Config* mpConfig = nullptr;
    Profile* mpProfile = nullptr;
    std::unique_ptr<EventRecorder> mpEvents;
};

TEST_F(ProfileSampleWorldTest, TheCurrentVillagesRulesetDecidesWhetherExperienceIsEarned) {
    // Entering a village also looks up its definition, whose ruleset IncreaseExp and UpdateExp
    // then consult. The ruleset belongs to the definition, so changing the flag below takes effect
    // without entering the village again.
    mpProfile->SetCurrentVillage(1);
    ASSERT_NE(mpProfile->CurrentVillageDefinition, nullptr);
    GameRuleset* ruleset = mpProfile->CurrentVillageDefinition->GetGameRuleset();
    ASSERT_NE(ruleset, nullptr);
    ruleset->mbGrantsExperience = true;
    mpProfile->IncreaseExp(30);
    EXPECT_EQ(mpProfile->ExpPool, 30u);
    // Earned experience goes to the pool, where it waits for the bar, and to the total at the same
    // time.
    EXPECT_EQ(mpProfile->ExpTotal, 30u);
    ruleset->mbGrantsExperience = false;
    mpProfile->IncreaseExp(30);
    EXPECT_EQ(mpProfile->ExpPool, 30u) << "experience is lost where the ruleset earns none";
    EXPECT_EQ(mpProfile->UpdateExp(1.f), kExpUpdateNoExperienceHere);
    mpProfile->SetCurrentVillage(-1);
    EXPECT_EQ(mpProfile->CurrentVillageDefinition, nullptr);
}

TEST_F(ProfileSampleWorldTest, AVillageThatBecomesActiveStartsAtItsStartingLevel) {
    const VillageDefinition* second = mpConfig->GetVillageDefinition(2);
    ASSERT_NE(second, nullptr);
    mpProfile->Level = 30;
    mpProfile->SetVillageState(2, 1);
    // A negative starting level means that the village has none, so the level is not re-based and
    // stays at 30. Otherwise the increase takes up the difference: a starting level of 10 would
    // give an increase of 20 and a local level of 10.
    EXPECT_EQ(mpProfile->GetLocalLevel(), second->miStartLevel < 0 ? 30 : second->miStartLevel);
    EXPECT_EQ(mpProfile->GetActiveVillageStartingLevel(), second->miStartLevel);
}

TEST_F(ProfileSampleWorldTest, AToolRewardGrantsWhatTheVillageStillAllows) {
    mpProfile->SetCurrentVillage(1);
    GameRuleset* ruleset = mpProfile->CurrentVillageDefinition->GetGameRuleset();
    ruleset->SetEntityAvailablityCount(1003, 3);
    mpProfile->SetToolQuantity(1003, 1);
    mpProfile->ClaimToolReward(1003, 5, false);
    EXPECT_EQ(mpProfile->GetToolQuantity(1003), 3) << "3 allowed, 1 held: 2 granted";
    mpProfile->ClaimToolReward(1003, 5, false);
    EXPECT_EQ(mpProfile->GetToolQuantity(1003), 3) << "nothing left to grant";
    // With true as the last argument the allowance is not applied, and all five are added to the
    // three held: 3 + 5 = 8.
    mpProfile->ClaimToolReward(1003, 5, true);
    EXPECT_EQ(mpProfile->GetToolQuantity(1003), 8);
}

TEST_F(ProfileSampleWorldTest, CoinsAndSellingWaitForTheirBuildingsOnlyInTheFirstVillage) {
    EXPECT_TRUE(mpProfile->IsBuyWithGoldUnlocked()) << "no village";
    // No building has been built in village 1, so both shop functions are still locked. Without a
    // village, or in village 2, no building is asked for.
    mpProfile->SetCurrentVillage(1);
    EXPECT_FALSE(mpProfile->IsBuyWithGoldUnlocked());
    EXPECT_FALSE(mpProfile->IsSellingResourcesUnlocked());
    mpProfile->SetCurrentVillage(2);
    EXPECT_TRUE(mpProfile->IsBuyWithGoldUnlocked());
    EXPECT_TRUE(mpProfile->IsSellingResourcesUnlocked());
}

TEST_F(ProfileSampleWorldTest, CollectedTilesBecomeResourcesAtTheNewRateAndARateOfZeroConvertsNothing) {
    mpProfile->SetCurrentVillage(1);
    VillageDefinition* village = mpProfile->CurrentVillageDefinition;
    PuzzleDefinition* wheat = mpConfig->GetGlobalPuzzleDefinition(1);
    ASSERT_NE(wheat, nullptr);
    const int resource = wheat->GetResource();
    const int rate = wheat->GetResourceCount();
    // The rate is the number of tiles that make one resource. It must be above 1 for a remainder
    // of 1 to exist; at a rate of 1 the extra tile would be converted as well.
    ASSERT_GT(rate, 1);
    const int group = wheat->GetGroup();
    // Two full sets and one tile over. At a rate of 6, for example, 13 tiles give 2 resources and
    // leave 1 tile.
    village->SetCollectibleQuantity(1, 2 * rate + 1);
    const int before = village->GetResourceQuantity(resource);
    // Empties the recorder, so the comparison after the action sees only the events of the
    // conversion.
    mpEvents->take();
    // The second parameter is a change to the rate, not the new rate itself: 0 converts at the
    // present rate, while the later call with -rate brings it down to 0.
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(18, static_cast<float>(group), 0));
    EXPECT_EQ(village->GetCollectibleQuantity(1), 1);
    EXPECT_EQ(village->GetResourceQuantity(resource), before + 2);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventResourceGathered, resource * 1000 + 2}}));

    // With 50 tiles waiting, a rate of 0 would mean a division by zero or an endless exchange, so
    // the step must leave the tiles alone and announce nothing.
    village->SetCollectibleQuantity(1, 50);
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(18, static_cast<float>(group), static_cast<float>(-rate)));
    EXPECT_EQ(wheat->GetResourceCount(), 0);
    EXPECT_EQ(village->GetCollectibleQuantity(1), 50) << "a rate of 0 converts nothing (and ends)";
    EXPECT_TRUE(mpEvents->take().empty());
}

TEST_F(ProfileSampleWorldTest, ACompletedCollectionIsAnnouncedAndItsRewardMarksTheMuseum) {
    const std::vector<int> ids = mpConfig->GetCollectionsIDs();
    ASSERT_FALSE(ids.empty());
    const int id = ids.front();
    const CollectionDefinition* collection = mpConfig->GetCollectionDefinition(id);
    // This query also counts collections that are still locked, whereas the random pick on the
    // next line takes only unlocked ones and returns null until UnlockCollection has run.
    EXPECT_TRUE(mpProfile->IsAnyCollectionIncomplete(collection->miChestLevel, collection->meBoardMode));
    EXPECT_EQ(mpProfile->GetRandomIncompleteUnlockedCollection(collection->miChestLevel, collection->meBoardMode),
              nullptr)
        << "not unlocked yet";
    mpProfile->UnlockCollection(id);
    EXPECT_NE(mpProfile->GetRandomIncompleteUnlockedCollection(collection->miChestLevel, collection->meBoardMode),
              nullptr);
    // The museum tab opens through this validation, which finds the collection unlocked just
    // before.
    mpProfile->UnlockAndValidateAlmanacTabs();
    EXPECT_TRUE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeMuseum, kAlmanacFlagUnlocked));

    // Only the fifth item completes the collection, so exactly one event is expected for the five
    // calls. It carries the collection's ID and its board mode.
    for (int item = 0; item < 5; ++item) mpProfile->SetCollectionItemFound(id, item, true);
    EXPECT_EQ(mpEvents->take(),
              (Events{{kVRNEventCollectionCompleted, id * 1000 + static_cast<int>(collection->meBoardMode)}}));
    EXPECT_FALSE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeMuseum, kAlmanacFlagToCollect)) << "not on a board";
    // Recording the reward as not taken is what marks the tab as having something to collect, and
    // recording it as taken clears the mark again.
    mpProfile->SetCollectionRewardTaken(id, false);
    EXPECT_TRUE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeMuseum, kAlmanacFlagToCollect));
    mpProfile->SetCollectionRewardTaken(id, true);
    EXPECT_FALSE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeMuseum, kAlmanacFlagToCollect));
}

TEST_F(ProfileSampleWorldTest, TheFirstQueuedChallengeThatTheVillageOffersIsDrawn) {
    ChallengeManager* hub = ChallengeManager::GetInstance();
    // A failed ASSERT inside the lambda returns from the lambda only, not from the test, so the
    // test would run on without that challenge.
    auto add = [hub](int id, const char* villages) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        challenge->meChallengeMode = 0;
        challenge->SetVillages(villages);
        ASSERT_TRUE(hub->AddNewChallenge(challenge));
    };
    add(90001, "2");
    add(90002, "1;3");
    add(90003, "1");
    // The queue mixes a challenge for village 2, an ID that has no challenge, and two challenges
    // that village 1 offers, the first of them through the list 1;3.
    for (int id : {90001, 77777, 90002, 90003}) mpProfile->AddImportantChallengeToQueue(id);
    VillageDefinition* first = mpConfig->GetVillageDefinition(1);
    ChallengeDefinition* drawn = mpProfile->PopNextDoableImportantChallengeForVillage(first);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->miID, 90002) << "oldest first, past one for another village and one without a challenge";
    // Only the drawn challenge leaves the queue. The entries passed over keep their places, so
    // 90001 can still be drawn once village 2 asks.
    EXPECT_EQ(mpProfile->QueuedImportantChallengesIDs, (std::vector<int32_t>{90001, 77777, 90003}));
    EXPECT_EQ(mpProfile->PopNextDoableImportantChallengeForVillage(first)->miID, 90003);
    EXPECT_EQ(mpProfile->PopNextDoableImportantChallengeForVillage(first), nullptr);
    EXPECT_EQ(mpProfile->QueuedImportantChallengesIDs, (std::vector<int32_t>{90001, 77777}));
    EXPECT_EQ(mpProfile->PopNextDoableImportantChallengeForVillage(nullptr), nullptr);
}

TEST_F(ProfileSampleWorldTest, ChallengesThatWouldPayAnUnlockedTileAreSkippedFromThenOn) {
    ChallengeManager* hub = ChallengeManager::GetInstance();
    auto add = [hub](int id, std::vector<std::pair<int, int>> rewards) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        challenge->meChallengeMode = 0;
        challenge->mvRewards = std::move(rewards);
        ASSERT_TRUE(hub->AddNewChallenge(challenge));
    };
    // The first challenge pays coins and tile 2, the second pays tile 4, and the third pays 2
    // coins. The third repeats the number 2 under another kind, to prove that the kind is compared
    // as well as the value.
    add(91001, {{1, 50}, {3, 2}});
    add(91002, {{3, 4}});
    add(91003, {{1, 2}});
    // Unlocking through the profile puts the matching challenges on the skip list at once, with no
    // separate validation call.
    mpProfile->AddUnlockedPuzzle(2, false);
    EXPECT_TRUE(mpProfile->ShouldChallengeBeSkipped(91001));
    EXPECT_FALSE(mpProfile->ShouldChallengeBeSkipped(91002));
    EXPECT_FALSE(mpProfile->ShouldChallengeBeSkipped(91003)) << "2 coins are not tile 2";

    // A direct insert bypasses that step, so challenge 91002 is found only when
    // ValidateUnlockPuzzleChallenges goes over the challenges and compares their tile rewards with
    // the unlocked set.
    mpProfile->UnlockedPuzzles.insert(4);
    hub->ValidateUnlockPuzzleChallenges();
    EXPECT_TRUE(mpProfile->ShouldChallengeBeSkipped(91002));
    EXPECT_FALSE(mpProfile->ShouldChallengeBeSkipped(91003));
}

}  // namespace

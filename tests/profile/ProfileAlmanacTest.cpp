// Collections and the almanac's marks: found items, newly unlocked objects per tab and per village,
// the tabs' flags with their events, the visible tabs and the badge counts.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ProfileSupport.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"

using profiletest::ProfileTest;

namespace {

using profiletest::EventRecorder;
using Events = EventRecorder::Events;

/// 165 as {165, mode * 10 + state}, 166 as {166, 0 or 1}, 233 as {233, 0}.
std::unique_ptr<EventRecorder> markEvents() {
    // The payload is tried as an int pair first, then as a bool. An event that carries neither is
    // recorded as 0, so in the lists below a 0 can mean either "off" or "no payload".
    return std::make_unique<EventRecorder>(
        std::initializer_list<VRNEventType>{kVRNEventAlmanacTabStateChanged, kVRNEventAlmanacButtonStateChanged,
                                            kVRNEventRefreshBottomMenuBar},
        [](const VRNEvent* event) {
            // The state takes the units digit, so mode 4 with state 2 is recorded as 42.
            if (auto* pair = event->GetDataAs<ActionIntIntData>()) return pair->miFirst * 10 + pair->miSecond;
            if (auto* on = event->GetDataAs<VRNEventData<bool>>()) return on->value ? 1 : 0;
            return 0;
        });
}

class ProfileAlmanacTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        mpProfile = createProfile();
        // The recorder is made after the profile, so it does not exist yet while the profile is
        // being created.
        mpMarks = markEvents();
    }
    void TearDown() override {
        // The recorder goes before the base class tears down, the reverse of the order in SetUp.
        mpMarks.reset();
        ProfileTest::TearDown();
    }
    Profile* mpProfile = nullptr;
    std::unique_ptr<EventRecorder> mpMarks;
};

// Marking an item as not found must leave the map untouched, while marking one as found adds an
// array of five with that one slot set.
TEST_F(ProfileAlmanacTest, FoundItemsCreateTheirEntryOnlyWhenFound) {
    mpProfile->SetCollectionItemFound(8, 2, false);
    EXPECT_EQ(mpProfile->FoundCollectionItems.count(8), 0u);
    mpProfile->SetCollectionItemFound(8, 2, true);
    EXPECT_EQ(mpProfile->FoundCollectionItems.at(8), (std::array<bool, 5>{false, false, true, false, false}));
    // Index 7 is outside the five slots and must be ignored, so the count stays at 1.
    mpProfile->SetCollectionItemFound(8, 7, true);
    EXPECT_EQ(mpProfile->GetNumberOfFoundCollectionItems(8), 1) << "no item 7";
    // Together with item 2 this makes four of five. Item 4 is the one left, so the random pick has
    // a single candidate and can be compared exactly.
    for (int item : {0, 1, 3}) mpProfile->SetCollectionItemFound(8, item, true);
    EXPECT_FALSE(mpProfile->IsCollectionComplete(8));
    const int missing = mpProfile->GetRandomCollectionItemToCollect(8);
    EXPECT_EQ(missing, 4);
    mpProfile->SetCollectionItemFound(8, 4, true);
    EXPECT_TRUE(mpProfile->IsCollectionComplete(8));
    EXPECT_EQ(mpProfile->GetRandomCollectionItemToCollect(8), -1);
    // Collection 9 has no entry, so any of its five items may be picked and the test can check
    // just the range.
    const int any = mpProfile->GetRandomCollectionItemToCollect(9);
    EXPECT_TRUE(any >= 0 && any <= 4) << any;
}

TEST_F(ProfileAlmanacTest, TheFirstNewChallengeOfAVillageRaisesItsBadgeAndTheLastOneClearsIt) {
    mpProfile->CurrentVillage = 3;
    // The village is passed as -1 while CurrentVillage is 3, and the object is then found under
    // village 3: -1 stands for the current village here.
    mpProfile->AddNewlyUnlockedObjectToMap(kAlmanacModeChallenges, 17, true, -1);
    EXPECT_TRUE(mpProfile->IsObjectNewlyUnlocked(kAlmanacModeChallenges, 17, 3));
    EXPECT_EQ(mpProfile->GetRetainCountForAlmanacMode(kAlmanacModeChallenges, 3), 1);
    // 21 is mode 2 with state 1: the tab is marked as new, and the button is switched on after it.
    EXPECT_EQ(mpMarks->take(),
              (Events{{kVRNEventAlmanacTabStateChanged, 21}, {kVRNEventAlmanacButtonStateChanged, 1}}));
    mpProfile->AddNewlyUnlockedObjectToMap(kAlmanacModeChallenges, 17, true, -1);
    EXPECT_TRUE(mpMarks->take().empty()) << "a second add changes nothing";
    EXPECT_EQ(mpProfile->GetRetainCountForAlmanacMode(kAlmanacModeChallenges, 3), 1);

    // With its last challenge gone, the village's key must leave the map too, and the events
    // mirror those of the add with state 0.
    mpProfile->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeChallenges, 17, true, 3);
    EXPECT_EQ(mpProfile->NewlyUnlockedChallenges.count(3), 0u) << "an empty set goes";
    EXPECT_EQ(mpMarks->take(),
              (Events{{kVRNEventAlmanacTabStateChanged, 20}, {kVRNEventAlmanacButtonStateChanged, 0}}));
    mpProfile->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeChallenges, 17, true, 3);
    EXPECT_TRUE(mpMarks->take().empty());
}

TEST_F(ProfileAlmanacTest, BadgeCountsStopAtZeroAndSkipTheOptionsTab) {
    mpProfile->IncreaseRetainCountForAlmanacMode(kAlmanacModeMuseum, 1, -1);
    mpMarks->take();
    // The counter stands at 1. Taking 5 from it as an unsigned number would wrap, so it has to
    // stop at 0.
    mpProfile->DecreaseRetainCountForAlmanacMode(kAlmanacModeMuseum, 5, -1);
    EXPECT_EQ(mpProfile->GetRetainCountForAlmanacMode(kAlmanacModeMuseum, -1), 0) << "not 4294967292";
    mpProfile->DecreaseRetainCountForAlmanacMode(kAlmanacModeMuseum, 1, -1);
    EXPECT_EQ(mpProfile->GetRetainCountForAlmanacMode(kAlmanacModeMuseum, -1), 0);
    mpProfile->IncreaseRetainCountForAlmanacMode(kAlmanacModeOptions, 1, -1);
    EXPECT_EQ(mpProfile->GetRetainCountForAlmanacMode(kAlmanacModeOptions, -1), 0);
    mpProfile->DecreaseRetainCountForAlmanacMode(kAlmanacModeBadges, 1, -1);
    // The map itself is asked, because a getter that returns 0 would not show whether an entry had
    // been inserted.
    EXPECT_EQ(mpProfile->RetainCounts.count(kAlmanacModeBadges), 0u) << "a missing counter is not created";

    // Setting the same number twice must give 3 and not 6. The challenges' number is stored for
    // village 5.
    mpProfile->SetRetainCountForAlmanacMode(kAlmanacModeBadges, 3, -1);
    mpProfile->SetRetainCountForAlmanacMode(kAlmanacModeBadges, 3, -1);
    mpProfile->SetRetainCountForAlmanacMode(kAlmanacModeChallenges, 2, 5);
    EXPECT_EQ(mpProfile->GetRetainCountForAlmanacMode({kAlmanacModeBadges, kAlmanacModeChallenges}, 5), 5);
    // The total for village 5 is 3 badges plus 2 challenges. The museum counter is at 0 and the
    // options tab never got one.
    EXPECT_EQ(mpProfile->GetRetainCount(5), 3 + 2);
}

TEST_F(ProfileAlmanacTest, TabFlagsSendTheirEventsOnlyForNewAndToCollectWithNotify) {
    // Five calls that must stay silent: two flags that have no event, a flag out of range, a tab
    // out of range, and the New flag without notify.
    mpProfile->SetAlmanacTabAs(kAlmanacModeMuseum, kAlmanacFlagBounce, true, true);
    mpProfile->SetAlmanacTabAs(kAlmanacModeMuseum, kAlmanacFlagUnlocked, true, true);
    mpProfile->SetAlmanacTabAs(kAlmanacModeMuseum, kAlmanacFlagCount, true, true);
    mpProfile->SetAlmanacTabAs(kAlmanacModeCount, kAlmanacFlagNew, true, true);
    mpProfile->SetAlmanacTabAs(kAlmanacModeMuseum, kAlmanacFlagNew, true, false);
    EXPECT_TRUE(mpMarks->take().empty());
    // Bounce, Unlocked and New were set, so the one false is ToCollect at index 2, which agrees
    // with the state 2 in the event 42 below.
    EXPECT_EQ(mpProfile->UnlockedAlmanacTabs.at(kAlmanacModeMuseum), (std::array<bool, 4>{true, true, false, true}));
    // Of the two flags in the list just ToCollect sends a tab event, and the menu bar is refreshed
    // once for the whole call.
    mpProfile->SetAlmanacTabAs(kAlmanacModeMuseum, {kAlmanacFlagToCollect, kAlmanacFlagBounce}, true, true);
    EXPECT_EQ(mpMarks->take(), (Events{{kVRNEventAlmanacTabStateChanged, 42}, {kVRNEventRefreshBottomMenuBar, 0}}));
    EXPECT_TRUE(mpProfile->IsAnyAlmanacTabMarkedAs(kAlmanacFlagToCollect));
    EXPECT_FALSE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeCount, kAlmanacFlagUnlocked));

    // This route sets New without a tab event, and it sends the refresh even for the tab that is
    // out of range.
    mpProfile->SetAlmanacTabAsUnlockedAndNew(kAlmanacModeBadges, true, true);
    mpProfile->SetAlmanacTabAsUnlockedAndNew(kAlmanacModeCount, true, true);
    EXPECT_EQ(mpMarks->take(), (Events{{kVRNEventRefreshBottomMenuBar, 0}, {kVRNEventRefreshBottomMenuBar, 0}}));
    EXPECT_TRUE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeBadges, kAlmanacFlagNew));
}

TEST_F(ProfileAlmanacTest, TheVisibleTabsDependOnWhereThePlayerIsAndWhatIsUnlocked) {
    // Challenges is visible in a new profile although the test has unlocked nothing.
    EXPECT_EQ(mpProfile->GetCurrentlyVisibleAlmanacTabs(), (std::vector<AlmanacMode>{kAlmanacModeChallenges}));
    for (AlmanacMode mode :
         {kAlmanacModeAchievements, kAlmanacModeBadges, kAlmanacModeMuseum, kAlmanacModeEncyclopedia})
        mpProfile->SetAlmanacTabAs(mode, kAlmanacFlagUnlocked, true, false);
    // Challenges stands between Badges and Museum, so the list has an order of its own and does
    // not follow the order of unlocking.
    EXPECT_EQ(mpProfile->GetCurrentlyVisibleAlmanacTabs(),
              (std::vector<AlmanacMode>{kAlmanacModeAchievements, kAlmanacModeBadges, kAlmanacModeChallenges,
                                        kAlmanacModeMuseum, kAlmanacModeEncyclopedia}));
    // On the kingdom map the other three tabs are left out although their Unlocked flags still
    // stand.
    mpProfile->PlayerOnKingdom = true;
    EXPECT_EQ(mpProfile->GetCurrentlyVisibleAlmanacTabs(),
              (std::vector<AlmanacMode>{kAlmanacModeAchievements, kAlmanacModeBadges}));
}

}  // namespace

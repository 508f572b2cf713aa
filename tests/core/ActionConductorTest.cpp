// The action conductor: its table of global action types, the hand-over of village actions, and
// the friends refresh, also after the dynamic teardown re-created the event bus.

#include <gtest/gtest.h>

#include "core/events/ActionIntBoolData.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "harness/EngineHarness.h"
#include "online/ServerDataManager.h"
#include "profile/Profile.h"
#include "quests/GiftMessengerManager.h"
#include "tests/core/SceneTestSupport.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Test village that keeps a record of the actions handed to it, so a test can check whether a
// hand-over took place as well as its type and parameters.
class CountingVillage : public VillageDefinition {
public:
    CountingVillage() : VillageDefinition(1, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0) {}
    bool OnRunAction(int type, float first, float second) override {
        mvRuns.push_back({type, first, second});
        return true;
    }
    struct Run {
        int type;
        float first, second;
    };
    std::vector<Run> mvRuns;
};

class ActionConductorTest : public ::testing::Test {
protected:
    // The conductor is not created here. Each test asks for it once the bus, config and profile
    // exist, because getting the instance also subscribes it to the current bus.
    ActionConductorTest() {
        VRNEventManager::Create();
        Config::Create();
        Profile::Create();
        // As just after a leaderboard refresh: the conductor's own non-forced one waits its delay.
        ServerDataManager::GetInstance()->miLastLeaderboardsRefresh = TimeManager::getTimestamp();
    }
    // Teardown starts with the conductor, while the managers it works with still exist, and ends
    // with the bus.
    ~ActionConductorTest() override {
        ActionConductor::Cleanup();
        ServerDataManager::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    // Replaces the server's friend records, filling in only the user id. Nothing reaches the
    // profile until a test sends a refresh event.
    void Friends(std::initializer_list<const char*> ids) {
        auto& records = ServerDataManager::GetInstance()->mvFriendsKingdomData;
        records.clear();
        for (const char* id : ids) records.emplace_back().UserID = id;
    }
    // As a member, the harness is built before the constructor body runs and destroyed after the
    // destructor body, so it outlives the singletons created there.
    testsupport::EngineHarness mHarness;
};

}  // namespace

TEST_F(ActionConductorTest, GlobalActionTypes) {
    ActionConductor* conductor = ActionConductor::GetInstance();
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    scenetest::EventRecorder events(
        {kVRNEventActivateChallanges, kVRNEventDisplayingDialogNotification, kVRNEventEnableRoyalQuestsByLevel});
    // The start values differ from the first value expected of each, so an event that never
    // arrives fails the check instead of passing by accident.
    bool active = false, royalEnabled = true;
    int royalLevel = 0, dialogLine = 0;
    // One listener serves all three event types: the payload's type decides which local is
    // updated, and the casts that don't match are skipped.
    VRNEventListenerFunctional payloads([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        if (auto* flag = event->GetDataAs<VRNEventData<bool>>()) active = flag->value;
        if (auto* quests = event->GetDataAs<ActionIntBoolData>()) {
            royalLevel = quests->miValue;
            royalEnabled = quests->mbFlag;
        }
        if (auto* dialog = event->GetDataAs<DisplayDialogData>()) dialogLine = dialog->miLine;
        return false;
    });
    for (VRNEventType type :
         {kVRNEventActivateChallanges, kVRNEventDisplayingDialogNotification, kVRNEventEnableRoyalQuestsByLevel})
        registerListener(&payloads, type);

    conductor->RunActionByIDWithParameters(34, 1.f, 0.f, nullptr);
    EXPECT_TRUE(active);
    conductor->RunActionByIDWithParameters(34, 0.f, 0.f, nullptr);
    EXPECT_FALSE(active);

    // The float parameter becomes a whole collection number: 12.7 unlocks 12, not 13.
    conductor->RunActionByIDWithParameters(39, 12.7f, 0.f, nullptr);
    EXPECT_TRUE(profile->UnlockedCollections.count(12));

    const float before = config->mfScriptedTotal;
    // Rounding down would subtract 3 here, so the negative value tells truncation from floor. The
    // check is relative to the total read just before.
    conductor->RunActionByIDWithParameters(46, -2.5f, 0.f, nullptr);
    EXPECT_FLOAT_EQ(config->mfScriptedTotal, before - 2.f) << "the integer part, toward zero";

    conductor->RunActionByIDWithParameters(65, 3.f, 0.f, nullptr);
    EXPECT_EQ(dialogLine, -1) << "the whole dialog";

    conductor->RunActionByIDWithParameters(69, 7.f, 0.f, nullptr);
    EXPECT_EQ(royalLevel, 7);
    EXPECT_FALSE(royalEnabled);

    conductor->RunActionByIDWithParameters(70, 1.f, 0.f, nullptr);
    EXPECT_TRUE(profile->CanShowLeaderboardsIcon);
    // 0.9 must count as off, so a plain non-zero test would not do for this action.
    conductor->RunActionByIDWithParameters(70, 0.9f, 0.f, nullptr);
    EXPECT_FALSE(profile->CanShowLeaderboardsIcon);

    CountingVillage village;
    conductor->RunActionByIDWithParameters(12, 4.f, 5.f, &village);
    conductor->RunActionByIDWithParameters(12, 4.f, 5.f, nullptr);  // no village: nothing
    // An assert rather than an expect, because the next line indexes the first run and must not be
    // reached with an empty list.
    ASSERT_EQ(village.mvRuns.size(), 1u);
    EXPECT_EQ(village.mvRuns[0].type, 12);
    // Compares the full sequence: two events from action 34, then one each from 65 and 69. The
    // other actions must add none of the recorded types.
    EXPECT_EQ(events.types(),
              (std::vector<VRNEventType>{kVRNEventActivateChallanges, kVRNEventActivateChallanges,
                                         kVRNEventDisplayingDialogNotification, kVRNEventEnableRoyalQuestsByLevel}));
}

TEST_F(ActionConductorTest, FriendsRefreshTakesOverFriendsAndGivesNewOnesAPresentOnce) {
    GiftMessengerManager::Create();
    // Called for its side effect: without the subscription, the refresh events below would find no
    // conductor listening.
    ActionConductor::GetInstance();
    Profile* profile = Profile::GetInstance();
    scenetest::EventRecorder refreshed({kVRNEventFriendXPBonusRefreshed});
    // With anna already seen, bert is the only valid id that counts as new and earns a present.
    profile->SeenFriendsList = {"anna"};
    Friends({"anna", "bert", "bad id with spaces", ""});
    sendEvent(new VRNEvent("friends", kVRNEventFriendsListRefreshed, new VRNEventData<bool>(true)));
    // The checks follow the send directly, so the conductor has to do its work within the
    // sendEvent call.
    EXPECT_EQ(profile->FriendList, (std::vector<std::string>{"anna", "bert"})) << "ids that are not ids stay out";
    EXPECT_EQ(profile->SeenFriendsList, (std::vector<std::string>{"anna", "bert"}));
    EXPECT_TRUE(GiftMessengerManager::GetInstance()->msFriendsIDsWithFakePresents.count("bert"));
    EXPECT_FALSE(GiftMessengerManager::GetInstance()->msFriendsIDsWithFakePresents.count("anna"));
    EXPECT_EQ(refreshed.count(kVRNEventFriendXPBonusRefreshed), 1u);

    // A failed refresh changes nothing but still announces; an empty list announces nothing.
    sendEvent(new VRNEvent("friends", kVRNEventLeaderboardsRefreshed, new VRNEventData<bool>(false)));
    // The count is cumulative: this event takes it from 1 to 2, and the empty list below must
    // leave it at 2.
    EXPECT_EQ(refreshed.count(kVRNEventFriendXPBonusRefreshed), 2u);
    Friends({});
    sendEvent(new VRNEvent("friends", kVRNEventFriendsListRefreshed, new VRNEventData<bool>(true)));
    EXPECT_EQ(refreshed.count(kVRNEventFriendXPBonusRefreshed), 2u);
    // An empty result keeps the two friends taken over earlier instead of wiping them.
    EXPECT_EQ(profile->FriendList.size(), 2u);
    GiftMessengerManager::Cleanup();
}

TEST_F(ActionConductorTest, SeenFriendsStayBounded) {
    ActionConductor::GetInstance();
    Profile* profile = Profile::GetInstance();
    // One place short of the limit: adding all three new friends would end at the limit plus two,
    // so the cap has to act.
    profile->SeenFriendsList.assign(ActionConductor::kMaxSeenFriends - 1, "old");
    Friends({"a1", "a2", "a3"});
    sendEvent(new VRNEvent("friends", kVRNEventFriendsListRefreshed, new VRNEventData<bool>(true)));
    EXPECT_EQ(profile->SeenFriendsList.size(), ActionConductor::kMaxSeenFriends);
}

TEST_F(ActionConductorTest, TheFriendsRefreshSurvivesTheBusBeingRecreated) {
    ActionConductor::GetInstance();
    // The dynamic teardown's way: the bus goes and comes back; the conductor joins the new one.
    VRNEventManager::Cleanup();
    VRNEventManager::Create();
    ActionConductor::JoinCurrentBus();
    // Created after the new bus, so that it records from the bus the conductor has just joined.
    scenetest::EventRecorder refreshed({kVRNEventFriendXPBonusRefreshed});
    Friends({"cleo"});
    sendEvent(new VRNEvent("friends", kVRNEventFriendsListRefreshed, new VRNEventData<bool>(true)));
    EXPECT_EQ(Profile::GetInstance()->FriendList, std::vector<std::string>{"cleo"});
    EXPECT_EQ(refreshed.count(kVRNEventFriendXPBonusRefreshed), 1u);

    // Asking for the conductor after a re-created bus subscribes it too, once.
    VRNEventManager::Cleanup();
    VRNEventManager::Create();
    ActionConductor::GetInstance();
    // The second call must notice the existing subscription. Registering again would make the
    // listener count 2 and handle each refresh twice.
    ActionConductor::GetInstance();
    EXPECT_EQ(VRNEventManager::Manager()->GetListeners(kVRNEventFriendsListRefreshed).size(), 1u);
}

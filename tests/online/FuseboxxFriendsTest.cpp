// The ads helper's custom event 1: the number of friends' kingdom records after a refresh of the
// friends list or the leaderboards, while the analytics SDK is supported.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ServerDataFixture.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"

namespace {

class FuseboxxFriendsTest : public onlinetest::ServerDataTest {
protected:
    void SetUp() override {
        ServerDataTest::SetUp();
        Fuseboxx::Create()->SetImplementation(mpSdk = new FuseboxxImplementationTest());
        // The friends' events are subscribed to only while the SDK is supported.
        FuseboxxHelper::Create();
        // The kingdoms were just refreshed: the helper's request asks the server nothing.
        cache()->miLastLeaderboardsRefresh = mClock.now;
    }
    void TearDown() override {
        FuseboxxHelper::Cleanup();
        Fuseboxx::Cleanup();
        ServerDataTest::TearDown();
    }
    FuseboxxImplementationTest* mpSdk = nullptr;
};

TEST_F(FuseboxxFriendsTest, ARefreshWithFriendsKingdomsRegistersTheirNumber) {
    using Events = std::vector<std::pair<int, int>>;
    for (VRNEventType type : {kVRNEventFriendsListRefreshed, kVRNEventLeaderboardsRefreshed}) {
        cache()->mvFriendsKingdomData.clear();
        sendEvent(new VRNEvent("r", type, new VRNEventData<bool>(true)));
        EXPECT_TRUE(mpSdk->GetCustomEvents().empty()) << "no friends' records: nothing";
        cache()->mvFriendsKingdomData.resize(3);
        sendEvent(new VRNEvent("r", type, new VRNEventData<bool>(false)));
        EXPECT_TRUE(mpSdk->GetCustomEvents().empty()) << "a false flag: nothing";
        sendEvent(new VRNEvent("r", type, new VRNEventData<bool>(true)));
        EXPECT_EQ(mpSdk->GetCustomEvents(), (Events{{1, 3}})) << type;
        Fuseboxx::GetInstance()->SetImplementation(mpSdk = new FuseboxxImplementationTest());
    }
}

TEST_F(FuseboxxFriendsTest, WithoutSupportAtItsCreationTheHelperDoesNotListen) {
    FuseboxxHelper::Cleanup();
    mpSdk->SetSupported(false);
    FuseboxxHelper::Create();
    mpSdk->SetSupported(true);
    cache()->mvFriendsKingdomData.resize(2);
    sendEvent(new VRNEvent("r", kVRNEventFriendsListRefreshed, new VRNEventData<bool>(true)));
    EXPECT_TRUE(mpSdk->GetCustomEvents().empty());
}

}  // namespace

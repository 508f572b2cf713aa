#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimeTestSupport.h"
#include "harness/EngineHarness.h"
#include "harness/RecordingNotifications.h"
#include "platform/SystemNotificationsManager.h"
#include "quests/GiftMessengerManager.h"

namespace {

class GiftMessengerTime : public ::testing::Test {
protected:
    ~GiftMessengerTime() override { GiftMessengerManager::Cleanup(); }

    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
};

TEST_F(GiftMessengerTime, MessengersComeHomeWhenTheirTimeEnds) {
    time.manager->scheduleDeltaTimeEvent(100, GiftMessengerManager::GetMessengerTag(0), false);
    time.manager->scheduleDeltaTimeEvent(300, GiftMessengerManager::GetMessengerTag(1), false);
    time.restart(200);  // messenger 0 came back while the game was closed

    GiftMessengerManager* gifts = GiftMessengerManager::Create();
    EXPECT_EQ(GiftMessengerManager::Create(), gifts);
    EXPECT_TRUE(gifts->IsMessengerHome(0));
    EXPECT_FALSE(gifts->IsMessengerHome(1));
    EXPECT_FALSE(time.manager->wasEventScheduled(GiftMessengerManager::GetMessengerTag(0)));

    auto* notifications = new testsupport::RecordingNotifications();
    SystemNotificationsManager::Create()->SetImplementation(notifications);
    time.advance(100);
    EXPECT_EQ(notifications->calls,
              std::vector<std::string>{"cancel " + std::to_string(GiftMessengerManager::GetMessengerTag(1))})
        << "the messenger's notification goes when it is back";
    SystemNotificationsManager::Cleanup();
    EXPECT_TRUE(gifts->IsMessengerHome(1));
    EXPECT_FALSE(time.manager->wasEventScheduled(GiftMessengerManager::GetMessengerTag(1)));
    EXPECT_FALSE(time.store.writeDefers.back());

    GiftMessengerManager::Cleanup();
    EXPECT_EQ(GiftMessengerManager::GetInstance(), nullptr);
    EXPECT_EQ(time.manager->getCallbackCount(), 0u);
}

}  // namespace

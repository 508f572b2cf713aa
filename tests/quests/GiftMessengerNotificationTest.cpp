// A gift messenger's local notification as our Java host layer receives it: offered when the
// messenger leaves, for the moment it is due back, and cancelled when it is home.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TimeTestSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "harness/SampleGameData.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"
#include "quests/GiftMessengerManager.h"

namespace {

// The trailing dot belongs to the prefix: HostCalls cuts off exactly this text, so a recorded
// "NotificationLifecycleListener.cancel..." comes back starting with "cancel".
constexpr const char* kListener = "NotificationLifecycleListener.";

// Builds the engine, clock, event bus, config, settings and managers in that order, with the
// messenger manager last, and takes them down in reverse.
class GiftMessengerNotification : public testsupport::JavaHostTest {
protected:
    void SetUp() override {
        JavaHostTest::SetUp();
        mpHarness = std::make_unique<testsupport::EngineHarness>();
        mpTime = std::make_unique<timetest::ManagedTime>();
        // Read before Create, which would hide whether a bus was already there; TearDown destroys
        // the bus only if this fixture made it.
        mbOwnBus = !VRNEventManager::Manager();
        VRNEventManager::Create();
        mpConfig = testsupport::LoadSampleGameData({});
        // The manager is created after these are set. Both return in the test: the due moment is t
        // + 600, and 2 messengers are free at the end.
        mpConfig->miAmbasadors = 2;
        mpConfig->miAmbasadorTimer = 600;
        mbOwnSettings = !Settings::GetInstance();
        Settings::Create()->meNotificationGiftMessengerRegenerated = 1;
        SystemNotificationsManager::Create();
        // The cached document is dropped here and again after the manager's Cleanup, so no
        // messenger state passes from one test to the next.
        CloudSaveManager::GetInstance()->removeCache(GiftMessengerManager::kDocumentName, true);
        GiftMessengerManager::Create();
    }
    void TearDown() override {
        GiftMessengerManager::Cleanup();
        CloudSaveManager::GetInstance()->removeCache(GiftMessengerManager::kDocumentName, true);
        SystemNotificationsManager::Cleanup();
        if (mbOwnSettings)
            Settings::Cleanup();
        else
            Settings::GetInstance()->meNotificationGiftMessengerRegenerated = 0;
        testsupport::UnloadSampleGameData();
        if (mbOwnBus) VRNEventManager::Cleanup();
        mpTime.reset();
        mpHarness.reset();
        JavaHostTest::TearDown();
    }
    static std::vector<std::string> HostCalls() {
        std::vector<std::string> calls;
        // rfind limited to position 0 matches at the start only; a call with the prefix further
        // inside is left out.
        for (const std::string& call : testsupport::JavaHost::Calls())
            if (call.rfind(kListener, 0) == 0) calls.push_back(call.substr(std::string(kListener).size()));
        return calls;
    }

    std::unique_ptr<testsupport::EngineHarness> mpHarness;
    std::unique_ptr<timetest::ManagedTime> mpTime;
    Config* mpConfig = nullptr;
    bool mbOwnBus = false;
    bool mbOwnSettings = false;
};

TEST_F(GiftMessengerNotification, TheHostIsToldWhenTheMessengerIsDueAndForgetsItWhenHeIsHome) {
    const int32_t t = mpTime->clock.now;
    const unsigned long long tag = GiftMessengerManager::MessengerTag(0);
    ASSERT_TRUE(GiftMessengerManager::GetInstance()->scheduleNewAmbassador());
    const std::string body = LocalisationManager::GetInstance()->GetValue("mm_notif3_message");
    const std::vector<std::string> calls = HostCalls();
    ASSERT_FALSE(calls.empty());
    // The whole call is compared as text, so the empty arguments must keep their places: with t =
    // 1000 it starts "scheduleLocalNotification(1600, ".
    EXPECT_EQ(calls.back(), "scheduleLocalNotification(" + std::to_string(t + 600) + ", " + std::to_string(tag) +
                                ", , " + body + ", , 0, false)");
    EXPECT_TRUE(SystemNotificationsManager::GetInstance()->isNotificationScheduled(tag));

    // Exactly the timer's length, so the messenger counts as home at the due second itself, not
    // one later.
    mpTime->advance(600);
    EXPECT_EQ(GiftMessengerManager::GetInstance()->miFreeMessengers, 2);
    EXPECT_FALSE(SystemNotificationsManager::GetInstance()->isNotificationScheduled(tag));
    EXPECT_NE(HostCalls().back().find("cancel"), std::string::npos) << HostCalls().back();
}

}  // namespace

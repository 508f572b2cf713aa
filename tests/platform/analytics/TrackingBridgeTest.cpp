// Tracking and attribution over our Java host layer: the start-up's three calls in order (the SDK
// session reaching the host first), each skipped alone; the log discarded; server log-ins; and the
// desktop standing in without a VM.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/JniEnvironment.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/MATManager.h"
#include "platform/analytics/TrackingManager.h"

using testsupport::JavaHost;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {
using TrackingBridgeTest = testsupport::JavaHostTest;

/// The SDK's session start as the Java side records it.
std::string SessionCall() {
    return std::string("FuseAppLifecycleListener.startSession(") + FuseboxxHelper::APP_ID + ")";
}

/// The tracking start-up's calls as one list: the session's log line and the Java calls, in order.
std::vector<std::string> StartTracking() {
    std::vector<std::string> order;
    // The start-up made the wrapper before the tracking step.
    const bool hadWrapper = Fuseboxx::GetInstance() != nullptr;
    Fuseboxx::Create();
    engine::setLogSink([&order](const char* tag, engine::LogLevel, const std::string& text) {
        // The Java side's record at the moment of the line shows what ran before it.
        if (std::string(tag) == "Fuseboxx")
            order.push_back(text + " after " + std::to_string(JavaHost::Calls().size()) + " calls");
    });
    TrackingManager::GetInstance()->initialize();
    engine::setLogSink(nullptr);
    if (!hadWrapper) Fuseboxx::Cleanup();
    for (const std::string& call : JavaHost::Calls()) order.push_back(call);
    return order;
}
}  // namespace

TEST_F(TrackingBridgeTest, TheSessionThenFlurryThenAttribution) {
    EXPECT_EQ(StartTracking(), (std::vector<std::string>{"Fuseboxx::StartSession after 0 calls",
                                                         "FuseboxxAndroid::StartSession after 0 calls", SessionCall(),
                                                         "FlurryAppLifecycleListener.initializeFlurry()",
                                                         "MATAppLifecycleListener.initializeMobileAppTracker()"}));
}

TEST_F(TrackingBridgeTest, AMissingListenerSkipsOnlyItsCall) {
    struct Case {
        const char* missing;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"FlurryAppLifecycleListener",
         {"Fuseboxx::StartSession after 0 calls", "FuseboxxAndroid::StartSession after 0 calls", SessionCall(),
          "MATAppLifecycleListener.initializeMobileAppTracker()"}},
        {"MATAppLifecycleListener",
         {"Fuseboxx::StartSession after 0 calls", "FuseboxxAndroid::StartSession after 0 calls", SessionCall(),
          "FlurryAppLifecycleListener.initializeFlurry()"}},
    };
    for (const Case& c : cases) {
        testsupport::JavaHost::Attach();  // a fresh record for each case
        JavaHost::SetAnswer(std::string("missing.") + c.missing, "true");
        EXPECT_EQ(StartTracking(), c.calls) << c.missing;
    }
}

TEST_F(TrackingBridgeTest, TheLogGoesNowhereWithAVmAndToTheEngineLogWithout) {
    std::string longText(2000, 'x');
    {
        LogCapture log(LogTag::Prefix);
        TrackingManager::GetInstance()->log("%s", longText.c_str());
        EXPECT_TRUE(log.lines().empty()) << log.all();
    }
    JavaVM* vm = engine::JniEnvironment::GetJavaVM();
    engine::JniEnvironment::SetJavaVM(nullptr);
    {
        LogCapture log(LogTag::Prefix);
        TrackingManager::GetInstance()->log("%s", longText.c_str());
        TrackingManager::GetInstance()->initialize();
        ASSERT_EQ(log.lines().size(), 1u) << "the desktop's line, and no session started";
        EXPECT_EQ(log.lines()[0], "Tracking: " + longText.substr(0, 1023));
    }
    engine::JniEnvironment::SetJavaVM(vm);
    EXPECT_TRUE(JavaHost::Calls().empty()) << "no Java listener was called";
}

TEST_F(TrackingBridgeTest, AServerLogInReachesAttributionWithBothIds) {
    MATManager::GetInstance()->MATServerLogin("user-7", "Zoë 🍄");
    MATManager::GetInstance()->MATServerLogin("", "");
    JavaHost::SetAnswer("missing.MATAppLifecycleListener", "true");
    MATManager::GetInstance()->MATServerLogin("user-8", "fb-8");
    EXPECT_EQ(JavaHost::Calls(), (std::vector<std::string>{"MATAppLifecycleListener.logServerLogin(user-7, Zoë 🍄)",
                                                           "MATAppLifecycleListener.logServerLogin(, )"}));

    JavaHost::SetAnswer("missing.MATAppLifecycleListener", "false");
    JavaVM* vm = engine::JniEnvironment::GetJavaVM();
    engine::JniEnvironment::SetJavaVM(nullptr);
    MATManager::GetInstance()->MATServerLogin("user-9", "fb-9");
    engine::JniEnvironment::SetJavaVM(vm);
    EXPECT_EQ(JavaHost::Calls().size(), 2u);
}

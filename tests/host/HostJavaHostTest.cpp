#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/helpers/DebugHelper.h"
#include "engine/base/JniEnvironment.h"
#include "harness/JavaHost.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "host/JavaVirtualMachine.h"

// --java-host: our Java host layer in the host's process plays the device. Its terms answer lets
// the start-up chain go on to tracking, and the activity reports the host's version texts.
TEST(HostJavaHost, TheJavaHostLayerPlaysTheDevice) {
    // The tests' VM, with -Xcheck:jni on; the host's run takes the same one.
    ASSERT_TRUE(testsupport::JavaHost::Attach());
    engine::JniEnvironment::SetJavaVM(nullptr);
    host::HostOptions options;
    std::string error;
    ASSERT_TRUE(host::ParseHostOptions(
        {"--java-host", "--version-name", "1.4.0", "--build-number", "215", "--seconds", "6"}, options, error))
        << error;
    EXPECT_TRUE(options.javaHost);
    host::HostRunner runner(options);
    ASSERT_EQ(runner.Run(), 0);
    EXPECT_FALSE(engine::JniEnvironment::HasJavaVM()) << "the engine let go of the VM at shutdown";

    // The VM stays for the process; what the classes recorded is still there.
    engine::JniEnvironment::SetJavaVM(host::JavaVirtualMachine::Start(SR2_HOST_JAR));
    const std::vector<std::string> calls = engine::JniEnvironment::CallStaticStringArrayMethod(
        "org/hostlayer/HostRecord", "calls", "()[Ljava/lang/String;");
    auto at = [&calls](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    const long terms = at("TermsSDKLifecycleListener.showTerms()");
    const long flurry = at("FlurryAppLifecycleListener.initializeFlurry()");
    const long attribution = at("MATAppLifecycleListener.initializeMobileAppTracker()");
    ASSERT_LT(attribution, static_cast<long>(calls.size())) << "tracking started after the terms answer";
    EXPECT_LT(terms, flurry);
    EXPECT_LT(flurry, attribution);
    EXPECT_EQ(DebugHelper::getVersionString(), "v. 1.4.0 (215)");
    testsupport::JavaHost::Detach();
    EXPECT_TRUE(testsupport::JavaHost::Warnings().empty()) << testsupport::JavaHost::Warnings().front();
}

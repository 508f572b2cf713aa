// The activity's device services and the version texts over our Java host layer, an older host
// without some of its methods, and the desktop standing in without a VM.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/helpers/DebugHelper.h"
#include "engine/base/HostLayer.h"
#include "engine/base/JniEnvironment.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "platform/jni/AndroidWrapper.h"
#include "platform/jni/JavaHostClasses.h"
#include "profile/Settings.h"

using testsupport::JavaHost;

namespace {
using DeviceServicesTest = testsupport::JavaHostTest;

/// Runs `body` with the engine holding no VM, then hands the VM back.
template <typename Body>
void WithoutVm(Body body) {
    // Kept in a local before the engine's pointer is cleared, as this copy is what the last line
    // hands back.
    JavaVM* vm = engine::JniEnvironment::GetJavaVM();
    engine::JniEnvironment::SetJavaVM(nullptr);
    body();
    // A failing ASSERT inside the body returns from the body alone, so this line still runs and
    // the next test finds its VM.
    engine::JniEnvironment::SetJavaVM(vm);
}
}  // namespace

TEST_F(DeviceServicesTest, ThePerformanceClassMapsToTheSettingsLevel) {
    struct Case {
        const char* answer;
        int level;
    };
    // Classes 1, 2 and 3 give levels 2, 3 and 4. The rest of the cases, 0, 7 and -1, fall back to
    // 3, the same level as class 2.
    for (const Case& c : {Case{"0", 3}, Case{"1", 2}, Case{"2", 3}, Case{"3", 4}, Case{"7", 3}, Case{"-1", 3}}) {
        JavaHost::SetAnswer("performance", c.answer);
        EXPECT_EQ(AndroidWrapper::checkDevicePerformance(), c.level) << c.answer;
    }
    // Through the settings, as the first loading step stores it.
    JavaHost::SetAnswer("performance", "1");
    // Settings asks for the level through this function pointer, so it has to be in place before
    // DetectLowPerformance runs. It is static, hence the nullptr at the end of the test.
    Settings::SetDevicePerformanceQuery(&AndroidWrapper::checkDevicePerformance);
    testsupport::EngineHarness harness;
    Settings* settings = Settings::Create();
    EXPECT_EQ(settings->DetectLowPerformance(), 2);
    // The level is not only returned but also kept in the field: the host's 1 becomes 2 in both.
    EXPECT_EQ(settings->miPerformanceLevel, 2);
    Settings::Cleanup();
    Settings::SetDevicePerformanceQuery(nullptr);
}

TEST_F(DeviceServicesTest, ToastAndFinishGoToTheActivity) {
    // Toasts and host calls are kept in static lists, so both are emptied first. Otherwise an
    // entry from an earlier test could fail the emptiness checks below.
    AndroidWrapper::ClearToasts();
    engine::HostLayer::clearCalls();
    // The text has a two-byte letter, a four-byte emoji that Java holds as a surrogate pair, and a
    // %s that must not be taken as a format. All of it has to arrive unchanged.
    AndroidWrapper::MessageBoxToast("Press again to quit, Zoë 🍄 %s");
    AndroidWrapper::finishApplication();
    EXPECT_EQ(JavaHost::Calls(),
              (std::vector<std::string>{"AppActivity.showToastMessage(Press again to quit, Zoë 🍄 %s)",
                                        "AppActivity.finishApplication()"}));
    EXPECT_TRUE(AndroidWrapper::GetToasts().empty()) << "the desktop's stand-in is not used";
    EXPECT_TRUE(engine::HostLayer::getCalls().empty());
}

TEST_F(DeviceServicesTest, TheVersionTextsComeFromTheActivity) {
    JavaHost::SetAnswer("version.name", "1.4.0");
    JavaHost::SetAnswer("version.build", "215");
    EXPECT_EQ(DebugHelper::getVersionString(), "v. 1.4.0 (215)");
    EXPECT_EQ(DebugHelper::getVersionWithoutBuildString(), "1.4.0");
    EXPECT_EQ(DebugHelper::getPlatformString(), "AndroidGoogle");
}

TEST_F(DeviceServicesTest, AnOlderHostWithoutSomeMethodsGivesTheDefaults) {
    JavaHostClasses::SetPackage("org/hostlayer/older/");
    testsupport::LogCapture log;
    // This host still answers the version name, so only the text between the parentheses is empty.
    EXPECT_EQ(DebugHelper::getVersionString(), "v. 1.3.9 ()") << "an empty text in the missing one's place";
    EXPECT_EQ(AndroidWrapper::checkDevicePerformance(), 3);
    AndroidWrapper::MessageBoxToast("lost");
    AndroidWrapper::finishApplication();
    // One line for each missing method: the build number, the performance class, the toast and the
    // finish.
    EXPECT_EQ(log.count("not found"), 4u) << log.all();
    // A toast that fails on the host is lost. It does not move to the desktop's list, which is
    // used when there is no VM at all.
    EXPECT_TRUE(AndroidWrapper::GetToasts().empty());
}

TEST_F(DeviceServicesTest, WithoutAVmTheDesktopStandsIn) {
    AndroidWrapper::ClearToasts();
    engine::HostLayer::clearCalls();
    WithoutVm([] {
        DebugHelper::SetHostVersion("2.0.1", "9");
        EXPECT_EQ(DebugHelper::getVersionString(), "v. 2.0.1 (9)");
        EXPECT_EQ(DebugHelper::getVersionWithoutBuildString(), "2.0.1");
        DebugHelper::SetHostVersion("", "");
        EXPECT_EQ(AndroidWrapper::checkDevicePerformance(), 3);
        AndroidWrapper::MessageBoxToast("back to quit");
        AndroidWrapper::finishApplication();
    });
    EXPECT_EQ(AndroidWrapper::GetToasts(), (std::vector<std::string>{"back to quit"}));
    EXPECT_EQ(engine::HostLayer::getCalls(), (std::vector<std::string>{"finishApplication"}));
    // Java's own call list stayed empty, so the toast and the finish went to the desktop's lists
    // and nowhere else.
    EXPECT_TRUE(JavaHost::Calls().empty());
    AndroidWrapper::ClearToasts();
    engine::HostLayer::clearCalls();
}

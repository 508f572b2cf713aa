// The terms bridge over our Java host layer: the dialog's answer from a Java thread reaches the
// start-up chain on the main thread at the next frame, once; the links and pop-up offers; and the
// absent platform.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/JniEnvironment.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "platform/device/TermsImplementationAndroid.h"
#include "platform/device/TermsManager.h"
#include "platform/jni/JavaHostClasses.h"
#include "profile/Settings.h"

using testsupport::JavaHost;

namespace {

// Fixture for the terms step. The base class brings up the Java host first and takes it down last,
// so the manager, the settings and the loading flags are created and cleaned while the host is
// there.
class TermsBridgeTest : public testsupport::JavaHostTest {
protected:
    void SetUp() override {
        JavaHostTest::SetUp();
        Loading::ResetFlags();
        // The mode is saved with the settings, so it is set to 0, not answered, for a value from
        // an earlier test not to show through.
        Settings::Create()->meCoppaMode = 0;
        TermsManager::Create();
        // No delay, yet the answer still comes from a Java thread and still waits for a frame.
        JavaHost::SetAnswer("terms.delay", "0");
    }
    void TearDown() override {
        TermsManager::Cleanup();
        Settings::Cleanup();
        Loading::ResetFlags();
        JavaHostTest::TearDown();
    }
    /// The terms step with a continuation that notes the thread it ran on.
    void StartTermsStep() {
        // The lambda writes into the fixture. The count shows whether the chain went on once, and
        // the id shows which thread took it on.
        Loading::InitializeTerms([this] {
            ++mContinued;
            mContinuedOn = std::this_thread::get_id();
        });
    }

    testsupport::EngineHarness mHarness;
    int mContinued = 0;
    // A default id equals that of no running thread, so the main-thread check cannot pass when the
    // continuation never ran.
    std::thread::id mContinuedOn;
};

}  // namespace

TEST_F(TermsBridgeTest, TheAnswerSetsTheModeOnTheMainThreadAtTheNextFrame) {
    struct Case {
        const char* answer;
        int mode;
    };
    // An accepted dialog gives mode 1 and a refused one mode 2, which keeps a refusal apart from
    // the 0 of no answer.
    for (const Case& c : {Case{"true", 1}, Case{"false", 2}}) {
        // The first pass leaves sbTermsInitialized true, so the flags, the mode and the count go
        // back to their start for the second.
        Loading::ResetFlags();
        Settings::GetInstance()->meCoppaMode = 0;
        mContinued = 0;
        JavaHost::SetAnswer("terms.answer", c.answer);
        ASSERT_TRUE(TermsManager::IsSupported());
        StartTermsStep();
        // Blocks until the Java side has answered. From here the answer is known to be waiting, so
        // the two checks before the step prove that it waits for a frame and is not merely late.
        ASSERT_TRUE(JavaHost::AwaitAnswers()) << "the Java thread answered";
        EXPECT_EQ(mContinued, 0) << "not before the next frame";
        EXPECT_EQ(Settings::GetInstance()->meCoppaMode, 0);
        mHarness.step();
        EXPECT_EQ(mContinued, 1) << c.answer;
        EXPECT_EQ(mContinuedOn, std::this_thread::get_id()) << "on the main thread";
        EXPECT_TRUE(Loading::sbTermsInitialized);
        EXPECT_EQ(Settings::GetInstance()->meCoppaMode, c.mode);
        // Dropping the settings and creating them again makes the value come from storage, not
        // from the old object. The new object also serves the next pass, which uses GetInstance.
        Settings::Cleanup();
        EXPECT_EQ(Settings::Create()->meCoppaMode, c.mode) << "saved at once";
    }
    const std::vector<std::string> calls = JavaHost::Calls();
    // One dialog for each of the two cases.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TermsSDKLifecycleListener.showTerms()"), 2);
}

TEST_F(TermsBridgeTest, ASecondAnswerDoesNothing) {
    // The host answers the same dialog twice. The first answer uses up the callback, so the second
    // finds none.
    JavaHost::SetAnswer("terms.answers", "2");
    StartTermsStep();
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    mHarness.step();
    // A second frame gives a leftover answer its chance to run before the count is checked.
    mHarness.step();
    EXPECT_EQ(mContinued, 1);
    EXPECT_FALSE(TermsImplementationAndroid::mfTermsCallback);
}

TEST_F(TermsBridgeTest, AnAnswerAfterTheManagerWentDoesNothing) {
    StartTermsStep();
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    // The answer has been given but no frame has handled it yet. When the frame comes, it must
    // cope with the manager being gone and leave the chain where it was.
    TermsManager::Cleanup();
    mHarness.step();
    EXPECT_EQ(mContinued, 0);
    EXPECT_FALSE(Loading::sbTermsInitialized);
}

TEST_F(TermsBridgeTest, AnUnansweredDialogKeepsTheChainWaiting) {
    JavaHost::SetAnswer("terms.answer", "never");
    StartTermsStep();
    // There is no AwaitAnswers here, as no answer is coming; ten frames pass instead.
    for (int i = 0; i < 10; ++i) mHarness.step();
    EXPECT_EQ(mContinued, 0);
    // The callback is still held, so the step is waiting and has not been dropped.
    EXPECT_TRUE(TermsImplementationAndroid::mfTermsCallback);
}

TEST_F(TermsBridgeTest, TheListenerCallsAndLinks) {
    TermsManager* terms = TermsManager::GetInstance();
    terms->initialize();
    terms->showPopOffer();
    terms->hidePopOffer();
    // Only this link is set by the test, with a letter outside ASCII to check the text conversion.
    // The other two are the host's own.
    JavaHost::SetAnswer("terms.tos", "https://example.org/tos?lang=zoë");
    EXPECT_EQ(terms->getURLForTOS(), "https://example.org/tos?lang=zoë");
    EXPECT_EQ(terms->getURLForPrivacyPolicy(), "https://example.org/stonerill2/privacy");
    EXPECT_EQ(terms->getURLForEULA(), "https://example.org/stonerill2/licence");
    // The list is compared whole. initializeSDK stands in it once, so creating the manager in
    // SetUp did not call it already.
    EXPECT_EQ(JavaHost::Calls(),
              (std::vector<std::string>{
                  "TermsSDKLifecycleListener.initializeSDK()", "TermsSDKLifecycleListener.showPopOffer()",
                  "TermsSDKLifecycleListener.hidePopOffer()", "TermsSDKLifecycleListener.getURLForTOS()",
                  "TermsSDKLifecycleListener.getURLForPrivacyPolicy()", "TermsSDKLifecycleListener.getURLForEULA()"}));
}

TEST_F(TermsBridgeTest, AMissingListenerAnswersFalseAtOnce) {
    // A missing object, then a host without the class at all.
    for (const char* package : {"", "org/hostlayer/older/"}) {
        Loading::ResetFlags();
        mContinued = 0;
        Settings::GetInstance()->meCoppaMode = 0;
        JavaHost::SetAnswer("missing.TermsSDKLifecycleListener", "true");
        JavaHostClasses::SetPackage(package);
        StartTermsStep();
        // No frame is stepped: the continuation has run by the time StartTermsStep returns. The
        // mode is 2, as after a refusal, because an answer of false was given.
        EXPECT_EQ(mContinued, 1) << package;
        EXPECT_EQ(Settings::GetInstance()->meCoppaMode, 2) << package;
        EXPECT_EQ(TermsManager::GetInstance()->getURLForTOS(), "") << package;
        EXPECT_FALSE(TermsImplementationAndroid::mfTermsCallback);
    }
}

TEST_F(TermsBridgeTest, WithoutAVmTheStepIsSkippedAndTheLinksAreEmpty) {
    // The checks until the VM is handed back are EXPECTs, which do not leave the test on failure,
    // so the restore below is always reached.
    JavaVM* vm = engine::JniEnvironment::GetJavaVM();
    engine::JniEnvironment::SetJavaVM(nullptr);
    EXPECT_FALSE(TermsManager::IsSupported());
    StartTermsStep();
    EXPECT_EQ(mContinued, 1) << "skipped: the chain goes on";
    // This differs from a missing listener, which counts as a refusal and sets 2. Here the step is
    // passed over and the mode stays 0.
    EXPECT_EQ(Settings::GetInstance()->meCoppaMode, 0) << "no answer, no mode";
    TermsManager* terms = TermsManager::GetInstance();
    terms->initialize();
    terms->showPopOffer();
    EXPECT_EQ(terms->getURLForTOS(), "");
    EXPECT_EQ(terms->getURLForPrivacyPolicy(), "");
    EXPECT_EQ(terms->getURLForEULA(), "");
    engine::JniEnvironment::SetJavaVM(vm);
    EXPECT_TRUE(JavaHost::Calls().empty());
    EXPECT_TRUE(TermsManager::IsSupported()) << "decided at each call";
}

TEST_F(TermsBridgeTest, OnTheHostsGameTimeTheAnswerLandsAtTheFrameItIsDue) {
    using engine::JniEnvironment;
    // The signature (D)V takes a Java double, so the time is passed as a double and not as an
    // integer.
    auto advanceTo = [](double seconds) {
        JniEnvironment::CallStaticVoidMethod("org/hostlayer/HostClock", "advanceTo", "(D)V", {seconds});
    };
    JniEnvironment::CallStaticVoidMethod("org/hostlayer/HostClock", "useGameTime", "(Z)V", {true});
    advanceTo(2.0);
    // Set at game time 2.0, so the answer is due at 2.0 + 0.5 = 2.5. The stop at 2.4 falls just
    // short of it.
    JavaHost::SetAnswer("terms.delay", "0.5");
    StartTermsStep();
    advanceTo(2.4);
    mHarness.step();
    EXPECT_EQ(mContinued, 0) << "not due yet, however long the wall clock took";
    advanceTo(2.5);  // returns once the native has handed the answer over
    // Handing the answer over is not enough: the continuation still needs the frame that follows.
    EXPECT_EQ(mContinued, 0);
    mHarness.step();
    EXPECT_EQ(mContinued, 1) << "at the frame after the time it was due";
}

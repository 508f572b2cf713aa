// Sharing the running scene's picture over our Java host layer's share sheet: scenes without a
// picture, an unreachable sheet, a success with its analytics, the target event by popup type and
// target, two shares before one answer, and the bridge's one waiting share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/JniEnvironment.h"
#include "engine/scene/Scene.h"
#include "harness/AnalyticsLines.h"
#include "harness/HeardAnswers.h"
#include "harness/JavaHost.h"
#include "kingdom/KingdomScene.h"
#include "menus/BottomBarButtonSprite.h"
#include "menus/BottomMenuBar.h"
#include "notifications/PNManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/share/AndroidShareManager.h"
#include "platform/share/ShareCommand.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/core/TimeTestSupport.h"
#include "tests/kingdom/CoatTestSupport.h"
#include "tests/platform/ShareSheetSupport.h"
#include "tests/village/RunningVillageSupport.h"

using engine::JniEnvironment;
using testsupport::JavaHost;

namespace {

// The Java class name in the slash form that JNI lookups take. HostSays calls the static answer
// method through it.
constexpr const char* kListener = "org/hostlayer/ShareAppLifecycleListener";
// One host call as JavaHost::Calls() lists it: class, method, picture file, message. Tests compare
// the whole string, so a change to the file name or the text shows up here.
constexpr const char* kKingdomShare =
    "ShareAppLifecycleListener.shareIntentWithPicture(kingdomSceneScreenshot.jpg, Look how my kingdom grows!)";

using Heard = testsupport::HeardAnswers;
using testsupport::recordInto;

// Runs shares against a kingdom with the share sheet and the analytics SDK replaced by test
// doubles. The helpers cover the three things the tests watch: the spinner, the result popup and
// the analytics lines.
class ShareCommandTest : public kingdomtest::CoatTest {
protected:
    void SetUp() override {
        CoatTest::SetUp();
        PNManager::Create();
        // Settings are created only when none exist, because TearDown leaves them in place for the
        // next test.
        if (!Settings::GetInstance()) Settings::Create();
        Settings::GetInstance()->meCoppaMode = 1;  // the share button is there
        profile()->SharingUnlocked = true;
        sharetest::AttachShareSheet();
        // Fuseboxx is given the implementation, and mpSdk keeps the same pointer so that tests can
        // read its reports. The fixture itself never deletes it.
        Fuseboxx::Create()->SetImplementation(mpSdk = new FuseboxxImplementationTest());
    }
    // The kingdom goes first: the fixture drops its reference, and an empty scene and one step of
    // zero time replace the running one while the services still exist. The services then go in
    // the reverse of the order in which SetUp brought them up.
    void TearDown() override {
        mpKingdom = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        Fuseboxx::Cleanup();
        sharetest::DetachShareSheet();
        PNManager::Cleanup();
        CoatTest::TearDown();
    }
    // The reference in mpKingdom keeps the scene alive, so the raw pointer returned is good until
    // the next RunKingdom or TearDown. It is null when the scene cannot be created, which callers
    // assert on.
    KingdomScene* RunKingdom() {
        mpKingdom = KingdomScene::create();
        if (!mpKingdom) return nullptr;
        harness.runScene(mpKingdom.get());
        harness.runFor(1.f);
        return mpKingdom.get();
    }
    /// The share button's spinner, as a share in progress shows it.
    static engine::Node* Spin(SRScene* scene) {
        BottomMenuBar* bar = scene->GetBottomMenuBar();
        if (!bar) return nullptr;
        // Starts the animation directly, without pressing the button. Callers assert that the node
        // is not null, because otherwise a later check that the spinner has stopped would pass
        // without it ever having run.
        bar->ShowShareButtonAnimation();
        return bar->GetShareAnimationNode();
    }
    // Looks without starting anything. A scene without a bottom bar counts as not spinning.
    static bool Spinning(SRScene* scene) {
        return scene->GetBottomMenuBar() && scene->GetBottomMenuBar()->GetShareAnimationNode();
    }
    // Plays the host's answer by hand, for tests in which the host is told never to answer. The
    // signature is one boolean in and nothing out, so an answer cannot say which share it belongs
    // to. A failed assertion leaves only this helper, not the test that called it.
    static void HostSays(bool shared) {
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, "shareCallback", "(Z)V", {shared}));
    }
    // A popup may be on the stack already or still queued. Both count, so a check that nothing is
    // shown cannot pass just because the popup is waiting its turn.
    static bool ResultShown(SRScene* scene) {
        return scene->GetPopupFromStack(kSRPopupTypeConfirmation) || scene->HasPopupInQueue(kSRPopupTypeConfirmation);
    }
    // Reads from report 0, so it returns what has gathered since SetUp. A test with several shares
    // passes its own start index to AnalyticsLines instead.
    std::vector<std::string> Reports() const { return testsupport::AnalyticsLines(*mpSdk, 0, {true, false}); }

    timetest::ManagedTime time;
    engine::RefPtr<KingdomScene> mpKingdom;
    FuseboxxImplementationTest* mpSdk = nullptr;
};

TEST_F(ShareCommandTest, ASceneWithoutAPictureEndsTheShareAtOnceAndKeepsTheAnimation) {
    for (SceneType type : {kSceneTypeMainMenu, kSceneTypeFieldBoard}) {
        SCOPED_TRACE(type);
        engine::RefPtr<scenetest::TestScene> scene = scenetest::TestScene::create(type);
        // The spinner belongs to the bottom bar, so without one Spin would return null.
        scene->AddBottomMenuBar(kBottomMenuBarModeKingdom, nullptr, land());
        harness.runScene(scene.get());
        harness.step();
        ASSERT_NE(Spin(scene.get()), nullptr);
        Heard heard;
        // The last argument asks for a result popup. A callback takes precedence over it, so the
        // outcome goes to the callback and no popup appears.
        ShareCommand::SharePicture(kSharePopupTypeScene, kShareTargetShareSheet, recordInto(heard), true);
        EXPECT_EQ(heard.answers, std::vector<bool>{false}) << "at once";
        EXPECT_TRUE(Spinning(scene.get())) << "the animation is not stopped";
        EXPECT_FALSE(ResultShown(scene.get())) << "no result popup";
        // One more step would bring out a second answer left for a later frame.
        harness.step();
        EXPECT_EQ(heard.answers, std::vector<bool>{false});
    }
    // Not a game scene at all.
    harness.runScene(engine::Scene::create());
    harness.step();
    Heard heard;
    // The type names the kingdom, but the picture comes from the running scene, and a plain scene
    // has none.
    ShareCommand::SharePicture(kSharePopupTypeKingdom, kShareTargetShareSheet, recordInto(heard), false);
    EXPECT_EQ(heard.answers, std::vector<bool>{false});
    // The records are not emptied between shares, so this check and the next also cover the two
    // shares in the loop.
    EXPECT_TRUE(JavaHost::Calls().empty()) << "nothing reached the host";
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ShareCommandTest, AnUnreachableShareSheetFailsAtOnceAndEndsTheShare) {
    // The key is the JavaHost answer that makes the share fail. It is set to "true" before the
    // share and back to "false" at the end of the round, so failures do not pile up from one case
    // to the next.
    struct Case {
        const char* name;
        const char* key;
        bool withCallback;
    };
    for (const Case& c : {Case{"no listener object", "missing.ShareAppLifecycleListener", true},
                          Case{"no listener object, no callback", "missing.ShareAppLifecycleListener", false},
                          Case{"the share throws", "share.fail", true}}) {
        SCOPED_TRACE(c.name);
        JavaHost::SetAnswer(c.key, "true");
        // Every case gets a fresh kingdom. The case without a callback leaves a failure popup
        // behind, which ResultShown would otherwise still find in the next case.
        KingdomScene* scene = RunKingdom();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(Spin(scene), nullptr);
        Heard heard;
        // An empty function means no callback. The popup is asked for in all three cases, so
        // whether it appears depends on the callback alone.
        ShareCommand::SharePicture(kSharePopupTypeKingdom, kShareTargetShareSheet,
                                   c.withCallback ? recordInto(heard) : std::function<void(bool)>(), true);
        // There is no step between the share and these checks: the failure has to be dealt with
        // before SharePicture returns.
        EXPECT_FALSE(Spinning(scene)) << "the share ended: the animation stops";
        if (c.withCallback) {
            EXPECT_EQ(heard.answers, std::vector<bool>{false}) << "once, at once";
            EXPECT_FALSE(ResultShown(scene)) << "the caller is told instead";
        } else {
            EXPECT_TRUE(ResultShown(scene)) << "the failure popup";
        }
        // A failed share must not stay behind in the bridge, or the next host answer would go to
        // it.
        EXPECT_FALSE(AndroidShareManager::getInstance()->HasPendingCallback());
        EXPECT_TRUE(Reports().empty()) << "a failure sends no analytics";
        JavaHost::SetAnswer(c.key, "false");
    }
}

TEST_F(ShareCommandTest, ASuccessOnTheKingdomStopsTheAnimationOnTheMainThreadAndReportsTheShare) {
    KingdomScene* scene = RunKingdom();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(Spin(scene), nullptr);
    ShareCommand::SharePicture(kSharePopupTypeKingdom, kShareTargetShareSheet, {}, false);
    EXPECT_EQ(JavaHost::Calls(), std::vector<std::string>{kKingdomShare});
    // Once this returns the host has answered, but the game acts on the answer only in the next
    // step. The spinner is therefore checked on both sides of that step.
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    EXPECT_TRUE(Spinning(scene)) << "the host's answer waits for the main thread";
    harness.step();
    EXPECT_FALSE(Spinning(scene));
    EXPECT_TRUE(scene->GetBottomMenuBar()->GetShareButton()->isVisible());
    EXPECT_FALSE(ResultShown(scene)) << "no callback and no result asked for: nothing shown";
    // One success gives two lines, first the land with its ID, then the target. The vectors are
    // compared whole, so order and number count too.
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"57 Kingdom shared / Kingdom ID = 1", "57 Kingdom shared / Target = Android"}));

    // With a callback it hears the outcome on the main thread; it stays for a later answer.
    const std::thread::id main = std::this_thread::get_id();
    // An entry is true only if the share succeeded and the callback ran on the test's own thread.
    // A single true therefore proves the outcome, the thread and that there was just one call.
    std::vector<bool> onMain;
    ShareCommand::SharePicture(
        kSharePopupTypeKingdom, kShareTargetShareSheet,
        [&](bool shared) { onMain.push_back(shared && std::this_thread::get_id() == main); }, true);
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    harness.step();
    EXPECT_EQ(onMain, std::vector<bool>{true});
    EXPECT_FALSE(ResultShown(scene)) << "the caller was told: no result popup";
}

TEST_F(ShareCommandTest, TheTargetEventFollowsThePopupTypeAndNamesTheTarget) {
    KingdomScene* scene = RunKingdom();
    ASSERT_NE(scene, nullptr);
    struct Case {
        int popupType;
        ShareTarget target;
        const char* event;
    };
    // Popup type 1 gives target event 57, while 2 and 7 give 56. For type 2 with Facebook on this
    // kingdom, the lines are "57 Kingdom shared / Kingdom ID = 1" and then "56 Village shared /
    // Target = Facebook".
    for (const Case& c : {Case{1, kShareTargetShareSheet, "57 Kingdom shared / Target = Android"},
                          Case{2, kShareTargetFacebook, "56 Village shared / Target = Facebook"},
                          Case{2, kShareTargetTwitter, "56 Village shared / Target = Twitter"},
                          Case{7, kShareTargetInstagram, "56 Village shared / Target = Instagram"}}) {
        SCOPED_TRACE(c.event);
        // Reports of earlier cases stay in the SDK, so each case reads from the count taken before
        // its share.
        const size_t first = mpSdk->GetReports().size();
        Heard heard;
        ShareCommand::SharePicture(static_cast<SharePopupType>(c.popupType), c.target, recordInto(heard), false);
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        harness.step();
        EXPECT_EQ(heard.answers, std::vector<bool>{true});
        EXPECT_EQ(testsupport::AnalyticsLines(*mpSdk, first, {true, false}),
                  (std::vector<std::string>{"57 Kingdom shared / Kingdom ID = 1", c.event}))
            << "the land event follows the scene, the target event the popup type";
        EXPECT_EQ(JavaHost::Calls().back(), kKingdomShare) << "every target ends in the share sheet";
    }
    // An unknown target shares nothing and tells nobody.
    const size_t calls = JavaHost::Calls().size();
    Heard heard;
    // This differs from a failure, which answers false: here the callback is never called, so a
    // caller waiting for an answer gets none.
    ShareCommand::SharePicture(kSharePopupTypeKingdom, static_cast<ShareTarget>(9), recordInto(heard), true);
    harness.step();
    EXPECT_TRUE(heard.answers.empty());
    EXPECT_EQ(JavaHost::Calls().size(), calls);
    EXPECT_FALSE(ResultShown(scene));
    EXPECT_STREQ(ShareCommand::GetTargetName(static_cast<ShareTarget>(9)), "Unknown target");
}

TEST_F(ShareCommandTest, TwoSharesBeforeTheAnswerDropTheFirstAndTheAnswerReachesTheSecond) {
    // Keeps the host silent, so that both shares are still open when HostSays answers.
    JavaHost::SetAnswer("share.result", "never");
    ASSERT_NE(RunKingdom(), nullptr);
    Heard first, second;
    ShareCommand::SharePicture(kSharePopupTypeKingdom, kShareTargetShareSheet, recordInto(first), false);
    ShareCommand::SharePicture(kSharePopupTypeKingdom, kShareTargetShareSheet, recordInto(second), false);
    // The bridge has room for one waiting share, and handing over the second replaces the first.
    // The expired handle shows that the callback was released, and the empty answers further down
    // show that it was never called.
    EXPECT_TRUE(first.alive.expired()) << "the first callback is dropped uncalled";
    HostSays(true);
    harness.step();
    EXPECT_TRUE(first.answers.empty());
    EXPECT_EQ(second.answers, std::vector<bool>{true});
    // A callback still held by the bridge would add false to the second list.
    HostSays(false);  // nothing waits any more
    harness.step();
    EXPECT_EQ(second.answers, std::vector<bool>{true});
}

// Talks to the bridge directly, without ShareCommand or a kingdom. In contrast to the test above,
// the second share fails at the handover, so it must not replace the one already waiting.
TEST_F(ShareCommandTest, TheBridgeKeepsItsWaitingShareWhenANewOneCannotBeHanded) {
    JavaHost::SetAnswer("share.result", "never");
    AndroidShareManager* bridge = AndroidShareManager::getInstance();
    Heard waiting, refused;
    bridge->sharePicture("a.jpg", "first", recordInto(waiting));
    JavaHost::SetAnswer("share.fail", "true");
    bridge->sharePicture("b.jpg", "second", recordInto(refused));
    EXPECT_EQ(refused.answers, std::vector<bool>{false}) << "at once";
    // The refused share is listed too: the call reached the host and failed there.
    EXPECT_EQ(JavaHost::Calls(),
              (std::vector<std::string>{"ShareAppLifecycleListener.shareIntentWithPicture(a.jpg, first)",
                                        "ShareAppLifecycleListener.shareIntentWithPicture(b.jpg, second)"}));
    HostSays(true);
    harness.step();
    EXPECT_EQ(waiting.answers, std::vector<bool>{true}) << "the first share still waited";
    EXPECT_FALSE(bridge->HasPendingCallback());

    // Without a VM the share cannot reach Java at all, and the callback hears false at once.
    // Attach puts the VM back before TearDown detaches the share sheet.
    JniEnvironment::SetJavaVM(nullptr);  // no VM at all
    Heard alone;
    bridge->sharePicture("c.jpg", "third", recordInto(alone));
    EXPECT_EQ(alone.answers, std::vector<bool>{false});
    ASSERT_TRUE(JavaHost::Attach());
}

}  // namespace

namespace {

// The same doubles for the share sheet and the analytics, over a running village instead of a
// kingdom.
class VillageShareTest : public villagetest::RunningVillageTest {
protected:
    void SetUp() override {
        sharetest::AttachShareSheet();
        Fuseboxx::Create()->SetImplementation(mpSdk = new FuseboxxImplementationTest());
    }
    void TearDown() override {
        Fuseboxx::Cleanup();
        sharetest::DetachShareSheet();
    }
    FuseboxxImplementationTest* mpSdk = nullptr;
};

TEST_F(VillageShareTest, ASuccessInAVillageReportsTheVillageAndTheVillageTarget) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    // The running village decides the picture file, the message and the land event, and the popup
    // type decides the target event. Here both events are 56, whereas a kingdom shared under a
    // village type mixes 57 and 56.
    ShareCommand::SharePicture(kSharePopupTypeScene, kShareTargetShareSheet, {}, false);
    EXPECT_EQ(JavaHost::Calls(), std::vector<std::string>{"ShareAppLifecycleListener.shareIntentWithPicture("
                                                          "villageSceneScreenshot.jpg, Look at my village!)"});
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    harness.step();
    EXPECT_EQ(testsupport::AnalyticsLines(*mpSdk, 0, {false, false}),
              (std::vector<std::string>{"56 Village shared / Village ID = 1", "56 Village shared / Target = Android"}));
}

}  // namespace

// The social-network bridge over our Java host layer: the log-in and invitation slots, full
// authentication and the stored player, answers from Java threads, an unreachable host and no VM.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/JniEnvironment.h"
#include "harness/EngineHarness.h"
#include "harness/HeardAnswers.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "platform/jni/JavaHostClasses.h"
#include "platform/share/AndroidShareManager.h"
#include "platform/social/FacebookImplementationAndroid.h"
#include "platform/social/FacebookManager.h"

using engine::JniEnvironment;
using testsupport::JavaHost;
using testsupport::LogCapture;

namespace {

constexpr const char* kListener = "org/hostlayer/FacebookAppLifecycleListener";

using Heard = testsupport::HeardAnswers;
using testsupport::recordInto;

class SocialNetworkBridgeTest : public testsupport::JavaHostTest {
protected:
    void SetUp() override {
        JavaHostTest::SetUp();
        FacebookImplementationAndroid::ResetSharedState();
        ASSERT_TRUE(FacebookImplementationAndroid::BindNatives());
        JavaHost::SetAnswer("facebook.delay", "0");
    }
    void TearDown() override {
        FacebookImplementationAndroid::ResetSharedState();
        JavaHostTest::TearDown();
    }
    /// The host calls the native on this thread; its work waits for the next frame.
    static void hostSays(const char* native, bool flag) {
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, native, "(Z)V", {flag}));
    }
    static void hostAuthenticates(const std::string& name, const std::string& id,
                                  const std::vector<std::string>& friends) {
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, "fullyAuthenticated",
                                                         "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V",
                                                         {name, id, friends}));
    }
    static FacebookManager* facebook() { return FacebookManager::GetInstance(); }

    testsupport::EngineHarness mHarness;
};

}  // namespace

TEST_F(SocialNetworkBridgeTest, TheLogInSlotKeepsOnlyTheLastSignInAndCallsItAgainOnEveryAnswer) {
    JavaHost::SetAnswer("facebook.silent", "never");
    JavaHost::SetAnswer("facebook.ui", "never");
    Heard first, second;
    facebook()->silentLogIn(recordInto(first));
    facebook()->logInWithUI(recordInto(second));
    EXPECT_TRUE(first.alive.expired()) << "the first callback is destroyed on replacement";
    EXPECT_TRUE(first.answers.empty());

    hostSays("sessionStatusCallback", true);
    EXPECT_TRUE(second.answers.empty()) << "not before the next frame";
    mHarness.step();
    EXPECT_EQ(second.answers, std::vector<bool>{true});
    hostSays("sessionStatusCallback", false);  // a later log-out reported by the host
    mHarness.step();
    EXPECT_EQ(second.answers, (std::vector<bool>{true, false})) << "the slot keeps its callback";
    EXPECT_TRUE(first.answers.empty());
    EXPECT_EQ(JavaHost::Calls(), (std::vector<std::string>{"FacebookAppLifecycleListener.silentLogin()",
                                                           "FacebookAppLifecycleListener.loginWithUI()"}));
}

TEST_F(SocialNetworkBridgeTest, AnAnswerWithNothingRequestedDoesNothing) {
    hostSays("sessionStatusCallback", true);
    hostSays("inviteFriendCallback", true);
    mHarness.step();
    EXPECT_EQ(facebook()->getUserID(), "");
}

TEST_F(SocialNetworkBridgeTest, AnInvitationIsAnsweredThroughItsOwnSlot) {
    JavaHost::SetAnswer("facebook.ui", "never");
    Heard logIn, invite;
    facebook()->logInWithUI(recordInto(logIn));
    facebook()->inviteFriends(recordInto(invite));
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    mHarness.step();
    EXPECT_EQ(invite.answers, std::vector<bool>{true});
    EXPECT_TRUE(logIn.answers.empty()) << "the log-in slot is left alone";
    EXPECT_FALSE(logIn.alive.expired());
    hostSays("inviteFriendCallback", false);
    mHarness.step();
    EXPECT_EQ(invite.answers, (std::vector<bool>{true, false}));
}

// The callbacks read the player the host just delivered: the first sign-in sends his id.
TEST_F(SocialNetworkBridgeTest, FullAuthenticationStoresTheNewPlayerBeforeItRunsTheCallbacks) {
    FacebookImplementationAndroid::OnFullyAuthenticated("Old", "fb-old", {"f-1"});
    std::vector<std::string> seen;
    facebook()->addCallbackForFullAuthentication([&] {
        seen.push_back("first saw " + facebook()->getUserID() + " " + facebook()->getUserName() + " " +
                       std::to_string(facebook()->getUserFriendsIDs().size()));
        facebook()->addCallbackForFullAuthentication([&] { seen.push_back("added inside"); });
    });
    facebook()->addCallbackForFullAuthentication([&] { seen.push_back("second"); });
    hostAuthenticates("Zoë 🍄", "fb-new", {"f-2", "f-3"});
    EXPECT_TRUE(seen.empty()) << "not before the next frame";
    mHarness.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"first saw fb-new Zoë 🍄 2", "second", "added inside"}));
    EXPECT_EQ(facebook()->getUserID(), "fb-new");
    EXPECT_EQ(facebook()->getUserName(), "Zoë 🍄");
    EXPECT_EQ(facebook()->getUserFriendsIDs(), (std::vector<std::string>{"f-2", "f-3"}));

    seen.clear();
    hostAuthenticates("Zoë 🍄", "fb-new", {});
    mHarness.step();
    EXPECT_TRUE(seen.empty()) << "the list was emptied";
    EXPECT_TRUE(facebook()->getUserFriendsIDs().empty()) << "an empty array empties the friends";
}

TEST_F(SocialNetworkBridgeTest, ACallbackIsNeverRunAtOnceAndAClearDropsItUncalled) {
    JavaHost::SetAnswer("facebook.authenticated", "true");
    ASSERT_TRUE(facebook()->isFullyAuthenticated());
    int calls = 0;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    facebook()->addCallbackForFullAuthentication([&calls, token] { ++calls; });
    token.reset();
    EXPECT_EQ(calls, 0) << "kept even though the host reports full authentication";
    facebook()->clearCallbacksForFullAuthentication();
    EXPECT_TRUE(alive.expired());
    hostAuthenticates("A", "fb-a", {});
    mHarness.step();
    EXPECT_EQ(calls, 0);
}

TEST_F(SocialNetworkBridgeTest, AfterLogOutTheIdStaysWhileTheStateFollowsTheHost) {
    JavaHost::SetAnswer("facebook.name", "Fay");
    JavaHost::SetAnswer("facebook.id", "fb-7");
    JavaHost::SetAnswer("facebook.friends", "fb-8,fb-9");
    Heard heard;
    facebook()->logInWithUI(recordInto(heard));
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    mHarness.step();
    EXPECT_EQ(heard.answers, std::vector<bool>{true});
    EXPECT_TRUE(facebook()->isFullyAuthenticated());
    EXPECT_TRUE(facebook()->isUserLoggedIn());
    EXPECT_EQ(facebook()->getUserFriendsIDs(), (std::vector<std::string>{"fb-8", "fb-9"}));
    facebook()->logOut();
    EXPECT_FALSE(facebook()->isFullyAuthenticated());
    EXPECT_FALSE(facebook()->isUserLoggedIn());
    EXPECT_EQ(facebook()->getUserID(), "fb-7");
    EXPECT_EQ(facebook()->getUserName(), "Fay");
}

TEST_F(SocialNetworkBridgeTest, AnswersFromAJavaThreadRunOnTheMainThreadAtTheNextFrame) {
    std::thread::id ranOn;
    int calls = 0;
    facebook()->logInWithUI([&](bool) {
        ++calls;
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(JavaHost::AwaitAnswers()) << "the host answered from its own thread";
    EXPECT_EQ(calls, 0);
    mHarness.step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(SocialNetworkBridgeTest, AnUnreachableHostAnswersFalseAtOnceWithOneLogLineEach) {
    // The listener object missing, then a host without the class.
    for (const char* package : {"", "org/hostlayer/older/"}) {
        JavaHost::SetAnswer("missing.FacebookAppLifecycleListener", "true");
        JavaHostClasses::SetPackage(package);
        LogCapture log;
        Heard logIn, invite;
        facebook()->silentLogIn(recordInto(logIn));
        EXPECT_EQ(logIn.answers, std::vector<bool>{false}) << package;
        EXPECT_EQ(log.lines().size(), 1u) << package;
        facebook()->inviteFriends(recordInto(invite));
        EXPECT_EQ(invite.answers, std::vector<bool>{false}) << package;
        EXPECT_FALSE(facebook()->isFullyAuthenticated()) << package;
        EXPECT_EQ(log.lines().size(), 3u) << package;
        facebook()->logOut();
        EXPECT_TRUE(logIn.alive.expired()) << "nothing waits in the slot";
        hostSays("sessionStatusCallback", true);
        mHarness.step();
        EXPECT_EQ(logIn.answers, std::vector<bool>{false}) << package;
    }
    JavaHostClasses::SetPackage("");
    EXPECT_TRUE(JavaHost::Calls().empty());
}

TEST_F(SocialNetworkBridgeTest, WithoutAVmTheBridgeIsUnsupportedAndAnswersFalse) {
    JavaVM* vm = JniEnvironment::GetJavaVM();
    JniEnvironment::SetJavaVM(nullptr);
    EXPECT_FALSE(FacebookManager::IsSupported());
    Heard heard;
    facebook()->silentLogIn(recordInto(heard));
    facebook()->logInWithUI(recordInto(heard));
    EXPECT_EQ(heard.answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(facebook()->isFullyAuthenticated());
    EXPECT_FALSE(facebook()->isUserLoggedIn());
    facebook()->logOut();
    JniEnvironment::SetJavaVM(vm);
    EXPECT_TRUE(FacebookManager::IsSupported()) << "decided at each call";
    EXPECT_TRUE(JavaHost::Calls().empty());
}

TEST_F(SocialNetworkBridgeTest, APictureGoesToTheShareSheetWithTheTextOfItsName) {
    ASSERT_TRUE(AndroidShareManager::BindNatives());
    JavaHost::SetAnswer("share.delay", "0");
    Heard heard;
    facebook()->sharePicture("villageSceneScreenshot.jpg", recordInto(heard));
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    mHarness.step();
    EXPECT_EQ(heard.answers, std::vector<bool>{true});
    // No texts are loaded here: the text is the name itself.
    EXPECT_EQ(
        JavaHost::Calls(),
        std::vector<std::string>{
            "ShareAppLifecycleListener.shareIntentWithPicture(villageSceneScreenshot.jpg, villageSceneScreenshot.jpg)"})
        << "the social network itself takes no part in sharing";
    AndroidShareManager::ResetSharedState();
}

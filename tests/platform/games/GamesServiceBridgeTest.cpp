// The games-service bridge over our Java host layer: pending sign-ins answered together, full
// authentication, the instance a native makes, the achievements view behind a sign-in, the host's
// sign-out reaching the social manager, reports, an unreachable host, no VM, and the other
// platform's inert service.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/JniEnvironment.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "harness/SocialServices.h"
#include "platform/games/GameCenterManager.h"
#include "platform/games/PlayGamesImplementationAndroid.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/jni/JavaHostClasses.h"
#include "platform/social/SocialManager.h"

using engine::JniEnvironment;
using testsupport::JavaHost;
using testsupport::LogCapture;

namespace {

// The Java class whose static methods play the host's part, in the slash form that JNI lookups
// take.
constexpr const char* kListener = "org/hostlayer/PlayGamesLifecycleListener";

// Fixture for the games-service bridge. The instance is shared by the whole process and made on
// first use, so each test starts and ends by deleting it. Tests reach it through playGames() and
// speak as the host through hostSays; what the host says takes effect at the next mHarness.step().
class GamesServiceBridgeTest : public testsupport::JavaHostTest {
protected:
    void SetUp() override {
        JavaHostTest::SetUp();
        // peekInstance does not create an instance, unlike GetInstance, and deleting null does
        // nothing, so this works whether or not an instance is there.
        delete PlayGamesImplementationAndroid::peekInstance();
        // The Java classes must exist before their native methods can be bound, so this follows
        // the base SetUp.
        ASSERT_TRUE(PlayGamesImplementationAndroid::BindNatives());
        JavaHost::SetAnswer("playgames.delay", "0");
        // The show count and the reported progress are read through static methods, without an
        // instance, so they are reset separately from it.
        PlayGamesManager::ResetShowCount();
        PlayGamesManager::ResetReportedProgress();
    }
    void TearDown() override {
        // Callbacks still pending may hold references to the finished test's locals. Deleting the
        // instance destroys them uncalled.
        delete PlayGamesImplementationAndroid::peekInstance();
        PlayGamesManager::ResetShowCount();
        PlayGamesManager::ResetReportedProgress();
        JavaHostTest::TearDown();
    }
    static void hostSays(const char* native, const char* signature, const std::vector<engine::JniArgument>& arguments) {
        // A failing ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, native, signature, arguments));
    }
    static void hostSignsIn(bool signedIn) { hostSays("loginCallback", "(Z)V", {signedIn}); }
    // Fetched anew at each use, because a pointer kept across a delete of the instance would
    // dangle.
    static PlayGamesManager* playGames() { return PlayGamesManager::GetInstance(); }

    testsupport::EngineHarness mHarness;
};

}  // namespace

TEST_F(GamesServiceBridgeTest, OneAnswerReachesEveryPendingSignInInOrder) {
    // The host answers neither kind of sign-in by itself, so the single hostSignsIn below is the
    // one answer the requests can get.
    JavaHost::SetAnswer("playgames.ui", "never");
    JavaHost::SetAnswer("playgames.silent", "never");
    std::vector<std::string> heard;
    playGames()->logIn([&](bool ok) {
        heard.push_back(std::string("first ") + (ok ? "true" : "false"));
        // Asked while the answer is being given: answered in the same pass.
        playGames()->silentLogIn([&](bool late) { heard.push_back(std::string("late ") + (late ? "true" : "false")); });
    });
    // Joins the same pending list as the first. The silent request made inside the first callback
    // is added behind this one, which gives the order first, second, late.
    playGames()->logIn([&](bool ok) { heard.push_back(std::string("second ") + (ok ? "true" : "false")); });
    hostSignsIn(true);
    EXPECT_TRUE(heard.empty()) << "not before the next frame";
    mHarness.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"first true", "second true", "late true"}));
    // A second answer, with the opposite value, would add entries if a callback had stayed in the
    // list.
    hostSignsIn(false);
    mHarness.step();
    EXPECT_EQ(heard.size(), 3u) << "the pending list was emptied";
}

TEST_F(GamesServiceBridgeTest, AHostThreadsAnswerRunsOnTheMainThreadAtTheNextFrame) {
    JavaHost::SetAnswer("playgames.name", "Gina");
    JavaHost::SetAnswer("playgames.id", "g-me");
    std::vector<std::thread::id> ranOn;
    std::string idSeen;
    // Kept while signed out; added before the sign-in, whose answer may come at any moment.
    playGames()->addCallbackForFullAuthentication([&] { ranOn.push_back(std::this_thread::get_id()); });
    playGames()->logIn([&](bool ok) {
        EXPECT_TRUE(ok);
        ranOn.push_back(std::this_thread::get_id());
        idSeen = playGames()->getUserID();
    });
    // Waits for the host's thread. The empty list below then shows that an answer already given
    // still waits for the frame.
    ASSERT_TRUE(JavaHost::AwaitAnswers()) << "the host answered from its own thread";
    EXPECT_TRUE(ranOn.empty());
    mHarness.step();
    // Two entries, one from the sign-in and one from the full authentication, both with this
    // thread's id. Which of them ran first is left open.
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    // The id was read inside the sign-in callback, so the player's data must have been applied
    // before the answer ran.
    EXPECT_EQ(idSeen, "g-me") << "our host delivers the player before its answer";
}

TEST_F(GamesServiceBridgeTest, AFullAuthenticationCallbackRunsAtOnceWhenAlreadyAuthenticated) {
    int early = 0, late = 0;
    playGames()->addCallbackForFullAuthentication([&] { ++early; });
    EXPECT_EQ(early, 0) << "kept while not authenticated";
    // The host is asked again at each call, so the next callback runs at once. The early one stays
    // in the list until the host reports the authentication itself.
    JavaHost::SetAnswer("playgames.authenticated", "true");
    playGames()->addCallbackForFullAuthentication([&] { ++late; });
    EXPECT_EQ(late, 1) << "at once";
    // This report, at the next frame, is what runs the kept callbacks: early goes from 0 to 1
    // while late stays at 1.
    hostSays("fullAuthenticationCallback", "()V", {});
    mHarness.step();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1) << "not kept";
    hostSays("fullAuthenticationCallback", "()V", {});
    mHarness.step();
    EXPECT_EQ(early, 1) << "the list was emptied";

    // Back to not authenticated, for otherwise the next callback would run at once and there would
    // be nothing to clear.
    JavaHost::SetAnswer("playgames.authenticated", "false");
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    playGames()->addCallbackForFullAuthentication([token, &early] { ++early; });
    // The stored callback now holds the only owner of the token, so the weak pointer expires
    // exactly when that callback is destroyed.
    token.reset();
    playGames()->clearCallbacksForFullAuthentication();
    EXPECT_TRUE(alive.expired()) << "a clear destroys the callbacks uncalled";
}

TEST_F(GamesServiceBridgeTest, ANativeBeforeAnyOtherUseCreatesTheInstance) {
    // Holds because SetUp deleted the instance. playGames() must not be called before the check
    // below, as it would make one itself and hide a native that did not.
    ASSERT_EQ(PlayGamesImplementationAndroid::peekInstance(), nullptr);
    // The arguments follow the signature: the name, the id, then the friends' ids as a Java string
    // array.
    hostSays("setUserData", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V",
             {std::string("Gina"), std::string("g-me"), std::vector<std::string>{"g-a", "g-b"}});
    mHarness.step();
    ASSERT_NE(PlayGamesImplementationAndroid::peekInstance(), nullptr);
    EXPECT_EQ(playGames()->getUserID(), "g-me");
    EXPECT_EQ(playGames()->getUserName(), "Gina");
    EXPECT_EQ(playGames()->getPlayerFriendsIDs(), (std::vector<std::string>{"g-a", "g-b"}));
    // The same player with no friends. The new list replaces g-a and g-b and is not merged with
    // them.
    hostSays("setUserData", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V",
             {std::string("Gina"), std::string("g-me"), std::vector<std::string>{}});
    mHarness.step();
    EXPECT_TRUE(playGames()->getPlayerFriendsIDs().empty()) << "an empty array empties the friends";
    playGames()->logOut();
    EXPECT_EQ(playGames()->getUserID(), "g-me") << "log-out clears nothing";
}

TEST_F(GamesServiceBridgeTest, DestroyingTheInstanceDropsPendingSignInsUncalled) {
    // The host leaves the request unanswered, so it is still pending when the instance is deleted.
    JavaHost::SetAnswer("playgames.ui", "never");
    int calls = 0;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    playGames()->logIn([token, &calls](bool) { ++calls; });
    token.reset();
    delete PlayGamesImplementationAndroid::peekInstance();
    EXPECT_EQ(PlayGamesImplementationAndroid::peekInstance(), nullptr);
    // Destroyed with the instance, and the zero count below shows that it was not called with
    // false on the way out.
    EXPECT_TRUE(alive.expired());
    // An answer that comes after the delete has no request left to reach, and must not touch the
    // old instance.
    hostSignsIn(true);
    mHarness.step();
    EXPECT_EQ(calls, 0);
}

TEST_F(GamesServiceBridgeTest, TheAchievementsViewSignsInFirstAndOpensOnlyAfterASignIn) {
    struct Case {
        const char* answer;
        std::vector<std::string> calls;
    };
    const std::string logIn = "PlayGamesLifecycleListener.loginWithUI()";
    const std::string logged = "PlayGamesLifecycleListener.isLogged()";
    const std::string view = "PlayGamesLifecycleListener.showAchievementsView()";
    // The host is asked whether the player is signed in, then the sign-in starts. After a true
    // answer it is asked again and the view opens. After a false one the list ends at loginWithUI,
    // without a second question.
    for (const Case& c : {Case{"true", {logged, logIn, logged, view}}, Case{"false", {logged, logIn}}}) {
        // The whole call list is compared, so the second case has to start from a fresh one too.
        // After the attach, the natives and the delay are set up again as in SetUp.
        ASSERT_TRUE(JavaHost::Attach());  // the Java classes back to a signed-out device
        ASSERT_TRUE(PlayGamesImplementationAndroid::BindNatives());
        JavaHost::SetAnswer("playgames.delay", "0");
        JavaHost::SetAnswer("playgames.ui", c.answer);
        playGames()->showAchievements();
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        // The view waits for the sign-in's answer, which is handled in this frame.
        mHarness.step();
        EXPECT_EQ(JavaHost::Calls(), c.calls) << c.answer;
    }
    JavaHost::SetAnswer("playgames.logged", "true");
    playGames()->showAchievements();
    // Only the last call is looked at, since the list still holds those of the false case. No
    // frame is needed this time.
    EXPECT_EQ(JavaHost::Calls().back(), view) << "signed in: the view at once";
}

TEST_F(GamesServiceBridgeTest, TheHostsSignOutReachesTheSocialManager) {
    SocialManager::Create();
    // Puts the social side in the signed-in state, so that the host's sign-out has something to
    // change.
    testsupport::SocialServices::SetPlayGamesSignedIn(true);
    ASSERT_TRUE(SocialManager::isPlayGamesAuthenticated());
    LogCapture log;
    ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, "signOutFromHost", "()V"));
    // The sign-out comes from the host's own thread, so it is awaited before the log is checked
    // for having nothing yet.
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    EXPECT_EQ(log.count("Deauthenticated play games"), 0u) << "not before the next frame";
    mHarness.step();
    EXPECT_FALSE(SocialManager::isPlayGamesAuthenticated());
    // Exactly one line, so a single sign-out is handled a single time.
    EXPECT_EQ(log.count("Deauthenticated play games"), 1u);
    SocialManager::Cleanup();
}

TEST_F(GamesServiceBridgeTest, ReportsAndViewsReachTheHostUnchanged) {
    // 0.25 has an exact binary form, so the float appears in the Java call as 0.25 with no
    // rounding digits.
    playGames()->reportAchievementProgress("svc_tiles", 0.25f);
    // 9000000000 is above 2147483647, the largest 32-bit value, so it arrives whole only if the
    // score stays 64 bits wide on the whole way.
    playGames()->reportScore("board_x", 9000000000LL);
    playGames()->showPlayGames();
    EXPECT_EQ(JavaHost::Calls(),
              (std::vector<std::string>{"PlayGamesLifecycleListener.reportAchievementProgress(svc_tiles, 0.25)",
                                        "PlayGamesLifecycleListener.reportLeaderboardScore(board_x, 9000000000)",
                                        "PlayGamesLifecycleListener.showLeaderboard()"}));
    // The count and the recorded progress are kept even when the host takes the calls.
    EXPECT_EQ(PlayGamesManager::GetShowCount(), 1);
    ASSERT_EQ(PlayGamesManager::GetReportedProgress().size(), 1u);
}

TEST_F(GamesServiceBridgeTest, AnUnreachableHostAnswersFalseAtOnceWithOneLogLineEach) {
    for (const char* package : {"", "org/hostlayer/older/"}) {
        JavaHost::SetAnswer("missing.PlayGamesLifecycleListener", "true");
        JavaHostClasses::SetPackage(package);
        // Made anew in each pass, so the line counts below start from zero for both kinds of
        // missing host.
        LogCapture log;
        std::vector<bool> heard;
        playGames()->logIn([&](bool ok) { heard.push_back(ok); });
        // Answered inside logIn, with no frame stepped. The caller hears false and is not left
        // waiting.
        EXPECT_EQ(heard, std::vector<bool>{false}) << package;
        EXPECT_EQ(log.lines().size(), 1u) << package;
        playGames()->silentLogIn([&](bool ok) { heard.push_back(ok); });
        EXPECT_EQ(heard, (std::vector<bool>{false, false})) << package;
        EXPECT_FALSE(playGames()->isFullyAuthenticated()) << package;
        EXPECT_FALSE(playGames()->isPlayerLoggedIn()) << package;
        // One line each for logIn, silentLogIn, isFullyAuthenticated and isPlayerLoggedIn, which
        // makes four. The calls after this check are not counted.
        EXPECT_EQ(log.lines().size(), 4u) << package;
        playGames()->showAchievements();
        playGames()->showPlayGames();
        playGames()->reportScore("board_x", 1);
        playGames()->logOut();
        // kListener is a full class path, so the host can still speak while the package points
        // elsewhere. Its answer finds no request, as both were already answered with false.
        hostSignsIn(true);
        mHarness.step();
        EXPECT_EQ(heard.size(), 2u) << "nothing was left pending";
    }
    JavaHostClasses::SetPackage("");
    // None of the calls in either pass reached a Java method.
    EXPECT_TRUE(JavaHost::Calls().empty());
}

TEST_F(GamesServiceBridgeTest, WithoutAVmNothingIsSupportedAndTheViewIsOnlyLogged) {
    // Kept here and handed back near the end. The checks between are EXPECTs, so a failure does
    // not skip the restore.
    JavaVM* vm = JniEnvironment::GetJavaVM();
    JniEnvironment::SetJavaVM(nullptr);
    EXPECT_FALSE(PlayGamesManager::IsSupported());
    EXPECT_FALSE(GameCenterManager::IsSupported());
    {
        LogCapture log;
        playGames()->showPlayGames();
        EXPECT_TRUE(log.contains("PlayGamesManager::showPlayGames"));
    }
    // The view counts as shown although it was only logged.
    EXPECT_EQ(PlayGamesManager::GetShowCount(), 1);
    std::vector<bool> heard;
    playGames()->logIn([&](bool ok) { heard.push_back(ok); });
    // As with an unreachable host, the answer is false and comes within the call.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(playGames()->isFullyAuthenticated());
    playGames()->reportAchievementProgress("svc_tiles", 0.5f);
    EXPECT_EQ(PlayGamesManager::GetReportedProgress().size(), 1u) << "recorded without a VM too";
    JniEnvironment::SetJavaVM(vm);
    // Support follows the VM at the moment of asking, so it is back without a new instance.
    EXPECT_TRUE(PlayGamesManager::IsSupported());
    EXPECT_TRUE(JavaHost::Calls().empty());
}

TEST_F(GamesServiceBridgeTest, TheOtherPlatformsServiceIsInert) {
    GameCenterManager* gameCenter = GameCenterManager::GetInstance();
    int calls = 0;
    // The three callbacks share one counter, so a single call from either sign-in or from the full
    // authentication would show.
    gameCenter->silentLogIn([&](bool) { ++calls; });
    gameCenter->logInWithUI([&](bool) { ++calls; });
    gameCenter->addCallbackForFullAuthentication([&] { ++calls; });
    gameCenter->showGameCenter();
    gameCenter->showAchievements();
    gameCenter->reportScore("board_x", 1);
    gameCenter->reportScoreToDefaultLeaderboard(1);
    gameCenter->reportAchievementProgress("svc", 1.f);
    // A frame is run in case a callback was put off and not called directly.
    mHarness.step();
    EXPECT_EQ(calls, 0) << "its sign-ins never call back";
    EXPECT_FALSE(gameCenter->isFullyAuthenticated());
    EXPECT_FALSE(gameCenter->isPlayerLoggedIn());
    // With no player there is no id, alias or friend: the getters return empty values that callers
    // can use as they are.
    EXPECT_EQ(gameCenter->getPlayerID(), "");
    EXPECT_EQ(gameCenter->getPlayerAlias(), "");
    EXPECT_TRUE(gameCenter->getPlayerFriendsIDs().empty());
    // Its views and reports do not end up at the Java host either.
    EXPECT_TRUE(JavaHost::Calls().empty());
}

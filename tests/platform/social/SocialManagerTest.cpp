// The social manager's passes over our Java host layer's social network and games service, with the game
// server's step against the loopback game server: the combined status, the callbacks, the refusals, the
// answers that come too late and the sign-outs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/VRNEventManager.h"
#include "engine/base/Director.h"
#include "engine/base/JniEnvironment.h"
#include "engine/scene/Scene.h"
#include "harness/EventLog.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "harness/SocialServices.h"
#include "online/ServerClientFixture.h"
#include "platform/social/FacebookImplementationAndroid.h"
#include "platform/social/SocialManager.h"
#include "profile/Settings.h"

using engine::JniEnvironment;
using testsupport::JavaHost;
using testsupport::LogCapture;
using testsupport::SocialServices;

namespace {

// Class names in the slash form that JNI lookups take. The recorded calls carry only the short
// class name, as in the strings signIns() returns.
constexpr const char* kFacebook = "org/hostlayer/FacebookAppLifecycleListener";
constexpr const char* kPlayGames = "org/hostlayer/PlayGamesLifecycleListener";

/// The statuses one owner's callback heard.
struct Heard {
    // Kept as plain numbers so that they compare directly with the status table below. The length
    // shows how often the callback ran.
    std::vector<int> statuses;
};

// Every test starts with an idle manager and a host that answers without delay. A test registers
// callbacks with listen(), starts a pass, lets the host answer by script or by hand, and then
// reads the statuses that arrived.
class SocialManagerTest : public onlinetest::ServerClientTest {
protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        ASSERT_TRUE(JavaHost::Attach());
        FacebookImplementationAndroid::ResetSharedState();
        // The event bus may already exist. Only one created here is removed in TearDown, so a bus
        // owned by someone else survives.
        mOwnBus = !VRNEventManager::Manager();
        if (mOwnBus) VRNEventManager::Create();
        JavaHost::SetAnswer("facebook.delay", "0");
        JavaHost::SetAnswer("playgames.delay", "0");
        social();
    }
    void TearDown() override {
        // The manager goes first, which drops callbacks that still refer to a finished test's
        // locals without calling them. Host and event bus follow only once nothing uses them.
        SocialManager::Cleanup();
        // Replaces whatever scene the test left running, and the step lets the change take effect.
        mHarness.runScene(engine::Scene::create());
        mHarness.step();
        JavaHost::Detach();
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // on an empty list.
        EXPECT_TRUE(JavaHost::Warnings().empty()) << JavaHost::Warnings().front();
        if (mOwnBus) VRNEventManager::Cleanup();
        ServerClientTest::TearDown();
    }
    // Creates the manager when there is none and otherwise returns the existing one. A test that
    // wants to see the manager gone has to ask GetInstance() instead, because this call would
    // bring up a new one.
    static SocialManager* social() { return SocialManager::Create(); }
    static ServerDataManager* data() { return ServerDataManager::GetInstance(); }

    /// Registers a callback of `owner` that records into `heard`.
    static void listen(const void* owner, Heard& heard) {
        // Holds a reference to the record, which must live until the callback is delivered,
        // removed or dropped with the manager. A delivery uses the registration up, so a second
        // pass needs a second call.
        social()->addAuthenticationCallback(owner, [&heard](SocialStatus status) { heard.statuses.push_back(status); });
    }
    /// The host answers a sign-in: the social network's session report, or the games service's log-in.
    static void facebookAnswers(bool loggedIn) {
        // Enters through the same static method the host uses. Tests run at least one frame before
        // they look at the effect.
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kFacebook, "sessionStatusCallback", "(Z)V", {loggedIn}));
    }
    static void playGamesAnswers(bool signedIn) {
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kPlayGames, "loginCallback", "(Z)V", {signedIn}));
    }
    /// The sign-ins the host was asked for, in order.
    static std::vector<std::string> signIns() {
        // Keeps the silent and the visible sign-ins of both networks and leaves out other calls
        // such as logOut(), so an equality check also shows that nothing extra was asked for.
        std::vector<std::string> out;
        for (const std::string& call : JavaHost::Calls())
            if (call.find("silentLogin()") != std::string::npos || call.find("loginWithUI()") != std::string::npos)
                out.push_back(call);
        return out;
    }
    /// The game server signs the player in with a games-service id.
    bool serverSignIn() {
        signInPlayGames("g-me", "Gina");
        auto [seen, callback] = verdict();
        client()->onSocialFrameworkStatusChanged(callback);
        // The init-capture copies the structured binding, which C++17 does not let a lambda
        // capture by name.
        stepUntil([seen = seen] { return seen->calls > 0; });
        return seen->value;
    }

    bool mOwnBus = false;
};

TEST(SocialStatusTable, EachStateOfServerSocialAndSecondaryHasItsValue) {
    struct Case {
        bool server, social, secondary;
        int status;
    };
    // All eight combinations of the three flags. The last two rows share the value 6: a server
    // sign-in without a network counts the same as nothing at all.
    const Case cases[] = {{true, true, true, 0},    {true, true, false, 1},  {true, false, true, 2},
                          {false, true, true, 3},   {false, true, false, 4}, {false, false, true, 5},
                          {false, false, false, 6}, {true, false, false, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(SocialManager::StatusOf(c.server, c.social, c.secondary), c.status)
            << c.server << c.social << c.secondary;
}

TEST_F(SocialManagerTest, TheCurrentStatusReadsTheServerAndTheBridgesNow) {
    EXPECT_EQ(SocialManager::getCurrentSocialStatus(), kSocialStatusNoNetwork);
    ASSERT_TRUE(serverSignIn());
    EXPECT_EQ(SocialManager::getCurrentSocialStatus(), kSocialStatusServerAndSecondary);
    // Changes only the bridge's answer and runs no pass, which shows that the status is computed
    // on each call and not stored.
    SocialServices::SetFacebookSignedIn(true);
    EXPECT_EQ(SocialManager::getCurrentSocialStatus(), kSocialStatusAll);
    // The server stays signed in here, yet with both networks gone the status falls back to the
    // table's last row.
    SocialServices::SetPlayGamesSignedIn(false);
    SocialServices::SetFacebookSignedIn(false);
    EXPECT_EQ(SocialManager::getCurrentSocialStatus(), kSocialStatusNoNetwork) << "the server alone";
}

TEST_F(SocialManagerTest, SupportFollowsTheHostLayerAndChildProtection) {
    EXPECT_TRUE(SocialManager::IsFacebookSupported());
    EXPECT_TRUE(SocialManager::IsPlayGamesSupported());
    EXPECT_FALSE(SocialManager::IsGameCenterSupported());
    EXPECT_TRUE(SocialManager::IsAnySocialSupported());
    // Signed in before the mode changes, so the last two checks can tell support apart from an
    // existing log-in.
    SocialServices::SetPlayGamesSignedIn(true);
    Settings::GetInstance()->meCoppaMode = 2;
    EXPECT_FALSE(SocialManager::IsFacebookSupported());
    EXPECT_FALSE(SocialManager::IsPlayGamesSupported());
    EXPECT_FALSE(SocialManager::IsSecondarySocialSupported());
    EXPECT_FALSE(SocialManager::IsAnySocialSupported());
    EXPECT_TRUE(SocialManager::isPlayGamesAuthenticated()) << "the log-in is still reported";
    EXPECT_TRUE(SocialManager::isAnySocialFrameworkAuthenticated()) << "the games service is not asked for usable";
}

TEST_F(SocialManagerTest, WithEverythingSignedInThePassCallsEveryOwnerBeforeItReturns) {
    ASSERT_TRUE(serverSignIn());
    SocialServices::SetFacebookSignedIn(true);
    // Lets exchanges still under way from the sign-in finish, so the two counts below are a stable
    // baseline.
    settle();
    const size_t exchanges = mServer.receivedCount();
    const size_t asked = signIns().size();
    // Elements of one array have ordered addresses, which makes the delivery order predictable.
    int owners[2];
    Heard first, second;
    std::vector<std::string> order;
    // Registered as owner 1, owner 0, owner 1 and delivered as 0, 1a, 1b: owners are sorted by
    // address, and one owner's callbacks keep the order they were added in.
    social()->addAuthenticationCallback(&owners[1], [&](SocialStatus) { order.push_back("owner 1, a"); });
    social()->addAuthenticationCallback(&owners[0], [&](SocialStatus) { order.push_back("owner 0"); });
    social()->addAuthenticationCallback(&owners[1], [&](SocialStatus) { order.push_back("owner 1, b"); });
    listen(&first, first);
    listen(&second, second);
    // No frame runs between this call and the checks, so the callbacks must have been made inside
    // it.
    EXPECT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    EXPECT_EQ(first.statuses, std::vector<int>{0});
    EXPECT_EQ(second.statuses, std::vector<int>{0});
    EXPECT_EQ(order, (std::vector<std::string>{"owner 0", "owner 1, a", "owner 1, b"})) << "by address, then added";
    EXPECT_FALSE(social()->mbAuthenticationInProgress);
    EXPECT_EQ(signIns().size(), asked) << "no sign-in was needed";
    settle();
    EXPECT_EQ(mServer.receivedCount(), exchanges) << "nor the server";
    EXPECT_FALSE(social()->hasAuthenticationCallbacks(&first)) << "a delivery empties the map";
}

TEST_F(SocialManagerTest, TheSilentRoadSignsInBothNetworksThenTheServer) {
    JavaHost::SetAnswer("facebook.silent", "true");
    JavaHost::SetAnswer("facebook.id", "fb-1");
    JavaHost::SetAnswer("facebook.name", "Fay");
    JavaHost::SetAnswer("playgames.silent", "true");
    JavaHost::SetAnswer("playgames.id", "g-1");
    JavaHost::SetAnswer("playgames.name", "Gil");
    Heard heard;
    listen(this, heard);
    ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    // Both flags are set by the time the call returns, before a frame has handled any answer.
    EXPECT_TRUE(social()->mbFacebookLoginPending);
    EXPECT_TRUE(social()->mbSecondaryLoginPending);
    stepUntil([&] { return !heard.statuses.empty(); });
    EXPECT_EQ(heard.statuses, std::vector<int>{0});
    EXPECT_EQ(signIns(), (std::vector<std::string>{"FacebookAppLifecycleListener.silentLogin()",
                                                   "PlayGamesLifecycleListener.silentLogin()"}));
    // A single request shows that the server step waited for both networks; a start after the
    // first answer would have sent one id without the other.
    ASSERT_EQ(exchangesTo("/v1/user").size(), 1u);
    const std::string body = compactBody(exchangesTo("/v1/user")[0]);
    EXPECT_NE(body.find(R"("FacebookID":"fb-1","GoogleGamesID":"g-1")"), std::string::npos) << body;
}

TEST_F(SocialManagerTest, WithBothNetworksPendingTheServerStepWaitsForTheSecondAnswer) {
    // Runs once with each network answering first, since neither order may start the server step
    // early.
    for (bool facebookFirst : {true, false}) {
        SCOPED_TRACE(facebookFirst);
        JavaHost::SetAnswer("facebook.silent", "never");
        JavaHost::SetAnswer("playgames.silent", "never");
        data()->setUserID("u-stored");  // the server step has an id to sign in with
        // The first round leaves requests behind, so the second compares with its own starting
        // count and not with zero.
        const size_t before = mServer.receivedCount();
        Heard heard;
        listen(this, heard);
        ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
        if (facebookFirst)
            facebookAnswers(false);
        else
            playGamesAnswers(false);
        mHarness.step();
        // With the social network first its flag must now be false and the other true; in the
        // second round it is the other way round. Both checks express this through the loop
        // variable.
        EXPECT_NE(social()->mbFacebookLoginPending, facebookFirst);
        EXPECT_EQ(social()->mbSecondaryLoginPending, facebookFirst);
        // Gives a request sent too early the time to arrive, so that the unchanged count means
        // something.
        settle();
        EXPECT_EQ(mServer.receivedCount(), before) << "the other answer is still due";
        EXPECT_TRUE(heard.statuses.empty());
        if (facebookFirst)
            playGamesAnswers(false);
        else
            facebookAnswers(false);
        mHarness.step();
        // Both log-ins are over, but the pass stays open until the server has answered.
        EXPECT_TRUE(social()->mbAuthenticationInProgress) << "the server step runs";
        stepUntil([&] { return !heard.statuses.empty(); });
        EXPECT_EQ(heard.statuses, std::vector<int>{6}) << "the networks failed; the server alone";
        EXPECT_GT(mServer.receivedCount(), before);
        EXPECT_FALSE(social()->mbAuthenticationInProgress);
        // Otherwise the second round would begin with the server already signed in.
        client()->deauthenticate();
    }
}

TEST_F(SocialManagerTest, ASecondPassWhileOneRunsIsRefusedAndItsCallbackServedByTheFirst) {
    JavaHost::SetAnswer("facebook.silent", "never");
    JavaHost::SetAnswer("playgames.silent", "never");
    ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    Heard late;
    // Registered while the first pass is running. A refused start does not lose it, because
    // delivery goes to whoever is registered when the pass ends.
    listen(&late, late);
    // All three ways to start a pass share the one in-progress state, so each is refused and the
    // pending flags stay as they were.
    EXPECT_FALSE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    EXPECT_FALSE(social()->performFacebookServerAuthentication(false));
    EXPECT_FALSE(social()->performSecondarySocialServerAuthentication(false, kSecondarySocialPlayGames));
    // The two are the silent requests of the first pass, one for each network.
    EXPECT_EQ(signIns().size(), 2u) << "nothing more was started";
    EXPECT_TRUE(social()->mbFacebookLoginPending);
    EXPECT_TRUE(social()->mbSecondaryLoginPending);
    facebookAnswers(false);
    playGamesAnswers(false);
    mHarness.step();
    EXPECT_EQ(late.statuses, std::vector<int>{6}) << "no id at all: the server answers at once";
    EXPECT_FALSE(social()->mbAuthenticationInProgress);
}

TEST_F(SocialManagerTest, ChildProtectionStartsNoSignInAndGoesStraightToTheServer) {
    Settings::GetInstance()->meCoppaMode = 2;
    Heard heard;
    listen(this, heard);
    // Asks for both visible sign-ins, so the empty list below shows that neither kind is attempted
    // in this mode.
    EXPECT_TRUE(social()->performSocialServerAuthentication(false, false, kSecondarySocialAny));
    EXPECT_TRUE(signIns().empty());
    EXPECT_EQ(heard.statuses, std::vector<int>{6}) << "the server step had no id: over at once";

    // A stored server id signs in without any network; the pass ends with the server's answer.
    data()->setUserID("u-stored");
    // The first delivery used up the registration, so the same record has to be registered again.
    listen(this, heard);
    // Returns true although no network is asked: the pass has started and is now waiting for the
    // server.
    EXPECT_TRUE(social()->performFacebookServerAuthentication(false));
    EXPECT_TRUE(social()->mbAuthenticationInProgress);
    stepUntil([&] { return heard.statuses.size() == 2; });
    EXPECT_EQ(heard.statuses, (std::vector<int>{6, 6}));
    EXPECT_TRUE(signIns().empty());
    EXPECT_GT(mServer.receivedCount(), 0u);
}

TEST_F(SocialManagerTest, TheSecondaryPassSignsInOnlyTheServiceItNames) {
    struct Case {
        SecondarySocialType type;
        std::vector<std::string> asked;
    };
    const Case cases[] = {{kSecondarySocialPlayGames, {"PlayGamesLifecycleListener.loginWithUI()"}},
                          {kSecondarySocialAny, {"PlayGamesLifecycleListener.loginWithUI()"}},
                          {kSecondarySocialGameCenter, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each round compares the whole list of sign-ins, so the recorded calls have to start
        // afresh; the answers are set again after attaching.
        ASSERT_TRUE(JavaHost::Attach());
        JavaHost::SetAnswer("playgames.delay", "0");
        JavaHost::SetAnswer("playgames.ui", "false");
        Heard heard;
        listen(this, heard);
        // With false as the first argument the visible sign-in is asked for. A service that is not
        // available on this host asks for nothing, and the pass still ends with one callback.
        ASSERT_TRUE(social()->performSecondarySocialServerAuthentication(false, c.type));
        stepUntil([&] { return !heard.statuses.empty(); });
        EXPECT_EQ(signIns(), c.asked);
        EXPECT_EQ(heard.statuses, std::vector<int>{6});
    }
}

TEST_F(SocialManagerTest, TheSocialOnlyPassEndsWithoutTheServerAndAnswersFalse) {
    JavaHost::SetAnswer("facebook.silent", "never");
    JavaHost::SetAnswer("playgames.ui", "never");
    // With a stored id a server step would have something to send, so the zero requests checked
    // below show that the step was left out and not merely idle.
    data()->setUserID("u-stored");
    Heard heard;
    listen(this, heard);
    // The first flag selects the silent road for the social network and the second for the games
    // service, hence one silent and one visible request. The return value is false even though the
    // pass has started, so it does not tell a caller whether one is running.
    EXPECT_FALSE(social()->performSocialAuthentication(true, false, kSecondarySocialAny));
    EXPECT_TRUE(social()->mbAuthenticationInProgress);
    EXPECT_EQ(signIns(), (std::vector<std::string>{"FacebookAppLifecycleListener.silentLogin()",
                                                   "PlayGamesLifecycleListener.loginWithUI()"}));
    facebookAnswers(false);
    mHarness.step();
    EXPECT_TRUE(social()->mbSecondaryLoginPending) << "the games service's sign-in screen still runs";
    EXPECT_TRUE(heard.statuses.empty());
    playGamesAnswers(false);
    mHarness.step();
    // Delivered in the frame that handles the second answer, with no server step in between.
    EXPECT_EQ(heard.statuses, std::vector<int>{6});
    settle();
    EXPECT_EQ(mServer.receivedCount(), 0u);

    Settings::GetInstance()->meCoppaMode = 2;
    listen(this, heard);
    EXPECT_FALSE(social()->performSocialAuthentication(true, true, kSecondarySocialAny));
    EXPECT_FALSE(social()->mbAuthenticationInProgress) << "nothing to sign in: over at once";
    EXPECT_EQ(heard.statuses, (std::vector<int>{6, 6}));
}

TEST_F(SocialManagerTest, CallbacksRemovedMeanwhileAreSkippedAndThoseAddedWaitForTheNextPass) {
    Settings::GetInstance()->meCoppaMode = 2;  // every pass ends at once
    int owners[3];
    Heard gone, stays, added;
    listen(&owners[0], gone);
    listen(&owners[1], stays);
    social()->removeAuthenticationCallback(&owners[0]);
    // Owner 1's callback removes owner 2, still waiting in this delivery, and adds one for the next pass.
    social()->addAuthenticationCallback(&owners[1], [&](SocialStatus) {
        // Owner 2 has the higher address and is served after owner 1, so its entry has not been
        // delivered yet when it is removed here.
        social()->removeAuthenticationCallback(&owners[2]);
        // Registering during a delivery has to leave the running one untouched; this entry is
        // first served by the second pass.
        listen(&owners[0], added);
    });
    Heard removedInside;
    listen(&owners[2], removedInside);
    ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    EXPECT_TRUE(gone.statuses.empty());
    EXPECT_EQ(stays.statuses, std::vector<int>{6});
    EXPECT_TRUE(removedInside.statuses.empty());
    EXPECT_TRUE(added.statuses.empty());
    ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    EXPECT_EQ(added.statuses, std::vector<int>{6});
    EXPECT_EQ(stays.statuses, std::vector<int>{6}) << "its callbacks were used up";

    // A callback that ends the manager: the rest goes uncalled.
    Heard after;
    // Owner 0 is served first, so the manager is already destroyed when owner 1 would be next. The
    // delivery must not touch the manager's own members after that call.
    social()->addAuthenticationCallback(&owners[0], [](SocialStatus) { SocialManager::Cleanup(); });
    listen(&owners[1], after);
    ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    // Asks GetInstance(), since social() would create a new manager and hide the result.
    EXPECT_EQ(SocialManager::GetInstance(), nullptr);
    EXPECT_TRUE(after.statuses.empty());
}

TEST_F(SocialManagerTest, AnAnswerAfterCleanupOrANewInstanceDoesNothing) {
    JavaHost::SetAnswer("facebook.silent", "never");
    JavaHost::SetAnswer("playgames.silent", "never");
    Heard old;
    listen(&old, old);
    ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    // Both networks still owe an answer at this point, so their completions outlive the manager
    // that asked for them.
    SocialManager::Cleanup();
    EXPECT_EQ(SocialManager::GetInstance(), nullptr);
    Heard fresh;
    listen(&fresh, fresh);  // a new instance, idle
    // These answers belong to the destroyed manager's pass. Even as successes they must neither
    // reach the new instance's callback nor start a server step.
    facebookAnswers(true);
    playGamesAnswers(true);
    mHarness.step();
    settle();
    EXPECT_TRUE(old.statuses.empty()) << "destroyed uncalled";
    EXPECT_TRUE(fresh.statuses.empty());
    EXPECT_FALSE(social()->mbAuthenticationInProgress);
    EXPECT_EQ(mServer.receivedCount(), 0u);
}

TEST_F(SocialManagerTest, TheSocialNetworksOldSlotCalledAgainLeavesTheNextPassAlone) {
    JavaHost::SetAnswer("facebook.ui", "never");
    Heard heard;
    listen(this, heard);
    ASSERT_TRUE(social()->performFacebookServerAuthentication(false));
    // Reports a session, but the host has not yet been told to confirm a log-in and no id was
    // delivered, so the pass ends with status 6.
    facebookAnswers(true);
    mHarness.step();
    ASSERT_EQ(heard.statuses, std::vector<int>{6});
    // Signed in now; the next pass waits for the games service only, while the slot keeps the old completion.
    JavaHost::SetAnswer("facebook.loggedIn", "true");
    JavaHost::SetAnswer("facebook.authenticated", "true");
    JavaHost::SetAnswer("playgames.silent", "never");
    listen(this, heard);
    ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    // The social network already counts as signed in, so this pass leaves it out and waits for one
    // answer only.
    EXPECT_FALSE(social()->mbFacebookLoginPending);
    // Calls the completion left over from the first pass. If it counted for the current one, it
    // would end the wait for the games service.
    facebookAnswers(false);  // a later report of the host
    mHarness.step();
    EXPECT_TRUE(social()->mbAuthenticationInProgress);
    EXPECT_TRUE(social()->mbSecondaryLoginPending);
    EXPECT_EQ(heard.statuses.size(), 1u);
    playGamesAnswers(false);
    mHarness.step();
    stepUntil([&] { return heard.statuses.size() == 2; });
    // The second value is 4, the table row with the social network alone: the games service
    // refused and the server is not signed in.
    EXPECT_EQ(heard.statuses, (std::vector<int>{6, 4}));
}

TEST_F(SocialManagerTest, AHostThatCannotBeReachedStillEndsThePass) {
    ASSERT_TRUE(serverSignIn());
    // Makes both listener classes unreachable, so the requests fail inside the call that starts
    // the pass.
    JavaHost::SetAnswer("missing.FacebookAppLifecycleListener", "true");
    JavaHost::SetAnswer("missing.PlayGamesLifecycleListener", "true");
    Heard heard;
    listen(this, heard);
    ASSERT_TRUE(social()->performSocialServerAuthentication(true, true, kSecondarySocialAny));
    // Failed requests must clear their flags before the call returns, because no later answer will
    // come to do it.
    EXPECT_FALSE(social()->mbFacebookLoginPending);
    EXPECT_FALSE(social()->mbSecondaryLoginPending);
    stepUntil([&] { return !heard.statuses.empty(); });
    // Two failures within one pass could each try to finish it, so the count matters here more
    // than the value.
    EXPECT_EQ(heard.statuses.size(), 1u) << "one end only";
    EXPECT_FALSE(social()->mbAuthenticationInProgress);
}

TEST_F(SocialManagerTest, SigningOutOfTheGamesServiceSends311AndWithTheCloudSwitchesToTheDevice) {
    // Only storage 2 has to be switched on sign-out; with 1 the same steps run and the toggle
    // message must be missing.
    for (int storage : {1, 2}) {
        SCOPED_TRACE(storage);
        SocialServices::SetPlayGamesSignedIn(true);
        Settings::GetInstance()->meSelectedSaveStorage = storage;
        // Both recorders are created inside the loop and before the sign-out, so each round counts
        // only its own event and messages.
        EventLog heard({kVRNEventPlayGamesDeauthenticated});
        LogCapture log;
        social()->deauthenticatePlayGames();
        EXPECT_FALSE(SocialManager::isPlayGamesAuthenticated());
        EXPECT_EQ(heard.count(kVRNEventPlayGamesDeauthenticated), 1);
        EXPECT_EQ(log.count("Deauthenticated play games"), 1u);
        EXPECT_EQ(log.count("CloudSaveManager::toggleSaveSource"), storage == 2 ? 1u : 0u);
        mHarness.runScene(engine::Scene::create());  // the restart behind the clouds is not played out here
        mHarness.step();
    }
    // The settings object is shared, so the value from the last round is cleared.
    Settings::GetInstance()->meSelectedSaveStorage = 0;
}

TEST_F(SocialManagerTest, SigningOutOfTheSocialNetworkTellsTheServer) {
    // Delivers name and id without going through a sign-in pass; the server step below needs the
    // id.
    FacebookImplementationAndroid::OnFullyAuthenticated("Fay", "fb-7", {});
    SocialServices::SetFacebookSignedIn(true);
    auto [seen, callback] = verdict();
    client()->onSocialFrameworkStatusChanged(callback);
    stepUntil([seen = seen] { return seen->calls > 0; });
    // Without a signed-in client the later check for a signed-out one would pass for the wrong
    // reason.
    ASSERT_TRUE(client()->mbAuthenticated);
    LogCapture log;
    social()->deauthenticateFacebook();
    EXPECT_FALSE(SocialManager::isFacebookAuthenticated());
    // The social network was the only one signed in, so losing it ends the server session as well.
    EXPECT_FALSE(client()->mbAuthenticated) << "no network left: the client signed out";
    EXPECT_EQ(log.count("ServerManager::deauthenticate SUCCESSFULLY DEAUTHENTICATED"), 1u);
    // Kept in a named variable so that begin() and end() are taken from the same vector.
    const std::vector<std::string> calls = JavaHost::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "FacebookAppLifecycleListener.logOut()"), calls.end());
}

}  // namespace

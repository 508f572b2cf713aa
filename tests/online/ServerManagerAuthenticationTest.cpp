// The log-in to the game server on top of the social log-ins, against the loopback game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "harness/SocialServices.h"
#include "online/ServerClientFixture.h"

using onlinetest::ServerClientTest;
using onlinetest::withStatus;
using onlinetest::withText;
using testsupport::GameServerFault;
using testsupport::LogCapture;

namespace {

// Drives the client's log-in, update and sign-out through onSocialFrameworkStatusChanged and
// checks what reaches the loopback server, the Java host and the log. A test first sets the social
// sign-in, then passes a callback from verdict(), whose paired record counts the calls and keeps
// the answer. Where the answer needs the server, stepUntil runs the client until the callback has
// fired; settle() comes before the follow-up traffic is counted. The state under test is the
// client's flags together with the user id held by ServerDataManager. Exchange counts run on
// through a whole test, so later checks expect totals, not differences.
class ServerAuthenticationTest : public ServerClientTest {
protected:
    // The attribution bridge reports each accepted log-in to our Java host layer, which records it.
    void SetUp() override {
        ServerClientTest::SetUp();
        // A fatal failure here makes the framework skip the test body, so no test runs without the
        // Java host.
        ASSERT_TRUE(testsupport::JavaHost::Attach());
    }
    void TearDown() override {
        testsupport::JavaHost::Detach();
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(testsupport::JavaHost::Warnings().empty()) << testsupport::JavaHost::Warnings().front();
        ServerClientTest::TearDown();
    }
    static std::vector<std::string> attributionLogins() {
        std::vector<std::string> logins;
        // Searching backwards from position 0 can match only at the start, so this keeps the calls
        // that begin with the method name and drops other host calls.
        for (const std::string& call : testsupport::JavaHost::Calls())
            if (call.rfind("MATAppLifecycleListener.logServerLogin", 0) == 0) logins.push_back(call);
        return logins;
    }

    ServerDataManager* data() { return ServerDataManager::GetInstance(); }

    /// The online data cache's basic-data caching, seen on the wire: its own-quest refresh.
    size_t basicDataQueries() { return exchangesTo("/v1/quest/started-by-player").size(); }

    /// The host layer registers for push notifications and hands out `token`.
    static void registerPushToken(const std::string& token) {
        // The answer is set first, so the host already has the token to hand out when the
        // registration asks for it.
        testsupport::JavaHost::SetAnswer("notifications.token", token);
        SystemNotificationsManager::GetInstance()->registerForRemoteNotifications(nullptr);
    }

    /// Signs in through the games service and waits for the verdict.
    bool logIn() {
        signInPlayGames("g-me", "Gina");
        auto [seen, callback] = verdict();
        client()->onSocialFrameworkStatusChanged(callback);
        stepUntil([&] { return seen->calls > 0; });
        // False covers both a refused log-in and a callback that did not fire exactly once.
        return seen->calls == 1 && seen->value;
    }
};

}  // namespace

TEST_F(ServerAuthenticationTest, ASuccessfulLogInStoresTheIdCachesTheBasicDataAndReportsIt) {
    // The server already knows this games id, so the log-in must return the existing user's id and
    // not create a second user.
    const std::string known = mServer.addUser("", "", "g-me", "");
    registerPushToken("push-token");
    signInPlayGames("g-me", "Gina");
    // Opened before the log-in starts, so the check that the token is absent covers every line the
    // log-in writes.
    LogCapture log;
    auto [seen, callback] = verdict();
    client()->onSocialFrameworkStatusChanged(callback);
    // The call returns with the log-in still under way: the flag is up and the callback has not
    // fired. The verdict comes only while stepping.
    EXPECT_TRUE(client()->mbAuthenticating);
    EXPECT_EQ(seen->calls, 0);
    stepUntil([&] { return seen->calls > 0; });
    ASSERT_EQ(seen->calls, 1);
    EXPECT_TRUE(seen->value);
    EXPECT_TRUE(client()->mbAuthenticated);
    EXPECT_FALSE(client()->mbAuthenticating);
    EXPECT_EQ(data()->getUserID(), known);
    EXPECT_EQ(data()->getUserName(), "Gina");
    settle();
    EXPECT_EQ(basicDataQueries(), 1u);
    // The second argument is the Facebook id. It is empty here because only the games service is
    // signed in, hence the bare comma and space before the bracket.
    EXPECT_EQ(attributionLogins(), std::vector<std::string>{"MATAppLifecycleListener.logServerLogin(" + known + ", )"});
    EXPECT_TRUE(log.contains("ServerManager::authenticate SUCCESSFULLY AUTHENTICATED!"));
    EXPECT_FALSE(log.contains("push-token")) << "the token is never logged";

    const std::string body = compactBody(0);
    EXPECT_NE(body.find(R"("GoogleGamesID":"g-me","Name":"Gina")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("Device":{"OS":"AndroidGoogle","Token":"push-token"})"), std::string::npos) << body;
    EXPECT_EQ(body.find("UserID"), std::string::npos) << "a log-in names no server id: " << body;
}

TEST_F(ServerAuthenticationTest, TheFacebookIdGoesToTheServerAndTheAttributionReport) {
    testsupport::JavaHost::SetAnswer("facebook.loggedIn", "true");
    testsupport::JavaHost::SetAnswer("facebook.authenticated", "true");
    // The two host answers above and this report together make Facebook count as logged in, next
    // to the games service, so that both ids are available to one log-in.
    FacebookImplementationAndroid::OnFullyAuthenticated("Fay", "fb-7", {});
    signInPlayGames("g-7", "Gil");
    auto [seen, callback] = verdict();
    client()->onSocialFrameworkStatusChanged(callback);
    stepUntil([&] { return seen->calls > 0; });
    ASSERT_TRUE(seen->value);
    const std::vector<std::string> logins = attributionLogins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0], "MATAppLifecycleListener.logServerLogin(" + data()->getUserID() + ", fb-7)");
    // The games service's name wins over the social network's.
    EXPECT_EQ(data()->getUserName(), "Gil");
    // The body is compared as text, so the order of the fields matters too: FacebookID,
    // GoogleGamesID, then Name.
    EXPECT_NE(compactBody(0).find(R"({"UserData":{"FacebookID":"fb-7","GoogleGamesID":"g-7","Name":"Gil",)"),
              std::string::npos)
        << compactBody(0);
}

TEST_F(ServerAuthenticationTest, ChildProtectionSendsNoDevice) {
    registerPushToken("push-token");
    Settings::GetInstance()->meCoppaMode = 2;
    // Child protection also makes the social networks unusable: only a stored id can log in.
    signInPlayGames("g-me", "Gina");
    // With the stored id a request still goes out, which gives the checks below a body to inspect.
    // The games id must be missing from it even though that service is signed in.
    data()->setUserID("u-stored");
    auto [seen, callback] = verdict();
    client()->onSocialFrameworkStatusChanged(callback);
    stepUntil([&] { return seen->calls > 0; });
    ASSERT_EQ(mServer.receivedCount(), 1u);
    const std::string body = compactBody(0);
    EXPECT_EQ(body.find("Device"), std::string::npos) << body;
    EXPECT_EQ(body.find("push-token"), std::string::npos) << body;
    EXPECT_EQ(body.find("GoogleGamesID"), std::string::npos) << body;
}

TEST_F(ServerAuthenticationTest, ALogInThatCannotGoOutAnswersFalseAtOnce) {
    const struct {
        const char* what;
        bool signedIn;
        bool enabled;
    } cases[] = {
        {"nothing logged in and no stored id", false, true},
        {"the server switched off", true, false},
    };
    // The order of the cases matters: the sign-in made for the second one would still be in force
    // for a case that needs nobody signed in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.signedIn) signInPlayGames("g-me", "Gina");
        client()->mbServerEnabled = c.enabled;
        auto [seen, callback] = verdict();
        client()->onSocialFrameworkStatusChanged(callback);
        // No stepping comes before this check: with nothing to send, the callback fires inside the
        // call itself.
        EXPECT_EQ(seen->calls, 1);
        EXPECT_FALSE(seen->value);
        EXPECT_FALSE(client()->mbAuthenticating);
        EXPECT_FALSE(client()->mbAuthenticated);
        // Gives a request that was only delayed the chance to show up before the count is taken.
        settle();
        EXPECT_EQ(mServer.receivedCount(), 0u);
    }
}

TEST_F(ServerAuthenticationTest, AFailedLogInLeavesThePlayerSignedOutWithoutAnId) {
    const struct {
        const char* what;
        GameServerFault fault;
    } cases[] = {
        {"status 503", withStatus(503)},
        {"code 500", withText(R"({"code": 500})")},
        {"code 200 without UserData", withText(R"({"code": 200})")},
        {"code 200 with UserData null", withText(R"({"code": 200, "UserData": null})")},
        {"code 200 with an empty UserID", withText(R"({"code": 200, "UserData": {"UserID": ""}})")},
    };
    // The first case fails by HTTP status; the others answer with JSON whose code or UserData
    // makes it useless. Even code 200 is a failure unless it brings a non-empty UserID. Each pass
    // ends signed out, so the next one goes through a full log-in again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mServer.setFault("/v1/user", c.fault);
        // A stale id is planted so that the check for an empty id proves the failure cleared it.
        data()->setUserID("u-old");
        LogCapture log;
        EXPECT_FALSE(logIn());
        EXPECT_FALSE(client()->mbAuthenticated);
        EXPECT_FALSE(client()->mbAuthenticating);
        EXPECT_EQ(data()->getUserID(), "");
        settle();
        // The quest refresh and the attribution report follow only a successful log-in. Both
        // counts run on over all the cases, so 0 here also covers the earlier passes.
        EXPECT_EQ(basicDataQueries(), 0u);
        EXPECT_TRUE(attributionLogins().empty());
        EXPECT_TRUE(
            log.contains("ServerManager::authenticate FAILED TO AUTHENTICATE (queryCreateUserOrGetExisting ERROR)"));
    }
}

TEST_F(ServerAuthenticationTest, SignedInAStatusChangeSendsTheUserUpdateAndAFailureKeepsTheSignIn) {
    ASSERT_TRUE(logIn());
    settle();
    const std::string id = data()->getUserID();
    // Taken after settling, so this count is also the index of the next exchange: with 4 received,
    // numbered 0 to 3, the next is number 4. The update matching it below is therefore the first
    // thing sent, ahead of the data refresh.
    const size_t before = mServer.receivedCount();
    auto [updated, updatedCallback] = verdict();
    client()->onSocialFrameworkStatusChanged(updatedCallback);
    stepUntil([&] { return updated->calls > 0; });
    EXPECT_TRUE(updated->value);
    settle();
    // One refresh came from the log-in and one from the update.
    EXPECT_EQ(basicDataQueries(), 2u);
    ASSERT_EQ(exchangesTo("/v1/user").size(), 2u);
    const size_t update = exchangesTo("/v1/user")[1];
    EXPECT_EQ(update, before);
    // Unlike a log-in, an update names the player: the body has to begin with the server id.
    EXPECT_EQ(compactBody(update).rfind(R"({"UserData":{"UserID":")" + id + R"(","GoogleGamesID":"g-me")", 0), 0u)
        << compactBody(update);

    mServer.setFault("/v1/user", withStatus(503));
    auto [failed, failedCallback] = verdict();
    client()->onSocialFrameworkStatusChanged(failedCallback);
    stepUntil([&] { return failed->calls > 0; });
    EXPECT_EQ(failed->calls, 1);
    EXPECT_FALSE(failed->value);
    // A failed update differs from a failed log-in: the sign-in and the id stay, and the refresh
    // count remains at 2 because only a successful update asks for the data again.
    EXPECT_TRUE(client()->mbAuthenticated);
    EXPECT_EQ(data()->getUserID(), id);
    settle();
    EXPECT_EQ(basicDataQueries(), 2u);
}

TEST_F(ServerAuthenticationTest, SignedInWithNoNetworkLoggedInSignsOut) {
    ASSERT_TRUE(logIn());
    settle();
    // The log-in's own queries must be in before this count; one arriving later would look like
    // traffic caused by the sign-out.
    const size_t before = mServer.receivedCount();
    testsupport::SocialServices::SetPlayGamesSignedIn(false);
    LogCapture log;
    auto [seen, callback] = verdict();
    client()->onSocialFrameworkStatusChanged(callback);
    // Signing out needs no server, so the callback hears false within the call.
    EXPECT_EQ(seen->calls, 1);
    EXPECT_FALSE(seen->value);
    EXPECT_FALSE(client()->mbAuthenticated);
    EXPECT_EQ(data()->getUserID(), "");
    EXPECT_EQ(log.count("ServerManager::deauthenticate SUCCESSFULLY DEAUTHENTICATED"), 1u);
    settle();
    EXPECT_EQ(mServer.receivedCount(), before) << "nothing went out after the log-in's own queries";
    // Signed out already: nothing more happens.
    client()->deauthenticate();
    // The shorter text would also match a differently worded sign-out line, so a count still at 1
    // shows that the second call logged nothing of the kind.
    EXPECT_EQ(log.count("DEAUTHENTICATED"), 1u);
}

TEST_F(ServerAuthenticationTest, OfTwoChangesDuringALogInTheEarlierHearsFalseTheLaterGoesThroughTheUpdate) {
    signInPlayGames("g-me", "Gina");
    auto [first, firstCallback] = verdict();
    auto [second, secondCallback] = verdict();
    auto [third, thirdCallback] = verdict();
    // Only one change can wait at a time. The first call starts the log-in, the second takes the
    // waiting place, and the third pushes the second out, which hears false at once. When the
    // log-in succeeds the first hears true, and the third then goes out as an update.
    client()->onSocialFrameworkStatusChanged(firstCallback);
    client()->onSocialFrameworkStatusChanged(secondCallback);
    EXPECT_EQ(second->calls, 0) << "a change waits for the log-in";
    EXPECT_TRUE(client()->mbStatusChangePending);
    client()->onSocialFrameworkStatusChanged(thirdCallback);
    EXPECT_EQ(second->calls, 1) << "replaced, it is told at once";
    EXPECT_FALSE(second->value);
    stepUntil([&] { return third->calls > 0; });
    EXPECT_EQ(first->calls, 1);
    EXPECT_TRUE(first->value);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(third->calls, 1);
    EXPECT_TRUE(third->value);
    EXPECT_FALSE(client()->mbStatusChangePending);
    const std::vector<size_t> users = exchangesTo("/v1/user");
    ASSERT_EQ(users.size(), 2u) << "the log-in, then the update for the waiting change";
    // The waiting change was made before any id existed, yet its update carries the one the log-in
    // brought back, so the body is built when it is sent.
    EXPECT_NE(compactBody(users[1]).find(R"("UserID":")" + data()->getUserID() + "\""), std::string::npos);

    // A later change replaces nothing that still waits.
    auto [fourth, fourthCallback] = verdict();
    client()->onSocialFrameworkStatusChanged(fourthCallback);
    stepUntil([&] { return fourth->calls > 0; });
    EXPECT_TRUE(fourth->value);
    // The third callback was let go once it had its answer, so a new change must not call it
    // again.
    EXPECT_EQ(third->calls, 1);
}

TEST_F(ServerAuthenticationTest, AChangeWaitingOnAFailedLogInWaitsForTheNextSuccessfulOne) {
    mServer.setFault("/v1/user", withStatus(503));
    signInPlayGames("g-me", "Gina");
    auto [first, firstCallback] = verdict();
    auto [waiting, waitingCallback] = verdict();
    client()->onSocialFrameworkStatusChanged(firstCallback);
    // Arrives while the log-in is still running, so it is parked.
    client()->onSocialFrameworkStatusChanged(waitingCallback);
    stepUntil([&] { return first->calls > 0; });
    EXPECT_FALSE(first->value);
    settle();
    // The failure answers only the change that started the log-in. The parked one is neither
    // refused nor sent, and keeps its place.
    EXPECT_EQ(waiting->calls, 0);
    EXPECT_TRUE(client()->mbStatusChangePending);

    mServer.clearFaults();
    auto [retry, retryCallback] = verdict();
    // No log-in is running now, so this change starts a new one and does not take the waiting
    // place; had it done so, the parked callback would have heard false. Success then releases the
    // parked change as an update.
    client()->onSocialFrameworkStatusChanged(retryCallback);
    stepUntil([&] { return waiting->calls > 0; });
    // Stepping stopped on the parked callback, so the retry must have had its answer by then.
    EXPECT_TRUE(retry->value);
    EXPECT_EQ(waiting->calls, 1);
    EXPECT_TRUE(waiting->value);
}

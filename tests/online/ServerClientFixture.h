#pragma once
// The REST client against the loopback game server: a director whose frames deliver the engine
// client's replies, the server on a free port set as the client's address, and the social networks
// signed out. Everything the tests change process-wide is put back in TearDown.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/helpers/JSONHelper.h"
#include "engine/base/JniEnvironment.h"
#include "engine/net/HttpClient.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "harness/LoopbackGameServer.h"
#include "harness/SocialServices.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "online/ServerResponseData.h"
#include "platform/games/PlayGamesImplementationAndroid.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "platform/social/FacebookImplementationAndroid.h"
#include "platform/social/FacebookManager.h"
#include "platform/social/SocialManager.h"
#include "profile/Settings.h"

namespace onlinetest {

inline testsupport::GameServerFault withStatus(int status) {
    testsupport::GameServerFault fault;
    fault.status = status;
    return fault;
}

/// The body sent instead of the usual one.
inline testsupport::GameServerFault withText(const char* text) {
    testsupport::GameServerFault fault;
    fault.bodyText = text;
    return fault;
}

/// What one query's callback saw.
struct Answer {
    int calls = 0;
    bool replied = false;
    int32_t code = -1;
    std::string userId;  ///< "UserID" inside "UserData"
    int64_t timestamp = 0;
    size_t presents = 0;
    size_t friends = 0;
    std::string questId;
};

/// What one authentication callback saw.
struct Verdict {
    int calls = 0;
    bool value = false;
};

class ServerClientTest : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    void SetUp() override {
        ASSERT_TRUE(mServer.isListening());
        mSavedAddress = ServerManager::GetServerAddress();
        ASSERT_TRUE(ServerManager::SetServerAddress(mServer.baseUrl()));
        const FacebookManager* facebook = FacebookManager::GetInstance();
        mSavedFacebookPlayer = {facebook->getUserName(), facebook->getUserID(), facebook->getUserFriendsIDs()};
        const PlayGamesManager* playGames = PlayGamesManager::GetInstance();
        mSavedPlayGamesPlayer = {playGames->getUserName(), playGames->getUserID(), playGames->getPlayerFriendsIDs()};
        clearSocialIds();
        mOwnNotifications = !SystemNotificationsManager::GetInstance();
        SystemNotificationsManager::Create();
        mOwnSettings = !Settings::GetInstance();
        mSavedCoppa = Settings::Create()->meCoppaMode;
        Settings::GetInstance()->meCoppaMode = 0;
    }

    void TearDown() override {
        ServerManager::Cleanup();
        ServerDataManager::Cleanup();
        if (mOwnSettings)
            Settings::Cleanup();
        else
            Settings::GetInstance()->meCoppaMode = mSavedCoppa;
        if (mOwnNotifications) SystemNotificationsManager::Cleanup();
        FacebookImplementationAndroid::OnFullyAuthenticated(mSavedFacebookPlayer.name, mSavedFacebookPlayer.id,
                                                            mSavedFacebookPlayer.friends);
        PlayGamesImplementationAndroid::getInstance()->setUserData(mSavedPlayGamesPlayer.name, mSavedPlayGamesPlayer.id,
                                                                   mSavedPlayGamesPlayer.friends);
        ServerManager::SetServerAddress(mSavedAddress);
    }

    static void clearSocialIds() {
        FacebookImplementationAndroid::OnFullyAuthenticated("", "", {});
        PlayGamesImplementationAndroid::getInstance()->setUserData("", "", {});
    }

    /// The player as the games service's host delivers him, signed in and fully authenticated; the Java host
    /// layer is attached for the rest of the test when it is not yet.
    void signInPlayGames(const std::string& id, const std::string& name) {
        mSocial.SetSupported(true);
        setPlayGamesPlayer(id, name, PlayGamesManager::GetInstance()->getPlayerFriendsIDs());
        testsupport::SocialServices::SetPlayGamesSignedIn(true);
        mHarness.step();  // the host's answers, which hand the bridge the same player
    }
    /// Without the Java host layer no social network is supported.
    void setSocialSupported(bool supported) { mSocial.SetSupported(supported); }

    static void setPlayGamesPlayer(const std::string& id, const std::string& name,
                                   const std::vector<std::string>& friends) {
        PlayGamesImplementationAndroid::getInstance()->setUserData(name, id, friends);
    }

    static void setPlayGamesFriends(const std::vector<std::string>& friends) {
        const PlayGamesManager* playGames = PlayGamesManager::GetInstance();
        setPlayGamesPlayer(playGames->getUserID(), playGames->getUserName(), friends);
    }

    static ServerManager* client() { return ServerManager::GetInstance(); }

    /// A callback that records into the returned answer.
    static std::pair<std::shared_ptr<Answer>, ServerManager::ResponseCallback> recorder() {
        auto answer = std::make_shared<Answer>();
        return {answer, [answer](ServerResponseData* reply) {
                    ++answer->calls;
                    answer->replied = reply != nullptr;
                    if (!reply) return;
                    answer->code = reply->code;
                    if (reply->UserData) answer->userId = reply->UserData->UserID;
                    answer->timestamp = reply->timestamp;
                    if (reply->Presents) answer->presents = reply->Presents->size();
                    if (reply->Friends) answer->friends = reply->Friends->Friends.size();
                    answer->questId = reply->QuestID;
                }};
    }

    static std::pair<std::shared_ptr<Verdict>, ServerManager::AuthenticationCallback> verdict() {
        auto seen = std::make_shared<Verdict>();
        return {seen, [seen](bool value) {
                    ++seen->calls;
                    seen->value = value;
                }};
    }

    /// Steps frames (real time passing between them) until `done` or ten seconds of wall time.
    void stepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = Clock::now() + limit;
        while (!done() && Clock::now() < deadline) {
            mHarness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// Sends one query with a recording callback and steps frames until it is answered.
    std::shared_ptr<Answer> answerTo(const std::function<void(const ServerManager::ResponseCallback&)>& query) {
        auto [answer, callback] = recorder();
        query(callback);
        stepUntil([answer = answer] { return answer->calls > 0; });
        return answer;
    }
    std::shared_ptr<Answer> ping() {
        return answerTo(
            [](const ServerManager::ResponseCallback& callback) { client()->queryGetServerTime(callback); });
    }

    /// Until every request sent has finished on the worker, then the frame that delivers it.
    void settle() {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (engine::HttpClient::hasInstance() &&
               engine::HttpClient::getInstance()->getUnfinishedRequestCount() > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mHarness.step();
        mHarness.step();
    }

    /// The indices of the exchanges whose target is `path`, in arrival order.
    std::vector<size_t> exchangesTo(const std::string& path) const {
        std::vector<size_t> out;
        const auto received = mServer.received();
        for (size_t i = 0; i < received.size(); ++i)
            if (received[i].target == path) out.push_back(i);
        return out;
    }

    /// The body of the i-th exchange, re-written compact (member order kept).
    std::string compactBody(size_t i) const {
        const auto received = mServer.received();
        if (i >= received.size()) return "<no exchange " + std::to_string(i) + ">";
        rapidjson::Document document;
        if (!JSONHelper::ParseDocument(document, received[i].body, "request")) return "<not JSON>";
        return JSONHelper::stringify(document);
    }

    testsupport::EngineHarness mHarness;
    testsupport::LoopbackGameServer mServer;

private:
    std::string mSavedAddress;
    testsupport::SocialServices mSocial{false};
    struct Player {
        std::string name;
        std::string id;
        std::vector<std::string> friends;
    };
    Player mSavedFacebookPlayer;
    Player mSavedPlayGamesPlayer;
    bool mOwnNotifications = false;
    bool mOwnSettings = false;
    int32_t mSavedCoppa = 0;
};

}  // namespace onlinetest

#pragma once
// The online data cache against the loopback game server: the REST client's fixture, a bus, a wall
// clock the test moves and no cache document left over. The cache itself is made by the first
// cache() (as the game makes it) and destroyed in TearDown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "online/ServerClientFixture.h"
#include "online/ServerDataManager.h"
#include "profile/CloudSaveManager.h"
#include "tests/core/TimeTestSupport.h"

namespace onlinetest {

/// The cache's announcements as the bus delivers them: kind, success flag and debug name.
class Announcements : public VRNEventListener {
public:
    struct Heard {
        VRNEventType type;
        bool success;
        std::string name;
    };

    Announcements() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        const auto* flag = event->GetDataAs<VRNEventData<bool>>();
        mvHeard.push_back({event->GetType(), flag && flag->value, event->GetName()});
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type :
             {kVRNEventFriendsListRefreshed, kVRNEventLeaderboardsRefreshed, kVRNEventFriendsRoyalQuestsRefreshed,
              kVRNEventUserRoyalQuestRefreshed, kVRNEventPresentsRefreshed, kVRNEventServerTimeRefreshed})
            registerListener(this, type);
    }
    /// What was heard so far, emptied.
    std::vector<std::pair<VRNEventType, bool>> take() {
        std::vector<std::pair<VRNEventType, bool>> out;
        for (const Heard& heard : mvHeard) out.emplace_back(heard.type, heard.success);
        mvHeard.clear();
        return out;
    }
    std::vector<Heard> mvHeard;
};

using Heard = std::vector<std::pair<VRNEventType, bool>>;

/// What a bool callback saw.
struct Flags {
    std::vector<bool> values;
};

class ServerDataTest : public ServerClientTest {
protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        mOwnBus = !VRNEventManager::Manager();
        VRNEventManager::Create();
        mClock.install();
        mSavedDelays = {Config::miServerDataRefreshDelay, Config::miServerDataRefreshFriendsListDelay,
                        Config::miServerDataRefreshKingdomDataDelay, Config::miServerQueriesQueueRefreshDelay};
        store()->removeCache(ServerDataManager::kDocumentName, true);
        mpHeard = std::make_unique<Announcements>();
    }

    void TearDown() override {
        ServerClientTest::TearDown();
        mpHeard.reset();
        store()->removeCache(ServerDataManager::kDocumentName, true);
        Config::miServerDataRefreshDelay = mSavedDelays[0];
        Config::miServerDataRefreshFriendsListDelay = mSavedDelays[1];
        Config::miServerDataRefreshKingdomDataDelay = mSavedDelays[2];
        Config::miServerQueriesQueueRefreshDelay = mSavedDelays[3];
        TimeManager::SetWallClock({});
        if (mOwnBus) VRNEventManager::Cleanup();
    }

    static ServerDataManager* cache() { return ServerDataManager::GetInstance(); }
    static CloudSaveManager* store() { return CloudSaveManager::GetInstance(); }
    /// The cache as after a restart: destroyed, then made again (loading its document).
    static ServerDataManager* restart() {
        ServerDataManager::Cleanup();
        return cache();
    }

    /// A callback that records into the returned flags.
    static std::pair<std::shared_ptr<Flags>, ServerDataManager::Callback> flags() {
        auto seen = std::make_shared<Flags>();
        return {seen, [seen](bool value) { seen->values.push_back(value); }};
    }

    /// Settles until no new request follows the replies delivered (chained refreshes included).
    void quiet() {
        for (int round = 0; round < 8; ++round) {
            const size_t before = mServer.receivedCount();
            settle();
            if (mServer.receivedCount() == before &&
                (!engine::HttpClient::hasInstance() ||
                 engine::HttpClient::getInstance()->getUnfinishedRequestCount() == 0))
                return;
        }
    }

    /// The paths of the exchanges from `from` on, in arrival order.
    std::vector<std::string> targets(size_t from = 0) const {
        std::vector<std::string> out;
        const auto received = mServer.received();
        for (size_t i = from; i < received.size(); ++i) out.push_back(received[i].target);
        return out;
    }

    /// The queue document as the store holds it.
    static std::string document() { return store()->readCache(ServerDataManager::kDocumentName); }

    timetest::FakeClock mClock;
    std::unique_ptr<Announcements> mpHeard;

private:
    bool mOwnBus = false;
    std::vector<int> mSavedDelays;
};

}  // namespace onlinetest

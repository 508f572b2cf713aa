#pragma once
// The cache of online data. Until the online client is built it caches only what is put in it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/ServerKingdomData.h"

class ServerDataManager {
public:
    /// The cached friends' kingdom records (possibly empty); with true a rate-limited refresh is
    /// asked for first, which this build has no server for.
    const std::vector<ServerKingdomData>& getFriendsKingdomData(bool) const { return mvFriendsKingdomData; }

    /// The signed-in player's server id; empty while signed out.
    const std::string& getUserID() const { return msUserID; }
    void setUserID(const std::string& userId) { msUserID = userId; }
    /// The display name the social network gave at the last log-in or user update (maybe empty).
    const std::string& getUserName() const { return msUserName; }
    void setUserName(const std::string& name) { msUserName = name; }
    /// After a log-in or user update the server accepted: fetches the friends' ids and refreshes the
    /// own quest and the presents. Until those refreshes are built it only counts the calls that
    /// find the player signed in (`miBasicDataRequests`).
    void cacheBasicData(bool force);
    /// The last server time received, in seconds (0 before any). With true a rate-limited refresh
    /// is asked for first, which this build has no server for.
    uint64_t getServerTime(bool) const { return muServerTime; }
    /// Asks the server for its time (forced: past the refresh delay), then sends event 278 with the
    /// success flag and calls `callback` with it. Without a server the refresh fails.
    void refreshServerTime(bool force, std::function<void(bool)> callback);

    std::vector<ServerKingdomData> mvFriendsKingdomData;
    std::string msUserID;
    std::string msUserName;
    int miBasicDataRequests = 0;
    uint64_t muServerTime = 0;

    static ServerDataManager* Create();
    /// Null before Create.
    static ServerDataManager* GetInstance();
    static void Cleanup();

private:
    ServerDataManager() = default;
    static ServerDataManager* spInstance;
};

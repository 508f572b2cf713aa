#pragma once
// The cache of online data. Until the online client is built it caches only what is put in it.

#include <vector>

#include "online/ServerKingdomData.h"

class ServerDataManager {
public:
    /// The cached friends' kingdom records (possibly empty); with true a rate-limited refresh is
    /// asked for first, which this build has no server for.
    const std::vector<ServerKingdomData>& getFriendsKingdomData(bool) const { return mvFriendsKingdomData; }

    std::vector<ServerKingdomData> mvFriendsKingdomData;

    static ServerDataManager* Create();
    /// Null before Create.
    static ServerDataManager* GetInstance();
    static void Cleanup();

private:
    ServerDataManager() = default;
    static ServerDataManager* spInstance;
};

#pragma once
// The cache of online data. Until the online client is built it caches nothing.

class ServerDataManager {
public:
    static ServerDataManager* Create();
    /// Null before Create.
    static ServerDataManager* GetInstance();
    static void Cleanup();

private:
    ServerDataManager() = default;
    static ServerDataManager* spInstance;
};

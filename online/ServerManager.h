#pragma once
// The REST client of the game's server. Until the online client is built it holds no connection.

#include <functional>

class ServerManager {
public:
    static ServerManager* Create();
    /// Null before Create.
    static ServerManager* GetInstance();
    static void Cleanup();

    void onSocialFrameworkStatusChanged(const std::function<void(bool)>& completion);

private:
    ServerManager() = default;
    static ServerManager* spInstance;
};

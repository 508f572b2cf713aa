#include "online/ServerManager.h"

ServerManager* ServerManager::spInstance = nullptr;

ServerManager* ServerManager::Create() {
    if (!spInstance) spInstance = new ServerManager();
    return spInstance;
}

ServerManager* ServerManager::GetInstance() { return spInstance; }

void ServerManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

void ServerManager::onSocialFrameworkStatusChanged(const std::function<void(bool)>& completion) {
    if (completion) completion(false);
}

#include "online/ServerDataManager.h"

ServerDataManager* ServerDataManager::spInstance = nullptr;

ServerDataManager* ServerDataManager::Create() {
    if (!spInstance) spInstance = new ServerDataManager();
    return spInstance;
}

ServerDataManager* ServerDataManager::GetInstance() { return spInstance; }

void ServerDataManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

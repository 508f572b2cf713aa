#include "online/ServerDataManager.h"

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "online/ServerManager.h"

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

void ServerDataManager::refreshServerTime(bool, std::function<void(bool)> callback) {
    const bool success = false;
    sendEvent(
        new VRNEvent("VRNEventServerTimeRefreshed", kVRNEventServerTimeRefreshed, new VRNEventData<bool>(success)));
    if (callback) callback(success);
}

void ServerDataManager::cacheBasicData(bool) {
    if (!ServerManager::GetInstance()->mbAuthenticated) return;
    ++miBasicDataRequests;
}

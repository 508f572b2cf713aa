#include "notifications/PNManager.h"

#include "engine/scene/Node.h"

PNManager* PNManager::spInstance = nullptr;

PNManager* PNManager::Create() {
    if (!spInstance) spInstance = new PNManager();
    return spInstance;
}

void PNManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool PNManager::CloseCurrentNotification() {
    if (!mpCurrentNotification) return false;
    engine::Node* notification = mpCurrentNotification;
    mpCurrentNotification = nullptr;
    notification->removeFromParent();
    return true;
}

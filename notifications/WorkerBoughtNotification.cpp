#include "notifications/WorkerBoughtNotification.h"

#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"

WorkerBoughtNotification* WorkerBoughtNotification::Build(WorkerBoughtType kind, int workerId) {
    auto* notification = new WorkerBoughtNotification(kind, workerId);
    if (!notification->init()) {
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}

WorkerBoughtNotification* WorkerBoughtNotification::CreateForWorkerForHire(int workerId) {
    return Build(kWorkerBoughtFreeWorker, workerId);
}

WorkerBoughtNotification* WorkerBoughtNotification::createForPuzzlesChanged(int workerId, int /*group*/, int /*count*/,
                                                                            int /*change*/) {
    return Build(kWorkerBoughtTile, workerId);
}

WorkerBoughtNotification* WorkerBoughtNotification::createForResourcesChanged(int workerId, int /*resource*/,
                                                                              int /*count*/, int /*change*/) {
    return Build(kWorkerBoughtResource, workerId);
}

void WorkerBoughtNotification::OnPassing() {
    if (!mCallback) return;
    const Config* config = Config::GetInstance();
    const EntityDefinition* worker = config ? config->GetEntityDefinition(miWorkerID) : nullptr;
    engine::Sprite* picture =
        worker ? engine::Sprite::createWithSpriteFrameName(worker->msGraphicName + ".png") : nullptr;
    if (picture) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size size = director->getVisibleSize();
        picture->setPosition(director->getVisibleOrigin() + engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // Moved out first: the callback may outlive this notice's next frame.
    WorkerBoughtData::SpriteCallback callback = std::move(mCallback);
    callback(picture);
}

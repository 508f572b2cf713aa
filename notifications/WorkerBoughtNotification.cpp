#include "notifications/WorkerBoughtNotification.h"

#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"

void ShowWorkerBoughtNotification(const WorkerBoughtData& data) {
    if (!data.mCallback) return;
    const Config* config = Config::GetInstance();
    const EntityDefinition* worker = config ? config->GetEntityDefinition(data.maValues[0]) : nullptr;
    engine::Sprite* picture =
        worker ? engine::Sprite::createWithSpriteFrameName(worker->msGraphicName + ".png") : nullptr;
    if (picture) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size size = director->getVisibleSize();
        picture->setPosition(director->getVisibleOrigin() + engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    data.mCallback(picture);
}

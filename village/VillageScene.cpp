#include "village/VillageScene.h"

VillageScene* VillageScene::create(int32_t villageId) {
    auto* scene = new VillageScene();
    if (!scene->initWithVillage(villageId)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool VillageScene::initWithVillage(int32_t villageId) {
    if (!engine::Scene::init()) return false;
    miVillageID = villageId;
    // Registered with replay: the marks of bonuses that ran out while the village was away come back.
    if (TimeManager* time = TimeManager::getInstance()) {
        time->addCallback(
            this, [this](TimeManager::TimeEvent event, bool forced) { return onTimeEvent(event, forced); }, true);
    }
    return true;
}

VillageScene::~VillageScene() {
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
}

unsigned long long VillageScene::GetBuildingBonusTag(int32_t entityId, int32_t villageId) {
    uint32_t parameter = (static_cast<uint32_t>(entityId & 0xFFFF) << 16) | static_cast<uint32_t>(villageId & 0xFFFF);
    return makeTimeEventTag(kTimeEventBuildingBonus, parameter);
}

bool VillageScene::onTimeEvent(TimeManager::TimeEvent event, bool) {
    const uint32_t parameter = getEventParameter(event.tag);
    switch (getEventType(event.tag)) {
        case kTimeEventBuildingBonus:
            if (static_cast<int32_t>(parameter & 0xFFFFu) != (miVillageID & 0xFFFF)) return false;
            msBonusMarks.insert(static_cast<int32_t>(parameter >> 16));
            return true;
        default:
            // The ad rewards, bonus-time changes and taxes wait, finished, for the announcements
            // the village makes of them.
            return false;
    }
}

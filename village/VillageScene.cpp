#include "village/VillageScene.h"

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "menus/DebugMenu.h"
#include "village/VillageDefinition.h"

VillageScene* VillageScene::create(VillageDefinition* village, bool, SceneType from, const GameRuleset*) {
    if (!village) return nullptr;
    auto* scene = new VillageScene();
    scene->mpVillageDefinition = village;
    scene->meComingFrom = from;
    return engine::autoreleasedOrNull(scene, scene->initWithVillage(village->GetVillageID()));
}

VillageScene* VillageScene::create(int32_t villageId) {
    auto* scene = new VillageScene();
    return engine::autoreleasedOrNull(scene, scene->initWithVillage(villageId));
}

bool VillageScene::initWithVillage(int32_t villageId) {
    if (!SRScene::init()) return false;
    miVillageID = villageId;
    RegisterEvents();
    DebugMenu::getInstance()->attach(this);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(108, 150, 74, 255), win.width, win.height), -1);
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

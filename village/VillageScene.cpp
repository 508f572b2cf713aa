/*
 * Builds the village scene, ties it to the profile and the time manager, and takes the player out
 * of it again. Both create overloads go through initWithVillage, which stores the id and registers
 * the time callback; the overload with a definition then also updates the profile and adds the top
 * bar. Finished building bonuses arrive in onTimeEvent, which unpacks the parameter
 * GetBuildingBonusTag packed and fills msBonusMarks.
 */
#include "village/VillageScene.h"

#include "core/transitions/TransitionDeferredLoad.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "kingdom/KingdomScene.h"
#include "menus/DebugMenu.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"
#include "village/VillageDefinition.h"

VillageScene* VillageScene::create(VillageDefinition* village, bool, SceneType from, const GameRuleset*) {
    if (!village) return nullptr;
    auto* scene = new VillageScene();
    scene->mpVillageDefinition = village;
    scene->meComingFrom = from;
    // A failed init returns before the profile is touched, so the player's current village stays
    // as it was.
    if (!scene->initWithVillage(village->GetVillageID())) return engine::autoreleasedOrNull(scene, false);
    // The player is in this village now, and a village not started yet becomes active.
    if (Profile* profile = Profile::GetInstance()) {
        profile->SetCurrentVillage(village->GetVillageID());
        profile->PlayerOnKingdom = false;
        // Only state 0 is raised to 1; a village that is done, finished or endless keeps its state
        // on a new visit.
        if (profile->GetVillageState(village->GetVillageID()) == 0)
            profile->SetVillageState(village->GetVillageID(), 1);
    }
    scene->AddTopBar(kTopBarModeVillage, village);
    if (TopBar* bar = scene->GetTopBar()) bar->UpdateAllParts(false);
    return engine::autoreleasedOrNull(scene, true);
}

VillageScene* VillageScene::create(int32_t villageId) {
    // mpVillageDefinition stays null on this path, so Save and LeaveVillageAndGoToAnotherScene
    // skip the saving.
    auto* scene = new VillageScene();
    return engine::autoreleasedOrNull(scene, scene->initWithVillage(villageId));
}

bool VillageScene::initWithVillage(int32_t villageId) {
    if (!SRScene::init()) return false;
    // Set before the callback is added: a replayed event is compared with this id, and the initial
    // -1 would reject it.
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
    // The callback captured a raw this, so it must not outlive the scene.
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
}

unsigned long long VillageScene::GetBuildingBonusTag(int32_t entityId, int32_t villageId) {
    // Entity 5 in village 3 gives (5 << 16) | 3 = 327683; onTimeEvent gets 3 back from the low
    // half and 5 from the high half. Ids above 65535 lose their upper bits.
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

void VillageScene::LeaveVillageAndGoToAnotherScene(const std::function<engine::Node*()>& factory) {
    if (mNextSceneFactory || !factory) return;
    SetCanShowNotifications(false);
    RemoveAllPopups();
    stopAllActions();
    SetInputEnabled(false);
    // Stored before the factory runs, so a call made from inside it already stops at the guard
    // above.
    mNextSceneFactory = factory;
    if (auto* next = dynamic_cast<engine::Scene*>(factory())) engine::Director::getInstance()->replaceScene(next);
    if (mpVillageDefinition) mpVillageDefinition->Save();
}

void VillageScene::Save() {
    if (mpVillageDefinition) mpVillageDefinition->Save();
}

engine::Node* VillageScene::PrepareKingdomSceneForTransition() {
    const Profile* profile = Profile::GetInstance();
    const engine::Vec2 point = profile ? profile->CurrentVillagePosition : Profile::kDefaultVillagePosition;
    return TransitionCloudsZoomOut::create([]() -> engine::Node* { return KingdomScene::create(); }, point, 5.f);
}

#include "kingdom/KingdomScene.h"

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "menus/DebugMenu.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"

KingdomScene* KingdomScene::create() {
    auto* scene = new KingdomScene();
    return engine::autoreleasedOrNull(scene, scene->init());
}

bool KingdomScene::init() {
    if (!SRScene::init()) return false;
    RegisterEvents();
    DebugMenu::getInstance()->attach(this);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(72, 118, 150, 255), win.width, win.height), -1);
    if (Profile* profile = Profile::GetInstance()) profile->PlayerOnKingdom = true;
    AddTopBar(kTopBarModeKingdom, nullptr);
    if (TopBar* bar = GetTopBar()) bar->UpdateAllParts(false);
    return true;
}

void KingdomScene::LeaveKingdomAndGoToAnotherScene(const std::function<engine::Node*()>& builder) {
    if (mbLeaving || !builder) return;
    auto* next = dynamic_cast<engine::Scene*>(builder());
    if (!next) return;
    mbLeaving = true;
    engine::Director::getInstance()->replaceScene(next);
}

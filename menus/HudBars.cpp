#include "engine/base/Director.h"
#include "engine/scene/Layer.h"
#include "menus/TopBar.h"

TopBar* TopBar::spInstance = nullptr;

TopBar* TopBar::create(SRScene* scene, VillageDefinition* village, TopBarMode mode) {
    auto* bar = new TopBar();
    if (!bar->init(scene, village, mode)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

TopBar::~TopBar() {
    if (spInstance == this) spInstance = nullptr;
}

bool TopBar::init(SRScene*, VillageDefinition*, TopBarMode mode) {
    if (!engine::Node::init()) return false;
    meMode = mode;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(engine::Size(win.width, win.height));
    auto* strip = engine::LayerColor::create(engine::Color4B(74, 52, 30, 255), win.width, kHeight);
    strip->setPosition(0.f, win.height - kHeight);
    addChild(strip);
    spInstance = this;
    return true;
}

engine::Vec2 TopBar::StripPointWorldPosition(float fraction) const {
    const engine::Size& size = getContentSize();
    return convertToWorldSpace(engine::Vec2(size.width * fraction, size.height - kHeight / 2.f));
}

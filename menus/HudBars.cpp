/*
 * Builds the two bars that frame a scene and publishes the newest of each through a static
 * spInstance. Each create() allocates, runs init() and autoreleases, so the caller has to add the
 * bar to a parent to keep it. init() sets spInstance last, after the bar is complete, and the
 * destructor takes it back.
 */
#include "engine/base/Director.h"
#include "engine/scene/Layer.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"

TopBar* TopBar::spInstance = nullptr;
BottomMenuBar* BottomMenuBar::spInstance = nullptr;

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
    // A new scene's bar can be built before the old one is destroyed. The comparison keeps the old
    // bar from clearing a pointer that already names its successor.
    if (spInstance == this) spInstance = nullptr;
}

bool TopBar::init(SRScene*, VillageDefinition*, TopBarMode mode) {
    if (!engine::Node::init()) return false;
    meMode = mode;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(engine::Size(win.width, win.height));
    // On a board the bar has only its left side, above the panel, so the board and its bar stay clear.
    const float width = mode == kTopBarModeBoard ? GetLeftSideWidth() : win.width;
    auto* strip = engine::LayerColor::create(engine::Color4B(74, 52, 30, 255), width, kHeight);
    strip->setPosition(0.f, win.height - kHeight);
    addChild(strip);
    spInstance = this;
    return true;
}

engine::Vec2 TopBar::StripPointWorldPosition(float fraction) const {
    const engine::Size& size = getContentSize();
    // The fraction runs over the full window width, also on a board where the strip is narrower:
    // 0.5 gives the window's middle.
    return convertToWorldSpace(engine::Vec2(size.width * fraction, size.height - kHeight / 2.f));
}

BottomMenuBar* BottomMenuBar::create(SRScene*, VillageDefinition*, LandDefinition*, BottomMenuBarMode mode) {
    auto* bar = new BottomMenuBar();
    if (!bar->init(mode)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

BottomMenuBar::~BottomMenuBar() {
    if (spInstance == this) spInstance = nullptr;
}

bool BottomMenuBar::init(BottomMenuBarMode mode) {
    if (!engine::Node::init()) return false;
    meMode = mode;
    setContentSize(engine::Size(kWidth, kHeight));
    // On a board the buttons stand alone under the board; the strip would cover its bottom row.
    if (mode != kBottomMenuBarModeBoard)
        addChild(engine::LayerColor::create(engine::Color4B(74, 52, 30, 255), kWidth, kHeight));
    spInstance = this;
    return true;
}

#include "menus/BottomMenuBar.h"

#include "engine/scene/Layer.h"

BottomMenuBar* BottomMenuBar::spInstance = nullptr;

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
    addChild(engine::LayerColor::create(engine::Color4B(74, 52, 30, 255), kWidth, kHeight));
    spInstance = this;
    return true;
}

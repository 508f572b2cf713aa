#include "menus/BottomMenuBar.h"

#include "engine/base/Director.h"
#include "engine/scene/Layer.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"

BottomMenuBar* BottomMenuBar::spInstance = nullptr;

BottomMenuBar* BottomMenuBar::create(SRScene*, VillageDefinition*, LandDefinition* land, BottomMenuBarMode mode) {
    auto* bar = new BottomMenuBar();
    if (!bar->init(land, mode)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

BottomMenuBar::~BottomMenuBar() {
    if (spInstance == this) spInstance = nullptr;
}

bool BottomMenuBar::init(LandDefinition* land, BottomMenuBarMode mode) {
    if (!engine::Node::init()) return false;
    meMode = mode;
    mpLand = land;
    const float width = engine::Director::getInstance()->getWinSize().width;
    setContentSize(engine::Size(width, kHeight));
    AddButtonBlock(kButtonSize / 2.f);
    if (mode == kBottomMenuBarModeKingdom) mpCastleButton = AddButtonBlock(kButtonSize + 100.f);
    if (mode == kBottomMenuBarModeVillage)
        for (int shop = 0; shop < 4; ++shop) AddButtonBlock(ShopButtonX(shop));
    if (mode != kBottomMenuBarModeBoard) AddButtonBlock(width - kButtonSize / 2.f);
    RefreshButtonEnablity();
    spInstance = this;
    return true;
}

engine::Node* BottomMenuBar::AddButtonBlock(float x) {
    auto* block = engine::LayerColor::create(engine::Color4B(74, 52, 30, 255), kButtonSize, kButtonSize);
    block->setPosition(x - kButtonSize / 2.f, kButtonCentreY - kButtonSize / 2.f);
    addChild(block);
    return block;
}

void BottomMenuBar::RefreshButtonEnablity() {
    bool castle = false;
    if (LandSave* save = mpLand ? mpLand->GetLandSave() : nullptr) {
        save->Refresh();
        castle = !save->getCastleShopList().empty() && save->IsCastleShopEnabled();
    }
    mbCastleEnabled = castle;
    // A dimmed button is drawn at 100 of 255.
    if (mpCastleButton) mpCastleButton->setOpacity(castle ? 255 : 100);
}

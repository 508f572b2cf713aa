/*
 * Builds a panel from a bar turned upright and swaps the tool icon on top of it.
 */
#include "notifications/ToolNotification.h"

#include "engine/scene/Sprite.h"
#include "ui/SRScaleBar.h"

ToolNotification* ToolNotification::create() {
    auto* panel = new ToolNotification();
    if (!panel->Initialize()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool ToolNotification::Initialize() {
    if (!init()) return false;
    mpBackground = SRScaleBar::create("tool_popup_01.png", "tool_popup_02.png", "tool_popup_03.png", kHeight);
    if (mpBackground) {
        mpBackground->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The quarter turn swaps the sides: the bar's length of 113 becomes the panel's height and
        // its own height the width, with kWidth standing in when there is no bar.
        mpBackground->setRotation(90.f);
        mpBackground->setPosition(engine::Vec2(0.f, 0.f));
        addChild(mpBackground);
    }
    const float barHeight = mpBackground ? mpBackground->getContentSize().height : kWidth;
    setContentSize(engine::Size(barHeight, kHeight));
    return true;
}

void ToolNotification::SetTool(std::string frameName) {
    // An unknown frame leaves the panel without an icon, yet its name is still recorded.
    if (mpIcon) mpIcon->removeFromParentAndCleanup(true);
    mpIcon = engine::Sprite::createWithSpriteFrameName(frameName);
    msToolFrame = std::move(frameName);
    if (!mpIcon) return;
    mpIcon->setScale(kIconScale);
    mpIcon->setPosition(8.f, 8.f);
    addChild(mpIcon);
}

#include "notifications/ToolNotification.h"

#include "engine/scene/Sprite.h"

ToolNotification* ToolNotification::create() {
    auto* banner = new ToolNotification();
    if (!banner->init()) {
        delete banner;
        return nullptr;
    }
    banner->setContentSize(engine::Size(kWidth, kHeight));
    banner->autorelease();
    return banner;
}

void ToolNotification::SetTool(const std::string& frameName) {
    msToolFrame = frameName;
    if (mpIcon) mpIcon->removeFromParentAndCleanup(true);
    mpIcon = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!mpIcon) return;
    mpIcon->setScale(kIconScale);
    mpIcon->setPosition(8.f, 8.f);
    addChild(mpIcon);
}

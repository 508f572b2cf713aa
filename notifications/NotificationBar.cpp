#include "notifications/NotificationBar.h"

#include "engine/base/Director.h"
#include "engine/scene/Layer.h"

NotificationBar* NotificationBar::create(bool fromTop) {
    auto* bar = new NotificationBar();
    return engine::autoreleasedOrNull(bar, bar->init(fromTop));
}

bool NotificationBar::init(bool fromTop) {
    if (!Node::init()) return false;
    mbFromTop = fromTop;
    const float width = engine::Director::getInstance()->getWinSize().width;
    setContentSize(engine::Size(width, mfHeight));
    mpBackground = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), width, mfHeight);
    addChild(mpBackground, -1);
    setVisible(false);
    return true;
}

void NotificationBar::setHeight(float height) {
    if (height == mfHeight) return;
    mfHeight = height;
    setContentSize(engine::Size(getContentSize().width, height));
    if (mpBackground) mpBackground->setContentSize(getContentSize());
    if (mpContent) mpContent->setPosition(getContentSize().width * 0.5f, height * 0.5f);
}

void NotificationBar::setInteractiveContent(engine::Node* content) {
    if (content == mpContent) return;
    if (mpContent) mpContent->removeFromParent();
    mpContent = content;
    if (!content) return;
    content->removeFromParent();
    content->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(content);
}

void NotificationBar::show() {
    if (meState != kStateHidden) return;
    meState = kStateShown;
    setVisible(true);
    setPositionY(getPositionY() + (mbFromTop ? mfHeight : -mfHeight));
}

void NotificationBar::hide() {
    if (meState != kStateShown) return;
    meState = kStateHiding;
    setVisible(false);
    setPositionY(getPositionY() - (mbFromTop ? mfHeight : -mfHeight));
    meState = kStateHidden;
}

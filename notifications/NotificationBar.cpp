#include "notifications/NotificationBar.h"

#include "engine/base/Director.h"

NotificationBar* NotificationBar::create(bool fromTop) {
    auto* bar = new NotificationBar();
    return engine::autoreleasedOrNull(bar, bar->init(fromTop));
}

bool NotificationBar::init(bool fromTop) {
    if (!Node::init()) return false;
    mbFromTop = fromTop;
    setContentSize(engine::Size(engine::Director::getInstance()->getWinSize().width, 0.f));
    setVisible(false);
    return true;
}

void NotificationBar::setHeight(float height) { setContentSize(engine::Size(getContentSize().width, height)); }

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
}

void NotificationBar::hide() {
    if (meState != kStateShown) return;
    meState = kStateHiding;
    setVisible(false);
    meState = kStateHidden;
}

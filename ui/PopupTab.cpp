/*
 * Runs a tab that reports its mode number through a callback when touched, and shifts its icon
 * sideways to show whether it is active. Touches arrive through a listener that exists only while
 * input is enabled; beginning a touch inside the tab claims it, and its end plays a sound and runs
 * the callback.
 */
#include "ui/PopupTab.h"

#include "core/audio/AudioManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {
constexpr float kInactiveIconX = 0.32f;
constexpr float kActiveIconX = 0.4f;
}  // namespace

PopupTab* PopupTab::createWithSpriteFrameName(const std::string& frameName) {
    auto* tab = new PopupTab();
    if (tab->initWithSpriteFrameName(frameName)) {
        tab->autorelease();
        return tab;
    }
    delete tab;
    return nullptr;
}

PopupTab::~PopupTab() {
    // The listener's handlers point to this tab, so it is unregistered before the tab goes.
    if (mpTouchListener) {
        mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
        mpTouchListener = nullptr;
    }
    mCallback = nullptr;
}

void PopupTab::SetIcon(std::string frameName) {
    if (mpIcon) {
        removeChild(mpIcon, true);
        mpIcon = nullptr;
    }
    // Only frames an atlas lists: the cache's stand-in for a missing one is not an icon.
    if (!engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frameName)) return;
    mpIcon = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!mpIcon) return;
    const engine::Size& size = getContentSize();
    mpIcon->setPosition(kInactiveIconX * size.width, 0.5f * size.height);
    addChild(mpIcon);
}

void PopupTab::SetActive(bool active) {
    if (active == mbActive) return;
    mbActive = active;
    // On a tab 200 wide the icon moves between x = 64 and x = 80.
    if (mpIcon) mpIcon->setPositionX((active ? kActiveIconX : kInactiveIconX) * getContentSize().width);
}

void PopupTab::SetInputEnabled(bool enabled) {
    if (enabled == mbInputEnabled) return;
    mbInputEnabled = enabled;
    if (enabled) {
        if (mpTouchListener) return;
        mpTouchListener = engine::EventListenerTouchOneByOne::create();
        // This reference keeps the pointer valid until disabling or destruction releases it, once
        // in either case.
        mpTouchListener->retain();
        // Touches on the tab still reach other listeners.
        mpTouchListener->setSwallowTouches(false);
        mpTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        mpTouchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
            onTouchEnded(touch, event);
        };
        mEventDispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
        return;
    }
    if (mpTouchListener) {
        mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
        mpTouchListener = nullptr;
    }
}

bool PopupTab::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!getParent()) return false;
    // The bounding box is in the parent's space, so the point must be too.
    engine::Vec2 point = getParent()->convertTouchToNodeSpace(touch);
    return getBoundingBox().containsPoint(point);
}

void PopupTab::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!mCallback) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kSoundFirst, false, 0.f, 1.f);
    std::function<void(int)> callback = mCallback;  // the owner may rebuild its tabs from it
    callback(miMode);
}

/*
 * Turns the selected and unselected states of a menu item into a timed press. selected() zeroes
 * the count, reports the start and schedules update(); update() adds up frame times until the hold
 * is reached and raises mbLongPressActive; unselected() lowers the flag and stops the updates. The
 * tap callback is handed to the base class at init.
 */
#include "ui/SRLongPressMenuItemSprite.h"

#include <algorithm>

SRLongPressMenuItemSprite* SRLongPressMenuItemSprite::create(engine::Node* normal, engine::Node* selected,
                                                             const Callback& onPressStart, const Callback& onLongPress,
                                                             const Callback& onTap, float holdTime) {
    auto* item = new SRLongPressMenuItemSprite();
    if (item->init(normal, selected, onPressStart, onLongPress, onTap, holdTime)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

SRLongPressMenuItemSprite::~SRLongPressMenuItemSprite() = default;

bool SRLongPressMenuItemSprite::init(engine::Node* normal, engine::Node* selected, const Callback& onPressStart,
                                     const Callback& onLongPress, const Callback& onTap, float holdTime) {
    if (!initWithNormalSprite(normal, selected, nullptr, onTap)) return false;
    mOnPressStart = onPressStart;
    mOnLongPress = onLongPress;
    mfHoldTime = holdTime;
    return true;
}

void SRLongPressMenuItemSprite::selected() {
    MenuItemSprite::selected();
    mfElapsed = 0.f;
    mbLongPressActive = false;
    if (mOnPressStart) {
        Callback callback = mOnPressStart;  // it may replace itself
        callback(this);
    }
    scheduleUpdate();
}

void SRLongPressMenuItemSprite::update(float dt) {
    if (!isEnabled()) return;
    if (mbLongPressActive) {
        if (mOnLongPress) {
            Callback callback = mOnLongPress;
            callback(this);
        }
        return;
    }
    // The cap makes the exact float comparison below hold: with a hold of 0.5 and frames of 0.2
    // the count runs 0.2, 0.4, 0.5, so the flag rises on the third frame and the first long-press
    // call comes on the fourth.
    mfElapsed = std::min(mfElapsed + dt, mfHoldTime);
    if (mfElapsed == mfHoldTime) {
        mfElapsed = 0.f;
        mbLongPressActive = true;
    }
}

void SRLongPressMenuItemSprite::unselected() {
    MenuItemSprite::unselected();
    mbLongPressActive = false;
    unscheduleUpdate();
}

void SRLongPressMenuItemSprite::activate() {
    engine::RefPtr<SRLongPressMenuItemSprite> self(this);  // the tap may remove the item
    MenuItemSprite::activate();
    mbLongPressActive = false;
}

void SRLongPressMenuItemSprite::setEnabled(bool enabled) {
    MenuItemSprite::setEnabled(enabled);
    if (!enabled) return;
    // Enabling the item starts the hold afresh, so time gathered before does not count towards it.
    mfElapsed = 0.f;
    mbLongPressActive = false;
}

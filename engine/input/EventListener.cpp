/*
 * Creates autoreleased listeners and keeps the set of touches that a one-by-one listener follows.
 * Claiming a touch retains it once and unclaiming releases it, so a followed touch stays alive.
 * The first claim sits in its own field and later ones in a vector, which is empty whenever that
 * field is null.
 */
#include "engine/input/EventListener.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace engine {

EventListener::~EventListener() = default;

// --- one-by-one touches ----------------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() { unclaimAll(); }

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // A repeated claim must not retain again, since unclaim releases only once.
    if (!touch || hasClaimedTouch(touch)) return;
    touch->retain();
    if (!mFirstClaim)
        mFirstClaim = touch;
    else
        mMoreClaims.push_back(touch);
}

void EventListenerTouchOneByOne::unclaim(Touch* touch) {
    if (!touch) return;
    if (mFirstClaim == touch) {
        mFirstClaim = nullptr;
        // The freed slot is refilled from the back: with A first and B, C behind, unclaiming A
        // leaves C first and B behind.
        if (!mMoreClaims.empty()) {
            mFirstClaim = mMoreClaims.back();
            mMoreClaims.pop_back();
        }
        touch->release();
        return;
    }
    auto it = std::find(mMoreClaims.begin(), mMoreClaims.end(), touch);
    if (it == mMoreClaims.end()) return;
    mMoreClaims.erase(it);
    touch->release();
}

void EventListenerTouchOneByOne::unclaimAll() {
    std::vector<Touch*> touches;
    // Both stores are emptied before the first release, so the listener holds no pointer to a
    // released touch.
    touches.swap(mMoreClaims);
    if (mFirstClaim) touches.push_back(mFirstClaim);
    mFirstClaim = nullptr;
    for (Touch* touch : touches) touch->release();
}

// --- keyboard, custom ------------------------------------------------------------------------

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = new EventListenerCustom();
    listener->mEventName = eventName;
    listener->mCallback = callback;
    listener->autorelease();
    return listener;
}

}  // namespace engine

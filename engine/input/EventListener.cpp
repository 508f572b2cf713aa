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

bool EventListenerTouchOneByOne::hasClaimedTouch(const Touch* touch) const {
    return std::find(mClaimedTouches.begin(), mClaimedTouches.end(), touch) != mClaimedTouches.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    if (hasClaimedTouch(touch)) return;
    touch->retain();
    mClaimedTouches.push_back(touch);
}

void EventListenerTouchOneByOne::unclaim(Touch* touch) {
    auto it = std::find(mClaimedTouches.begin(), mClaimedTouches.end(), touch);
    if (it == mClaimedTouches.end()) return;
    mClaimedTouches.erase(it);
    touch->release();
}

void EventListenerTouchOneByOne::unclaimAll() {
    std::vector<Touch*> touches;
    touches.swap(mClaimedTouches);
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

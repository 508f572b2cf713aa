/*
 * Dispatches control events to registered handlers and turns a finger's position into a slider
 * value. Control owns one touch listener that forwards to the virtual touch methods, and a list of
 * handlers that sendActionsForControlEvents walks. In ControlSlider a touch goes through
 * isTouchInside and valueForLocation into setValue, which clamps, redraws through layout and sends
 * VALUE_CHANGED. One held touch, mTouch, marks the drag in progress, and moves or ends of other
 * touches are ignored. Handlers run in the middle of these methods and may drop the slider, so the
 * touch callbacks hold a reference to it while they work.
 */
#include "engine/ui/ControlSlider.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
constexpr const char* kTag = "ControlSlider";
}

// --- Control -----------------------------------------------------------------------------------

Control::~Control() {
    // The listener's callbacks capture this, so it has to leave the dispatcher before the control
    // is gone. It is null when init failed early.
    if (mTouchListener) {
        mEventDispatcher->removeEventListener(mTouchListener);
        safeRelease(mTouchListener);
    }
}

bool Control::init() {
    if (!Layer::init()) return false;
    // Controls are placed by their anchor like sprites, not by their corner like layers.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    registerTouchListener();
    return mTouchListener != nullptr;
}

// Runs from init and again on each onEnter. The listener is built once, and later calls only
// register it again if it has dropped out of the dispatcher.
void Control::registerTouchListener() {
    if (!mTouchListener) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
        // The control's own reference keeps the listener alive while it is not registered, so it
        // can be added again later.
        listener->retain();
        mTouchListener = listener;
    }
    // Cleaning up the node drops its listeners; entering again brings the touches back.
    if (!mTouchListener->isRegistered()) mEventDispatcher->addEventListenerWithSceneGraphPriority(mTouchListener, this);
}

void Control::onEnter() {
    Layer::onEnter();
    registerTouchListener();
}

void Control::addHandlerForControlEvents(const void* owner, Handler handler, EventType events) {
    if (!handler) return;
    mHandlers.push_back(Entry{owner, std::move(handler), static_cast<int>(events)});
}

// Clears only the given bits. An entry for DRAG_INSIDE | VALUE_CHANGED (2 + 256 = 258) that loses
// VALUE_CHANGED keeps 2 and stays; it is erased once no bit is left. A null owner matches every
// handler added with a null owner.
void Control::removeTargetForControlEvents(const void* owner, EventType events) {
    const int mask = static_cast<int>(events);
    for (Entry& entry : mHandlers)
        if (entry.owner == owner) entry.events &= ~mask;
    mHandlers.erase(std::remove_if(mHandlers.begin(), mHandlers.end(), [](const Entry& e) { return e.events == 0; }),
                    mHandlers.end());
}

// Holds the control for the whole round, since a handler may release it. Because the round works
// on a copy, a handler removed during it is still called if its turn had not come.
void Control::sendActionsForControlEvents(EventType events) {
    RefPtr<Control> self(this);
    // A handler may add or remove handlers; this round calls those there when it began.
    const std::vector<Entry> handlers = mHandlers;
    // Walks the bits upwards, so TOUCH_DOWN | VALUE_CHANGED calls the handlers for 1 first and
    // then for 256, one event per call. VALUE_CHANGED is the upper bound: an event with a higher
    // bit would not be sent unless this limit moves too.
    for (int bit = 1; bit <= static_cast<int>(EventType::VALUE_CHANGED); bit <<= 1) {
        if (!(static_cast<int>(events) & bit)) continue;
        for (const Entry& entry : handlers)
            if (entry.events & bit) entry.handler(this, static_cast<EventType>(bit));
    }
}

bool Control::isTouchInside(Touch* touch) const {
    // The bounding box is in the parent's space, so the touch is converted to that space and not
    // to the control's own.
    const Vec2 p = mParent ? mParent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(p);
}

Vec2 Control::getTouchLocation(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// --- ControlSlider -----------------------------------------------------------------------------

ControlSlider* ControlSlider::create(const std::string& trackFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    Sprite* track = Sprite::create(trackFile);
    Sprite* progress = Sprite::create(progressFile);
    Sprite* thumb = Sprite::create(thumbFile);
    if (!track || !progress || !thumb) {
        ENGINE_ERROR(kTag, "cannot load the slider images \"%s\", \"%s\", \"%s\"", trackFile.c_str(),
                     progressFile.c_str(), thumbFile.c_str());
        return nullptr;
    }
    return create(track, progress, thumb);
}

ControlSlider* ControlSlider::create(Sprite* track, Sprite* progress, Sprite* thumb, Sprite* selectedThumb) {
    auto* slider = new ControlSlider();
    if (slider->initWithSprites(track, progress, thumb, selectedThumb)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return nullptr;
}

ControlSlider::~ControlSlider() { safeRelease(mTouch); }

bool ControlSlider::initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb, Sprite* selectedThumb) {
    if (!track || !progress || !thumb) {
        ENGINE_ERROR(kTag, "a slider needs a track, a progress and a thumb sprite");
        return false;
    }
    if (!Control::init()) return false;
    mTrack = track;
    mProgress = progress;
    mThumb = thumb;
    mSelectedThumb = selectedThumb;
    // layout shortens the sprite's own texture rectangle, so the full one is kept here to cut from
    // each time. Reading it back from the sprite later would shrink the bar for good.
    mProgressRect = progress->getTextureRect();
    mProgressRotated = progress->isTextureRectRotated();

    const Size size = track->getContentSize();
    setContentSize(size);
    track->setIgnoreAnchorPointForPosition(false);
    track->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    track->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(track);
    progress->setIgnoreAnchorPointForPosition(false);
    // Anchored at its left edge, the bar stays put there and loses width on the right when layout
    // cuts it.
    progress->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    progress->setPosition(0.f, size.height * 0.5f);
    addChild(progress);
    for (Sprite* t : {mThumb, mSelectedThumb}) {
        if (!t) continue;
        t->setIgnoreAnchorPointForPosition(false);
        t->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        addChild(t);
    }
    if (mSelectedThumb) mSelectedThumb->setVisible(false);
    layout();
    return true;
}

// With a range of 0 to 10, a value of 2.5 and a track 200 wide, the fraction is 0.25 and the thumb
// sits at x = 50; a progress picture 180 wide then shows its first 45.
void ControlSlider::layout() {
    const Size size = getContentSize();
    const float range = mMaximumValue - mMinimumValue;
    // The clamp matters because the range setters call this before the value has been fitted to
    // the new range.
    const float fraction = range > 0.f ? clampf((mValue - mMinimumValue) / range, 0.f, 1.f) : 0.f;
    const Vec2 thumbAt(size.width * fraction, size.height * 0.5f);
    mThumb->setPosition(thumbAt);
    if (mSelectedThumb) mSelectedThumb->setPosition(thumbAt);
    // The progress picture shows its left part, as far as the thumb.
    Rect shown = mProgressRect;
    shown.size.width = mProgressRect.size.width * fraction;
    mProgress->setTextureRect(shown, mProgressRotated, shown.size);
}

// The early return also stops a handler that sets the same value again from recursing. The sprites
// are placed before the event goes out, so handlers see the slider in its new state.
void ControlSlider::setValue(float value) {
    value = clampf(value, mMinimumValue, mMaximumValue);
    if (value == mValue) return;
    mValue = value;
    layout();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

// Setting 5 on a range of 0 to 1 makes it 5 to 6, and a value of 0 then becomes 5 and is sent. The
// separate layout call is needed because setValue returns early when the value still fits, though
// its place on the track has moved.
void ControlSlider::setMinimumValue(float value) {
    mMinimumValue = value;
    if (mMinimumValue >= mMaximumValue) mMaximumValue = mMinimumValue + 1.f;
    layout();
    setValue(mValue);
}

void ControlSlider::setMaximumValue(float value) {
    mMaximumValue = value;
    if (mMaximumValue <= mMinimumValue) mMinimumValue = mMaximumValue - 1.f;
    layout();
    setValue(mValue);
}

// The inverse of layout: x = 50 on a track 200 wide with a range of 0 to 10 gives 2.5. Places
// beyond the ends give the minimum or maximum, and a slider without width gives the minimum.
float ControlSlider::valueForLocation(const Vec2& location) const {
    const float width = getContentSize().width;
    const float fraction = width > 0.f ? clampf(location.x / width, 0.f, 1.f) : 0.f;
    return mMinimumValue + fraction * (mMaximumValue - mMinimumValue);
}

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // Disabling in the middle of a drag ends it at the value reached so far.
    if (!enabled) {
        setSelected(false);
        safeRelease(mTouch);
    }
}

void ControlSlider::setSelected(bool selected) {
    Control::setSelected(selected);
    if (!mSelectedThumb) return;
    mSelectedThumb->setVisible(selected);
    mThumb->setVisible(!selected);
}

// For a track of 200 x 20 and a thumb of 30 x 40 the area runs from x = -15 to 215 and from y =
// -10 to 30, so the thumb can be grabbed whole even at either end.
bool ControlSlider::isTouchInside(Touch* touch) const {
    const Vec2 p = getTouchLocation(touch);
    const Size size = getContentSize();
    const Size thumb = mThumb->getContentSize();
    const float height = std::max(size.height, thumb.height);
    const Rect area(-thumb.width * 0.5f, (size.height - height) * 0.5f, size.width + thumb.width, height);
    return area.containsPoint(p);
}

void ControlSlider::onExit() {
    // No end will come for a finger held while the slider leaves.
    safeRelease(mTouch);
    setSelected(false);
    Control::onExit();
}

bool ControlSlider::onTouchBegan(Touch* touch, Event*) {
    if (!mEnabled || !isVisible() || !isTouchInside(touch)) return false;
    // One finger drags; one that ended unseen (the slider was hidden) does not block it.
    if (mTouch && mTouch != touch && mEventDispatcher->isTouchActive(mTouch)) return false;
    RefPtr<ControlSlider> self(this);
    safeRelease(mTouch);
    touch->retain();
    // The touch is stored before setValue, so a handler that disables the slider already finds the
    // drag and can end it.
    mTouch = touch;
    setSelected(true);
    setValue(valueForLocation(getTouchLocation(touch)));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event*) {
    if (touch != mTouch || !mEnabled) return;
    RefPtr<ControlSlider> self(this);
    // Only x counts, so the finger may wander above or below the track without losing the drag.
    setValue(valueForLocation(getTouchLocation(touch)));
}

void ControlSlider::onTouchEnded(Touch* touch, Event*) {
    if (touch != mTouch) return;
    RefPtr<ControlSlider> self(this);
    // The final position is applied while the touch is still held and the slider selected, so
    // handlers of this last change still see isSelected() as true.
    if (mEnabled) setValue(valueForLocation(getTouchLocation(touch)));
    safeRelease(mTouch);
    setSelected(false);
}

// The value reached by dragging stays; it is not put back to where the drag began.
void ControlSlider::onTouchCancelled(Touch* touch, Event*) {
    if (touch != mTouch) return;
    RefPtr<ControlSlider> self(this);
    safeRelease(mTouch);
    setSelected(false);
}

}  // namespace engine

#pragma once
// A horizontal slider: a track, a progress bar that fills it up to the thumb, and a thumb the
// player drags. Its base, Control, keeps the handlers told of control events.
//
// Handlers: `addTargetWithActionForControlEvents(this, &MyNode::onChanged, EventType::VALUE_CHANGED)`
// for a member `void onChanged(Ref* sender, Control::EventType event)`, or a function object
// with addHandlerForControlEvents. The slider sends VALUE_CHANGED whenever its value changes,
// by setValue as well as by touch; a value set to what it already is sends nothing.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class Control : public Layer {
public:
    /// Bits: several may be combined with |.
    enum class EventType {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    using Handler = std::function<void(Ref* sender, EventType event)>;

    ~Control() override;
    bool init() override;

    /// A disabled control takes no touches.
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    virtual void setSelected(bool selected) { mSelected = selected; }
    bool isSelected() const { return mSelected; }
    virtual void setHighlighted(bool highlighted) { mHighlighted = highlighted; }
    bool isHighlighted() const { return mHighlighted; }

    /// Calls `(target->*action)(this, event)` for each of `events`. The target is not retained.
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*action)(Ref*, EventType), EventType events) {
        addHandlerForControlEvents(
            target, [target, action](Ref* sender, EventType event) { (target->*action)(sender, event); }, events);
    }
    /// `owner` (may be null) names the handler for removeTargetForControlEvents.
    void addHandlerForControlEvents(const void* owner, Handler handler, EventType events);
    /// Drops the handlers of `owner` for `events`.
    void removeTargetForControlEvents(const void* owner, EventType events);
    /// Calls the handlers of each of `events`, in the order they were added.
    void sendActionsForControlEvents(EventType events);

    /// Whether `touch` lies on the control (its box in its parent's space).
    virtual bool isTouchInside(Touch* touch) const;
    /// The touch in the control's own space.
    Vec2 getTouchLocation(Touch* touch) const;

    void onEnter() override;

    virtual bool onTouchBegan(Touch* touch, Event* event) = 0;
    virtual void onTouchMoved(Touch* touch, Event* event) = 0;
    virtual void onTouchEnded(Touch* touch, Event* event) = 0;
    virtual void onTouchCancelled(Touch* touch, Event* event) = 0;

protected:
    Control() = default;
    void registerTouchListener();

    struct Entry {
        const void* owner;
        Handler handler;
        int events;
    };
    std::vector<Entry> mHandlers;
    bool mEnabled = true;
    bool mSelected = false;
    bool mHighlighted = false;
    EventListenerTouchOneByOne* mTouchListener = nullptr;  ///< retained
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<int>(a) | static_cast<int>(b));
}

class ControlSlider : public Control {
public:
    /// Image files; null when one does not load.
    static ControlSlider* create(const std::string& trackFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    /// `selectedThumb` (optional) replaces the thumb while it is dragged.
    static ControlSlider* create(Sprite* track, Sprite* progress, Sprite* thumb, Sprite* selectedThumb = nullptr);

    ~ControlSlider() override;
    bool initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb, Sprite* selectedThumb);

    /// Clamped to [minimum, maximum].
    void setValue(float value);
    float getValue() const { return mValue; }
    /// A minimum at or above the maximum pushes the maximum to minimum + 1 (and the other way
    /// round); the value is clamped into the new range.
    void setMinimumValue(float value);
    float getMinimumValue() const { return mMinimumValue; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return mMaximumValue; }

    /// The value a touch at `location` (the slider's space) stands for.
    float valueForLocation(const Vec2& location) const;

    Sprite* getBackgroundSprite() const { return mTrack; }
    Sprite* getProgressSprite() const { return mProgress; }
    Sprite* getThumbSprite() const { return mThumb; }
    Sprite* getSelectedThumbSprite() const { return mSelectedThumb; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    /// The track, widened by half a thumb at each end and as tall as the thumb where it is taller.
    bool isTouchInside(Touch* touch) const override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    ControlSlider() = default;
    /// Places the thumb and cuts the progress bar for the current value.
    void layout();

    Sprite* mTrack = nullptr;  ///< children
    Sprite* mProgress = nullptr;
    Sprite* mThumb = nullptr;
    Sprite* mSelectedThumb = nullptr;
    Rect mProgressRect;  ///< the progress picture's whole texture rectangle
    bool mProgressRotated = false;
    float mValue = 0.f;
    float mMinimumValue = 0.f;
    float mMaximumValue = 1.f;
    Touch* mTouch = nullptr;  ///< retained while dragging
};

}  // namespace engine

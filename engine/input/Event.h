#pragma once
// Events handed to listeners: touches, keys and custom events with a name and user data.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    Type getType() const { return mType; }
    /// Listeners after the current one do not receive this event.
    void stopPropagation() { mStopped = true; }
    bool isStopped() const { return mStopped; }
    /// The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return mCurrentTarget; }

protected:
    explicit Event(Type type) : mType(type) {}

private:
    friend class EventDispatcher;
    Type mType;
    bool mStopped = false;
    Node* mCurrentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return mEventCode; }
    void setEventCode(EventCode code) { mEventCode = code; }
    const std::vector<Touch*>& getTouches() const { return mTouches; }
    void setTouches(const std::vector<Touch*>& touches) { mTouches = touches; }
    void setTouches(std::vector<Touch*>&& touches) { mTouches = std::move(touches); }

private:
    EventCode mEventCode = EventCode::BEGAN;
    std::vector<Touch*> mTouches;
};

class EventKeyboard : public Event {
public:
    // The numbering is the host's; the game only relies on the back key being 6.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_ESCAPE = KEY_BACK,  // desktop hosts map Escape to the back key
        KEY_MENU = 7,
        KEY_ENTER = 8,
        KEY_SPACE = 9,
        KEY_BACKSPACE = 10,
        KEY_TAB = 11,
        KEY_LEFT_ARROW = 12,
        KEY_RIGHT_ARROW = 13,
        KEY_UP_ARROW = 14,
        KEY_DOWN_ARROW = 15,
        KEY_0 = 20,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_A = 30,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed) : Event(Type::KEYBOARD), mKeyCode(keyCode), mPressed(isPressed) {}
    KeyCode getKeyCode() const { return mKeyCode; }
    bool isPressed() const { return mPressed; }

private:
    KeyCode mKeyCode;
    bool mPressed;
};

static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK) == 6, "the game tests the back key as code 6");

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), mEventName(eventName) {}
    const std::string& getEventName() const { return mEventName; }
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }

private:
    std::string mEventName;
    void* mUserData = nullptr;
};

}  // namespace engine

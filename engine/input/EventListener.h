#pragma once
// Listeners registered with the event dispatcher. The dispatcher retains every listener it holds;
// callbacks are plain function objects set by the owner.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Event.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    ~EventListener() override;

    Type getType() const { return mType; }
    /// A listener without its required callback is refused by the dispatcher.
    virtual bool checkAvailable() const = 0;

    /// A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) {
        if (mEnabled != enabled) ++sStateRevision;
        mEnabled = enabled;
    }
    bool isEnabled() const { return mEnabled; }
    /// Paused with its node (the node's pause, or leaving the running tree).
    bool isPaused() const { return mPaused; }
    bool isRegistered() const { return mRegistered; }
    /// The node for scene-graph priority; null for fixed priority.
    Node* getAssociatedNode() const { return mNode; }
    /// 0 for scene-graph priority.
    int getFixedPriority() const { return mFixedPriority; }

protected:
    explicit EventListener(Type type) : mType(type) {}

private:
    friend class EventDispatcher;

    Type mType;
    bool mEnabled = true;
    bool mPaused = false;
    bool mRegistered = false;  ///< held by the dispatcher and not removed
    bool mActive = false;      ///< takes part in dispatch (additions wait for the current one to end)
    Node* mNode = nullptr;
    int mFixedPriority = 0;
    uint64_t mOrder = 0;  ///< registration order, breaks ties
    /// Changes whenever any listener is enabled, disabled, paused, resumed, added or removed.
    static inline uint64_t sStateRevision = 0;
};

class EventListenerTouchOneByOne : public EventListener {
    // Declared first, so that what every touch move asks of each listener lies next to the base's
    // flags and node rather than behind the four functions.
    bool mSwallowTouches = false;
    // Retained. The first claim lives in the listener itself: a touch move asks every listener,
    // and most follow one finger at most.
    Touch* mFirstClaim = nullptr;

public:
    static EventListenerTouchOneByOne* create();
    ~EventListenerTouchOneByOne() override;

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    /// A touch claimed by this listener is not offered to the listeners after it.
    void setSwallowTouches(bool swallow) { mSwallowTouches = swallow; }
    bool isSwallowTouches() const { return mSwallowTouches; }
    /// Whether this listener claimed `touch` and still follows it.
    bool hasClaimedTouch(const Touch* touch) const {
        if (mFirstClaim == touch && touch) return true;
        for (const Touch* claimed : mMoreClaims)
            if (claimed == touch) return true;
        return false;
    }

    /// Returns true to claim the touch: only a claimed touch's moved, ended and cancelled reach
    /// this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    void claim(Touch* touch);
    void unclaim(Touch* touch);
    void unclaimAll();

    std::vector<Touch*> mMoreClaims;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() const override { return static_cast<bool>(mCallback); }
    const std::string& getEventName() const { return mEventName; }
    const std::function<void(EventCustom*)>& getCallback() const { return mCallback; }

private:
    friend class EventDispatcher;
    EventListenerCustom() : EventListener(Type::CUSTOM) {}

    std::string mEventName;
    std::function<void(EventCustom*)> mCallback;
};

}  // namespace engine

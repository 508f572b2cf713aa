#pragma once
// Touch, keyboard and custom events. Listeners bound to a node follow the draw order of the tree
// as it stands when the event is dispatched (the topmost drawn node first); fixed-priority listeners run before (< 0)
// or after (> 0) them, lower values first; ties go by registration order. Listeners of nodes that are not running or
// not visible (themselves or an ancestor) get nothing. Listeners may be added and removed from inside callbacks:
// additions take part from the next dispatch on, removed listeners are not called again.
// The order of each kind of event is kept between dispatches and rebuilt only when a tree or the
// listener set has changed, so an event costs a walk over its listeners.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Event.h"
#include "engine/input/EventListener.h"

namespace engine {

class Node;
class ShownParents;
class Touch;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // --- registration ------------------------------------------------------------------------
    /// Ties the listener to `node`: it is ordered by the node's place in the draw order and
    /// paused with the node. Returns false (and logs) when refused.
    bool addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// `priority` must not be 0 (that place belongs to the scene graph).
    bool addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    /// A disabled dispatcher delivers nothing (touches are still tracked).
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

    /// Registered listeners, including additions waiting for the current dispatch to end.
    size_t getListenerCount() const;

    // --- dispatch ----------------------------------------------------------------------------
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // --- host entry points -------------------------------------------------------------------
    /// Touches in frame coordinates (pixels, origin top-left, y down).
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    void handleKeyEvent(EventKeyboard::KeyCode keyCode, bool isPressed);

    /// Whether `touch` is a finger that is down now (began and neither ended nor cancelled).
    bool isTouchActive(const Touch* touch) const;

private:
    using Order = std::shared_ptr<const std::vector<EventListener*>>;
    /// The revisions of everything that decides which listeners may receive.
    struct Stamp {
        uint64_t tree = 0, shown = 0, listeners = 0;
        bool operator==(const Stamp&) const = default;
    };
    /// Which listeners of an order may receive, as of `stamp`.
    struct Receivers {
        Stamp stamp;
        std::vector<uint8_t> can;
    };
    /// A delivery order and what it was built from.
    struct CachedOrder {
        Order listeners;
        std::shared_ptr<const Receivers> receivers;
        uint64_t treeRevision = 0;
        /// The roots of the listeners' trees with their places in the last frame: separate trees
        /// are ordered by them.
        std::vector<std::pair<const Node*, unsigned int>> roots;
    };

    bool addListener(EventListener* listener);
    void finishDispatch();
    void listenersChanged();
    static Stamp stampNow();
    /// The listeners of `type` that take part in dispatch, in delivery order (a dispatch holds its
    /// own reference, so callbacks may change the listeners meanwhile), and which of them may
    /// receive while the stamp holds.
    Order sortedListeners(EventListener::Type type, const std::string* customName,
                          std::shared_ptr<const Receivers>* receivers);
    bool isCurrent(const CachedOrder& cached) const;
    Order buildOrder(EventListener::Type type, const std::string* customName, CachedOrder* cached) const;
    static bool canReceive(const EventListener* listener, ShownParents& parents);
    struct Gate;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);
    void finishTouches(EventTouch::EventCode code, int count, const int ids[], const float xs[], const float ys[]);

    std::vector<EventListener*> mListeners;  ///< retained; null slots left by removals during dispatch
    std::vector<EventListener*> mToAdd;      ///< retained; registered during dispatch
    std::vector<EventListener*> mToRelease;  ///< removed during dispatch, released when it ends
    std::map<int, Touch*> mTouches;          ///< retained; fingers that are down
    std::map<std::pair<EventListener::Type, std::string>, CachedOrder> mOrders;  ///< by kind and custom name
    int mDispatchDepth = 0;
    bool mHasEmptySlots = false;  ///< mListeners holds null slots left by removals during dispatch
    uint64_t mNextOrder = 1;
    bool mEnabled = true;
};

}  // namespace engine

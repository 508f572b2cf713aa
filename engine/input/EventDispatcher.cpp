#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr const char* kTag = "EventDispatcher";

/// Each child's slot in its parent's drawing (negative-z children, the parent itself, then the
/// rest), filled a parent at a time, so a key costs one look-up per level.
class DrawSlots {
public:
    int64_t slotOf(const Node* child) {
        auto it = mSlots.find(child);
        if (it != mSlots.end()) return it->second;
        const std::vector<Node*>& siblings = child->getParent()->getChildren();
        for (size_t i = 0; i < siblings.size(); ++i) {
            const auto index = static_cast<int64_t>(i);
            mSlots[siblings[i]] = siblings[i]->getLocalZOrder() < 0 ? index : index + 1;
        }
        return mSlots[child];
    }

private:
    std::unordered_map<const Node*, int64_t> mSlots;
};

/// The node's place in the draw order of its tree as it stands now: for each level from the root,
/// the slot the node takes in its parent's drawing, ending with the node's own slot among its
/// children. Keys compare lexicographically: a smaller key draws earlier. Trees other than the
/// running one are told apart by the root's place in the last frame.
std::vector<int64_t> drawOrderKey(const Node* node, DrawSlots& slots) {
    std::vector<int64_t> key;
    int64_t own = 0;
    for (const Node* child : node->getChildren()) {
        if (child->getLocalZOrder() >= 0) break;
        ++own;
    }
    key.push_back(own);
    const Node* n = node;
    for (; n->getParent(); n = n->getParent()) key.push_back(slots.slotOf(n));
    key.push_back(n->getVisitOrder());
    std::reverse(key.begin(), key.end());
    return key;
}

const Node* rootOf(const Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

/// Whether a node's ancestors are all visible, remembered for the last parent asked until a
/// node anywhere is shown, hidden or moved: siblings ask the same question one after another.
class ShownParents {
public:
    bool shown(const Node* parent) {
        const uint64_t tree = Node::getTreeRevision(), shownRevision = Node::getShownRevision();
        if (parent == mParent && tree == mTree && shownRevision == mShown) return mAnswer;
        bool answer = true;
        for (const Node* n = parent; n && answer; n = n->getParent()) answer = n->isVisible();
        mParent = parent, mTree = tree, mShown = shownRevision, mAnswer = answer;
        return answer;
    }

private:
    const Node* mParent = nullptr;
    uint64_t mTree = 0, mShown = 0;
    bool mAnswer = false;
};

namespace {
bool isShownAndRunning(const Node* node, ShownParents& parents) {
    return node->isRunning() && node->isVisible() && (!node->getParent() || parents.shown(node->getParent()));
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    auto drop = [](std::vector<EventListener*>& list) {
        std::vector<EventListener*> listeners;
        listeners.swap(list);
        for (EventListener* listener : listeners) {
            if (!listener) continue;
            listener->mRegistered = listener->mActive = false;
            listener->mNode = nullptr;
            if (listener->mType == EventListener::Type::TOUCH_ONE_BY_ONE)
                static_cast<EventListenerTouchOneByOne*>(listener)->unclaimAll();
            listener->release();
        }
    };
    drop(mListeners);
    drop(mToAdd);
    mOrders.clear();
    for (EventListener* listener : mToRelease) listener->release();
    mToRelease.clear();
    for (auto& entry : mTouches) entry.second->release();
    mTouches.clear();
}

// --- registration ----------------------------------------------------------------------------

bool EventDispatcher::addListener(EventListener* listener) {
    if (listener->mRegistered) {
        ENGINE_WARN(kTag, "listener %p is already registered", static_cast<void*>(listener));
        return false;
    }
    if (!listener->checkAvailable()) {
        ENGINE_WARN(kTag, "listener %p has no callback to call; not registered", static_cast<void*>(listener));
        return false;
    }
    listener->retain();
    listener->mRegistered = true;
    listener->mOrder = mNextOrder++;
    listenersChanged();
    if (mDispatchDepth > 0) {
        listener->mActive = false;
        mToAdd.push_back(listener);
    } else {
        listener->mActive = true;
        mListeners.push_back(listener);
    }
    return true;
}

bool EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        ENGINE_WARN(kTag, "addEventListenerWithSceneGraphPriority: no listener or no node");
        return false;
    }
    if (listener->mRegistered) {
        ENGINE_WARN(kTag, "listener %p is already registered", static_cast<void*>(listener));
        return false;
    }
    listener->mNode = node;
    listener->mFixedPriority = 0;
    // A node outside the running tree starts paused; its onEnter resumes it.
    listener->mPaused = !node->isRunning();
    if (!addListener(listener)) {
        listener->mNode = nullptr;
        return false;
    }
    return true;
}

bool EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        ENGINE_WARN(kTag, "addEventListenerWithFixedPriority: no listener");
        return false;
    }
    if (priority == 0) {
        ENGINE_WARN(kTag, "fixed priority 0 is the scene graph's; listener not registered");
        return false;
    }
    if (listener->mRegistered) {
        ENGINE_WARN(kTag, "listener %p is already registered", static_cast<void*>(listener));
        return false;
    }
    listener->mNode = nullptr;
    listener->mFixedPriority = priority;
    listener->mPaused = false;
    return addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    return addEventListenerWithFixedPriority(listener, 1) ? listener : nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->mRegistered) return;
    listener->mRegistered = listener->mActive = false;
    listener->mNode = nullptr;
    listenersChanged();
    if (listener->mType == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->unclaimAll();
    for (std::vector<EventListener*>* list : {&mListeners, &mToAdd}) {
        auto it = std::find(list->begin(), list->end(), listener);
        if (it == list->end()) continue;
        if (mDispatchDepth > 0) {
            // A dispatch may be iterating a copy that holds this listener: keep it alive until
            // the dispatch ends.
            *it = nullptr;
            mHasEmptySlots = true;
            mToRelease.push_back(listener);
        } else {
            list->erase(it);
            listener->release();
        }
        return;
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<EventListener*> matching;
    for (const auto* list : {&mListeners, &mToAdd})
        for (EventListener* listener : *list)
            if (listener && listener->mRegistered && listener->mNode == target) matching.push_back(listener);
    for (EventListener* listener : matching) removeEventListener(listener);
    if (recursive) {
        std::vector<Node*> children = target->getChildren();
        for (Node* child : children) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> matching;
    for (const auto* list : {&mListeners, &mToAdd})
        for (EventListener* listener : *list)
            if (listener && listener->mRegistered && listener->mType == EventListener::Type::CUSTOM &&
                static_cast<EventListenerCustom*>(listener)->mEventName == eventName)
                matching.push_back(listener);
    for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> matching;
    for (const auto* list : {&mListeners, &mToAdd})
        for (EventListener* listener : *list)
            if (listener && listener->mRegistered) matching.push_back(listener);
    for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    for (const auto* list : {&mListeners, &mToAdd})
        for (EventListener* listener : *list)
            if (listener && listener->mNode == target) listener->mPaused = true, ++EventListener::sStateRevision;
    if (recursive)
        for (Node* child : target->getChildren()) pauseEventListenersForTarget(child, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    for (const auto* list : {&mListeners, &mToAdd})
        for (EventListener* listener : *list)
            if (listener && listener->mNode == target) listener->mPaused = false, ++EventListener::sStateRevision;
    if (recursive)
        for (Node* child : target->getChildren()) resumeEventListenersForTarget(child, true);
}

size_t EventDispatcher::getListenerCount() const {
    size_t count = 0;
    for (const auto* list : {&mListeners, &mToAdd})
        for (const EventListener* listener : *list)
            if (listener && listener->mRegistered) ++count;
    return count;
}

// --- dispatch --------------------------------------------------------------------------------

void EventDispatcher::finishDispatch() {
    if (mHasEmptySlots) {
        mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), nullptr), mListeners.end());
        mHasEmptySlots = false;
    }
    std::vector<EventListener*> added;
    added.swap(mToAdd);
    if (!added.empty()) listenersChanged();
    for (EventListener* listener : added) {
        if (!listener) continue;
        listener->mActive = true;
        mListeners.push_back(listener);
    }
    // Releasing may destroy nodes whose destructors remove more listeners: work on a copy.
    std::vector<EventListener*> released;
    released.swap(mToRelease);
    for (EventListener* listener : released) listener->release();
}

/// Asks whether each listener of a dispatch may receive: from the kept answers while nothing that
/// decides them has changed, afresh once a callback has changed something (hidden a node, removed
/// a listener).
inline EventDispatcher::Stamp EventDispatcher::stampNow() {
    return Stamp{Node::getTreeRevision(), Node::getShownRevision(), EventListener::sStateRevision};
}

struct EventDispatcher::Gate {
    const Receivers& receivers;
    ShownParents parents;
    bool known;

    explicit Gate(const Receivers& kept) : receivers(kept), known(kept.stamp == stampNow()) {}
    bool operator()(size_t index, const EventListener* listener) {
        return known ? receivers.can[index] != 0 : canReceive(listener, parents);
    }
    void afterCallback() { known = known && receivers.stamp == stampNow(); }
};

bool EventDispatcher::canReceive(const EventListener* listener, ShownParents& parents) {
    if (!listener->mRegistered || !listener->mActive || !listener->mEnabled || listener->mPaused) return false;
    return !listener->mNode || isShownAndRunning(listener->mNode, parents);
}

void EventDispatcher::listenersChanged() {
    ++EventListener::sStateRevision;
    mOrders.clear();
}

EventDispatcher::Order EventDispatcher::sortedListeners(EventListener::Type type, const std::string* customName,
                                                        std::shared_ptr<const Receivers>* receivers) {
    // Orders of custom names that come and go must not pile up.
    if (mOrders.size() > 256) mOrders.clear();
    CachedOrder& cached = mOrders[{type, customName ? *customName : std::string()}];
    if (!cached.listeners || !isCurrent(cached)) {
        cached.listeners = buildOrder(type, customName, &cached);
        cached.receivers.reset();
    }
    const Stamp now = stampNow();
    if (!cached.receivers || !(cached.receivers->stamp == now)) {
        auto fresh = std::make_shared<Receivers>();
        fresh->stamp = now;
        fresh->can.reserve(cached.listeners->size());
        ShownParents parents;
        for (const EventListener* listener : *cached.listeners) fresh->can.push_back(canReceive(listener, parents));
        cached.receivers = std::move(fresh);
    }
    *receivers = cached.receivers;
    return cached.listeners;
}

bool EventDispatcher::isCurrent(const CachedOrder& cached) const {
    if (cached.treeRevision != Node::getTreeRevision()) return false;
    // The same trees, so only the order of their roots in the last frame can differ: the roots were
    // kept sorted by it, and each neighbouring pair must still compare the same way.
    for (size_t i = 1; i < cached.roots.size(); ++i) {
        const unsigned int before = cached.roots[i - 1].second, after = cached.roots[i].second;
        const unsigned int nowBefore = cached.roots[i - 1].first->getVisitOrder();
        const unsigned int nowAfter = cached.roots[i].first->getVisitOrder();
        if ((before < after) != (nowBefore < nowAfter) || (before == after) != (nowBefore == nowAfter)) return false;
    }
    return true;
}

EventDispatcher::Order EventDispatcher::buildOrder(EventListener::Type type, const std::string* customName,
                                                   CachedOrder* cached) const {
    struct Entry {
        EventListener* listener;
        int group;     // 0: fixed < 0, 1: scene graph, 2: fixed > 0
        int64_t rank;  // ascending within the group
        uint64_t order;
        const std::vector<int64_t>* drawKey;  // scene graph: where the node draws now
    };
    // Ranked by the tree as it stands at dispatch, so a node added since the last frame (a popup
    // opened by the previous touch) is asked where it will draw, not last.
    DrawSlots slots;
    std::unordered_map<const Node*, std::vector<int64_t>> keys;
    std::vector<Entry> entries;
    cached->roots.clear();
    for (EventListener* listener : mListeners) {
        if (!listener || !listener->mActive || listener->mType != type) continue;
        if (customName && static_cast<EventListenerCustom*>(listener)->mEventName != *customName) continue;
        Entry e{listener, 1, 0, listener->mOrder, nullptr};
        if (listener->mNode) {
            auto it = keys.find(listener->mNode);
            if (it == keys.end()) {
                it = keys.emplace(listener->mNode, drawOrderKey(listener->mNode, slots)).first;
                const Node* root = rootOf(listener->mNode);
                cached->roots.emplace_back(root, root->getVisitOrder());
            }
            e.drawKey = &it->second;
        } else {
            e.group = listener->mFixedPriority < 0 ? 0 : 2;
            e.rank = listener->mFixedPriority;
        }
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.group != b.group) return a.group < b.group;
        // The node drawn last is on top and is asked first.
        if (a.drawKey && b.drawKey && *a.drawKey != *b.drawKey) return *a.drawKey > *b.drawKey;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });
    auto& roots = cached->roots;
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    cached->treeRevision = Node::getTreeRevision();
    auto result = std::make_shared<std::vector<EventListener*>>();
    result->reserve(entries.size());
    for (const Entry& e : entries) result->push_back(e.listener);
    return result;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!mEnabled || !event) return;
    // A callback may drop the last outside reference to the dispatcher.
    retain();
    ++mDispatchDepth;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
    event->mCurrentTarget = nullptr;
    if (--mDispatchDepth == 0) finishDispatch();
    release();
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    std::shared_ptr<const Receivers> receivers;
    const Order listeners = sortedListeners(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr, &receivers);
    Gate mayReceive(*receivers);
    const EventTouch::EventCode code = event->getEventCode();
    for (Touch* touch : event->getTouches()) {
        for (size_t i = 0; i < listeners->size(); ++i) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>((*listeners)[i]);
            // Only claimants follow a touch once it has begun (asked first: it reads the listener alone).
            if (code != EventTouch::EventCode::BEGAN && !listener->hasClaimedTouch(touch)) continue;
            if (!mayReceive(i, listener)) continue;
            bool swallow = false;
            event->mCurrentTarget = listener->mNode;
            if (code == EventTouch::EventCode::BEGAN) {
                // Copies: a callback may replace its own function object.
                auto began = listener->onTouchBegan;
                bool claimed = began(touch, event);
                mayReceive.afterCallback();
                if (claimed && listener->mRegistered) listener->claim(touch);
                swallow = claimed && listener->mSwallowTouches;
            } else {
                const std::function<void(Touch*, Event*)> handler =
                    code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                    : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                           : listener->onTouchCancelled;
                if (code != EventTouch::EventCode::MOVED) listener->unclaim(touch);
                if (handler) handler(touch, event);
                mayReceive.afterCallback();
                swallow = listener->mSwallowTouches;
            }
            if (event->isStopped()) return;
            if (swallow) break;
        }
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    std::shared_ptr<const Receivers> receivers;
    const Order listeners = sortedListeners(EventListener::Type::KEYBOARD, nullptr, &receivers);
    Gate mayReceive(*receivers);
    for (size_t i = 0; i < listeners->size(); ++i) {
        auto* listener = static_cast<EventListenerKeyboard*>((*listeners)[i]);
        if (!mayReceive(i, listener)) continue;
        auto handler = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler) continue;
        event->mCurrentTarget = listener->mNode;
        handler(event->getKeyCode(), event);
        mayReceive.afterCallback();
        if (event->isStopped()) return;
    }
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    const std::string name = event->getEventName();
    std::shared_ptr<const Receivers> receivers;
    const Order listeners = sortedListeners(EventListener::Type::CUSTOM, &name, &receivers);
    Gate mayReceive(*receivers);
    for (size_t i = 0; i < listeners->size(); ++i) {
        auto* listener = static_cast<EventListenerCustom*>((*listeners)[i]);
        if (!mayReceive(i, listener)) continue;
        // No copy: a custom listener's function is set once, and the listener outlives the dispatch
        // even when its callback removes it.
        event->mCurrentTarget = listener->mNode;
        listener->mCallback(event);
        mayReceive.afterCallback();
        if (event->isStopped()) return;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// --- host entry points -----------------------------------------------------------------------

void EventDispatcher::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    retain();
    std::vector<Touch*> began;
    for (int i = 0; i < count; ++i) {
        if (mTouches.count(ids[i])) {
            // The host lost this finger's end: close the old touch before the new one starts.
            ENGINE_WARN(kTag, "touch %d began again before it ended; cancelling the old one", ids[i]);
            const float x = xs[i], y = ys[i];
            finishTouches(EventTouch::EventCode::CANCELLED, 1, &ids[i], &x, &y);
        }
        auto* touch = new Touch();
        touch->setTouchInfo(ids[i], xs[i], ys[i]);
        mTouches[ids[i]] = touch;
        began.push_back(touch);
    }
    if (!began.empty()) {
        // The map holds the touches, but a callback may end them (a nested host call): hold them.
        for (Touch* touch : began) touch->retain();
        EventTouch event;
        event.setEventCode(EventTouch::EventCode::BEGAN);
        event.setTouches(began);
        dispatchEvent(&event);
        for (Touch* touch : began) touch->release();
    }
    release();
}

void EventDispatcher::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    retain();
    std::vector<Touch*> moved;
    for (int i = 0; i < count; ++i) {
        auto it = mTouches.find(ids[i]);
        if (it == mTouches.end()) continue;
        it->second->setTouchInfo(ids[i], xs[i], ys[i]);
        it->second->retain();
        moved.push_back(it->second);
    }
    if (!moved.empty()) {
        // The event takes the list (one list a move, not two); the touches are let go through it.
        EventTouch event;
        event.setEventCode(EventTouch::EventCode::MOVED);
        event.setTouches(std::move(moved));
        dispatchEvent(&event);
        for (Touch* touch : event.getTouches()) touch->release();
    }
    release();
}

void EventDispatcher::finishTouches(EventTouch::EventCode code, int count, const int ids[], const float xs[],
                                    const float ys[]) {
    std::vector<Touch*> finished;
    for (int i = 0; i < count; ++i) {
        auto it = mTouches.find(ids[i]);
        if (it == mTouches.end()) continue;
        Touch* touch = it->second;
        touch->setTouchInfo(ids[i], xs[i], ys[i]);
        mTouches.erase(it);  // the map's reference moves to `finished`
        finished.push_back(touch);
    }
    if (finished.empty()) return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(finished);
    dispatchEvent(&event);
    // Listeners that were skipped (disabled, paused, hidden) still drop their claims.
    for (Touch* touch : finished) {
        for (const auto* list : {&mListeners, &mToAdd})
            for (EventListener* listener : *list)
                if (listener && listener->mType == EventListener::Type::TOUCH_ONE_BY_ONE)
                    static_cast<EventListenerTouchOneByOne*>(listener)->unclaim(touch);
        touch->release();
    }
}

void EventDispatcher::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    retain();
    finishTouches(EventTouch::EventCode::ENDED, count, ids, xs, ys);
    release();
}

void EventDispatcher::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    retain();
    finishTouches(EventTouch::EventCode::CANCELLED, count, ids, xs, ys);
    release();
}

void EventDispatcher::handleKeyEvent(EventKeyboard::KeyCode keyCode, bool isPressed) {
    EventKeyboard event(keyCode, isPressed);
    dispatchEvent(&event);
}

bool EventDispatcher::isTouchActive(const Touch* touch) const {
    for (const auto& entry : mTouches)
        if (entry.second == touch) return true;
    return false;
}

}  // namespace engine

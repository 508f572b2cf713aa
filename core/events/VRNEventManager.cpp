/*
 * Delivers events synchronously, inside the sender's call, and deletes each event when the last
 * receiver has returned. SendEvent walks a private copy of the kind's list. The copies of nested
 * deliveries are chained from sInnermostDelivery, so that ListenerDestroyed can blank a dying
 * listener in all of them. Subscriptions live in the mmListeners map, with mvIndex as a shortcut
 * that RegisterListener fills and FindList reads. The free functions at the end forward to
 * sInstance and handle its absence, so Create has to run before a subscription can take hold.
 */
#include "core/events/VRNEventManager.h"

#include <algorithm>
#include <memory>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "engine/base/Log.h"

namespace {

VRNEventManager* sInstance = nullptr;

// The copies of the deliveries that are running, innermost last. They live apart from the
// manager because a handler may tear the bus down while its own delivery is still on the stack.
struct Delivery {
    // Points into the frame of the SendEvent call that owns it (its inline array or its heap
    // copy), so a Delivery must be unlinked before that call ends. Entries turn null as listeners
    // die.
    VRNEventListener** listeners;
    size_t count;
    Delivery* outer;
};
Delivery* sInnermostDelivery = nullptr;

// Runs on each event of its kind until the caller's function answers true, then goes.
class VRNOneShotListener final : public VRNEventListenerFunctional {
public:
    using VRNEventListenerFunctional::VRNEventListenerFunctional;

    bool HandleEvent(const VRNEvent* event) override {
        // The function may tear down the bus, and this object with it, so the answer is kept in a
        // local and no member is read afterwards.
        bool finished = VRNEventListenerFunctional::HandleEvent(event);
        // Deleted only after the function has returned, and only when this removal found it:
        // a caller that ended it early owns it.
        if (finished && VRNEventManager::Manager() && removeListener(this)) delete this;
        return false;
    }
};

// Lists of up to 32 listeners are copied onto the stack; the 33rd makes SendEvent allocate for
// that delivery.
constexpr size_t kInlineListeners = 32;

}  // namespace

VRNEventManager* VRNEventManager::Manager() { return sInstance; }

VRNEventManager* VRNEventManager::Create() {
    if (!sInstance) sInstance = new VRNEventManager();
    return sInstance;
}

void VRNEventManager::Cleanup() {
    // Has to come first: it finds the one-shots through the instance's lists, which the next line
    // destroys.
    DeleteWaitingOneShots();
    delete sInstance;
    sInstance = nullptr;
}

void VRNEventManager::DeleteWaitingOneShots() {
    if (!sInstance) return;
    // Collected before anything is removed, because RemoveListener erases from the very lists
    // walked here. A listener subscribed to two kinds is taken once, or it would be deleted twice.
    std::vector<VRNEventListener*> waiting;
    for (auto& [type, list] : sInstance->mmListeners)
        for (VRNEventListener* listener : list)
            if (dynamic_cast<VRNOneShotListener*>(listener) &&
                std::find(waiting.begin(), waiting.end(), listener) == waiting.end())
                waiting.push_back(listener);
    // Unsubscribed first: what their functions hold may go with them and call the bus on its way.
    for (VRNEventListener* listener : waiting) sInstance->RemoveListener(listener);
    for (VRNEventListener* listener : waiting) delete listener;
}

bool VRNEventManager::SendEvent(VRNEvent* event) {
    if (!event) {
        engine::log("VRNEventManager", engine::LogLevel::Error, "VRNEventManager::SendEvent null event");
        return false;
    }
    const ListenerList* found = FindList(event->GetType());
    if (found && !found->empty()) {
        const ListenerList& list = *found;
        VRNEventListener* inlineCopy[kInlineListeners];
        std::unique_ptr<VRNEventListener*[]> heapCopy;
        VRNEventListener** copy = inlineCopy;
        if (list.size() > kInlineListeners) {
            heapCopy.reset(new VRNEventListener*[list.size()]);
            copy = heapCopy.get();
        }
        // The copy fixes who gets this event. A listener that a handler adds waits for the next
        // one, and a listener that is merely unsubscribed meanwhile is still called; only its
        // destruction empties its slot.
        for (size_t i = 0; i < list.size(); ++i) copy[i] = list[i];

        // The count is stored because the list may grow, shrink or vanish with its manager while
        // handlers run; neither it nor this object's members are read after this point.
        Delivery delivery{copy, list.size(), sInnermostDelivery};
        sInnermostDelivery = &delivery;
        for (size_t i = 0; i < delivery.count; ++i) {
            VRNEventListener* listener = delivery.listeners[i];
            if (!listener) continue;  // destroyed during this delivery
            if (listener->HandleEvent(event)) break;
        }
        // Unlinked before the copy goes out of scope; otherwise a listener destroyed later would
        // make ListenerDestroyed write into a dead frame.
        sInnermostDelivery = delivery.outer;
    }
    // A handler may have destroyed this manager (and made a new one): only the current one counts.
    if (sInstance && sInstance->mpDebugger) sInstance->mpDebugger->HandleEvent(event);
    delete event;
    return true;
}

const VRNEventManager::ListenerList* VRNEventManager::FindList(VRNEventType type) const {
    // Kinds 0 to 511 are answered by the array, 512 and above or negative ones by the map. A null
    // slot means that nobody ever registered for the kind.
    if (type >= 0 && type < kIndexedKinds) return mvIndex[type];
    auto entry = mmListeners.find(type);
    return entry == mmListeners.end() ? nullptr : &entry->second;
}

bool VRNEventManager::RegisterListener(VRNEventListener* listener, VRNEventType type) {
    if (!listener) return false;
    ListenerList& list = mmListeners[type];
    // Set before the duplicate check, so the index is filled as soon as the map entry exists;
    // later calls store the same address again.
    if (type >= 0 && type < kIndexedKinds) mvIndex[type] = &list;
    if (std::find(list.begin(), list.end(), listener) != list.end()) return false;
    list.push_back(listener);
    return true;
}

void VRNEventManager::UnregisterListener(VRNEventListener* listener, VRNEventType type) {
    auto entry = mmListeners.find(type);
    if (entry == mmListeners.end()) return;
    auto& list = entry->second;
    // An emptied list stays in the map: mvIndex still points at it, so erasing the entry would
    // leave that pointer dangling. HasEntryForType therefore remains true after the last listener
    // has left.
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

bool VRNEventManager::RemoveListener(VRNEventListener* listener) {
    bool removed = false;
    for (auto& [type, list] : mmListeners) {
        auto end = std::remove(list.begin(), list.end(), listener);
        if (end != list.end()) {
            list.erase(end, list.end());
            removed = true;
        }
    }
    return removed;
}

std::vector<VRNEventListener*> VRNEventManager::GetListeners(VRNEventType type) const {
    const ListenerList* list = FindList(type);
    return list ? *list : ListenerList();
}

// Walks outward through all running deliveries, since one listener can stand in several nested
// copies. It works without a manager too, and leaves the subscription table alone: leaving that is
// a separate call.
void VRNEventManager::ListenerDestroyed(VRNEventListener* listener) {
    for (Delivery* delivery = sInnermostDelivery; delivery; delivery = delivery->outer)
        std::replace(delivery->listeners, delivery->listeners + delivery->count, listener,
                     static_cast<VRNEventListener*>(nullptr));
    if (sInstance && sInstance->mpDebugger == listener) sInstance->mpDebugger = nullptr;
}

bool sendEvent(VRNEvent* event) {
    if (VRNEventManager* manager = VRNEventManager::Manager()) return manager->SendEvent(event);
    engine::log("VRNEventManager", engine::LogLevel::Error, "sendEvent %d without an event manager",
                event ? static_cast<int>(event->GetType()) : -1);
    delete event;
    return false;
}

bool registerListener(VRNEventListener* listener, VRNEventType type) {
    if (VRNEventManager* manager = VRNEventManager::Manager()) return manager->RegisterListener(listener, type);
    engine::log("VRNEventManager", engine::LogLevel::Error, "registerListener %d without an event manager",
                static_cast<int>(type));
    return false;
}

void unregisterListener(VRNEventListener* listener, VRNEventType type) {
    if (VRNEventManager* manager = VRNEventManager::Manager()) manager->UnregisterListener(listener, type);
}

bool removeListener(VRNEventListener* listener) {
    if (VRNEventManager* manager = VRNEventManager::Manager()) return manager->RemoveListener(listener);
    return false;
}

VRNEventListenerFunctional* runOnEvent(VRNEventType type, std::function<bool(const VRNEvent*)> function) {
    VRNEventManager* manager = VRNEventManager::Manager();
    // An empty function is refused here, because calling one later, in the middle of a delivery,
    // would throw.
    if (!manager || !function) {
        engine::log("VRNEventManager", engine::LogLevel::Error, "runOnEvent %d %s", static_cast<int>(type),
                    manager ? "with an empty function" : "without an event manager");
        return nullptr;
    }
    auto* listener =
        new VRNOneShotListener([function = std::move(function)](VRNEventListenerFunctional*, const VRNEvent* event) {
            return function(event);
        });
    manager->RegisterListener(listener, type);
    return listener;
}

void attachDebugger(VRNEventListener* listener) {
    // The debugger is a field of the manager, so a re-created bus starts without one and it has to
    // be attached again.
    if (VRNEventManager* manager = VRNEventManager::Manager()) manager->AttachDebugger(listener);
}

#pragma once
// The game's event bus: subscriptions per event kind and synchronous delivery. The rest of the
// game uses it through the free functions below, which forward to the current manager.

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "core/events/VRNEventType.h"

class VRNEvent;
class VRNEventListener;
class VRNEventListenerFunctional;

class VRNEventManager {
public:
    /// The instance, or null before Create and after Cleanup.
    static VRNEventManager* Manager();
    /// Makes the instance when there is none; returns it.
    static VRNEventManager* Create();
    /// Destroys the instance and its table. The listeners live on, unsubscribed, except the
    /// one-shots still waiting, which are deleted: a holder of one ends it with
    /// `if (removeListener(p)) delete p;`, never a bare delete.
    static void Cleanup();
    /// Deletes the one-shots still waiting, as Cleanup does. Called first in a teardown: what
    /// their functions hold (a scene) then goes while what it lets go of still stands.
    static void DeleteWaitingOneShots();

    /// Delivers to the kind's listeners in registration order, on a copy of their list, until one
    /// claims the event; then the debugger sees it; then it is deleted. True for a valid event.
    bool SendEvent(VRNEvent* event);
    /// False when the listener already stands in that kind's list.
    bool RegisterListener(VRNEventListener* listener, VRNEventType type);
    void UnregisterListener(VRNEventListener* listener, VRNEventType type);
    /// Removes the listener from every kind; true when it stood in at least one list.
    bool RemoveListener(VRNEventListener* listener);
    void AttachDebugger(VRNEventListener* listener) { mpDebugger = listener; }
    VRNEventListener* GetDebugger() const { return mpDebugger; }
    void SetDebuggingEnabled(bool) {}

    /// The kind's listeners in delivery order (empty for a kind without an entry).
    std::vector<VRNEventListener*> GetListeners(VRNEventType type) const;
    bool HasEntryForType(VRNEventType type) const { return FindList(type) != nullptr; }

    /// Called by a listener's destructor: takes it out of every delivery still running, so that
    /// a copy made before its destruction never reaches it.
    static void ListenerDestroyed(VRNEventListener* listener);

private:
    VRNEventManager() = default;
    ~VRNEventManager() = default;
    VRNEventManager(const VRNEventManager&) = delete;
    VRNEventManager& operator=(const VRNEventManager&) = delete;

    using ListenerList = std::vector<VRNEventListener*>;
    /// The kind's list, or null when the kind has no entry.
    const ListenerList* FindList(VRNEventType type) const;

    VRNEventListener* mpDebugger = nullptr;
    std::map<VRNEventType, ListenerList> mmListeners;
    // Every kind the game uses is below this: a direct index into the table's lists (map nodes
    // do not move) spares each delivery the tree walk.
    static constexpr int kIndexedKinds = 512;
    std::array<ListenerList*, kIndexedKinds> mvIndex{};
};

/// Delivers and deletes the event. Without a manager the event is deleted unseen and false returned.
bool sendEvent(VRNEvent* event);
/// True when added; false when already subscribed to that kind, or without a manager.
bool registerListener(VRNEventListener* listener, VRNEventType type);
/// Does nothing without a manager.
void unregisterListener(VRNEventListener* listener, VRNEventType type);
/// True when removed from at least one kind; false without a manager.
bool removeListener(VRNEventListener* listener);
/// A one-shot listener: calls `function` for each event of the kind until it returns true, then
/// unsubscribes and deletes itself. It never claims an event. Null without a manager. One still
/// waiting when the manager is cleaned up is deleted with it.
VRNEventListenerFunctional* runOnEvent(VRNEventType type, std::function<bool(const VRNEvent*)> function);
/// The one listener that sees every event; null detaches it.
void attachDebugger(VRNEventListener* listener);

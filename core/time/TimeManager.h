#pragma once
// The game's wall-clock timers. A time event is a 64-bit tag (its kind in the low 32 bits, a parameter
// of the kind's owner in the high 32 bits) with a start, a length and an end in wall-clock seconds.
// Running events fall due when the clock passes their end: a repeating one starts over, any other
// moves to the finished set until its owner takes it out. Both sets persist in "timeManager.vrn",
// so timers run on while the game is closed. Owners register one callback each and are told of
// events as they fall due. Besides, the manager runs delayed actions that are not saved.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/persistence/ISerializable.h"

namespace engine {
class Node;
}

/// The kind of a time event, in the low 32 bits of its tag. Kind 8 is not used.
enum TimeEventTypes : uint32_t {
    kTimeEventBuildingBonus = 1,
    kTimeEventAdReward = 2,
    kTimeEventChallengeTimer = 3,
    kTimeEventVillageBonusDrop = 4,
    kTimeEventBonusTimeChanged = 5,
    kTimeEventTradeOffer = 6,
    kTimeEventVillageTaxes = 7,
    kTimeEventCastleBonusDrop = 9,
    kTimeEventGiftMessenger = 10,
    kTimeEventCastleTaxes = 11,
};

/// The kind of a tag: its low 32 bits.
template <typename Tag>
TimeEventTypes getEventType(Tag tag) {
    return static_cast<TimeEventTypes>(static_cast<uint32_t>(static_cast<unsigned long long>(tag) & 0xFFFFFFFFull));
}

/// A tag from a kind and its owner's parameter: kind + parameter x 2^32.
constexpr unsigned long long makeTimeEventTag(uint32_t kind, uint32_t parameter) {
    return static_cast<unsigned long long>(kind) | (static_cast<unsigned long long>(parameter) << 32);
}

/// The parameter of a tag: its high 32 bits.
constexpr uint32_t getEventParameter(unsigned long long tag) { return static_cast<uint32_t>(tag >> 32); }

class TimeManager final : public ISerializable {
public:
    struct TimeEvent {
        unsigned long long tag = 0;
        bool repeat = false;
        int32_t delta = 0;  ///< negative for an event scheduled for a moment already past
        int32_t start = 0;
        int32_t end = 0;
    };

    /// An owner's callback: the event and whether it was forced; true ends the calls for that event.
    using Callback = std::function<bool(TimeEvent, bool)>;
    /// Wall-clock seconds.
    using WallClock = std::function<int32_t()>;

    /// Where the document lives: the game's save store unless a test hands in its own.
    struct DocumentStore {
        /// The document's text, empty when absent.
        std::function<std::string(const std::string& name)> read;
        /// Stores the text (length -1: up to the terminating zero); `defer` asks not to force the
        /// container write. False when the store refused it.
        std::function<bool(const std::string& name, const char* text, int64_t length, bool defer)> write;
        /// Optional: moves an unreadable document out of the way (profile/SetAside.h). Without it a
        /// copy is written under the set-aside name.
        std::function<void(const std::string& name, const std::string& reason)> setAside;
    };

    static constexpr const char* kDocumentName = "timeManager.vrn";
    static constexpr const char* kElapsedTimeKey = "updateElapsedTime";
    static constexpr float kSaveInterval = 5.f;
    /// What getFinishTimestamp answers for a tag that is not running.
    static constexpr int32_t kNoTimestamp = INT32_MIN;

    /// Creates the manager once (later calls return it): schedules its updates, loads the document
    /// and processes everything that fell due while the game was closed.
    static TimeManager* Create();
    /// Null before Create.
    static TimeManager* getInstance() { return spInstance; }
    /// Destroys the manager without saving.
    static void Cleanup();

    /// Wall-clock seconds now, independent of the last update.
    static int32_t getTimestamp();
    /// Replaces the wall clock (tests move time with it); an empty function restores the system clock.
    static void SetWallClock(WallClock clock);
    /// Replaces the document store; an incomplete one restores the save store.
    static void SetDocumentStore(DocumentStore store);

    void addTimeEvent(TimeEvent event);
    void scheduleDeltaTimeEvent(long delta, unsigned long long tag, bool repeat);
    void scheduleTimeEvent(long timestamp, unsigned long long tag);
    void unschedule(unsigned long long tag);
    void forceFinishTimeEvent(unsigned long long tag);

    bool isEventRunning(unsigned long long tag) const { return mmRunningEvents.count(tag) != 0; }
    bool isEventFinished(unsigned long long tag) const { return mmFinishedEvents.count(tag) != 0; }
    bool wasEventScheduled(unsigned long long tag) const { return isEventRunning(tag) || isEventFinished(tag); }
    /// end - now of the running event; -1 when it is not running.
    float getSecondsLeft(unsigned long long tag) const;
    /// End of the running event; kNoTimestamp when it is not running.
    int32_t getFinishTimestamp(unsigned long long tag) const;
    /// Whole cycles since the running event's start; 0 when not running or of length 0.
    int32_t getEventCyclesCompleted(unsigned long long tag) const;

    /// One callback per owner; a second one for the same owner is ignored. With `fireFinished` the
    /// given function is called at once for every finished event.
    void addCallback(void* owner, Callback callback, bool fireFinished);
    void removeCallback(void* owner);
    bool hasCallback(void* owner) const { return mmCallbacks.count(owner) != 0; }
    size_t getCallbackCount() const { return mmCallbacks.size(); }

    /// The per-frame step.
    void update(float dt);
    /// Writes the document; 0 when the store took it, 1 when it refused it.
    int Save(bool defer);
    /// 0 read, 1 no document or an empty one, 3 a document that cannot be read (it is set aside and
    /// the manager starts empty).
    int Load() override;
    /// Save(false): the container is written unless a transaction is open.
    int Save() override { return Save(false); }
    /// The 5 s timer: saves without forcing a container write.
    void updateElapsedTime(float dt);
    /// The app came back: queries see the current time at once, and the next update catches up.
    void appWillEnterForeground();

    /// Calls `function` after `delay` seconds of game time, replacing a pending action of that id;
    /// an empty function only cancels. Not saved.
    void ScheduleNonPersistentAction(int id, float delay, std::function<void()> function);
    void UnscheduleNonPersistentAction(int id);
    bool IsNonPersistentActionPending(int id) const { return mmActions.count(id) != 0; }

    // Read by tests and tools.
    int32_t getNow() const { return miNow; }
    double getElapsedTime() const { return mfElapsedTime; }
    const std::unordered_map<unsigned long long, TimeEvent>& getRunningEvents() const { return mmRunningEvents; }
    const std::unordered_map<unsigned long long, TimeEvent>& getFinishedEvents() const { return mmFinishedEvents; }
    size_t getDueQueueSize() const { return mvDueQueue.size(); }

    /// Due order: by end, then by tag.
    static bool IsDueBefore(const TimeEvent& a, const TimeEvent& b) {
        return a.end != b.end ? a.end < b.end : a.tag < b.tag;
    }

private:
    TimeManager();
    ~TimeManager();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    using SharedCallback = std::shared_ptr<const Callback>;

    void InsertIntoDueQueue(const TimeEvent& event);
    void RemoveFromDueQueue(unsigned long long tag);
    /// Calls the owners registered now, in the order they registered (addresses differ from run to
    /// run, and the first owner to take an event decides what it does), skipping any removed
    /// meanwhile. Unless `all`, the first that returns true ends the walk.
    void NotifyOwners(const TimeEvent& event, bool forced, bool all);
    std::string BuildDocument() const;
    void SetAsideUnreadable(const std::string& text, const std::string& reason);

    static TimeManager* spInstance;

    double mfElapsedTime = 0.;
    int32_t miNow = 0;
    std::unordered_map<unsigned long long, TimeEvent> mmRunningEvents;
    std::unordered_map<unsigned long long, TimeEvent> mmFinishedEvents;
    std::deque<TimeEvent> mvDueQueue;
    struct Registration {
        uint64_t order;
        SharedCallback callback;
    };
    std::map<void*, Registration> mmCallbacks;
    uint64_t miRegistrations = 0;
    std::map<int, engine::Node*> mmActions;
    engine::Node* mpActionHost = nullptr;

    bool mbLastSaveFailed = false;

    // Scratch lists of the update, kept to spare a frame the allocations (an update nested in a
    // callback takes fresh ones).
    std::vector<TimeEvent> mvRequeue;
    std::vector<TimeEvent> mvNotify;
};

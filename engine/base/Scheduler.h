#pragma once
// Per-frame updates by priority, keyed interval timers, pause by target, and a queue of
// functions handed in from other threads that run on the main thread at the next update.
//
// Timers count the dt of the first frame after they are scheduled, unlike interval actions, whose
// first step advances them by 0. So `scheduleOnce(f, 1 s)` (and whatever is driven by a timer, such
// as ScrollView::setContentOffsetInDuration(1 s)) finishes one frame before a 1 s action started
// on the same frame. Callers rely on both rules; keep them.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler() override;

    void update(float dt);

    /// Per-frame update of `target`; lower priority runs first, equal priorities in arrival order.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);
    /// An idle per-frame update keeps its place in the order but costs the frame nothing until it
    /// wakes. Woken during an update, it runs in that update if its place comes after the running
    /// one's, as it would have had it never idled. Rescheduling keeps it idle.
    void setUpdateIdle(void* target, bool idle);

    /// Keyed timer: every `interval` seconds (0: every frame), after `delay`, `repeat` extra times
    /// (REPEAT_FOREVER for ever). Re-scheduling an existing key updates its interval.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float scale) { mTimeScale = scale; }
    float getTimeScale() const { return mTimeScale; }

    /// Thread-safe: queue `function` to run on the main thread during the next update.
    void performFunctionInMainThread(std::function<void()> function);
    void removeAllFunctionsToBePerformedInMainThread();

private:
    struct UpdateEntry {
        void* target;
        int priority;
        uint64_t arrival;  ///< orders equal priorities
        bool paused;
        bool deleted;
        bool idle;
        bool pending;  ///< scheduled during an update; placed after it
        Callback callback;
    };
    struct Timer {
        std::string key;
        Callback callback;
        float interval;
        float delay;
        double elapsed;  ///< double and compared with a tolerance: float sums of frame times fall short
        unsigned int repeat;
        unsigned int timesExecuted;
        bool useDelay;
        bool deleted;
        bool pending;  ///< added during this update; first runs next frame
    };
    struct TimerTarget {
        void* target;
        bool paused;
        bool deleted;
        std::vector<std::unique_ptr<Timer>> timers;
    };

    TimerTarget* findTimerTarget(const void* target) const;
    void compact();
    /// Where `entry` goes in mUpdates.
    size_t placeOf(const UpdateEntry& entry) const;
    void place(std::unique_ptr<UpdateEntry> entry);

    /// The updates that run, by priority and arrival; idle ones wait apart, in no order.
    std::vector<std::unique_ptr<UpdateEntry>> mUpdates;
    std::vector<std::unique_ptr<UpdateEntry>> mIdleUpdates;
    std::vector<std::unique_ptr<UpdateEntry>> mPendingUpdates;
    uint64_t mArrivals = 0;
    size_t mNextUpdate = 0;  ///< in mUpdates, the update to run next
    int mRunningPriority = 0;  ///< of the update running
    uint64_t mRunningArrival = 0;
    std::unordered_map<const void*, UpdateEntry*> mUpdateByTarget;
    std::vector<std::unique_ptr<TimerTarget>> mTimerTargets;
    std::unordered_map<const void*, TimerTarget*> mTimerByTarget;
    std::unordered_map<const void*, bool> mPausedTargets;
    bool mUpdating = false;
    bool mNeedsCompact = false;
    bool mHasPendingTimers = false;
    float mTimeScale = 1.f;

    std::mutex mFunctionsMutex;
    std::vector<std::function<void()>> mFunctionsToPerform;
};

}  // namespace engine

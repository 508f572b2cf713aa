/*
 * Drives callbacks from update(), which walks the per-frame updates in sorted order, then the
 * timers target by target, then places what was scheduled meanwhile, and last runs the queued
 * functions. The vectors own the entries; the maps by target hold raw pointers to them. Callbacks
 * may schedule or unschedule during the walk, so removal sets a deleted flag and compact() frees
 * the entries once mUpdating is false. New updates wait in mPendingUpdates, and new timers carry a
 * pending flag until the walk ends. The mutex guards just the function queue, so everything else
 * belongs to the thread that runs update().
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// A timer due within this fraction of its interval fires now: 60 float steps of 1/60 sum to
// slightly less than 1, and a one-second timer must fire on the sixtieth frame.
constexpr double kDueTolerance = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

// A target has at most one live update. Scheduling it again at the same priority swaps the
// callback and keeps its place and pause state, ignoring `paused`; a different priority retires
// the old entry and makes a new one that inherits the idle flag.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    auto it = mUpdateByTarget.find(target);
    bool idle = false;
    if (it != mUpdateByTarget.end()) {
        UpdateEntry* entry = it->second;
        if (!entry->deleted && entry->priority == priority) {
            entry->callback = std::move(callback);
            return;
        }
        idle = entry->idle;
        entry->deleted = true;
        mNeedsCompact = true;
    }
    // The fresh arrival number puts the entry behind those already at its priority, even when the
    // target held an earlier place before.
    auto entry = std::make_unique<UpdateEntry>(
        UpdateEntry{target, priority, ++mArrivals, paused, false, idle, mUpdating, std::move(callback)});
    // A pause recorded by pauseTarget() wins over the `paused` argument.
    auto pausedIt = mPausedTargets.find(target);
    if (pausedIt != mPausedTargets.end()) entry->paused = pausedIt->second;
    mUpdateByTarget[target] = entry.get();
    // Inserting now would shift mUpdates under the loop in update(), so the entry waits until the
    // loop is done.
    if (mUpdating) {
        mPendingUpdates.push_back(std::move(entry));
        return;
    }
    place(std::move(entry));
    if (mNeedsCompact) compact();
}

// Binary search on (priority, arrival). Arrival numbers are unique, so for an entry already in
// mUpdates this gives its exact index, and for a new one the index that keeps the order. Deleted
// entries keep their keys, so they don't disturb the search before compact() removes them.
size_t Scheduler::placeOf(const UpdateEntry& entry) const {
    auto pos = std::lower_bound(mUpdates.begin(), mUpdates.end(), entry,
                                [](const std::unique_ptr<UpdateEntry>& e, const UpdateEntry& key) {
                                    return e->priority != key.priority ? e->priority < key.priority
                                                                       : e->arrival < key.arrival;
                                });
    return static_cast<size_t>(pos - mUpdates.begin());
}

// Takes ownership and files the entry by its idle flag. Within an update this is reached by waking
// an idle entry, and mNextUpdate must then still point at the same next entry after the insertion.
void Scheduler::place(std::unique_ptr<UpdateEntry> entry) {
    if (entry->idle) {
        mIdleUpdates.push_back(std::move(entry));
        return;
    }
    // Placed at or before the update running (which may be itself, woken again): it has had its
    // turn this frame.
    const bool hadTurn = mUpdating && (entry->priority != mRunningPriority ? entry->priority < mRunningPriority
                                                                           : entry->arrival <= mRunningArrival);
    const size_t pos = placeOf(*entry);
    mUpdates.insert(mUpdates.begin() + static_cast<ptrdiff_t>(pos), std::move(entry));
    // With priorities 0, 1, 2 and the middle one running, mNextUpdate is 2. Waking an entry of
    // priority -1 inserts it at 0 and moves the next one to index 3; without this step the running
    // update would run twice.
    if (hadTurn) ++mNextUpdate;
}

// Moves the target's entry between mUpdates and mIdleUpdates. Unlike unscheduling, this edits
// mUpdates at once even during an update, so mNextUpdate is corrected here and in place().
void Scheduler::setUpdateIdle(void* target, bool idle) {
    auto it = mUpdateByTarget.find(target);
    if (it == mUpdateByTarget.end()) return;
    UpdateEntry* entry = it->second;
    if (entry->idle == idle) return;
    entry->idle = idle;
    if (entry->pending) return;  // placed by its flag after the update
    if (idle) {
        // The entry itself stays where it is in memory: it may be the update running now.
        const size_t pos = placeOf(*entry);
        if (pos >= mUpdates.size() || mUpdates[pos].get() != entry) return;
        std::unique_ptr<UpdateEntry> moved = std::move(mUpdates[pos]);
        mUpdates.erase(mUpdates.begin() + static_cast<ptrdiff_t>(pos));
        // Erasing an entry before the next index pulls the rest down by one; without the decrement
        // the next update would be skipped this frame.
        if (mUpdating && pos < mNextUpdate) --mNextUpdate;
        mIdleUpdates.push_back(std::move(moved));
        return;
    }
    auto idleIt = std::find_if(mIdleUpdates.begin(), mIdleUpdates.end(),
                               [entry](const std::unique_ptr<UpdateEntry>& e) { return e.get() == entry; });
    if (idleIt == mIdleUpdates.end()) return;
    // Taken out before the last element fills the gap, which keeps removal cheap and is allowed
    // because idle entries have no order.
    std::unique_ptr<UpdateEntry> woken = std::move(*idleIt);
    *idleIt = std::move(mIdleUpdates.back());
    mIdleUpdates.pop_back();
    place(std::move(woken));
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = mUpdateByTarget.find(target);
    if (it == mUpdateByTarget.end()) return;
    // The flag makes update() skip the entry if its turn is still to come. The object must outlive
    // the walk, since it may be the one whose callback is running.
    it->second->deleted = true;
    mUpdateByTarget.erase(it);
    mNeedsCompact = true;
    if (!mUpdating) compact();
}

Scheduler::TimerTarget* Scheduler::findTimerTarget(const void* target) const {
    auto it = mTimerByTarget.find(target);
    return it == mTimerByTarget.end() ? nullptr : it->second;
}

// Timers are grouped by target, and a key is unique among the live timers of one target. An
// existing key gets just the new interval and callback: its elapsed time, repeat count and delay
// carry on. `paused` matters just when the target has no timer group yet.
void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    TimerTarget* tt = findTimerTarget(target);
    if (!tt) {
        auto fresh = std::make_unique<TimerTarget>();
        fresh->target = target;
        fresh->paused = paused;
        auto pausedIt = mPausedTargets.find(target);
        if (pausedIt != mPausedTargets.end()) fresh->paused = pausedIt->second;
        fresh->deleted = false;
        tt = fresh.get();
        mTimerByTarget[target] = tt;
        mTimerTargets.push_back(std::move(fresh));
    }
    for (auto& timer : tt->timers) {
        if (!timer->deleted && timer->key == key) {
            timer->interval = interval;
            timer->callback = callback;
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = callback;
    timer->interval = interval;
    timer->delay = delay;
    timer->elapsed = 0.;
    timer->repeat = repeat;
    timer->timesExecuted = 0;
    // The delay replaces the first interval and isn't added to it: delay 2 and interval 0.5 fire
    // at about 2, 2.5 and 3 seconds.
    timer->useDelay = delay > 0.f;
    timer->deleted = false;
    // Keeps a timer added by a callback from counting the dt of the frame in progress; update()
    // clears the flag after the walk.
    timer->pending = mUpdating;
    mHasPendingTimers = mHasPendingTimers || mUpdating;
    tt->timers.push_back(std::move(timer));
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TimerTarget* tt = findTimerTarget(target);
    if (!tt) return;
    for (auto& timer : tt->timers) {
        if (!timer->deleted && timer->key == key) {
            timer->deleted = true;
            mNeedsCompact = true;
        }
    }
    if (!mUpdating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    TimerTarget* tt = findTimerTarget(target);
    if (!tt) return false;
    // A timer on its last run is flagged deleted before its callback, so it already counts as not
    // scheduled inside that callback.
    for (const auto& timer : tt->timers)
        if (!timer->deleted && timer->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (TimerTarget* tt = findTimerTarget(target)) {
        for (auto& timer : tt->timers) timer->deleted = true;
        tt->deleted = true;
        // Unmapping at once lets a callback schedule the same target again in this update: it gets
        // a new group, while the old one waits for compact().
        mTimerByTarget.erase(target);
        mNeedsCompact = true;
    }
    unscheduleUpdate(target);
    // The recorded pause goes too, so the target's next schedule follows its own `paused`
    // argument.
    mPausedTargets.erase(target);
    if (!mUpdating) compact();
}

// Flags everything in all three update lists and the timer groups, then forgets the targets and
// their pauses. Functions queued for the main thread stay queued.
void Scheduler::unscheduleAll() {
    for (auto& entry : mUpdates) entry->deleted = true;
    for (auto& entry : mIdleUpdates) entry->deleted = true;
    for (auto& entry : mPendingUpdates) entry->deleted = true;
    for (auto& tt : mTimerTargets) {
        tt->deleted = true;
        for (auto& timer : tt->timers) timer->deleted = true;
    }
    mUpdateByTarget.clear();
    mTimerByTarget.clear();
    mPausedTargets.clear();
    mNeedsCompact = true;
    if (!mUpdating) compact();
}

void Scheduler::pauseTarget(void* target) {
    // Recorded even when nothing is scheduled for the target, so that updates and timers added
    // later start paused as well.
    mPausedTargets[target] = true;
    if (auto it = mUpdateByTarget.find(target); it != mUpdateByTarget.end()) it->second->paused = true;
    if (TimerTarget* tt = findTimerTarget(target)) tt->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    mPausedTargets.erase(target);
    if (auto it = mUpdateByTarget.find(target); it != mUpdateByTarget.end()) it->second->paused = false;
    if (TimerTarget* tt = findTimerTarget(target)) tt->paused = false;
}

// Reads the record kept by pauseTarget(); a target whose update was merely scheduled with `paused`
// set isn't reported.
bool Scheduler::isTargetPaused(void* target) const {
    auto it = mPausedTargets.find(target);
    return it != mPausedTargets.end() && it->second;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(mFunctionsMutex);
    mFunctionsToPerform.push_back(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInMainThread() {
    std::lock_guard<std::mutex> lock(mFunctionsMutex);
    mFunctionsToPerform.clear();
}

// Frees what was flagged. Must run with mUpdating false, because update() holds indexes and raw
// pointers into these vectors. Erasing keeps the relative order, so mUpdates stays sorted.
void Scheduler::compact() {
    if (!mNeedsCompact) return;
    mNeedsCompact = false;
    std::erase_if(mUpdates, [](const std::unique_ptr<UpdateEntry>& e) { return e->deleted; });
    std::erase_if(mIdleUpdates, [](const std::unique_ptr<UpdateEntry>& e) { return e->deleted; });
    for (auto& tt : mTimerTargets) {
        std::erase_if(tt->timers, [](const std::unique_ptr<Timer>& t) { return t->deleted; });
    }
    std::erase_if(mTimerTargets, [this](const std::unique_ptr<TimerTarget>& tt) {
        // A group goes when it is flagged or has no timers left, for instance after its last
        // one-shot fired.
        if (!tt->deleted && !tt->timers.empty()) return false;
        auto it = mTimerByTarget.find(tt->target);
        // The map may already point to a newer group for the same target; that one must stay
        // findable.
        if (it != mTimerByTarget.end() && it->second == tt.get()) mTimerByTarget.erase(it);
        return true;
    });
}

void Scheduler::update(float dt) {
    mUpdating = true;
    // Scaled once up front, so updates and timers see scaled time, and a scale changed by a
    // callback counts from the next frame.
    dt *= mTimeScale;

    // An update going idle or waking moves the index with the entries it passes.
    for (mNextUpdate = 0; mNextUpdate < mUpdates.size();) {
        UpdateEntry* entry = mUpdates[mNextUpdate++].get();
        if (entry->deleted || entry->paused) continue;
        mRunningPriority = entry->priority;
        mRunningArrival = entry->arrival;
        // Copy: the callback may unschedule itself and replace the stored function.
        Callback callback = entry->callback;
        callback(dt);
    }

    // Both counts are taken before the callbacks run, so groups and timers appended by them aren't
    // visited. The objects are held by pointer, so growth of the vectors leaves `tt` and `timer`
    // valid.
    const size_t targetCount = mTimerTargets.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TimerTarget* tt = mTimerTargets[t].get();
        if (tt->deleted || tt->paused) continue;
        const size_t timerCount = tt->timers.size();
        for (size_t k = 0; k < timerCount && k < tt->timers.size(); ++k) {
            Timer* timer = tt->timers[k].get();
            // The group is tested again for each timer, since the callback just run may have
            // paused or unscheduled its own target.
            if (timer->deleted || timer->pending || tt->deleted || tt->paused) continue;
            timer->elapsed += dt;
            // With interval 0, due is 0: the timer fires each frame and passes on that frame's dt.
            double due = timer->useDelay ? timer->delay : timer->interval;
            if (timer->elapsed < due - due * kDueTolerance) continue;
            float fired = static_cast<float>(timer->elapsed);
            // Keep the cadence of interval timers; never fire twice in one frame.
            timer->elapsed = std::max(timer->elapsed - due, 0.);
            // Ticks missed in a long frame are dropped: interval 0.1 and a dt of 0.35 fire once
            // with 0.35, and the 0.25 left over is reset to 0. With interval 1, firing at 1.01
            // keeps 0.01 for the next round.
            if (timer->elapsed >= timer->interval) timer->elapsed = 0.;
            if (timer->useDelay) timer->useDelay = false;
            ++timer->timesExecuted;
            // `repeat` counts the extra runs: 0 fires once, and 2 fires three times, ending when
            // timesExecuted reaches 3.
            bool last = timer->repeat != REPEAT_FOREVER && timer->timesExecuted > timer->repeat;
            if (last) {
                // Flagged before the callback, so a callback that schedules its own key again gets
                // a new timer and doesn't revive this finished one.
                timer->deleted = true;
                mNeedsCompact = true;
            }
            Callback callback = timer->callback;
            callback(fired);
        }
    }

    // Cleared before pending entries are placed, so place() leaves mNextUpdate alone, and before
    // the queued functions run, so their scheduling takes effect directly.
    mUpdating = false;
    mNextUpdate = 0;
    if (mHasPendingTimers) {
        for (auto& target : mTimerTargets)
            for (auto& timer : target->timers) timer->pending = false;
        mHasPendingTimers = false;
    }
    // Later arrivals than any placed entry: each goes to the end of its priority.
    for (auto& entry : mPendingUpdates) {
        // Unscheduled or replaced within the same update; clear() below frees it.
        if (entry->deleted) continue;
        entry->pending = false;
        place(std::move(entry));
    }
    mPendingUpdates.clear();
    compact();

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(mFunctionsMutex);
        // Swapping keeps the lock short and lets a queued function queue another without deadlock;
        // that one runs in the next update.
        functions.swap(mFunctionsToPerform);
    }
    for (auto& function : functions) function();
}

}  // namespace engine

// The time manager's frame: update with 1,000 running events of which none is due, and with 10 of
// them due every frame (repeating events of length 0, told to one owner). Goal: the frame with no
// due event under 5 microseconds. Each case is printed beside a floor doing the same work on plain
// containers of the same kinds: read the clock and look at the first end of a queue ordered by end;
// with events due, take them off the queue, renew each in a table of running events, put them back
// in order and call one function per event.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "BenchReporter.h"
#include "core/time/TimeManager.h"
#include "engine/base/Director.h"

namespace {

constexpr int kRunning = 1000;
constexpr float kFrame = 1.f / 60.f;
constexpr int32_t kNow = 1'700'000'000;

// A manager on a fixed clock and a store that keeps nothing, with kRunning events far from due.
TimeManager* makeManager() {
    TimeManager::SetWallClock([] { return kNow; });
    TimeManager::SetDocumentStore({[](const std::string&) { return std::string(); },
                                   [](const std::string&, const char*, int64_t, bool) { return true; },
                                   [](const std::string&, const std::string&) {}});
    TimeManager* manager = TimeManager::Create();
    for (int i = 0; i < kRunning; ++i) {
        manager->scheduleDeltaTimeEvent(3600 + i, makeTimeEventTag(kTimeEventBuildingBonus, static_cast<uint32_t>(i)),
                                        i % 3 == 0);
    }
    return manager;
}

void tearDown() {
    TimeManager::Cleanup();
    TimeManager::SetWallClock(nullptr);
    TimeManager::SetDocumentStore({});
    engine::Director::destroyInstance();
}

void BM_UpdateNoneDue(benchmark::State& state) {
    TimeManager* manager = makeManager();
    int owner = 0;
    manager->addCallback(
        &owner, [](TimeManager::TimeEvent, bool) { return false; }, false);
    for (auto _ : state) {
        manager->update(kFrame);
        benchmark::ClobberMemory();
    }
    tearDown();
}
BENCHMARK(BM_UpdateNoneDue);

// The same on the system's wall clock, as the game runs.
void BM_UpdateNoneDueSystemClock(benchmark::State& state) {
    TimeManager* manager = makeManager();
    TimeManager::SetWallClock(nullptr);
    for (auto _ : state) {
        manager->update(kFrame);
        benchmark::ClobberMemory();
    }
    tearDown();
}
BENCHMARK(BM_UpdateNoneDueSystemClock);

void BM_UpdateTenDue(benchmark::State& state) {
    TimeManager* manager = makeManager();
    int told = 0;
    manager->addCallback(
        &told,
        [&told](TimeManager::TimeEvent, bool) {
            ++told;
            return false;
        },
        false);
    for (uint32_t i = 0; i < 10; ++i)
        manager->scheduleDeltaTimeEvent(0, makeTimeEventTag(kTimeEventVillageTaxes, i), true);
    for (auto _ : state) {
        manager->update(kFrame);
        benchmark::ClobberMemory();
    }
    state.counters["told"] = benchmark::Counter(static_cast<double>(told), benchmark::Counter::kAvgIterations);
    tearDown();
}
BENCHMARK(BM_UpdateTenDue);

// --- the floor ----------------------------------------------------------------------------------

struct PlainEvent {
    unsigned long long tag;
    long long end;
    long long delta;
    bool repeat;
};

bool endsBefore(const PlainEvent& a, const PlainEvent& b) { return a.end < b.end; }

struct PlainQueue {
    std::deque<PlainEvent> due;
    std::unordered_map<unsigned long long, PlainEvent> running;
    std::function<bool(const PlainEvent&)> callback;

    void add(const PlainEvent& event) {
        running[event.tag] = event;
        due.insert(std::upper_bound(due.begin(), due.end(), event, endsBefore), event);
    }
    void update(long long now) {
        if (due.empty() || due.front().end > now) return;
        std::vector<PlainEvent> again;
        while (!due.empty() && due.front().end <= now) {
            PlainEvent event = due.front();
            due.pop_front();
            event.end = now + event.delta;
            running[event.tag].end = event.end;
            again.push_back(event);
        }
        for (const PlainEvent& event : again)
            due.insert(std::upper_bound(due.begin(), due.end(), event, endsBefore), event);
        for (const PlainEvent& event : again) callback(event);
    }
};

PlainQueue makePlainQueue(int told) {
    PlainQueue queue;
    for (int i = 0; i < kRunning; ++i)
        queue.add({static_cast<unsigned long long>(i), kNow + 3600 + i, 3600 + i, i % 3 == 0});
    for (int i = 0; i < told; ++i) queue.add({static_cast<unsigned long long>(kRunning + i), kNow, 0, true});
    return queue;
}

void BM_FloorNoneDue(benchmark::State& state) {
    PlainQueue queue = makePlainQueue(0);
    queue.callback = [](const PlainEvent&) { return false; };
    std::function<long long()> clock = [] { return static_cast<long long>(kNow); };
    for (auto _ : state) {
        queue.update(clock());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorNoneDue);

void BM_FloorNoneDueSystemClock(benchmark::State& state) {
    PlainQueue queue = makePlainQueue(0);
    queue.callback = [](const PlainEvent&) { return false; };
    for (auto _ : state) {
        queue.update(static_cast<long long>(std::time(nullptr)) - kNow);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorNoneDueSystemClock);

void BM_FloorTenDue(benchmark::State& state) {
    PlainQueue queue = makePlainQueue(10);
    int told = 0;
    queue.callback = [&told](const PlainEvent&) {
        ++told;
        return false;
    };
    std::function<long long()> clock = [] { return static_cast<long long>(kNow); };
    for (auto _ : state) {
        queue.update(clock());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(told);
}
BENCHMARK(BM_FloorTenDue);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* what;
        const char* manager;
        const char* floor;
    } cases[] = {{"none due", "BM_UpdateNoneDue", "BM_FloorNoneDue"},
                 {"none due, system clock", "BM_UpdateNoneDueSystemClock", "BM_FloorNoneDueSystemClock"},
                 {"ten due", "BM_UpdateTenDue", "BM_FloorTenDue"}};
    for (const auto& c : cases) {
        const double manager = reporter.time(c.manager);
        const double floor = reporter.time(c.floor);
        if (manager > 0. && floor > 0.)
            std::printf("%s: %.1f ns, floor %.1f ns, ratio %.2f\n", c.what, manager, floor, manager / floor);
    }
    std::printf("goal: the frame with none due under 5000 ns\n");
    benchmark::Shutdown();
    return 0;
}

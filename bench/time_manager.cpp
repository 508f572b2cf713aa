// The time manager's frame: update with 1,000 running events of which none is due, and with 10 of
// them due every frame (repeating events of length 0, told to one owner). Goal: the frame with no
// due event under 5 microseconds.

#include <benchmark/benchmark.h>

#include <cstdint>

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

}  // namespace

BENCHMARK_MAIN();

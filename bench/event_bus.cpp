// Cost of one bus delivery (event built, delivered to a kind's listeners, deleted) beside a plain
// loop of the same number of virtual calls. Goal: ten listeners within 4x of the plain loop.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"

namespace {

constexpr int kListeners = 10;

class CountingListener : public VRNEventListener {
public:
    bool HandleEvent(const VRNEvent* event) override {
        miCount += event->GetType();
        return false;
    }
    void RegisterEvents() override {}
    int miCount = 0;
};

// The game subscribes to most of its ~230 kinds; a table of that size makes the lookup honest.
struct OtherKinds {
    OtherKinds() {
        for (int kind = 0; kind < 312; ++kind)
            if (kind != kVRNEventPuzzlesCollected && kind != kVRNEventPuzzlesMoveDone)
                registerListener(&listener, static_cast<VRNEventType>(kind));
    }
    CountingListener listener;
};

void BM_SendEventTenListeners(benchmark::State& state) {
    VRNEventManager::Create();
    OtherKinds others;
    std::vector<std::unique_ptr<CountingListener>> listeners;
    for (int i = 0; i < kListeners; ++i) {
        listeners.push_back(std::make_unique<CountingListener>());
        registerListener(listeners.back().get(), kVRNEventPuzzlesCollected);
    }
    for (auto _ : state) sendEvent(new VRNEvent("Puzzles Collected", kVRNEventPuzzlesCollected, nullptr));
    benchmark::DoNotOptimize(listeners.front()->miCount);
    listeners.clear();
    VRNEventManager::Cleanup();
}
BENCHMARK(BM_SendEventTenListeners);

void BM_SendEventNoListeners(benchmark::State& state) {
    VRNEventManager::Create();
    OtherKinds others;
    for (auto _ : state) sendEvent(new VRNEvent("Move done", kVRNEventPuzzlesMoveDone, nullptr));
    VRNEventManager::Cleanup();
}
BENCHMARK(BM_SendEventNoListeners);

// The same handlers called in a plain loop. The call goes through an opaque member pointer so
// that the compiler cannot devirtualise and inline it: these are real virtual calls, like the bus's.
void BM_PlainLoopTenVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<CountingListener>> owners;
    std::vector<VRNEventListener*> listeners;
    for (int i = 0; i < kListeners; ++i) {
        owners.push_back(std::make_unique<CountingListener>());
        listeners.push_back(owners.back().get());
    }
    bool (VRNEventListener::*handle)(const VRNEvent*) = &VRNEventListener::HandleEvent;
    benchmark::DoNotOptimize(handle);
    VRNEvent event("Puzzles Collected", kVRNEventPuzzlesCollected, nullptr);
    for (auto _ : state) {
        for (VRNEventListener* listener : listeners)
            if ((listener->*handle)(&event)) break;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(owners.front()->miCount);
}
BENCHMARK(BM_PlainLoopTenVirtualCalls);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ten = reporter.time("BM_SendEventTenListeners");
    double none = reporter.time("BM_SendEventNoListeners");
    double plain = reporter.time("BM_PlainLoopTenVirtualCalls");
    if (plain > 0.0) {
        std::printf("delivery to 10 listeners: %.1f ns, to none: %.1f ns, plain loop of 10 virtual calls: %.1f ns\n",
                    ten, none, plain);
        std::printf("ratio 10 listeners / plain loop: %.2f (goal: at most 4)\n", ten / plain);
    }
    benchmark::Shutdown();
    return 0;
}

// Cost of one touch move and of one custom event through the event dispatcher, with 36, 300 and
// 1000 sibling nodes each listening for both, beside the floor: walking an already sorted vector
// of the same listeners and calling each that may receive (enabled, not paused, its node running
// and shown with its ancestors; for a move, a claimant of the touch), stopping when a callback
// stops the event; a move's floor also finds the finger's touch by its id and makes the event.
// Goal: within 3x at every size (cost linear in the listeners).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kSizes[] = {36, 300, 1000};
const char* const kEventName = "tick";

/// A running scene of `count` sibling nodes, each with a touch listener that claims every touch
/// and a custom listener; every callback adds to `calls`.
struct Siblings {
    engine::Scene* scene = nullptr;
    engine::EventDispatcher* dispatcher = nullptr;
    /// In delivery order: the topmost drawn first (higher z, then later arrival).
    std::vector<engine::EventListenerTouchOneByOne*> touchListeners;
    std::vector<engine::EventListenerCustom*> customListeners;
    long calls = 0;
    engine::Touch* began = nullptr;  ///< the touch the listeners last claimed

    explicit Siblings(int count) {
        auto* director = engine::Director::getInstance();
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1138, 640));
        view->setDesignResolutionSize(1138, 640, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        dispatcher = director->getEventDispatcher();
        scene = engine::Scene::create();
        scene->retain();
        for (int i = 0; i < count; ++i) {
            auto* node = engine::Node::create();
            node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
            scene->addChild(node, i % 5);
            auto* touch = engine::EventListenerTouchOneByOne::create();
            touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
                began = t;
                return ++calls > 0;
            };
            touch->onTouchMoved = [this](engine::Touch*, engine::Event*) { ++calls; };
            touch->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++calls; };
            dispatcher->addEventListenerWithSceneGraphPriority(touch, node);
            touchListeners.push_back(touch);
            auto* custom = engine::EventListenerCustom::create(kEventName, [this](engine::EventCustom*) { ++calls; });
            dispatcher->addEventListenerWithSceneGraphPriority(custom, node);
            customListeners.push_back(custom);
        }
        // Siblings draw by z, then by arrival; the last drawn is asked first.
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
        std::sort(order.begin(), order.end(), [](int a, int b) { return a % 5 != b % 5 ? a % 5 > b % 5 : a > b; });
        std::vector<engine::EventListenerTouchOneByOne*> touches;
        std::vector<engine::EventListenerCustom*> customs;
        for (int i : order) {
            touches.push_back(touchListeners[static_cast<size_t>(i)]);
            customs.push_back(customListeners[static_cast<size_t>(i)]);
        }
        touchListeners.swap(touches);
        customListeners.swap(customs);
        director->runWithScene(scene);
        director->mainLoop(0.f);
    }
    ~Siblings() {
        scene->release();
        engine::Director::destroyInstance();
    }
};

/// What the dispatcher must ask of every listener before calling it, by plain means.
bool mayReceive(const engine::EventListener* listener) {
    if (!listener->isEnabled() || listener->isPaused()) return false;
    const engine::Node* node = listener->getAssociatedNode();
    if (!node->isRunning()) return false;
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void BM_TouchMove(benchmark::State& state) {
    Siblings siblings(static_cast<int>(state.range(0)));
    const int id = 0;
    float x = 10.f, y = 10.f;
    siblings.dispatcher->handleTouchesBegin(1, &id, &x, &y);
    for (auto _ : state) {
        x = x == 10.f ? 11.f : 10.f;
        siblings.dispatcher->handleTouchesMove(1, &id, &x, &y);
    }
    siblings.dispatcher->handleTouchesEnd(1, &id, &x, &y);
    benchmark::DoNotOptimize(siblings.calls);
}

void BM_TouchMoveFloor(benchmark::State& state) {
    Siblings siblings(static_cast<int>(state.range(0)));
    const int id = 0;
    float x = 10.f, y = 10.f;
    siblings.dispatcher->handleTouchesBegin(1, &id, &x, &y);
    const std::map<int, engine::Touch*> down{{id, siblings.began}};  // claimed by every listener
    const std::vector<engine::EventListenerTouchOneByOne*> sorted = siblings.touchListeners;
    for (auto _ : state) {
        x = x == 10.f ? 11.f : 10.f;
        // As any dispatcher must: the finger's touch found by its id, and an event of the move.
        engine::Touch* touch = down.find(id)->second;
        touch->setTouchInfo(id, x, y);
        engine::EventTouch event;
        event.setEventCode(engine::EventTouch::EventCode::MOVED);
        event.setTouches({touch});
        for (engine::EventListenerTouchOneByOne* listener : sorted) {
            if (!listener->hasClaimedTouch(touch) || !mayReceive(listener)) continue;
            listener->onTouchMoved(touch, &event);
            if (event.isStopped()) break;
        }
        benchmark::ClobberMemory();
    }
    siblings.dispatcher->handleTouchesEnd(1, &id, &x, &y);
    benchmark::DoNotOptimize(siblings.calls);
}

void BM_CustomEvent(benchmark::State& state) {
    Siblings siblings(static_cast<int>(state.range(0)));
    for (auto _ : state) siblings.dispatcher->dispatchCustomEvent(kEventName);
    benchmark::DoNotOptimize(siblings.calls);
}

void BM_CustomEventFloor(benchmark::State& state) {
    Siblings siblings(static_cast<int>(state.range(0)));
    const std::vector<engine::EventListenerCustom*> sorted = siblings.customListeners;
    for (auto _ : state) {
        engine::EventCustom event(kEventName);
        for (engine::EventListenerCustom* listener : sorted) {
            if (!mayReceive(listener)) continue;
            listener->getCallback()(&event);
            if (event.isStopped()) break;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(siblings.calls);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
    // Medians of repetitions taken in turns (see InitializeInterleaved).
    b->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
}
BENCHMARK(BM_TouchMove)->Apply(sizes);
BENCHMARK(BM_TouchMoveFloor)->Apply(sizes);
BENCHMARK(BM_CustomEvent)->Apply(sizes);
BENCHMARK(BM_CustomEventFloor)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    for (const char* kind : {"TouchMove", "CustomEvent"}) {
        for (int n : kSizes) {
            const std::string arg = "/" + std::to_string(n);
            const double measured = reporter.time(std::string("BM_") + kind + arg);
            const double floor = reporter.time(std::string("BM_") + kind + "Floor" + arg);
            if (measured > 0. && floor > 0.)
                std::printf("%s with %d listeners: %.2f us, sorted walk %.2f us, ratio %.2f (goal: 3x)\n", kind, n,
                            measured, floor, measured / floor);
        }
    }
    return 0;
}

// One frame of a busy scene: 10,000 (and 3,000) sprites, each running
// RepeatForever(Sequence(MoveBy, RotateBy)), timed per Director::mainLoop(dt), beside a flat loop
// doing the same per-node work on plain structs (the same motion, then the same local and world
// transform math, with the same cache of the rotation's sine and cosine that nodes keep, so moving
// nodes need no trigonometry). Goal: under 1 ms a frame, within 3x of the flat loop at 10,000 and
// 2.5x at 3,000 (a working set that fits the share of the last-level cache one process gets).
// Headless, as the game runs between screenshots: the visit computes transforms and draw order.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

// Heap blocks left by building the busy scene (made less freed), counted by replacing the global
// allocation functions in this program only (the block pool's chunks come from the aligned form).
namespace {
bool gCounting = false;
long gHeapBlocks = 0;
long gHeapBytes = 0;

void countFree(void* block) {
    if (!gCounting || !block) return;
    --gHeapBlocks;
    gHeapBytes -= static_cast<long>(malloc_usable_size(block));
}
}  // namespace

// The replaced operators pair malloc with free; GCC, seeing both inlined at a delete, takes them for a
// mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    if (gCounting) {
        ++gHeapBlocks;
        gHeapBytes += static_cast<long>(malloc_usable_size(block));
    }
    return block;
}
void operator delete(void* block) noexcept {
    countFree(block);
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    countFree(block);
    std::free(block);
}

namespace {

constexpr int kNodes = 10000;
constexpr int kSmallScene = 3000;
constexpr float kFrame = 1.f / 60.f;

// Each node gets its own durations and distances, so that the nodes are spread over both phases.
float moveDuration(int i) { return 0.5f + 0.1f * static_cast<float>(i % 7); }
float rotateDuration(int i) { return 0.3f + 0.1f * static_cast<float>(i % 5); }
engine::Vec2 moveDelta(int i) { return {static_cast<float>(i % 11) - 5.f, static_cast<float>(i % 13) - 6.f}; }
float rotateDelta(int i) { return 15.f + static_cast<float>(i % 9) * 10.f; }
engine::Vec2 startPosition(int i) { return {static_cast<float>(i % 100) * 10.f, static_cast<float>(i / 100) * 7.f}; }

engine::Scene* makeBusyScene(int count = kNodes) {
    using namespace engine;
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        Node* node = Sprite::create();
        node->setContentSize(Size(32.f, 32.f));
        node->setAnchorPoint(0.5f, 0.5f);
        node->setPosition(startPosition(i));
        node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(moveDuration(i), moveDelta(i)),
                                                               RotateBy::create(rotateDuration(i), rotateDelta(i)))));
        scene->addChild(node);
    }
    return scene;
}

void BM_EngineFrame(benchmark::State& state) {
    using namespace engine;
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createWithRect("bench", Rect(0.f, 0.f, 1024.f, 768.f)));
    const int count = static_cast<int>(state.range(0));
    director->runWithScene(makeBusyScene(count));
    director->mainLoop(kFrame);  // enters the scene
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["nodes"] = count;
    Director::destroyInstance();
}

// Replacing a busy scene: every node is cleaned up and its actions removed (linear, not quadratic, in
// the number of animated nodes).
void BM_BusySceneTeardown(benchmark::State& state) {
    using namespace engine;
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createWithRect("bench", Rect(0.f, 0.f, 1024.f, 768.f)));
    director->runWithScene(Scene::create());
    director->mainLoop(kFrame);
    for (auto _ : state) {
        state.PauseTiming();
        director->replaceScene(makeBusyScene());
        director->mainLoop(kFrame);
        Scene* empty = Scene::create();
        state.ResumeTiming();
        director->replaceScene(empty);
        director->mainLoop(kFrame);
    }
    state.counters["nodes"] = kNodes;
    Director::destroyInstance();
}

/// How far into a node the fields a frame reads for it reach: the children list closes them.
class NodeFront : public engine::Node {
public:
    static size_t bytes() {
        NodeFront* node = new NodeFront();
        const size_t end = static_cast<size_t>(reinterpret_cast<const char*>(&node->mChildren + 1) -
                                               reinterpret_cast<const char*>(node));
        node->release();
        return end;
    }
};

struct FlatNode {
    float x, y, rotation, scaleX, scaleY, anchorX, anchorY;
    float startX, startY, startRotation;
    float dx, dy, dRotation, moveTime, rotateTime;
    double elapsed;
    int phase;  // 0 moving, 1 rotating
    engine::AffineTransform local, world;
    float cachedRotation = NAN, cosR = 1.f, sinR = 0.f;
};

void BM_FlatFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<FlatNode> nodes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        FlatNode& n = nodes[static_cast<size_t>(i)];
        engine::Vec2 p = startPosition(i);
        engine::Vec2 d = moveDelta(i);
        n = FlatNode{p.x,
                     p.y,
                     0.f,
                     1.f,
                     1.f,
                     16.f,
                     16.f,
                     p.x,
                     p.y,
                     0.f,
                     d.x,
                     d.y,
                     rotateDelta(i),
                     moveDuration(i),
                     rotateDuration(i),
                     0.,
                     0,
                     {},
                     {},
                     NAN,
                     1.f,
                     0.f};
    }
    const engine::AffineTransform parent = engine::AffineTransform::IDENTITY;
    for (auto _ : state) {
        for (FlatNode& n : nodes) {
            n.elapsed += kFrame;
            float duration = n.phase == 0 ? n.moveTime : n.rotateTime;
            float t = std::min(static_cast<float>(n.elapsed / duration), 1.f);
            if (n.phase == 0) {
                n.x = n.startX + n.dx * t;
                n.y = n.startY + n.dy * t;
            } else {
                n.rotation = n.startRotation + n.dRotation * t;
            }
            if (n.elapsed >= duration) {
                n.elapsed -= duration;
                n.phase ^= 1;
                n.startX = n.x;
                n.startY = n.y;
                n.startRotation = n.rotation;
            }
            if (n.rotation != n.cachedRotation) {
                const float r = -engine::degreesToRadians(n.rotation);
                n.cachedRotation = n.rotation;
                n.cosR = std::cos(r);
                n.sinR = std::sin(r);
            }
            const float c = n.cosR, s = n.sinR;
            engine::AffineTransform local{c * n.scaleX, s * n.scaleX, -s * n.scaleY, c * n.scaleY, n.x, n.y};
            local.tx -= local.a * n.anchorX + local.c * n.anchorY;
            local.ty -= local.b * n.anchorX + local.d * n.anchorY;
            n.local = local;
            n.world = parent * local;
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = count;
}

// The engine side is bound by memory and the machine is shared: the ratio compares the medians of
// repetitions run interleaved, so that a passing load weighs on both sides alike.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(6)->Arg(kNodes)->Arg(kSmallScene);
BENCHMARK(BM_FlatFrame)->Unit(benchmark::kMicrosecond)->Repetitions(6)->Arg(kNodes)->Arg(kSmallScene);
BENCHMARK(BM_BusySceneTeardown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [count, goal] : {std::pair<int, const char*>{kNodes, "3x"}, {kSmallScene, "2.5x"}}) {
        const std::string arg = "/" + std::to_string(count);
        const double engine = reporter.time("BM_EngineFrame" + arg);
        const double flat = reporter.time("BM_FlatFrame" + arg);
        if (engine > 0. && flat > 0.)
            std::printf(
                "engine frame of %d sprites %.1f us, flat loop %.1f us, ratio %.2f (goal: under 1000 us and %s)\n",
                count, engine, flat, engine / flat, goal);
    }
    // What one frame walks: every sprite, its four actions and its entry in the action manager (plus
    // the scene's and the action manager's lists of them), against the flat loop's one array. Of a sprite the frame reads the
    // node's front only (transform fields, flags, children), so both the whole objects and the
    // lines read are shown.
    using namespace engine;
    const size_t actions = sizeof(RepeatForever) + sizeof(Sequence) + sizeof(MoveBy) + sizeof(RotateBy);
    const size_t front = NodeFront::bytes();
    const size_t entry = sizeof(ActionEntry);
    const size_t whole = sizeof(Sprite) + actions + entry + 2 * sizeof(void*);
    const size_t read = (front + 63) / 64 * 64 + actions + entry + 2 * sizeof(void*);
    std::printf(
        "sizes: sprite %zu B (node %zu B, its front a frame reads %zu B), RepeatForever %zu B, Sequence %zu B, "
        "MoveBy %zu B, RotateBy %zu B\n",
        sizeof(Sprite), sizeof(Node), front, sizeof(RepeatForever), sizeof(Sequence), sizeof(MoveBy), sizeof(RotateBy));
    // The blocks one sprite and its actions take: heap blocks counted while the scene is built; the
    // actions, the sequence's parts and the manager's entry come from the block pool, side by side.
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createWithRect("bench", Rect(0.f, 0.f, 1024.f, 768.f)));
    director->runWithScene(Scene::create());
    director->mainLoop(kFrame);
    gCounting = true;
    director->replaceScene(makeBusyScene(kSmallScene));
    director->mainLoop(kFrame);  // the autoreleased go
    gCounting = false;
    Director::destroyInstance();
    std::printf(
        "blocks a sprite: %.2f heap (%.0f B, the lists that hold them included) and one stretch of the pool (its 4 "
        "actions, %zu B, the sequence's parts and its %zu B entry in the action manager)\n",
        static_cast<double>(gHeapBlocks) / kSmallScene, static_cast<double>(gHeapBytes) / kSmallScene, actions, entry);
    std::printf(
        "working set: engine %zu B of objects (%zu B a node), of which a frame reads about %zu B (%zu B a node); flat "
        "loop %zu B (%zu B a node)\n",
        whole * kNodes, whole, read * kNodes, read, sizeof(FlatNode) * kNodes, sizeof(FlatNode));
    return 0;
}

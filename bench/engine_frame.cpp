// One frame of a busy scene: 10,000 sprites, each running RepeatForever(Sequence(MoveBy, RotateBy)),
// timed per Director::mainLoop(dt), beside a flat loop doing the same per-node work on plain structs
// (the same motion, then the same local and world transform math, with the same cache of the
// rotation's sine and cosine that nodes keep, so moving nodes need no trigonometry). Goal: under
// 1 ms a frame and within 4x of the flat loop.
// Headless, as the game runs between screenshots: the visit computes transforms and draw order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kNodes = 10000;
constexpr float kFrame = 1.f / 60.f;

// Each node gets its own durations and distances, so that the nodes are spread over both phases.
float moveDuration(int i) { return 0.5f + 0.1f * static_cast<float>(i % 7); }
float rotateDuration(int i) { return 0.3f + 0.1f * static_cast<float>(i % 5); }
engine::Vec2 moveDelta(int i) { return {static_cast<float>(i % 11) - 5.f, static_cast<float>(i % 13) - 6.f}; }
float rotateDelta(int i) { return 15.f + static_cast<float>(i % 9) * 10.f; }
engine::Vec2 startPosition(int i) { return {static_cast<float>(i % 100) * 10.f, static_cast<float>(i / 100) * 7.f}; }

engine::Scene* makeBusyScene() {
    using namespace engine;
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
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
    director->runWithScene(makeBusyScene());
    director->mainLoop(kFrame);  // enters the scene
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["nodes"] = kNodes;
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
    std::vector<FlatNode> nodes(kNodes);
    for (int i = 0; i < kNodes; ++i) {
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
    state.counters["nodes"] = kNodes;
}

// The engine side is bound by memory and the machine is shared: the ratio compares the medians of
// repetitions run interleaved, so that a passing load weighs on both sides alike.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(6);
BENCHMARK(BM_FlatFrame)->Unit(benchmark::kMicrosecond)->Repetitions(6);
BENCHMARK(BM_BusySceneTeardown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double engine = reporter.time("BM_EngineFrame");
    double flat = reporter.time("BM_FlatFrame");
    if (engine > 0. && flat > 0.) {
        std::printf("engine frame %.1f us, flat loop %.1f us, ratio %.2f (goal: under 1000 us and 4x)\n", engine, flat,
                    engine / flat);
    }
    // What one frame walks: every sprite and its four actions (plus the scene's and the action
    // manager's lists of them), against the flat loop's one array. Of a sprite the frame reads the
    // node's front only (transform fields, flags, children), so both the whole objects and the
    // lines read are shown.
    using namespace engine;
    const size_t actions = sizeof(RepeatForever) + sizeof(Sequence) + sizeof(MoveBy) + sizeof(RotateBy);
    const size_t front = NodeFront::bytes();
    const size_t whole = sizeof(Sprite) + actions + 2 * sizeof(void*);
    const size_t read = (front + 63) / 64 * 64 + actions + 2 * sizeof(void*);
    std::printf(
        "sizes: sprite %zu B (node %zu B, its front a frame reads %zu B), RepeatForever %zu B, Sequence %zu B, "
        "MoveBy %zu B, RotateBy %zu B\n",
        sizeof(Sprite), sizeof(Node), front, sizeof(RepeatForever), sizeof(Sequence), sizeof(MoveBy), sizeof(RotateBy));
    std::printf(
        "working set: engine %zu B of objects (%zu B a node), of which a frame reads about %zu B (%zu B a node, the "
        "action manager's entries aside); flat loop %zu B (%zu B a node)\n",
        whole * kNodes, whole, read * kNodes, read, sizeof(FlatNode) * kNodes, sizeof(FlatNode));
    return 0;
}

// Rendered frames (through the software renderer) of a scroll layer gliding over 200 resource
// tiles, beside the floor: the same tiles on a plain node whose position is set by hand each frame
// along the same kind of path. Goal: within 1.5x. Then a layer that has settled, beside the same
// tiles standing still: a settled layer does no work of its own, so the two should match.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "core/localisation/LocalisationManager.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "ui/GUINodes.h"
#include "ui/SRScale9Node.h"
#include "ui/ScrollLayer.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTiles = 200;
// A fixed step fed to every frame, so the motion depends on the number of frames and not on how
// long each one takes to draw.
constexpr float kDt = 1.f / 60.f;

/// The director, the sample atlases and texts, a scene with 200 tiles on a 3000 x 2000 map.
struct World {
    engine::Scene* scene = nullptr;
    engine::Node* map = nullptr;
    ScrollLayer* layer = nullptr;
    // Lent to the director by pointer and destroyed with this struct, so the destructor has to
    // detach it first.
    engine::SoftwareRenderer renderer{kWidth, kHeight};
    // Sized once and never grown: the tiles are built from pointers to these elements, and a
    // reallocation would move them.
    std::vector<ResourceDefinition> resources = std::vector<ResourceDefinition>(4);

    // Both kinds of world are built by the same steps and differ only in the map's parent, so a
    // difference in frame time comes from the layer. The search path has to be set before the
    // atlases are loaded by relative name.
    explicit World(bool scrolling) {
        engine::FileUtils::getInstance()->setSearchPaths({std::string(SR2_SOURCE_DIR) + "/assets/"});
        auto* director = engine::Director::getInstance();
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, kWidth, kHeight));
        view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/resources.plist");
        LocalisationManager::Create();
        const char* icons[] = {"resource_hay.png", "resource_wood.png", "resource_stone.png", "resource_fish.png"};
        for (int i = 0; i < 4; ++i) {
            resources[i].miResourceID = i + 1;
            resources[i].msIconName = icons[i];
        }

        scene = engine::Scene::create();
        // The world's own reference, given back in the destructor, keeps the scene valid whatever
        // the director does with its own.
        scene->retain();
        map = engine::Node::create();
        map->setContentSize(engine::Size(3000, 2000));
        // With the anchor in the middle, the node's position is where map point (1500, 1000) falls
        // on the screen. BM_TilesMovedByHand relies on this.
        map->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        map->setPosition(kWidth / 2.f, kHeight / 2.f);
        for (int i = 0; i < kTiles; ++i) {
            SRScale9Node* tile =
                GUINodes::CreateResourceNode(&resources[i % 4], i % 7, engine::Size(90, 90), i % 3 == 0, false, false);
            // Twenty columns by ten rows: tile 199 is in column 19, row 9, at (2815, 1770), still
            // inside the 3000 x 2000 map.
            tile->setPosition(static_cast<float>(60 + (i % 20) * 145), static_cast<float>(60 + (i / 20) * 190));
            map->addChild(tile);
        }
        if (scrolling) {
            layer = ScrollLayer::create(map);
            scene->addChild(layer);
        } else {
            scene->addChild(map);
        }
        director->runWithScene(scene);
        director->setRenderer(&renderer);
        // One frame of zero length draws the scene without moving anything, so first-draw work
        // falls outside the timed loops.
        director->mainLoop(0.f);
    }
    // The renderer is detached while it still exists, and the director goes last because the steps
    // before it may still need it. As the director is a singleton, one world has to end before the
    // next is built.
    ~World() {
        engine::Director::getInstance()->setRenderer(nullptr);
        scene->release();
        LocalisationManager::Cleanup();
        engine::Director::destroyInstance();
    }
};

/// The points the layer glides between, in the map's own space.
engine::Vec2 stop(int i) {
    // Integer division makes a cycle of four: (600, 500), (2400, 500), (600, 1400), (2400, 1400),
    // then the first again. Legs are therefore alternately horizontal and diagonal.
    return engine::Vec2(600.f + 1800.f * static_cast<float>(i % 2), 500.f + 900.f * (i / 2 % 2));
}

void BM_GlidingScrollLayer(benchmark::State& state) {
    World world(true);
    auto* director = engine::Director::getInstance();
    int stops = 0;
    for (auto _ : state) {
        // The next glide is asked for only once the last has ended; asking each frame would use up
        // a stop per frame. At 1/60 s a step, 0.6 s is about 36 frames, the leg length used in
        // BM_TilesMovedByHand.
        if (world.layer->getDragState() == ScrollLayer::kDragIdle)
            world.layer->scrollToCenterOnPoint(stop(stops++), 0.6f);
        director->mainLoop(kDt);
        benchmark::DoNotOptimize(world.renderer.getPixels().data());
    }
}
BENCHMARK(BM_GlidingScrollLayer)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_TilesMovedByHand(benchmark::State& state) {
    World world(false);
    auto* director = engine::Director::getInstance();
    int frame = 0;
    for (auto _ : state) {
        // The same kind of path: 36 frames from one stop to the next, eased.
        const int leg = frame / 36;
        // Runs from 0 to 35/36 and never reaches 1: frame 36 starts leg 1 at t = 0, which is
        // exactly the stop that leg 0 was heading for.
        const float t = static_cast<float>(frame % 36) / 36.f;
        // Cubic ease in and out, its halves meeting at 0.5: t = 0.25 gives 0.0625 and t = 0.75
        // gives 0.9375.
        const float eased = t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
        const engine::Vec2 from = stop(leg), to = stop(leg + 1);
        const engine::Vec2 centre(kWidth / 2.f, kHeight / 2.f);
        const engine::Vec2 point = from + (to - from) * eased;
        // Brings the map's point to the screen's centre by shifting the map the opposite way. For
        // stop 0, (600, 500), the position is (512 + 1500 - 600, 384 + 1000 - 500) = (1412, 884).
        world.map->setPosition(centre + engine::Vec2(1500.f, 1000.f) - point);
        director->mainLoop(kDt);
        benchmark::DoNotOptimize(world.renderer.getPixels().data());
        ++frame;
    }
}
BENCHMARK(BM_TilesMovedByHand)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SettledScrollLayer(benchmark::State& state) {
    World world(true);
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        // No scroll is ever requested here, so the layer stays where the set-up left it.
        director->mainLoop(kDt);
        benchmark::DoNotOptimize(world.renderer.getPixels().data());
    }
}
BENCHMARK(BM_SettledScrollLayer)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_TilesStandingStill(benchmark::State& state) {
    World world(false);
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(kDt);
        benchmark::DoNotOptimize(world.renderer.getPixels().data());
    }
}
BENCHMARK(BM_TilesStandingStill)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double gliding = reporter.time("BM_GlidingScrollLayer");
    const double byHand = reporter.time("BM_TilesMovedByHand");
    const double settled = reporter.time("BM_SettledScrollLayer");
    const double still = reporter.time("BM_TilesStandingStill");
    // The floor is the divisor, so a floor without a time prints no ratio.
    if (byHand > 0.0)
        std::printf("ratio %.2f gliding layer / tiles moved by hand (goal: within 1.5)\n", gliding / byHand);
    if (still > 0.0) std::printf("ratio %.2f settled layer / tiles standing still (goal: about 1)\n", settled / still);
    benchmark::Shutdown();
    return 0;
}

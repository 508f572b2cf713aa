// One normal-mode touch-began on the village map where two cottages overlap and the lower one draws
// nothing at the point (the bounding boxes of every building, the sort of the two candidates, two
// per-pixel tests), against its floor: the same two nodes rendered into render textures of their
// own size and one pixel read from each. Goal: within 1.5x.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/input/Touch.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {

// Shared fixture for both benchmarks: a writable folder with a layout of its own, the game
// services, and a running village scene with two overlapping cottages. The constructor also works
// out one touch and the matching point inside each cottage, so the timed loops do no set-up work.
struct World : savebench::WritableFolder {
    VillageScene* scene = nullptr;
    EntityGraphicalRepresentation* lower = nullptr;
    EntityGraphicalRepresentation* higher = nullptr;
    engine::Touch* touch = nullptr;
    engine::Vec2 lowerPoint, higherPoint;
    std::string layoutBefore;

    World() : WritableFolder("village-touch-") {
        auto* director = engine::Director::getInstance();
        // View and design size are both 1024 by 768, so one design unit is one view pixel. The y
        // flip of the touch further down relies on this height.
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0.f, 0.f, 1024.f, 768.f));
        view->setDesignResolutionSize(1024.f, 768.f, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        // The layout has to be on disk and its folder on the search path before the scene is
        // created. Its two spots lie 30 apart in x and 60 in y, close enough for two cottages to
        // overlap.
        std::filesystem::create_directories(dir + "layouts/Villages");
        std::ofstream(dir + "layouts/Villages/Touch.json")
            << R"({"spots": [{"id": 1, "spotType": 1, "removeGroupId": -1, "transformation": {"x": 500, "y": 300}},
                             {"id": 2, "spotType": 1, "removeGroupId": -1, "transformation": {"x": 530, "y": 360}}],
                   "items": [{"transformation": {"x": 512, "y": 384}, "imageName": "village_1_bg.png",
                              "removeGroupId": -1}],
                   "bounds": [{"transformation": {"x": 512, "y": 384, "width": 1024, "height": 768}}]})";
        engine::FileUtils::getInstance()->addSearchPath(dir + "layouts/", true);
        VRNEventManager::Create();
        LocalisationManager::Create();
        Config* config = Config::Create();
        config->LoadStaticConfigs();
        config->LoadDynamicConfigs();
        Profile::Create();
        TimeManager::Create();
        Loading::LoadAdditionalAtlases();
        VillageDefinition* village = config->GetVillageDefinition(1);
        // The definition belongs to Config and is edited in place, so the old file name is kept
        // for the destructor to put back.
        layoutBefore = village->msDescriptionFile;
        village->msDescriptionFile = "Touch.json";
        // With no initial buildings, the two cottages built below are the ones the touch has to
        // choose between. PreprocessEntities runs after both edits so that it works on the changed
        // definition.
        village->mvInitialBuildings = {};
        village->PreprocessEntities();
        scene = VillageScene::create(village, false, kSceneTypeMainMenu, nullptr);
        // This reference is the fixture's own; the destructor releases it.
        scene->retain();
        director->runWithScene(scene);
        director->mainLoop(1.f / 60.f);
        EntityDefinition* cottage = config->GetEntityDefinition(4);
        scene->BuildEntity(scene->GetSlot(1), cottage, true, false);
        scene->BuildEntity(scene->GetSlot(2), cottage, true, false);
        lower = scene->GetSlot(1)->mpBuilding;
        higher = scene->GetSlot(2)->mpBuilding;
        // The lower cottage keeps its box but draws nothing: the touch goes through to the higher one.
        for (engine::Node* part : lower->getChildren()) part->setVisible(false);
        // The overlap runs from the larger minimum to the smaller maximum on each axis, and the
        // touch goes to its middle. Boxes spanning x 400 to 600 and 430 to 630 overlap from 430 to
        // 600, which gives 515. Subtracting a box's origin turns that into the pixel RenderAndRead
        // reads in that node's texture.
        const engine::Rect a = lower->getBoundingBox();
        const engine::Rect b = higher->getBoundingBox();
        const engine::Vec2 both((std::max(a.getMinX(), b.getMinX()) + std::min(a.getMaxX(), b.getMaxX())) / 2.f,
                                (std::max(a.getMinY(), b.getMinY()) + std::min(a.getMaxY(), b.getMaxY())) / 2.f);
        lowerPoint = both - a.origin;
        higherPoint = both - b.origin;
        const engine::Vec2 screen = scene->GetMapSprite()->convertToWorldSpace(both);
        // The touch takes y counted from the top, so a world y of 300 is passed as 768 - 300 =
        // 468.
        touch = new engine::Touch();
        // View pixels are y down at the design size of this view.
        touch->setTouchInfo(0, screen.x, 768.f - screen.y);
        director->mainLoop(1.f / 60.f);
    }
    // The scene goes before the director, and the services are cleaned up in the reverse order of
    // their creation. The layout name is restored while Config still exists.
    ~World() {
        touch->release();
        scene->release();
        engine::Director::destroyInstance();
        Config* config = Config::GetInstance();
        config->GetVillageDefinition(1)->msDescriptionFile = layoutBefore;
        TimeManager::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        LocalisationManager::Cleanup();
        VRNEventManager::Cleanup();
    }
};

World* gWorld = nullptr;
World& world() {
    // Built on first use, so the set-up happens once, and not at all if no benchmark runs.
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

void BM_TouchBegan(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        w.scene->onTouchBegan(w.touch, nullptr);
        benchmark::DoNotOptimize(w.scene->GetTouchedObject());
    }
    // Checked once after the loop, on the last result. A touch that stopped at the lower cottage
    // would skip the second pixel test and time less work than the floor.
    if (w.scene->GetTouchedObject() != w.scene->GetSlot(2))
        state.SkipWithError("the touch did not reach the higher cottage");
}

// The two pixel tests' own work: each node drawn into a texture of its size, one pixel read back.
engine::Color4B RenderAndRead(engine::Node* node, const engine::Vec2& point) {
    const engine::Size size = node->getContentSize();
    engine::RenderTexture* texture =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // The node is moved to the texture's origin for the draw and put back afterwards. It is the
    // live scene's node, so a lost position would shift the cottage for later iterations and for
    // the touch benchmark.
    const engine::Vec2 position = node->getPosition();
    const engine::Vec2 anchor = node->getAnchorPoint();
    node->setPosition(engine::Vec2(0.f, 0.f));
    node->setAnchorPoint(engine::Vec2(0.f, 0.f));
    texture->beginWithClear(1.f, 0.f, 1.f, 1.f);
    node->visit(engine::Director::getInstance()->getRenderer(), engine::AffineTransform::IDENTITY, true);
    texture->end();
    node->setPosition(position);
    node->setAnchorPoint(anchor);
    return texture->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
}

void BM_FloorTwoRenders(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        // The lower cottage's parts are hidden, yet its texture is still made, cleared and read
        // back.
        benchmark::DoNotOptimize(RenderAndRead(w.lower, w.lowerPoint));
        benchmark::DoNotOptimize(RenderAndRead(w.higher, w.higherPoint));
    }
}

// The function names are also the keys main uses to look up the times; rename them in both places.
BENCHMARK(BM_TouchBegan)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.2);
BENCHMARK(BM_FloorTwoRenders)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.2);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double touch = reporter.time("BM_TouchBegan");
    const double floor = reporter.time("BM_FloorTwoRenders");
    // A time that is missing or zero prints no ratio, which also avoids dividing by zero. For
    // example, 30 us over a floor of 24 us prints 1.25.
    if (touch > 0 && floor > 0) {
        std::printf(
            "\nvillage touch: one touch-began over two overlapping cottages %.1f us, floor (the two nodes rendered "
            "into textures of their size, one pixel read each) %.1f us: ratio %.2f\n",
            touch, floor, touch / floor);
        std::printf("goal: within 1.5\n");
    }
    // Deleted here so that the engine and services shut down before main returns; a null pointer
    // is fine when no benchmark ran.
    delete gWorld;
    return 0;
}

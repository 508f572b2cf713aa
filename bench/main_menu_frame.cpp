// One frame (mainLoop(1/60), headless) of the shown title menu of a returning player: the menu
// animation looping "05" with its three image listeners placing the ribbon, the items and the
// level label, the background drifting. Beside it the floor: the same scene with the listeners
// removed, plus a plain loop that sets the same clipping-node height, ribbon quads and item
// positions from the same corners (read from a table made before timing). Goal: within 1.3x, and
// no allocation per frame (counted through the global allocation functions).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "BenchGameSupport.h"
#include "BenchReporter.h"
#include "core/startup/Loading.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "menus/MainMenuScene.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/RibbonLabel.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// The counting allocation functions pair malloc with free; the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr const char* kRibbon = MainMenuScene::kRibbonImage;
constexpr const char* kPlates = MainMenuScene::kPlateImage;
constexpr const char* kLevel = MainMenuScene::kLevelPlateImage;

/// The game up to a shown menu of a level-5 player, its animation in its loop.
struct Game : gamebench::LaunchedGame {
    MainMenuScene* menu = nullptr;

    Game() : LaunchedGame("menu") {
        Profile* profile = Profile::GetInstance();
        profile->IsFreshStart = false;
        profile->Level = 5;
        profile->KingdomName = "Riverhold";
        menu = MainMenuScene::create(false);
        engine::Director::getInstance()->runWithScene(menu);
        for (int frame = 0; frame < 120; ++frame) engine::Director::getInstance()->mainLoop(kDt);  // into "05"
    }
};

void BM_MainMenuFrame(benchmark::State& state) {
    Game game;
    auto* director = engine::Director::getInstance();
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        director->mainLoop(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames > 0 ? frames : 1);
    if (game.menu->GetMenuAnimation()->getCurrentSectionName() != "05") state.SkipWithError("not in the loop");
}
BENCHMARK(BM_MainMenuFrame)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

/// The corners the animation reports on each frame of its loop.
struct FrameCorners {
    std::vector<engine::AnimationPartPlacement> ribbon, plates, level;
};

void BM_AnimationAndPlainPlacement(benchmark::State& state) {
    Game game;
    MainMenuScene* menu = game.menu;
    engine::AnimationNode* animation = menu->GetMenuAnimation();
    for (const char* image : {kRibbon, kPlates, kLevel}) animation->removePartDrawListener(image);
    // The table: one entry per frame index of "05", read before timing.
    std::vector<FrameCorners> table;
    auto* director = engine::Director::getInstance();
    for (int i = 0; i < 180; ++i) {  // three rounds of the one-second loop
        director->mainLoop(kDt);
        const size_t index = static_cast<size_t>(animation->getCurrentFrameIndex());
        if (table.size() <= index) table.resize(index + 1);
        table[index] = {animation->getPartPlacements(kRibbon), animation->getPartPlacements(kPlates),
                        animation->getPartPlacements(kLevel)};
    }
    engine::ClippingNode* clip = menu->GetClippingNode();
    RibbonLabel* ribbon = menu->GetKingdomNameRibbon();
    engine::Node* button = menu->GetKingdomNameButton();
    engine::Node* options = menu->GetOptionsItem();
    engine::Node* start = menu->GetStartItem();
    engine::Node* level = menu->GetLevelLabel();
    const engine::Vec2 origin = animation->getBoundingBox().origin;
    const engine::Vec2 menuAt = menu->GetButtonMenu()->getPosition();

    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        director->mainLoop(kDt);
        const FrameCorners& c = table[static_cast<size_t>(animation->getCurrentFrameIndex()) % table.size()];
        if (c.ribbon.size() < 2 || c.plates.size() < 3 || c.level.empty()) continue;
        const engine::Vec2 *r1 = c.ribbon[0].corners, *r2 = c.ribbon[1].corners;
        clip->setPositionY(origin.y + r1[3].y - MainMenuScene::CLIPPING_NODE_HEIGHT);
        const engine::Vec2 mb((r1[3].x + r2[3].x) / 2.f, (r1[3].y + r2[3].y) / 2.f - 5.f);
        const engine::Vec2 mt((r1[2].x + r2[2].x) / 2.f, (r1[2].y + r2[2].y) / 2.f - 5.f);
        const engine::Vec2 up(0.f, 5.f);
        ribbon->setQuadLeft(r1[0] + up, r1[1] + up, mb, mt);
        ribbon->setQuadRight(mb, mt, r2[0] + up, r2[1] + up);
        button->setPosition(r1[0].x + c.ribbon[0].size.width / 2.f + 60.f, r1[0].y);
        const engine::Vec2 clipAt = clip->getPosition();
        const auto seam = [](const engine::AnimationPartPlacement& p, float f) {
            return engine::Vec2(p.corners[0].x + p.size.width, p.corners[0].y + p.size.height * f);
        };
        options->setPosition(origin + seam(c.plates[0], 0.5f) - clipAt - menuAt);
        start->setPosition(origin + seam(c.plates[2], 0.5f) - clipAt - menuAt);
        level->setPosition(origin + seam(c.level[0], 0.63f) - clipAt);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames > 0 ? frames : 1);
}
BENCHMARK(BM_AnimationAndPlainPlacement)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double menu = reporter.time("BM_MainMenuFrame");
    const double floor = reporter.time("BM_AnimationAndPlainPlacement");
    if (floor > 0.0)
        std::printf("ratio %.2f menu frame / animation and plain placement (goal: within 1.3)\n", menu / floor);
    benchmark::Shutdown();
    return 0;
}

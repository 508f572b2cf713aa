// One frame (`mainLoop(1/60)`, headless) of a field board scene waiting for input: 36 tiles, the
// bars, the panel and the side bar, beside a floor scene of as many plain sprites in the same tree
// shape, each running as many actions as its counterpart and hidden where it is hidden, and the
// same looping animation sections.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/Board.h"
#include "core/effects/CustomShaderManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "modes/scene/BoardScene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Counts {
    int nodes = 0;
    int actions = 0;
    int animations = 0;
    int hidden = 0;
};

// The floor's copy of a node: a plain sprite (or the same animation, looping the same section) with
// as many endless actions as the node runs.
engine::Node* Mirror(engine::Node* node, Counts& counts) {
    engine::Node* copy = nullptr;
    if (auto* animation = dynamic_cast<engine::AnimationNode*>(node); animation && animation->isLooping()) {
        auto* looped = engine::AnimationNode::create(animation->getFilePath());
        if (looped) looped->playSection(animation->getCurrentSectionName(), true);
        copy = looped;
        ++counts.animations;
    }
    if (!copy) copy = engine::Sprite::create();
    copy->setPosition(node->getPosition());
    // Hidden as its counterpart: the visit skips a hidden subtree on both sides.
    copy->setVisible(node->isVisible());
    if (!node->isVisible()) ++counts.hidden;
    ++counts.nodes;
    for (size_t i = 0; i < node->getNumberOfRunningActions(); ++i) {
        copy->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.f))));
        ++counts.actions;
    }
    for (engine::Node* child : node->getChildren()) copy->addChild(Mirror(child, counts), child->getLocalZOrder());
    return copy;
}

Counts gScene;
Counts gFloor;

// The sample data with a year of 40 moves, the shaders and a 1024 x 768 director.
void StartField(boardbench::SampleField& field) {
    field.SetUp({{1, 0.2f}, {2, 0.2f}, {3, 0.2f}, {4, 0.2f}, {5, 0.2f}});
    for (int& length : field.Ruleset()->mpFarmData->miSeasonLength) length = 10;
    CustomShaderManager::Create();
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0.f, 0.f, 1024.f, 768.f)));
}

// A waiting field scene running on the director; `floor` swaps in its mirror before timing.
void RunWaitingScene(benchmark::State& state, bool floor) {
    boardbench::SampleField field;
    StartField(field);
    for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/background.plist", "Atlases/gui.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, field.Ruleset(), -1);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    for (int i = 0; i < 180; ++i) director->mainLoop(kFrame);  // the calendar lands, the board waits
    if (!scene->GetBoard() || scene->GetBoard()->GetState() != BOARD_STATE_WAITING_FOR_INPUT)
        state.SkipWithError("the board does not wait");
    if (floor) {
        gFloor = {};
        engine::Scene* mirror = engine::Scene::create();
        for (engine::Node* child : scene->getChildren())
            mirror->addChild(Mirror(child, gFloor), child->getLocalZOrder());
        director->replaceScene(mirror);
        director->mainLoop(kFrame);
        director->mainLoop(kFrame);  // the board scene goes; the floor runs alone
    } else {
        gScene = {};
        std::function<void(engine::Node*)> count = [&](engine::Node* node) {
            ++gScene.nodes;
            gScene.actions += static_cast<int>(node->getNumberOfRunningActions());
            for (engine::Node* child : node->getChildren()) count(child);
        };
        count(scene);
    }
    for (auto _ : state) director->mainLoop(kFrame);
    director->replaceScene(engine::Scene::create());
    director->mainLoop(kFrame);
    director->mainLoop(kFrame);
    engine::Director::destroyInstance();
    CustomShaderManager::Cleanup();
    field.TearDown();
}

void BM_BoardSceneFrame(benchmark::State& state) { RunWaitingScene(state, false); }
BENCHMARK(BM_BoardSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_FloorFrame(benchmark::State& state) { RunWaitingScene(state, true); }
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    LocalisationManager::Create();
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_BoardSceneFrame") > 0 && s("BM_FloorFrame") > 0) {
        std::printf("\nwaiting field scene: %8.2f us a frame (%d nodes, %d actions)\n", s("BM_BoardSceneFrame") * 1e6,
                    gScene.nodes, gScene.actions);
        std::printf(
            "floor:               %8.2f us a frame (%d nodes, %d of them hidden, %d actions, %d looping animations)\n",
            s("BM_FloorFrame") * 1e6, gFloor.nodes, gFloor.hidden, gFloor.actions, gFloor.animations);
        std::printf("ratio %.2f (goal: within 1.5x)\n", s("BM_BoardSceneFrame") / s("BM_FloorFrame"));
    }
    LocalisationManager::Cleanup();
    benchmark::Shutdown();
    return 0;
}

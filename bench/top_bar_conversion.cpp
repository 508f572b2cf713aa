// One village bar update(1/60) with 10,000 experience pending, the next level far off and three
// popups stacked: the stack scan for the shop and the almanac, Profile::UpdateExp and the refresh
// of the bar and its experience label. Beside it the floor: a plain loop over the same stack for
// types 1 and 17, the same profile arithmetic, and the same text and percentage set directly (the
// level stays, so neither side touches its label).
// Goal: within 1.3x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchGameSupport.h"
#include "BenchReporter.h"
#include "core/scene/SRScene.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "menus/TopBar.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/popups/SRPopup.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr uint32_t kPending = 10000;

class BenchPopup : public SRPopup {
public:
    BenchPopup(SRScene* scene, SRPopupType type) : SRPopup(scene, type) {}
    void SetInputEnabled(bool enabled) override { mbInputEnabled = enabled; }
};

class BenchScene : public SRScene {
public:
    BenchScene() : SRScene(kSceneTypeVillage) {}
    VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
    void SetInputEnabled(bool) override {}
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}
};

/// A village scene with its bar, three popups on its stack and a player far from the next level.
struct Game : gamebench::LaunchedGame {
    BenchScene* scene = nullptr;
    TopBar* bar = nullptr;
    Profile* player = nullptr;

    Game() : LaunchedGame("topbar") {
        player = Profile::GetInstance();
        scene = new BenchScene();
        scene->init();
        scene->autorelease();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(kDt);
        scene->AddTopBar(kTopBarModeVillage, Config::GetInstance()->GetVillageDefinition(1));
        bar = scene->GetTopBar();
        bar->unscheduleUpdate();
        for (SRPopupType type : {kSRPopupTypeOptions, kSRPopupTypeLevelUp, kSRPopupTypeRateGame}) {
            auto* popup = new BenchPopup(scene, type);
            popup->init();
            popup->autorelease();
            scene->GetPopupsParent()->addChild(popup);
            scene->AddPopupToStack(popup);
        }
        player->Level = 5;
        player->CalculateXP();
        player->NextLevelExpLimit = 2000000000u;
    }
    /// The same pending amount and distance to the next level before every frame.
    void Refill() const {
        player->ExpPool = kPending;
        player->ExpCurrent = player->LevelStartExpLimit;
    }
};

void BM_TopBarUpdate(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.Refill();
        game.bar->update(kDt);
    }
    if (game.player->Level != 5 || !game.bar->IsConverting()) state.SkipWithError("the bar did not convert");
}
BENCHMARK(BM_TopBarUpdate)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainConversion(benchmark::State& state) {
    Game game;
    Profile* player = game.player;
    engine::ProgressTimer* progress = game.bar->GetExperienceBar();
    engine::Label* text = game.bar->GetExperienceText();
    if (!progress || !text) {
        state.SkipWithError("the bar has no experience parts");
        return;
    }
    for (auto _ : state) {
        game.Refill();
        bool paused = false;
        for (SRPopup* popup : game.scene->GetPopupStack())
            paused =
                paused || popup->mePopupType == kSRPopupTypeVillageShop || popup->mePopupType == kSRPopupTypeAlmanac;
        benchmark::DoNotOptimize(paused);
        const double wanted = static_cast<double>(static_cast<float>(player->ExpPool * 10u) * kDt);
        const uint32_t step = std::min(std::max(static_cast<uint32_t>(wanted), 1u), player->ExpPool);
        player->ExpPool -= step;
        player->ExpCurrent += step;
        const uint32_t gained = player->ExpCurrent - player->LevelStartExpLimit;
        const uint32_t needed = player->NextLevelExpLimit - player->LevelStartExpLimit;
        progress->setPercentage(static_cast<float>(gained) / static_cast<float>(needed) * 100.f);
        text->setString(TopBar::ExperienceText(gained, needed));
    }
}
BENCHMARK(BM_PlainConversion)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bar = reporter.time("BM_TopBarUpdate");
    const double floor = reporter.time("BM_PlainConversion");
    if (floor > 0.0) std::printf("ratio %.2f top bar update / plain conversion (goal: within 1.3)\n", bar / floor);
    benchmark::Shutdown();
    return 0;
}

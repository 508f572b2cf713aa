// One rebuild of the almanac's tile list (RefreshList) over 200 tiles in 20 groups, every tile
// discovered, a third under research (the research animation), the rest waiting for it (question
// particles), every fifth new (a pulsing mark) and the active and rare ones marked; beside building
// the same sprites, labels, particle copies, animation nodes and actions into a plain node.
// Goal: within 1.5x.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchGameSupport.h"
#include "BenchReporter.h"
#include "almanac/PuzzlepediaTab.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "ui/popups/PopupFrame.h"

namespace {

// Twenty groups of ten make the 200 tiles. Both benchmarks multiply these two constants for their
// item counts, so a changed size carries through to the rates, though the "200-tile" in main's
// printed text is fixed.
constexpr int kGroups = 20;
constexpr int kTilesPerGroup = 10;

// Sets up the config and profile that both benchmarks read, so it has to exist before either runs,
// even though only BM_RefreshList uses the page.
struct World : gamebench::LaunchedGame {
    World() : LaunchedGame("tile-list") {
        for (const char* atlas : {"Atlases/gui.plist", "Atlases/puzzles.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        Config* config = Config::GetInstance();
        Profile* profile = Profile::GetInstance();
        // The tile pointers are gathered first because the clear below empties the very map they
        // are read from.
        std::vector<PuzzleDefinition*> kinds;
        for (const auto& [group, tiles] : config->GetAlmanacPuzzleLists())
            for (PuzzleDefinition* tile : tiles) kinds.push_back(tile);
        // The getter hands out a const reference, so the cast edits the config's own map in place,
        // and BuildPlain later reads the same groups through that getter.
        auto& lists = const_cast<std::map<int, std::vector<PuzzleDefinition*>>&>(config->GetAlmanacPuzzleLists());
        lists.clear();
        for (int i = 0; i < kGroups * kTilesPerGroup; ++i) {
            // The modulo repeats tiles when the config has fewer than 200 of them. It needs at
            // least one, as an empty list would divide by zero.
            PuzzleDefinition* tile = kinds[static_cast<size_t>(i) % kinds.size()];
            const int id = tile->GetPuzzleID();
            tile->SetResearchThreshold(20);
            profile->UnlockedPuzzles.insert(id);
            // States follow the puzzle ID, not the position, so a repeated tile looks the same
            // everywhere. ID 15 is researching and new, 10 is waiting and new, 7 is only waiting.
            profile->SetPuzzleResearchStatus(id, id % 3 == 0 ? kResearchStatusResearching : kResearchStatusNotStarted);
            if (id % 5 == 0) profile->AddNewlyUnlockedObjectToMap(kAlmanacModeEncyclopedia, id, false, -1);
            // Integer division gives keys 100 to 119: i = 0 to 9 land in group 100 and i = 199 in
            // group 119.
            lists[100 + i / kTilesPerGroup].push_back(tile);
        }
        page = PuzzlepediaTab::create(530.795f, 534.f, nullptr);
        // This reference keeps the page alive while the benchmark loops clear the pool; the
        // destructor gives it back.
        page->retain();
    }
    ~World() { page->release(); }
    PuzzlepediaTab* page = nullptr;
};

World* gWorld = nullptr;

void BM_RefreshList(benchmark::State& state) {
    for (auto _ : state) {
        gWorld->page->RefreshList();
        // Clearing the pool is left out of the time, and doing it each round stops leftovers from
        // piling up over the iterations.
        state.PauseTiming();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kTilesPerGroup);
}
BENCHMARK(BM_RefreshList)->Unit(benchmark::kMicrosecond);

engine::Label* Text(const std::string& text, FontConfigType font) {
    engine::Label* label =
        popupframe::CreateText(text, font, engine::TextHAlignment::LEFT, engine::Color3B(99, 63, 39));
    label->setAnchorPoint(0.f, 0.f);
    return label;
}

/// The same nodes and actions the rebuild makes, added to a plain node without the list's rules.
void BuildPlain(engine::Node* cell) {
    // Resolved once per build and shared by every researching tile.
    const std::string animation =
        engine::FileUtils::getInstance()->fullPathForFilename("Animations/almanac_research_anim.sam");
    Profile* profile = Profile::GetInstance();
    cell->addChild(engine::Sprite::createWithSpriteFrameName("gui_almanac_select.png"));
    cell->addChild(Text(".", kFontConfigRegular24));
    for (const auto& [group, tiles] : Config::GetInstance()->GetAlmanacPuzzleLists()) {
        engine::Sprite* icon =
            engine::Sprite::createWithSpriteFrameName("puzzle_group_" + std::to_string(group) + ".png");
        // A group without its own icon frame borrows its first tile's graphic, which relies on no
        // group being empty.
        if (!icon) icon = engine::Sprite::createWithSpriteFrameName(tiles.front()->GetPngNameForDefaultGraphic());
        cell->addChild(icon);
        cell->addChild(Text(popupframe::Text("puzzle_group_" + std::to_string(group)), kFontConfigRegular30));
        int i = 0;
        for (PuzzleDefinition* tile : tiles) {
            engine::Node* holder = engine::Node::create();
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(tile->GetPngNameForDefaultGraphic());
            sprite->setScale(0.8f);
            holder->addChild(sprite, 0, 8765);
            // The post-increment gives z orders 0, -1 and so on to -9 within each group, so
            // earlier tiles sort above later ones.
            cell->addChild(holder, -i++);
            const int id = tile->GetPuzzleID();
            if (profile->IsObjectNewlyUnlocked(kAlmanacModeEncyclopedia, id, -1)) {
                engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("gui_almanac_notification_01.png");
                mark->runAction(GUINodes::CreateNotificationPulseAction());
                holder->addChild(mark, 5);
            }
            if (profile->GetPuzzleResearchStatus(id) == kResearchStatusResearching) {
                engine::AnimationNode* research = engine::AnimationNode::create(animation);
                research->playSection("01", true);
                // Hung on the sprite, the animation inherits its 0.8 scale, while the particles
                // and the new mark hang on the unscaled holder.
                sprite->addChild(research, 4);
            } else {
                holder->addChild(engine::ParticleSystemQuad::create("Particles/question_particle.plist"), 2);
            }
            if (tile->GetRare() == 1) sprite->addChild(engine::Sprite::createWithSpriteFrameName("gui_rare_sign.png"));
        }
        cell->addChild(Text(std::to_string(tiles.size()) + "/" + std::to_string(tiles.size()), kFontConfigRegular30));
        cell->addChild(Text(std::string(40, '.'), kFontConfigRegular24));
    }
}

void BM_PlainBuild(benchmark::State& state) {
    engine::Node* cell = engine::Node::create();
    // Held across the pool clears in the loop and released after it.
    cell->retain();
    for (auto _ : state) {
        // Tearing down the previous round's nodes counts towards the measured time; only the first
        // round finds nothing to remove.
        cell->removeAllChildrenWithCleanup(true);
        BuildPlain(cell);
        state.PauseTiming();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    cell->release();
    state.SetItemsProcessed(state.iterations() * kGroups * kTilesPerGroup);
}
BENCHMARK(BM_PlainBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    // Declared outside the block so that the results outlive the world and can be read after it is
    // gone.
    RecordingReporter reporter;
    {
        World world;
        gWorld = &world;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        // Reset before the world is destroyed at the end of the block, so the global never points
        // at a dead object.
        gWorld = nullptr;
    }
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    // Prints only when both times are positive, which also keeps the ratio from dividing by zero.
    if (s("BM_RefreshList") > 0 && s("BM_PlainBuild") > 0) {
        std::printf("\none rebuild of a 200-tile list:        %8.1f us\n", s("BM_RefreshList") * 1e6);
        std::printf("the same nodes built into a plain node: %8.1f us\n", s("BM_PlainBuild") * 1e6);
        // For example, 300 us against 240 us prints 1.25, within the goal. The goal is only
        // printed: the exit code stays 0 whatever the ratio.
        std::printf("ratio %.2f (goal: within 1.5x)\n", s("BM_RefreshList") / s("BM_PlainBuild"));
    }
    return 0;
}

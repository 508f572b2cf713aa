// Ten tiles of a growing wheat chain reported to the board's info node (event 91: the counter
// found, the projected count, the label, both bars and the badge refreshed; the first tile starts
// the chain's counter anew), beside making the same counter once per chain and setting the same
// label texts and bar percentages on it directly. The figures are per chain of ten.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/BoardEvents.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/FarmData.h"
#include "engine/scene/SpriteFrameCache.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

namespace {

boardbench::SampleField gField;
VillageDefinition* gVillage = nullptr;
VillageInventoryInfoNode* gNode = nullptr;
std::vector<Puzzle*> gChain;

void SetUp() {
    gField.SetUp({{1, 0.5f}, {2, 0.5f}});
    for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/gui.plist", "Atlases/resources.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    Loading::sbSaveInitialized = true;
    Profile::Create();
    LocalisationManager::Create();
    Board* board = gField.GetBoard();
    board->StartFillBoard();
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) board->GetPuzzle(column, row)->ChangeType(column < 2 ? 1 : 2);
    for (int i = 0; i < 10; ++i) gChain.push_back(board->GetPuzzle(i / 6, i % 6));
    gVillage = new VillageDefinition(1, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
    auto* farm = new FarmData();
    for (int& length : farm->miSeasonLength) length = 5;
    gVillage->InitializeBoardDefinitions(farm, nullptr, nullptr);
    auto* wheat = new PuzzleInfo();
    wheat->miPuzzleID = 1;
    wheat->miGroupID = Config::GetInstance()->GetGlobalPuzzleDefinition(1)->GetGroup();
    for (float& p : wheat->mfProbability) p = 1.f;
    wheat->mbActive = true;
    gVillage->GetGameRuleset()->GetBoardPresetForBoardMode(kBoardModeField)->insert(wheat);
    gVillage->GetGameRuleset()->SetActivePuzzlesFromPreset();
    gNode = VillageInventoryInfoNode::create(nullptr, gVillage, gVillage->GetGameRuleset(), engine::Size(331.f, 128.f));
    gNode->retain();
}

void BM_InfoNodeChain(benchmark::State& state) {
    for (auto _ : state)
        for (size_t i = 0; i < gChain.size(); ++i)
            sendEvent(new VRNEventPuzzleChained(new PuzzleChainedData(gChain[i], true, i > 0)));
    if (gNode->GetCounterValues().size() != 1) state.SkipWithError("the chain was meant to show one counter");
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_InfoNodeChain)->Unit(benchmark::kMicrosecond);

void BM_CounterSetDirectly(benchmark::State& state) {
    auto* holder = engine::Node::create();
    holder->retain();
    for (auto _ : state) {
        // The chain's counter, made once, in a holder as the info node keeps it.
        holder->removeAllChildrenWithCleanup(true);
        auto* counter = VillageInventoryInfoNode::ResourceCounter::create("resource_grain.png");
        holder->addChild(counter);
        counter->Resize(engine::Size(331.f, 128.f));
        for (int i = 1; i <= 10; ++i) {
            counter->SetCounter(i, 10);
            counter->SetResourceCount(0);
            counter->SetMainBarPercentage(0.f);
            counter->SetShadedBarPercentage(static_cast<float>(i) * 10.f);
        }
    }
    holder->release();
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_CounterSetDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUp, reporter, false)) return 1;
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_InfoNodeChain") > 0 && s("BM_CounterSetDirectly") > 0) {
        std::printf("\nten chained tiles into the info node: %8.2f us\n", s("BM_InfoNodeChain") * 1e6);
        std::printf("the same texts and bars set directly: %8.2f us\n", s("BM_CounterSetDirectly") * 1e6);
        std::printf("ratio %.1f (goal: within 2x)\n", s("BM_InfoNodeChain") / s("BM_CounterSetDirectly"));
    }
    return 0;
}

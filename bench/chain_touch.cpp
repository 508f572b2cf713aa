// One touch-move step of a 10-tile chain on a full field board (the cell lookup, the selectable
// states of the board, the validity marking, the chain line and the hint timer), beside the cell
// lookup and the touch-state update of the same step alone. A step here is the finger reaching the
// tenth tile, then stepping back off it; the figures are per step.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/Board.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

boardbench::SampleField gField;
Board* gBoard = nullptr;
std::vector<engine::Vec2> gPoints;  // the ten cells of the chain, board space

void SetUpBoard() {
    gField.SetUp({{1, 0.5f}, {2, 0.5f}});
    for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/background.plist", "Atlases/gui.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    gBoard = gField.GetBoard();
    gBoard->StartFillBoard();
    // Kind 1 in the two left columns, kind 2 elsewhere: a snake of ten tiles up one column and down the next.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) gBoard->GetPuzzle(column, row)->ChangeType(column < 2 ? 1 : 2);
    for (int row = 0; row < 6; ++row) gPoints.push_back(gBoard->GetPuzzle(0, row)->GetTruePosition());
    for (int row = 5; row >= 2; --row) gPoints.push_back(gBoard->GetPuzzle(1, row)->GetTruePosition());
    for (size_t i = 0; i + 1 < gPoints.size(); ++i) gBoard->ChainPuzzleAtPoint(gPoints[i]);
}

void BM_ChainStep(benchmark::State& state) {
    for (auto _ : state) {
        gBoard->ChainPuzzleAtPoint(gPoints[9]);  // the tenth tile joins
        gBoard->ChainPuzzleAtPoint(gPoints[8]);  // and leaves again
    }
    if (gBoard->GetChain().size() != 9) state.SkipWithError("the chain was meant to hold nine tiles between steps");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ChainStep)->Unit(benchmark::kMicrosecond);

void BM_LookupAndStateOnly(benchmark::State& state) {
    Puzzle* tenth = gBoard->GetPuzzle(1, 2);
    Puzzle* ninth = gBoard->GetPuzzle(1, 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gBoard->GetPuzzleAtPoint(gPoints[9]));
        tenth->SetTouchState(kTouchStateChainHead);
        ninth->SetTouchState(kTouchStateChainNeck);
        benchmark::DoNotOptimize(gBoard->GetPuzzleAtPoint(gPoints[8]));
        tenth->SetTouchState(kTouchStateNormal);
        ninth->SetTouchState(kTouchStateChainHead);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LookupAndStateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUpBoard, reporter, false)) return 1;
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_ChainStep") > 0 && s("BM_LookupAndStateOnly") > 0) {
        std::printf("\nchain step:            %8.2f us\n", s("BM_ChainStep") / 2 * 1e6);
        std::printf("lookup and state only: %8.2f us\n", s("BM_LookupAndStateOnly") / 2 * 1e6);
        std::printf("ratio %.1f (goal: within 10x)\n", s("BM_ChainStep") / s("BM_LookupAndStateOnly"));
    }
    gField.TearDown();
    return 0;
}

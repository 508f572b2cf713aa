// The move search on a full 6 x 6 field board: with no valid chain (the minimum group above every
// component's size), with its only move in the far corner, with one kind on every cell and a
// minimum of 11, and with a minimum-3 kind that may chain into an 18-tile region of a minimum-37
// kind, beside labelling all 8-connected components of equal kind on the same grid once.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/Board.h"
#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/FileUtils.h"

namespace {

boardbench::SampleField gField;
Board* gBoard = nullptr;

// Rows top first; 'a'..'e' are the field's five kinds.
const char* const kNoMove[6] = {"aabbcc", "ddeeaa", "bbccdd", "eeaabb", "ccddee", "aabbcc"};
const char* const kCorner[6] = {"abcdee", "cdeabe", "eabcde", "bcdeab", "deabcd", "abcdea"};
const char* const kOneKind[6] = {"aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa"};
// 'b' (minimum 37) fills the left half; the lone 'a' tiles (minimum 3) may chain into it.
const char* const kDeepRegion[6] = {"bbbacd", "bbbcde", "bbbaec", "bbbdcd", "bbbaed", "bbbced"};

void Layout(const char* const rows[6]) {
    for (int r = 0; r < 6; ++r)
        for (int column = 0; column < 6; ++column)
            gBoard->GetPuzzle(column, 5 - r)->ChangeType(rows[r][column] - 'a' + 1);
}

void SetMinGroup(int minimum) {
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) Config::GetInstance()->GetGlobalPuzzleDefinition(id)->SetMinGroup(minimum);
}

void SetUpBoard() {
    gField.SetUp({{1, 0.2f}, {2, 0.2f}, {3, 0.2f}, {4, 0.2f}, {5, 0.2f}});
    gBoard = gField.GetBoard();
    gBoard->StartFillBoard();
}

void BM_NoValidChain(benchmark::State& state) {
    Layout(kNoMove);
    SetMinGroup(3);  // every component holds two tiles
    for (auto _ : state) benchmark::DoNotOptimize(gBoard->IsAnyMovePossible());
    if (gBoard->IsAnyMovePossible()) state.SkipWithError("the board was meant to have no move");
}
BENCHMARK(BM_NoValidChain)->Unit(benchmark::kMicrosecond);

void BM_OnlyMoveInTheFarCorner(benchmark::State& state) {
    Layout(kCorner);
    SetMinGroup(3);
    for (auto _ : state) benchmark::DoNotOptimize(gBoard->IsAnyMovePossible());
    if (!gBoard->IsAnyMovePossible()) state.SkipWithError("the corner chain was not found");
}
BENCHMARK(BM_OnlyMoveInTheFarCorner)->Unit(benchmark::kMicrosecond);

void BM_OneKindMinimumEleven(benchmark::State& state) {
    Layout(kOneKind);
    SetMinGroup(11);
    for (auto _ : state) benchmark::DoNotOptimize(gBoard->IsAnyMovePossible());
    if (!gBoard->IsAnyMovePossible()) state.SkipWithError("a chain of eleven was not found");
}
BENCHMARK(BM_OneKindMinimumEleven)->Unit(benchmark::kMicrosecond);

void BM_ChainIntoADeepRegion(benchmark::State& state) {
    Layout(kDeepRegion);
    SetMinGroup(37);
    Config* config = Config::GetInstance();
    config->GetGlobalPuzzleDefinition(1)->SetMinGroup(3);
    config->GetGlobalPuzzleDefinition(1)->GetConnectionInfo()->AddPuzzleConnection(2);
    for (auto _ : state) benchmark::DoNotOptimize(gBoard->IsAnyMovePossible());
    bool found = gBoard->IsAnyMovePossible();
    config->GetGlobalPuzzleDefinition(1)->GetConnectionInfo()->RemovePuzzleConnection(2);
    if (found) state.SkipWithError("the board was meant to have no move");
}
BENCHMARK(BM_ChainIntoADeepRegion)->Unit(benchmark::kMicrosecond);

// The floor: one labelling of the 8-connected components of equal kind on the same grid.
void BM_ComponentLabelling(benchmark::State& state) {
    Layout(kNoMove);
    int kinds[6][6];
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) kinds[c][r] = gBoard->GetPuzzle(c, r)->GetPuzzleID();
    for (auto _ : state) {
        int label[6][6] = {};
        // No tile kind is negative: every cell is labelled.
        int next = boardbench::LabelComponents(kinds, label, -1);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_ComponentLabelling)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUpBoard, reporter, false)) return 1;
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_ComponentLabelling") > 0) {
        double floor = s("BM_ComponentLabelling");
        if (s("BM_NoValidChain") > 0)
            std::printf("\nno valid chain: ratio %.1f (goal: within 20x)\n", s("BM_NoValidChain") / floor);
        if (s("BM_OnlyMoveInTheFarCorner") > 0)
            std::printf("only move in the far corner: ratio %.1f (goal: within 20x)\n",
                        s("BM_OnlyMoveInTheFarCorner") / floor);
        if (s("BM_OneKindMinimumEleven") > 0)
            std::printf("one kind, minimum 11: ratio %.1f (goal: within 50x)\n", s("BM_OneKindMinimumEleven") / floor);
        if (s("BM_ChainIntoADeepRegion") > 0)
            std::printf("chain into a deep region: ratio %.1f (goal: within 50x)\n",
                        s("BM_ChainIntoADeepRegion") / floor);
    }
    gField.TearDown();
    return 0;
}

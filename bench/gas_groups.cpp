// Grouping the gas of a full 6 x 6 board, half of it gas in several groups, beside an
// eight-neighbour flood fill that labels the same grid of ints and sets the same group flags.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/Board.h"

namespace {

boardbench::SampleField gField;
Board* gBoard = nullptr;

// Rows top first; 'g' is gas, '.' a plain tile: 18 gas tiles in four groups.
const char* const kGas[6] = {"gg..gg", "g..g.g", "..gg..", "g....g", "gg.g.g", "g..gg."};

bool IsGasCell(int column, int row) { return kGas[5 - row][column] == 'g'; }

void SetUpBoard() {
    gField.SetUp({{1, 0.2f}, {2, 0.2f}, {3, 0.2f}, {4, 0.2f}, {5, 0.2f}});
    gBoard = gField.GetBoard();
    gBoard->StartFillBoard();
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            Puzzle* tile = gBoard->GetPuzzle(column, row);
            tile->ChangeType(IsGasCell(column, row) ? 36 : 1 + (column + row) % 5);
            gBoard->TryToAddObstacle(tile);
        }
}

void BM_CalculateGasGroups(benchmark::State& state) {
    for (auto _ : state) {
        gBoard->CalculateGasGroups();
        benchmark::DoNotOptimize(gBoard->GetGasGroups().data());
    }
    if (gBoard->GetGasGroups().size() != 4) state.SkipWithError("the layout was meant to hold four groups");
}
BENCHMARK(BM_CalculateGasGroups)->Unit(benchmark::kMicrosecond);

// The floor: the same walk over ints, with a flag per cell and a list of groups of cells.
void BM_FloodFillLabelling(benchmark::State& state) {
    int kinds[6][6];
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) kinds[c][r] = IsGasCell(c, r) ? 1 : 0;
    for (auto _ : state) {
        // A label is the cell's group flag and names its group.
        int label[6][6] = {};
        int groups = boardbench::LabelComponents(kinds, label, 0);
        benchmark::DoNotOptimize(label);
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(BM_FloodFillLabelling)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUpBoard, reporter, false)) return 1;
    double floor = reporter.seconds("BM_FloodFillLabelling");
    if (floor > 0 && reporter.seconds("BM_CalculateGasGroups") > 0)
        std::printf("\ngas groups: ratio %.1f (goal: within 4x)\n", reporter.seconds("BM_CalculateGasGroups") / floor);
    gField.TearDown();
    return 0;
}

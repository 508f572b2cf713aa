// One recalculation of the mine's light lists on a full 6 x 6 mine board with six lit tiles: what
// runs every frame while tiles fall. Each unlit tile clears its list and takes the lights of its own
// and the two neighbouring columns within 150 points. Beside it the same three-column scan over a
// plain grid of structs holding the same heights and light lists.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/LightSource.h"
#include "board/Puzzle.h"
#include "modes/mine/MineBoard.h"

namespace {

constexpr int kColumns = 6;
constexpr int kRows = 6;
// Cells (column, row) of the six lit tiles (crystals), spread over the board.
constexpr int kLit[6][2] = {{0, 1}, {1, 4}, {2, 2}, {3, 5}, {4, 0}, {5, 3}};

boardbench::SampleField gMine;
MineBoard* gBoard = nullptr;

void SetUpBoard() {
    gMine.SetUp({{6, 0.5f}, {7, 0.5f}}, kBoardModeMine);
    gBoard = dynamic_cast<MineBoard*>(gMine.GetBoard());
    gBoard->StartFillBoard();
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row) gBoard->GetPuzzle(column, row)->ChangeType(6 + (column + row) % 2);
    for (const auto& cell : kLit) gBoard->GetPuzzle(cell[0], cell[1])->ChangeType(10);
}

void BM_MineLights(benchmark::State& state) {
    for (auto _ : state) gBoard->RecalculateLights();
    int lit = 0;
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row) {
            Puzzle* tile = gBoard->GetPuzzle(column, row);
            if (tile->GetOwnLight()) ++lit;
        }
    if (lit != 6) state.SkipWithError("six tiles were meant to shine");
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_MineLights)->Unit(benchmark::kNanosecond);

// The floor: the grid as plain structs, the column arrays twice the row count as the board's.
struct PlainTile {
    bool present = false;
    float y = 0.f;
    LightSource* own = nullptr;
    std::vector<LightSource*> lights;
};

void BM_PlainGrid(benchmark::State& state) {
    std::vector<std::vector<PlainTile>> grid(kColumns, std::vector<PlainTile>(2 * kRows));
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row) {
            Puzzle* tile = gBoard->GetPuzzle(column, row);
            PlainTile& plain = grid[static_cast<size_t>(column)][static_cast<size_t>(row)];
            plain.present = true;
            plain.y = tile->getPositionY();
            plain.own = tile->GetOwnLight();
            plain.lights.reserve(Puzzle::kMaxLights);
        }
    for (auto _ : state) {
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < 2 * kRows; ++row) {
                PlainTile& tile = grid[static_cast<size_t>(column)][static_cast<size_t>(row)];
                if (!tile.present || tile.own) continue;
                tile.lights.clear();
                const int last = std::min(column + 1, kColumns - 1);
                for (int scan = std::max(column - 1, 0); scan <= last; ++scan)
                    for (int other = 0; other < 2 * kRows; ++other) {
                        const PlainTile& source = grid[static_cast<size_t>(scan)][static_cast<size_t>(other)];
                        if (!source.present || !source.own || std::fabs(source.y - tile.y) > 150.f) continue;
                        if (tile.lights.size() >= Puzzle::kMaxLights) continue;
                        if (std::find(tile.lights.begin(), tile.lights.end(), source.own) == tile.lights.end())
                            tile.lights.push_back(source.own);
                    }
            }
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_PlainGrid)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUpBoard, reporter, true)) return 1;
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_MineLights") > 0 && s("BM_PlainGrid") > 0) {
        std::printf("\nmine lights: %8.1f ns per recalculation of %d tiles\n", s("BM_MineLights") * 1e9,
                    kColumns * kRows);
        std::printf("plain grid:  %8.1f ns per recalculation\n", s("BM_PlainGrid") * 1e9);
        std::printf("ratio %.2f (goal: within 3x)\n", s("BM_MineLights") / s("BM_PlainGrid"));
    }
    gMine.TearDown();
    return 0;
}

// The water path of three pirates toward the ship on a 6 x 6 sea with scattered whirls, beside the
// same A* over a grid of ints with the same step costs, estimate and tie rule.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/Board.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"

namespace {

// Both benchmarks work from the one map in kSea, read through At. SetUpBoard turns its marks into
// board tiles and fills gShip and gPirates, between which BM_PiratePaths asks the board for paths.
// BM_GridAStar turns the same marks into a water table and runs GridPath on it. main has to set
// the board up before the benchmarks run, and divides the two times at the end.
boardbench::SampleField gSea;
Board* gBoard = nullptr;
Puzzle* gShip = nullptr;
std::vector<Puzzle*> gPirates;

// Rows top first: 'S' the ship, 'P' a pirate, '#' a whirl, '.' water.
const char* const kSea[6] = {"P....P", ".##...", "...#..", "#...#.", "..#..P", "S....."};

// Board row 0 is the bottom line of the drawing, so At(0, 0) reads kSea[5][0], the ship.
char At(int column, int row) { return kSea[5 - row][column]; }

void SetUpBoard() {
    gSea.SetUp({{23, 0.5f}, {28, 0.5f}}, kBoardModeSea);
    gBoard = gSea.GetBoard();
    Config::GetInstance()->GetGlobalPuzzleDefinition(38)->AddConnectionToGroup(std::set<int>{140, 141});
    gBoard->StartFillBoard();
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            Puzzle* tile = gBoard->GetPuzzle(column, row);
            char mark = At(column, row);
            tile->ChangeType(mark == 'S' ? 38 : mark == 'P' ? 251 : mark == '#' ? 247 : 23);
            if (mark == 'S') gShip = tile;
            if (mark == 'P') gPirates.push_back(tile);
        }
}

void BM_PiratePaths(benchmark::State& state) {
    size_t cells = 0;
    for (auto _ : state) {
        cells = 0;
        for (Puzzle* pirate : gPirates) {
            std::vector<Puzzle*> path = gBoard->GetShortestPathFromPuzzleToPuzzle(pirate, gShip);
            cells += path.size();
            benchmark::DoNotOptimize(path.data());
        }
    }
    // The count restarts in each iteration, so this fires only when every pirate's path in the
    // last one came back empty.
    if (cells == 0) state.SkipWithError("no path was found");
}
BENCHMARK(BM_PiratePaths)->Unit(benchmark::kMicrosecond);

// The floor: one A* per pirate over ints, open and closed lists in insertion order.
int GridPath(const bool water[6][6], int fc, int fr, int tc, int tr, int out[36][2]) {
    const int around[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    int cost[36] = {}, guess[36] = {}, parent[36];
    bool inOpen[36] = {}, inClosed[36] = {};
    std::fill(parent, parent + 36, -1);
    int open[36];
    int opened = 0;
    // Manhattan distance times the straight step cost: column 0, row 5 to the ship at (0, 0) gives
    // 50. A diagonal step costs 15 but can lower this by 20.
    auto estimate = [&](int c, int r) { return (std::abs(c - tc) + std::abs(r - tr)) * 10; };
    int start = fc * 6 + fr;
    open[opened++] = start;
    inOpen[start] = true;
    guess[start] = estimate(fc, fr);
    int closest = -1;
    while (opened > 0) {
        int best = 0;
        // The strict comparison lets the cell opened earliest win a tie.
        for (int i = 1; i < opened; ++i)
            if (cost[open[i]] + guess[open[i]] < cost[open[best]] + guess[open[best]]) best = i;
        int cell = open[best];
        int c = cell / 6, r = cell % 6;
        for (const auto& step : around) {
            int nc = c + step[0], nr = r + step[1];
            if (nc < 0 || nr < 0 || nc > 5 || nr > 5) continue;
            int next = nc * 6 + nr;
            // The target isn't water itself, so it needs its own exception to be entered.
            if (inClosed[next] || !(water[nc][nr] || (nc == tc && nr == tr))) continue;
            int sum = cost[cell] + (step[0] && step[1] ? 15 : 10);
            if (!inOpen[next] || parent[next] < 0 || sum < cost[next]) {
                parent[next] = cell;
                cost[next] = sum;
                guess[next] = estimate(nc, nr);
            }
            if (!inOpen[next]) {
                inOpen[next] = true;
                open[opened++] = next;
            }
        }
        inClosed[cell] = true;
        if (closest < 0 || guess[cell] < guess[closest]) closest = cell;
        // Closing the gap by shifting, not by swapping in the last entry, keeps insertion order,
        // on which the tie rule depends.
        std::copy(open + best + 1, open + opened, open + best);
        --opened;
        inOpen[cell] = false;
        // Leaving only now lets the target, whose estimate is 0, become closest first.
        if (c == tc && r == tr) break;
    }
    int length = 0;
    // Parents lead backwards from the end, hence the reversal afterwards.
    for (int cell = closest; cell >= 0; cell = cell == start ? -1 : parent[cell]) {
        out[length][0] = cell / 6;
        out[length++][1] = cell % 6;
    }
    std::reverse(out, out + length);
    return length;
}

void BM_GridAStar(benchmark::State& state) {
    bool water[6][6];
    // The size must match the number of 'P' marks in kSea.
    int pirates[3][2];
    int found = 0, sc = 0, sr = 0;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            water[c][r] = At(c, r) == '.';
            if (At(c, r) == 'S') sc = c, sr = r;
            if (At(c, r) == 'P') pirates[found][0] = c, pirates[found++][1] = r;
        }
    int out[36][2];
    for (auto _ : state) {
        int cells = 0;
        for (const auto& pirate : pirates) cells += GridPath(water, pirate[0], pirate[1], sc, sr, out);
        benchmark::DoNotOptimize(cells);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_GridAStar)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    SetUpBoard();
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double floor = reporter.seconds("BM_GridAStar");
    // Guards the division, and prints no ratio unless both times are positive.
    if (floor > 0 && reporter.seconds("BM_PiratePaths") > 0)
        std::printf("\npirate path: ratio %.1f (goal: within 3x)\n", reporter.seconds("BM_PiratePaths") / floor);
    gSea.TearDown();
    benchmark::Shutdown();
    return 0;
}

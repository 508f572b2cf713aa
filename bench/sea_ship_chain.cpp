// One touch-move step of a five-tile ship chain on a full 6 x 6 sea: the kinds legal after the
// chain, the touch states of every cell (`CheckPuzzleValidity`) and the states after the head
// (`SetSelectableStateWithPuzzle`). Beside it the same legal kinds and touch states computed over a
// plain grid of kinds and levels with the kinds' legal sets kept ready.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/BoardSave.h"
#include "board/Puzzle.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/SeaData.h"
#include "modes/SeaBoard.h"

namespace {

constexpr int kSide = 6;
constexpr int kRange = 6;

boardbench::SampleField gSea;
SeaData gSeaData;
SeaBoard* gBoard = nullptr;
std::vector<Puzzle*> gChain;

void SetUpBoard() {
    gSeaData.miShipRange[0] = gSeaData.miShipRange[1] = kRange;
    gSea.SetUp({{23, 0.5f}, {28, 0.5f}, {38, 0.f}}, kBoardModeSea);
    gSea.Ruleset()->mpSeaData = &gSeaData;
    gBoard = dynamic_cast<SeaBoard*>(gSea.GetBoard());
    if (PuzzleDefinition* ship = Config::GetInstance()->GetGlobalPuzzleDefinition(38))
        ship->AddConnectionToGroup(std::set<int>{140, 141});
    gBoard->StartFillBoard();
    BoardSave save(false, false);
    BoardSave::ShipSave state;
    state.puzzleBeneath = 23;
    save.SetSeaState(state);
    gBoard->StepBackModeSpecific(&save);  // the ship to (0, 0)
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row)
            if (Puzzle* tile = gBoard->GetPuzzle(column, row); tile && !tile->IsShip())
                tile->ChangeType((column + row) % 3 == 0 ? 28 : 23);
    gChain = {gBoard->GetPuzzle(0, 0), gBoard->GetPuzzle(1, 0), gBoard->GetPuzzle(2, 0), gBoard->GetPuzzle(3, 0),
              gBoard->GetPuzzle(4, 0)};
    for (size_t i = 0; i < gChain.size(); ++i)
        gChain[i]->SetTouchState(i + 1 == gChain.size() ? kTouchStateChainHead : kTouchStateChainNeck);
    gBoard->SetChain(gChain);
}

void BM_ShipChainStep(benchmark::State& state) {
    size_t legal = 0;
    for (auto _ : state) {
        legal = gBoard->GetAllLegalPuzzlesForChain(gChain).size();
        gBoard->CheckPuzzleValidity();
        gBoard->SetSelectableStateWithPuzzle(gChain.back());
        benchmark::DoNotOptimize(legal);
    }
    if (legal == 0) state.SkipWithError("the chain was meant to go on");
}
BENCHMARK(BM_ShipChainStep)->Unit(benchmark::kMicrosecond);

// The floor: kinds and levels in plain arrays; each kind's legal set ready.
struct PlainKind {
    int level = 0;
    int group = 0;
    std::set<PUZZLE_ID> legal;  // the kind's connections, its group's members and itself
    bool chest = false;
};

void BM_PlainGrid(benchmark::State& state) {
    Config* config = Config::GetInstance();
    std::map<PUZZLE_ID, PlainKind> kinds;
    int grid[kSide][kSide];
    int touch[kSide][kSide];
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row) {
            Puzzle* tile = gBoard->GetPuzzle(column, row);
            grid[column][row] = tile->GetPuzzleID();
            touch[column][row] = tile->GetTouchState();
            PlainKind& kind = kinds[tile->GetPuzzleID()];
            const PuzzleDefinition* definition = config->GetGlobalPuzzleDefinition(tile->GetPuzzleID());
            kind.level = definition->GetLevel();
            kind.group = definition->GetGroup();
            kind.legal = gBoard->GetAllLegalPuzzlesForPuzzle(tile->GetPuzzleID());
        }
    const int chainCells[5][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    for (auto _ : state) {
        // Best level and the distinct kinds after the ship.
        int best = kinds[grid[0][0]].level;
        std::vector<PUZZLE_ID> distinct;
        for (const auto& cell : chainCells) {
            PUZZLE_ID id = grid[cell[0]][cell[1]];
            if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
            best = std::max(best, kinds[id].level);
        }
        std::set<PUZZLE_ID> legal = kinds[distinct.front()].legal;
        for (size_t i = 1; i < distinct.size(); ++i) {
            std::set<PUZZLE_ID> allowed = kinds[distinct[i]].legal;
            allowed.insert(distinct[i] == 23 ? 28 : 23);
            for (auto it = legal.begin(); it != legal.end();) it = allowed.count(*it) ? std::next(it) : legal.erase(it);
        }
        for (PUZZLE_ID id : distinct) legal.insert(id);
        // Touch states twice over, as the board's two passes: range, then legality after the head.
        const int* head = chainCells[4];
        for (int pass = 0; pass < 2; ++pass)
            for (int column = 0; column < kSide; ++column)
                for (int row = 0; row < kSide; ++row) {
                    if (touch[column][row] == 2 || touch[column][row] == 3) continue;
                    const int distance = std::max(std::abs(column - head[0]), std::abs(row - head[1]));
                    const bool reach = kRange >= distance + 4;
                    const PUZZLE_ID id = grid[column][row];
                    const bool ok = reach && (pass == 0 ? legal.count(id) != 0
                                                        : kinds[grid[head[0]][head[1]]].legal.count(id) != 0 ||
                                                              kinds[id].level == 1);
                    touch[column][row] = ok ? 0 : 4;
                }
        benchmark::DoNotOptimize(touch);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUpBoard, reporter, true)) return 1;
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_ShipChainStep") > 0 && s("BM_PlainGrid") > 0) {
        std::printf("\nship chain step: %8.2f us for a five-tile chain on 36 cells\n", s("BM_ShipChainStep") * 1e6);
        std::printf("plain grid:      %8.2f us\n", s("BM_PlainGrid") * 1e6);
        std::printf("ratio %.2f (goal: within 5x)\n", s("BM_ShipChainStep") / s("BM_PlainGrid"));
    }
    gBoard->SetChain({});
    gSea.Ruleset()->mpSeaData = nullptr;
    gSea.TearDown();
    return 0;
}

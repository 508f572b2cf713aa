// One touch-move step of a five-tile ship chain on a full 6 x 6 sea: the kinds legal after the
// chain (as bits, `GetLegalKindBitsForChain`), the touch states of every cell
// (`CheckPuzzleValidity`) and the states after the head (`SetSelectableStateWithPuzzle`). Beside it the same legal
// kinds and touch states computed over a plain grid of kinds with a flat table of the kinds, their legal sets kept
// ready as bits.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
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
    KindBits legalKinds;
    for (auto _ : state) {
        gBoard->GetLegalKindBitsForChain(gChain, legalKinds);
        legal = legalKinds.Count();
        gBoard->CheckPuzzleValidity();
        gBoard->SetSelectableStateWithPuzzle(gChain.back());
        benchmark::DoNotOptimize(legal);
    }
    if (legal == 0) state.SkipWithError("the chain was meant to go on");
}
BENCHMARK(BM_ShipChainStep)->Unit(benchmark::kMicrosecond);

// The floor: a flat table of kinds by id; each kind's legal set (its connections, its group's
// members and itself) as bits over every kind id, so that the chain's legal kinds come out whole,
// as the board's do, by and-ing a few words.
using PlainBits = std::vector<uint64_t>;

struct PlainKind {
    int level = 0;
    PlainBits legal;    // the kinds this kind may chain with
    PlainBits allowed;  // the same, and the sea's other plain kind (23 beside 28)
};

bool HasBit(const PlainBits& bits, PUZZLE_ID id) { return bits[static_cast<size_t>(id) / 64] >> (id % 64) & 1u; }
void SetBit(PlainBits& bits, PUZZLE_ID id) { bits[static_cast<size_t>(id) / 64] |= uint64_t{1} << (id % 64); }

void BM_PlainGrid(benchmark::State& state) {
    Config* config = Config::GetInstance();
    PUZZLE_ID grid[kSide][kSide];
    int touch[kSide][kSide];
    std::map<PUZZLE_ID, std::set<PUZZLE_ID>> sets;  // set-up only
    PUZZLE_ID largest = 28;
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row) {
            Puzzle* tile = gBoard->GetPuzzle(column, row);
            grid[column][row] = tile->GetPuzzleID();
            touch[column][row] = tile->GetTouchState();
            std::set<PUZZLE_ID>& legal = sets[tile->GetPuzzleID()];
            legal = gBoard->GetAllLegalPuzzlesForPuzzle(tile->GetPuzzleID());
            largest = std::max({largest, tile->GetPuzzleID(), legal.empty() ? 0 : *legal.rbegin()});
        }
    const size_t words = static_cast<size_t>(largest) / 64 + 1;
    std::vector<PlainKind> kinds(static_cast<size_t>(largest) + 1);
    PlainBits levelOne(words);
    for (const auto& [id, legal] : sets) {
        PlainKind& kind = kinds[static_cast<size_t>(id)];
        kind.level = config->GetGlobalPuzzleDefinition(id)->GetLevel();
        if (kind.level == 1) SetBit(levelOne, id);
        kind.legal.assign(words, 0);
        for (PUZZLE_ID other : legal) SetBit(kind.legal, other);
        kind.allowed = kind.legal;
        SetBit(kind.allowed, id == 23 ? 28 : 23);
    }
    PlainBits legal(words), afterHead(words);
    const int chainCells[5][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    for (auto _ : state) {
        // Best level and the distinct kinds after the ship; the legal kinds are what the first
        // kind allows and every other one allows too, and the chain's own kinds.
        const PUZZLE_ID first = grid[chainCells[0][0]][chainCells[0][1]];
        int best = kinds[static_cast<size_t>(first)].level;
        PUZZLE_ID distinct[5];
        int distinctCount = 0;
        legal = kinds[static_cast<size_t>(first)].legal;
        for (const auto& cell : chainCells) {
            const PUZZLE_ID id = grid[cell[0]][cell[1]];
            const PlainKind& kind = kinds[static_cast<size_t>(id)];
            if (std::find(distinct, distinct + distinctCount, id) == distinct + distinctCount) {
                if (distinctCount > 0)
                    for (size_t w = 0; w < words; ++w) legal[w] &= kind.allowed[w];
                distinct[distinctCount++] = id;
            }
            best = std::max(best, kind.level);
        }
        for (int i = 0; i < distinctCount; ++i) SetBit(legal, distinct[i]);
        int legalCount = 0;
        for (uint64_t word : legal) legalCount += std::popcount(word);
        benchmark::DoNotOptimize(best);
        benchmark::DoNotOptimize(legalCount);
        // Touch states twice over, as the board's two passes: range, then legality after the head.
        const int* head = chainCells[4];
        const PlainBits& headLegal = kinds[static_cast<size_t>(grid[head[0]][head[1]])].legal;
        for (size_t w = 0; w < words; ++w) afterHead[w] = headLegal[w] | levelOne[w];
        for (int pass = 0; pass < 2; ++pass) {
            const PlainBits& ok = pass == 0 ? legal : afterHead;
            for (int column = 0; column < kSide; ++column)
                for (int row = 0; row < kSide; ++row) {
                    if (touch[column][row] == 2 || touch[column][row] == 3) continue;
                    const int distance = std::max(std::abs(column - head[0]), std::abs(row - head[1]));
                    const bool reach = kRange >= distance + 4;
                    touch[column][row] = reach && HasBit(ok, grid[column][row]) ? 0 : 4;
                }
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

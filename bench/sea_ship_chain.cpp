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
#include "modes/sea/SeaBoard.h"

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

// The floor: a flat table of kinds by id, each with its legal set (its connections, its group's
// members and itself) and what the ship's rules add to it kept ready as bits over every kind id, so
// that the chain's legal kinds and both touch passes come out by and-ing and or-ing a few words.
using PlainBits = std::vector<uint64_t>;

struct PlainKind {
    int level = 0;
    bool water = false;
    bool chest = false;
    PlainBits legal;           // the kinds this kind may chain with
    PlainBits addLow;          // what the ship's rule adds after it while the best level is below 2
    PlainBits addLowShown;     // the same with the bonus island's chest (the screen's pass)
    PlainBits addHigh;         // what it adds whatever the best level (none for water: the best's kind)
    PlainBits derivedOrChest;  // candidates derived from this kind, and the chests
    PlainBits derivesFrom;     // level-one candidates this kind is derived from, and the chests
};

bool HasBit(const PlainBits& bits, PUZZLE_ID id) { return bits[static_cast<size_t>(id) / 64] >> (id % 64) & 1u; }
void SetBit(PlainBits& bits, PUZZLE_ID id) { bits[static_cast<size_t>(id) / 64] |= uint64_t{1} << (id % 64); }

void BM_PlainGrid(benchmark::State& state) {
    Config* config = Config::GetInstance();
    PUZZLE_ID grid[kSide][kSide];
    int touch[kSide][kSide];
    std::set<PUZZLE_ID> ids = {23, 28, 266};  // set-up only
    for (PUZZLE_ID id = 103; id <= 120; ++id) ids.insert(id);
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row) {
            Puzzle* tile = gBoard->GetPuzzle(column, row);
            grid[column][row] = tile->GetPuzzleID();
            touch[column][row] = tile->GetTouchState();
            ids.insert(tile->GetPuzzleID());
            for (PUZZLE_ID other : gBoard->GetAllLegalPuzzlesForPuzzle(tile->GetPuzzleID())) ids.insert(other);
        }
    for (PUZZLE_ID id : std::set<PUZZLE_ID>(ids))
        for (const PuzzleDefinition* step = config->GetGlobalPuzzleDefinition(id); step && step->GetNextGroup() >= 0;) {
            step = config->GetGlobalPuzzleDefinitionFromGroup(step->GetNextGroup());
            if (!step || !ids.insert(step->GetPuzzleID()).second) break;
        }
    const PUZZLE_ID largest = *ids.rbegin();
    const size_t words = static_cast<size_t>(largest) / 64 + 1;
    std::vector<PlainKind> kinds(static_cast<size_t>(largest) + 1);
    PlainBits water(words), numberedChests(words), everyChest(words);
    SetBit(water, 23);
    SetBit(water, 28);
    for (PUZZLE_ID id = 103; id <= 120; ++id) SetBit(numberedChests, id);
    everyChest = numberedChests;
    SetBit(everyChest, 266);
    for (PUZZLE_ID id : ids) {
        const PuzzleDefinition* definition = config->GetGlobalPuzzleDefinition(id);
        if (!definition) continue;
        PlainKind& kind = kinds[static_cast<size_t>(id)];
        kind.level = definition->GetLevel();
        kind.water = id == 23 || id == 28;
        kind.chest = definition->IsChest();
        kind.legal.assign(words, 0);
        for (PUZZLE_ID other : gBoard->GetAllLegalPuzzlesForPuzzle(id))
            if (other <= largest) SetBit(kind.legal, other);
        kind.addLow.assign(words, 0);
        kind.addHigh.assign(words, 0);
        if (kind.water) {
            kind.addLow = numberedChests;
            for (const PuzzleDefinition* step = definition; step && step->GetNextGroup() >= 0;) {
                step = config->GetGlobalPuzzleDefinitionFromGroup(step->GetNextGroup());
                if (!step || HasBit(kind.addLow, step->GetPuzzleID())) break;
                SetBit(kind.addLow, step->GetPuzzleID());
            }
        } else if (kind.chest || id == 33 || id == 121) {
            SetBit(kind.addHigh, 23);
            SetBit(kind.addHigh, 28);
        } else if (definition->HasDerivationOfPuzzleID(23)) {
            SetBit(kind.addHigh, 23);
        } else if (definition->HasDerivationOfPuzzleID(28)) {
            SetBit(kind.addHigh, 28);
        }
        kind.addLowShown = kind.addLow;
        if (kind.water) SetBit(kind.addLowShown, 266);
        for (size_t w = 0; w < words; ++w) {
            kind.addLow[w] |= kind.addHigh[w];
            kind.addLowShown[w] |= kind.addHigh[w];
        }
        kind.derivedOrChest = everyChest;
        kind.derivesFrom = everyChest;
        for (PUZZLE_ID other : ids) {
            const PuzzleDefinition* candidate = config->GetGlobalPuzzleDefinition(other);
            if (!candidate) continue;
            if (candidate->HasDerivationOfPuzzleID(id)) SetBit(kind.derivedOrChest, other);
            if (candidate->GetLevel() == 1 && definition->HasDerivationOfPuzzleID(other))
                SetBit(kind.derivesFrom, other);
        }
    }
    PlainBits legal(words), shown(words), afterHead(words);
    const int chainCells[5][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    constexpr int kChainLength = 5;
    for (auto _ : state) {
        // Best (the highest level after the ship, the first to reach it), whether every tile after
        // the ship is a chest or water, the first water and the distinct kinds.
        const PUZZLE_ID first = grid[chainCells[0][0]][chainCells[0][1]];
        PUZZLE_ID bestKind = first;
        int best = kinds[static_cast<size_t>(first)].level;
        bool allChestOrWater = true;
        PUZZLE_ID firstWater = 0;
        PUZZLE_ID distinct[kChainLength];
        int distinctCount = 0;
        for (int i = 0; i < kChainLength; ++i) {
            const PUZZLE_ID id = grid[chainCells[i][0]][chainCells[i][1]];
            if (std::find(distinct, distinct + distinctCount, id) == distinct + distinctCount)
                distinct[distinctCount++] = id;
            if (i == 0) continue;
            const PlainKind& kind = kinds[static_cast<size_t>(id)];
            if (kind.level > best) {
                best = kind.level;
                bestKind = id;
            }
            if (!kind.water && !kind.chest) allChestOrWater = false;
            if (kind.water && firstWater == 0) firstWater = id;
        }
        // The legal kinds: the first kind's, kept where every later kind or its rule allows them;
        // the screen's pass starts from the chests too and shows the chain's own kinds.
        legal = kinds[static_cast<size_t>(first)].legal;
        shown = legal;
        if (best <= 1)
            for (size_t w = 0; w < words; ++w) shown[w] |= everyChest[w];
        for (int i = 1; i < distinctCount; ++i) {
            const PlainKind& kind = kinds[static_cast<size_t>(distinct[i])];
            const PlainBits& add = best < 2 ? kind.addLow : kind.addHigh;
            const PlainBits& addShown = best < 2 ? kind.addLowShown : kind.addHigh;
            const bool addBest = kind.water && best >= 2;
            for (size_t w = 0; w < words; ++w) {
                uint64_t bestBit =
                    addBest && static_cast<size_t>(bestKind) / 64 == w ? uint64_t{1} << (bestKind % 64) : 0;
                legal[w] &= kind.legal[w] | add[w] | bestBit;
                shown[w] &= kind.legal[w] | addShown[w] | bestBit;
            }
        }
        for (int i = 0; i < distinctCount; ++i) SetBit(shown, distinct[i]);
        int legalCount = 0;
        for (uint64_t word : legal) legalCount += std::popcount(word);
        benchmark::DoNotOptimize(legalCount);
        // After the head: its legal set, or what the ship may sail onto from it.
        const int* head = chainCells[kChainLength - 1];
        const PUZZLE_ID headId = grid[head[0]][head[1]];
        const PlainKind& top = kinds[static_cast<size_t>(headId)];
        afterHead = top.legal;
        SetBit(afterHead, headId);
        if (top.chest) {
            if (allChestOrWater) {
                if (firstWater == 0)
                    for (size_t w = 0; w < words; ++w) afterHead[w] |= water[w];
                else
                    SetBit(afterHead, firstWater);
            }
        } else if (top.level == 1) {
            if (best < 2)
                for (size_t w = 0; w < words; ++w) afterHead[w] |= top.derivedOrChest[w];
            else if (HasBit(top.derivedOrChest, bestKind))
                SetBit(afterHead, bestKind);
        } else {
            for (size_t w = 0; w < words; ++w) afterHead[w] |= top.derivesFrom[w];
        }
        // Touch states: the screen's pass over every cell outside the chain, then the head's over
        // those it left selectable; both refuse what the ship cannot reach.
        for (int column = 0; column < kSide; ++column)
            for (int row = 0; row < kSide; ++row) {
                int& cell = touch[column][row];
                if (cell == 2 || cell == 3 || cell == 5) continue;
                const int distance = std::max(std::abs(column - head[0]), std::abs(row - head[1]));
                const bool reach = distance <= kRange - kChainLength + 1;
                cell = reach && HasBit(shown, grid[column][row]) ? 0 : 4;
                if (cell == 0 && !HasBit(afterHead, grid[column][row])) cell = 4;
            }
        benchmark::DoNotOptimize(touch);
        benchmark::ClobberMemory();
    }
    // The floor must reach what the board does.
    const std::set<PUZZLE_ID> boardLegal = gBoard->GetAllLegalPuzzlesForChain(gChain);
    bool same = true;
    for (PUZZLE_ID id = 0; id <= largest; ++id) same = same && HasBit(legal, id) == (boardLegal.count(id) > 0);
    gBoard->CheckPuzzleValidity();
    gBoard->SetSelectableStateWithPuzzle(gChain.back());
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row)
            same = same && touch[column][row] == gBoard->GetPuzzle(column, row)->GetTouchState();
    if (!same) state.SkipWithError("the floor's legal kinds or touch states differ from the board's");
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

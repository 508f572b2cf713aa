// 100,000 kind choices of the tile factory from a realistic ruleset (20 kinds, among them capped
// kinds - a treasure map, a pirate, lava - and kinds on cooldown), the choice alone without tile
// nodes, beside the same number of draws from a plain discrete distribution over the same weights
// with the factory's own random generator (one uniform value a draw, then a search of the running
// sums).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/Board.h"
#include "board/BoardRandom.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "board/PuzzleInfo.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"

namespace {

constexpr int kChoices = 100000;
// 20 kinds: the five field lines with their later stages, coin, present, a map, lava, a swamp.
const PUZZLE_ID kKinds[] = {1, 2, 3, 4, 5, 40, 41, 42, 43, 44, 45, 46, 47, 48, 20, 34, 35, 85, 264, 263};

boardbench::SampleField gField;
Board* gBoard = nullptr;

void SetUpBoard() {
    std::vector<std::pair<PUZZLE_ID, float>> kinds;
    int i = 0;
    for (PUZZLE_ID id : kKinds) kinds.emplace_back(id, 0.02f + 0.01f * static_cast<float>(i++ % 7));
    gField.SetUp(kinds);
    Config::GetInstance()->miObstacle264Cap = 2;
    gBoard = gField.GetBoard();
    gBoard->GetSpawnCooldowns()[41] = 3;
    gBoard->GetSpawnCooldowns()[45] = 2;
}

void BM_FactoryChoice(benchmark::State& state) {
    PuzzleFactory* factory = gBoard->GetFactory();
    srand48(7);
    for (auto _ : state) {
        // One request's weight table for the whole run, as the factory keeps it for a request;
        // the cooled-down kinds drop out of it at their first draw.
        PuzzleFactory::WeightTable weights = factory->GetWeightTable();
        int made = 0;
        for (int i = 0; i < kChoices; ++i) made += factory->DrawKind(weights) != nullptr;
        benchmark::DoNotOptimize(made);
    }
    state.SetItemsProcessed(state.iterations() * kChoices);
}
// Medians of repetitions taken in turns (see InitializeInterleaved).
BENCHMARK(BM_FactoryChoice)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_DiscreteDistribution(benchmark::State& state) {
    std::vector<float> running;
    float total = 0.f;
    for (const auto& entry : gBoard->GetFactory()->GetWeightTable()) running.push_back(total += entry.second);
    srand48(7);
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kChoices; ++i) {
            const float u = BoardRandom::Uniform() * total;
            sum += std::upper_bound(running.begin(), running.end(), u) - running.begin();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kChoices);
}
BENCHMARK(BM_DiscreteDistribution)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUpBoard, reporter, true)) return 1;
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_FactoryChoice") > 0 && s("BM_DiscreteDistribution") > 0) {
        std::printf("\nfactory choice:        %8.1f ns per kind\n", s("BM_FactoryChoice") / kChoices * 1e9);
        std::printf("discrete distribution: %8.1f ns per kind\n", s("BM_DiscreteDistribution") / kChoices * 1e9);
        std::printf("ratio %.2f (goal: within 3x)\n", s("BM_FactoryChoice") / s("BM_DiscreteDistribution"));
    }
    gField.TearDown();
    return 0;
}

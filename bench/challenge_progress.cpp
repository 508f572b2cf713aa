// One event 83 of a ten-tile chain, three of them on swamps, through the bus to the active village
// challenge manager with 3 generic and 8 story challenges of mixed types (the swamp extension, the
// three tile passes and the pirate step; the bound village saves nothing), beside a plain loop
// doing the same extension, passes and tests on a vector of plain structs.
// Goal: within 3x.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchReporter.h"
#include "ChallengeChain.h"
#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"
#include "data/CurrencyType.h"
#include "data/PuzzleDefinition.h"
#include "village/definition/VillageDefinition.h"

namespace {

using benchchain::Chain;
using benchchain::kChainLength;
using benchchain::kOnSwamps;

// Ends no challenge within a realistic run: at 13 tiles per event the fastest row would need about
// 82 million events to reach 2^30, and the value still fits an int.
constexpr int kUnreachable = 1 << 30;

// Both benchmarks build their challenges from these rows, so a change here alters both sides
// alike. An objective of -1 names no particular target.
struct Row {
    ChallengeMode mode;
    ChallengeType type;
    int objective;
};
// Generic rows first, then story rows; none of them can finish during the run.
const std::vector<Row> kRows = {{0, 0, -1}, {0, 2, 1},  {0, 25, -1}, {1, 0, 1},  {1, 1, -1}, {1, 2, -1},
                                {1, 7, 2},  {1, 13, 4}, {1, 16, -1}, {1, 4, -1}, {1, 25, -1}};

class SilentVillage : public VillageDefinition {
public:
    SilentVillage()
        : VillageDefinition(1, 1, "", "", kCurrencyCoins, 0, 0, 1, std::vector<int>{}, std::vector<int>{}, 0,
                            std::vector<ActionDesc>{}, std::vector<ActionDesc>{}, std::vector<MusicName>{}, 0) {}
    int Save() override { return 0; }
};

// The benchmark library may call this several times with growing iteration counts, so each call
// builds the bus, hub and challenges anew and tears them down at the end.
void BM_ProgressThroughTheManager(benchmark::State& state) {
    VRNEventManager::Create();
    Chain chain;
    SilentVillage village;
    ChallengeManager* hub = ChallengeManager::Create();
    VillageChallengeManager* manager = hub->GetVillageChallengeManager();
    hub->ChangeVillage(&village);
    int id = 1;
    for (const Row& row : kRows) {
        auto* challenge = new ChallengeDefinition();
        // Ids follow row order from 1, and the check after the loop relies on it: GetChallenge(1)
        // is the first row, {0, 0, -1}, and GetChallenge(2) is {0, 2, 1}.
        challenge->miID = id++;
        challenge->meChallengeMode = row.mode;
        challenge->meChallengeType = row.type;
        challenge->miObjectiveID = row.objective;
        challenge->miObjectiveCount = kUnreachable;
        challenge->miState = 1;
        hub->AddNewChallenge(challenge);
        // The challenge goes straight into the active list of its own mode, with miState already
        // set above.
        manager->GetActiveChallenges(row.mode, -1)->push_back(challenge);
    }
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    // The event and its data are allocated inside the timed loop. The check below holds only if
    // each event starts again from the ten chain tiles: 1000 iterations must give 13000 for
    // challenge 1 and 10000 for challenge 2.
    for (auto _ : state) sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(chain.chain, true, false)));
    // Type 0 with -1 counts all 13 tiles; type 2 of kind 1 the ten wheat tiles.
    if (manager->GetChallenge(1)->miCurrentCount != static_cast<int>(state.iterations()) * (kChainLength + kOnSwamps) ||
        manager->GetChallenge(2)->miCurrentCount != static_cast<int>(state.iterations()) * kChainLength)
        state.SkipWithError("the manager did not count the extended chain");
    // The counts are read before this point, and the hub goes before the bus. Both go while the
    // village and chain, which are locals, still exist.
    ChallengeManager::Cleanup();
    VRNEventManager::Cleanup();
}
BENCHMARK(BM_ProgressThroughTheManager);

struct PlainChallenge {
    ChallengeType type;
    int objective;
    bool acceptsAny;
    bool finished = false;
    int count = 0;
};

void BM_PlainPasses(benchmark::State& state) {
    Chain chain;
    std::vector<PlainChallenge> challenges;
    for (const Row& row : kRows) {
        // Asks the definition itself whether its type takes -1, so that rule is not restated here.
        // The answer is stored before timing starts.
        ChallengeDefinition probe;
        probe.meChallengeType = row.type;
        challenges.push_back({row.type, row.objective, probe.CanAcceptNoObjectiveID()});
    }
    // Returns whether a row matched, including one already finished, since matched is set before
    // the finished test.
    const auto step = [&challenges](ChallengeType type, int value) {
        bool matched = false;
        for (PlainChallenge& c : challenges) {
            // A row passes on an equal objective, or on -1 if its type accepts that. For step(2,
            // 1), {0, 2, 1} passes by equality and {1, 2, -1} only through acceptsAny; for
            // step(25, -1), both type 25 rows pass by equality.
            if (c.type != type || (c.objective != value && !(c.acceptsAny && c.objective == -1))) continue;
            matched = true;
            if (!c.finished && ++c.count >= kUnreachable) c.finished = true;
        }
        return matched;
    };
    for (auto _ : state) {
        auto data = std::make_unique<PuzzlesCollectedData>(chain.chain, true, false);
        benchchain::AppendSwamps(data->mvPuzzles);
        // Results are joined with |=, which does not short-circuit. With || the calls after the
        // first match would be skipped and their counts lost.
        bool matched = false;
        // Three passes over 13 tiles make 39 steps, each scanning all 11 rows.
        for (ChallengeType type : {0, 1, 2})
            for (const Puzzle* tile : data->mvPuzzles) matched |= step(type, tile->GetPuzzleID());
        for (const Puzzle* tile : data->mvPuzzles)
            if (tile->GetDefinition()->IsPirate()) matched |= step(25, -1);
        benchmark::DoNotOptimize(matched);
        benchmark::DoNotOptimize(data.get());
    }
    benchmark::DoNotOptimize(challenges[0].count);
}
BENCHMARK(BM_PlainPasses);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double manager = reporter.time("BM_ProgressThroughTheManager");
    const double plain = reporter.time("BM_PlainPasses");
    // The plain time is the divisor below, so nothing is printed unless it is positive.
    if (plain > 0.0) {
        std::printf("event 83 through the village manager: %.1f ns, plain passes: %.1f ns\n", manager, plain);
        std::printf("ratio %.2f (goal: within 3x)\n", manager / plain);
    }
    benchmark::Shutdown();
    return 0;
}

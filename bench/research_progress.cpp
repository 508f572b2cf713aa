// One event 83 of a ten-tile chain, five tiles each of two kinds under research (thresholds out of
// reach), through the bus to the profile's research listener while a field board exists, with the
// profile's save after the chain; beside the same status reads and progress additions on a plain
// map, followed by the same Profile::SaveProfile. Container writes are held back by an open
// transaction on both sides, so each measures its own work and the profile document in the archive
// in memory. The profile's save is timed apart as well: the document still takes most of each side.
// Goal: within 1.1x.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "ChallengeChain.h"
#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "core/events/VRNEventManager.h"
#include "data/PuzzleDefinition.h"
#include "modes/scene/BoardSceneEvents.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

constexpr int kChainLength = 10;
constexpr int kUnreachable = 1 << 30;
constexpr PUZZLE_ID kKinds[2] = {40, 41};

using benchchain::BenchTile;

struct World : savebench::WritableFolder {
    World() : WritableFolder("research-") {
        VRNEventManager::Create();
        Profile::Create();
        for (int k = 0; k < 2; ++k) {
            kinds[k].SetPuzzleID(kKinds[k]);
            kinds[k].SetResearchThreshold(kUnreachable);
            Profile::GetInstance()->SetPuzzleResearchStatus(kKinds[k], kResearchStatusResearching);
            Profile::GetInstance()->SetPuzzleResearchProgress(kKinds[k], 0);
        }
        for (int i = 0; i < kChainLength; ++i) {
            tiles.push_back(std::make_unique<BenchTile>(&kinds[i % 2]));
            chain.push_back(tiles.back().get());
        }
        // Held open for the whole run: every save stays in the archive in memory.
        CloudSaveManager::GetInstance()->startTransaction();
        Profile::GetInstance()->SaveProfile();
    }
    ~World() {
        CloudSaveManager::GetInstance()->finishTransaction();
        Profile::Cleanup();
        VRNEventManager::Cleanup();
    }
    PuzzleDefinition kinds[2];
    std::vector<std::unique_ptr<BenchTile>> tiles;
    std::vector<Puzzle*> chain;
};

void BM_ResearchThroughTheListener(benchmark::State& state) {
    World world;
    Profile* profile = Profile::GetInstance();
    sendEvent(new VRNEventSetResearchListenerActive(true));
    for (auto _ : state) sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(world.chain, true, false)));
    if (profile->GetPuzzleResearchProgress(kKinds[0]) != static_cast<int>(state.iterations()) * kChainLength / 2)
        state.SkipWithError("the listener did not count the chain");
    sendEvent(new VRNEventSetResearchListenerActive(false));
}
BENCHMARK(BM_ResearchThroughTheListener)->Repetitions(9)->MinTime(0.2);

void BM_PlainMapAndSave(benchmark::State& state) {
    World world;
    Profile* profile = Profile::GetInstance();
    std::map<int32_t, ResearchStatus> status = profile->ResearchedPuzzles;
    std::map<int32_t, int32_t> progress;
    for (auto _ : state) {
        auto data = std::make_unique<PuzzlesCollectedData>(world.chain, true, false);
        bool advanced = false;
        for (const Puzzle* tile : data->mvPuzzles) {
            const PuzzleDefinition* kind = tile->GetDefinition();
            auto found = status.find(kind->GetPuzzleID());
            if (found == status.end() || found->second != kResearchStatusResearching) continue;
            int& value = progress[kind->GetPuzzleID()];
            if (++value >= kind->GetResearchThreshold()) found->second = kResearchStatusResearched;
            advanced = true;
        }
        if (advanced) profile->SaveProfile();
        benchmark::DoNotOptimize(data.get());
    }
    if (progress[kKinds[0]] != static_cast<int>(state.iterations()) * kChainLength / 2)
        state.SkipWithError("the floor did not count the chain");
}
BENCHMARK(BM_PlainMapAndSave)->Repetitions(9)->MinTime(0.2);

/// What both sides end in: the profile's save alone.
void BM_ProfileSave(benchmark::State& state) {
    World world;
    for (auto _ : state) Profile::GetInstance()->SaveProfile();
}
BENCHMARK(BM_ProfileSave)->Repetitions(9)->MinTime(0.2);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double listener = reporter.time("BM_ResearchThroughTheListener");
    const double plain = reporter.time("BM_PlainMapAndSave");
    if (plain > 0.0) {
        std::printf("event 83 through the research listener and save: %.1f ns, plain map and save: %.1f ns\n", listener,
                    plain);
        std::printf("ratio %.2f (goal: within 1.1x)\n", listener / plain);
        const double save = reporter.time("BM_ProfileSave");
        if (save > 0.0)
            std::printf("the profile's save alone: %.1f ns, %.0f%% of the floor\n", save, 100.0 * save / plain);
    }
    benchmark::Shutdown();
    return 0;
}

// One event 83 of a ten-tile chain (three tiles on swamps) to the active caravan manager with a tier of four
// challenges, its document written after it (archive entry and container), beside the same matching on plain structs,
// the same document written with the JSON library's pretty writer and one save-store write of it. Goal: within 1.2x.
// Disk writes are held back as at the game's start; every write must still be taken, so an error line fails the run.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "ChallengeChain.h"
#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeEvents.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"

namespace {

using benchchain::Chain;

constexpr int kTier = 7;
constexpr int kUnreachable = 1 << 30;

struct Row {
    ChallengeType type;
    int objective;
};
// Tile counts of any kind and of wheat, a total and the pirates: none can finish during the run.
const std::vector<Row> kRows = {{0, -1}, {2, 1}, {2, -1}, {25, -1}};

struct World : savebench::WritableFolder {
    Chain chain;
    CaravanChallengeManager* manager = nullptr;
    std::string text;  // the document as the manager writes it
    rapidjson::Document parsed;

    World() : WritableFolder("caravan-") {
        VRNEventManager::Create();
        manager = new CaravanChallengeManager();
        int id = 1;
        for (const Row& row : kRows) {
            auto* challenge = new ChallengeDefinition();
            challenge->miID = id++;
            challenge->miTier = kTier;
            challenge->meChallengeMode = 3;
            challenge->meChallengeType = row.type;
            challenge->miObjectiveID = row.objective;
            challenge->miObjectiveCount = kUnreachable;
            manager->AddNewChallenge(challenge);
        }
        manager->Init();
        manager->ActivateTier(kTier, false);
        sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerCaravan));
        manager->Save();
        text = savebench::readDocument(CaravanChallengeManager::kDocumentName);
        parsed.Parse(text.c_str());
    }
    ~World() {
        delete manager;
        VRNEventManager::Cleanup();
    }
};

World* gWorld = nullptr;
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

void BM_CaravanProgress(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(w.chain.chain, true, false)));
    if (w.manager->GetChallenge(1)->miCurrentCount <= 0) state.SkipWithError("the manager counted nothing");
    state.counters["document_bytes"] = static_cast<double>(w.text.size());
}
BENCHMARK(BM_CaravanProgress);

struct PlainChallenge {
    ChallengeType type;
    int objective;
    bool finished = false;
    int count = 0;
};

void BM_PlainProgressAndWrite(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    std::vector<PlainChallenge> challenges;
    for (const Row& row : kRows) challenges.push_back({row.type, row.objective});
    const auto step = [&challenges](ChallengeType type, int value) {
        for (PlainChallenge& c : challenges)
            if (c.type == type && (c.objective == value || c.objective == -1) && !c.finished &&
                ++c.count >= kUnreachable)
                c.finished = true;
    };
    for (auto _ : state) {
        auto data = std::make_unique<PuzzlesCollectedData>(w.chain.chain, true, false);
        benchchain::AppendSwamps(data->mvPuzzles);
        for (ChallengeType type : {0, 1, 2})
            for (const Puzzle* tile : data->mvPuzzles) step(type, tile->GetPuzzleID());
        for (const Puzzle* tile : data->mvPuzzles)
            if (tile->GetDefinition()->IsPirate()) step(25, -1);
        savebench::writeParsed(store, w.parsed, CaravanChallengeManager::kDocumentName);
        benchmark::DoNotOptimize(data.get());
    }
    benchmark::DoNotOptimize(challenges[0].count);
}
BENCHMARK(BM_PlainProgressAndWrite);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    std::atomic<long> errors{0};
    std::string firstError;
    engine::setLogSink([&errors, &firstError](const char* tag, engine::LogLevel level, const std::string& text) {
        if (level < engine::LogLevel::Error) return;
        if (errors++ == 0) firstError = std::string(tag) + ": " + text;
    });
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double manager = reporter.time("BM_CaravanProgress");
    const double plain = reporter.time("BM_PlainProgressAndWrite");
    if (plain > 0.0) {
        std::printf("event 83 through the caravan manager with its save: %.1f us, plain matching and write: %.1f us\n",
                    manager / 1e3, plain / 1e3);
        std::printf("ratio %.2f (goal: within 1.2x)\n", manager / plain);
    }
    delete gWorld;
    benchmark::Shutdown();
    engine::setLogSink(nullptr);
    if (errors > 0) {
        std::printf("FAILED: %ld error lines, the first: %s\n", errors.load(), firstError.c_str());
        return 1;
    }
    return 0;
}

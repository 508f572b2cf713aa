// One capture of a full 6 x 6 field board at its return to waiting for input (the two board
// documents and the profile into the save archive, and the container write), beside one save-store
// transaction writing the same three documents as ready texts. Also prints the share of a 60 Hz
// frame the capture takes on the main thread.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardSave.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

std::string gDir;
GameRuleset* gRuleset = nullptr;
FarmData gFarm;
Board* gBoard = nullptr;

void SetUp() {
    char base[] = "/tmp/sr2-bench-XXXXXX";
    gDir = std::string(::mkdtemp(base)) + "/";
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({std::string(SR2_SOURCE_DIR) + "/assets/"});
    files->setWritablePath(gDir);
    Loading::sbSaveInitialized = true;
    CloudSaveManager::GetInstance()->enableSaveDumping();
    VRNEventManager::Create();
    Config* config = Config::Create();
    config->LoadStaticConfigs();
    config->LoadDynamicConfigs();
    Profile::Create();
    gRuleset = new GameRuleset(nullptr, kRulesetVillage);
    gFarm.miColumns = gFarm.miRows = 6;
    gRuleset->mpFarmData = &gFarm;
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) {
        auto* entry = new PuzzleInfo();
        entry->miPuzzleID = id;
        entry->miGroupID = config->GetGlobalPuzzleDefinition(id)->GetGroup();
        for (float& p : entry->mfProbability) p = 0.2f;
        entry->miMinGroup = 3;
        entry->mbActive = true;
        gRuleset->GetBoardPresetForBoardMode(kBoardModeField)->insert(entry);
    }
    gRuleset->SetActivePuzzlesFromPreset();
    gBoard = Board::createWithRuleset(nullptr, kBoardModeField, gRuleset);
    gBoard->retain();
    gBoard->StartFillBoard();
    gBoard->SaveCurrentState();
    gBoard->SaveCurrentState();
}

void BM_Capture(benchmark::State& state) {
    for (auto _ : state) gBoard->SaveCurrentState();
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(0.3);

void BM_TransactionOfTheSameDocuments(benchmark::State& state) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string current = gBoard->GetCurrentSave()->ToText();
    const std::string previous = gBoard->GetPreviousSave()->ToText();
    const std::string profile = store->readSave("profile.vrn");
    for (auto _ : state) {
        store->startTransaction();
        store->writeSave("Board/prevBoard.vrn", previous.c_str(), -1, false);
        store->writeSave("Board/currBoard.vrn", current.c_str(), -1, false);
        store->writeSave("profile.vrn", profile.c_str(), -1, false);
        store->finishTransaction();
    }
}
BENCHMARK(BM_TransactionOfTheSameDocuments)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(0.3);

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mMedians[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> mMedians;
};

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    SetUp();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& m = reporter.mMedians;
    if (m.count("BM_Capture") && m.count("BM_TransactionOfTheSameDocuments")) {
        double capture = m["BM_Capture"];
        double floor = m["BM_TransactionOfTheSameDocuments"];
        std::printf("\ncapture: %.3f ms, the same transaction of ready texts: %.3f ms\n", capture * 1e3, floor * 1e3);
        std::printf("ratio %.2f (goal: within 1.2x)\n", capture / floor);
        std::printf("share of a 60 Hz frame on the main thread: %.0f%%\n", capture / (1.0 / 60.0) * 100.0);
    }
    gBoard->CleanupBeforeDestructor();
    gBoard->release();
    delete gRuleset;
    Profile::Cleanup();
    Config::Cleanup();
    VRNEventManager::Cleanup();
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
    benchmark::Shutdown();
    return 0;
}

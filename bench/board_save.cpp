// One capture of a full 6 x 6 field board at its return to waiting for input (the two board
// documents and the profile into the save archive, and the container write), beside one save-store
// transaction writing the same three documents as ready texts. Both end in the same container
// write and disk sync, whose time swings by more than the documents take, so the ratio compares the
// main thread's CPU time (what the capture adds to a frame), with the wall times printed beside it.
// Also prints the share of a 60 Hz frame the capture takes on the main thread.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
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
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

std::string gDir;
boardbench::SampleField gField;
Board* gBoard = nullptr;

void SetUp() {
    char base[] = "/tmp/sr2-bench-XXXXXX";
    gDir = std::string(::mkdtemp(base)) + "/";
    engine::FileUtils::getInstance()->setWritablePath(gDir);
    Loading::sbSaveInitialized = true;
    CloudSaveManager::GetInstance()->enableSaveDumping();
    gField.SetUp({{1, 0.2f}, {2, 0.2f}, {3, 0.2f}, {4, 0.2f}, {5, 0.2f}});
    Profile::Create();
    gBoard = gField.GetBoard();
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

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUp, reporter, true)) return 1;
    auto cpu = [&reporter](const char* name) { return reporter.cpuSeconds(name); };
    auto wall = [&reporter](const char* name) { return reporter.seconds(name); };
    if (cpu("BM_Capture") > 0 && cpu("BM_TransactionOfTheSameDocuments") > 0) {
        const double capture = cpu("BM_Capture"), floor = cpu("BM_TransactionOfTheSameDocuments");
        std::printf(
            "\ncapture: %.3f ms CPU (%.3f ms wall), the same transaction of ready texts: %.3f ms CPU (%.3f ms "
            "wall)\n",
            capture * 1e3, wall("BM_Capture") * 1e3, floor * 1e3, wall("BM_TransactionOfTheSameDocuments") * 1e3);
        std::printf("ratio %.2f of main-thread CPU time (goal: within 1.2x)\n", capture / floor);
        std::printf("share of a 60 Hz frame on the main thread: %.0f%%\n", capture / (1.0 / 60.0) * 100.0);
    }
    Profile::Cleanup();
    gField.TearDown();
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
    return 0;
}

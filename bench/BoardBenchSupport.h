#pragma once
// What the board benchmarks share: a field board of the sample world built from a preset of given
// kinds.

#include <string>
#include <utility>
#include <vector>

#include "BenchReporter.h"
#include "board/Board.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace boardbench {

/// The sample data, the bus and a board of the mode (a 6 x 6 field unless told) whose preset holds
/// `kinds` with their base probabilities; the board is retained until `TearDown`.
class SampleField {
public:
    void SetUp(const std::vector<std::pair<PUZZLE_ID, float>>& kinds, BoardMode mode = kBoardModeField) {
        engine::FileUtils::getInstance()->setSearchPaths({std::string(SR2_SOURCE_DIR) + "/assets/"});
        VRNEventManager::Create();
        Config* config = Config::Create();
        config->LoadStaticConfigs();
        config->LoadDynamicConfigs();
        mpRuleset = new GameRuleset(nullptr, kRulesetVillage);
        mFarm.miColumns = mFarm.miRows = 6;
        mpRuleset->mpFarmData = &mFarm;
        for (auto [id, probability] : kinds) {
            auto* entry = new PuzzleInfo();
            entry->miPuzzleID = id;
            entry->miGroupID = config->GetGlobalPuzzleDefinition(id)->GetGroup();
            for (float& p : entry->mfProbability) p = probability;
            entry->miMinGroup = 3;
            entry->mbActive = true;
            mpRuleset->GetBoardPresetForBoardMode(mode)->insert(entry);
        }
        mpRuleset->SetActivePuzzlesFromPreset();
        mpBoard = Board::createWithRuleset(nullptr, mode, mpRuleset);
        mpBoard->retain();
    }
    void TearDown() {
        mpBoard->CleanupBeforeDestructor();
        mpBoard->release();
        delete mpRuleset;
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    Board* GetBoard() const { return mpBoard; }
    GameRuleset* Ruleset() const { return mpRuleset; }

private:
    GameRuleset* mpRuleset = nullptr;
    FarmData mFarm;
    Board* mpBoard = nullptr;
};

/// The benchmarks' floor: labels the 8-connected components of equal kind on a 6 x 6 grid of ints
/// (label 0 = not labelled), skipping cells of kind `skipped`; returns the number of components.
inline int LabelComponents(const int kinds[6][6], int label[6][6], int skipped) {
    int next = 0;
    int stack[36][2];
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            if (label[c][r] || kinds[c][r] == skipped) continue;
            int top = 0;
            label[c][r] = ++next;
            stack[top][0] = c;
            stack[top++][1] = r;
            while (top > 0) {
                --top;
                int x = stack[top][0];
                int y = stack[top][1];
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        int nx = x + dx;
                        int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx > 5 || ny > 5 || label[nx][ny] || kinds[nx][ny] != kinds[x][y])
                            continue;
                        label[nx][ny] = next;
                        stack[top][0] = nx;
                        stack[top++][1] = ny;
                    }
            }
        }
    return next;
}

/// A board benchmark's run: errors only in the log, the board set up by `setUp`, then every
/// benchmark asked for run into `reporter`; with `interleaved` the repetitions take turns (see
/// InitializeInterleaved) and an argument that is not understood is refused (false).
inline bool SetUpAndRun(int argc, char** argv, void (*setUp)(), RecordingReporter& reporter, bool interleaved) {
    engine::setLogLevel(engine::LogLevel::Error);
    setUp();
    if (interleaved) return RunInterleaved(argc, argv, reporter);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace boardbench

#pragma once
// What the board benchmarks share: a field board of the sample world built from a preset of given
// kinds.

#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/FileUtils.h"

namespace boardbench {

/// The sample data, the bus and a field board (6 x 6) whose preset holds `kinds` with their base
/// probabilities; the board is retained until `TearDown`.
class SampleField {
public:
    void SetUp(const std::vector<std::pair<PUZZLE_ID, float>>& kinds) {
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
            mpRuleset->GetBoardPresetForBoardMode(kBoardModeField)->insert(entry);
        }
        mpRuleset->SetActivePuzzlesFromPreset();
        mpBoard = Board::createWithRuleset(nullptr, kBoardModeField, mpRuleset);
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

}  // namespace boardbench

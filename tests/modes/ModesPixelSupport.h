#pragma once
// The pixel facts of the board-mode pictures and a sample village for the panel tests.

#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "data/CurrencyType.h"
#include "data/FarmData.h"
#include "modes/FramePixels.h"
#include "village/definition/VillageDefinition.h"

namespace modestest {

/// Village 1 of the sample world whose field grows tiles 1 to 5; the caller deletes it.
inline VillageDefinition* SampleVillage() {
    auto* village = new VillageDefinition(1, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
    auto* farm = new FarmData();
    for (int& length : farm->miSeasonLength) length = 5;
    village->InitializeBoardDefinitions(farm, nullptr, nullptr);
    GameRuleset* ruleset = village->GetGameRuleset();
    auto* preset = ruleset->GetBoardPresetForBoardMode(kBoardModeField);
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) preset->insert(boardtest::Entry(id, 0.2f));
    ruleset->SetActivePuzzlesFromPreset();
    return village;
}

}  // namespace modestest

/*
 * Builds a large, repeatable village in two steps that share one Config: LoadLateGameData feeds it
 * resource and entity rows written as CSV text in memory, then FillLateGameVillage fills the
 * village through its setters and public lists. The load has to come first, because the fill
 * dereferences the entity definitions of kinds 100 to 124. Values come from loop indices and
 * constants, so each run starts from the same content.
 */
#pragma once
// The late-game village the village benchmarks save: 30 resources, 40 collectibles, 25 building
// kinds, a 60-entry building history and 20 bonus drops.

#include <string>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

namespace villagebench {

/// Resources 1-30 and building kinds 100-124 in `config`.
inline void LoadLateGameData(Config* config) {
    std::string resources = "header\n";
    for (int id = 1; id <= 30; ++id) resources += std::to_string(id) + ",1,Resource" + std::to_string(id) + "\n";
    DataFile resourceFile("Config/resource_def.csv", resources, CellRule::kCollapseRuns);
    config->LoadResourceDefinitions(resourceFile);
    std::string entities = "header\n";
    for (int id = 100; id < 125; ++id) entities += std::to_string(id) + ",0,1,building,g\n";
    DataFile entityFile("Config/entities.csv", entities, CellRule::kCollapseRuns);
    config->LoadEntityDefinitions(entityFile);
}

/// Fills `village` with what a late game has gathered.
inline void FillLateGameVillage(VillageDefinition* village, Config* config) {
    for (int id = 1; id <= 30; ++id) village->SetResourceQuantity(id, id * 37, false, false);
    for (int tile = 1; tile <= 40; ++tile) village->SetCollectibleQuantity(tile, tile * 3);
    for (int id = 100; id < 125; ++id) {
        village->SetEntityAvailabilityCount(id, 5);
        // Cycles through 1 to 5, within the availability of 5 set above: 100 gives 1, 104 gives 5,
        // 105 gives 1 again.
        village->SetBuildingQuantity(id, id % 5 + 1);
        village->mvUnlockedEntities.push_back(id);
        if (id % 4 == 0) config->GetEntityDefinition(id)->mbNew = true;
    }
    // Runs through the 25 kinds twice, then through 100 to 109 a third time, so the history holds
    // repeats.
    for (int i = 0; i < 60; ++i) village->mvBuildingsHistory.push_back(100 + i % 25);
    for (int i = 0; i < 20; ++i)
        village->AddBonusDropData(new BonusDropData(static_cast<BonusDropType>(2 + i % 4), 10 + i,
                                                    engine::Vec2(100.25f + i * 13.5f, 80.5f + i * 7.25f), "", -1,
                                                    false));
    for (int t = 1; t <= 16; ++t) village->mvActivePuzzles.push_back(t);
    village->mvUsedEndlessPresetIDs = {1, 2, 3};
    village->meVillageState = 4;
}

}  // namespace villagebench

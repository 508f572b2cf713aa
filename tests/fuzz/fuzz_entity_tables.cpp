// Fuzzes the loaders of lands, kingdom spots, kingdom levels, colours, resources, entities,
// castles, chests, treasures, collections, tutorial columns, tiles, presets, villages, caravans,
// royal quests, store data, rewards, challenges and achievements: one input read as each of their
// files, twice, then the per-game cleanup and the store's end. Records must stay consistent with
// the maps and indexes that hold them.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/CollectionDefinition.h"
#include "data/CastleEntityDefinition.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Log.h"
#include "kingdom/LandSpotDefinition.h"
#include "village/definition/VillageDefinition.h"

// One text goes through the table loaders in two passes, after which the maps are walked to see
// that keys, records and lookups agree; a mismatch traps. Entities and resources are checked
// before CleanupDynamicConfigs, which must empty both maps, while challenges and villages are
// checked after it and so must come through it consistent. Config and both managers are created
// and cleaned up within each call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    // The length is passed explicitly, so zero bytes in the input stay in the text instead of
    // ending it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config* config = Config::Create();
    // Challenges are read back below from ChallengeManager, not from Config, so the manager is
    // created ahead of the loading.
    ChallengeManager::Create();
    AchievementManager::Create();
    // The second pass loads over the records of the first, so loaders also meet IDs they already
    // hold. The checks after the loop see only the state left by both passes.
    for (int pass = 0; pass < 2; ++pass) {
        {
            // Rows are consumed as they are read, so each loader gets a DataFile of its own. It is
            // gone when its block ends, and the records walked later must not depend on it.
            DataFile file("Config/land.csv", text, CellRule::kCollapseRuns);
            config->LoadLandDefinitions(file);
        }
        {
            // Empty cells keep their place here: in 1,,5 the 5 is the third cell, where collapsing
            // runs would make it the second.
            DataFile file("Config/land_slots.csv", text, CellRule::kKeepEmpty);
            config->LoadLandSlotsDefinitions(file);
        }
        {
            DataFile file("Config/kingdom_levels.csv", text, CellRule::kCollapseRuns);
            config->LoadKingdomLevels(file);
        }
        {
            DataFile file("Config/colors.csv", text, CellRule::kCollapseRuns);
            config->LoadColors(file);
        }
        {
            DataFile file("Config/resource_def.csv", text, CellRule::kCollapseRuns);
            config->LoadResourceDefinitions(file);
        }
        {
            DataFile file("Config/entities.csv", text, CellRule::kCollapseRuns);
            config->LoadEntityDefinitions(file);
        }
        {
            DataFile file("Config/castle.csv", text, CellRule::kCollapseRuns);
            config->LoadCastleEntities(file);
        }
        {
            DataFile file("Config/chests.csv", text, CellRule::kCollapseRuns);
            config->LoadChestsDefinitions(file);
        }
        {
            DataFile file("Config/treasures.csv", text, CellRule::kCollapseRuns);
            config->LoadTreasuresDefinitions(file);
        }
        {
            DataFile file("Config/collections.csv", text, CellRule::kCollapseRuns);
            config->LoadCollections(file);
        }
        {
            DataFile file("Config/tutorial_puzzle.csv", text, CellRule::kKeepEmpty);
            config->LoadTutorialPuzzles(file);
        }
        {
            DataFile file("Config/puzzle_def.csv", text, CellRule::kCollapseRuns);
            config->NewLoadPuzzleDefinitions(file);
        }
        // Each loader has a second form without the file: name the one that takes it.
        using Loader = void (Config::*)(DataFile&);
        // The loop gives each loader the same path and the collapsing rule; one that needs empty
        // cells kept has to have its own block instead.
        for (Loader loader : std::initializer_list<Loader>{
                 &Config::LoadFarmPresets, &Config::LoadMinePresets, &Config::LoadSeaPresets,
                 &Config::LoadVillageDefinitions, &Config::LoadFinishedVillageBoardDefinitions,
                 &Config::LoadVillageEntityDefinitions, &Config::LoadCaravanDefinitions,
                 &Config::LoadRoyalQuestsDefinitions, &Config::LoadInAppDefinitions, &Config::LoadPromoDefinitions,
                 &Config::LoadToolsBoostersDefinitions, &Config::LoadAdRewardDefinitions,
                 &Config::LoadTradeOfferDefinitions, &Config::LoadDailyRewardDefinitions}) {
            DataFile file("Config/village.csv", text, CellRule::kCollapseRuns);
            (config->*loader)(file);
        }
        // This follows the village loaders in both passes, so the second call works on maps that
        // were already prepared once.
        config->PrepareResourceMapsForVillages();
        {
            DataFile file("Config/challenges.csv", text, CellRule::kCollapseRuns);
            config->LoadChallangesDefinitions(file);
        }
        {
            DataFile file("Config/achievements_def.csv", text, CellRule::kCollapseRuns);
            config->LoadAchievementsDefinitions(file);
        }
    }
    for (const auto& [id, spot] : config->GetLandSpotDefinitions())
        if (!spot || spot->miDefinitionID != id) __builtin_trap();
    for (const auto& [id, entity] : config->GetEntityDefinitions()) {
        if (!entity || entity->miID != id) __builtin_trap();
        // Pointers are compared, not contents: the building lookup must give the very record held
        // in the entity map, and an equal copy would trap.
        if (entity->meEntityType == kEntityTypeBuilding && config->GetBuildingDefinition(id) != entity)
            __builtin_trap();
    }
    for (const auto& [id, resource] : config->GetResourceDefinitions()) {
        if (!resource || resource->miResourceID != id) __builtin_trap();
        // The price steps run on a copy, which leaves the stored record as it was loaded.
        ResourceDefinition probe = *resource;
        for (int i = 0; i < 4; ++i) probe.DecreaseSellValue();
        probe.IncreaseSellValue();
        // Four decreases and one increase must leave the price from 0 up to the maximum. A
        // negative maximum is skipped because no price could satisfy both bounds; a maximum of 0
        // allows only 0.
        if (probe.miMaxSellValue >= 0 &&
            (probe.miCurrentSellValue < 0 || probe.miCurrentSellValue > probe.miMaxSellValue))
            __builtin_trap();
        (void)probe.GetTotalCashinValue(1000);
    }
    for (const auto& [id, castle] : config->GetCastleDefinitions()) {
        if (!castle || castle->miID != id) __builtin_trap();
        (void)castle->GetBuyNowPrice();
    }
    (void)config->GetKingdomLevelDefinitionForKingdomLevel(static_cast<int>(size));
    for (const CollectionDefinition* collection : config->GetMuseumCollections()) (void)collection->getRewardCount();
    // The ID list and the lookup must agree: an ID that is listed but finds no collection traps.
    for (int id : config->GetCollectionsIDs())
        if (!config->GetCollectionDefinition(id)) __builtin_trap();
    // This has to stay below the entity and resource loops; above them it would leave those maps
    // empty and the checks would pass without looking at a record.
    config->CleanupDynamicConfigs();
    if (!config->GetEntityDefinitions().empty() || !config->GetResourceDefinitions().empty()) __builtin_trap();
    for (const auto& [id, challenge] : ChallengeManager::GetInstance()->GetChallenges()) {
        if (!challenge || challenge->miID != id) __builtin_trap();
        (void)challenge->CanAcceptNoObjectiveID();
    }
    for (const auto& [id, village] : config->GetVillageDefinitions())
        if (!village || village->GetVillageID() != id) __builtin_trap();
    // The stores go in the reverse of their creation order, Config last, and only after the walks
    // above have finished using their records.
    AchievementManager::Cleanup();
    ChallengeManager::Cleanup();
    Config::Cleanup();
    return 0;
}

// Fuzzes the loaders of lands, kingdom spots, kingdom levels, colours, resources, entities and
// castles: one input read as each of their files, twice, then the per-game cleanup and the store's
// end. Records must stay consistent with the maps and indexes that hold them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Log.h"
#include "kingdom/LandSpotDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config* config = Config::Create();
    for (int pass = 0; pass < 2; ++pass) {
        {
            DataFile file("Config/land.csv", text, CellRule::kCollapseRuns);
            config->LoadLandDefinitions(file);
        }
        {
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
    }
    for (const auto& [id, spot] : config->GetLandSpotDefinitions())
        if (!spot || spot->miDefinitionID != id) __builtin_trap();
    for (const auto& [id, entity] : config->GetEntityDefinitions()) {
        if (!entity || entity->miID != id) __builtin_trap();
        if (entity->meEntityType == kEntityTypeBuilding && config->GetBuildingDefinition(id) != entity)
            __builtin_trap();
    }
    for (const auto& [id, resource] : config->GetResourceDefinitions()) {
        if (!resource || resource->miResourceID != id) __builtin_trap();
        ResourceDefinition probe = *resource;
        for (int i = 0; i < 4; ++i) probe.DecreaseSellValue();
        probe.IncreaseSellValue();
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
    config->CleanupDynamicConfigs();
    if (!config->GetEntityDefinitions().empty() || !config->GetResourceDefinitions().empty()) __builtin_trap();
    Config::Cleanup();
    return 0;
}

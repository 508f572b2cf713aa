// VillageDefinition::Save for a late-game village (30 resources, 40 collectibles, 25 building
// kinds, a 60-entry history, 20 bonus drops) against its floor: the same values, parsed once,
// written with the JSON library's pretty writer into the same archive entry. Container writes are
// held back by an open transaction, so both sides measure the document and the in-memory archive.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/BonusDrop.h"
#include "village/VillageDefinition.h"

namespace {

struct World : savebench::WritableFolder {
    std::string name;
    std::string text;  // the late-game document as Save writes it
    rapidjson::Document parsed;
    VillageDefinition* village = nullptr;

    World() : WritableFolder("village-") {
        VRNEventManager::Create();
        Config* config = Config::Create();
        Profile::Create();
        std::string resources = "header\n";
        for (int id = 1; id <= 30; ++id) resources += std::to_string(id) + ",1,Resource" + std::to_string(id) + "\n";
        DataFile resourceFile("Config/resource_def.csv", resources, CellRule::kCollapseRuns);
        config->LoadResourceDefinitions(resourceFile);
        std::string entities = "header\n";
        for (int id = 100; id < 125; ++id) entities += std::to_string(id) + ",0,1,building,g\n";
        DataFile entityFile("Config/entities.csv", entities, CellRule::kCollapseRuns);
        config->LoadEntityDefinitions(entityFile);

        village = new VillageDefinition(7, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
        for (int id = 1; id <= 30; ++id) village->SetResourceQuantity(id, id * 37, false, false);
        for (int tile = 1; tile <= 40; ++tile) village->SetCollectibleQuantity(tile, tile * 3);
        for (int id = 100; id < 125; ++id) {
            village->SetEntityAvailabilityCount(id, 5);
            village->SetBuildingQuantity(id, id % 5 + 1);
            village->mvUnlockedEntities.push_back(id);
            if (id % 4 == 0) config->GetEntityDefinition(id)->mbNew = true;
        }
        for (int i = 0; i < 60; ++i) village->mvBuildingsHistory.push_back(100 + i % 25);
        for (int i = 0; i < 20; ++i)
            village->AddBonusDropData(new BonusDropData(static_cast<BonusDropType>(2 + i % 4), 10 + i,
                                                        engine::Vec2(100.25f + i * 13.5f, 80.5f + i * 7.25f), "", -1,
                                                        false));
        for (int t = 1; t <= 16; ++t) village->mvActivePuzzles.push_back(t);
        village->mvUsedEndlessPresetIDs = {1, 2, 3};
        village->meVillageState = 4;

        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // Held open for the whole run: every write stays in the archive in memory.
        store->startTransaction();
        village->Save();
        name = VillageDefinition::GetDocumentName(7);
        text = savebench::readDocument(name);
        parsed.Parse(text.c_str());
    }
    ~World() {
        delete village;
        CloudSaveManager::GetInstance()->finishTransaction();
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
};

World* gWorld = nullptr;
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

void BM_VillageSave(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) w.village->Save();
    state.counters["document_bytes"] = static_cast<double>(w.text.size());
}

void BM_FloorSave(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    for (auto _ : state) savebench::writeParsed(store, w.parsed, w.name);
}

BENCHMARK(BM_VillageSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    const double save = reporter.time("BM_VillageSave");
    const double floor = reporter.time("BM_FloorSave");
    if (save > 0 && floor > 0) {
        std::printf("\nvillage definition document of %zu bytes\n", world().text.size());
        std::printf(
            "save: VillageDefinition::Save %.1f us, floor (pretty writer over the same values, same entry) "
            "%.1f us: ratio %.2f\n",
            save, floor, save / floor);
        std::printf("goal: within 1.5\n");
    }
    delete gWorld;
    return 0;
}

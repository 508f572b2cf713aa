// VillageDefinition::Save for a late-game village (30 resources, 40 collectibles, 25 building
// kinds, a 60-entry history, 20 bonus drops) against its floor: the same values, parsed once,
// written with the JSON library's pretty writer into the same archive entry. Container writes are
// held back by an open transaction, so both sides measure the document and the in-memory archive;
// the entry's own write is timed as well, for the ratio of the document work alone.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "VillageBenchSupport.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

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
        villagebench::LoadLateGameData(config);
        village = new VillageDefinition(7, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
        villagebench::FillLateGameVillage(village, config);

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

/// What both sides hand to the archive: the entry written from ready text.
void BM_StoreWrite(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    for (auto _ : state) store->writeSave(w.name, w.text.c_str(), -1, false);
}

BENCHMARK(BM_VillageSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);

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
        savebench::printDocumentWorkRatio(save, floor, reporter.time("BM_StoreWrite"));
        std::printf("goal: within 1.5\n");
    }
    delete gWorld;
    return 0;
}

// LandSave::Save of a late-game land (40 spot states, 20 decoration spots of five entries, 20 built
// counts, 30 bonus drops) against its floor: the same document written with the JSON library's
// pretty writer into the same archive entry. Container writes are held back by an open
// transaction, so both sides measure the document and the in-memory archive only; the entry's own
// write is timed as well, for the ratio of the document work alone.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "profile/CloudSaveManager.h"
#include "village/drops/BonusDrop.h"

namespace {

struct World : savebench::WritableFolder {
    std::string text;  // the late-game document as LandSave::Save writes it
    rapidjson::Document parsed;
    LandSave* save = nullptr;
    std::vector<BonusDropData*> drops;

    World() : WritableFolder("land-") {
        Config* config = Config::Create();
        DataFile lands("Config/land.csv", "id,name\n1,land_01\n", CellRule::kCollapseRuns);
        config->LoadLandDefinitions(lands);
        save = config->GetLandDefinition(1)->GetLandSave();
        for (int spot = 1; spot <= 40; ++spot) save->setSpotState(spot, 6 + spot % 3);
        for (int decorSpot = 1; decorSpot <= 20; ++decorSpot)
            for (int i = 0; i < 5; ++i) save->addDecorToSpotHistory(decorSpot, decorSpot * 10 + i % 4);
        for (int d = 0; d < 30; ++d) {
            drops.push_back(new BonusDropData(static_cast<BonusDropType>(2 + d % 2), 40 + d,
                                              {120.5f + 31.f * d, 480.25f - 7.5f * d}, "bonus drop - kingdom", -1,
                                              false));
            save->addBonusDrop(drops.back());
        }
        save->SetCurrentObstacleIndex(1);
        save->SetTravellingToSpot(41);
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // Held open for the whole run: every write stays in the archive in memory.
        store->startTransaction();
        save->Save();
        text = savebench::readDocument(save->GetDocumentName());
        parsed.Parse(text.c_str());
    }
    ~World() {
        save->Clear();
        for (BonusDropData* drop : drops) delete drop;
        CloudSaveManager::GetInstance()->finishTransaction();
        Config::Cleanup();
    }
};

World* gWorld = nullptr;
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

void BM_LandSave(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) w.save->Save();
    state.counters["document_bytes"] = static_cast<double>(w.text.size());
}

void BM_FloorSave(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string name = w.save->GetDocumentName();
    for (auto _ : state) savebench::writeParsed(store, w.parsed, name);
}

/// What both sides hand to the archive: the entry written from ready text.
void BM_StoreWrite(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string name = w.save->GetDocumentName();
    for (auto _ : state) store->writeSave(name, w.text.c_str(), -1, false);
}

BENCHMARK(BM_LandSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    auto m = [&reporter](const char* name) { return reporter.time(name); };
    if (m("BM_LandSave") > 0 && m("BM_FloorSave") > 0) {
        std::printf("\nland document of %zu bytes\n", world().text.size());
        std::printf(
            "save: LandSave::Save %.1f us, floor (pretty-write the same values, store the entry) %.1f us: "
            "ratio %.2f\n",
            m("BM_LandSave"), m("BM_FloorSave"), m("BM_LandSave") / m("BM_FloorSave"));
        savebench::printDocumentWorkRatio(m("BM_LandSave"), m("BM_FloorSave"), m("BM_StoreWrite"));
        std::printf("goal: ratio within 1.5\n");
    }
    delete gWorld;
    return 0;
}

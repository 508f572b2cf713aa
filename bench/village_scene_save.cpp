// VillageScene::Save of a built-up village (40 slots, each with a history of three buildings and
// its colours, on the late-game village definition), inside one save-store transaction so that the
// container reaches the disk once per save, against its floor: the JSON library's pretty writer
// building the same two documents (the map from plain structs, the definition from its values
// parsed once) into the same entries inside one transaction. Goal: within 1.2x. Both sides are
// timed again with the container's disk write held back (an outer transaction left open), for the
// ratio of the document work alone, which the disk write would otherwise hide.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "VillageBenchSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/scene/VillageScene.h"

namespace {

// Sizes the map layout and, through the slots read back from the scene, the floor's data as well.
// The colour formulas in World cast to uint8_t: id * 5 reaches 200 at 40 slots and would wrap past
// 255 from id 52 on.
constexpr int kSlots = 40;

// One slot's values copied out of the scene, so that the floor's loop reads flat arrays and
// touches no scene object.
struct PlainSlot {
    int id;
    std::array<int, 3> history;
    // Roof red, green, blue, then walls red, green, blue; slot 40 holds 120, 40, 8, 255, 200, 179.
    std::array<int, 6> colours;
};

// Everything the four benchmarks share, built once outside their timed loops. The constructor's
// order matters: folders and view first, then the managers, then the village and its scene, and
// last a save whose result feeds the floor.
struct World {
    std::string dir;
    VillageDefinition* village = nullptr;
    VillageScene* scene = nullptr;
    std::vector<PlainSlot> slots;
    std::string definitionName;
    rapidjson::Document definition;
    size_t sceneBytes = 0;

    World() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char base[] = "/tmp/sr2-bench-village-scene-XXXXXX";
        dir = std::string(::mkdtemp(base)) + "/";
        auto* files = engine::FileUtils::getInstance();
        std::filesystem::create_directories(dir + "layouts/Villages");
        // The temporary layouts folder is listed ahead of the real assets, so the generated map is
        // found there while other data still comes from the source tree.
        files->setSearchPaths({dir + "layouts/", std::string(SR2_SOURCE_DIR) + "/assets/"});
        files->setWritablePath(dir);
        engine::setLogLevel(engine::LogLevel::Error);
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768));
        // The design size equals the window size, which keeps the view's scale at 1.
        view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setOpenGLView(view);
        Loading::sbSaveInitialized = true;
        VRNEventManager::Create();
        Config* config = Config::Create();
        Profile::Create();
        LocalisationManager::Create();
        villagebench::LoadLateGameData(config);

        // A map of 40 slots.
        std::string layout = "{\"spots\": [";
        // Every id but the first puts a comma before its object, which keeps the array valid JSON.
        // The x positions run from 40 for id 1 to 1600 for id 40.
        for (int id = 1; id <= kSlots; ++id)
            layout +=
                std::string(id > 1 ? "," : "") + "{\"id\": " + std::to_string(id) +
                ", \"spotType\": 1, \"removeGroupId\": -1, \"transformation\": {\"x\": " + std::to_string(id * 40) +
                ", \"y\": 300}}";
        layout += "]}";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the scene is created below.
        std::ofstream(dir + "layouts/Villages/Bench.json") << layout;

        // The 7 is the village's id; the document names and the ID the floor writes repeat it and
        // have to change with it.
        village = new VillageDefinition(7, 1, "bench", "Bench.json", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
        villagebench::FillLateGameVillage(village, config);
        scene = VillageScene::create(village, false, kSceneTypeMainMenu, nullptr);
        // Paired with the release in the destructor, so the scene outlives the setup and stays
        // valid for all runs.
        scene->retain();
        for (const auto& [id, slot] : scene->GetSlotsByID()) {
            // The three remainders differ so that histories vary between slots: id 1 gets 101,
            // 102, 103 and id 40 gets 115, 118, 121.
            slot->mvBuildingHistory = {100 + id % 25, 101 + id % 23, 102 + id % 21};
            slot->mRoofColor = engine::Color3B(static_cast<uint8_t>(id * 3), 40, 8);
            slot->mWallsColor = engine::Color3B(255, static_cast<uint8_t>(id * 5), 179);
            slots.push_back({id,
                             {slot->mvBuildingHistory[0], slot->mvBuildingHistory[1], slot->mvBuildingHistory[2]},
                             {slot->mRoofColor.r, slot->mRoofColor.g, slot->mRoofColor.b, slot->mWallsColor.r,
                              slot->mWallsColor.g, slot->mWallsColor.b}});
        }
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // As in play: past the main menu every finished transaction writes the container.
        store->enableSaveDumping();
        // This first save, made before any timing, puts both documents into the store so that they
        // can be read back below.
        scene->Save();
        definitionName = VillageDefinition::GetDocumentName(7);
        std::string text = store->readSave(definitionName);
        while (!text.empty() && text.back() == '\0') text.pop_back();
        // Parse copies the strings into the document's own allocator, so the local text may go
        // away. Parsing here leaves only the writing to the floor's loop.
        definition.Parse(text.c_str());
        sceneBytes = store->readSave(VillageScene::GetDocumentName(7)).size();
    }
    // The scene goes before the village it was created from, and the managers follow in the
    // reverse of their creation order.
    ~World() {
        scene->release();
        delete village;
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
        Loading::sbSaveInitialized = false;
        std::error_code ec;
        // The error_code overload reports failure without throwing, as an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(dir, ec);
    }
};

World* gWorld = nullptr;
World& world() {
    // Built on first use, so a run that selects no benchmark pays for no setup.
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

/// Holds the container's disk write back while it lives: an outer transaction left open.
class HeldWrite {
public:
    explicit HeldWrite(bool hold) : mHold(hold) {
        if (mHold) CloudSaveManager::GetInstance()->startTransaction();
    }
    ~HeldWrite() {
        if (mHold) CloudSaveManager::GetInstance()->finishTransaction();
    }
    // A copy would finish the same transaction a second time for a single start.
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;

private:
    bool mHold;
};

void VillageSceneSave(benchmark::State& state, bool held) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Opened after world(), whose constructor does a save of its own, and closed when the function
    // returns, so the delayed disk write falls outside the timed loop.
    HeldWrite hold(held);
    for (auto _ : state) {
        // With held set, this pair nests inside the outer transaction and its finish leaves that
        // one open.
        store->startTransaction();
        w.scene->Save();
        store->finishTransaction();
    }
    state.counters["scene_document_bytes"] = static_cast<double>(w.sceneBytes);
}

void FloorSave(benchmark::State& state, bool held) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string sceneName = VillageScene::GetDocumentName(7);
    HeldWrite hold(held);
    for (auto _ : state) {
        store->startTransaction();
        // Both buffers are created anew in each pass, so their allocations count towards the
        // floor.
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 4);
        writer.StartObject();
        writer.Key("VillageInfo");
        writer.StartObject();
        writer.Key("ID");
        writer.Int(7);
        writer.Key("Slots");
        writer.StartArray();
        // Slot 1 becomes SlotID 1, BuildingHistory 101, 102, 103 and Colors 3, 40, 8, 255, 5, 179.
        for (const PlainSlot& slot : w.slots) {
            writer.StartObject();
            writer.Key("SlotID");
            writer.Int(slot.id);
            writer.Key("BuildingHistory");
            writer.StartArray();
            for (int id : slot.history) writer.Int(id);
            writer.EndArray();
            writer.Key("Colors");
            writer.StartArray();
            for (int c : slot.colours) writer.Int(c);
            writer.EndArray();
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
        writer.EndObject();
        store->writeSave(sceneName, buffer.GetString(), -1, false);
        rapidjson::StringBuffer second;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> definitionWriter(second);
        definitionWriter.SetIndent(' ', 4);
        // Accept walks the parsed tree and sends its values to the writer, without parsing again.
        w.definition.Accept(definitionWriter);
        store->writeSave(w.definitionName, second.GetString(), -1, false);
        store->finishTransaction();
    }
}

// BENCHMARK registers functions that take only the state, so these wrappers fix the flag. main
// looks the results up by these names.
void BM_VillageSceneSave(benchmark::State& state) { VillageSceneSave(state, false); }
void BM_FloorSave(benchmark::State& state) { FloorSave(state, false); }
// The same with the container's disk write held back: the documents and the archive in memory.
void BM_VillageSceneSaveHeld(benchmark::State& state) { VillageSceneSave(state, true); }
void BM_FloorSaveHeld(benchmark::State& state) { FloorSave(state, true); }

BENCHMARK(BM_VillageSceneSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_VillageSceneSaveHeld)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorSaveHeld)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double save = reporter.time("BM_VillageSceneSave");
    const double floor = reporter.time("BM_FloorSave");
    // Both times must be positive, which also keeps the division below from dividing by zero.
    if (save > 0 && floor > 0) {
        std::printf("\nvillage scene document of %zu bytes over %d slots\n", world().sceneBytes, kSlots);
        std::printf(
            "save: VillageScene::Save in a transaction %.1f us, floor (pretty writer building both documents, "
            "same entries, same transaction) %.1f us: ratio %.2f\n",
            save, floor, save / floor);
        // A shared disk write pulls the ratio towards 1: 30 against 20 us of document work plus
        // 500 us of writing each gives 530 / 520, or 1.02, where the held pair shows 1.50.
        const double heldSave = reporter.time("BM_VillageSceneSaveHeld"), heldFloor = reporter.time("BM_FloorSaveHeld");
        if (heldSave > 0 && heldFloor > 0)
            std::printf(
                "document work alone (the container's disk write held back): %.1f us against %.1f us, "
                "ratio %.2f\n",
                heldSave, heldFloor, heldSave / heldFloor);
        std::printf("goal: within 1.2\n");
    }
    // Deleting null is harmless if no benchmark ran. The pointer is not reset, so world() must not
    // be called after this.
    delete gWorld;
    benchmark::Shutdown();
    return 0;
}

// The land save over arbitrary text in its archive entry: it loads or is refused (and set aside)
// without a crash, and whatever loads saves to a document that loads back to the same state.

#include <cstdlib>
#include <string>

#include "FuzzSaveSupport.h"
#include "core/helpers/JSONHelper.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"

namespace {

LandSave* gSave = nullptr;

// The document without its drops (kept in no particular order), and how many drops it holds.
std::string snapshot(const LandSave& save) {
    rapidjson::Document document;
    document.SetObject();
    save.Serialize(document, document.GetAllocator());
    const rapidjson::SizeType drops = document["BonusDrops"].Size();
    document.RemoveMember("BonusDrops");
    return JSONHelper::stringify(document) + " drops " + std::to_string(drops);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsave::setUp();
    Config* config = Config::Create();
    DataFile lands("Config/land.csv", "id,name\n1,land_01\n", CellRule::kCollapseRuns);
    config->LoadLandDefinitions(lands);
    config->LoadCastleEntities();
    gSave = config->GetLandDefinition(1)->GetLandSave();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->deleteWholeSave();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store->writeSave(gSave->GetDocumentName(), text.c_str(), static_cast<int64_t>(text.size()), true);
    gSave->Clear();
    if (gSave->Load() == 0) {
        const std::string loaded = snapshot(*gSave);
        gSave->Save();
        gSave->Clear();
        if (gSave->Load() != 0 || snapshot(*gSave) != loaded) std::abort();
    }
    gSave->Clear();
    return 0;
}

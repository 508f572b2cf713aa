// The village definition document over arbitrary text: it loads, or is refused and set aside,
// without a crash, and whatever loaded saves a document that reads as one again.

#include <rapidjson/document.h>

#include <cstdlib>
#include <string>

#include "FuzzVillageSupport.h"
#include "core/gameactions/ActionConductor.h"
#include "data/Config.h"
#include "profile/Profile.h"
#include "village/VillageDefinition.h"

namespace {

constexpr int kVillage = 3;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsave::setUp();
    fuzzvillage::setUpWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->deleteWholeSave();
    const std::string name = VillageDefinition::GetDocumentName(kVillage);
    const std::string text(reinterpret_cast<const char*>(data), size);
    store->writeSave(name, text.c_str(), static_cast<int64_t>(text.size()), true);
    Config* config = Config::GetInstance();
    config->ReloadVillageDefinitions();  // a fresh definition for every input
    VillageDefinition* village = config->GetVillageDefinition(kVillage);
    const int result = village->Load();
    if (result != 0 && result != 1 && result != 3) std::abort();
    if (result == 0) {
        village->Save();
        std::string saved = store->readSave(name);
        if (!saved.empty() && saved.back() == '\0') saved.pop_back();
        rapidjson::Document document;
        document.Parse(saved.c_str(), saved.size());
        if (document.HasParseError() || !document.IsObject() || !document.HasMember("VillageDefinition")) std::abort();
    }
    return 0;
}

// The village definition document over arbitrary text: it loads, or is refused and set aside,
// without a crash; it never lowers the state the profile holds for the village; whatever loaded
// saves a document that reads as one again, and its challenge lists survive a second load and save.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <string>

#include "FuzzVillageSupport.h"
#include "core/gameactions/ActionConductor.h"
#include "data/Config.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

namespace {

constexpr int kVillage = 3;

/// The stored document's four challenge arrays, compact; aborts when it is not a village document.
std::string storedLists(const std::string& name) {
    std::string saved = CloudSaveManager::GetInstance()->readSave(name);
    while (!saved.empty() && saved.back() == '\0') saved.pop_back();
    rapidjson::Document document;
    document.Parse(saved.c_str(), saved.size());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("VillageDefinition") ||
        !document["VillageDefinition"].IsObject())
        std::abort();
    const rapidjson::Value& o = document["VillageDefinition"];
    std::string lists;
    for (const char* array :
         {"StoryChallenges", "GenericChallenges", "EnabledGenericChallenges", "CompletedChallenges"}) {
        if (!o.HasMember(array) || !o[array].IsArray()) std::abort();
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        o[array].Accept(writer);
        lists += buffer.GetString();
    }
    return lists;
}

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
    // The profile's record, from none to endless, picked by the input so that each is reached.
    Profile* profile = Profile::GetInstance();
    const int recorded = static_cast<int>(size % 5);
    profile->Villages[kVillage] = recorded;
    Config* config = Config::GetInstance();
    config->ReloadVillageDefinitions();  // a fresh definition for every input
    VillageDefinition* village = config->GetVillageDefinition(kVillage);
    const int result = village->Load();
    if (result != 0 && result != 1 && result != 3) std::abort();
    if (profile->GetVillageState(kVillage) < recorded) std::abort();
    if (result != 3 && village->GetVillageState() < recorded) std::abort();
    if (village->GetVillageState() < 0 || village->GetVillageState() > 4) std::abort();
    if (result == 0) {
        village->Save();
        const std::string lists = storedLists(name);
        config->ReloadVillageDefinitions();
        village = config->GetVillageDefinition(kVillage);
        if (village->Load() != 0) std::abort();
        village->Save();
        if (storedLists(name) != lists) std::abort();
    }
    return 0;
}

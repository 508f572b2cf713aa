// The village scene's document over arbitrary text: the scene loads it, or sets it aside, without
// a crash, and saves a document that reads as one again.

#include <rapidjson/document.h>

#include <string>

#include "FuzzVillageSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzvillage::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->deleteWholeSave();
    const std::string name = VillageScene::GetDocumentName(fuzzvillage::kVillage);
    const std::string text(reinterpret_cast<const char*>(data), size);
    store->writeSave(name, text.c_str(), static_cast<int64_t>(text.size()), true);
    fuzzvillage::buildScene([](VillageDefinition&) {},
                            [&](VillageScene& scene) {
                                scene.Save();
                                std::string saved = store->readSave(name);
                                if (!saved.empty() && saved.back() == '\0') saved.pop_back();
                                rapidjson::Document document;
                                document.Parse(saved.c_str(), saved.size());
                                if (document.HasParseError() || !document.IsObject()) std::abort();
                            });
    return 0;
}

// "profile.vrn": the profile's document, written and read key by key.

#include <rapidjson/document.h>

#include <string>

#include "core/helpers/JSONHelper.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/SetAside.h"

int Profile::Save() {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value info(rapidjson::kObjectType);
    document.AddMember("ProfileInfo", info, allocator);
    std::string text = JSONHelper::stringify(document, nullptr, true);
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        store->writeSave(kDocumentName, text.c_str(), -1, false);
    return kSaveLoadSuccess;
}

int Profile::Load() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return kSaveLoadFileNotFound;
    const std::string text = store->readSave(kDocumentName);
    if (text.empty()) return kSaveLoadFileNotFound;
    rapidjson::Document document;
    if (!JSONHelper::ParseDocument(document, text, kDocumentName)) {
        SetAside::SetAsideDocument(*store, kDocumentName, false, "the profile does not parse");
        return kSaveLoadFailure;
    }
    return kSaveLoadSuccess;
}

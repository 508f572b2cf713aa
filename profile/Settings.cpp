#include "profile/Settings.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string>
#include <utility>
#include <vector>

#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"

Settings* Settings::spInstance = nullptr;

namespace {

constexpr const char* kTag = "Settings";

std::function<int32_t()>& devicePerformanceQuery() {
    static std::function<int32_t()> query;
    return query;
}

void readInt(const rapidjson::Value& object, const char* key, int32_t& field) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsInt()) field = it->value.GetInt();
}

// Only a number written with a fraction or exponent: a plain integer is another type here.
void readFloat(const rapidjson::Value& object, const char* key, float& field) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsDouble()) field = static_cast<float>(it->value.GetDouble());
}

void readBool(const rapidjson::Value& object, const char* key, bool& field) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsBool()) field = it->value.GetBool();
}

// An empty read is either no document or a container that cannot be read at all (damaged, or written
// under another key); only the second is damage.
bool isContainerUnreadable(const std::string& path) {
    if (!CloudSaveManager::doesFileExist(path)) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(CloudSaveManager::kArchiveCapacity));
    const int32_t length = CloudSaveManager::readFileToMemory(path, bytes.data(), CloudSaveManager::kArchiveCapacity);
    return length <= 0 || !CloudSaveManager::isValidArchive(bytes.data(), length);
}

}  // namespace

Settings* Settings::Create() {
    if (spInstance) return spInstance;
    spInstance = new Settings();
    spInstance->Load();
    return spInstance;
}

void Settings::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

void Settings::SetDevicePerformanceQuery(std::function<int32_t()> query) {
    devicePerformanceQuery() = std::move(query);
}

int32_t Settings::DetectLowPerformance() {
    const auto& query = devicePerformanceQuery();
    int32_t level = query ? query() : 3;
    if (level < 2 || level > 4) level = 3;
    miPerformanceLevel = level;
    return level;
}

void Settings::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const {
    object.SetObject();
    object.AddMember("miCurrentLanguage", miCurrentLanguage, allocator);
    object.AddMember("mfSfxLevel", static_cast<double>(mfSfxLevel), allocator);
    object.AddMember("mfOldSfxLevel", static_cast<double>(mfOldSfxLevel), allocator);
    object.AddMember("mfMusicLevel", static_cast<double>(mfMusicLevel), allocator);
    object.AddMember("mfOldMusicLevel", static_cast<double>(mfOldMusicLevel), allocator);
    object.AddMember("mbPictureShareEnabled", mbPictureShareEnabled, allocator);
    object.AddMember("meSelectedSaveStorage", meSelectedSaveStorage, allocator);
    object.AddMember("meBatteryMode", meBatteryMode, allocator);
    object.AddMember("meNotificationVillageBonusDrop", meNotificationVillageBonusDrop, allocator);
    object.AddMember("meNotificationCastleBonusDrop", meNotificationCastleBonusDrop, allocator);
    object.AddMember("meNotificationGiftMessengerRegenerated", meNotificationGiftMessengerRegenerated, allocator);
    object.AddMember("meNotificationPlayReminder", meNotificationPlayReminder, allocator);
    object.AddMember("meNotificationDailyReward", meNotificationDailyReward, allocator);
    object.AddMember("meCoppaMode", meCoppaMode, allocator);
    object.AddMember("mbCloudBeingTurnedOffBefore", mbCloudBeingTurnedOffBefore, allocator);
}

void Settings::Deserialize(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    readInt(object, "miCurrentLanguage", miCurrentLanguage);
    readFloat(object, "mfSfxLevel", mfSfxLevel);
    readFloat(object, "mfOldSfxLevel", mfOldSfxLevel);
    readFloat(object, "mfMusicLevel", mfMusicLevel);
    readFloat(object, "mfOldMusicLevel", mfOldMusicLevel);
    readBool(object, "mbPictureShareEnabled", mbPictureShareEnabled);
    readInt(object, "meSelectedSaveStorage", meSelectedSaveStorage);
    readInt(object, "meBatteryMode", meBatteryMode);
    readInt(object, "meNotificationVillageBonusDrop", meNotificationVillageBonusDrop);
    readInt(object, "meNotificationCastleBonusDrop", meNotificationCastleBonusDrop);
    readInt(object, "meNotificationGiftMessengerRegenerated", meNotificationGiftMessengerRegenerated);
    readInt(object, "meNotificationPlayReminder", meNotificationPlayReminder);
    readInt(object, "meNotificationDailyReward", meNotificationDailyReward);
    readInt(object, "meCoppaMode", meCoppaMode);
    readBool(object, "mbCloudBeingTurnedOffBefore", mbCloudBeingTurnedOffBefore);
}

int Settings::Save() {
    rapidjson::Document document;
    Serialize(document, document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    document.Accept(writer);
    // GetString is zero-terminated: -1 stores the text with its NUL.
    CloudSaveManager::GetInstance()->writeSettings(kDocumentName, buffer.GetString(), -1);
    return 0;
}

int Settings::Load() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string container = CloudSaveManager::getSettingsPath();
    std::string text = store->readSettings(kDocumentName);
    if (text.empty()) {
        if (!isContainerUnreadable(container)) return 1;
        ENGINE_ERROR(kTag,
                     "Settings::Load the settings container %s cannot be read, so %s is not loaded; defaults are used",
                     container.c_str(), kDocumentName);
        // The container holds nothing else: the whole file goes aside, and the next save starts a new one.
        SetAside::SetAsideFile(container, "settings container cannot be read");
        return 3;
    }
    rapidjson::Document document;
    std::string error;
    bool readable = JSONHelper::ParseDocument(document, text, kDocumentName, &error);
    if (readable && !document.IsObject()) {
        readable = false;
        error = std::string(kDocumentName) + " line 1: the document is not an object";
    }
    if (!readable) {
        ENGINE_ERROR(kTag, "Settings::Load %s in the settings container %s cannot be read (%s); defaults are used",
                     kDocumentName, container.c_str(), error.c_str());
        // Kept beside the fresh document that the next save writes.
        const std::string aside = SetAside::SetAsideName(kDocumentName);
        if (store->writeSettings(aside, text.data(), static_cast<int64_t>(text.size())) &&
            store->removeSettings(kDocumentName))
            ENGINE_ERROR(kTag, "Settings::Load %s set aside as %s", kDocumentName, aside.c_str());
        return 3;
    }
    Deserialize(document);
    return 0;
}

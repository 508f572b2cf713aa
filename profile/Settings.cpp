#include "profile/Settings.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cerrno>
#include <cmath>
#include <cstring>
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

// A level is a fraction from 0 to 1.
bool isLevel(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

// Only a number written with a fraction or exponent: a plain integer is another type here. A level
// outside 0 to 1 (one too large for a float among them) keeps the field's value.
void readLevel(const rapidjson::Value& object, const char* key, float& field) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsDouble()) return;
    const double value = it->value.GetDouble();
    if (!isLevel(value)) {
        ENGINE_ERROR(kTag, "Settings::Load %s: %s %g is no level from 0 to 1; %g kept", Settings::kDocumentName, key,
                     value, static_cast<double>(field));
        return;
    }
    field = static_cast<float>(value);
}

// What the document gets for a level: the level, or `fallback` for one that is none (so that the
// writer never meets a number it cannot write).
double levelToWrite(float level, float fallback, const char* key) {
    if (isLevel(level)) return level;
    ENGINE_ERROR(kTag, "Settings::Save %s %g is no level from 0 to 1; %g written", key, static_cast<double>(level),
                 static_cast<double>(fallback));
    return fallback;
}

// The container is there but could not be opened: it says nothing about what it holds.
bool cannotBeOpened(const std::string& path, std::string& why) {
    FILE* file = CloudSaveManager::openFile(path, "rb");
    if (file) {
        std::fclose(file);
        return false;
    }
    if (errno == ENOENT) return false;
    why = std::strerror(errno);
    return true;
}

void readBool(const rapidjson::Value& object, const char* key, bool& field) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsBool()) field = it->value.GetBool();
}

// An empty read is either no document or a container that cannot be read at all (damaged, or written
// under another key); only the second is damage.
bool isContainerUnreadable(const std::string& path) {
    if (!CloudSaveManager::doesFileExist(path)) return false;
    // Read as the store's own readers take a container: up to their bound, whatever it is.
    std::vector<uint8_t> bytes;
    int32_t version = 0;
    const int32_t length = CloudSaveManager::readVRNFileToBuffer(path, bytes, version);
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
    object.AddMember("mfSfxLevel", levelToWrite(mfSfxLevel, kDefaultSfxLevel, "mfSfxLevel"), allocator);
    object.AddMember("mfOldSfxLevel", levelToWrite(mfOldSfxLevel, kDefaultSfxLevel, "mfOldSfxLevel"), allocator);
    object.AddMember("mfMusicLevel", levelToWrite(mfMusicLevel, kDefaultMusicLevel, "mfMusicLevel"), allocator);
    object.AddMember("mfOldMusicLevel", levelToWrite(mfOldMusicLevel, kDefaultMusicLevel, "mfOldMusicLevel"),
                     allocator);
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
    readLevel(object, "mfSfxLevel", mfSfxLevel);
    readLevel(object, "mfOldSfxLevel", mfOldSfxLevel);
    readLevel(object, "mfMusicLevel", mfMusicLevel);
    readLevel(object, "mfOldMusicLevel", mfOldMusicLevel);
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
    // A container that could not be opened when the settings were loaded may hold the player's real
    // choices (the save storage among them): the defaults in memory must not replace it.
    if (mbContainerUnopenable) {
        ENGINE_ERROR(kTag, "Settings::Save %s is not written: its container could not be opened when it was loaded",
                     kDocumentName);
        return 3;
    }
    rapidjson::Document document;
    Serialize(document, document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    if (!document.Accept(writer) || !writer.IsComplete()) {
        ENGINE_ERROR(kTag, "Settings::Save %s could not be written; the stored settings are kept", kDocumentName);
        return 3;
    }
    // GetString is zero-terminated: -1 stores the text with its NUL.
    if (!CloudSaveManager::GetInstance()->writeSettings(kDocumentName, buffer.GetString(), -1)) {
        ENGINE_ERROR(kTag, "Settings::Save %s was not stored; the stored settings are kept", kDocumentName);
        return 3;
    }
    return 0;
}

int Settings::Load() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string container = CloudSaveManager::getSettingsPath();
    std::string text = store->readSettings(kDocumentName);
    mbContainerUnopenable = false;
    if (text.empty()) {
        std::string why;
        if (cannotBeOpened(container, why)) {
            ENGINE_ERROR(kTag,
                         "Settings::Load the settings container %s cannot be opened (%s); it is left as it is and "
                         "defaults are used until it can be",
                         container.c_str(), why.c_str());
            mbContainerUnopenable = true;
            return 3;
        }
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

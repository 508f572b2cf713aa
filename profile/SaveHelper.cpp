/*
 * Reads a few values straight out of a save archive and ranks competing save containers by them.
 * Each loader follows the same path: it extracts one named document as text, parses it, steps down
 * to the wanted object or array and copies only members of the expected JSON type into a result
 * that starts at its defaults. The ranking loads each container into one shared buffer, runs the
 * profile and caravan loaders on it and keeps the better entry. Failures surface as default
 * values, so a damaged save simply ranks low.
 */
#include "profile/SaveHelper.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <memory>

#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"

namespace {

constexpr const char* kTag = "SaveHelper";

// The document's text, or "" when it is missing or the archive cannot be read. Inspection never
// takes the store's fatal path: a competing container may be damaged in any way.
std::string readDocument(const uint8_t* data, int32_t length, const std::string& name) {
    // A null pointer switches both pointer and length to the store's own archive, so the caller's
    // length is ignored in that case.
    if (!data) {
        auto* store = CloudSaveManager::GetInstance();
        data = store->getSaveMemoryArchive();
        length = store->getSaveMemoryArchiveUsed();
    }
    std::string text;
    if (!CloudSaveManager::tryReadMemoryArchive(data, length, name, text)) {
        ENGINE_ERROR(kTag, "SaveHelper: %s could not be read from its archive", name.c_str());
        return "";
    }
    return text;
}

// A missing document is no error; a damaged one is logged with its name and reads as empty. The
// archive inspected may not be the store's, so nothing is set aside here: the loader of the
// document does that.
bool parseDocument(const std::string& text, const std::string& name, rapidjson::Document& document) {
    // Empty text covers both an absent document and an archive that failed to read; both end here,
    // before the parser could report them as damage.
    if (text.empty()) return false;
    return JSONHelper::ParseDocument(document, text, name);
}

// Returns null when the parent is no object, the key is absent or its value has another type. The
// pointer refers into the parsed document, so it must not outlive that document.
const rapidjson::Value* objectMember(const rapidjson::Value& parent, const char* key) {
    if (!parent.IsObject()) return nullptr;
    auto it = parent.FindMember(key);
    return it != parent.MemberEnd() && it->value.IsObject() ? &it->value : nullptr;
}

// Array counterpart of objectMember, with the same null cases and the same lifetime.
const rapidjson::Value* arrayMember(const rapidjson::Value& parent, const char* key) {
    if (!parent.IsObject()) return nullptr;
    auto it = parent.FindMember(key);
    return it != parent.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

// The caller must pass a JSON object, because FindMember requires one. The field keeps its value
// when the key is absent or the number is not a 32-bit integer: 3000000000 and 5.0 are both
// refused.
void readInt(const rapidjson::Value& object, const char* key, int32_t& field) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsInt()) field = it->value.GetInt();
}

// One container's standing: its position in the caller's list plus the values compared. Left at
// the defaults it stands for an empty save.
struct RankedSave {
    int index = 0;
    SaveHelper::ProfileSave profile;
    int32_t caravanProgress = 0;
};

// True when `a` ranks above `b`; the first difference decides, a later index wins a full tie.
bool ranksAbove(const RankedSave& a, const RankedSave& b) {
    // The order of these tests is the priority. With equal purchase sums, experience 1200 beats
    // 900 even if the 900 save has the higher obstacle index, since the later fields are not
    // looked at.
    if (a.profile.mfInappsValueSum != b.profile.mfInappsValueSum)
        return a.profile.mfInappsValueSum > b.profile.mfInappsValueSum;
    if (a.profile.miExpTotal != b.profile.miExpTotal) return a.profile.miExpTotal > b.profile.miExpTotal;
    if (a.profile.miObstacleIndex != b.profile.miObstacleIndex)
        return a.profile.miObstacleIndex > b.profile.miObstacleIndex;
    if (a.caravanProgress != b.caravanProgress) return a.caravanProgress > b.caravanProgress;
    if (a.profile.miConstructionsInAllVillagesCount != b.profile.miConstructionsInAllVillagesCount)
        return a.profile.miConstructionsInAllVillagesCount > b.profile.miConstructionsInAllVillagesCount;
    if (a.profile.miConstructionsInAllLandsCount != b.profile.miConstructionsInAllLandsCount)
        return a.profile.miConstructionsInAllLandsCount > b.profile.miConstructionsInAllLandsCount;
    return a.index > b.index;
}

}  // namespace

SaveHelper::ProfileSave SaveHelper::loadProfileFromSaveFile(const uint8_t* data, int32_t length) {
    ProfileSave result;
    rapidjson::Document document;
    if (!parseDocument(readDocument(data, length, "profile.vrn"), "profile.vrn", document)) return result;
    const rapidjson::Value* info = objectMember(document, "ProfileInfo");
    if (!info) return result;
    // Only a number written with a fraction or exponent counts as a double here: 12.0 is taken,
    // while 12 leaves the sum at 0.0.
    auto sum = info->FindMember("InappsValueSum");
    if (sum != info->MemberEnd() && sum->value.IsDouble()) result.mfInappsValueSum = sum->value.GetDouble();
    auto exp = info->FindMember("ExpTotal");
    // Accepts any non-negative integer up to 64 bits; a negative value leaves the total at 0.
    if (exp != info->MemberEnd() && exp->value.IsUint64()) result.miExpTotal = exp->value.GetUint64();
    readInt(*info, "ConstructionsInAllVillagesCount", result.miConstructionsInAllVillagesCount);
    readInt(*info, "ConstructionsInAllLandsCount", result.miConstructionsInAllLandsCount);
    readInt(*info, "ObstacleIndex", result.miObstacleIndex);
    return result;
}

// The progress is not stored as such: it is the sum of CurrentCount over all challenges in the
// array. Elements that are no objects are skipped, and a missing or mistyped count adds 0.
SaveHelper::CaravanChallengesSave SaveHelper::loadCaravanChallengesSaveFile(const uint8_t* data, int32_t length) {
    CaravanChallengesSave result;
    rapidjson::Document document;
    if (!parseDocument(readDocument(data, length, "CaravanChallenges.vrn"), "CaravanChallenges.vrn", document))
        return result;
    const rapidjson::Value* caravan = objectMember(document, "Caravan");
    const rapidjson::Value* challenges = caravan ? arrayMember(*caravan, "CaravanChallenges") : nullptr;
    if (!challenges) return result;
    // Summed in 64 bits so that the clamp below sees the true total: two counts of 2000000000 give
    // 4000000000, which is then cut to 2147483647.
    int64_t sum = 0;
    for (const auto& challenge : challenges->GetArray()) {
        if (!challenge.IsObject()) continue;
        int32_t count = 0;
        readInt(challenge, "CurrentCount", count);
        sum += count;
    }
    // A crafted document must not overflow the sum.
    result.miCaravanProgress = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    return result;
}

// The village id selects the document, so id 7 reads "VillageDefs/villageDefSave7.vrn".
SaveHelper::VillageDefinitionSave SaveHelper::loadVillageDefinitionSaveFile(int32_t villageId, const uint8_t* data,
                                                                            int32_t length) {
    VillageDefinitionSave result;
    rapidjson::Document document;
    std::string name = "VillageDefs/villageDefSave" + std::to_string(villageId) + ".vrn";
    if (!parseDocument(readDocument(data, length, name), name, document)) return result;
    const rapidjson::Value* definition = objectMember(document, "VillageDefinition");
    const rapidjson::Value* history = definition ? arrayMember(*definition, "BuildingsHistory") : nullptr;
    if (!history) return result;
    // Elements that are no 32-bit integers are dropped and the rest keep their order, so a
    // position in the result can differ from the position in the document.
    for (const auto& element : history->GetArray())
        if (element.IsInt()) result.mvBuildingsHistory.push_back(element.GetInt());
    return result;
}

SaveHelper::VillageSceneSave SaveHelper::loadVillageSceneSaveFile(int32_t villageId, const uint8_t* data,
                                                                  int32_t length) {
    VillageSceneSave result;
    rapidjson::Document document;
    std::string name = "VillageScenes/villageSceneSave" + std::to_string(villageId) + ".vrn";
    if (!parseDocument(readDocument(data, length, name), name, document)) return result;
    const rapidjson::Value* info = objectMember(document, "VillageInfo");
    if (!info) return result;
    // A missing or non-boolean flag reads as unlocked, the default of the result.
    auto locked = info->FindMember("VillageLocked");
    if (locked != info->MemberEnd() && locked->value.IsBool()) result.mbVillageLocked = locked->value.GetBool();
    return result;
}

int SaveHelper::getBestSaveIndex(const std::vector<std::string>& paths) {
    ENGINE_LOG(kTag, "SaveHelper::getBestSaveIndex pathsSize=%li", static_cast<long>(paths.size()));
    if (paths.empty()) return -1;
    // One buffer for every container; only the bytes read count. It grows as the store's own archive
    // buffers do, so a save that outgrew the first size ranks like any other.
    std::vector<uint8_t> buffer(CloudSaveManager::kArchiveCapacity);
    // Makes the first container the best without a comparison, so even a single unreadable one is
    // returned as index 0.
    bool haveBest = false;
    RankedSave best;
    for (size_t i = 0; i < paths.size(); ++i) {
        RankedSave entry;
        entry.index = static_cast<int>(i);
        int32_t version = 0;
        int32_t length = CloudSaveManager::readVRNFileToBuffer(paths[i], buffer, version);
        // Both loaders get the length just read, because the buffer is reused and may still hold
        // bytes of an earlier container beyond it. After a failed read they are not run at all,
        // and the entry keeps its defaults.
        if (length > 0) {
            entry.profile = loadProfileFromSaveFile(buffer.data(), length);
            entry.caravanProgress = loadCaravanChallengesSaveFile(buffer.data(), length).miCaravanProgress;
        } else {
            ENGINE_LOG(kTag, "SaveHelper::getBestSaveIndex %s gives no archive; it ranks as empty", paths[i].c_str());
        }
        // Indexes rise through the loop, so on a full tie the newer entry replaces the best: three
        // empty saves give index 2.
        if (!haveBest || ranksAbove(entry, best)) {
            best = entry;
            haveBest = true;
        }
    }
    return best.index;
}

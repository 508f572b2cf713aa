/*
 * Turns a reply body into typed records and writes them back as JSON. The text constructor parses
 * into a local document and passes it to Deserialize, which finds payloads by key and lets each
 * record type read its own part. A payload that is absent or null leaves its pointer as it was, so
 * after one read a null pointer means that the reply did not carry it. Serialize tests the same
 * pointers to decide what to write.
 */
#include "online/ServerResponseData.h"

#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"
#include "online/ServerJson.h"

using namespace serverjson;

namespace {
constexpr const char* kSourceName = "server reply";

/// The member when it is present and not null.
const rapidjson::Value* payload(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* v = member(object, key);
    return v && !v->IsNull() ? v : nullptr;
}

template <typename T>
std::unique_ptr<T> recordFrom(const rapidjson::Value* value) {
    return value ? std::make_unique<T>(fromJson<T>(*value)) : nullptr;
}

template <typename T>
std::unique_ptr<std::vector<T>> listFrom(const rapidjson::Value* value) {
    if (!value) return nullptr;
    // Any value that is present gives a list object, even one without records; a null pointer is
    // kept for "not sent".
    return std::make_unique<std::vector<T>>(recordsFromArray<T>(*value));
}
}  // namespace

ServerResponseData::ServerResponseData(const std::string& text) {
    rapidjson::Document document;
    if (!JSONHelper::ParseDocument(document, text, kSourceName)) return;
    if (!document.IsObject()) {
        ENGINE_WARN("online", "%s line 1: the reply is not a JSON object", kSourceName);
        return;
    }
    // The document ends with this constructor, so a record must not keep pointers into it.
    Deserialize(document);
}

void ServerResponseData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readInt(value, "code", code);
    // Without this test recordFrom would return null for a missing member, and the assignment
    // would drop a record read earlier. The payloads below follow the same pattern.
    if (const rapidjson::Value* v = payload(value, "UserData")) UserData = recordFrom<ServerUserData>(v);
    if (const rapidjson::Value* v = payload(value, "KingdomData")) KingdomData = recordFrom<ServerKingdomData>(v);
    if (const rapidjson::Value* v = payload(value, "LeaderboardData")) LeaderboardData = listFrom<ServerKingdomData>(v);
    // The friends list reads its own "Friends" member of the reply.
    if (payload(value, "Friends")) Friends = recordFrom<ServerFriendsListData>(&value);
    if (const rapidjson::Value* v = payload(value, "Presents")) Presents = listFrom<ServerPresentData>(v);
    if (const rapidjson::Value* v = payload(value, "QuestData")) QuestData = recordFrom<ServerQuestData>(v);
    if (const rapidjson::Value* v = payload(value, "QuestsData")) QuestsData = listFrom<ServerQuestData>(v);
    readString(value, "QuestID", QuestID);
    // A value such as -5, 12.5 or a text is skipped and the former timestamp stays.
    if (const rapidjson::Value* v = member(value, "timestamp"); v && v->IsInt64() && v->GetInt64() >= 0)
        timestamp = v->GetInt64();
}

void ServerResponseData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    if (!object.IsObject()) return;
    addInt(object, "code", code, allocator);
    const auto addRecord = [&](const char* key, const auto& record) {
        rapidjson::Value value = recordObject(record, allocator);
        addValue(object, key, value, allocator);
    };
    if (UserData) addRecord("UserData", *UserData);
    if (KingdomData) addRecord("KingdomData", *KingdomData);
    if (LeaderboardData) addRecords(object, "LeaderboardData", *LeaderboardData, allocator);
    // Friends writes into the reply object itself, not into a nested one, mirroring the read that
    // hands it the whole reply.
    if (Friends) Friends->Serialize(object, allocator);
    if (Presents) addRecords(object, "Presents", *Presents, allocator);
    if (QuestData) addRecord("QuestData", *QuestData);
    if (QuestsData) addRecords(object, "QuestsData", *QuestsData, allocator);
    if (!QuestID.empty()) addString(object, "QuestID", QuestID, allocator);
    // Zero counts as unset, so a received timestamp of 0 is not written back. The key is a
    // literal, which StringRef can point at without a copy.
    if (timestamp != 0)
        object.AddMember(rapidjson::StringRef("timestamp"), rapidjson::Value(static_cast<int64_t>(timestamp)),
                         allocator);
}

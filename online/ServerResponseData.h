#pragma once
// The parsed reply of every server query: its code and whatever payload it carried. It owns the
// payload and frees it with itself; callers copy what they keep.

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/ServerFriendsListData.h"
#include "online/ServerKingdomData.h"
#include "online/ServerPresentData.h"
#include "online/ServerQuestData.h"
#include "online/ServerUserData.h"

class ServerResponseData {
public:
    /// The start values: code -1, no payload, no quest id, timestamp 0.
    ServerResponseData() = default;
    /// Parses and reads a reply body; text that is not a JSON object keeps the start values.
    explicit ServerResponseData(const std::string& text);
    ServerResponseData(const ServerResponseData&) = delete;
    ServerResponseData& operator=(const ServerResponseData&) = delete;

    /// Reads the members of an object; a payload member present and not null is read afresh.
    void Deserialize(const rapidjson::Value& value);
    /// "code", then each payload that is present, then the quest id and the timestamp when set.
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;

    /// 200 success, 201 no friends found, -1 no reply (not JSON or no integer code).
    int32_t code = -1;
    std::unique_ptr<ServerUserData> UserData;
    std::unique_ptr<ServerKingdomData> KingdomData;
    std::unique_ptr<std::vector<ServerKingdomData>> LeaderboardData;
    std::unique_ptr<ServerFriendsListData> Friends;
    std::unique_ptr<std::vector<ServerPresentData>> Presents;
    std::unique_ptr<ServerQuestData> QuestData;
    std::unique_ptr<std::vector<ServerQuestData>> QuestsData;
    std::string QuestID;
    /// Seconds since 1970, from the ping.
    int64_t timestamp = 0;
};

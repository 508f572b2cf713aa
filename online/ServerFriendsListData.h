#pragma once
// A list of players, as the friends queries send and answer it under "Friends".

#include <rapidjson/document.h>

#include <vector>

#include "online/ServerUserData.h"

class ServerFriendsListData {
public:
    ServerFriendsListData() = default;
    explicit ServerFriendsListData(std::vector<ServerUserData> friends) : Friends(std::move(friends)) {}

    static ServerFriendsListData createFromJson(const rapidjson::Value& value);
    /// "Friends" that is not an array empties the list.
    void Deserialize(const rapidjson::Value& value);
    /// "Friends" always, an empty list as an empty array.
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;

    std::vector<ServerUserData> Friends;
};

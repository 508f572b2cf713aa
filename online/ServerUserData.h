#pragma once
// One player as the server knows him: his ids on the server and the social services, his name,
// and, when writing, the app version and the push token of this device.

#include <rapidjson/document.h>

#include <string>

class ServerUserData {
public:
    ServerUserData() = default;
    ServerUserData(std::string userId, std::string facebookId, std::string gameCenterId, std::string googleGamesId,
                   std::string name, std::string token, bool includeAppVersion);
    ServerUserData(const ServerUserData&) = default;
    ServerUserData(ServerUserData&&) = default;
    ServerUserData& operator=(const ServerUserData&) = default;
    ServerUserData& operator=(ServerUserData&&) = default;

    static ServerUserData createFromJson(const rapidjson::Value& value);
    /// The five texts; "AppVersion" and "Device" are only written, so Token and IncludeAppVersion stay.
    void Deserialize(const rapidjson::Value& value);
    /// The texts that are set, "AppVersion" when asked for, "Device" when there is a token.
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;

    bool operator==(const ServerUserData&) const = default;

    std::string UserID;
    std::string FacebookID;
    std::string GameCenterID;
    std::string GoogleGamesID;
    std::string Name;
    /// The push token of this device.
    std::string Token;
    bool IncludeAppVersion = false;
};

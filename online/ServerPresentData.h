/*
 * A plain value record, either read from JSON or built from two user ids and a flag, and then
 * written back as JSON.
 */
#pragma once
// One present between two players; the server gives its id.

#include <rapidjson/document.h>

#include <string>

class ServerPresentData {
public:
    ServerPresentData() = default;
    // PresentID stays empty here, so two presents built from equal arguments compare equal.
    ServerPresentData(std::string senderUserId, std::string targetUserId, bool ambassadorReply)
        : SenderUserID(std::move(senderUserId)),
          TargetUserID(std::move(targetUserId)),
          AmbassadorReply(ambassadorReply) {}
    // Declaring the copy operations suppresses the implicit moves, so std::move on a present still
    // copies its strings.
    ServerPresentData(const ServerPresentData&) = default;
    ServerPresentData& operator=(const ServerPresentData&) = default;

    static ServerPresentData createFromJson(const rapidjson::Value& value);
    void Deserialize(const rapidjson::Value& value);
    /// Every key, empty ones included.
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;

    bool operator==(const ServerPresentData&) const = default;

    std::string PresentID;
    std::string SenderUserID;
    std::string TargetUserID;
    bool AmbassadorReply = false;
};

#pragma once
// A player's public kingdom summary as the server knows it: who the player is, a handful of
// counters, the kingdom's name and coat of arms, and the tiles, achievements, collections and
// badges he has. The player's own record is built from the local save and uploaded; friends'
// records arrive in the leaderboard reply and with royal-quest participants.

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ServerCollectionData {
public:
    ServerCollectionData() = default;
    ServerCollectionData(int32_t collectionId, std::vector<int32_t> items)
        : CollectionID(collectionId), Items(std::move(items)) {}

    static ServerCollectionData createFromJson(const rapidjson::Value& value);
    void Deserialize(const rapidjson::Value& value);
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    bool operator==(const ServerCollectionData&) const = default;

    int32_t CollectionID = 0;
    /// For the player's own record one value per collection item: 1 found, 0 not.
    std::vector<int32_t> Items;
};

class ServerBadgeData {
public:
    ServerBadgeData() = default;
    ServerBadgeData(int32_t badgeId, int32_t progress) : BadgeID(badgeId), Progress(progress) {}

    static ServerBadgeData createFromJson(const rapidjson::Value& value);
    void Deserialize(const rapidjson::Value& value);
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    bool operator==(const ServerBadgeData&) const = default;

    int32_t BadgeID = 0;
    int32_t Progress = 0;
};

class ServerKingdomData {
public:
    /// The name of a player whose display name is empty.
    static constexpr const char* kDefaultPlayerName = "Quillory Bramblecut";

    static ServerKingdomData createFromJson(const rapidjson::Value& value);
    /// Reads only from an object; see ServerJson.h for the rules.
    void Deserialize(const rapidjson::Value& value);
    /// Every key, defaults included, in declaration order.
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    /// Ids, name and kingdom name set, score and levels not negative, a complete crest.
    bool isValid() const;
    /// The player's record from the local save; none before the profile and the achievement
    /// manager exist.
    static std::unique_ptr<ServerKingdomData> createUsingSaveData(const std::string& userId, const std::string& name);
    /// The influence balance; 0 without a profile.
    static int32_t getScoreUsingSaveData();

    bool operator==(const ServerKingdomData&) const = default;

    std::string UserID;
    std::string Name;
    bool IsMale = false;
    int32_t Score = 0;
    int32_t Level = -1;
    int32_t KingdomLevel = -1;
    int32_t VillagesCount = -1;
    int32_t BuildingsCount = -1;
    int32_t WorkersCount = -1;
    int32_t GoldCount = -1;
    int32_t RunesCount = -1;
    int32_t ResourcesCount = -1;
    int32_t ToolsCount = -1;
    int32_t PlayerNicknameID = -1;
    std::string KingdomName;
    /// Left colour ("r,g,b"), icon frame name, right colour ("r,g,b"); outside input, checked by its readers.
    std::vector<std::string> CrestDescription;
    std::vector<int32_t> Puzzles;
    std::vector<int32_t> Achievements;
    std::vector<ServerCollectionData> Collections;
    std::vector<ServerBadgeData> Badges;
};

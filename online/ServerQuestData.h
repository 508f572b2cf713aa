#pragma once
// A royal quest as the server knows it: up to five players add the progress of their boards toward
// the goal of the quest's definition. The records are also the royal quests' own save format, so
// their keys are kept as they are. ServerManipulateQuestData is the body of the quest queries.

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/ServerKingdomData.h"

class ChallengeDefinition;

/// 0 also arrives from the server; the royal-quests tab treats it as running.
enum ServerQuestState : int32_t {
    kServerQuestStateNotSet = -1,
    kServerQuestStateRunning = 1,
    kServerQuestStateFinished = 2,
    kServerQuestStateAbandoned = 3,
};

class ServerQuestParticipantData {
public:
    ServerQuestParticipantData() = default;
    ServerQuestParticipantData(std::string userId, bool isOwner, int32_t questProgress, bool progressUpdated,
                               bool rewardCollected, const ServerKingdomData& kingdomData);
    /// A null record gives a default kingdom record.
    ServerQuestParticipantData(std::string userId, bool isOwner, int32_t questProgress, bool progressUpdated,
                               bool rewardCollected, const ServerKingdomData* kingdomData);

    static ServerQuestParticipantData createFromJson(const rapidjson::Value& value);
    void Deserialize(const rapidjson::Value& value);
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    /// Identity and kingdom from the first; the larger progress; each flag set when set in either.
    void Merge(const ServerQuestParticipantData& first, const ServerQuestParticipantData& second);
    /// A participant with a random id from 0 to 999 and no progress.
    static std::unique_ptr<ServerQuestParticipantData> createFakeData(bool isOwner, bool progressUpdated,
                                                                      bool rewardCollected);

    bool operator==(const ServerQuestParticipantData&) const = default;

    std::string UserID;
    bool IsOwner = false;
    int32_t QuestProgress = -1;
    /// Set once the player has reported progress (played).
    bool ProgressUpdated = false;
    bool RewardCollected = false;
    ServerKingdomData KingdomData;
};

class ServerQuestData {
public:
    static constexpr int MAX_USERS_PER_QUEST = 5;
    static constexpr int32_t UNDEFINED_QUEST_DEFINITION_ID = -1;

    ServerQuestData() = default;
    explicit ServerQuestData(int32_t questDefinitionId) : QuestDefinitionID(questDefinitionId) {}
    ServerQuestData(std::string questId, int32_t questDefinitionId, ServerQuestState questState,
                    std::vector<ServerQuestParticipantData> participants);

    static ServerQuestData createFromJson(const rapidjson::Value& value);
    void Deserialize(const rapidjson::Value& value);
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;

    /// In list order; valid until the list changes.
    std::vector<ServerQuestParticipantData*> GetParticipants();
    /// The podium, best place first: participants of equal progress share a place.
    std::vector<std::vector<ServerQuestParticipantData*>> GetParticipatsSortedByProgress();
    /// The first owner, or null.
    ServerQuestParticipantData* GetOwnerData();
    const ServerQuestParticipantData* GetOwnerData() const;
    /// The first participant with that id (compared byte for byte), or null.
    ServerQuestParticipantData* GetParticipantData(const std::string& userId);
    const ServerQuestParticipantData* GetParticipantData(const std::string& userId) const;
    bool HasUserPlayedThisQuest(const std::string& userId) const;
    /// False for a full quest and for a participant.
    bool GetHasFreeSpotForUser(const std::string& userId) const;
    /// Appends a copy unless that id takes part already; the limit of five is the caller's.
    void AddQuestParticipant(const ServerQuestParticipantData& participant);
    void ChangeProgressForUser(const std::string& userId, int32_t amount);
    void SetProgressUpdatedForUser(const std::string& userId, bool flag);
    void SetRewardCollectedForUser(const std::string& userId, bool flag);
    /// The sum as stored (an unreported -1 counts), kept inside the 32-bit range.
    int32_t CalculateTotalProgress() const;
    /// The participant's share of the goal in percent, rounded up; -1 without the participant,
    /// the definition, its goal or a goal count.
    int32_t CalculateParticipantProgress(const std::string& userId) const;
    /// A running quest finishes when the goal is reached or every spot has reported.
    void RefreshQuestState();
    bool IsQuestFinished() const;
    bool IsQuestFinishedWithSuccess() const;
    /// Rebuilds this quest from the server's copy (first) and the local one (second).
    void Merge(const ServerQuestData& first, const ServerQuestData& second);
    /// A quest with a random id from 0 to 999; without participants it gets 2 to 4 made-up ones,
    /// the first the owner.
    static std::unique_ptr<ServerQuestData> createFakeData(int32_t questDefinitionId, ServerQuestState state,
                                                           const std::vector<ServerQuestParticipantData>* participants);

    bool operator==(const ServerQuestData&) const = default;

    std::string QuestID;
    int32_t QuestDefinitionID = UNDEFINED_QUEST_DEFINITION_ID;
    ServerQuestState QuestState = kServerQuestStateNotSet;
    std::vector<ServerQuestParticipantData> Participants;

private:
    /// The goal of the quest's definition, or null.
    const ChallengeDefinition* FindGoal() const;
};

class ServerManipulateQuestData {
public:
    ServerManipulateQuestData() = default;
    ServerManipulateQuestData(std::string userId, std::string questId, int32_t questProgress, int32_t questDefinitionId)
        : UserID(std::move(userId)),
          QuestID(std::move(questId)),
          QuestProgress(questProgress),
          QuestDefinitionID(questDefinitionId) {}

    static ServerManipulateQuestData createFromJson(const rapidjson::Value& value);
    void Deserialize(const rapidjson::Value& value);
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;

    std::string UserID;
    std::string QuestID;
    int32_t QuestProgress = -1;
    int32_t QuestDefinitionID = -1;
};

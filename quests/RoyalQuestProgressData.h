#pragma once
// The device's record of one royal quest the player takes part in: who plays it here, whether that
// player is done with its board, and the device's own copy of the quest as the server knows it.

#include <cstdint>
#include <string>

class ServerQuestData;

class RoyalQuestProgressData {
public:
    /// Keeps its own deep copy of the quest (none for null).
    RoyalQuestProgressData(std::string userId, const ::ServerQuestData* serverQuest);
    ~RoyalQuestProgressData();
    RoyalQuestProgressData(const RoyalQuestProgressData&) = delete;
    RoyalQuestProgressData& operator=(const RoyalQuestProgressData&) = delete;

    /// Adds `delta` to the progress of the participant who is this record's user; nothing when
    /// that user does not take part or without a quest copy.
    void ChangeCurrentlyPlayingUserProgress(int32_t delta);

    std::string UserID;
    bool HasFinishedPlaying = false;
    /// The id of the quest whose price was taken here ("" none): a quest is paid for once, however
    /// often it is entered.
    std::string ChargedQuestID;
    ::ServerQuestData* ServerQuestData = nullptr;
};

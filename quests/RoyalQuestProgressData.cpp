/*
 * Copies the server quest into a record that owns it, frees that copy with the record, and applies
 * progress changes to it under the record's user.
 */
#include "quests/RoyalQuestProgressData.h"

#include <utility>

#include "online/ServerQuestData.h"

RoyalQuestProgressData::RoyalQuestProgressData(std::string userId, const ::ServerQuestData* serverQuest)
    : UserID(std::move(userId)), ServerQuestData(serverQuest ? new ::ServerQuestData(*serverQuest) : nullptr) {}

RoyalQuestProgressData::~RoyalQuestProgressData() { delete ServerQuestData; }

void RoyalQuestProgressData::ChangeCurrentlyPlayingUserProgress(int32_t delta) {
    if (ServerQuestData) ServerQuestData->ChangeProgressForUser(UserID, delta);
}

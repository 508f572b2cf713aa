/*
 * Builds a row of trophy pictures, turning each achievement id into a frame name through its
 * definition's trophy level.
 */
#include "quests/AchievementTableRow.h"

#include <cstdio>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"

AchievementTableRow* AchievementTableRow::create(unsigned int index) {
    auto* row = new AchievementTableRow();
    if (!row->init(index)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

std::string AchievementTableRow::PictureFor(int id) const {
    const AchievementManager* achievements = AchievementManager::GetInstance();
    const AchievementDefinition* achievement = achievements ? achievements->GetAchievementDefinitionByID(id) : nullptr;
    // An absent manager or an unknown id gives an empty name.
    if (!achievement) return std::string();
    char frame[32];
    // Pads to two digits: level 3 gives "achiev_trophy_03.png".
    std::snprintf(frame, sizeof(frame), "achiev_trophy_%02d.png", achievement->miTrophyLevel);
    return frame;
}

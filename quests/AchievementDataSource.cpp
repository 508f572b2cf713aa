/*
 * Supplies the friend icon list with achievement rows and recognises such rows by their dynamic
 * type.
 */
#include "quests/AchievementDataSource.h"

#include "quests/AchievementTableRow.h"

FriendIconRow* AchievementDataSource::CreateRow(unsigned int index) const { return AchievementTableRow::create(index); }

bool AchievementDataSource::IsOwnRow(const engine::TableViewCell* cell) const {
    return dynamic_cast<const AchievementTableRow*>(cell) != nullptr;
}

/*
 * Applies the experience bonus on reading, so miRewardCount keeps the plain count.
 */
#include "data/TreasureDefinition.h"

#include "data/BaseEntity.h"

int TreasureDefinition::getRewardCount() const {
    return meRewardType == kRewardExperience ? BaseEntity::WithExpBonus(miRewardCount) : miRewardCount;
}

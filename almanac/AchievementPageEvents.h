#pragma once
// The bus events of the achievement and badge pages: a trophy selected on the list (169), an
// achievement's reward taken on the description page (171) and a badge tier's reward collected (172).
// Each payload holds the record; the pages of one book never call each other directly.

#include "core/events/VRNEvent.h"

class AchievementDefinition;

class VRNEventAchievementSelect : public VRNEvent {
public:
    explicit VRNEventAchievementSelect(AchievementDefinition* achievement)
        : VRNEvent("Almanach achievement selected", kVRNEventAchievementSelect,
                   new VRNEventData<AchievementDefinition*>(achievement)) {}
};

class VRNEventAchievementRewardCollected : public VRNEvent {
public:
    explicit VRNEventAchievementRewardCollected(AchievementDefinition* achievement)
        : VRNEvent("Achievement reward taken", kVRNEventAchievementRewardCollected,
                   new VRNEventData<AchievementDefinition*>(achievement)) {}
};

class VRNEventBadgeRewardCollected : public VRNEvent {
public:
    explicit VRNEventBadgeRewardCollected(AchievementDefinition* badge)
        : VRNEvent("Badger reward collected ", kVRNEventBadgeRewardCollected,
                   new VRNEventData<AchievementDefinition*>(badge)) {}
};

#pragma once
// The bus events of the achievements: a best score that grew (238), a completed record (147), and
// the almanac's refresh requests (159, 160, 165).

#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"

class AchievementDefinition;

#define SR2_ACHIEVEMENT_EVENT(Class, Type, Name)                                        \
    class Class : public VRNEvent {                                                     \
    public:                                                                             \
        explicit Class(AchievementDefinition* record)                                   \
            : VRNEvent(Name, Type, new VRNEventData<AchievementDefinition*>(record)) {} \
    };
SR2_ACHIEVEMENT_EVENT(VRNEventAchievementOrBadgeChanged, kVRNEventAchievementOrBadgeChanged,
                      "Achievement or badge value changed")
SR2_ACHIEVEMENT_EVENT(VRNEventSingleAchievementCompleted, kVRNEventSingleAchievementCompleted, "Puzzle Selected")
#undef SR2_ACHIEVEMENT_EVENT

class VRNEventRefreshAchievements : public VRNEvent {
public:
    VRNEventRefreshAchievements() : VRNEvent("RefreshAchievements", kVRNEventRefreshAchievements) {}
};

class VRNEventRefreshBadges : public VRNEvent {
public:
    VRNEventRefreshBadges() : VRNEvent("RefreshBadges", kVRNEventRefreshBadges) {}
};

/// The payload holds the tab (an AlmanacMode) and the flag that changed.
class VRNEventAlmanacTabStateChanged : public VRNEvent {
public:
    VRNEventAlmanacTabStateChanged(int tab, int flag)
        : VRNEvent("kVRNEventAlmanacTabStateChanged", kVRNEventAlmanacTabStateChanged,
                   new ActionIntIntData(tab, flag)) {}
};

#pragma once
// Small value types of the player profile that other subsystems name too: the research state of a
// tile kind, the almanac's tabs and their four flags, and what one experience update did.

#include <cstdint>

/// Research state of a tile kind.
enum ResearchStatus : int32_t {
    kResearchStatusNotStarted = 0,
    kResearchStatusResearching = 1,
    kResearchStatusResearched = 2,
};

/// The almanac's tabs; 6 to 9 show a friend's pages.
enum AlmanacMode : int32_t {
    kAlmanacModeEncyclopedia = 0,
    kAlmanacModeBadges = 1,
    kAlmanacModeChallenges = 2,
    kAlmanacModeAchievements = 3,
    kAlmanacModeMuseum = 4,
    kAlmanacModeOptions = 5,
    kAlmanacModeFriendEncyclopedia = 6,
    kAlmanacModeFriendBadges = 7,
    kAlmanacModeFriendAchievements = 8,
    kAlmanacModeFriendMuseum = 9,
    kAlmanacModeCount = 10,
};

/// Index of one of a tab's four flags.
enum AlmanacModeMapEnum : int32_t {
    kAlmanacFlagUnlocked = 0,
    kAlmanacFlagNew = 1,
    kAlmanacFlagToCollect = 2,
    kAlmanacFlagBounce = 3,
    kAlmanacFlagCount = 4,
};

/// What `Profile::UpdateExp` did this frame.
enum ExpUpdateResult : int32_t {
    kExpUpdateNothingPending = 0,
    kExpUpdateMoved = 1,
    kExpUpdateLevelUp = 2,
    kExpUpdateNoExperienceHere = 3,
};

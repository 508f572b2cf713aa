#pragma once
// What a treasure or collection pays.

#include <cstdint>

enum RewardType : int32_t {
    kRewardCurrency = 1,
    kRewardResource = 2,
    kRewardTool = 3,
    kRewardExperience = 4,
    kRewardCollectionItem = 5,
    kRewardExperienceBonus = 6,
    kRewardPuzzle = 7,
};

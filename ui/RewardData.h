#pragma once
// One reward as reward buttons and challenge lists carry it: the kind, the entity it names (tools
// only), the amount (a tile's id for kind 3) and whether a tool reward ignores the village's limit.

#include <cstdint>

enum RewardDataType : int32_t {
    kRewardDataExperience = 0,
    kRewardDataCoins = 1,
    kRewardDataRunes = 2,
    kRewardDataPuzzle = 3,
    kRewardDataInfluence = 4,
    kRewardDataEntity = 5,
    kRewardDataNone = 6,
};

struct RewardData {
    int32_t meType = kRewardDataNone;
    int32_t miId = -1;
    int32_t miAmount = 0;
    bool mbForced = false;
};

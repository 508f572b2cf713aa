#pragma once
// The result of a rewarded video as the SDK hands it over, and the custom events the game registers.

#include <cstdint>
#include <string>

struct FuseboxxReward {
    /// The host's two texts, carried but not used.
    std::string msText1;
    std::string msText2;
    /// "Influence", "Runes", "Money" or "Random", compared exactly.
    std::string msRewardType;
    int32_t miRewardAmount = 0;
};

enum CustomFuseboxxEvent : int {
    kCustomFuseboxxEventFriendsCount = 1,
    kCustomFuseboxxEventInviteResult = 2,
};

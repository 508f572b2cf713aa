#pragma once
// One possible content of the chests of a chest level and mode ("Config/treasures.csv"). Its current
// chance is the weight in use on a board, set from the ruleset's treasure preset before each board.

#include "core/helpers/StableOrder.h"
#include "data/BoardMode.h"
#include "data/RewardType.h"

class TreasureDefinition {
public:
    TreasureDefinition(int id, int chestLevel, BoardMode mode, RewardType rewardType, int rewardId, int count,
                       float chance)
        : miID(id),
          miChestLevel(chestLevel),
          meBoardMode(mode),
          meRewardType(rewardType),
          miRewardID(rewardId),
          miRewardCount(count),
          mfBaseChance(chance),
          mfCurrentChance(chance) {}

    /// The count; an experience reward adds the profile's experience bonus on it, rounded up.
    int getRewardCount() const;

    int miID;
    int miChestLevel;
    BoardMode meBoardMode;
    RewardType meRewardType;
    /// A CurrencyType, resource id or tool entity id, by reward type.
    int miRewardID;
    int miRewardCount;
    float mfBaseChance;
    /// Written by the board's draw.
    float mfNormalisedChance = 0.f;
    float mfCurrentChance;
    /// The lists by chest level iterate in the order of the table's rows.
    CreationNumber mCreation;
};

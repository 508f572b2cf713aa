#pragma once
// An offer of a village's trade port ("Config/trade_port.csv"): the player gives one item and gets
// another within a time limit; offers are drawn by tier and weight.

#include <string>

#include "data/BonusDesc.h"
#include "data/DataKey.h"

class TradeOfferDefinition {
public:
    TradeOfferDefinition(int id, int tier, int timer, int weight, BonusDesc soldByPlayer, BonusDesc boughtByPlayer)
        : miID(id),
          msIDKey(FormatDataKey(id)),
          miTier(tier),
          miTimer(timer),
          miWeight(weight),
          mSoldByPlayer(soldByPlayer),
          mBoughtByPlayer(boughtByPlayer) {}

    int miID;
    std::string msIDKey;
    int miTier;
    /// Seconds the offer stands.
    int miTimer;
    int miWeight;
    BonusDesc mSoldByPlayer;
    BonusDesc mBoughtByPlayer;
};

#pragma once
// One reward of a watched rewarded video ("Config/ad_reward.csv") with the weight of its draw.

#include <string>

#include "data/CurrencyType.h"
#include "data/DataKey.h"

class AdRewardDefinition {
public:
    AdRewardDefinition(int id, CurrencyType currency, int value, float chance)
        : miID(id), msIDKey(FormatDataKey(id)), meCurrency(currency), miValue(value), mfChance(chance) {}

    int miID;
    std::string msIDKey;
    CurrencyType meCurrency;
    int miValue;
    float mfChance;
};

#pragma once
// One row of the experience levels table.

struct LevelStruct {
    int miLevel = 0;
    int miExpLimit = 0;  // cumulative experience at which the level is reached
    int miRewardAmount = 0;
    int miRewardCurrency = -1;  // a CurrencyType value; -1 none
};

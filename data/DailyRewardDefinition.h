#pragma once
// One day of the daily-reward calendar ("Config/daily_rewards.csv").

#include <string>

#include "data/CurrencyType.h"
#include "data/PuzzleID.h"

struct DailyRewardDefinition {
    int miID = 0;
    /// The calendar's sort key.
    int miDay = 0;
    CurrencyType meRewardCurrency = static_cast<CurrencyType>(0);
    int miAmount = 0;
    /// A tile the player may take instead; -1 none.
    PUZZLE_ID miAlternative = -1;
    /// Picture name without ".png".
    std::string msIcon;
};

#pragma once
// The royal-quests tab of the friends book. For now only what its rows read: the currency and the
// height of the first-place prize icon on the podium badges.

#include "data/CurrencyType.h"

class RoyalQuestsTab {
public:
    static constexpr CurrencyType FIRST_PLACE_IN_ROYAL_QUEST_CURRENCY_TYPE = kCurrencyRunes;
    static constexpr float FIRST_PLACE_IN_ROYAL_QUEST_ICON_SIZE = 31.f;
};

// Config: the remote configuration overrides. Each key is fetched from the analytics wrapper; an
// empty value keeps the loaded one. A value is written only when it reads as the number its target
// holds and meets the key's condition; anything else is logged and the loaded value stays, since a
// remote typo must not turn a price negative or a timer into a divisor of zero.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"
#include "platform/Fuseboxx.h"
#include "village/VillageDefinition.h"

namespace {

constexpr const char* kTag = "Config";

using Fetch = std::function<std::string(const std::string&)>;

// A decimal number from the start of the text: optional blanks and sign, then digits; false when
// there is none or it is outside the 32-bit range.
bool ReadWholeNumber(const std::string& text, int& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

bool ReadDecimalNumber(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool Any(int) { return true; }
bool NotNegative(int value) { return value >= 0; }
// Timers and delays divide or schedule: zero would fire at once forever.
bool Positive(int value) { return value > 0; }
bool Fraction(double value) { return value >= 0.0 && value <= 1.0; }
bool NotNegativeDecimal(double value) { return value >= 0.0; }
bool IsCurrency(int value) { return value >= 1 && value <= 3; }
bool CurrencyOrNone(int value) { return value >= 0 && value <= 3; }

class RemoteValues {
public:
    explicit RemoteValues(Fetch fetch) : mFetch(std::move(fetch)) {}

    // True, with the number, when the key holds a whole number that meets the condition.
    bool Whole(const std::string& key, bool (*condition)(int), int& out) {
        const std::string value = mFetch(key);
        if (value.empty()) return false;
        int number = 0;
        if (!ReadWholeNumber(value, number) || !condition(number)) return Refuse(key, value);
        out = number;
        return true;
    }
    // A decimal number cut toward zero.
    bool Truncated(const std::string& key, bool (*condition)(int), int& out) {
        const std::string value = mFetch(key);
        if (value.empty()) return false;
        double number = 0.0;
        if (!ReadDecimalNumber(value, number) || number <= INT_MIN - 1.0 || number >= INT_MAX + 1.0 ||
            !condition(static_cast<int>(number)))
            return Refuse(key, value);
        out = static_cast<int>(number);
        return true;
    }
    bool Decimal(const std::string& key, bool (*condition)(double), float& out) {
        const std::string value = mFetch(key);
        if (value.empty()) return false;
        double number = 0.0;
        if (!ReadDecimalNumber(value, number) || !condition(number)) return Refuse(key, value);
        out = static_cast<float>(number);
        return true;
    }

    void WholeInto(const std::string& key, int& target, bool (*condition)(int)) { Whole(key, condition, target); }
    void FlagInto(const std::string& key, bool& target) {
        int number = 0;
        if (Whole(key, Any, number)) target = number != 0;
    }

private:
    static bool Refuse(const std::string& key, const std::string& value) {
        engine::log(kTag, engine::LogLevel::Warning,
                    "Config::ApplyNewFuseboxxConfig  value \"%s\" of %s refused; the loaded value stays", value.c_str(),
                    key.c_str());
        return false;
    }

    Fetch mFetch;
};

std::string KeyFor(const char* group, const std::string& idKey, const char* field) {
    return std::string(group) + "-" + idKey + "-" + field;
}

}  // namespace

bool Config::ApplyNewFuseboxxConfig() {
    Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
    RemoteValues remote([fuseboxx](const std::string& key) {
        return fuseboxx ? fuseboxx->GetFuseboxxConfigValue(key) : std::string();
    });

    // 1. Global tuning values.
    remote.WholeInto("var_data-magic_fields_cost", miMagicFieldsCost, NotNegative);
    remote.Truncated("var_data-ambasadors", NotNegative, miAmbasadors);
    remote.Truncated("var_data-ambasador_timer", Positive, miAmbasadorTimer);
    remote.Decimal("var_data-gift_weight", NotNegativeDecimal, mfGiftWeight);
    remote.WholeInto("var_data-social_quests_max", miSocialQuestsMax, NotNegative);
    remote.WholeInto("var_data-social_quests_buy", miSocialQuestsBuy, NotNegative);
    remote.Decimal("var_data-mine_rune_probability", Fraction, mfMineRuneProbability);
    remote.WholeInto("var_data-land_deco_price_rise", miLandDecoPriceRise, NotNegative);
    remote.WholeInto("var_data-check_rq", miCheckRq, Any);
    remote.WholeInto("var_data-skip_trade_offer_price", miSkipTradeOfferPrice, NotNegative);
    remote.WholeInto("var_data-skip_trade_offer_currency", miSkipTradeOfferCurrency, CurrencyOrNone);
    remote.WholeInto("var_data-trade_offer_warning_time", miTradeOfferWarningTime, NotNegative);
    remote.WholeInto("var_data-pirate_cooldown", miPirateCooldown, NotNegative);
    remote.FlagInto("var_data-winter_holidays_mode", mbWinterHolidaysMode);
    remote.Decimal("var_data-friend_xp_bonus", NotNegativeDecimal, mfFriendXpBonus);

    // 2. Refresh delays of the server client.
    remote.WholeInto("refreshDelay", miServerDataRefreshDelay, Positive);
    remote.WholeInto("refreshFriendsListDelay", miServerDataRefreshFriendsListDelay, Positive);
    remote.WholeInto("refreshKindgomDelay", miServerDataRefreshKingdomDataDelay, Positive);
    remote.WholeInto("refreshQueueDelay", miServerQueriesQueueRefreshDelay, Positive);

    // 3. Castles.
    for (auto& [id, castle] : mmCastles) {
        if (!castle) continue;
        remote.WholeInto(KeyFor("castle", castle->msIDKey, "bonus"), castle->miRuneBonus, NotNegative);
        remote.WholeInto(KeyFor("castle", castle->msIDKey, "bonustime"), castle->miBonusTime, Positive);
    }

    // 4. Tile kinds of the per-game half, when it is loaded.
    for (auto& [id, puzzle] : mmPuzzleDefinitions) {
        if (!puzzle) continue;
        const std::string& key = puzzle->GetPuzzleIDText();
        float chance = 0.f;
        int number = 0;
        if (remote.Decimal(KeyFor("puzzle", key, "chance_to_unlock_puzzle"), Fraction, chance))
            puzzle->SetChanceToUnlockPuzzle(chance);
        if (remote.Whole(KeyFor("puzzle", key, "unlock_type"), IsCurrency, number))
            puzzle->SetUnlockCurrencyType(number);
        if (remote.Whole(KeyFor("puzzle", key, "unlock_value"), NotNegative, number)) puzzle->SetUnlockValue(number);
        if (remote.Whole(KeyFor("puzzle", key, "research_time"), NotNegative, number))
            puzzle->SetResearchThreshold(number);
    }

    // 5. Villages of the per-game half, when it is loaded.
    for (auto& [id, village] : mmVillages) {
        if (!village) continue;
        remote.WholeInto(KeyFor("village", village->GetIDString(), "tax_time"), village->miTaxTime, Positive);
        remote.WholeInto(KeyFor("village", village->GetIDString(), "taxes_value"), village->miTaxesValue, NotNegative);
    }

    // In-app products, promotions, tools boosters, ad rewards and trade offers follow in this order
    // as their records join the store.
    return true;
}

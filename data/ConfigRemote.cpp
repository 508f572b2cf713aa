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
#include <vector>

#include "data/AdRewardDefinition.h"
#include "data/BonusDesc.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/InAppDefinition.h"
#include "data/InAppPromoDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/base/Log.h"
#include "platform/analytics/Fuseboxx.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Asks the remote configuration for overrides key by key and writes the accepted ones over the
// loaded values in place. ApplyNewFuseboxxConfig walks the tuning values and then the loaded
// tables, building most table keys from group, record id key and field. RemoteValues fetches and
// parses the text, and a target is left alone when that text is empty or refused. Since the
// records are changed directly, the tables have to be filled before the call; overrides for an
// empty table are not kept for later.
constexpr const char* kTag = "Config";

using Fetch = std::function<std::string(const std::string&)>;

// A decimal number from the start of the text: optional blanks and sign, then digits; false when
// there is none or it is outside the 32-bit range.
bool ReadWholeNumber(const std::string& text, int& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // errno is cleared first because strtoll sets it on overflow but never resets it. Reading into
    // long long lets the test against the int range catch a value like 3000000000, which is
    // refused instead of wrapping. Text after the digits is ignored: "12abc" gives 12.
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
    // strtod also accepts words such as "inf" and "nan", which isfinite turns down; out is
    // untouched on failure.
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
// Below 11, and no category is 0 or less.
bool IsInAppCategory(int value) { return value >= 1 && value < 11; }

// The entries of a ";" list; runs of ";" count as one.
std::vector<std::string> SplitList(const std::string& text) {
    // ";5;;7;" gives 5 and 7. Text made of separators alone gives an empty list, so callers have
    // to test for that even when the value itself was not empty.
    std::vector<std::string> entries;
    std::string entry;
    for (char c : text) {
        if (c != ';') {
            entry += c;
            continue;
        }
        if (!entry.empty()) entries.push_back(entry);
        entry.clear();
    }
    if (!entry.empty()) entries.push_back(entry);
    return entries;
}

// Every entry a whole number; false (nothing written) when one is not.
bool ReadWholeList(const std::vector<std::string>& entries, std::vector<int>& out) {
    // Numbers gather in a local list so that a bad entry leaves out as it was. An empty list
    // counts as success and yields an empty result, so emptiness has to be tested separately.
    std::vector<int> numbers;
    for (const std::string& entry : entries) {
        int number = 0;
        if (!ReadWholeNumber(entry, number)) return false;
        numbers.push_back(number);
    }
    out = std::move(numbers);
    return true;
}

// Goods written kind;value;amount; an amount below zero would take from the buyer.
bool ReadGoods(const std::vector<int>& numbers, std::vector<BonusDesc>& out) {
    if (numbers.empty() || numbers.size() % 3 != 0) return false;
    std::vector<BonusDesc> goods;
    for (size_t i = 0; i < numbers.size(); i += 3) {
        if (numbers[i + 2] < 0) return false;
        // BonusDesc takes value, amount, kind, while the text has the kind first: "2;15;3" becomes
        // kind 2, value 15, amount 3, passed as {15, 3, 2}.
        goods.push_back(BonusDesc{numbers[i + 1], numbers[i + 2], numbers[i]});
    }
    out = std::move(goods);
    return true;
}

// Fetches a key and turns its text into a checked value. The number readers share one contract: an
// empty text returns false in silence, a refused one is logged and returns false, and out is
// written after the last test, so a live field can be passed directly as the target.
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
        // The range test stands before the cast, since converting a double outside the int range
        // is undefined, and || stops before the condition in that case. The condition sees the cut
        // value: with Positive, "2.9" gives 2 while "0.9" becomes 0 and is refused.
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
    void TextInto(const std::string& key, std::string& target) {
        std::string value = mFetch(key);
        if (!value.empty()) target = std::move(value);
    }
    // The value's ";" entries; false for an empty value.
    bool List(const std::string& key, std::vector<std::string>& out, std::string& value) {
        // The raw text goes back to the caller too, which may check the entries itself and then
        // needs the text for RefuseValue. True does not promise any entries: ";" gives an empty
        // list.
        value = mFetch(key);
        if (value.empty()) return false;
        out = SplitList(value);
        return true;
    }
    static bool RefuseValue(const std::string& key, const std::string& value) { return Refuse(key, value); }
    // Any non-zero number sets the flag, -1 included. The word "true" is no number, so it is
    // refused and the flag stays.
    void FlagInto(const std::string& key, bool& target) {
        int number = 0;
        if (Whole(key, Any, number)) target = number != 0;
    }

private:
    // Returns false in every case so that a reader can log and fail in a single return statement.
    static bool Refuse(const std::string& key, const std::string& value) {
        engine::log(kTag, engine::LogLevel::Warning,
                    "Config::ApplyNewFuseboxxConfig  value \"%s\" of %s refused; the loaded value stays", value.c_str(),
                    key.c_str());
        return false;
    }

    Fetch mFetch;
};

// For id key "a" the bonus of a castle is asked for as "castle-a-bonus".
std::string KeyFor(const char* group, const std::string& idKey, const char* field) {
    return std::string(group) + "-" + idKey + "-" + field;
}

}  // namespace

bool Config::ApplyNewFuseboxxConfig() {
    Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
    // Without a Fuseboxx instance each fetch yields an empty text, so the whole pass runs and
    // leaves the loaded values in place.
    RemoteValues remote([fuseboxx](const std::string& key) {
        return fuseboxx ? fuseboxx->GetFuseboxxConfigValue(key) : std::string();
    });

    // 1. Global tuning values.
    remote.WholeInto("var_data-magic_fields_cost", miMagicFieldsCost, NotNegative);
    // Read as a decimal, so "1e3" counts as 1000 here, where WholeInto would stop at the 1.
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
        // chance and number are used after a successful read alone, so a refused key cannot pass
        // on the number of the key before it.
        float chance = 0.f;
        int number = 0;
        if (remote.Decimal(KeyFor("puzzle", key, "chance_to_unlock_puzzle"), Fraction, chance))
            puzzle->SetChanceToUnlockPuzzle(chance);
        if (remote.Whole(KeyFor("puzzle", key, "unlock_type"), IsCurrency, number))
            puzzle->SetUnlockCurrencyType(number);
        // Zero passes for the unlock value and the research time, unlike the timers tested with
        // Positive.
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

    // 6. In-app products (the available set holds the same records).
    for (auto& [id, inApp] : mmAllInApps) {
        if (!inApp) continue;
        const std::string& key = inApp->GetIDKey();
        int number = 0;
        std::vector<std::string> entries;
        std::string value;
        // The test for 1 to 10 comes before the cast, so no other number reaches meCategory from
        // here.
        if (remote.Whole(KeyFor("iap", key, "category"), IsInAppCategory, number))
            inApp->meCategory = static_cast<InAppMode>(number);
        remote.WholeInto(KeyFor("iap", key, "priority"), inApp->miPriority, Any);
        if (remote.List(KeyFor("iap", key, "unlocked_in_village"), entries, value)) {
            std::vector<int> villages;
            // The new list replaces the old one whole. A single entry that is no number refuses
            // the complete value, as does text made of separators alone.
            if (!entries.empty() && ReadWholeList(entries, villages))
                inApp->mvUnlockedInVillage = villages;
            else
                RemoteValues::RefuseValue(KeyFor("iap", key, "unlocked_in_village"), value);
        }
        remote.WholeInto(KeyFor("iap", key, "sale"), inApp->miSale, NotNegative);
        // A first entry of -1 means no override and passes without a log line. The order of the
        // tests matters: List fills entries, and emptiness is ruled out before entries[0] is read.
        if (remote.List(KeyFor("iap", key, "param1"), entries, value) && !(!entries.empty() && entries[0] == "-1")) {
            std::vector<int> numbers;
            std::vector<BonusDesc> goods;
            // Both steps must succeed before mvParam1 changes: "1;20;5;1" reads as numbers but not
            // as whole triples, so it is refused.
            if (ReadWholeList(entries, numbers) && ReadGoods(numbers, goods))
                inApp->mvParam1 = goods;
            else
                RemoteValues::RefuseValue(KeyFor("iap", key, "param1"), value);
        }
        remote.TextInto(KeyFor("iap", key, "param2"), inApp->msParam2);
        remote.WholeInto(KeyFor("iap", key, "original_price"), inApp->miOriginalPrice, NotNegative);
        remote.FlagInto(KeyFor("iap", key, "active"), inApp->mbActive);
        remote.FlagInto(KeyFor("iap", key, "downloadable"), inApp->mbDownloadable);
        remote.FlagInto(KeyFor("iap", key, "best"), inApp->mbBest);
        remote.FlagInto(KeyFor("iap", key, "popular"), inApp->mbPopular);
        remote.TextInto(KeyFor("iap", key, "desc"), inApp->msDesc);
        // File names are not checked, and a value of separators alone leaves the loaded list
        // without a log line.
        if (remote.List(KeyFor("iap", key, "png_filename"), entries, value) && !entries.empty())
            inApp->mvPngFilename = entries;
        if (remote.List(KeyFor("iap", key, "bonus_png"), entries, value) && !entries.empty())
            inApp->mvBonusPng = entries;
    }

    // 7. Promotions, by village and local level; entries that are no number are skipped.
    for (auto& [villageId, levels] : mmPromos) {
        for (auto& [level, promo] : levels) {
            if (!promo) continue;
            // Built from the two map keys instead of an id key: village 2 at level 5 gives
            // "promo-2-5-on" and "promo-2-5-off".
            const std::string prefix = "promo-" + std::to_string(villageId) + "-" + std::to_string(level);
            for (auto [suffix, target] : {std::pair{"-on", &promo->mvOn}, std::pair{"-off", &promo->mvOff}}) {
                std::vector<std::string> entries;
                std::string value;
                if (!remote.List(prefix + suffix, entries, value)) continue;
                std::vector<int> ids;
                for (const std::string& entry : entries) {
                    int id = 0;
                    // "3;x;7" gives 3 and 7 here, in contrast to ReadWholeList, which would refuse
                    // it.
                    if (ReadWholeNumber(entry, id)) ids.push_back(id);
                }
                // With no number found the loaded list stays, since assigning the empty one would
                // wipe it.
                if (!ids.empty()) *target = ids;
            }
        }
    }

    // 8. Tools boosters.
    for (auto& [id, booster] : mmToolsBoosters) {
        if (!booster) continue;
        int number = 0;
        // The number goes through a local int, since an enum field cannot be bound to the int&
        // that Whole writes to.
        if (remote.Whole(KeyFor("boosters", booster->msIDKey, "price_currency"), IsCurrency, number))
            booster->mePriceCurrency = static_cast<CurrencyType>(number);
        remote.WholeInto(KeyFor("boosters", booster->msIDKey, "price"), booster->miPrice, NotNegative);
    }

    // 9. Ad rewards.
    for (auto& [id, reward] : mmAdRewards) {
        if (!reward) continue;
        int number = 0;
        if (remote.Whole(KeyFor("ad_reward", reward->msIDKey, "currency"), IsCurrency, number))
            reward->meCurrency = static_cast<CurrencyType>(number);
        remote.WholeInto(KeyFor("ad_reward", reward->msIDKey, "value"), reward->miValue, NotNegative);
        remote.Decimal(KeyFor("ad_reward", reward->msIDKey, "chance"), NotNegativeDecimal, reward->mfChance);
    }

    // 10. Trade offers: an item is exactly kind;value;amount.
    for (auto& [id, offer] : mmTradeOffers) {
        if (!offer) continue;
        for (auto [field, target] : {std::pair{"sold_by_player", &offer->mSoldByPlayer},
                                     std::pair{"bought_by_player", &offer->mBoughtByPlayer}}) {
            std::vector<std::string> entries;
            std::string value;
            if (!remote.List(KeyFor("trade_port", offer->msIDKey, field), entries, value)) continue;
            std::vector<int> numbers;
            std::vector<BonusDesc> item;
            // The count of three makes ReadGoods give a single item, so front() exists and no
            // second triple is dropped silently.
            if (entries.size() == 3 && ReadWholeList(entries, numbers) && ReadGoods(numbers, item))
                *target = item.front();
            else
                RemoteValues::RefuseValue(KeyFor("trade_port", offer->msIDKey, field), value);
        }
        // The timer must be above zero, whereas a weight of 0 is accepted.
        remote.WholeInto(KeyFor("trade_port", offer->msIDKey, "timer"), offer->miTimer, Positive);
        remote.WholeInto(KeyFor("trade_port", offer->msIDKey, "weight"), offer->miWeight, NotNegative);
    }
    return true;
}

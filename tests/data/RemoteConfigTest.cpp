/*
 * Runs remote values through Config and Fuseboxx and checks which of them reach the tuning fields
 * and loaded records. A test sets values by key on the FuseboxxImplementationTest that Fuseboxx
 * was given, calls ApplyNewFuseboxxConfig, and reads the targets back. Where a test covers
 * castles, tiles, villages or store records, it loads them first, because applying writes into
 * definitions that already exist. A value that fails its condition leaves the loaded one in place.
 * The last test works without Config and follows the mark that a new configuration has arrived.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/InAppDefinition.h"
#include "data/InAppPromoDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/base/FileUtils.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "village/definition/VillageDefinition.h"

namespace {

class RemoteConfig : public ::testing::Test {
protected:
    void SetUp() override {
        // The search path comes first because the record loads in the tests read their data from
        // the assets directory.
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        mpConfig = Config::Create();
        mpRemote = new FuseboxxImplementationTest();
        // The fixture hands over the pointer and keeps a copy of it, so tests can set values and
        // read the requested keys without going through Fuseboxx.
        Fuseboxx::Create()->SetImplementation(mpRemote);
    }
    void TearDown() override {
        Fuseboxx::Cleanup();
        Config::Cleanup();
        // These delays are static members, so they outlive the Config destroyed above. Without the
        // reset, the 5 from SetLoaded or the 30 from a table row would still be there for later
        // tests.
        Config::miServerDataRefreshDelay = 600;
        Config::miServerDataRefreshFriendsListDelay = 600;
        Config::miServerDataRefreshKingdomDataDelay = 600;
        Config::miServerQueriesQueueRefreshDelay = 600;
        engine::FileUtils::destroyInstance();
    }
    Config* mpConfig = nullptr;
    FuseboxxImplementationTest* mpRemote = nullptr;
};

// One remote value against the tuning value it targets: what is left after applying it.
struct TuningCase {
    const char* key;
    const char* value;
    double expected;  // the target afterwards; the loaded value is 5 (0.5 for fractions)
};

// Maps a remote key to the field it should change, as a double so that int, float and bool targets
// share one comparison. An unknown key gives -999, which no row expects, so a new row without a
// branch here fails.
double ReadTarget(Config* config, const std::string& key) {
    if (key == "var_data-magic_fields_cost") return config->miMagicFieldsCost;
    if (key == "var_data-ambasadors") return config->miAmbasadors;
    if (key == "var_data-ambasador_timer") return config->miAmbasadorTimer;
    if (key == "var_data-mine_rune_probability") return config->mfMineRuneProbability;
    if (key == "var_data-skip_trade_offer_currency") return config->miSkipTradeOfferCurrency;
    if (key == "var_data-winter_holidays_mode") return config->mbWinterHolidaysMode ? 1 : 0;
    if (key == "refreshKindgomDelay") return Config::GetServerDataRefreshKingdomDataDelay();
    return -999;
}

// Gives each target a known start before a row is applied; otherwise the 40 of one row would still
// be there when the next expects an untouched 5. Two targets start elsewhere: the skip currency at
// 2 and the holidays mode at true, which ReadTarget reports as 1.
void SetLoaded(Config* config) {
    config->miMagicFieldsCost = 5;
    config->miAmbasadors = 5;
    config->miAmbasadorTimer = 5;
    config->mfMineRuneProbability = 0.5f;
    config->miSkipTradeOfferCurrency = 2;
    config->mbWinterHolidaysMode = true;
    Config::miServerDataRefreshKingdomDataDelay = 5;
}

TEST_F(RemoteConfig, TuningValuesFollowTheirConditionsAndEmptyKeepsTheLoadedValue) {
    // An expected value equal to the start means the remote one was refused. So 1.5 and nan leave
    // the probability at 0.5, currency 4 leaves 2 although 0 is taken, and "no" leaves the mode at
    // 1. The eleven-digit number doesn't fit a 32-bit int and leaves 5.
    const TuningCase cases[] = {
        {"var_data-magic_fields_cost", "", 5},        // empty: unchanged
        {"var_data-magic_fields_cost", "40", 40},     // whole number
        {"var_data-magic_fields_cost", "12abc", 12},  // read from the start
        {"var_data-magic_fields_cost", "abc", 5},     // text: unchanged
        {"var_data-magic_fields_cost", "-3", 5},      // a negative price: unchanged
        {"var_data-magic_fields_cost", "99999999999", 5},
        {"var_data-ambasadors", "3.9", 3},     // truncated decimal
        {"var_data-ambasador_timer", "0", 5},  // a timer of 0: unchanged
        {"var_data-ambasador_timer", "120.7", 120},
        {"var_data-mine_rune_probability", "0.25", 0.25},
        {"var_data-mine_rune_probability", "1.5", 0.5},
        {"var_data-mine_rune_probability", "nan", 0.5},
        {"var_data-skip_trade_offer_currency", "0", 0},
        {"var_data-skip_trade_offer_currency", "4", 2},
        {"var_data-winter_holidays_mode", "0", 0},
        {"var_data-winter_holidays_mode", "no", 1},
        {"refreshKindgomDelay", "30", 30},
        {"refreshKindgomDelay", "0", 5},  // would refresh on every frame
    };
    for (const TuningCase& c : cases) {
        SetLoaded(mpConfig);
        // Drops the key of the previous row, so a changed target can only come from this one.
        mpRemote->ClearConfig();
        mpRemote->SetConfigValue(c.key, c.value);
        testsupport::LogCapture log;
        // The result is true for refused values as well, so it says nothing about whether the
        // row's value was taken.
        EXPECT_TRUE(mpConfig->ApplyNewFuseboxxConfig());
        EXPECT_NEAR(ReadTarget(mpConfig, c.key), c.expected, 1e-6) << c.key << " = \"" << c.value << "\"";
    }
}

TEST_F(RemoteConfig, RefusedValuesAreLoggedWithTheirKey) {
    mpRemote->SetConfigValue("var_data-social_quests_buy", "lots");
    // The capture has to exist before the call whose messages it collects.
    testsupport::LogCapture log;
    mpConfig->ApplyNewFuseboxxConfig();
    EXPECT_TRUE(log.contains("Config::ApplyNewFuseboxxConfig")) << log.all();
    EXPECT_TRUE(log.contains("var_data-social_quests_buy")) << log.all();
}

// Pins the order of requests: the tuning keys, then the refresh delays at 15 to 18, then the
// castle records from 19. Record numbers are padded to three digits, so castle 1 is asked as 001
// and tile 7 as 007.
TEST_F(RemoteConfig, KeysAreAskedInOrderWithTheRecordsThreeDigitKeys) {
    mpConfig->LoadCastleEntities();
    mpConfig->NewLoadPuzzleDefinitions();
    ASSERT_NE(mpConfig->GetGlobalPuzzleDefinition(7), nullptr);
    mpConfig->ApplyNewFuseboxxConfig();
    const auto& keys = mpRemote->GetRequestedKeys();
    ASSERT_GE(keys.size(), 19u);
    EXPECT_EQ(keys.front(), "var_data-magic_fields_cost");
    EXPECT_EQ(keys[14], "var_data-friend_xp_bonus");
    EXPECT_EQ(keys[15], "refreshDelay");
    EXPECT_EQ(keys[18], "refreshQueueDelay");
    EXPECT_EQ(keys[19], "castle-001-bonus");
    EXPECT_EQ(keys[20], "castle-001-bonustime");
    // Gives the index of the first request for a key, or -1 if it was never asked. The result is
    // an int so that -1 can be compared with real positions.
    auto position = [&](const std::string& key) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GE(position("puzzle-007-chance_to_unlock_puzzle"), 0);
    // The two keys of a tile are asked directly one after the other: if the chance is at 40, the
    // unlock type is at 41.
    EXPECT_EQ(position("puzzle-007-unlock_type") - 1, position("puzzle-007-chance_to_unlock_puzzle"));
    EXPECT_LT(position("puzzle-006-research_time"), position("puzzle-007-chance_to_unlock_puzzle"));
}

TEST_F(RemoteConfig, CastleAndTileRecordsTakeTheirValues) {
    mpConfig->LoadCastleEntities();
    mpConfig->NewLoadPuzzleDefinitions();
    CastleEntityDefinition* castle = mpConfig->GetCastleDefinitionByID(1);
    PuzzleDefinition* tile = mpConfig->GetGlobalPuzzleDefinition(7);
    ASSERT_NE(castle, nullptr);
    ASSERT_NE(tile, nullptr);
    // These two come from the sample data, so they are remembered here instead of being written
    // into the test as numbers.
    const int loadedBonusTime = castle->miBonusTime;
    const int loadedType = tile->GetUnlockCurrencyType();

    mpRemote->SetConfigValue("castle-001-bonus", "25");
    mpRemote->SetConfigValue("castle-001-bonustime", "0");
    // Type 4 is refused while the other two values of the same tile are taken: each key is judged
    // separately, not the record as a whole.
    mpRemote->SetConfigValue("puzzle-007-unlock_type", "4");
    mpRemote->SetConfigValue("puzzle-007-chance_to_unlock_puzzle", "0.25");
    mpRemote->SetConfigValue("puzzle-007-research_time", "90");
    mpConfig->ApplyNewFuseboxxConfig();
    EXPECT_EQ(castle->miRuneBonus, 25);
    EXPECT_EQ(castle->miBonusTime, loadedBonusTime);
    EXPECT_EQ(tile->GetUnlockCurrencyType(), loadedType);
    EXPECT_FLOAT_EQ(tile->GetChanceToUnlockPuzzle(), 0.25f);
    EXPECT_EQ(tile->GetLongChainsToUnlock(), 4);
    // The research_time key ends up in what GetResearchThreshold returns, although the names
    // differ.
    EXPECT_EQ(tile->GetResearchThreshold(), 90);

    // Only this key changes; the others keep their values and are applied again. The bonus must
    // still read 25 after three passes, because a remote value replaces the field and is not added
    // to it.
    mpRemote->SetConfigValue("puzzle-007-unlock_type", "2");
    mpConfig->ApplyNewFuseboxxConfig();
    mpConfig->ApplyNewFuseboxxConfig();  // the same configuration twice gives the same result
    EXPECT_EQ(tile->GetUnlockCurrencyType(), 2);
    EXPECT_EQ(castle->miRuneBonus, 25);
}

TEST_F(RemoteConfig, VillagesTakeTheirTaxValues) {
    mpConfig->LoadDynamicConfigs();
    VillageDefinition* village = mpConfig->GetVillageDefinition(1);
    ASSERT_NE(village, nullptr);
    const int loadedTime = village->miTaxTime;
    // A tax time of 0 is refused, yet the 75 sent with it is taken.
    mpRemote->SetConfigValue("village-001-tax_time", "0");
    mpRemote->SetConfigValue("village-001-taxes_value", "75");
    mpConfig->ApplyNewFuseboxxConfig();
    EXPECT_EQ(village->miTaxTime, loadedTime);
    EXPECT_EQ(village->miTaxesValue, 75);
    mpRemote->SetConfigValue("village-001-tax_time", "1800");
    mpConfig->ApplyNewFuseboxxConfig();
    EXPECT_EQ(village->miTaxTime, 1800);
}

TEST_F(RemoteConfig, StoreRecordsTakeGoodsPricesAndOffersThatMeetTheirConditions) {
    mpConfig->LoadStaticConfigs();
    InAppDefinition* inApp = mpConfig->GetAllInAppDefinitions().at(10);
    ToolsBoosterDefinition* booster = mpConfig->GetToolsBoosterDefinition(70);
    TradeOfferDefinition* offer = mpConfig->GetTradeOfferDefinitionByID(1);
    // The arguments 1 and 3 are the numbers in the key promo-1-3-on, which are not padded like
    // those of the other records.
    InAppPromoDefinition* promo = mpConfig->GetPromoDefinitionForVillageAndLevel(1, 3);
    ASSERT_TRUE(inApp && booster && offer && promo);
    // This is a copy, not a reference: applying writes into the same definition, and a reference
    // would compare the list with itself.
    const auto goods = inApp->mvParam1;
    const CurrencyType currency = booster->mePriceCurrency;
    const int sold = offer->mSoldByPlayer.miAmount;

    // First a round of values to refuse: goods starting with a negative number, currency 0, four
    // numbers where one item takes three, and a list without any number. The promo therefore keeps
    // its loaded 32.
    mpRemote->SetConfigValue("iap-010-param1", "-1;2;3");
    mpRemote->SetConfigValue("boosters-070-price_currency", "0");
    mpRemote->SetConfigValue("boosters-070-price", "-5");
    mpRemote->SetConfigValue("trade_port-001-sold_by_player", "1;2;3;4");
    mpRemote->SetConfigValue("trade_port-001-timer", "0");
    mpRemote->SetConfigValue("promo-1-3-on", "x;y");
    mpConfig->ApplyNewFuseboxxConfig();
    EXPECT_EQ(inApp->mvParam1.size(), goods.size());
    EXPECT_EQ(booster->mePriceCurrency, currency);
    EXPECT_EQ(offer->mSoldByPlayer.miAmount, sold);
    EXPECT_EQ(promo->mvOn, std::vector<int>({32}));

    // Goods are read in threes as kind, value and amount, so these six numbers make two items:
    // kind 1, value 2, amount 3, then kind 2, value 5, amount 10. Plain lists skip what isn't a
    // number: "2;;5" gives 2 and 5, and "41;x;40" gives 41 and 40 in the order sent.
    mpRemote->SetConfigValue("iap-010-param1", "1;2;3;2;5;10");
    mpRemote->SetConfigValue("iap-010-category", "11");
    mpRemote->SetConfigValue("iap-010-unlocked_in_village", "2;;5");
    mpRemote->SetConfigValue("boosters-070-price_currency", "3");
    mpRemote->SetConfigValue("boosters-070-price", "40");
    mpRemote->SetConfigValue("trade_port-001-sold_by_player", "1;7;30");
    mpRemote->SetConfigValue("promo-1-3-on", "41;x;40");
    // Reading this after the values are set is still early enough, since the definition changes
    // only when they are applied.
    const InAppMode category = inApp->meCategory;
    mpConfig->ApplyNewFuseboxxConfig();
    ASSERT_EQ(inApp->mvParam1.size(), 2u);
    EXPECT_EQ(inApp->mvParam1[0].miValue, 2);
    EXPECT_EQ(inApp->mvParam1[0].miAmount, 3);
    EXPECT_EQ(inApp->mvParam1[0].miKind, 1);
    EXPECT_EQ(inApp->mvParam1[1].miValue, 5);
    EXPECT_EQ(inApp->mvParam1[1].miAmount, 10);
    EXPECT_EQ(inApp->mvParam1[1].miKind, 2);
    EXPECT_EQ(inApp->meCategory, category);
    EXPECT_EQ(inApp->mvUnlockedInVillage, std::vector<int>({2, 5}));
    EXPECT_EQ(booster->mePriceCurrency, 3);
    EXPECT_EQ(booster->miPrice, 40);
    EXPECT_EQ(offer->mSoldByPlayer.miKind, 1);
    EXPECT_EQ(offer->mSoldByPlayer.miValue, 7);
    EXPECT_EQ(offer->mSoldByPlayer.miAmount, 30);
    EXPECT_EQ(promo->mvOn, std::vector<int>({41, 40}));
}

// Doesn't use the fixture, because it has to see Fuseboxx before an implementation is set. Deliver
// marks a configuration as new and ConfigApplied clears the mark, so a scene that asks afterwards
// finds nothing to apply. IsSupported is static and can still be asked after Cleanup.
TEST(RemoteConfigWrapper, AConfigurationIsAppliedOnceByTheNextScene) {
    Fuseboxx* fuseboxx = Fuseboxx::Create();
    EXPECT_FALSE(Fuseboxx::IsSupported());
    EXPECT_EQ(fuseboxx->GetFuseboxxConfigValue("refreshDelay"), "");
    auto* remote = new FuseboxxImplementationTest();
    fuseboxx->SetImplementation(remote);
    EXPECT_TRUE(Fuseboxx::IsSupported());
    EXPECT_FALSE(fuseboxx->HasReceivedNewConfig());
    remote->Deliver();
    EXPECT_TRUE(fuseboxx->HasReceivedNewConfig());
    fuseboxx->ConfigApplied();
    EXPECT_FALSE(fuseboxx->HasReceivedNewConfig());
    remote->SetSupported(false);
    EXPECT_FALSE(Fuseboxx::IsSupported());
    Fuseboxx::Cleanup();
    EXPECT_FALSE(Fuseboxx::IsSupported());
}

}  // namespace

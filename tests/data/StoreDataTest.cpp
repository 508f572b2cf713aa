// Store data: in-app offers with their carried cells and the available set, promotions, tools
// boosters, the colour groups sold, ad rewards, trade offers and the daily-reward calendar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AdRewardDefinition.h"
#include "data/Config.h"
#include "data/DailyRewardDefinition.h"
#include "data/DataFile.h"
#include "data/InAppDefinition.h"
#include "data/InAppPromoDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "harness/LogCapture.h"

namespace {

// Starts from a new Config for each test, because the loaders add to an instance reached through
// static calls and would otherwise see the rows of earlier tests.
class StoreData : public ::testing::Test {
protected:
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override { Config::Cleanup(); }
    void Load(void (Config::*loader)(DataFile&), const char* path, const std::string& rows) {
        DataFile file(path, "header\n" + rows, CellRule::kCollapseRuns);
        (mpConfig->*loader)(file);
    }
    // Searches all loaded offers, while GetInAppsDefinition finds only those currently available.
    // The iterator comparison needs both calls to return the same map, not copies of it.
    const InAppDefinition* Offer(int id) const {
        auto found = mpConfig->GetAllInAppDefinitions().find(id);
        return found == mpConfig->GetAllInAppDefinitions().end() ? nullptr : found->second;
    }
    Config* mpConfig = nullptr;
};

TEST_F(StoreData, InAppRowsCarryTheirCellsAndDropRestorePurchases) {
    Load(&Config::LoadInAppDefinitions, "Config/inapps.csv",
         "7,desc_7,1,1,1;2;3;4;5;6,0.99 $,-1,a.png;b.png,c.png,1,3,1,0,20,2;5,-,ios7,-,and7,-,-,-,win7\n"
         "8,desc_8,0,9\n"
         "9,desc_9,1,3,-1;2;3\n"
         "120,desc_120\n");
    // Runs of commas collapse in this table, so "-" holds the place of an unused cell; an empty
    // one would shift the shop ids to the left.
    const InAppDefinition* seven = Offer(7);
    ASSERT_NE(seven, nullptr);
    // The key is the id padded with zeros to three digits; 120 further down already has three and
    // stays as it is.
    EXPECT_EQ(seven->msIDKey, "007");
    EXPECT_EQ(seven->msDesc, "desc_7");
    EXPECT_TRUE(seven->mbActive);
    EXPECT_EQ(seven->GetMode(), kInAppModeCurrencyPack);
    // Six numbers make two triples of kind, value and amount: 1;2;3 and 4;5;6.
    ASSERT_EQ(seven->mvParam1.size(), 2u);
    EXPECT_EQ(seven->mvParam1[0].miKind, 1);
    EXPECT_EQ(seven->mvParam1[0].miValue, 2);
    EXPECT_EQ(seven->mvParam1[0].miAmount, 3);
    EXPECT_EQ(seven->mvParam1[1].miKind, 4);
    EXPECT_EQ(seven->mvParam1[1].miValue, 5);
    EXPECT_EQ(seven->msParam2, "0.99 $");
    EXPECT_EQ(seven->mvPngFilename, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(seven->mvBonusPng, std::vector<std::string>{"c.png"});
    EXPECT_TRUE(seven->mbDownloadable);
    EXPECT_EQ(seven->miPriority, 3);
    EXPECT_TRUE(seven->mbBest);
    EXPECT_EQ(seven->miSale, 20);
    EXPECT_EQ(seven->mvUnlockedInVillage, std::vector<int>({2, 5}));
    EXPECT_EQ(seven->GetIOSID(), "ios7");
    EXPECT_EQ(seven->GetShopID(), "and7");
    EXPECT_EQ(seven->GetWindows8ID(), "win7");
    EXPECT_EQ(seven->miPromotionOverride, -1);
    EXPECT_TRUE(seven->msStoreDetail.empty());
    EXPECT_EQ(Offer(8), nullptr);  // restore purchases
    const InAppDefinition* nine = Offer(9);
    ASSERT_NE(nine, nullptr);
    // The -1 at the head of "-1;2;3" marks the list as none, so the numbers behind it are not read
    // as a triple.
    EXPECT_TRUE(nine->mvParam1.empty());
    EXPECT_EQ(nine->meCategory, kInAppModeNonConsumable);
    // Row 9 ends before its picture cell. Lists start empty for each row, so the pictures of offer
    // 7 do not show up here.
    EXPECT_TRUE(nine->mvPngFilename.empty());
    // A short row repeats the cells of the rows above, but not their lists.
    const InAppDefinition* last = Offer(120);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->msIDKey, "120");
    // The category 3 comes from row 9 just above, while the price text has to come down from row
    // 7, since row 9 has no such cell.
    EXPECT_EQ(last->meCategory, kInAppModeNonConsumable);
    EXPECT_EQ(last->msParam2, "0.99 $");
    EXPECT_EQ(last->GetShopID(), "and7");
    EXPECT_EQ(last->miSale, 20);
    // An offer that took over the villages 2 and 5 would become available there by mistake, so
    // this list has to stay empty.
    EXPECT_TRUE(last->mvUnlockedInVillage.empty());
}

TEST_F(StoreData, TheAvailableSetFollowsTheVillagesReached) {
    Load(&Config::LoadInAppDefinitions, "Config/inapps.csv",
         "1,d,1,1,-1,p,-1,a,-1,1,1,0,0,0,2;5\n"
         "2,d,1,7,-1,p,-1,a,-1,1,1,0,0,0,1\n");
    // Loading alone makes nothing available; an offer can be found this way only after an unlock
    // call.
    EXPECT_EQ(mpConfig->GetInAppsDefinition(1), nullptr);
    // Offer 1 lists the villages 2 and 5, and reaching one of them is enough.
    mpConfig->UnlockInAppsForVillageID(5);
    ASSERT_NE(mpConfig->GetInAppsDefinition(1), nullptr);
    EXPECT_FALSE(mpConfig->ContainsIAPType({2}, kInAppModeRateGame));  // offer 2 is not available
    // The call builds the set anew instead of adding to it: offer 1 needs village 2 or 5 and drops
    // out, offer 2 needs village 1 and comes in.
    mpConfig->UnlockInAppsForVillageIDs({1, 3});
    EXPECT_EQ(mpConfig->GetInAppsDefinition(1), nullptr);
    // One matching id is enough. Offer 1 is neither available nor of this type, but offer 2 is
    // both.
    EXPECT_TRUE(mpConfig->ContainsIAPType({1, 2}, kInAppModeRateGame));
    EXPECT_FALSE(mpConfig->ContainsIAPType({}, kInAppModeRateGame));
    // The promotion override wins over the offer's own flag until reset.
    InAppDefinition* rate = mpConfig->GetInAppsDefinition(2);
    rate->miPromotionOverride = 0;
    EXPECT_FALSE(rate->GetActive());
    // Reset takes the override away, so the flag read from the row decides again.
    rate->Reset();
    EXPECT_TRUE(rate->GetActive());
    // Any override but -1 decides, and any value but 0 is active, also over an inactive row.
    rate->mbActive = false;
    for (int value : {1, 2}) {
        rate->miPromotionOverride = value;
        EXPECT_TRUE(rate->GetActive()) << value;
    }
    // Only the override is reset. The row's flag was set to false above and stays so, which makes
    // the offer inactive.
    rate->Reset();
    EXPECT_FALSE(rate->GetActive());
}

TEST_F(StoreData, ColourGroupsSoldByPermanentUnlocks) {
    Load(&Config::LoadInAppDefinitions, "Config/inapps.csv",
         "30,d,1,3,1;1;4;1;1;2,p\n"
         "31,d,1,3,1;1;4;1;2;9,p\n"
         "32,d,1,1,1;1;7,p\n");
    // Row 30 holds the triples 1;1;4 and 1;1;2 and gives 4 and 2. Row 31 repeats 4, which is
    // listed once, and its 1;2;9 has another value in the middle and does not count. Row 32 is a
    // currency pack and not a permanent unlock, so 7 is left out.
    EXPECT_EQ(mpConfig->GetIAPBuildingColourGroups(), std::vector<int>({4, 2}));
    EXPECT_EQ(mpConfig->GetIAPCoatColourGroups(), std::vector<int>({4, 2}));
}

TEST_F(StoreData, PromotionsByVillageAndLevel) {
    Load(&Config::LoadPromoDefinitions, "Config/promos.csv", "3,4,1;2;x,5\n3,4,9,9\n3\n");
    const InAppPromoDefinition* promo = mpConfig->GetPromoDefinitionForVillageAndLevel(3, 4);
    ASSERT_NE(promo, nullptr);
    // The x in "1;2;x" is left out and the numbers around it stay. The second row for village 3
    // and level 4 does not replace the first, or this would be 9.
    EXPECT_EQ(promo->mvOn, std::vector<int>({1, 2}));
    EXPECT_EQ(promo->mvOff, std::vector<int>({5}));
    EXPECT_EQ(mpConfig->GetPromoDefinitionForVillageAndLevel(3, 5), nullptr);
    // A missing promotion equals nothing, on whichever side it stands, so null may be passed.
    EXPECT_FALSE(InAppPromoDefinition::CompareInAppPromoDefinitions(promo, nullptr));
    EXPECT_FALSE(InAppPromoDefinition::CompareInAppPromoDefinitions(nullptr, promo));
}

TEST(InAppPromotions, SameWhenBothListsHoldTheSameIdsInAnyOrder) {
    using Ids = std::vector<int>;
    // Two promotions given by their on-lists and off-lists, with the expected answer and the
    // reason printed on failure.
    struct Case {
        Ids aOn, aOff, bOn, bOff;
        bool same;
        const char* why;
    };
    const Case cases[] = {
        {{1, 2}, {5}, {2, 1}, {5}, true, "another order"},
        {{5, 5}, {}, {5}, {}, false, "a repeated id counts"},
        {{1, 2}, {5}, {1, 2}, {5, 5}, false, "repeats count in the off-list too"},
        {{-1, 4}, {}, {}, {-1}, true, "no lists on either"},
        {{}, {3}, {-1}, {3}, true, "an empty list and a -1 list are both no list"},
        {{1, 2}, {5}, {}, {}, false, "one without lists"},
        {{1, 2}, {5}, {1, 2}, {6}, false, "another off-list"},
        {{1, 3}, {5}, {1, 2}, {5}, false, "another on-list"},
    };
    for (const Case& c : cases) {
        // Village and level differ between the two on purpose: they take no part in the
        // comparison.
        const InAppPromoDefinition a(1, 1, c.aOn, c.aOff);
        const InAppPromoDefinition b(2, 7, c.bOn, c.bOff);
        EXPECT_EQ(InAppPromoDefinition::CompareInAppPromoDefinitions(&a, &b), c.same) << c.why;
        // Asking both ways round catches a check that runs in one direction only. Each id of {5,
        // 5} is found in {5}, yet the two are not the same.
        EXPECT_EQ(InAppPromoDefinition::CompareInAppPromoDefinitions(&b, &a), c.same) << c.why << ", swapped";
    }
}

TEST_F(StoreData, ToolsBoosters) {
    testsupport::LogCapture log;
    Load(&Config::LoadToolsBoostersDefinitions, "Config/boosters.csv",
         "75,1002;2;1002;5;1018;1,2,3,1.5,7;2;5\n"
         "76,1003;1,1,100,1,2\n"
         "75,1;1,1,1,1,1\n"
         "77,1003,1,1,1,1\n"
         "78,1003;1,1,1,1\n");
    const ToolsBoosterDefinition* booster = mpConfig->GetToolsBoosterDefinition(75);
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->msIDKey, "075");
    // The cell is read as pairs of tool and count: 1002 with 2, 1002 with 5, 1018 with 1. The
    // first count of a repeated tool stays. The later row that also has id 75 is ignored in the
    // same way.
    EXPECT_EQ(booster->mmTools, (std::map<int, int>{{1002, 2}, {1018, 1}}));
    EXPECT_EQ(booster->mePriceCurrency, kCurrencyRunes);
    EXPECT_EQ(booster->miPrice, 3);
    EXPECT_FLOAT_EQ(booster->mfBaseWeight, 1.5f);
    // The villages are written as 7;2;5 and kept in rising order.
    EXPECT_EQ(booster->mvVillages, std::vector<int>({2, 5, 7}));
    EXPECT_TRUE(booster->IsAvailableInVillage(5));
    EXPECT_FALSE(booster->IsAvailableInVillage(3));
    EXPECT_EQ(mpConfig->GetToolsBoostersForVillages({2, 7}).size(), 2u);  // 75 once, and 76
    EXPECT_EQ(mpConfig->GetToolsBoostersForVillage(7).size(), 1u);
    EXPECT_EQ(mpConfig->GetToolsBoosterDefinition(77), nullptr);  // an odd tool list
    EXPECT_EQ(mpConfig->GetToolsBoosterDefinition(78), nullptr);  // five cells
    EXPECT_TRUE(log.contains("Config/boosters.csv line 5")) << log.all();
    EXPECT_TRUE(log.contains("Config/boosters.csv line 6")) << log.all();
    // The current weight may change while the game runs; the reset copies the base weight of 1.5
    // back. The pointer taken earlier sees both changes because it is the same object.
    mpConfig->GetToolsBoosterDefinition(75)->mfCurrentWeight = 9.f;
    mpConfig->ResetToolsBoostersProbabilities();
    EXPECT_FLOAT_EQ(booster->mfCurrentWeight, 1.5f);
}

TEST_F(StoreData, AdRewardsCarryAndKeepAValidCurrency) {
    Load(&Config::LoadAdRewardDefinitions, "Config/ad_reward.csv", "1,7,5,1\n2,2,3,0.5\n3,7\n4\n");
    // Currency 7 is not a valid one. Row 1 has nothing above it to fall back on, so it ends up
    // with none.
    EXPECT_EQ(mpConfig->GetAdRewardDefinition(1)->meCurrency, kCurrencyNone);
    EXPECT_EQ(mpConfig->GetAdRewardDefinition(2)->meCurrency, kCurrencyRunes);
    // The same invalid 7 in row 3 leaves the currency of row 2 in force. The missing value cell is
    // carried down as 3.
    EXPECT_EQ(mpConfig->GetAdRewardDefinition(3)->meCurrency, kCurrencyRunes);
    EXPECT_EQ(mpConfig->GetAdRewardDefinition(3)->miValue, 3);
    EXPECT_FLOAT_EQ(mpConfig->GetAdRewardDefinition(4)->mfChance, 0.5f);
    EXPECT_EQ(mpConfig->GetAdRewardDefinition(4)->msIDKey, "004");
}

TEST_F(StoreData, TradeOffersCarryTheirCellsAndTriples) {
    Load(&Config::LoadTradeOfferDefinitions, "Config/trade_port.csv",
         "1,2;3;4,1;1;100,3600,1,5\n"
         "2,2;3;4;5,1;2;7\n"
         "3,2;9;1,x,60,3,1\n");
    const TradeOfferDefinition* first = mpConfig->GetTradeOfferDefinitionByID(1);
    EXPECT_EQ(first->mSoldByPlayer.miKind, 2);
    EXPECT_EQ(first->mSoldByPlayer.miValue, 3);
    EXPECT_EQ(first->mSoldByPlayer.miAmount, 4);
    const TradeOfferDefinition* second = mpConfig->GetTradeOfferDefinitionByID(2);
    // A triple cell is taken only with exactly three entries; "2;3;4;5" is passed over as a whole
    // rather than cut to its first three.
    EXPECT_EQ(second->mSoldByPlayer.miValue, 3);  // four entries keep the row above's
    EXPECT_EQ(second->mBoughtByPlayer.miAmount, 7);
    EXPECT_EQ(second->miTimer, 3600);
    EXPECT_EQ(second->miTier, 1);
    EXPECT_EQ(second->miWeight, 5);
    // "x" is no triple either, so the 7 of row 2 is still in force.
    EXPECT_EQ(mpConfig->GetTradeOfferDefinitionByID(3)->mBoughtByPlayer.miAmount, 7);
    // The result follows the offer ids and not the order of the tiers asked for: tier 3 comes
    // first in the question, but offer 3 is last in the answer.
    std::vector<TradeOfferDefinition*> offers = mpConfig->GetTradeOfferDefinitionsForTiers({3, 1});
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0]->miID, 1);
    EXPECT_EQ(offers[2]->miID, 3);
    EXPECT_TRUE(mpConfig->GetTradeOfferDefinitionsForTiers({2}).empty());
    // A first row of fewer cells starts from kind 4 and zeros.
    Config::Cleanup();
    mpConfig = Config::Create();
    Load(&Config::LoadTradeOfferDefinitions, "Config/trade_port.csv", "9\n");
    EXPECT_EQ(mpConfig->GetTradeOfferDefinitionByID(9)->mSoldByPlayer.miKind, 4);
    EXPECT_EQ(mpConfig->GetTradeOfferDefinitionByID(9)->miTimer, 0);
}

TEST_F(StoreData, DailyRewardsByDayAndTheHerald) {
    Load(&Config::LoadDailyRewardDefinitions, "Config/daily_rewards.csv", "1,3,-1,1,100,coins\n2,1,5,2,2,runes\n3,2\n");
    std::vector<int> ids;
    for (const DailyRewardDefinition* reward : mpConfig->GetDailyRewardsSortedByDay()) ids.push_back(reward->miID);
    // The days are 3, 1 and 2 for the ids 1, 2 and 3, so sorting by day gives 2, 3, 1.
    EXPECT_EQ(ids, std::vector<int>({2, 3, 1}));
    const DailyRewardDefinition* carried = mpConfig->GetDailyRewardDefinition(3);
    // Row 3 holds only its id and day and takes the rest, alternative 5 and the icon, from row 2
    // above it and not from its neighbour by day.
    EXPECT_EQ(carried->miAlternative, 5);
    EXPECT_EQ(carried->msIcon, "runes");
    EXPECT_EQ(mpConfig->GetDailyRewardDefinition(9), nullptr);
    EXPECT_EQ(mpConfig->GetHeraldAnimationPath(), "Animations/herold.sam");
    // The path is chosen when it is asked for, so switching the mode takes effect at once and
    // without loading again.
    mpConfig->mbWinterHolidaysMode = true;
    EXPECT_EQ(mpConfig->GetHeraldAnimationPath(), "Animations/herold_snowman.sam");
}

}  // namespace

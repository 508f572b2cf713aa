// In-app offers and purchases: the offers in force with their promotion, the daily-bundle cycle over
// days and purchases, and the granting of each category with the order of its events.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "ProfileSupport.h"
#include "board/BoardEvents.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SceneEvents.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/InAppDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "harness/AnalyticsLines.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "shop/SpecialOfferPopup.h"

using profiletest::EventRecorder;
using profiletest::ProfileTest;
using Events = EventRecorder::Events;

namespace {

// id,desc,active,category,param1,param2,original_price,png,bonus_png,downloadable,priority,best,popular,
// sale,villages,-,ios,-,android,-,-,-,win8
const char* kInApps =
    "1,d,1,1,1;2;500,4.99,-1,a.png,-1,1,1,0,0,0,0,-,i1,-,runes_500,-,-,-,w1\n"
    "2,d,1,1,1;2;100,$1.99,-1,a.png,-1,1,1,0,0,0,0,-,i2,-,runes_100,-,-,-,w2\n"
    "3,d,1,2,1;1;1000,50,-1,a.png,-1,0,1,0,0,0,0,-,i3,-,coins_runes,-,-,-,w3\n"
    "5,d,1,3,4;2;3;4;4;1,2.99,-1,a.png,-1,1,1,0,0,15,0,-,i5,-,unlock_a,-,-,-,w5\n"
    "6,d,1,3,4;2;3;4;4;1,2.99,-1,a.png,-1,1,1,0,0,0,0,-,i6,-,unlock_b,-,-,-,w6\n"
    "11,d,1,4,1;1;100,0.99,-1,a.png,-1,1,1,0,0,10,0,-,i11,-,bundle,-,-,-,w11\n"
    "12,d,1,4,1;2;20,0.99,-1,a.png,-1,1,1,0,0,30,0,-,i12,-,bundle,-,-,-,w12\n"
    "13,d,1,4,1;1;300,0.99,-1,a.png,-1,1,1,0,0,20,0,-,i13,-,bundle_c,-,-,-,w13\n"
    "20,d,0,1,1;2;5,0.99,-1,a.png,-1,1,1,0,0,40,0,-,i20,-,promo_pack,-,-,-,w20\n";

// Seconds in a day, the unit in which mNow and the wall clock count.
constexpr int32_t kDay = 86400;

// Fixture that gives each test a small in-app catalogue, a fresh profile and a clock it can move.
// A purchase has two halves: HandleInAppTransaction credits the goods, and the callback kept in
// mConfirmation sends the follow-up events. Tests therefore check balances first, then take() the
// events, call the callback and take() again.
class ProfileInAppsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        mHarness = std::make_unique<testsupport::EngineHarness>();
        // The clock reads mNow through the fixture at each call, so a test moves time by adding to
        // mNow. Because it captures this, TearDown has to remove it again.
        TimeManager::SetWallClock([this] { return mNow; });
        Config* config = Config::Create();
        DataFile inApps("Config/inapps.csv", std::string("header\n") + kInApps, CellRule::kCollapseRuns);
        config->LoadInAppDefinitions(inApps);
        // The promotion cells are village, level, offers switched on and offers switched off. At
        // level 5 offer 20 goes on and offer 1 goes off; at level 6 both lists are -1.
        DataFile promos("Config/promos.csv", "header\n0,5,20,1\n0,6,-1,-1\n", CellRule::kCollapseRuns);
        config->LoadPromoDefinitions(promos);
        // Village 0 has to match LastActiveVillageID below, since the offers are looked up for the
        // village the profile was last in.
        config->UnlockInAppsForVillageID(0);
        mpProfile = createProfile();
        mpProfile->LastActiveVillageID = 0;
        mpProfile->Level = 1;
        mpProfile->ActiveVillageLevelIncrease = 0;
        // No offer picked in the shop, so the offer a transaction names is the one granted, unless
        // a test sets this field.
        mpProfile->CurrentInApp = -1;
        mpEvents = std::make_unique<EventRecorder>(
            std::initializer_list<VRNEventType>{kVRNEventInAppBought, kVRNEventUpdateTopBar, kVRNEventChangeInAppTab,
                                                kVRNEventLockInAppButton, kVRNEventShowInAppConfirmation,
                                                kVRNEventHideSpecialOffer, kVRNEventRefreshInAppTab,
                                                kVRNEventRefreshInAppButton, kVRNEventMoneyCollectedFromBonus,
                                                kVRNEventRunesCollectedFromBonus, kVRNEventValidateGenericChallenges},
            [this](const VRNEvent* e) {
                // Only the bought event records its integer, the offer id. Another listed event
                // with an integer payload falls through to 0, so a 0 in an expected list doesn't
                // prove that the payload was zero.
                if (auto* d = e->GetDataAs<VRNEventData<int>>(); d && e->GetType() == kVRNEventInAppBought)
                    return d->value;
                if (auto* d = e->GetDataAs<UpdateTopBarData>()) return d->miParts;
                // The whole payload is copied, callback included, because a test runs the callback
                // long after the event has been handled. The recorded number is 1 when the popup
                // shows a product and 0 when it shows text only.
                if (auto* d = e->GetDataAs<ShowInAppConfirmationData>()) {
                    mConfirmation = *d;
                    return d->mbProductCell ? 1 : 0;
                }
                return 0;
            });
    }
    void TearDown() override {
        // The recorder goes first: its lambda writes into this fixture, and events sent while the
        // rest is taken down are of no interest.
        mpEvents.reset();
        TimeManager::SetWallClock(nullptr);
        Config::Cleanup();
        // The profile and the store are let go while the harness's writable directory is in use:
        // without the harness's file utilities they would write into the current directory.
        ProfileTest::TearDown();
        mHarness.reset();
    }
    // Looks in the list of all definitions, so an inactive offer such as 20 is found too. An id
    // that isn't loaded fails at once in at().
    InAppDefinition* inApp(int id) { return Config::GetInstance()->GetAllInAppDefinitions().at(id); }
    void runPlainScene() { mHarness->runScene(engine::Scene::create()); }
    // Keeps the order of the list, so a comparison with the result checks the sorting as well as
    // the content.
    static std::vector<int> ids(const std::vector<InAppDefinition*>& list) {
        std::vector<int> out;
        for (const InAppDefinition* d : list) out.push_back(d->GetID());
        return out;
    }
    // -1 stands for no current bundle, so a missing one shows up as a failed comparison and not as
    // a null dereference.
    int today() const { return mpProfile->CurrentDailyBundle ? mpProfile->CurrentDailyBundle->GetID() : -1; }

    std::unique_ptr<testsupport::EngineHarness> mHarness;
    std::unique_ptr<EventRecorder> mpEvents;
    // Holds the latest confirmation and isn't cleared between purchases. After a refused purchase
    // it still has the previous one, so a refusal is checked through the recorded events.
    ShowInAppConfirmationData mConfirmation;
    Profile* mpProfile = nullptr;
    // Day 20000 is 1,728,000,000 seconds, which leaves room in 32 bits (up to 2,147,483,647) for
    // the few days the tests add.
    int32_t mNow = 20000 * kDay;
};

// Parameters 1;2;500 of offer 1 mean 500 of currency 2, the runes. The balance changes inside the
// transaction call, while the bought and top bar events wait until the player closes the popup.
TEST_F(ProfileInAppsTest, ACurrencyPackIsCreditedAndItsEventsFollowTheConfirmation) {
    const int runes = mpProfile->GetCurrencyValue(2);
    // The three flags are success, restored and re-applied. Here only the first is set: a plain
    // sale the store has accepted.
    mpProfile->HandleInAppTransaction(true, false, false, inApp(1), "tx-1");
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 500);
    EXPECT_DOUBLE_EQ(mpProfile->InappsValueSum, 4.99);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventShowInAppConfirmation, 1}, {kVRNEventHideSpecialOffer, 0}}));
    EXPECT_EQ(mConfirmation.msTitle, "inapp_purchase_ok_h");
    EXPECT_EQ(mConfirmation.msButtonText, "ok_button");
    EXPECT_TRUE(mConfirmation.mbShadow);
    // Set to false so that the check at the end can only pass if the callback itself unlocks the
    // store.
    mpProfile->InAppsUnlocked = false;
    ASSERT_TRUE(mConfirmation.mConfirmCallback);
    mConfirmation.mConfirmCallback();
    // The top bar value names the part to refresh: 32 comes with a change of runes, and the coin
    // exchange further down adds 1 for the coins.
    EXPECT_EQ(mpEvents->take(),
              (Events{{kVRNEventInAppBought, 1}, {kVRNEventUpdateTopBar, 32}, {kVRNEventLockInAppButton, 0}}));
    EXPECT_TRUE(mpProfile->InAppsUnlocked);
}

// Offer 2 is priced "$1.99". The parser has to skip the sign, or the sum of what the player has
// spent would stay at 0.
TEST_F(ProfileInAppsTest, APriceTextWithACurrencySignStillCounts) {
    mpProfile->HandleInAppTransaction(true, false, false, inApp(2), "tx-2");
    EXPECT_DOUBLE_EQ(mpProfile->InappsValueSum, 1.99);
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"4.99", 4.99}, {"$4.99", 4.99}, {"4,99 €", 4.99}, {"1,299.00 $", 1299.0},
                 {"50", 50.0},   {"free", 0.0},   {"", 0.0},        {"-3", 0.0}};
    // A lone comma is the decimal mark, so "4,99 €" gives 4.99, while in "1,299.00 $" the point
    // takes that role and the comma only groups digits, giving 1299. Text without a number, empty
    // text and a negative price all give 0, so the sum can't shrink.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Profile::ParseInAppPrice(c.text), c.value) << c.text;
}

// The last argument is the transaction id and the one before it free text. Only the id decides
// whether a consumable was already paid, and the list of paid ids is saved with the profile.
TEST_F(ProfileInAppsTest, AConsumableIsPaidOncePerTransactionIdAlsoAcrossARestart) {
    runPlainScene();
    const int runes = mpProfile->GetCurrencyValue(2);
    mpProfile->HandleInAppTransaction(true, false, false, inApp(1), "same words", "tx-9");
    mpEvents->take();
    {
        testsupport::LogCapture log;
        // Different text and the restored flag, but the same id: neither may get round the check.
        mpProfile->HandleInAppTransaction(true, true, false, inApp(1), "other words", "tx-9");
        EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 500) << "a restored consumable is not paid again";
        EXPECT_TRUE(log.contains("tx-9"));
        EXPECT_TRUE(mpEvents->take().empty()) << "refused quietly";
        // A restore does its follow-up work on the next frame, so one frame is run to show that a
        // refused one left nothing queued.
        mHarness->step();
        EXPECT_EQ(mpEvents->take(), (Events{}));
    }
    // The free text is no id: another transaction with the same words pays.
    mpProfile->HandleInAppTransaction(true, true, false, inApp(1), "same words", "tx-10");
    // Two payments of 500 so far, from tx-9 and tx-10; the refused report in between added
    // nothing.
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 1000);

    // After a restart the same transaction, reported once more, still pays nothing.
    Profile* restarted = createProfile();
    ASSERT_TRUE(restarted->IsLoaded);
    // The balance is read back from the save, which shows that goods and ids were stored together.
    // If only the goods were saved, the next report would pay twice.
    EXPECT_EQ(restarted->GetCurrencyValue(2), runes + 1000);
    EXPECT_TRUE(restarted->WasInAppTransactionGranted("tx-9"));
    // Once as a restore and once as a plain sale: both ids are known, so both ways are refused and
    // the balance stays at +1000.
    restarted->HandleInAppTransaction(true, true, false, inApp(1), "", "tx-9");
    restarted->HandleInAppTransaction(true, false, false, inApp(1), "", "tx-10");
    EXPECT_EQ(restarted->GetCurrencyValue(2), runes + 1000);
    // Loading once more compares with what is on disk, not with the profile in memory that just
    // refused.
    EXPECT_EQ(createProfile()->GetCurrencyValue(2), runes + 1000) << "and nothing paid was saved either";

    // The oldest ids go beyond the bound.
    mpProfile = Profile::GetInstance();
    // The list already holds tx-9 and tx-10, so adding the full bound of new ids pushes both out.
    // The size stays at the bound, and an id that has dropped out would be paid again.
    for (size_t i = 0; i < Profile::kMaxGrantedInAppTransactions; ++i)
        mpProfile->RecordInAppTransaction("other-" + std::to_string(i));
    EXPECT_FALSE(mpProfile->WasInAppTransactionGranted("tx-9"));
    EXPECT_EQ(mpProfile->GrantedInAppTransactions.size(), Profile::kMaxGrantedInAppTransactions);
}

// With an empty id there is nothing to recognise a repeat by. Paying each report, 500 and then
// 1000 in all, is the rule here, and the log line is the trace it leaves.
TEST_F(ProfileInAppsTest, APurchaseWithoutATransactionIdIsPaidForEachReportAndLogged) {
    runPlainScene();
    const int runes = mpProfile->GetCurrencyValue(2);
    testsupport::LogCapture log;
    mpProfile->HandleInAppTransaction(true, false, false, inApp(1), "");
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 500);
    EXPECT_TRUE(log.contains("without a transaction id")) << log.all();
    EXPECT_TRUE(mpProfile->GrantedInAppTransactions.empty()) << "an empty id guards nothing and is not recorded";
    mpProfile->HandleInAppTransaction(true, false, false, inApp(1), "");
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 1000) << "each confirmation of the store pays once";
}

// A restore credits the goods and counts the price like a sale, but shows no confirmation, so
// there is no callback to wait for.
TEST_F(ProfileInAppsTest, ARestoredPackIsCreditedQuietlyOnTheNextFrame) {
    runPlainScene();
    const int runes = mpProfile->GetCurrencyValue(2);
    mpProfile->HandleInAppTransaction(true, true, false, inApp(1), "tx-r");
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 500);
    EXPECT_DOUBLE_EQ(mpProfile->InappsValueSum, 4.99);
    EXPECT_TRUE(mpEvents->take().empty());
    // Two frames, so that work put off to the next frame has surely had its turn before the events
    // are checked.
    mHarness->step();
    mHarness->step();
    // A plain scene is no game scene: the queue (empty here) runs, the store stays locked.
    EXPECT_TRUE(mpEvents->take().empty());
}

// Offer 3 is paid in runes: its price cell, 50, is the cost and 1;1;1000 the goods. The price is
// checked before anything else, so with 40 runes both balances, the events and the log of
// unguarded payments stay untouched.
TEST_F(ProfileInAppsTest, CoinsForRunesNeedTheRunes) {
    runPlainScene();
    mpProfile->Runes = 40;
    const int coins = mpProfile->GetCurrencyValue(1);
    testsupport::LogCapture refused;
    mpProfile->HandleInAppTransaction(true, false, false, inApp(3), "");
    EXPECT_EQ(mpProfile->GetCurrencyValue(1), coins);
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), 40);
    EXPECT_TRUE(mpEvents->take().empty()) << "no confirmation";
    EXPECT_TRUE(refused.contains("Rune exchange of in-app 3 refused: it costs 50 runes, the player has 40"))
        << refused.all();
    EXPECT_FALSE(refused.contains("paid for this report only")) << "nothing was paid";

    // 60 runes cover the price: 10 remain and 1000 coins are added.
    mpProfile->Runes = 60;
    testsupport::LogCapture paid;
    mpProfile->HandleInAppTransaction(true, false, false, inApp(3), "");
    EXPECT_TRUE(paid.contains("paid for this report only")) << paid.all();
    EXPECT_EQ(mpProfile->GetCurrencyValue(1), coins + 1000);
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), 10);
    // Drops the confirmation events, so that the list below holds only what the callback sends.
    mpEvents->take();
    mConfirmation.mConfirmCallback();
    // Both currencies changed, so the top bar is refreshed twice, first for the coins gained and
    // then for the runes spent. The lock event comes last.
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventInAppBought, 3},
                                        {kVRNEventUpdateTopBar, 1},
                                        {kVRNEventUpdateTopBar, 32},
                                        {kVRNEventLockInAppButton, 0}}));
}

// The exchange of 50 runes for 1000 coins, a store row and as a special offer: 49 runes buy nothing,
// 50 or 51 buy it and leave the rest.
TEST_F(ProfileInAppsTest, CoinsForRunesAreBoughtFromExactlyTheirPrice) {
    runPlainScene();
    // Six rounds: each way into the shop with 49, 50 and 51 runes. The price comparison has to
    // include equality, which the round with exactly 50 proves.
    for (const bool specialOffer : {false, true})
        for (const int extra : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(specialOffer ? "special offer" : "store row") + " with " + std::to_string(extra) +
                         " over the price");
            mpProfile->InAppShopSource = specialOffer ? SpecialOfferPopup::SPECIAL_OFFER : "top bar coins";
            // Row 3 has no sale of its own, so the special offer rounds give it one. The
            // definition is shared between rounds, hence the reset to 0 for the store row.
            inApp(3)->miSale = specialOffer ? 20 : 0;
            mpProfile->Runes = 50 + extra;
            const int coins = mpProfile->GetCurrencyValue(1);
            mpProfile->HandleInAppTransaction(true, false, false, inApp(3),
                                              "tx-" + std::to_string(specialOffer) + std::to_string(extra));
            EXPECT_EQ(mpProfile->GetCurrencyValue(1), extra < 0 ? coins : coins + 1000);
            // 49 runes stay 49 when refused; 50 leave 0 and 51 leave 1, which is just the value of
            // extra.
            EXPECT_EQ(mpProfile->GetCurrencyValue(2), extra < 0 ? 49 : extra);
            mpEvents->take();
        }
}

// The parameters 4;2;3;4;4;1 are two triples: 4;2;3 sets the drop multiplier to 3 and 4;4;1 adds
// one challenge slot. Offer 6 carries the same triples, so buying 5 marks both as owned and the
// player can't pay again for the same unlocks.
TEST_F(ProfileInAppsTest, ANonConsumableAppliesItsUnlocksAndMarksItsTwin) {
    mpProfile->HandleInAppTransaction(true, false, false, inApp(5), "");
    EXPECT_EQ(mpProfile->BonusDropsMultiplier, 3);
    EXPECT_EQ(mpProfile->ExtraGenericChallengeSlots, 1);
    EXPECT_EQ(mpProfile->PurchasedNonConsumableIAPs, (std::vector<int32_t>{5, 6})) << "6 has the same rewards";
    mpEvents->take();
    mConfirmation.mConfirmCallback();
    // The challenges are validated before the purchase is announced, as the slot count has just
    // changed. No top bar event follows, because no currency moved.
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventValidateGenericChallenges, 0},
                                        {kVRNEventInAppBought, 5},
                                        {kVRNEventChangeInAppTab, 0},
                                        {kVRNEventLockInAppButton, 0}}));

    // At the next launch the runtime unlocks come back from the list.
    createProfile();
    mpProfile = Profile::GetInstance();
    // The save holds the list of owned offers and not their effect: after loading, the multiplier
    // is back at 1 until the list is applied again.
    EXPECT_EQ(mpProfile->BonusDropsMultiplier, 1);
    // Has to run after each load. It walks the owned offers and sets the same values, 3 and 1,
    // even though both 5 and its twin 6 are in the list, so the effects don't add up.
    mpProfile->CheckPurchasedNonConsumableIAPs();
    EXPECT_EQ(mpProfile->BonusDropsMultiplier, 3);
    EXPECT_EQ(mpProfile->ExtraGenericChallengeSlots, 1);
    EXPECT_TRUE(mpEvents->take().empty()) << "re-applied unlocks send nothing";
    // A bought non-consumable on sale is no special offer and loses its seen mark.
    mpProfile->AlreadySeenSpecialOffers = {5};
    // Offer 5 is on sale and would be listed if it weren't owned. The query also clears the seen
    // mark, so it has to come before the next check.
    EXPECT_EQ(ids(mpProfile->GetSpecialOffers()), std::vector<int>{});
    EXPECT_FALSE(mpProfile->WasSpecialOfferSeen(5));
}

// Three endings without goods: a failed purchase, the end of a restore and a report that matches
// no product. Each one shows a popup, so the player isn't left waiting.
TEST_F(ProfileInAppsTest, FailuresAndTheEndOfARestoreAreConfirmed) {
    mpProfile->HandleInAppTransaction(false, false, false, inApp(1), "");
    EXPECT_EQ(mConfirmation.msTitle, "inapp_purchase_failed_h");
    EXPECT_EQ(mConfirmation.msText, "inapp_purchase_failed_t");
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventShowInAppConfirmation, 0}})) << "no hide of the offer";
    EXPECT_DOUBLE_EQ(mpProfile->InappsValueSum, 0.0);

    mpProfile->RestoreInProgress = true;
    // A null offer with the restored flag means that the store has finished its restore. It ends
    // RestoreInProgress and counts as a success.
    mpProfile->HandleInAppTransaction(true, true, false, nullptr, "");
    EXPECT_FALSE(mpProfile->RestoreInProgress);
    EXPECT_EQ(mConfirmation.msTitle, "inapp_purchase_ok_h");
    EXPECT_EQ(mConfirmation.msText, "restore_success");
    mpEvents->take();
    mConfirmation.mConfirmCallback();
    // After a restore the whole tab is refreshed, as any number of offers may have become owned,
    // and no single offer is announced as bought.
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventRefreshInAppTab, 0}, {kVRNEventLockInAppButton, 0}}));

    // The same null offer without the restored flag is a failure, even though the store reported
    // success.
    mpProfile->HandleInAppTransaction(true, false, false, nullptr, "");
    EXPECT_EQ(mConfirmation.msTitle, "inapp_purchase_failed_h") << "no matching product";
}

// The three bundles have sales of 30 (12), 20 (13) and 10 (11), and the cycle runs from the
// highest down before it starts over. The day and a purchase both move it on.
TEST_F(ProfileInAppsTest, TheDailyBundleMovesOnByDayAndByPurchase) {
    mpProfile->ReloadDailyIAPBundles(false);
    // The candidates are kept in id order; the sale decides only which of them is shown.
    EXPECT_EQ(mpProfile->CurrentBundleIndeces, (std::vector<int32_t>{11, 12, 13}));
    EXPECT_EQ(today(), 12) << "highest sale first";
    const int order[] = {13, 11, 12};
    for (int expected : order) {
        // One step per day: 13, 11, then back to 12. Nothing was bought, so passing days alone
        // leave all three in the cycle.
        mNow += kDay;
        mpProfile->InitializeDailyIAPBundle(true);
        EXPECT_EQ(today(), expected);
    }
    mpProfile->InitializeDailyIAPBundle(true);
    EXPECT_EQ(today(), 12) << "the same day changes nothing";

    // Buying today's bundle shows the next at once; buying all starts a new cycle.
    mpEvents->take();
    // Bundle 12 is used up, so the next by sale, 13, takes its place on the same day, and the
    // store button has to be refreshed to show it.
    mpProfile->AddUsedBundleIndex(12, true);
    EXPECT_EQ(mpProfile->UsedBundleIndeces, std::vector<int32_t>{12});
    EXPECT_EQ(today(), 13);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventRefreshInAppButton, 0}}));
    // A bundle already in the used list is ignored: no second entry, no move and no event.
    mpProfile->AddUsedBundleIndex(12, true);
    EXPECT_TRUE(mpEvents->take().empty());
    mpProfile->AddUsedBundleIndex(13, true);
    // The third purchase would leave nothing to offer. The used list is emptied instead, and the
    // cycle starts again at the highest sale, 12.
    mpProfile->AddUsedBundleIndex(11, true);
    EXPECT_TRUE(mpProfile->UsedBundleIndeces.empty());
    EXPECT_EQ(today(), 12);
}

// When several bundles share a store product, the product alone doesn't tell which one was bought.
// CurrentInApp, set when the player picks one, settles it.
TEST_F(ProfileInAppsTest, ABundleIsChosenFromTheReportedProduct) {
    mpProfile->ReloadDailyIAPBundles(false);
    const int coins = mpProfile->GetCurrencyValue(1);
    const int runes = mpProfile->GetCurrencyValue(2);
    // 11 and 12 share one store product: the store reports 11, the player bought 12.
    mpProfile->CurrentInApp = 12;
    // Bundle 12 gives 20 runes and bundle 11 gives 100 coins. The unchanged coins below show that
    // the reported definition was replaced before anything was granted.
    mpProfile->HandleInAppTransaction(true, false, false, inApp(11), "tx-b1");
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 20);
    EXPECT_EQ(mpProfile->GetCurrencyValue(1), coins);
    EXPECT_EQ(mpProfile->UsedBundleIndeces, std::vector<int32_t>{12});
    EXPECT_EQ(mConfirmation.mpDefinition, inApp(12));
    mpEvents->take();
    mConfirmation.mConfirmCallback();
    // The top bar comes before the bought event here, unlike with a currency pack, and the tab is
    // changed on either side of it. The id announced is 12, the bundle granted, not the reported
    // 11.
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventUpdateTopBar, 32},
                                        {kVRNEventChangeInAppTab, 0},
                                        {kVRNEventInAppBought, 12},
                                        {kVRNEventChangeInAppTab, 0},
                                        {kVRNEventLockInAppButton, 0}}));

    // A stale CurrentInApp of another product does not choose the goods.
    mpProfile->CurrentInApp = 12;
    // Offer 13 has a product of its own, so the leftover 12 is ignored and its own 300 coins are
    // paid. Without the product check the player would get 20 runes for it.
    mpProfile->HandleInAppTransaction(true, false, false, inApp(13), "tx-b2");
    EXPECT_EQ(mpProfile->GetCurrencyValue(1), coins + 300);
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 20);
}

// A promotion overrides the active flag of the offers it names, and the override lasts until
// ApplyLevelUpPromotion clears it.
TEST_F(ProfileInAppsTest, APromotionSwitchesOffersOnAndOffUntilTheNextLevelUp) {
    // The list isn't filtered by the active flag: 20 is in it while inactive. Callers who need
    // active offers have to ask GetActive.
    EXPECT_EQ(ids(mpProfile->GetInAppsForVillageAndLevel()), (std::vector<int>{1, 2, 3, 5, 6, 11, 12, 13, 20}));
    EXPECT_FALSE(inApp(20)->GetActive());
    mpProfile->Level = 5;
    // Setting the level and asking for the list is enough to bring the promotion into force; no
    // level-up call is needed.
    EXPECT_EQ(ids(mpProfile->GetInAppsForVillageAndLevel()), (std::vector<int>{2, 3, 5, 6, 11, 12, 13, 20}));
    EXPECT_FALSE(inApp(1)->GetActive()) << "switched off";
    EXPECT_TRUE(inApp(20)->GetActive()) << "switched on";
    // Offers 5 and 20 have a sale above 0. The daily bundles 11 to 13 are on sale too, but they
    // aren't special offers.
    EXPECT_EQ(ids(mpProfile->GetSpecialOffers()), (std::vector<int>{5, 20})) << "6 is not on sale";
    // The first call hands out the offers and uses up the pending flag, so the second one returns
    // nothing though the offers are still in force.
    EXPECT_EQ(ids(mpProfile->ShowSpecialOffers()), (std::vector<int>{5, 20}));
    EXPECT_TRUE(mpProfile->ShowSpecialOffers().empty()) << "once per pending flag";
    // Bundles 11 and 12 share a product and only 11 stands for it. The rune exchange, offer 3,
    // isn't in this list.
    EXPECT_EQ(ids(mpProfile->GetCurrentInApps()), (std::vector<int>{2, 5, 6, 11, 13, 20})) << "one bundle per product";

    // The level-up clears the overrides; a promotion whose on-list starts with -1 switches nothing.
    mpProfile->Level = 6;
    // Clearing has to undo both directions: 1 comes back on and 20 goes off, each to the flag of
    // its own row.
    mpProfile->ApplyLevelUpPromotion();
    EXPECT_TRUE(inApp(1)->GetActive());
    EXPECT_FALSE(inApp(20)->GetActive());
    EXPECT_EQ(ids(mpProfile->GetInAppsForVillageAndLevel()), (std::vector<int>{1, 2, 3, 5, 6, 11, 12, 13, 20}));
}

// Each level-up compares the on-list of its promotion with that of PreviousLevelPromo, so the
// result depends on the order of levels. The steps below build on each other and can't be
// reordered.
TEST_F(ProfileInAppsTest, ALevelUpActsOnlyWhenItsPromotionDiffersFromTheLastOne) {
    Config* config = Config::GetInstance();
    DataFile more("Config/inapps.csv",
                  "header\n30,d,1,10,1;2;5,0.99,-1,a.png,-1,1,1,0,0,0,0,-,i30,-,private,-,-,-,w30\n",
                  CellRule::kCollapseRuns);
    // Loading adds to the catalogue: the earlier rows, such as bundle 11 and offer 20, are still
    // needed below. The promotions are added in the same way, so level 6 keeps its row.
    config->LoadInAppDefinitions(more);
    DataFile promos("Config/promos.csv", "header\n0,7,11,-1\n0,8,30,-1\n0,9,30,-1\n0,10,20,-1\n0,12,20,-1\n",
                    CellRule::kCollapseRuns);
    config->LoadPromoDefinitions(promos);
    config->UnlockInAppsForVillageID(0);
    // Clears the pending flag and the old events first, so that what is returned and what the flag
    // shows belong to this one level-up.
    auto levelUpTo = [this](int level) {
        mpProfile->Level = level;
        mpProfile->SpecialOfferPending = false;
        mpEvents->take();
        mpProfile->ApplyLevelUpPromotion();
        return mpEvents->take();
    };
    const auto refreshed = Events{{kVRNEventRefreshInAppButton, 0}};

    // No promotion before: nothing to compare with, only the new one is kept.
    EXPECT_EQ(levelUpTo(6), Events{});
    EXPECT_FALSE(mpProfile->SpecialOfferPending);
    ASSERT_NE(mpProfile->PreviousLevelPromo, nullptr);
    // A daily bundle switched on: the bundles are drawn again and the store button refreshed.
    mpProfile->UsedBundleIndeces = {11};
    // Going from level 6 to 7 the on-list changes from -1 to 11, a daily bundle. The used list set
    // above is emptied, and the button gets one refresh.
    EXPECT_EQ(levelUpTo(7), refreshed);
    EXPECT_TRUE(mpProfile->UsedBundleIndeces.empty()) << "reloaded with reset";
    // A bundle purchase switched on shows as new again; the bundle the last promotion named counts as
    // changed too.
    mpProfile->MarkSpecialOfferAsSeen(30);
    // The list goes from 11 to 30. The refresh is due to 11 leaving, and 30 loses its seen mark so
    // that the player is shown it again.
    EXPECT_EQ(levelUpTo(8), refreshed);
    EXPECT_FALSE(mpProfile->WasSpecialOfferSeen(30));
    // The same lists again: nothing changes.
    mpProfile->MarkSpecialOfferAsSeen(30);
    // Level 9 names 30 just as level 8 did, so the seen mark set before the call survives.
    EXPECT_EQ(levelUpTo(9), Events{});
    EXPECT_TRUE(mpProfile->WasSpecialOfferSeen(30));
    EXPECT_FALSE(mpProfile->SpecialOfferPending);
    // An offer on sale switched on: the special offers may show.
    EXPECT_EQ(levelUpTo(10), Events{}) << "no daily bundle in either promotion";
    EXPECT_TRUE(mpProfile->SpecialOfferPending);
    EXPECT_FALSE(mpProfile->WasSpecialOfferSeen(30)) << "the last promotion's bundle purchase is new again";
    // A level without a promotion forgets the last one, so the next one compares with nothing.
    levelUpTo(11);
    EXPECT_EQ(mpProfile->PreviousLevelPromo, nullptr);
    // Level 12 switches on offer 20 as level 10 did, yet the flag stays down, because level 11
    // left nothing to compare with.
    levelUpTo(12);
    EXPECT_FALSE(mpProfile->SpecialOfferPending);
    EXPECT_NE(mpProfile->PreviousLevelPromo, nullptr);
}

// These offers are free, so the one-time flags, not a price or a transaction id, keep them from
// paying over and over.
TEST_F(ProfileInAppsTest, ALikeOrAFollowPaysItsRunesOnceAndEachOneTimeOfferIsMarked) {
    Config* config = Config::GetInstance();
    DataFile more("Config/inapps.csv",
                  "header\n"
                  "40,d,1,5,1;2;10,0,-1,a.png,-1,0,1,0,0,0,0,-,i40,-,like,-,-,-,w40\n"
                  "41,d,1,6,1;2;15,0,-1,a.png,-1,0,1,0,0,0,0,-,i41,-,follow,-,-,-,w41\n"
                  "42,d,1,7,-1,0,-1,a.png,-1,0,1,0,0,0,0,-,i42,-,rate,-,-,-,w42\n",
                  CellRule::kCollapseRuns);
    config->LoadInAppDefinitions(more);
    config->UnlockInAppsForVillageID(0);
    runPlainScene();
    const int runes = mpProfile->GetCurrencyValue(2);
    // Three taps on each: 10 for the like and 15 for the follow make 25. Without the flags it
    // would be 75.
    for (int tap = 0; tap < 3; ++tap) {
        mpProfile->HandleInAppTransaction(true, false, false, inApp(40), "");
        mpProfile->HandleInAppTransaction(true, false, false, inApp(41), "");
    }
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 25) << "once each, not at every tap";
    mpProfile->HandleInAppTransaction(true, false, false, inApp(42), "");
    // The slots are like, follow and rate in that order. The rating pays nothing and is marked all
    // the same; the fourth slot belongs to none of the three.
    EXPECT_EQ(mpProfile->InAppOneTimeOffers, (std::array<bool, 4>{true, true, true, false}));

    Profile* restarted = createProfile();
    EXPECT_EQ(restarted->InAppOneTimeOffers, (std::array<bool, 4>{true, true, true, false}));
    // The flag came back from the save, so the like is refused with 25 still on the account.
    restarted->HandleInAppTransaction(true, false, false, inApp(40), "");
    EXPECT_EQ(restarted->GetCurrencyValue(2), runes + 25) << "nor after a restart";
    // A board that stepped back over the like re-applies it: the runes it took back are paid again.
    restarted->HandleInAppTransaction(true, false, true, inApp(40), "");
    EXPECT_EQ(restarted->GetCurrencyValue(2), runes + 35);
}

// The analytics of a sale, as the SDK stand-in records them.
class ProfileInAppAnalyticsTest : public ProfileInAppsTest {
protected:
    void SetUp() override {
        ProfileInAppsTest::SetUp();
        // Remembered so that TearDown removes the wrapper only if this fixture was the one to
        // create it.
        mbHadWrapper = Fuseboxx::GetInstance() != nullptr;
        Fuseboxx::Create()->SetImplementation(mpAnalytics = new FuseboxxImplementationTest());
        runPlainScene();
    }
    void TearDown() override {
        Fuseboxx::GetInstance()->SetImplementation(nullptr);
        if (!mbHadWrapper) Fuseboxx::Cleanup();
        ProfileInAppsTest::TearDown();
    }
    /// The sale's own reports since the last call, without the profile's spent and gained pairs.
    std::vector<FuseboxxImplementationTest::Report> takeSales() {
        std::vector<FuseboxxImplementationTest::Report> sales;
        const auto& reports = mpAnalytics->GetReports();
        // Starts at the first report not yet taken and leaves out the range from gold spent to
        // influence gained, both ends included. Those come with each change of balance and would
        // hide the sale's own reports.
        for (size_t i = mTaken; i < reports.size(); ++i)
            if (reports[i].miType < kFuseboxxEventGoldSpent || reports[i].miType > kFuseboxxEventInfluenceGained)
                sales.push_back(reports[i]);
        // Moves past the reports left out as well, so they aren't looked at again by the next
        // call.
        mTaken = reports.size();
        return sales;
    }
    /// The same, not yet taken, as lines without their variables.
    std::vector<std::string> saleLines() const {
        // Reads from mTaken without moving it, so it has to be called before takeSales. Afterwards
        // it would find nothing.
        return testsupport::AnalyticsLines(*mpAnalytics, mTaken, {false, false});
    }
    FuseboxxImplementationTest* mpAnalytics = nullptr;
    bool mbHadWrapper = false;
    size_t mTaken = 0;
};

TEST_F(ProfileInAppAnalyticsTest, CoinsForRunesReportSceneProductSourceThenTheGoldGained) {
    mpProfile->Runes = 60;
    mpProfile->InAppShopSource = "top bar coins";
    mpProfile->HandleInAppTransaction(true, false, false, inApp(3), "", "tx-c");
    // One exchange gives three reports of the same event, one for each detail, and then the gain
    // of gold.
    EXPECT_EQ(saleLines(),
              (std::vector<std::string>{"24 Coins bought / Scene = ", "24 Coins bought / Coins product = d 3",
                                        "24 Coins bought / Source = top bar coins",
                                        "41 Currency gained / Currency type = Gold"}));
    const auto sales = takeSales();
    ASSERT_EQ(sales.size(), 4u);
    // The balances are those after the exchange: 60 - 50 = 10 runes, and the coins already include
    // the new 1000. An exchange of runes is no spending of money, so the player isn't a previous
    // spender.
    EXPECT_EQ(sales[0].mmVariables, (std::map<std::string, int32_t>{{"Number of started villages", 0},
                                                                    {"Runes balance", 10},
                                                                    {"Coins balance", mpProfile->Gold},
                                                                    {"Level", 1},
                                                                    {"Previous spender", 0}}));
    EXPECT_EQ(sales[3].mmVariables.at("Inapp"), 1000);
    // The gain is split by where the currency came from. With all of it under "Inapp", each other
    // source has to be 0, or the same coins would be counted twice.
    for (const auto& [key, value] : sales[3].mmVariables)
        if (key != "Inapp") {
            EXPECT_EQ(value, 0) << key;
        }
}

TEST_F(ProfileInAppAnalyticsTest, AnOfferWithTheDownloadableFlagReportsItsSaleAndAFirstPurchaseOnce) {
    mpProfile->InAppShopSource = "top bar runes";
    mpProfile->HandleInAppTransaction(true, false, false, inApp(5), "", "");
    // Offer 5 grants no currency, so no gain is reported. The first-time report comes last and
    // only for a player who hadn't bought before.
    EXPECT_EQ(saleLines(), (std::vector<std::string>{"27 IAP Bought / IAP ID = 5", "27 IAP Bought / Scene = ",
                                                     "27 IAP bought / Source = top bar runes",
                                                     "23 IAP bought first time / IAP ID = 5"}));
    auto sales = takeSales();
    ASSERT_EQ(sales.size(), 4u);
    EXPECT_EQ(sales[0].mmVariables.at("Special offer"), 1) << "offer 5 is on sale";
    // Still 0 although the purchase is being reported: the value describes the player before this
    // sale.
    EXPECT_EQ(sales[0].mmVariables.at("Previous spender"), 0);
    EXPECT_EQ(sales[3].mmVariables.at("Special offer"), 1);

    // The next purchase comes from a previous spender: no first-time report; its runes follow.
    mpProfile->HandleInAppTransaction(true, false, false, inApp(1), "", "tx-1");
    EXPECT_EQ(saleLines(), (std::vector<std::string>{"27 IAP Bought / IAP ID = 1", "27 IAP Bought / Scene = ",
                                                     "27 IAP bought / Source = top bar runes",
                                                     "41 Currency gained / Currency type = Runes"}));
    sales = takeSales();
    ASSERT_EQ(sales.size(), 4u);
    EXPECT_EQ(sales[0].mmVariables.at("Previous spender"), 1);
    EXPECT_EQ(sales[3].mmVariables.at("Inapp"), 500);

    // The same transaction again, a restore and a re-applied purchase are no sale.
    const int runes = mpProfile->GetCurrencyValue(2);
    mpProfile->HandleInAppTransaction(true, false, false, inApp(1), "", "tx-1");
    // The repeat of tx-1 pays nothing, while the restore and the re-application pay 100 each,
    // which makes the 200 below. Paying and reporting are separate decisions.
    mpProfile->HandleInAppTransaction(true, true, false, inApp(2), "", "tx-2");
    mpProfile->HandleInAppTransaction(true, false, true, inApp(2), "", "tx-3");
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), runes + 200) << "the restore and the re-application still pay";
    EXPECT_TRUE(takeSales().empty());
    // Nor is a failed purchase.
    mpProfile->HandleInAppTransaction(false, false, false, inApp(2), "", "tx-4");
    // Compares the raw count, so a failed purchase may not cause even one of the reports that
    // takeSales leaves out.
    EXPECT_TRUE(mpAnalytics->GetReports().size() == mTaken);
}

// A like is reported once, together with its payment. A rating pays nothing and is reported at
// each tap, as the two rounds with offer 42 show.
TEST_F(ProfileInAppAnalyticsTest, FreeOffersReportTheirInteractionAndAPaidLikeOnlyOnce) {
    Config* config = Config::GetInstance();
    DataFile more("Config/inapps.csv",
                  "header\n"
                  "40,d,1,5,1;2;10,0,-1,a.png,-1,0,1,0,0,0,0,-,i40,-,like,-,-,-,w40\n"
                  "42,d,1,7,-1,0,-1,a.png,-1,0,1,0,0,0,0,-,i42,-,rate,-,-,-,w42\n",
                  CellRule::kCollapseRuns);
    config->LoadInAppDefinitions(more);
    config->UnlockInAppsForVillageID(0);
    mpProfile->Level = 7;
    mpProfile->HandleInAppTransaction(true, false, false, inApp(40), "");
    EXPECT_EQ(saleLines(), (std::vector<std::string>{"44 Social interactions / Type = 10",
                                                     "41 Currency gained / Currency type = Runes"}));
    const auto sales = takeSales();
    ASSERT_FALSE(sales.empty());
    // Level is the only variable sent. It was set to 7 above so that it can't be mistaken for a
    // default.
    EXPECT_EQ(sales[0].mmVariables, (std::map<std::string, int32_t>{{"Level", 7}}));
    mpProfile->HandleInAppTransaction(true, false, false, inApp(40), "");
    EXPECT_TRUE(takeSales().empty()) << "a like already paid is no new interaction";

    const struct {
        const std::string source;
        const char* reported;
    } rates[] = {{SpecialOfferPopup::SPECIAL_OFFER, "popup"}, {"options", "store"}};
    for (const auto& rate : rates) {
        mpProfile->InAppShopSource = rate.source;
        mpProfile->HandleInAppTransaction(true, false, false, inApp(42), "");
        EXPECT_EQ(saleLines(), (std::vector<std::string>{std::string("45 Rate game / Source = ") + rate.reported}));
        // Moves the mark on, so that the next round sees only its own report.
        takeSales();
    }
}

}  // namespace

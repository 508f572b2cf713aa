// The store front over a platform store: when it touches the store, the products-ready step with a
// purchase held, payments matched by shop id into the grant step, results from another thread, the
// desktop store's failures, and the picture check of an entry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SceneEvents.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/DataFile.h"
#include "data/InAppDefinition.h"
#include "menus/MenuTestSupport.h"
#include "platform/store/InAppImplementationDesktop.h"
#include "platform/store/InAppImplementationTest.h"
#include "shop/InApp.h"
#include "shop/InAppStoreState.h"
#include "ui/popups/PopupFrame.h"

namespace {

constexpr int kRefresh = -1;  // what the record shows for 261
constexpr int kOk = 10;       // a confirmation after a success
constexpr int kFailed = 11;   // a confirmation after a failure

// Two bundles sold under one shop id, and a pack for the thread case.
// id,desc,active,category,param1,param2,original_price,png,bonus_png,downloadable,priority,best,popular,
// sale,villages,-,ios,-,android,-,-,-,win8
const char* kExtraInApps =
    "header\n"
    "60,d,1,10,1;2;7,2.49,-1,a.png,-1,1,60,0,0,0,1,-,i60,-,shared_bundle,-,-,-,w60\n"
    "61,d,1,10,1;2;70,2.49,-1,a.png,-1,1,61,0,0,0,1,-,i61,-,shared_bundle,-,-,-,w61\n";

/// The store's events as {type, state for 259 / kOk or kFailed for 254 / kRefresh for 261}, with
/// the last confirmation's texts and whether every event came on the main thread.
class StoreEvents : public VRNEventListener {
public:
    // Remembers the constructing thread as the main one, so the object has to be created on the
    // thread that runs the frames.
    StoreEvents() : mMain(std::this_thread::get_id()) { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        // The flag is never set back: a single event from another thread leaves it false for the
        // rest of the test.
        mbAllOnMain = mbAllOnMain && std::this_thread::get_id() == mMain;
        // Stays at kRefresh unless the event carries a store state or confirmation data.
        int value = kRefresh;
        if (auto* state = event->GetDataAs<VRNEventData<InAppStoreState>>()) value = state->value;
        if (auto* confirmation = event->GetDataAs<ShowInAppConfirmationData>()) {
            // A confirmation with a product cell stands for a success, one without for a failure.
            value = confirmation->mbProductCell ? kOk : kFailed;
            msTitle = confirmation->msTitle;
            msText = confirmation->msText;
        }
        mvSeen.emplace_back(event->GetType(), value);
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type : {kVRNEventStoreStateChanged, kVRNEventRefreshInAppTab, kVRNEventShowInAppConfirmation})
            registerListener(this, type);
    }
    // Hands over the record and empties it, so each comparison covers just the events since the
    // call before.
    std::vector<std::pair<int, int>> Take() { return std::exchange(mvSeen, {}); }

    std::string msTitle;
    std::string msText;
    bool mbAllOnMain = true;

private:
    std::thread::id mMain;
    std::vector<std::pair<int, int>> mvSeen;
};

using Seen = std::vector<std::pair<int, int>>;
// Expected entries in the form HandleEvent records them, event type first.
const std::pair<int, int> kStateReady{kVRNEventStoreStateChanged, kInAppStoreStateReady};
const std::pair<int, int> kStateConnecting{kVRNEventStoreStateChanged, kInAppStoreStateConnecting};
const std::pair<int, int> kStateFailed{kVRNEventStoreStateChanged, kInAppStoreStateFailed};
const std::pair<int, int> kTabRefresh{kVRNEventRefreshInAppTab, kRefresh};
const std::pair<int, int> kConfirmOk{kVRNEventShowInAppConfirmation, kOk};
const std::pair<int, int> kConfirmFailed{kVRNEventShowInAppConfirmation, kFailed};

// Fixture with a loaded player, the two extra bundles and a test store under the front. Tests
// drive the store through mpStore and read what it was asked to do from mpRecord.
class InAppFront : public menutest::MenuTest {
protected:
    void SetUp() override {
        mpProfile = LoadPlayer(3, "Riverhold");
        mpConfig = Config::GetInstance();
        DataFile extra("Config/inapps.csv", kExtraInApps, CellRule::kCollapseRuns);
        mpConfig->LoadInAppDefinitions(extra);
        // Has to follow the loading of the extra rows, so that the unlock for village 1 covers the
        // bundles 60 and 61 as well.
        mpConfig->UnlockInAppsForVillageID(1);
        // A fixed start of 100 runes makes the sums in the tests readable: product 1 with its 10
        // runes gives 110.
        mpProfile->Runes = 100;
        InstallTestStore();
        // Created last, so that nothing sent during the set-up ends up in the record.
        mpEvents = std::make_unique<StoreEvents>();
    }
    void TearDown() override {
        // The listener goes before the front does, so it hears nothing of the clean-up.
        mpEvents.reset();
        InApp::Cleanup();
    }

    void InstallTestStore() {
        mpStore = new InAppImplementationTest();
        // The record is shared and outlives the store. A test can still read it after the front
        // has released the store, which the clean-up test relies on.
        mpRecord = mpStore->GetRecord();
        InApp::SetPlatformStore(mpStore);
    }
    // An unknown id throws here instead of passing a null definition on to the front.
    InAppDefinition* Definition(int id) const { return mpConfig->GetAllInAppDefinitions().at(id); }
    int Runes() const { return mpProfile->GetCurrencyValue(kCurrencyRunes); }
    /// The front with its products ready and the grant step hooked; the events so far dropped.
    void MakeReady() {
        // The store now answers inside the initialisation call, so no DeliverProducts is needed
        // and the next line returns with the products ready.
        mpStore->AnswerProductsAtOnce(true);
        InApp::InitializeInApps(true, nullptr);
        mpEvents->Take();
    }

    Profile* mpProfile = nullptr;
    Config* mpConfig = nullptr;
    InAppImplementationTest* mpStore = nullptr;  // owned by the front
    std::shared_ptr<InAppImplementationTest::Record> mpRecord;
    std::unique_ptr<StoreEvents> mpEvents;
};

TEST_F(InAppFront, WithoutTheStoreFlagGrantsAtOnceAndLeavesThePlatformStoreAlone) {
    // Row 3 sells 500 coins for 10 runes and is no store product.
    const int coins = mpProfile->GetCurrencyValue(kCurrencyCoins);
    // Without the flag the entry is granted inside this call: 100 - 10 = 90 runes and 500 coins
    // more.
    InApp::InitializeInApps(false, Definition(3));
    EXPECT_EQ(mpEvents->Take(), Seen({kStateReady, kConfirmOk}));
    EXPECT_EQ(Runes(), 90);
    EXPECT_EQ(mpProfile->GetCurrencyValue(kCurrencyCoins), coins + 500);
    // From here on, the empty record shows that the platform store was neither initialised nor
    // hooked nor asked for a payment.
    EXPECT_TRUE(mpRecord->mvInitializations.empty());
    EXPECT_TRUE(mpRecord->mvCurrentProducts.empty());
    EXPECT_TRUE(mpRecord->mvPayments.empty());
    EXPECT_EQ(mpRecord->miPaymentHooks, 0);
}

TEST_F(InAppFront, FirstUseStartsOneInitialisationAndThePurchaseAskedMeanwhileIsBoughtWhenItEnds) {
    // Null means no purchase is wanted, just the initialisation.
    InApp::InitializeInApps(true, nullptr);
    EXPECT_EQ(mpEvents->Take(), Seen({kStateConnecting, kTabRefresh}));
    EXPECT_TRUE(InApp::IS_INITIALIZING);
    // Every definition of the data is handed over; the store products' shop ids are registered.
    ASSERT_EQ(mpRecord->mvInitializations.size(), 1u);
    // Collected in the order of the definition map, because the comparison with the store's lists
    // is by order too.
    std::vector<int> all;
    std::vector<std::string> shopIDs;
    for (const auto& [id, definition] : mpConfig->GetAllInAppDefinitions()) {
        all.push_back(id);
        if (definition->mbDownloadable) shopIDs.push_back(definition->GetShopID());
    }
    EXPECT_EQ(mpRecord->mvInitializations.front(), all);
    EXPECT_EQ(mpRecord->mvRegisteredShopIDs, shopIDs);
    EXPECT_EQ(mpRecord->mvCurrentProducts, mpProfile->GetCurrentInApps());

    // Touches while it runs: state 1 only, nothing bought yet; the latest touch is the one kept.
    InApp::InitializeInApps(true, Definition(2));
    InApp::InitializeInApps(true, Definition(1));
    // A touch without a product must not wipe out the one held: product 1 is still bought below,
    // while product 2 was replaced by the later touch.
    InApp::InitializeInApps(true, nullptr);
    EXPECT_EQ(mpEvents->Take(), Seen({kStateConnecting, kStateConnecting, kStateConnecting}));
    EXPECT_EQ(mpRecord->mvInitializations.size(), 1u);
    EXPECT_TRUE(mpRecord->mvPayments.empty());

    // Ends the initialisation. The ready state is reported, the payments are hooked once and the
    // held product goes out as the only payment.
    ASSERT_TRUE(mpStore->DeliverProducts(true));
    EXPECT_EQ(mpEvents->Take(), Seen({kStateReady, kTabRefresh}));
    EXPECT_EQ(mpRecord->miPaymentHooks, 1);
    EXPECT_EQ(mpRecord->mvPayments, std::vector<std::string>({"sr2_runes_small"}));
    EXPECT_EQ(mpProfile->CurrentInApp, 1);
    EXPECT_FALSE(InApp::IS_INITIALIZING);

    // Ready products: state 0, the payments stay hooked once, the purchase goes straight out.
    InApp::InitializeInApps(true, Definition(2));
    EXPECT_EQ(mpEvents->Take(), Seen({kStateReady}));
    EXPECT_EQ(mpRecord->miPaymentHooks, 1);
    EXPECT_EQ(mpRecord->mvPayments, std::vector<std::string>({"sr2_runes_small", "sr2_runes_medium"}));
    EXPECT_EQ(mpRecord->mvInitializations.size(), 1u);
}

TEST_F(InAppFront, AFailedInitialisationFailsTheHeldPurchaseAndTheNextTouchTriesAgain) {
    InApp::InitializeInApps(true, Definition(1));
    mpEvents->Take();
    ASSERT_TRUE(mpStore->DeliverProducts(false));
    // The state comes first, then the confirmation for the held purchase, then the tab refresh.
    // Without a held purchase there would be nothing to confirm.
    EXPECT_EQ(mpEvents->Take(), Seen({kStateFailed, kConfirmFailed, kTabRefresh}));
    EXPECT_EQ(mpEvents->msTitle, popupframe::Text("inapp_purchase_failed_h"));
    EXPECT_EQ(mpEvents->msText, popupframe::Text("inapp_purchase_failed_t"));
    // The store is shut down after the failure, so the next touch starts a second initialisation
    // from scratch.
    EXPECT_EQ(mpRecord->miDeinitializations, 1);
    EXPECT_TRUE(mpRecord->mvPayments.empty());
    EXPECT_FALSE(InApp::IS_INITIALIZING);
    EXPECT_EQ(Runes(), 100);

    InApp::InitializeInApps(true, Definition(2));
    EXPECT_EQ(mpEvents->Take(), Seen({kStateConnecting, kTabRefresh}));
    EXPECT_EQ(mpRecord->mvInitializations.size(), 2u);
    ASSERT_TRUE(mpStore->DeliverProducts(true));
    // Only the new touch is bought. Product 1, already reported as failed, must not come back with
    // it.
    EXPECT_EQ(mpRecord->mvPayments, std::vector<std::string>({"sr2_runes_medium"}));
}

TEST_F(InAppFront, APaymentRecordsTheCurrentInAppBeforeThePlatformStoreHearsOfIt) {
    MakeReady();
    // Not -1, since that is what CurrentInApp holds when there is no purchase; -2 shows that the
    // observer never ran.
    int seen = -2;
    mpStore->ObservePayments([&](const InAppDefinition*) { seen = mpProfile->CurrentInApp; });
    // Two entries share this shop id, so the profile's CurrentInApp is what tells them apart
    // later. It has to be set before the store can answer.
    InApp::GetInstance()->MakePayment(Definition(61));
    EXPECT_EQ(seen, 61);
    EXPECT_EQ(mpRecord->mvPayments, std::vector<std::string>({"shared_bundle"}));
}

TEST_F(InAppFront, PaymentResultsByShopID) {
    struct Case {
        int buy;                  // the product bought, -1 none
        std::string shopID;       // what the store reports
        std::string transaction;  // delivered twice when `twice`
        bool twice;
        int runes;  // the runes after
        std::pair<int, int> confirmation;
        const char* why;
    };
    // Traced for the first case: 61 brings 70 runes, so 100 + 70 = 170; picking 60, the first
    // entry with this shop id, would give 107. In the last case a second grant would give 120
    // instead of 110.
    const Case cases[] = {
        {61, "shared_bundle", "T-1", false, 170, kConfirmOk, "the bundle recorded is granted, not the first of its id"},
        {-1, "no_such_product", "T-2", false, 100, kConfirmFailed, "a shop id not among the current products"},
        {1, "sr2_runes_small", "T-3", true, 110, kConfirmOk, "a transaction id repeated is paid once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The profile lives on through the loop, so the runes are set back here. Transactions
        // granted earlier stay remembered as well, which is why each case has an id of its own.
        mpProfile->Runes = 100;
        MakeReady();
        if (c.buy != -1) InApp::InitializeInApps(true, Definition(c.buy));
        mpStore->DeliverPayment(c.shopID, true, false, c.transaction);
        if (c.twice) mpStore->DeliverPayment(c.shopID, true, false, c.transaction);
        EXPECT_EQ(Runes(), c.runes);
        const Seen seen = mpEvents->Take();
        ASSERT_FALSE(seen.empty());
        // Only the last event is compared, because a purchase reports the ready state before its
        // confirmation.
        EXPECT_EQ(seen.back(), c.confirmation);
        // The next case starts with a new front and a new store; MakeReady then initialises them
        // again.
        InApp::Cleanup();
        InstallTestStore();
    }
}

TEST_F(InAppFront, ProductDetailsReachEveryDefinitionOfTheShopID) {
    MakeReady();
    // The store knows shop ids only, so one report has to reach both entries sold under this id.
    mpStore->DeliverProductDetails("shared_bundle", "2,99 €", "Two bundles");
    for (int id : {60, 61}) {
        EXPECT_EQ(Definition(id)->msParam2, "2,99 €") << id;
        EXPECT_EQ(Definition(id)->msStoreDetail, "Two bundles") << id;
    }
    // An entry with a different shop id keeps its price.
    EXPECT_EQ(Definition(1)->msParam2, "0.99 $");
}

TEST_F(InAppFront, ResultsFromTheStoresOwnThreadRunOnTheMainThreadInTheNextFrame) {
    InApp::InitializeInApps(true, Definition(1));
    mpEvents->Take();
    // The result arrives on another thread and is merely queued; the checks up to step() show that
    // nothing has run yet.
    ASSERT_TRUE(mpStore->DeliverProductsFromThread(true));
    EXPECT_TRUE(mpEvents->Take().empty()) << "nothing before the frame";
    EXPECT_TRUE(mpRecord->mvPayments.empty());
    mHarness->step();
    EXPECT_EQ(mpEvents->Take(), Seen({kStateReady, kTabRefresh}));
    EXPECT_EQ(mpRecord->mvPayments, std::vector<std::string>({"sr2_runes_small"}));

    // The same rule holds for a payment: the 10 runes are granted in the frame after it, not on
    // the store's thread.
    mpStore->DeliverPaymentFromThread("sr2_runes_small", true, false, "T-9");
    EXPECT_EQ(Runes(), 100);
    EXPECT_TRUE(mpEvents->Take().empty());
    mHarness->step();
    EXPECT_EQ(Runes(), 110);
    EXPECT_EQ(mpEvents->Take(), Seen({kConfirmOk}));
    EXPECT_TRUE(mpEvents->mbAllOnMain);
    // The transaction id is remembered in the profile, which is what keeps a repeated delivery
    // from being paid again.
    EXPECT_TRUE(mpProfile->WasInAppTransactionGranted("T-9"));
}

TEST_F(InAppFront, TheDesktopStoreFailsPurchasesAndRestores) {
    InApp::SetPlatformStore(new InAppImplementationDesktop());
    InApp::InitializeInApps(true, Definition(1));
    // The desktop store answers within the call, so the whole failed run, from connecting to the
    // last tab refresh, is recorded without a frame.
    EXPECT_EQ(mpEvents->Take(), Seen({kStateConnecting, kTabRefresh, kStateFailed, kConfirmFailed, kTabRefresh}));
    EXPECT_FALSE(InApp::IS_INITIALIZING);
    EXPECT_FALSE(InApp::GetInstance()->AreProductsInitialized());
    // Both stay true although the initialisation failed, so they say nothing about whether a
    // purchase will succeed.
    EXPECT_TRUE(InApp::GetInstance()->CanMakePayments());
    EXPECT_TRUE(InApp::GetInstance()->CanRestorePurchases());

    // A restore entry (such rows never come from the data): reported failed in the next frame, once
    // the grant step has marked the restore.
    InAppDefinition restore(99, kInAppModeWithoutCell, 99, {1}, 0, {}, "0", -1, "", true, false, false, false, "d", {},
                            {}, "", "", "");
    mpProfile->HandleInAppTransaction(true, false, false, &restore, "");
    // The mark has to be set before the store's answer comes, or that answer would be taken for a
    // failed purchase instead of a failed restore. The delay of one frame ensures this.
    EXPECT_TRUE(mpProfile->RestoreInProgress);
    EXPECT_TRUE(mpEvents->Take().empty());
    mHarness->step();
    EXPECT_FALSE(mpProfile->RestoreInProgress);
    EXPECT_EQ(mpEvents->Take(), Seen({kConfirmFailed}));
    EXPECT_EQ(mpEvents->msText, popupframe::Text("restore_fail"));

    // A payment asked for directly fails at once, unlike the restore, and leaves the runes alone.
    InApp::GetInstance()->MakePayment(Definition(1));
    EXPECT_EQ(mpEvents->Take(), Seen({kConfirmFailed}));
    EXPECT_EQ(mpEvents->msTitle, popupframe::Text("inapp_purchase_failed_h"));
    EXPECT_EQ(Runes(), 100);
}

TEST_F(InAppFront, CleanupReleasesTheStoreAndForgetsTheInitialisation) {
    InApp::InitializeInApps(true, nullptr);
    EXPECT_TRUE(InApp::IS_INITIALIZING);
    InApp::Cleanup();
    // Read through the shared record, as the store itself may be gone by now.
    EXPECT_TRUE(mpRecord->mbReleased);
    EXPECT_FALSE(InApp::IS_INITIALIZING);
    // The next front has this build's store again.
    EXPECT_NE(dynamic_cast<InAppImplementationDesktop*>(InApp::GetInstance()->GetPlatformStore()), nullptr);
}

TEST_F(InAppFront, AProductsReportQueuedForAFrontThatIsGoneReachesNoNewFront) {
    InApp::InitializeInApps(true, Definition(1));
    ASSERT_TRUE(mpStore->DeliverProductsFromThread(true));
    // Replaces the store, and with it the front for which the report above was queued. From here
    // on mpRecord belongs to the new store.
    InstallTestStore();
    InApp::GetInstance();  // a new front over the new store is there when the report runs
    mpEvents->Take();
    mHarness->step();
    EXPECT_TRUE(mpEvents->Take().empty());
    // No hook, no payment and no current purchase: neither the late report nor the purchase held
    // by the old front has crossed over.
    EXPECT_EQ(mpRecord->miPaymentHooks, 0);
    EXPECT_TRUE(mpRecord->mvPayments.empty());
    EXPECT_EQ(mpProfile->CurrentInApp, -1);
}

TEST_F(InAppFront, ValidationStrikesOnePictureForEachBonus) {
    // Tool 1003 is drawn as "tool_rake".
    using Names = std::vector<std::string>;
    // `pictures` and `bonusPictures` are both offered for explaining a bonus. An entry is valid
    // when each bonus finds a picture and none remains.
    struct Case {
        std::vector<BonusDesc> bonuses;
        Names pictures, bonusPictures;
        bool valid;
        const char* why;
    };
    const BonusDesc rake{1003, 2, 3};
    const BonusDesc runes{kCurrencyRunes, 20, 1};
    // The third case traced: the runes strike the rune picture and the rake strikes one
    // "tool_rake.png", so of three names one is left and the entry fails. With two rune bonuses
    // and two rune pictures each bonus takes one and nothing remains.
    const Case cases[] = {
        {{rake}, {}, {"tool_rake.png"}, true, "a tool explained by its entity's picture"},
        {{runes}, {"gui_runes_pack_01.png"}, {}, true, "a currency explained by a rune picture"},
        {{runes, rake}, {"gui_runes_pack_01.png", "tool_rake.png"}, {"tool_rake.png"}, false, "a picture left over"},
        {{runes, runes}, {"runes_a.png", "runes_b.png"}, {}, true, "each bonus strikes one name"},
        {{rake}, {"tool_rake"}, {}, false, "the name must end in .png"},
        {{runes}, {"gui_coins.png"}, {}, false, "a coins picture is no rune"},
        {{}, {}, {}, true, "nothing to explain"},
    };
    for (const Case& c : cases) {
        const InAppDefinition definition(70, kInAppModeBundlePurchase, 1, {1}, 0, c.bonuses, "1", -1, "", true, true,
                                         false, false, "d", c.pictures, c.bonusPictures, "", "", "");
        EXPECT_EQ(InApp::ValidateInAppDefinition(&definition), c.valid) << c.why;
    }
    // A null definition counts as invalid, unlike an entry with no bonuses and no pictures.
    EXPECT_FALSE(InApp::ValidateInAppDefinition(nullptr));
}

}  // namespace

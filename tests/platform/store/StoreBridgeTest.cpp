// The store bridge over our Java host layer: the products announced and priced, the payments and
// their results from the host's threads, the consumption question, the host that cannot be
// reached, and the store front on the bridge paying a purchase once per order id.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/InAppDefinition.h"
#include "engine/base/JniEnvironment.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "menus/MenuTestSupport.h"
#include "platform/store/InAppAndroid.h"
#include "profile/Profile.h"
#include "shop/InApp.h"

using engine::JniEnvironment;
using testsupport::JavaHost;

namespace {

constexpr const char* kProbe = "org/hostlayer/probe/StoreProbe";

std::unique_ptr<InAppDefinition> Offer(int id, InAppMode mode, const std::string& shopID, bool store) {
    return std::make_unique<InAppDefinition>(id, mode, 1, std::vector<int>{1}, 0, std::vector<BonusDesc>{}, "0.99 $",
                                             -1, "", true, store, false, false, "d", std::vector<std::string>{},
                                             std::vector<std::string>{}, "ios", shopID, "win");
}

std::vector<std::string> CallsStartingWith(const std::string& prefix) {
    std::vector<std::string> calls;
    for (const std::string& call : JavaHost::Calls())
        if (call.starts_with(prefix)) calls.push_back(call);
    return calls;
}

/// One payment result as the payment function heard it, with the thread it ran on.
struct Payment {
    bool succeeded;
    bool restored;
    bool reapplied;
    InAppDefinition* product;
    std::string text;
    std::string transactionId;
    std::thread::id thread;
};

// The bridge alone over a few offers of its own: two share a shop id, one is no store product.
class StoreBridgeTest : public testsupport::JavaHostTest {
protected:
    void SetUp() override {
        JavaHostTest::SetUp();
        JavaHost::SetAnswer("inapps.delay", "0");
        Add(Offer(7, kInAppModeCurrencyPack, "runes", true));
        Add(Offer(2, kInAppModeDailyBundle, "day", true));
        Add(Offer(4, kInAppModeDailyBundle, "day", true));
        Add(Offer(3, kInAppModeSecondPack, "-", false));
        Add(Offer(9, kInAppModeNonConsumable, "colours", true));
        mmProducts[5] = nullptr;
    }
    void TearDown() override {
        InAppAndroid::cleanup();
        JavaHostTest::TearDown();
    }
    void Add(std::unique_ptr<InAppDefinition> offer) {
        mmProducts[offer->GetID()] = offer.get();
        mvOwned.push_back(std::move(offer));
    }
    InAppAndroid* Bridge() { return InAppAndroid::getInstance(); }
    /// Registers the products and answers them ready, through the host.
    void Initialize() {
        Bridge()->InitializeProducts(mmProducts, [this](bool ready) { mvReady.push_back(ready); });
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        mHarness.step();
    }
    void HookPayments() {
        Bridge()->InitializePayments([this](bool succeeded, bool restored, bool reapplied, InAppDefinition* product,
                                            const std::string& text, const std::string& transactionId) {
            mvPayments.push_back(
                {succeeded, restored, reapplied, product, text, transactionId, std::this_thread::get_id()});
        });
    }

    testsupport::EngineHarness mHarness;
    std::vector<std::unique_ptr<InAppDefinition>> mvOwned;
    std::map<int, InAppDefinition*> mmProducts;
    std::vector<bool> mvReady;
    std::vector<Payment> mvPayments;
};

TEST_F(StoreBridgeTest, StoreProductsAreAnnouncedInAscendingNumberAndEveryDefinitionOfAnIdIsPriced) {
    JavaHost::SetAnswer("inapps.price.day", "2,49 EUR");
    JavaHost::SetAnswer("inapps.detail.day", "A day's bundle");
    Bridge()->InitializeProducts(mmProducts, [this](bool ready) { mvReady.push_back(ready); });
    EXPECT_EQ(CallsStartingWith("InAppsLifecycleListener."),
              (std::vector<std::string>{
                  "InAppsLifecycleListener.addShopID(day)", "InAppsLifecycleListener.addShopID(day)",
                  "InAppsLifecycleListener.addShopID(runes)", "InAppsLifecycleListener.addShopID(colours)",
                  "InAppsLifecycleListener.updateSKUInfo()"}));
    EXPECT_FALSE(Bridge()->AreProductsInitialized());
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    EXPECT_TRUE(mvReady.empty()) << "the host's answer waits for the main thread";
    mHarness.step();
    EXPECT_EQ(mvReady, std::vector<bool>{true});
    EXPECT_TRUE(Bridge()->AreProductsInitialized());
    for (int id : {2, 4}) {
        EXPECT_EQ(mmProducts[id]->msParam2, "2,49 EUR") << id;
        EXPECT_EQ(mmProducts[id]->msStoreDetail, "A day's bundle") << id;
    }
    EXPECT_EQ(mmProducts[7]->msParam2, "1,99 \u20ac") << "the demo device's price";
    EXPECT_EQ(mmProducts[3]->msParam2, "0.99 $") << "never announced, so never priced by the host";
    // An offer without the store flag is still kept and takes details reported for it.
    Bridge()->fillInProductDetails("-", "12", "runes");
    EXPECT_EQ(mmProducts[3]->msParam2, "12");
    Bridge()->fillInProductDetails("unknown", "1", "x");
    EXPECT_EQ(mmProducts[7]->msParam2, "1,99 \u20ac");
}

TEST_F(StoreBridgeTest, InitialisedProductsOnlyTakeTheNewCallback) {
    Initialize();
    std::vector<std::string> before = JavaHost::Calls();
    int oldCalls = 0;
    int newCalls = 0;
    Bridge()->InitializeProducts(mmProducts, [&](bool) { ++oldCalls; });
    Bridge()->InitializeProducts(mmProducts, [&](bool) { ++newCalls; });
    EXPECT_EQ(JavaHost::Calls(), before) << "nothing reaches the host";
    EXPECT_EQ(oldCalls + newCalls, 0);
    Bridge()->onItializeProductCallback(true);
    EXPECT_EQ(oldCalls, 0) << "the replaced callback is dropped uncalled";
    EXPECT_EQ(newCalls, 1);

    // Deinitialised, the bridge starts again from the host.
    Bridge()->DeinitializeProducts();
    EXPECT_FALSE(Bridge()->AreProductsInitialized());
    EXPECT_EQ(Bridge()->GetProductMap(), nullptr);
    EXPECT_TRUE(Bridge()->GetCurrentProducts().empty());
    EXPECT_EQ(JavaHost::Calls().back(), "InAppsLifecycleListener.deinitializeProducts()");
    JavaHost::SetAnswer("inapps.ready", "false");
    Bridge()->InitializeProducts(mmProducts, [this](bool ready) { mvReady.push_back(ready); });
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    mHarness.step();
    EXPECT_EQ(mvReady, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Bridge()->AreProductsInitialized());
}

TEST_F(StoreBridgeTest, PaymentResultsGoToTheFirstCurrentProductOfTheirIdOnTheMainThread) {
    Initialize();
    HookPayments();
    Bridge()->SetCurrentProducts({mmProducts[4], mmProducts[2], mmProducts[7]});
    struct Case {
        const char* shopID;
        InAppDefinition* product;
    };
    const Case cases[] = {{"day", mmProducts[4]}, {"runes", mmProducts[7]}, {"", nullptr}, {"nothing", nullptr}};
    for (const Case& c : cases) Bridge()->onMakePaymentCallback(true, false, true, c.shopID, "t", "o");
    ASSERT_EQ(mvPayments.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mvPayments[i].product, cases[i].product) << "\"" << cases[i].shopID << "\"";
        EXPECT_TRUE(mvPayments[i].succeeded && !mvPayments[i].restored && mvPayments[i].reapplied);
    }

    // Through the host: a purchase answered from a Java thread, then a restore.
    mvPayments.clear();
    JavaHost::SetAnswer("inapps.payment", "bought");
    JavaHost::SetAnswer("inapps.order", "GPA.1");
    JavaHost::SetAnswer("inapps.restored", "colours,day");
    Bridge()->MakePayment(mmProducts[7]);
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    EXPECT_TRUE(mvPayments.empty()) << "not on the host's thread";
    mHarness.step();
    ASSERT_EQ(mvPayments.size(), 1u);
    // Asked apart: the host answers each request from a thread of its own, in no fixed order.
    Bridge()->RestorePurchases();
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    mHarness.step();
    ASSERT_EQ(mvPayments.size(), 3u);
    EXPECT_EQ(
        std::tie(mvPayments[0].succeeded, mvPayments[0].restored, mvPayments[0].product, mvPayments[0].transactionId),
        std::make_tuple(true, false, mmProducts[7], std::string("GPA.1")));
    EXPECT_EQ(std::tie(mvPayments[1].restored, mvPayments[1].product, mvPayments[1].transactionId),
              std::make_tuple(true, static_cast<InAppDefinition*>(nullptr), std::string("restored-colours")))
        << "not among the current products";
    EXPECT_EQ(mvPayments[2].product, mmProducts[4]);
    for (const Payment& payment : mvPayments) EXPECT_EQ(payment.thread, std::this_thread::get_id());
    EXPECT_EQ(CallsStartingWith("InAppsLifecycleListener.makePayment"),
              std::vector<std::string>{"InAppsLifecycleListener.makePayment(runes)"});
    // The host consumed what the game called consumable: the non-consumable is kept.
    EXPECT_EQ(
        CallsStartingWith("InAppsLifecycleListener.consume"),
        (std::vector<std::string>{"InAppsLifecycleListener.consume(runes)", "InAppsLifecycleListener.consume(day)"}));
    EXPECT_EQ(CallsStartingWith("InAppsLifecycleListener.keep"),
              std::vector<std::string>{"InAppsLifecycleListener.keep(colours)"});
}

TEST_F(StoreBridgeTest, ConsumptionIsAnsweredFromTheCurrentProductsElseTheRegisteredOnes) {
    struct Case {
        const char* why;
        std::optional<std::vector<int>> current;  // unset: before any registration
        const char* shopID;
        bool consumable;
    };
    const Case cases[] = {
        {"nothing known", std::nullopt, "colours", true},
        {"a current non-consumable", std::vector<int>{9}, "colours", false},
        {"a current currency pack", std::vector<int>{7, 9}, "runes", true},
        {"a current daily bundle", std::vector<int>{2}, "day", true},
        {"an unknown id", std::vector<int>{9}, "unknown", true},
        {"no current products: the registered non-consumable", std::vector<int>{}, "colours", false},
        {"not among the current products: the registered one", std::vector<int>{7}, "colours", false},
    };
    for (const Case& c : cases) {
        InAppAndroid::cleanup();
        if (c.current) {
            Initialize();
            std::vector<InAppDefinition*> current;
            for (int id : *c.current) current.push_back(mmProducts[id]);
            Bridge()->SetCurrentProducts(current);
        }
        EXPECT_EQ(InAppAndroid::isInAppConsumable(c.shopID), c.consumable) << c.why;
    }
    // Deinitialised, nothing is known again.
    Bridge()->DeinitializeProducts();
    EXPECT_TRUE(InAppAndroid::isInAppConsumable("colours"));
}

TEST_F(StoreBridgeTest, AnswersBeforeTheStoreFrontMakeTheBridgeAndOnlySetTheFlag) {
    ASSERT_TRUE(InAppAndroid::BindNatives());
    ASSERT_EQ(InAppAndroid::findInstance(), nullptr);
    ASSERT_TRUE(
        JniEnvironment::CallStaticVoidMethod(kProbe, "answerEarly", "(Ljava/lang/String;)V", {std::string("colours")}));
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "asked", "()I", -1), 1);
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "finishAsking", "()I", -1), 1) << "consumable: nothing known";
    EXPECT_EQ(InAppAndroid::findInstance(), nullptr) << "made on the main thread";
    mHarness.step();
    InAppAndroid* bridge = InAppAndroid::findInstance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->AreProductsInitialized());
    EXPECT_FALSE(bridge->ArePaymentsInitialized());
    EXPECT_EQ(bridge->GetProductMap(), nullptr);
    EXPECT_EQ(mmProducts[9]->msParam2, "0.99 $");
}

TEST_F(StoreBridgeTest, AHostThatCannotBeReachedAnswersAtOnce) {
    JavaHost::SetAnswer("missing.InAppsLifecycleListener", "true");
    HookPayments();
    Bridge()->InitializeProducts(mmProducts, [this](bool ready) { mvReady.push_back(ready); });
    EXPECT_EQ(mvReady, std::vector<bool>{false});
    EXPECT_EQ(Bridge()->GetProductMap(), nullptr);
    Bridge()->MakePayment(mmProducts[7]);
    ASSERT_EQ(mvPayments.size(), 1u);
    EXPECT_EQ(
        std::tie(mvPayments[0].succeeded, mvPayments[0].restored, mvPayments[0].reapplied, mvPayments[0].product,
                 mvPayments[0].text, mvPayments[0].transactionId),
        std::make_tuple(false, false, false, static_cast<InAppDefinition*>(nullptr), std::string(), std::string()));
    Bridge()->RestorePurchases();
    Bridge()->DeinitializeProducts();
    EXPECT_EQ(mvPayments.size(), 1u);
    EXPECT_TRUE(Bridge()->CanMakePayments());
    EXPECT_TRUE(Bridge()->CanRestorePurchases());

    // Without a VM at all the same holds.
    JavaHost::Detach();
    mvReady.clear();
    Bridge()->InitializeProducts(mmProducts, [this](bool ready) { mvReady.push_back(ready); });
    Bridge()->MakePayment(mmProducts[7]);
    EXPECT_EQ(mvReady, std::vector<bool>{false});
    EXPECT_EQ(mvPayments.size(), 2u);
    ASSERT_TRUE(JavaHost::Attach());
}

// The host asks on its own thread while the main thread keeps changing the lists the answer reads
// (the address sanitizer's build shows a race as a fault).
TEST_F(StoreBridgeTest, ConsumptionIsAskedOnTheHostsThreadWhileTheMainThreadChangesTheLists) {
    Initialize();
    constexpr int kTimes = 4000;
    ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kProbe, "startAsking", "(Ljava/lang/String;I)V",
                                                     {std::string("colours"), int32_t{kTimes}}));
    for (int i = 0; i < 2000; ++i) {
        if (i % 2)
            Bridge()->SetCurrentProducts({mmProducts[9], mmProducts[7]});
        else
            Bridge()->SetCurrentProducts({});
        if (i % 500 == 0) Bridge()->InitializeProducts(mmProducts, nullptr);
    }
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "finishAsking", "()I", -1), 0)
        << "the non-consumable is never consumed, whichever list the host saw";
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "asked", "()I", -1), kTimes);
}

// The store front on the bridge, over the sample world's offers and a player.
class StoreFrontOnTheBridge : public menutest::MenuTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(JavaHost::Attach());
        JavaHost::SetAnswer("inapps.delay", "0");
        mpProfile = LoadPlayer(3, "Riverhold");
        Config::GetInstance()->UnlockInAppsForVillageID(1);
        mpProfile->Runes = 100;
    }
    void TearDown() override {
        InApp::Cleanup();
        JavaHost::Detach();
        EXPECT_TRUE(JavaHost::Warnings().empty()) << "the VM warned: " << JavaHost::Warnings().front();
    }
    InAppDefinition* Definition(int id) const { return Config::GetInstance()->GetAllInAppDefinitions().at(id); }
    int Runes() const { return mpProfile->GetCurrencyValue(kCurrencyRunes); }
    /// Buys the small rune pack through the host, the host answering as `payment` says.
    void Buy(const char* payment) {
        JavaHost::SetAnswer("inapps.payment", payment);
        InApp::InitializeInApps(true, Definition(1));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(JavaHost::AwaitAnswers());
            mHarness->step();
        }
    }

    Profile* mpProfile = nullptr;
};

TEST_F(StoreFrontOnTheBridge, WithAJavaVMTheFrontBuysThroughTheBridge) {
    ASSERT_NE(dynamic_cast<InAppAndroid*>(InApp::GetInstance()->GetPlatformStore()), nullptr);
    Buy("refused");
    EXPECT_EQ(Runes(), 100) << "the demo device spends nothing";
    EXPECT_EQ(CallsStartingWith("InAppsLifecycleListener.makePayment"),
              std::vector<std::string>{"InAppsLifecycleListener.makePayment(sr2_runes_small)"});
    EXPECT_EQ(Definition(1)->msParam2, "1,99 \u20ac") << "priced by the host";
    InApp::Cleanup();
    EXPECT_EQ(InAppAndroid::findInstance(), nullptr) << "the front took the bridge with it";
}

TEST_F(StoreFrontOnTheBridge, OnePurchaseReportedTwiceIsPaidOncePerOrderId) {
    struct Case {
        const char* payment;
        int runes;
        size_t warnings;  // lines naming a missing transaction id
    };
    for (const Case& c : {Case{"bought", 110, 0}, Case{"bought-twice", 110, 0}, Case{"bought-without-order", 110, 1}}) {
        SCOPED_TRACE(c.payment);
        mpProfile->Runes = 100;
        testsupport::LogCapture log;
        Buy(c.payment);
        EXPECT_EQ(Runes(), c.runes);
        EXPECT_EQ(log.count("without a transaction id"), c.warnings) << log.all();
        InApp::Cleanup();
    }
    // Without an order id each report pays: the profile cannot tell them apart.
    mpProfile->Runes = 100;
    JavaHost::SetAnswer("inapps.payment", "bought-without-order");
    Buy("bought-without-order");
    InApp::GetInstance()->MakePayment(Definition(1));
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    mHarness->step();
    EXPECT_EQ(Runes(), 120);
}

// A store keeping its record (the host's writable folder): order ids go on across runs, and at its
// next start it reports each purchase of the earlier run once more, a consumable as bought (paid
// already: refused by its order id), a non-consumable as restored.
TEST_F(StoreFrontOnTheBridge, AnEarlierRunsPurchasesAreReportedOnceMoreAndPaidOnce) {
    testsupport::TempDir record;
    const auto startRun = [&] {
        // The reset drops answers still on their way: the player's load asked the store for its
        // products, and on a busy machine that answer may not have come yet.
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        mHarness->step();
        ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod("org/hostlayer/HostRecord", "reset", "()V", {}));
        JavaHost::SetAnswer("inapps.delay", "0");
        JavaHost::SetAnswer("inapps.root", record.path());
        JavaHost::SetAnswer("inapps.payment", "bought");
    };
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(JavaHost::AwaitAnswers());
            mHarness->step();
        }
    };
    startRun();
    Buy("bought");
    InApp::GetInstance()->MakePayment(Definition(10));
    settle();
    EXPECT_EQ(Runes(), 110);
    const auto& owned = mpProfile->PurchasedNonConsumableIAPs;
    EXPECT_NE(std::find(owned.begin(), owned.end(), 10), owned.end());
    InApp::Cleanup();

    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        startRun();
        testsupport::LogCapture log;
        InApp::InitializeInApps(true, nullptr);
        settle();
        const std::vector<std::string> again = CallsStartingWith("InAppsLifecycleListener.reportAgain");
        if (run == 2) {
            EXPECT_EQ(again, (std::vector<std::string>{"InAppsLifecycleListener.reportAgain(order-1, sr2_runes_small)",
                                                       "InAppsLifecycleListener.reportAgain(order-2, sr2_colours_2)"}));
            EXPECT_TRUE(log.contains("In-app transaction order-1 for in-app 1 was already granted; refused"))
                << log.all();
        } else {
            EXPECT_TRUE(again.empty()) << "once only";
        }
        EXPECT_EQ(Runes(), 110);
        InApp::Cleanup();
    }
    // A new purchase numbers on.
    startRun();
    JavaHost::SetAnswer("inapps.restored", "");
    Buy("bought");
    EXPECT_EQ(Runes(), 120);
    EXPECT_TRUE(mpProfile->WasInAppTransactionGranted("order-3"));
}

}  // namespace

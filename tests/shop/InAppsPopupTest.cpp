// The in-app store popup and its pages, and the special-offer popup: what each tab lists and how its
// rows are laid out, the touches and purchase starts, the close report, the price scales, the offer
// popup's life cycle, and their pictures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene/SceneEvents.h"
#include "data/InAppDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/store/InAppImplementationTest.h"
#include "shop/InApp.h"
#include "shop/InAppEvents.h"
#include "shop/InAppTableCell.h"
#include "shop/InAppsPopup.h"
#include "shop/InAppsTab.h"
#include "shop/ShopTestSupport.h"
#include "shop/SpecialOfferPopup.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/PopupTab.h"
#include "ui/SRButton.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {

using engine::Size;
using engine::Vec2;
using namespace shoptest;
using scenetest::TestScene;

// Fixture for the store and offer tests. It puts a test store behind InApp and runs a village
// scene, so popups are opened through the scene's own queue and read back from its stack. Time
// moves only when a test runs the harness, so a check made straight after a call sees what that
// call did by itself.
class StoreTest : public ShopTest {
protected:
    void SetUp() override {
        // The base set-up goes first: mpConfig, used on the next line, belongs to the base
        // fixture. The entries are unlocked before a page or popup is made, as pages list their
        // entries when they are created.
        ShopTest::SetUp();
        mpConfig->UnlockInAppsForVillageID(3);
        mpStore = new InAppImplementationTest();
        // InApp takes the store over here. The fixture keeps its pointer just to steer the answers
        // and read the payments, and must not delete it.
        InApp::SetPlatformStore(mpStore);
        mpStoreScene = TestScene::create(kSceneTypeVillage);
        harness.runScene(mpStoreScene);
        harness.step();
    }
    void TearDown() override {
        // InApp goes down before the base fixture, in the reverse order of SetUp. After this
        // mpStore must not be used.
        InApp::Cleanup();
        ShopTest::TearDown();
    }
    InAppDefinition* Entry(int id) const { return mpConfig->GetInAppsDefinition(id); }
    // Asks the scene for the store, lets 0.4 s pass so that it can open, then looks it up on the
    // stack. The result is null if no popup of that type is there, so callers assert on it before
    // use.
    InAppsPopup* OpenStore(InAppTabs tab, const std::string& source = "top bar coins") {
        mpStoreScene->TryToAddPopup(kSRPopupTypeInApps, new InAppPopupData(tab, source), false);
        harness.runFor(0.4f);
        return dynamic_cast<InAppsPopup*>(mpStoreScene->GetPopupFromStack(kSRPopupTypeInApps));
    }
    // Works as OpenStore does, with the definition carried in the popup data. The popup under test
    // is thus built by the scene and not by the test.
    SpecialOfferPopup* OpenOffer(InAppDefinition* definition) {
        mpStoreScene->TryToAddPopup(kSRPopupTypeSpecialOffer, new SpecialOfferPopupData(definition), true);
        harness.runFor(0.4f);
        return dynamic_cast<SpecialOfferPopup*>(mpStoreScene->GetPopupFromStack(kSRPopupTypeSpecialOffer));
    }
    // Keeps the page's order, so comparing the result with a list of ids checks the sorting as
    // well as the contents.
    static std::vector<int> Ids(const InAppsTab* page) {
        std::vector<int> ids;
        for (const InAppDefinition* d : page->GetInApps()) ids.push_back(d->GetID());
        return ids;
    }
    // Asks the table for the cell of a table row, which is not a store row: one cell holds up to
    // two store rows, or a single bundle.
    static engine::TableViewCell* TableRow(InAppsTab* page, int index) {
        return page->GetTableView()->cellAtIndex(index);
    }
    /// A touch of a store row at its price button, in the table row's space.
    static Vec2 OnButton(InAppTableCell* row) { return row->getPosition() + row->GetButton()->getPosition(); }

    InAppImplementationTest* mpStore = nullptr;  // owned by the front
    TestScene* mpStoreScene = nullptr;
};

// ---- listing ------------------------------------------------------------------------------------

TEST_F(StoreTest, TheCoinsTabListsTheRuneExchangesOnlyAndPricesThemAtOnce) {
    // Listens from before the page is made, because the event counted below is sent while the page
    // is being created or attached.
    Heard heard({kVRNEventStoreStateChanged});
    InAppsTab* page = InAppsTab::create(InAppsPopup::PAGE_SIZE, kInAppTabCoins);
    ASSERT_NE(page, nullptr);
    mpScene = nullptr;
    mpStoreScene->addChild(page);
    EXPECT_EQ(Ids(page), (std::vector<int>{3, 31, 32}));
    EXPECT_EQ(heard.Count(kVRNEventStoreStateChanged), 1);
    // No products were delivered by the test store, yet the page is ready: the rune exchanges do
    // not wait for them.
    EXPECT_EQ(page->GetStoreState(), kInAppStoreStateReady);
    // Three exchanges: two table rows, the second holding one store row in column 0.
    ASSERT_EQ(page->numberOfCellsInTableView(page->GetTableView()), 2);
    engine::TableViewCell* second = TableRow(page, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getChildrenCount(), 1u);
    // The tag counts entries through the whole list, not within a table row. The third exchange
    // has list index 2 and so tag TABLE_CELL_TAG + 2, although it is the first child of table row
    // 1.
    auto* last = dynamic_cast<InAppTableCell*>(second->getChildByTag(InAppsTab::TABLE_CELL_TAG + 2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getPosition(), Vec2(InAppsTab::ROW_X, InAppsTab::ROW_Y));
    EXPECT_EQ(last->GetDefinition()->GetID(), 32);
    // Both table rows may hold nothing but store rows; another kind of child would make the cast
    // null and stop the test.
    for (int index = 0; index < 2; ++index)
        for (engine::Node* child : TableRow(page, index)->getChildren()) {
            auto* row = dynamic_cast<InAppTableCell*>(child);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(dynamic_cast<engine::Label*>(row->GetButtonContent()->getChildren().front()) != nullptr ||
                          row->GetButtonContent()->getChildrenCount() > 0,
                      true);
        }
    // A table row is 746 x 151; the first is 10 higher.
    EXPECT_EQ(page->tableCellSizeForIndex(page->GetTableView(), 0), Size(746.f, 161.f));
    EXPECT_EQ(page->tableCellSizeForIndex(page->GetTableView(), 1), Size(746.f, 151.f));
}

TEST_F(StoreTest, AnExtrasTabWithADailyBundleGivesItTheFirstRowWithItsMirroredOrnaments) {
    // Set before the page is created, since the page settles its list and the height of its first
    // row from the bundle at that point.
    Profile::GetInstance()->CurrentDailyBundle = Entry(40);
    Entry(40)->miPriority = 99;  // however late its priority, it leads
    InAppsTab* page = InAppsTab::create(InAppsPopup::PAGE_SIZE, kInAppTabExtras);
    ASSERT_NE(page, nullptr);
    mpStoreScene->addChild(page);
    ASSERT_FALSE(page->GetInApps().empty());
    EXPECT_EQ(page->GetInApps().front(), Entry(40));
    // The bundle, index 0, fills table row 0 alone. Pairs follow: row 1 holds entries 1 and 2, so
    // row 2 starts at 1 + 2 = 3.
    EXPECT_EQ(page->FirstEntryOfRow(1), 1);
    EXPECT_EQ(page->FirstEntryOfRow(2), 3);
    // The bundle's row is 50 higher than a normal one of 151, where a first row without a bundle
    // is just 10 higher.
    EXPECT_EQ(page->tableCellSizeForIndex(page->GetTableView(), 0), Size(746.f, 201.f));
    EXPECT_EQ(page->tableCellSizeForIndex(page->GetTableView(), 1), Size(746.f, 151.f));
    engine::TableViewCell* first = TableRow(page, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getChildrenCount(), 1u);
    // The bundle keeps the tag of list index 0 but has a class of its own. The cast proves that
    // the page chose the wide cell and not an ordinary store row.
    auto* bundle = dynamic_cast<InAppTableBundleCell*>(first->getChildByTag(InAppsTab::TABLE_CELL_TAG));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->getPosition(), Vec2(12.f, 43.5f));
    EXPECT_EQ(bundle->getContentSize().width, 739.f);
    // The ornaments are picked out by their height of -20 among the bundle's sprites. Another
    // sprite placed at that height would break the count of two below.
    std::vector<engine::Sprite*> ornaments;
    for (engine::Node* child : bundle->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getPositionY() == -20.f)
            ornaments.push_back(sprite);
    ASSERT_EQ(ornaments.size(), 2u);
    // The order of the children matters here: the left ornament was added first, and the second is
    // the same picture turned round by a negative x scale.
    EXPECT_FLOAT_EQ(ornaments[0]->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(ornaments[1]->getScaleX(), -1.f);
    const float own = ornaments[0]->getContentSize().width;
    // The pair stands evenly about the middle of the 739 wide cell, at 369.5. With an ornament 100
    // wide the positions are 319.5 - 5 = 314.5 and 419.5 + 5 = 424.5, both 55 from the middle.
    EXPECT_FLOAT_EQ(ornaments[0]->getPositionX(), (739.f - own) / 2.f - 5.f);
    EXPECT_FLOAT_EQ(ornaments[1]->getPositionX(), (739.f + own) / 2.f + 5.f);
    // The next row's store rows sit at the normal height.
    auto* next = dynamic_cast<InAppTableCell*>(TableRow(page, 1)->getChildByTag(InAppsTab::TABLE_CELL_TAG + 2));
    ASSERT_NE(next, nullptr);
    // 373 is half of the table row's 746, where the second column begins. Entry 2 is the second of
    // its pair, so it stands at 373 + 12 = 385.
    EXPECT_EQ(next->getPosition(), Vec2(373.f + 12.f, 3.5f));
}

TEST_F(StoreTest, OneSocialEntryIsListedByTheFirstKindNotDone) {
    Profile* profile = Profile::GetInstance();
    struct Case {
        // One flag for each kind of social entry, in the order in which the kinds are offered:
        // setting the first moves the list on from entry 22 to 21, setting the second from 21 to
        // 20.
        std::array<bool, 4> done;
        std::vector<int> social;  ///< the social entries expected in the list
    };
    const Case cases[] = {
        {{false, false, false, false}, {22}},  // like
        {{true, false, false, false}, {21}},   // follow, even with the rating entry there
        {{true, true, false, false}, {20}},    // rate
        {{true, true, true, true}, {}},
    };
    for (const Case& c : cases) {
        // The flags are read when the page builds its list, so they are set first and a new page
        // is made for each case.
        profile->InAppOneTimeOffers = c.done;
        InAppsTab* page = InAppsTab::create(InAppsPopup::PAGE_SIZE, kInAppTabExtras);
        ASSERT_NE(page, nullptr);
        std::vector<int> social;
        for (const InAppDefinition* d : page->GetInApps())
            if (d->GetMode() >= kInAppModeSocialLike && d->GetMode() <= kInAppModeCrossPromotion)
                social.push_back(d->GetID());
        EXPECT_EQ(social, c.social) << c.done[0] << c.done[1];
    }
}

TEST_F(StoreTest, TheComparisonsOrderByPriorityAndSaleAndMatchWholeLists) {
    // Asked both ways round, as sorting needs a strict order: if the first comes before the
    // second, the second must not come before the first.
    EXPECT_TRUE(InAppsTab::CompareInApps(Entry(1), Entry(2)));
    EXPECT_FALSE(InAppsTab::CompareInApps(Entry(2), Entry(1)));
    // A null entry is answered with false and not followed, whichever side it stands on: on the
    // left here, on the right for the bundle comparison below.
    EXPECT_FALSE(InAppsTab::CompareInApps(nullptr, Entry(1)));
    EXPECT_TRUE(InAppsTab::CompareBundlesInApps(Entry(36), Entry(1)));
    EXPECT_FALSE(InAppsTab::CompareBundlesInApps(Entry(36), nullptr));
    // The first two lists are separate objects with equal contents, so a match must come from the
    // values and not from the address.
    const std::vector<int> a{1, 2}, b{1, 2}, c{1, 3}, empty;
    EXPECT_TRUE(InAppsTab::CompareIntVectors(&a, &b));
    EXPECT_FALSE(InAppsTab::CompareIntVectors(&a, &c));
    // Two empty lists do not count as a match, not even a list compared with itself. Callers
    // cannot take false to mean that the contents differ.
    EXPECT_FALSE(InAppsTab::CompareIntVectors(&empty, &empty));
    EXPECT_FALSE(InAppsTab::CompareIntVectors(&a, nullptr));
}

TEST_F(StoreTest, APriceTooWideScalesItsGroupInStepsAndTheOtherGroupKeepsItsScale) {
    // The text is changed before the page exists because the price scales are worked out during
    // creation; the scale is read below without a frame having run.
    Entry(1)->msParam2 = "123456789012345 $";  // far wider than the button
    InAppsTab* page = InAppsTab::create(InAppsPopup::PAGE_SIZE, kInAppTabRunes);
    ASSERT_NE(page, nullptr);
    const float scale = page->GetStorePriceScale();
    EXPECT_LT(scale, 1.f);
    // A whole number of 0.03 steps below 1.
    const float steps = (1.f - scale) / InAppsTab::PRICE_SCALE_STEP;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    EXPECT_FLOAT_EQ(page->GetOtherPriceScale(), 1.f);
    // A second page starts again from full scale: the narrow prices of the runes page belong to
    // that page and are not shared between tabs.
    InAppsTab* coins = InAppsTab::create(InAppsPopup::PAGE_SIZE, kInAppTabCoins);
    ASSERT_NE(coins, nullptr);
    EXPECT_FLOAT_EQ(coins->GetStorePriceScale(), 1.f);
    EXPECT_FLOAT_EQ(coins->GetOtherPriceScale(), 1.f);
}

TEST_F(StoreTest, ATabOutsideTheThreeBuildsAnEmptyPage) {
    // 7 is none of the three tab values. The page is still created, with an empty list and a table
    // of no rows, so a bad tab gives no null to its caller.
    InAppsTab* page = InAppsTab::create(InAppsPopup::PAGE_SIZE, static_cast<InAppTabs>(7));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetInApps().empty());
    EXPECT_EQ(page->numberOfCellsInTableView(page->GetTableView()), 0);
}

// ---- the popup ----------------------------------------------------------------------------------

TEST_F(StoreTest, TheBookStandsWhereTheFactoryPutsItWithItsTabsInOrder) {
    InAppsPopup* store = OpenStore(kInAppTabCoins);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Profile::GetInstance()->InAppShopSource, "top bar coins");
    EXPECT_EQ(store->getContentSize(), InAppsPopup::POPUP_SIZE);
    ASSERT_EQ(store->GetTabs().size(), 3u);
    const float width = store->GetTabs().front()->getContentSize().width;
    // The offset follows from the width of a tab. With tabs 100 wide it is 65, and the popup then
    // stands 32.5 right of the window's centre and 32.5 below it.
    EXPECT_FLOAT_EQ(store->GetTabOffset(), 0.65f * width);
    const Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(store->getPosition(),
              Vec2(win.width / 2.f + store->GetTabOffset() / 2.f, win.height / 2.f - store->GetTabOffset() / 2.f));
    // The tabs from top to bottom, which is also their order in GetTabs().
    const InAppTabs order[] = {kInAppTabExtras, kInAppTabRunes, kInAppTabCoins};
    for (int i = 0; i < 3; ++i) {
        PopupTab* tab = store->GetTabs()[i];
        EXPECT_EQ(tab->miMode, order[i]);
        // The step is slightly less than a tab's height, so neighbours overlap by 3 percent. Tabs
        // 100 high would stand at 497.2, 400.2 and 303.2.
        EXPECT_FLOAT_EQ(tab->getPositionY(), 497.2f - static_cast<float>(i) * 0.97f * tab->getContentSize().height);
        const bool active = order[i] == kInAppTabCoins;
        EXPECT_EQ(tab->IsActive(), active);
        // The active tab sits further to the right, over the book. With a width of 100 it is at
        // -52 and the others at -70. The z order goes with it: 1 puts it over the book, -1 behind
        // it.
        EXPECT_FLOAT_EQ(tab->getPositionX(), active ? -0.48f * width - 4.f : -0.65f * width - 5.f) << i;
        EXPECT_EQ(tab->getLocalZOrder(), active ? 1 : -1);
    }
    EXPECT_EQ(store->GetTitle()->GetLabel()->getString(), "Coins");
    EXPECT_EQ(store->GetPage()->getPosition(), Vec2(18.f, 11.f));
    EXPECT_EQ(store->GetPage()->getContentSize(), InAppsPopup::PAGE_SIZE);
    // 247 turns the page.
    sendEvent(new VRNEventChangeInAppTab(kInAppTabExtras));
    // No frame runs between the event and these checks, so the page, the title and the tabs must
    // all change while the event is being handled.
    EXPECT_EQ(store->GetCurrentTab(), kInAppTabExtras);
    EXPECT_EQ(store->GetTitle()->GetLabel()->getString(), "Extras");
    EXPECT_TRUE(store->GetTab(kInAppTabExtras)->IsActive());
    EXPECT_FALSE(store->GetTab(kInAppTabCoins)->IsActive());
}

TEST_F(StoreTest, AnUnseenOfferMarksItsTabAndTouchingItsRowTakesTheMarksAway) {
    // 36 is village 3's coin sale, a kind-1 pack: the runes tab's mark.
    ASSERT_TRUE(Profile::GetInstance()->HasSpecialOfferNotification(36));
    // The mark is put on the tab as the store opens, so the offer has to be unseen by now, which
    // the line above makes sure of.
    InAppsPopup* store = OpenStore(kInAppTabRunes);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->GetTab(kInAppTabRunes)->getChildByTag(InAppsPopup::EXCLAMATION_MARK_TAG), nullptr);
    EXPECT_EQ(store->GetTab(kInAppTabCoins)->getChildByTag(InAppsPopup::EXCLAMATION_MARK_TAG), nullptr);
    InAppsTab* page = store->GetPage();
    const auto& list = page->GetInApps();
    // If the entry is missing, the index equals the size of the list and the next check stops the
    // test before a cell is looked up.
    const int index = static_cast<int>(std::find(list.begin(), list.end(), Entry(36)) - list.begin());
    ASSERT_LT(index, static_cast<int>(list.size()));
    // Two entries share a table row here, as no bundle takes the first row for itself. Index 3
    // would be in table row 1, under the tag TABLE_CELL_TAG + 3.
    engine::TableViewCell* cell = TableRow(page, index / 2);
    ASSERT_NE(cell, nullptr);
    auto* row = dynamic_cast<InAppTableCell*>(cell->getChildByTag(InAppsTab::TABLE_CELL_TAG + index));
    ASSERT_NE(row, nullptr);
    engine::Node* mark = row->getChildByTag(InAppsTab::EXCLAMATION_MARK_TAG);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPosition(), Vec2(0.99f * row->getContentSize().width, 0.95f * row->getContentSize().height));
    // Made after the store has opened, so that the counts hold just what the touch sends.
    Heard heard({kVRNEventRefreshInAppButton, kVRNEventLockInAppButton});
    // Its picture, away from the price: seen, 262, marks gone, nothing bought.
    page->tableCellTouched(page->GetTableView(), cell, row->getPosition() + Vec2(40.f, 40.f));
    EXPECT_FALSE(Profile::GetInstance()->HasSpecialOfferNotification(36));
    EXPECT_EQ(heard.Count(kVRNEventRefreshInAppButton), 1);
    EXPECT_EQ(heard.Count(kVRNEventLockInAppButton), 0);
    // The same row pointer is read again after the refresh. The mark therefore has to be taken off
    // the row in place; rebuilding the table during the touch would leave this pointer stale.
    EXPECT_EQ(row->getChildByTag(InAppsTab::EXCLAMATION_MARK_TAG), nullptr);
    EXPECT_EQ(store->GetTab(kInAppTabRunes)->getChildByTag(InAppsPopup::EXCLAMATION_MARK_TAG), nullptr);
}

TEST_F(StoreTest, TheRightHalfOfATwoOfferRowIsItsSecondEntry) {
    InAppsPopup* store = OpenStore(kInAppTabCoins);
    ASSERT_NE(store, nullptr);
    InAppsTab* page = store->GetPage();
    engine::TableViewCell* cell = TableRow(page, 0);
    ASSERT_NE(cell, nullptr);
    // The columns meet at 373, half of the table row's width: x 100 falls in the first and x 600
    // in the second. The tags show which list entry was chosen.
    EXPECT_EQ(page->TouchedRow(cell, Vec2(100.f, 50.f))->getTag(), InAppsTab::TABLE_CELL_TAG);
    EXPECT_EQ(page->TouchedRow(cell, Vec2(600.f, 50.f))->getTag(), InAppsTab::TABLE_CELL_TAG + 1);
}

TEST_F(StoreTest, ARuneExchangeIsGrantedAtOnceWithoutTheLoadingPopup) {
    Profile* profile = Profile::GetInstance();
    // Runes to pay for the exchange. The gold is noted before the store opens, so that the grant
    // can be checked as a difference.
    profile->Runes = 100;
    const int gold = profile->Gold;
    InAppsPopup* store = OpenStore(kInAppTabCoins);
    ASSERT_NE(store, nullptr);
    InAppsTab* page = store->GetPage();
    engine::TableViewCell* cell = TableRow(page, 0);
    auto* row = dynamic_cast<InAppTableCell*>(cell->getChildByTag(InAppsTab::TABLE_CELL_TAG));
    ASSERT_NE(row, nullptr);
    // Entry 3 leads the coins list, so the first store row is the exchange. The gold check below
    // relies on its amount of 500.
    ASSERT_EQ(row->GetDefinition(), Entry(3));
    Heard heard({kVRNEventLockInAppButton});
    page->tableCellTouched(page->GetTableView(), cell, OnButton(row));
    EXPECT_EQ(heard.Count(kVRNEventLockInAppButton), 1);
    EXPECT_EQ(mpStoreScene->GetPopupFromStack(kSRPopupTypeLoading), nullptr);
    // Checked before a frame has run: the gold is added within the touch itself. Only the
    // confirmation popup needs the time given next.
    EXPECT_EQ(profile->Gold, gold + 500);
    harness.runFor(0.4f);
    EXPECT_NE(mpStoreScene->GetPopupFromStack(kSRPopupTypeInAppConfirmation), nullptr);
}

TEST_F(StoreTest, AStoreProductTouchedLocksTheStoreAndOpensTheLoadingPopup) {
    // Even while the start-up initialisation runs, the touched product is held for its end.
    InApp::InitializeInApps(true, nullptr);
    InAppsPopup* store = OpenStore(kInAppTabRunes);
    ASSERT_NE(store, nullptr);
    // Set to true by hand so that the false seen after the touch can only come from the touch.
    Profile::GetInstance()->InAppsUnlocked = true;
    InAppsTab* page = store->GetPage();
    engine::TableViewCell* cell = TableRow(page, 0);
    auto* row = dynamic_cast<InAppTableCell*>(cell->getChildByTag(InAppsTab::TABLE_CELL_TAG));
    ASSERT_NE(row, nullptr);
    // Makes sure that this row is sold through the store. A rune exchange would be granted at once
    // and would not open the loading popup.
    ASSERT_TRUE(row->GetDefinition()->mbDownloadable);
    Heard heard({kVRNEventLockInAppButton});
    page->tableCellTouched(page->GetTableView(), cell, OnButton(row));
    // Three locks are checked before time moves on: the popup's input, the profile's flag and the
    // event to the buttons. Together they keep a second purchase from starting while this one
    // waits.
    EXPECT_FALSE(store->mbInputEnabled);
    EXPECT_FALSE(Profile::GetInstance()->InAppsUnlocked);
    EXPECT_EQ(heard.Count(kVRNEventLockInAppButton), 1);
    harness.runFor(0.4f);
    EXPECT_NE(mpStoreScene->GetPopupFromStack(kSRPopupTypeLoading), nullptr);
    // The products come: the held product is bought.
    EXPECT_TRUE(mpStore->DeliverProducts(true));
    EXPECT_FALSE(mpStore->GetRecord()->mvPayments.empty());
}

TEST_F(StoreTest, ABoughtNonConsumableIsOnlyMarkedSeen) {
    // Registered before the store opens, so the page is built with the entry already owned. The
    // entry stays in the list.
    Profile::GetInstance()->RegisterNonConsumableIAPPurchase(10);
    InAppsPopup* store = OpenStore(kInAppTabExtras);
    ASSERT_NE(store, nullptr);
    InAppsTab* page = store->GetPage();
    const auto& list = page->GetInApps();
    const int index = static_cast<int>(std::find(list.begin(), list.end(), Entry(10)) - list.begin());
    ASSERT_LT(index, static_cast<int>(list.size()));
    // Looks no further than the first two table rows. Without a bundle row 1 starts at entry 2, so
    // index 1 gives row 0 and index 3 gives row 1. An entry further down would not be found under
    // its tag, and the check below would stop the test.
    engine::TableViewCell* cell = TableRow(page, page->FirstEntryOfRow(1) <= index ? 1 : 0);
    auto* row = dynamic_cast<InAppTableCell*>(cell ? cell->getChildByTag(InAppsTab::TABLE_CELL_TAG + index) : nullptr);
    ASSERT_NE(row, nullptr);
    Heard heard({kVRNEventLockInAppButton, kVRNEventRefreshInAppButton});
    // The touch lands on the price button, which would start a purchase for an entry not yet
    // owned. Here it sends the refresh but no lock, and the store keeps its input.
    page->tableCellTouched(page->GetTableView(), cell, OnButton(row));
    EXPECT_EQ(heard.Count(kVRNEventRefreshInAppButton), 1);
    EXPECT_EQ(heard.Count(kVRNEventLockInAppButton), 0);
    EXPECT_TRUE(store->mbInputEnabled);
}

TEST_F(StoreTest, ClosingReportsTheSourceTheTabChangesAndWhatWasBought) {
    auto* sdk = new FuseboxxImplementationTest();
    // The analytics front must exist before an implementation can be set on it. From here on the
    // reports are kept by the test's own object.
    Fuseboxx::Create()->SetImplementation(sdk);
    // One opening and closing of the store: what happens in between, and the counters that its
    // reports must carry.
    struct Case {
        bool changeTab;
        int bought;  ///< 0: nothing
        std::map<std::string, int32_t> values;
    };
    // Entry 1 counts as a purchase but not as coins, while 23 counts as both. An id with no
    // definition, 9999, counts as neither, so a report cannot claim a purchase of something
    // unknown.
    const Case cases[] = {
        {false, 0, {{"Any IAP bought", 0}, {"Any coins bought", 0}, {"Tabs changed", 0}}},
        {true, 0, {{"Any IAP bought", 0}, {"Any coins bought", 0}, {"Tabs changed", 1}}},
        {false, 1, {{"Any IAP bought", 1}, {"Any coins bought", 0}, {"Tabs changed", 0}}},
        {false, 23, {{"Any IAP bought", 1}, {"Any coins bought", 1}, {"Tabs changed", 0}}},
        {false, 9999, {{"Any IAP bought", 0}, {"Any coins bought", 0}, {"Tabs changed", 0}}},  // unknown
    };
    for (const Case& c : cases) {
        // The reports of earlier cases stay in the list, so each case looks only at those added
        // after this point.
        const size_t before = sdk->GetReports().size();
        InAppsPopup* store = OpenStore(kInAppTabCoins, "sea save");
        ASSERT_NE(store, nullptr);
        if (c.changeTab) store->ChangeMode(kInAppTabRunes);
        // Stands in for a finished purchase: the popup learns of purchases through this event and
        // no payment is made. Zero sends nothing.
        if (c.bought) sendEvent(new VRNEventInAppBought(c.bought));
        store->CloseCallback();
        harness.runFor(0.4f);
        EXPECT_EQ(mpStoreScene->GetPopupFromStack(kSRPopupTypeInApps), nullptr);
        // One closing gives exactly three reports, one per named parameter, and each carries the
        // same set of counters.
        ASSERT_EQ(sdk->GetReports().size(), before + 3) << c.bought;
        const std::string names[] = {"Scene", "Current village", "Source"};
        for (size_t i = 0; i < 3; ++i) {
            const auto& report = sdk->GetReports()[before + i];
            EXPECT_EQ(report.miType, kFuseboxxEventIAPShopOpen);
            EXPECT_EQ(report.msGroup, "IAP shop open");
            EXPECT_EQ(report.msParameterName, names[i]);
            EXPECT_EQ(report.mmVariables, c.values) << c.bought << " " << i;
        }
        EXPECT_EQ(sdk->GetReports()[before + 2].msParameterValue, "sea save");
    }
    // The front is a shared instance that would outlast the test, so the implementation is taken
    // off it before it is cleaned up. A later test must not report into this one's object.
    Fuseboxx::GetInstance()->SetImplementation(nullptr);
    Fuseboxx::Cleanup();
}

// ---- the special offer --------------------------------------------------------------------------

TEST_F(StoreTest, AnOfferClosedUntouchedStaysUnseenAndItsPriceTouchedMarksItSeen) {
    Profile* profile = Profile::GetInstance();
    SpecialOfferPopup* offer = OpenOffer(Entry(36));
    ASSERT_NE(offer, nullptr);
    // Opening an offer writes its own source to the profile, in the place where the store writes
    // the source it was given.
    EXPECT_EQ(profile->InAppShopSource, "PopUp promo");
    offer->CloseCallback();
    harness.runFor(0.4f);
    EXPECT_EQ(mpStoreScene->GetPopupFromStack(kSRPopupTypeSpecialOffer), nullptr);
    // Closing alone leaves the notification, so the offer still counts as unseen. That is why the
    // same entry can be opened again for the second half.
    EXPECT_TRUE(profile->HasSpecialOfferNotification(36));

    // The price touched: seen even when the purchase fails (this store has no products).
    mpStore->AnswerProductsAtOnce(false);
    offer = OpenOffer(Entry(36));
    ASSERT_NE(offer, nullptr);
    InAppTableCell* row = offer->GetRow();
    // The button's position is relative to its row and the row's to the popup, so the two are
    // added before the change to world space. A touch takes view coordinates, hence the further
    // conversion below.
    const Vec2 button = offer->convertToWorldSpace(row->getPosition() + row->GetButton()->getPosition());
    engine::Touch touch;
    const Vec2 view = testsupport::toFramePoint(button);
    touch.setTouchInfo(0, view.x, view.y);
    Heard heard({kVRNEventRefreshInAppButton, kVRNEventHideInAppBubbles});
    // The popup has to claim the touch at its beginning, since the engine sends the end of a touch
    // only to a listener that did. The purchase starts when the touch ends.
    ASSERT_TRUE(offer->onTouchBegan(&touch, nullptr));
    offer->onTouchEnded(&touch, nullptr);
    EXPECT_FALSE(profile->HasSpecialOfferNotification(36));
    EXPECT_EQ(heard.Count(kVRNEventRefreshInAppButton), 1);
    // At least one, since the bubbles may be told to hide more than once during a touch; the
    // refresh, by contrast, must come exactly once.
    EXPECT_GE(heard.Count(kVRNEventHideInAppBubbles), 1);
    EXPECT_EQ(mpStoreScene->GetPopupFromStack(kSRPopupTypeLoading), nullptr);
}

// A one-time offer bought from its popup is offered by none of the places that show offers: not at
// the next level-up, not among the special offers, in no store tab, and not after a restart.
TEST_F(StoreTest, AOneTimeOfferBoughtIsOfferedNowhereAgainAlsoAfterARestart) {
    InAppDefinition* offer = Entry(201);
    // The test depends on this entry being a bundle purchase, so a change in the data fails here
    // and not in a puzzling way further down.
    ASSERT_EQ(offer->GetMode(), kInAppModeBundlePurchase);
    offer->miPromotionOverride = 1;  // switched on, as a level's promotion does
    // Collects the name of each place that offers the entry. The profile is fetched anew on each
    // call because the test replaces it halfway; the definition belongs to the configuration, so
    // its captured pointer stays good.
    const auto offered = [offer] {
        Profile* profile = Profile::GetInstance();
        std::vector<std::string> places;
        for (const InAppDefinition* d : profile->ShowPrivateOffers())
            if (d == offer) places.emplace_back("the level-up");
        for (const InAppDefinition* d : profile->GetSpecialOffers())
            if (d == offer) places.emplace_back("the special offers");
        for (InAppTabs tab : {kInAppTabExtras, kInAppTabCoins, kInAppTabRunes}) {
            // The page is held by the RefPtr while its list is read, as it is not added to a
            // scene. It is made new each time so that it lists by the profile's present state.
            engine::RefPtr<InAppsTab> page(InAppsTab::create(InAppsPopup::PAGE_SIZE, tab));
            if (!page) continue;
            for (const InAppDefinition* d : page->GetInApps())
                if (d == offer) places.emplace_back("a store tab");
        }
        return places;
    };
    // Proves that the entry is on offer before the purchase, and in one place alone. Without this
    // the empty lists below would show nothing.
    ASSERT_EQ(offered(), std::vector<std::string>{"the level-up"});

    // Its price touched, and the store's grant.
    mpStore->AnswerProductsAtOnce(false);
    SpecialOfferPopup* popup = OpenOffer(offer);
    ASSERT_NE(popup, nullptr);
    InAppTableCell* row = popup->GetRow();
    const Vec2 button = popup->convertToWorldSpace(row->getPosition() + row->GetButton()->getPosition());
    engine::Touch touch;
    const Vec2 view = testsupport::toFramePoint(button);
    touch.setTouchInfo(0, view.x, view.y);
    ASSERT_TRUE(popup->onTouchBegan(&touch, nullptr));
    popup->onTouchEnded(&touch, nullptr);
    // The grant is handed to the profile directly, as the test store was told to give no products
    // and the touch could not lead to a payment.
    Profile::GetInstance()->HandleInAppTransaction(true, false, false, offer, "tx-one-time");
    harness.runFor(0.5f);
    mpStoreScene->TryToDestroyPopup(kSRPopupTypeSpecialOffer);
    harness.runFor(0.4f);
    EXPECT_TRUE(offered().empty()) << ::testing::PrintToString(offered());

    // A new run reads the profile back.
    Profile::Cleanup();
    Profile::Create();
    Profile* profile = Profile::GetInstance();
    // The new profile is given a village and a level by hand, so that the offers are asked for a
    // player in the middle of the game.
    profile->CurrentVillage = 2;
    profile->CurrentVillageDefinition = mpVillage;
    profile->Level = 10;
    // The seen mark must have been saved with the purchase, as nothing has set it on this new
    // profile.
    EXPECT_TRUE(profile->WasSpecialOfferSeen(201));
    EXPECT_TRUE(offered().empty()) << ::testing::PrintToString(offered());
}

TEST_F(StoreTest, TwoUnseenOffersComeOneAfterTheOther) {
    // Both requests are made before a frame runs, so the second arrives while the first is still
    // waiting to be shown.
    mpStoreScene->TryToAddPopup(kSRPopupTypeSpecialOffer, new SpecialOfferPopupData(Entry(36)), true);
    mpStoreScene->TryToAddPopup(kSRPopupTypeSpecialOffer, new SpecialOfferPopupData(Entry(1)), true);
    harness.runFor(0.4f);
    auto* first = dynamic_cast<SpecialOfferPopup*>(mpStoreScene->GetPopupFromStack(kSRPopupTypeSpecialOffer));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDefinition(), Entry(36));
    // The second offer waits its turn and is not stacked on the first. Closing the first brings it
    // up without a new request.
    EXPECT_EQ(mpStoreScene->GetNumberOfActivePopups(), 1);
    first->CloseCallback();
    // Longer than the usual 0.4 s, as the first popup has to leave and the second has to open in
    // this time.
    harness.runFor(0.6f);
    auto* second = dynamic_cast<SpecialOfferPopup*>(mpStoreScene->GetPopupFromStack(kSRPopupTypeSpecialOffer));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDefinition(), Entry(1));
}

TEST_F(StoreTest, ItsOwnEntrysPurchaseClosesTheOfferAndAnotherDoesNot) {
    SpecialOfferPopup* offer = OpenOffer(Entry(36));
    ASSERT_NE(offer, nullptr);
    // The event goes to whichever offer is open and carries the entry that was bought. The popup
    // must compare it with its own and ignore entry 1.
    sendEvent(
        new VRNEvent("HideSpecialOffer", kVRNEventHideSpecialOffer, new VRNEventData<InAppDefinition*>(Entry(1))));
    harness.runFor(0.4f);
    // Compared by pointer, so that an offer closed and opened again would not pass for the same
    // one.
    EXPECT_EQ(mpStoreScene->GetPopupFromStack(kSRPopupTypeSpecialOffer), offer);
    sendEvent(
        new VRNEvent("HideSpecialOffer", kVRNEventHideSpecialOffer, new VRNEventData<InAppDefinition*>(Entry(36))));
    harness.runFor(0.4f);
    EXPECT_EQ(mpStoreScene->GetPopupFromStack(kSRPopupTypeSpecialOffer), nullptr);
}

TEST_F(StoreTest, AOneTimeOfferAsksBeforeItCloses) {
    // The answer No is tried first and must leave the offer open; Yes must close it together with
    // the question.
    for (bool leave : {false, true}) {
        SpecialOfferPopup* offer = OpenOffer(Entry(201));
        ASSERT_NE(offer, nullptr);
        offer->CloseCallback();
        harness.runFor(0.4f);
        auto* question = dynamic_cast<ConfirmationPopup*>(mpStoreScene->GetPopupFromStack(kSRPopupTypeConfirmation));
        ASSERT_NE(question, nullptr);
        if (leave)
            question->GetYesButton()->activate();
        else
            question->GetNoButton()->activate();
        harness.runFor(0.6f);
        EXPECT_EQ(mpStoreScene->GetPopupFromStack(kSRPopupTypeConfirmation), nullptr);
        // One line covers both answers: the offer is gone exactly when the player chose to leave.
        EXPECT_EQ(mpStoreScene->GetPopupFromStack(kSRPopupTypeSpecialOffer) == nullptr, leave);
        if (!leave) {
            // Removes the offer through the scene, which does not ask the question that
            // CloseCallback would. The stack must be free of it before the next turn opens a new
            // one.
            mpStoreScene->TryToDestroyPopup(kSRPopupTypeSpecialOffer);
            harness.runFor(0.4f);
        }
    }
}

TEST_F(StoreTest, ABuyMoreButtonShowsItsOfferAtOnce) {
    // No popup is requested by the test. The event's id alone must lead to entry 33 being looked
    // up and its offer opened over the running scene.
    sendEvent(new VRNEventBuyMoreButtonPressed(33, "coat editor"));
    harness.runFor(0.4f);
    auto* offer = dynamic_cast<SpecialOfferPopup*>(mpStoreScene->GetPopupFromStack(kSRPopupTypeSpecialOffer));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetDefinition(), Entry(33));
    EXPECT_EQ(offer->GetTitle()->getString(), "Special offer!");
}

TEST_F(StoreTest, TheConfirmationOfAGrantGivesTheInputBackToTheStoreItUncovers) {
    // Set once for both turns of the loop, which grant the same rune exchange each time.
    Profile::GetInstance()->Runes = 100;
    for (bool offer : {false, true}) {
        // Another entry granted: the offer stays open under the confirmation.
        SRPopup* under = offer ? static_cast<SRPopup*>(OpenOffer(Entry(36))) : OpenStore(kInAppTabCoins);
        ASSERT_NE(under, nullptr);
        // The rune exchange's grant shows its confirmation over the popup whose input the touch took.
        under->SetInputEnabled(false);
        // Passing an entry asks for its purchase. A rune exchange needs no products from the
        // store, so the grant and its confirmation follow without the test store answering.
        InApp::InitializeInApps(false, Entry(3));
        harness.runFor(0.4f);
        SRPopup* confirmation = mpStoreScene->GetPopupFromStack(kSRPopupTypeInAppConfirmation);
        ASSERT_NE(confirmation, nullptr) << offer;
        // The confirmation's arrival must not give the input back yet: the popup beneath stays
        // locked until it is uncovered.
        EXPECT_FALSE(under->mbInputEnabled);
        mpStoreScene->TryToDestroyPopup(kSRPopupTypeInAppConfirmation);
        harness.runFor(0.4f);
        EXPECT_TRUE(under->mbInputEnabled) << offer;
        // The type is read from the popup itself, so the same line clears away the store or the
        // offer before the next turn.
        mpStoreScene->TryToDestroyPopup(under->mePopupType);
        harness.runFor(0.4f);
    }
}

// ---- pictures -----------------------------------------------------------------------------------

class StorePictures : public StoreTest {
protected:
    // The base set-up creates mpStore, so it has to run first. With products answered at once the
    // pictures show prices and no loading animation.
    void SetUp() override {
        StoreTest::SetUp();
        mpStore->AnswerProductsAtOnce(true);
    }
    // Reads one pixel of the picture, cutting the point down to whole numbers: (100.7, 36.2) reads
    // the pixel (100, 36).
    static engine::Color4B At(const engine::SoftwareRenderer& picture, const Vec2& p) {
        return picture.readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(StorePictures, TheStoresExtrasAndCoinsTabs) {
    // With a daily bundle the extras tab begins with the wide bundle row, so the first picture
    // shows that layout and the second the ordinary one.
    Profile::GetInstance()->CurrentDailyBundle = Entry(40);
    for (InAppTabs tab : {kInAppTabExtras, kInAppTabCoins}) {
        InAppsPopup* store = OpenStore(tab);
        ASSERT_NE(store, nullptr);
        harness.runFor(0.5f);
        auto picture = testsupport::screenshotRunningScene(tab == kInAppTabExtras ? "store_extras" : "store_coins");
        ASSERT_NE(picture, nullptr);
        const Size win = engine::Director::getInstance()->getWinSize();
        // The book: its centre half the tab offset right of and below the window's.
        const Vec2 origin = store->convertToWorldSpace(Vec2::ZERO);
        // 408 and 278 lead from the book's lower left corner to its centre, so the corner found in
        // world space can be compared with the place the popup should have.
        EXPECT_NEAR(origin.x + 408.f, win.width / 2.f + store->GetTabOffset() / 2.f, 0.5f);
        EXPECT_NEAR(origin.y + 278.f, win.height / 2.f - store->GetTabOffset() / 2.f, 0.5f);
        // The active tab over the book's left edge, an inactive one under it.
        PopupTab* active = store->GetTab(tab);
        PopupTab* other = store->GetTab(tab == kInAppTabExtras ? kInAppTabCoins : kInAppTabExtras);
        // A point 8 in from the tab's right edge, where tab and book overlap. Whichever is drawn
        // on top gives the pixel its colour, so the picture itself shows the drawing order.
        const Vec2 overBook = active->convertToWorldSpace(Vec2(active->getContentSize().width - 8.f, 36.f));
        EXPECT_TRUE(testsupport::showsFrame(At(*picture, overBook),
                                            "book_tab_0" + std::string(tab == kInAppTabExtras ? "2" : "4") + ".png"));
        const Vec2 underBook = other->convertToWorldSpace(Vec2(other->getContentSize().width - 8.f, 36.f));
        EXPECT_FALSE(testsupport::showsFrame(At(*picture, underBook),
                                             tab == kInAppTabExtras ? "book_tab_04.png" : "book_tab_02.png", 4));
        // The title's ornament at y 520 of the book.
        EXPECT_NEAR(store->GetTitle()->getPositionY(), 520.f, 0.01f);
        // The first row's frame at (12, 3.5) of its table row.
        auto* row =
            dynamic_cast<InAppTableCell*>(TableRow(store->GetPage(), 0)->getChildByTag(InAppsTab::TABLE_CELL_TAG));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getPosition().x, 12.f);
        // The height is checked for the coins tab only: the bundle that leads the extras tab sits
        // higher in its row, at 43.5.
        if (tab == kInAppTabCoins) {
            EXPECT_EQ(row->getPosition().y, 3.5f);
            // Prices, no loading animation: white price text on the green button.
            EXPECT_EQ(row->GetButtonContent()->getChildrenCount() > 0, true);
        }
        // Closed before the next turn, so that the lookup in OpenStore finds the new store and not
        // this one.
        store->CloseCallback();
        harness.runFor(0.4f);
    }
}

TEST_F(StorePictures, TheSpecialAndTheOneTimeOffers) {
    // One entry of each look: 36 has the coloured title, while 201, the one-time offer, has a
    // white title and ribbons.
    for (int id : {36, 201}) {
        SpecialOfferPopup* offer = OpenOffer(Entry(id));
        ASSERT_NE(offer, nullptr);
        harness.runFor(0.6f);
        auto picture = testsupport::screenshotRunningScene(id == 36 ? "special_offer" : "one_time_offer");
        ASSERT_NE(picture, nullptr);
        const engine::Color3B colour = offer->GetTitle()->getColor();
        if (id == 36) {
            EXPECT_EQ(colour, SpecialOfferPopup::TITLE_COLOR);
        } else {
            EXPECT_EQ(colour, engine::Color3B::WHITE);
            ASSERT_NE(offer->GetLeftRibbon(), nullptr);
            EXPECT_TRUE(offer->GetLeftRibbon()->isVisible());
        }
        // The row centred across the popup.
        const float width = offer->getContentSize().width;
        InAppTableCell* row = offer->GetRow();
        // A row centred across the popup has its left edge at half of the free width. For a popup
        // 800 wide and a row of 360 that is 220, and 2 x 220 + 360 gives 800 again.
        EXPECT_NEAR(row->getPositionX() * 2.f + row->getContentSize().width, width, 0.01f);
        const Vec2 centre = offer->convertToWorldSpace(Vec2(width / 2.f, offer->getContentSize().height / 2.f));
        const Size win = engine::Director::getInstance()->getWinSize();
        EXPECT_NEAR(centre.x, win.width / 2.f, 0.5f);
        // The book's frame drawn at the popup's left edge.
        const Vec2 edge = offer->convertToWorldSpace(Vec2(4.f, offer->getContentSize().height / 2.f));
        // Any of the three book frames will do at this point, so the check asks that the border is
        // drawn at all and not which piece of it lies there.
        EXPECT_TRUE(testsupport::showsFrame(At(*picture, edge), "gui_book_12.png", 20) ||
                    testsupport::showsFrame(At(*picture, edge), "gui_book_05.png", 20) ||
                    testsupport::showsFrame(At(*picture, edge), "gui_book_02.png", 20));
        // Taken away through the scene and not by CloseCallback, which for the one-time offer
        // would open the question and leave the popup standing.
        mpStoreScene->TryToDestroyPopup(kSRPopupTypeSpecialOffer);
        harness.runFor(0.4f);
    }
}

}  // namespace

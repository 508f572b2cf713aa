// The shop popup on a scene of its own: its pages' lists and grid, page changes, the purchases it
// sends or refuses and their analytics, the refreshes, and the castle and resource panes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/localisation/LocalisationManager.h"
#include "data/CastleEntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardSceneEvents.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "shop/CastleInfoNode.h"
#include "shop/EntityTableCell.h"
#include "shop/InAppsPopup.h"
#include "shop/ResourceEntityTableCell.h"
#include "shop/ResourceInfoNode.h"
#include "shop/ShopDataSource.h"
#include "shop/ShopPopup.h"
#include "shop/ShopTableRow.h"
#include "shop/ShopTestSupport.h"
#include "shop/VillageEntityInfoNode.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/PuzzleToResourceBubble.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"

namespace {

using engine::Size;
using engine::Vec2;
using namespace shoptest;
using scenetest::TestScene;

// The castle piece that the castle tests unlock in the land save, and that the pane test uses as
// the base another piece must stand on.
constexpr int kCastle = 1;
// Looks the expected text up by its key, so the pane test compares with whatever language is
// loaded and does not fix the words themselves.
std::string T(const std::string& key) { return LocalisationManager::GetInstance()->GetValue(key); }
// The piece whose pane is examined. It is given kCastle as its base, so the two ids must differ.
constexpr int kDecoration = 2;

class ShopPopupTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        mpShopScene = TestScene::create(kSceneTypeVillage);
        ASSERT_NE(mpShopScene, nullptr);
        harness.runScene(mpShopScene);
        harness.step();
        // Stands in for the coin store. The source text of the request is noted before the popup
        // is made, so a test can tell which page asked for it; a payload of another type is noted
        // as "?". A popup is still returned, so it has to be taken off the scene before the next
        // round.
        mpShopScene->mmBuilders[kSRPopupTypeInApps] = [this](TestScene* scene, PopupData* data) {
            auto* request = dynamic_cast<InAppPopupData*>(data);
            mvStores.push_back(request ? request->msSource : "?");
            return scenetest::TestPopup::create(scene, kSRPopupTypeInApps);
        };
        // The confirmation popup is noted in the same list, because a shortage of a currency other
        // than coins leads here and not to the coin store. Counting mvStores therefore covers both
        // ways a purchase can be refused for lack of money.
        mpShopScene->mmBuilders[kSRPopupTypeConfirmation] = [this](TestScene* scene, PopupData*) {
            mvStores.push_back("confirmation");
            return scenetest::TestPopup::create(scene, kSRPopupTypeConfirmation);
        };
        Profile* profile = Profile::GetInstance();
        profile->UnlockTool(kTool);
        // Tools are unlocked in the profile, but the two buildings in the village. Both are done
        // before any shop opens, so that the pages have entries to list.
        for (int id : {kCottage, kBarn}) mpVillage->UnlockEntity(Entity(id));
        mpVillage->PreprocessEntities();
        // The land is fetched here but not made the current one. The tests that buy castle pieces
        // set CurrentLandDefinition themselves before they open the castles page.
        mpLand = mpConfig->GetLandDefinition(1);
    }

    // Asks the popup stack afresh on each call, so a null result doubles as the check that the
    // shop has closed. A pointer kept from an earlier call says nothing about that.
    ShopPopup* Shop() const {
        return dynamic_cast<ShopPopup*>(mpShopScene->GetPopupFromStack(kSRPopupTypeVillageShop));
    }
    // Goes through the scene's own popup path, as the game would, and then runs half a second so
    // that the shop is up before it is looked for. If a shop is already shown, the same call
    // switches its page in place, which is why tests close it between rounds. A suggested id of -1
    // stands for no suggestion.
    ShopPopup* Open(ShopMode mode, int suggested = -1) {
        mpShopScene->TryToAddPopup(kSRPopupTypeVillageShop, new VillageShopPopupData(mode, suggested), false);
        harness.runFor(0.5f);
        return Shop();
    }
    /// Selects the entry with the id on the shown page.
    void Choose(ShopPopup* shop, int id) {
        // The loop relies on GetEntry returning null past the last entry. A resource is also
        // matched by its miResourceID, the id the tests use for grain. SelectItemByIndex takes the
        // position on the page, not the id.
        for (unsigned i = 0; BaseEntity* entry = shop->GetEntry(i); ++i)
            if (entry->miID == id || (dynamic_cast<ResourceDefinition*>(entry) &&
                                      static_cast<ResourceDefinition*>(entry)->miResourceID == id)) {
                shop->SelectItemByIndex(i);
                return;
            }
        // FAIL leaves this helper but not the calling test, which runs on with whatever was
        // selected before. An error here explains the failures that follow it.
        FAIL() << "entry " << id << " is not listed";
    }
    // Gives the ids in the order shown, so a comparison checks the sorting as well as the
    // selection. Resources report miResourceID and other entries miID, in line with Choose.
    std::vector<int> ListedIds(ShopPopup* shop) const {
        std::vector<int> ids;
        for (unsigned i = 0; BaseEntity* entry = shop->GetEntry(i); ++i) {
            auto* resource = dynamic_cast<ResourceDefinition*>(entry);
            ids.push_back(resource ? resource->miResourceID : entry->miID);
        }
        return ids;
    }

    TestScene* mpShopScene = nullptr;
    LandDefinition* mpLand = nullptr;
    // Grows by one for each store or confirmation popup built, in the order they were asked for.
    // Tests with several rounds clear it at the start of each, so that its size counts that round
    // alone.
    std::vector<std::string> mvStores;
};

// Takes the first seven buildings in the order of the config's map. With fewer in the config the
// result is shorter, and the count asserted by the caller catches that.
std::vector<EntityDefinition*> Seven(Config* config) {
    std::vector<EntityDefinition*> entities;
    for (const auto& [id, entity] : config->GetEntityDefinitions()) {
        (void)id;
        if (entities.size() < 7 && entity->meEntityType == kEntityTypeBuilding) entities.push_back(entity);
    }
    return entities;
}

// Works on the data source without a popup or a table, which is why null is passed for the table
// view. Seven entries at three a row need three rows holding 3, 3 and 1.
TEST_F(ShopPopupTest, SevenEntriesMakeRowsOfThreeThreeAndOneWithTheLastTwoCellsHidden) {
    ShopDataSource source(mpVillage, nullptr);
    EXPECT_EQ(source.numberOfCellsInTableView(nullptr), 0) << "no mode yet";
    EXPECT_EQ(source.tableCellAtIndex(nullptr, 0), nullptr);
    source.changeToBuildingsMode(Seven(mpConfig));
    ASSERT_EQ(source.GetCount(), 7u);
    EXPECT_EQ(source.GetSelectedIndex(), 0);
    EXPECT_EQ(source.numberOfCellsInTableView(nullptr), 3);
    // The top row is 4 higher than those below it, 137 against 133, while the cells in all of them
    // are 127 high.
    EXPECT_EQ(source.tableCellSizeForIndex(nullptr, 0), Size(398.f, 137.f));
    EXPECT_EQ(source.tableCellSizeForIndex(nullptr, 1), Size(398.f, 133.f));
    EXPECT_EQ(source.tableCellSizeForIndex(nullptr, 2), Size(398.f, 133.f));

    const int visible[] = {3, 3, 1};
    for (int r = 0; r < 3; ++r) {
        auto* row = dynamic_cast<ShopTableRow*>(source.tableCellAtIndex(nullptr, r));
        ASSERT_NE(row, nullptr);
        // Each row lies one step lower in drawing order than the row above it, so an upper row is
        // drawn over the one beneath: 0, -1, -2.
        EXPECT_EQ(row->getLocalZOrder(), -r);
        // A row has its full three cells even when fewer entries are left. The spare ones are
        // hidden, not left out, so code that walks the cells must check isVisible.
        ASSERT_EQ(row->GetCells().size(), 3u);
        int shown = 0;
        for (size_t i = 0; i < 3; ++i) {
            TableCell* cell = row->GetCells()[i];
            EXPECT_EQ(cell->getTag(), 1111 + static_cast<int>(i));
            EXPECT_EQ(cell->getContentSize(), Size(127.f, 127.f));
            // The row is split into equal thirds and each cell is centred in its own: 398 / 3 is
            // about 132.67, which puts the centres at about 66.3, 199 and 331.7. The touch tests
            // aim at the same positions.
            EXPECT_FLOAT_EQ(cell->getPositionX(), 398.f / 3.f * (static_cast<float>(i) + 0.5f));
            EXPECT_FLOAT_EQ(cell->getPositionY(), 63.5f);
            shown += cell->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(shown, visible[r]) << "row " << r;
        // The selected index 0 is the first row's first cell.
        EXPECT_EQ(row->GetCells()[0]->GetSelected(), r == 0);
    }

    // The same resource seven times over: repeated entries are not merged, so the count stays 7.
    // At five a row that makes two rows, the second with two entries, so its cell 1 is visible and
    // its cell 2 is hidden.
    std::vector<ResourceDefinition*> resources(7, mpConfig->GetResourceDefinition(kGrain));
    source.changeToMarketMode(resources);
    EXPECT_EQ(source.numberOfCellsInTableView(nullptr), 2);
    EXPECT_EQ(source.tableCellSizeForIndex(nullptr, 0), Size(527.f, 100.f));
    EXPECT_EQ(source.tableCellSizeForIndex(nullptr, 1), Size(527.f, 100.f));
    auto* market = dynamic_cast<ShopTableRow*>(source.tableCellAtIndex(nullptr, 1));
    ASSERT_NE(market, nullptr);
    ASSERT_EQ(market->GetCells().size(), 5u);
    EXPECT_EQ(market->GetCells()[4]->getContentSize(), Size(95.f, 95.f));
    EXPECT_TRUE(market->GetCells()[1]->isVisible());
    EXPECT_FALSE(market->GetCells()[2]->isVisible());
}

TEST_F(ShopPopupTest, TheFrameListAndPaneStandWhereThePageWantsThem) {
    ShopPopup* shop = Open(kShopModeBuildings);
    ASSERT_NE(shop, nullptr);
    const Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(shop->getContentSize(), Size(873.f, 490.f));
    EXPECT_EQ(shop->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(shop->getPosition(), Vec2(win.width * 0.5f, win.height * 0.52f));
    // A margin of 13 runs round the inside of the 873 by 490 frame, which leaves 490 - 26 = 464
    // for the height of the list and the pane. The table is 24 narrower than its panel on both
    // page layouts: 440 to 416, and 553 to 529.
    EXPECT_EQ(shop->GetListPanel()->getPosition(), Vec2(13.f, 13.f));
    EXPECT_EQ(shop->GetListPanel()->getContentSize(), Size(440.f, 464.f));
    EXPECT_EQ(shop->GetTableView()->getViewSize(), Size(416.f, 464.f));
    EXPECT_EQ(shop->GetWatermark()->getPosition(), Vec2(220.f, 232.f));
    EXPECT_NEAR(shop->GetWatermark()->getBoundingBox().size.height, 271.f, 0.5f);
    // The pane is placed from its right edge, 873 - 13 = 860, less its own width. At 398 wide it
    // starts at 462, clear of the list panel, which ends at 13 + 440 = 453.
    EXPECT_EQ(shop->GetInfoNode()->getPosition(), Vec2(860.f - 398.f, 13.f));
    EXPECT_EQ(shop->GetInfoNode()->getContentSize(), Size(398.f, 464.f));
    EXPECT_NE(dynamic_cast<VillageEntityInfoNode*>(shop->GetInfoNode()), nullptr);
    EXPECT_EQ(shop->getChildByTag(ShopPopup::kCloseMenuTag), shop->GetCloseMenu());

    // The market has five cells a row, so its list is wider and its pane narrower: the panel ends
    // at 13 + 553 = 566 and the pane starts at 860 - 263 = 597. Changing the mode also swaps the
    // pane for another class, so a pane pointer must be fetched again afterwards.
    ASSERT_TRUE(shop->ChangeMode(kShopModeMarket));
    EXPECT_EQ(shop->GetListPanel()->getContentSize(), Size(553.f, 464.f));
    EXPECT_EQ(shop->GetTableView()->getViewSize(), Size(529.f, 464.f));
    EXPECT_EQ(shop->GetInfoNode()->getPosition(), Vec2(860.f - 263.f, 13.f));
    EXPECT_NE(dynamic_cast<ResourceInfoNode*>(shop->GetInfoNode()), nullptr);
    ASSERT_TRUE(shop->ChangeMode(kShopModeCastles));
    EXPECT_NE(dynamic_cast<CastleInfoNode*>(shop->GetInfoNode()), nullptr);
    EXPECT_EQ(shop->GetInfoNode()->getPosition(), Vec2(860.f - 398.f, 13.f));
}

TEST_F(ShopPopupTest, TheMarketListsOnlyUnlockedPricedResourcesInDisplayOrder) {
    Profile* profile = Profile::GetInstance();
    std::vector<int> priced;
    // Unlocks everything the village holds and notes what has a price. Ids 31 and 32 are kept out
    // of the expected list here because the village may already hold them.
    for (const auto& [id, held] : mpVillage->GetResourcesQuantities()) {
        (void)held;
        ResourceDefinition* resource = mpConfig->GetResourceDefinition(id);
        profile->UnlockedResources.insert(id);
        if (resource && resource->miMarketValue > 0 && id != 31 && id != 32) priced.push_back(id);
    }
    // These two are held, unlocked and priced, so they meet every other condition set up here.
    // They are still missing from the expected list, which shows that the market leaves them out
    // by id.
    for (int id : {31, 32}) {
        Hold(id, 5);
        profile->UnlockedResources.insert(id);
        if (ResourceDefinition* resource = mpConfig->GetResourceDefinition(id)) resource->miMarketValue = 10;
    }
    // Two resources are spent on the locked and the unpriced case, so at least three are needed
    // for the page to list anything.
    ASSERT_GE(priced.size(), 3u) << "the sample village has priced resources";
    // One locked, one unpriced, and the display order reversed against the ids.
    profile->UnlockedResources.erase(priced[0]);
    mpConfig->GetResourceDefinition(priced[1])->miMarketValue = 0;
    // Skips the locked and the unpriced resource. The rest get falling order values, so with three
    // left they carry 100, 99 and 98, and a list sorted by rising miOrder shows them last to
    // first. Reversing the expected ids gives that sequence, which a list sorted by id would not
    // match.
    std::vector<int> expected(priced.begin() + 2, priced.end());
    for (size_t i = 0; i < expected.size(); ++i)
        mpConfig->GetResourceDefinition(expected[i])->miOrder = 100 - static_cast<int>(i);
    std::reverse(expected.begin(), expected.end());

    ShopPopup* shop = Open(kShopModeMarket);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ListedIds(shop), expected);
}

TEST_F(ShopPopupTest, WithoutALandOrAVillageThePagesAreEmptyAndNothingIsBought) {
    Profile* profile = Profile::GetInstance();
    // Cleared before the page is opened, so that the castles page is built without a land. It has
    // to come up empty and with no selection, not fail to open.
    profile->CurrentLandDefinition = nullptr;
    ShopPopup* shop = Open(kShopModeCastles);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetDataSource()->GetCount(), 0u);
    EXPECT_EQ(shop->GetSelectedIndex(), ShopPopup::kNoSelection);
    shop->SelfDestroy();
    harness.runFor(0.5f);
    ASSERT_EQ(Shop(), nullptr);

    profile->CurrentVillageDefinition = nullptr;
    Heard heard({kVRNEventToolBought, kVRNEventToolBoughtGold, kVRNEventResourceBought, kVRNEventResourceSold,
                 kVRNEventRequestedBuyingBuildingForResources, kVRNEventBuildingBoughtGold});
    shop = Open(kShopModeBuildings);
    ASSERT_NE(shop, nullptr);
    // The first ChangeMode asks for the page already shown and is refused, so its result is not
    // checked. Every purchase call is then made on each page, including those that do not belong
    // to it, and with nothing selected none may send one of the events listened for or open a
    // store.
    for (ShopMode mode : {kShopModeBuildings, kShopModeWorkers, kShopModeTools, kShopModeMarket}) {
        shop->ChangeMode(mode);
        EXPECT_EQ(shop->GetDataSource()->GetCount(), 0u) << mode;
        EXPECT_EQ(shop->GetTableView()->getNumberOfCells(), 0) << mode;
        shop->BuildItem();
        shop->BuyItem();
        shop->BuyResource();
        shop->SellResource();
    }
    EXPECT_TRUE(heard.mvEvents.empty());
    EXPECT_TRUE(mvStores.empty());
}

TEST_F(ShopPopupTest, ThePageShownIsRefusedAnotherSwitchesInPlaceAndClearsTheMarksLeft) {
    Heard heard({kVRNEventChangedShopMode, kVRNEventShopPopupClosed});
    const std::vector<EntityDefinition*> buildings = mpVillage->GetShopBuildings();
    // Opening selects the first entry, and that alone removes its mark. The second building
    // carries the mark instead, so its loss can be put down to the page change or the closing.
    ASSERT_GE(buildings.size(), 2u);
    // The first entry is selected on each page, and selecting drops a mark by itself.
    buildings[1]->mbNew = true;
    Entity(kTool)->mbNew = true;
    ShopPopup* shop = Open(kShopModeBuildings);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(heard.Count(kVRNEventChangedShopMode), 1);
    EXPECT_TRUE(buildings[1]->mbNew) << "opening clears nothing";

    // Asking for the page already shown returns false and sends no further mode event; the count
    // stays at the 1 that came from opening.
    EXPECT_FALSE(
        mpShopScene->TryToAddPopup(kSRPopupTypeVillageShop, new VillageShopPopupData(kShopModeBuildings, -1), false));
    EXPECT_EQ(heard.Count(kVRNEventChangedShopMode), 1);

    mpShopScene->TryToAddPopup(kSRPopupTypeVillageShop, new VillageShopPopupData(kShopModeMarket, -1), false);
    harness.runFor(0.2f);
    EXPECT_EQ(Shop(), shop) << "the same shop, in place";
    EXPECT_EQ(shop->GetMode(), kShopModeMarket);
    EXPECT_EQ(heard.Count(kVRNEventChangedShopMode), 2);
    EXPECT_FALSE(buildings[1]->mbNew) << "the buildings' marks went with their page";
    EXPECT_TRUE(Entity(kTool)->mbNew) << "another page's marks stay";

    // The marks went when this page was left, so one is set again while the buildings are shown.
    // Closing must then clear it by itself, without a page change.
    shop->ChangeMode(kShopModeBuildings);
    buildings[1]->mbNew = true;
    shop->CloseShop();
    harness.runFor(0.5f);
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_EQ(heard.Count(kVRNEventShopPopupClosed), 1);
    EXPECT_FALSE(buildings[1]->mbNew) << "closing clears the last page's marks";
    EXPECT_TRUE(Entity(kTool)->mbNew);
}

// One way of paying for one kind of entry. withResources chooses BuildItem over BuyItem, sent is
// the event expected exactly once, and closes says whether the shop should go away afterwards.
struct Purchase {
    const char* name;
    ShopMode mode;
    int entity;
    bool withResources;
    VRNEventType sent;
    bool closes;
};

TEST_F(ShopPopupTest, EachPurchaseSendsItsRequestAndClosesOrRefreshesInPlace) {
    const Purchase cases[] = {
        {"tool, resources", kShopModeTools, kTool, true, kVRNEventToolBought, false},
        {"tool, coins", kShopModeTools, kTool, false, kVRNEventToolBoughtGold, false},
        {"worker, resources", kShopModeWorkers, kWorker, true, kVRNEventWorkerBoughtResources, true},
        {"worker, coins", kShopModeWorkers, kWorker, false, kVRNEventWorkerBoughtGold, true},
        {"building, resources", kShopModeBuildings, kCottage, true, kVRNEventRequestedBuyingBuildingForResources, true},
        {"building, coins", kShopModeBuildings, kCottage, false, kVRNEventBuildingBoughtGold, true},
    };
    Profile::GetInstance()->Workers.clear();
    for (const Purchase& c : cases) {
        SCOPED_TRACE(c.name);
        // Price and currency are fixed here so that the coin cases do not depend on the sample
        // data.
        Entity(c.entity)->miBuyNowPrice = 50;
        Entity(c.entity)->meCurrency = kCurrencyCoins;
        ShopPopup* shop = Open(c.mode);
        ASSERT_NE(shop, nullptr);
        Choose(shop, c.entity);
        // Taken after the entry is chosen, since choosing may itself move the list. The comparison
        // further down then shows whether the purchase scrolled it.
        const Vec2 offset = shop->GetTableView()->getContentOffset();
        std::vector<std::pair<VRNEventType, const IVRNEventData*>> payloads;
        EntityDefinition* toolSent = nullptr;
        // Starts as true so that the false expected later can only have come from the payload. The
        // values are copied out inside the listener because the event is only at hand during the
        // call.
        bool onBoard = true;
        VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
            if (auto* data = event->GetDataAs<ToolBoughtData>()) {
                toolSent = data->mpTool;
                onBoard = data->mbBoughtOnBoard;
            }
            return false;
        });
        registerListener(&listener, c.sent);
        Heard heard({c.sent, kVRNEventShopPopupClosed});
        if (c.withResources)
            shop->BuildItem();
        else
            shop->BuyItem();
        harness.runFor(0.5f);
        EXPECT_EQ(heard.Count(c.sent), 1);
        // Counts both kinds of event together: the request plus the closing makes 2, and the
        // request alone makes 1. A second request, or a closing on the tools page, would show
        // here.
        EXPECT_EQ(heard.mvEvents.size(), c.closes ? 2u : 1u);
        EXPECT_EQ(Shop() == nullptr, c.closes);
        // The tools page is the one that outlives its purchase. After a worker or a building the
        // shop is off the stack, so the shop pointer must not be touched outside this branch.
        if (c.mode == kShopModeTools) {
            EXPECT_EQ(toolSent, Entity(kTool));
            EXPECT_FALSE(onBoard);
            EXPECT_EQ(shop->GetTableView()->getContentOffset(), offset);
            EXPECT_EQ(shop->GetMode(), kShopModeTools);
        }
        EXPECT_TRUE(mvStores.empty());
        // Closes a shop that stayed open, so that the next case opens a new one and does not
        // switch the page of this one, and so that its closing is not counted there.
        if (Shop()) {
            Shop()->CloseShop();
            harness.runFor(0.5f);
        }
    }
}

TEST_F(ShopPopupTest, AtTheLimitNothingIsSentAndShortOfCurrencyTheStoreOpensForThePage) {
    Heard heard({kVRNEventToolBought, kVRNEventToolBoughtGold, kVRNEventWorkerBoughtGold, kVRNEventBuildingBoughtGold,
                 kVRNEventRequestedBuyingBuildingForResources});
    // Three is the number at which this tool can no longer be bought. Both ways of buying are then
    // tried, and neither may send a request or open the store.
    Own(kTool, 3);
    ShopPopup* shop = Open(kShopModeTools);
    ASSERT_NE(shop, nullptr);
    Choose(shop, kTool);
    shop->BuildItem();
    shop->BuyItem();
    EXPECT_TRUE(heard.mvEvents.empty());
    EXPECT_TRUE(mvStores.empty()) << "more coins would not help at the limit";
    // Takes the limit out of play again, so that in the second half the lack of coins is the only
    // thing stopping the tool.
    Own(kTool, 0);

    Profile::GetInstance()->Gold = 10;
    const std::pair<ShopMode, int> pages[] = {
        {kShopModeTools, kTool}, {kShopModeWorkers, kWorker}, {kShopModeBuildings, kCottage}};
    for (const auto& [mode, id] : pages) {
        Entity(id)->miBuyNowPrice = 50;
        Entity(id)->meCurrency = kCurrencyCoins;
        // Changing the page replaces the entries, so the choice has to follow it. For the tools
        // the call is refused because that page is already shown, which does no harm.
        shop->ChangeMode(mode);
        Choose(shop, id);
        shop->BuyItem();
        harness.runFor(0.3f);
        mpShopScene->TryToDestroyPopup(kSRPopupTypeInApps);
        harness.runFor(0.3f);
        EXPECT_EQ(Shop(), shop) << "the shop stays open";
    }
    // The source text names the page that sent the player to the store, and the order follows the
    // pages above. One entry for each shows that no attempt opened the store twice.
    EXPECT_EQ(mvStores, (std::vector<std::string>{"tools store", "workers store", "buildings store"}));
    EXPECT_TRUE(heard.mvEvents.empty());
}

// Coins one short of the price open the store; the price exactly, or one more, buys.
TEST_F(ShopPopupTest, EachCoinPurchaseBuysFromExactlyItsPriceAndOneShortOpensTheStore) {
    const struct {
        const char* name;
        ShopMode mode;
        int entity;
        VRNEventType sent;
    } roads[] = {{"tool", kShopModeTools, kTool, kVRNEventToolBoughtGold},
                 {"worker", kShopModeWorkers, kWorker, kVRNEventWorkerBoughtGold},
                 {"building", kShopModeBuildings, kCottage, kVRNEventBuildingBoughtGold}};
    // Starts with no workers owned, so that those already in the profile do not bear on the worker
    // rounds.
    Profile::GetInstance()->Workers.clear();
    for (const auto& road : roads)
        for (int extra : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(road.name) + " with " + std::to_string(extra) + " over the price");
            Entity(road.entity)->miBuyNowPrice = 50;
            Entity(road.entity)->meCurrency = kCurrencyCoins;
            // Gives 49, 50 and 51 coins against a price of 50. The middle round is the one that
            // would tell a strict comparison from one that accepts the exact price.
            Profile::GetInstance()->Gold = 50 + extra;
            mvStores.clear();
            ShopPopup* shop = Open(road.mode);
            ASSERT_NE(shop, nullptr);
            Choose(shop, road.entity);
            Heard heard({road.sent});
            shop->BuyItem();
            harness.runFor(0.5f);
            EXPECT_EQ(heard.Count(road.sent), extra < 0 ? 0 : 1);
            EXPECT_EQ(mvStores.size(), extra < 0 ? 1u : 0u);
            mpShopScene->TryToDestroyPopup(kSRPopupTypeInApps);
            harness.runFor(0.3f);
            // The shop is still there after a refusal or a tool purchase, but closes itself after
            // a worker or a building has been bought. Only the first kind needs closing here.
            if (Shop()) {
                Shop()->CloseShop();
                harness.runFor(0.5f);
            }
        }
}

// A tool bought in the shop is reported three times with its price in its own currency: the price
// times the board tool multiplier, truncated; bought in the shop, it is not used at once.
TEST_F(ShopPopupTest, AToolBoughtForCoinsOrRunesIsReportedWithItsCostUnderItsCurrency) {
    // The test keeps this pointer to read the reports and does not delete it. It must not be used
    // once Fuseboxx has been cleaned up at the end.
    auto* sdk = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(sdk);
    FuseboxxHelper::Create();
    // With a price of 9 the product is 13.5, and the report carries whole numbers, so 13 is
    // expected. Rounding to the nearest would give 14.
    mpConfig->mfBoardToolPriceMultiplier = 1.5f;
    Profile* profile = Profile::GetInstance();
    const std::string village = std::to_string(profile->CurrentVillage);
    for (const CurrencyType currency : {kCurrencyCoins, kCurrencyRunes}) {
        SCOPED_TRACE(currency);
        Own(kTool, 0);
        Entity(kTool)->miBuyNowPrice = 9;
        Entity(kTool)->meCurrency = currency;
        profile->Gold = 100;
        profile->Runes = 100;
        // Buying a tool leaves the shop open, so the second currency goes on with the same popup.
        // Choosing the tool again selects it after its currency has been changed.
        ShopPopup* shop = Shop() ? Shop() : Open(kShopModeTools);
        ASSERT_NE(shop, nullptr);
        Choose(shop, kTool);
        // Remembers how many reports there were before the purchase. Reading starts from here, so
        // those from opening the shop or from the previous currency are left out.
        const size_t first = sdk->GetReports().size();
        shop->BuyItem();
        harness.runFor(0.5f);
        const int coins = currency == kCurrencyCoins ? 13 : 0;
        const int runes = currency == kCurrencyRunes ? 13 : 0;
        // The currency not used is reported with 0 and not left out. The maps are compared whole,
        // so a missing key would fail just like a wrong amount.
        const std::map<std::string, int32_t> costs = {{"Cost coins", coins}, {"Cost runes", runes}, {"Used", 0}};
        std::map<std::string, int32_t> closed = costs;
        closed["Closed Village"] = 0;
        using Row = std::tuple<int, std::string, std::string, std::map<std::string, int32_t>>;
        std::vector<Row> tools;
        for (size_t i = first; i < sdk->GetReports().size(); ++i) {
            const auto& report = sdk->GetReports()[i];
            // Other kinds of report may be made along the way and are passed over. Those kept are
            // compared as a list, so their number and order count: two rows of the first type,
            // then the village row with its extra "Closed Village" entry.
            if (report.miType == kFuseboxxEventToolBought || report.miType == kFuseboxxEventToolBoughtVillage)
                tools.emplace_back(report.miType, report.msGroup + " / " + report.msParameterName,
                                   report.msParameterValue, report.mmVariables);
        }
        EXPECT_EQ(tools, (std::vector<Row>{
                             {19, "Tool bought / Tool Name", Entity(kTool)->msName, costs},
                             {19, "Tool bought / Scene", "Village", costs},
                             {20, "Tool bought / Village ID", village, closed},
                         }));
    }
    // Both are shared by the whole program, so they are taken down here, the helper before the
    // Fuseboxx it was created after. Left standing, they would carry into the tests that follow.
    FuseboxxHelper::Cleanup();
    Fuseboxx::Cleanup();
}

TEST_F(ShopPopupTest, BuildingWithResourcesHoldsNotificationsBackAndRestoresTheFlag) {
    // Starting from true shows that the flag is put back after being lowered; starting from false
    // shows that it is not simply set to true at the end. Owning 0 lets the purchase through and
    // owning 3 stops it at the limit, and the flag has to come out unchanged either way.
    for (bool before : {true, false}) {
        for (int owned : {0, 3}) {
            SCOPED_TRACE(std::to_string(before) + " " + std::to_string(owned));
            Own(kTool, owned);
            ShopPopup* shop = Shop() ? Shop() : Open(kShopModeTools);
            ASSERT_NE(shop, nullptr);
            Choose(shop, kTool);
            mpShopScene->mbCanShowNotifications = before;
            // Begins with the value from before, so in the rounds that start from true a false can
            // only mean that the flag was lowered by the time the event arrived.
            bool during = before;
            VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent*) {
                during = mpShopScene->CanShowNotifications();
                return false;
            });
            registerListener(&listener, kVRNEventToolBought);
            Heard heard({kVRNEventToolBought});
            shop->BuildItem();
            EXPECT_EQ(heard.Count(kVRNEventToolBought), owned == 0 ? 1 : 0);
            if (owned == 0) {
                EXPECT_FALSE(during);
            }
            // Read straight after BuildItem, without running any frames, so the flag must be
            // restored before that call returns.
            EXPECT_EQ(mpShopScene->CanShowNotifications(), before);
        }
    }
}

TEST_F(ShopPopupTest, CastlesAndResourcesAreBoughtWhenPaidForElseTheStoreOpens) {
    Profile* profile = Profile::GetInstance();
    profile->CurrentLandDefinition = mpLand;
    LandSave* save = mpLand->GetLandSave();
    // The unlock is followed by Refresh before the shop list is read. The list must not be empty,
    // or the castles page would have no entry 0 to buy.
    save->addUnlockedEntity(kCastle);
    save->Refresh();
    ASSERT_FALSE(save->getCastleShopList().empty()) << "the sample land offers castle pieces";
    Heard heard(
        {kVRNEventCastleBoughtInstant, kVRNEventResourceBought, kVRNEventResourceSold, kVRNEventShopPopupClosed});
    ShopPopup* shop = Open(kShopModeCastles);
    ASSERT_NE(shop, nullptr);
    auto* castle = dynamic_cast<CastleEntityDefinition*>(shop->GetEntry(0));
    ASSERT_NE(castle, nullptr);
    // Both currencies are emptied because the piece's own currency comes from the sample data and
    // is not fixed by the test.
    profile->Gold = 0;
    profile->Runes = 0;
    shop->BuyDecoration();
    harness.runFor(0.3f);
    EXPECT_EQ(heard.Count(kVRNEventCastleBoughtInstant), 0);
    ASSERT_EQ(mvStores.size(), 1u);
    // The popup to remove depends on the piece: a shortage of coins opened the store, any other
    // currency the confirmation.
    mpShopScene->TryToDestroyPopup(castle->meCurrency == kCurrencyCoins ? kSRPopupTypeInApps
                                                                        : kSRPopupTypeConfirmation);
    harness.runFor(0.3f);
    profile->Gold = profile->Runes = 100000;
    shop->BuyDecoration();
    harness.runFor(0.5f);
    // Heard has been listening since before the refused attempt, so a count of 1 covers both
    // tries. The single closing event likewise shows that the refusal did not close the shop.
    EXPECT_EQ(heard.Count(kVRNEventCastleBoughtInstant), 1);
    EXPECT_EQ(heard.Count(kVRNEventShopPopupClosed), 1);
    EXPECT_EQ(Shop(), nullptr);

    profile->UnlockedResources.insert(kGrain);
    Hold(kGrain, 4);
    ResourceDefinition* grain = mpConfig->GetResourceDefinition(kGrain);
    grain->miMarketValue = 30;
    shop = Open(kShopModeMarket);
    ASSERT_NE(shop, nullptr);
    Choose(shop, kGrain);
    // One coin short of the 30 set above. The exact price follows below, so the two tries lie on
    // either side of the limit.
    profile->Gold = 29;
    shop->BuyResource();
    harness.runFor(0.3f);
    EXPECT_EQ(heard.Count(kVRNEventResourceBought), 0);
    EXPECT_EQ(mvStores.back(), "resource market");
    mpShopScene->TryToDestroyPopup(kSRPopupTypeInApps);
    harness.runFor(0.3f);
    profile->Gold = 30;
    // Buying and selling follow each other with no frames run in between, and both events are
    // expected at once. The 4 units held beforehand mean that there is something to sell.
    shop->BuyResource();
    shop->SellResource();
    EXPECT_EQ(heard.Count(kVRNEventResourceBought), 1);
    EXPECT_EQ(heard.Count(kVRNEventResourceSold), 1);
    EXPECT_EQ(Shop(), shop) << "the market stays open";
}

// The castle's and the market's roads at their price, one short (the store opens) and one over.
TEST_F(ShopPopupTest, ACastlePieceAndAMarketResourceAreBoughtFromExactlyTheirPrice) {
    Profile* profile = Profile::GetInstance();
    profile->CurrentLandDefinition = mpLand;
    LandSave* save = mpLand->GetLandSave();
    save->addUnlockedEntity(kCastle);
    save->Refresh();
    ASSERT_FALSE(save->getCastleShopList().empty());
    profile->UnlockedResources.insert(kGrain);
    Hold(kGrain, 4);
    mpConfig->GetResourceDefinition(kGrain)->miMarketValue = 30;
    // Puts the whole amount in the currency asked for and empties the other, so a purchase charged
    // to the wrong one cannot succeed unnoticed.
    const auto hold = [profile](CurrencyType currency, int amount) {
        profile->Gold = currency == kCurrencyCoins ? amount : 0;
        profile->Runes = currency == kCurrencyRunes ? amount : 0;
    };
    for (const bool castleRoad : {true, false})
        for (const int extra : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(castleRoad ? "castle" : "market") + " with " + std::to_string(extra) +
                         " over the price");
            Heard heard({kVRNEventCastleBoughtInstant, kVRNEventResourceBought});
            mvStores.clear();
            ShopPopup* shop = Open(castleRoad ? kShopModeCastles : kShopModeMarket);
            ASSERT_NE(shop, nullptr);
            if (castleRoad) {
                auto* castle = dynamic_cast<CastleEntityDefinition*>(shop->GetEntry(0));
                ASSERT_NE(castle, nullptr);
                // A price of at least 1 keeps the amount from going below zero in the round that
                // is one short, and makes sure there is something to be short of.
                ASSERT_GT(castle->GetBuyNowPrice(), 0);
                hold(castle->meCurrency, castle->GetBuyNowPrice() + extra);
                shop->BuyDecoration();
            } else {
                Choose(shop, kGrain);
                hold(kCurrencyCoins, 30 + extra);
                shop->BuyResource();
            }
            harness.runFor(0.5f);
            EXPECT_EQ(heard.Count(castleRoad ? kVRNEventCastleBoughtInstant : kVRNEventResourceBought),
                      extra < 0 ? 0 : 1);
            EXPECT_EQ(mvStores.size(), extra < 0 ? 1u : 0u);
            // Either popup may be up, depending on the road and the piece's currency, or neither
            // after a purchase, so both are asked to go.
            for (SRPopupType store : {kSRPopupTypeInApps, kSRPopupTypeConfirmation})
                mpShopScene->TryToDestroyPopup(store);
            harness.runFor(0.3f);
            if (Shop()) {
                Shop()->CloseShop();
                harness.runFor(0.5f);
            }
        }
}

TEST_F(ShopPopupTest, TouchesSelectVisibleCellsAndTheSuggestionPointsAtThePane) {
    ShopPopup* shop = Open(kShopModeTools, kTool);
    ASSERT_NE(shop, nullptr);
    // The suggested tool is also the entry selected on opening, so the pointer can be on the pane
    // from the start. With a second tool unlocked this might no longer hold, hence the check.
    ASSERT_EQ(shop->GetEntry(0), Entity(kTool)) << "the only tool unlocked";
    // The pane may show either button, and the pointer belongs on the visible one. Building is
    // preferred when it is shown.
    SRButton* target = shop->GetInfoNode()->GetBuildButton()->isVisible() ? shop->GetInfoNode()->GetBuildButton()
                                                                          : shop->GetInfoNode()->GetBuyButton();
    EXPECT_NE(target->getChildByTag(VillageEntityInfoNode::kFingerTag), nullptr) << "at once, the tool is first";

    auto* row = dynamic_cast<ShopTableRow*>(shop->GetTableView()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->GetCells()[1]->isVisible());
    // The touch lands at 199, the middle of the second third of the row. With a single tool that
    // cell exists but is hidden, so the selection must stay at 0.
    shop->tableCellTouched(shop->GetTableView(), row, Vec2(398.f / 3.f * 1.5f, 60.f));
    EXPECT_EQ(shop->GetSelectedIndex(), 0) << "a hidden cell is no entry";
    // At 796 the touch is twice the row's width out, where a plain division by the cell width
    // would give 6 in a row of three cells. It must be ignored.
    shop->tableCellTouched(shop->GetTableView(), row, Vec2(398.f * 2.f, 60.f));
    EXPECT_EQ(shop->GetSelectedIndex(), 0);

    // A cell's own pointer fades out when it is tapped.
    auto* cell = static_cast<EntityTableCell*>(row->GetCells()[0]);
    cell->SpawnFinger(false);
    shop->tableCellTouched(shop->GetTableView(), row, Vec2(10.f, 60.f));
    // The pointer does not vanish at the tap but fades, so half a second is run before it is
    // looked for.
    harness.runFor(0.5f);
    EXPECT_FALSE(cell->HasFinger());
}

TEST_F(ShopPopupTest, TheSuggestionOfALaterEntryWaitsForItsCell) {
    std::vector<EntityDefinition*> buildings = mpVillage->GetShopBuildings();
    ASSERT_GE(buildings.size(), 2u);
    // The second building, so that it differs from the entry selected on opening. The suggestion
    // then has to wait until this one is touched.
    const int later = buildings[1]->miID;
    ShopPopup* shop = Open(kShopModeBuildings, later);
    ASSERT_NE(shop, nullptr);
    // Counts pointers on both buttons without caring which of them is shown. The pane is fetched
    // again on each call, so a pane replaced by the selection would still be read correctly.
    auto fingers = [&] {
        InfoNode* pane = shop->GetInfoNode();
        return (pane->GetBuildButton()->getChildByTag(VillageEntityInfoNode::kFingerTag) ? 1 : 0) +
               (pane->GetBuyButton() && pane->GetBuyButton()->getChildByTag(VillageEntityInfoNode::kFingerTag) ? 1 : 0);
    };
    EXPECT_EQ(fingers(), 0);
    auto* row = dynamic_cast<ShopTableRow*>(shop->GetTableView()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    // The same point as the middle of the second cell, 199 across, this time over a visible entry.
    // It moves the selection from 0 to 1 and with that brings the pointer to the pane.
    shop->tableCellTouched(shop->GetTableView(), row, Vec2(398.f / 3.f * 1.5f, 60.f));
    EXPECT_EQ(shop->GetSelectedIndex(), 1);
    EXPECT_TRUE(row->GetCells()[1]->GetSelected());
    EXPECT_FALSE(row->GetCells()[0]->GetSelected());
    EXPECT_EQ(fingers(), 1);
}

TEST_F(ShopPopupTest, PopupsClosingAndStorePurchasesRefreshInPlace) {
    Own(kTool, 1);
    ShopPopup* shop = Open(kShopModeTools);
    ASSERT_NE(shop, nullptr);
    // This pointer is used again after the refresh, so the shop has to update the pane it has and
    // not put a new one in its place.
    auto* pane = static_cast<VillageEntityInfoNode*>(shop->GetInfoNode());
    // The cell, unlike the pane, is looked up on each call, because a refresh may build the rows
    // anew and a kept pointer would then be stale.
    auto cell = [&] {
        return static_cast<EntityTableCell*>(
            static_cast<ShopTableRow*>(shop->GetTableView()->cellAtIndex(0))->GetCells()[0]);
    };
    EXPECT_EQ(cell()->GetOwnedCount(), 1);
    // Changes the count behind the shop's back, so the cell can learn of it only through the event
    // that follows. The second half does the same with 3 and a purchase in the store.
    Own(kTool, 2);
    sendEvent(new VRNEvent("destroyed", kVRNEventPopupDestroyed, nullptr));
    EXPECT_EQ(cell()->GetOwnedCount(), 2);
    EXPECT_EQ(pane->GetEntityDefinition(), Entity(kTool));

    Own(kTool, 3);
    sendEvent(new VRNEvent("bought", kVRNEventInAppBought, nullptr));
    EXPECT_EQ(cell()->GetOwnedCount(), 3);
    // The data source and the popup each report a selected index, and both have to survive the
    // refresh. Checking one would not show that they still agree.
    EXPECT_EQ(shop->GetDataSource()->GetSelectedIndex(), 0);
    EXPECT_EQ(shop->GetSelectedIndex(), 0);
}

TEST_F(ShopPopupTest, SellingLowersTheValueShownAndAtZeroTheSellButtonIsGreyAndOff) {
    ResourceDefinition* grain = mpConfig->GetResourceDefinition(kGrain);
    grain->miMaxSellValue = 20;
    // The whole-number value and its float counterpart are set to the same 12, so that the
    // decrease starts from one known figure. How far it falls is not fixed by the test, only that
    // the result is below 12.
    grain->miCurrentSellValue = 12;
    grain->mfRealCurrentSellValue = 12.f;
    grain->mfSellValueFall = 1.f;
    Hold(kGrain, 3);
    // Set before the pane is made, because the buy section is left out on creation. Turning it on
    // later needs a new pane, as at the end of this test.
    mpVillage->mbResourceBuyingEnabled = false;
    ResourceInfoNode* pane = ResourceInfoNode::create(mpVillage, grain, nullptr, nullptr, Size(263.f, 464.f));
    ASSERT_NE(pane, nullptr);
    mpShopScene->addChild(pane);
    EXPECT_EQ(pane->GetBuyButton(), nullptr) << "no buying: no buy section";
    EXPECT_EQ(pane->GetBuyCaption(), nullptr);
    ASSERT_NE(pane->GetSellButton(), nullptr);
    EXPECT_TRUE(pane->GetSellButton()->isEnabled());
    EXPECT_EQ(pane->GetCounter()->GetValue(), 3);

    grain->DecreaseSellValue();
    Hold(kGrain, 2);
    pane->Refresh();
    const int lower = grain->miCurrentSellValue;
    EXPECT_LT(lower, 12);
    // Gathers the text of every label under the sell button, however deeply nested, so the check
    // does not depend on how the button is put together.
    auto shown = [&] {
        std::string text;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (auto* label = dynamic_cast<engine::Label*>(node)) text += label->getString();
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(pane->GetSellButton());
        return text;
    };
    EXPECT_NE(shown().find("+" + std::to_string(lower)), std::string::npos) << shown();
    EXPECT_EQ(pane->GetCounter()->GetValue(), 2);

    // Selling needs both a value and a unit. Value 0 with 2 units held is off, value 5 with 0
    // units is off, and value 5 with 1 unit is on again, in its other colour.
    grain->miCurrentSellValue = 0;
    pane->Refresh();
    EXPECT_FALSE(pane->GetSellButton()->isEnabled()) << "units left, but nothing to earn";
    EXPECT_EQ(pane->GetSellButton()->GetColor(), kButtonBGColor5);
    grain->miCurrentSellValue = 5;
    Hold(kGrain, 0);
    pane->Refresh();
    EXPECT_FALSE(pane->GetSellButton()->isEnabled());
    Hold(kGrain, 1);
    pane->Refresh();
    EXPECT_TRUE(pane->GetSellButton()->isEnabled());
    EXPECT_EQ(pane->GetSellButton()->GetColor(), kButtonBGColor2);

    mpVillage->mbResourceBuyingEnabled = true;
    ResourceInfoNode* buying = ResourceInfoNode::create(mpVillage, grain, nullptr, nullptr, Size(263.f, 464.f));
    ASSERT_NE(buying->GetBuyButton(), nullptr);
    EXPECT_TRUE(buying->GetBuyButton()->isEnabled());
}

TEST_F(ShopPopupTest, ACastlePaneNamesWhatIsMissingAndShowsBuyWhenOnlyTheBaseIsMissing) {
    CastleEntityDefinition* decoration = mpConfig->GetCastleDefinitionByID(kDecoration);
    CastleEntityDefinition* castle = mpConfig->GetCastleDefinitionByID(kCastle);
    LandSave* save = mpLand->GetLandSave();
    // Every other condition is taken away, so that the base is the single thing missing. The
    // caption then names just that piece, and Buy stays on offer.
    decoration->mvRequiredEntities.clear();
    decoration->miRequiredLevel = 1;
    decoration->mvBuildOnIDs = {kCastle};
    CastleInfoNode* pane = CastleInfoNode::create(mpLand, Size(398.f, 464.f), nullptr);
    ASSERT_NE(pane, nullptr);
    mpShopScene->addChild(pane);
    pane->SetEntity(decoration);
    EXPECT_TRUE(pane->GetCaption()->isVisible());
    EXPECT_EQ(pane->GetFirstLine()->getString(), T(castle->msName));
    EXPECT_FALSE(pane->GetOverflowLine()->isVisible());
    EXPECT_TRUE(pane->GetBuyButton()->isVisible()) << "the base is placed, not a condition of buying";
    EXPECT_FALSE(pane->GetBuildButton()->isVisible());
    EXPECT_EQ(pane->GetLockText()->getString(), T(decoration->mbCastle ? "sh_castle_t" : "sh_decoration_land_t"));
    EXPECT_EQ(pane->GetRuneBadge(), nullptr) << "outside the kingdom";
    ASSERT_NE(pane->GetRune(), nullptr);
    EXPECT_NE(pane->GetLeftDecoration(), nullptr);
    EXPECT_LT(pane->GetLeftDecoration()->getPositionX(), pane->GetRune()->getPositionX());
    EXPECT_GT(pane->GetRightDecoration()->getPositionX(), pane->GetRune()->getPositionX());

    // The base as the last piece on a spot meets it.
    save->addDecorToSpotHistory(1, kCastle);
    pane->Refresh();
    EXPECT_FALSE(pane->GetCaption()->isVisible());

    // Level and several long names: what does not fit beside the caption goes below; a name is
    // never given twice.
    Profile::GetInstance()->Level = 1;
    decoration->miRequiredLevel = 30;
    std::vector<int> required;
    // Collects up to four other pieces and gives them names too long to stand side by side. The
    // piece itself is skipped, since it cannot be its own requirement.
    for (int id = 1; id < 40 && required.size() < 4; ++id)
        if (id != kDecoration)
            if (CastleEntityDefinition* other = mpConfig->GetCastleDefinitionByID(id)) {
                other->msName = "A rather long castle piece name " + std::to_string(id);
                required.push_back(id);
            }
    ASSERT_GE(required.size(), 2u);
    decoration->mvRequiredEntities = required;
    // The first required piece is also made the base, so it is missing for two reasons. Its name
    // may still appear once.
    decoration->mvBuildOnIDs = {required[0]};
    pane->Refresh();
    EXPECT_TRUE(pane->GetOverflowLine()->isVisible());
    EXPECT_FALSE(pane->GetBuyButton()->isVisible());
    // The overflow line carries on where the first line stops, so the two are joined before the
    // order and the repeats are checked.
    const std::string all = pane->GetFirstLine()->getString() + pane->GetOverflowLine()->getString();
    EXPECT_EQ(all.find(T("id_lvl") + " 30"), 0u) << all;
    const std::string first = "A rather long castle piece name " + std::to_string(required[0]);
    EXPECT_EQ(all.find(first), all.rfind(first)) << all;
    // The first line shares its width with the caption and may take no more than what the caption
    // leaves. The half point allows for rounding in the text size.
    EXPECT_LE(pane->GetFirstLine()->getContentSize().width,
              CastleInfoNode::kRequirementsWidth - pane->GetCaption()->getContentSize().width + 0.5f);
}

TEST_F(ShopPopupTest, AMarketPressShowsTheTileBubbleUntilTheFingerMoves) {
    mpVillage->SetActivePuzzlesFromPreset();
    ResourceDefinition* grown = nullptr;
    // Picks the first resource whose own puzzle has a definition, since the bubble links a tile
    // with its resource. The assertion guards against sample data with no such pair.
    for (const auto& [id, resource] : mpConfig->GetResourceDefinitions())
        if (!grown && mpConfig->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID())) grown = resource;
    ASSERT_NE(grown, nullptr) << "some resource grows from a tile";
    ShopDataSource source(mpVillage, nullptr);
    source.changeToMarketMode({grown});
    auto* row = dynamic_cast<ShopTableRow*>(source.tableCellAtIndex(nullptr, 0));
    ASSERT_NE(row, nullptr);
    // The row is given a place and added to the running scene before the touch, as the touch is
    // aimed with the cell's position in world coordinates.
    row->setPosition(100.f, 200.f);
    mpShopScene->addChild(row);
    TableCell* cell = row->GetCells()[0];
    // Half of the 95 by 95 market cell, so the press lands in its middle.
    const Vec2 centre = cell->convertToWorldSpace(Vec2(47.5f, 47.5f));
    testsupport::touchDown(centre);
    auto* bubble = dynamic_cast<PuzzleToResourceBubble*>(row->GetBubble());
    ASSERT_NE(bubble, nullptr);
    // The bubble hangs on the scene and not on the row, and its anchor is at the bottom centre.
    // The row still keeps hold of it, so GetBubble must turn null when it goes.
    EXPECT_EQ(bubble->getParent(), mpShopScene);
    EXPECT_EQ(bubble->getLocalZOrder(), ShopTableRow::kBubbleZOrder);
    EXPECT_EQ(bubble->getAnchorPoint(), Vec2(0.5f, 0.f));
    testsupport::touchMove(centre + Vec2(3.f, 0.f));
    EXPECT_EQ(row->GetBubble(), nullptr) << "the first move takes it away";
    // Ends this touch before the next one begins, so that each of the following presses starts
    // cleanly.
    testsupport::touchUp(centre + Vec2(3.f, 0.f));

    // A hidden cell shows nothing; off, the row listens no more.
    testsupport::touchDown(row->GetCells()[1]->convertToWorldSpace(Vec2(47.5f, 47.5f)));
    EXPECT_EQ(row->GetBubble(), nullptr);
    testsupport::touchUp(row->GetCells()[1]->convertToWorldSpace(Vec2(47.5f, 47.5f)));
    row->SetInputEnabled(false);
    testsupport::touchDown(centre);
    EXPECT_EQ(row->GetBubble(), nullptr);
    testsupport::touchUp(centre);
}

TEST_F(ShopPopupTest, ALockedCellsCountStandsBesideItsLock) {
    // Set before the cell is given the entity, so that the cell is locked when it lays out its
    // count and its lock.
    Entity(kCottage)->miRequiredLevel = 50;
    EntityTableCell* cell = EntityTableCell::createWithVillage(mpVillage, Size(127.f, 127.f), nullptr);
    cell->SetEntityDefinition(Entity(kCottage));
    ASSERT_TRUE(cell->HasLocker());
    ASSERT_NE(cell->GetCountBar(), nullptr);
    // The lock is placed by its centre, so its left edge is half its width further left. The count
    // bar's x position is its left edge, so adding the full width gives the right edge, which may
    // touch the lock but not run under it.
    const engine::Node* lock = cell->getChildByTag(EntityTableCell::kLockerTag);
    const float lockLeft = lock->getPositionX() - lock->getContentSize().width * 0.5f;
    EXPECT_LE(cell->GetCountBar()->getPositionX() + cell->GetCountBar()->getContentSize().width, lockLeft);
}

}  // namespace

// The trade port's offers popup: its rows (slots, ships, timers, badges, button colours), trading,
// the paid reroll, the delayed and the sliding updates; trade_offers.png draws three rows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/time/TimeManager.h"
#include "data/DataFile.h"
#include "data/TradeOfferDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "shop/ShopTestSupport.h"
#include "shop/TradeOfferCell.h"
#include "shop/TradeOffersPopup.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/TimerLabel.h"
#include "village/trade/TradePort.h"

namespace {

using engine::Vec2;
using namespace shoptest;

// The village ShopTest sets up as the profile's current one, so the port, Hold and the refresh
// events here concern the same village.
constexpr int kVillage = 2;

// The kind decides how the id is read. In the offers below, kind 1 is a currency (id 1 coins, id 2
// runes), kind 2 a resource and kind 3 a tool.
BonusDesc Item(int kind, int id, int amount) {
    BonusDesc item;
    item.miKind = kind;
    item.miValue = id;
    item.miAmount = amount;
    return item;
}

class TradeOffersPopupTest : public ShopTest {
protected:
    // The base set-up has to run first, because it loads the config and the village that the rest
    // of this method changes and uses.
    void SetUp() override {
        ShopTest::SetUp();
        mpTime = TimeManager::Create();
        mPort = std::make_unique<TradePort>(kVillage);
        // Given: grain; received: coins, runes, a tool.
        mvOffers.push_back(std::make_unique<TradeOfferDefinition>(4, 1, 900, 1, Item(2, kGrain, 5), Item(1, 1, 150)));
        mvOffers.push_back(std::make_unique<TradeOfferDefinition>(6, 1, 600, 1, Item(2, kGrain, 2), Item(1, 2, 3)));
        mvOffers.push_back(std::make_unique<TradeOfferDefinition>(8, 1, 300, 1, Item(2, kGrain, 9), Item(3, kTool, 2)));
        // Seconds left at which a timer turns red: a row set up with 900 s stays green for about
        // 300 s, while one set up with 500 s starts red.
        mpConfig->miTradeOfferWarningTime = 600;
        // Currency 1 is coins, so a reroll costs 50 coins unless a test sets another currency or
        // price.
        mpConfig->miSkipTradeOfferCurrency = 1;
        mpConfig->miSkipTradeOfferPrice = 50;
    }
    // Tears down in the reverse order of use. The popup was given a plain pointer to the port, so
    // it leaves the scene and a frame passes before the port is destroyed. The base comes last,
    // since it unloads the data and the event bus. The null check covers tests that open no popup.
    void TearDown() override {
        if (mpPopup) mpPopup->removeFromParent();
        mpPopup = nullptr;
        harness.step();
        mPort.reset();
        TimeManager::Cleanup();
        ShopTest::TearDown();
    }
    // Replaces the port's offers with the chosen ones, in the order given, which is also the row
    // order. The port gets plain pointers, as mvOffers stays the owner. An open popup keeps its
    // rows until it is refreshed.
    void Offer(std::vector<int> indices) {
        mPort->mvCurrentOffers.clear();
        for (int i : indices) mPort->mvCurrentOffers.push_back(mvOffers[i].get());
    }
    TradeOffersPopup* Open() {
        // The popup gets the address of the village's quantities instead of a copy, so a later
        // Hold shows up at the next reload of the table.
        mpPopup = TradeOffersPopup::Create(nullptr, mPort.get(), &mpVillage->GetResourcesQuantities());
        if (!mpPopup) return nullptr;
        mpPopup->setAnchorPoint(0.5f, 0.5f);
        mpPopup->setPosition(512.f, 384.f - 31.f);
        mpScene->addChild(mpPopup);
        return mpPopup;
    }
    TradeOfferCell* Row(int j) const { return mpPopup->GetRows().at(j); }
    /// Taps the trade button of row `j` through the table's touch calls.
    void TapButton(int j) {
        TradeOfferCell* row = Row(j);
        // The rows share one table cell as their parent, so the cell does not tell which row was
        // tapped. The point does: it goes from row to world to cell coordinates, and a tap on row
        // 1 lands 113 higher than one on row 0.
        engine::TableViewCell* cell = static_cast<engine::TableViewCell*>(row->getParent());
        const Vec2 world = row->convertToWorldSpace(row->GetButton()->getPosition());
        const Vec2 inCell = cell->convertToNodeSpace(world);
        mpPopup->tableCellHighlight(mpPopup->GetTable(), cell, inCell);
        // Has to be read between highlight and unhighlight, because the pressed scale is gone
        // after the release: 0.9 for a button that reacted, 1 for one that did not.
        mHeldScale = row->GetButton()->getScale();
        mpPopup->tableCellUnhighlight(mpPopup->GetTable(), cell, inCell);
        mpPopup->tableCellTouched(mpPopup->GetTable(), cell, inCell);
    }
    // Announces a changed offer list for one village over the bus, the way an open popup learns of
    // it. Call Offer as well for the rows to change, as the event carries only the village id.
    void Refresh(int village) {
        sendEvent(new VRNEvent("t", kVRNEventRefreshTradeOfferList, new VRNEventData<int>(village)));
    }

    TimeManager* mpTime = nullptr;
    std::unique_ptr<TradePort> mPort;
    // Owns the offers for the whole test. Port, rows and assertions compare plain pointers to
    // them, which stay valid when the vector grows because each offer is allocated separately.
    std::vector<std::unique_ptr<TradeOfferDefinition>> mvOffers;
    // Not owned: the scene holds the popup as its child. Set it to null after removing the popup,
    // or TearDown would remove it a second time.
    TradeOffersPopup* mpPopup = nullptr;
    float mHeldScale = 1.f;
};

TEST_F(TradeOffersPopupTest, RowsStandInSlotsFirstOfferLowest) {
    Offer({0, 1, 2});
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(mpPopup->GetRows().size(), 3u);
    EXPECT_FLOAT_EQ(mpPopup->GetRowSize().height, 105.f);
    // A slot is the 105 high row plus a gap of 8, and three slots make the cell's 339.
    EXPECT_FLOAT_EQ(mpPopup->GetSlotSize().height, 113.f);
    auto* cell = Row(0)->getParent();
    EXPECT_FLOAT_EQ(cell->getContentSize().height, 339.f);
    for (int j = 0; j < 3; ++j) {
        // Gives 0, 113 and 226. Since y grows upwards, the first offer is the lowest row.
        EXPECT_FLOAT_EQ(Row(j)->getPositionY(), 113.f * j);
        EXPECT_EQ(Row(j)->GetOffer(), mvOffers[j].get());
        // Each row can be found in the cell by the tag 111 plus its index.
        EXPECT_EQ(cell->getChildByTag(111 + j), Row(j));
    }
    EXPECT_STREQ(TradeOfferCell::ShipFileFor(4), "Animations/trade_port_ship_02.sam");
    EXPECT_STREQ(TradeOfferCell::ShipFileFor(6), "Animations/trade_port_ship_01.sam");
    EXPECT_STREQ(TradeOfferCell::ShipFileFor(8), "Animations/trade_port_ship_03.sam");
    EXPECT_NE(Row(0)->GetShip(), nullptr);
    // The tool's icon with its count; the popup is as wide as a row and its margins.
    EXPECT_TRUE(Row(2)->GetReceivedIcon()->isVisible());
    ASSERT_NE(Row(2)->GetReceivedBadge(), nullptr);
    EXPECT_EQ(Row(2)->GetReceivedBadge()->GetValue(), 2);
    EXPECT_FLOAT_EQ(mpPopup->getContentSize().width, mpPopup->GetRowSize().width + 60.f);
}

TEST_F(TradeOffersPopupTest, TimerTurnsRedWithinTheWarningTime) {
    Offer({0});
    ASSERT_NE(Open(), nullptr);
    TradeOfferCell* row = Row(0);
    ASSERT_TRUE(row->Setup(mvOffers[0].get(), false, 900.f));
    EXPECT_EQ(row->GetTimer()->getColor(), TradeOfferCell::GREEN_COLOR);
    // 900 - 299 leaves 601 s, just above the limit of 600. The 1.5 s that follow leave 599.5 s and
    // cross it.
    harness.runFor(299.f, 0.5f);
    EXPECT_EQ(row->GetTimer()->getColor(), TradeOfferCell::GREEN_COLOR);
    harness.runFor(1.5f, 0.5f);
    EXPECT_EQ(row->GetTimer()->getColor(), TradeOfferCell::RED_COLOR);
    ASSERT_TRUE(row->Setup(mvOffers[0].get(), false, 500.f));
    EXPECT_EQ(row->GetTimer()->getColor(), TradeOfferCell::RED_COLOR);
    // A new offer with more time turns green again.
    ASSERT_TRUE(row->Setup(mvOffers[0].get(), false, 900.f));
    EXPECT_EQ(row->GetTimer()->getColor(), TradeOfferCell::GREEN_COLOR);
    // A missing offer is refused, and the row keeps the offer it had instead of ending up half
    // changed.
    EXPECT_FALSE(row->Setup(nullptr, true, 10.f));
    EXPECT_EQ(row->GetOffer(), mvOffers[0].get());
}

TEST_F(TradeOffersPopupTest, OnlyAnOfferTheVillageCanPayTrades) {
    Heard heard({kVRNEventBuyTradeOffer});
    const TradeOfferDefinition* bought = nullptr;
    int village = 0;
    // Heard only counts, so this second listener takes the offer and village out of the event's
    // data. With data of another type the cast gives null and both keep their start values, which
    // fails the checks below.
    VRNEventListenerFunctional buyer([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        if (const auto* data = dynamic_cast<const TradeOfferData*>(event->GetData())) {
            bought = data->mpOffer;
            village = data->miVillageID;
        }
        return false;
    });
    registerListener(&buyer, kVRNEventBuyTradeOffer);
    Offer({0});
    Hold(kGrain, 3);
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(Row(0)->GetGivenBadge(), nullptr);
    EXPECT_EQ(Row(0)->GetGivenBadge()->GetText(), "3/5");
    EXPECT_EQ(Row(0)->GetButton()->GetColor(), kButtonBGColor5);
    TapButton(0);
    // The button did not shrink under the finger, so an offer that can't be paid gives no sign of
    // being pressed.
    EXPECT_FLOAT_EQ(mHeldScale, 1.f);
    EXPECT_EQ(heard.Count(kVRNEventBuyTradeOffer), 0);
    EXPECT_TRUE(mpPopup->IsInputEnabled());

    Hold(kGrain, 5);
    // Hold changes only the village's quantities. The badge and button colour are worked out again
    // when the table reloads.
    mpPopup->GetTable()->reloadData();
    EXPECT_EQ(Row(0)->GetGivenBadge()->GetText(), "5/5");
    EXPECT_EQ(Row(0)->GetButton()->GetColor(), kButtonBGColor2);
    TapButton(0);
    EXPECT_FLOAT_EQ(mHeldScale, 0.9f);
    EXPECT_FLOAT_EQ(Row(0)->GetButton()->getScale(), 1.f);
    EXPECT_EQ(heard.Count(kVRNEventBuyTradeOffer), 1);
    EXPECT_EQ(bought, mvOffers[0].get());
    EXPECT_EQ(village, kVillage);
    // Input stays off after a purchase so that no second tap can trade before the list has been
    // updated.
    EXPECT_FALSE(mpPopup->IsInputEnabled());
}

// Five grain asked: four do not trade, five and six do.
TEST_F(TradeOffersPopupTest, AnOfferTradesFromExactlyTheAmountItAsks) {
    for (const int held : {4, 5, 6}) {
        SCOPED_TRACE(held);
        // Made anew on each pass, so its count starts from zero for every amount held.
        Heard heard({kVRNEventBuyTradeOffer});
        Offer({0});
        Hold(kGrain, held);
        ASSERT_NE(Open(), nullptr);
        // The rule, the button's colour and the tap itself must agree, so all three are checked
        // against the same limit.
        EXPECT_EQ(mpPopup->CanTradeWithOffer(mvOffers[0].get()), held >= 5);
        EXPECT_EQ(Row(0)->GetButton()->GetColor(), held >= 5 ? kButtonBGColor2 : kButtonBGColor5);
        TapButton(0);
        EXPECT_EQ(heard.Count(kVRNEventBuyTradeOffer), held >= 5 ? 1 : 0);
        // Each pass needs a popup of its own, so the old one leaves the scene and a frame runs
        // before the next is opened.
        mpPopup->removeFromParent();
        mpPopup = nullptr;
        harness.step();
    }
}

TEST_F(TradeOffersPopupTest, ResourceNeverHeldShowsNoBadgeAndCannotTrade) {
    Offer({0});
    // An empty map differs from holding zero: Hold(kGrain, 0) would still write an entry for
    // grain. Without an entry the row has no badge at all.
    std::map<int, int> none;
    mpVillage->SetResourcesQuantities(none);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Row(0)->GetGivenBadge(), nullptr);
    EXPECT_FALSE(mpPopup->CanTradeWithOffer(mvOffers[0].get()));
    EXPECT_EQ(Row(0)->GetButton()->GetColor(), kButtonBGColor5);
}

TEST_F(TradeOffersPopupTest, SkipChargesTheExactBalanceAndAsksForAReroll) {
    Heard heard({kVRNEventRerollAllTradeOffers});
    Offer({0, 1});
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(mpPopup->GetSkipButton(), nullptr);
    // Exactly the price of 50, so a balance equal to the price must be enough. The second call
    // then finds 0 and must change nothing.
    Profile::GetInstance()->Gold = 50;
    mpPopup->SkipTradeOffers();
    EXPECT_EQ(Profile::GetInstance()->Gold, 0);
    EXPECT_EQ(heard.Count(kVRNEventRerollAllTradeOffers), 1);
    // Short of the price: no charge, no reroll.
    mpPopup->SkipTradeOffers();
    EXPECT_EQ(Profile::GetInstance()->Gold, 0);
    EXPECT_EQ(heard.Count(kVRNEventRerollAllTradeOffers), 1);
}

// A redraw paid in coins, runes or influence is reported twice (the local level, then the port's
// tier) with its price under its own currency only.
TEST_F(TradeOffersPopupTest, ARedrawIsReportedByLocalLevelAndTierWithItsPriceUnderItsCurrency) {
    // Handed to Fuseboxx and not deleted here; the pointer is kept to read the reports it
    // collects.
    auto* sdk = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(sdk);
    FuseboxxHelper::Create();
    // A small table written in place: a header line, then building 199 as a trade port, so that
    // the profile's village can own one.
    DataFile ports("Config/entities.csv", "header\n199,3,1,port2,building_trade_port\n", CellRule::kCollapseRuns);
    mpConfig->LoadEntityDefinitions(ports);
    mpVillage->SetEntityAvailabilityCount(199, 1);
    mpVillage->SetBuildingQuantity(199, 1);  // the port of tier 2
    Profile* profile = Profile::GetInstance();
    Offer({0, 1});
    ASSERT_NE(Open(), nullptr);
    const struct {
        int currency;
        const char* spent;
    } cases[] = {{1, "Coins spent"}, {2, "Runes spent"}, {3, "Influence spent"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spent);
        mpConfig->miSkipTradeOfferCurrency = c.currency;
        mpConfig->miSkipTradeOfferPrice = 37;
        // Refilled on each pass, as the one before spent 37 of one currency.
        profile->Gold = profile->Runes = 100;
        profile->MaxInfluence = 100;
        profile->Influence = 100;
        // Makes sure the currency number leads to a balance that covers the price; otherwise no
        // charge would happen and the missing reports would mislead.
        ASSERT_GE(profile->GetCurrencyValue(static_cast<CurrencyType>(c.currency)), 37);
        // Reports pile up over the passes, so only those from this index on belong to the current
        // one.
        const size_t first = sdk->GetReports().size();
        mpPopup->SkipTradeOffers();
        using Row = std::tuple<int, std::string, std::string, std::map<std::string, int32_t>>;
        std::vector<Row> redraws;
        for (size_t i = first; i < sdk->GetReports().size(); ++i) {
            const auto& report = sdk->GetReports()[i];
            if (report.miType == kFuseboxxEventTradeOfferRedraw)
                redraws.emplace_back(report.miType, report.msGroup + " / " + report.msParameterName,
                                     report.msParameterValue, report.mmVariables);
        }
        // Whole maps are compared, so a price listed under a second currency would fail too.
        const std::map<std::string, int32_t> spent = {{c.spent, 37}};
        EXPECT_EQ(redraws,
                  (std::vector<Row>{
                      {62, "Trade offer redraw / Local level", std::to_string(profile->GetLocalLevel()), spent},
                      {62, "Trade offer redraw / Tier", "2", spent},
                  }));
    }
    // Taken down in the reverse order of creation, the helper before Fuseboxx.
    FuseboxxHelper::Cleanup();
    Fuseboxx::Cleanup();
}

TEST_F(TradeOffersPopupTest, TierFollowsTheBiggestTradePortBuilt) {
    DataFile ports("Config/entities.csv",
                   "header\n198,3,1,port1,building_trade_port\n199,3,1,port2,building_trade_port\n"
                   "200,3,1,port3,building_trade_port\n",
                   CellRule::kCollapseRuns);
    mpConfig->LoadEntityDefinitions(ports);
    const struct {
        std::vector<int> built;
        int tier;
    } cases[] = {{{}, 0}, {{198}, 1}, {{198, 199}, 2}, {{200, 198}, 3}};
    for (const auto& c : cases) {
        // Clears the three ports first, so that none built for an earlier case counts. The last
        // case, 200 and 198 without 199, shows that the biggest port decides, not the number built
        // or their order.
        for (int id : {198, 199, 200}) {
            mpVillage->SetEntityAvailabilityCount(id, 1);
            mpVillage->SetBuildingQuantity(id, 0);
        }
        for (int id : c.built) mpVillage->SetBuildingQuantity(id, 1);
        EXPECT_EQ(TradeOffersPopup::TradePortTier(), c.tier) << c.built.size();
    }
}

TEST_F(TradeOffersPopupTest, NoSkipCurrencyShowsNoSkipButton) {
    // Has to be set before Open, as the test looks at the button the popup was created with.
    mpConfig->miSkipTradeOfferCurrency = -1;
    Offer({0});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(mpPopup->GetSkipButton(), nullptr);
}

TEST_F(TradeOffersPopupTest, UpdatesWaitForThisVillageAndCollapse) {
    Offer({0, 1});
    ASSERT_NE(Open(), nullptr);
    Refresh(kVillage + 1);
    // An announcement for another village must not even schedule an update, so no action with the
    // update's tag may be waiting.
    EXPECT_EQ(mpPopup->getActionByTag(TradeOffersPopup::kUpdateActionTag), nullptr);
    // Two announcements within 1.15 s make one update, 1.15 s after the second.
    Refresh(kVillage);
    harness.runFor(0.6f);
    Refresh(kVillage);
    // Offer 0 is gone from the port, but the open popup still shows it in row 0 until the update
    // starts.
    Offer({1});
    const float x = Row(0)->getPositionX();
    harness.runFor(1.0f);  // 1.6 s: the first would have begun
    EXPECT_FLOAT_EQ(Row(0)->getPositionX(), x);
    // The second announcement came at 0.6 s, so the update is due at 1.75 s and has been sliding
    // for about 0.1 s here.
    harness.runFor(0.25f);  // 1.85 s: the one update slides the gone row out
    EXPECT_GT(Row(0)->getPositionX(), x);
    ASSERT_NE(Row(1)->getParent(), nullptr);
    harness.runFor(0.4f);
    // Rows are reused: the first now shows the remaining offer, while the spare one is detached
    // from the cell but still listed in GetRows.
    EXPECT_EQ(Row(1)->getParent(), nullptr);
    EXPECT_EQ(Row(0)->GetOffer(), mvOffers[1].get());
}

TEST_F(TradeOffersPopupTest, BoughtOfferSlidesOutAndTheNewOneIn) {
    Offer({0});
    Hold(kGrain, 5);
    ASSERT_NE(Open(), nullptr);
    // Starts from a known state, so that the disabled input checked below comes from the tap.
    mpPopup->SetInputEnabled(true);
    TapButton(0);
    ASSERT_FALSE(mpPopup->IsInputEnabled());
    const float x = Row(0)->getPositionX();
    const float slot = mpPopup->GetSlotSize().width;
    Offer({1});  // the port drew one new offer
    Refresh(kVillage);
    // After a purchase the update does not wait the 1.15 s of other announcements: within 0.2 s
    // the row has already moved more than half a slot.
    harness.runFor(0.2f);
    EXPECT_GT(Row(0)->getPositionX(), x + slot / 2.f);  // sliding out to the right
    harness.runFor(0.2f);
    // The same row with the new offer waits one slot to the left, then slides in.
    EXPECT_EQ(Row(0)->GetOffer(), mvOffers[1].get());
    EXPECT_NEAR(Row(0)->getPositionX(), x - slot, 0.5f);
    harness.runFor(0.3f);
    EXPECT_NEAR(Row(0)->getPositionX(), x - slot, 0.5f);
    harness.runFor(0.3f);
    // One second after the refresh the new row is still sliding in, and input must stay off. It is
    // back at 1.12 s, when the row stands in its place.
    EXPECT_FALSE(mpPopup->IsInputEnabled());
    harness.runFor(0.12f);
    EXPECT_NEAR(Row(0)->getPositionX(), x, 0.5f);
    EXPECT_TRUE(mpPopup->IsInputEnabled());
    // Nothing gone: a reload, and input back at once.
    mpPopup->SetInputEnabled(false);
    // The port still offers what the row shows, so nothing has to slide and the result is zero.
    EXPECT_FLOAT_EQ(mpPopup->RefreshList(), 0.f);
}

TEST_F(TradeOffersPopupTest, PictureShowsRowsTimersAndButtons) {
    Offer({0, 1, 2});
    // The three offers ask for 5, 2 and 9 grain, so 3 pays for the middle one only.
    Hold(kGrain, 3);
    ASSERT_NE(Open(), nullptr);
    harness.runFor(0.3f);
    Row(2)->Setup(mvOffers[2].get(), false, 300.f);  // red
    auto picture = testsupport::screenshotRunningScene("trade_offers");
    ASSERT_NE(picture, nullptr);
    // Reads the picture at a point given in a node's own coordinates, taking one world unit as one
    // pixel and cutting off fractions.
    auto at = [&](engine::Node* node, const Vec2& local) {
        const Vec2 world = node->convertToWorldSpace(local);
        return picture->readPixel(static_cast<int>(world.x), static_cast<int>(world.y));
    };
    std::vector<engine::Color4B> looks;
    for (int j = 0; j < 3; ++j) {
        TradeOfferCell* row = Row(j);
        // The trade button's colour: only offer 1 (2 of grain) can be paid with 3.
        SRButton* button = row->GetButton();
        EXPECT_EQ(button->GetColor(), j == 1 ? kButtonBGColor2 : kButtonBGColor5);
        // The same relative spot on each button, away from its centre, so the three colours can be
        // compared.
        looks.push_back(
            at(button, Vec2(button->getContentSize().width * 0.3f, button->getContentSize().height * 0.8f)));
    }
    EXPECT_EQ(looks[0], looks[2]);
    EXPECT_NE(looks[0], looks[1]);
    // Timers: green, green, red.
    auto ink = [&](TradeOfferCell* row) {
        // Counts the timer's reddish and greenish pixels, one sample per unit. The limits on green
        // (below 110, above 140) keep a pixel from counting as both. The result holds red first,
        // then green.
        TimerLabel* timer = row->GetTimer();
        int red = 0, green = 0;
        const engine::Size size = timer->getContentSize();
        for (float x = 0; x < size.width; x += 1.f)
            for (float y = 0; y < size.height; y += 1.f) {
                const auto p = at(timer, Vec2(x, y));
                if (p.r > 200 && p.g < 110) ++red;
                if (p.g > 140 && p.r < 170 && p.b < 60) ++green;
            }
        return std::make_pair(red, green);
    };
    // Asks for more than five pixels, so that a few stray ones do not pass for a coloured timer.
    EXPECT_GT(ink(Row(0)).second, 5);
    EXPECT_GT(ink(Row(2)).first, 5);
    EXPECT_EQ(Row(0)->GetGivenBadge()->GetText(), "3/5");
    // The badge shows held over asked and does not cap the first number at the second.
    EXPECT_EQ(Row(1)->GetGivenBadge()->GetText(), "3/2");
}

}  // namespace

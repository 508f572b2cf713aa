// The bottom menu bar: its buttons per mode and their layout, enabling, switching the shop and
// store buttons, the two stacks over popups, its bus events, pulses, bounces, the finger and the
// almanac-only touch filter, and sliding in and out.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "almanac/Almanac.h"
#include "core/effects/VRNParticle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/InAppDefinition.h"
#include "engine/input/EventListener.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "harness/InputHelper.h"
#include "platform/share/SharePopupData.h"
#include "shop/InAppsPopup.h"
#include "tests/menus/BottomBarTestSupport.h"
#include "ui/FingerPointer.h"
#include "village/scene/ResourceCountChangedData.h"

namespace {

using bottombartest::BottomBarTest;
using bottombartest::PulseLog;
using engine::Vec2;

/// The frame name the button's normal image was made from.
std::string NormalFrame(BottomBarButtonSprite* button) {
    // The cast gives null for an image that is not a sprite. Each gap in the chain yields "", so a
    // comparison with a frame name fails as an ordinary expectation instead of crashing the suite.
    auto* sprite = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    if (!sprite || !sprite->getSpriteFrame() || !sprite->getSpriteFrame()->getTexture()) return "";
    // The name is read from the texture, not from the frame, so it matches a frame name only while
    // the frame has a texture of its own that carries that name.
    return sprite->getSpriteFrame()->getTexture()->getName();
}

// Both the event and its payload are handed over with new and nothing here deletes them, so pass a
// fresh payload each time and keep no pointer to it. Leaving the payload out sends null, which is
// a case of its own for the store lock event.
void Send(VRNEventType type, IVRNEventData* payload = nullptr) { sendEvent(new VRNEvent("test", type, payload)); }

/// Makes building 4 of village 1 affordable: the one entity its shop can build.
void MakeBuildingAffordable(VillageDefinition* village) {
    // Call this before AddBar when the bar should start with its buildings button enabled. A test
    // that calls it on an existing bar has to follow it with RefreshButtonEnablity, because the
    // village does not tell the bar.
    village->SetResourceQuantity(2, 999, false, false);
    village->PreprocessEntities();
}

/// Two short frames: a bounce is at 1.2 or more by then, a pulse never above 1.1.
bool Bounces(testsupport::EngineHarness& harness, engine::Node* button) {
    // This is more than a query: it moves the whole scene on by 0.06 s, so fades, popups and other
    // actions advance too. Start the bounce right before the call, or the peak may already have
    // passed.
    harness.step(0.03f);
    harness.step(0.03f);
    return button->getScale() > 1.2f;
}

}  // namespace

// ---- buttons and layout -------------------------------------------------------------------------

TEST_F(BottomBarTest, VillageBarLaysOutAlmanacFourShopsShareAndStoreAcrossTheWindow) {
    // AddBar's default child protection mode of 1 is what brings the share button. With it the
    // count below comes to 7: the almanac, four shops, share and the store.
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(BottomMenuBar::spInstance, bar);
    const float w = engine::Director::getInstance()->getWinSize().width;
    EXPECT_EQ(bar->getContentSize(), engine::Size(w, BottomMenuBar::BOTTOM_MENU_BAR_HEIGHT));
    EXPECT_EQ(bar->getPosition(), Vec2::ZERO);
    ASSERT_EQ(bar->GetButtons().size(), 7u);
    const std::vector<BottomBarButtonSprite*> shops = {bar->GetBuildingsButton(), bar->GetWorkersButton(),
                                                       bar->GetToolsButton(), bar->GetMarketButton()};
    // The shop buttons stand 120 apart and are centred as a group. In a window 960 wide the middle
    // is 480, which gives 300, 420, 540 and 660.
    const float xs[] = {w / 2.f - 180.f, w / 2.f - 60.f, w / 2.f + 60.f, w / 2.f + 180.f};
    for (size_t i = 0; i < shops.size(); ++i) {
        ASSERT_NE(shops[i], nullptr) << i;
        EXPECT_EQ(shops[i]->getPosition(), Vec2(xs[i], 45.f)) << i;
        EXPECT_EQ(shops[i]->getParent(), bar) << i;
    }
    BottomBarButtonSprite* almanac = bar->GetAlmanacButton();
    // Positions are the buttons' centres, so half the width puts the almanac flush with the left
    // edge, and w minus half the width puts the store flush with the right one.
    EXPECT_EQ(almanac->getPosition(), Vec2(almanac->getContentSize().width / 2.f, 48.f));
    BottomBarButtonSprite* store = bar->GetStoreButton();
    EXPECT_EQ(store->getPosition(), Vec2(w - store->getContentSize().width / 2.f, 48.f));
    BottomBarButtonSprite* share = bar->GetShareButton();
    ASSERT_NE(share, nullptr);
    // The share button is set 100 in from the right edge by its own width, not by the store's. For
    // a share button 80 wide in a window 960 wide, x is 960 - 40 - 100 = 820.
    EXPECT_EQ(share->getPosition(), Vec2(w - share->getContentSize().width / 2.f - 100.f, 48.f));
    EXPECT_EQ(bar->GetCastleButton(), nullptr);
    // The side menus are the bar's siblings and follow its moves and visibility.
    EXPECT_EQ(bar->GetAlmanacMenu()->getParent(), bar->getParent());
    EXPECT_EQ(bar->GetStoreMenu()->getParent(), bar->getParent());
    EXPECT_EQ(almanac->getParent(), bar->GetAlmanacMenu());
    // Unequal offsets make a swapped or dropped coordinate show. The layout checks above have to
    // come first, since they expect the bar at the origin.
    bar->setPosition(3.f, -7.f);
    EXPECT_EQ(bar->GetAlmanacMenu()->getPosition(), Vec2(3.f, -7.f));
    EXPECT_EQ(bar->GetStoreMenu()->getPosition(), Vec2(3.f, -7.f));
    bar->setVisible(false);
    EXPECT_FALSE(bar->GetAlmanacMenu()->isVisible());
    EXPECT_FALSE(bar->GetStoreMenu()->isVisible());
    // Every button carries a hidden new marker.
    for (const BottomMenuBar::BottomBarButton& entry : bar->GetButtons()) {
        // Badges use this same tag and are found ahead of the marker, so the check for a hidden
        // node holds because the fresh profile has neither almanac notices nor special offers.
        engine::Node* marker = entry.mpButton->getChildByTag(BottomMenuBar::kMarkerTag);
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->isVisible());
        EXPECT_FALSE(entry.mbSwitched);
    }
}

// Both conditions have to hold for a share button: a bar other than the board's, and mode 1. The
// board row with mode 1 shows that the setting alone is not enough.
TEST_F(BottomBarTest, ShareOnlyInChildProtectionModeOneAndTheStoreStaysAtTheRightEdge) {
    struct Case {
        BottomMenuBarMode mode;
        int coppa;
        bool share;
    };
    const Case cases[] = {{kBottomMenuBarModeVillage, 0, false},
                          {kBottomMenuBarModeVillage, 2, false},
                          {kBottomMenuBarModeKingdom, 0, false},
                          {kBottomMenuBarModeKingdom, 1, true},
                          {kBottomMenuBarModeBoard, 1, false}};
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (const Case& c : cases) {
        // Set before create, because the bar already has its share button, or lacks it, when
        // create returns. AddBar keeps the same order.
        Settings::GetInstance()->meCoppaMode = c.coppa;
        // These bars are not added to the scene, so the RefPtr is what holds each one for its
        // round of the loop.
        engine::RefPtr<BottomMenuBar> bar(
            BottomMenuBar::create(scene(), c.mode == kBottomMenuBarModeKingdom ? nullptr : mpVillage,
                                  c.mode == kBottomMenuBarModeKingdom ? land() : nullptr, c.mode));
        ASSERT_NE(bar.get(), nullptr);
        EXPECT_EQ(bar->GetShareButton() != nullptr, c.share) << c.mode << " " << c.coppa;
        // The board has no store and skips this. For the others x is the same with and without a
        // share button, so the store's place does not depend on its neighbour.
        if (BottomBarButtonSprite* store = bar->GetStoreButton()) {
            EXPECT_EQ(store->getPosition().x, w - store->getContentSize().width / 2.f);
        }
        // The newest bar takes over the instance, even if one from an earlier round has not been
        // destroyed yet.
        EXPECT_EQ(BottomMenuBar::spInstance, bar.get());
    }
    // The last RefPtr is gone once the loop ends, but autoreleased bars live until the engine's
    // next turn. Without this step the instance could still point at one.
    harness().step();
    EXPECT_EQ(BottomMenuBar::spInstance, nullptr) << "a destroyed bar clears the instance";
}

TEST_F(BottomBarTest, KingdomHasTheCastleBesideTheAlmanacAndTheBoardOnlyTheAlmanac) {
    BottomMenuBar* kingdom = AddBar(kBottomMenuBarModeKingdom);
    ASSERT_NE(kingdom->GetCastleButton(), nullptr);
    // The castle's place is derived from the almanac's width, not its own: an almanac 100 wide
    // puts it at x = 50 + 100 = 150. Its y is the shop row's 45, not the almanac's 48.
    const float almanacWidth = kingdom->GetAlmanacButtonSize().width;
    EXPECT_EQ(kingdom->GetCastleButton()->getPosition(), Vec2(almanacWidth / 2.f + 100.f, 45.f));
    EXPECT_EQ(kingdom->GetBuildingsButton(), nullptr);
    EXPECT_EQ(kingdom->GetMarketButton(), nullptr);
    // A position getter for a button the bar lacks answers zero, which a caller cannot tell from a
    // button at the origin. Check the button pointer first where the difference matters.
    EXPECT_EQ(kingdom->GetMarketWorldPosition(), Vec2::ZERO);

    // A board bar is created even when a village is handed in. The mode, not the village, decides
    // which buttons it gets.
    engine::RefPtr<BottomMenuBar> board(BottomMenuBar::create(scene(), mpVillage, nullptr, kBottomMenuBarModeBoard));
    ASSERT_EQ(board->GetButtons().size(), 1u);
    EXPECT_EQ(board->GetButtons()[0].mpButton, board->GetAlmanacButton());
    EXPECT_EQ(board->GetStoreButton(), nullptr);
    EXPECT_EQ(board->GetStoreMenu(), nullptr);
    EXPECT_EQ(board->GetIAPButtonSize(), engine::Size());
    EXPECT_EQ(board->GetToolsShopWorldPosition(Vec2::ANCHOR_MIDDLE), Vec2::ZERO);
    // Store events change nothing on a bar without a store.
    Send(kVRNEventRefreshInAppButton);
    Send(kVRNEventLockInAppButton, new VRNEventData<bool>(true));
    EXPECT_EQ(board->GetButtons().size(), 1u);
}

TEST_F(BottomBarTest, WorldPositionsAreTheButtonsMiddleBottomPoints) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    BottomBarButtonSprite* market = bar->GetMarketButton();
    const engine::Size size = market->getContentSize();
    // The expected value is built from the button's local position. That equals the world position
    // only because the bar stands unscaled at the origin, so moving the bar first would break
    // these comparisons.
    EXPECT_EQ(bar->GetMarketWorldPosition(), market->getPosition() - Vec2(0.f, size.height / 2.f));
    BottomBarButtonSprite* tools = bar->GetToolsButton();
    // The argument is an anchor within the button: (1, 1) is its top right corner, half the width
    // and half the height away from the centre.
    EXPECT_EQ(bar->GetToolsShopWorldPosition(Vec2(1.f, 1.f)),
              tools->getPosition() + Vec2(tools->getContentSize().width / 2.f, tools->getContentSize().height / 2.f));
    EXPECT_EQ(bar->GetAlmanacButtonWorldPosition(), Vec2(bar->GetAlmanacButtonSize().width / 2.f, 0.f));
}

// ---- enabling -----------------------------------------------------------------------------------

TEST_F(BottomBarTest, CastleNeedsTheBuildingsBitAStockedCastleShopAndItsFlag) {
    // The land's save is stocked before the bar is added, so that the bar's first look at it
    // already finds a castle entity and the flag set.
    LandSave* save = land()->GetLandSave();
    save->addUnlockedEntity(1);
    save->SetCastleShopEnabled(true);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeKingdom);
    ASSERT_FALSE(save->getCastleShopList().empty());
    EXPECT_TRUE(bar->GetCastleButton()->isEnabled());
    struct Case {
        const char* name;
        int32_t mask;
        bool flag;
        bool enabled;
    };
    // The castle is enabled by the kBuildings bit, 2, and not by kCastle, 1, which is the value it
    // announces when it pulses. ~2 is -3, which still contains bit 1, yet the castle is dimmed.
    const Case cases[] = {{"all", -1, true, true},
                          {"no bit 2", ~BottomMenuBar::kBuildings, true, false},
                          {"only bit 2", BottomMenuBar::kBuildings, true, true},
                          {"shop flag clear", -1, false, false}};
    for (const Case& c : cases) {
        save->SetCastleShopEnabled(c.flag);
        // Setting the mask also works out anew which buttons are enabled, so the flag written just
        // before takes effect here without a separate refresh.
        bar->SetEnabledButtonsMask(c.mask);
        EXPECT_EQ(bar->GetCastleButton()->isEnabled(), c.enabled) << c.name;
    }
    // An empty castle-shop list: land 2 of nothing, i.e. no unlocked castle entity.
    save->Clear();
    // Raised again after Clear so that the empty list is the one condition left to dim the castle,
    // whatever Clear does to the flag.
    save->SetCastleShopEnabled(true);
    bar->SetEnabledButtonsMask(-1);
    EXPECT_FALSE(bar->GetCastleButton()->isEnabled());
}

TEST_F(BottomBarTest, ShopButtonsFollowTheirListsAndBitsAndDimmedOnesKeepTheirMarker) {
    MakeBuildingAffordable(mpVillage);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // isEnabled is right at once, but the opacity is read only after the scene has run for a
    // while, here and again after the dimming below. Keep the wait before any opacity check.
    Settle(0.3f);
    BottomBarButtonSprite* buildings = bar->GetBuildingsButton();
    EXPECT_TRUE(buildings->isEnabled());
    EXPECT_EQ(buildings->getOpacity(), 255);
    // The village's empty worker and tool lists dim those buttons.
    EXPECT_FALSE(bar->GetWorkersButton()->isEnabled());
    EXPECT_FALSE(bar->GetToolsButton()->isEnabled());
    EXPECT_EQ(bar->GetWorkersButton()->getOpacity(), 100);
    // The market needs bit 16 and selling unlocked (locked in village 1 until its market stands).
    EXPECT_FALSE(bar->GetMarketButton()->isEnabled());
    // The bar still belongs to village 1 and only the profile's current village changes. That is
    // enough to enable the market, so its selling rule asks the profile and not the bar's own
    // village.
    profile()->CurrentVillageDefinition = mpConfig->GetVillageDefinition(2);
    bar->RefreshButtonEnablity();
    EXPECT_TRUE(bar->GetMarketButton()->isEnabled());
    bar->SetEnabledButtonsMask(~BottomMenuBar::kMarket);
    EXPECT_FALSE(bar->GetMarketButton()->isEnabled());

    // A marker shown while enabled stays shown once the button is dimmed.
    mpConfig->GetEntityDefinition(4)->mbNew = true;
    // The mask was without the market bit until now; setting it to -1 also makes the bar look
    // again for new entities, which brings the marker up.
    bar->SetEnabledButtonsMask(-1);
    engine::Node* marker = buildings->getChildByTag(BottomMenuBar::kMarkerTag);
    EXPECT_TRUE(marker->isVisible());
    // Building 4 stops being new before the button is dimmed. The marker checked below is
    // therefore out of date, because the update passes over a dimmed button.
    mpConfig->GetEntityDefinition(4)->mbNew = false;
    bar->SetEnabledButtonsMask(~BottomMenuBar::kBuildings);
    Settle(0.3f);
    EXPECT_FALSE(buildings->isEnabled());
    EXPECT_EQ(buildings->getOpacity(), 100);
    EXPECT_TRUE(marker->isVisible());
    // Enabled again, the marker follows the village's new entities.
    bar->SetEnabledButtonsMask(-1);
    EXPECT_FALSE(marker->isVisible());

    // Store and share need their bits and the profile's flags; the almanac its bit.
    profile()->InAppsUnlocked = false;
    // The mask is already -1. Setting the same value again is what makes the bar read the changed
    // profile flag.
    bar->SetEnabledButtonsMask(-1);
    EXPECT_FALSE(bar->GetStoreButton()->isEnabled());
    EXPECT_TRUE(bar->GetShareButton()->isEnabled());
    // Joining the two complements with & clears both bits and leaves the rest set. Joining them
    // with | would give -1 and clear nothing.
    bar->SetEnabledButtonsMask(~BottomMenuBar::kShare & ~BottomMenuBar::kAlmanac);
    EXPECT_FALSE(bar->GetShareButton()->isEnabled());
    EXPECT_FALSE(bar->GetAlmanacButton()->isEnabled());
}

TEST_F(BottomBarTest, CountersShowHowManyCanBeBuiltOnlyWhereOneWasAttached) {
    MakeBuildingAffordable(mpVillage);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    EXPECT_EQ(bar->GetBuildingsButton()->getChildByTag(BottomMenuBar::kCounterTag), nullptr);
    // Attaching creates the counter hidden and without regard to what can be built now. It appears
    // and gets its number at the next RefreshButtonEnablity.
    bar->AddCounterToButton(bar->GetBuildingsButton());
    engine::Node* counter = bar->GetBuildingsButton()->getChildByTag(BottomMenuBar::kCounterTag);
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->isVisible());
    bar->RefreshButtonEnablity();
    EXPECT_TRUE(counter->isVisible());
    auto* label = dynamic_cast<engine::Label*>(counter->getChildByTag(BottomMenuBar::kCounterLabelTag));
    ASSERT_NE(label, nullptr);
    // The count is of entities that can be built, not of resources: 999 of resource 2 still gives
    // "1", since building 4 is the single one in reach.
    EXPECT_EQ(label->getString(), "1");
    // The bar learns of the drop through the refresh that follows. With nothing left to build the
    // counter is hidden, not shown as "0".
    mpVillage->SetResourceQuantity(2, 0, false, false);
    bar->RefreshButtonEnablity();
    EXPECT_FALSE(counter->isVisible());
}

TEST_F(BottomBarTest, AlmanacBadgeByTheRetainCountAndTheStoreBadgeRule) {
    // The tab has to be unlocked and the count set before AddBar, since the badge is expected from
    // the start, ahead of the hidden marker.
    profile()->UnlockedAlmanacTabs[kAlmanacModeAchievements][kAlmanacFlagUnlocked] = true;
    profile()->SetRetainCountForAlmanacMode(kAlmanacModeAchievements, 2, -1);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    BottomBarButtonSprite* almanac = bar->GetAlmanacButton();
    // The badge came first: the hidden new marker is the second child under the shared tag.
    engine::Node* badge = almanac->getChildByTag(BottomMenuBar::kMarkerTag);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    const engine::Size size = almanac->getContentSize();
    // The badge is placed by fractions of the button's size. For a button of 100 by 100 it stands
    // at (30, 68), towards the upper left.
    EXPECT_EQ(badge->getPosition(), Vec2(size.width * 0.3f, size.height * 0.68f));
    EXPECT_EQ(badge->getLocalZOrder(), 1);
    EXPECT_NE(badge->getActionByTag(BottomMenuBar::kPulseTag), nullptr);

    // 166 false removes it; true with a count brings a fresh one; true without a count removes it.
    Send(kVRNEventAlmanacButtonStateChanged, new VRNEventData<bool>(false));
    engine::Node* next = almanac->getChildByTag(BottomMenuBar::kMarkerTag);
    // The old badge is compared by address alone. It has been removed and may no longer exist, so
    // do not read anything through this pointer.
    EXPECT_NE(next, badge);
    EXPECT_FALSE(next->isVisible()) << "the hidden marker is next under the tag";
    Send(kVRNEventAlmanacButtonStateChanged, new VRNEventData<bool>(true));
    engine::Node* fresh = almanac->getChildByTag(BottomMenuBar::kMarkerTag);
    EXPECT_TRUE(fresh->isVisible());
    // The new badge is placed by the same fractions, so taking a badge away and bringing it back
    // does not shift it.
    EXPECT_EQ(fresh->getPosition(), Vec2(size.width * 0.3f, size.height * 0.68f));

    // Without special offers the store rule removes the first child under the tag, the hidden marker.
    BottomBarButtonSprite* store = bar->GetStoreButton();
    ASSERT_NE(store->getChildByTag(BottomMenuBar::kMarkerTag), nullptr);
    Send(kVRNEventRefreshInAppButton);
    EXPECT_EQ(store->getChildByTag(BottomMenuBar::kMarkerTag), nullptr);
}

TEST_F(BottomBarTest, InputOffTouchesOnlyTheMainMenu) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // The bar is a menu itself, while the almanac and the store live in menus of their own with
    // their own enabled state. Code that needs those two quiet as well has to disable their menus
    // separately.
    bar->SetInputEnabled(false);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(bar->GetAlmanacMenu()->isEnabled());
    EXPECT_TRUE(bar->GetStoreMenu()->isEnabled());
    bar->SetInputEnabled(true);
    EXPECT_TRUE(bar->isEnabled());
}

// ---- switching ----------------------------------------------------------------------------------

TEST_F(BottomBarTest, ASecondShopButtonChangesTheTabAndTheSameButtonClosesTheShop) {
    MakeBuildingAffordable(mpVillage);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    BottomBarButtonSprite* buildings = bar->GetBuildingsButton();
    BottomBarButtonSprite* workers = bar->GetWorkersButton();
    // The suggestion has to be made before the shop is opened, as it travels in the request's
    // payload. The fixture's record starts at -2, which differs from the bar's own -1 for no
    // suggestion, so a request without a payload would show.
    bar->SuggestBuyingEntity(4);
    bar->OpenBuildingsCallback(buildings);
    EXPECT_EQ(ShownShopTab(), kShopModeBuildings);
    EXPECT_EQ(miLastSuggestion, 4);
    EXPECT_TRUE(bar->GetButtonState(buildings));
    EXPECT_FLOAT_EQ(buildings->getScale(), 0.8f);
    EXPECT_EQ(NormalFrame(buildings), "menu_ico_buildings_02.png");
    // Guards the dereference on the next line. The bar gives null here whenever no button is
    // switched.
    ASSERT_NE(bar->GetCurrentSwitchedButton(), nullptr);
    EXPECT_EQ(bar->GetCurrentSwitchedButton()->mpButton, buildings);

    // The callback is called directly, so it does not matter that the empty worker list dims this
    // button. With a shop open, the scene passes the request on to the factory, which changes the
    // tab of the shop in place; hence one popup and no second build.
    bar->OpenWorkersCallback(workers);
    EXPECT_EQ(ShownShopTab(), kShopModeWorkers);
    EXPECT_EQ(scene()->GetNumberOfActivePopups(), 1);
    EXPECT_TRUE(bar->GetButtonState(workers));
    EXPECT_FALSE(bar->GetButtonState(buildings));
    // Switching on shrinks the button to 0.8 and changes its frame to the 02 picture. Switching
    // off has to undo both, or the button would stay small beside its neighbours.
    EXPECT_FLOAT_EQ(buildings->getScale(), 1.f);
    EXPECT_EQ(NormalFrame(buildings), "menu_ico_buildings_01.png");
    EXPECT_EQ(bar->GetCurrentSwitchedButton()->mpButton, workers);

    // A request for the tab already shown is refused, and the bar answers that by closing the
    // shop. The button is off at once, but the popup leaves the stack only after its closing has
    // run, hence the wait before the last check.
    bar->OpenWorkersCallback(workers);
    EXPECT_FALSE(bar->GetButtonState(workers));
    EXPECT_EQ(bar->GetCurrentSwitchedButton(), nullptr);
    Settle();
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeVillageShop), nullptr);
}

TEST_F(BottomBarTest, ShopButtonsDoNothingOverTheStoreOrTheAlmanacAndARefusalChangesNothing) {
    MakeBuildingAffordable(mpVillage);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    for (SRPopupType type : {kSRPopupTypeInApps, kSRPopupTypeAlmanac}) {
        ASSERT_TRUE(scene()->TryToAddPopup(type, nullptr, false));
        // The fixture counts each request that reaches its builder, refused or not. An unchanged
        // count therefore shows that the callback gave up before asking for a shop at all.
        const int before = miShopRequests;
        bar->OpenBuildingsCallback(bar->GetBuildingsButton());
        EXPECT_EQ(miShopRequests, before) << type;
        EXPECT_FALSE(bar->GetButtonState(bar->GetBuildingsButton())) << type;
        scene()->TryToDestroyPopup(type);
        // The popup must be fully gone before the next round, or the second type would be tried
        // over the remains of the first.
        Settle();
    }
    mbRefuseShop = true;
    bar->OpenBuildingsCallback(bar->GetBuildingsButton());
    // One request in the whole test: the two rounds above added none, and this one is counted
    // because the builder raises its counter before it looks at mbRefuseShop.
    EXPECT_EQ(miShopRequests, 1);
    EXPECT_FALSE(bar->GetButtonState(bar->GetBuildingsButton()));
    EXPECT_EQ(bar->GetCurrentSwitchedButton(), nullptr);
    EXPECT_EQ(NormalFrame(bar->GetBuildingsButton()), "menu_ico_buildings_01.png");
}

TEST_F(BottomBarTest, StoreAndAlmanacSwitchOnAndBackOffWhenRefusedOrClosed) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // A store and an almanac that cannot be built: the button switches back off.
    scene()->mmBuilders[kSRPopupTypeInApps] = [](scenetest::TestScene*, PopupData*) -> SRPopup* { return nullptr; };
    scene()->mmBuilders[kSRPopupTypeAlmanac] = [](scenetest::TestScene*, PopupData*) -> SRPopup* { return nullptr; };
    // The popup's builder answers null, so nothing opens and no closing event will come later to
    // reset the button. The callback has to switch it back off itself, which is why the state is
    // checked without a wait.
    bar->OpenInappsCallback(bar->GetStoreButton());
    EXPECT_FALSE(bar->GetButtonState(bar->GetStoreButton()));
    bar->AlmanacCallback(bar->GetAlmanacButton());
    EXPECT_FALSE(bar->GetButtonState(bar->GetAlmanacButton()));
    EXPECT_FLOAT_EQ(bar->GetAlmanacButton()->getScale(), 1.f);

    // Replaces the two builders that answer null with ones that make test popups. From here on a
    // request can succeed.
    scene()->BuildTestPopupsFor({kSRPopupTypeInApps, kSRPopupTypeAlmanac});
    bar->AlmanacCallback(bar->GetAlmanacButton());
    EXPECT_TRUE(bar->GetButtonState(bar->GetAlmanacButton()));
    // The same callback opens and closes: with the almanac shown, a second call takes it down. The
    // button is off before the popup has finished leaving, so the popup count is checked after the
    // wait.
    bar->AlmanacCallback(bar->GetAlmanacButton());
    EXPECT_FALSE(bar->GetButtonState(bar->GetAlmanacButton()));
    Settle();
    EXPECT_EQ(scene()->GetNumberOfActivePopups(), 0);
    bar->OpenInappsCallback(bar->GetStoreButton());
    EXPECT_TRUE(bar->GetButtonState(bar->GetStoreButton()));
    // The store closing by itself switches its button off.
    scene()->TryToDestroyPopup(kSRPopupTypeInApps);
    // No button callback runs here. The bar has to notice the popup's leaving by itself, and that
    // comes with the end of its closing, so the wait is needed.
    Settle();
    EXPECT_FALSE(bar->GetButtonState(bar->GetStoreButton()));
}

// ---- stacks -------------------------------------------------------------------------------------

TEST_F(BottomBarTest, MaskAndZOrdersPushedPerPopupType) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // For a raised part the table expects the popup's z-order plus one, for the rest the usual 30.
    // The mask 96 is 64 + 32, the almanac and the store; 64 leaves the almanac alone.
    struct Case {
        SRPopupType type;
        int32_t mask;
        bool storeRaised;
        bool almanacRaised;
    };
    const Case cases[] = {{kSRPopupTypeEnterField, 96, true, true},   {kSRPopupTypeEnterCave, 96, true, true},
                          {kSRPopupTypeEnterMine, 96, true, true},    {kSRPopupTypeEnterSea, 96, true, true},
                          {kSRPopupTypeInApps, 0, false, false},      {kSRPopupTypeAlmanac, 64, false, true},
                          {kSRPopupTypeConfirmation, 0, false, false}};
    for (const Case& c : cases) {
        // Push goes past the admission rules, so each type can be shown without the state the game
        // would require. The store popup pushed this way did not come from the bar's button and so
        // gets mask 0, unlike the one opened after the loop.
        SRPopup* popup = Push(c.type);
        // Read from the popup itself, as its z-order is given when it is shown. With a popup at
        // 40, the raised menus have to stand at 41.
        const int z = popup->getLocalZOrder() + 1;
        EXPECT_EQ(bar->GetEnabledButtonsMask(), c.mask) << c.type;
        EXPECT_EQ(bar->GetButtonsVisibility().miBar, 30) << c.type;
        EXPECT_EQ(bar->GetStoreMenu()->getLocalZOrder(), c.storeRaised ? z : 30) << c.type;
        // The share button follows the store's z-order in every row, so both are raised together
        // or not at all.
        EXPECT_EQ(bar->GetShareButton()->getLocalZOrder(), c.storeRaised ? z : 30) << c.type;
        EXPECT_EQ(bar->GetAlmanacMenu()->getLocalZOrder(), c.almanacRaised ? z : 30) << c.type;
        EXPECT_EQ(bar->GetBuildingsButton()->isEnabled(), false) << c.type;
        scene()->TryToDestroyPopup(popup);
        // Both stacks drop their entry when the popup has finished leaving. Without the wait the
        // checks would still see this popup's values, and the next round would start on top of
        // them.
        Settle();
        EXPECT_EQ(bar->GetEnabledButtonsMask(), -1) << c.type;
        EXPECT_EQ(bar->GetButtonsVisibility(), BottomMenuBar::ButtonsVisibility::DEFAULT) << c.type;
        EXPECT_EQ(bar->GetEnabledMaskStackSize(), 0u) << c.type;
    }
    // The store opened from its own button is usable above itself.
    bar->OpenInappsCallback(bar->GetStoreButton());
    // Here the mask is the store's own bit, not the table's 0: a second tap on the button must
    // still be able to close the store it opened.
    EXPECT_EQ(bar->GetEnabledButtonsMask(), BottomMenuBar::kStore);
    EXPECT_EQ(bar->GetStoreMenu()->getLocalZOrder(), scene()->GetTopmostPopup()->getLocalZOrder() + 1);
    EXPECT_EQ(bar->GetAlmanacMenu()->getLocalZOrder(), 30);
}

TEST_F(BottomBarTest, APopupThatLeavesWhatIsBeneathUsableKeepsTheMaskAndTheShopEnablesAll) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    bar->SetEnabledButtonsMask(BottomMenuBar::kAlmanac | BottomMenuBar::kStore);
    // The false marks a popup that leaves what is beneath it usable. With the default true, the
    // same type would clear the mask to 0, as the table in the test above shows.
    Push(kSRPopupTypeConfirmation, false);
    EXPECT_EQ(bar->GetEnabledButtonsMask(), BottomMenuBar::kAlmanac | BottomMenuBar::kStore);
    Push(kSRPopupTypeVillageShop);
    // The shop's mask is put in place as it is and not combined with the one below. Otherwise the
    // shop buttons, which change its tabs, would stay dimmed.
    EXPECT_EQ(bar->GetEnabledButtonsMask(), -1);
    EXPECT_EQ(bar->GetEnabledMaskStackSize(), 2u);
}

TEST_F(BottomBarTest, ClosingTheTopOfTwoPopupsRestoresTheFirstsMaskAndZOrders) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    Push(kSRPopupTypeEnterField);
    // Taken as a copy, so it still holds the first popup's z-orders after the second popup has
    // changed the bar's.
    const BottomMenuBar::ButtonsVisibility first = bar->GetButtonsVisibility();
    Push(kSRPopupTypeConfirmation);
    EXPECT_EQ(bar->GetEnabledButtonsMask(), 0);
    scene()->TryToDestroyPopup(kSRPopupTypeConfirmation);
    Settle();
    EXPECT_EQ(bar->GetEnabledButtonsMask(), 96);
    EXPECT_EQ(bar->GetButtonsVisibility(), first);
    // Guards the comparison above: if the entry popup left the default z-orders, a bar that lost
    // its first entry would pass just as well.
    EXPECT_NE(first, BottomMenuBar::ButtonsVisibility::DEFAULT);
    scene()->TryToDestroyPopup(kSRPopupTypeEnterField);
    Settle();
    EXPECT_EQ(bar->GetButtonsVisibility(), BottomMenuBar::ButtonsVisibility::DEFAULT);
    EXPECT_EQ(bar->GetVisibilityStackSize(), 0u);
}

TEST_F(BottomBarTest, PushAndSetOfZOrdersKeepOrReplaceByMinusOne) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    bar->PushButtonsVisibility({-1, 50, -1});
    // In a push, -1 means keep the value in force. {-1, 50, -1} over the default of 30 therefore
    // becomes {30, 50, 30}.
    EXPECT_EQ(bar->GetButtonsVisibility(), (BottomMenuBar::ButtonsVisibility{30, 50, 30}));
    // Set writes over the top entry and takes the values as they stand, with no filling in from
    // below, so the stack size stays at 1.
    bar->SetButtonsVisibility(BottomMenuBar::ButtonsVisibility::EMPTY);
    EXPECT_EQ(bar->GetButtonsVisibility(), BottomMenuBar::ButtonsVisibility::EMPTY);
    EXPECT_EQ(bar->GetVisibilityStackSize(), 1u);
    bar->PopButtonsVisibility();
    // The first pop removes the single entry; this one meets an empty stack and must leave the
    // default in place. The mask's stack gets the same treatment two lines down.
    bar->PopButtonsVisibility();
    EXPECT_EQ(bar->GetButtonsVisibility(), BottomMenuBar::ButtonsVisibility::DEFAULT);
    bar->PopEnabledButtonsMask();
    EXPECT_EQ(bar->GetEnabledButtonsMask(), -1);
}

class BottomBarOnBoardTest : public BottomBarTest {
protected:
    // The scene is built in the base constructor, so the scene type has to be passed there.
    // Changing it afterwards would be too late for the bar.
    BottomBarOnBoardTest() : BottomBarTest(kSceneTypeFieldBoard) {}
};

TEST_F(BottomBarOnBoardTest, ALevelUpPopupPushesNothingAndItsHideDropsNothingOfThePopupBeneath) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeBoard);
    // On its own: no push, and its hide on an empty stack changes nothing.
    Push(kSRPopupTypeLevelUp);
    EXPECT_EQ(bar->GetEnabledMaskStackSize(), 0u);
    EXPECT_EQ(bar->GetEnabledButtonsMask(), -1);
    // As nothing was pushed, hiding this popup must not pop either. On an empty stack a stray pop
    // would do no harm, so the case with a popup beneath follows.
    scene()->TryToDestroyPopup(kSRPopupTypeLevelUp);
    Settle();
    EXPECT_EQ(bar->GetEnabledButtonsMask(), -1);

    // Over the board-finished popup the almanac stays dimmed when the level-up popup goes.
    Push(kSRPopupTypeBoardFinished);
    EXPECT_EQ(bar->GetEnabledButtonsMask(), 0);
    // The order matters: board-finished has pushed 0, and level-up comes on top without an entry.
    // If its hide popped regardless, the 0 would go, the mask would be back at -1 and the almanac
    // usable over a popup that is still open.
    Push(kSRPopupTypeLevelUp);
    scene()->TryToDestroyPopup(kSRPopupTypeLevelUp);
    Settle();
    EXPECT_EQ(bar->GetEnabledButtonsMask(), 0);
    // The entry left is the one from the board-finished popup. It goes with that popup, which
    // brings the almanac back.
    EXPECT_EQ(bar->GetEnabledMaskStackSize(), 1u);
    EXPECT_FALSE(bar->GetAlmanacButton()->isEnabled());
    scene()->TryToDestroyPopup(kSRPopupTypeBoardFinished);
    Settle();
    EXPECT_EQ(bar->GetEnabledButtonsMask(), -1);
    EXPECT_TRUE(bar->GetAlmanacButton()->isEnabled());
}

// ---- events, pulses and bounces -----------------------------------------------------------------

TEST_F(BottomBarTest, LevelUpAndResourceDropsResetTheBaselinesWithoutABounce) {
    MakeBuildingAffordable(mpVillage);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // The baselines are static and outlive a bar; the fixture clears them after each test. Neither
    // 77 nor 78 is buildable here, so a recalculation shows at once by putting {4} in their place.
    BottomMenuBar::svPrevPossibleBuildings = {77, 78};
    Send(kVRNEventPlayerLeveledUp);
    EXPECT_EQ(BottomMenuBar::svPrevPossibleBuildings, (std::set<int>{4}));

    BottomMenuBar::svPrevPossibleBuildings = {77};
    // The payload is the resource, the new count and the old one: 5 after 3 is a rise, 0 after 999
    // a drop. Only a drop makes the bar take its baseline afresh.
    Send(kVRNEventResourceCountChanged, new ResourceCountChangedData(2, 5, 3));
    EXPECT_EQ(BottomMenuBar::svPrevPossibleBuildings, (std::set<int>{77})) << "a rise leaves them";
    // The village's own quantity has to be lowered before the event, since the new baseline is
    // worked out from what the village can build and not from the payload.
    mpVillage->SetResourceQuantity(2, 0, false, false);
    Send(kVRNEventResourceCountChanged, new ResourceCountChangedData(2, 0, 999));
    EXPECT_TRUE(BottomMenuBar::svPrevPossibleBuildings.empty());
    EXPECT_FALSE(Bounces(harness(), bar->GetBuildingsButton()));
}

TEST_F(BottomBarTest, EnteringAVillageBouncesWhatCanBeBuiltForcedThenOnlyOnAChange) {
    MakeBuildingAffordable(mpVillage);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // Makes the present state the baseline, so {4} is compared with {4} from here on. A bounce
    // after this can come from the force alone.
    bar->ResetBuildingsThatCanBeBuilt();
    BottomBarButtonSprite* buildings = bar->GetBuildingsButton();
    Settle(0.3f);
    // The first argument is the force. With true the comparison with the baseline is skipped, but
    // a button with nothing to build still stays at rest.
    bar->BoingAllButtons(true, true, true, true, true, true);
    EXPECT_TRUE(Bounces(harness(), buildings)) << "bounced although nothing changed";
    EXPECT_FLOAT_EQ(bar->GetWorkersButton()->getScale(), 1.f) << "nothing to hire: no bounce";
    EXPECT_EQ(buildings->getActionByTag(BottomMenuBar::kPulseTag), nullptr) << "the bounce stopped the pulse";
    // Long enough for the bounce to end. A shorter wait would look for the pulse before it had
    // been started again.
    Settle(0.7f);
    // Village 1: the pulse comes back after the bounce.
    EXPECT_NE(buildings->getActionByTag(BottomMenuBar::kPulseTag), nullptr);

    // Removes the returned pulse and puts the scale back to 1, so a value above 1.2 can come from
    // nothing but the call that follows.
    buildings->stopAllActions();
    buildings->setScale(1.f);
    bar->BoingAllButtons(false, true, true, true, true, false);
    EXPECT_FALSE(Bounces(harness(), buildings)) << "unchanged: no bounce";
    // Building 4 going out of reach and back differs from the baseline.
    mpVillage->SetResourceQuantity(2, 0, false, false);
    Send(kVRNEventResourceCountChanged, new ResourceCountChangedData(2, 0, 999));
    // The event before this emptied the baseline. The quantity now goes back up without an event,
    // so the baseline stays empty until the shop's closing compares it with {4}, finds a
    // difference and bounces.
    mpVillage->SetResourceQuantity(2, 999, false, false);
    Send(kVRNEventShopPopupClosed);
    EXPECT_TRUE(Bounces(harness(), buildings));
}

TEST_F(BottomBarTest, TradeOffersClosingBouncesOtherPopupsDoNot) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // Done after the bar was added, and refreshed by hand below. The baseline stays empty
    // throughout, which lets the checks tell whether a bounce has happened.
    MakeBuildingAffordable(mpVillage);
    BottomBarButtonSprite* buildings = bar->GetBuildingsButton();
    bar->RefreshButtonEnablity();
    scene()->BuildTestPopupsFor({kSRPopupTypeTradeOffers, kSRPopupTypeConfirmation});
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, false));
    scene()->TryToDestroyPopup(kSRPopupTypeConfirmation);
    Settle(0.3f);
    // The baseline serves as the trace of a bounce: each bounce records what can be built, so a
    // set that is still empty proves there was none without having to catch the button in motion.
    EXPECT_TRUE(BottomMenuBar::svPrevPossibleBuildings.empty()) << "no bounce, no baseline";
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeTradeOffers, nullptr, false));
    scene()->TryToDestroyPopup(kSRPopupTypeTradeOffers);
    Settle(0.2f);
    EXPECT_EQ(BottomMenuBar::svPrevPossibleBuildings, (std::set<int>{4})) << "the bounce took its baseline";
    EXPECT_TRUE(buildings->isEnabled());
}

TEST_F(BottomBarTest, LockingTheStoreRefreshesOnlyWithAPayload) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    ASSERT_TRUE(bar->GetStoreButton()->isEnabled());
    profile()->InAppsUnlocked = false;
    // The profile flag is already cleared, but an event with a null payload is ignored. The button
    // stays enabled, out of step with the profile, until one with a payload arrives.
    Send(kVRNEventLockInAppButton);
    EXPECT_TRUE(bar->GetStoreButton()->isEnabled());
    Send(kVRNEventLockInAppButton, new VRNEventData<bool>(true));
    EXPECT_FALSE(bar->GetStoreButton()->isEnabled());
}

TEST_F(BottomBarTest, ShopButtonsPulseOnlyInVillageOneAndAnnounceIt) {
    MakeBuildingAffordable(mpVillage);
    // The log must exist before the bar, because the first pulse is announced while the bar is
    // being added and a later listener would miss it.
    PulseLog log;
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    EXPECT_TRUE(bar->IsButtonPulsating(BottomMenuBar::kBuildings));
    EXPECT_TRUE(bar->IsAnyButtonPulsating());
    // take() empties the log as well, so the next check sees only what came after it. +2 is the
    // start of the buildings button's pulse, and the -2 below its end.
    EXPECT_EQ(log.take(), (std::vector<int>{2}));
    // A popup that clears the mask stops the pulse at the next try.
    bar->SetEnabledButtonsMask(0);
    bar->TryToPulsateButtons();
    EXPECT_FALSE(bar->IsButtonPulsating(BottomMenuBar::kBuildings));
    EXPECT_EQ(log.take(), (std::vector<int>{-2}));
    EXPECT_FALSE(bar->IsButtonPulsating(BottomMenuBar::kMarket)) << "only castle and shop buttons count";

    // The profile still has village 1 as the current one. The bar made for village 2 does not
    // pulse all the same, so the rule goes by the bar's own village.
    VillageDefinition* other = mpConfig->GetVillageDefinition(2);
    ASSERT_NE(other, nullptr);
    // The fixture prepares village 1 alone. Village 2 needs its resource map first, then the
    // quantities, then the entities, which are worked out with those in place.
    other->PrepareResourceMap();
    for (const auto& entry : other->GetResourcesQuantities())
        other->SetResourceQuantity(entry.first, 999, false, false);
    other->PreprocessEntities();
    profile()->Level = 50;
    // Makes sure there is something to build. Without it the missing pulse would prove nothing, as
    // a button with an empty list does not pulse in any village.
    ASSERT_GE(other->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, nullptr), 1);
    engine::RefPtr<BottomMenuBar> second(BottomMenuBar::create(scene(), other, nullptr, kBottomMenuBarModeVillage));
    scene()->addChild(second.get());
    EXPECT_FALSE(second->IsAnyButtonPulsating());
    second->BoingAllButtons(true, true, true, true, false, false);
    EXPECT_TRUE(Bounces(harness(), second->GetBuildingsButton()));
    Settle(0.8f);
    EXPECT_FALSE(second->IsAnyButtonPulsating()) << "a bounce outside village 1 brings no pulse";
    // With no pulse to take over, the scale is left where the bounce stops. Do not expect 1 from a
    // button that has bounced in this village.
    EXPECT_NEAR(second->GetBuildingsButton()->getScale(), 1.04f, 1e-4f) << "the bounce ends at 1.04";
}

TEST_F(BottomBarTest, CastlePulsesWhileAffordableAndEnabled) {
    LandSave* save = land()->GetLandSave();
    save->addUnlockedEntity(1);
    save->SetCastleShopEnabled(true);
    // Gold and level are raised so that neither keeps the castle entity out of reach. The
    // assertion on affordable further down stops the test if some other condition does.
    profile()->SetGold(999999);
    profile()->Level = 50;
    PulseLog log;
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeKingdom);
    const bool affordable = save->canAnyEntityBeBuilt(true);
    ASSERT_TRUE(affordable);
    EXPECT_TRUE(bar->IsButtonPulsating(BottomMenuBar::kCastle));
    EXPECT_EQ(log.take(), (std::vector<int>{1}));
    // There is no entry for the castle's own bit here: taking away kBuildings dims the castle, and
    // the next try then ends its pulse. The announcement still carries the castle's value, -1.
    bar->SetEnabledButtonsMask(~BottomMenuBar::kBuildings);
    bar->TryToPulsateButtons();
    EXPECT_FALSE(bar->IsButtonPulsating(BottomMenuBar::kCastle));
    EXPECT_EQ(log.take(), (std::vector<int>{-1}));
}

TEST_F(BottomBarTest, AlmanacPulsateRulesOnTheKingdomAndInAVillage) {
    Profile* p = profile();
    // Each call replaces the tab's whole set of flags: unlocked plus the one named. Flags from an
    // earlier call for the same tab are lost, which the challenges steps below rely on.
    auto tab = [p](AlmanacMode mode, AlmanacModeMapEnum flag) {
        std::array<bool, kAlmanacFlagCount> flags{};
        flags[kAlmanacFlagUnlocked] = true;
        flags[flag] = true;
        p->UnlockedAlmanacTabs[mode] = flags;
    };
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    p->PlayerOnKingdom = true;
    for (AlmanacMode ignored : {kAlmanacModeEncyclopedia, kAlmanacModeChallenges, kAlmanacModeMuseum}) {
        // Cleared in each round so that one tab at a time is marked. A mark left from the round
        // before would blur which tab was ignored.
        p->UnlockedAlmanacTabs.clear();
        tab(ignored, kAlmanacFlagNew);
        EXPECT_FALSE(bar->ShouldAlmanacPulsate()) << ignored;
    }
    p->UnlockedAlmanacTabs.clear();
    tab(kAlmanacModeBadges, kAlmanacFlagToCollect);
    EXPECT_TRUE(bar->ShouldAlmanacPulsate());

    // The badges tab is still marked, and on the kingdom that was enough. In a village the
    // challenges tab is asked first, and without one the answer is false.
    p->PlayerOnKingdom = false;
    EXPECT_FALSE(bar->ShouldAlmanacPulsate()) << "no challenges tab: false";
    tab(kAlmanacModeChallenges, kAlmanacFlagToCollect);
    EXPECT_FALSE(bar->ShouldAlmanacPulsate()) << "challenges to collect, but none completed";
    // Replaces the to-collect flag with the unlocked one alone. With no challenge waiting, the
    // mark on the badges tab counts again and the answer turns true.
    tab(kAlmanacModeChallenges, kAlmanacFlagUnlocked);
    EXPECT_TRUE(bar->ShouldAlmanacPulsate()) << "flag 2 clear: any marked tab";

    // Created this late, the log holds nothing from the bar's set-up, so the single 64 is the
    // almanac starting at the try that follows.
    PulseLog log;
    bar->TryToPulsateButtons();
    EXPECT_NE(bar->GetAlmanacButton()->getActionByTag(BottomMenuBar::kPulseTag), nullptr);
    EXPECT_EQ(log.take(), (std::vector<int>{64}));
    p->UnlockedAlmanacTabs.clear();
    // Clearing the tabs does not stop the pulse by itself. The next try finds no reason for it,
    // ends it and announces -64.
    bar->TryToPulsateButtons();
    EXPECT_EQ(log.take(), (std::vector<int>{-64}));
}

TEST_F(BottomBarTest, BoingAlmanacButtonAddsItsParticlesAtTheCentre) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    BottomBarButtonSprite* almanac = bar->GetAlmanacButton();
    // Counted beforehand because the button already has children, such as its hidden marker. The
    // test then asks for exactly one more.
    const size_t before = almanac->getChildrenCount();
    bar->BoingAlmanacButton();
    ASSERT_EQ(almanac->getChildrenCount(), before + 1);
    engine::Node* particles = nullptr;
    for (engine::Node* child : almanac->getChildren())
        if (dynamic_cast<VRNParticle*>(child)) particles = child;
    ASSERT_NE(particles, nullptr);
    // The particles are the button's children, so their position is in its own box: half of each
    // side is the centre wherever the button stands.
    EXPECT_EQ(particles->getPosition(),
              Vec2(almanac->getContentSize().width / 2.f, almanac->getContentSize().height / 2.f));
    EXPECT_GT(almanac->getNumberOfRunningActions(), 0u);
}

// ---- finger, forcing and sliding ----------------------------------------------------------------

TEST_F(BottomBarTest, ForcingTheAlmanacUnderAPopupWaitsForTheLastPopupToGo) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    scene()->BuildTestPopupsFor({kSRPopupTypeConfirmation});
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, false));
    // The finger and the listener are made at once, even with a popup open. Until the popup goes
    // the finger is transparent and the listener disabled, so touches can still reach the popup.
    bar->ForceClickingOnAlmanac();
    FingerPointer* finger = bar->GetFinger();
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getParent(), bar->GetAlmanacButton());
    EXPECT_EQ(finger->getTag(), BottomMenuBar::kFingerTag);
    // Waits as long as a finger without a popup needs to appear fully. An opacity of 0 after that
    // shows it is held back and not just late.
    Settle(0.4f);
    EXPECT_EQ(finger->getOpacity(), 0);
    ASSERT_NE(bar->GetForcingListener(), nullptr);
    EXPECT_FALSE(bar->GetForcingListener()->isEnabled());

    scene()->TryToDestroyPopup(kSRPopupTypeConfirmation);
    Settle(0.5f);
    EXPECT_EQ(finger->getOpacity(), 255);
    EXPECT_TRUE(bar->GetForcingListener()->isEnabled());

    // Only the almanac takes touches: a tap on the buildings button is swallowed.
    MakeBuildingAffordable(mpVillage);
    // The buildings button has to be enabled before the tap. A dimmed one would ignore it anyway,
    // and the unchanged request count would say nothing about the filter.
    bar->RefreshButtonEnablity();
    const int before = miShopRequests;
    const Vec2 buildings = bar->GetBuildingsButton()->getPosition();
    // Local positions serve as touch points here and below. This works because the bar and the
    // almanac's menu stand unscaled at the origin.
    testsupport::tap(buildings);
    harness().step();
    EXPECT_EQ(miShopRequests, before);
    testsupport::tap(bar->GetAlmanacButton()->getPosition());
    harness().step();
    EXPECT_NE(scene()->GetPopupFromStack(kSRPopupTypeAlmanac), nullptr);

    // The bar forgets the finger, the listener and the suggested entity at once, and -1 means
    // none. The step before the last check gives the finger's node time to leave the button.
    bar->StopSuggesting();
    EXPECT_EQ(bar->GetFinger(), nullptr);
    EXPECT_EQ(bar->GetForcingListener(), nullptr);
    EXPECT_EQ(bar->GetSuggestedEntity(), -1);
    harness().step();
    EXPECT_EQ(bar->GetAlmanacButton()->getChildByTag(BottomMenuBar::kFingerTag), nullptr);
}

TEST_F(BottomBarTest, SuggestionsPointAtTheirButtonsOrAtNothing) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // Entity 4 is a building, so the kind of the entity decides which shop button gets the finger.
    bar->SuggestBuyingEntity(4);
    ASSERT_NE(bar->GetFinger(), nullptr);
    EXPECT_EQ(bar->GetFinger()->getParent(), bar->GetBuildingsButton());
    // An unknown id is stored before it is looked up. The finger then stays where the last valid
    // suggestion put it, so it does not show that the new one was found.
    bar->SuggestBuyingEntity(999999);
    EXPECT_EQ(bar->GetSuggestedEntity(), 999999) << "kept although the data has no such entity";
    EXPECT_EQ(bar->GetFinger()->getParent(), bar->GetBuildingsButton()) << "no new finger";
    // Takes the old finger away. Otherwise the check for no finger with the market hidden would
    // find the one from the buildings button.
    bar->StopSuggesting();
    bar->GetMarketButton()->setVisible(false);
    bar->SuggestOpeningMarket();
    EXPECT_EQ(bar->GetFinger(), nullptr);
    bar->GetMarketButton()->setVisible(true);
    bar->SuggestOpeningMarket();
    ASSERT_NE(bar->GetFinger(), nullptr);
    EXPECT_EQ(bar->GetFinger()->getParent(), bar->GetMarketButton());
    // With no popup in the way the finger fades in directly, with no need to wait for the stack to
    // empty.
    Settle(0.4f);
    EXPECT_EQ(bar->GetFinger()->getOpacity(), 255);
}

TEST_F(BottomBarTest, ShowAndHideSlideByTheirStatesOnly) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    bar->Show();
    EXPECT_EQ(bar->GetShowState(), 0) << "shown: Show does nothing";
    bar->Hide();
    // The states seen here are 0 shown, 3 sliding out, 2 hidden and 1 sliding in. Hide acts from 0
    // and Show from 2.
    EXPECT_EQ(bar->GetShowState(), 3);
    // Called in the middle of the slide, in state 3, and ignored. A second slide of 150 would
    // leave the bar at -300 instead of -150.
    bar->Hide();
    Settle(0.5f);
    EXPECT_EQ(bar->GetShowState(), 2);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->GetAlmanacMenu()->isVisible());
    EXPECT_NEAR(bar->getPositionY(), -150.f, 1e-3f) << "one slide only";
    // The side menus are siblings of the bar and not its children, so they would stay on screen if
    // they did not follow the slide.
    EXPECT_NEAR(bar->GetStoreMenu()->getPositionY(), -150.f, 1e-3f);
    bar->Show();
    EXPECT_EQ(bar->GetShowState(), 1);
    // Ignored in state 1 as well. A second slide up would carry the bar past 0.
    bar->Show();
    Settle(0.5f);
    EXPECT_EQ(bar->GetShowState(), 0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_NEAR(bar->getPositionY(), 0.f, 1e-3f);
}

TEST_F(BottomBarTest, ShareSpinnerStandsInForTheShareButton) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    // Hiding without a spinner must be harmless, as the caller need not know whether one was ever
    // shown.
    bar->HideShareButtonAnimation();
    EXPECT_TRUE(bar->GetShareButton()->isVisible()) << "no spinner: nothing changes";
    bar->ShowShareButtonAnimation();
    engine::Node* spinner = bar->GetShareAnimationNode();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getParent(), scene());
    EXPECT_FALSE(bar->GetShareButton()->isVisible());
    // The spinner is the scene's child and the button the bar's, so the button's position has to
    // be converted. Copying it would put the spinner in the wrong place once the bar is moved.
    EXPECT_EQ(spinner->getPosition(), bar->convertToWorldSpace(bar->GetShareButton()->getPosition()));
    harness().runFor(0.6f);
    // Half a turn after 0.6 s. The tolerance of 5 degrees takes up the unevenness of stepping in
    // whole frames.
    EXPECT_NEAR(spinner->getRotation(), 180.f, 5.f);
    bar->HideShareButtonAnimation();
    EXPECT_EQ(bar->GetShareAnimationNode(), nullptr);
    EXPECT_TRUE(bar->GetShareButton()->isVisible());
}

TEST_F(BottomBarTest, TheSideMenusLeaveWithTheBarOrGoQuietWhenLeftBehind) {
    engine::Node* parent = scene()->GetPopupsParent();
    // The two rounds remove the bar in different ways: through its own method, which takes the
    // side menus along, and through the parent's removeChild, which leaves them standing.
    for (bool override : {true, false}) {
        BottomMenuBar* bar = BottomMenuBar::create(scene(), mpVillage, nullptr, kBottomMenuBarModeVillage);
        parent->addChild(bar, SRScene::kBarZOrder);
        // Both references outlive the bar. They keep the menu and the button alive so that they
        // can be examined after the bar is gone.
        engine::RefPtr<engine::Menu> almanac(bar->GetAlmanacMenu());
        engine::RefPtr<BottomBarButtonSprite> button(bar->GetAlmanacButton());
        ASSERT_EQ(almanac->getParent(), parent);
        if (override)
            bar->removeFromParentAndCleanup(true);
        else
            parent->removeChild(bar, true);
        harness().step();
        EXPECT_EQ(almanac->getParent() == nullptr, override);
        // Left behind, the almanac button calls into no bar.
        EXPECT_FALSE(button->getCallback()) << override;
        // The menu that was left behind can still be tapped. Its button must do nothing, since a
        // callback into the bar would reach an object that no longer exists.
        button->activate();
        if (!override) almanac->removeFromParentAndCleanup(true);
    }
}

TEST_F(BottomBarTest, StoreBadgeSitsByTheAlmanacsSizeAndIsNotAddedOverTheHiddenMarker) {
    mpConfig->UnlockInAppsForVillageID(1);
    // One offer on sale: offer 1, the sample world's others taken off sale.
    for (int id : {32, 40, 201})
        if (InAppDefinition* other = mpConfig->GetInAppsDefinition(id)) other->miSale = 0;
    // The profile's notice depends on whether any offer is on sale. With the others at 0, this one
    // offer switches it on and off for the rest of the test.
    InAppDefinition* offer = mpConfig->GetInAppsDefinition(1);
    ASSERT_NE(offer, nullptr);
    offer->miSale = 20;
    ASSERT_TRUE(profile()->HasSpecialOfferNotifications());
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    BottomBarButtonSprite* store = bar->GetStoreButton();
    // Counts the children under the shared tag, because getChildByTag shows the first one only and
    // cannot tell one marker from two.
    auto markers = [store] {
        int n = 0;
        for (engine::Node* child : store->getChildren()) n += child->getTag() == BottomMenuBar::kMarkerTag ? 1 : 0;
        return n;
    };
    engine::Node* badge = store->getChildByTag(BottomMenuBar::kMarkerTag);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    const engine::Size almanac = bar->GetAlmanacButtonSize();
    // The badge is placed by the almanac's size although it hangs on the store. The check that the
    // two sizes differ keeps this comparison meaningful.
    EXPECT_EQ(badge->getPosition(), Vec2(almanac.width * 0.3f, almanac.height * 0.68f));
    EXPECT_NE(store->getContentSize(), almanac);
    // The visible badge and the hidden new marker, both under the same tag.
    EXPECT_EQ(markers(), 2);
    Send(kVRNEventRefreshInAppButton);
    EXPECT_EQ(markers(), 2) << "a badge is there: none added";
    // Leaves the hidden marker as the single node under the tag. The next refresh takes it for a
    // badge and adds none, even though the offer is still on sale.
    store->removeChild(badge, true);
    Send(kVRNEventRefreshInAppButton);
    EXPECT_EQ(markers(), 1) << "the hidden marker counts as a badge";
    EXPECT_FALSE(store->getChildByTag(BottomMenuBar::kMarkerTag)->isVisible());

    // The special offer hiding applies the rule: no offer left, the first child under the tag goes.
    offer->miSale = 0;
    ASSERT_FALSE(profile()->HasSpecialOfferNotifications());
    // With the offer gone, the popup's hiding applies the store rule. It removes the first node
    // under the tag, which is now the hidden marker, and the count falls from 1 to 0.
    SRPopup* popup = Push(kSRPopupTypeSpecialOffer);
    scene()->TryToDestroyPopup(popup);
    Settle();
    EXPECT_EQ(markers(), 0);
}

TEST_F(BottomBarTest, AShopCallbackWithoutAButtonClosesTheShop) {
    MakeBuildingAffordable(mpVillage);
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    bar->OpenBuildingsCallback(bar->GetBuildingsButton());
    ASSERT_EQ(ShownShopTab(), kShopModeBuildings);
    // Without a button the mode does not matter: the tools tab is not opened and the shop closes.
    // The switched button is forgotten at once, while the popup needs the wait to leave.
    bar->OpenShopCallback(nullptr, kShopModeTools);
    EXPECT_EQ(bar->GetCurrentSwitchedButton(), nullptr);
    Settle();
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeVillageShop), nullptr);
    // The shop hiding switched every shop button off.
    EXPECT_FALSE(bar->GetButtonState(bar->GetBuildingsButton()));
}

TEST_F(BottomBarTest, EachButtonAsksForItsPopupWithItsPayload) {
    int shareKind = 0;
    VillageDefinition* almanacVillage = nullptr;
    bool ownAlmanac = false;
    int storeTab = -1;
    std::string storeSource;
    // The three builders write into the locals above by reference and stay in the scene's map, so
    // they must not run once this test's body has ended.
    scene()->mmBuilders[kSRPopupTypeShare] = [&](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
        // A payload of another type fails the cast and leaves the record at its starting value, so
        // the expectation fails instead of reading the wrong object.
        if (auto* share = dynamic_cast<SharePopupData*>(data)) shareKind = share->meKind;
        return scenetest::TestPopup::create(s, kSRPopupTypeShare);
    };
    scene()->mmBuilders[kSRPopupTypeAlmanac] = [&](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
        if (auto* almanac = dynamic_cast<AlmanacPopupData*>(data)) {
            almanacVillage = almanac->mpVillageDefinition;
            ownAlmanac = almanac->mpFriendKingdomData == nullptr;
        }
        return scenetest::TestPopup::create(s, kSRPopupTypeAlmanac);
    };
    scene()->mmBuilders[kSRPopupTypeInApps] = [&](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
        if (auto* store = dynamic_cast<InAppPopupData*>(data)) {
            storeTab = store->meTab;
            storeSource = store->msSource;
        }
        return scenetest::TestPopup::create(s, kSRPopupTypeInApps);
    };
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    bar->OpenSharePopupCallback(bar->GetShareButton());
    EXPECT_EQ(shareKind, 2);
    // Each popup is closed and given time to leave before the next button is used, because an open
    // popup changes what the bar does and what the scene admits.
    scene()->TryToDestroyPopup(kSRPopupTypeShare);
    Settle();
    bar->AlmanacCallback(bar->GetAlmanacButton());
    EXPECT_EQ(almanacVillage, mpVillage);
    EXPECT_TRUE(ownAlmanac);
    // The second call closes the almanac through the same button that opened it.
    bar->AlmanacCallback(bar->GetAlmanacButton());
    Settle();
    bar->OpenInappsCallback(bar->GetStoreButton());
    EXPECT_EQ(storeTab, kInAppTabExtras);
    EXPECT_EQ(storeSource, "iap store");
    scene()->TryToDestroyPopup(kSRPopupTypeInApps);
    Settle();

    engine::RefPtr<BottomMenuBar> kingdom(BottomMenuBar::create(scene(), nullptr, land(), kBottomMenuBarModeKingdom));
    // This bar is not added to the scene; it uses the one given to create. The record still holds
    // 2 from the village, so a 1 can come from this request alone.
    kingdom->OpenSharePopupCallback(kingdom->GetShareButton());
    EXPECT_EQ(shareKind, 1);
}

TEST_F(BottomBarTest, WithNothingToResearchTheAlmanacBouncesOnlyByItsFallback) {
    BottomMenuBar* bar = AddBar(kBottomMenuBarModeVillage);
    Profile* p = profile();
    p->UnlockedAlmanacTabs[kAlmanacModeEncyclopedia] = {true, false, false, true};
    p->UnlockedAlmanacTabs[kAlmanacModeBadges] = {true, true, false, false};
    // Makes sure that nothing can be researched, so a true answer below can come from the fallback
    // alone.
    ASSERT_EQ(mpVillage->GetNumberOfPuzzlesThatCanBeResearched(nullptr), 0);
    // Asking has a side effect: with nothing to research, the call also clears the encyclopedia
    // tab's bounce flag. Do not use it as a plain query.
    EXPECT_FALSE(bar->ShouldAlmanacBoing(false));
    EXPECT_FALSE(p->IsAlmanacTabSetAs(kAlmanacModeEncyclopedia, kAlmanacFlagBounce))
        << "the tiles tab's bounce cleared";
    EXPECT_TRUE(bar->ShouldAlmanacBoing(true)) << "falls back to the pulse rule";
    // The kingdom gives the same two answers, so the argument and not the place decides whether
    // the fallback is used.
    p->PlayerOnKingdom = true;
    EXPECT_FALSE(bar->ShouldAlmanacBoing(false));
    EXPECT_TRUE(bar->ShouldAlmanacBoing(true));
}

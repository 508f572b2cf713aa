// Touches on the kingdom map: what a touch hits, clicks and the long press, the village's taxes
// collected as a drop, and leaving the map with its drops collected before the save.

#include <gtest/gtest.h>

#include <string>

#include "KingdomTestSupport.h"
#include "core/TimeTestSupport.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/EventLog.h"
#include "harness/RecordingNotifications.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandVillage.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "profile/Settings.h"
#include "ui/EntityBubble.h"
#include "ui/SRButton.h"
#include "ui/popups/ConfirmationPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

namespace {

using kingdomtest::KingdomTest;

// Drives touches into a land layer built over the sample land and checks what they do to the map,
// the save and the profile. Spot states go into the save first, then enter() creates the layer and
// puts it in a running scene. From there a test presses, moves and lifts a Finger through the
// layer's touch callbacks, or calls a click handler directly. It then runs the harness so that
// timers and movements advance. Save, profile, config and clock are shared between test and layer,
// so most checks read them straight after the touch.
class LandInputTest : public KingdomTest {
protected:
    // The layer's reference goes first, then a step of zero seconds runs a frame without advancing
    // time. Only after that does the base fixture tear down what the layer was using.
    void TearDown() override {
        mpLayer = nullptr;
        harness.step(0.f);
        KingdomTest::TearDown();
    }
    // Each pair is a spot and its state, so {{1, 8}, {2, 2}} gives a finished spot 1 and an open
    // spot 2. The states must be written before create(), which builds the map's look from them.
    // An empty list leaves the save as it is, which the test of the restored drops needs.
    LandLayer& enter(std::initializer_list<std::pair<int, int>> spots = {}) {
        for (const auto& [spot, state] : spots) save()->setSpotState(spot, state);
        mpLayer = LandLayer::create(nullptr, land());
        harness.runScene(engine::Scene::create());
        // The layer has to be in the running scene, otherwise its timers and movements would stand
        // still while the harness runs.
        engine::Director::getInstance()->getRunningScene()->addChild(mpLayer.get());
        harness.step();
        return *mpLayer;
    }
    // The middle of a map object, in world space.
    engine::Vec2 middleOf(engine::Node* node) const {
        // MapRectOf() answers in the map node's own space, so the middle is converted through that
        // node. The result stays right wherever the map is scrolled.
        const engine::Rect box = mpLayer->MapRectOf(node);
        return mpLayer->mpMapNode->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    // The way back from middleOf(): HitTest() takes map points, while a Finger is placed by world
    // points.
    engine::Vec2 mapPoint(const engine::Vec2& world) const { return mpLayer->mpMapNode->convertToNodeSpace(world); }
    // A touch at a world point; move() shifts it by design points.
    struct Finger {
        engine::Touch touch;
        engine::Vec2 world;
    };
    // A touch carries view coordinates, hence convertToUI(). The expectation is part of the
    // helper: the layer must accept the touch, so a test that wants a refusal calls onTouchBegan()
    // itself.
    Finger down(const engine::Vec2& world) {
        Finger finger;
        finger.world = world;
        const engine::Vec2 view = engine::Director::getInstance()->convertToUI(world);
        finger.touch.setTouchInfo(1, view.x, view.y);
        EXPECT_TRUE(mpLayer->onTouchBegan(&finger.touch, nullptr));
        return finger;
    }
    // The shift adds to the finger's last world point, so two moves of 10 make 20. The id stays 1,
    // as in down(), which keeps it the same finger.
    void move(Finger& finger, float dx) {
        finger.world.x += dx;
        const engine::Vec2 view = engine::Director::getInstance()->convertToUI(finger.world);
        finger.touch.setTouchInfo(1, view.x, view.y);
        mpLayer->onTouchMoved(&finger.touch, nullptr);
    }
    void up(Finger& finger) { mpLayer->onTouchEnded(&finger.touch, nullptr); }
    VillageDefinition* village1() const { return mpConfig->GetVillageDefinition(1); }
    // Counts the drop nodes on the map. The records in the save are a separate list, and the tests
    // check both because a drop must appear in and leave the two together.
    int drops() const { return static_cast<int>(mpLayer->mpBonusDropsLayer->getChildrenCount()); }

    timetest::ManagedTime time;
    // An own reference next to the scene's, so a test can still read the layer whatever happens to
    // the scene around it.
    engine::RefPtr<LandLayer> mpLayer;
};

TEST_F(LandInputTest, HitsOnlyOpaqueObjectsBarrierFirst) {
    LandLayer& l = enter({{1, 8}, {2, 2}});
    LandVillage* village = l.getLandVillage(1);
    ASSERT_TRUE(village);
    ASSERT_EQ(village->getOpacity(), 255);
    const engine::Vec2 atVillage = mapPoint(middleOf(village));
    EXPECT_EQ(l.HitTest(atVillage), village);
    // One step below full opacity is enough to miss, so an object that is still fading cannot be
    // touched. The check asks for "not the village" rather than null, because another object may
    // lie at the same point.
    village->setOpacity(254);
    EXPECT_NE(l.HitTest(atVillage), village);
    village->setOpacity(255);

    ASSERT_FALSE(l.mBarriers.empty());
    LandBarrier* barrier = l.mBarriers.begin()->second;
    const int oldOpacity = barrier->getOpacity();
    // The barrier is made fully opaque by hand, since anything less is not hit, and gets its old
    // opacity back afterwards.
    barrier->setOpacity(255);
    const engine::Vec2 atBarrier = mapPoint(middleOf(barrier));
    EXPECT_EQ(l.HitTest(atBarrier), barrier);
    barrier->setOpacity(oldOpacity);
    // Build mode hits no map object.
    l.meMode = 1;
    // The village is back at 255 here and was hit at this very point before, so only the mode
    // accounts for the null.
    EXPECT_EQ(l.HitTest(atVillage), nullptr);
    l.meMode = 0;
}

TEST_F(LandInputTest, ATouchOnNothingShowsTheKingdomName) {
    LandLayer& l = enter();
    // Entering the map shows the name. It is hidden and given a second to sink first, otherwise
    // the last check would hold without any touch.
    l.hideKingdomName();
    harness.runFor(1.f);
    ASSERT_FALSE(l.mpKingdomLabel->isVisible());
    // The point lies well away from the map's objects, and the null touched object confirms that
    // nothing was hit before the finger lifts.
    Finger f = down(l.mpMapNode->convertToWorldSpace({-500.f, -500.f}));
    EXPECT_EQ(l.mpTouchedObject, nullptr);
    up(f);
    EXPECT_TRUE(l.mpKingdomLabel->isVisible());
}

TEST_F(LandInputTest, TappingAVillageWithDueTaxesDropsThemAndRestartsTheInterval) {
    // The tax is changed in the village's definition, before the layer exists, so that runes and
    // the amount 15 can be told from the usual 20 coins.
    village1()->meTaxesCurrency = kCurrencyRunes;
    village1()->miTaxesValue = 15;
    LandLayer& l = enter({{1, 8}});
    EventLog runes{kVRNEventRunesCollectedFromTaxesOnKingdom};
    LandVillage* village = l.getLandVillage(1);
    // The mark is what makes the taxes collectable by a tap. Spawning it by hand saves waiting for
    // the village's timer.
    village->SpawnExclamationMark();
    ASSERT_TRUE(village->HasExclamationMark());
    const int before = profile()->GetCurrencyValue(kCurrencyRunes);
    const uint32_t parameter = LandLayer::GetVillageParameter(1, 1);
    // 65537 is 65536 + 1: land 1 and spot 1 each occupy their own 16-bit half of the parameter, so
    // equal spot numbers in two lands get different time events.
    EXPECT_EQ(parameter, 65537u);

    Finger f = down(middleOf(village));
    up(f);
    EXPECT_FALSE(village->HasExclamationMark());
    // The node and its save record exist as soon as the finger lifts, before any frame has run.
    // Leaving the map at this moment would therefore not lose the taxes.
    ASSERT_EQ(drops(), 1);
    EXPECT_EQ(save()->getBonusDrops().size(), 1u);
    auto* drop = dynamic_cast<BonusDrop*>(l.mpBonusDropsLayer->getChildren().front());
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->GetType(), kBonusDropTypeRunes);
    EXPECT_EQ(drop->GetCount(), 15);
    // Both of the village's timers start over with the tap, each at the full 20 seconds. They are
    // read before the harness runs again.
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventVillageBonusDrop, parameter)), 20.f);
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventVillageTaxes, parameter)), 20.f);
    // The drop pops, bounces, flies to its counter and credits itself.
    harness.runFor(8.f);
    EXPECT_EQ(drops(), 0);
    EXPECT_TRUE(save()->getBonusDrops().empty());
    // The credit comes once, when the drop reaches its counter: exactly 15 more, with a single
    // event carrying 15. Paying on the tap as well would give 30.
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), before + 15);
    EXPECT_EQ(runes.ints(), std::vector<int>{15});
    // The definition gets its coins and its 20 back, the values the coin test below counts on.
    village1()->meTaxesCurrency = kCurrencyCoins;
    village1()->miTaxesValue = 20;
}

// The village's notification follows its timer: cancelled with the drop, then asked for (ask true
// on the tap) with the restarted interval, under the 64-bit tag of its time event.
TEST_F(LandInputTest, TappingAVillageWithItsMarkReplacesItsNotification) {
    // The recorder is in place and the setting for this kind of notification is on before the
    // layer is created, so nothing the layer asks for goes elsewhere.
    auto* notifications = new testsupport::RecordingNotifications();
    SystemNotificationsManager::Create()->SetImplementation(notifications);
    Settings::Create()->meNotificationVillageBonusDrop = 1;
    LandLayer& l = enter({{1, 8}});
    LandVillage* village = l.getLandVillage(1);
    village->SpawnExclamationMark();
    // Entering the map may already have asked for notifications. Clearing the list leaves just the
    // calls made by the tap.
    notifications->calls.clear();
    const uint64_t tag = makeTimeEventTag(kTimeEventVillageBonusDrop, LandLayer::GetVillageParameter(1, 1));
    const int32_t now = TimeManager::getTimestamp();
    Finger f = down(middleOf(village));
    up(f);
    // Comparing the whole list fixes the order as well as the content. Both calls use the same
    // tag, so a cancel that came after the schedule would take the new notification away again.
    // The time is the tap's timestamp plus the 20 seconds of the interval.
    EXPECT_EQ(notifications->calls,
              (std::vector<std::string>{"cancel " + std::to_string(tag),
                                        "schedule " + std::to_string(now + 20) + " " + std::to_string(tag) + " " +
                                            LocalisationManager::GetInstance()->GetValue("mm_notif1_message")}));
    // The manager is taken down together with the recorder, so the next test does not inherit it.
    SystemNotificationsManager::Cleanup();
}

TEST_F(LandInputTest, CoinTaxesSendNoRunesEvent) {
    LandLayer& l = enter({{1, 8}});
    EventLog runes{kVRNEventRunesCollectedFromTaxesOnKingdom};
    const int before = profile()->GetCurrencyValue(kCurrencyCoins);
    l.getLandVillage(1)->SpawnExclamationMark();
    // The handler is called without a touch, since hit testing plays no part here. Village 1 pays
    // its usual 20 coins, and the empty log shows that the event belongs to runes alone.
    l.onVillageClicked(l.getLandVillage(1));
    harness.runFor(8.f);
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyCoins), before + 20);
    EXPECT_TRUE(runes.ints().empty());
}

TEST_F(LandInputTest, ALongPressOnAVillageShowsItsBubbleAndLiftingEntersNothing) {
    LandLayer& l = enter({{1, 8}});
    // Gives the village a running timer but no mark, the situation in which a long press has a
    // remaining time to show.
    l.scheduleBonusDrop(1, false);
    LandVillage* village = l.getLandVillage(1);
    Finger f = down(middleOf(village));
    harness.runFor(0.6f);
    ASSERT_TRUE(l.mpBubble);
    EXPECT_EQ(l.mpBubble->getParent(), l.mpMapNode);
    // Opening the bubble lets go of the touched object. That is why lifting does not count as a
    // click, which would enter this finished village without a mark.
    EXPECT_EQ(l.mpTouchedObject, nullptr);
    up(f);
    EXPECT_EQ(l.mpBubble, nullptr);
    EXPECT_FALSE(l.mbLeaving);
}

TEST_F(LandInputTest, MovingElevenPointsCancelsTheLongPressButNotTheClick) {
    LandLayer& l = enter({{1, 8}});
    l.scheduleBonusDrop(1, false);
    LandVillage* village = l.getLandVillage(1);
    Finger f = down(middleOf(village));
    // The limit lies between these two moves: 10 points keep the long press alive, 11 end it.
    move(f, 10.f);
    harness.runFor(0.6f);
    ASSERT_TRUE(l.mpBubble);  // 10 points still hold
    up(f);
    // The middle is asked for again rather than reused, so the second press lands on the village
    // even if the first drag shifted the map.
    f = down(middleOf(village));
    move(f, 11.f);
    harness.runFor(0.6f);
    EXPECT_EQ(l.mpBubble, nullptr);
    // The village is still held although its long press is gone, so the lift below is a click on
    // it.
    EXPECT_EQ(l.mpTouchedObject, village);
    up(f);
    // A finished village without its mark is entered.
    EXPECT_TRUE(l.mbLeaving);
}

TEST_F(LandInputTest, NoVillageIsEnteredWhileAnArrivalIsInProgressOrBeforeItStarted) {
    LandLayer& l = enter({{1, 8}, {2, 2}});
    // The flag is set by hand. Without it this same tap on a finished, unmarked village would
    // enter it, as the test above shows.
    l.mbArrivalInProgress = true;
    Finger f = down(middleOf(l.getLandVillage(1)));
    up(f);
    EXPECT_FALSE(l.mbLeaving);
    l.mbArrivalInProgress = false;
    // Spot 2 is merely open, so nothing has been started there to enter. The check applies when
    // the land has a village object at that spot.
    if (LandVillage* unbuilt = l.getLandVillage(2)) {
        l.onVillageClicked(unbuilt);
        EXPECT_FALSE(l.mbLeaving);
    }
}

TEST_F(LandInputTest, LeavingCollectsEveryDropBeforeTheSaveAndWaitsWithInputOff) {
    LandLayer& l = enter({{1, 8}});
    // Two drops of different kinds are still on the map when it is left, so both counters must be
    // credited without waiting for their flight.
    ASSERT_TRUE(l.SpawnDrop(kBonusDropTypeCoins, 7, {100.f, 100.f}));
    ASSERT_TRUE(l.SpawnDrop(kBonusDropTypeRunes, 3, {200.f, 100.f}));
    const int coins = profile()->GetCurrencyValue(kCurrencyCoins);
    const int runes = profile()->GetCurrencyValue(kCurrencyRunes);
    int built = 0;
    // The next scene is built by a callback, which lets the test count when it is asked for. It
    // returns null, so no scene replaces the map and the layer can still be inspected.
    l.changeScene([&]() -> engine::Scene* {
        ++built;
        return nullptr;
    });
    // No frame has run since changeScene(): input is off and the records are gone at once, so
    // nothing can be touched or collected during the wait.
    EXPECT_FALSE(l.mbInputEnabled);
    EXPECT_TRUE(save()->getBonusDrops().empty());
    harness.runFor(0.85f);
    // The factory is not called by 0.85 s and has been called once by 0.85 + 0.1 = 0.95 s.
    EXPECT_EQ(built, 0);
    harness.runFor(0.1f);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(l.mbInputEnabled);
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyCoins), coins + 7);
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), runes + 3);
    // A drop that was credited and yet saved would come back on the next entry and pay a second
    // time.
    EXPECT_EQ(storedDocument().find("DropType"), std::string::npos);
    // No touch after leaving; an empty factory still saved and left the map without input.
    engine::Touch touch;
    EXPECT_FALSE(l.onTouchBegan(&touch, nullptr));
}

TEST_F(LandInputTest, SavedDropsComeBackWhenTheMapHasAppeared) {
    std::string document;
    {
        LandLayer& first = enter({{1, 8}});
        ASSERT_TRUE(first.SpawnDrop(kBonusDropTypeCoins, 9, {120.f, 80.f}));
        first.Save();
        // The stored text is kept while the drop is still in it, because the records are cleared
        // from the save right after.
        document = storedDocument();
        // The drop node frees its record with the layer: the save lets go of it first.
        save()->clearBonusDrops();
        mpLayer->removeFromParent();
        mpLayer = nullptr;
        harness.step(0.f);
    }
    // The older text is put back and loaded, which gives the save one record and no drop node, as
    // at a fresh start of the game.
    storeDocument(document);
    ASSERT_EQ(save()->Load(), 0);
    ASSERT_EQ(save()->getBonusDrops().size(), 1u);
    // No states are passed, so the loaded save is used untouched. The node must come back from the
    // record alone, with its count and its map position.
    LandLayer& l = enter();
    ASSERT_EQ(drops(), 1);
    auto* drop = dynamic_cast<BonusDrop*>(l.mpBonusDropsLayer->getChildren().front());
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->GetCount(), 9);
    EXPECT_EQ(drop->getPosition(), engine::Vec2(120.f, 80.f));
}

// Pictures: the bubble of a long-pressed village with its taxes' time, and a tax drop bouncing
// over its village.
TEST_F(LandInputTest, PicturesOfTheBubbleAndADrop) {
    LandLayer& l = enter({{1, 8}});
    l.scheduleBonusDrop(1, false);
    LandVillage* village = l.getLandVillage(1);
    const engine::Vec2 at = middleOf(village);
    // The empty view is taken before the touch and serves both comparisons, the bubble's and the
    // drop's. The village's middle is computed once so that all of them use the same pixels.
    auto plain = testsupport::screenshotRunningScene("kingdom_village_plain");
    Finger f = down(at);
    harness.runFor(0.9f);
    ASSERT_TRUE(l.mpBubble);
    auto shown = testsupport::screenshotRunningScene("kingdom_village_bubble");
    // The bubble stands over the finger: most of a band above the touch changes.
    int changed = 0, total = 0;
    // The band is 300 by 60 pixels, sampled every 5: 60 columns by 12 rows make 720 samples, of
    // which more than 540 must differ. The inner loop's header counts them.
    for (int x = static_cast<int>(at.x) - 150; x < static_cast<int>(at.x) + 150; x += 5) {
        for (int y = static_cast<int>(at.y) + 50; y < static_cast<int>(at.y) + 110; y += 5, ++total)
            changed += shown->readPixel(x, y) != plain->readPixel(x, y);
    }
    EXPECT_GT(changed, total * 3 / 4) << "the bubble above the touch";
    up(f);
    // Gives the bubble time to leave before the next picture is taken.
    harness.runFor(1.f);

    village->SpawnExclamationMark();
    l.onVillageClicked(village);
    // At 0.6 s the drop is out and bouncing. Much later it would have flown to its counter and
    // there would be nothing to draw.
    harness.runFor(0.6f);
    ASSERT_EQ(drops(), 1);
    auto* drop = dynamic_cast<BonusDrop*>(l.mpBonusDropsLayer->getChildren().front());
    ASSERT_TRUE(drop);
    const engine::Rect box = drop->getBoundingBox();
    const engine::Vec2 dropMiddle = l.mpMapNode->convertToWorldSpace({box.getMidX(), box.getMidY()});
    auto dropped = testsupport::screenshotRunningScene("kingdom_drops");
    // It pops out at the village and hops up to 170 points to a side.
    EXPECT_EQ(drop->GetData()->mMapPosition, village->getPosition());
    // The limit is the widest hop of 170 points plus 10 to spare. The record above still holds the
    // village's position, although the node has moved on.
    EXPECT_LT(std::abs(dropMiddle.x - at.x), 180.f) << "the drop by its village";
    const int dx = static_cast<int>(dropMiddle.x), dy = static_cast<int>(dropMiddle.y);
    EXPECT_NE(dropped->readPixel(dx, dy), plain->readPixel(dx, dy)) << "the coins drawn";
}

// Spot 3 stands behind a barrier of 25 runes: it is paid only while the caravan waits there (6),
// with too few runes the shortage popup opens and nothing changes, and a second confirm pays nothing.
TEST_F(LandInputTest, TheBarrierIsPaidOnceWhileTheCaravanWaitsAtIt) {
    // Popups open on the scene's stack, so this test builds a whole KingdomScene instead of using
    // enter().
    profile()->SetVillageState(1, 3);
    save()->setSpotState(1, 8);
    save()->setSpotState(2, 8);
    save()->setSpotState(3, 3);
    KingdomScene* scene = KingdomScene::create();
    ASSERT_TRUE(scene);
    harness.runScene(scene);
    harness.runFor(1.f);
    LandLayer* l = scene->GetLandLayer();
    LandBarrier* barrier = l->getLandBarrier(3);
    ASSERT_TRUE(barrier);
    l->onBarrierClicked(barrier);
    EXPECT_FALSE(scene->GetPopupFromStack(kSRPopupTypePassBarrierConfirmation)) << "not in state 3";

    // The state is changed in the save alone. The click must read it from there, since the map has
    // not been refreshed.
    save()->setSpotState(3, 6);
    // The sample barrier asks 5 runes: 3 are too few.
    profile()->IncreaseRunesBy(3 - profile()->GetCurrencyValue(kCurrencyRunes), "test");
    l->onBarrierClicked(barrier);
    harness.runFor(0.5f);
    auto* popup = dynamic_cast<ConfirmationPopup*>(scene->GetPopupFromStack(kSRPopupTypePassBarrierConfirmation));
    ASSERT_TRUE(popup);
    popup->GetYesButton()->activate();
    harness.runFor(0.5f);
    // A refused payment leaves the caravan waiting and the 3 runes in place, and the popup stays
    // so that the player can confirm again later.
    EXPECT_EQ(save()->getSpotState(3), 6);
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 3);
    EXPECT_TRUE(scene->GetPopupFromStack(kSRPopupTypePassBarrierConfirmation)) << "stays open";

    profile()->IncreaseRunesBy(40, "test");
    // The first confirm closes the popup. This reference keeps it alive for the second activation
    // and for the check of its flag at the end.
    engine::RefPtr<ConfirmationPopup> kept(popup);
    popup->GetYesButton()->activate();
    popup->GetYesButton()->activate();
    // 3 + 40 = 43 runes less one payment of 5 leaves 38. A second payment would leave 33.
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 43 - 5);
    EXPECT_EQ(save()->getSpotState(3), 7);
    EXPECT_EQ(save()->getSpotState(4), 2) << "the spot behind opens";
    EXPECT_TRUE(popup->mbHiddenForDestruction) << "the payment closes popup 22";
}

// Spot 2 needs 4 tiles and none is unlocked: a touch shows the tooltip with 4 over the spot, which
// pops up, waits and shrinks away 2.2 s after it became visible; a second touch replaces it.
TEST_F(LandInputTest, ATouchOnASpotShortOfTilesShowsHowManyAreMissing) {
    LandLayer& l = enter({{1, 8}, {2, 2}});
    LandSpot* spot = l.mSpots.at(2);
    // Full opacity is forced because anything less would not be hit.
    spot->setOpacity(255);
    ASSERT_EQ(l.getRequiredPuzzlesToUnlock(2), 4);
    Finger f = down(middleOf(spot));
    EXPECT_EQ(l.mpTouchedObject, spot);
    up(f);
    engine::Node* dialog = l.mpUnlockedTilesDialog;
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(l.mbLeaving) << "no journey starts";
    // A quarter of a second is enough for the tooltip to finish popping up, so its scale can be
    // compared with exactly 1.
    harness.runFor(0.25f);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);
    EXPECT_GT(dialog->getPositionY(), spot->getPositionY()) << "above the spot";
    auto picture = testsupport::screenshotRunningScene("kingdom_tiles_dialog");
    const engine::Vec2 middle =
        l.mpMapNode->convertToWorldSpace({dialog->getBoundingBox().getMidX(), dialog->getBoundingBox().getMidY()});
    bool orange = false;
    // Searches 300 by 40 pixels around the tooltip's middle and stops at the first one in the
    // number's colour: strong red, medium green, little blue.
    for (int x = static_cast<int>(middle.x) - 150; x < static_cast<int>(middle.x) + 150 && !orange; ++x) {
        for (int y = static_cast<int>(middle.y) - 20; y < static_cast<int>(middle.y) + 20 && !orange; ++y) {
            const engine::Color4B c = picture->readPixel(x, y);
            orange = c.r > 200 && c.g > 90 && c.g < 140 && c.b < 60;
        }
    }
    EXPECT_TRUE(orange) << "the number in its orange";

    // Holding the first tooltip lets its parent be read after it is removed. It also keeps its
    // address in use, so the comparison below cannot be fooled by a new node at the same place.
    engine::RefPtr<engine::Node> first(dialog);
    l.onSpotClicked(spot);
    ASSERT_TRUE(l.mpUnlockedTilesDialog);
    EXPECT_NE(l.mpUnlockedTilesDialog, dialog);
    harness.runFor(0.15f);
    EXPECT_EQ(first->getParent(), nullptr) << "the first shrank away in 0.1 s";
    engine::RefPtr<engine::Node> second(l.mpUnlockedTilesDialog);
    // The second tooltip has now lived 0.15 + 2 = 2.15 s and is still there. With 0.4 s more it is
    // past its time, and the layer's pointer must be null again rather than point to a removed
    // node.
    harness.runFor(2.f);
    EXPECT_TRUE(second->getParent());
    harness.runFor(0.4f);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(l.mpUnlockedTilesDialog, nullptr);
}

// Only an open spot answers a tap, and only while no journey, arrival or village is under way
// elsewhere: the tiles dialog shows that it answered.
TEST_F(LandInputTest, AnOpenSpotAnswersATapOnlyWhileNothingIsUnderWay) {
    // The tapped spot is 2 and the other one is spot 4, where -1 stands for no state. States 4, 5
    // and 6 elsewhere block the tap, while 3, 7 and 8 do not.
    struct Case {
        int tapped, other;
        bool answers;
    } cases[] = {{2, -1, true}, {2, 3, true},  {2, 7, true},   {2, 8, true},   {2, 4, false},
                 {2, 5, false}, {2, 6, false}, {3, -1, false}, {6, -1, false}, {7, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tapped in " << c.tapped << ", spot 4 in " << c.other);
        LandLayer& l = enter({{1, 8}, {2, c.tapped}, {4, c.other}});
        // With no tiles missing a tap would not bring up the tooltip, and its absence could not be
        // read as "did not answer".
        ASSERT_GT(l.getRequiredPuzzlesToUnlock(2), 0);
        l.onSpotClicked(l.mSpots.at(2));
        EXPECT_EQ(l.mpUnlockedTilesDialog != nullptr, c.answers);
        EXPECT_EQ(save()->getSpotState(2), c.tapped) << "a tap changes no state";
        mpLayer = nullptr;
        harness.step(0.f);
    }
}

// A spot just under the screen's top: the tooltip hangs below it with its pointer turned up.
TEST_F(LandInputTest, ATooltipNearTheTopHangsBelowItsSpot) {
    LandLayer& l = enter({{1, 8}, {2, 2}});
    LandSpot* spot = l.mSpots.at(2);
    spot->setOpacity(255);
    const float screenTop = engine::Director::getInstance()->getVisibleSize().height;
    // Takes the height 100 points below the screen's top into the space of the spot's parent. Only
    // the y is used, so the spot keeps its column.
    const engine::Vec2 nearTop = spot->getParent()->convertToNodeSpace({middleOf(spot).x, screenTop - 100.f});
    spot->setPositionY(nearTop.y);
    l.onSpotClicked(spot);
    engine::Node* dialog = l.mpUnlockedTilesDialog;
    ASSERT_TRUE(dialog);
    harness.runFor(0.25f);
    // An anchor of 1 makes the tooltip's top edge its position, so it hangs downwards starting 20
    // points under the spot.
    EXPECT_FLOAT_EQ(dialog->getAnchorPoint().y, 1.f);
    EXPECT_FLOAT_EQ(dialog->getPositionY(), spot->getPositionY() - 20.f);
    const engine::Rect box = dialog->getBoundingBox();
    EXPECT_LT(box.getMaxY(), spot->getPositionY()) << "below the spot";
    bool flipped = false;
    // The pointer is found by its flip, not by a name: one vertically flipped sprite among the
    // parts of the first child is enough.
    for (engine::Node* part : dialog->getChildren().front()->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(part)) flipped = flipped || sprite->isFlippedY();
    EXPECT_TRUE(flipped) << "the pointer turned up";
    auto picture = testsupport::screenshotRunningScene("kingdom_tiles_dialog_top");
    // The tooltip's corners are taken to world space, so the search covers its own area and
    // nothing outside it.
    const engine::Vec2 low = l.mpMapNode->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const engine::Vec2 high = l.mpMapNode->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    bool orange = false;
    for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x) && !orange; ++x) {
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y) && !orange; ++y) {
            const engine::Color4B c = picture->readPixel(x, y);
            orange = c.r > 200 && c.g > 90 && c.g < 140 && c.b < 60;
        }
    }
    EXPECT_TRUE(orange) << "the number inside the tooltip below the spot";
    EXPECT_LT(high.y, screenTop) << "the tooltip stays on screen";
}

}  // namespace

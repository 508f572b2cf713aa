// The castle's build mode on the kingdom map: markers, the ghost, building an entity on a
// decoration spot, leaving the mode, and repainting the castle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KingdomTestSupport.h"
#include "core/TimeTestSupport.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "data/CastleEntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "kingdom/CastleEvents.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "notifications/PNManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/analytics/IFuseboxx.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/drops/BonusDrop.h"

namespace {

using kingdomtest::KingdomTest;

// Collects the entity carried by each build-mode-ended event, so a test can tell a mode that
// announced its end from one that closed silently.
class Heard : public VRNEventListener {
public:
    // Registration happens here for this one event type, which is why RegisterEvents below has an
    // empty body.
    Heard() { registerListener(this, kVRNEventBuildModeEnded); }
    bool HandleEvent(const VRNEvent* event) override {
        // An event whose payload is not a BaseEntity pointer is skipped, so an empty list means
        // that no end event with an entity has arrived.
        if (auto* data = event->GetDataAs<VRNEventData<BaseEntity*>>()) ended.push_back(data->value);
        return false;
    }
    void RegisterEvents() override {}
    std::vector<BaseEntity*> ended;
};

// Fixture for a running kingdom scene. SetUp installs the atlas, notifications and a recording
// analytics SDK; a test then calls enter() to create the scene, acts on the land layer it returns,
// and reads the results from the layer, the save, the profile and count().
class CastleBuildTest : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/buildings.plist");
        PNManager::Create();
        // The raw pointer is kept so that count() can read the reports later; this fixture does
        // not delete it.
        Fuseboxx::Create()->SetImplementation(mpSdk = new FuseboxxImplementationTest());
    }
    void TearDown() override {
        // The fixture's reference goes first, then an empty scene replaces the running one and a
        // zero-length frame lets the switch happen. Only after that are the singletons cleaned up,
        // so the kingdom scene does not outlive them.
        mpScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        Fuseboxx::Cleanup();
        PNManager::Cleanup();
        KingdomTest::TearDown();
    }
    // Saves the state of spot 1 before the scene is created, as the scene starts from the save. A
    // test that needs other saved decorations must add them before calling this. The returned
    // reference belongs to the scene, so it must not be used once mpScene has been released.
    LandLayer& enter() {
        save()->setSpotState(1, 6);
        mpScene = KingdomScene::create();
        // EXPECT is used because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(mpScene);
        harness.runScene(mpScene.get());
        harness.runFor(1.f);
        return *mpScene->GetLandLayer();
    }
    CastleEntityDefinition* entity(int id) const { return mpConfig->GetCastleDefinitionByID(id); }
    LandDecorSpot* spot(LandLayer& l, int id) const { return l.mDecorSpots.at(id); }
    // Reports add up over the whole test and are never reset here, so a later count includes the
    // earlier ones.
    int count(const std::string& group) const {
        return static_cast<int>(std::count_if(
            mpSdk->GetReports().begin(), mpSdk->GetReports().end(),
            [&group](const FuseboxxImplementationTest::Report& report) { return report.msGroup == group; }));
    }

    timetest::ManagedTime time;
    FuseboxxImplementationTest* mpSdk = nullptr;
    // Keeps the scene, and with it the land layer the tests hold by reference, alive until the
    // fixture lets go of it.
    engine::RefPtr<KingdomScene> mpScene;
};

// Markers only where the entity can go, 20 points below their spots; a second start is ignored; an
// entity with no fitting spot ends the mode at once with 136 and no "Castle built".
TEST_F(CastleBuildTest, MarkersStandWhereTheEntityCanGo) {
    LandLayer& l = enter();
    // Being local to the test body, the listener is destroyed before TearDown replaces the scene.
    Heard heard;
    l.startBuildMode(entity(1));
    EXPECT_EQ(l.meMode, 1);
    ASSERT_EQ(l.mDecorMarkers.size(), 1u);
    EXPECT_EQ(l.mDecorMarkers.at(1)->getPosition(), spot(l, 1)->position - engine::Vec2(0.f, 20.f));
    ASSERT_TRUE(l.mpGhost);
    // The ghost exists as soon as the mode starts but stays hidden until a marker is tapped.
    EXPECT_FALSE(l.mpGhost->isVisible());
    l.startBuildMode(entity(2));
    EXPECT_EQ(l.mpBuildEntity, entity(1)) << "ignored while a mode runs";
    harness.runFor(0.5f);
    testsupport::screenshotRunningScene("castle_markers");
    // Passing true ends the mode as cancelled, which sends no end event; the calls further down,
    // where no spot fits, do send one.
    l.endBuildMode(true);
    EXPECT_EQ(l.meMode, 0);
    EXPECT_TRUE(heard.ended.empty()) << "the bar closed: no 136";
    EXPECT_EQ(count("Castle built"), 0);

    // Every spot of type 3 built: a statue fits nowhere.
    save()->addDecorToSpotHistory(3, 3);
    // Spots 3 and 4 now both hold entity 3, and these are the two spots where it could stand.
    save()->addDecorToSpotHistory(4, 3);
    // The mode starts and ends within this one call: the checks below run without a frame in
    // between.
    l.startBuildMode(entity(3));
    EXPECT_EQ(l.meMode, 0);
    EXPECT_TRUE(l.mDecorMarkers.empty());
    ASSERT_EQ(heard.ended.size(), 1u);
    EXPECT_EQ(heard.ended[0], entity(3));
    EXPECT_EQ(count("Castle built"), 0);

    // The fountain upgrades only a spot whose newest entity is the statue.
    save()->addDecorToSpotHistory(4, 2);
    // Spot 4 had entity 2 added last, so its newest entity is no longer 3, while spot 3 still ends
    // with 3. That leaves a single marker, at spot 3.
    l.startBuildMode(entity(4));
    EXPECT_EQ(l.mDecorMarkers.size(), 1u);
    EXPECT_TRUE(l.mDecorMarkers.count(3));
    l.endBuildMode(true);
}

// The ghost moves from marker A to B: A's marker fades back in; the ghost stands at B's depth.
TEST_F(CastleBuildTest, TheGhostFollowsTheTappedMarker) {
    LandLayer& l = enter();
    // Entity 3 fits two spots, which gives the ghost a second marker to move to.
    l.startBuildMode(entity(3));
    ASSERT_EQ(l.mDecorMarkers.size(), 2u);
    // The first tap on a marker only moves the ghost there; a second tap on the same spot would
    // start the build.
    l.onDecorSpotClicked(spot(l, 3));
    EXPECT_EQ(l.mpGhostDecorSpot, spot(l, 3));
    ASSERT_TRUE(l.mpGhost);
    ASSERT_TRUE(l.mpGhost->isVisible());
    EXPECT_EQ(l.mpGhost->getLocalZOrder(), spot(l, 3)->depth);
    // Marker opacity changes over time, so the fade needs a few frames before it can be checked at
    // its end value of 0.
    harness.runFor(0.3f);
    EXPECT_EQ(l.mDecorMarkers.at(3)->getOpacity(), 0);
    l.onDecorSpotClicked(spot(l, 4));
    EXPECT_EQ(l.mpGhostDecorSpot, spot(l, 4));
    // The depth has to follow the spot as well as the position, or the ghost would be drawn in the
    // wrong order among its new neighbours.
    EXPECT_EQ(l.mpGhost->getLocalZOrder(), spot(l, 4)->depth);
    harness.runFor(0.3f);
    EXPECT_EQ(l.mDecorMarkers.at(3)->getOpacity(), 255);
    EXPECT_EQ(l.mDecorMarkers.at(4)->getOpacity(), 0);
    l.endBuildMode(true);
    // Leaving the mode drops the ghost instead of merely hiding it.
    EXPECT_EQ(l.mpGhost, nullptr);
}

// Building the main castle: the charge first, input off until the end, the castle placed 2.0 s
// after the animation starts, its runes dropping, unlocks, level and count raised, "Castle built"
// and 136; the rating popup after the next collected drop.
TEST_F(CastleBuildTest, BuildingTheMainCastle) {
    LandLayer& l = enter();
    Heard heard;
    CastleEntityDefinition* castle = entity(1);
    // Three points make the rise of the kingdom level measurable: the check below expects level +
    // 3. The last line of the test puts the value back to 0.
    castle->miKingdomLevelPoints = 3;
    // Brings the balance to exactly 1000 whatever it was: from 250 this adds 750, from 1200 it
    // adds -200.
    profile()->IncreaseGoldBy(1000 - profile()->GetCurrencyValue(kCurrencyCoins), "test");
    const int level = profile()->KingdomLevel;
    const int constructions = profile()->ConstructionsInAllLandsCount;
    l.startBuildMode(castle);
    l.onDecorSpotClicked(spot(l, 1));
    harness.runFor(0.5f);
    auto ghost = testsupport::screenshotRunningScene("castle_ghost");
    // The second tap on the spot already holding the ghost confirms the build. The price is taken
    // and input is switched off inside this call, before any frame runs.
    l.onDecorSpotClicked(spot(l, 1));
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyCoins), 1000 - castle->GetBuyNowPrice());
    EXPECT_FALSE(l.mbInputEnabled);
    EXPECT_TRUE(l.mbRateAfterNextDrop);
    // The two runs bracket the 2.0 s placement: after 1.9 s the castle must be absent, after 2.1 s
    // present.
    harness.runFor(1.9f);
    EXPECT_FALSE(l.mDecorsBuilt.count(1));
    harness.runFor(0.2f);
    ASSERT_TRUE(l.mDecorsBuilt.count(1));
    ASSERT_EQ(l.mCastleParts.size(), 1u);
    EXPECT_FALSE(l.mbInputEnabled);
    // This reaches 2.6 s and the next run 3.0 s, so input has to come back between those two
    // times, well after the castle itself appears.
    harness.runFor(0.5f);
    EXPECT_FALSE(l.mbInputEnabled) << "off until the last step";
    harness.runFor(0.4f);
    EXPECT_TRUE(l.mbInputEnabled);
    EXPECT_EQ(l.meMode, 0);
    EXPECT_TRUE(save()->isEntityBuilt(1));
    EXPECT_EQ(profile()->KingdomLevel, level + 3);
    EXPECT_EQ(profile()->ConstructionsInAllLandsCount, constructions + 1);
    EXPECT_EQ(count("Castle built"), 1);
    ASSERT_EQ(heard.ended.size(), 1u);
    EXPECT_EQ(heard.ended[0], castle);
    // The whole rune bonus arrives as a single drop whose count is the bonus, not as one drop for
    // each rune.
    ASSERT_EQ(l.mpBonusDropsLayer->getChildrenCount(), 1u);
    auto* drop = dynamic_cast<BonusDrop*>(l.mpBonusDropsLayer->getChildren().front());
    EXPECT_EQ(drop->GetCount(), castle->GetRuneBonus());
    auto built = testsupport::screenshotRunningScene("castle_built");
    // The ghost was dimmer than the built castle at the castle's middle.
    const engine::Rect box = l.getCastleRect();
    // A point 60 left of the castle's middle and 30 above its bottom edge: with a box starting at
    // x = 100 and 400 wide, x is 240. It is turned from map into world coordinates to index the
    // pictures.
    const engine::Vec2 middle = l.mpMapNode->convertToWorldSpace({box.getMidX() - 60.f, box.getMinY() + 30.f});
    // Both pictures are read at the same point, so the comparison relies on the map standing still
    // between them.
    const engine::Color4B a = ghost->readPixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    const engine::Color4B b = built->readPixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_NE(a, b) << "the ghost differs from the built castle";
    castle->miKingdomLevelPoints = 0;
}

// A build unlocks each entity on its list, and only those: none, one, or several.
TEST_F(CastleBuildTest, ABuildUnlocksEveryEntityOnItsListAndNoOther) {
    CastleEntityDefinition* castle = entity(1);
    // The definition's own list is overwritten in each round; this copy restores it at the end of
    // the round.
    const std::vector<int> kept = castle->mvToBeUnlockedEntities;
    const std::vector<std::vector<int>> lists = {{}, {3}, {2, 3, 4}};
    for (const std::vector<int>& unlocks : lists) {
        SCOPED_TRACE(unlocks.size());
        LandLayer& l = enter();
        castle->mvToBeUnlockedEntities = unlocks;
        profile()->IncreaseGoldBy(1000 - profile()->GetCurrencyValue(kCurrencyCoins), "test");
        l.startBuildMode(castle);
        l.onDecorSpotClicked(spot(l, 1));
        // The first tap placed the ghost; this one confirms and pays. The unlocks must still be
        // missing right afterwards, as they come with the end of the build.
        l.onDecorSpotClicked(spot(l, 1));
        for (int other : {2, 3, 4}) EXPECT_FALSE(save()->isEntityUnlocked(other)) << other << " before the build ends";
        // Longer than the roughly 3 s that a build takes until its last step.
        harness.runFor(3.5f);
        ASSERT_TRUE(save()->isEntityBuilt(1));
        // The expected answer comes from the list itself: for {3}, the counts are 0, 1 and 0, so
        // only entity 3 may be unlocked.
        for (int other : {2, 3, 4})
            EXPECT_EQ(save()->isEntityUnlocked(other), std::count(unlocks.begin(), unlocks.end(), other) > 0) << other;
        // The shop offers what was unlocked and not built.
        save()->Refresh();
        // The ids are compared by count and not by mere presence, so an entity offered twice would
        // fail too.
        std::vector<int> offered;
        for (const CastleEntityDefinition* e : save()->getCastleShopList()) offered.push_back(e->miID);
        for (int other : {2, 3, 4})
            EXPECT_EQ(std::count(offered.begin(), offered.end(), other),
                      std::count(unlocks.begin(), unlocks.end(), other))
                << other;
        EXPECT_EQ(std::count(offered.begin(), offered.end(), 1), 0) << "built: no longer offered";
        castle->mvToBeUnlockedEntities = kept;
        // The scene is released and replaced before the save is emptied, so it never runs on a
        // cleared save. Clearing the save and deleting the stored one lets the next round start
        // with entity 1 unbuilt again.
        mpScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        save()->Clear();
        CloudSaveManager::GetInstance()->deleteWholeSave();
    }
}

// A failed charge builds nothing and ends the mode as cancelled.
TEST_F(CastleBuildTest, AFailedChargeBuildsNothing) {
    LandLayer& l = enter();
    Heard heard;
    // Taking away the full balance leaves 0 coins, so the price cannot be paid.
    profile()->IncreaseGoldBy(-profile()->GetCurrencyValue(kCurrencyCoins), "test");
    l.startBuildMode(entity(1));
    l.onDecorSpotClicked(spot(l, 1));
    l.onDecorSpotClicked(spot(l, 1));
    // As long as a successful build needs, so a castle placed late would still be noticed.
    harness.runFor(3.f);
    EXPECT_FALSE(save()->isEntityBuilt(1));
    EXPECT_EQ(l.meMode, 0);
    // A cancelled mode sends no end event, the same as when the bar is closed.
    EXPECT_TRUE(heard.ended.empty());
    EXPECT_TRUE(l.mbInputEnabled);
    EXPECT_FALSE(l.mbRateAfterNextDrop);
}

// Painting: colours saved at once, the castle's parts recoloured at 1.5 s, not at 1.4.
TEST_F(CastleBuildTest, PaintingRecoloursTheCastleAfterItsAnimation) {
    // Added before the scene is created, so the castle already stands when the scene starts and no
    // build is needed.
    save()->addDecorToSpotHistory(1, 1);
    LandLayer& l = enter();
    ASSERT_EQ(l.mCastleParts.size(), 1u);
    // Roof and walls get clearly different colours, so swapping the two in the save would fail the
    // checks below.
    const engine::Color3B roof(20, 200, 40), walls(200, 30, 180);
    auto before = testsupport::screenshotRunningScene("castle_unpainted");
    // The save is checked without running a frame: the colours must be stored during the sending
    // of the event, while the visible castle changes later.
    sendEvent(new VRNEventBuildingPainted(roof, walls));
    EXPECT_EQ(save()->GetCastleRoofColor(), roof);
    EXPECT_EQ(save()->GetCastleWallsColor(), walls);
    // Together with the next run this brackets the 1.5 s moment: old colour at 1.4 s, new colour
    // at 1.6 s.
    harness.runFor(1.4f);
    EXPECT_NE(l.mCastleParts.front()->getRoofColor(), roof);
    harness.runFor(0.2f);
    EXPECT_EQ(l.mCastleParts.front()->getRoofColor(), roof);
    // Leaves time for the rest of the animation, so that the pixel compared below shows the castle
    // itself.
    harness.runFor(2.f);
    auto after = testsupport::screenshotRunningScene("castle_painted");
    const engine::Rect box = l.getCastleRect();
    // A point on the middle line at 70% of the castle's height, which lies on the roof: for a
    // height of 200 it is 140 above the bottom edge.
    const engine::Vec2 roofPoint =
        l.mpMapNode->convertToWorldSpace({box.getMidX(), box.getMinY() + box.size.height * 0.7f});
    EXPECT_NE(before->readPixel(static_cast<int>(roofPoint.x), static_cast<int>(roofPoint.y)),
              after->readPixel(static_cast<int>(roofPoint.x), static_cast<int>(roofPoint.y)))
        << "the roof in its new colour";
}

}  // namespace

// The land layer over the sample land: its first entry, the look of every spot state, finishing a
// spot, the marks it draws, the land restored on entry and the time events it answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KingdomTestSupport.h"
#include "core/TimeTestSupport.h"
#include "data/CastleEntityDefinition.h"
#include "data/DataFile.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotLabel.h"
#include "kingdom/LandVillage.h"
#include "menus/BottomMenuBar.h"
#include "notifications/NotificationBar.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/VillageDefinition.h"

namespace {

using kingdomtest::KingdomTest;

// Creates land layers from prepared saves and checks what the map shows, what it writes back and
// which time events it schedules or answers. Spot states, village states and decorations are
// mostly set before enter(), because the layer restores the land while it is created. It is
// usually in no scene, so nothing moves and the state right after creation is what counts; tests
// of movement add it to a running scene themselves. Dropping the layer and calling enter() again
// plays a second visit over the same save, profile and clock.
class LandLayerTest : public KingdomTest {
protected:
    // The layer reads the save and the config, so it is released, and one frame of zero length is
    // run, before the base fixture removes them.
    void TearDown() override {
        mpLayer = nullptr;
        harness.step(0.f);
        KingdomTest::TearDown();
    }
    // No scene is involved here, unlike in a real visit. A test that needs fades or movement has
    // to add the layer to a running scene.
    LandLayer& enter() {
        mpLayer = LandLayer::create(nullptr, land());
        EXPECT_TRUE(mpLayer);
        return *mpLayer;
    }
    // Writes to the save alone. After enter() the map does not follow by itself, so tests call
    // refreshLandVisuals() before they look at it again. A state of -1 puts a spot back to having
    // none.
    void states(std::initializer_list<std::pair<int, int>> spots) {
        for (const auto& [spot, state] : spots) save()->setSpotState(spot, state);
    }
    // A missing node gives -1, which matches neither 0 nor 255, so the check fails with a readable
    // value instead of crashing.
    static int opacity(engine::Node* node) { return node ? node->getOpacity() : -1; }
    int spotlights() const { return static_cast<int>(mpLayer->mpSpotlightsLayer->getChildrenCount()); }
    int padlocks() const { return static_cast<int>(mpLayer->mpPadlocksLayer->getChildrenCount()); }

    timetest::ManagedTime time;
    engine::RefPtr<LandLayer> mpLayer;
};

TEST_F(LandLayerTest, AFreshLandOneStartsAtSpotOneWithItsVillageNamed) {
    LandLayer& l = enter();
    // The save had no state for any spot. Entering makes spot 1 the active one, state 6, without a
    // journey to it.
    EXPECT_EQ(save()->getSpotState(1), 6);
    EXPECT_EQ(profile()->GetVillageName(1), "Mossbrook");
    EXPECT_TRUE(save()->IsLoaded() || storedDocument().find("\"SpotId\": 1") != std::string::npos);
    EXPECT_NE(storedDocument().find("\"SpotId\": 1"), std::string::npos) << "the set-up saves";
    EXPECT_FALSE(save()->IsCastleShopEnabled());
    // The active village at spot 1 shows with its label; its spot too; every other object is hidden.
    EXPECT_EQ(opacity(l.getLandVillage(1)), 255);
    EXPECT_TRUE(l.getLandVillage(1)->isCurrent);
    EXPECT_EQ(opacity(l.mSpotLabels[1]), 255);
    EXPECT_EQ(opacity(l.mSpots[1]), 255);
    // Hidden objects are created all the same and have opacity 0, so a later refresh only has to
    // fade them in.
    EXPECT_EQ(opacity(l.mSpots[2]), 0);
    EXPECT_EQ(opacity(l.getLandVillage(2)), 0);
    EXPECT_EQ(opacity(l.getLandBarrier(3)), 0);
    EXPECT_EQ(spotlights(), 0);
    // The kingdom name rises into view, and the build bar waits hidden.
    ASSERT_NE(l.mpKingdomLabel, nullptr);
    EXPECT_TRUE(l.mpKingdomLabel->isVisible());
    EXPECT_NE(l.mpNotificationBar, nullptr);
}

TEST_F(LandLayerTest, ANamedVillageKeepsItsNameAndVillageTwoOpensTheCastleShop) {
    profile()->SetVillageName(1, "Riverhold");
    // Any state on village 2 is what opens the shop here; the fresh land above, without one,
    // leaves it closed.
    profile()->SetVillageState(2, 1);
    enter();
    EXPECT_EQ(profile()->GetVillageName(1), "Riverhold");
    EXPECT_TRUE(save()->IsCastleShopEnabled());
    // The flag is taken back by hand between two visits. Finding it set again proves that each
    // entry works it out anew and not just the first.
    save()->SetCastleShopEnabled(false);
    mpLayer = nullptr;
    enter();
    EXPECT_TRUE(save()->IsCastleShopEnabled()) << "set on every entry";
}

TEST_F(LandLayerTest, AnOpenSpotShowsItsSpotlightOnlyWhileNoJourneyIsUnderWay) {
    profile()->SetVillageState(1, 3);
    states({{1, 8}, {2, 2}});
    LandLayer& l = enter();
    EXPECT_EQ(opacity(l.mSpots[2]), 255);
    EXPECT_EQ(spotlights(), 1);
    EXPECT_EQ(padlocks(), 1) << "spot 2 needs four tiles";
    EXPECT_EQ(l.getRequiredPuzzlesToUnlock(2), 4);
    // With these five tiles unlocked the answer is -1, which means that nothing is missing any
    // more. It is not a count.
    for (int tile : {1, 2, 3, 24, 25}) profile()->UnlockedPuzzles.insert(tile);
    EXPECT_EQ(l.getRequiredPuzzlesToUnlock(2), -1);
    l.refreshLandVisuals(false);
    EXPECT_EQ(spotlights(), 1);
    EXPECT_EQ(padlocks(), 1) << "the refresh does not take padlocks away";
    // Padlocks leave by this call alone. The refresh that follows must not bring one back, since
    // the tiles are now there.
    l.removePadlocks(false);
    l.refreshLandVisuals(false);
    EXPECT_EQ(padlocks(), 0);
    // A journey under way: every open spot shows without spotlight or padlock.
    states({{4, 4}});
    save()->SetTravellingToSpot(4);
    // Spot 2 is short of tiles again, as at the start when it had its padlock. That none appears
    // now is therefore due to the journey and not to unlocked tiles.
    profile()->UnlockedPuzzles.clear();
    l.removePadlocks(false);
    l.refreshLandVisuals(false);
    EXPECT_EQ(spotlights(), 0);
    EXPECT_EQ(padlocks(), 0);
    EXPECT_EQ(opacity(l.mSpots[2]), 255);
}

TEST_F(LandLayerTest, FinishedSpotsShowTheirVillageOrKeepTheirBarrierSpot) {
    for (int village : {1, 2}) profile()->SetVillageState(village, 3);
    // Covers three stages at once: 8 on spots 1 and 2, where the village takes the place of its
    // spot, 7 on spot 3, which is behind a barrier and keeps its spot, and 6 on spot 4, the active
    // one, which shows spot and village together.
    states({{1, 8}, {2, 8}, {3, 7}, {4, 6}});
    LandLayer& l = enter();
    EXPECT_EQ(opacity(l.mSpots[1]), 0);
    EXPECT_EQ(opacity(l.getLandVillage(1)), 255);
    EXPECT_FALSE(l.getLandVillage(1)->isCurrent);
    EXPECT_EQ(opacity(l.mSpots[3]), 255);
    EXPECT_EQ(opacity(l.getLandBarrier(3)), 0);
    EXPECT_EQ(opacity(l.mSpots[4]), 255);
    EXPECT_EQ(opacity(l.getLandVillage(4)), 255);
    EXPECT_TRUE(l.getLandVillage(4)->isCurrent);
    // The roads up to the active spot are drawn. Road 4 belongs to the way onward and stays
    // hidden.
    for (int road : {1, 2, 3}) EXPECT_EQ(opacity(l.mRoads[road]), 255) << road;
    EXPECT_EQ(opacity(l.mRoads[4]), 0);
    // The water under road 2 is hidden by it.
    auto water = l.mHiddenUnderObstacle.find(2);
    ASSERT_NE(water, l.mHiddenUnderObstacle.end());
    EXPECT_EQ(water->second->getOpacity(), 0);
}

TEST_F(LandLayerTest, ATravelledToSpotShowsItsBannerAndTheRoadsBehindTheCaravan) {
    profile()->SetVillageState(1, 3);
    profile()->SetVillageState(2, 3);
    profile()->SetVillageState(3, 3);
    states({{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 4}});
    save()->SetTravellingToSpot(5);
    // The index tells how far the caravan has come on the way to spot 5: at 1 road 4 is drawn and
    // road 5 is not, at 2 road 5 follows.
    save()->SetCurrentObstacleIndex(1);
    LandLayer& l = enter();
    EXPECT_EQ(opacity(l.mRoads[4]), 255);
    EXPECT_EQ(opacity(l.mRoads[5]), 0);
    EXPECT_NE(l.mpBannersLayer->getChildByTag(5), nullptr);
    EXPECT_EQ(l.mpBannersLayer->getChildrenCount(), 1u);
    // Entering has already put up the banner, tagged with its spot's number. Asking for it again
    // must not add a second.
    l.spawnBanner(5, true);
    EXPECT_EQ(l.mpBannersLayer->getChildrenCount(), 1u) << "one banner a spot";
    // Animated, a road fades over 0.2 s.
    harness.runScene(engine::Scene::create());
    engine::Director::getInstance()->getRunningScene()->addChild(mpLayer.get());
    harness.step(0.f);
    save()->SetCurrentObstacleIndex(2);
    l.refreshLandVisuals(true);
    // Half of the 0.2 s fade gives an opacity near 128. The wide range from 40 to 215 leaves room
    // for whole frames, and still rules out a road that jumps at once or has not begun.
    harness.runFor(0.1f);
    EXPECT_GT(opacity(l.mRoads[5]), 40);
    EXPECT_LT(opacity(l.mRoads[5]), 215);
    harness.runFor(0.15f);
    EXPECT_EQ(opacity(l.mRoads[5]), 255);
    // Takes the layer out of the scene, so that TearDown() releases the last reference the test
    // knows of.
    mpLayer->removeFromParent();
}

TEST_F(LandLayerTest, FinishingASpotOpensTheSpotsBehindIt) {
    LandLayer& l = enter();
    // Spot 2 opens spot 3, which is behind a barrier; with no spot open it becomes open at once.
    states({{2, 6}});
    // Finishing always writes 7, not 8. Spot 3 would normally wait behind its barrier in state 3,
    // but with nothing else open the player would have no way on, so it goes to 2.
    l.finishSpot(2);
    EXPECT_EQ(save()->getSpotState(2), 7);
    EXPECT_EQ(save()->getSpotState(3), 2);
    // With an open spot, a barrier spot waits behind it; a spot with a state keeps it.
    states({{3, -1}, {5, 2}, {4, 6}});
    // Spot 5 is open now, so spot 3 goes no further than 3. The land's barrier spots move up only
    // when no spot is open.
    l.finishSpot(2);
    EXPECT_EQ(save()->getSpotState(3), 3);
    save()->setSpotState(3, 7);
    l.finishSpot(2);
    EXPECT_EQ(save()->getSpotState(3), 7);
    // No spot open: only the lowest spot behind a barrier of the land opens.
    states({{5, 3}, {3, 3}, {4, -1}});
    // Spots 3 and 5 both wait in state 3. Just the lower one is opened, so the player gets one
    // barrier at a time.
    l.finishSpot(1);
    EXPECT_EQ(save()->getSpotState(2), 7) << "spot 2 kept its state";
    EXPECT_EQ(save()->getSpotState(3), 2);
    EXPECT_EQ(save()->getSpotState(5), 3);
    // A spot without a definition only finishes.
    l.finishSpot(42);
    // Spot 42 is not part of the land: the state is stored and there is no next spot to open.
    EXPECT_EQ(save()->getSpotState(42), 7);
}

// The next spot opens only from no state or locked; every later state is kept, whether the next
// spot is guarded by a barrier (spot 3, after 2) or not (spot 2, after 1). Spot 5 stays open, so
// no barrier spot is promoted.
TEST_F(LandLayerTest, FinishingASpotOpensALockedNextSpotAndKeepsAnAlreadyOpenOne) {
    LandLayer& l = enter();
    // Here opened is the state a next spot gets when it had none or was locked: 2 for spot 2,
    // which is free, and 3 for spot 3, which is guarded.
    struct Case {
        int finished, next, opened;
    } spots[] = {{1, 2, 2}, {2, 3, 3}};
    for (const Case& c : spots)
        for (int before : {-1, 1, 2, 3, 4, 5, 6, 7, 8}) {
            SCOPED_TRACE(testing::Message() << "spot " << c.next << " in state " << before);
            // All three states are written anew in every round, because the finish of the round
            // before has changed them.
            states({{c.finished, 6}, {c.next, before}, {5, 2}});
            l.finishSpot(c.finished);
            EXPECT_EQ(save()->getSpotState(c.finished), 7);
            // Spot 3 in state 1 goes to 3, while in state 4 it stays at 4. Overwriting a later
            // state would throw away a journey or a finished village.
            EXPECT_EQ(save()->getSpotState(c.next), before == -1 || before == 1 ? c.opened : before);
            EXPECT_EQ(save()->getSpotState(5), 2);
        }
}

TEST_F(LandLayerTest, AnotherVillageMayStartUnlessASpotIsOnItsWayArrivedOrActive) {
    LandLayer& l = enter();
    for (int state : {-1, 1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(state);
        // Spot 4 takes the state under test and the other four are finished, so the answer can
        // depend on spot 4 alone.
        for (int spot = 1; spot <= 5; ++spot) save()->setSpotState(spot, spot == 4 ? state : 8);
        // Only 4, 5 and 6 forbid another start. The count below confirms the set-up: five spots in
        // state 8 when the tested state is 8 too, otherwise four.
        EXPECT_EQ(l.canStartAnotherVillage(), state < 4 || state > 6);
        EXPECT_EQ(l.getSpotStateCount(static_cast<LandSpotState>(8)), state == 8 ? 5 : 4);
    }
}

TEST_F(LandLayerTest, FinishingASpotRunsItsVillagesEndActions) {
    VillageDefinition* village = mpConfig->GetVillageDefinition(2);
    // The first action unlocks the entity named by its value, here 3, and the other one opens the
    // castle shop. Neither is true of the save beforehand.
    village->mvEndActions = {{68, 3.f, 0.f}, {67, 1.f, 0.f}};
    LandLayer& l = enter();
    l.finishSpot(2);
    EXPECT_TRUE(save()->isEntityUnlocked(3));
    EXPECT_TRUE(save()->IsCastleShopEnabled());
    // The definition belongs to the config and not to this layer, so the added actions are taken
    // out again.
    village->mvEndActions.clear();
}

TEST_F(LandLayerTest, MarksOfVillagesAndTheCastle) {
    profile()->SetVillageState(1, 3);
    states({{1, 8}, {2, 2}});
    // Entity 1 on decoration spot 1 is the castle. Without it there would be nothing to carry the
    // castle's mark.
    save()->addDecorToSpotHistory(1, 1);
    LandLayer& l = enter();
    // The finished village shows a question mark; an exclamation mark replaces it, and wins.
    EXPECT_TRUE(l.hasQuestionMark(1));
    l.spawnExclamationMark(1);
    EXPECT_TRUE(l.hasExclamationMark(1));
    EXPECT_FALSE(l.hasQuestionMark(1));
    // Asked for while the exclamation mark stands, the question mark is ignored. The order of the
    // two calls does not matter.
    l.spawnQuestionMark(1);
    EXPECT_FALSE(l.hasQuestionMark(1));
    // In build mode new marks come hidden.
    l.removeMarks(1);
    l.meMode = 1;
    l.spawnExclamationMark(1);
    EXPECT_FALSE(l.getLandVillage(1)->HasExclamationMarkVisible());
    l.spawnCastleExclamationMark();
    EXPECT_FALSE(l.IsCastleExclamationMarkVisible());
    l.meMode = 0;
    // Leaving build mode does not show the marks that were spawned hidden; this call does.
    l.showAllMarks();
    EXPECT_TRUE(l.IsCastleExclamationMarkVisible());
    EXPECT_EQ(l.GetAllLandVillagesWithActiveMarks(), std::vector<LandVillage*>{l.getLandVillage(1)});
    // One mark on the castle, beside the castle's own parts.
    const size_t withMark = l.mDecorsBuilt[1]->getChildrenCount();
    // The mark is a child of the castle's node, found by its tag, so a second request finds the
    // first and adds nothing.
    l.spawnCastleExclamationMark();
    EXPECT_EQ(l.mDecorsBuilt[1]->getChildrenCount(), withMark);
    EXPECT_NE(l.mDecorsBuilt[1]->getChildByTag(LandLayer::EXCLAMATION_MARK_TAG), nullptr);
    // Hiding keeps the nodes and changes what is visible, and a hidden mark no longer counts as
    // active. Only the removal below lowers the number of children.
    l.hideAllMarks();
    EXPECT_FALSE(l.IsCastleExclamationMarkVisible());
    EXPECT_TRUE(l.GetAllLandVillagesWithActiveMarks().empty());
    l.removeCastleExclamationMark();
    EXPECT_EQ(l.mDecorsBuilt[1]->getChildrenCount(), withMark - 1);
    EXPECT_EQ(l.mDecorsBuilt[1]->getChildByTag(LandLayer::EXCLAMATION_MARK_TAG), nullptr);
    EXPECT_TRUE(l.IsCastleBuilt());
}

TEST_F(LandLayerTest, BuildModeMarkersLabelsAndTheBar) {
    // Decoration spot 3 already carries entity 3, which makes it a place for entity 4 and no
    // longer an empty one for entity 3.
    save()->addDecorToSpotHistory(3, 3);
    LandLayer& l = enter();
    // Entity 4 builds on entity 3, on spots of type 3: only decoration spot 3 holds it.
    EXPECT_TRUE(l.spawnDecorationSpotsMarkers(mpConfig->GetCastleDefinitionByID(4), true, false));
    ASSERT_EQ(l.mDecorMarkers.size(), 1u);
    engine::Sprite* marker = l.mDecorMarkers[3];
    // The marker stands on the middle of its bottom edge, 20 points below the spot's position.
    EXPECT_EQ(marker->getPosition(), l.mDecorSpots[3]->position - engine::Vec2(0.f, 20.f));
    EXPECT_EQ(marker->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    // Entity 3 (a first entity of type 3) goes only on the empty spot 4.
    l.removeDecorationSpotsMarkers(false);
    EXPECT_TRUE(l.mDecorMarkers.empty());
    EXPECT_EQ(l.mpDecorMarkersLayer->getChildrenCount(), 0u);
    // The result tells whether a place was found. Without an entity there is none, so null gives
    // false.
    EXPECT_TRUE(l.spawnDecorationSpotsMarkers(mpConfig->GetCastleDefinitionByID(3), false, false));
    EXPECT_EQ(l.mDecorMarkers.count(4), 1u);
    EXPECT_FALSE(l.spawnDecorationSpotsMarkers(nullptr, false, false));
    // The bar takes its content and shows once.
    ASSERT_NE(l.mpNotificationBar, nullptr);
    // (The layer is in no running scene, so the bar's movement waits: it stays showing.)
    l.showNotification(l.mpChooseDecorContent);
    // The second call with the same content must neither restart the bar nor swap what it holds.
    l.showNotification(l.mpChooseDecorContent);
    EXPECT_EQ(l.mpNotificationBar->getState(), NotificationBar::kStateShowing);
    EXPECT_EQ(l.mpNotificationBar->getInteractiveContent(), l.mpChooseDecorContent);
    EXPECT_GT(l.mpChooseDecorContent->getContentSize().width, 64.f) << "two texts and the marker";
    EXPECT_EQ(l.mpChooseDecorContent->getContentSize().height, 0.f);
    l.hideNotification();
    // A hide request during the show does not cut it short. The state has to stay as it was.
    EXPECT_EQ(l.mpNotificationBar->getState(), NotificationBar::kStateShowing) << "no hide during the show";
    // Labels follow the names the player gave.
    profile()->SetVillageName(2, "Ashford");
    // The new name went to the profile only. The labels take it up with this call, and the longer
    // text shows as a wider label.
    l.refreshVillagesNamesLabels();
    EXPECT_GT(l.mSpotLabels[2]->getContentSize().width, 60.f);
    EXPECT_TRUE(l.isSpotABarrier(3));
    EXPECT_FALSE(l.isSpotABarrier(2));
    EXPECT_FALSE(l.canStartAnotherVillage()) << "spot 1 is active";
}

TEST_F(LandLayerTest, TheKingdomNameRisesAndSinks) {
    LandLayer& l = enter();
    harness.runScene(engine::Scene::create());
    engine::Director::getInstance()->getRunningScene()->addChild(mpLayer.get());
    KingdomLabel* label = l.mpKingdomLabel;
    // Read before the first frame, while the label is still at its low position. All later heights
    // are measured from here.
    const float start = label->getPositionY();
    harness.runFor(1.f);
    // Whatever the label does on the way, it settles 200 points higher. Hiding brings it back to
    // the start exactly, so repeated shows do not drift.
    EXPECT_NEAR(label->getPositionY(), start + 200.f, 0.01f);
    l.hideKingdomName();
    harness.runFor(0.5f);
    EXPECT_FALSE(label->isVisible());
    EXPECT_NEAR(label->getPositionY(), start, 0.01f);
    // Hidden label, no bottom bar: nothing to do.
    l.hideKingdomName();
    harness.runFor(0.5f);
    EXPECT_NEAR(label->getPositionY(), start, 0.01f);
    // Up 205, down 7, up 2 (each step's first frame advances by nothing).
    l.showKingdomName();
    harness.runFor(0.4f + 1.f / 60.f);
    // The single frame added to the 0.4 s makes up for the first one, which advances by nothing.
    // The heights are 205, then 205 - 7 = 198, then 198 + 2 = 200.
    EXPECT_NEAR(label->getPositionY(), start + 205.f, 1.f);
    harness.runFor(0.2f);
    EXPECT_NEAR(label->getPositionY(), start + 198.f, 1.f);
    harness.runFor(0.35f);
    EXPECT_NEAR(label->getPositionY(), start + 200.f, 0.01f);
    mpLayer->removeFromParent();
}

TEST_F(LandLayerTest, TheStayOnFlagKeepsTheLastVillagesNextSpotsClosed) {
    profile()->SetVillageState(1, 3);
    // The flag and the last active village work together: the player is still staying in village
    // 1, so entering must not open the spot behind it yet.
    profile()->StaysInFinishedVillage = true;
    profile()->LastActiveVillageID = 1;
    states({{1, 8}});
    enter();
    EXPECT_EQ(save()->getSpotState(2), -1);
    mpLayer = nullptr;
    // The same save is entered again with the flag off. Now spot 2 opens, so the opening was put
    // off and not lost.
    profile()->StaysInFinishedVillage = false;
    enter();
    EXPECT_EQ(save()->getSpotState(2), 2);
}

TEST_F(LandLayerTest, EndlessVillagesFinishTheirActiveSpotOrReplayTheirEndActions) {
    VillageDefinition* second = mpConfig->GetVillageDefinition(2);
    second->mvEndActions = {{68, 9.f, 0.f}};
    profile()->SetVillageState(1, 3);
    // Village 2 is in state 4 while its spot is still active. Entering settles the difference: the
    // spot is finished, spot 3 opens, and the village's end actions run.
    profile()->SetVillageState(2, 4);
    states({{1, 8}, {2, 6}});
    enter();
    EXPECT_EQ(save()->getSpotState(2), 7);
    EXPECT_EQ(save()->getSpotState(3), 2);
    EXPECT_TRUE(save()->isEntityUnlocked(9));
    // A new run on a finished spot: the end actions again, the state kept.
    mpLayer = nullptr;
    // Both the save in memory and its stored copy go, so entity 9 can be unlocked below only by
    // the end actions running again.
    save()->Clear();
    CloudSaveManager::GetInstance()->deleteWholeSave();
    states({{1, 8}, {2, 8}, {3, 2}});
    enter();
    EXPECT_EQ(save()->getSpotState(2), 8);
    EXPECT_TRUE(save()->isEntityUnlocked(9));
    second->mvEndActions.clear();
}

TEST_F(LandLayerTest, BuiltDecorationsComeBackWithTheirBonuses) {
    // Entity 3 then 4 on decoration spot 3: both bonuses count, 4 is drawn.
    save()->addDecorToSpotHistory(1, 1);
    save()->addDecorToSpotHistory(3, 3);
    save()->addDecorToSpotHistory(3, 4);
    LandLayer& l = enter();
    // Both sums have one term for each entity in the history, so entity 3 still counts although
    // entity 4 was built over it.
    EXPECT_EQ(l.miBonusRunesFromDecorations, 2 + 1 + 2);
    EXPECT_EQ(l.miBonusTimeFromDecorations, 7200 + 3600 + 5400);
    // Three history entries make two nodes, since each decoration spot draws its latest entity
    // alone.
    ASSERT_EQ(l.mDecorsBuilt.size(), 2u);
    EXPECT_EQ(l.mDecorsBuilt[3]->GetEntity()->miID, 4);
    EXPECT_EQ(l.mDecorsBuilt[3]->getLocalZOrder(), 7);
    EXPECT_EQ(l.mCastleParts, std::vector<EntityGraphicalRepresentation*>{l.mDecorsBuilt[1]});
    EXPECT_TRUE(save()->isEntityUnlocked(2)) << "the castle unlocks 2 and 3";
    const unsigned long long bonus = makeTimeEventTag(kTimeEventCastleBonusDrop, 1);
    // The summed bonus time is the length of the timers: 7200 + 3600 + 5400 = 16200 seconds.
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(bonus), 16200.f);
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventCastleTaxes, 1)), 16200.f);
    // The decoration spot's particles are hidden under it.
    EXPECT_EQ(l.mHiddenUnderDecor.find(2)->second->getOpacity(), 255);
    // Known tags are never scheduled again, also once finished.
    mpLayer = nullptr;
    // 20000 seconds are more than the 16200 of the timer, so it has run out before the next visit.
    time.advance(20000);
    EXPECT_TRUE(time.manager->isEventFinished(bonus));
    enter();
    // Scheduling the event again would restart the wait on every entry and take away a reward that
    // is already due.
    EXPECT_TRUE(time.manager->isEventFinished(bonus));
    EXPECT_FALSE(time.manager->getSecondsLeft(bonus) > 0.f);
}

TEST_F(LandLayerTest, DecorationsWithoutBonusesScheduleNoCastleEvents) {
    DataFile castles("Config/castle.csv", "header\n20,1,n,g,1,9,1,10,-1,-1,-1,0,0,0,2,0,0,-1\n",
                     CellRule::kCollapseRuns);
    // The definitions have to be loaded before the layer looks up entity 20 from the history.
    mpConfig->LoadCastleEntities(castles);
    save()->addDecorToSpotHistory(2, 20);
    LandLayer& l = enter();
    // A decoration is built, yet it brings no runes and no time, so neither castle timer is
    // started.
    EXPECT_EQ(l.miBonusRunesFromDecorations, 0);
    EXPECT_FALSE(time.manager->wasEventScheduled(makeTimeEventTag(kTimeEventCastleBonusDrop, 1)));
    EXPECT_FALSE(time.manager->wasEventScheduled(makeTimeEventTag(kTimeEventCastleTaxes, 1)));
    // Spot 2 is now built on, so what lies under it is hidden. In the test above the same spot was
    // empty and its object showed.
    EXPECT_EQ(l.mHiddenUnderDecor.find(2)->second->getOpacity(), 0);
}

TEST_F(LandLayerTest, RunesWithoutBonusTimeGiveAZeroSecondCastleTimerOnce) {
    // Apart from the id, this row differs from the one above in a single field, which gives 2
    // runes and still no time.
    DataFile castles("Config/castle.csv", "header\n21,1,n,g,1,9,1,10,-1,-1,-1,2,0,0,2,0,0,-1\n",
                     CellRule::kCollapseRuns);
    mpConfig->LoadCastleEntities(castles);
    save()->addDecorToSpotHistory(2, 21);
    enter();
    const unsigned long long bonus = makeTimeEventTag(kTimeEventCastleBonusDrop, 1);
    // The runes alone are enough to schedule the bonus, with a length of zero.
    EXPECT_TRUE(time.manager->wasEventScheduled(bonus));
    EXPECT_FALSE(time.manager->wasEventScheduled(makeTimeEventTag(kTimeEventCastleTaxes, 1)))
        << "no whole second left for the taxes";
    // Advancing by nothing lets the manager handle the event of zero length, which is then
    // finished.
    time.advance(0);
    EXPECT_TRUE(time.manager->isEventFinished(bonus));
    mpLayer = nullptr;
    enter();
    EXPECT_TRUE(time.manager->isEventFinished(bonus));
    EXPECT_FALSE(time.manager->wasEventScheduled(makeTimeEventTag(kTimeEventCastleTaxes, 1)));
}

TEST_F(LandLayerTest, FinishedVillagesKeepTheirBonusTimersRunning) {
    profile()->SetVillageState(1, 3);
    states({{1, 8}});
    // Village 3 stands on spot 4 of this land. A tax time of 0 means that it has no timers at all,
    // rather than timers that end at once.
    mpConfig->GetVillageDefinition(3)->miTaxTime = 0;
    profile()->SetVillageState(3, 3);
    states({{4, 8}});
    enter();
    const uint32_t spot1 = LandLayer::GetVillageParameter(1, 1);
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventVillageBonusDrop, spot1)), 20.f);
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventVillageTaxes, spot1)), 20.f);
    // The parameter is made from the land and the spot, not from the village's number, hence 4
    // here for village 3.
    const uint32_t spot4 = LandLayer::GetVillageParameter(1, 4);
    EXPECT_FALSE(time.manager->wasEventScheduled(makeTimeEventTag(kTimeEventVillageBonusDrop, spot4)));
    EXPECT_FALSE(time.manager->wasEventScheduled(makeTimeEventTag(kTimeEventVillageTaxes, spot4)));
    // Puts the shared definition's time back.
    mpConfig->GetVillageDefinition(3)->miTaxTime = 7200;
}

TEST_F(LandLayerTest, TimeEventsOfThisLandOnly) {
    profile()->SetVillageState(1, 3);
    states({{1, 8}, {2, 2}});
    save()->addDecorToSpotHistory(1, 1);
    LandLayer& l = enter();
    // Starts without marks on village 1, so the exclamation mark seen at the end can only come
    // from an event.
    l.removeMarks(1);
    // Builds an event with nothing but its tag, the kind and the parameter combined, which is all
    // that these checks need.
    auto event = [](TimeEventTypes kind, uint32_t parameter) {
        TimeManager::TimeEvent e;
        e.tag = makeTimeEventTag(kind, parameter);
        return e;
    };
    // For castle events the parameter is the land's number, so 2 is another land's castle. The
    // layer answers false and draws nothing.
    EXPECT_FALSE(l.onTimeEvent(event(kTimeEventCastleBonusDrop, 2)));
    EXPECT_FALSE(l.IsCastleExclamationMarkVisible());
    EXPECT_TRUE(l.onTimeEvent(event(kTimeEventCastleBonusDrop, 1)));
    EXPECT_TRUE(l.IsCastleExclamationMarkVisible());
    // A spot this land lacks: handled, no mark; another land's spot 1: not ours.
    EXPECT_TRUE(l.onTimeEvent(event(kTimeEventVillageBonusDrop, LandLayer::GetVillageParameter(1, 77))));
    EXPECT_FALSE(l.onTimeEvent(event(kTimeEventVillageBonusDrop, LandLayer::GetVillageParameter(2, 1))));
    EXPECT_FALSE(l.hasExclamationMark(1));
    EXPECT_TRUE(l.onTimeEvent(event(kTimeEventVillageBonusDrop, LandLayer::GetVillageParameter(1, 1))));
    EXPECT_TRUE(l.hasExclamationMark(1));
    // The end of the taxes timer is not handled by the layer even for its own spot. The mark
    // depends on the bonus drop event.
    EXPECT_FALSE(l.onTimeEvent(event(kTimeEventVillageTaxes, LandLayer::GetVillageParameter(1, 1))));
}

}  // namespace

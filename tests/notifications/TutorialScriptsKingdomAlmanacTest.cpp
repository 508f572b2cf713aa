// The kingdom map's and the almanac's tutorials, played by the real tutorial manager, notification
// queue and book: what each starts, refuses, waits for and ends with, and how their waits go with
// the scene.

#include <gtest/gtest.h>

#include "almanac/Almanac.h"
#include "almanac/AlmanacEvents.h"
#include "almanac/PuzzlepediaDescriptionTab.h"
#include "almanac/PuzzlepediaTab.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "data/CaravanDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/DialogTaps.h"
#include "harness/InputHelper.h"
#include "kingdom/CaravanPopup.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSave.h"
#include "kingdom/LandSpot.h"
#include "menus/BottomMenuBar.h"
#include "modes/scene/TimeFlowBar.h"
#include "tests/notifications/LaterTutorialsSupport.h"
#include "ui/FingerPointer.h"
#include "ui/popups/SRPopup.h"

namespace {

using tutorialtest::kPastVillageOne;
using tutorialtest::Send;
using tutorialtest::StandIn;

// The tile id the tests put into UnlockedPuzzles to give the book something to research. With tile
// 2 unlocked beside it, the book still suggests this one, so 2 can serve as the wrong choice.
constexpr int kResearchable = 40;

// Adds to the shared fixture ways to reach the two pages of an open book, to select a tile by
// event and to prepare achievements. The tests start a tutorial or let a scene or the book ask for
// it, answer its dialogs, then send the event it waits for and read back the hints and the
// manager's state.
class KingdomAlmanacTutorialsTest : public tutorialtest::LaterTutorialsTest {
protected:
    // Valid only while the left page holds the tile tab: with another tab the cast gives null, and
    // the tests dereference the result at once. The same goes for Description and the right page.
    static PuzzlepediaTab* Tiles(Almanac* book) { return dynamic_cast<PuzzlepediaTab*>(book->GetLeftTab()); }
    static PuzzlepediaDescriptionTab* Description(Almanac* book) {
        return dynamic_cast<PuzzlepediaDescriptionTab*>(book->GetRightTab());
    }
    // Sends the selection as an event instead of tapping the tile, so the tutorial's reaction does
    // not depend on where the tile lies or whether it is scrolled into view.
    static void Select(int tile) {
        sendEvent(new VRNEventPuzzlepediaSelect(Config::GetInstance()->GetGlobalPuzzleDefinition(tile)));
    }
    /// The first badge tier, marked done with its reward waiting.
    static AchievementDefinition* DoneBadge() {
        // Needs at least one badge, as front() on an empty list is undefined. The flags are
        // written into the manager's own definition, so whatever asks the manager afterwards sees
        // this badge as done.
        AchievementDefinition* badge = AchievementManager::GetInstance()->GetOnlyBadges().front();
        badge->mbIsDone = true;
        badge->mbRewardTaken = false;
        return badge;
    }
    /// The first achievement that is no badge, marked done with its reward `taken` or not.
    static AchievementDefinition* DoneAchievement(bool taken) {
        // Stops at the first match in the container's order, so repeated calls change the same
        // achievement. Others keep their flags: a test that needs this to be the sole candidate
        // has to clear mbIsDone on them first.
        for (const auto& [id, achievement] : AchievementManager::GetInstance()->GetAchievements())
            if (!achievement->mbIsBadge) {
                achievement->mbIsDone = true;
                achievement->mbRewardTaken = taken;
                return achievement;
            }
        // Reached only when there is no achievement outside the badges; a caller that reads the
        // result's id relies on the sample data having one.
        return nullptr;
    }
};

// ---- the almanac pattern -----------------------------------------------------------------------------

TEST_F(KingdomAlmanacTutorialsTest, TheBadgeHintIsRenewedAtEveryOpeningUntilTheRewardIsCollected) {
    auto village = QuietVillage();
    // The group is kept, not the badge's id, because the event for a collected badge reward
    // carries the group.
    const int group = DoneBadge()->miBadgeGroup;
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialAlmanacFirstBadge));
    EXPECT_EQ(current(), kTutorialAlmanacFirstBadge);
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(120, 0));
    EXPECT_FALSE(Forced()) << "the dialog comes first";
    EXPECT_EQ(testsupport::answerDialogs(harness, village.get()), 3);
    EXPECT_TRUE(Forced());

    // Two rounds are needed, since a wait that fires once would pass the first. StopSuggesting
    // clears the hint before the book closes, so the second round's suggestion has to come from
    // the new opening.
    for (int opening = 0; opening < 2; ++opening) {
        Almanac* book = OpenBook(village.get(), kAlmanacModeOptions);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeBadges) << opening;
        book->StopSuggesting();
        CloseBook(village.get());
    }
    Almanac* book = OpenBook(village.get(), kAlmanacModeOptions);
    ASSERT_NE(book, nullptr);
    // Sent while the book is open, so one event has to do three things: count the tutorial, stop
    // the hint in the open book and lift the forced state.
    Send(kVRNEventBadgeRewardCollected, new VRNEventData<int>(group));
    EXPECT_TRUE(played(kTutorialAlmanacFirstBadge));
    // kAlmanacModeCount is what GetSuggestedMode gives when no mode is suggested.
    EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeCount) << "the book's hint stopped";
    EXPECT_FALSE(Forced()) << "the bar's too";
    CloseBook(village.get());
    // The open book's hint had already stopped, so only a new opening can show whether a wait for
    // openings is still alive.
    book = OpenBook(village.get(), kAlmanacModeOptions);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeCount) << "the renewing wait went with the goal";
}

TEST_F(KingdomAlmanacTutorialsTest, ASceneChangeDropsEveryWaitAndTheNextSceneStartsAgainFromTheDialog) {
    auto village = QuietVillage();
    const int id = DoneAchievement(false)->miID;
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialAlmanacFirstAchievement));
    testsupport::answerDialogs(harness, village.get());
    Almanac* book = OpenBook(village.get(), kAlmanacModeOptions);
    ASSERT_NE(book, nullptr);
    // Shows that the renewing wait works before the scene change. Without this, the missing
    // suggestion further down would prove nothing.
    EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeAchievements);
    CloseBook(village.get());

    // Only the event is sent and the village keeps running. The book can therefore still be
    // opened, and what is missing afterwards was dropped by the event, not by the scene's
    // destruction.
    SceneChanging();
    Send(kVRNEventAchievementRewardCollected, new VRNEventData<int>(id));
    EXPECT_EQ(current(), kTutorialAlmanacFirstAchievement) << "the goal's wait went with the scene";
    book = OpenBook(village.get(), kAlmanacModeOptions);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeCount) << "so did the renewing one";
    // Enter builds the new scene before its result is assigned, so a handle kept here would hold
    // the old village alive through the new one's entry.
    village.reset();

    village = Enter(1);
    // Nothing finished or cancelled the tutorial, so it is still the current one, and the new
    // scene plays it from part 0 of its dialog instead of going on at the hint.
    EXPECT_EQ(current(), kTutorialAlmanacFirstAchievement);
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(117, 0)) << "again from its dialog";
}

TEST_F(KingdomAlmanacTutorialsTest, TheTileTutorialIsRefusedInTheKingdomAndQueued) {
    Profile::GetInstance()->UnlockedPuzzles.insert(kResearchable);
    auto village = QuietVillage();
    ASSERT_NE(OpenBook(village.get()), nullptr);
    ASSERT_EQ(current(), kTutorialAlmanacUnresearchedPuzzle) << "the book asks for it once shown";
    village.reset();
    auto kingdom = Kingdom();
    // The three checks together tell a refusal from an end: the type is no longer current, it
    // stays in the queue for a later scene, and it is not counted as played.
    EXPECT_NE(current(), kTutorialAlmanacUnresearchedPuzzle);
    EXPECT_TRUE(queued(kTutorialAlmanacUnresearchedPuzzle));
    EXPECT_FALSE(played(kTutorialAlmanacUnresearchedPuzzle));
}

// ---- the almanac's starts ----------------------------------------------------------------------------

TEST_F(KingdomAlmanacTutorialsTest, ThePuzzlepediaDialogEndsItAndTheRequestAtItsEndReturnsAtOnce) {
    auto village = QuietVillage();
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialAlmanacPuzzlepedia));
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(67, 0));
    EXPECT_EQ(testsupport::answerDialogs(harness, village.get()), 1);
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialAlmanacPuzzlepedia), 1);
    EXPECT_FALSE(queued(kTutorialAlmanacPuzzlepedia));
    // The request returns true although nothing starts: the dialog is not queued and the count
    // stays at 1. A true result here must not be read as "now playing".
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(village.get(), kTutorialAlmanacPuzzlepedia));
    EXPECT_FALSE(mpTutorials->IsDialogPartQueued(67, 0));
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialAlmanacPuzzlepedia), 1);
}

TEST_F(KingdomAlmanacTutorialsTest, TheBadgeWaitsOnABoardWithOneMoveLeftAndTheAchievementForAnUntakenReward) {
    DoneBadge();
    BoardScene* board = Board();
    Quiet(board);
    TimeFlowBar* bar = board->GetTimeFlowBar();
    ASSERT_NE(bar, nullptr);
    // Setting the elapsed time to the maximum less one leaves one move: with a maximum of 10, 9
    // are used and GetTimeLeft gives 1. The multiplier and the season values are handed back as
    // the bar holds them.
    bar->Reset(bar->GetMaxTime() - 1, bar->GetMaxTime(), 0, 0, 0, bar->GetMovesMultiplier(), bar->GetSeasonsLengths(),
               bar->GetSeasonsIndices(), bar->GetCurrentSeason());
    ASSERT_EQ(bar->GetTimeLeft(), 1);
    // tryToPlayTutorial may return true for a request that was merely queued, so true is accepted
    // as long as no tutorial became current. The next two checks pin down the refusal and the
    // queueing.
    EXPECT_FALSE(mpTutorials->tryToPlayTutorial(board, kTutorialAlmanacFirstBadge) && current() != kTutorialNone);
    EXPECT_NE(current(), kTutorialAlmanacFirstBadge);
    EXPECT_TRUE(queued(kTutorialAlmanacFirstBadge));
    bar->Reset(bar->GetMaxTime() - 2, bar->GetMaxTime(), 0, 0, 0, bar->GetMovesMultiplier(), bar->GetSeasonsLengths(),
               bar->GetSeasonsIndices(), bar->GetCurrentSeason());
    EXPECT_TRUE(mpTutorials->playTutorial(board, kTutorialAlmanacFirstBadge)) << "two moves left";
    // Cancelled so that the badge's tutorial is not still current when the village part begins.
    mpTutorials->cancelPlayingCurrentTutorial();

    auto village = QuietVillage();
    // Clears every achievement that is no badge, so the one marked below is the only candidate.
    // The two calls of DoneAchievement then pick the same one and differ only in whether its
    // reward was taken.
    for (const auto& [id, achievement] : AchievementManager::GetInstance()->GetAchievements())
        if (!achievement->mbIsBadge) achievement->mbIsDone = false;
    DoneAchievement(true);
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialAlmanacFirstAchievement))
        << "its reward taken, no other waits";
    DoneAchievement(false);
    EXPECT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialAlmanacFirstAchievement));
}

TEST_F(KingdomAlmanacTutorialsTest, TheUnresearchedTileFinishesOnlyWhenItsOwnSelectionsDialogHasEnded) {
    auto village = QuietVillage();
    Almanac* book = OpenBook(village.get());
    ASSERT_NE(book, nullptr);
    EXPECT_NE(current(), kTutorialAlmanacUnresearchedPuzzle) << "no tile to research";
    CloseBook(village.get());
    // Opening or closing the book may have started some other tutorial; while that one is current,
    // the one under test could not be expected to start at the next opening.
    if (current() != kTutorialNone) mpTutorials->cancelPlayingCurrentTutorial();

    // Both tiles are unlocked, so the selection of tile 2 below is a real choice that the tutorial
    // has to ignore.
    Profile::GetInstance()->UnlockedPuzzles.insert({2, kResearchable});
    book = OpenBook(village.get());
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(current(), kTutorialAlmanacUnresearchedPuzzle);
    EXPECT_TRUE(Forced());
    EXPECT_EQ(Tiles(book)->GetSuggestedPuzzleId(), kResearchable);
    EXPECT_FALSE(mpTutorials->IsDialogPartQueued(118, 0)) << "no dialog first";

    Select(2);
    EXPECT_FALSE(mpTutorials->IsDialogPartQueued(118, 0)) << "another tile changes nothing";
    EXPECT_EQ(current(), kTutorialAlmanacUnresearchedPuzzle);
    Select(kResearchable);
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(118, 0));
    EXPECT_FALSE(played(kTutorialAlmanacUnresearchedPuzzle)) << "the dialog has to end first";
    // A second selection before the dialog is answered must not queue it again; the single answer
    // counted on the next line proves that it did not.
    Select(kResearchable);
    EXPECT_EQ(testsupport::answerDialogs(harness, village.get()), 1) << "queued once";
    EXPECT_TRUE(played(kTutorialAlmanacUnresearchedPuzzle));
    // A suggested id of -1 means that no tile is pointed at.
    EXPECT_EQ(Tiles(book)->GetSuggestedPuzzleId(), -1);
    EXPECT_FALSE(Forced());
}

TEST_F(KingdomAlmanacTutorialsTest, TheActivationHintShowsTheTileUntilTheExplanationWasSeenThenItsButton) {
    Profile* profile = Profile::GetInstance();
    profile->UnlockedPuzzles.insert(kResearchable);
    auto village = QuietVillage();
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialAlmanacActivatePuzzle)) << "nothing researching";
    // The status makes the tile a candidate for activation. The refusal just above, with the tile
    // merely unlocked, shows that unlocking is not enough.
    profile->SetPuzzleResearchStatus(kResearchable, kResearchStatusResearching);
    // The unresearched tile's tutorial is behind us: the book asks only for this one.
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [21, 1], [23, 1], [24, 1], [45, 1]]}");
    // Played replaced the manager after the village had been entered, so the new one is given the
    // running scene by hand.
    mpTutorials->resumeTutorial(village.get());
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialAlmanacActivatePuzzle));
    EXPECT_TRUE(Forced());

    Almanac* book = OpenBook(village.get());
    ASSERT_NE(book, nullptr);
    // Before the explanation the hint is on the left page only: the tile is suggested there, while
    // the right page has no activation to suggest (-1).
    EXPECT_EQ(Tiles(book)->GetSuggestedPuzzleId(), kResearchable);
    EXPECT_EQ(Description(book)->miSuggestedActivatingPuzzleId, -1);
    Select(kResearchable);
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(119, 0));
    EXPECT_EQ(testsupport::answerDialogs(harness, village.get()), 1);
    EXPECT_EQ(Description(book)->miSuggestedActivatingPuzzleId, kResearchable) << "the dialog's next step";
    CloseBook(village.get());

    // This time no tile is selected: the hint goes straight to the button because the dialog was
    // answered in the earlier opening, and the tutorial is still current.
    book = OpenBook(village.get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Description(book)->miSuggestedActivatingPuzzleId, kResearchable) << "explained: the button now";
    EXPECT_EQ(current(), kTutorialAlmanacActivatePuzzle);
    sendEvent(new VRNEventActivePuzzleChanged());
    EXPECT_TRUE(played(kTutorialAlmanacActivatePuzzle));
    EXPECT_EQ(Description(book)->miSuggestedActivatingPuzzleId, -1);
    EXPECT_FALSE(Forced());
}

// ---- the kingdom -------------------------------------------------------------------------------------

TEST_F(KingdomAlmanacTutorialsTest, TheFirstVillageWaitsForItsSpotThenPointsAtTheNextUntilItIsTapped) {
    // With spot 1 in state 2 the entry only queues the tutorial; the same spot in state 7 lets it
    // start below.
    Land()->setSpotState(1, 2);
    auto kingdom = Kingdom();
    EXPECT_NE(current(), kTutorialKingdomFirstVillageFinished);
    EXPECT_TRUE(queued(kTutorialKingdomFirstVillageFinished)) << "asked at the entry";
    kingdom.reset();

    Land()->setSpotState(1, 7);
    Land()->setSpotState(2, 2);
    Land()->Save();
    kingdom = Kingdom();
    ASSERT_EQ(current(), kTutorialKingdomFirstVillageFinished);
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(21, 0));
    EXPECT_EQ(testsupport::answerDialogs(harness, kingdom.get()), 2);
    LandLayer* layer = kingdom->GetLandLayer();
    LandSpot* spot = layer->mSpots.at(2);
    FingerPointer* finger = nullptr;
    int fingers = 0;
    // The finger is searched for among the map node's children, and counted, so that a second
    // finger left on the map would fail the test as well.
    for (engine::Node* child : layer->mpMapNode->getChildren())
        if (auto* pointer = dynamic_cast<FingerPointer*>(child)) {
            finger = pointer;
            ++fingers;
        }
    ASSERT_EQ(fingers, 1) << "the finger on spot 2";
    EXPECT_EQ(finger->getPosition(), spot->getPosition());
    harness.runFor(0.5f);
    auto picture = testsupport::screenshotRunningScene("kingdom_tutorial_spot");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(tutorialtest::ShowsHand(*picture, *finger)) << "the hand drawn over the map";
    EXPECT_EQ(current(), kTutorialKingdomFirstVillageFinished);
    // The spot's rectangle is in the map node's coordinates while the tap takes world ones, so its
    // middle is converted. A tap at the raw middle would miss whenever the map is moved or scaled.
    const engine::Rect box = layer->MapRectOf(spot);
    testsupport::tap(layer->mpMapNode->convertToWorldSpace({box.getMidX(), box.getMidY()}));
    EXPECT_TRUE(played(kTutorialKingdomFirstVillageFinished));
}

TEST_F(KingdomAlmanacTutorialsTest, TheFirstVillageWithoutASecondSpotFinishesAtOnceAndALeftMapGetsNoHint) {
    Land()->setSpotState(1, 7);
    auto kingdom = Kingdom();
    ASSERT_EQ(current(), kTutorialKingdomFirstVillageFinished);
    // Left before the dialog ended: no hint anywhere, the tutorial current still.
    kingdom.reset();
    // The handle is dropped first so that Leave can really destroy the kingdom. The dialog is then
    // answered with no map left to put a finger on.
    Leave();
    testsupport::answerDialogs(harness, SRScene::GetRunningSRScene());
    EXPECT_EQ(current(), kTutorialKingdomFirstVillageFinished);

    kingdom = Kingdom();
    ASSERT_EQ(current(), kTutorialKingdomFirstVillageFinished);
    LandLayer* layer = kingdom->GetLandLayer();
    LandSpot* second = layer->mSpots.at(2);
    // The spot is taken out of the lookup only for the time the dialog ends, so the script finds
    // no spot 2 to point at. The pointer is kept and put back so that the layer goes down with the
    // map it built.
    layer->mSpots.erase(2);
    testsupport::answerDialogs(harness, kingdom.get());
    layer->mSpots.emplace(2, second);
    EXPECT_TRUE(played(kTutorialKingdomFirstVillageFinished));
}

TEST_F(KingdomAlmanacTutorialsTest, TheSecondObstacleSuggestsTheCastleAndMovesTheCaravanOnAfterTheRating) {
    Land()->setSpotState(1, 7);
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [15, 1], [23, 1], [24, 1], [35, 1]]}");
    auto kingdom = Kingdom();
    Quiet(kingdom.get());
    ASSERT_FALSE(kingdom->IsCastleBuilt());

    ASSERT_TRUE(mpTutorials->playTutorial(kingdom.get(), kTutorialKingdomArrivedAtSecondObstacle));
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(122, 0));
    testsupport::answerDialogs(harness, kingdom.get());
    // The end of the dialog opens the castle shop and makes the bar suggest entity 1, but the
    // caravan stays at -1. It moves only when the popup below is reported open.
    EXPECT_TRUE(Land()->IsCastleShopEnabled());
    EXPECT_EQ(BottomMenuBar::spInstance->GetSuggestedEntity(), 1);
    EXPECT_EQ(Profile::GetInstance()->ActiveCaravan, -1);
    StandIn rating(kingdom.get(), 39);
    // The event carries just the popup's pointer, so the script can be moved on without putting a
    // popup on the scene's stack.
    Send(kVRNEventPopupOpened, new VRNEventData<SRPopup*>(&rating));
    EXPECT_EQ(Profile::GetInstance()->ActiveCaravan, 2) << "the caravan at obstacle 2";
    EXPECT_TRUE(played(kTutorialKingdomArrivedAtSecondObstacle));

    Land()->addDecorToSpotHistory(1, 1);
    ASSERT_TRUE(kingdom->IsCastleBuilt());
    // Calling the script from the table goes past the manager's queue and counts, so the false is
    // the script's own answer. The context is given in the order scene, village, board, kingdom.
    EXPECT_FALSE(TutorialManager::Scripts()[kTutorialKingdomArrivedAtSecondObstacle](
        *mpTutorials, {kingdom.get(), nullptr, nullptr, kingdom.get()}))
        << "the castle stands";
}

TEST_F(KingdomAlmanacTutorialsTest, TheSkipSuggestionComesAfterOneBoardEntryAtTheSecondCaravan) {
    Land()->setSpotState(1, 7);
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [15, 1], [23, 1], [24, 1], [35, 1]]}");
    auto kingdom = Kingdom();
    Quiet(kingdom.get());
    CaravanDefinition* second = Config::GetInstance()->GetCaravanDefinition(2);
    ASSERT_NE(second, nullptr);
    // The counts that must not start it, 0 and 2, come before 1, because a tutorial started early
    // would still be there in the later passes. Each pass opens the same popup data, so only the
    // count differs.
    for (int entries : {0, 2, 1}) {
        Profile::GetInstance()->miCaravanBoardEntries = entries;
        ASSERT_TRUE(kingdom->TryToAddPopup(kSRPopupTypeCaravan, new CaravanPopupData(0, 2, true, second), false));
        harness.runFor(1.f);
        EXPECT_EQ(current() == kTutorialKingdomSuggestSkippingSecondObstacle, entries == 1) << entries;
        // The popup is closed only after a refused pass, to make room for the next one. After the
        // accepted pass it stays open while the dialog is answered.
        if (entries != 1) {
            kingdom->TryToDestroyPopup(kSRPopupTypeCaravan);
            harness.runFor(0.6f);
        }
    }
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(123, 0));
    EXPECT_EQ(testsupport::answerDialogs(harness, kingdom.get()), 2);
    EXPECT_TRUE(played(kTutorialKingdomSuggestSkippingSecondObstacle));
}

}  // namespace

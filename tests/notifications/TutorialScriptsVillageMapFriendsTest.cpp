// The village map's, the kingdom name's, the coat of arms' and the friends' tutorials, played by the
// real tutorial manager, notification queue and tooltips manager: what each starts, refuses, waits
// for and ends with. The leaderboard is a stand-in that remembers its hints until the book is built.

#include <gtest/gtest.h>

#include "almanac/Almanac.h"
#include "almanac/AlmanacEvents.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "data/Config.h"
#include "data/DialogDefinition.h"
#include "engine/scene/Menu.h"
#include "harness/DialogTaps.h"
#include "harness/SocialServices.h"
#include "kingdom/CoatOfArmsPopup.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/LandLayer.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "notifications/TooltipsManager.h"
#include "notifications/VRNEventTooltipShowed.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "platform/social/SocialManager.h"
#include "quests/LeaderboardPopup.h"
#include "tests/notifications/LaterTutorialsSupport.h"
#include "ui/FingerPointer.h"
#include "village/buildings/VillageBuildingMenu.h"
#include "village/definition/VillageDefinition.h"

namespace {

using tutorialtest::Send;
using tutorialtest::StandIn;

// The leaderboard as the tutorials see it, on a tab of choice.
class Leaderboard : public LeaderboardPopup {
public:
    // The popup is set up by the qualified call SRPopup::init(), and the tab is then written
    // straight into miCurrentMode. The object goes to autorelease, so a test hands it to a scene
    // with addChild and does not delete it.
    Leaderboard(SRScene* scene, int tab) : LeaderboardPopup(scene) {
        SRPopup::init();
        autorelease();
        miCurrentMode = tab;
    }
};

// The helpers open and close a leaderboard, read the dialog queue and mark dialogs as seen. A test
// reaches the tutorial manager either by asking for a tutorial directly or by sending the events
// its waits listen for.
class VillageMapFriendsTest : public tutorialtest::LaterTutorialsTest {
protected:
    // sePreviouslyActiveMode is static and outlives a test. The friends' invitation test writes 0
    // to it, so 1 is put back here for the next test.
    ~VillageMapFriendsTest() override { LeaderboardPopup::sePreviouslyActiveMode = 1; }
    // A social network is supported while the in-process VM is attached.
    testsupport::SocialServices mSocial{true};
    /// A leaderboard on the scene's stack, its opening announced as the scene announces it; with `page`,
    /// the tab's page built as a signed-in book builds it, so that its hints can be read.
    Leaderboard* OpenLeaderboard(SRScene* scene, int tab, bool page = false) {
        // The board is in the scene and on its stack, with its page built if asked for, before the
        // two events go out. A tutorial that reacts to an event therefore finds the board in
        // place. Both events carry the board itself, because the waits tell popups apart.
        auto* board = new Leaderboard(scene, tab);
        scene->addChild(board);
        scene->AddPopupToStack(board);
        if (page) board->HandleSocialStatus(kSocialStatusAll);
        Send(kVRNEventPopupWillOpen, new VRNEventData<SRPopup*>(board));
        Send(kVRNEventPopupOpened, new VRNEventData<SRPopup*>(board));
        return board;
    }
    // The popup is looked up by type, not by pointer, and 0.6 s are played so that its closing can
    // finish. Do not use the pointer from OpenLeaderboard after this call.
    void CloseLeaderboard(SRScene* scene) {
        scene->TryToDestroyPopup(kSRPopupTypeLeaderboard);
        harness.runFor(0.6f);
    }
    // Only part 0 is looked up, so a dialog counts as queued here when its first part is in the
    // queue.
    bool Queued(int dialog) const { return mpTutorials->IsDialogPartQueued(dialog, 0); }
    /// Every part of the dialog marked seen and shown once.
    void Seen(int dialog, std::string& counts, std::vector<DialogDefinition::DialogPart*>& marked) {
        // The dialog definitions belong to the shared Config, so the const is cast away to change
        // them in place. The change outlasts this call, and the caller must undo it through the
        // marked list.
        auto& parts = const_cast<std::vector<DialogDefinition::DialogPart>&>(
            Config::GetInstance()->GetDialogDefinition(dialog)->GetParts());
        for (size_t part = 0; part < parts.size(); ++part) {
            // Each entry starts with a comma and a space. Dialog 173 with two parts adds ", [173,
            // 0, 1], [173, 1, 1]", and the caller cuts the first two characters off the whole
            // string.
            counts += ", [" + std::to_string(dialog) + ", " + std::to_string(part) + ", 1]";
            // The part is recorded before the flag is set, and only if the flag was off. Parts
            // that were show-once from the start are left out, so the clean-up does not switch
            // them off.
            if (!parts[part].mbShowOnce) marked.push_back(&parts[part]);
            parts[part].mbShowOnce = true;
        }
    }
};

// ---- at once -------------------------------------------------------------------------------------

TEST_F(VillageMapFriendsTest, TheEndlessEntryAndTheVersionFlagCountAtOnceAndDialogsLeftToNoneToo) {
    auto village = QuietVillage();
    auto kingdom = Kingdom();
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(kingdom.get(), kTutorialVillageFirstEndlessEntered)) << "any scene";
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialVillageFirstEndlessEntered), 1);
    EXPECT_EQ(current(), kTutorialNone);
    // Asking again still answers true, so the return value does not tell a first play from a
    // repeat. Only the count, which stays at 1, shows that nothing happened.
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(kingdom.get(), kTutorialVillageFirstEndlessEntered));
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialVillageFirstEndlessEntered), 1) << "no effect";

    // With this profile flag the tutorial is counted inside playTutorial itself. It is asked for
    // in the kingdom scene, and dialog 217, which it plays in the ordinary case, is not queued.
    Profile::GetInstance()->StartedOnVersion1_4 = true;
    EXPECT_TRUE(mpTutorials->playTutorial(kingdom.get(), kTutorialEndlessLeveling)) << "no village needed";
    EXPECT_TRUE(played(kTutorialEndlessLeveling));
    EXPECT_FALSE(Queued(217)) << "no dialog";
    // Put back so that the loop below asks for kTutorialEndlessLeveling without the flag, through
    // its already seen dialog.
    Profile::GetInstance()->StartedOnVersion1_4 = false;

    // Every part of their dialogs seen and shown once: counted as soon as they start.
    std::string counts;
    std::vector<DialogDefinition::DialogPart*> marked;
    for (int dialog : {173, 194, 195, 217, 222}) Seen(dialog, counts, marked);
    // Two pieces of JSON are joined. The last character of kPastVillageOne, its closing brace, is
    // cut off so that another key can follow, and substr(2) drops the leading comma and space of
    // the counts. The text added at the end closes the list and the object again.
    Played(std::string(tutorialtest::kPastVillageOne).substr(0, std::string(tutorialtest::kPastVillageOne).size() - 1) +
           ", \"mmDialogDisplayedCounts\": [" + counts.substr(2) + "]}");
    Profile::GetInstance()->CurrentVillage = 5;
    village = QuietVillage(5);
    for (TutorialType type : {kTutorialTradePortDialogue, kTutorialGoToClosedVillageToSell,
                              kTutorialSellInClosedVillage, kTutorialEndlessLeveling, kTutorialVillageFive}) {
        if (played(type)) continue;  // the entry of village 5 asked for it already
        // With no dialog part left to show, start and end fall into the same call: it returns
        // true, the count is already 1 and no tutorial is current afterwards.
        EXPECT_TRUE(mpTutorials->playTutorial(village.get(), type)) << type;
        EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(type), 1) << type;
        EXPECT_EQ(current(), kTutorialNone) << type;
    }
    // The flags live in the shared Config and must be put back. The checks since the marking are
    // EXPECTs, which let the test run on to this line after a failure. An ASSERT in between could
    // leave the test early with the definitions still changed.
    for (DialogDefinition::DialogPart* part : marked) part->mbShowOnce = false;
}

TEST_F(VillageMapFriendsTest, EndlessLevelingWaitsForALaterOrFinishedVillageAndPlaysItsDialog) {
    auto village = QuietVillage(1);
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialEndlessLeveling)) << "village 1 under way";
    // The same village is now accepted, with only its state changed to 4, so the refusal above
    // came from the state and not from the village's number alone.
    village->GetCurrentVillageDefinition()->SetVillageState(4);
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialEndlessLeveling));
    // The state matters for the decision to start. It goes back to 0 at once, and the dialog is
    // still queued, answered and counted below.
    village->GetCurrentVillageDefinition()->SetVillageState(0);
    EXPECT_TRUE(Queued(217));
    // The return value is the number of dialogs answered. Exactly one means that nothing else was
    // queued behind 217.
    EXPECT_EQ(testsupport::answerDialogs(harness, village.get()), 1);
    EXPECT_TRUE(played(kTutorialEndlessLeveling));
}

// ---- 40, 41, 44 ----------------------------------------------------------------------------------

TEST_F(VillageMapFriendsTest, ThePainterEndsOnlyWhenABuildingMenuFadesIn) {
    auto village = QuietVillage();
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialVillagePainter));
    harness.runFor(0.5f);
    // No painter's house in village 1: the finger calls back at once, and the wait is set.
    Send(kVRNEventVillageBuildingMenuFadedIn);
    // The event was sent without a data object. The wait needs a building menu from it, so it
    // keeps waiting instead of ending the tutorial.
    EXPECT_EQ(current(), kTutorialVillagePainter) << "no menu in the event";
    SceneChanging();
    EXPECT_EQ(current(), kTutorialVillagePainter) << "a scene change does not end it";
    // The first scene is destroyed before Enter builds the next one, so the tutorial must have
    // been taken up again by the new scene and not carried on in the old one.
    village.reset();

    village = Enter(1);
    ASSERT_EQ(current(), kTutorialVillagePainter) << "again in the next scene";
    testsupport::answerDialogs(harness, village.get());
    // This time a real menu is built for entity 4, hidden and then faded in. Its own event ends
    // the tutorial, unlike the bare event sent by hand above.
    VillageBuildingMenu* menu = VillageBuildingMenu::create(
        {500.f, 300.f}, Config::GetInstance()->GetEntityDefinition(4), village->GetCurrentVillageDefinition());
    ASSERT_NE(menu, nullptr);
    village->addChild(menu);
    menu->setVisible(false);
    menu->fadeIn();
    // One second is played so that the fade can end, since the tutorial waits for the menu to have
    // faded in and not for the call to fadeIn.
    harness.runFor(1.f);
    EXPECT_TRUE(played(kTutorialVillagePainter));
    menu->removeFromParent();
}

TEST_F(VillageMapFriendsTest, TheSwipeIsForVillageThreeAndTheSecondLevelWaitsForItsPopupToClose) {
    auto village = QuietVillage(1);
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialVillageSwipe));
    // The level is written straight into the profile, so no real level-up popup appears. The test
    // can then choose which popup closes first.
    Profile::GetInstance()->Level = 1;
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialSecondVillageLevel)) << "level 1";
    Profile::GetInstance()->Level = 2;
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialSecondVillageLevel));
    StandIn other(village.get(), kSRPopupTypeConfirmation);
    // The wait looks at the type of the popup that closed. A confirmation leaves dialog 2 out of
    // the queue, and the level-up sent next brings it in.
    Send(kVRNEventPopupClosed, new VRNEventData<SRPopup*>(&other));
    EXPECT_FALSE(Queued(2)) << "another popup closed first";
    StandIn levelUp(village.get(), kSRPopupTypeLevelUp);
    Send(kVRNEventPopupClosed, new VRNEventData<SRPopup*>(&levelUp));
    EXPECT_TRUE(Queued(2));
    EXPECT_EQ(testsupport::answerDialogs(harness, village.get()), 1);
    EXPECT_TRUE(played(kTutorialSecondVillageLevel));

    village = QuietVillage(3);
    // The swipe refused in village 1 at the top of this test is accepted in village 3, where it
    // queues dialog 127.
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialVillageSwipe));
    EXPECT_TRUE(Queued(127));
}

// ---- 42 ------------------------------------------------------------------------------------------

TEST_F(VillageMapFriendsTest, TheChallengesTabIsPointedAtUntilItOpensThenItsDialogEndsTheTutorial) {
    auto village = QuietVillage();
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialVillageChallenges));
    // The tutorial has two stages. Dialog 3 comes first, and only its answer turns on the hints
    // towards the challenges tab. That is why Forced() is false here and true after answerDialogs.
    EXPECT_TRUE(Queued(3));
    EXPECT_FALSE(Forced());
    testsupport::answerDialogs(harness, village.get());
    EXPECT_TRUE(Forced());
    // The book is opened on the options tab, so the challenges tab is still to be chosen and the
    // book has something to suggest.
    Almanac* book = OpenBook(village.get(), kAlmanacModeOptions);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeChallenges);

    sendEvent(new VRNEventAlmanacModeChanged(kAlmanacModeBadges));
    EXPECT_FALSE(Queued(140)) << "another tab keeps the wait";
    sendEvent(new VRNEventAlmanacModeChanged(kAlmanacModeChallenges));
    EXPECT_TRUE(Queued(140));
    // kAlmanacModeCount is the value for no suggestion. Opening the right tab clears the book's
    // hint and the bar's hint together.
    EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeCount) << "the book's hint stopped";
    EXPECT_FALSE(Forced()) << "the bar's too";
    // Reaching the tab only queues dialog 140. The tutorial is counted once that dialog is
    // answered, so leaving before the answer would not count it.
    EXPECT_FALSE(played(kTutorialVillageChallenges));
    testsupport::answerDialogs(harness, village.get());
    EXPECT_TRUE(played(kTutorialVillageChallenges));
}

TEST_F(VillageMapFriendsTest, TheChallengesTabWaitsGoWithTheSceneAndTheTutorialStaysCurrent) {
    auto village = QuietVillage();
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialVillageChallenges));
    // Dialog 3 is answered first, because the wait for the tab is set only after it. Without this
    // step the check below would prove nothing.
    testsupport::answerDialogs(harness, village.get());
    SceneChanging();
    sendEvent(new VRNEventAlmanacModeChanged(kAlmanacModeChallenges));
    EXPECT_FALSE(Queued(140)) << "the scene change removed the wait";
    // The tutorial is neither counted nor cancelled by the scene change. It stays current although
    // its wait for the tab is gone.
    EXPECT_EQ(current(), kTutorialVillageChallenges);
}

TEST_F(VillageMapFriendsTest, TheChallengesTabHintsWaitForTheNoticesOwnSceneElseNothingShows) {
    auto village = QuietVillage();
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialVillageChallenges));
    harness.runFor(1.f);
    // The dialog is on screen; once it has gone the notices belong to no scene.
    PNManager* notices = PNManager::GetInstance();
    // The notices' scene is cleared only while the dialog is answered, the moment at which the
    // hints would be set up. The dialog had a second to reach the screen first, and the scene is
    // put back straight after, so the missing hint comes from that moment alone.
    notices->mpCurrentScene = nullptr;
    testsupport::answerDialogs(harness, village.get());
    notices->mpCurrentScene = village.get();
    EXPECT_EQ(mpTutorials->getDialogPlayedCount(3, 0), 1) << "the dialog was answered";
    EXPECT_FALSE(Forced()) << "no hint";
    EXPECT_EQ(current(), kTutorialVillageChallenges) << "still current";
}

// ---- 46 ------------------------------------------------------------------------------------------

TEST_F(VillageMapFriendsTest, TheInfluenceHintHidesUnderTheLevelUpAndEndsWithItsTooltipOrAnotherPopup) {
    auto village = QuietVillage();
    TopBar* bar = TopBar::spInstance;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetInfluenceGroup(), nullptr);
    TooltipsManager* tooltips = TooltipsManager::GetInstance();
    ASSERT_NE(tooltips, nullptr);
    // The influence counter shown with its tooltip, as once influence is unlocked.
    auto unlocked = [&] {
        // This helper is called once before each of the three rounds, so it adds the tooltip only
        // when it is not there yet.
        bar->GetInfluenceGroup()->setVisible(true);
        if (!tooltips->IsTooltipAdded(kTooltipSourceInfluence))
            tooltips->AddTooltip(kTooltipSourceInfluence, {}, {}, {}, engine::Rect(0.f, 0.f, 10.f, 10.f), {});
    };
    // The tooltip is removed first, whatever the village's entry has set up, so that the refusal
    // below has a known cause.
    tooltips->RemoveTooltip(kTooltipSourceInfluence);
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialFirstInfluence)) << "no influence tooltip";
    unlocked();

    StandIn levelUp(village.get(), kSRPopupTypeLevelUp);
    // The level-up is on the stack while the tutorial starts and is taken off afterwards. The
    // start is accepted under it, and the bar's hint is showing once it has gone.
    village->AddPopupToStack(&levelUp);
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialFirstInfluence));
    village->RemovePopupFromStack(&levelUp);
    EXPECT_TRUE(bar->IsSuggestingClickingOnInfluence());
    // The level-up is announced as hiding and then as opening again. Any other popup opening ends
    // the tutorial, so this type has to be told apart from the rest.
    Send(kVRNEventPopupWillHide, new VRNEventData<SRPopup*>(&levelUp));
    Send(kVRNEventPopupWillOpen, new VRNEventData<SRPopup*>(&levelUp));
    EXPECT_EQ(current(), kTutorialFirstInfluence) << "the level-up only hides the hint";
    StandIn other(village.get(), kSRPopupTypeInApps);
    Send(kVRNEventPopupWillOpen, new VRNEventData<SRPopup*>(&other));
    EXPECT_TRUE(played(kTutorialFirstInfluence)) << "another popup ends it";
    EXPECT_FALSE(bar->IsSuggestingClickingOnInfluence());

    // The second round starts from a profile in which this tutorial has not been played, so that
    // it can start and be counted anew. The tooltip is secured again because the tutorial is
    // refused without it.
    Played(tutorialtest::kPastVillageOne);
    mpTutorials->resumeTutorial(village.get());
    unlocked();
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialFirstInfluence));
    // The event carries the source of the tooltip shown. The workers' tooltip leaves the tutorial
    // current, and only the influence source counts as its end.
    sendEvent(new VRNEventTooltipShowed(kTooltipSourceWorkers));
    EXPECT_EQ(current(), kTutorialFirstInfluence);
    sendEvent(new VRNEventTooltipShowed(kTooltipSourceInfluence));
    EXPECT_TRUE(played(kTutorialFirstInfluence)) << "the influence tooltip";

    Played(tutorialtest::kPastVillageOne);
    mpTutorials->resumeTutorial(village.get());
    unlocked();
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialFirstInfluence));
    // Here a scene change completes the tutorial, while the painter's and the challenges'
    // tutorials stay current through one.
    SceneChanging();
    EXPECT_TRUE(played(kTutorialFirstInfluence)) << "the scene change counts it";
    // This same event ended the tutorial in the first round. Sent after the scene change it must
    // find no wait left, otherwise the count could go to 2.
    Send(kVRNEventPopupWillOpen, new VRNEventData<SRPopup*>(&other));
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialFirstInfluence), 1) << "its waits went";
}

// ---- kingdom and friends -------------------------------------------------------------------------

TEST_F(VillageMapFriendsTest, TheKingdomNameWaitsForSpotTwoThenPointsAtTheName) {
    // Spot 2 is the one that decides. At state 5 the tutorial is only queued, and at state 6, set
    // further down, it starts. The land is saved before the kingdom is built, so the scene starts
    // from these states.
    Land()->setSpotState(1, 8);
    Land()->setSpotState(2, 5);
    Land()->Save();
    // Each pair is a tutorial's number and how often it was played, so the profile starts with
    // these tutorials already done.
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [15, 1], [23, 1], [24, 1]]}");
    auto kingdom = Kingdom();
    EXPECT_NE(current(), kTutorialKingdomChangeName);
    EXPECT_TRUE(queued(kTutorialKingdomChangeName));
    // The kingdom is destroyed before the land changes, so the second one is built from the newly
    // saved state.
    kingdom.reset();

    Land()->setSpotState(2, 6);
    Land()->Save();
    kingdom = Kingdom();
    ASSERT_EQ(current(), kTutorialKingdomChangeName);
    EXPECT_TRUE(Queued(125));
    testsupport::answerDialogs(harness, kingdom.get());
    KingdomLabel* label = kingdom->GetLandLayer()->mpKingdomLabel;
    ASSERT_NE(label, nullptr);
    int fingers = 0;
    // The comparison gives 0 or 1 for each direct child of the label, so the sum is the number of
    // fingers. Exactly one is wanted: none would mean no hint, and two a hint set twice.
    for (engine::Node* child : label->getChildren()) fingers += dynamic_cast<FingerPointer*>(child) != nullptr;
    EXPECT_EQ(fingers, 1);
    Send(kVRNEventKingdomNameChanged);
    EXPECT_TRUE(played(kTutorialKingdomChangeName));
}

TEST_F(VillageMapFriendsTest, TheFriendsBookNeedsTheFriendsTabTheirKingdomsAndTheSignIn) {
    auto village = QuietVillage();
    ServerManager* server = ServerManager::GetInstance();
    ServerDataManager* data = ServerDataManager::GetInstance();
    ASSERT_TRUE(server && data);
    OpenLeaderboard(village.get(), 0);
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialVillageLeaderboardsFriendsAlmanac))
        << "the royal-quests tab";
    CloseLeaderboard(village.get());
    Leaderboard* board = OpenLeaderboard(village.get(), 1, true);
    // Opening a leaderboard can start a tutorial by itself. It is cancelled here so that the
    // refusals below do not come merely from another tutorial being current.
    if (current() != kTutorialNone) mpTutorials->cancelPlayingCurrentTutorial();
    // This states the condition the next refusal rests on. If the data held friends' kingdoms, the
    // check after it would test something else.
    ASSERT_TRUE(data->getFriendsKingdomData(false).empty());
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialVillageLeaderboardsFriendsAlmanac))
        << "no friends' kingdoms";
    // The server manager is a singleton shared with other tests, so its sign-in flag is
    // remembered, cleared for one call and put back.
    const bool signedIn = server->mbAuthenticated;
    server->mbAuthenticated = false;
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialVillageLeaderboardsFriendsAlmanac))
        << "not signed in";
    server->mbAuthenticated = signedIn;
    // The page was built, so a hint could be read here. None of the refused starts has left one
    // behind.
    EXPECT_FALSE(board->IsSuggestingFriendsAlmanac());
    CloseLeaderboard(village.get());
}

TEST_F(VillageMapFriendsTest, TheRoyalQuestTutorialWhoseLeaderboardClosedStaysCurrentWaitingForTheChoice) {
    auto village = QuietVillage();
    ServerDataManager::GetInstance()->setUserID("");
    OpenLeaderboard(village.get(), 0);
    if (current() != kTutorialNone) mpTutorials->cancelPlayingCurrentTutorial();
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialVillageLeaderboardsRoyalQuest))
        << "no royal-quest id";
    CloseLeaderboard(village.get());
    ServerDataManager::GetInstance()->setUserID("player-1");
    OpenLeaderboard(village.get(), 0);
    if (current() != kTutorialNone) mpTutorials->cancelPlayingCurrentTutorial();
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialVillageLeaderboardsRoyalQuest));
    // The leaderboard closes while the tutorial's dialog is still unanswered. When the answer
    // comes there is no board to put the hint on, and the tutorial stays current instead of
    // ending.
    CloseLeaderboard(village.get());
    testsupport::answerDialogs(harness, village.get());
    EXPECT_EQ(current(), kTutorialVillageLeaderboardsRoyalQuest) << "no leaderboard for the hint";
    // The new board is opened with its page built, because the hint is read from the quests tab.
    // The hint is then asked for by hand, as the tutorial could not place it earlier.
    Leaderboard* board = OpenLeaderboard(village.get(), 0, true);
    board->TutorialSuggestStartingRoyalQuest();
    ASSERT_TRUE(board->IsSuggestingRoyalQuest()) << "the built quests tab takes the hint";
    StandIn choose(village.get(), kSRPopupTypeChooseNewRoyalQuest);
    // The wait for the choice popup was set although no leaderboard was there for the hint. It
    // shows here by stopping the hint on a board opened later.
    Send(kVRNEventPopupWillOpen, new VRNEventData<SRPopup*>(&choose));
    EXPECT_FALSE(board->IsSuggestingRoyalQuest()) << "the wait on the choice stopped the hint";
    CloseLeaderboard(village.get());
    ServerDataManager::GetInstance()->setUserID("");
}

TEST_F(VillageMapFriendsTest, ALeaderboardOpeningEndsTheLeaderboardsTutorial) {
    auto village = QuietVillage();
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialVillageEnterLeaderboards)) << "no icon";
    // The settlement's icon, as a built settlement shows it.
    engine::MenuItemSprite* icon = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("tutorial_hand.png"),
        engine::Sprite::createWithSpriteFrameName("tutorial_hand.png"), [](engine::Ref*) {});
    ASSERT_NE(icon, nullptr);
    // The tag makes this node count as the leaderboard icon for HasLeaderboardIcon(). The picture
    // plays no part, so the tutorial hand's frame serves for both of its sprites.
    village->GetIconsMenu()->addChild(icon, 0, VillageScene::SETTLEMENT_ICON_TAG);
    ASSERT_TRUE(village->HasLeaderboardIcon());
    StandIn other(village.get(), kSRPopupTypeConfirmation);
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialVillageEnterLeaderboards));
    // A popup of another type announces its opening first and must leave the tutorial current. The
    // leaderboard opened next, through the same kind of event, ends it.
    Send(kVRNEventPopupWillOpen, new VRNEventData<SRPopup*>(&other));
    EXPECT_EQ(current(), kTutorialVillageEnterLeaderboards);
    OpenLeaderboard(village.get(), 1);
    EXPECT_TRUE(played(kTutorialVillageEnterLeaderboards));
    CloseLeaderboard(village.get());
}

TEST_F(VillageMapFriendsTest, InvitingFriendsSetsTheFriendsTabAndEndsWhenALeaderboardOpens) {
    auto village = QuietVillage();
    Profile* profile = Profile::GetInstance();
    // The icon is allowed from the start, so the refusals that follow come from the earlier
    // tutorials and from the social network.
    profile->CanShowLeaderboardsIcon = true;
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialInvitingFriends)) << "55 and 37 not played";
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [23, 1], [24, 1], [37, 1], [55, 1]]}");
    mpTutorials->resumeTutorial(village.get());
    // Set to 0 so that the 1 expected after the dialog is a visible change and not a value left
    // from before.
    LeaderboardPopup::sePreviouslyActiveMode = 0;
    mSocial.SetSupported(false);
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialInvitingFriends)) << "no social network";
    mSocial.SetSupported(true);
    ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialInvitingFriends));
    EXPECT_TRUE(Queued(216));
    testsupport::answerDialogs(harness, village.get());
    EXPECT_EQ(LeaderboardPopup::sePreviouslyActiveMode, 1) << "the next book opens on the friends";
    StandIn other(village.get(), kSRPopupTypeConfirmation);
    // The confirmation is announced as opened and leaves the tutorial current, so the wait goes by
    // the popup's type and not by the event alone.
    Send(kVRNEventPopupOpened, new VRNEventData<SRPopup*>(&other));
    EXPECT_EQ(current(), kTutorialInvitingFriends);
    OpenLeaderboard(village.get(), 1);
    EXPECT_TRUE(played(kTutorialInvitingFriends));
    CloseLeaderboard(village.get());
}

// ---- 45 ------------------------------------------------------------------------------------------

TEST_F(VillageMapFriendsTest, TheCoatOfArmsWaitsAreSetEvenWhenRefusedAndDoNothingOnceItPlayed) {
    Played("{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [23, 1], [24, 1], [37, 1]]}");
    Profile::GetInstance()->CurrentVillage = 2;
    auto village = QuietVillage(2);
    // The start is refused, but the call has already set the waits. That is why the coat of arms
    // opened next can queue dialog 165 although no start has succeeded.
    EXPECT_FALSE(mpTutorials->playTutorial(village.get(), kTutorialCoatOfArmsSetup)) << "the almanac is not on top";
    // The popup may already be on the stack, in which case adding it can fail. Either outcome will
    // do, and the lookup after the 0.6 s confirms that it is there.
    ASSERT_TRUE(village->TryToAddPopup(kSRPopupTypeCoatOfArms, nullptr, false) ||
                village->GetPopupFromStack(kSRPopupTypeCoatOfArms));
    harness.runFor(0.6f);
    ASSERT_NE(village->GetPopupFromStack(kSRPopupTypeCoatOfArms), nullptr);
    EXPECT_TRUE(Queued(165)) << "the coat of arms opened in village 2";
    testsupport::answerDialogs(harness, village.get());
    village->TryToDestroyPopup(kSRPopupTypeCoatOfArms);
    harness.runFor(0.6f);
    // The first part may leave a tutorial current. It is cancelled so that the second part, with
    // the almanac on top, starts from nothing.
    if (current() != kTutorialNone) mpTutorials->cancelPlayingCurrentTutorial();

    Almanac* book = OpenBook(village.get(), kAlmanacModeOptions);
    ASSERT_NE(book, nullptr);
    // Opening the book can start this tutorial by itself. It is asked for only when that has not
    // happened, so the test holds either way.
    if (current() != kTutorialCoatOfArmsSetup) {
        ASSERT_TRUE(mpTutorials->playTutorial(village.get(), kTutorialCoatOfArmsSetup));
    }
    Send(kVRNEventChangedCoatOfArms);
    EXPECT_TRUE(played(kTutorialCoatOfArmsSetup));
    // The book is closed before the coat of arms is opened again, as in the first part, where the
    // same popup did queue dialog 165. The only difference that matters now is that the tutorial
    // has been played.
    CloseBook(village.get());
    ASSERT_TRUE(village->TryToAddPopup(kSRPopupTypeCoatOfArms, nullptr, false));
    harness.runFor(0.6f);
    EXPECT_FALSE(Queued(165)) << "played: the waits do nothing";
}

}  // namespace

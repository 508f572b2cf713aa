// The tutorial manager on the real bus, notification queue and save store: requests, the queue
// and the resume, finish and cancel, dialogs turned into notices, the rows of the bus, the scripts'
// words and "tutorialManager.vrn".

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementEvents.h"
#include "challenges/ChallengeNotification.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "core/time/TimeManager.h"
#include "data/BaseEntity.h"
#include "data/Config.h"
#include "data/DialogDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "harness/DialogTaps.h"
#include "harness/EventLog.h"
#include "harness/LogCapture.h"
#include "harness/SampleGameData.h"
#include "notifications/DialogNotification.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/village/VillageSceneSupport.h"
#include "village/definition/VillageDefinition.h"

namespace {

// The test scripts: each records its type and starts unless its type is refused.
std::vector<int> sCalls;
// Filled by a test to make a start fail. Both containers are file-wide because a script is a plain
// function pointer and can capture nothing, so the fixture's constructor has to clear them before
// each test.
std::set<int> sRefused;

// The type is a template argument because the call passes only the manager and the scenes. Each
// slot of the table gets its own function that knows its number.
template <int Type>
bool Script(TutorialManager&, const TutorialManager::Scenes&) {
    // Recorded before the refusal is looked up, so a start that was tried and refused still shows
    // in sCalls.
    sCalls.push_back(Type);
    return sRefused.count(Type) == 0;
}

/// A test scene of village 1, where types 0 to 8 may play.
class VillageOneScene : public scenetest::TestScene {
public:
    static VillageOneScene* create(VillageDefinition* village) { return Started(new VillageOneScene(village)); }
    VillageDefinition* GetCurrentVillageDefinition() const override { return mpVillage; }

private:
    explicit VillageOneScene(VillageDefinition* village) : TestScene(kSceneTypeVillage), mpVillage(village) {}
    // Borrowed from the config and never deleted here, so the sample game data must stay loaded
    // for as long as the scene is used.
    VillageDefinition* mpVillage;
};

// Gives each test an empty save, the sample data, recording analytics and a script table with only
// types 5, 7, 12, 13 and 14 filled. A type whose slot is empty cannot start, so a request for it
// stays in the queue, where the tests look for it.
class TutorialTest : public ::testing::Test {
protected:
    // The manager is created last, because it reads its document and works with the script table:
    // the save must be empty and the test scripts in place by then.
    TutorialTest() {
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        mpConfig = testsupport::LoadSampleGameData({"Atlases/gui.plist", "Atlases/workers.plist"});
        // Kept as a plain pointer so that tests can read the recorded reports. The fixture never
        // deletes it itself.
        mpAnalytics = new FuseboxxImplementationTest();
        Fuseboxx::Create()->SetImplementation(mpAnalytics);
        sCalls.clear();
        sRefused.clear();
        // Scripts() gives access to one shared table, so the real entries are copied before fill()
        // wipes them. Taken after it, the copy would hold only nulls and later tests would lose
        // the real scripts.
        mScripts = TutorialManager::Scripts();
        TutorialManager::Scripts().fill(nullptr);
        TutorialManager::Scripts()[5] = &Script<5>;
        TutorialManager::Scripts()[7] = &Script<7>;
        TutorialManager::Scripts()[12] = &Script<12>;
        TutorialManager::Scripts()[13] = &Script<13>;
        TutorialManager::Scripts()[14] = &Script<14>;
        mpTutorials = TutorialManager::Create();
    }
    // The body runs before the members are destroyed, so mFixture is still there to be tidied. The
    // children are copied into a vector first because removeFromParent() changes the list being
    // walked.
    ~TutorialTest() override {
        // Some tests replace the fixture's scene: the notices are on the one running now.
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : std::vector<engine::Node*>(running->getChildren()))
                if (dynamic_cast<Notification*>(child)) child->removeFromParent();
        // Both ends are included, so a notice of any type that a test left waiting is not carried
        // into the next one.
        for (int type = kNotificationTypeFirst; type <= kNotificationTypeLast; ++type)
            PNManager::GetInstance()->RemoveNotificationFromQueue(static_cast<NotificationType>(type), 0);
        // The manager goes before the table, the analytics and the data it uses. The save is wiped
        // after that, so whatever the manager wrote during the test goes too.
        TutorialManager::Cleanup();
        TutorialManager::Scripts() = mScripts;
        Fuseboxx::Cleanup();
        testsupport::UnloadSampleGameData();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Loading::sbSaveInitialized = false;
    }

    // The fixture's own scene, even after changeScene() has put another one in its place. A test
    // that changes scenes must pass the new scene's pointer from then on.
    scenetest::TestScene* scene() { return mFixture.scene(); }
    testsupport::EngineHarness& harness() { return mFixture.harness(); }
    /// A new scene running in place of the old, as after a scene change (188) and before its resume.
    void changeScene(SRScene* next) {
        // The event goes out while the old scene still runs, and it is what stops the manager. The
        // step afterwards lets the director make the swap. The notification queue is not told
        // here: tests that need it on the new scene call PNManager's ChangeScene themselves.
        sendEvent(new VRNEvent("SceneChanging", kVRNEventSceneChanging));
        harness().runScene(next);
        harness().step();
    }
    // Going through c_str() ends the text at the first NUL, so it can be compared with plain
    // literals. The characters are copied into the result before the temporary from readSave() is
    // gone.
    std::string document() {
        // The store keeps a document's closing NUL.
        return CloudSaveManager::GetInstance()->readSave(TutorialManager::kDocumentName).c_str();
    }
    /// A new manager from `text` as its document.
    void reload(const std::string& text) {
        // The old manager goes before the text is written, so nothing it does on its way out can
        // replace it. The new manager has read the document but is not started: a test still has
        // to call resumeTutorial(). Pointers to the old manager are dead after this.
        TutorialManager::Cleanup();
        CloudSaveManager::GetInstance()->writeSave(TutorialManager::kDocumentName, text.c_str(), -1, false);
        mpTutorials = TutorialManager::Create();
    }
    // Returns a copy, a snapshot that later requests do not change.
    std::vector<TutorialType> queue() const { return mpTutorials->GetQueue(); }
    // The queue is bound to one name so that begin and end belong to the same container, whether
    // GetQueue() returns a reference or a value.
    bool queued(TutorialType type) const {
        const auto& q = mpTutorials->GetQueue();
        return std::find(q.begin(), q.end(), type) != q.end();
    }
    // For kinds that carry no data the pointer stays null. The name is the same for every kind,
    // because the manager's rows are picked by type.
    static void send(VRNEventType type, IVRNEventData* data = nullptr) { sendEvent(new VRNEvent("e", type, data)); }

    // A kingdom scene, so types 0 to 8, which need village 1, are held back unless a test brings
    // its own village. As the first member it is built before the constructor body uses it and
    // destroyed after the others.
    scenetest::SceneFixture mFixture{kSceneTypeKingdom};
    Config* mpConfig = nullptr;
    FuseboxxImplementationTest* mpAnalytics = nullptr;
    // Replaced by reload(), so a test should go through this member and not keep its own copy.
    TutorialManager* mpTutorials = nullptr;
    /// The real scripts, given back at the end.
    std::array<TutorialManager::Script, TutorialManager::kTypeCount> mScripts{};
};

// ---- requests ----------------------------------------------------------------------------------------

TEST_F(TutorialTest, ARequestBeforeTheResumeWaitsAndStartsAtIt) {
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardLongChains)) << "newly queued";
    EXPECT_EQ(queue(), std::vector<TutorialType>{kTutorialBoardLongChains});
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialNone);
    EXPECT_TRUE(sCalls.empty()) << "the manager has not started";
    // The resume marks the manager as started and then walks the queue, so the waiting 12 becomes
    // current and leaves the queue in the same call.
    EXPECT_TRUE(mpTutorials->resumeTutorial(scene()));
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardLongChains);
    EXPECT_TRUE(queue().empty());
    EXPECT_FALSE(mpTutorials->resumeTutorial(scene())) << "once per scene";
    EXPECT_NE(document().find("\"meCurrentTutorial\": 12"), std::string::npos) << "saved at the start";
}

TEST_F(TutorialTest, WhileOneRunsAnotherIsQueuedOnceAndAPlayedOneChangesNothing) {
    // Each row is a pair of type and play count: 14 counts as played once before the test begins.
    reload("{\"mmTutorialPlaysCounts\": [[14, 1]]}");
    mpTutorials->resumeTutorial(scene());
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardOneMoveLeftHoe)) << "played: true";
    EXPECT_TRUE(sCalls.empty());
    EXPECT_TRUE(queue().empty());
    ASSERT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardLongChains));
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardLongChains);
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardLongChainsGrain));
    EXPECT_FALSE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardLongChainsGrain)) << "queued already";
    // The answer for a played type depends on what is running: true above, with nothing current,
    // and false here, with 12 current. Neither call queues it or runs its script.
    EXPECT_FALSE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardOneMoveLeftHoe)) << "played, another runs";
    EXPECT_EQ(queue(), std::vector<TutorialType>{kTutorialBoardLongChainsGrain});
    // Only 12 ever reached its script. 13 is waiting behind it and 14 was turned away as played.
    EXPECT_EQ(sCalls, std::vector<int>{12});
}

TEST_F(TutorialTest, EarlyTypesPlayOnlyInVillageOneAndTypes0And8WaitForGood) {
    mpTutorials->resumeTutorial(scene());
    // Captures from here to the end of the test, so the lines checked last may come from the
    // resume or the finish in the village.
    testsupport::LogCapture log;
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardFields)) << "queued outside village 1";
    EXPECT_TRUE(
        log.contains("TutorialManager. Cannot play tutorial (canPlayTutorial returned false) (tutorialType=5)"));
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialVillageIntroduction));
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialVillageNothingToBuyEnterFields));
    // The scene check comes before the script: type 5 has one in the table, and it was not called.
    EXPECT_TRUE(sCalls.empty());

    // The reference keeps the village scene alive for the whole test, independently of the
    // director.
    engine::RefPtr<VillageOneScene> village(VillageOneScene::create(mpConfig->GetVillageDefinition(1)));
    ASSERT_NE(village.get(), nullptr);
    changeScene(village.get());
    // The queue is 5, 0, 8 at this point. In village 1 type 5 may play and has a script, so it
    // starts, and the other two keep their order.
    EXPECT_TRUE(mpTutorials->resumeTutorial(village.get()));
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardFields);
    EXPECT_EQ(queue(),
              (std::vector<TutorialType>{kTutorialVillageIntroduction, kTutorialVillageNothingToBuyEnterFields}));
    // Finishing 5 walks the queue again. Slots 0 and 8 are empty in the fixture's table, so
    // neither can start. A failed start does not remove an entry.
    mpTutorials->finishPlayingCurrentTutorial();
    EXPECT_EQ(queue(),
              (std::vector<TutorialType>{kTutorialVillageIntroduction, kTutorialVillageNothingToBuyEnterFields}))
        << "still waiting after the walk";
    EXPECT_TRUE(log.contains("TutorialManager. TutorialType=8 not handled in switch."));
    EXPECT_TRUE(log.contains("TutorialManager. Cannot play tutorial (playTutorial returned false) (tutorialType=0)"));
}

TEST_F(TutorialTest, AnInterruptedTutorialRestartsFromItsFirstStepElseWaits) {
    mpTutorials->resumeTutorial(scene());
    ASSERT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardLongChains));
    scenetest::TestScene* next = scenetest::TestScene::create();
    changeScene(next);
    // The scene change clears only the started flag. The current type is kept, which is how the
    // next resume knows what to start again.
    EXPECT_FALSE(mpTutorials->IsStarted());
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardLongChains) << "it survives the change";
    EXPECT_TRUE(mpTutorials->resumeTutorial(next));
    EXPECT_EQ(sCalls, (std::vector<int>{12, 12})) << "its script from the beginning";
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardLongChains);

    // Where its script refuses, it waits in the queue instead.
    sRefused.insert(12);
    scenetest::TestScene* third = scenetest::TestScene::create();
    changeScene(third);
    // True although no tutorial started: the result says that the manager was resumed for this
    // scene, not that something is playing. Script 12 was called a third time and refused, so its
    // type moved from current to the queue.
    EXPECT_TRUE(mpTutorials->resumeTutorial(third));
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialNone);
    EXPECT_EQ(queue(), std::vector<TutorialType>{kTutorialBoardLongChains});
}

// ---- finish and cancel -------------------------------------------------------------------------------

TEST_F(TutorialTest, FinishCountsReportsSavesAndStartsTheOldestWaitingThatCan) {
    // The four entries take the different ways through the walk: 20 is already played and is
    // dropped, 7 is refused and stays, 13 starts, and 14 is not reached. That leaves 7 and 14
    // waiting.
    reload("{\"mmTutorialPlaysCounts\": [[20, 1]], \"mvTutorialQueue\": [20, 7, 13, 14]}");
    // All of this time passes before the tutorial starts, so the reported seconds are the total
    // played and not the tutorial's own length. 75.9 is reported as 75: the fraction is cut, not
    // rounded. The fixture has no time manager, so the test makes one and cleans it up at the end.
    TimeManager::Create()->update(75.9f);
    Profile::GetInstance()->Level = 6;
    sRefused.insert(7);
    mpTutorials->resumeTutorial(scene());
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardLongChainsGrain) << "20 played, 7 refused";
    EXPECT_EQ(queue(), (std::vector<TutorialType>{kTutorialChallengeCompletedWood, kTutorialBoardOneMoveLeftHoe}));

    // Finishing does everything checked below in one call: it raises the count, sends the report,
    // saves, and starts the next entry that can. Here 7 is still refused and keeps its place, so
    // 14 starts.
    mpTutorials->finishPlayingCurrentTutorial();
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialBoardLongChainsGrain), 1);
    EXPECT_TRUE(mpTutorials->wasTutorialAlreadyPlayed(kTutorialBoardLongChainsGrain));
    // Must stop the test when it fails, because back() on an empty list is undefined.
    ASSERT_FALSE(mpAnalytics->GetReports().empty());
    const FuseboxxImplementationTest::Report& report = mpAnalytics->GetReports().back();
    EXPECT_EQ(report.miType, 49);
    EXPECT_EQ(report.msGroup, "Tutorial completed");
    EXPECT_EQ(report.msParameterName, "Tutorial name");
    EXPECT_EQ(report.msParameterValue, "Board long chains grain");
    const Profile* profile = Profile::GetInstance();
    // The whole map is compared, so a variable added to the report fails here as well as a missing
    // one.
    EXPECT_EQ(report.mmVariables,
              (std::map<std::string, int32_t>{{"Seconds played", 75},
                                              {"Level", 6},
                                              {"Local level", profile->GetLocalLevel()},
                                              {"Number of started villages", profile->GetStartedVillagesCount()}}));
    // The line breaks and indentation are part of the search. They tie 13 and 1 together as one
    // row of the play counts, where a bare 13 could also be a queue entry.
    EXPECT_NE(document().find("[\n            13,\n            1\n        ]"), std::string::npos) << document();
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardOneMoveLeftHoe) << "the next that can start";
    EXPECT_EQ(queue(), std::vector<TutorialType>{kTutorialChallengeCompletedWood});
    // False because 14 is running by now. The same request with nothing current would answer true,
    // and would still not play.
    EXPECT_FALSE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardLongChainsGrain)) << "never again";
    TimeManager::Cleanup();
}

// The last tutorial finished with nothing waiting: nothing is current, on disk as in memory, and
// a manager made anew from the document starts nothing and plays the finished one never again.
TEST_F(TutorialTest, TheLastFinishedWithAnEmptyQueueLeavesNothingCurrentAcrossAReload) {
    mpTutorials->resumeTutorial(scene());
    ASSERT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardOneMoveLeftHoe));
    ASSERT_TRUE(queue().empty());
    mpTutorials->finishPlayingCurrentTutorial();
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialNone);
    const std::string saved = document();
    // No current tutorial is written as -1 and an empty queue as an empty list: both members stay
    // in the document.
    EXPECT_NE(saved.find("\"meCurrentTutorial\": -1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"mvTutorialQueue\": []"), std::string::npos) << saved;

    reload(saved);
    // The first run left 14 in the record. Without clearing it, the check that no script runs at
    // the resume would fail.
    sCalls.clear();
    mpTutorials->resumeTutorial(scene());
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialNone);
    EXPECT_TRUE(sCalls.empty()) << "no script runs at the resume";
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialBoardOneMoveLeftHoe), 1);
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardOneMoveLeftHoe)) << "played already";
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialNone);
    EXPECT_TRUE(sCalls.empty());
    // The text must match to the last character, so loading a document and saving it adds, drops
    // and reorders nothing.
    mpTutorials->Save();
    EXPECT_EQ(document(), saved) << "a save after the reload writes the same document";
}

TEST_F(TutorialTest, ACancelledTutorialIsNotCountedAndMayPlayAgain) {
    mpTutorials->resumeTutorial(scene());
    ASSERT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardLongChains));
    testsupport::LogCapture log;
    // Cancelling clears the current type and saves, but unlike a finish it adds no count and sends
    // no report. That is why the same type can start again below.
    mpTutorials->cancelPlayingCurrentTutorial();
    EXPECT_TRUE(log.contains("TutorialManager. Tutorial CANCELED (tutorialType=12)"));
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialNone);
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialBoardLongChains), 0);
    EXPECT_TRUE(mpAnalytics->GetReports().empty());
    EXPECT_NE(document().find("\"meCurrentTutorial\": -1"), std::string::npos);
    EXPECT_TRUE(mpTutorials->tryToPlayTutorial(scene(), kTutorialBoardLongChains));
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardLongChains);
    // The first call ends the tutorial started just above. The second cancel and the finish find
    // nothing current and must do nothing, so the count stays at 0.
    mpTutorials->cancelPlayingCurrentTutorial();
    mpTutorials->cancelPlayingCurrentTutorial();
    mpTutorials->finishPlayingCurrentTutorial();
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialBoardLongChains), 0) << "nothing current: nothing";
}

// ---- dialogs -----------------------------------------------------------------------------------------

TEST_F(TutorialTest, PlayDialogQueuesWhatIsNotWaitingOrSeenAndCallsBackOnceAtTheEnd) {
    // Lives on the stack, so each notice made from it has to be answered before the test returns.
    // Part 0 is marked to show once and part 1 is not.
    DialogDefinition dialog(950);
    dialog.addDialogPart(2012, 1, "dialog_129_1", "", 1.f, true, false);
    dialog.addDialogPart(2261, 3, "dialog_140_2", "", 1.f, false, false);
    int finished = 0;
    int nothing = 0;
    // A part index of -1 asks for the whole dialog. The third argument is the force flag, and the
    // last two are called when the final part is answered and when there was nothing to show.
    ASSERT_TRUE(mpTutorials->playDialog(
        &dialog, -1, false, [&] { ++finished; }, [&] { ++nothing; }));
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(950, 0));
    EXPECT_TRUE(mpTutorials->IsDialogPartQueued(950, 1));
    EXPECT_FALSE(mpTutorials->playDialog(
        &dialog, -1, true, [&] { ++finished; }, [&] { ++nothing; }))
        << "every part waits already";
    EXPECT_EQ(nothing, 1);
    // The last argument limits how many notices are answered, so the second part is still waiting
    // when the callback count is checked. Without a limit the helper goes on until none is left.
    EXPECT_EQ(testsupport::answerDialogs(harness(), scene(), 1), 1);
    EXPECT_EQ(finished, 0) << "only the last part calls back";
    EXPECT_EQ(testsupport::answerDialogs(harness(), scene()), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mpTutorials->getDialogPlayedCount(950, 0), 1);
    EXPECT_EQ(mpTutorials->getDialogPlayedCount(950, 1), 1);

    // The show-once part seen before: skipped by a dialog asked without force, shown by a tutorial.
    ASSERT_TRUE(mpTutorials->playDialog(
        &dialog, -1, false, [&] { ++finished; }, nullptr));
    EXPECT_FALSE(mpTutorials->IsDialogPartQueued(950, 0));
    EXPECT_EQ(testsupport::answerDialogs(harness(), scene()), 1);
    // Part 0 alone, with force, so its show-once mark is ignored. A part asked for by its index
    // counts as the last one, so it calls back too. The three plays that ended make 3, and each
    // part has now been seen twice.
    ASSERT_TRUE(mpTutorials->playDialog(
        &dialog, 0, true, [&] { ++finished; }, nullptr));
    EXPECT_EQ(testsupport::answerDialogs(harness(), scene()), 1);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(mpTutorials->getDialogPlayedCount(950, 0), 2);
    EXPECT_EQ(mpTutorials->getDialogPlayedCount(950, 1), 2);
    // Three ways to have nothing to show: a show-once part already seen, an index past the two
    // parts, and a null dialog. Each calls the second callback, which with the refusal near the
    // top makes 4.
    EXPECT_FALSE(mpTutorials->playDialog(&dialog, 0, false, nullptr, [&] { ++nothing; }));
    EXPECT_FALSE(mpTutorials->playDialog(&dialog, 5, true, nullptr, [&] { ++nothing; })) << "no such part";
    EXPECT_FALSE(mpTutorials->playDialog(nullptr, -1, true, nullptr, [&] { ++nothing; }));
    EXPECT_EQ(nothing, 4);
}

TEST_F(TutorialTest, TheLastPartOfADialogEndsItsSectionAndRequestsItsTutorial) {
    struct Row {
        int dialog;
        TutorialType type;
    };
    // Each of these dialogs, once read to its end, asks for the tutorial beside it. The manager is
    // not resumed in this test, so the request can only go to the queue.
    const Row rows[] = {{9, kTutorialVillageSignpost},
                        {18, kTutorialVillageEnterMine},
                        {45, kTutorialEnterMineAndChangeTier},
                        {67, kTutorialAlmanacPuzzlepedia}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dialog);
        DialogDefinition* dialog = mpConfig->GetDialogDefinition(row.dialog);
        ASSERT_NE(dialog, nullptr);
        // Counted from the data, so the check on the last part holds for dialogs of different
        // lengths.
        const int parts = static_cast<int>(dialog->GetParts().size());
        // Made anew for each row, so its total counts the events of this dialog only.
        EventLog events({kVRNEventLastDialogNotificationFromSectionHidden});
        ASSERT_TRUE(mpTutorials->playDialog(dialog, -1, true, nullptr, nullptr));
        EXPECT_EQ(testsupport::answerDialogs(harness(), scene(), parts - 1), parts - 1);
        EXPECT_EQ(events.total(), 0) << "not before the last part";
        EXPECT_FALSE(queued(row.type));
        EXPECT_EQ(testsupport::answerDialogs(harness(), scene()), 1);
        EXPECT_EQ(events.total(), 1);
        EXPECT_TRUE(queued(row.type));
        EXPECT_FALSE(mpTutorials->IsDialogPartQueued(row.dialog, parts - 1));
        // Twelve spaces are the depth of a value inside a row, and the comma says that another
        // value follows. Together they keep 9 from matching inside a longer number or in the
        // queue, which is indented less.
        EXPECT_NE(document().find("            " + std::to_string(row.dialog) + ",\n"), std::string::npos);
    }
}

TEST_F(TutorialTest, Event65PlaysWithoutForceAndItsCallbacksStayInTheAskingScene) {
    DialogDefinition* dialog = mpConfig->GetDialogDefinition(3);
    ASSERT_NE(dialog, nullptr);
    int first = 0;
    int second = 0;
    // The event carries no force flag. On the first pass the two parts are new and are shown. On
    // the second they have been seen, so the other callback runs during the send itself.
    sendEvent(new VRNEventDisplayDialog(
        dialog, -1, [&] { ++first; }, [&] { ++second; }));
    EXPECT_EQ(testsupport::answerDialogs(harness(), scene()), 2);
    EXPECT_EQ(first, 1);
    sendEvent(new VRNEventDisplayDialog(
        dialog, -1, [&] { ++first; }, [&] { ++second; }));
    EXPECT_EQ(second, 1) << "its parts show once: nothing to show";
    EXPECT_FALSE(document().empty()) << "saved";

    // Asked in one scene, answered in the next: the caller's callback stays behind.
    DialogDefinition again(951);
    // Not marked to show once and under an id not used before in this test, so this part is sure
    // to be queued.
    again.addDialogPart(2012, 1, "dialog_129_1", "", 1.f, false, false);
    sendEvent(new VRNEventDisplayDialog(
        &again, -1, [&] { ++first; }, [&] { ++second; }));
    scenetest::TestScene* next = scenetest::TestScene::create();
    changeScene(next);
    // How many notices come along to the new scene is left open. The call is there to answer those
    // that do, so that a callback wrongly kept would run and be counted.
    EXPECT_GE(testsupport::answerDialogs(harness(), next), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// ---- the bus -----------------------------------------------------------------------------------------

TEST_F(TutorialTest, BusRowsRequestTheirTutorials) {
    // Started, yet nothing begins: the two challenge tutorials need village 1, and the others
    // asked for here have no script in the fixture's table. Each request therefore stays in the
    // queue, where it can be checked.
    mpTutorials->resumeTutorial(scene());
    // 155 of challenges 3 and 4.
    send(kVRNEventChallengeCompleted, new VRNEventData<int>(3));
    // Challenge 5 is sent between the two that count, to show that the id is looked at and not
    // just the kind of event.
    send(kVRNEventChallengeCompleted, new VRNEventData<int>(5));
    send(kVRNEventChallengeCompleted, new VRNEventData<int>(4));
    EXPECT_EQ(queue(), (std::vector<TutorialType>{kTutorialChallengeCompletedGrass, kTutorialChallengeCompletedWood}))
        << "outside village 1 both wait";

    // 238: a done badge with its reward open, a done achievement; not a taken reward or undone.
    auto record = [](bool badge, bool done, bool taken) {
        // The last argument makes it a badge and not an achievement. The test owns each record
        // through the returned pointer, because the event carries only a raw one.
        auto* a = new AchievementDefinition(1, "n", "t", 1, 1, 10, false, 5, 0, 1000, 1, "", badge);
        a->mbIsDone = done;
        a->mbRewardTaken = taken;
        return std::unique_ptr<AchievementDefinition>(a);
    };
    auto takenBadge = record(true, true, true);
    auto openBadge = record(true, true, false);
    auto undone = record(false, false, false);
    auto achievement = record(false, true, false);
    // The two that must not ask for anything go first. Sent after the others, a wrong request
    // would be hidden by the right one.
    sendEvent(new VRNEventAchievementOrBadgeChanged(takenBadge.get()));
    sendEvent(new VRNEventAchievementOrBadgeChanged(undone.get()));
    EXPECT_FALSE(queued(kTutorialAlmanacFirstBadge) || queued(kTutorialAlmanacFirstAchievement));
    sendEvent(new VRNEventAchievementOrBadgeChanged(openBadge.get()));
    sendEvent(new VRNEventAchievementOrBadgeChanged(achievement.get()));
    EXPECT_TRUE(queued(kTutorialAlmanacFirstBadge));
    EXPECT_TRUE(queued(kTutorialAlmanacFirstAchievement));

    // 136 by the built entity; 37 only in a village scene.
    for (int id : {17, 118, 130, 4}) {
        // Gone at the end of each pass, so the manager has to be done with the entity before
        // send() returns.
        BaseEntity entity;
        entity.SetID(id);
        send(kVRNEventBuildModeEnded, new VRNEventData<BaseEntity*>(&entity));
    }
    EXPECT_TRUE(queued(kTutorialVillageBooster));
    EXPECT_TRUE(queued(kTutorialVillagePainter));
    EXPECT_TRUE(queued(kTutorialVillageEnterSea));
    EXPECT_FALSE(queued(kTutorialVillageEnterLeaderboards)) << "the kingdom is no village";

    // 142 of tile 2 opens the almanac's tiles tab as new; another tile does nothing.
    send(kVRNEventPuzzleWasUnlocked, new VRNEventData<PUZZLE_ID>(3));
    EXPECT_FALSE(queued(kTutorialAlmanacPuzzlepedia));
    // The same tab must answer to both flags below: opened, and marked as new.
    send(kVRNEventPuzzleWasUnlocked, new VRNEventData<PUZZLE_ID>(2));
    EXPECT_TRUE(queued(kTutorialAlmanacPuzzlepedia));
    EXPECT_TRUE(Profile::GetInstance()->IsAlmanacTabSetAs(kAlmanacModeEncyclopedia, kAlmanacFlagUnlocked));
    EXPECT_TRUE(Profile::GetInstance()->IsAlmanacTabSetAs(kAlmanacModeEncyclopedia, kAlmanacFlagNew));

    // 235 of a tile being researched.
    PuzzleDefinition* tile = mpConfig->GetGlobalPuzzleDefinition(2);
    ASSERT_NE(tile, nullptr);
    // The event names only the tile. Its status is read from the profile, so the status has to be
    // set before the event is sent.
    Profile::GetInstance()->SetPuzzleResearchStatus(2, kResearchStatusResearched);
    send(kVRNEventResearchStatusChanged, new VRNEventData<PuzzleDefinition*>(tile));
    EXPECT_FALSE(queued(kTutorialAlmanacActivatePuzzle));
    Profile::GetInstance()->SetPuzzleResearchStatus(2, kResearchStatusResearching);
    send(kVRNEventResearchStatusChanged, new VRNEventData<PuzzleDefinition*>(tile));
    EXPECT_TRUE(queued(kTutorialAlmanacActivatePuzzle));

    // 104 of the leaderboard popup; 284.
    scenetest::TestPopup* other = scenetest::TestPopup::create(scene(), kSRPopupTypeConfirmation);
    send(kVRNEventPopupOpened, new VRNEventData<SRPopup*>(other));
    EXPECT_FALSE(queued(kTutorialVillageLeaderboardsFriendsAlmanac));
    scenetest::TestPopup* board = scenetest::TestPopup::create(scene(), kSRPopupTypeLeaderboard);
    send(kVRNEventPopupOpened, new VRNEventData<SRPopup*>(board));
    EXPECT_TRUE(queued(kTutorialVillageLeaderboardsFriendsAlmanac));
    send(kVRNEventEnteredRoyalQuestsTab);
    EXPECT_TRUE(queued(kTutorialVillageLeaderboardsRoyalQuest));

    // 189 of a new-challenge notice of challenge 1 (not of a completed one).
    ChallengeDefinition first;
    first.miID = 1;
    // The same challenge as in the notice further down, so only the kind of notice can make the
    // difference.
    engine::RefPtr<ChallengeNotification> completed(
        ChallengeNotification::create(kChallengeNotificationCompleted, &first, kRewardFinishAutomatically));
    sendEvent(new VRNEventNotificationHidden(completed.get()));
    EXPECT_FALSE(queued(kTutorialVillageBuildCamp));
    engine::RefPtr<ChallengeNotification> fresh(
        ChallengeNotification::create(kChallengeNotificationNew, &first, kRewardFinishAutomatically));
    sendEvent(new VRNEventNotificationHidden(fresh.get()));
    EXPECT_TRUE(queued(kTutorialVillageBuildCamp));

    // 188 stops the manager until the next resume.
    send(kVRNEventSceneChanging);
    EXPECT_FALSE(mpTutorials->IsStarted());
}

// ---- the scripts' words ------------------------------------------------------------------------------

TEST_F(TutorialTest, PlayDialogThenRefusesAMissingDialogByItsId) {
    testsupport::LogCapture log;
    EXPECT_FALSE(mpTutorials->PlayDialogThen(99999, [] {}));
    EXPECT_TRUE(log.contains("No dialog 99999"));
    int next = 0;
    // Dialog 3 has two parts, so two answers lead to one call of the step.
    ASSERT_TRUE(mpTutorials->PlayDialogThen(3, [&] { ++next; }));
    EXPECT_EQ(testsupport::answerDialogs(harness(), scene()), 2);
    EXPECT_EQ(next, 1);
    ASSERT_TRUE(mpTutorials->PlayDialogThen(3, [&] { ++next; })) << "with force, seen parts show again";
    EXPECT_EQ(testsupport::answerDialogs(harness(), scene()), 2);
    EXPECT_EQ(next, 2);
    // Interrupted by a scene change, the step is not taken in the next scene.
    ASSERT_TRUE(mpTutorials->PlayDialogThen(3, [&] { ++next; }));
    scenetest::TestScene* other = scenetest::TestScene::create();
    changeScene(other);
    // changeScene() swaps only the engine's scene. The notification queue has to be moved as well,
    // or the second part would not come up on the new one. Of the two parts one is left to answer,
    // and its end must not run the step.
    PNManager::GetInstance()->ChangeScene(other);
    EXPECT_EQ(testsupport::answerDialogs(harness(), other), 1) << "the first part stayed with its scene";
    EXPECT_EQ(next, 2);
}

TEST_F(TutorialTest, AWaitRemovedAfterItEndedLeavesANewListenerAtItsAddressAlone) {
    int heard = 0;
    // A callback that returns true ends the wait, and one that returns false goes on listening.
    // The handle outlives the wait, so it can still be asked whether it has ended.
    TutorialListener::Handle wait = TutorialListener::Listen({kVRNEventNoMoreNotifications}, [&](const VRNEvent*) {
        ++heard;
        return true;
    });
    ASSERT_TRUE(wait);
    send(kVRNEventNoMoreNotifications);
    EXPECT_TRUE(wait->HasEnded());
    // A new one may take the freed one's address; removing the old handle must not touch it.
    int later = 0;
    // Listens for the same kind of event, so had the removal below hit it, later would stay at 0.
    VRNEventListenerFunctional* other = runOnEvent(kVRNEventNoMoreNotifications, [&](const VRNEvent*) {
        ++later;
        return true;
    });
    // The wait is over, so only the handle is left to clear: it must become empty without anything
    // on the bus being touched.
    TutorialManager::RemoveListener(wait);
    EXPECT_FALSE(wait);
    send(kVRNEventNoMoreNotifications);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(later, 1);
    (void)other;

    // Removed before it ends, and removed from inside its own call, on several kinds.
    int calls = 0;
    // Returns false, so it would not end by itself. Only the removal can keep calls at 0.
    TutorialListener::Handle early = TutorialListener::Listen({kVRNEventNoMoreNotifications}, [&](const VRNEvent*) {
        ++calls;
        return false;
    });
    TutorialManager::RemoveListener(early);
    send(kVRNEventNoMoreNotifications);
    EXPECT_EQ(calls, 0);
    TutorialListener::Handle self;
    // The handle is declared on its own line first because the callback captures it by reference,
    // and it is assigned before an event can arrive. The callback returns false, so it is the
    // removal that ends it, for both kinds: the scene event makes the one call and the later event
    // none.
    self = TutorialListener::Listen({kVRNEventNoMoreNotifications, kVRNEventSceneChanged}, [&](const VRNEvent*) {
        ++calls;
        TutorialManager::RemoveListener(self);
        return false;
    });
    send(kVRNEventSceneChanged);
    send(kVRNEventNoMoreNotifications);
    EXPECT_EQ(calls, 1);
}

TEST_F(TutorialTest, AStepAfterTheNotificationsRunsOnlyWhileItsSceneRuns) {
    DialogDefinition dialog(952);
    dialog.addDialogPart(2012, 1, "dialog_129_1", "", 1.f, false, false);
    int steps = 0;
    // With nothing waiting the step runs inside this call, before it returns, and is handed the
    // scene it was asked for.
    TutorialManager::WhenNotificationsFinish(scene(), [&](SRScene* s) {
        EXPECT_EQ(s, scene());
        ++steps;
    });
    EXPECT_EQ(steps, 1) << "nothing queued: at once";
    // A waiting notice is what makes the next step wait: steps stays at 1 until the dialog is
    // answered and is 2 after that.
    ASSERT_TRUE(mpTutorials->playDialog(&dialog, -1, true, nullptr, nullptr));
    TutorialManager::WhenNotificationsFinish(scene(), [&](SRScene*) { ++steps; });
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(testsupport::answerDialogs(harness(), scene()), 1);
    EXPECT_EQ(steps, 2);

    ASSERT_TRUE(mpTutorials->playDialog(&dialog, -1, true, nullptr, nullptr));
    TutorialManager::WhenNotificationsFinish(scene(), [&](SRScene*) { ++steps; });
    scenetest::TestScene* next = scenetest::TestScene::create();
    changeScene(next);
    PNManager::GetInstance()->ChangeScene(next);
    testsupport::answerDialogs(harness(), next);
    // One more event about a hidden notice, this time without a notice, so that a step still
    // listening would be set off and counted.
    sendEvent(new VRNEventNotificationHidden(nullptr));
    EXPECT_EQ(steps, 2) << "its scene has gone";
}

// ---- the document ------------------------------------------------------------------------------------

TEST_F(TutorialTest, TheDocumentRoundTripsWithItsMembersAtTheTop) {
    // The rows are given out of order on purpose. They come back sorted, dialog 3 before 9 and
    // type 5 before 20, while the queue keeps 13 before 7 because its order is the order of play.
    reload(
        "{\"meCurrentTutorial\": 12, \"mmDialogDisplayedCounts\": [[9, 1, 2], [3, 0, 1]], "
        "\"mmTutorialPlaysCounts\": [[20, 1], [5, 3]], \"mvTutorialQueue\": [13, 7]}");
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialBoardLongChains);
    // A dialog row is dialog, part and count, so [9, 1, 2] says that part 1 of dialog 9 was shown
    // twice.
    EXPECT_EQ(mpTutorials->getDialogPlayedCount(9, 1), 2);
    EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialBoardFields), 3);
    EXPECT_EQ(queue(), (std::vector<TutorialType>{kTutorialBoardLongChainsGrain, kTutorialChallengeCompletedWood}));
    mpTutorials->Save();
    const std::string expected =
        "{\n"
        "    \"meCurrentTutorial\": 12,\n"
        "    \"mmDialogDisplayedCounts\": [\n"
        "        [\n            3,\n            0,\n            1\n        ],\n"
        "        [\n            9,\n            1,\n            2\n        ]\n"
        "    ],\n"
        "    \"mmTutorialPlaysCounts\": [\n"
        "        [\n            5,\n            3\n        ],\n"
        "        [\n            20,\n            1\n        ]\n"
        "    ],\n"
        "    \"mvTutorialQueue\": [\n        13,\n        7\n    ]\n"
        "}";
    EXPECT_EQ(document(), expected);
    // Loading the manager's own output and saving it again must change nothing, so the format is
    // stable from the first save on.
    reload(expected);
    mpTutorials->Save();
    EXPECT_EQ(document(), expected);
}

TEST_F(TutorialTest, DamagedDocumentsKeepWhatTheyCan) {
    // One document and what the manager must hold after loading it: the result of Load(), the
    // current type, the queue, and how often type 5 was played.
    struct Case {
        const char* name;
        const char* text;
        int status;
        TutorialType current;
        std::vector<TutorialType> queue;
        int plays5;
    };
    // Status 0 means the text was read, even where parts of it were skipped. A current type that
    // is absent or no integer leaves the old one, while an absent queue or count list becomes
    // empty. Status 3 means the text was not usable, and then nothing changes: 12, the queue with
    // 11 and the count of 1 all remain.
    const Case cases[] = {
        {"no queue empties it", "{\"meCurrentTutorial\": 5}", 0, kTutorialBoardFields, {}, 0},
        {"a current that is no integer is not taken",
         "{\"meCurrentTutorial\": \"5\", \"mvTutorialQueue\": [12]}",
         0,
         kTutorialBoardLongChains,
         {kTutorialBoardLongChains},
         0},
        {"repeated keys keep the first",
         "{\"meCurrentTutorial\": 12, \"meCurrentTutorial\": 13, \"mmTutorialPlaysCounts\": [[5, 2], [5, 9]]}",
         0,
         kTutorialBoardLongChains,
         {},
         2},
        {"rows of the wrong shape are skipped",
         "{\"mmTutorialPlaysCounts\": [[5], [5, 1, 2], 5, [\"5\", 1], [5, 4]], \"mmDialogDisplayedCounts\": [[1, 2]]}",
         0,
         kTutorialBoardLongChains,
         {},
         4},
        {"a non-integer queue entry becomes 0",
         "{\"mvTutorialQueue\": [12, \"x\"]}",
         0,
         kTutorialBoardLongChains,
         {kTutorialBoardLongChains, kTutorialVillageIntroduction},
         0},
        {"broken text", "{\"meCurrentTutorial\": 13,", 3, kTutorialBoardLongChains, {kTutorialBoardRake}, 1},
        {"not an object", "[1, 2]", 3, kTutorialBoardLongChains, {kTutorialBoardRake}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A known state before each case: 12 current, 11 waiting, type 5 played once. No case has
        // these as its own values, so what was kept can be told from what was read.
        reload("{\"meCurrentTutorial\": 12, \"mmTutorialPlaysCounts\": [[5, 1]], \"mvTutorialQueue\": [11]}");
        CloudSaveManager::GetInstance()->writeSave(TutorialManager::kDocumentName, c.text, -1, false);
        // Loaded into the manager that already holds that state. A new one could not show which
        // members survive.
        EXPECT_EQ(mpTutorials->Load(), c.status);
        EXPECT_EQ(mpTutorials->GetCurrentTutorial(), c.current);
        EXPECT_EQ(queue(), c.queue);
        EXPECT_EQ(mpTutorials->getTutorialTypePlayedCount(kTutorialBoardFields), c.plays5);
    }
    // 5.5 is a number but no integer, so it is not taken. Here there is no earlier value to keep,
    // unlike in the cases above.
    reload("{\"meCurrentTutorial\": 5.5}");
    EXPECT_EQ(mpTutorials->GetCurrentTutorial(), kTutorialNone) << "a new manager keeps -1";
    CloudSaveManager::GetInstance()->deleteWholeSave();
    // With the save wiped there is no document at all, which is reported as 1, apart from the 3
    // for text that cannot be used.
    EXPECT_EQ(mpTutorials->Load(), 1);
}

// 37 follows the end of any build mode while no tutorial runs, in a village scene that shows the
// leaderboards icon (no sample village has the slot for it: the icon is put on by hand).
TEST(TutorialVillageRows, ABuildInAVillageWithTheLeaderboardsIconAsksFor37) {
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    PNManager::Create();
    // No script runs: village 1's first tutorial would otherwise stand in the way.
    const auto scripts = TutorialManager::Scripts();
    TutorialManager::Scripts().fill(nullptr);
    TutorialManager* tutorials = TutorialManager::Create();
    VillageDefinition* village = world.Village(1);
    village->PreprocessEntities();
    engine::RefPtr<VillageScene> scene(VillageScene::create(village, false, kSceneTypeKingdom, nullptr));
    harness.runScene(scene.get());
    harness.runFor(1.f);
    ASSERT_NE(scene->GetIconsMenu(), nullptr);
    // The case without the icon has to come first: the icon stays on the scene once added. The
    // same build is ended twice, so only the icon can take the count from 0 to 1.
    for (bool icon : {false, true}) {
        SCOPED_TRACE(icon);
        // A bare node is enough, because the scene is asked about the icon by its tag. The
        // assertion below makes sure it was noticed.
        if (icon) scene->GetIconsMenu()->addChild(engine::Node::create(), 0, VillageScene::SETTLEMENT_ICON_TAG);
        ASSERT_EQ(scene->HasLeaderboardIcon(), icon);
        BaseEntity cottage;
        cottage.SetID(4);
        sendEvent(new VRNEvent("e", kVRNEventBuildModeEnded, new VRNEventData<BaseEntity*>(&cottage)));
        const auto& queue = tutorials->GetQueue();
        EXPECT_EQ(std::count(queue.begin(), queue.end(), kTutorialVillageEnterLeaderboards), icon ? 1 : 0);
    }
    // An empty scene takes over, and the step makes the director switch to it, so the village is
    // no longer running when the managers are taken down.
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
    TutorialManager::Cleanup();
    TutorialManager::Scripts() = scripts;
    PNManager::Cleanup();
}

TEST(TutorialNames, EveryTypeHasItsAnalyticsName) {
    // The tutorial manager works on the event bus, which the fixture would otherwise provide, so
    // the bus is made first and removed last.
    VRNEventManager::Create();
    TutorialManager* tutorials = TutorialManager::Create();
    EXPECT_EQ(tutorials->ConvertTutorialEnumToString(kTutorialVillageIntroduction), "Village introduction");
    EXPECT_EQ(tutorials->ConvertTutorialEnumToString(kTutorialVillageFirstEndlessEntered),
              "Village first endless enterd");
    EXPECT_EQ(tutorials->ConvertTutorialEnumToString(kTutorialInvitingFriends), "Inviting friends");
    // A type without a name gives an empty string and not an error, and so do a number outside the
    // list and the -1 of no tutorial.
    EXPECT_EQ(tutorials->ConvertTutorialEnumToString(kTutorialVillageFive), "");
    EXPECT_EQ(tutorials->ConvertTutorialEnumToString(static_cast<TutorialType>(58)), "");
    EXPECT_EQ(tutorials->ConvertTutorialEnumToString(kTutorialNone), "");
    // Covers 0 to 56, the types that must have a name. A type added in that range without one
    // fails here with its number.
    for (int type = 0; type < 57; ++type)
        EXPECT_FALSE(tutorials->ConvertTutorialEnumToString(static_cast<TutorialType>(type)).empty()) << type;
    EXPECT_FALSE(tutorials->shouldCancelTutorial(nullptr, kTutorialBoardFields));
    TutorialManager::Cleanup();
    VRNEventManager::Cleanup();
}

}  // namespace

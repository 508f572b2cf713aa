// The caravan challenge manager through the real bus and save store: what an inactive manager
// ignores, the tier a caravan activates and keeps after it moves on, the objectives, the claim
// (once, with the challenges tab's mark) and "CaravanChallenges.vrn".

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "data/CaravanDefinition.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/ChallengeWorld.h"
#include "harness/ContainerWrites.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "harness/SentEvents.h"
#include "kingdom/CaravanEvents.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/SaveHelper.h"

namespace {

using testsupport::Sent;

// The name the manager's document has in the save store. The tests read and overwrite it directly
// through CloudSaveManager, so it must match the name Save and Load use, or the checks on stored
// text would look at nothing.
constexpr const char* kDocument = "CaravanChallenges.vrn";

// Each test gets a fresh challenge world. Input goes in as bus events or hub calls, and results
// are read from three places: the challenge objects, the recorded events and the stored text. Take
// hands over the events recorded since the last call, so a test calls it before a step to drop
// earlier events and after the step to see only that step's events.
class CaravanChallenges : public ::testing::Test {
protected:
    // OpenChallengeWorld also fills mpConfig and mpProfile, so the caravan lookup has to follow
    // it. A failed ASSERT here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        mpHub = testsupport::OpenChallengeWorld(mpConfig, mpProfile);
        mpManager = mpHub->GetCaravanChallengeManager();
        mpCaravan = mpConfig->GetCaravanDefinition(1);
        ASSERT_NE(mpCaravan, nullptr);
        // Only these three event types are recorded, so an empty Take says nothing about other
        // traffic on the bus.
        mpEvents = std::make_unique<testsupport::SentEvents>(std::vector<VRNEventType>{
            kVRNEventChallengeCompleted, kVRNEventNewChallenge, kVRNEventCaravanChallengeClaimed});
    }
    void TearDown() override {
        // Gives back the reference that Tile retained on each tile, while the world is still open.
        for (Puzzle* tile : mvTiles) tile->release();
        mpEvents.reset();
        testsupport::CloseChallengeWorld();
    }

    // Registers one challenge with the hub and returns the raw pointer so a test can read or
    // preset its count. The pointer belongs to the hub of that moment; after Restart the tests
    // look challenges up by id instead.
    ChallengeDefinition* Add(int id, ChallengeType type, int objectiveId, int count, int tier = 1) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        // The same mode number that Active passes to GetActiveChallenges; with another value here
        // the helper would look for a different kind of challenge than the one added.
        challenge->meChallengeMode = 3;
        challenge->meChallengeType = type;
        challenge->miObjectiveID = objectiveId;
        challenge->miObjectiveCount = count;
        challenge->miTier = tier;
        challenge->mvRewards = {{1, 50}};
        EXPECT_TRUE(mpHub->AddNewChallenge(challenge));
        return challenge;
    }
    // The kingdom map's steps at an obstacle: the caravan manager made active, then the caravan.
    void Start(CaravanDefinition* caravan) {
        // The order matters: a caravan start sent while another manager is active is ignored, as
        // the first test shows.
        sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerCaravan));
        sendEvent(new VRNEventCaravanStart(caravan));
    }
    static void Send(VRNEventType type, IVRNEventData* data = nullptr) { sendEvent(new VRNEvent("e", type, data)); }
    static void Harvest(int resource, int amount) {
        Send(kVRNEventResourceHarvested, new ActionIntIntData(resource, amount));
    }
    // The ids of the active list in list order, so a comparison checks both which challenges are
    // active and their order.
    std::vector<int> Active() {
        std::vector<int> ids;
        for (const ChallengeDefinition* challenge : *mpManager->GetActiveChallenges(3, -1))
            ids.push_back(challenge->miID);
        return ids;
    }
    Puzzle* Tile(PUZZLE_ID id) {
        // The atlases are loaded while no tile has been made yet, which normally means once per
        // test, and before PuzzleWithDefinition builds a tile from them.
        if (mvTiles.empty())
            for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/background.plist"})
                engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        Puzzle* tile = Puzzle::PuzzleWithDefinition(mpConfig->GetGlobalPuzzleDefinition(id));
        EXPECT_NE(tile, nullptr) << id;
        if (!tile) return nullptr;
        // The fixture keeps its own reference so that the tile outlives the event that carries it;
        // TearDown releases it.
        tile->retain();
        mvTiles.push_back(tile);
        return tile;
    }
    static void Collect(std::vector<Puzzle*> tiles, bool seaFlag = false) {
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(std::move(tiles), true, seaFlag)));
    }
    // Yields an empty string when the document is not in the store, so after deleteWholeSave an
    // empty result proves that nothing has been written since.
    static std::string Stored() { return CloudSaveManager::GetInstance()->readSave(kDocument); }
    // A fresh hub over the same store, with the same challenges, as after a restart.
    void Restart(const std::vector<std::vector<int>>& rows) {
        ChallengeManager::Cleanup();
        mpHub = ChallengeManager::Create();
        mpManager = mpHub->GetCaravanChallengeManager();
        for (const auto& row : rows) Add(row[0], row[1], row[2], row[3], row[4]);
    }

    testsupport::EngineHarness mHarness;
    Config* mpConfig = nullptr;
    Profile* mpProfile = nullptr;
    ChallengeManager* mpHub = nullptr;
    CaravanChallengeManager* mpManager = nullptr;
    CaravanDefinition* mpCaravan = nullptr;
    std::unique_ptr<testsupport::SentEvents> mpEvents;
    std::vector<Puzzle*> mvTiles;
};

TEST_F(CaravanChallenges, AnInactiveManagerChangesAndWritesNothing) {
    ChallengeDefinition* harvest = Add(1, 5, 1, 10);
    ChallengeDefinition* pirates = Add(2, 25, -1, 10);
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    sendEvent(new VRNEventCaravanStart(mpCaravan));
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(mpManager->GetActiveCaravan(), nullptr);
    // Even a tier a former activation left in the list does not count while another manager runs.
    Start(mpCaravan);
    // The activation may have written a save, so the store is emptied here; the empty document at
    // the end then covers only the events sent to the inactive manager.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    mpEvents->Take();
    // Twenty is twice the objective of ten, so a manager that wrongly listened would finish the
    // challenge and not merely count it.
    Harvest(1, 20);
    Send(kVRNEventDefeatedPirate);
    Collect({Tile(5)});
    for (VRNEventType type : {kVRNEventToolBought, kVRNEventToolBoughtGold, kVRNEventPlayerLeveledUp, kVRNEventToolUsed,
                              kVRNEventPuzzleWasUnlocked, kVRNEventResetOneMoveChallenges,
                              kVRNEventResetOneYearChallenges, kVRNEventValidateEndYearChallenges})
        Send(type);
    sendEvent(new VRNEventForceCaravanChallengeFinish(harvest));
    sendEvent(new VRNEventCaravanArrivedSpot());
    EXPECT_EQ(harvest->miCurrentCount, 0);
    EXPECT_FALSE(harvest->mbFinished);
    EXPECT_EQ(pirates->miCurrentCount, 0);
    // An arrival clears the caravan of an active manager, as the next test shows; here it has to
    // stay set.
    EXPECT_EQ(mpManager->GetActiveCaravan(), mpCaravan);
    EXPECT_TRUE(mpEvents->Take().empty());
    EXPECT_EQ(Stored(), "");
}

TEST_F(CaravanChallenges, ACaravanActivatesItsTierAndKeepsItAfterMovingOn) {
    ChallengeDefinition* first = Add(1, 5, 1, 4);
    // Tier 2, while this caravan activates tier 1, so id 2 must be missing from both the
    // announcements and the active list.
    Add(2, 25, -1, 3, 2);
    ChallengeDefinition* second = Add(3, 0, -1, 5);
    Start(mpCaravan);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventNewChallenge, 1}, {kVRNEventNewChallenge, 3}}));
    EXPECT_EQ(Active(), (std::vector<int>{1, 3}));
    EXPECT_EQ(mpHub->GetCaravanDefinitionFromCaravanChallengesManager(), mpCaravan);
    Harvest(1, 4);
    Harvest(7, 1);
    EXPECT_TRUE(first->mbFinished);
    // Set by hand so that the reset to 0 on the second activation can be seen.
    second->miCurrentCount = 2;

    // A second activation of the tier: counts back to 0, a finished row keeps its flag.
    Start(mpCaravan);
    // The completion comes from the harvest before the restart of the tier. Id 1 is announced as
    // new again although it is already finished.
    EXPECT_EQ(mpEvents->Take(),
              (Sent{{kVRNEventChallengeCompleted, 1}, {kVRNEventNewChallenge, 1}, {kVRNEventNewChallenge, 3}}));
    EXPECT_EQ(first->miCurrentCount, 0);
    EXPECT_EQ(second->miCurrentCount, 0);
    EXPECT_TRUE(first->mbFinished);
    // State 3 is finished but not yet claimed; a claim moves it to 4.
    EXPECT_EQ(first->miState, 3);
    EXPECT_EQ(mpManager->GetCompletedChallengesCount(), 1);
    // One of the two active challenges is finished, so the tier as a whole is not complete yet.
    EXPECT_FALSE(mpHub->GetAllCaravanChallengesComplete());

    sendEvent(new VRNEventForceCaravanChallengeFinish(second));
    EXPECT_TRUE(mpHub->GetAllCaravanChallengesComplete());
    sendEvent(new VRNEventCaravanArrivedSpot());
    EXPECT_EQ(mpManager->GetActiveCaravan(), nullptr);
    // Arrival clears the caravan but leaves the tier in the list, so its finished challenges can
    // still be seen until the next activation or restart.
    EXPECT_EQ(Active(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(mpManager->AreAllChallengesCompleted());
    EXPECT_NE(Stored().find("\"ActiveDefinition\": -1"), std::string::npos) << Stored();

    Restart({{1, 5, 1, 4, 1}, {2, 25, -1, 3, 2}, {3, 0, -1, 5, 1}});
    EXPECT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetActiveCaravan(), nullptr);
    // The stored caravan is -1, so Load succeeds but brings no tier back. An empty list does not
    // count as completed, as the next check shows.
    EXPECT_TRUE(Active().empty());
    EXPECT_FALSE(mpManager->AreAllChallengesCompleted());
}

TEST_F(CaravanChallenges, ObjectivesCountOnlyTheActiveTier) {
    // One challenge for each kind of objective, plus one of another tier that wants the same
    // resource as id 2. Every event below should therefore move only the rows it matches.
    ChallengeDefinition* tiles = Add(1, 0, 5, 3);
    ChallengeDefinition* harvest = Add(2, 5, 1, 7);
    ChallengeDefinition* levelA = Add(3, 16, -1, 4);
    ChallengeDefinition* levelB = Add(4, 16, -1, 4);
    ChallengeDefinition* tool = Add(5, 9, 1003, 2);
    ChallengeDefinition* pirates = Add(6, 25, -1, 2);
    ChallengeDefinition* otherTier = Add(7, 5, 1, 7, 9);
    Start(mpCaravan);
    // Starting from 5 of 7, the later harvest of 5 would give 10; the count must stop at 7.
    harvest->miCurrentCount = 5;
    mpEvents->Take();

    // A collection with the second flag counts nothing and writes nothing.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    Collect({Tile(5), Tile(5)}, true);
    EXPECT_EQ(tiles->miCurrentCount, 0);
    EXPECT_EQ(Stored(), "");
    // Four tiles of the kind for a challenge of three: it stops at its objective.
    Collect({Tile(5), Tile(3), Tile(5), Tile(5), Tile(5)});
    EXPECT_EQ(tiles->miCurrentCount, 3);
    EXPECT_TRUE(tiles->mbFinished);
    EXPECT_NE(Stored(), "");

    Harvest(1, 5);
    EXPECT_EQ(harvest->miCurrentCount, 7);
    EXPECT_EQ(harvest->miState, 3);
    EXPECT_EQ(otherTier->miCurrentCount, 0);

    // The payload is the level reached, compared with the objective and not added up: level 3 is
    // short of 4, level 4 meets it.
    Send(kVRNEventPlayerLeveledUp, new VRNEventData<int>(3));
    EXPECT_FALSE(levelA->mbFinished);
    Send(kVRNEventPlayerLeveledUp, new VRNEventData<int>(4));
    EXPECT_TRUE(levelA->mbFinished);
    // Both level challenges want level 4, but one level-up finishes only the first of them.
    EXPECT_FALSE(levelB->mbFinished);

    // A tool id that no challenge names, so the count must not move.
    Send(kVRNEventToolUsed, new ActionIntIntData(987654, 1));
    EXPECT_EQ(tool->miCurrentCount, 0);
    // The board's payload: the tool's entity id, then the board's mode.
    Send(kVRNEventToolUsed, new ActionIntIntData(1003, 1));
    EXPECT_EQ(tool->miCurrentCount, 1);

    Send(kVRNEventDefeatedPirate);
    EXPECT_EQ(pirates->miCurrentCount, 1);
    // Ids 1, 2 and 3 finished in the order of the events above. The tool and pirate challenges
    // stand at 1 of 2, so they send no completion.
    EXPECT_EQ(
        mpEvents->Take(),
        (Sent{{kVRNEventChallengeCompleted, 1}, {kVRNEventChallengeCompleted, 2}, {kVRNEventChallengeCompleted, 3}}));

    // The skip for runes finishes whatever the count.
    sendEvent(new VRNEventForceCaravanChallengeFinish(levelB));
    EXPECT_EQ(levelB->miCurrentCount, 4);
    EXPECT_EQ(levelB->miState, 3);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventChallengeCompleted, 4}}));
}

TEST_F(CaravanChallenges, AClaimIsTakenOnceAndMarksTheTabWhileOthersWait) {
    // Ids 1 and 2 want the same harvest and finish together, while id 3 wants resource 2. That
    // leaves two claims waiting at first and an unfinished challenge once both are taken.
    ChallengeDefinition* a = Add(1, 5, 1, 1);
    ChallengeDefinition* b = Add(2, 5, 1, 1);
    Add(3, 5, 2, 1);
    Start(mpCaravan);
    Harvest(1, 1);
    mpEvents->Take();
    mpHub->CollectChallenge(a);
    EXPECT_EQ(a->miState, 4);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventCaravanChallengeClaimed, -1}}));
    // Id 2 is still waiting to be claimed, so the tab keeps its mark.
    EXPECT_TRUE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeChallenges, kAlmanacFlagToCollect));
    mpHub->CollectChallenge(b);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventCaravanChallengeClaimed, -1}}));
    // Id 3 is active but not finished, so nothing is left to collect and the mark goes.
    EXPECT_FALSE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeChallenges, kAlmanacFlagToCollect));
    mpHub->CollectChallenge(b);
    EXPECT_TRUE(mpEvents->Take().empty());
    // The third finishes, and the process ends before its notice is claimed.
    Harvest(2, 1);
    mpEvents->Take();

    // A claim survives a restart before the caravan moves on: it is not offered again; the one
    // finished but not claimed is claimable, once.
    Restart({{1, 5, 1, 1, 1}, {2, 5, 1, 1, 1}, {3, 5, 2, 1, 1}});
    ASSERT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(Active(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mpManager->GetChallenge(1)->miState, 4);
    EXPECT_EQ(mpManager->GetChallenge(2)->miState, 4);
    EXPECT_TRUE(mpManager->GetChallenge(3)->mbFinished);
    EXPECT_EQ(mpManager->GetChallenge(3)->miState, 3);
    EXPECT_TRUE(mpManager->AreAllChallengesCompleted());
    // Id 1 came back in state 4, so claiming it again sends no event.
    mpHub->CollectChallenge(mpManager->GetChallenge(1));
    EXPECT_TRUE(mpEvents->Take().empty());
    mpHub->CollectChallenge(mpManager->GetChallenge(3));
    mpHub->CollectChallenge(mpManager->GetChallenge(3));
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventCaravanChallengeClaimed, -1}}));
    EXPECT_EQ(mpManager->GetChallenge(3)->miState, 4);
}

TEST_F(CaravanChallenges, TheDocumentRoundTripsAndRefusesWhatItCannotRead) {
    struct Case {
        const char* text;
        int result;
    };
    // Load returns 1 when there is no document and 3 when the text does not parse. In both cases
    // the counts in memory stay as they were and the manager does not become loaded.
    for (const Case& c : std::vector<Case>{{"", 1}, {"{\"Caravan\": [", 3}}) {
        SCOPED_TRACE(c.text);
        ChallengeManager::Cleanup();
        mpHub = ChallengeManager::Create();
        mpManager = mpHub->GetCaravanChallengeManager();
        ChallengeDefinition* kept = Add(1, 5, 1, 4);
        kept->miCurrentCount = 2;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        // The empty case writes nothing at all, so it tests a missing document and not an empty
        // one.
        if (*c.text) CloudSaveManager::GetInstance()->writeSave(kDocument, c.text, -1, false);
        EXPECT_EQ(mpManager->Load(), c.result);
        EXPECT_EQ(kept->miCurrentCount, 2);
        EXPECT_FALSE(mpManager->IsLoaded());
    }
    CloudSaveManager::GetInstance()->deleteWholeSave();

    Add(2, 5, 1, 4);
    Add(3, 0, -1, 9, 5);
    // The challenge left from the last round of the loop has a count of 2; the activation sets it
    // back to 0, so the harvest of 4 brings ids 1 and 2 to exactly 4.
    Start(mpCaravan);
    Harvest(1, 4);
    // Id 3 is in tier 5 and so not active; its count is set by hand to show that the document
    // covers inactive challenges too.
    mpManager->GetChallenge(3)->miCurrentCount = 6;
    mpManager->Save();
    const std::string saved = Stored();
    EXPECT_NE(saved.find("\n    \"Caravan\": {"), std::string::npos) << saved;

    // A stored count equal to the objective comes back finished, without an event; others as stored.
    CloudSaveManager::GetInstance()->writeSave(kDocument, saved.c_str(), -1, false);
    Restart({{1, 5, 1, 4, 1}, {2, 5, 1, 4, 1}, {3, 0, -1, 9, 5}});
    // Drops the events from before the restart, so the empty Take further down shows that Load
    // itself sent none.
    mpEvents->Take();
    ASSERT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetActiveCaravan(), mpCaravan);
    EXPECT_EQ(Active(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(mpManager->GetChallenge(1)->mbFinished);
    EXPECT_EQ(mpManager->GetChallenge(1)->miState, 3);
    EXPECT_EQ(mpManager->GetChallenge(3)->miCurrentCount, 6);
    EXPECT_FALSE(mpManager->GetChallenge(3)->mbFinished);
    EXPECT_TRUE(mpEvents->Take().empty());
    // The save ranking sums the counts of every caravan challenge, active or not.
    EXPECT_EQ(SaveHelper::loadCaravanChallengesSaveFile(nullptr, 0).miCaravanProgress, 14);

    // A loaded manager reads no second time.
    CloudSaveManager::GetInstance()->writeSave(kDocument, "{", -1, false);
    EXPECT_EQ(mpManager->Load(), 0);

    // Entries with members of another kind, or naming no challenge, are skipped.
    Restart({{1, 5, 1, 4, 1}, {2, 5, 1, 4, 1}});
    // Only the last entry is usable. The first has a string as its count, the second a fractional
    // id, and 77 names no registered challenge. ActiveDefinition 999 matches no caravan, so none
    // becomes active, yet the load still succeeds.
    const char* odd = R"({"Caravan": {"CaravanChallenges": [{"ID": 1, "CurrentCount": "4"}, {"ID": 2.5,
        "CurrentCount": 4}, {"ID": 77, "CurrentCount": 1}, {"ID": 2, "CurrentCount": 3}], "ActiveDefinition": 999}})";
    CloudSaveManager::GetInstance()->writeSave(kDocument, odd, -1, false);
    ASSERT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetChallenge(1)->miCurrentCount, 0);
    EXPECT_EQ(mpManager->GetChallenge(2)->miCurrentCount, 3);
    EXPECT_EQ(mpManager->GetActiveCaravan(), nullptr);
    EXPECT_TRUE(Active().empty());
}

// A document of another shape is set aside as one that does not parse, with one line naming the
// member; a damaged or repeated list logs one line per kind with its count, not one per entry;
// a count past the objective is held at it.
TEST_F(CaravanChallenges, WrongShapesAreSetAsideAndRepeatsLogOneLine) {
    for (const char* text : {"[1, 2]", "{\"Caravan\": [1]}", "{\"Caravan\": {\"CaravanChallenges\": {}}}", "{}"}) {
        SCOPED_TRACE(text);
        // A new hub for each text, because a manager that had loaded once would return 0 without
        // reading.
        Restart({{1, 5, 1, 4, 1}});
        CloudSaveManager::GetInstance()->deleteWholeSave();
        CloudSaveManager::GetInstance()->writeSave(kDocument, text, -1, false);
        // Created after the write and inside the loop, so each round checks only the error lines
        // of its own Load.
        testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
        EXPECT_EQ(mpManager->Load(), 3);
        EXPECT_FALSE(mpManager->IsLoaded());
        EXPECT_TRUE(Stored().empty()) << "set aside: the next save cannot write over it";
        EXPECT_TRUE(log.contains("the document is set aside")) << log.all();
        EXPECT_TRUE(log.contains("set aside as")) << log.all();
    }
    Restart({{1, 5, 1, 4, 1}, {2, 5, 1, 4, 1}});
    CloudSaveManager::GetInstance()->deleteWholeSave();
    // The list has three kinds of trouble: a count of 99 against an objective of 4, id 1 given
    // 100000 times, and an id that is a string. The three log lines expected below must not grow
    // with the number of entries.
    std::string text = R"({"Caravan": {"CaravanChallenges": [{"ID": 2, "CurrentCount": 99})";
    for (int i = 0; i < 100000; ++i) text += R"(, {"ID": 1, "CurrentCount": 2})";
    text += R"(, {"ID": "x"}], "ActiveDefinition": -1}})";
    CloudSaveManager::GetInstance()->writeSave(kDocument, text.c_str(), -1, false);
    testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
    ASSERT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetChallenge(1)->miCurrentCount, 2);
    EXPECT_EQ(mpManager->GetChallenge(2)->miCurrentCount, 4) << "held at its objective";
    EXPECT_TRUE(mpManager->GetChallenge(2)->mbFinished);
    EXPECT_EQ(log.lines().size(), 3u) << log.all();
    // Index 0 is id 2 and index 1 is the first entry for id 1, which is accepted. The repeats
    // start at index 2, and 100000 less the accepted one leaves 99999.
    EXPECT_TRUE(
        log.contains("99999 entries skipped: the challenge is listed already (the first at CaravanChallenges[2])"))
        << log.all();
}

}  // namespace

// The endless challenge manager through the real bus and save store: the tier a finished village
// activates (and when it refuses), progress on the current village's list without a clamp, the
// claim and the tier done, and "endlessVillages.vrn".

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "challenges/EndlessChallengeManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/ChallengeWorld.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "harness/SentEvents.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"

namespace {

using testsupport::Sent;

// Tests read, write and break this document directly in the save store, so the name has to match
// the one the manager saves under.
constexpr const char* kDocument = "endlessVillages.vrn";
constexpr int kVillage = 1;

// Each test works on the hub of the shared challenge world, with village 1 as the profile's
// current village and the endless manager made active by an event. A test adds rows with Add,
// drives the manager with Tier and Harvest, and then reads the village's list, the rows' own
// fields, the recorded events and the stored document. Take empties the event record, so a test
// calls it before a step to keep earlier events out of the next comparison.
class EndlessChallenges : public ::testing::Test {
protected:
    void SetUp() override {
        // The call fills mpConfig and mpProfile through its parameters, so it has to come before
        // the line that sets the current village.
        mpHub = testsupport::OpenChallengeWorld(mpConfig, mpProfile);
        mpProfile->CurrentVillage = kVillage;
        mpManager = mpHub->GetEndlessChallengeManager();
        // Only these types are recorded. The harvests and tier requests that a test sends itself
        // stay out of the record, which is why whole lists can be compared exactly.
        mpEvents = std::make_unique<testsupport::SentEvents>(
            std::vector<VRNEventType>{kVRNEventChallengeCompleted, kVRNEventNewEndlessChallenge,
                                      kVRNEventRefreshStoryChallenges, kVRNEventRefreshEndlessChallengesInstructions});
        sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerEndless));
    }
    void TearDown() override {
        mpEvents.reset();
        testsupport::CloseChallengeWorld();
    }

    // The new row goes to the hub as a raw pointer and is not deleted here. The returned pointer
    // lets a test set counts or flags by hand. A row has to be added before the Tier event that
    // should find it.
    ChallengeDefinition* Add(int id, ChallengeType type, int objectiveId, int count, int tier = 1,
                             int displayPriority = 0) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        // List asks for mode 2 as well, so the rows made here are the ones it reports.
        challenge->meChallengeMode = 2;
        challenge->meChallengeType = type;
        challenge->miObjectiveID = objectiveId;
        challenge->miObjectiveCount = count;
        challenge->miTier = tier;
        challenge->miDisplayPriority = displayPriority;
        challenge->mvRewards = {{1, 50}};
        EXPECT_TRUE(mpHub->AddNewChallenge(challenge));
        return challenge;
    }
    // The payload holds the village first and the tier second. Both are plain ints, so a swapped
    // pair would still compile and address another village.
    static void Tier(int village, int tier) {
        sendEvent(new VRNEvent("tier", kVRNEventEnableEndlessChallengeTier, new ActionIntIntData(village, tier)));
    }
    static void Harvest(int resource, int amount) {
        sendEvent(new VRNEvent("e", kVRNEventResourceHarvested, new ActionIntIntData(resource, amount)));
    }
    // The ids keep the order of the list, so a comparison checks the order too. A village without
    // a list gives an empty vector, just as an empty list does.
    std::vector<int> List(int village = kVillage) {
        std::vector<int> ids;
        if (const auto* list = mpManager->GetActiveChallenges(2, village))
            for (const ChallengeDefinition* challenge : *list) ids.push_back(challenge->miID);
        return ids;
    }
    // Reads past the manager, straight from the store. After deleteWholeSave, a text found here
    // was written by a step made since then.
    static std::string Stored() { return CloudSaveManager::GetInstance()->readSave(kDocument); }
    // Imitates a new run for the challenges alone: the hub is made anew while the config, the
    // profile and the save store stay. Rows added before must be added again, and mpManager has to
    // be fetched from the new hub.
    void Restart() {
        ChallengeManager::Cleanup();
        mpHub = ChallengeManager::Create();
        mpManager = mpHub->GetEndlessChallengeManager();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testsupport::EngineHarness mHarness;
    Config* mpConfig = nullptr;
    Profile* mpProfile = nullptr;
    ChallengeManager* mpHub = nullptr;
    EndlessChallengeManager* mpManager = nullptr;
    std::unique_ptr<testsupport::SentEvents> mpEvents;
};

TEST_F(EndlessChallenges, ATierTakesItsOpenChallengesByDisplayPriorityOnceTheFormerOnesAreFinished) {
    // Rows 1 and 2 are the open candidates of tier 1. Row 3 is in tier 2, row 4 stands at 5 of 5,
    // row 5 is skip-listed and row 6 is enabled already. Display priority 1 puts row 2 ahead of
    // row 1, which has 3, hence {2, 1}.
    Add(1, 5, 1, 5, 1, 3);
    Add(2, 5, 1, 5, 1, 1);
    Add(3, 5, 1, 5, 2);
    ChallengeDefinition* reached = Add(4, 5, 1, 5);
    reached->miCurrentCount = 5;
    Add(5, 5, 1, 5);
    mpProfile->AddOneTimeChallengeToBeSkipped(5);
    ChallengeDefinition* taken = Add(6, 5, 1, 5);
    taken->mbEnabled = true;
    Tier(kVillage, 1);
    EXPECT_EQ(List(), (std::vector<int>{2, 1}));
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventNewEndlessChallenge, 2}, {kVRNEventNewEndlessChallenge, 1}}));
    EXPECT_EQ(mpManager->GetChallenge(2)->miState, 1);
    EXPECT_TRUE(mpManager->GetChallenge(2)->mbEnabled);
    EXPECT_TRUE(mpManager->GetChallenge(2)->mbActivationMark);
    EXPECT_EQ(mpManager->GetCurrentTierIDForVillage(kVillage), 1);

    // One row still open: a new tier is refused and nothing changes.
    Harvest(1, 5);
    // The harvest of 5 finished both rows. Row 1 is set back by hand to 2 of 5, so a single open
    // row is what blocks tier 2.
    mpManager->GetChallenge(1)->miCurrentCount = 2;
    mpManager->GetChallenge(1)->mbFinished = false;
    mpManager->GetChallenge(1)->miState = 1;
    mpEvents->Take();
    {
        testsupport::LogCapture log;
        Tier(kVillage, 2);
        EXPECT_TRUE(
            log.contains("Not all challenges have been finished from village ID - 1! You cannot change to new tier!"))
            << log.all();
    }
    EXPECT_EQ(List(), (std::vector<int>{2, 1}));
    EXPECT_FALSE(mpManager->GetChallenge(3)->mbEnabled);

    // A tier without candidates logs and keeps the list; the document is written all the same.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    {
        testsupport::LogCapture log;
        // Row 1 is still open here, yet the message is about missing candidates: a tier without
        // rows is reported even while the list is unfinished.
        Tier(kVillage, 7);
        EXPECT_TRUE(log.contains("No challenges found for tier ID - 7 and village ID - 1!")) << log.all();
    }
    EXPECT_EQ(List(), (std::vector<int>{2, 1}));
    EXPECT_NE(Stored(), "");

    // The village re-sends the tier in use when entered: every row finished and unclaimed stays.
    Harvest(1, 3);
    // The harvest of 3 takes row 1 from 2 to its objective of 5. The steps below mean something
    // only for a finished tier, so the test stops here otherwise.
    ASSERT_TRUE(mpManager->IsTierFinished(kVillage));
    Tier(kVillage, 1);
    EXPECT_EQ(List(), (std::vector<int>{2, 1}));
    EXPECT_TRUE(mpManager->GetChallenge(1)->mbFinished);
    // A new tier replaces a finished list.
    mpEvents->Take();
    // Neither row has been claimed. Being finished is enough for another tier to replace them.
    Tier(kVillage, 2);
    EXPECT_EQ(List(), (std::vector<int>{3}));
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventNewEndlessChallenge, 3}}));
    EXPECT_TRUE(mpEvents->Take().empty());
}

TEST_F(EndlessChallenges, ProgressIsNotClampedAndTheLastClaimAnnouncesTheTierDone) {
    ChallengeDefinition* harvest = Add(1, 5, 1, 10);
    ChallengeDefinition* boards = Add(2, 17, 1, 1);
    Tier(kVillage, 1);
    Tier(2, 1);  // another village: nothing is left for it
    // The mark is set by hand so that the claim further down can be seen to clear it.
    mpProfile->AddNewlyUnlockedObjectToMap(kAlmanacModeChallenges, 1, true, kVillage);
    // From 7 of 10, a harvest of 10 gives 17: the surplus is kept.
    harvest->miCurrentCount = 7;
    mpEvents->Take();
    CloudSaveManager::GetInstance()->deleteWholeSave();
    Harvest(1, 10);
    EXPECT_EQ(harvest->miCurrentCount, 17);
    EXPECT_EQ(harvest->miState, 3);
    // The store was emptied just before the harvest, so this text shows that progress itself
    // writes the document.
    EXPECT_NE(Stored().find("\"CurrentCount\": 17"), std::string::npos) << Stored();
    sendEvent(new VRNEvent("board", kVRNEventEnteredPuzzleBoard, new VRNEventData<int>(1)));
    EXPECT_TRUE(boards->mbFinished);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventChallengeCompleted, 1}, {kVRNEventChallengeCompleted, 2}}));

    VillageDefinition* village = mpConfig->GetVillageDefinition(kVillage);
    ASSERT_NE(village, nullptr);
    // SetUp gives the profile only the village's number. The definition is needed for the claims
    // and is set back to null after them.
    mpProfile->CurrentVillageDefinition = village;
    village->mpEndlessPreset = new EndlessDataCollection(1, kVillage, nullptr, nullptr, nullptr, nullptr);
    // A claim resets the row instead of retiring it for good: count 0, state 4, disabled and off
    // the list. That is what lets a later activation of the tier choose it again.
    mpHub->CollectChallenge(harvest);
    EXPECT_EQ(harvest->miCurrentCount, 0);
    EXPECT_EQ(harvest->miState, 4);
    EXPECT_FALSE(harvest->mbEnabled);
    EXPECT_FALSE(harvest->mbActivationMark);
    EXPECT_FALSE(mpProfile->IsObjectNewlyUnlocked(kAlmanacModeChallenges, 1, kVillage));
    EXPECT_EQ(List(), (std::vector<int>{2}));
    // Row 2 is still on the list, so the first claim announces nothing. The two refresh events
    // wait for the claim that empties the list.
    EXPECT_TRUE(mpEvents->Take().empty());
    mpHub->CollectChallenge(boards);
    EXPECT_EQ(mpEvents->Take(),
              (Sent{{kVRNEventRefreshStoryChallenges, -1}, {kVRNEventRefreshEndlessChallengesInstructions, -1}}));
    EXPECT_TRUE(mpManager->IsTierFinished(kVillage));
    EXPECT_TRUE(mpManager->IsTierClaimed(kVillage));
    // With its last row claimed the village has no tier in use, which reads as -1.
    EXPECT_EQ(mpManager->GetCurrentTierIDForVillage(kVillage), -1);
    mpProfile->CurrentVillageDefinition = nullptr;

    // Chosen again by a later activation: from 0, unfinished, active.
    Tier(kVillage, 1);
    EXPECT_EQ(List(), (std::vector<int>{1, 2}));
    EXPECT_EQ(harvest->miCurrentCount, 0);
    EXPECT_FALSE(harvest->mbFinished);
    EXPECT_EQ(harvest->miState, 1);
}

// Collected chains count tile by tile for the current village's rows of their kind (or of any kind
// with -1); the chain that reaches the objective finishes the row and reports it once, and sea
// voyages, other kinds and finished rows count nothing.
TEST_F(EndlessChallenges, CollectedChainsCountTheirTilesAndTheFinishingChainReportsOnce) {
    for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/background.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    // Each tile is retained when made and released once at the end, so it stays alive whatever
    // becomes of the vector that the event carries.
    std::vector<Puzzle*> made;
    auto chain = [&](PUZZLE_ID kind, int length, bool sea = false) {
        std::vector<Puzzle*> tiles;
        for (int i = 0; i < length; ++i) {
            Puzzle* tile = Puzzle::PuzzleWithDefinition(mpConfig->GetGlobalPuzzleDefinition(kind));
            tile->retain();
            made.push_back(tile);
            tiles.push_back(tile);
        }
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(std::move(tiles), true, sea)));
    };
    ChallengeDefinition* wheat = Add(1, 0, 1, 5);
    ChallengeDefinition* any = Add(2, 0, -1, 100);
    Tier(kVillage, 1);
    mpEvents->Take();
    // The wheat row goes 3, 3, 3, 5, 5. The fourth chain has four tiles, but the row is finished
    // by the second of them and takes no more, whereas a harvest is added in one sum. The other
    // row takes all four, from 7 to 11, and then 13.
    const struct {
        PUZZLE_ID kind;
        int length;
        bool sea;
        int wheat, any;
        bool finished;
    } steps[] = {{1, 3, false, 3, 3, false},
                 {2, 4, false, 3, 7, false},
                 {1, 3, true, 3, 7, false},
                 {1, 4, false, 5, 11, true},
                 {1, 2, false, 5, 13, true}};
    int reported = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.length << " of " << step.kind << (step.sea ? " at sea" : ""));
        chain(step.kind, step.length, step.sea);
        EXPECT_EQ(wheat->miCurrentCount, step.wheat);
        EXPECT_EQ(any->miCurrentCount, step.any);
        EXPECT_EQ(wheat->mbFinished, step.finished);
        for (const auto& [type, id] : mpEvents->Take())
            if (type == kVRNEventChallengeCompleted && id == 1) ++reported;
    }
    EXPECT_EQ(reported, 1);
    for (Puzzle* tile : made) tile->release();
}

TEST_F(EndlessChallenges, TheDocumentRoundTripsAndRefusesWhatItCannotRead) {
    struct Case {
        const char* text;
        int result;
    };
    Add(1, 5, 1, 10, 1, 2);
    Add(2, 5, 1, 4, 1, 1);
    Add(3, 5, 1, 4, 2);
    Tier(kVillage, 1);
    Tier(3, 2);
    // A missing document gives 1 and a text that does not parse gives 3. In both cases the lists
    // in memory stay as they were and the manager does not count as loaded.
    for (const Case& c : std::vector<Case>{{"", 1}, {"{\"EndlessVillages\": [", 3}}) {
        SCOPED_TRACE(c.text);
        CloudSaveManager::GetInstance()->deleteWholeSave();
        // Nothing is written for the empty text, so that case is a missing document and not an
        // empty one.
        if (*c.text) CloudSaveManager::GetInstance()->writeSave(kDocument, c.text, -1, false);
        EXPECT_EQ(mpManager->Load(), c.result);
        EXPECT_EQ(List(), (std::vector<int>{2, 1}));
        EXPECT_FALSE(mpManager->IsLoaded());
    }
    // Row 1 is now at 5 of 10 and row 2 at 5 of 4, which gives the reload one open row and one
    // finished row.
    Harvest(1, 5);
    const std::string saved = Stored();

    Restart();
    ChallengeDefinition* a = Add(1, 5, 1, 10, 1, 2);
    ChallengeDefinition* b = Add(2, 5, 1, 4, 1, 1);
    Add(3, 5, 1, 4, 2);
    // Cleared before the load, so the empty record checked below shows that loading sends none of
    // the recorded events, even for a row that it finds finished.
    mpEvents->Take();
    ASSERT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(List(), (std::vector<int>{2, 1}));
    EXPECT_EQ(List(3), (std::vector<int>{3}));
    EXPECT_EQ(a->miCurrentCount, 5);
    EXPECT_EQ(a->miState, 1);
    EXPECT_TRUE(a->mbEnabled);
    EXPECT_EQ(b->miCurrentCount, 5);  // above its objective: finished
    EXPECT_TRUE(b->mbFinished);
    EXPECT_EQ(b->miState, 3);
    EXPECT_TRUE(mpEvents->Take().empty());
    CloudSaveManager::GetInstance()->writeSave(kDocument, "{", -1, false);
    // The broken text in the store would give 3 if it were read. The 0 shows that a loaded manager
    // does not read again.
    EXPECT_EQ(mpManager->Load(), 0);

    Restart();
    Add(1, 5, 1, 10);
    Add(2, 5, 1, 4);
    // The first entry has a text as its village ID and is left out. In the second, 2.5 is no whole
    // count and 9 names no challenge, so only challenge 2 remains. The third names village 1
    // again.
    const char* odd = R"({"EndlessVillages": {"EndlessChallenges": [
        {"ID": "1", "Challenges": [{"ID": 1, "CurrentCount": 1}]},
        {"ID": 1, "Challenges": [{"ID": 1, "CurrentCount": 2.5}, {"ID": 9, "CurrentCount": 1}, {"ID": 2, "CurrentCount": 1}]},
        {"ID": 1, "Challenges": [{"ID": 1, "CurrentCount": 3}]}]}})";
    CloudSaveManager::GetInstance()->writeSave(kDocument, odd, -1, false);
    ASSERT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(List(), (std::vector<int>{2}));
    // A village listed twice keeps its first list, and the second touches no challenge.
    EXPECT_EQ(mpManager->GetChallenge(1)->miCurrentCount, 0);
    EXPECT_FALSE(mpManager->GetChallenge(1)->mbEnabled);
}

// Another shape is set aside as a text that does not parse; repeated entries log one line with
// their count, and a negative count loads as 0.
TEST_F(EndlessChallenges, WrongShapesAreSetAsideAndRepeatsLogOneLine) {
    Add(1, 5, 1, 10);
    Add(2, 5, 1, 4);
    // The shape is wrong one level deeper each time: the root, the value under the first key, then
    // the inner list.
    for (const char* text : {"[]", "{\"EndlessVillages\": 4}", "{\"EndlessVillages\": {\"EndlessChallenges\": {}}}"}) {
        SCOPED_TRACE(text);
        CloudSaveManager::GetInstance()->deleteWholeSave();
        CloudSaveManager::GetInstance()->writeSave(kDocument, text, -1, false);
        testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
        EXPECT_EQ(mpManager->Load(), 3);
        EXPECT_FALSE(mpManager->IsLoaded());
        // Setting aside takes the text away from the document's own name, so nothing is found
        // there afterwards.
        EXPECT_TRUE(Stored().empty());
        EXPECT_TRUE(log.contains("the document is set aside")) << log.all();
    }
    // The first entry has the count -3 and the 1000 repeats have 2. The final count of 0 shows
    // that the first entry was used and that no repeat replaced it.
    std::string text =
        R"({"EndlessVillages": {"EndlessChallenges": [{"ID": 1, "Challenges": [{"ID": 1, "CurrentCount": -3})";
    for (int i = 0; i < 1000; ++i) text += R"(, {"ID": 1, "CurrentCount": 2})";
    text += R"(]}, {"ID": 1, "Challenges": []}]}})";
    CloudSaveManager::GetInstance()->deleteWholeSave();
    CloudSaveManager::GetInstance()->writeSave(kDocument, text.c_str(), -1, false);
    testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
    ASSERT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetChallenge(1)->miCurrentCount, 0);
    // Over a thousand bad entries make three lines: the two checked below and one more.
    EXPECT_EQ(log.lines().size(), 3u) << log.all();
    EXPECT_TRUE(log.contains("1000 entries skipped: the challenge is listed already")) << log.all();
    EXPECT_TRUE(log.contains("1 entry skipped: the village is listed already")) << log.all();
}

}  // namespace

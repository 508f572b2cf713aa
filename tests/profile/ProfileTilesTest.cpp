// The player's tiles, resources and research, and the villages, workers and tools, over small tile
// tables and the sample world's entities.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ProfileSupport.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/PuzzleDefinition.h"
#include "harness/AnalyticsLines.h"
#include "harness/LogCapture.h"
#include "notifications/PNManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/PuzzleResearchedData.h"
#include "profile/ResearchEvents.h"

using profiletest::ProfileTest;
using testsupport::LogCapture;

namespace {

// Rows fill these columns by position, and the expected numbers in the tests come from them. Tile
// 1's row reads min_group 3, next_count 6, resource 2, resource_count 10, chance_to_unlock_puzzle
// 0.25, research_time 5 and unlock_actions 46;3;0.
const char* kHeader =
    "id,board_mode,group,type,name,png,seasonal_graphics,sounds,particles,connected_groups,min_group,next_group,"
    "next_count,resource,resource_count,level,gold,next_exp,free_collections,jump_probability,exp,chest_level,"
    "chance_to_unlock_puzzle,unlocks_puzzle,runes,in_almanac,rare,unlock_type,unlock_value,research_time,"
    "research_prices,almanac_order,connected_puzzles,unlock_actions,special_properties,descriptions,animation,"
    "speed_up_price,alt_next_group,unlock_method,navigable\n";

using profiletest::EventRecorder;
using Events = EventRecorder::Events;

/// The events of the tiles and tools, with the tile, tool or first int of their payload.
std::unique_ptr<EventRecorder> tileEvents() {
    // The event kinds carry different payload types, so the reader tries each type in turn and
    // takes its number from the first that matches.
    return std::make_unique<EventRecorder>(
        std::initializer_list<VRNEventType>{kVRNEventPuzzleWasUnlocked, kVRNEventResearchStatusChanged,
                                            kVRNEventResearchComplete, kVRNEventAchievementEventNewToolUnlocked,
                                            kVRNEventUniqueToolGathered, kVRNEventToolCollectedFromBonus},
        [](const VRNEvent* event) {
            if (auto* id = event->GetDataAs<VRNEventData<PUZZLE_ID>>()) return id->value;
            if (auto* puzzle = event->GetDataAs<VRNEventData<PuzzleDefinition*>>())
                return puzzle->value ? puzzle->value->GetPuzzleID() : -1;
            if (auto* researched = event->GetDataAs<PuzzleResearchedData>()) return researched->miPuzzleID;
            // Packs both ints into one number: tool 60 with quantity 2 becomes 60 * 1000 + 2 =
            // 60002. The two stay distinguishable while the second lies between 0 and 999.
            if (auto* pair = event->GetDataAs<ActionIntIntData>()) return pair->miFirst * 1000 + pair->miSecond;
            // A payload of none of these types is recorded as 0, so a 0 shows that the event was
            // sent but names no tile or tool.
            return 0;
        });
}

// Gives each test four tile kinds, a fresh profile and a running recorder. Tiles 1 and 2 share
// group 100, while tiles 3 and 4 have groups of their own, so a change to one group can be told
// from a change to another.
class ProfileTilesTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        mpConfig = Config::Create();
        // 1: a plant with resource 2, researched at once, whose unlock adds 3 to the scripted total.
        // 2: an animal with a research price. 3: a plant that is never researched. 4: outside the almanac.
        DataFile file("Config/puzzle_def.csv",
                      std::string(kHeader) +
                          "1,1,100,1,n1,a.png,0,0,-1,-1,3,120,6,2,10,1,0,2,0,0,1,-1,0.25,-1,0,1,0,1,0,5,-1,1,-1,"
                          "46;3;0,-1,d,0,0,0,7,0\n"
                          "2,1,100,4,n2,b.png,0,0,-1,-1,3,121,6,-1,-1,1,0,2,0,0,1,-1,0,-1,0,1,0,1,0,5,3;10,2,-1,-1,"
                          "-1,d,0,0,0,7,0\n"
                          "3,1,101,2,n3,c.png,0,0,-1,-1,3,122,6,4,10,1,0,2,0,0,1,-1,0,-1,0,1,0,1,0,0,-1,3,-1,-1,-1,"
                          "d,0,0,0,7,0\n"
                          "4,1,102,3,n4,d.png,0,0,-1,-1,3,123,6,-1,-1,1,0,2,0,0,1,-1,0,-1,0,0,0,1,0,0,-1,4,-1,-1,-1,"
                          "d,0,0,0,7,0\n",
                      CellRule::kCollapseRuns);
        mpConfig->NewLoadPuzzleDefinitions(file);
        mpProfile = createProfile();
        // The recorder comes last, so that events sent while the tables load and the profile is
        // created do not show up in a test's first take().
        mpEvents = tileEvents();
    }
    void TearDown() override {
        // The recorder is a listener on the event bus, so it goes first, while the bus still
        // exists; the base TearDown removes the bus. The profile then goes before the config whose
        // definitions it works with. The base calls Profile::Cleanup() again, which therefore has
        // to tolerate having no profile.
        mpEvents.reset();
        Profile::Cleanup();
        Config::Cleanup();
        ProfileTest::TearDown();
    }

    Config* mpConfig = nullptr;
    Profile* mpProfile = nullptr;
    std::unique_ptr<EventRecorder> mpEvents;
};

TEST_F(ProfileTilesTest, ANewTileRunsItsActionsAnnouncesItselfAndStartsAFreeResearch) {
    // The total is compared with this starting value, so the test depends only on the 3 that tile
    // 1's action 46;3;0 adds.
    const float scripted = mpConfig->mfScriptedTotal;
    EXPECT_TRUE(mpProfile->AddUnlockedPuzzle(1, false));
    EXPECT_FLOAT_EQ(mpConfig->mfScriptedTotal, scripted + 3.f) << "its unlock action ran";
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventPuzzleWasUnlocked, 1}, {kVRNEventResearchStatusChanged, 1}}));
    EXPECT_EQ(mpProfile->GetPuzzleResearchStatus(1), kResearchStatusResearching);
    EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(1), 0);
    // The second argument decides about the tile's resource: with false, resource 2 stays locked,
    // and the later call with true unlocks it although the tile itself is no longer new.
    EXPECT_FALSE(mpProfile->IsResourceUnlocked(2));

    // Known already: the resource still joins both sets, nothing runs, nothing is sent.
    EXPECT_FALSE(mpProfile->AddUnlockedPuzzle(1, true));
    EXPECT_TRUE(mpProfile->IsResourceUnlocked(2));
    EXPECT_TRUE(mpProfile->IsResourceVisibleInPrice(2));
    EXPECT_FLOAT_EQ(mpConfig->mfScriptedTotal, scripted + 3.f);
    EXPECT_TRUE(mpEvents->take().empty());

    // A research price keeps the research for the encyclopaedia; a tile without research has none.
    EXPECT_TRUE(mpProfile->AddUnlockedPuzzle(2, true));
    EXPECT_EQ(mpProfile->GetPuzzleResearchStatus(2), kResearchStatusNotStarted);
    // Progress -1 means that no research is running, as opposed to the 0 of tile 1, whose research
    // has just begun.
    EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(2), -1);
    EXPECT_TRUE(mpProfile->AddUnlockedPuzzle(3, false));
    EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(3), -1);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventPuzzleWasUnlocked, 2}, {kVRNEventPuzzleWasUnlocked, 3}}));

    // A tile no row defines is stored all the same.
    EXPECT_TRUE(mpProfile->AddUnlockedPuzzle(999, true));
    EXPECT_TRUE(mpProfile->IsPuzzleUnlocked(999));
}

TEST_F(ProfileTilesTest, TheCountsGoByTheTileKinds) {
    for (int id : {1, 2, 3, 4, 999}) mpProfile->AddUnlockedPuzzle(id, false);
    EXPECT_EQ(mpProfile->GetUnlockedPuzzlesCount(false), 5);
    EXPECT_EQ(mpProfile->GetUnlockedPuzzlesCount(true), 3) << "tile 4 is not in the almanac, 999 has no row";
    // Tiles 1, 3 and 4, of types 1, 2 and 3, count as plants, so tile 4 counts here although it is
    // outside the almanac. Tile 2, of type 4, is the one animal, and 999 has no row to give it a
    // kind.
    EXPECT_EQ(mpProfile->GetUnlockedPlantPuzzlesCount(), 3);
    EXPECT_EQ(mpProfile->GetUnlockedAnimalPuzzlesCount(), 1);
}

TEST_F(ProfileTilesTest, ResearchCompletesOnceAtItsThresholdAndSaves) {
    PuzzleDefinition* wheat = mpConfig->GetGlobalPuzzleDefinition(1);
    // Tile 1 has not been unlocked in this test, yet its progress is counted. Its research_time is
    // 5, so 4 stays one short and the next step of 1 completes it.
    mpProfile->IncreasePuzzleResearchProgress(wheat, 4);
    EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(wheat), 4);
    EXPECT_TRUE(mpEvents->take().empty());
    // With the store emptied just before the completing step, a profile document found afterwards
    // can only have been written by that step.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    mpProfile->IncreasePuzzleResearchProgress(wheat, 1);
    EXPECT_EQ(mpProfile->GetPuzzleResearchStatus(wheat), kResearchStatusResearched);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventResearchComplete, 1}, {kVRNEventResearchStatusChanged, 1}}));
    EXPECT_NE(storedProfile().find("\"Researched\": 2"), std::string::npos) << "saved at once";

    // Further tiles of the kind add progress and nothing more.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    mpProfile->IncreasePuzzleResearchProgress(wheat, 3);
    // Progress is not held at the threshold: 5 + 3 gives 8.
    EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(wheat), 8);
    EXPECT_TRUE(mpEvents->take().empty());
    EXPECT_EQ(storedProfile(), "") << "no save either";

    // Enough at once on a tile without progress completes at once.
    mpProfile->IncreasePuzzleResearchProgress(mpConfig->GetGlobalPuzzleDefinition(2), 5);
    EXPECT_EQ(mpProfile->GetPuzzleResearchStatus(2), kResearchStatusResearched);
    // No expectation follows; the call only has to return when given a null tile.
    mpProfile->IncreasePuzzleResearchProgress(nullptr, 5);
}

TEST_F(ProfileTilesTest, AResearchEndingByItselfIsReportedOnceAndOneSpedUpIsLeftToItsPayment) {
    // Both singletons are process-wide and may exist already. The test notes this before creating
    // them, and at its end cleans up only those that were not there before.
    const bool hadQueue = PNManager::GetInstance() != nullptr;
    const bool hadWrapper = Fuseboxx::GetInstance() != nullptr;
    PNManager::Create();
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    mpProfile->Level = 7;
    // Of the three completions this is the one to be reported: 5 reaches tile 1's research_time.
    // The two events sent by hand are a sped-up research of tile 2 and a tile without a row, and
    // neither may add a line.
    mpProfile->IncreasePuzzleResearchProgress(mpConfig->GetGlobalPuzzleDefinition(1), 5);
    sendEvent(new VRNEventResearchComplete(2, true));
    sendEvent(new VRNEventResearchComplete(999, false));
    EXPECT_EQ(testsupport::AnalyticsLines(*analytics, 0),
              std::vector<std::string>{"14 Puzzle researched / Puzzle name = n1; For runes 0; Level 7"})
        << "the speed-up reports its cost where it is paid; a tile without a row is no tile";
    // The implementation is detached in either case, because a wrapper that existed before the
    // test lives on after it.
    Fuseboxx::GetInstance()->SetImplementation(nullptr);
    if (!hadWrapper) Fuseboxx::Cleanup();
    if (!hadQueue) PNManager::Cleanup();
}

// The counter adds up the second arguments, and a tile's threshold is 1 / chance_to_unlock_puzzle.
// For tile 1 that is 1 / 0.25 = 4, so 2 + 1 = 3 is too few and one more is enough.
TEST_F(ProfileTilesTest, LongChainsUnlockByTheKindsThreshold) {
    EXPECT_FALSE(mpProfile->ShouldPuzzleUnlockSomethingFromLongChainsHistory(1)) << "no counter";
    mpProfile->AddLongChainToUnlockPuzzle(1, 2);
    mpProfile->AddLongChainToUnlockPuzzle(1, 1);
    EXPECT_EQ(mpProfile->GetLongChainCountForPuzzle(1), 3);
    EXPECT_FALSE(mpProfile->ShouldPuzzleUnlockSomethingFromLongChainsHistory(1));
    mpProfile->AddLongChainToUnlockPuzzle(1, 1);
    EXPECT_TRUE(mpProfile->ShouldPuzzleUnlockSomethingFromLongChainsHistory(1)) << "chance 0.25: four chains";
    mpProfile->AddLongChainToUnlockPuzzle(999, 50);
    EXPECT_FALSE(mpProfile->ShouldPuzzleUnlockSomethingFromLongChainsHistory(999)) << "no row, nothing to unlock";
    // The result tells whether there was a counter to remove, so the second call returns false,
    // and a removed counter reads as 0.
    EXPECT_TRUE(mpProfile->ClearLongChainToUnlockPuzzle(1));
    EXPECT_FALSE(mpProfile->ClearLongChainToUnlockPuzzle(1));
    EXPECT_EQ(mpProfile->GetLongChainCountForPuzzle(1), 0);
}

TEST_F(ProfileTilesTest, ResourcesAndUnlockChallengesIgnoreMinusOne) {
    // -1 is how the tables write "no resource", as in tile 2's row. Were it stored, the set would
    // hold a resource that does not exist.
    EXPECT_FALSE(mpProfile->AddUnlockedResource(-1, true));
    EXPECT_TRUE(mpProfile->UnlockedResources.empty());
    EXPECT_TRUE(mpProfile->AddUnlockedResource(7, false));
    EXPECT_FALSE(mpProfile->AddUnlockedResource(7, false));
    EXPECT_TRUE(mpProfile->IsResourceVisibleInPrice(7));
    EXPECT_FALSE(mpProfile->AddCompletedUnlockPuzzleChallenge(-1));
    EXPECT_TRUE(mpProfile->AddCompletedUnlockPuzzleChallenge(4));
    EXPECT_FALSE(mpProfile->AddCompletedUnlockPuzzleChallenge(4));
    EXPECT_TRUE(mpProfile->IsUnlockPuzzleChallengeCompleted(4));
}

TEST_F(ProfileTilesTest, WorkerActionsChangeTheTileKindsOfAGroupWithinTheirFloors) {
    PuzzleDefinition* wheat = mpConfig->GetGlobalPuzzleDefinition(1);
    PuzzleDefinition* sheep = mpConfig->GetGlobalPuzzleDefinition(2);
    mpProfile->SetPuzzleResearchStatus(1, kResearchStatusResearched);
    mpProfile->SetPuzzleResearchStatus(2, kResearchStatusResearched);

    // Action 7 adds its second parameter to min_group for the tiles of the group named by the
    // first: 3 - 1 = 2. The next call would give 2 - 3 = -1 and is held at 1.
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(7, 100, -1));
    EXPECT_EQ(wheat->GetMinGroup(), 2);
    EXPECT_TRUE(mpConfig->GetPuzzleGroupByID(100)->GetWorkerChangedMark());
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(7, 100, -3));
    EXPECT_EQ(wheat->GetMinGroup(), 1) << "never below 1";
    EXPECT_EQ(sheep->GetMinGroup(), 1);
    EXPECT_FALSE(mpConfig->GetPuzzleGroupByID(101)->GetWorkerChangedMark());
    // The result is true although nothing changes: it says that the action id was handled, not
    // that a tile was altered. The unknown group at the end of the test returns true for the same
    // reason, while action 8 returns false.
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(7, 101, 0));
    EXPECT_FALSE(mpConfig->GetPuzzleGroupByID(101)->GetWorkerChangedMark()) << "0 changes nothing";

    // Action 17 adds to next_count, and the fraction is dropped after the sum: 6 - 2.5 = 3.5
    // becomes 3. Cutting the parameter to -2 first would give 4.
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(17, 100, -2.5f));
    EXPECT_EQ(wheat->GetNextPuzzleCount(), 3);
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(17, 100, -9));
    EXPECT_EQ(wheat->GetNextPuzzleCount(), 1) << "at least one tile";

    // Action 18 adds to resource_count: 10 - 4 = 6.
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(18, 100, -4));
    EXPECT_EQ(wheat->GetResourceCount(), 6);

    // Here the first parameter is a collection, not a tile group. The collection is also marked as
    // newly unlocked for the museum.
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(39, 12, 0));
    EXPECT_TRUE(mpProfile->IsCollectionUnlocked(12));
    EXPECT_TRUE(mpProfile->IsObjectNewlyUnlocked(kAlmanacModeMuseum, 12, -1));

    EXPECT_FALSE(mpProfile->RunActionByIDWithParameters(8, 100, 1)) << "not a worker action";
    EXPECT_TRUE(mpProfile->RunActionByIDWithParameters(17, 555, 1)) << "an unknown group changes nothing";
}

}  // namespace

namespace {

// The actions column holds triples of an action id and its two parameters. Worker 50's
// 17;100;1;7;100;-1 therefore raises next_count in group 100 by 1, then lowers min_group there by
// 1.
const char* kEntityHeader =
    "id,board_mode,type,name,graphic,required_level,priority,exp,price,build_on,requirements,unlocks,bonuses,"
    "bonus_time,prices,actions,slot_group,graphic_kind,skirt_walker,alt_spawn_sound,currency,required_influence,"
    "unused,colors\n";

// Builds on the tile fixture because worker 50's actions change the tiles of group 100.
class ProfileWorkersTest : public ProfileTilesTest {
protected:
    void SetUp() override {
        ProfileTilesTest::SetUp();
        // 50: a worker of two actions; 2012: the portal's worker; 60: a unique tool; 61: a bought tool.
        DataFile file("Config/entities.csv",
                      std::string(kEntityHeader) +
                          "50,0,2,w,worker_a,1,1,5,30,-1,-1,-1,-1,0,-1,17;100;1;7;100;-1,-1,0,0,1,2,0,0,-1\n"
                          "2012,0,2,w2,worker_b,1,1,5,10,-1,-1,-1,-1,0,-1,-1,-1,0,0,1,2,0,0,-1\n"
                          "60,0,3,t,tool_a,1,1,0,0,-1,-1,-1,-1,0,-1,-1,-1,0,0,1,2,0,0,-1\n"
                          "61,0,3,t2,tool_b,1,1,0,5,-1,-1,-1,-1,0,-1,-1,-1,0,0,1,2,0,0,-1\n",
                      CellRule::kCollapseRuns);
        mpConfig->LoadEntityDefinitions(file);
        // The recorder is already running here, and the tool tests expect their first take() to
        // hold tool events alone, so this step must not send any of the recorded kinds.
        mpProfile->SetPuzzleResearchStatus(1, kResearchStatusResearched);
    }
};

TEST_F(ProfileWorkersTest, WorkersTakeEffectAsManyTimesAsTheyAreEmployedInListOrder) {
    PuzzleDefinition* wheat = mpConfig->GetGlobalPuzzleDefinition(1);
    mpProfile->AddWorkers(50, 3);
    // Tile 1 starts with next_count 6 and min_group 3: three workers give 6 + 3 = 9, and 3 - 3 = 0
    // is held at 1.
    EXPECT_EQ(wheat->GetNextPuzzleCount(), 9) << "action 17 three times";
    EXPECT_EQ(wheat->GetMinGroup(), 1) << "then action 7 three times, stopping at 1";
    EXPECT_EQ(mpProfile->GetNumberOfWorkersEmployed(50), 3);
    mpProfile->AddWorkers(50, 0);
    EXPECT_EQ(wheat->GetNextPuzzleCount(), 9) << "no workers, no actions";
    // A count of 0 still creates the worker's entry, so being unlocked and being employed are
    // separate facts.
    mpProfile->AddWorkers(2012, 0);
    EXPECT_TRUE(mpProfile->IsWorkerUnlocked(2012)) << "registered with none employed";
    EXPECT_EQ(mpProfile->GetNumberOfWorkersEmployed(2012), 0);
    mpProfile->AddWorkers(77, 2);
    EXPECT_FALSE(mpProfile->IsWorkerUnlocked(77)) << "a worker no row defines is not employed";
    EXPECT_EQ(mpProfile->GetTotalNumberOfWorkersEmployed(), 3);
}

TEST_F(ProfileWorkersTest, ALargeCountIsAddedInOneStepWithinTheBound) {
    PuzzleDefinition* wheat = mpConfig->GetGlobalPuzzleDefinition(1);
    const int before = wheat->GetNextPuzzleCount();
    // Added one by one these would run for minutes; at once they take no longer than one worker.
    testsupport::LogCapture log;
    mpProfile->AddWorkers(50, 2000000000);
    EXPECT_EQ(mpProfile->GetNumberOfWorkersEmployed(50), Profile::kMaxWorkersOfAKind);
    EXPECT_TRUE(log.contains("held to")) << log.all();
    EXPECT_EQ(wheat->GetNextPuzzleCount(), before + Profile::kMaxWorkersOfAKind) << "each worker counted once";
    EXPECT_EQ(wheat->GetMinGroup(), 1);
    // The count is already at the bound, so these five are not employed and their actions must not
    // run either; otherwise the tile would drift away from the number of workers.
    mpProfile->AddWorkers(50, 5);
    EXPECT_EQ(wheat->GetNextPuzzleCount(), before + Profile::kMaxWorkersOfAKind) << "no effect past the bound";
    // Dismissing more workers than there are ends at 0 and keeps the entry, so the kind stays
    // unlocked.
    mpProfile->AddWorkers(50, -20000);
    EXPECT_EQ(mpProfile->GetNumberOfWorkersEmployed(50), 0) << "never below none";
    EXPECT_TRUE(mpProfile->IsWorkerUnlocked(50));

    // The post-load step replays a damaged count the same way.
    mpProfile->Workers.clear();
    mpProfile->LoadedWorkers = {{50, Profile::kMaxWorkersOfAKind}};
    mpProfile->PostloadProcess();
    EXPECT_EQ(mpProfile->GetNumberOfWorkersEmployed(50), Profile::kMaxWorkersOfAKind);
}

TEST_F(ProfileWorkersTest, ThePortalPriceRisesByTheWorkersBoughtThere) {
    mpConfig->miPortalWorkerPriceStep = 3;
    mpProfile->WorkersFromPortalCount = 7;
    // The price is the 10 from row 2012 plus one for each full step of workers bought: 7 / 3 is 2
    // in whole numbers, which makes 12.
    EXPECT_EQ(mpProfile->GetCurrentPriceForWorkerFromPortal(), 12);
    mpConfig->miPortalWorkerPriceStep = 0;
    EXPECT_EQ(mpProfile->GetCurrentPriceForWorkerFromPortal(), 10) << "a step of 0 divides nothing";
}

TEST_F(ProfileWorkersTest, ToolsAreUnlockedOnceAndTheirStockNeverGoesBelowZero) {
    EXPECT_TRUE(mpProfile->UnlockTool(61));
    EXPECT_FALSE(mpProfile->UnlockTool(61));
    // One event for two calls: the second UnlockTool(61) changes nothing and sends nothing.
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventAchievementEventNewToolUnlocked, 0}}));
    // The tool has no stock entry yet. The change creates one and holds it at 0 instead of storing
    // -5; at() would throw if the entry were missing.
    mpProfile->ChangeToolQuantity(61, -5);
    EXPECT_EQ(mpProfile->ToolMap.at(61), 0) << "created at 0";
    mpProfile->ChangeToolQuantity(61, 2);
    mpProfile->ChangeToolQuantity(61, -5);
    EXPECT_EQ(mpProfile->GetToolQuantity(61), 0);
    EXPECT_TRUE(mpEvents->take().empty()) << "a bought tool sends nothing";
    mpProfile->ChangeToolQuantity(60, 2);
    // 60002 is the recorder's packed form of tool 60 and quantity 2. Tool 60 has price 0 in its
    // row, whereas tool 61, which costs 5, sends no such event.
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventUniqueToolGathered, 60002}}));
    mpProfile->SetToolQuantity(61, 4);
    // The count adds up stock rather than kinds: 2 of tool 60 and 4 of tool 61.
    EXPECT_EQ(mpProfile->GetToolsCount(), 6);
}

TEST_F(ProfileWorkersTest, AToolRewardIsCappedByTheVillageUnlessForced) {
    // Without force the village's limit applies, and as there is no village here the whole reward
    // of 5 is dropped and the tool stays locked.
    mpProfile->ClaimToolReward(61, 5, false);
    EXPECT_EQ(mpProfile->GetToolQuantity(61), 0) << "no village allows none";
    EXPECT_FALSE(mpProfile->IsToolUnlocked(61));
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventToolCollectedFromBonus, 0}})) << "sent also when nothing is granted";
    // Forcing skips the limit, so all 5 are added and the tool is unlocked along with them.
    mpProfile->ClaimToolReward(61, 5, true);
    EXPECT_EQ(mpProfile->GetToolQuantity(61), 5);
    EXPECT_TRUE(mpProfile->IsToolUnlocked(61));
    mpProfile->ClaimToolReward(61, -3, true);
    EXPECT_EQ(mpProfile->GetToolQuantity(61), 5) << "a negative reward takes nothing away";
}

}  // namespace

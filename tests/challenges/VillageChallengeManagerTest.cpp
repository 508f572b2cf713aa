// The village challenge manager through the real bus: the objectives and their events, the resets,
// tiers, draws and topping up, claims (once, also through a reward button pressed twice), reroll,
// and the lists in the village document.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionDesc.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/ChallengeWorld.h"
#include "harness/ContainerWrites.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "harness/SentEvents.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/SRRewardButton.h"
#include "village/definition/VillageDefinition.h"
#include "village/trade/TradePort.h"

namespace {

using testsupport::Sent;

// Each test works on the village manager behind the real hub, bus, config and profile. It adds
// rows with Add and then calls Bind, which binds village 1, loads an empty document, activates the
// manager and enables tiers. Rows have to be added first, because enabling a tier is what moves
// them to the story list, the generic list or the pool. The test then sends events and compares
// the lists, the rows' fields and the recorded events. Mode 0 is a generic row and mode 1 a story
// row; state 1 is active, 3 finished but unclaimed, 4 claimed.
class VillageChallenges : public ::testing::Test {
protected:
    void SetUp() override {
        mpHub = testsupport::OpenChallengeWorld(mpConfig, mpProfile);
        mpManager = mpHub->GetVillageChallengeManager();
        mpVillage = mpConfig->GetVillageDefinition(1);
        // Events outside these types, among them those the tests send themselves, never enter the
        // record, so a whole Take can be compared exactly.
        mpEvents = std::make_unique<testsupport::SentEvents>(
            std::vector<VRNEventType>{kVRNEventChallengeCompleted, kVRNEventNewChallenge, kVRNEventAutocollectChallenge,
                                      kVRNEventVillageChallengeClaimed, kVRNEventRefreshGenericChallenges});
        // Draws use lrand48, so a fixed seed gives the same rows on every run.
        srand48(7);
    }
    void TearDown() override {
        // Gives back the reference that Tile took, while the world is still open.
        for (Puzzle* tile : mvTiles) tile->release();
        mpEvents.reset();
        testsupport::CloseChallengeWorld();
    }

    // The hub receives the raw pointer and the test never deletes it. The returned pointer is good
    // for setting counts and reading states while this hub lives.
    ChallengeDefinition* Add(int id, ChallengeMode mode, ChallengeType type, int objectiveId, int count, int tier = 1,
                             int displayPriority = 0, bool important = false) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        challenge->meChallengeMode = mode;
        challenge->meChallengeType = type;
        challenge->miObjectiveID = objectiveId;
        challenge->miObjectiveCount = count;
        challenge->miTier = tier;
        challenge->miDisplayPriority = displayPriority;
        challenge->mbImportant = important;
        // The reward button test counts on this pair: one claim raises currency 1 by 50.
        challenge->mvRewards = {{1, 50}};
        // Villages are given as text. A test that needs a row in two villages calls this again
        // with "1;2".
        challenge->SetVillages("1");
        EXPECT_TRUE(mpHub->AddNewChallenge(challenge));
        return challenge;
    }
    // Binds village 1 with a loaded (empty) document, active, and enables the tiers.
    void Bind(std::vector<int> tiers = {1}) {
        mpHub->ChangeVillage(mpVillage);
        rapidjson::Document empty(rapidjson::kObjectType);
        // The village must be bound before this, as Load without one returns 3. It also uses up
        // the one read of this binding, so a test with a document of its own binds by hand instead
        // of calling Bind.
        ASSERT_EQ(mpManager->Load(empty), 0);
        sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
        for (int tier : tiers) Tier(tier, true);
        // Drops what enabling the tiers announced, so that the next Take holds only what the test
        // causes.
        mpEvents->Take();
    }
    // Both values travel in one Vec2: x is the tier, and y is 1 to enable it or 0 to disable it.
    static void Tier(int tier, bool enable) {
        sendEvent(
            new VRNEvent("tier", kVRNEventChangeChallangeTier,
                         new VRNEventData<engine::Vec2>(engine::Vec2(static_cast<float>(tier), enable ? 1.f : 0.f))));
    }
    static void Send(VRNEventType type, IVRNEventData* data = nullptr) { sendEvent(new VRNEvent("e", type, data)); }
    // Copies the ids out, so a result taken before a step can still be compared after the list has
    // changed.
    static std::vector<int> Ids(const std::vector<ChallengeDefinition*>& list) {
        std::vector<int> ids;
        for (const ChallengeDefinition* challenge : list) ids.push_back(challenge->miID);
        return ids;
    }
    std::vector<int> Generic() { return Ids(*mpManager->GetActiveChallenges(0, -1)); }
    std::vector<int> Story() { return Ids(*mpManager->GetActiveChallenges(1, -1)); }
    // The pool holds enabled generic rows that wait to be drawn, not the active ones. With six
    // rows and three slots it has three.
    std::vector<int> Pool() const { return Ids(mpManager->GetEnabledPool()); }
    // The atlases are loaded with the first tile of a test. The tile passed as under becomes the
    // paired one, which is collected and counted along with the tile on top of it.
    Puzzle* Tile(PUZZLE_ID id, Puzzle* under = nullptr) {
        if (mvTiles.empty())
            for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/background.plist"})
                engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        Puzzle* tile = Puzzle::PuzzleWithDefinition(mpConfig->GetGlobalPuzzleDefinition(id));
        EXPECT_NE(tile, nullptr) << id;
        // EXPECT_NE does not leave the function, so a null tile has to be turned away before it is
        // retained.
        if (!tile) return nullptr;
        tile->retain();
        tile->mpPairedPuzzle = under;
        mvTiles.push_back(tile);
        return tile;
    }
    static void Collect(std::vector<Puzzle*> tiles, bool seaFlag = false) {
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(std::move(tiles), true, seaFlag)));
    }
    EntityDefinition* Entity(int id) const { return mpConfig->GetEntityDefinition(id); }

    testsupport::EngineHarness mHarness;
    Config* mpConfig = nullptr;
    Profile* mpProfile = nullptr;
    ChallengeManager* mpHub = nullptr;
    VillageChallengeManager* mpManager = nullptr;
    VillageDefinition* mpVillage = nullptr;
    std::unique_ptr<testsupport::SentEvents> mpEvents;
    std::vector<Puzzle*> mvTiles;
};

// ---- objectives ----

TEST_F(VillageChallenges, TilesOfAChainCountPerKindWithTheSwampsUnderThemAndPiratesOnceEach) {
    ChallengeDefinition* any = Add(1, 1, 0, -1, 100);
    ChallengeDefinition* kind5 = Add(2, 1, 0, 5, 100);
    ChallengeDefinition* total = Add(3, 1, 2, 5, 100);
    ChallengeDefinition* pirates = Add(4, 1, 25, -1, 100);
    Bind();
    Puzzle* swamp = Tile(263);
    // Four tiles are collected and one lies beneath the first, so the row for any kind gets 4 + 1
    // = 5. The two rows for kind 5 get 2 each, and the type 25 row gets 1.
    Collect({Tile(5, swamp), Tile(5), Tile(3), Tile(251)});
    EXPECT_EQ(any->miCurrentCount, 5);  // the swamp under the first tile included
    EXPECT_EQ(kind5->miCurrentCount, 2);
    EXPECT_EQ(total->miCurrentCount, 2);
    EXPECT_EQ(pirates->miCurrentCount, 1);
    // The sea's flag: nothing counts.
    Collect({Tile(5)}, true);
    EXPECT_EQ(any->miCurrentCount, 5);
    // Switched off (event 34 with false): no progress; switched on again, progress.
    Send(kVRNEventActivateChallanges, new VRNEventData<bool>(false));
    Collect({Tile(5)});
    EXPECT_EQ(kind5->miCurrentCount, 2);
    // While switched off the manager reports no active challenges, but the rows keep their counts:
    // kind 5 goes on from 2 to 3 afterwards.
    EXPECT_EQ(mpManager->GetActiveChallengesCount(1), 0);
    Send(kVRNEventActivateChallanges, new VRNEventData<bool>(true));
    Collect({Tile(5)});
    EXPECT_EQ(kind5->miCurrentCount, 3);
}

TEST_F(VillageChallenges, EachTypeCountsWhatItsEventsName) {
    // One row for each type shares the manager, so an event that moved the wrong row would show up
    // in that row's count. Objectives are out of reach where a row should stay open, and close
    // where its finish is checked.
    ChallengeDefinition* level = Add(1, 1, 16, -1, 10);
    ChallengeDefinition* harvest = Add(2, 1, 7, 4, 50);
    ChallengeDefinition* sold = Add(3, 1, 8, 5, 100);
    ChallengeDefinition* given = Add(4, 1, 24, 5, 100);
    ChallengeDefinition* unlock = Add(5, 1, 4, -1, 77);
    ChallengeDefinition* royal = Add(6, 1, 21, -1, 100);
    ChallengeDefinition* farm = Add(7, 1, 17, 1, 100);
    ChallengeDefinition* painted = Add(8, 1, 15, -1, 100);
    ChallengeDefinition* influence = Add(9, 1, 19, -1, 1000000);
    ChallengeDefinition* booster = Add(10, 1, 22, -1, 100);
    ChallengeDefinition* trades = Add(11, 1, 23, -1, 100);
    ChallengeDefinition* tools = Add(12, 1, 9, 130, 100);
    // The level has to lie below 10 before Bind, because enabling a tier finishes a level row at
    // once when the player is there already.
    mpProfile->Level = 1;
    Bind();
    harvest->miCurrentCount = 45;

    // A level-up to 10 finishes type 16 at 10; one to 9 or 11 never does.
    for (int to : {9, 11}) Send(kVRNEventPlayerLeveledUp, new VRNEventData<int>(to));
    EXPECT_FALSE(level->mbFinished);
    Send(kVRNEventPlayerLeveledUp, new VRNEventData<int>(10));
    EXPECT_TRUE(level->mbFinished);
    // The count becomes the level reached; it is not raised by one.
    EXPECT_EQ(level->miCurrentCount, 10);
    EXPECT_EQ(level->miState, 3);
    // 7 units at 45 of 50: finished at 52; another harvest counts nothing and sends no second 155.
    Send(kVRNEventResourceHarvested, new ActionIntIntData(4, 7));
    EXPECT_EQ(harvest->miCurrentCount, 52);
    Send(kVRNEventResourceHarvested, new ActionIntIntData(4, 7));
    EXPECT_EQ(harvest->miCurrentCount, 52);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventChallengeCompleted, 1}, {kVRNEventChallengeCompleted, 2}}));

    // Type 24: 1 a sale, the given amount an offer bought in the bound village only.
    ResourceDefinition* five = mpConfig->GetResourceDefinition(5);
    ASSERT_NE(five, nullptr);
    // One sale moves two rows, the type 8 row and the type 24 row for the same resource, by 1
    // each.
    Send(kVRNEventResourceSold, new VRNEventData<ResourceDefinition*>(five));
    EXPECT_EQ(sold->miCurrentCount, 1);
    EXPECT_EQ(given->miCurrentCount, 1);
    // The offer gives 6 of resource 5, so the type 24 row goes from 1 to 7.
    TradeOfferDefinition offer(1, 1, 60, 1, BonusDesc{5, 6, 2}, BonusDesc{1, 30, 1});
    Send(kVRNEventBuyTradeOffer, new TradeOfferData(1, &offer));
    EXPECT_EQ(given->miCurrentCount, 7);
    // The same offer bought in village 2 leaves the type 24 row at 7. The type 23 row counts
    // purchases in either village and so reaches 2.
    Send(kVRNEventBuyTradeOffer, new TradeOfferData(2, &offer));
    EXPECT_EQ(given->miCurrentCount, 7);
    EXPECT_EQ(trades->miCurrentCount, 2);

    // Complete-if-equal on the tile unlocked; set to the influence balance.
    Send(kVRNEventPuzzleWasUnlocked, new VRNEventData<int>(76));
    // The row's objective count, 77, serves as the tile's id here. The event either matches it and
    // finishes the row or does nothing; 76 is not progress towards 77.
    EXPECT_FALSE(unlock->mbFinished);
    Send(kVRNEventPuzzleWasUnlocked, new VRNEventData<int>(77));
    EXPECT_TRUE(unlock->mbFinished);
    Send(kVRNEventInfluenceChanged, new VRNEventData<int>(1));
    // The payload of 1 is not what counts: the row takes over the profile's balance of currency 3.
    EXPECT_EQ(influence->miCurrentCount, mpProfile->GetCurrencyValue(3));
    Send(kVRNEventInfluenceChanged);  // without a payload
    // A board of ruleset kind 4 counts type 21, any other kind type 17 of its mode.
    Send(kVRNEventPuzzleBoardFinished, new ActionIntIntData(1, 4));
    Send(kVRNEventPuzzleBoardFinished, new ActionIntIntData(1, 0));
    Send(kVRNEventPuzzleBoardFinished, new ActionIntIntData(2, 0));
    // Of the three boards only the second counts here. The first is of kind 4, and the third has
    // mode 2 while the row asks for mode 1.
    EXPECT_EQ(farm->miCurrentCount, 1);
    // The expected count depends on the platform that runs the test, since this type needs a
    // supported social network.
    EXPECT_EQ(royal->miCurrentCount, SocialManager::IsAnySocialSupported() ? 1 : 0);
    Send(kVRNEventBuildingPainted);
    Send(kVRNEventToolsBoosterBought);
    EXPECT_EQ(painted->miCurrentCount, 1);
    EXPECT_EQ(booster->miCurrentCount, 1);
    // Tool used: an id naming no entity changes nothing.
    Send(kVRNEventToolUsed, new ActionIntIntData(130, 1));
    Send(kVRNEventToolUsed, new ActionIntIntData(987654, 1));
    Send(kVRNEventToolUsed);
    // Three events make one count: the unknown id and the missing payload add nothing.
    EXPECT_EQ(tools->miCurrentCount, 1);
}

// A hire of entity 2012 goes to one type only. A type 20 row on either list takes it, even when
// that row is finished and counts no further. The type 14 row for 2012 gets it only when no type
// 20 row is listed.
TEST_F(VillageChallenges, ThePortalWorkerCountsForType20WheneverOneIsListedElseForType14) {
    struct Case {
        const char* name;
        ChallengeMode portalMode;  // the type-20 row's list; -1 none
        bool portalFinished;
        int portal, worker;  // counts after one hire
    };
    for (const Case& c : std::vector<Case>{{"generic type 20", 0, false, 1, 0},
                                           {"story type 20", 1, false, 1, 0},
                                           {"finished type 20", 1, true, 0, 0},
                                           {"no type 20", -1, false, 0, 1}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a new world. The framework has already called SetUp and will call
        // TearDown at the end, so inside the loop the closing comes first.
        TearDown();
        SetUp();
        ChallengeDefinition* type20 = c.portalMode >= 0 ? Add(1, c.portalMode, 20, -1, 5) : nullptr;
        ChallengeDefinition* type14 = Add(2, 1, 14, 2012, 5);
        Bind();
        // Finished by a direct call after Bind, because the case needs a row that is listed and
        // finished while its count is still 0.
        if (type20 && c.portalFinished) mpManager->SetChallengeFinished(type20);
        EntityDefinition* portal = Entity(2012);
        ASSERT_NE(portal, nullptr);
        Send(kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(portal));
        if (type20) {
            EXPECT_EQ(type20->miCurrentCount, c.portal);
        }
        EXPECT_EQ(type14->miCurrentCount, c.worker);
    }
}

// A hire-a-worker row for an ordinary kind is done once the village employs as many as it allows:
// at the limit on the state check, one below it not until one more is hired.
TEST_F(VillageChallenges, AHireRowOfEachOrdinaryWorkerKindIsDoneAtTheVillagesLimit) {
    for (int worker : {96, 2116, 2121, 2261})
        for (int below : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "worker " << worker << ", " << below << " below the limit");
            TearDown();
            SetUp();
            ASSERT_NE(Entity(worker), nullptr);
            mpVillage->SetEntityAvailabilityCount(worker, 2);
            // The limit is 2. In the first case the profile has 2 workers and Bind alone finishes
            // the row; in the second it has 1 and the row stays open.
            mpProfile->Workers[worker] = 2 - below;
            // The objective of 5 is well above the limit of 2, so the finish in the first case can
            // come only from the limit.
            ChallengeDefinition* hire = Add(1, 1, 14, worker, 5);
            Bind();
            EXPECT_EQ(hire->mbFinished, below == 0) << "the state check";
            if (below == 0) continue;
            // The number employed is set before the event goes out, so whatever looks at it during
            // the event finds 2, the limit.
            mpProfile->Workers[worker] = 2;
            Send(kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(Entity(worker)));
            EXPECT_EQ(hire->miCurrentCount, 1) << "a hire counts towards the row's own objective";
        }
}

TEST_F(VillageChallenges, GenericRowsAreFinishedBeforeStoryRows) {
    // The story row has the lower id and is added first. The event order 2, 1 therefore comes from
    // the generic list being handled first, not from ids or the order of adding.
    ChallengeDefinition* story = Add(1, 1, 15, -1, 1);
    ChallengeDefinition* generic = Add(2, 0, 15, -1, 1);
    Bind();
    ASSERT_EQ(Generic(), std::vector<int>{2});
    Send(kVRNEventBuildingPainted);
    EXPECT_TRUE(story->mbFinished && generic->mbFinished);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventChallengeCompleted, 2}, {kVRNEventChallengeCompleted, 1}}));
    EXPECT_TRUE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeChallenges, kAlmanacFlagToCollect));
}

TEST_F(VillageChallenges, TheStateCheckFinishesALevelRowWhenThePlayerIsThereAlready) {
    ChallengeDefinition* level = Add(1, 1, 16, -1, 10);
    // Set before Bind, so no level-up event is involved. The check made as the tier is enabled
    // finishes the row and takes the player's level, 12, as its count, above the objective of 10.
    mpProfile->Level = 12;
    Bind();
    EXPECT_EQ(level->miState, 3);
    EXPECT_EQ(level->miCurrentCount, 12);
}

// ---- resets ----

TEST_F(VillageChallenges, MovesAndYearsResetTheirTypesAndTheYearFinishesTypes10And11AtZero) {
    // An empty clearedBy means that the type keeps its count through both resets.
    struct Row {
        ChallengeType type;
        std::vector<VRNEventType> clearedBy;
    };
    const std::vector<Row> rows = {{1, {kVRNEventResetOneMoveChallenges}},
                                   {6, {kVRNEventResetOneMoveChallenges}},
                                   {0, {kVRNEventResetOneYearChallenges}},
                                   {5, {kVRNEventResetOneYearChallenges}},
                                   {10, {kVRNEventResetOneYearChallenges}},
                                   {11, {kVRNEventResetOneYearChallenges}},
                                   {2, {}},
                                   {7, {}}};
    std::vector<ChallengeDefinition*> challenges;
    // Row i gets id i + 1, and the objective of 100 keeps the count of 3 used below from finishing
    // anything.
    for (size_t i = 0; i < rows.size(); ++i)
        challenges.push_back(Add(static_cast<int>(i) + 1, 1, rows[i].type, -1, 100));
    Bind();
    for (VRNEventType reset : {kVRNEventResetOneMoveChallenges, kVRNEventResetOneYearChallenges}) {
        // The counts go back to 3 before each event, so each reset is judged by itself.
        for (ChallengeDefinition* challenge : challenges) challenge->miCurrentCount = 3;
        Send(reset);
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "type " << rows[i].type << " event " << reset);
            const bool cleared =
                std::find(rows[i].clearedBy.begin(), rows[i].clearedBy.end(), reset) != rows[i].clearedBy.end();
            EXPECT_EQ(challenges[i]->miCurrentCount, cleared ? 0 : 3);
        }
    }
    // 205: types 10 and 11 at 0 finish, without 155; one with a count does not.
    challenges[4]->miCurrentCount = 0;
    // In the table above index 4 is type 10 and index 5 is type 11. The first stands at 0 and the
    // second at 2 when the year is validated.
    challenges[5]->miCurrentCount = 2;
    mpEvents->Take();
    Send(kVRNEventValidateEndYearChallenges);
    EXPECT_TRUE(challenges[4]->mbFinished);
    EXPECT_EQ(challenges[4]->miState, 3);
    EXPECT_FALSE(challenges[5]->mbFinished);
    EXPECT_TRUE(mpEvents->Take().empty());
}

// ---- tiers, draws and topping up ----

TEST_F(VillageChallenges, DisablingATierEmptiesBothListsAndEnablingItAgainQueuesItsImportantRowsOnly) {
    // Both rows are in tier 5, but only the generic one is important. That difference decides what
    // happens when the tier comes back.
    ChallengeDefinition* story = Add(1, 1, 15, -1, 9, 5);
    ChallengeDefinition* generic = Add(2, 0, 15, -1, 9, 5, 0, true);
    Bind({5});
    ASSERT_EQ(Story(), std::vector<int>{1});
    ASSERT_EQ(Generic(), std::vector<int>{2});
    story->miCurrentCount = 4;
    generic->miCurrentCount = 4;
    Tier(5, false);
    EXPECT_TRUE(Story().empty());
    EXPECT_TRUE(Generic().empty());
    // Progress goes with the tier: the generic row drops from 4 to 0, and the story row returns to
    // state 0, which it had before it was activated.
    EXPECT_EQ(story->miState, 0);
    EXPECT_EQ(generic->miCurrentCount, 0);
    EXPECT_EQ(mpManager->GetTiers().count(5), 0u);
    Tier(5, true);
    EXPECT_TRUE(Story().empty());
    EXPECT_TRUE(Pool().empty());
    // The important row returns neither to the list nor to the pool. It waits once in the
    // profile's queue, where a draw looks before it turns to the pool.
    const auto& queue = mpProfile->QueuedImportantChallengesIDs;
    EXPECT_EQ(std::count(queue.begin(), queue.end(), 2), 1);
}

TEST_F(VillageChallenges, ARoyalQuestStoryRowWaitsForASocialNetwork) {
    Add(1, 1, 21, -1, 1);
    Add(2, 1, 15, -1, 1);
    Bind();
    // Both rows belong to the enabled tier. Row 2 shows that the tier was taken up, so row 1 is
    // missing because of its type.
    EXPECT_EQ(Story(), std::vector<int>{2});
}

TEST_F(VillageChallenges, TheDrawTakesTheLeadingRunOfEqualPriorityAndMissesItsLastEntry) {
    // Ten pool rows: five of priority 0, then five of priority 2.
    for (int id = 1; id <= 10; ++id) Add(id, 0, 15, -1, 9, 1);
    // With no slots to fill Bind draws nothing, and all ten rows stay in the pool.
    mpConfig->miGenericChallengesCount = 0;
    Bind();
    ASSERT_EQ(Pool().size(), 10u);
    for (int id = 6; id <= 10; ++id) mpManager->GetChallenge(id)->miPriority = 2;
    std::vector<int> drawnCount(11, 0);
    srand48(12345);
    // A draw returns a row but leaves it in the pool; otherwise ten rows could not serve 4000
    // draws.
    for (int i = 0; i < 4000; ++i) ++drawnCount[static_cast<size_t>(mpManager->DrawNewGenericChallenge()->miID)];
    // The leading run has five rows, and the index is a random fraction times 4, cut to a whole
    // number. These draws therefore give 0 to 3, which are rows 1 to 4. Rows 6 to 10 are not
    // reached while rows of priority 0 stand ahead of them.
    for (int id = 1; id <= 4; ++id) EXPECT_GT(drawnCount[static_cast<size_t>(id)], 0) << id;
    for (int id = 5; id <= 10; ++id) EXPECT_EQ(drawnCount[static_cast<size_t>(id)], 0) << id;
    // The index as the draw computes it, from the same generator.
    srand48(99);
    const long r = lrand48();
    // The small factor is 1 / 2^31 and turns lrand48's range into a fraction; the 4 is the run of
    // five less one. Seeding with 99 again lets the draw take the same random number.
    const int expected = static_cast<int>(static_cast<float>(r) * 4.6566128730773926e-10f * 4.f);
    srand48(99);
    // The index counts from 0 and the ids from 1, hence the + 1.
    EXPECT_EQ(mpManager->DrawNewGenericChallenge()->miID, expected + 1);
}

TEST_F(VillageChallenges, AQueuedImportantRowComesFirstButNeverFromAnEmptyPoolOrTwice) {
    Add(1, 0, 15, -1, 9, 1);
    Add(2, 0, 15, -1, 9, 7);  // another tier, not in the pool
    Add(3, 1, 15, -1, 9, 7);  // a story row of that tier
    mpConfig->miGenericChallengesCount = 0;
    Bind();
    ASSERT_EQ(Pool(), std::vector<int>{1});
    EXPECT_EQ(mpManager->DrawNewGenericChallenge()->miID, 1);  // a pool of one
    mpProfile->AddImportantChallengeToQueue(2);
    // Tier 7 is not enabled, so row 2 is in no list and not in the pool; the queue alone makes it
    // drawable.
    EXPECT_EQ(mpManager->DrawNewGenericChallenge()->miID, 2);
    // An important row already active (or claimed, or skip-listed), or a story row, is dropped and
    // the draw goes on.
    mpProfile->AddImportantChallengeToQueue(3);
    mpProfile->AddImportantChallengeToQueue(1);
    // Row 1 is now active and in the pool at once. Its queue entry is dropped because it is
    // active, but the draw from the pool does not ask about that and returns it.
    mpManager->GetActiveChallenges(0, -1)->push_back(mpManager->GetChallenge(1));
    EXPECT_EQ(mpManager->DrawNewGenericChallenge()->miID, 1);  // from the pool, not the queue
    EXPECT_TRUE(mpProfile->QueuedImportantChallengesIDs.empty());
    mpManager->GetActiveChallenges(0, -1)->clear();
    // No row is active at this point, so this empties the pool.
    mpManager->DisableChallengesExceptActiveOnes();
    mpProfile->AddImportantChallengeToQueue(2);
    // An empty pool ends the draw with null even though row 2 is waiting in the queue.
    EXPECT_EQ(mpManager->DrawNewGenericChallenge(), nullptr);
}

TEST_F(VillageChallenges, ToppingUpFillsTheBaseCountPlusTheExtraSlotsSortedByDisplayPriority) {
    // Display priorities fall from 9 for row 1 to 4 for row 6, so they run against the order of
    // adding.
    for (int id = 1; id <= 6; ++id) Add(id, 0, 15, -1, 9, 1, 10 - id);
    // The sizes below are worked out from a base of 3, so another value in the sample data should
    // stop the test here.
    ASSERT_EQ(mpConfig->miGenericChallengesCount, 3);
    Bind();
    EXPECT_EQ(Generic().size(), 3u);
    EXPECT_EQ(Pool().size(), 3u);
    const auto& generic = *mpManager->GetActiveChallenges(0, -1);
    EXPECT_TRUE(std::is_sorted(generic.begin(), generic.end(), VillageChallengeManager::compareDisplayPrioritySort));
    mpProfile->ExtraGenericChallengeSlots = 1;
    Send(kVRNEventValidateGenericChallenges, new VRNEventData<bool>(true));
    // Three base slots and one extra make four, and the topping up sends one refresh, not one
    // event for each row.
    EXPECT_EQ(Generic().size(), 4u);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventRefreshGenericChallenges, -1}}));
    mpProfile->ExtraGenericChallengeSlots = 5;
    // The event tops the list up without a payload too. Now 3 + 5 = 8 slots are open, but only six
    // rows exist.
    Send(kVRNEventValidateGenericChallenges);
    EXPECT_EQ(Generic().size(), 6u);  // the pool ran out
    EXPECT_TRUE(Pool().empty());
}

TEST_F(VillageChallenges, AnEnabledStoryRowAnnouncesItselfAsNewOrAsAlreadyDone) {
    // At level 5 row 2 is done the moment it is enabled, so it is announced as completed and not
    // as new. Row 3 is on the skip list and never reaches the story list.
    Add(1, 1, 15, -1, 1, 4);
    Add(2, 1, 16, -1, 3, 4);  // the player is past level 3 already
    Add(3, 1, 15, -1, 1, 4);
    mpProfile->Level = 5;
    mpProfile->AddOneTimeChallengeToBeSkipped(3);
    // Bind enables tier 1, where this test has no rows. The announcements of tier 4 thus come
    // after Bind has emptied the record.
    Bind();
    Tier(4, true);
    EXPECT_EQ(Story(), (std::vector<int>{1, 2}));
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventNewChallenge, 1}, {kVRNEventChallengeCompleted, 2}}));
    EXPECT_TRUE(mpProfile->IsObjectNewlyUnlocked(kAlmanacModeChallenges, 1, 1));
    // Enabling the tier again leaves the rows on the list alone.
    Tier(4, true);
    EXPECT_TRUE(mpEvents->Take().empty());
    EXPECT_EQ(mpManager->GetChallenge(1)->miState, 1);
}

TEST_F(VillageChallenges, RevalidationDropsSkipListedRowsAndAnUnlockedTileDropsItsUnlockRow) {
    // For type 4 the tile's id stands in the objective count, so these rows wait for tiles 12 and
    // 13.
    Add(1, 1, 4, -1, 12);
    Add(2, 0, 4, -1, 13);
    Add(3, 0, 15, -1, 9);
    // One slot for two generic rows leaves open which of them is active. The checks below hold
    // either way.
    mpConfig->miGenericChallengesCount = 1;
    Bind();
    ASSERT_EQ(Story(), std::vector<int>{1});
    ASSERT_EQ(Generic().size(), 1u);
    // Tile 13's unlock challenge is recorded as done: its row leaves the pool or the list.
    mpProfile->AddCompletedUnlockPuzzleChallenge(13);
    Send(kVRNEventDisableUnlockPuzzleChallenge, new VRNEventData<int>(13));
    // If row 2 was active, row 3 has moved up from the pool; if row 2 was in the pool, row 3 was
    // active already. Both ways end with row 3 listed and the pool empty.
    EXPECT_EQ(Generic(), std::vector<int>{3});
    EXPECT_TRUE(Pool().empty());
    mpProfile->AddOneTimeChallengeToBeSkipped(1);
    mpProfile->AddOneTimeChallengeToBeSkipped(3);
    // Rows that got onto the skip list while active are taken off when the lists are validated,
    // which is asked for here.
    mpHub->ValidateChallenges(0, -1);
    EXPECT_TRUE(Story().empty());
    EXPECT_TRUE(Generic().empty());
}

TEST_F(VillageChallenges, ClaimingATileUnlockRowSkipListsIt) {
    ChallengeDefinition* unlock = Add(1, 1, 4, -1, 12);
    Bind();
    Send(kVRNEventPuzzleWasUnlocked, new VRNEventData<int>(12));
    ASSERT_TRUE(unlock->mbFinished);
    mpHub->CollectChallenge(unlock);
    // The skip list belongs to the profile, not to the village, so the claim holds beyond this
    // village's own lists.
    EXPECT_TRUE(mpProfile->ShouldChallengeBeSkipped(1));
    EXPECT_TRUE(mpManager->IsChallengeCompleted(unlock));
}

// A claimed tile-unlock or research row is the player's for good: neither its own tier enabled
// again, nor another village offering it, nor a new run with both documents read back brings it
// back as a row (and a second reward).
TEST_F(VillageChallenges, AClaimedOneTimeRowNeverComesBackInAnyVillageOrAfterAReload) {
    struct Case {
        const char* name;
        ChallengeMode mode;
        ChallengeType type;
    };
    for (const Case& c : std::vector<Case>{{"story tile unlock", 1, 4},
                                           {"generic tile unlock", 0, 4},
                                           {"story research", 1, 18},
                                           {"generic research", 0, 18}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A lambda, because the same rows are added again after the hub is made anew. Type 4 takes
        // its tile from the objective count (12, with id -1), while type 18 takes its kind from
        // the id (22, with a count of 1). Both rows are offered in villages 1 and 2.
        const auto addRows = [&] {
            ChallengeDefinition* row = Add(1, c.mode, c.type, c.type == 4 ? -1 : 22, c.type == 4 ? 12 : 1);
            row->SetVillages("1;2");
            Add(2, 0, 15, -1, 9)->SetVillages("1;2");
            return row;
        };
        ChallengeDefinition* row = addRows();
        Bind();
        const std::vector<int> listed = c.mode == 1 ? Story() : Generic();
        ASSERT_NE(std::find(listed.begin(), listed.end(), 1), listed.end());
        if (c.type == 4)
            Send(kVRNEventPuzzleWasUnlocked, new VRNEventData<int>(12));
        else
            Send(kVRNEventResearchComplete, new VRNEventData<int>(22));
        ASSERT_EQ(row->miState, 3);
        mpHub->CollectChallenge(row);
        ASSERT_EQ(row->miState, 4);
        // The pool is searched along with the two lists, since a row waiting there could still be
        // drawn later.
        const auto offered = [this] {
            std::vector<int> all = Story();
            for (const std::vector<int>& more : {Generic(), Pool()}) all.insert(all.end(), more.begin(), more.end());
            return std::find(all.begin(), all.end(), 1) != all.end();
        };
        Tier(1, true);
        mpHub->ValidateChallenges(0, -1);
        EXPECT_FALSE(offered()) << "its tier enabled again";
        rapidjson::Document saved(rapidjson::kObjectType);
        ASSERT_EQ(mpHub->SaveVillageChallenges(saved, saved), 0);
        // The skip list is the profile's, so the village document alone would not carry the claim
        // into the new run below.
        ASSERT_EQ(mpProfile->SaveProfile(), 0);
        mpHub->ChangeVillage(mpConfig->GetVillageDefinition(2));
        rapidjson::Document empty(rapidjson::kObjectType);
        // An empty document says nothing about row 1, so in village 2 only the profile can keep it
        // out.
        ASSERT_EQ(mpManager->Load(empty), 0);
        Tier(1, true);
        EXPECT_FALSE(offered()) << "another village";

        // A new run: the profile and the hub made anew, the rows read from the data again.
        mpEvents.reset();
        // The hub and the profile are destroyed and made again while the config stays. All three
        // pointers have to be fetched anew, as the old ones refer to destroyed objects.
        ChallengeManager::Cleanup();
        Profile::Cleanup();
        Profile::Create();
        mpProfile = Profile::GetInstance();
        mpHub = ChallengeManager::Create();
        mpManager = mpHub->GetVillageChallengeManager();
        mpEvents = std::make_unique<testsupport::SentEvents>(std::vector<VRNEventType>{kVRNEventNewChallenge});
        addRows();
        EXPECT_TRUE(mpProfile->ShouldChallengeBeSkipped(1)) << "the profile read back";
        mpHub->ChangeVillage(mpConfig->GetVillageDefinition(2));
        ASSERT_EQ(mpManager->Load(empty), 0);
        sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
        Tier(1, true);
        mpHub->ValidateChallenges(0, -1);
        EXPECT_FALSE(offered()) << "another village after a reload";
        mpHub->ChangeVillage(mpVillage);
        // Village 1 gets back the document saved after the claim, which lists row 1 as completed;
        // the tier is then enabled as in a normal entry.
        ASSERT_EQ(mpHub->LoadVillageChallenges(saved), 0);
        Tier(1, true);
        mpHub->ValidateChallenges(0, -1);
        EXPECT_FALSE(offered()) << "its own village after a reload";
        for (const auto& [type, id] : mpEvents->Take()) EXPECT_NE(id, 1) << "announced as new";
    }
}

TEST_F(VillageChallenges, AVillageDoneOrPastItIsNeverBoundAndADoneOneTakesNoNewPoolRows) {
    Add(1, 0, 15, -1, 9);
    VillageDefinition* finished = mpConfig->GetVillageDefinition(2);
    // In state 3 the village is not bound at all and GetVillage stays null. In state 2, used
    // below, it is bound and loads, but enabling a tier adds no generic rows.
    finished->SetVillageState(3);
    mpHub->ChangeVillage(finished);
    EXPECT_EQ(mpManager->GetVillage(), nullptr);
    mpVillage->SetVillageState(2);
    Bind();
    EXPECT_TRUE(Pool().empty());
    EXPECT_TRUE(Generic().empty());
}

// ---- claims ----

TEST_F(VillageChallenges, AClaimSetsState4SendsTheClaimAndPutsAReplacementInItsPlace) {
    // Each objective is 1, so one painting finishes every active row. Three of the four generic
    // rows are active and one waits in the pool.
    for (int id = 1; id <= 4; ++id) Add(id, 0, 15, -1, 1, 1, id);
    ChallengeDefinition* story = Add(9, 1, 15, -1, 1);
    Bind();
    ASSERT_EQ(Generic().size(), 3u);
    Send(kVRNEventBuildingPainted);
    mpEvents->Take();
    // The middle row is claimed, so a replacement put at either end of the list would be noticed.
    ChallengeDefinition* claimed = (*mpManager->GetActiveChallenges(0, -1))[1];
    // The pool has a single row, so the draw has no choice and the replacement is known
    // beforehand.
    const int replacement = Pool().front();
    mpHub->CollectChallenge(claimed);
    EXPECT_EQ(claimed->miState, 4);
    EXPECT_EQ(Generic()[1], replacement);
    EXPECT_EQ(mpEvents->Take(),
              (Sent{{kVRNEventVillageChallengeClaimed, claimed->miID}, {kVRNEventNewChallenge, replacement}}));
    EXPECT_EQ(mpManager->GetCompletedChallenges(), std::vector<ChallengeDefinition*>{claimed});
    // The pool is empty now: the next claim shortens the list, and topping up cannot refill it.
    ChallengeDefinition* next = (*mpManager->GetActiveChallenges(0, -1))[0];
    mpHub->CollectChallenge(next);
    EXPECT_EQ(Generic().size(), 2u);
    Send(kVRNEventValidateGenericChallenges);
    EXPECT_EQ(Generic().size(), 2u);
    // The story row: off the list, remaining count down by one.
    EXPECT_EQ(mpManager->GetRemainingStoryChallengesCount(), 1);
    mpHub->CollectChallenge(story);
    EXPECT_TRUE(Story().empty());
    EXPECT_EQ(mpManager->GetRemainingStoryChallengesCount(), 0);
    // Mark 2 stays while a finished row remains; the last claim clears it.
    EXPECT_TRUE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeChallenges, kAlmanacFlagToCollect));
    // The loop runs over a copy because claims change the list itself.
    for (ChallengeDefinition* rest : std::vector<ChallengeDefinition*>(*mpManager->GetActiveChallenges(0, -1)))
        mpHub->CollectChallenge(rest);
    EXPECT_FALSE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeChallenges, kAlmanacFlagToCollect));
}

TEST_F(VillageChallenges, ARewardButtonPressedTwicePaysOnceAndClaimsOnce) {
    ChallengeDefinition* story = Add(1, 1, 15, -1, 1);
    // This row stays open at 1 of 5, so exactly one story row should remain after the claim. A
    // claim made twice would bring that number to 0.
    Add(2, 1, 15, -1, 5);
    Bind();
    Send(kVRNEventBuildingPainted);
    ASSERT_EQ(story->miState, 3);
    mpEvents->Take();
    mHarness.runScene(engine::Scene::create());
    const int coins = mpProfile->GetCurrencyValue(1);
    // The claim is made through the button's callback, while the payment is seen in the profile's
    // balance, so the test can check both for a single effect.
    SRRewardButton* button = SRRewardButton::create(
        kButtonBGColor2, story, [this, story](engine::Ref*) { mpHub->CollectChallenge(story); }, "", 0.f, 1.f, false);
    engine::Director::getInstance()->getRunningScene()->addChild(engine::Menu::create(button, nullptr));
    mHarness.step();
    // Both presses fall in the same frame, before the second of running time that lets the
    // collection play out.
    button->CollectReward();
    button->CollectReward();
    mHarness.runFor(1.f);
    EXPECT_EQ(mpProfile->GetCurrencyValue(1), coins + 50);
    EXPECT_EQ(mpManager->GetCompletedChallenges().size(), 1u);
    EXPECT_EQ(mpManager->GetRemainingStoryChallengesCount(), 1);
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventVillageChallengeClaimed, 1}}));
    // A second notice claiming it changes nothing either.
    mpHub->CollectChallenge(story);
    EXPECT_EQ(mpManager->GetRemainingStoryChallengesCount(), 1);
    EXPECT_TRUE(mpEvents->Take().empty());
}

// ---- reroll ----

TEST_F(VillageChallenges, ARerollDrawsThePoolFirstThenAnOldRowAndSavesInOneWrite) {
    // Five rows for three slots leave two in the pool.
    for (int id = 1; id <= 5; ++id) Add(id, 0, 15, -1, 9, 1, id);
    Bind();
    const std::vector<int> before = Generic();
    const std::vector<int> pool = Pool();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(pool.size(), 2u);
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    // Discards the writes made so far, so the next Take counts those of the reroll alone.
    writes.Take();
    Send(kVRNEventRerollAllGenericChallenges);
    // One write covers the whole reroll, although every slot is drawn again.
    EXPECT_EQ(writes.Take(), 1);
    const std::vector<int> after = Generic();
    ASSERT_EQ(after.size(), 3u);
    // Both pool rows must be used before an old one returns: 2 from the pool and 1 of the former
    // three fill the slots.
    for (int id : pool) EXPECT_NE(std::find(after.begin(), after.end(), id), after.end()) << id;
    int oldDrawn = 0;
    for (int id : after)
        if (std::find(before.begin(), before.end(), id) != before.end()) {
            ++oldDrawn;
            // Rows of the former list get priority 2. Since a draw keeps to the leading run of
            // equal priority, they come up only after rows that have not been shown yet.
            EXPECT_EQ(mpManager->GetChallenge(id)->miPriority, 2);
        }
    EXPECT_EQ(oldDrawn, 1);
    for (int id : Pool()) EXPECT_EQ(mpManager->GetChallenge(id)->miPriority, 2) << id;
    // Only the last event is compared: the refresh has to come after everything else, when the new
    // list is complete.
    EXPECT_EQ(mpEvents->Take().back(), (std::pair<VRNEventType, int>{kVRNEventRefreshGenericChallenges, -1}));
    // The stored village holds the new list.
    EXPECT_NE(
        CloudSaveManager::GetInstance()->readSave(VillageDefinition::GetDocumentName(1)).find("GenericChallenges"),
        std::string::npos);
}

// ---- autocollect ----

TEST_F(VillageChallenges, AutocollectAsksForEveryFinishedRowGenericFirst) {
    Add(1, 1, 15, -1, 1);
    Add(2, 0, 15, -1, 1);
    // One painting brings this row to 1 of 5, so it must not be asked for.
    Add(3, 1, 15, -1, 5);
    Bind();
    Send(kVRNEventBuildingPainted);
    mpEvents->Take();
    Send(kVRNEventAutocollectAllVillageChallenges);
    // The event only asks for each finished row to be collected. Row 2 is generic and comes before
    // row 1, although it was added later.
    EXPECT_EQ(mpEvents->Take(), (Sent{{kVRNEventAutocollectChallenge, 2}, {kVRNEventAutocollectChallenge, 1}}));
}

// ---- the document ----

std::string Write(const rapidjson::Value& value) {
    // The text shows the order of members and entries as well as the values, so two documents
    // match only when both agree.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

TEST_F(VillageChallenges, TheFourArraysComeBackAsTheyWereSaved) {
    ChallengeDefinition* story = Add(1, 1, 15, -1, 5);
    Add(2, 1, 15, -1, 5);
    for (int id = 3; id <= 7; ++id) Add(id, 0, 15, -1, 5, 1, id);
    Bind();
    story->miCurrentCount = 2;
    (*mpManager->GetActiveChallenges(0, -1))[0]->miCurrentCount = 3;
    // Setting the count by hand does not finish the row, even at the objective. The painting on
    // the next line does.
    mpManager->GetChallenge(2)->miCurrentCount = 5;
    Send(kVRNEventBuildingPainted);  // 2 finishes
    mpHub->CollectChallenge(mpManager->GetChallenge(2));
    rapidjson::Document saved(rapidjson::kObjectType);
    ASSERT_EQ(mpHub->SaveVillageChallenges(saved, saved), 0);
    const std::string first = Write(saved);
    std::vector<std::string> keys;
    for (auto it = saved.MemberBegin(); it != saved.MemberEnd(); ++it) keys.emplace_back(it->name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"StoryChallenges", "GenericChallenges", "EnabledGenericChallenges",
                                              "CompletedChallenges"}));

    // Another village and back: the binding starts empty, and the document brings everything back.
    mpHub->ChangeVillage(mpConfig->GetVillageDefinition(2));
    mpHub->ChangeVillage(mpVillage);
    EXPECT_TRUE(Story().empty());
    mpManager->GetChallenge(2)->miState = 0;  // as a new run has it
    mpEvents->Take();
    ASSERT_EQ(mpHub->LoadVillageChallenges(saved), 0);
    // Loading restores rows without announcing them as new or completed.
    EXPECT_TRUE(mpEvents->Take().empty());
    // The pool is not stored: the village's replayed actions enable the tier again.
    Tier(1, true);
    rapidjson::Document again(rapidjson::kObjectType);
    mpHub->SaveVillageChallenges(again, again);
    EXPECT_EQ(Write(again), first);
    EXPECT_EQ(story->miCurrentCount, 3);  // 2 and the painting
    EXPECT_EQ(mpManager->GetRemainingStoryChallengesCount(), 1);
    EXPECT_EQ(mpManager->GetCompletedChallenges().size(), 1u);
    EXPECT_EQ(mpManager->GetChallenge(2)->miState, 4);

    // Load twice for one binding reads once; unbound: 3.
    rapidjson::Document other(rapidjson::kObjectType);
    EXPECT_EQ(mpManager->Load(other), 0);
    // Had the empty document been read, row 1 would be gone from the list.
    EXPECT_EQ(Story(), std::vector<int>{1});
    mpHub->ChangeVillage(nullptr);
    EXPECT_EQ(mpManager->Load(other), 3);
}

TEST_F(VillageChallenges, ACountAtItsObjectiveLoadsFinishedWithoutAnEventAndMark2WaitsForRevalidation) {
    Add(1, 1, 15, -1, 5);
    // Bind is not used here: it would load an empty document first, and the one below would then
    // not be read for this binding.
    mpHub->ChangeVillage(mpVillage);
    rapidjson::Document document;
    document.Parse(R"({"StoryChallenges": [{"ID": 1, "CurrentCount": 5, "Enabled": true}]})");
    ASSERT_EQ(mpManager->Load(document), 0);
    EXPECT_TRUE(mpManager->GetChallenge(1)->mbFinished);
    EXPECT_EQ(mpManager->GetChallenge(1)->miState, 3);
    EXPECT_TRUE(mpEvents->Take().empty());
    EXPECT_FALSE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeChallenges, kAlmanacFlagToCollect));
    // Loading sets the row's state but leaves the almanac's collect mark alone. Validation goes
    // over the rows and sets it.
    mpHub->ValidateChallenges(0, -1);
    EXPECT_TRUE(mpProfile->IsAlmanacTabSetAs(kAlmanacModeChallenges, kAlmanacFlagToCollect));
}

TEST_F(VillageChallenges, ADamagedDocumentLoadsWhatIsValidAndLogsTheRest) {
    Add(1, 1, 15, -1, 5);
    Add(2, 1, 15, -1, 5);
    Add(3, 0, 15, -1, 5);
    Add(4, 0, 15, -1, 5);
    // With no slots to fill, the generic list holds just what the document gives it.
    mpConfig->miGenericChallengesCount = 0;
    mpHub->ChangeVillage(mpVillage);
    testsupport::LogCapture log;
    rapidjson::Document document;
    // Among the story entries the text ID, the unknown 999 and the generic rows 3 and 4 fall out.
    // Among the generic ones row 3 lacks a priority and row 1 is a story row. The completed list
    // names nothing valid, and the last key holds a text where a list belongs.
    document.Parse(R"({
        "StoryChallenges": [{"ID": "1", "CurrentCount": 1}, {"ID": 999, "CurrentCount": 1},
                            {"ID": 3, "CurrentCount": 1}, {"ID": 2, "CurrentCount": 2},
                            {"ID": 2, "CurrentCount": 3}, {"ID": 4, "CurrentCount": -4}],
        "GenericChallenges": [{"ID": 3, "CurrentCount": 1, "State": 1}, {"ID": 4, "CurrentCount": 1, "State": 1,
                              "Priority": 0}, {"ID": 1, "CurrentCount": 1, "State": 1, "Priority": 0}],
        "CompletedChallenges": [{"ID": 999}, 7],
        "EnabledGenericChallenges": "none"})");
    ASSERT_EQ(mpManager->Load(document), 0);
    EXPECT_EQ(Story(), std::vector<int>{2});  // once, with the last count
    // The later entry's count wins here, unlike in the endless document, where a repeated
    // challenge keeps its first entry.
    EXPECT_EQ(mpManager->GetChallenge(2)->miCurrentCount, 3);
    EXPECT_EQ(Generic(), std::vector<int>{4});
    EXPECT_TRUE(mpManager->GetCompletedChallenges().empty());
    EXPECT_GE(static_cast<int>(log.count("skipped")), 7);
}

}  // namespace

namespace {

// The sample world's rows, with the village document in the save store: what a player's village 1
// holds after its signpost is built, saved and loaded again in a new run.
class SampleVillageChallenges : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static and outlives the test, so TearDown sets it back for the tests that
        // follow in the same process.
        Loading::sbSaveInitialized = true;
        // The store is emptied here and in TearDown but not by Stop or Start, so a document saved
        // during the test survives the restart in its middle.
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Start();
    }
    void TearDown() override {
        Stop();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Loading::sbSaveInitialized = false;
    }
    // The bus comes first and the hub second, so that the hub exists when the configs load and the
    // sample's rows can reach it.
    void Start() {
        VRNEventManager::Create();
        mpHub = ChallengeManager::Create();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        Profile::Create();
        srand48(3);
    }
    // Destroys everything that Start made, with the bus last, as the others were made while it
    // existed. The save store is left as it is.
    void Stop() {
        ChallengeManager::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    // The list must exist, so the village has to be loaded before this is called.
    std::vector<int> Ids(ChallengeMode mode) const {
        std::vector<int> ids;
        for (const ChallengeDefinition* challenge : *mpHub->GetActiveChallenges(mode, -1))
            ids.push_back(challenge->miID);
        return ids;
    }

    testsupport::EngineHarness mHarness;
    ChallengeManager* mpHub = nullptr;
    Config* mpConfig = nullptr;
};

TEST_F(SampleVillageChallenges, TheSignpostEnablesTiersOneAndTwoAndALoadBringsTheListsBack) {
    VillageDefinition* village = mpConfig->GetVillageDefinition(1);
    village->Load();  // no document: bound, active
    // The signpost's actions, as building it runs them.
    const EntityDefinition* signpost = mpConfig->GetEntityDefinition(121);
    ASSERT_NE(signpost, nullptr);
    // Nothing is really built here, so the entity's actions are run on the village one by one,
    // which enables the tiers.
    for (const ActionDesc& action : signpost->mvActions)
        village->OnRunAction(action.miType, action.mfParam1, action.mfParam2);
    // Entering the building in the history lets the second run enable the same tiers on loading,
    // without the loop above.
    village->mvBuildingsHistory = {121};
    EXPECT_EQ(Ids(1), std::vector<int>{3});
    const std::vector<int> generic = Ids(0);
    ASSERT_EQ(generic.size(), 3u);
    EXPECT_NE(std::find(generic.begin(), generic.end(), 10), generic.end()) << "the important row is drawn first";
    EXPECT_EQ(mpHub->GetGenericChallengesPoolSize(), 3);
    // The number covers rows that are not enabled yet, which is why it is 4 while only row 3 is on
    // the list.
    EXPECT_EQ(mpHub->GetRemainingChallengesCount(1, -1), 4);  // 1, 3, 4 and 14 are village 1's story rows
    // A count of 1 makes this row's progress recognisable after the reload; a freshly drawn row
    // would stand at 0.
    mpHub->GetChallenge(generic[0])->miCurrentCount = 1;
    ASSERT_EQ(village->Save(), 0);

    Stop();
    Start();
    // The config was made anew, so the village has to be fetched again before use.
    village = mpConfig->GetVillageDefinition(1);
    ASSERT_EQ(village->Load(), Profile::kSaveLoadSuccess);
    EXPECT_EQ(Ids(1), std::vector<int>{3});
    EXPECT_EQ(Ids(0), generic);
    EXPECT_EQ(mpHub->GetChallenge(generic[0])->miCurrentCount, 1);
    // The pool is back at three rows, so the load did not draw more rows on top of the three it
    // restored.
    EXPECT_EQ(mpHub->GetGenericChallengesPoolSize(), 3);
}

}  // namespace

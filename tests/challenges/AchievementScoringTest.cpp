// What the achievement manager scores from the bus: the collected chain with its ships, island
// chains, swamps and pirates, the traced distance, unlocks and tools, the events it claims, the
// resource held, mine tiers, the reward marks, the games-service reports and the order of the
// completion events inside one delivery; and senders whose payload is missing or of another class.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementEvents.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/ChallengeWorld.h"
#include "harness/EngineHarness.h"
#include "harness/EventLog.h"
#include "harness/LogCapture.h"
#include "harness/SocialServices.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "village/scene/ResourceCountChangedData.h"
#include "village/trade/TradePort.h"

namespace {

using testsupport::LogCapture;

// Here mostly the filter of a record whose type is scored as a total. It does not make a record
// catch everything: an event that scores with filter -1 passes such a record by.
constexpr int kAll = AchievementManager::kAnyParameter;
// Sample tile kinds: 3 (field, group 102, tile type 2), 38 the ship, 251 a pirate (sea, group 200),
// 263 the swamp, 11 not shown in the almanac.
constexpr PUZZLE_ID kFlower = 3;
constexpr PUZZLE_ID kShip = 38;
constexpr PUZZLE_ID kPirate = 251;
constexpr PUZZLE_ID kSwamp = 263;

/// The bus's completion and progress events with the record each one carries.
class RecordEvents : public VRNEventListener {
public:
    // Registers in the constructor, so only events sent after the object was made are recorded.
    // The virtual call is fine here, as it runs this class's own version.
    RecordEvents() { RegisterEvents(); }
    void RegisterEvents() override {
        for (VRNEventType type : {kVRNEventAchievementOrBadgeChanged, kVRNEventSingleAchievementCompleted})
            registerListener(this, type);
    }
    bool HandleEvent(const VRNEvent* event) override {
        const auto* record = event->GetDataAs<VRNEventData<AchievementDefinition*>>();
        // -1 marks a missing payload, one of another class or a null record, so such an event
        // still appears in the list instead of being dropped.
        mvSeen.emplace_back(event->GetType(), record && record->value ? record->value->miID : -1);
        return false;
    }
    std::vector<std::pair<VRNEventType, int>> mvSeen;
};

// Runs the manager inside an open challenge world with the sample data, because scoring from
// events looks up tile kinds, tools, buildings and challenges. Tests put records in, send events
// over the bus and read the scores back.
class AchievementScoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        Profile* profile = nullptr;
        // Fills both pointers by reference. Only the Config is kept as a member; tests that need
        // the profile ask its singleton.
        testsupport::OpenChallengeWorld(mpConfig, profile, true);
        PlayGamesManager::ResetReportedProgress();
        // The sprite frames are loaded here, before any test builds its first tile.
        for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/background.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    void TearDown() override {
        // Pairs with the retain in Keep and runs while the world is still open.
        for (Puzzle* tile : mvTiles) tile->release();
        testsupport::CloseChallengeWorld();
        PlayGamesManager::ResetReportedProgress();
        Settings::Cleanup();
    }

    static AchievementManager* manager() { return AchievementManager::GetInstance(); }

    /// An open achievement of a type and filter, out of reach unless a target is given.
    static AchievementDefinition* Add(int id, int type, int filter, int target = 1000, std::string service = "") {
        // The target of 1000 keeps a record from finishing while a test only watches its score,
        // since a done achievement takes no more. As in the constructor, target comes before
        // filter and type, unlike in this helper.
        auto* a = new AchievementDefinition(id, "name_" + std::to_string(id), "text", 1, 1, 10, false, target, filter,
                                            type, 0, std::move(service), false);
        manager()->AddAchievement(a);
        manager()->PostprocessAchievements();
        return a;
    }
    // The tier goes in as the level and the group as the order. Every badge gets a service id, so
    // when a badge is not reported it is because it is a badge.
    static AchievementDefinition* AddBadge(int id, int type, int group, int tier, int target) {
        auto* a = new AchievementDefinition(id, "badge_" + std::to_string(id), "text", tier, 1, 10, false, target, kAll,
                                            type, group, "svc_badge", true);
        manager()->AddAchievement(a);
        manager()->PostprocessAchievements();
        return a;
    }
    // Uses the lookup result without a check, and an unknown id gives null. Call it only with ids
    // the test has added.
    static int Score(int id) { return manager()->GetAchievementDefinitionByID(id)->miCurrentScore; }

    Puzzle* Tile(PUZZLE_ID id, Puzzle* under = nullptr) { return Keep(mpConfig->GetGlobalPuzzleDefinition(id), under); }
    // Retains the tile and stores it for TearDown, so that tiles stay valid for the whole test.
    // The tile given as under becomes the paired puzzle, which is how a tile is put on top of a
    // swamp.
    Puzzle* Keep(PuzzleDefinition* kind, Puzzle* under = nullptr) {
        Puzzle* tile = Puzzle::PuzzleWithDefinition(kind);
        // An EXPECT with a manual return, because the ASSERT macros can only be used in functions
        // that return void.
        EXPECT_NE(tile, nullptr);
        if (!tile) return nullptr;
        tile->retain();
        tile->mpPairedPuzzle = under;
        mvTiles.push_back(tile);
        return tile;
    }
    // The flags say whether the player traced the chain and whether it was collected on an island.
    // Scores are read right after the call, so the tests rely on the event being delivered before
    // sendEvent returns.
    static void Collect(std::vector<Puzzle*> tiles, bool traced, bool island) {
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(std::move(tiles), traced, island)));
    }
    // Leaving out the data sends the event without a payload, which some event types expect and
    // others must survive.
    static void Send(VRNEventType type, IVRNEventData* data = nullptr) { sendEvent(new VRNEvent("e", type, data)); }
    EntityDefinition* Entity(int id) const { return mpConfig->GetEntityDefinition(id); }

    testsupport::EngineHarness harness;
    Config* mpConfig = nullptr;
    std::vector<Puzzle*> mvTiles;
    testsupport::SocialServices mSocial{false};
};

TEST_F(AchievementScoringTest, AChainOfOneKindWithShipsScoresEveryTypeOfItsKindAndTheTotals) {
    // Types, in the table's order, with the filter a flower chain reaches them by.
    const std::vector<std::pair<int, int>> perKind{{1009, kFlower}, {1011, 102}, {1010, kFlower},
                                                   {1013, 1},       {1049, 2},   {1058, kFlower}};
    int id = 1;
    // Ids 1 to 6 follow the order of the table, which lets the loop below name the type of a
    // failed check as perKind[i - 1].
    for (auto [type, filter] : perKind) Add(id++, type, filter);
    Add(20, 1012, kAll);
    Add(21, 1014, kAll);
    Add(22, 1018, kFlower);
    Add(23, 1055, kAll);
    // Two controls: a record for kind 4 and a pirate record, which a chain of flowers must not
    // touch.
    Add(24, 1009, 4);  // another kind
    Add(25, 1057, kFlower);
    // Three flowers and two ships. The types of the kind count 3, while the totals count all 5
    // tiles.
    const std::vector<Puzzle*> chain{Tile(kFlower), Tile(kShip), Tile(kFlower), Tile(kShip), Tile(kFlower)};

    Collect(chain, false, false);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Score(i), 3) << "type " << perKind[i - 1].first;
    EXPECT_EQ(Score(20), 5) << "ship tiles count in the totals";
    EXPECT_EQ(Score(21), 5);
    EXPECT_EQ(Score(22), 0) << "not traced by the player";
    EXPECT_EQ(Score(23), 0);
    EXPECT_EQ(Score(24), 0);
    EXPECT_EQ(Score(25), 0) << "a flower is no pirate";

    // The same chain, now traced: type 1018 starts with 3, and the types that do not depend on
    // tracing grow again, so record 1 goes from 3 to 6.
    Collect(chain, true, false);
    EXPECT_EQ(Score(22), 3) << "a traced chain counts for the move";
    EXPECT_EQ(Score(1), 6);

    // An island chain reaches only the any-board count.
    const std::vector<int> unchanged{1, 2, 3, 4, 5, 20, 21, 22, 23};
    // Remembers the scores before the island chain, as by now they differ from record to record.
    std::vector<int> before;
    for (int other : unchanged) before.push_back(Score(other));
    Collect(chain, true, true);
    // Two earlier chains gave 6, and the island chain adds its 3 flowers.
    EXPECT_EQ(Score(6), 9);
    for (size_t i = 0; i < unchanged.size(); ++i) EXPECT_EQ(Score(unchanged[i]), before[i]) << unchanged[i];
}

TEST_F(AchievementScoringTest, SwampsUnderOrInTheChainAndPiratesAreCounted) {
    Add(1, 1055, kAll);
    Add(2, 1057, kPirate);
    Add(3, 1061, kAll);
    Add(4, 1014, kAll);
    // Lies under the chain and is not passed to Collect, so it does not add to the tile total.
    Puzzle* swampUnder = Tile(kSwamp);
    Puzzle* onSwamp = Tile(kFlower, swampUnder);
    Puzzle* onFlower = Tile(kFlower, Tile(kFlower));  // paired, but neither is a swamp
    // The reverse pairing: here the swamp is in the chain and the flower is its partner. A swamp
    // must be found on either side of the pair.
    Puzzle* swampItself = Tile(kSwamp, Tile(kFlower));
    Collect({onSwamp, onFlower, swampItself, Tile(kFlower), Tile(kPirate), Tile(kPirate)}, true, false);
    EXPECT_EQ(Score(1), 2) << "the tile on a swamp and the swamp with a tile paired to it";
    EXPECT_EQ(Score(2), 2);
    // The pirates count twice over, once for their own kind in type 1057 and once in the total of
    // type 1061.
    EXPECT_EQ(Score(3), 2);
    // All six tiles of the chain count here, swamp and pirates included.
    EXPECT_EQ(Score(4), 6);
}

TEST_F(AchievementScoringTest, ATileOfAKindTheDataLacksScoresNothingAndIsLoggedOnce) {
    Add(1, 1014, kAll);
    // Would score if the unknown kind were let through, so its 0 shows that the tile is dropped
    // and not merely left out of the total.
    Add(2, 1009, 999);
    // A copy of the flower definition under an id the Config does not know. The tile itself is
    // complete; only the lookup by kind fails.
    PuzzleDefinition gone(*mpConfig->GetGlobalPuzzleDefinition(kFlower));
    gone.SetPuzzleID(999);
    LogCapture log;
    // One unknown tile, one flower and a null entry: only the flower counts, and the null has to
    // be passed over without a crash.
    Collect({Keep(&gone), Tile(kFlower), nullptr}, false, false);
    Collect({Keep(&gone)}, false, false);
    EXPECT_EQ(Score(1), 1);
    EXPECT_EQ(Score(2), 0);
    // Sent in two separate chains but logged once, so the manager remembers which kinds it has
    // already complained about.
    EXPECT_EQ(log.count("tile kind 999 is not in the static data"), 1u) << log.all();
}

TEST_F(AchievementScoringTest, ChainStepsLengthenTheSavedDistance) {
    Add(1, 1036, kAll);
    Profile* profile = Profile::GetInstance();
    // Starts from a distance that is not zero, so the steps have to add to the saved total instead
    // of replacing it.
    profile->TotalDistanceTraced = 295;
    Puzzle* tile = Tile(kFlower);
    // Start on one tile, add two, take the last one back: the flag is read after an addition and
    // before a removal.
    for (auto [added, twoOrMore] : {std::pair{true, false}, {true, true}, {true, true}, {false, true}})
        sendEvent(new VRNEventPuzzleChained(new PuzzleChainedData(tile, added, twoOrMore)));
    // The four steps add 6 in all, from 295 to 301. The total is kept in the profile and not in
    // the record, so it has to be saved with the profile.
    EXPECT_EQ(profile->TotalDistanceTraced, 301u);
    EXPECT_EQ(Score(1), 3);
    ASSERT_EQ(profile->SaveProfile(), 0);
    const std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
    EXPECT_NE(saved.find("\"TotalDistanceTraced\": 301"), std::string::npos) << saved;
}

TEST_F(AchievementScoringTest, UnlocksAndToolsScoreTheirTypes) {
    Add(1, 1015, 1);
    Add(2, 1016, 100);
    Add(3, 1050, kAll);
    Add(4, 1005, kAll);
    Add(5, 1006, kAll);
    Add(6, 1007, 1003);
    Add(7, 1029, 1);
    Add(8, 1008, 1);
    Add(9, 1048, kAll);
    // Set up for the kind that is not shown to the player. Its 0 proves that the kind is dropped,
    // not that a record for it was lacking.
    Add(10, 1015, 11);
    // Kind 1 is discoverable; kind 11 is not shown to the player and an unknown kind is nothing.
    for (PUZZLE_ID kind : {1, 11, 4242}) Send(kVRNEventPuzzleWasUnlocked, new VRNEventData<PUZZLE_ID>(kind));
    // Three unlocks are sent and one counts: each record that kind 1 reaches has exactly 1.
    EXPECT_EQ(Score(1), 1);
    EXPECT_EQ(Score(2), 1);
    EXPECT_EQ(Score(3), 1);
    EXPECT_EQ(Score(10), 0);

    Send(kVRNEventToolUsed, new ActionIntIntData(1003, 1));
    Send(kVRNEventToolUsed, new ActionIntIntData(987654, 1));  // no such tool: only the counts of all tools
    // The unknown tool still counts in types 1005 and 1006, as these need no data about it. Types
    // 1007 and 1029 are reached by the known tool alone.
    EXPECT_EQ(Score(4), 2);
    EXPECT_EQ(Score(5), 2);
    EXPECT_EQ(Score(6), 1);
    EXPECT_EQ(Score(7), 1);

    // 1098 is a unique field tool, 1003 a bought one; a tool the data lacks comes without a record.
    for (EntityDefinition* tool : {Entity(1098), Entity(1003), static_cast<EntityDefinition*>(nullptr)})
        Send(kVRNEventAchievementEventNewToolUnlocked, new VRNEventData<EntityDefinition*>(tool));
    // Three unlocks, one of them without a record, come to 2 for type 1008 and 1 for type 1048.
    EXPECT_EQ(Score(8), 2);
    EXPECT_EQ(Score(9), 1);
}

TEST_F(AchievementScoringTest, SimpleEventsScoreTheirTypes) {
    struct Case {
        const char* what;
        VRNEventType event;
        // A function and not a ready object, because each event needs a payload of its own, made
        // only when its case runs. Returning null stands for an event without a payload.
        std::function<IVRNEventData*()> payload;
        int type, filter, expected;
    };
    // One event often feeds several types, each checked in its own case. With two numbers in the
    // payload the amount and the filter have fixed places: board experience (12, 2) adds 12 to the
    // total and 12 to the record with filter 2. The large experience total is cut to its low 32
    // bits, so 2^32 + 77 scores 77. Expected values of 0 check that an event is ignored for that
    // record.
    const Case cases[] = {
        {"coins", kVRNEventAchievementEventNewMoneyValueIncreased, [] { return new VRNEventData<int>(40); }, 1019, kAll,
         40},
        {"runes", kVRNEventAchievementEventRunesValueIncreased, [] { return new VRNEventData<int>(7); }, 1020, kAll, 7},
        {"kingdom taxes", kVRNEventRunesCollectedFromTaxesOnKingdom, [] { return new VRNEventData<int>(3); }, 1021,
         kAll, 3},
        {"obstacle", kVRNEventAchievementEventObstacleActivated, [] { return new VRNEventData<PUZZLE_ID>(80); }, 1022,
         80, 1},
        {"resource units", kVRNEventResourceGathered, [] { return new ActionIntIntData(5, 4); }, 1051, kAll, 4},
        {"board experience", kVRNEventGainedExperienceOnBoard, [] { return new ActionIntIntData(12, 2); }, 1041, kAll,
         12},
        {"board experience by mode", kVRNEventGainedExperienceOnBoard, [] { return new ActionIntIntData(12, 2); }, 1043,
         2, 12},
        {"level", kVRNEventPlayerLeveledUp, [] { return new VRNEventData<int>(9); }, 1044, kAll, 9},
        {"a move", kVRNEventPuzzlesMoveDone, [] { return new PuzzlesMoveDoneData(1, false, kBoardModeMine, false); },
         1047, 2, 1},
        {"an island move", kVRNEventPuzzlesMoveDone,
         [] { return new PuzzlesMoveDoneData(1, true, kBoardModeSea, false); }, 1047, 3, 0},
        {"a free move", kVRNEventPuzzlesFreeMoveDone,
         [] { return new PuzzleFreeMoveDoneData({}, kBoardModeSea, false); }, 1047, 3, 1},
        {"board entered", kVRNEventEnteredPuzzleBoard, [] { return new VRNEventData<int>(3); }, 1045, 3, 1},
        {"board entered in the village", kVRNEventEnteredPuzzleBoard, [] { return new VRNEventData<int>(3); }, 1046, 3,
         1},
        {"research", kVRNEventResearchComplete, [] { return nullptr; }, 1028, kAll, 1},
        {"collection", kVRNEventCollectionCompleted, [] { return new ActionIntIntData(6, 2); }, 1037, 6, 1},
        {"collections", kVRNEventCollectionCompleted, [] { return new ActionIntIntData(6, 2); }, 1038, kAll, 1},
        {"collections by mode", kVRNEventCollectionCompleted, [] { return new ActionIntIntData(6, 2); }, 1039, 2, 1},
        {"year length", kVRNEventYearLengthChanged, [] { return new VRNEventData<int>(24); }, 1033, kAll, 24},
        {"experience total, low bits", kVRNEventGainedExperience,
         [] { return new VRNEventData<long long>((1LL << 32) + 77); }, 1042, kAll, 77},
        {"ship moves", kVRNEventSeaMovesSet, [] { return new ActionIntIntData(15, 6); }, 1034, kAll, 15},
        {"island moves", kVRNEventSeaMovesSet, [] { return new ActionIntIntData(15, 6); }, 1035, kAll, 6},
        {"all food", kVRNEventUsedAllTypesOfFoodWhenEnteringMine, [] { return nullptr; }, 1031, kAll, 1},
        {"mine moves", kVRNEventMineMovesSet, [] { return new VRNEventData<int>(30); }, 1032, kAll, 30},
        {"experience bonus", kVRNEventBonusExperienceValueChanged, [] { return new VRNEventData<int>(15); }, 1052, kAll,
         15},
        {"royal quest won", kVRNEventRoyalQuestFinished, [] { return new ActionIntIntData(4, 1); }, 1054, kAll, 1},
        {"royal quest lost", kVRNEventRoyalQuestFinished, [] { return new ActionIntIntData(4, 0); }, 1054, kAll, 0},
        {"surfer", kVRNEventAchievementSurferActivated, [] { return nullptr; }, 1056, kAll, 1},
        {"pirate", kVRNEventDefeatedPirate, [] { return new VRNEventData<PUZZLE_ID>(252); }, 1057, 252, 1},
        {"pirates", kVRNEventDefeatedPirate, [] { return new VRNEventData<PUZZLE_ID>(252); }, 1061, kAll, 1},
        {"a trade without payload", kVRNEventBuyTradeOffer, [] { return nullptr; }, 1059, kAll, 1},
        {"unique tools, filter -1 only", kVRNEventUniqueToolGathered, [] { return new ActionIntIntData(1098, 2); },
         1060, -1, 2},
        {"unique tools miss a match-all record", kVRNEventUniqueToolGathered,
         [] { return new ActionIntIntData(1098, 2); }, 1060, kAll, 0},
        {"event 149", kVRNEventAchievementTick, [] { return nullptr; }, 1001, kAll, 1},
        {"village finished", kVRNEventPuzzleSelected, [] { return new VRNEventData<int>(2); }, 1000, 2, 1},
        {"another village", kVRNEventPuzzleSelected, [] { return new VRNEventData<int>(2); }, 1000, 3, 0},
        {"villages finished", kVRNEventPuzzleSelected, [] { return new VRNEventData<int>(2); }, 1002, kAll, 1},
    };
    int id = 1;
    for (const Case& c : cases) {
        Add(id, c.type, c.filter);
        Send(c.event, c.payload());
        EXPECT_EQ(Score(id), c.expected) << c.what;
        // A new manager per case, so a record of an earlier case cannot take part in a later
        // event. It also shows that a manager created again hears the bus as before.
        AchievementManager::Cleanup();
        AchievementManager::Create();
        ++id;
    }
}

TEST_F(AchievementScoringTest, ATradeCountsAndItsOfferCountsWhenKnown) {
    Add(1, 1059, kAll);
    Add(2, 1062, 31);
    // Its id of 31 is the filter of record 2. It lives on the stack and stays valid through the
    // sends below.
    const TradeOfferDefinition offer(31, 1, 60, 1, BonusDesc(), BonusDesc());
    Send(kVRNEventBuyTradeOffer, new TradeOfferData(1, &offer));
    Send(kVRNEventBuyTradeOffer, new TradeOfferData(1, nullptr));
    Send(kVRNEventBuyTradeOffer);
    // All three trades count in the total, even without an offer or a payload, but only the one
    // with a known offer reaches the record for offer 31.
    EXPECT_EQ(Score(1), 3);
    EXPECT_EQ(Score(2), 1);
}

TEST_F(AchievementScoringTest, WorkersAndBuildingsCountButNotThePortalWorker) {
    Add(1, 1026, kAll);
    Add(2, 1023, kAll);
    Add(3, 1024, 4);
    Add(4, 1025, kAll);
    // Sent with the same event as an ordinary worker, so the exception depends on which worker it
    // is and not on how it was bought.
    Send(kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(Entity(2012)));
    EXPECT_EQ(Score(1), 0) << "the portal's worker";
    // Workers bought for resources and for gold add to the same type.
    Send(kVRNEventWorkerBoughtResources, new VRNEventData<EntityDefinition*>(Entity(2116)));
    Send(kVRNEventWorkerBoughtGold, new VRNEventData<EntityDefinition*>(Entity(2121)));
    EXPECT_EQ(Score(1), 2);
    Send(kVRNEventBuildingBuilt, new VRNEventData<EntityDefinition*>(Entity(4)));
    Send(kVRNEventBuildingBuilt, new VRNEventData<EntityDefinition*>(Entity(17)));
    // A null building is ignored: the totals stay at 2, from buildings 4 and 17, and the record
    // with filter 4 has 1.
    Send(kVRNEventBuildingBuilt, new VRNEventData<EntityDefinition*>(nullptr));
    EXPECT_EQ(Score(2), 2);
    EXPECT_EQ(Score(3), 1);
    EXPECT_EQ(Score(4), 2);
}

TEST_F(AchievementScoringTest, TheResourceHeldFollowsTheQuantityWhileOpen) {
    AchievementDefinition* open = Add(1, 1017, 5, 100);
    // Same resource as the first record but with a target of 10, so the quantity of 12 finishes
    // this one and leaves the other open.
    AchievementDefinition* done = Add(2, 1017, 5, 10);
    AchievementDefinition* other = Add(3, 1017, 6, 100);
    Send(kVRNEventResourceCountChanged, new ResourceCountChangedData(5, 12, 0));
    EXPECT_TRUE(done->mbIsDone);
    // The quantity falls from 12 to 4. A plain SetCurrentScore would ignore the lower value, so an
    // open record has to be started again before it is set.
    Send(kVRNEventResourceCountChanged, new ResourceCountChangedData(5, 4, 12));
    EXPECT_EQ(open->miCurrentScore, 4);
    EXPECT_EQ(open->miBestScore, 4) << "the best score starts again with the current";
    EXPECT_EQ(done->miCurrentScore, 12) << "a done record keeps its score";
    EXPECT_EQ(done->miBestScore, 12);
    EXPECT_EQ(other->miCurrentScore, 0);
}

TEST_F(AchievementScoringTest, AMineTierSetsEveryTierUpToIt) {
    // A target of 1 for each tier, so being reached once is enough to finish it.
    for (int tier = 1; tier <= 4; ++tier) Add(tier, 1030, tier, 1);
    // Tiers are cumulative: reaching 3 completes 1, 2 and 3 and leaves 4 open, even if the lower
    // tiers were never announced.
    Send(kVRNEventReachedMineTier, new VRNEventData<int>(3));
    for (int tier = 1; tier <= 4; ++tier)
        EXPECT_EQ(manager()->GetAchievementDefinitionByID(tier)->mbIsDone, tier <= 3) << tier;
    Send(kVRNEventReachedMineTier, new VRNEventData<int>(0));  // the cave has no tier
}

TEST_F(AchievementScoringTest, InfluenceIsReadFromTheProfile) {
    Add(1, 1053, kAll);
    // Differs from the 5 in the payload, so a score of 35 can only come from the profile.
    Profile::GetInstance()->Influence = 35;
    Send(kVRNEventInfluenceChanged, new VRNEventData<int>(5));
    EXPECT_EQ(Score(1), 35);
}

TEST_F(AchievementScoringTest, ACompletedChallengeCountsByItsMode) {
    Add(1, 1003, kAll);
    Add(2, 1004, kAll);
    ChallengeManager* hub = ChallengeManager::GetInstance();
    // One challenge for each mode. Mode 0 feeds type 1003 and mode 1 feeds type 1004, while mode 2
    // feeds neither of them.
    for (auto [id, mode] : {std::pair{501, 0}, {502, 1}, {503, 2}}) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        challenge->meChallengeMode = mode;
        challenge->meChallengeType = 13;
        challenge->miObjectiveCount = 1;
        challenge->SetVillages("1");
        ASSERT_TRUE(hub->AddNewChallenge(challenge)) << id;
    }
    // Makes sure the hub knows 503, so that its missing score is due to its mode and not to an
    // unknown id.
    ASSERT_NE(hub->GetChallenge(503), nullptr);
    // 502 is sent twice and counts twice; 777 is unknown to the hub and must be passed over.
    for (int id : {501, 502, 502, 503, 777}) sendEvent(new VRNEventChallengeCompleted(id));
    EXPECT_EQ(Score(1), 1);
    EXPECT_EQ(Score(2), 2);
}

TEST_F(AchievementScoringTest, TheThreeClaimedEventsReachNoLaterListener) {
    Add(1, 1014, kAll);
    // Created after the manager and so registered behind it, which means it hears only what the
    // manager lets through.
    EventLog later({kVRNEventPuzzleSelected, kVRNEventAchievementTick, kVRNEventAchievementEventNewToolUnlocked,
                    kVRNEventPuzzlesCollected, kVRNEventToolUsed});
    Send(kVRNEventPuzzleSelected, new VRNEventData<int>(1));
    Send(kVRNEventAchievementTick);
    Send(kVRNEventAchievementEventNewToolUnlocked, new VRNEventData<EntityDefinition*>(nullptr));
    Send(kVRNEventAchievementEventNewToolUnlocked);  // claimed without a payload too
    Collect({Tile(kFlower)}, true, false);
    Send(kVRNEventToolUsed, new ActionIntIntData(1003, 1));
    // Of the five types listened for, only these two arrive. Both are scored by the manager too,
    // so scoring an event does not mean claiming it.
    EXPECT_EQ(later.kinds(), (std::vector<VRNEventType>{kVRNEventPuzzlesCollected, kVRNEventToolUsed}));
    EXPECT_EQ(Score(1), 1);
}

TEST_F(AchievementScoringTest, AMissingOrForeignPayloadScoresNothingAndIsLoggedOncePerKind) {
    Add(1, 1014, kAll);
    Add(2, 1036, kAll);
    Add(3, 1019, kAll);
    LogCapture log;
    // The second round repeats every bad event, so a message written each time would raise its
    // count to 2.
    for (int round = 0; round < 2; ++round) {
        Send(kVRNEventPuzzlesCollected);
        Send(kVRNEventPuzzlesCollected, new ActionIntIntData(1, 2));
        Send(kVRNEventPuzzleChained, new VRNEventData<int>(3));
        // A foreign payload must not be read as if it were an int, or the record for coins would
        // score from it.
        Send(kVRNEventAchievementEventNewMoneyValueIncreased, new ActionIntIntData(1, 2));
        Send(kVRNEventAchievementOrBadgeChanged);
        Send(kVRNEventDefeatedPirate);
    }
    EXPECT_EQ(Score(1), 0);
    EXPECT_EQ(Score(2), 0);
    EXPECT_EQ(Score(3), 0);
    // These are the numeric values of the five event types sent above, so renumbering the event
    // types means changing this list. The first type is sent both without a payload and with a
    // foreign one, and still gives a single line.
    for (int kind : {83, 91, 151, 238, 306})
        EXPECT_EQ(log.count("event " + std::to_string(kind) + ": the payload"), 1u) << kind << "\n" << log.all();
}

TEST_F(AchievementScoringTest, AGrownBestScoreOfAnAchievementIsReportedOnceWithItsFraction) {
    // Has to be on before the chain is collected, because the report is made while the change
    // event is being delivered.
    mSocial.SetSupported(true);
    AchievementDefinition* achievement = Add(1, 1014, kAll, 10, "svc_tiles");
    AddBadge(2, 1014, 7, 1, 50);
    EventLog changes({kVRNEventAchievementOrBadgeChanged});
    Collect({Tile(kFlower), Tile(kFlower)}, true, false);
    EXPECT_EQ(changes.count(kVRNEventAchievementOrBadgeChanged), 2) << "the achievement and the badge";
    ASSERT_EQ(PlayGamesManager::GetReportedProgress().size(), 1u) << "badges are never reported";
    EXPECT_EQ(PlayGamesManager::GetReportedProgress()[0].first, "svc_tiles");
    // Two tiles against a target of 10 give 2 / 10 = 0.2.
    EXPECT_FLOAT_EQ(PlayGamesManager::GetReportedProgress()[0].second, 0.2f);

    // Nothing grows: no event and no report.
    changes.clear();
    // An empty chain adds 0, so no best score grows and nothing is announced.
    Collect({}, true, false);
    EXPECT_EQ(changes.total(), 0);
    EXPECT_EQ(PlayGamesManager::GetReportedProgress().size(), 1u);
    // A record the manager does not hold is not reported.
    AchievementDefinition stranger(1, "x", "t", 1, 1, 1, false, 10, kAll, 1014, 0, "svc_x", false);
    sendEvent(new VRNEventAchievementOrBadgeChanged(&stranger));
    EXPECT_EQ(PlayGamesManager::GetReportedProgress().size(), 1u);
    EXPECT_EQ(achievement->miBestScore, 2);
}

TEST_F(AchievementScoringTest, ATierCompletedByAChainIsAnnouncedBeforeTheNextTierGrows) {
    // With targets 3 and 10 a chain of four tiles finishes the first tier and leaves the second at
    // 4 of 10.
    AddBadge(21, 1014, 3, 1, 3);
    AddBadge(22, 1014, 3, 2, 10);
    RecordEvents record;
    Collect({Tile(kFlower), Tile(kFlower), Tile(kFlower), Tile(kFlower)}, true, false);
    // Each record is taken through its growth and completion before the next one is scored.
    // Scoring both tiers first and completing them afterwards would swap the last two entries.
    const std::vector<std::pair<VRNEventType, int>> expected{{kVRNEventAchievementOrBadgeChanged, 21},
                                                             {kVRNEventSingleAchievementCompleted, 21},
                                                             {kVRNEventAchievementOrBadgeChanged, 22}};
    EXPECT_EQ(record.mvSeen, expected);
    EXPECT_EQ(Score(22), 4);
}

TEST_F(AchievementScoringTest, CollectingTheLastRewardClearsItsTabsMark) {
    Profile* profile = Profile::GetInstance();
    AchievementDefinition* achievement = Add(1, 1014, kAll, 1);
    AchievementDefinition* badge = AddBadge(2, 1014, 4, 1, 1);
    Collect({Tile(kFlower)}, true, false);
    ASSERT_TRUE(achievement->mbIsDone);
    ASSERT_TRUE(badge->mbIsDone);
    // Set by hand, so the test does not depend on whether completing an achievement sets this
    // mark.
    profile->SetAlmanacTabAs(kAlmanacModeAchievements, kAlmanacFlagToCollect, true, false);
    struct Heard : VRNEventListener {
        Heard() { RegisterEvents(); }
        void RegisterEvents() override {
            registerListener(this, kVRNEventAlmanacTabStateChanged);
            registerListener(this, kVRNEventRefreshBottomMenuBar);
        }
        bool HandleEvent(const VRNEvent* event) override {
            const auto* tab = event->GetDataAs<ActionIntIntData>();
            // Packs the tab and the flag into one number, tab times ten plus flag: 32 is the
            // achievements tab and 12 the badges tab, both with flag 2, the waiting reward. An
            // event without such a payload is stored as -1.
            seen.emplace_back(event->GetType(), tab ? tab->miFirst * 10 + tab->miSecond : -1);
            return false;
        }
        std::vector<std::pair<VRNEventType, int>> seen;
    } heard;

    // A reward still waiting keeps the mark.
    Send(kVRNEventAchievementRewardCollected, new VRNEventData<AchievementDefinition*>(achievement));
    EXPECT_TRUE(profile->IsAlmanacTabSetAs(kAlmanacModeAchievements, kAlmanacFlagToCollect));
    achievement->mbRewardTaken = true;
    Send(kVRNEventAchievementRewardCollected, new VRNEventData<AchievementDefinition*>(achievement));
    EXPECT_FALSE(profile->IsAlmanacTabSetAs(kAlmanacModeAchievements, kAlmanacFlagToCollect));
    EXPECT_TRUE(profile->IsAlmanacTabSetAs(kAlmanacModeBadges, kAlmanacFlagToCollect)) << "the badge still waits";
    // Copies the last n entries, which is valid only if there are that many. That is why the size
    // is asserted before each use.
    const auto tail = [&](size_t n) { return std::vector(heard.seen.end() - static_cast<long>(n), heard.seen.end()); };
    ASSERT_GE(heard.seen.size(), 2u);
    // The tab change comes before the refresh of the menu bar, so the bar is redrawn with the mark
    // already cleared.
    EXPECT_EQ(tail(2), (std::vector<std::pair<VRNEventType, int>>{{kVRNEventAlmanacTabStateChanged, 32},
                                                                  {kVRNEventRefreshBottomMenuBar, -1}}));

    badge->mbRewardTaken = true;
    // Empties the store first, so the profile document found below must have been written by this
    // one event.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    Send(kVRNEventBadgeRewardCollected, new VRNEventData<AchievementDefinition*>(badge));
    EXPECT_FALSE(profile->IsAlmanacTabSetAs(kAlmanacModeBadges, kAlmanacFlagToCollect));
    EXPECT_TRUE(CloudSaveManager::GetInstance()->doesSaveExist(Profile::kDocumentName)) << "the profile is saved";
    ASSERT_GE(heard.seen.size(), 2u);
    EXPECT_EQ(tail(2), (std::vector<std::pair<VRNEventType, int>>{{kVRNEventAlmanacTabStateChanged, 12},
                                                                  {kVRNEventRefreshBottomMenuBar, -1}}));
}

}  // namespace

// The challenge hub: its table and the managers it hands records to, the routing of each request to
// the manager of the mode it names, the one active manager chosen by event 222, the swamps added to
// event 83's list, the tile-reward skip list, and its life cycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "challenges/EndlessChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "online/ServerQuestData.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestsManager.h"

namespace {

// What each recording manager was asked, as "operation:argument" lines, shared by all four.
using Calls = std::vector<std::string>;

// Every recording manager keeps its base's behaviour and notes the calls the hub makes of it, the
// events that reach its own handling and each activation.
template <typename Base>
class Recording : public Base {
public:
    // The call list is held by reference, so it must outlive the manager. The fixture owns it as a
    // member and destroys the hub in TearDown, before its members go.
    Recording(Calls& calls, std::string name, std::vector<VRNEventType> events)
        : mCalls(calls), msName(std::move(name)), mvEvents(std::move(events)) {}
    // The base handler is not called, so an event that gets here is recorded and has no other
    // effect. The activity check comes earlier: an inactive manager's list lacks the kinds it was
    // not allowed to hear.
    bool HandleCommonEvent(const VRNEvent* event) override {
        mvHeard.push_back(event->GetType());
        // Other payload types give null here and leave the last size alone. The size is read after
        // the swamps were appended: a chain of one tile over a swamp is seen as 2.
        if (const auto* collected = event->GetDataAs<PuzzlesCollectedData>())
            miCollectedSeen = static_cast<int>(collected->mvPuzzles.size());
        return false;
    }
    // Subscribes to the list given to the constructor in place of the base's own events, so each
    // test decides which kinds can arrive.
    void RegisterCommonEvents() override {
        for (VRNEventType type : mvEvents) registerListener(this, type);
    }
    void OnManagerActivated() override { ++miActivations; }
    // Builds lines such as "endless.validate:8". Operations without an argument pass -1, so
    // "village.validate:-1" means a call without a village, not village -1.
    void Note(const std::string& what, int value) {
        mCalls.push_back(msName + "." + what + ":" + std::to_string(value));
    }

    // Event types in order of arrival. The activation event 222 does not show up here, because it
    // is dealt with before the common handler.
    std::vector<VRNEventType> mvHeard;
    int miActivations = 0;
    // Starts at -1 so that "no collected-tiles payload seen" differs from an empty list, which
    // would give 0.
    int miCollectedSeen = -1;

protected:
    // One list for all four managers keeps their calls in a single sequence, so a test can check
    // the order across managers as well as the calls themselves.
    Calls& mCalls;
    std::string msName;
    std::vector<VRNEventType> mvEvents;
};

// Each overridden query answers from its own number range, so a value read at the hub tells which
// method produced it: 101 is the active count for mode 1, 205 the completed count for mode 5.
class RecordingVillage : public Recording<VillageChallengeManager> {
public:
    using Recording::Recording;
    // The base call has to stay: the routing test reads state 4 from record 6 after the hub
    // collects it, and that change comes from the real collection.
    void CollectChallengeReward(ChallengeDefinition* c) override {
        Note("collect", c->miID);
        VillageChallengeManager::CollectChallengeReward(c);
    }
    void ValidateChallenges() override { Note("validate", -1); }
    int GetActiveChallengesCount(ChallengeMode mode) const override { return 100 + mode; }
    int GetCompletedChallengeCount(ChallengeMode mode) const override { return 200 + mode; }
    int GetRemainingStoryChallengesCount() const override { return 7; }
    int GetGenericChallengesPoolSize() const override { return 5; }
    int Save(rapidjson::Value&, rapidjson::Document&) override { return 40; }
    int Load(const rapidjson::Value&) override { return 41; }
};

// The village id is added to each answer, which shows whether the hub passed it on unchanged:
// village 2 gives 302, 402 and 502, and a tier of 499 can come from village -1 alone.
class RecordingEndless : public Recording<EndlessChallengeManager> {
public:
    using Recording::Recording;
    // Notes the claim without calling the base, so a record claimed through this manager keeps its
    // state.
    void SetChallengeClaimed(ChallengeDefinition* c) override { Note("claim", c->miID); }
    void ValidateChallenges(int village) override { Note("validate", village); }
    int GetActiveChallengesCountForVillage(int village) const override { return 300 + village; }
    int GetCompletedChallengesCountForVillage(int village) const override { return 400 + village; }
    int GetCurrentTierIDForVillage(int village) const override { return 500 + village; }
    // True for a single village, so the same table can hold a finished row and unfinished ones.
    bool IsTierFinished(int village) const override { return village == 2; }
    bool IsTierClaimed(int village) const override { return village == 2; }
    int Save() override { return 20; }
    int Load() override { return 21; }
};

// The caravan's counts take neither mode nor village, so fixed answers are enough to recognise
// them.
class RecordingCaravan : public Recording<CaravanChallengeManager> {
public:
    using Recording::Recording;
    void SetChallengeClaimed(ChallengeDefinition* c) override { Note("claim", c->miID); }
    int GetActiveChallengesCount() const override { return 600; }
    bool AreAllChallengesCompleted() const override { return true; }
    int Save() override { return 30; }
    int Load() override { return 31; }
};

// Adds no overrides for requests: events and activations are recorded, while everything else runs
// the real manager's code.
class RecordingRoyal : public Recording<RoyalQuestsManager> {
public:
    using Recording::Recording;
};

// The caller owns the record until the hub accepts it; after a refusal it must delete it itself. A
// reward is a pair of kind and value, where kind 3 pays a tile and the value is the tile's id.
ChallengeDefinition* Record(int id, ChallengeMode mode, std::vector<std::pair<int, int>> rewards = {}) {
    auto* challenge = new ChallengeDefinition();
    challenge->miID = id;
    challenge->meChallengeMode = mode;
    challenge->mvRewards = std::move(rewards);
    return challenge;
}

class ChallengeHub : public ::testing::Test {
protected:
    // The flag has to be read before Create, because afterwards a bus exists in either case. A bus
    // that was already there is left standing by TearDown.
    void SetUp() override {
        mbOwnsBus = VRNEventManager::Manager() == nullptr;
        VRNEventManager::Create();
    }
    // The hub goes first, since its cleanup takes its listeners off the bus. A test may already
    // have cleaned up the hub itself, so Cleanup has to accept being called without one.
    void TearDown() override {
        ChallengeManager::Cleanup();
        if (mbOwnsBus) VRNEventManager::Cleanup();
    }

    // A hub over recording managers; `events` are what each of them subscribes to besides 222.
    ChallengeManager* CreateRecordingHub(const std::vector<VRNEventType>& events = {}) {
        ChallengeManager::Managers managers;
        auto village = std::make_unique<RecordingVillage>(mCalls, "village", events);
        auto endless = std::make_unique<RecordingEndless>(mCalls, "endless", events);
        auto caravan = std::make_unique<RecordingCaravan>(mCalls, "caravan", events);
        auto royal = std::make_unique<RecordingRoyal>(mCalls, "royal", events);
        // The plain pointers are taken before the moves, which leave the unique pointers empty.
        // They are borrowed from the hub and stay valid until its Cleanup.
        mpVillage = village.get();
        mpEndless = endless.get();
        mpCaravan = caravan.get();
        mpRoyal = royal.get();
        managers.village = std::move(village);
        managers.endless = std::move(endless);
        managers.caravan = std::move(caravan);
        managers.royalQuests = std::move(royal);
        return ChallengeManager::Create(std::move(managers));
    }
    // The order follows the manager types 0 to 3 (village, caravan, endless, royal quests) and
    // differs from the order of creation above.
    std::vector<int> ActiveFlags() const {
        return {mpVillage->IsActive(), mpCaravan->IsActive(), mpEndless->IsActive(), mpRoyal->IsActive()};
    }

    bool mbOwnsBus = false;
    Calls mCalls;
    RecordingVillage* mpVillage = nullptr;
    RecordingEndless* mpEndless = nullptr;
    RecordingCaravan* mpCaravan = nullptr;
    RecordingRoyal* mpRoyal = nullptr;
};

// Ownership by mode and the hub's own table are checked apart: a record can be in the table while
// no manager lists it.
TEST_F(ChallengeHub, EachRecordGoesToTheManagerOfItsModeAndARepeatedIdIsRefusedBeforeAnyManager) {
    ChallengeManager* hub = CreateRecordingHub();
    struct Case {
        int id;
        ChallengeMode mode;
        ChallengeManagerInterface* owner;
    };
    // Modes 5 and -3 have no manager, yet the hub accepts their records and finds them by id.
    const std::vector<Case> cases = {
        {10, 0, mpVillage}, {11, 1, mpVillage}, {12, 2, mpEndless}, {13, 3, mpCaravan},
        {14, 4, mpRoyal},   {15, 5, nullptr},   {16, -3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ChallengeDefinition* record = Record(c.id, c.mode);
        ASSERT_TRUE(hub->AddNewChallenge(record));
        EXPECT_EQ(hub->GetChallenge(c.id), record);
        EXPECT_EQ(hub->GetManagerByChallengeMode(c.mode), c.owner);
        // The casts give the braced list one element type. In the check below, && binds before ?:,
        // so the record is expected from its owner unless the mode is 4, and null from every other
        // manager.
        for (ChallengeManagerInterface* manager :
             {static_cast<ChallengeManagerInterface*>(mpVillage), static_cast<ChallengeManagerInterface*>(mpEndless),
              static_cast<ChallengeManagerInterface*>(mpCaravan), static_cast<ChallengeManagerInterface*>(mpRoyal)})
            // A royal-quest record lists only as the goal of its tier's quest, and no quest has tier -1.
            EXPECT_EQ(manager->GetChallenge(c.id), manager == c.owner && c.mode != 4 ? record : nullptr);
    }

    // The second record of id 13 (another mode) reaches nobody: the caller deletes it.
    auto second = std::unique_ptr<ChallengeDefinition>(Record(13, 0));
    // The unique pointer keeps ownership because the hub refuses the record. If the hub ever
    // accepted it, the record would have two owners and be deleted twice.
    EXPECT_FALSE(hub->AddNewChallenge(second.get()));
    EXPECT_FALSE(hub->AddNewChallenge(nullptr));
    EXPECT_EQ(hub->GetChallenge(13)->meChallengeMode, 3);
    EXPECT_EQ(mpVillage->GetChallenge(13), nullptr);
    // Neither the repeated id nor the null added an entry, so the table still has the seven
    // records of the cases.
    EXPECT_EQ(hub->GetChallenges().size(), cases.size());

    // -1 stands for an unknown id, which keeps it apart from a known challenge with a count of 0.
    EXPECT_EQ(hub->GetChallengeProgress(999), -1);
    hub->GetChallenge(10)->miCurrentCount = 6;
    EXPECT_EQ(hub->GetChallengeProgress(10), 6);
    // A royal-quest goal counts as its quest does, and no quest is running.
    hub->GetChallenge(14)->miCurrentCount = 6;
    EXPECT_EQ(hub->GetChallengeProgress(14), -1);
}

// The records get ids 1 to 6 for modes 0 to 5, so an id in the call list is its mode plus one.
TEST_F(ChallengeHub, RequestsReachTheManagerOfTheModeTheyName) {
    ChallengeManager* hub = CreateRecordingHub();
    for (auto [id, mode] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}})
        hub->AddNewChallenge(Record(id, mode));

    // Counts: each mode its manager's answer; the village's only with a village id of -1 for mode 2.
    struct Count {
        ChallengeMode mode;
        int village;
        int active, completed, remaining, tier;
        bool finished;
    };
    // With village -1 in mode 2 the counts are 0 without the endless manager's answer, but the
    // tier request still reaches it: 500 - 1 = 499. Mode 5 is uneven too: its completed count
    // comes from the village manager (200 + 5), its active count is 0.
    for (const Count& c : std::vector<Count>{
             {0, -1, 100, 200, 0, -1, false},
             {1, 3, 101, 201, 7, -1, false},
             {2, 2, 302, 402, 0, 502, true},
             {2, -1, 0, 0, 0, 499, false},
             {3, -1, 600, 0, 0, -1, false},
             {4, -1, 0, 0, 0, -1, false},
             {5, -1, 0, 205, 0, -1, false},
             {7, 1, 0, 0, 0, -1, false},
         }) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " village " << c.village);
        EXPECT_EQ(hub->GetActiveChallengesCount(c.mode, c.village), c.active);
        EXPECT_EQ(hub->GetCompletedChallengesCount(c.mode, c.village), c.completed);
        EXPECT_EQ(hub->GetRemainingChallengesCount(c.mode, c.village), c.remaining);
        EXPECT_EQ(hub->GetCurrentTierIDForVillage(c.mode, c.village), c.tier);
        EXPECT_EQ(hub->IsTierFinished(c.mode, c.village), c.finished);
        // Shares the expected column with the line above because the recording endless manager
        // answers both questions alike.
        EXPECT_EQ(hub->IsTierClaimed(c.mode, c.village), c.finished);
    }
    EXPECT_EQ(hub->GetActiveChallenges(5, -1), nullptr);
    EXPECT_EQ(hub->GetActiveChallenges(0, -1), mpVillage->GetActiveChallenges(0, -1));
    EXPECT_EQ(hub->GetActiveChallenges(3, -1), mpCaravan->GetActiveChallenges(3, -1));
    EXPECT_EQ(hub->GetGenericChallengesPoolSize(), 5);
    EXPECT_TRUE(hub->GetAllCaravanChallengesComplete());

    // Claims: the caravan's and the endless' own; every other mode, 5 included, the village's.
    for (int id : {1, 2, 3, 4, 5, 6}) hub->CollectChallenge(hub->GetChallenge(id));
    // A null challenge is ignored, so it leaves no line in the list checked next.
    hub->CollectChallenge(nullptr);
    EXPECT_EQ(mCalls, (Calls{"village.collect:1", "village.collect:2", "endless.claim:3", "caravan.claim:4",
                             "village.collect:5", "village.collect:6"}));
    // Mode 5 has no manager of its own, but the claim still runs the village's real collection,
    // which moves the state to 4.
    EXPECT_EQ(hub->GetChallenge(6)->miState, 4);

    mCalls.clear();
    // Two of the five types leave a line: 0 reaches the village manager, which takes no village
    // id, and 2 reaches the endless manager with village 8.
    for (int type : {0, 1, 2, 3, -1}) hub->ValidateChallenges(type, 8);
    EXPECT_EQ(mCalls, (Calls{"village.validate:-1", "endless.validate:8"}));

    rapidjson::Document document(rapidjson::kObjectType);
    EXPECT_EQ(hub->SaveVillageChallenges(document, document), 40);
    EXPECT_EQ(hub->LoadVillageChallenges(document), 41);
    EXPECT_EQ(hub->SaveEndlessChallenges(), 20);
    EXPECT_EQ(hub->LoadEndlessChallenges(), 21);
    EXPECT_EQ(hub->SaveCaravanChallenges(), 30);
    EXPECT_EQ(hub->LoadCaravanChallenges(), 31);
}

// Runs on the real managers, with no quest configured or running. It pins down which getters
// answer null and which give a valid pointer to an empty list, a difference callers depend on when
// they dereference.
TEST_F(ChallengeHub, TheRoyalQuestOperationsReachTheManagerAndGiveWhatTheGameReadsWithoutAQuest) {
    ChallengeManager* hub = ChallengeManager::Create();
    hub->RerollQuestsToBeStarted(3);
    EXPECT_TRUE(hub->GetEnabledRoyalQuests().empty());
    EXPECT_TRUE(hub->GetRolledQuestsToBeStarted().empty());
    EXPECT_EQ(hub->GetCurrentlyPlayedRoyalQuest(), nullptr);
    EXPECT_EQ(hub->GetCurrentPlayedRoyalQuestProgressData(), nullptr);
    EXPECT_EQ(hub->GetCurrentlyPlayerRoyalQuestRelativeProgress(), 0);
    EXPECT_EQ(hub->GetRoyalQuestProgressDataByOwnerID("me"), nullptr);
    ASSERT_NE(hub->GetFriendsQuestsData(), nullptr);
    EXPECT_TRUE(hub->GetFriendsQuestsData()->empty());
    EXPECT_EQ(hub->GetQuestDataStartedByCurrentUser(), nullptr);
    ASSERT_NE(hub->GetQuestsAvailableForUser(), nullptr);
    EXPECT_TRUE(hub->GetQuestsAvailableForUser()->empty());
    EXPECT_EQ(hub->GetQuestsLeftToJoinThisDayCount(), 0);
    EXPECT_EQ(hub->GetUserIDForRoyalQuests(), "");
    EXPECT_FALSE(hub->CanJoinQuestToday());
    EXPECT_TRUE(hub->CanBuyMoreQuestsPerDay());
    EXPECT_FALSE(hub->GetIsQuestStartedByCurrentUserValid());
    EXPECT_FALSE(hub->WasQuestSeenOnTheList("q"));
    EXPECT_EQ(hub->GetPriceForMoreQuestsPerDay(), 0);
    EXPECT_EQ(hub->GetMaximumQuestsPerDayCount(), 0);
    EXPECT_EQ(hub->GetQuestsJoinedDailyCount(), 0);
    EXPECT_EQ(hub->GetNextRefreshTime(), 0u);
    EXPECT_EQ(hub->GetRandomQuestAlmostFinished(), nullptr);
    EXPECT_EQ(hub->GetRandomQuestOneSpotLeft(), nullptr);
    EXPECT_EQ(hub->GetRandomQuestNotSeenOnTheList(), nullptr);
    EXPECT_EQ(hub->GetCaravanDefinitionFromCaravanChallengesManager(), nullptr);
    // The static accessor has to return the hub's own manager, not a second instance.
    EXPECT_EQ(RoyalQuestsManager::GetInstance(), hub->GetRoyalQuestsManager());

    // The life-cycle calls reach the manager: the player who started is the one it works under,
    // and the quest list holds the player's empty slot.
    ServerQuestData quest;
    hub->StartRoyalQuest("q", &quest);
    hub->JoinFriendsRoyalQuest("q", &quest);
    hub->CollectRewardFromQuest("q", quest);
    hub->AbandonQuest("q", quest);
    hub->ProcessQuestsAvailableForUser();
    EXPECT_EQ(hub->GetUserIDForRoyalQuests(), "q");
    ASSERT_EQ(hub->GetQuestsAvailableForUser()->size(), 1u);
    EXPECT_EQ(hub->GetQuestsAvailableForUser()->front(), ServerQuestData());
    EXPECT_EQ(hub->GetCurrentlyPlayedRoyalQuest(), nullptr);
    // Joins beyond a maximum of none leave none, never fewer.
    hub->IncreaseQuestsJoinedDailyCount();
    // One join against a maximum of 0 would come to -1; the result is held at 0.
    EXPECT_EQ(hub->GetQuestsLeftToJoinThisDayCount(), 0);
}

// Checks the switch first and the filter after it, because the filter part needs the village to be
// the one active manager.
TEST_F(ChallengeHub, EventTwoTwentyTwoMakesOneManagerActiveAndTheInactiveOnesHearOnlyTheListKinds) {
    CreateRecordingHub({kVRNEventActivateChallanges, kVRNEventPuzzleBoardFinished, kVRNEventServerTimeRefreshed});
    struct Case {
        int type;
        std::vector<int> active;  // village, caravan, endless, royal
    };
    // The cases run in sequence on one hub, so each also proves that the previous manager was
    // switched off. Type -1 and the unknown type 7 both leave none active.
    for (const Case& c : std::vector<Case>{{0, {1, 0, 0, 0}},
                                           {1, {0, 1, 0, 0}},
                                           {2, {0, 0, 1, 0}},
                                           {3, {0, 0, 0, 1}},
                                           {-1, {0, 0, 0, 0}},
                                           {7, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.type);
        sendEvent(new VRNEventActivateGivenChallengeManager(c.type));
        EXPECT_EQ(ActiveFlags(), c.active);
    }
    // One activation each so far; the same value again runs none.
    EXPECT_EQ(mpVillage->miActivations, 1);
    // The table ended with no active manager, so the first send activates the village again (1
    // becomes 2). The second finds it already active and does not run the activation hook.
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    EXPECT_EQ(mpVillage->miActivations, 2);
    // Without a payload nothing changes.
    sendEvent(new VRNEvent("no payload", kVRNEventActivateGivenChallengeManager));
    EXPECT_EQ(ActiveFlags(), (std::vector<int>{1, 0, 0, 0}));

    // The village is still active from above and hears all three kinds. The others miss the
    // finished board, which is not among the kinds open to inactive managers.
    for (VRNEventType type : {kVRNEventActivateChallanges, kVRNEventPuzzleBoardFinished, kVRNEventServerTimeRefreshed})
        sendEvent(new VRNEvent("probe", type));
    const std::vector<VRNEventType> all = {kVRNEventActivateChallanges, kVRNEventPuzzleBoardFinished,
                                           kVRNEventServerTimeRefreshed};
    const std::vector<VRNEventType> listed = {kVRNEventActivateChallanges, kVRNEventServerTimeRefreshed};
    EXPECT_EQ(mpVillage->mvHeard, all);
    EXPECT_EQ(mpCaravan->mvHeard, listed);
    EXPECT_EQ(mpEndless->mvHeard, listed);
    EXPECT_EQ(mpRoyal->mvHeard, listed);

    int allowed = 0;
    // The total and the list below work together: exactly eight kinds under 400 pass, and these
    // eight do, so no other can. A change to the permitted kinds has to update both.
    for (int type = 0; type < 400; ++type)
        if (ChallengeManagerInterface::CanEventBeHandledWhileInactive(static_cast<VRNEventType>(type))) ++allowed;
    EXPECT_EQ(allowed, 8);
    for (int type : {34, 35, 69, 195, 241, 242, 258, 278})
        EXPECT_TRUE(ChallengeManagerInterface::CanEventBeHandledWhileInactive(static_cast<VRNEventType>(type)));
}

// Tiles of the sample world on no board: a swamp lies under a tile as the board pairs them.
class ChallengeHubTiles : public ChallengeHub {
protected:
    void SetUp() override {
        ChallengeHub::SetUp();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/background.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    // The tiles were made from the config's definitions, so they are released before Config is
    // cleaned up. The engine harness is a member and is still alive at this point.
    void TearDown() override {
        for (Puzzle* tile : mvTiles) tile->release();
        ChallengeHub::TearDown();
        Config::Cleanup();
    }
    // Returns null when no tile can be made for the id. The fixture keeps one reference to each
    // tile until TearDown, lower tiles included, so the pairing pointer set here stays valid
    // through the test.
    Puzzle* Tile(PUZZLE_ID id, Puzzle* under = nullptr) {
        Puzzle* tile = Puzzle::PuzzleWithDefinition(mpConfig->GetGlobalPuzzleDefinition(id));
        if (!tile) return nullptr;
        tile->retain();
        tile->mpPairedPuzzle = under;
        mvTiles.push_back(tile);
        return tile;
    }

    testsupport::EngineHarness mHarness;
    Config* mpConfig = nullptr;
    std::vector<Puzzle*> mvTiles;
};

// Two listeners bracket the hub's managers in registration order: one reads the list before they
// handle the event, the other after, so the difference is what the active manager appended.
TEST_F(ChallengeHubTiles, TheActiveManagerAppendsTheSwampsUnderTheCollectedTilesOnce) {
    // A listener registered before the hub (as the achievement manager is) sees the chain as sent.
    int seenBefore = -1;
    VRNEventListenerFunctional before([&seenBefore](VRNEventListenerFunctional*, const VRNEvent* event) {
        seenBefore = static_cast<int>(event->GetDataAs<PuzzlesCollectedData>()->mvPuzzles.size());
        return false;
    });
    registerListener(&before, kVRNEventPuzzlesCollected);
    CreateRecordingHub({kVRNEventPuzzlesCollected});
    std::vector<Puzzle*> seenAfter;
    VRNEventListenerFunctional after([&seenAfter](VRNEventListenerFunctional*, const VRNEvent* event) {
        seenAfter = event->GetDataAs<PuzzlesCollectedData>()->mvPuzzles;
        return false;
    });
    registerListener(&after, kVRNEventPuzzlesCollected);

    // The swamps are paired crosswise, B under the first tile and A under the third. The expected
    // order can then come from the collected chain alone, not from the order of creation.
    Puzzle* swampA = Tile(263);
    Puzzle* swampB = Tile(263);
    ASSERT_NE(swampA, nullptr);
    Puzzle* first = Tile(1, swampB);
    Puzzle* second = Tile(2);
    Puzzle* third = Tile(3, swampA);
    // A swamp collected on top of another keeps what lies under it: swamps are no upper tiles.
    Puzzle* swampOnTop = Tile(263, Tile(263));

    struct Case {
        const char* name;
        int active;
        std::vector<Puzzle*> chain;
        std::vector<Puzzle*> expected;
    };
    // For first, second, third the list grows from 3 to 5: second has nothing beneath it, so swamp
    // B and then swamp A follow. Reversing the chain reverses the swamps, and with no active
    // manager the list stays as sent.
    for (const Case& c : std::vector<Case>{
             {"village active",
              kChallengeManagerVillage,
              {first, second, third},
              {first, second, third, swampB, swampA}},
             {"royal active", kChallengeManagerRoyalQuest, {third, first}, {third, first, swampA, swampB}},
             {"swamp on top", kChallengeManagerVillage, {swampOnTop, second}, {swampOnTop, second}},
             {"none active", kChallengeManagerNone, {first, third}, {first, third}},
         }) {
        SCOPED_TRACE(c.name);
        sendEvent(new VRNEventActivateGivenChallengeManager(c.active));
        // Every case sends a fresh payload, since the handlers change the list in place and would
        // otherwise carry swamps into the next case.
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(c.chain, true, false)));
        EXPECT_EQ(seenBefore, static_cast<int>(c.chain.size()));
        EXPECT_EQ(seenAfter, c.expected);
    }
    // Even if two managers were active at once, the list would be extended once.
    auto payload = std::make_unique<PuzzlesCollectedData>(std::vector<Puzzle*>{first}, true, false);
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    // The event takes over the payload through release. Calling HandleEvent directly, twice on one
    // event, stands in for two active managers: the first call makes the list 2 long and the
    // second must leave it so.
    VRNEvent event("collected", kVRNEventPuzzlesCollected, payload.release());
    mpVillage->HandleEvent(&event);
    mpVillage->HandleEvent(&event);
    EXPECT_EQ(event.GetDataAs<PuzzlesCollectedData>()->mvPuzzles, (std::vector<Puzzle*>{first, swampB}));
    EXPECT_EQ(mpVillage->miCollectedSeen, 2);
}

TEST_F(ChallengeHubTiles, ChallengesPayingATileTheProfileUnlocksAreSkipListedAndTheManagersRevalidate) {
    Profile::Create();
    Profile* profile = Profile::GetInstance();
    ASSERT_NE(profile, nullptr);
    // This village id is what the endless manager is asked to revalidate, hence
    // "endless.validate:3" below.
    profile->CurrentVillage = 3;
    ChallengeManager* hub = CreateRecordingHub();
    // The tile is the second reward here, so the search has to look past the first. Record 10 has
    // a mode without a manager and record 40 has the right number under the wrong kind: the first
    // must be found, the second not.
    hub->AddNewChallenge(Record(30, 0, {{1, 50}, {3, 40}}));
    hub->AddNewChallenge(Record(20, 3, {{3, 41}}));
    hub->AddNewChallenge(Record(10, 5, {{3, 40}}));
    hub->AddNewChallenge(Record(40, 1, {{0, 40}}));  // experience, not a tile

    hub->MarkChallengesWithUnlockPuzzleRewardAsToBeSkipped(40);
    // The ids come out ascending, 10 before 30, although 30 was added first.
    EXPECT_EQ(profile->OneTimeChallengesToBeSkippedIDs, (std::vector<int32_t>{10, 30}));
    EXPECT_EQ(mCalls, (Calls{"village.validate:-1", "endless.validate:3"}));

    // After a load, tile by tile in ascending order, and no revalidation.
    mCalls.clear();
    profile->OneTimeChallengesToBeSkippedIDs.clear();
    // Given out of order on purpose: tile 40 is handled first and adds 10 and 30, then tile 41
    // adds 20. The result is therefore ordered by tile, not by id over the whole list.
    profile->UnlockedPuzzles = {41, 40};
    hub->ValidateUnlockPuzzleChallenges();
    EXPECT_EQ(profile->OneTimeChallengesToBeSkippedIDs, (std::vector<int32_t>{10, 30, 20}));
    // A repeated run finds all three ids already listed and adds no duplicates.
    hub->ValidateUnlockPuzzleChallenges();
    EXPECT_EQ(profile->OneTimeChallengesToBeSkippedIDs.size(), 3u);
    EXPECT_TRUE(mCalls.empty());
    Profile::Cleanup();
}

TEST_F(ChallengeHub, CreateTwiceKeepsOneHubAndCleanupFreesEveryRecord) {
    ChallengeManager* hub = ChallengeManager::Create();
    EXPECT_EQ(ChallengeManager::Create(), hub);
    const auto listeners = VRNEventManager::Manager()->GetListeners(kVRNEventForceSetChallengesSeen);
    // A count of 1 shows that the second Create did not subscribe the hub again, which would make
    // it handle each such event twice.
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), hub), 1);
    // One subscription to 222 for each of the four managers, in the bus's order.
    const auto activation = VRNEventManager::Manager()->GetListeners(kVRNEventActivateGivenChallengeManager);
    // The size is asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(activation.size(), 4u);
    EXPECT_EQ(activation[0], hub->GetVillageChallengeManager());
    EXPECT_EQ(activation[1], hub->GetEndlessChallengeManager());
    EXPECT_EQ(activation[2], hub->GetCaravanChallengeManager());
    EXPECT_EQ(activation[3], hub->GetRoyalQuestsManager());

    // Every mode's records, the ones no manager takes among them: the address sanitizer's leak
    // check holds Cleanup to deleting them all.
    for (int mode = -1; mode <= 6; ++mode) hub->AddNewChallenge(Record(100 + mode, mode));
    // The quest data is handed over and not deleted by the test, so the leak check covers the
    // royal-quest cache along with the records.
    RoyalQuestsManager::GetCachedData().SetServerQuestData(new ServerQuestData());
    ChallengeManager::Cleanup();
    // Both singletons must read null and both event kinds must have no listeners left; a leftover
    // entry would let the bus call a destroyed object.
    EXPECT_EQ(ChallengeManager::GetInstance(), nullptr);
    EXPECT_EQ(RoyalQuestsManager::GetInstance(), nullptr);
    EXPECT_TRUE(VRNEventManager::Manager()->GetListeners(kVRNEventActivateGivenChallengeManager).empty());
    EXPECT_TRUE(VRNEventManager::Manager()->GetListeners(kVRNEventForceSetChallengesSeen).empty());
}

}  // namespace

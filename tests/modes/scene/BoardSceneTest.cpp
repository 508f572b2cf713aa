/*
 * Runs whole puzzle-board scenes in the test harness and checks what they credit, announce, save,
 * draw and return to. A case builds a scene from a village or a bare ruleset, runs it, then drives
 * it by bus events, direct calls or simulated touches, and reads back village stock, recorded
 * events, sounds, log lines or the scene that follows. Puzzle definitions, the profile, the save
 * store and the challenge hub are reached through global instances, so cases put back what they
 * change. A ruleset living on a case's stack has to outlast its board, so such a scene is replaced
 * and the harness stepped before the ruleset goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardSave.h"
#include "board/BoardTestSupport.h"
#include "board/Puzzle.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeSummaryPopup.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioManagerImpl.h"
#include "core/effects/ExperienceDrop.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "kingdom/KingdomScene.h"
#include "menus/TopBar.h"
#include "modes/field/FarmTimeFlowBar.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/BoardSceneEvents.h"
#include "modes/scene/NextCollectibleBubble.h"
#include "online/ServerDataManager.h"
#include "online/ServerQuestData.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestProgressData.h"
#include "quests/RoyalQuestsManager.h"
#include "ui/WidgetTestSupport.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {

using boardtest::Entry;
using boardtest::SampleWorld;

using widgettest::RecordingAudio;

/// Counts the events of some types and keeps their int pairs.
class Recorder {
public:
    // The listener's lambda holds this recorder's address, so a recorder is built in place and
    // stays there: a copy's listener would go on writing into the first one's vectors.
    // Registration waits for the constructor body, when the listener member is complete.
    explicit Recorder(std::initializer_list<VRNEventType> types)
        : mListener([this](VRNEventListenerFunctional*, const VRNEvent* event) {
              mvTypes.push_back(event->GetType());
              // An event whose data is not an int pair adds a type and no pair. The two vectors
              // therefore line up by index only while every event recorded so far carried a pair.
              if (auto* pair = event->GetDataAs<ActionIntIntData>()) mvPairs.push_back({pair->miFirst, pair->miSecond});
              return false;
          }) {
        for (VRNEventType type : types) registerListener(&mListener, type);
    }
    int Count(VRNEventType type) const { return static_cast<int>(std::count(mvTypes.begin(), mvTypes.end(), type)); }
    std::vector<VRNEventType> mvTypes;
    std::vector<std::pair<int, int>> mvPairs;

private:
    // Declared after the vectors, so it is built after them and destroyed before them: they exist
    // for as long as the callback that fills them.
    VRNEventListenerFunctional mListener;
};

// Shared ground for the board cases. A case fills mpScene itself or through Field, and may do so
// several times. The pointer is not owned and dangles once the director has let the scene go,
// while mpVillage is owned and outlives each scene built on it.
class Scene : public ::testing::Test {
protected:
    // The recording audio writes into mvSounds through a pointer, so the audio manager has to be
    // cleaned up while the fixture still exists, which TearDown does. The two dictionary entries
    // give the ids a file name, and that name is what cases look for, as in "sound
    // moves_warning.aac".
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        AudioManager::Create(std::make_unique<RecordingAudio>(&mvSounds), 1.f, 1.f);
        AudioManager::GetInstance()->AddSoundToDictionary(19, "moves_warning", 100.f);
        AudioManager::GetInstance()->AddSoundToDictionary(137, "calendar", 100.f);
    }
    // The order matters. An empty scene replaces the board and two steps let the director act on
    // that before the village is deleted, because the board was built on the village. The managers
    // go last, so a scene that is still closing finds its profile, texts and audio.
    void TearDown() override {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
        delete mpVillage;
        // The board saves stay in the process's save store: the next case starts without them.
        if (CloudSaveManager* saves = CloudSaveManager::GetInstance())
            for (const char* name : {"Board/currBoard.vrn", "Board/prevBoard.vrn"}) saves->removeSave(name, false);
        AudioManager::Cleanup();
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    /// A village of the sample world whose field grows the sample tiles.
    VillageDefinition* Village() {
        // One village for the whole case: later calls return the same object, with its stock,
        // visits and ruleset as the earlier board left them. The restore and leaving cases rely on
        // this when they build a second field.
        if (mpVillage) return mpVillage;
        mpVillage = new VillageDefinition(1, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
        auto* farm = new FarmData();
        // Four seasons of 5 moves make a year of 20, the maximum the restore case reads from a
        // fresh bar.
        for (int& length : farm->miSeasonLength) length = 5;
        mpVillage->InitializeBoardDefinitions(farm, nullptr, nullptr);
        GameRuleset* ruleset = mpVillage->GetGameRuleset();
        auto* preset = ruleset->GetBoardPresetForBoardMode(kBoardModeField);
        // Five kinds at 0.2 each share the whole weight of 1. The preset is filled before
        // SetActivePuzzlesFromPreset is called, since that call works from what the preset holds
        // then.
        for (PUZZLE_ID id : {1, 2, 3, 4, 5}) preset->insert(Entry(id, 0.2f));
        ruleset->SetActivePuzzlesFromPreset();
        return mpVillage;
    }
    // Only builds the scene; nothing runs until the case hands it to the harness. The calendar
    // case needs that gap, because it starts the scene itself and watches the first second.
    BoardScene* Field(SceneType from = kSceneTypeNone) {
        mpScene = BoardScene::sceneWithVillage(kBoardModeField, from, Village(), -1);
        return mpScene;
    }
    /// A field of the village, running, with the board left to the case.
    void RunField() {
        // A second call builds a new scene over the same village and profile, so a case can
        // rebuild the board against what the previous one saved.
        Field();
        boardtest::RunBoardScene(mWorld, mpScene);
    }
    // Gives null when the scene's bar is of another kind or there is none, so it suits only scenes
    // built in field mode.
    FarmTimeFlowBar* Bar() const { return dynamic_cast<FarmTimeFlowBar*>(mpScene->GetTimeFlowBar()); }
    /// Sprites of the scene drawn from the frame.
    int SpritesOf(const std::string& frame) const {
        // Sprites are matched by the identity of the cached frame, among the scene's direct
        // children only. A name the cache does not hold counts as 0: without the check on wanted,
        // a sprite with no frame would match the null pointer.
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        int count = 0;
        for (engine::Node* child : mpScene->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                if (wanted && sprite->getSpriteFrame() == wanted) ++count;
        return count;
    }

    SampleWorld mWorld;
    // Stays null in cases that use only a bare ruleset, and TearDown's delete then does nothing.
    VillageDefinition* mpVillage = nullptr;
    BoardScene* mpScene = nullptr;
    std::vector<std::string> mvSounds;
};

// ---- crediting ----------------------------------------------------------------------------------

struct CreditCase {
    const char* name;
    int specialProperties;
    std::vector<int> unitsAfterCall;  // the village's resource after each of five calls
    // Tiles left over after the fifth call, short of another unit.
    int collectedAtEnd;
    // Units gained over the five calls. Each one is expected to send one harvested and one
    // gathered event, so this number is checked against both counts.
    int harvests;
};

// Three tiles fill a unit and the stock starts at 2. Counting once, the calls reach 3 (a unit, 0
// left), 1, 2, 3 (a unit) and 1: units 1, 1, 1, 2, 2 with 1 tile left. Counting twice they reach 4
// (a unit, 1 left), 3 (a unit), 2, 4 (a unit, 1 left) and 3 (a unit): units 1, 2, 2, 3, 4 with
// none left.
TEST_F(Scene, ResourceProgressGainsAUnitEachTimeTheProducersCountIsReached) {
    const CreditCase cases[] = {
        {"each tile counts once", 0, {1, 1, 1, 2, 2}, 1, 2},
        {"property 64 counts each tile twice", kSpecialProperty64, {1, 2, 2, 3, 4}, 0, 4},
    };
    PuzzleDefinition* wheat = Config::GetInstance()->GetGlobalPuzzleDefinition(1);
    ResourceDefinition* grain = Config::GetInstance()->GetResourceDefinition(wheat->GetResource());
    ASSERT_NE(grain, nullptr);
    ASSERT_EQ(grain->GetMyPuzzleID(), 1);
    // The definition comes from the global config and outlives the case, so its two values are
    // read before the field is built and written back at the end.
    const int count = wheat->GetResourceCount();
    const int properties = wheat->GetSpecialProperties();
    RunField();
    for (const CreditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set after RunField, because building the field writes the preset's values into the kinds
        // and would overwrite a count set earlier. AddCollectible reads the count at each call, so
        // changing it between cases on one running board is enough.
        wheat->SetResourceCount(3);
        wheat->SetSpecialProperties(c.specialProperties);
        mpVillage->SetCollectibleQuantity(1, 2);
        // Both quantities are set back for each case, so the second one does not start from the
        // units and leftover tiles of the first.
        mpVillage->SetResourceQuantity(grain->miResourceID, 0, false, false);
        Recorder events({kVRNEventResourceHarvested, kVRNEventResourceGathered});
        for (int call = 0; call < 5; ++call) {
            mpScene->AddCollectible(1, 1, engine::Vec2(500.f, 300.f), 0.f);
            EXPECT_EQ(mpVillage->GetResourceQuantity(grain->miResourceID), c.unitsAfterCall[call])
                << "call " << call + 1;
        }
        EXPECT_EQ(mpVillage->GetCollectibleQuantity(1), c.collectedAtEnd);
        EXPECT_EQ(events.Count(kVRNEventResourceHarvested), c.harvests);
        EXPECT_EQ(events.Count(kVRNEventResourceGathered), c.harvests);
        // Each unit is announced harvested, then gathered.
        for (size_t i = 0; i + 1 < events.mvTypes.size(); i += 2) {
            EXPECT_EQ(events.mvTypes[i], kVRNEventResourceHarvested);
            // Indexing the pairs with the types' index depends on both events carrying a pair. The
            // harvested event sits at each even index, with the resource and a gain of 1 however
            // many tiles filled it.
            EXPECT_EQ(events.mvPairs[i], std::make_pair(grain->miResourceID, 1));
        }
        EXPECT_EQ(mpScene->GetLastHarvestedResource(), grain->miResourceID);
    }
    wheat->SetResourceCount(count);
    wheat->SetSpecialProperties(properties);
}

// With a unit size of -1 no number of tiles can fill a unit. The tile must still be counted as
// collected, the resource must stay at 0, and one log line must say why. The size is put back
// straight after the call, before any check can fail.
TEST_F(Scene, AProducerWithoutAUnitSizeGainsNothingAndSaysSo) {
    PuzzleDefinition* wheat = Config::GetInstance()->GetGlobalPuzzleDefinition(1);
    const int count = wheat->GetResourceCount();
    RunField();
    wheat->SetResourceCount(-1);
    testsupport::LogCapture log;
    mpScene->AddCollectible(1, 1, engine::Vec2::ZERO, 0.f);
    wheat->SetResourceCount(count);
    EXPECT_EQ(mpVillage->GetResourceQuantity(wheat->GetResource()), 0);
    EXPECT_EQ(mpVillage->GetCollectibleQuantity(1), 1);
    EXPECT_EQ(log.count("no unit is gained"), 1u);
}

// Four calls at 2 gold give 8 coins in either pass, whatever the experience flag says. The pass
// without experience has to come first: drops are counted among the scene's children, and those
// left by a granting pass would spoil the count of 0.
TEST_F(Scene, CoinsAreCreditedOncePerCallAndExperienceOnlyWhereTheRulesetGrantsIt) {
    PuzzleDefinition* grass = Config::GetInstance()->GetGlobalPuzzleDefinition(2);
    const int gold = grass->GetGold();
    RunField();  // the preset's entries set their kinds' values
    grass->SetGold(2);
    Profile* profile = Profile::GetInstance();
    const int before = profile->GetCurrencyValue(kCurrencyCoins);
    GameRuleset* ruleset = mpScene->GetRuleset();
    for (bool grants : {false, true}) {
        SCOPED_TRACE(grants ? "experience granted" : "experience flag clear");
        // Changed on the running scene's ruleset, so AddCollectible has to look at the flag on
        // each call and not once when the scene is built.
        ruleset->mbGrantsExperience = grants;
        mpScene->SetExpGained(0);
        const int coinsBefore = profile->GetCurrencyValue(kCurrencyCoins);
        Recorder experience({kVRNEventGainedExperienceOnBoard});
        for (int i = 0; i < 4; ++i) mpScene->AddCollectible(2, 1, engine::Vec2(500.f, 300.f), 0.f);
        EXPECT_EQ(profile->GetCurrencyValue(kCurrencyCoins) - coinsBefore, 8);
        int drops = 0;
        for (engine::Node* child : mpScene->getChildren()) drops += dynamic_cast<ExperienceDrop*>(child) ? 1 : 0;
        const int perTile = grass->GetExp();
        EXPECT_EQ(mpScene->GetExpGained(), grants ? 4 * perTile : 0);
        EXPECT_EQ(experience.Count(kVRNEventGainedExperienceOnBoard), grants ? 4 : 0);
        if (grants) {
            EXPECT_EQ(experience.mvPairs.front(), std::make_pair(perTile, static_cast<int>(kBoardModeField)));
            EXPECT_GT(drops, 0);
        } else {
            EXPECT_EQ(drops, 0);
        }
    }
    // Two passes of four calls with one tile each. The count belongs to the board and is not set
    // back between passes, unlike the experience gained.
    EXPECT_EQ(mpScene->GetPuzzlesCollected(), 8);
    grass->SetGold(gold);
    (void)before;
}

TEST_F(Scene, ATilesGoldIsReportedUnderPuzzlesAfterTheProfilesGainedPair) {
    PuzzleDefinition* grass = Config::GetInstance()->GetGlobalPuzzleDefinition(2);
    const int gold = grass->GetGold();
    RunField();
    grass->SetGold(3);
    // The analytics wrapper may already exist, so the case remembers whether it made it and cleans
    // it up only then. The test implementation is attached after RunField, so reports from the
    // board's entry do not mix with those of the one tile.
    const bool hadWrapper = Fuseboxx::GetInstance() != nullptr;
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    mpScene->AddCollectible(2, 1, engine::Vec2(500.f, 300.f), 0.f);
    // Copied out by value while the implementation is still attached, so the checks further down
    // do not depend on what becomes of it once it is detached.
    const auto reports = analytics->GetReports();
    Fuseboxx::GetInstance()->SetImplementation(nullptr);
    if (!hadWrapper) Fuseboxx::Cleanup();
    grass->SetGold(gold);

    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].miType, kFuseboxxEventGoldGained);
    EXPECT_EQ(reports[1].msParameterValue, "collectible added");
    EXPECT_EQ(reports[2].miType, kFuseboxxEventCurrencyGained);
    EXPECT_EQ(reports[2].msParameterValue, "Gold");
    // The currency report lists every source of gold. The tile's 3 must stand under Puzzles and
    // each other source must be 0, so gold booked under a second source as well would fail here.
    for (const auto& [key, value] : reports[2].mmVariables) EXPECT_EQ(value, key == "Puzzles" ? 3 : 0) << key;
}

// ---- entry ----------------------------------------------------------------------------------------

TEST_F(Scene, OnlyAVillageEntryAnnouncesTheBoard) {
    struct EntryCase {
        const char* name;
        SceneType from;
        RulesetType type;
        bool caravanFlag;
        int announced;
    };
    const EntryCase cases[] = {
        {"village", kSceneTypeVillage, kRulesetVillage, false, 1},
        {"kingdom", kSceneTypeKingdom, kRulesetVillage, false, 0},
        {"main menu", kSceneTypeMainMenu, kRulesetVillage, false, 0},
        {"no recorded scene", kSceneTypeNone, kRulesetVillage, false, 0},
        {"royal quest from the village", kSceneTypeVillage, kRulesetRoyalQuest, false, 0},
        {"caravan board from the village", kSceneTypeVillage, kRulesetCaravan, true, 0},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Listening starts before the scene is built, so an announcement sent during the building
        // would be counted as well as one sent on entry.
        Recorder entered({kVRNEventEnteredPuzzleBoard});
        GameRuleset ruleset(nullptr, c.type);
        ruleset.mpFarmData = &mWorld.mFarm;
        for (PUZZLE_ID id : {1, 2, 3, 4, 5})
            ruleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, c.from, &ruleset, -1);
        ASSERT_NE(mpScene, nullptr);
        EXPECT_EQ(Profile::GetInstance()->PlayerOnCaravan, c.caravanFlag);
        mWorld.Harness().runScene(mpScene);
        EXPECT_EQ(entered.Count(kVRNEventEnteredPuzzleBoard), c.announced);
        // The ruleset is local to this pass of the loop, so the scene is replaced and the director
        // stepped before the ruleset is destroyed.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
    }
}

// The log is captured before the scene exists, so no state change is missed. The start must fall
// between 0.65 and 0.75 seconds: until then the board has no state at all, and a second later it
// waits for input. While the calendar is flying the bar's own calendar stays hidden, so that two
// are never seen.
TEST_F(Scene, AFieldBoardStartsOnceTheCalendarHasFlownIn) {
    // Every kind known already: no discovery popup holds the start.
    for (int id = 1; id < 300; ++id)
        if (Config::GetInstance()->GetGlobalPuzzleDefinition(id)) Profile::GetInstance()->UnlockedPuzzles.insert(id);
    testsupport::LogCapture log;
    Field(kSceneTypeVillage);
    mWorld.Harness().runScene(mpScene);
    EXPECT_TRUE(mpScene->IsCalendarAnimationRunning());
    EXPECT_FALSE(Bar()->GetCalendarNode()->isVisible());
    mWorld.Harness().runFor(0.65f);
    EXPECT_EQ(log.count("Changing board state to BOARD_STATE_STARTED"), 0u);
    EXPECT_EQ(mpScene->GetBoard()->GetState(), BOARD_STATE_NONE);
    mWorld.Harness().runFor(0.1f);
    EXPECT_GE(log.count("Changing board state to BOARD_STATE_STARTED"), 1u);
    mWorld.Harness().runFor(1.f);
    EXPECT_FALSE(mpScene->IsCalendarAnimationRunning());
    EXPECT_TRUE(Bar()->GetCalendarNode()->isVisible());
    EXPECT_EQ(mpScene->GetBoard()->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
}

// ---- restore or fill ---------------------------------------------------------------------------------

TEST_F(Scene, ASaveOfThisModeIsRestoredAndAnyOtherBoardStartsFresh) {
    RunField();
    Board* board = mpScene->GetBoard();
    board->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    // Spends 3 moves through the bus, as a finished chain would. The bar's 3 is one of the values
    // the save has to bring back.
    sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(3, false, kBoardModeField, false)));
    mpVillage->SetCollectibleQuantity(1, 4);
    mpVillage->SetResourcesQuantities({{2, 7}});
    // Entering the waiting state again is what writes the save, so the bar and both village maps
    // are filled before it. Anything changed after this line is not part of what is restored.
    board->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);  // saves
    std::vector<PUZZLE_ID> grid;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) grid.push_back(board->GetPuzzle(c, r)->GetPuzzleID());

    // Rebuilt while the profile records a field in progress: the save comes back, bar and village maps too.
    mpVillage->SetCollectiblesQuantities({});
    // Both maps are emptied so that the 4 tiles and 7 units seen after the rebuild can only have
    // come from the save.
    mpVillage->SetResourcesQuantities({});
    // The profile's record of the board in progress decides between restoring and starting fresh.
    // It still says field here, and the case later sets it to the mine to get a fresh board
    // although a field save exists.
    ASSERT_EQ(Profile::GetInstance()->CurrentBoard, kBoardModeField);
    RunField();
    std::vector<PUZZLE_ID> again;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) again.push_back(mpScene->GetBoard()->GetPuzzle(c, r)->GetPuzzleID());
    EXPECT_TRUE(mpScene->GetBoard()->mbRestored);
    EXPECT_EQ(again, grid);
    EXPECT_EQ(Bar()->GetTime(), 3);
    EXPECT_EQ(mpVillage->GetCollectibleQuantity(1), 4);
    EXPECT_EQ(mpVillage->GetResourceQuantity(2), 7);

    // Another board recorded as in progress: the bar starts from the ruleset and the board is filled.
    Profile::GetInstance()->CurrentBoard = kBoardModeMine;
    RunField();
    EXPECT_FALSE(mpScene->GetBoard()->mbRestored);
    EXPECT_EQ(Bar()->GetTime(), 0);
    EXPECT_EQ(Bar()->GetMaxTime(), 20);
    // Starting the fresh field records its own mode again, so the next build would take the field
    // for the board in progress.
    EXPECT_EQ(Profile::GetInstance()->CurrentBoard, kBoardModeField);
}

// The board-long counts start again with each new board, the one-move count at every wait for
// input; a restored board goes on counting. Best scores keep the best single board.
TEST_F(Scene, ANewBoardStartsTheBoardLongAchievementsAgainAndTheWaitStartsTheMovesCount) {
    // Cleans up the achievement manager on every way out. A failed ASSERT returns from the case at
    // once and would skip a plain call at its end, leaving the manager to the cases that follow.
    struct Gone {
        ~Gone() { AchievementManager::Cleanup(); }
    } gone;
    AchievementManager* achievements = AchievementManager::Create();
    // The first five count over a whole board; the last one, 1018, counts within a single move and
    // is checked apart from them.
    const int types[] = {1010, 1012, 1013, 1041, 1043, 1018};
    int id = 1;
    for (int type : types)
        achievements->AddAchievement(
            new AchievementDefinition(id++, "n", "t", 1, 1, 1, false, 100, INT_MIN, type, 0, "", false));
    achievements->PostprocessAchievements();
    // Writes the current score straight into the achievements, then reports progress of 0. That
    // leaves the score at the given value and only lets the best score catch up, so a later reset
    // to 0 can be told from a lost best.
    const auto score = [&](int type, int value) {
        for (AchievementDefinition* a : *achievements->GetAchievementsForType(type)) a->miCurrentScore = value;
        achievements->NormalProgressAchievement(type, INT_MIN, 0);  // the best follows
    };
    const auto current = [&](int type) { return achievements->GetAchievementsForType(type)->front()->miCurrentScore; };
    const auto best = [&](int type) { return achievements->GetAchievementsForType(type)->front()->miBestScore; };

    for (int type : types) score(type, 4);
    RunField();
    for (int type : {1010, 1012, 1013, 1041, 1043}) {
        EXPECT_EQ(current(type), 0) << type;
        EXPECT_EQ(best(type), 4) << type;
    }
    // RunField leaves the board short of its first wait for input, so the one-move count still
    // holds its 4. The state change on the next line clears it.
    EXPECT_EQ(current(1018), 4) << "no wait yet";
    mpScene->GetBoard()->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(current(1018), 0);
    EXPECT_EQ(best(1018), 4);

    // The same field restored: the board goes on.
    for (int type : types) score(type, 2);
    ASSERT_EQ(Profile::GetInstance()->CurrentBoard, kBoardModeField);
    RunField();
    // The scores were set to 2, below the best of 4. On a restored board the current score must
    // stay 2, neither cleared nor raised, and the best must stay 4.
    ASSERT_TRUE(mpScene->GetBoard()->mbRestored);
    EXPECT_EQ(current(1012), 2);
    EXPECT_EQ(best(1012), 4);
}

// ---- seasons --------------------------------------------------------------------------------------

class Seasons : public Scene {
protected:
    // The lengths are written before the scene is built, because the bar takes its seasons from
    // the farm data while it is being set up. The base SetUp runs first, since the scene needs the
    // profile and texts it creates.
    void SetUp() override {
        Scene::SetUp();
        for (int i = 0; i < 4; ++i) mWorld.mFarm.miSeasonLength[i] = kLengths[i];
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
    }
    // The farm data goes back to four seasons of 5 and a multiplier of 1 before the base fixture
    // takes the scene and managers down.
    void TearDown() override {
        for (int& length : mWorld.mFarm.miSeasonLength) length = 5;
        mWorld.mFarm.miSeasonChoice = 1;
        Scene::TearDown();
    }
    // How dark a strip is drawn, read from the alpha of its shader's overlay colour: 0 is fully
    // clear and kShadeAlpha fully shaded, with values between them during a fade.
    static float Shade(engine::Node* strip) {
        engine::Vec4 colour{};
        strip->getGLProgramState()->getUniformVec4(CustomShaderManager::OVERLAY_COLOR_UNIFORM, &colour);
        return colour.w;
    }
    // The second season has no moves and drops out of the year, which leaves 10 + 12 + 8 = 30
    // moves. Moves 0 to 9 belong to season 1, 10 to 21 to season 3 and 22 to 29 to season 4.
    static constexpr int kLengths[4] = {10, 0, 12, 8};
};

// Season numbers start at 1 and keep their place in the year, so the empty second season leaves 1,
// 3, 4. The track of 510 is shared by length: 510 x 10 / 30 = 170, then 204 and 136, each strip
// starting where the last one ends. A multiplier of 2 gives 20, 24 and 16, 60 in all, but only
// once the bar is reset.
TEST_F(Seasons, TheYearIsTheSeasonsPresentTimesTheMultiplier) {
    FarmTimeFlowBar* bar = Bar();
    EXPECT_EQ(bar->GetSeasonsLengths(), (std::vector<int>{10, 12, 8}));
    EXPECT_EQ(bar->GetSeasonsIndices(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(bar->GetMaxTime(), 30);
    EXPECT_EQ(bar->GetCurrentSeason(), 1);
    EXPECT_FLOAT_EQ(bar->GetTrackLength(), 510.f);
    ASSERT_EQ(bar->GetSeasonStrips().size(), 3u);
    const float widths[] = {170.f, 204.f, 136.f};
    float x = 0.f;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(bar->GetSeasonStrips()[i]->getContentSize().width, widths[i]) << i;
        EXPECT_FLOAT_EQ(bar->GetSeasonStrips()[i]->getPositionX(), x) << i;
        x += widths[i];
    }
    mWorld.mFarm.miSeasonChoice = 2;
    bar->Reset(mWorld.Ruleset());
    EXPECT_EQ(bar->GetSeasonsLengths(), (std::vector<int>{20, 24, 16}));
    EXPECT_EQ(bar->GetMaxTime(), 60);
}

// Nine moves stay in season 1 and the tenth enters season 3, which is the second strip because the
// empty season has none. The fade is caught halfway after 0.1 seconds and finished after 0.25.
// Strips are addressed by position and seasons by number, so the clear strip is 1 while the season
// is 3.
TEST_F(Seasons, TheTenthMoveAnnouncesTheThirdSeasonAndFadesTheStrips) {
    FarmTimeFlowBar* bar = Bar();
    const auto& strips = bar->GetSeasonStrips();
    mWorld.Harness().runFor(0.3f);
    EXPECT_FLOAT_EQ(Shade(strips[0]), 0.f);
    EXPECT_FLOAT_EQ(Shade(strips[1]), FarmTimeFlowBar::kShadeAlpha);
    for (int i = 0; i < 9; ++i) bar->MoveIndicator(1, 0.f);
    mWorld.Harness().runFor(0.3f);
    // Created after the first nine moves, so its counts cover only the changes that follow: one
    // for the tenth move, a second when moves are given back.
    Recorder seasons({kVRNEventSeasonChanged});
    bar->MoveIndicator(1, 0.f);
    EXPECT_EQ(seasons.Count(kVRNEventSeasonChanged), 1);
    EXPECT_EQ(bar->GetCurrentSeason(), 3);
    EXPECT_EQ(bar->GetClearStrip(), 1);
    EXPECT_EQ(bar->GetCalendarLabel()->getString(), "20");
    mWorld.Harness().runFor(0.1f);
    EXPECT_GT(Shade(strips[0]), 0.f);
    EXPECT_LT(Shade(strips[0]), FarmTimeFlowBar::kShadeAlpha);
    mWorld.Harness().runFor(0.15f);
    EXPECT_FLOAT_EQ(Shade(strips[0]), FarmTimeFlowBar::kShadeAlpha);
    EXPECT_FLOAT_EQ(Shade(strips[1]), 0.f);

    // Moves given back: no page drops, and the earlier season comes back.
    auto pages = [&]() {
        // Counts the calendar pages now falling, by comparing each child sprite's frame with the
        // cached one. Only the bar's direct children are looked at.
        engine::SpriteFrame* page =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("farm_calendar_02.png");
        int count = 0;
        for (engine::Node* child : bar->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) count += sprite->getSpriteFrame() == page ? 1 : 0;
        return count;
    };
    // Lets the pages dropped by the first ten moves fall away, so the 0 before the give-back is a
    // true starting point.
    mWorld.Harness().runFor(1.f);
    ASSERT_EQ(pages(), 0);
    // Time goes from 10 back to 7, which lies in season 1 again. The move after it brings the time
    // to 8 and drops one page.
    bar->MoveIndicator(-3, 0.f);
    EXPECT_EQ(pages(), 0);
    EXPECT_EQ(bar->GetCurrentSeason(), 1);
    EXPECT_EQ(seasons.Count(kVRNEventSeasonChanged), 2);
    bar->MoveIndicator(1, 0.f);
    EXPECT_EQ(pages(), 1);

    // Time at the year's end keeps the last season.
    bar->MoveIndicator(29 - bar->GetTime(), 0.f);
    EXPECT_EQ(bar->GetCurrentSeason(), 4);
    const int announced = seasons.Count(kVRNEventSeasonChanged);
    // Takes the time from 29 to 30, one past the last move of season 4. No strip covers 30, so the
    // bar has to keep the last season and announce nothing.
    bar->MoveIndicator(1, 0.f);
    EXPECT_EQ(bar->GetCurrentSeason(), 4);
    EXPECT_EQ(seasons.Count(kVRNEventSeasonChanged), announced);
}

// This form of Reset takes the saved values themselves: 12 moves made out of 30, in season 3. The
// strips still fade to match, but no event goes out, since the season changed in an earlier stay.
// Each move is worth 510 / 30 = 17 points, so the worker stands at -5 + 17 x 12 = 199.
TEST_F(Seasons, ARestoredBarFadesItsSeasonClearWithoutAnnouncingIt) {
    FarmTimeFlowBar* bar = Bar();
    Recorder seasons({kVRNEventSeasonChanged});
    bar->Reset(12, 30, 0, 0, 0, 1, {10, 12, 8}, {1, 3, 4}, 3);
    EXPECT_EQ(seasons.Count(kVRNEventSeasonChanged), 0);
    EXPECT_EQ(bar->GetClearStrip(), 1);
    mWorld.Harness().runFor(0.25f);
    EXPECT_FLOAT_EQ(Shade(bar->GetSeasonStrips()[1]), 0.f);
    EXPECT_FLOAT_EQ(Shade(bar->GetSeasonStrips()[0]), FarmTimeFlowBar::kShadeAlpha);
    EXPECT_FLOAT_EQ(bar->GetWorker()->getPositionX(), -5.f + 510.f / 30.f * 12.f);
}

// Covers both ways to an empty year: no ruleset, and a save with no seasons. With a maximum of 0,
// the track length divided by the year has no finite value, so the worker must be put at its home
// position without that sum.
TEST_F(Seasons, AYearWithoutMovesDrawsNoStripsAndKeepsTheWorkerHome) {
    FarmTimeFlowBar* bar = Bar();
    Recorder seasons({kVRNEventSeasonChanged});
    bar->Reset(nullptr);
    EXPECT_EQ(bar->GetMaxTime(), 0);
    EXPECT_TRUE(bar->GetSeasonStrips().empty());
    EXPECT_EQ(seasons.Count(kVRNEventSeasonChanged), 0);
    bar->Reset(0, 0, 0, 0, 0, 1, {}, {}, -1);
    EXPECT_EQ(bar->GetWorker()->getPosition(), engine::Vec2(-5.f, -2.f));
}

// ---- warnings --------------------------------------------------------------------------------------

TEST_F(Scene, TheLastThreeMovesEachShowTheirNumberWithASound) {
    mWorld.mFarm.miSeasonLength[0] = 5;
    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    TimeFlowBar* bar = mpScene->GetTimeFlowBar();
    ASSERT_EQ(bar->GetMaxTime(), 20);
    bar->MoveIndicator(15, false);  // 5 left
    // Lets anything started by the 15-move jump finish, and the sounds are then cleared, so each
    // pass below hears only the sounds of its own move.
    mWorld.Harness().runFor(1.f);
    mvSounds.clear();
    const int expected[] = {4, 3, 2, 1, 0};
    for (int left : expected) {
        SCOPED_TRACE(left);
        sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(1, false, kBoardModeField, false)));
        ASSERT_EQ(bar->GetTimeLeft(), left);
        // Looks for all three number pictures after each move, so a wrong number or two at once
        // would fail, and so would a warning at 4 or at 0 moves left.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(SpritesOf("end_farm" + std::to_string(n) + ".png"), n == left ? 1 : 0);
        const bool shown = left >= 1 && left <= 3;
        EXPECT_EQ(std::count(mvSounds.begin(), mvSounds.end(), "sound moves_warning.aac"), shown ? 1 : 0);
        mvSounds.clear();
        mWorld.Harness().runFor(0.8f);
        // At 0 left there is no picture of that number, so the name is held at 1; this also
        // confirms that the warning for the last move has gone.
        EXPECT_EQ(SpritesOf("end_farm" + std::to_string(std::max(left, 1)) + ".png"), 0) << "the warning goes";
    }
}

// The text stands at the board's centre: its corner at (389.5, 64) plus half of its 600 points
// each way. It comes in tilted by 15 degrees, is level by 0.35 seconds and has removed itself half
// a second later, which the child count shows.
TEST_F(Scene, ABlockedBoardShowsItsTextOverTheBoard) {
    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    const size_t before = mpScene->getChildren().size();
    sendEvent(new VRNEventBoardBlocked());
    ASSERT_EQ(mpScene->getChildren().size(), before + 1);
    // The new warning is taken to be the last child, which holds because the check above found
    // exactly one more child than before the event.
    engine::Node* node = mpScene->getChildren().back();
    EXPECT_EQ(node->getLocalZOrder(), BoardScene::kWarningZOrder);
    EXPECT_EQ(node->getPosition(), engine::Vec2(389.5f + 300.f, 64.f + 300.f));
    EXPECT_FLOAT_EQ(node->getRotation(), -15.f);
    auto* label = node->getChildren().empty() ? nullptr : dynamic_cast<engine::Label*>(node->getChildren().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "No moves left!");
    mWorld.Harness().runFor(0.35f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.f);
    mWorld.Harness().runFor(0.5f);
    EXPECT_EQ(mpScene->getChildren().size(), before);
}

// ---- layout -----------------------------------------------------------------------------------------

TEST_F(Scene, TheScreenIsLaidOutAroundTheBoard) {
    RunField();
    BoardInventoryNode* panel = mpScene->GetInventory();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), engine::Size(351.f, 696.f));
    EXPECT_EQ(panel->getPosition(), engine::Vec2(4.f, 4.f));
    EXPECT_EQ(mpScene->GetTimeFlowBar()->getPosition(), engine::Vec2(389.5f, 728.f));
    EXPECT_EQ(mpScene->GetBoard()->getPosition(), engine::Vec2(389.5f, 64.f));
    EXPECT_EQ(mpScene->GetTimeFlowBar(), TimeFlowBar::mpInstance);

    // The bubble stands above the finger and inside the window, its arrow still at the finger.
    NextCollectibleBubble* bubble = NextCollectibleBubble::create(mpScene, 1, kBubbleMinimumGroup);
    ASSERT_NE(bubble, nullptr);
    // A fixed size makes the limits easy to follow. At 200 by 80 the bubble's centre stands 38 +
    // 40 = 78 above the finger. A finger at x 1020 would push it out of the 1024-point window, so
    // it stops at 1024 - 100 - 1 = 923; at x 2 it stops at 101.
    bubble->setContentSize(engine::Size(200.f, 80.f));
    const float half = bubble->getContentSize().width / 2.f;
    const float up = 38.f + bubble->getContentSize().height / 2.f;
    mpScene->AddNewNextCollectibleBubble(bubble, engine::Vec2(600.f, 300.f));
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(600.f, 300.f + up));
    mpScene->SetPositionForNextCollectibleBubble(engine::Vec2(1020.f, 300.f));
    EXPECT_FLOAT_EQ(bubble->getPositionX(), 1024.f - half - 1.f);
    mpScene->SetPositionForNextCollectibleBubble(engine::Vec2(2.f, 300.f));
    EXPECT_FLOAT_EQ(bubble->getPositionX(), half + 1.f);
    mpScene->RemoveCurrentNextCollectibleBubble();
    EXPECT_EQ(mpScene->GetCurrentNextCollectibleBubble(), nullptr);
    mpScene->SetPositionForNextCollectibleBubble(engine::Vec2(2.f, 300.f));  // nothing to place
}

// ---- the bus ----------------------------------------------------------------------------------------

TEST_F(Scene, AResourceFoundGoesToTheVillageAndARulesetBoardIgnoresIt) {
    RunField();
    const int before = mpVillage->GetResourceQuantity(2);
    sendEvent(new VRNEventResourceFound(new ResourceFoundData(2, 3)));
    EXPECT_EQ(mpVillage->GetResourceQuantity(2), before + 3);

    // A board without a village never listens for it.
    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    sendEvent(new VRNEventResourceFound(new ResourceFoundData(2, 3)));
    EXPECT_EQ(mpVillage->GetResourceQuantity(2), before + 3);
}

// The same event goes to a village board and a caravan board, both waiting for input. Only the
// caravan one may ask to finish, and exactly once. The scene is replaced within each pass because
// the ruleset ends with the pass.
TEST_F(Scene, AClaimedCaravanChallengeEndsOnlyACaravanBoard) {
    for (RulesetType type : {kRulesetVillage, kRulesetCaravan}) {
        SCOPED_TRACE(type);
        GameRuleset ruleset(nullptr, type);
        ruleset.mpFarmData = &mWorld.mFarm;
        for (PUZZLE_ID id : {1, 2, 3, 4, 5})
            ruleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeKingdom, &ruleset, -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpScene->GetBoard()->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
        sendEvent(new VRNEvent("caravan challenge claimed", kVRNEventCaravanChallengeClaimed, nullptr));
        const bool caravan = type == kRulesetCaravan;
        EXPECT_EQ(mpScene->GetBoard()->mbFinishRequested, caravan);
        EXPECT_EQ(mpScene->GetBoardFinishedRequests(), caravan ? 1 : 0);
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
    }
}

// ---- moves ----------------------------------------------------------------------------------------

TEST_F(Scene, MovesGivenBackNeverGoBelowNoneAndAPricedAdditionCountsAsAnExtension) {
    RunField();
    TimeFlowBar* bar = mpScene->GetTimeFlowBar();
    bar->MoveIndicator(4, false);
    Recorder warnings({kVRNEvent3OrLessMovesLeft});
    mpScene->AddMoves(10, 0);
    EXPECT_EQ(bar->GetTime(), 0);
    EXPECT_EQ(warnings.Count(kVRNEvent3OrLessMovesLeft), 0);
    EXPECT_EQ(mpScene->GetMovesExtensions(), 0);
    bar->MoveIndicator(6, false);
    mpScene->AddMoves(2, 15);
    EXPECT_EQ(bar->GetTime(), 4);
    EXPECT_EQ(mpScene->GetMovesExtensions(), 1);
    // Island moves are the sea's: a field never goes on with them.
    EXPECT_FALSE(mpScene->CanContinueGameWithIslandMoves());
}

// ---- the way back -----------------------------------------------------------------------------------

TEST_F(Scene, LeavingAVillageBoardGoesHomeAndOnlyAPlayedOutBoardIsAnnounced) {
    for (bool leftEarly : {false, true}) {
        SCOPED_TRACE(leftEarly);
        RunField();
        // Read again in each pass, because both passes use the same village and its visits add up.
        const int visits = mpVillage->miFarmVisits;
        Recorder events({kVRNEventPuzzleBoardFinished, kVRNEventPuzzleBoardExited});
        // The exit event and the farm visit are due at once, while the finished event waits for
        // the village to be running. The repeated call must find the scene already finishing, or
        // the visit and the exit would be counted twice.
        mpScene->Finish(false, 0, leftEarly);
        // A second way out (the back key during the fade) changes nothing.
        mpScene->Finish(false, 0, leftEarly);
        EXPECT_EQ(events.Count(kVRNEventPuzzleBoardExited), 1);
        EXPECT_EQ(mpVillage->miFarmVisits, visits + 1);
        // Nothing is announced before the village is on screen.
        EXPECT_EQ(events.Count(kVRNEventPuzzleBoardFinished), 0);
        // Long enough for the change of scene to end, so the running scene is the village and the
        // held-back event has gone out.
        mWorld.Harness().runFor(1.5f);
        auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(village, nullptr);
        EXPECT_EQ(village->GetComingFrom(), kSceneTypeFieldBoard);
        EXPECT_EQ(events.Count(kVRNEventPuzzleBoardFinished), leftEarly ? 0 : 1);
        if (!leftEarly) {
            ASSERT_FALSE(events.mvPairs.empty());
            EXPECT_EQ(events.mvPairs.back(), std::make_pair(static_cast<int>(kBoardModeField), 1));
        }
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
    }
}

// With no challenge to sum up there is no popup: asking for the finished popup starts the way out
// directly. The kingdom is the target, and the exit is announced but no finished board. By the end
// the kingdom has replaced the board, so the local ruleset is free to go.
TEST_F(Scene, ACaravanBoardWithoutAnActiveChallengeEndsAtOnceInTheKingdom) {
    GameRuleset ruleset(nullptr, kRulesetCaravan);
    ruleset.mpFarmData = &mWorld.mFarm;
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) ruleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeKingdom, &ruleset, -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    Recorder events({kVRNEventPuzzleBoardFinished, kVRNEventPuzzleBoardExited});
    mpScene->PresentBoardFinishedPopup();
    EXPECT_TRUE(mpScene->IsFinishing());
    EXPECT_EQ(mpScene->GetTopmostPopup(), nullptr);
    mWorld.Harness().runFor(1.5f);
    EXPECT_NE(dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(events.Count(kVRNEventPuzzleBoardExited), 1);
    EXPECT_EQ(events.Count(kVRNEventPuzzleBoardFinished), 0);
}

// Leaving a board changes several saves, and they must reach the file together. Finish opens a
// transaction that holds the file as it was, and it closes once the village is running. If the
// game stops during the fade, the file still describes the board and not a half-made return.
TEST_F(Scene, TheSaveContainerChangesOnlyOnceTheVillageHasEntered) {
    RunField();
    CloudSaveManager* saves = CloudSaveManager::GetInstance();
    ASSERT_NE(saves, nullptr);
    saves->enableSaveDumping();
    // Writes the file once before the comparison, so that it exists and holds the state of the
    // running board.
    saves->dumpSaveContentsToFile();
    const std::string path = saves->getSavePathForWriting();
    // Reads the whole file as raw bytes, so any change in the container shows, not only one in a
    // chosen save.
    const auto read = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = read();
    mpScene->Finish(false, 0, false);
    EXPECT_TRUE(saves->isSceneTransitionTransactionInProgress());
    EXPECT_EQ(read(), before);
    mWorld.Harness().runFor(1.5f);
    ASSERT_NE(dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_FALSE(saves->isSceneTransitionTransactionInProgress());
    EXPECT_NE(read(), before);
}

/// A challenge summary as the scene sees it once closed; the summary itself comes with the challenges.
class SummaryStandIn : public SRPopup {
public:
    // Hands the base class the type of a challenge summary, which is what lets the scene treat
    // this bare popup as one when it closes.
    explicit SummaryStandIn(SRScene* scene) : SRPopup(scene, kSRPopupTypeChallengeSummary) {}
    void SetInputEnabled(bool) override {}
};

// The bar is set to 2 moves short of its maximum or right at it, and the popup is closed by
// calling the scene's handler directly. Both ways lead to the village, but the finished event is
// due only when no moves were left.
TEST_F(Scene, AClosedSummaryCountsTheBoardLeftEarlyWhileMovesAreLeft) {
    for (bool movesLeft : {true, false}) {
        SCOPED_TRACE(movesLeft);
        RunField();
        TimeFlowBar* bar = mpScene->GetTimeFlowBar();
        ASSERT_NE(bar, nullptr);
        bar->MoveIndicator(bar->GetMaxTime() - (movesLeft ? 2 : 0), false);
        Recorder events({kVRNEventPuzzleBoardFinished});
        auto* summary = new SummaryStandIn(mpScene);
        summary->autorelease();
        mpScene->HandlePopupClosed(summary);
        EXPECT_TRUE(mpScene->IsFinishing());
        mWorld.Harness().runFor(1.5f);
        ASSERT_NE(dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        EXPECT_EQ(events.Count(kVRNEventPuzzleBoardFinished), movesLeft ? 0 : 1);
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
    }
}

/// A challenge to collect `count` tiles, for the hub to own.
ChallengeDefinition* TileChallenge(int id, ChallengeMode mode, int tier, int count) {
    // The caller may still change fields before AddNewChallenge takes the challenge over; the
    // harvest case replaces its type and objective that way. After the hub is cleaned up the
    // pointer is dead.
    auto* challenge = new ChallengeDefinition();
    challenge->miID = id;
    challenge->meChallengeType = 2;
    challenge->meChallengeMode = mode;
    challenge->miObjectiveCount = count;
    challenge->miTier = tier;
    return challenge;
}

// A caravan board with an active caravan challenge ends with that challenge's summary; its OK
// ends the board, back in the kingdom.
TEST_F(Scene, ACaravanBoardEndsWithItsChallengesSummary) {
    // The hub can exist before the case, so it is cleaned up only if this case made it. When it
    // was there already, the challenge stays in it, which is why its tier and state are cleared by
    // hand at the end.
    const bool ownHub = ChallengeManager::GetInstance() == nullptr;
    ChallengeManager* hub = ChallengeManager::Create();
    ChallengeDefinition* challenge = TileChallenge(9201, 3, 991, 20);
    challenge->miState = 1;
    challenge->miObjectiveID = 1;
    // A count of 20 against an objective of 20 is the 100 per cent the summary has to show.
    challenge->miCurrentCount = 20;
    ASSERT_TRUE(hub->AddNewChallenge(challenge));
    hub->GetCaravanChallengeManager()->ActivateTier(991, false);
    GameRuleset ruleset(nullptr, kRulesetCaravan);
    ruleset.mpFarmData = &mWorld.mFarm;
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) ruleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeKingdom, &ruleset, -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    mpScene->PresentBoardFinishedPopup();
    auto* summary = dynamic_cast<ChallengeSummaryPopup*>(mpScene->GetTopmostPopup());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetObjectiveCount(), 20);
    EXPECT_EQ(summary->GetCompletionLevel(), 100);
    EXPECT_FALSE(mpScene->IsFinishing());
    // The popup gets time to come in before its button is pressed; the longer run after that
    // covers the popup's closing and the return to the kingdom.
    mWorld.Harness().runFor(0.7f);
    summary->ContinueButtonClickedCallback(nullptr);
    mWorld.Harness().runFor(2.f);
    EXPECT_NE(dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    hub->GetCaravanChallengeManager()->ClearActiveChallenges();
    challenge->miState = 0;
    if (ownHub) ChallengeManager::Cleanup();
}

// A royal-quest board whose quest has its goal ends with the goal's summary; a goal reached counts
// as played out with moves left, and the village it returns to hears 229 and opens the quest (253).
// Without a goal the board ends at once, the same way home.
TEST_F(Scene, ARoyalQuestBoardEndsWithItsGoalsSummaryAndTheVillageOpensItsQuest) {
    // Only the first quest definition has a goal among the challenges added below, so the two
    // passes cover a board with a summary and one without. The profile's current village is set
    // because the board itself has only a ruleset and the way home needs a village.
    const bool ownHub = ChallengeManager::GetInstance() == nullptr;
    ChallengeManager* hub = ChallengeManager::Create();
    ASSERT_TRUE(hub->AddNewChallenge(TileChallenge(9301, 4, 1001, 10)));
    Profile::GetInstance()->CurrentVillageDefinition = Village();
    for (int definition : {1, 2}) {
        SCOPED_TRACE(definition == 1 ? "with its goal" : "without a goal");
        ServerQuestData quest("rq" + std::to_string(definition), definition, kServerQuestStateRunning,
                              {ServerQuestParticipantData("f", true, 0, true, false, nullptr),
                               ServerQuestParticipantData("me", false, 0, false, false, nullptr)});
        hub->JoinFriendsRoyalQuest("me", &quest);
        // Brings the player to 10 tiles, exactly the goal's objective, before the board opens.
        hub->GetCurrentPlayedRoyalQuestProgressData()->ChangeCurrentlyPlayingUserProgress(10);
        GameRuleset ruleset(nullptr, kRulesetRoyalQuest);
        ruleset.mpFarmData = &mWorld.mFarm;
        for (PUZZLE_ID id : {1, 2, 3, 4, 5})
            ruleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeVillage, &ruleset, -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        // Moves must be left, or the finished event checked below could come from the bar having
        // run out and would prove nothing about the quest.
        ASSERT_NE(mpScene->GetTimeFlowBar()->GetTime(), mpScene->GetTimeFlowBar()->GetMaxTime());
        Recorder events({kVRNEventPuzzleBoardFinished, kVRNEventOpenRoyalQuests});
        const bool hadWrapper = Fuseboxx::GetInstance() != nullptr;
        auto* analytics = new FuseboxxImplementationTest();
        Fuseboxx::Create()->SetImplementation(analytics);
        mpScene->SetSpentOnTools(40, 2);
        mpScene->PresentBoardFinishedPopup();
        std::vector<FuseboxxImplementationTest::Report> played;
        // The played report is sent when the end of the board is asked for, not when the player is
        // home, so the reports are gathered here, while the test implementation is still attached.
        for (const auto& report : analytics->GetReports())
            if (report.miType == kFuseboxxEventRoyalQuestPlayed) played.push_back(report);
        Fuseboxx::GetInstance()->SetImplementation(nullptr);
        if (!hadWrapper) Fuseboxx::Cleanup();
        if (definition == 1) {
            // The quest played, with what its tools cost.
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].msParameterName, "Quest ID");
            EXPECT_EQ(played[0].mmVariables.at("Coins spent"), 40);
            EXPECT_EQ(played[0].mmVariables.at("Runes spent"), 2);
        } else {
            EXPECT_TRUE(played.empty());
        }
        if (definition == 1) {
            auto* summary = dynamic_cast<ChallengeSummaryPopup*>(mpScene->GetTopmostPopup());
            ASSERT_NE(summary, nullptr);
            EXPECT_EQ(summary->GetObjectiveCount(), 10);
            EXPECT_FALSE(mpScene->IsFinishing());
            mWorld.Harness().runFor(0.7f);
            summary->ContinueButtonClickedCallback(nullptr);
        } else {
            EXPECT_EQ(mpScene->GetTopmostPopup(), nullptr);
            EXPECT_TRUE(mpScene->IsFinishing());
        }
        mWorld.Harness().runFor(2.f);
        EXPECT_NE(dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        EXPECT_EQ(events.Count(kVRNEventPuzzleBoardFinished), 1);
        EXPECT_EQ(events.Count(kVRNEventOpenRoyalQuests), 1);
        // The quest is let go on the way home. The second pass joins its own quest and so starts
        // without the first.
        EXPECT_EQ(hub->GetCurrentlyPlayedRoyalQuest(), nullptr);
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
    }
    Profile::GetInstance()->CurrentVillageDefinition = nullptr;
    // The progress reports went to the server client's saved queue.
    ServerDataManager::Cleanup();
    // The server client is cleaned up first, then the cached documents are removed, so neither the
    // queued reports nor the quest records reach a later case.
    CloudSaveManager::GetInstance()->removeCache(ServerDataManager::kDocumentName, true);
    CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
    if (ownHub) ChallengeManager::Cleanup();
}

// Collects a chain of three found on the board and lets the board return to waiting.
void PlayOneChain(boardtest::SampleWorld& world, Board* board) {
    // Tries each cell as a start, column by column, and extends it greedily with the first legal
    // move, without stepping back. A start whose path ends before three tiles is dropped and the
    // next one tried, so FAIL means that no greedy path worked.
    for (int column = 0; column < board->GetColumnsCount(); ++column)
        for (int row = 0; row < board->GetRowsCount(); ++row) {
            std::vector<Puzzle*> chain = {board->GetPuzzle(column, row)};
            if (!chain[0]) continue;
            while (chain.size() < 3) {
                auto moves = board->GetAllLegalMovesForChain(chain);
                if (moves.empty()) break;
                chain.push_back(moves.front().front());
            }
            if (chain.size() < 3) continue;
            // The chain is planned on the board's own rules first and only then played with
            // touches, so nothing on the board changes while starts are being tried.
            testsupport::touchDown(board->convertToWorldSpace(chain[0]->GetTruePosition()));
            for (size_t i = 1; i < chain.size(); ++i)
                testsupport::touchMove(board->convertToWorldSpace(chain[i]->GetTruePosition()));
            testsupport::touchUp(board->convertToWorldSpace(chain.back()->GetTruePosition()));
            world.Harness().runFor(1.5f);
            // A failed check here, or the FAIL below, ends only this helper and not the case that
            // called it. The caller goes on, and its check for at least 6 collected tiles is what
            // stops it.
            ASSERT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
            return;
        }
    FAIL() << "no chain of three on the board";
}

// The quest's progress is written with each capture of its board: after a kill mid-board the store
// read again from disk gives the tiles collected, the board comes back, and leaving it reports them.
TEST_F(Scene, AKilledRoyalQuestBoardComesBackWithItsQuestsProgress) {
    // The goal is 200 tiles, far more than two chains give, so the quest is still open when the
    // board is left and the count can be followed through the reload.
    const bool ownHub = ChallengeManager::GetInstance() == nullptr;
    ChallengeManager* hub = ChallengeManager::Create();
    ASSERT_TRUE(hub->AddNewChallenge(TileChallenge(9301, 4, 1001, 200)));
    Profile::GetInstance()->CurrentVillageDefinition = Village();
    ServerQuestData quest("rq-kill", 1, kServerQuestStateRunning,
                          {ServerQuestParticipantData("f", true, 0, true, false, nullptr),
                           ServerQuestParticipantData("me", false, 0, false, false, nullptr)});
    hub->JoinFriendsRoyalQuest("me", &quest);
    hub->SaveRoyalQuests();  // as the tab stores the join
    GameRuleset ruleset(nullptr, kRulesetRoyalQuest);
    ruleset.mpFarmData = &mWorld.mFarm;
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) ruleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
    // Gives the player's tile count as the quest record holds it, or -1 when the record, its quest
    // or the participant is absent. A lost quest thus differs from one with no progress.
    const auto progress = [](ChallengeManager* manager) {
        const RoyalQuestProgressData* record = manager->GetCurrentPlayedRoyalQuestProgressData();
        const ServerQuestParticipantData* me =
            record && record->ServerQuestData ? record->ServerQuestData->GetParticipantData("me") : nullptr;
        return me ? me->QuestProgress : -1;
    };
    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeVillage, &ruleset, -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    ASSERT_TRUE(mpScene->GetBoard()->IsRoyalQuestBoard());
    mpScene->GetBoard()->ChangeState(BOARD_STATE_STARTED);
    PlayOneChain(mWorld, mpScene->GetBoard());
    PlayOneChain(mWorld, mpScene->GetBoard());
    const int collected = mpScene->GetPuzzlesCollected();
    // Two chains of three tiles are the least that can have been collected. Comparing the quest's
    // own count with the board's then shows that the two agree before the kill.
    ASSERT_GE(collected, 6);
    ASSERT_EQ(progress(hub), collected);
    std::vector<PUZZLE_ID> grid;
    for (int c = 0; c < mpScene->GetBoard()->GetColumnsCount(); ++c)
        for (int r = 0; r < mpScene->GetBoard()->GetRowsCount(); ++r)
            grid.push_back(mpScene->GetBoard()->GetPuzzle(c, r) ? mpScene->GetBoard()->GetPuzzle(c, r)->GetPuzzleID()
                                                                : -1);

    // The kill: the managers are gone, what the store holds (each transaction writes its archives
    // whole) is read again.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    mWorld.Harness().step();
    mWorld.Harness().step();
    // Cleaning up the hub drops the quest held in memory and the challenges it owned. The goal is
    // therefore added again, and the join and progress can only come from LoadRoyalQuests, which
    // gives 0 on success.
    ChallengeManager::Cleanup();
    hub = ChallengeManager::Create();
    ASSERT_TRUE(hub->AddNewChallenge(TileChallenge(9301, 4, 1001, 200)));
    ASSERT_EQ(hub->LoadRoyalQuests(), 0);
    EXPECT_EQ(progress(hub), collected) << "the quest agrees with the board";

    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeVillage, &ruleset, -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    Board* board = mpScene->GetBoard();
    ASSERT_TRUE(board->CanRestoreFromStateSave());
    board->RestoreFromStateSave(nullptr);
    std::vector<PUZZLE_ID> restored;
    for (int c = 0; c < board->GetColumnsCount(); ++c)
        for (int r = 0; r < board->GetRowsCount(); ++r)
            restored.push_back(board->GetPuzzle(c, r) ? board->GetPuzzle(c, r)->GetPuzzleID() : -1);
    EXPECT_EQ(restored, grid);

    // Leaving reports the count.
    mpScene->PresentBoardFinishedPopup();
    // The end may or may not put up a summary. If one is there, its button has to be pressed
    // before the board will leave.
    if (auto* summary = dynamic_cast<ChallengeSummaryPopup*>(mpScene->GetTopmostPopup())) {
        mWorld.Harness().runFor(0.7f);
        summary->ContinueButtonClickedCallback(nullptr);
    }
    mWorld.Harness().runFor(2.f);
    ServerDataManager* server = ServerDataManager::GetInstance();
    ASSERT_NE(server, nullptr);
    // No server answers here, so the report is looked for in the client's cache under the player,
    // the quest and the exact number of tiles collected before the kill.
    EXPECT_TRUE(server->isQuestUpdateProgressCached(hub->GetUserIDForRoyalQuests(), "rq-kill", collected));

    Profile::GetInstance()->CurrentVillageDefinition = nullptr;
    ServerDataManager::Cleanup();
    CloudSaveManager::GetInstance()->removeCache(ServerDataManager::kDocumentName, true);
    CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
    if (ownHub) ChallengeManager::Cleanup();
}

// Puts a summary on the popup stack by hand, as if a challenge had been completed during the stay,
// and then asks for the board's end. The scene must leave things as they are and let the closing
// of that popup finish the board, with a single exit event.
TEST_F(Scene, ACaravanBoardEndingUnderItsOwnSummaryAsksForNoSecond) {
    GameRuleset ruleset(nullptr, kRulesetCaravan);
    ruleset.mpFarmData = &mWorld.mFarm;
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) ruleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeKingdom, &ruleset, -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    auto* summary = new SummaryStandIn(mpScene);
    summary->autorelease();
    // Being a child keeps the popup alive after its autorelease, and being on the stack makes it
    // the topmost popup, which is what the scene has to notice.
    mpScene->addChild(summary);
    mpScene->AddPopupToStack(summary);
    ASSERT_EQ(mpScene->GetTopmostPopup(), summary);
    Recorder events({kVRNEventPuzzleBoardExited});
    mpScene->PresentBoardFinishedPopup();
    // Neither a second summary nor the way out: the summary's closing ends the board.
    EXPECT_EQ(mpScene->GetTopmostPopup(), summary);
    EXPECT_FALSE(mpScene->IsFinishing());
    EXPECT_EQ(events.Count(kVRNEventPuzzleBoardExited), 0);
    mpScene->HandlePopupClosed(summary);
    EXPECT_TRUE(mpScene->IsFinishing());
    EXPECT_EQ(events.Count(kVRNEventPuzzleBoardExited), 1);
    // The board reads its size from this case's ruleset: it goes before the ruleset does.
    boardtest::LeaveBoardScene(mWorld);
}

}  // namespace

namespace {
/// A caravan field of the sample tiles on the hub's caravan manager, with the given tier active.
struct CaravanField {
    // Builds the ruleset only; activating a tier is left to the case. The farm data is borrowed
    // from the sample world, and the scene reads this ruleset until it is gone, so the object must
    // outlive the scene.
    GameRuleset ruleset{nullptr, kRulesetCaravan};
    explicit CaravanField(SampleWorld& world) {
        ruleset.mpFarmData = &world.mFarm;
        for (PUZZLE_ID id : {1, 2, 3, 4, 5})
            ruleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(id, 0.2f));
    }
};
}  // namespace

// A caravan board has no village to stock: its tiles still fill units of their resource, each
// one a harvest for the caravan's challenges, and nothing is kept past the stay.
TEST_F(Scene, ACaravanBoardsHarvestsAdvanceTheCaravansHarvestChallenge) {
    const bool ownHub = ChallengeManager::GetInstance() == nullptr;
    ChallengeManager* hub = ChallengeManager::Create();
    ChallengeDefinition* harvest = TileChallenge(9401, 3, 992, 2);
    harvest->meChallengeType = 5;
    // With -1 as its objective the challenge names no resource, and the wheat's resource still
    // advances it.
    harvest->miObjectiveID = -1;
    ASSERT_TRUE(hub->AddNewChallenge(harvest));
    hub->GetCaravanChallengeManager()->ActivateTier(992, false);
    // Makes the caravan's manager the one that follows board events. Without it the harvests would
    // not reach the challenge, and the village's manager is made active again at the end for later
    // cases.
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerCaravan));
    PuzzleDefinition* wheat = Config::GetInstance()->GetGlobalPuzzleDefinition(1);
    const int unit = wheat->GetResourceCount();
    wheat->SetResourceCount(3);
    CaravanField field(mWorld);
    mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeKingdom, &field.ruleset, -1);
    boardtest::RunBoardScene(mWorld, mpScene);
    Recorder events({kVRNEventResourceHarvested, kVRNEventResourceGathered});
    // Three tiles a unit: 2 fill none, 2 more one (one left over), 5 more two (none left).
    const struct {
        int tiles;
        int units;
        // Units are counted for each step but progress runs on and stops at the goal: after 0 and
        // 1, the last step's two units would make 3, yet the challenge stays at its objective of 2
        // and is finished.
        int progress;
    } steps[] = {{2, 0, 0}, {2, 1, 1}, {5, 2, 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tiles);
        // Only the pairs are cleared between steps. The types go on collecting, so the later count
        // of gathered events covers all three steps.
        events.mvPairs.clear();
        mpScene->AddCollectible(1, step.tiles, engine::Vec2(500.f, 300.f), 0.f);
        int units = 0;
        for (const auto& [resource, gained] : events.mvPairs) units += gained;
        EXPECT_EQ(units, step.units);
        EXPECT_EQ(harvest->miCurrentCount, step.progress);
    }
    EXPECT_TRUE(harvest->mbFinished);
    // No village's stock: nothing is gathered into one.
    EXPECT_EQ(events.Count(kVRNEventResourceGathered), 0);
    // The board reads its ruleset to its end: it goes before the ruleset does.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    mWorld.Harness().step();
    mWorld.Harness().step();
    mpScene = nullptr;
    wheat->SetResourceCount(unit);
    hub->GetCaravanChallengeManager()->ClearActiveChallenges();
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    if (ownHub) ChallengeManager::Cleanup();
}

// The summary shows the challenge the stay was played for, never the tier's first by default.
TEST_F(Scene, TheCaravanSummaryShowsTheChallengeThisBoardCompletedElseTheFirstOpenOne) {
    const struct {
        const char* name;
        // These are finished before the scene is built and those in the next list while it runs.
        // That moment is the only difference between the two, and the summary's choice depends on
        // it.
        std::vector<int> finishedBefore;
        std::vector<int> finishedOnBoard;
        int shown;
    } cases[] = {
        {"the third completed on the board", {}, {9503}, 9503},
        {"none completed: the first open one", {9501}, {}, 9502},
        {"one before and one here: the one here", {9501}, {9502}, 9502},
        {"all done before: the first", {9501, 9502, 9503}, {}, 9501},
    };
    const bool ownHub = ChallengeManager::GetInstance() == nullptr;
    ChallengeManager* hub = ChallengeManager::Create();
    std::map<int, ChallengeDefinition*> tier;
    for (int id : {9501, 9502, 9503}) {
        // The objectives come out as 11, 12 and 13 (10 plus the id's last digit), so the objective
        // count alone tells which challenge the summary shows.
        tier[id] = TileChallenge(id, 3, 993, 10 + id % 10);
        ASSERT_TRUE(hub->AddNewChallenge(tier[id]));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tier is activated and each challenge cleared again for every case, because the same
        // three objects are used throughout and would keep the finished marks of the case before.
        hub->GetCaravanChallengeManager()->ActivateTier(993, false);
        for (auto& [id, challenge] : tier) {
            challenge->Reset();
            challenge->mbFinished = false;
        }
        for (int id : c.finishedBefore) hub->GetCaravanChallengeManager()->SetChallengeFinished(tier[id]);
        CaravanField field(mWorld);
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeKingdom, &field.ruleset, -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        // Finished after the board has started, so this is an achievement of the stay. In the
        // third case 9501 was done before and 9502 is done here, and 9502 must be shown.
        for (int id : c.finishedOnBoard) hub->GetCaravanChallengeManager()->SetChallengeFinished(tier[id]);
        mpScene->PresentBoardFinishedPopup();
        auto* summary = dynamic_cast<ChallengeSummaryPopup*>(mpScene->GetTopmostPopup());
        ASSERT_NE(summary, nullptr);
        const ChallengeDefinition* shown = tier[c.shown];
        EXPECT_EQ(summary->GetObjectiveCount(), shown->miObjectiveCount);
        EXPECT_EQ(summary->GetCurrentCount(), shown->miCurrentCount);
        EXPECT_EQ(summary->GetCompletionLevel(), shown->mbFinished ? 100 : 0);
        // The popup is never answered, so the scene is taken away by hand, before the local
        // ruleset ends with this pass.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
    }
    hub->GetCaravanChallengeManager()->ClearActiveChallenges();
    if (ownHub) ChallengeManager::Cleanup();
}

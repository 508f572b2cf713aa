/*
 * Runs real board scenes in field, sea and mine modes with tools built on the spot, and checks
 * when a tool may be used, what it does to the board and when it is paid for. The fixture starts a
 * scene, lets it settle until the board waits for input, and records the events sent from then on.
 * Cases set the stock in the profile, ask CanUseTool or call UseTool, tap tiles where the action
 * needs picks, and then run the clock. Payment is read back from the stock, and board progress
 * from states, saves, logged state changes, sent events or a screenshot. The order of checks and
 * clock runs matters, because some effects come within the call and others only after a delay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/Puzzle.h"
#include "board/PuzzleFactory.h"
#include "core/effects/ExperienceDrop.h"
#include "core/effects/VRNParticle.h"
#include "core/events/VRNEventListener.h"
#include "core/gameactions/ActionDesc.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/EntityDefinition.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "modes/FramePixels.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/BoardSceneEvents.h"
#include "modes/scene/TimeBarInfoNode.h"
#include "modes/scene/TimeFlowBar.h"
#include "notifications/ToolNotification.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/Profile.h"

namespace {

using boardtest::SampleWorld;

constexpr int kToolId = 1080;  // a tool id of the sample data; the cases give it their own actions

// Builds a tool from nothing but its actions and price, so a case depends on no sample tool's real
// behaviour. The scene holds the address of the definition while a tool is pending, so each case
// keeps the result in a named local. The case about a unique tool passes price 0.
EntityDefinition MakeTool(std::vector<ActionDesc> actions, int price = 5) {
    EntityDefinition tool;
    tool.miID = kToolId;
    tool.meEntityType = kEntityTypeTool;
    tool.msName = "entity_name_1080";
    tool.msGraphicName = "tool_ship_cannon";
    tool.miBuyNowPrice = price;
    tool.mvActions = std::move(actions);
    return tool;
}

using modestest::FrameCentre;
using modestest::Near;

// Adds the three colour channels and leaves out alpha, which is enough to rank two pixels by how
// dark they were drawn.
int Brightness(const engine::Color4B& c) { return c.r + c.g + c.b; }

// Holds the world, the running scene and the events heard so far. Member order matters here:
// members are destroyed in reverse, so mSea and mMine go before mWorld, whose ruleset may still
// point at them until TearDown clears it.
class SceneTools : public ::testing::Test {
protected:
    // The profile and the localisation exist before the first scene starts. Listening begins after
    // Start, so events of that first start are not in mvSent and the cases can expect exact
    // counts.
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/tools.plist");
        Start(kBoardModeField);
        for (VRNEventType type :
             {kVRNEventCleanInfoNode, kVRNEventResetOneMoveChallenges, kVRNEventToolUsed, kVRNEventPuzzlesCollected})
            registerListener(&mEvents, type);
    }
    // The scene goes first, while the profile, the texts and the voyage or mine data it was
    // started with still exist. The ruleset pointers are cleared next, before the members they
    // point at are destroyed.
    void TearDown() override {
        boardtest::LeaveBoardScene(mWorld);
        mWorld.Ruleset()->mpSeaData = nullptr;
        mWorld.Ruleset()->mpMineData = nullptr;
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    // Replaces a running scene, so a case can call it again for another mode or a fresh board. It
    // refills the sea and mine data each time, so moves spent in one round do not carry over. It
    // does not reset the stock or the recorded events. Afterwards mpScene and mpBoard are new, and
    // pointers taken from the old scene, such as its time bar, must be fetched again.
    void Start(BoardMode mode) {
        if (mpScene) boardtest::LeaveBoardScene(mWorld);
        // A sea voyage with moves to make, so that the sea's bar does not end the board at once.
        mSea.miShipMoves = 10;
        mSea.miIslandMoves = 3;
        // Only the data of the chosen mode is attached; the other pointer is null, also when an
        // earlier Start had set it.
        mWorld.Ruleset()->mpSeaData = mode == kBoardModeSea ? &mSea : nullptr;
        // A mine visit of ten moves in its first tier, so that the mine's bar does not end the board at once.
        for (int tier = 0; tier < 4; ++tier) mMine.miTierLength[tier] = 10;
        mMine.mbTierUnlocked[0] = true;
        mMine.miEntryMoves = 10;
        mMine.miMoves = 10;
        mWorld.Ruleset()->mpMineData = mode == kBoardModeMine ? &mMine : nullptr;
        mpScene = BoardScene::sceneWithRuleset(mode, kSceneTypeNone, mWorld.Ruleset(), -1);
        mWorld.Harness().runScene(mpScene);
        mWorld.Harness().runFor(2.f);  // the calendar lands and the board waits
        mpBoard = mpScene->GetBoard();
        ASSERT_NE(mpBoard, nullptr);
        ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    }
    // Sets the stock outright rather than adding to it, so Hold(0) empties it whatever was held
    // before.
    void Hold(int count) { Profile::GetInstance()->SetToolQuantity(kToolId, count); }
    int Held() const { return Profile::GetInstance()->GetToolQuantity(kToolId); }
    // Counts since the fixture was set up, not since the last check. Cases that use several tools
    // therefore store the count first and compare with that count plus one.
    int Sent(VRNEventType type) const { return static_cast<int>(std::count(mvSent.begin(), mvSent.end(), type)); }
    // Gives all 36 tiles one kind, so a case knows exactly what an action can find: after Fill(2)
    // a search for kind 1 comes back empty.
    void Fill(PUZZLE_ID id) {
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) mpBoard->GetPuzzle(column, row)->ChangeType(id);
    }
    // Tiles report their middle in the board's own coordinates, while taps and screen pixels are
    // addressed in world space, hence the conversion.
    engine::Vec2 WorldCentre(int column, int row) const {
        return mpBoard->convertToWorldSpace(mpBoard->GetPuzzle(column, row)->GetMiddlePoint());
    }
    // Keeps the log lines that begin with the prefix, in order, and cuts it off, so a line ending
    // in BOARD_STATE_USING_TOOL yields "USING_TOOL". Calling rfind with position 0 can match only
    // at the start of the line.
    std::vector<std::string> StatesEntered(const testsupport::LogCapture& log) const {
        std::vector<std::string> states;
        const std::string prefix = "Changing board state to BOARD_STATE_";
        for (const std::string& line : log.lines())
            if (line.rfind(prefix, 0) == 0) states.push_back(line.substr(prefix.size()));
        return states;
    }

    SampleWorld mWorld;
    SeaData mSea;
    MineData mMine;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
    std::vector<VRNEventType> mvSent;
    // Tool id and board mode from the latest tool-used event. The starting pair of -1 matches no
    // expected value, so a check cannot pass when no event came.
    std::pair<int, int> mToolUsed{-1, -1};
    // Declared last, so it is built after the two members its callback writes to and destroyed
    // before them.
    VRNEventListenerFunctional mEvents{[this](VRNEventListenerFunctional*, const VRNEvent* event) {
        mvSent.push_back(event->GetType());
        if (event->GetType() == kVRNEventToolUsed)
            if (auto* data = event->GetDataAs<ActionIntIntData>()) mToolUsed = {data->miFirst, data->miSecond};
        return false;
    }};
};

TEST_F(SceneTools, AnyTestsAddUpRequiredOnesMustAllHold) {
    Fill(2);  // no tile of kind 1 (group 100)
    EntityDefinition collect = MakeTool({{14, 1.f, 0.f}, {44, 100.f, 0.f}});
    EXPECT_FALSE(mpScene->CanUseTool(&collect, true));
    // Differs from the tool above only in the group of its second action. Kind 2 lies in group 101
    // and fills the board, so this one test holds and is enough, although action 14 still finds
    // nothing.
    EntityDefinition either = MakeTool({{14, 1.f, 0.f}, {44, 101.f, 0.f}});
    EXPECT_TRUE(mpScene->CanUseTool(&either, true));
    mpBoard->GetPuzzle(3, 3)->ChangeType(1);
    EXPECT_TRUE(mpScene->CanUseTool(&collect, true));

    // Next spawn is required; the switch of kinds needs a tile to switch.
    EntityDefinition spawnAndSwitch = MakeTool({{15, 100.f, 0.f}, {16, 100.f, 101.f}});
    EXPECT_TRUE(mpScene->CanUseTool(&spawnAndSwitch, true));
    // The tile of kind 1 is still there, so only the spawn that is already forced can make the
    // tool unusable. The next check turns this round: the spawn is random again, but no tile of
    // kind 1 is left to switch.
    mpBoard->GetFactory()->SetSpawningMode(SPAWNING_MODE_FORCED_ONCE, 3);
    EXPECT_FALSE(mpScene->CanUseTool(&spawnAndSwitch, true));
    mpBoard->GetFactory()->SetSpawningMode(SPAWNING_MODE_RANDOM, 0);
    mpBoard->GetPuzzle(3, 3)->ChangeType(2);
    EXPECT_FALSE(mpScene->CanUseTool(&spawnAndSwitch, true));

    // A step back with a switch: exactly when the board can step back.
    EntityDefinition stepBackAndSwitch = MakeTool({{21, 0.f, 0.f}, {60, 0.f, 0.f}});
    EXPECT_EQ(mpScene->CanUseTool(&stepBackAndSwitch, true), mpBoard->CanStepBack());
    // Pins down the value compared above, so that the equality is known to have covered the
    // refusing side. The other side follows once a second save exists.
    ASSERT_FALSE(mpBoard->CanStepBack());
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);  // a second save makes a previous move
    ASSERT_TRUE(mpBoard->CanStepBack());
    EXPECT_TRUE(mpScene->CanUseTool(&stepBackAndSwitch, true));

    EntityDefinition unknown = MakeTool({{99, 0.f, 0.f}});
    EXPECT_FALSE(mpScene->CanUseTool(&unknown, true));
    EntityDefinition empty = MakeTool({});
    EXPECT_FALSE(mpScene->CanUseTool(&empty, false));
    EXPECT_FALSE(mpScene->CanUseTool(nullptr, false));

    // The state check, and the end-of-board collect mode.
    EntityDefinition triangle = MakeTool({{62, 2.f, 0.f}});
    mpBoard->ChangeState(BOARD_STATE_OPENING_PRESENT);
    // The second argument decides whether the board's state counts: the same tool in the same
    // state is refused with true and allowed with false. Collecting free puzzles is stricter and
    // refuses even with false.
    EXPECT_FALSE(mpScene->CanUseTool(&triangle, true));
    EXPECT_TRUE(mpScene->CanUseTool(&triangle, false));
    mpBoard->ChangeState(BOARD_STATE_COLLECTING_FREE_PUZZLES);
    EXPECT_FALSE(mpScene->CanUseTool(&triangle, false));
}

TEST_F(SceneTools, TheMapToolNeedsAnIslandMoveAtSeaAndNoMapOrChest) {
    EntityDefinition map = MakeTool({{45, 1.f, 0.f}});
    EXPECT_TRUE(mpScene->CanUseTool(&map, true));  // the field has no island moves to count
    EntityDefinition key = MakeTool({{38, 1.f, 0.f}});
    EXPECT_FALSE(mpScene->CanUseTool(&key, true));  // no chest chosen: level -1
    // Turns both answers round at once: the map tool is refused because a map lies on the board,
    // and the key of level 1 now has a chest of its level. A key of level 2 still does not fit.
    mpBoard->ForceSpawnMap(1);
    EXPECT_FALSE(mpScene->CanUseTool(&map, true));
    EXPECT_TRUE(mpScene->CanUseTool(&key, false));
    EntityDefinition otherKey = MakeTool({{38, 2.f, 0.f}});
    EXPECT_FALSE(mpScene->CanUseTool(&otherKey, false));

    Start(kBoardModeSea);
    TimeFlowBar* bar = mpScene->GetTimeFlowBar();
    ASSERT_NE(bar, nullptr);
    bar->HandleSeaIslandMove(2);  // one of the voyage's three island moves left
    EXPECT_TRUE(mpScene->CanUseTool(&map, true));
    // Uses the last of the three island moves, 2 + 1, so the map tool is refused for want of a
    // move. The call with -1 gives one back, leaving two used, which is as many as the tool with
    // action 59 returns.
    bar->HandleSeaIslandMove(1);
    EXPECT_FALSE(mpScene->CanUseTool(&map, true));
    bar->HandleSeaIslandMove(-1);
    EntityDefinition islands = MakeTool({{59, 1.f, 2.f}});
    EXPECT_TRUE(mpScene->CanUseTool(&islands, true));
    // One island move is left at this point, so the refusal below can come only from the map.
    mpBoard->ForceSpawnMap(1);
    ASSERT_TRUE(mpBoard->IsMapPresent());
    EXPECT_FALSE(mpScene->CanUseTool(&map, true));
}

// The mine's tool gives back moves used, never more than were used: one short of them, all of
// them and one more; it may be used once that many were used. Elsewhere it gives nothing back.
TEST_F(SceneTools, TheMineToolGivesBackAtMostTheMovesUsedAndOnlyInTheMine) {
    // Three moves are used before each use. In the mine, giving back 2 leaves 3 - 2 = 1, and
    // giving back 4 stops at 0 instead of going to -1. On the field the count stays at 3.
    struct Case {
        BoardMode mode;
        int given, usable, left;
    } cases[] = {{kBoardModeMine, 2, true, 1},
                 {kBoardModeMine, 3, true, 0},
                 {kBoardModeMine, 4, false, 0},
                 {kBoardModeField, 3, true, 3},
                 {kBoardModeField, 4, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", gives back " << c.given);
        Start(c.mode);
        TimeFlowBar* bar = mpScene->GetTimeFlowBar();
        ASSERT_NE(bar, nullptr);
        // Passes the difference to 3, so the case reaches the same count whatever time the mode
        // starts with.
        bar->MoveIndicator(3 - bar->GetTime(), false);
        mWorld.Harness().runFor(2.f);
        ASSERT_EQ(bar->GetTime(), 3);
        ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
        Hold(1);
        EntityDefinition tool = MakeTool({{20, static_cast<float>(c.given), 0.f}});
        EXPECT_EQ(mpScene->CanUseTool(&tool, true), c.usable);
        // Called even where CanUseTool has just said no: with 4 given back the tool still acts and
        // is still paid for. The refusal is thus the caller's to respect, not something UseTool
        // enforces for this action.
        mpScene->UseTool(&tool, engine::Vec2::ZERO);
        EXPECT_EQ(bar->GetTime(), c.left);
        EXPECT_EQ(Held(), 0) << "it acted, so it is used up";
        mWorld.Harness().runFor(1.5f);
        if (c.mode == kBoardModeMine) {
            EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
        }
    }
}

// The sea's tool gives back ship moves (p1 0) or island moves (p1 1).
TEST_F(SceneTools, TheSeaToolGivesBackShipOrIslandMoves) {
    // Each round starts from 6 ship moves (10 - 4) and 1 island move (3 - 2). Kind 0 with 2 gives
    // 8 and 1; kind 1 with 2 gives 6 and 3. The untouched count is checked too, so a mix-up of the
    // two kinds would show.
    struct Case {
        int kind, given, shipLeft, islandsLeft;
    } cases[] = {{0, 2, 8, 1}, {0, 1, 7, 1}, {1, 1, 6, 2}, {1, 2, 6, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", gives back " << c.given);
        Start(kBoardModeSea);
        TimeFlowBar* bar = mpScene->GetTimeFlowBar();
        ASSERT_NE(bar, nullptr);
        bar->MoveIndicator(4, false);
        bar->HandleSeaIslandMove(2);
        ASSERT_EQ(bar->GetTimeLeft(), 6);
        ASSERT_EQ(bar->GetIslandMovesLeft(), 1);
        Hold(1);
        EntityDefinition tool = MakeTool({{59, static_cast<float>(c.kind), static_cast<float>(c.given)}});
        EXPECT_TRUE(mpScene->CanUseTool(&tool, true));
        mpScene->UseTool(&tool, engine::Vec2::ZERO);
        mWorld.Harness().runFor(1.5f);
        EXPECT_EQ(bar->GetTimeLeft(), c.shipLeft);
        EXPECT_EQ(bar->GetIslandMovesLeft(), c.islandsLeft);
        EXPECT_EQ(Held(), 0);
    }
}

TEST_F(SceneTools, AToolThatFindsNothingCostsNothing) {
    Fill(2);
    Hold(2);
    EntityDefinition tool = MakeTool({{14, 1.f, 0.f}});
    mpScene->UseTool(&tool, engine::Vec2(10.f, 10.f));
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(Held(), 2);
    // The info node is cleaned and the one-move challenges are reset before it is known whether
    // the tool finds anything, so both events are sent even though the tool costs nothing.
    EXPECT_EQ(Sent(kVRNEventCleanInfoNode), 1);
    EXPECT_EQ(Sent(kVRNEventResetOneMoveChallenges), 1);
    EXPECT_EQ(Sent(kVRNEventToolUsed), 0);
    EXPECT_FALSE(mpBoard->mbToolInUse);
    // Nothing held, or a board that does not wait: nothing happens at all.
    Hold(0);
    EntityDefinition any = MakeTool({{62, 2.f, 0.f}});
    mpScene->UseTool(&any, engine::Vec2::ZERO);
    EXPECT_EQ(mpBoard->GetAwaitingAction(), nullptr);
    // The count is still the 1 from the first use: with an empty stock UseTool returns before it
    // sends even this event.
    EXPECT_EQ(Sent(kVRNEventCleanInfoNode), 1);
}

TEST_F(SceneTools, ANextSpawnShowsItsHintOnlyWhenNoTileWasTargeted) {
    TimeBarInfoNode* info = mpScene->GetTimeFlowBar()->GetInfoNode();
    ASSERT_NE(info, nullptr);
    Hold(3);
    Fill(2);  // 14 finds nothing: the forced tile is announced
    // Group 103 stands for kind 4, as the factory check below shows. The same definition serves
    // both halves of the case; only the board's tiles differ.
    EntityDefinition tool = MakeTool({{14, 1.f, 0.f}, {15, 103.f, 0.f}});
    mpScene->UseTool(&tool, engine::Vec2::ZERO);
    EXPECT_EQ(mpBoard->GetFactory()->GetSpawningMode(), SPAWNING_MODE_FORCED_ONCE);
    EXPECT_EQ(mpBoard->GetFactory()->GetCurrentPuzzleID(), 4);
    EXPECT_TRUE(info->IsShowing() || !info->GetQueue().empty());
    EXPECT_EQ(Held(), 2);  // the forcing acted
    mWorld.Harness().runFor(2.f);

    // 14 finds tiles: no hint, and the wait the forcing enters saves nothing while the tool is in use.
    mpBoard->GetFactory()->SetSpawningMode(SPAWNING_MODE_RANDOM, 0);
    mpBoard->SetNextSpawn(SPAWNING_MODE_RANDOM, 0, false);
    mWorld.Harness().runFor(1.f);
    ASSERT_FALSE(info->IsShowing());
    mpBoard->GetPuzzle(1, 1)->ChangeType(1);
    // Counted rather than assumed, so the last check measures just the one tile that the refill
    // adds.
    const size_t forcedBefore = mpBoard->GetAllPuzzlesByID(4).size();
    BoardSave* current = mpBoard->GetCurrentSave();
    int collected = Sent(kVRNEventPuzzlesCollected);
    mpScene->UseTool(&tool, engine::Vec2::ZERO);
    // The save is compared by address: a different pointer would mean that the board had saved in
    // the middle of the tool's use.
    EXPECT_EQ(mpBoard->GetCurrentSave(), current);
    EXPECT_EQ(Sent(kVRNEventPuzzlesCollected), collected + 1);
    EXPECT_FALSE(info->IsShowing());
    EXPECT_TRUE(info->GetQueue().empty());
    EXPECT_EQ(Held(), 1);
    // The collected tile's replacement is the forced kind, once.
    EXPECT_EQ(mpBoard->GetFactory()->GetSpawningMode(), SPAWNING_MODE_RANDOM);
    mWorld.Harness().runFor(2.f);
    EXPECT_EQ(mpBoard->GetAllPuzzlesByID(4).size(), forcedBefore + 1);
}

TEST_F(SceneTools, ASwitchToolCollectsNothingAndIsPaidWhenItFires) {
    Hold(1);
    // The two neighbours get different kinds, so there is a real pair to switch. Two targets are
    // expected, and the first tap only selects.
    mpBoard->GetPuzzle(0, 0)->ChangeType(1);
    mpBoard->GetPuzzle(1, 0)->ChangeType(2);
    EntityDefinition tool = MakeTool({{60, 0.f, 0.f}});
    mpScene->UseTool(&tool, engine::Vec2::ZERO);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL);
    EXPECT_EQ(mpBoard->GetToolTargetCount(), 2);
    EXPECT_TRUE(mpBoard->mbToolInUse);
    EXPECT_EQ(Sent(kVRNEventPuzzlesCollected), 0);
    EXPECT_EQ(mpScene->GetCurrentTool(), &tool);
    testsupport::tap(WorldCentre(0, 0));
    ASSERT_EQ(mpBoard->GetToolSelection().size(), 1u);
    EXPECT_EQ(mpBoard->GetToolGraphicsNode()->getChildrenCount(), 1u);  // the pick's marker
    EXPECT_EQ(Held(), 1);
    testsupport::tap(WorldCentre(1, 0));
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_TOOL_FIRING);
    // The second pick starts the firing but does not pay yet. The tool leaves the stock when the
    // action fires, within the next 0.3 s, and only then are the current tool and the in-use flag
    // cleared.
    EXPECT_EQ(Held(), 1);
    mWorld.Harness().runFor(0.3f);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(mToolUsed, std::make_pair(kToolId, static_cast<int>(kBoardModeField)));
    EXPECT_EQ(Sent(kVRNEventPuzzlesCollected), 0);
    EXPECT_EQ(mpScene->GetCurrentTool(), nullptr);
    EXPECT_FALSE(mpBoard->mbToolInUse);
    mWorld.Harness().runFor(2.f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
}

TEST_F(SceneTools, CancellingAPendingToolIsFree) {
    Hold(1);
    EntityDefinition tool = MakeTool({{62, 2.f, 0.f}});
    mpScene->UseTool(&tool, engine::Vec2::ZERO);
    testsupport::tap(WorldCentre(2, 2));
    ASSERT_EQ(mpBoard->GetToolSelection().size(), 1u);
    // Called with one pick already made, so it has a selection to undo: shading, touch states and
    // the waiting state must all be back at once, with the stock untouched.
    mpBoard->CancelAwaitingAction();
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_FALSE(mpBoard->IsBackgroundShaded());
    EXPECT_EQ(mpBoard->GetFactory()->GetSpawningMode(), SPAWNING_MODE_RANDOM);
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(mpBoard->GetPuzzle(column, row)->GetTouchState(), kTouchStateNormal);
    // Lets any delayed firing or banner movement come out before checking that nothing was used.
    // The banner must still be parked half its width beyond the window's right edge.
    mWorld.Harness().runFor(1.f);
    EXPECT_EQ(Sent(kVRNEventToolUsed), 0);
    EXPECT_EQ(mpScene->GetToolNotification()->getPositionX(),
              engine::Director::getInstance()->getWinSize().width + ToolNotification::kWidth / 2.f);
}

TEST_F(SceneTools, CompletingPaysOneToolGivesItsExperienceAtTheBannerAndSlidesTheBannerOut) {
    mWorld.Ruleset()->mbGrantsExperience = true;
    Hold(2);
    Fill(1);
    EntityDefinition tool = MakeTool({{16, 100.f, 101.f}});  // switches kinds, collects nothing
    tool.miExp = 40;
    ToolNotification* banner = mpScene->GetToolNotification();
    const float hidden = banner->getPositionX();
    const int before = mpScene->GetExpGained();
    mpScene->UseTool(&tool, engine::Vec2(20.f, 300.f));
    // Needs no picks, so the tool completes inside UseTool: stock, event and experience are
    // checked before any time runs.
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(mToolUsed, std::make_pair(kToolId, static_cast<int>(kBoardModeField)));
    EXPECT_EQ(mpScene->GetExpGained(), before + 40);
    EXPECT_EQ(banner->GetToolFrame(), "tool_ship_cannon.png");
    // Looks for a drop whose place is where the banner will stand, not where the tool was released
    // at (20, 300). The banner itself is still on its way in at this moment.
    bool dropAtBanner = false;
    for (engine::Node* child : mpScene->getChildren())
        if (dynamic_cast<ExperienceDrop*>(child) && child->getLocalZOrder() == 1000 &&
            child->getPosition().distance(engine::Vec2(mpScene->GetBannerShownX(), mpScene->GetBannerY())) < 0.5f)
            dropAtBanner = true;
    EXPECT_TRUE(dropAtBanner);
    EXPECT_EQ(mpBoard->GetAllPuzzlesByID(2).size(), 36u);
    mWorld.Harness().runFor(0.3f);
    EXPECT_FLOAT_EQ(banner->getPositionX(), mpScene->GetBannerShownX());
    EXPECT_FLOAT_EQ(banner->getPositionY(), mpScene->GetBannerY());
    // Brings the clock to 0.3 + 0.65 = 0.95 s, just short of the second at which the banner
    // leaves. The next 0.3 s reach 1.25 s, by when it must be fully out again.
    mWorld.Harness().runFor(0.65f);  // 1 s after the completion the banner starts out
    EXPECT_FLOAT_EQ(banner->getPositionX(), mpScene->GetBannerShownX());
    mWorld.Harness().runFor(0.3f);
    EXPECT_FLOAT_EQ(banner->getPositionX(), hidden);
    // TearDown does not touch this flag, so the case that sets it also clears it.
    mWorld.Ruleset()->mbGrantsExperience = false;
}

// Each use is reported once under the tool's name; "Bought" only for the use of a tool bought on
// the board, not for the next one taken from the stock.
TEST_F(SceneTools, AToolUsedIsReportedBoughtOnlyRightAfterItsPurchaseOnTheBoard) {
    auto* sdk = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(sdk);
    Start(kBoardModeField);  // a board made while analytics runs, as in the game
    Hold(5);
    Fill(1);
    EntityDefinition tool = MakeTool({{16, 100.f, 101.f}});  // switches kinds, collects nothing
    const struct {
        const char* name;
        bool bought;
    } cases[] = {{"from the stock", false}, {"bought on the board", true}, {"from the stock again", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Announces a purchase without adding to the stock; the five tools held cover all three
        // uses. The third round shows that the mark from the purchase does not outlast one use.
        if (c.bought) sendEvent(new VRNEvent("bought", kVRNEventToolBoughtGold, new ToolBoughtData(&tool, true)));
        // Taken after the purchase event, so reports caused by the purchase itself are left out of
        // the search.
        const size_t first = sdk->GetReports().size();
        mpScene->UseTool(&tool, engine::Vec2(20.f, 300.f));
        mWorld.Harness().runFor(1.5f);
        std::vector<std::map<std::string, int32_t>> used;
        for (size_t i = first; i < sdk->GetReports().size(); ++i) {
            const auto& report = sdk->GetReports()[i];
            if (report.miType != 35) continue;
            EXPECT_EQ(report.msGroup + " / " + report.msParameterName + " = " + report.msParameterValue,
                      "Tool used / Tool name = " + tool.msName);
            used.push_back(report.mmVariables);
        }
        // Comparing the whole list checks two things at once: exactly one report was made, and it
        // carries these three variables and no others.
        EXPECT_EQ(used, (std::vector<std::map<std::string, int32_t>>{
                            {{"Bought", c.bought ? 1 : 0}, {"Royal quest", 0}, {"Bought royal quest", 0}}}));
        // The use turned all tiles into kind 2. Without kind 1 back on the board the next round
        // would have nothing to switch, and a tool that finds nothing is neither paid for nor
        // reported.
        Fill(1);
    }
    Fuseboxx::Cleanup();
}

TEST_F(SceneTools, AUniqueToolSparklesAtTheLastPickedTile) {
    Hold(1);
    EntityDefinition tool = MakeTool({{44, -1.f, 0.f}}, 0);
    ASSERT_TRUE(tool.IsUniqueTool());
    mpScene->UseTool(&tool, engine::Vec2::ZERO);
    // Kept from before the tap, so the sparkles are compared with the place that was touched
    // rather than with whatever the board holds afterwards.
    const engine::Vec2 picked = WorldCentre(4, 3);
    testsupport::tap(picked);
    std::vector<engine::Node*> sparkles;
    for (engine::Node* child : mpScene->getChildren())
        if (dynamic_cast<VRNParticle*>(child) && child->getLocalZOrder() == INT_MAX) sparkles.push_back(child);
    ASSERT_EQ(sparkles.size(), 2u);
    for (engine::Node* sparkle : sparkles) EXPECT_LT(sparkle->getPosition().distance(picked), 1.f);
    // The stored target point is back at zero and the tool is paid right after the tap, with no
    // time run in between.
    EXPECT_EQ(mpScene->GetToolTargetPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(Held(), 0);
}

TEST_F(SceneTools, TheMapToolMovesTheBoardOnOnceAndTheKeyOpensItsChest) {
    Hold(2);
    EntityDefinition map = MakeTool({{45, 1.f, 0.f}});
    // Starts after the set-up and before the use, so the first logged state is the one this tool
    // enters.
    testsupport::LogCapture log;
    mpScene->UseTool(&map, engine::Vec2::ZERO);
    EXPECT_EQ(Held(), 1);
    EXPECT_TRUE(mpBoard->IsMapPresent());
    EXPECT_FALSE(mpBoard->IsInputEnabled());
    mWorld.Harness().runFor(3.f);
    std::vector<std::string> states = StatesEntered(log);
    // Exactly one of each: a second entry would mean that the board had advanced twice for a
    // single tool.
    EXPECT_EQ(std::count(states.begin(), states.end(), "UPDATING_OBSTACLES_DESTROYERS"), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), "WAITING_FOR_INPUT"), 1);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), "USING_TOOL");
    EXPECT_EQ(states.back(), "WAITING_FOR_INPUT");
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);

    // The level is read from the board because the chest came with the map just placed, and a key
    // fits only a chest of its own level.
    EntityDefinition key = MakeTool({{38, static_cast<float>(mpBoard->GetChestLevel()), 0.f}});
    ASSERT_TRUE(mpScene->CanUseTool(&key, true));
    const int collected = Sent(kVRNEventPuzzlesCollected);
    mpScene->UseTool(&key, engine::Vec2::ZERO);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Sent(kVRNEventPuzzlesCollected), collected + 1);  // the chest and the map, once
    EXPECT_FALSE(mpBoard->IsMapPresent());
    EXPECT_FALSE(mpBoard->IsChestPresent());
    // Time for the cleared cells to be refilled; the scan then makes sure that no map or chest is
    // among the new tiles.
    mWorld.Harness().runFor(3.f);
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            const PuzzleDefinition* kind = mpBoard->GetPuzzle(column, row)->GetDefinition();
            EXPECT_FALSE(kind->IsMap() || kind->IsChest()) << column << "," << row;
        }
}

// What the player sees 0.22 s after the third pick of a triangle tool: the banner is in, the
// picks carry the tool's marker, and the action has not fired yet.
TEST_F(SceneTools, PicksOfATriangleToolShowTheirMarkersAndTheBanner) {
    Hold(1);
    EntityDefinition tool = MakeTool({{62, 2.f, 0.f}});
    mpScene->UseTool(&tool, engine::Vec2::ZERO);
    const std::pair<int, int> picks[] = {{1, 1}, {3, 1}, {2, 3}};
    for (auto [column, row] : picks) testsupport::tap(WorldCentre(column, row));
    ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_TOOL_FIRING);
    // Falls between the slide-in of the banner and the firing. A longer wait would let the action
    // fire and take away the markers that the picture is meant to show.
    mWorld.Harness().runFor(0.22f);
    ASSERT_EQ(mpBoard->GetAwaitingAction() != nullptr, true);  // not fired yet
    auto picture = testsupport::screenshotRunningScene("board_tool_picks");
    // Reads from the single picture taken above, so all pixels belong to the same moment.
    // Fractions of a coordinate are cut off.
    auto at = [&](const engine::Vec2& point) {
        return picture->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    for (auto [column, row] : picks)
        EXPECT_TRUE(testsupport::showsFrame(at(WorldCentre(column, row)), "tool_ship_cannon.png"))
            << column << "," << row;
    // A greyed tile is drawn darker than a target of its own kind.
    Puzzle* greyed = nullptr;
    Puzzle* target = nullptr;
    for (int column = 0; column < 6 && !(greyed && target); ++column)
        for (int row = 0; row < 6 && !(greyed && target); ++row) {
            Puzzle* tile = mpBoard->GetPuzzle(column, row);
            // Picked tiles carry the marker at their middle, so their pixel says nothing about the
            // tile's own shade.
            if (std::any_of(std::begin(picks), std::end(picks),
                            [&](const std::pair<int, int>& pick) { return pick == std::make_pair(column, row); }))
                continue;
            // Refers to whichever of the two pointers this tile could fill, while other is the
            // opposite one. The first tile found fixes the kind: if it is a greyed tile of kind 3,
            // targets of kind 5 are passed over until one of kind 3 turns up. The loops stop as
            // soon as both are found.
            Puzzle*& slot = tile->GetTouchState() == kTouchStateNotSelectable ? greyed : target;
            Puzzle* other = tile->GetTouchState() == kTouchStateNotSelectable ? target : greyed;
            if (!slot && (!other || other->GetPuzzleID() == tile->GetPuzzleID())) slot = tile;
        }
    ASSERT_TRUE(greyed && target);
    ASSERT_EQ(greyed->GetPuzzleID(), target->GetPuzzleID());
    // The margin of 30 over the summed channels keeps a tiny difference in drawing from counting
    // as greyed.
    EXPECT_LT(Brightness(at(WorldCentre(greyed->GetColumn(), greyed->GetRow()))) + 30,
              Brightness(at(WorldCentre(target->GetColumn(), target->GetRow()))));
    // The banner stands at its shown place with the tool's picture.
    EXPECT_FLOAT_EQ(mpScene->GetToolNotification()->getPositionX(), mpScene->GetBannerShownX());
    EXPECT_TRUE(testsupport::showsFrame(at(engine::Vec2(mpScene->GetBannerShownX(), mpScene->GetBannerY())),
                                        "tool_ship_cannon.png"));
}

// A tool that collects and then waits for picks: the refill's delayed change is called off, so the
// board keeps waiting for the picks.
TEST_F(SceneTools, CollectingThenPickingWaitsForThePicks) {
    Hold(1);
    Fill(2);
    mpBoard->GetPuzzle(0, 0)->ChangeType(1);
    EntityDefinition tool = MakeTool({{14, 1.f, 0.f}, {62, 2.f, 0.f}});
    mpScene->UseTool(&tool, engine::Vec2::ZERO);
    EXPECT_EQ(Sent(kVRNEventPuzzlesCollected), 1);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL);
    EXPECT_TRUE(mpBoard->mbToolInUse);
    // Long enough for the refill to finish, so a change of state left over from collecting would
    // have shown by now. The tool is still held: the collecting half alone does not pay for it.
    mWorld.Harness().runFor(2.f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(mpBoard->GetPuzzle(0, 0)->GetTouchState(), kTouchStateToolTarget);  // the refilled cell
}

}  // namespace

/*
 * Checks how a 6 by 6 field board gets new tiles after its first fill: forced treasure maps, drops
 * into emptied cells, announcements of new kinds and the choice of a map's chest and treasure. The
 * Refill fixture runs a fresh scene for each test. The tests then call the board's own steps
 * directly, let the harness run out the animations, and read the grid, the factory, the events and
 * the save.
 */
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardSave.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "data/TreasureDefinition.h"
#include "harness/LogCapture.h"
#include "profile/Profile.h"

namespace {

using boardtest::SampleWorld;

// The scene and board pointers are borrowed, and nothing here releases them. The board has been
// run before a test starts, so its cells are filled and its save exists.
class Refill : public ::testing::Test {
protected:
    void SetUp() override {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = mpScene->GetBoard();
    }
    // Empty cells are skipped before match is called, so the predicates may use the tile without a
    // null check.
    int Count(std::function<bool(const Puzzle*)> match) {
        int n = 0;
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                if (Puzzle* p = mpBoard->GetPuzzle(c, r); p && match(p)) ++n;
        return n;
    }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
};

TEST_F(Refill, ForcedMapAndChestLeaveObstaclesAlone) {
    Puzzle* rat = mpBoard->GetPuzzle(3, 3);
    // The tile is changed first and then offered to the board as an obstacle, so the forced map
    // has one cell it must not take.
    rat->ChangeType(34);
    mpBoard->TryToAddObstacle(rat);
    int mapSpawned = 0;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++mapSpawned;
        return false;
    });
    registerListener(&listener, kVRNEventBoardMapSpawned);
    mpBoard->ForceSpawnMap(2);
    mWorld.Harness().runFor(0.5f);
    EXPECT_EQ(Count([](const Puzzle* p) { return p->GetPuzzleID() == 86; }), 1);   // map of index 2 on a field
    EXPECT_EQ(Count([](const Puzzle* p) { return p->GetPuzzleID() == 104; }), 1);  // its chest
    EXPECT_EQ(rat->GetPuzzleID(), 34);
    EXPECT_EQ(mapSpawned, 1);
    // With a map on the board the factory must not deliver another, which the second ForceSpawnMap
    // confirms from the other side.
    EXPECT_FALSE(mpBoard->GetFactory()->IsMapEnabled());
    EXPECT_EQ(mpBoard->GetNumberOfMapsOnBoard(), 1);
    mpBoard->ForceSpawnMap(3);  // a map lies on the board: nothing
    mWorld.Harness().runFor(0.5f);
    // Counts any kind of map and not just 86, since a map of index 3 might have another id.
    EXPECT_EQ(Count([](const Puzzle* p) { return p->GetDefinition()->IsMap(); }), 1);
}

// Column 2 loses rows 0 to 2, so the tiles of rows 3, 4 and 5 fall to 0, 1 and 2, and the survivor
// from row 4 lands in row 1. Three cells are then empty at the top but the pool holds two tiles:
// rows 3 and 4 are filled and row 5 stays empty.
TEST_F(Refill, DropsFillEveryEmptyCellAndLogAShortPool) {
    for (int row = 0; row < 3; ++row)
        mpBoard->RemovePuzzle(mpBoard->GetPuzzle(2, row), false, false, 0.2f, 0.f, false, 0);
    Puzzle* survivor = mpBoard->GetPuzzle(2, 4);
    mpBoard->CreatePuzzles(2, 0, false);
    testsupport::LogCapture log;
    float seconds = mpBoard->FillBoard();
    // The returned time covers the longest drop, so the half second run below is enough for the
    // tiles to come to rest.
    EXPECT_FLOAT_EQ(seconds, 0.45f);
    EXPECT_TRUE(log.contains("need :3 have: 2")) << log.all();
    mWorld.Harness().runFor(0.5f);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 1), survivor);
    EXPECT_EQ(survivor->getPosition(), mpBoard->GetPositionForPuzzle(2, 1));
    EXPECT_TRUE(survivor->mbMoved);
    EXPECT_NE(mpBoard->GetPuzzle(2, 4), nullptr);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 5), nullptr);  // the short pool left one cell empty
}

// The same tile is put in the same cell twice, so the ruleset's flag is the one thing that
// differs. It is read at each call and not stored when the board is made.
TEST_F(Refill, LockedKindsAreAnnouncedOnlyWhenTheRulesetAsks) {
    int announced = 0;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++announced;
        return false;
    });
    registerListener(&listener, kVRNEventNewPuzzleAppearedOnBoard);
    Puzzle* tile = mpBoard->GetPuzzle(0, 0);
    mpBoard->AddNewPuzzle(tile, 0, 0);
    EXPECT_EQ(announced, 0);
    mWorld.Ruleset()->mbUnlockedKindsOnly = true;
    mpBoard->AddNewPuzzle(tile, 0, 0);
    EXPECT_EQ(announced, 1);
    mWorld.Ruleset()->mbUnlockedKindsOnly = false;
}

}  // namespace

namespace {

TEST_F(Refill, AMapChoosesItsChestAndATreasureOfPositiveChance) {
    std::set<int> chosen;
    // Starts at a value no chest has here: if no event came, -1 would enter the set and fail the
    // comparison.
    int announced = -1;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        announced = event->GetDataAs<VRNEventData<int>>()->value;
        return false;
    });
    registerListener(&listener, kVRNEventBoardMapSpawned);
    Config* config = Config::GetInstance();
    // The definitions belong to the shared config and are changed in place, so the zero chances
    // apply to what the board draws from.
    for (TreasureDefinition* treasure : config->GetTreasureDefinitions(1, kBoardModeField))
        treasure->mfBaseChance = 0.f;
    TreasureDefinition* only = nullptr;
    // Picks the lowest id whose reward type is not 5, so the choice does not depend on the order
    // of the list.
    for (TreasureDefinition* treasure : config->GetTreasureDefinitions(1, kBoardModeField))
        if (treasure->meRewardType != 5 && (!only || treasure->miID < only->miID)) only = treasure;
    ASSERT_NE(only, nullptr);
    only->mfBaseChance = 1.f;  // the only treasure that can be chosen (no collection is unlocked)
    // The choice is random, so one draw proves little. Twenty draws collapse to a single entry in
    // the set if they all agree.
    for (int i = 0; i < 20; ++i) {
        mpBoard->SetMapChestTreasureDefinitions(1);
        chosen.insert(announced);
    }
    EXPECT_EQ(chosen, (std::set<int>{1}));  // the field's level-1 chest, whose line (group 100) spawns here
    EXPECT_FALSE(mpBoard->GetFactory()->IsMapEnabled());
    // Its save records the chest and the treasure; the zero-chance treasures are never chosen.
    mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(mpBoard->GetCurrentSave()->mTreasure.chestDefinitionId, 1);
    EXPECT_EQ(mpBoard->GetCurrentSave()->mTreasure.treasureDefinitionId, only->miID);
}

}  // namespace

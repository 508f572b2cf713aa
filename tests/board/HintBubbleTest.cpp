/*
 * Drives a real board scene with simulated touches and checks which hint bubble accompanies a
 * chain, when it is replaced or removed, and what number it carries. The fixture lays known tiles,
 * so that the chain made by a series of touches can be predicted. Tests press, move and lift or
 * cancel, and after a touch they ask the scene for its current bubble. Some of them also change
 * definitions in the shared Config to get round numbers.
 */
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "harness/InputHelper.h"
#include "modes/scene/NextCollectibleBubble.h"

namespace {

using boardtest::SampleWorld;

class Bubbles : public ::testing::Test {
protected:
    // The ruleset is completed before the scene is built from it. Tiles are then retyped by hand,
    // so the selectable state is worked out afresh at the end; with no chain begun it is given
    // nullptr.
    void SetUp() override {
        mWorld.Ruleset()->SetIsNextSpawnUnlockedAlways(true);
        mWorld.Ruleset()->GetBoardPresetForBoardMode(kBoardModeField)->insert(boardtest::Entry(40, 0.f));
        mWorld.Ruleset()->SetActivePuzzlesFromPreset();
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = mpScene->GetBoard();
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
        // Wheat in the two left columns, grass elsewhere.
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) mpBoard->GetPuzzle(column, row)->ChangeType(column < 2 ? 1 : 2);
        mpBoard->SetSelectableStateWithPuzzle(nullptr);
    }
    // Touches take world coordinates, so the tile's position within the board is converted.
    engine::Vec2 Screen(int column, int row) {
        return mpBoard->convertToWorldSpace(mpBoard->GetPuzzle(column, row)->GetTruePosition());
    }
    // Null while no bubble is shown. Ask again after a touch, since a touch can replace or remove
    // the bubble.
    NextCollectibleBubble* Current() { return mpScene->GetCurrentNextCollectibleBubble(); }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
};

TEST_F(Bubbles, RestShowsTheRequirementsAndMovingReplacesThem) {
    testsupport::touchDown(Screen(0, 0));
    EXPECT_EQ(Current(), nullptr);
    mWorld.Harness().runFor(1.1f);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetType(), kBubbleNextLevelRequirements);
    // One step onto a second wheat tile swaps the bubble at once, without another wait.
    testsupport::touchMove(Screen(0, 1));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetType(), kBubbleNextLevel);
    testsupport::touchUp(Screen(0, 1));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(mpBoard->IsNextCollectibleTimerRunning());
}

TEST_F(Bubbles, TheCounterCountsNextLevelTiles) {
    // The definition is shared through Config, so the count is put back to 6 at the end.
    Config::GetInstance()->GetGlobalPuzzleDefinition(1)->SetNextPuzzleCount(3);
    testsupport::touchDown(Screen(0, 0));
    // Six tiles up column 0 and one in column 1 make a chain of 7; 7 / 3 rounds down to 2.
    for (int row = 1; row < 6; ++row) testsupport::touchMove(Screen(0, row));
    testsupport::touchMove(Screen(1, 5));
    ASSERT_EQ(mpBoard->GetChain().size(), 7u);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetNextCollectibleCounter(), 2);  // 7 tiles, 3 per next-level tile
    testsupport::touchCancel(Screen(1, 5));
    Config::GetInstance()->GetGlobalPuzzleDefinition(1)->SetNextPuzzleCount(6);
}

TEST_F(Bubbles, ATwoTileChainThatCannotGrowShowsTheMinimum) {
    // A lone pair of wheat in a field of grass.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) mpBoard->GetPuzzle(column, row)->ChangeType(2);
    // The two wheat tiles touch no other wheat, so the chain ends at two, below the minimum group.
    mpBoard->GetPuzzle(3, 3)->ChangeType(1);
    mpBoard->GetPuzzle(4, 3)->ChangeType(1);
    mpBoard->SetSelectableStateWithPuzzle(nullptr);
    testsupport::touchDown(Screen(3, 3));
    testsupport::touchMove(Screen(4, 3));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetType(), kBubbleMinimumGroup);
    EXPECT_TRUE(Current()->IsRequirementsBubble());
    testsupport::touchUp(Screen(4, 3));
}

}  // namespace

namespace {

// A map chain's bubble counts the tiles the chest still needs: its required count plus the chest.
TEST_F(Bubbles, TheChestBubbleCountsTheChestsRequiredTiles) {
    PuzzleDefinition* map = Config::GetInstance()->GetGlobalPuzzleDefinition(85);
    const auto chests = Config::GetInstance()->GetChestDefinitions(map->GetChestLevel(), kBoardModeField);
    ASSERT_FALSE(chests.empty());
    for (ChestDefinition* chest : chests) chest->miChainExtra = 4;
    PuzzleGroup* accepted = nullptr;
    // The group of the last chest is kept and then given to each chest, along with the same extra
    // of 4, so the result does not depend on which chest the board picks.
    for (ChestDefinition* chest : chests) accepted = Config::GetInstance()->GetPuzzleGroupByID(chest->miPuzzleGroup);
    ASSERT_NE(accepted, nullptr);
    ASSERT_FALSE(accepted->GetPuzzles().empty());
    PUZZLE_ID kind = *accepted->GetPuzzles().begin();
    for (ChestDefinition* chest : chests) chest->miPuzzleGroup = accepted->GetGroupID();
    mpBoard->GetPuzzle(0, 0)->ChangeType(85);
    mpBoard->AddNewPuzzle(mpBoard->GetPuzzle(0, 0), 0, 0);
    for (int row = 1; row < 4; ++row) mpBoard->GetPuzzle(0, row)->ChangeType(kind);
    mpBoard->SetSelectableStateWithPuzzle(nullptr);
    testsupport::touchDown(Screen(0, 0));
    testsupport::touchMove(Screen(0, 1));
    ASSERT_EQ(mpBoard->GetChain().size(), 2u);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetType(), kBubbleChest);
    EXPECT_EQ(Current()->GetNextCollectibleCounter(), 3);  // four more and the chest, less the one chained
    testsupport::touchMove(Screen(0, 2));
    EXPECT_EQ(Current()->GetNextCollectibleCounter(), 2);
    testsupport::touchCancel(Screen(0, 2));
}

}  // namespace

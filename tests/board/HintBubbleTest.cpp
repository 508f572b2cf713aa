#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "harness/InputHelper.h"
#include "modes/NextCollectibleBubble.h"

namespace {

using boardtest::SampleWorld;

class Bubbles : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.Ruleset()->SetIsNextSpawnUnlockedAlways(true);
        mWorld.Ruleset()->GetBoardPresetForBoardMode(kBoardModeField)->insert(boardtest::Entry(40, 0.f));
        mWorld.Ruleset()->SetActivePuzzlesFromPreset();
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, mWorld.Ruleset());
        mWorld.Harness().runScene(mpScene);
        mpBoard = mpScene->GetBoard();
        mpBoard->StartFillBoard();
        mpBoard->ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
        // Wheat in the two left columns, grass elsewhere.
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) mpBoard->GetPuzzle(column, row)->ChangeType(column < 2 ? 1 : 2);
        mpBoard->SetSelectableStateWithPuzzle(nullptr);
    }
    engine::Vec2 Screen(int column, int row) {
        return mpBoard->convertToWorldSpace(mpBoard->GetPuzzle(column, row)->GetTruePosition());
    }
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
    testsupport::touchMove(Screen(0, 1));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetType(), kBubbleNextLevel);
    testsupport::touchUp(Screen(0, 1));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(mpBoard->IsNextCollectibleTimerRunning());
}

TEST_F(Bubbles, TheCounterCountsNextLevelTiles) {
    Config::GetInstance()->GetGlobalPuzzleDefinition(1)->SetNextPuzzleCount(3);
    testsupport::touchDown(Screen(0, 0));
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

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "board/BoardTestSupport.h"
#include "board/Puzzle.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "modes/FramePixels.h"
#include "modes/field/FarmTimeFlowBar.h"
#include "modes/scene/BoardScene.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

using boardtest::SampleWorld;
using modestest::FrameCentre;
using modestest::Near;

class ScenePicture : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        mWorld.Harness().runScene(mpScene);
        mWorld.Harness().runFor(2.f);  // the calendar lands and the board waits
        mpBar = dynamic_cast<FarmTimeFlowBar*>(mpScene->GetTimeFlowBar());
        ASSERT_NE(mpBar, nullptr);
    }
    void TearDown() override {
        boardtest::LeaveBoardScene(mWorld);
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    FarmTimeFlowBar* mpBar = nullptr;
};

TEST_F(ScenePicture, AFieldStayShowsTheBoardItsBarAndThePanel) {
    Board* board = mpScene->GetBoard();
    ASSERT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
    auto picture = testsupport::screenshotRunningScene("board_scene_field");
    auto at = [&](const engine::Vec2& point) {
        return picture->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    // Every cell's centre shows its tile's picture.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            Puzzle* tile = board->GetPuzzle(column, row);
            ASSERT_NE(tile, nullptr);
            const engine::Vec2 centre = board->convertToWorldSpace(tile->GetTruePosition());
            auto* image = dynamic_cast<engine::Sprite*>(tile->GetImage());
            ASSERT_NE(image, nullptr);
            engine::Texture2D* texture = image->getSpriteFrame()->getTexture();
            EXPECT_TRUE(testsupport::showsTexture(at(centre), texture)) << "cell " << column << "," << row;
        }
    // Between two cells of the bottom row the board's background shows.
    const engine::Vec2 left = board->convertToWorldSpace(board->GetPuzzle(0, 0)->GetTruePosition());
    const engine::Vec2 right = board->convertToWorldSpace(board->GetPuzzle(1, 0)->GetTruePosition());
    auto* background = dynamic_cast<engine::Sprite*>(board->GetBackground());
    ASSERT_NE(background, nullptr);
    engine::Texture2D* ground = background->getSpriteFrame()->getTexture();
    EXPECT_TRUE(testsupport::showsTexture(at((left + right) * 0.5f), ground));
    // The calendar at the bar's right end, with the moves left on it.
    engine::Node* calendar = mpBar->GetCalendarNode();
    ASSERT_TRUE(calendar->isVisible());
    const engine::Vec2 calendarCentre =
        calendar->convertToWorldSpace(engine::Vec2(calendar->getContentSize().width / 2.f, 6.f));
    EXPECT_TRUE(testsupport::showsFrame(at(calendarCentre), "farm_calendar_01.png"));
    EXPECT_EQ(mpBar->GetCalendarLabel()->getString(), "20");
    // Strip 0 is plain, strip 1 darkened by 200/255.
    const engine::Color4B season = FrameCentre("farm_timebar_01.png");
    const engine::Color4B plain = at(mpBar->convertToWorldSpace(engine::Vec2(60.f, 20.f)));
    EXPECT_TRUE(Near(plain, season)) << int(plain.r) << " " << int(season.r);
    const engine::Color4B summer = FrameCentre("farm_timebar_02.png");
    const engine::Color4B shaded = at(mpBar->convertToWorldSpace(engine::Vec2(180.f, 20.f)));
    EXPECT_TRUE(Near(shaded, engine::Color4B(summer.r * 55 / 255, summer.g * 55 / 255, summer.b * 55 / 255, 255), 4))
        << int(shaded.r) << " " << int(summer.r);
    // The panel's corner at (4, 4), the side bar in the margin.
    EXPECT_FALSE(Near(at(engine::Vec2(5.f, 5.f)), at(engine::Vec2(1.f, 1.f)), 0));
}

TEST_F(ScenePicture, TheLastMoveWarningStandsOverTheBoardsCentre) {
    mpBar->MoveIndicator(16, false);
    mpBar->MoveIndicator(1, false);  // 3 left
    mWorld.Harness().runFor(0.35f);
    auto picture = testsupport::screenshotRunningScene("board_scene_321");
    const engine::Vec2 centre(389.5f + 300.f, 64.f + 300.f);
    EXPECT_TRUE(
        Near(picture->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), FrameCentre("end_farm3.png")));
}

// A wide phone (19.5:9) lays out 1138 x 640 points, 128 fewer in height than the 4:3 design the
// board's room was made for: the board shrinks so that its six rows and the frame round them stay
// between the bottom edge and the bar.
TEST(WideScenePicture, TheFieldBoardAndItsFrameFitUnderTheBar) {
    SampleWorld world(engine::Size(2340.f, 1080.f), engine::Size(1138.f, 640.f));
    Loading::sbSaveInitialized = true;
    Profile::Create();
    LocalisationManager::Create();
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, world.Ruleset(), -1);
    world.Harness().runScene(scene);
    world.Harness().runFor(2.f);
    Board* board = scene->GetBoard();
    ASSERT_NE(board, nullptr);
    const float barY = scene->GetTimeFlowBar()->getPositionY();
    EXPECT_LT(board->getScale(), 1.f);
    auto picture = testsupport::screenshotRunningScene("board_scene_field_wide");
    auto drawn = [&](const engine::Vec2& point) {
        const engine::Color4B p = picture->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
        return p.r > 8 || p.g > 8 || p.b > 8;
    };
    // The frame below the bottom row and above the top row, half its 64-point band out from the
    // tiles, is on screen and drawn.
    const engine::Size size = board->getContentSize();
    for (const engine::Vec2 local :
         {engine::Vec2(size.width / 2.f, -32.f), engine::Vec2(size.width / 2.f, size.height + 32.f)}) {
        const engine::Vec2 at = board->convertToWorldSpace(local);
        EXPECT_GE(at.y, 0.f) << local.y;
        EXPECT_LE(at.y, barY) << local.y;
        EXPECT_TRUE(drawn(at)) << local.y;
    }
    // Every tile lies whole under the bar and inside the screen.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) {
            Puzzle* tile = board->GetPuzzle(column, row);
            ASSERT_NE(tile, nullptr);
            const engine::Vec2 low = board->convertToWorldSpace(tile->getPosition() - engine::Vec2(50.f, 0.f));
            const engine::Vec2 high = board->convertToWorldSpace(tile->getPosition() + engine::Vec2(50.f, 100.f));
            EXPECT_GE(low.y, 0.f) << column << "," << row;
            EXPECT_LE(high.y, barY) << column << "," << row;
            EXPECT_GE(low.x, 0.f) << column << "," << row;
            EXPECT_LE(high.x, 1138.f) << column << "," << row;
        }
    boardtest::LeaveBoardScene(world);
    LocalisationManager::Cleanup();
    Profile::Cleanup();
    Loading::sbSaveInitialized = false;
}

}  // namespace

/*
 * Tests how the time bar turns move, restore and free-move events into indicator steps, island
 * moves and notices. StepBar stands in for a real bar: it records the calls that the base class
 * makes and keeps simple totals that the base class reads back. The fixture puts one such bar into
 * a running scene, gives it its info node and registers it for events. Notices queue up in the
 * info node, where the front element is the one on screen, so several tests advance the clock and
 * watch the queue shrink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/EventLog.h"
#include "harness/Screenshot.h"
#include "modes/scene/TimeBarInfoNode.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Profile.h"
#include "ui/SRScale9Node.h"

namespace {

using boardtest::SampleWorld;

// A bar that counts moves and records each indicator step and island move.
class StepBar : public TimeFlowBar {
public:
    // The size is set here because CreateInfoNode runs later and the node is expected in the bar's
    // centre. After autorelease the scene has to take the bar to keep it alive.
    static StepBar* make() {
        auto* bar = new StepBar();
        bar->init();
        bar->setContentSize(engine::Size(400.f, 40.f));
        bar->autorelease();
        return bar;
    }
    int GetTime() const override { return miTime; }
    int GetMaxTime() const override { return 20; }
    int GetIslandMoves() const override { return miIsland; }
    int GetMaxIslandMoves() const override { return 6; }
    void HandleSeaIslandMove(int moves) override {
        mvIsland.push_back(moves);
        miIsland += moves;
    }
    using TimeFlowBar::MoveIndicator;
    // Overriding one overload would hide the others of the same name, hence the using declaration
    // above. Adding the moves to miTime matters for restores, which compare their target with
    // GetTime: without it a second restore to the same value would step again.
    void MoveIndicator(int moves, float seconds) override {
        mvSteps.emplace_back(moves, seconds);
        miTime += moves;
    }
    int miTime = 0;
    int miIsland = 0;
    std::vector<std::pair<int, float>> mvSteps;
    std::vector<int> mvIsland;
};

class TimeFlowBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Profile::Create();
        LocalisationManager::Create();
        mpScene = engine::Scene::create();
        mWorld.Harness().runScene(mpScene);
        mWorld.Harness().step();
        mpBar = StepBar::make();
        mpBar->CreateInfoNode();
        mpBar->RegisterEvents();
        mpScene->addChild(mpBar);
        mpBar->setPosition(100.f, 400.f);
        mLowMoves = std::make_unique<EventLog>(std::initializer_list<VRNEventType>{kVRNEvent3OrLessMovesLeft});
    }
    void TearDown() override {
        // The log is taken off the event manager before its unique_ptr destroys it, so no event
        // can reach a dead listener.
        removeListener(mLowMoves.get());
        // Swapping in an empty scene and stepping moves the bar's scene out of use before the
        // managers are cleaned up.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
        LocalisationManager::Cleanup();
        Profile::Cleanup();
    }
    TimeBarInfoNode* Info() const { return mpBar->GetInfoNode(); }
    /// The texts of the bubble on screen, in row order.
    std::vector<std::string> BubbleTexts() const {
        std::vector<std::string> texts;
        // Without a bubble on screen the result is empty. Otherwise only the grandchildren are
        // read, since the labels sit inside the content node and not directly under the bubble.
        engine::Node* bubble = Info()->GetCurrentBubble();
        if (!bubble) return texts;
        for (engine::Node* child : bubble->getChildren())
            for (engine::Node* item : child->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(item)) texts.push_back(label->getString());
        return texts;
    }

    SampleWorld mWorld;
    engine::Scene* mpScene = nullptr;
    StepBar* mpBar = nullptr;
    std::unique_ptr<EventLog> mLowMoves;
};

TEST_F(TimeFlowBarTest, MoveEventsStepTheIndicatorAndWarnOnlyForwardSteps) {
    sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(0, false, kBoardModeField, false)));
    ASSERT_EQ(mpBar->mvSteps.size(), 1u);
    EXPECT_EQ(mpBar->mvSteps[0], std::make_pair(0, 0.1f));
    EXPECT_EQ(mLowMoves->total(), 0);

    sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(2, false, kBoardModeField, false)));
    // The event's move count is passed on unchanged with a duration of 0.1 s. The move of 0 above
    // also reaches the indicator but raises no warning, while this step of 2 raises one.
    EXPECT_EQ(mpBar->mvSteps.back(), std::make_pair(2, 0.1f));
    EXPECT_EQ(mLowMoves->total(), 1);

    // Island moves never reach the indicator.
    sendEvent(new VRNEventPuzzlesMoveDone(new PuzzlesMoveDoneData(3, true, kBoardModeSea, false)));
    EXPECT_EQ(mpBar->mvSteps.size(), 2u);
    EXPECT_EQ(mpBar->mvIsland, std::vector<int>{3});
    EXPECT_EQ(mLowMoves->total(), 1);
}

TEST_F(TimeFlowBarTest, ARestoreStepsBackAtOnceAndOnlyWhatDiffers) {
    // The restore below names time 3 and island moves 2. From 5 that is a step of 3 - 5 = -2, done
    // in 0 s, and the island total already matches, so nothing is recorded for it.
    mpBar->miTime = 5;
    mpBar->miIsland = 2;
    sendEvent(new VRNEventPuzzlesMovesRestored(new PuzzleMovesRestoredData({}, kBoardModeField, 3, 2)));
    ASSERT_EQ(mpBar->mvSteps.size(), 1u);
    EXPECT_EQ(mpBar->mvSteps[0], std::make_pair(-2, 0.f));
    EXPECT_TRUE(mpBar->mvIsland.empty());
    EXPECT_EQ(mLowMoves->total(), 0);
    EXPECT_FALSE(Info()->IsShowing());

    // Nothing differs: no step at all; a free-moves map shows its notice.
    sendEvent(new VRNEventPuzzlesMovesRestored(new PuzzleMovesRestoredData({{1, 2}}, kBoardModeField, 3, 4)));
    // The first restore left miTime at 3, so this one has no time step to make. The island total
    // goes from 2 to 4, which is recorded as one move of 2.
    EXPECT_EQ(mpBar->mvSteps.size(), 1u);
    EXPECT_EQ(mpBar->mvIsland, std::vector<int>{2});
    EXPECT_TRUE(Info()->IsShowing());

    // Forward again: a warning.
    sendEvent(new VRNEventPuzzlesMovesRestored(new PuzzleMovesRestoredData({}, kBoardModeField, 4, 4)));
    EXPECT_EQ(mpBar->mvSteps.back(), std::make_pair(1, 0.f));
    EXPECT_EQ(mLowMoves->total(), 1);
}

TEST_F(TimeFlowBarTest, AFreeMoveEventShowsItsNotice) {
    sendEvent(new VRNEventPuzzlesFreeMoveDone(new PuzzleFreeMoveDoneData({{2, 3}}, kBoardModeField, false)));
    ASSERT_TRUE(Info()->IsShowing());
    // The element stays in the queue for as long as its bubble is shown, so a queue of 1 here
    // means shown and not waiting.
    ASSERT_EQ(Info()->GetQueue().size(), 1u);
    EXPECT_TRUE(Info()->GetQueue().front()->mbFreeMove);
    EXPECT_EQ(Info()->GetQueue().front()->mmPuzzles, (std::map<PUZZLE_ID, int>{{2, 3}}));
    EXPECT_EQ(BubbleTexts(), (std::vector<std::string>{"Free move!", " (", "3", " left)"}));
}

TEST_F(TimeFlowBarTest, CreateForAModeWithoutABarKeepsTheLiveBar) {
    // The instance is set by hand because StepBar::make does not go through TimeFlowBar::create.
    TimeFlowBar::mpInstance = mpBar;
    EXPECT_EQ(TimeFlowBar::create(kBoardModeNone, 300.f), nullptr);
    EXPECT_EQ(TimeFlowBar::create(static_cast<BoardMode>(7), 300.f), nullptr);
    EXPECT_EQ(TimeFlowBar::mpInstance, mpBar);
    // Cleared again so that the static pointer does not outlast the bar, which goes with the scene
    // in TearDown.
    TimeFlowBar::mpInstance = nullptr;
}

TEST_F(TimeFlowBarTest, TheInfoNodeSitsInTheBarsCentreAboveItsPictures) {
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(Info()->getParent(), mpBar);
    EXPECT_EQ(Info()->getLocalZOrder(), 20);
    // Half of the 400 by 40 set in StepBar::make.
    EXPECT_EQ(Info()->getPosition(), engine::Vec2(200.f, 20.f));
    EXPECT_EQ(mpBar->GetMovesMultiplier(), 1);
    EXPECT_EQ(mpBar->GetIslandMovesLeft(), 6);
}

TEST_F(TimeFlowBarTest, ASecondFreeMoveNoticeWaitsForTheFirstToSlideOut) {
    mpBar->ShowFreeMovesNode({{1, 2}});
    mpBar->ShowFreeMovesNode({{2, 1}});
    ASSERT_EQ(Info()->GetQueue().size(), 2u);
    engine::Node* first = Info()->GetCurrentBubble();
    // The first notice is still up after 1.3 s and has given way to the second by 1.5 s. Another
    // 1.5 s later both are gone, with no bubble node left behind. The pointer in first is only
    // compared, never followed, since its node may no longer exist.
    mWorld.Harness().runFor(1.3f);
    EXPECT_EQ(Info()->GetCurrentBubble(), first);
    mWorld.Harness().runFor(0.2f);
    ASSERT_TRUE(Info()->IsShowing());
    EXPECT_NE(Info()->GetCurrentBubble(), first);
    EXPECT_EQ(Info()->GetQueue().size(), 1u);
    EXPECT_EQ(Info()->GetQueue().front()->mmPuzzles, (std::map<PUZZLE_ID, int>{{2, 1}}));
    EXPECT_EQ(Info()->getChildrenCount(), 1u);
    mWorld.Harness().runFor(1.5f);
    EXPECT_FALSE(Info()->IsShowing());
    EXPECT_TRUE(Info()->GetQueue().empty());
    EXPECT_EQ(Info()->getChildrenCount(), 0u);
}

TEST_F(TimeFlowBarTest, HidingTheNextTileLeavesAFreeMoveNoticeAndAQueuedHintAlone) {
    mpBar->ShowFreeMovesNode({{1, 2}});
    mpBar->ShowNextSpawnNode(3);
    // Hiding acts only on a hint that is on screen. Here a free-move notice is showing and the
    // hint still waits behind it, so both survive; the same call further down finds the hint
    // itself in front and removes it.
    mpBar->HideNextPuzzleInfo();
    mWorld.Harness().runFor(1.0f);
    EXPECT_TRUE(Info()->GetQueue().front()->mbFreeMove);
    mWorld.Harness().runFor(0.6f);
    ASSERT_TRUE(Info()->IsShowing());
    ASSERT_EQ(Info()->GetQueue().size(), 1u);
    EXPECT_FALSE(Info()->GetQueue().front()->mbFreeMove);
    EXPECT_EQ(BubbleTexts(), std::vector<std::string>{"Next tile:"});
    // The hint stays until hidden, sitting at the info node's origin.
    mWorld.Harness().runFor(3.f);
    ASSERT_TRUE(Info()->IsShowing());
    EXPECT_EQ(Info()->GetCurrentBubble()->getPosition(), engine::Vec2(0.f, 0.f));
    mpBar->HideNextPuzzleInfo();
    mWorld.Harness().runFor(0.3f);
    EXPECT_FALSE(Info()->IsShowing());
    EXPECT_TRUE(Info()->GetQueue().empty());
}

TEST_F(TimeFlowBarTest, ANoticeRowLaysOutItsPiecesSideBySide) {
    // A count of -1 gives the tile alone, 4 gives the tile and three texts, and 9999 is not a
    // known kind. With the title that makes 1 + 1 + 4 = 6 pieces, and the count's label is at
    // index 4.
    TimeBarInfoNode::TimeBarInfoQueElement element{true, {{1, -1}, {2, 4}, {9999, 1}}};
    engine::Node* content = Info()->RebuildContent(&element);
    ASSERT_NE(content, nullptr);
    const auto& row = content->getChildren();
    // The title, tile 1 without its count, tile 2 with its three texts; the unknown kind skipped.
    ASSERT_EQ(row.size(), 6u);
    std::vector<std::string> texts;
    float x = 0.f;
    int tiles = 0;
    for (engine::Node* child : row) {
        EXPECT_FLOAT_EQ(child->getPositionX(), x);
        EXPECT_FLOAT_EQ(child->getPositionY(), 17.5f);
        // Each piece starts where the one before it ends, measured after scaling, so the final x
        // is also the width of the whole row.
        x += child->getContentSize().width * child->getScaleX();
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        if (dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<engine::Label*>(child)) {
            ++tiles;
            EXPECT_FLOAT_EQ(child->getScale(), 0.28f);
        }
    }
    EXPECT_EQ(tiles, 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"Free move!", " (", "4", " left)"}));
    EXPECT_EQ(content->getContentSize(), engine::Size(x, 35.f));
    EXPECT_EQ(dynamic_cast<engine::Label*>(row[4])->getColor(), engine::Color3B(85, 125, 5));
    EXPECT_EQ(dynamic_cast<engine::Label*>(row[0])->getColor(), engine::Color3B(97, 62, 37));

    SRScale9Node* panel = Info()->RebuildBackground(&element, content);
    ASSERT_NE(panel, nullptr);
    // 70 high, unless two of the sample's corner frames are taller.
    const float height = std::max(70.f, 2.f * panel->GetTopLeft()->getContentSize().height);
    EXPECT_EQ(panel->getContentSize(), engine::Size(x + 20.f, height));
    // The panel is 20 wider than the row, so centring the row leaves 10 on each side. With a
    // height of 70 the row sits at 0.3 * 70 = 21.
    EXPECT_EQ(content->getPosition(), engine::Vec2((x + 20.f) / 2.f, 0.3f * height));
    EXPECT_EQ(Info()->RebuildContent(nullptr), nullptr);
    EXPECT_EQ(Info()->RebuildBackground(nullptr, nullptr), nullptr);
}

TEST_F(TimeFlowBarTest, TheFreeMoveBubbleIsDrawnUnderTheBar) {
    mpBar->ShowFreeMovesNode({{1, 2}});
    mWorld.Harness().runFor(0.3f);
    engine::Node* bubble = Info()->GetCurrentBubble();
    ASSERT_NE(bubble, nullptr);
    auto picture = testsupport::screenshotRunningScene("time_bar_free_move");
    // The panel's middle, left of the text, shows the tooltip's centre frame, the scene around it black.
    const engine::Vec2 inside = bubble->convertToWorldSpace(engine::Vec2(6.f, 35.f));
    const engine::Color4B panel = picture->readPixel(static_cast<int>(inside.x), static_cast<int>(inside.y));
    // The limits of 60 and 30 on the colour sums leave a gap between them, so panel and background
    // cannot both pass with the same colour.
    EXPECT_GT(panel.r + panel.g + panel.b, 60);
    const engine::Vec2 outside = bubble->convertToWorldSpace(engine::Vec2(-10.f, 35.f));
    const engine::Color4B around = picture->readPixel(static_cast<int>(outside.x), static_cast<int>(outside.y));
    EXPECT_LT(around.r + around.g + around.b, 30);
}

}  // namespace

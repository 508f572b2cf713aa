// The booster-bought popup: the tools drop into a row after the booster opens, taps wait for the
// landing, the collect flies them off; booster_dropped.png draws three landed tools over their glows.

#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardRandom.h"
#include "data/DataFile.h"
#include "engine/anim/AnimationNode.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "shop/BoosterBoughtPopup.h"
#include "shop/ShopTestSupport.h"

namespace {

using engine::Vec2;
using namespace shoptest;

// Opens the popup on small boosters defined in the test and steps the engine's clock to fixed
// moments of its timeline. The stage goes from playing to dropped once the last tool has landed,
// and a tap then moves it to collecting; taps before that leave it alone. All times count from
// Open(), which shows the popup at once, so the runFor calls within a test add up and their order
// matters. The checks read the stage, the tools' positions and, for the row of three, pixels of a
// screenshot.
constexpr int kThreeTools = 90;
// Two more ids are used as plain numbers: 92, which lists a tool the configuration doesn't know,
// and 12345, which is in no row of the table.
constexpr int kOneTool = 91;

class BoosterBoughtPopupTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // Seeded here and again in TearDown, so that the random draws depend neither on the tests
        // run before nor on how many this one made.
        BoardRandom::Twister().seed(5489u);
        // The second column holds pairs of tool id and count, parted by semicolons: booster 90
        // gives two of 1003, one of 1039 and three of 1042. The rows are loaded after the base
        // SetUp, as they go into its configuration.
        DataFile boosters("Config/boosters.csv",
                          "header\n90,1003;2;1039;1;1042;3,1,150,1.0,2\n91,1039;4,1,150,1.0,2\n"
                          "92,99999;1;1039;2,1,150,1.0,2\n",
                          CellRule::kCollapseRuns);
        mpConfig->LoadToolsBoostersDefinitions(boosters);
    }
    void TearDown() override {
        // The pointer is null if a test opened nothing or create() gave nothing. The popup leaves
        // the scene and one more frame runs before the base class takes its own set-up down.
        if (mpPopup) mpPopup->removeFromParent();
        mpPopup = nullptr;
        harness.step();
        BoardRandom::Twister().seed(5489u);
        ShopTest::TearDown();
    }
    BoosterBoughtPopup* Open(int booster) {
        mpPopup = BoosterBoughtPopup::create(nullptr, booster);
        // A null goes back to the test, whose ASSERT_NE then ends it before Centre() or a getter
        // uses mpPopup.
        if (!mpPopup) return nullptr;
        mpPopup->setAnchorPoint(0.5f, 0.5f);
        mpPopup->setPosition(512.f, 384.f);
        mpScene->addChild(mpPopup);
        mpPopup->ShowPopup(0.2f);
        return mpPopup;
    }
    // Half the width of the popup's animation, the x from which the tools start and around which
    // the row is laid out. It needs an open popup.
    float Centre() const { return mpPopup->GetAnimation()->getContentSize().width / 2.f; }
    BoosterBoughtPopup* mpPopup = nullptr;
};

TEST_F(BoosterBoughtPopupTest, ToolsKnownToConfigAreShownInKeyOrder) {
    ASSERT_NE(Open(92), nullptr);
    // The list is complete as soon as the popup is open; no time has to pass. Of booster 92's two
    // pairs only 1039 with its count of 2 remains.
    const auto tools = mpPopup->GetToolsToShow();
    ASSERT_EQ(tools.size(), 1u);  // the unknown tool is left out
    EXPECT_EQ(tools[0].second, 2);
    ASSERT_NE(Open(kThreeTools), nullptr);
    const auto three = mpPopup->GetToolsToShow();
    // The counts 2, 1, 3 belong to the tools 1003, 1039 and 1042, in rising order of id.
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].second, 2);
    EXPECT_EQ(three[1].second, 1);
    EXPECT_EQ(three[2].second, 3);
}

TEST_F(BoosterBoughtPopupTest, OneToolLandsAtTheCentre) {
    ASSERT_NE(Open(kOneTool), nullptr);
    // Longer than the drop takes, which is over before 3.8 s even for three tools. A single tool
    // has no neighbours to make room for, so it ends where it started.
    harness.runFor(4.f);
    ASSERT_EQ(mpPopup->GetToolNodes().size(), 1u);
    EXPECT_EQ(mpPopup->GetStage(), BoosterBoughtPopup::kStageDropped);
    EXPECT_NEAR(mpPopup->GetToolNodes()[0]->getPositionX(), Centre(), 0.5f);
}

TEST_F(BoosterBoughtPopupTest, ThreeToolsLandInARowAndWaitForTheLanding) {
    ASSERT_NE(Open(kThreeTools), nullptr);
    // The drop begins at 2.5 s, so the tool nodes exist by now, while the stage still says
    // playing.
    harness.runFor(2.55f);
    EXPECT_EQ(mpPopup->GetStage(), BoosterBoughtPopup::kStagePlaying);
    ASSERT_EQ(mpPopup->GetToolNodes().size(), 3u);
    // The third starts 0.1 s after the first: still at the centre while the first moves.
    harness.runFor(0.05f);
    EXPECT_NE(mpPopup->GetToolNodes()[0]->getPositionX(), Centre());
    EXPECT_FLOAT_EQ(mpPopup->GetToolNodes()[2]->getPositionX(), Centre());
    // A tap while landing does nothing.
    mpPopup->onTouchEnded(nullptr, nullptr);
    // Brings the clock to 3.65 s, just short of the last landing at 2.5 + 0.1 + 1.12 = 3.72 s. The
    // stage is still playing, so the tap above was ignored and the landing of the first tool alone
    // isn't enough.
    harness.runFor(3.65f - 2.6f);
    EXPECT_EQ(mpPopup->GetStage(), BoosterBoughtPopup::kStagePlaying);
    harness.runFor(0.15f);  // 3.8 s: past 2.5 + 0.1 + 1.12
    EXPECT_EQ(mpPopup->GetStage(), BoosterBoughtPopup::kStageDropped);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(mpPopup->GetToolNodes()[i]->getPositionX(), Centre() - 205.f + 205.f * i, 0.5f) << i;
    EXPECT_EQ(mpPopup->GetIconBackgrounds().size(), 3u);

    auto picture = testsupport::screenshotRunningScene("booster_dropped");
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < 3; ++i) {
        engine::Node* tool = mpPopup->GetToolNodes()[i];
        auto* icon = static_cast<engine::Sprite*>(tool->getChildByTag(BoosterBoughtPopup::kIconTag));
        ASSERT_NE(icon, nullptr);
        const Vec2 middle =
            icon->convertToWorldSpace(Vec2(icon->getContentSize().width * 0.3f, icon->getContentSize().height * 0.7f));
        const engine::Color4B pixel = picture->readPixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
        bool shown = false;
        // The pixel may match the frame of any tool in the list, so this proves that a tool is
        // drawn in the slot, not which one.
        for (const auto& [frame, count] : mpPopup->GetToolsToShow())
            shown = shown || testsupport::showsFrame(pixel, frame);
        EXPECT_TRUE(shown) << i;
        // The glow and its rays light the ground around the tool, and fade before the next slot.
        const Vec2 slot = mpPopup->convertToWorldSpace(mpPopup->GetIconBackgrounds()[i]->getPosition());
        const engine::Color4B lit = picture->readPixel(static_cast<int>(slot.x), static_cast<int>(slot.y + 45.f));
        // 102 is about half the 205 between two slots, so this point lies midway to the next one.
        // Both samples are taken at the same height and differ only in their distance from the
        // glow.
        const engine::Color4B dark =
            picture->readPixel(static_cast<int>(slot.x + 102.f), static_cast<int>(slot.y + 45.f));
        EXPECT_GT(lit.r, dark.r + 30) << i;
    }

    // The collect: the last flight ends 0.08 x 2 + 0.4 s after the tap.
    mpPopup->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(mpPopup->GetStage(), BoosterBoughtPopup::kStageCollecting);
    // The third flight runs from 0.16 s to 0.56 s after the tap: at 0.3 s the tool is still on its
    // way, at 0.6 s it has arrived and is hidden.
    harness.runFor(0.3f);
    EXPECT_TRUE(mpPopup->GetToolNodes()[2]->isVisible());
    harness.runFor(0.3f);
    EXPECT_FALSE(mpPopup->GetToolNodes()[2]->isVisible());
}

TEST_F(BoosterBoughtPopupTest, UnknownBoosterNeverReachesTheDrop) {
    ASSERT_NE(Open(12345), nullptr);
    // Well past the 3.72 s a row of three needs, so the drop isn't merely late. The popup is still
    // created for an unknown id, but stays in the playing stage, where a tap has no effect.
    harness.runFor(5.f);
    EXPECT_TRUE(mpPopup->GetToolNodes().empty());
    EXPECT_NE(mpPopup->GetStage(), BoosterBoughtPopup::kStageDropped);
    mpPopup->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(mpPopup->GetStage(), BoosterBoughtPopup::kStagePlaying);
    EXPECT_TRUE(SRPopup::CanPopupBeClosedByBackButton(kSRPopupTypeBoosterBought));
}

}  // namespace

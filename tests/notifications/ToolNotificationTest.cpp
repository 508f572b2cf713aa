// The board's tool panel: upright on its turned bar, one icon at a time at (8, 8) from its centre,
// and its picture.

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "notifications/ToolNotification.h"
#include "ui/SRScaleBar.h"

namespace {

// Builds tool panels without a running scene and checks their nodes, then their pixels in a
// rendered picture. The background is a bar laid out lying down and turned by 90 degrees, while
// the panel itself reports the upright size. SetTool() replaces or removes the single icon. The
// harness is a member, so the engine is there before the atlas is loaded and until after it is
// unloaded.
class ToolNotificationTest : public ::testing::Test {
protected:
    ToolNotificationTest() { testsupport::LoadSampleGameData({"Atlases/gui.plist"}); }
    ~ToolNotificationTest() override { testsupport::UnloadSampleGameData(); }
    testsupport::EngineHarness mHarness;
};

TEST_F(ToolNotificationTest, ANewPanelShowsOnlyItsUprightBackground) {
    engine::RefPtr<ToolNotification> panel = ToolNotification::create();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetIcon(), nullptr);
    ASSERT_NE(panel->GetBackground(), nullptr);
    EXPECT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_EQ(panel->GetBackground()->getRotation(), 90.f);
    // Turning a node does not change its content size: the bar still reports kHeight by 80, and
    // the panel has to swap the two itself.
    EXPECT_EQ(panel->GetBackground()->getContentSize(), engine::Size(ToolNotification::kHeight, 80.f));
    EXPECT_EQ(panel->getContentSize(), engine::Size(80.f, ToolNotification::kHeight)) << "swapped: upright";
}

TEST_F(ToolNotificationTest, SettingAToolTwiceLeavesOneIconTheSecond) {
    engine::RefPtr<ToolNotification> panel = ToolNotification::create();
    panel->SetTool("gui_coins.png");
    panel->SetTool("gui_rune.png");
    EXPECT_EQ(panel->getChildrenCount(), 2u) << "the background and one icon";
    ASSERT_NE(panel->GetIcon(), nullptr);
    EXPECT_EQ(panel->GetIcon()->getParent(), panel.get());
    EXPECT_EQ(panel->GetToolFrame(), "gui_rune.png");
    EXPECT_EQ(panel->GetIcon()->getPosition(), engine::Vec2(8.f, 8.f));
    EXPECT_FLOAT_EQ(panel->GetIcon()->getScale(), 0.7f);
    // The unknown frame must also take away the rune set before it, not merely add nothing.
    panel->SetTool("no_such_tool.png");
    EXPECT_EQ(panel->GetIcon(), nullptr);
    EXPECT_EQ(panel->getChildrenCount(), 1u) << "an unknown frame shows no icon";
}

TEST_F(ToolNotificationTest, PictureUprightWithTheIconOffTheCentre) {
    engine::Node* canvas = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 300.f, 300.f);
    ToolNotification* panel = ToolNotification::create();
    panel->setPosition(150.f, 150.f);
    panel->SetTool("gui_coins_02.png");
    canvas->addChild(panel);
    auto shot = testsupport::screenshotNode(canvas, 300, 300, "tool_panel");
    // Upright: the strip reaches 50 above and below the centre but not 50 beside it.
    EXPECT_TRUE(testsupport::showsFrame(shot->readPixel(150, 150 + 50), "tool_popup_02.png"));
    EXPECT_TRUE(testsupport::showsFrame(shot->readPixel(150, 150 - 50), "tool_popup_02.png"));
    // The strip is 80 wide, 40 to each side of the centre, so 35 lies inside it and 50 outside.
    EXPECT_TRUE(testsupport::showsFrame(shot->readPixel(150 - 35, 150 + 20), "tool_popup_02.png"));
    // The canvas is white, so a pixel that nothing covers reads 255.
    EXPECT_EQ(shot->readPixel(150 + 50, 150).r, 255);
    EXPECT_EQ(shot->readPixel(150 - 50, 150).r, 255);
    EXPECT_EQ(shot->readPixel(150, 150 + 60).r, 255);
    // The panel's origin is its centre, which puts the icon at 150 + 8 = 158 both ways.
    EXPECT_TRUE(testsupport::showsFrame(shot->readPixel(158, 158), "gui_coins_02.png"));
}

}  // namespace

// The shop pane base: its cells, strip, grid, lock overlay, buttons and price content, and a picture
// of a pane with its lock shown.

#include <gtest/gtest.h>

#include "data/EntityDefinition.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "ui/InfoNode.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Vec2;

namespace {

/// A pane that records what its buttons ask for.
class TestPane : public InfoNode {
public:
    // The entity is stored before init runs, so a pane's setup can already read it. A failed init
    // deletes the half-built pane and gives null. On success the pane is autoreleased, so a test
    // never deletes it, and one that is to live on needs a parent or another owner.
    static TestPane* create(const Size& size, BaseEntity* entity = nullptr) {
        auto* pane = new TestPane();
        pane->mpEntity = entity;
        if (!pane->init(size)) {
            delete pane;
            return nullptr;
        }
        pane->autorelease();
        return pane;
    }
    // Input switching and refreshing do nothing here, so a test sees the layout as init left it
    // plus its own changes.
    void SetInputEnabled(bool) override {}
    void Refresh() override {}
    void onBuildClicked() override { ++builds; }
    void onBuyClicked() override { ++buys; }
    int builds = 0;
    int buys = 0;
};

class InfoNodeTest : public widgettest::WidgetTest {};

TEST_F(InfoNodeTest, CellsLieOverTheStripTopRowFirst) {
    TestPane* pane = TestPane::create(Size(390, 460));
    ASSERT_NE(pane, nullptr);
    // The strip starts at y = 98 and is 170 high, exactly two rows of 85, which is why the cells
    // below share its origin.
    EXPECT_EQ(pane->GetStrip()->getPosition(), Vec2(0, 98));
    EXPECT_FLOAT_EQ(pane->GetStrip()->getScaledContentSize().height, 170.f);
    EXPECT_FLOAT_EQ(pane->GetStrip()->getContentSize().width, 390.f);
    const auto& cells = pane->GetCellPositions();
    ASSERT_EQ(cells.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // A fifth of the pane's width, 390 / 5 = 78, is one column. Index 2 lies in the top row at
        // (156, 183), and index 7 in the same column of the lower row at (156, 98).
        EXPECT_EQ(cells[i], Vec2(78.f * (i % 5), 98.f + (i < 5 ? 85.f : 0.f)));
    }
    // The grid is already built with its children but stays hidden, as do the lock overlay and the
    // marker, until something shows them.
    EXPECT_FALSE(pane->GetCellGrid()->isVisible());
    EXPECT_EQ(pane->GetCellGrid()->getChildrenCount(), 5u);
    EXPECT_FALSE(pane->GetLockOverlay()->isVisible());
    EXPECT_FALSE(pane->GetLockedMarker()->isVisible());
    EXPECT_EQ(pane->GetTitle()->getString(), "EMPTY");
    EXPECT_EQ(pane->GetPictureFrame()->getPosition(), Vec2(8, 281));
    EXPECT_EQ(pane->GetPictureFrame()->getContentSize(), Size(116, 116));
}

TEST_F(InfoNodeTest, ButtonsMirrorTheirMarginsAndCallTheSubclass) {
    TestPane* pane = TestPane::create(Size(390, 460));
    SRButton* build = pane->GetBuildButton();
    SRButton* buy = pane->GetBuyButton();
    EXPECT_EQ(build->getPosition(), Vec2(90, 50));
    EXPECT_FLOAT_EQ(build->getContentSize().width, 147.f);
    EXPECT_EQ(build->GetLabel()->getString(), "Build");
    EXPECT_EQ(buy->GetColor(), kButtonBGColor3);
    // Right margin of Buy = left margin of Build + 6.
    const float buildLeft = 90.f - 147.f / 2.f;
    // With numbers: Build's left edge is 90 - 73.5 = 16.5, so Buy keeps 22.5 to the right edge and
    // its centre lies at x = 294.
    EXPECT_FLOAT_EQ(390.f - (buy->getPositionX() + 147.f / 2.f), buildLeft + 6.f);
    EXPECT_FLOAT_EQ(buy->getPositionY(), 50.f);
    // Without an entity the price content is empty until the subclass rebuilds it.
    EXPECT_EQ(buy->GetNormalNode()->getChildByTag(SRButton::kContentTag)->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(pane->GetPointerTriangle()->getPositionX(), 90.f);
    EXPECT_FLOAT_EQ(pane->GetPointerTriangle()->getPositionY(), 98.f - 10.f);

    // The taps travel as real touches, so the pane has to be in the scene first. Button positions
    // are relative to the pane, hence the conversion to world space.
    scene->addChild(pane);
    frame();
    testsupport::tap(pane->convertToWorldSpace(build->getPosition()));
    testsupport::tap(pane->convertToWorldSpace(buy->getPosition()));
    EXPECT_EQ(pane->builds, 1);
    EXPECT_EQ(pane->buys, 1);
    EXPECT_EQ(record.size(), 2u);  // each with its click
}

TEST_F(InfoNodeTest, PriceReadsBeforeItsCurrencyIcon) {
    // The pane holds only a pointer to this local entity, which must stay alive until the price
    // content has been built.
    EntityDefinition entity;
    entity.miBuyNowPrice = 1250;
    entity.meCurrency = kCurrencyRunes;
    TestPane* pane = TestPane::create(Size(390, 460), &entity);
    engine::Node* content = pane->PrepareBuyButtonContent();
    ASSERT_EQ(content->getChildrenCount(), 2u);
    // Child order is part of the contract, label first and icon second. If it changed, the casts
    // would give null and the asserts would stop the test before either pointer is used.
    auto* price = dynamic_cast<engine::Label*>(content->getChildren()[0]);
    auto* icon = dynamic_cast<engine::Sprite*>(content->getChildren()[1]);
    ASSERT_NE(price, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(price->getString(), "1250");
    EXPECT_EQ(price->getShadowColor(), SRButton::GetShadowColorForCurrency(kCurrencyRunes));
    const float width = price->getContentSize().width;
    // The icon follows the text after a gap of 5, so its place depends on the number of digits. A
    // price 60 wide puts the icon at 65 and makes the content 36 + 5 + 60 = 101 wide.
    EXPECT_FLOAT_EQ(icon->getPositionX(), width + 5.f);
    EXPECT_FLOAT_EQ(content->getContentSize().width, 36.f + 5.f + width);
}

TEST_F(InfoNodeTest, PictureOfALockedPane) {
    TestPane* pane = TestPane::create(Size(390, 460));
    pane->GetLockOverlay()->setVisible(true);
    pane->GetLockText()->setString("Build the mill first");
    pane->GetLockedMarker()->setVisible(true);
    pane->GetCellGrid()->setVisible(true);
    // A margin of 10 on each side turns the 390 x 460 pane into a 410 x 480 picture. The pixel
    // read below has to include that offset, which gives (38, 151).
    pane->setPosition(10, 10);
    auto renderer = testsupport::screenshotNode(pane, 410, 480, "ui_info_node");
    // The lock frame's corner lies over the strip.
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(10 + 20 + 8, 10 + 98 + 35 + 8), "tile_border_19.png", 0));
}

}  // namespace

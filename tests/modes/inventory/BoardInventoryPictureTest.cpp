#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "modes/BoardInventoryTestSupport.h"
#include "modes/ModesPixelSupport.h"

namespace {

using modestest::FrameCentre;

using modestest::Near;

using inventorytest::InventoryFixture;

engine::Texture2D* FrameTexture(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? frame->getTexture() : nullptr;
}

/// A frame's border colour (the placeholder's outermost pixels).
engine::Color4B FrameBorder(const std::string& name) {
    engine::Texture2D* texture = FrameTexture(name);
    return texture ? texture->getPixel(0, texture->getPixelsHigh() / 2) : engine::Color4B::TRANSPARENT;
}

class InventoryPicture : public InventoryFixture {};

TEST_F(InventoryPicture, ThePanelShowsItsToolCellsTheLockAndTheSelection) {
    Tool(1002)->meBoardMode = kBoardModeAny;
    for (int id : {1003, 1039, 1098}) MakeUsable(id);
    OpenField({1002, 1003, 1018, 1039, 1098});  // 1002 and 1018 are refused
    Profile::GetInstance()->SetToolQuantity(1039, 3);
    mpInventory->RefreshList();
    testsupport::touchDown(CellCentre(1));  // 1003, held down: selected
    mWorld.Harness().step();
    auto picture = testsupport::screenshotRunningScene("board_inventory");
    testsupport::touchCancel(CellCentre(1));
    auto at = [&](const engine::Vec2& p) { return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };

    // Each cell stands at (3, 3) and (136, 3) of its row; its tile is 3 points smaller and centred, so
    // the row shows through at the cell's own edge. A tool held shows the normal tile, one held none
    // the red one; the selected cell's border lies over its tile from the cell's edge in.
    const engine::Color4B normal = FrameBorder("tile_01_01.png");
    const engine::Color4B red = FrameBorder("tile_02_01.png");
    const engine::Color4B selection = FrameBorder("tile_border_01.png");
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        const engine::Vec2 origin = Row(index / 2)->convertToWorldSpace(engine::Vec2(index % 2 ? 136.f : 3.f, 3.f));
        const engine::Vec2 edge = origin + engine::Vec2(0.5f, 63.5f);
        const engine::Vec2 rim = origin + engine::Vec2(2.5f, 63.5f);
        if (index == 1) {
            EXPECT_TRUE(Near(at(edge), selection));
            EXPECT_TRUE(Near(at(rim), selection));
            continue;
        }
        const engine::Color4B tile = index == 3 ? normal : red;
        EXPECT_TRUE(Near(at(rim), tile)) << int(at(rim).r) << " " << int(tile.r);
        EXPECT_FALSE(Near(at(edge), tile));
        EXPECT_FALSE(Near(at(edge), selection));
    }
    EXPECT_EQ(Row(2)->getChildByTag(BoardInventoryNode::kFirstCellTag + 1), nullptr);
    // The lock stands 6 points inside a refused cell's bottom-right corner.
    const engine::Color4B lock = FrameCentre("gui_locked.png");
    for (int refused : {0, 2}) {
        EntityTableCell* cell = Cell(refused);
        const engine::Vec2 corner = cell->convertToWorldSpace(engine::Vec2(127.f - 6.f, 6.f));
        EXPECT_TRUE(Near(at(corner + engine::Vec2(-14.f, 16.f)), lock)) << refused;
        EXPECT_FALSE(Near(at(corner + engine::Vec2(2.f, 16.f)), lock)) << refused;
    }
    EntityTableCell* usable = Cell(1);
    EXPECT_FALSE(Near(at(usable->convertToWorldSpace(engine::Vec2(127.f - 20.f, 22.f))), lock));
    // The tool's picture at the cell's centre.
    EXPECT_TRUE(testsupport::showsFrame(at(CellCentre(3) + engine::Vec2(0.f, 6.f)), "tool_hourglass.png"));
}

}  // namespace

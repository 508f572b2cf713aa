// Scale bars, repetitive bars, scale-9 panels, the inner panel background and decorated labels:
// their sizes, piece layout and the pixels they draw.

#include <gtest/gtest.h>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "harness/Screenshot.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRRepetitiveBar.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// Frames of known sizes, for the cases that name exact numbers.
const char* const kTestAtlas =
    "frame test_end.png 20 30\n"
    "frame test_tile.png 30 30\n"
    "frame test_ornament.png 20 24\n"
    "frame test_corner.png 16 12\n"
    "frame test_edge.png 10 12\n"
    "frame test_center.png 8 8\n"
    "frame test_bottom_corner.png 16 20\n"
    "frame test_side.png 6 10\n"
    "frame test_top.png 10 12\n"
    "frame test_bottom.png 10 20\n";

// Fixture for the widget tests below. The test_*.png frames it registers have sizes chosen for
// easy sums, and the expected positions and scales in the tests are worked out from them, so
// changing one size in kTestAtlas shifts the numbers in several tests.
class BarsAndPanelsTest : public widgettest::WidgetTest {
protected:
    // GoogleTest builds a new fixture object for each TEST_F, so the frames are registered again
    // before each test body and a test can create widgets from them at once.
    BarsAndPanelsTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithString(kTestAtlas, "test_widgets.plist");
    }
    static engine::SpriteFrame* frameNamed(const char* name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
    // Compares textures, not frame objects, so it cannot see mirroring or turning; tests that care
    // about those check the flip flags and the rotation separately. A null sprite, a sprite
    // without a frame or an unknown name gives false, which fails the expectation instead of
    // crashing the test.
    static bool shows(Sprite* sprite, const char* name) {
        return sprite && sprite->getSpriteFrame() && frameNamed(name) &&
               sprite->getSpriteFrame()->getTexture() == frameNamed(name)->getTexture();
    }
};

// Columns of `row` that differ from the background, as [first, last]; {-1, -1} when none.
std::pair<int, int> drawnColumns(const engine::SoftwareRenderer& renderer, int row, const engine::Color4B& background) {
    // The first drawn column is kept and the last is overwritten on each hit, so gaps inside are
    // not noticed: drawing in columns 10 to 12 and in 20 gives {10, 20}. A caller learns the outer
    // extent, not that the row is filled.
    int first = -1, last = -1;
    for (int x = 0; x < renderer.getWidth(); ++x) {
        if (renderer.readPixel(x, row) == background) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

// --- scale bar -----------------------------------------------------------------------------------

TEST_F(BarsAndPanelsTest, ScaleBarNeverGetsNarrowerThanItsEnds) {
    // A case pairs the width asked for with the width the bar must end at and the stretch of its
    // middle, which is (width - 44) / 12: 68 gives 24 / 12 = 2, and 200 gives 156 / 12 = 13. Below
    // 44 the bar is raised to 44 and the stretch stays 0, never negative.
    struct Case {
        float asked;
        float width;
        float middleScale;
    };
    // Ends 22 wide each, middle 12: the minimum is 44.
    for (const Case& c : {Case{-5.f, 44.f, 0.f}, Case{0.f, 44.f, 0.f}, Case{30.f, 44.f, 0.f}, Case{44.f, 44.f, 0.f},
                          Case{68.f, 68.f, 2.f}, Case{200.f, 200.f, 13.f}}) {
        SCOPED_TRACE(c.asked);
        SRScaleBar* bar = SRScaleBar::create(kButtonBGColor2, c.asked);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getContentSize(), Size(c.width, 62.f));
        EXPECT_FLOAT_EQ(bar->GetMiddle()->getScaleX(), c.middleScale);
        // Half of an end's 22 by 62, so the left end's outer edge lies at x = 0.
        EXPECT_EQ(bar->GetLeft()->getPosition(), Vec2(11.f, 31.f));
        // The middle is placed by its centre: it starts where the left end stops, at 22, and half
        // its stretched width is 6 times the scale. For 200 that is 22 + 78 = 100, the centre of
        // the bar; at scale 0 it collapses onto the seam at 22.
        EXPECT_FLOAT_EQ(bar->GetMiddle()->getPositionX(), 22.f + 6.f * c.middleScale);
        EXPECT_FLOAT_EQ(bar->GetRight()->getPositionX(), c.width - 11.f);
        // With a zero anchor, setPosition names the bar's lower left corner. The pixel test
        // further down counts its columns from that corner.
        EXPECT_EQ(bar->getAnchorPoint(), Vec2::ZERO);
    }
}

TEST_F(BarsAndPanelsTest, ScaleBarPresetsNameTheirFramesAndMirrorTheEnd) {
    // Both tables are indexed by the ButtonBGColor value, and the file numbers do not follow that
    // order: value 1 is button_06. The loop runs to kButtonBGColorCount, so a new colour needs an
    // entry in each table at its own index, or the loop reads past their ends.
    const char* const ends[] = {"button_01_01.png", "button_06_01.png", "button_02_01.png", "button_03_01.png",
                                "button_04_01.png", "button_05_01.png", "button_10_01.png", "button_11_01.png",
                                "button_09_01.png", "button_12_01.png", "button_13_01.png", "button_14_01.png"};
    const char* const middles[] = {"button_01_02.png", "button_06_02.png", "button_02_02.png", "button_03_02.png",
                                   "button_04_02.png", "button_05_02.png", "button_10_02.png", "button_11_02.png",
                                   "button_09_02.png", "button_12_02.png", "button_13_02.png", "button_14_02.png"};
    for (int color = 0; color < kButtonBGColorCount; ++color) {
        SCOPED_TRACE(color);
        SRScaleBar* bar = SRScaleBar::create(static_cast<ButtonBGColor>(color), 100.f);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(shows(bar->GetLeft(), ends[color]));
        EXPECT_TRUE(shows(bar->GetRight(), ends[color]));
        EXPECT_TRUE(shows(bar->GetMiddle(), middles[color]));
        EXPECT_FALSE(bar->GetLeft()->isFlippedX());
        // Both ends use the same frame, so the flip is the one thing that tells the right end from
        // the left.
        EXPECT_TRUE(bar->GetRight()->isFlippedX());
        // One batch on the left end's texture holds the three pieces.
        EXPECT_EQ(bar->GetBatch()->getTexture(), bar->GetLeft()->getTexture());
        EXPECT_EQ(bar->GetBatch()->getCapacity(), 29u);
        EXPECT_EQ(bar->GetBatch()->getChildrenCount(), 3u);
    }
    // The values just outside the range, 12 above and -1 below, must yield a null bar, so a caller
    // that casts an integer to the enum has to check the result.
    EXPECT_EQ(SRScaleBar::create(static_cast<ButtonBGColor>(12), 100.f), nullptr);
    EXPECT_EQ(SRScaleBar::create(static_cast<ButtonBGColor>(-1), 100.f), nullptr);
}

TEST_F(BarsAndPanelsTest, ScaleBarFromSpritesNeedsAllThree) {
    // One missing piece is enough to refuse the whole bar; here it is the middle.
    EXPECT_EQ(SRScaleBar::create(Sprite::createWithSpriteFrameName("test_end.png"), nullptr,
                                 Sprite::createWithSpriteFrameName("test_end.png"), 80.f),
              nullptr);
    SRScaleBar* bar = SRScaleBar::create(Sprite::createWithSpriteFrameName("test_end.png"),
                                         Sprite::createWithSpriteFrameName("test_tile.png"),
                                         Sprite::createWithSpriteFrameName("test_end.png"), 100.f);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(100.f, 30.f));
    // The ends take 20 each, which leaves 60 of the 100 for a tile 30 wide, hence a scale of 2.
    EXPECT_FLOAT_EQ(bar->GetMiddle()->getScaleX(), 2.f);
    EXPECT_FALSE(bar->GetRight()->isFlippedX());  // the three-sprite form mirrors nothing
}

TEST_F(BarsAndPanelsTest, ScaleBarPassesOpacityColourAndFlipToItsPieces) {
    SRScaleBar* bar = SRScaleBar::create("test_end.png", "test_tile.png", 120.f);
    ASSERT_NE(bar, nullptr);
    bar->setOpacity(90);
    bar->setColor(engine::Color3B(10, 20, 30));
    bar->setFippedY(true);
    // The setters are called on the bar alone, so these checks show that it hands each value on to
    // all three pieces.
    for (Sprite* piece : {bar->GetLeft(), bar->GetMiddle(), bar->GetRight()}) {
        EXPECT_EQ(piece->getOpacity(), 90);
        EXPECT_EQ(piece->getColor(), engine::Color3B(10, 20, 30));
        EXPECT_TRUE(piece->isFlippedY());
    }
    EXPECT_EQ(bar->getOpacity(), 90);  // read back by fades
    // Turning the flip off must reach the pieces too: the setter assigns the state and does not
    // toggle it.
    bar->setFippedY(false);
    EXPECT_FALSE(bar->GetMiddle()->isFlippedY());
}

TEST_F(BarsAndPanelsTest, ScaleBarDrawsExactlyItsLaidOutWidth) {
    const engine::Color4B background(0, 0, 0, 255);
    for (float width : {0.f, 97.f, 400.f}) {
        SCOPED_TRACE(width);
        SRScaleBar* bar = SRScaleBar::create(kButtonBGColor4, width);
        ASSERT_NE(bar, nullptr);
        bar->setPosition(10.f, 10.f);
        auto renderer = testsupport::screenshotNode(bar, 440, 90, "ui_scale_bar_" + std::to_string(int(width)));
        // Row 41 is the bar's bottom at 10 plus 31, half of the height of 62 seen in the first
        // test, so the scan crosses the ends and the middle away from the top and bottom borders.
        auto columns = drawnColumns(*renderer, 10 + 31, background);
        // The expected extent comes from the bar's own content size, since a request of 0 is
        // raised to the minimum. A bar laid out 400 wide must cover columns 10 to 409, which still
        // fits the 440 pixel image.
        int laidOut = static_cast<int>(bar->getContentSize().width);
        EXPECT_EQ(columns.first, 10);
        EXPECT_EQ(columns.second, 10 + laidOut - 1);
        // The right end is the left end mirrored: its outer border column has the border colour.
        engine::Color4B border = engine::Texture2D::placeholderBorderColor("button_04_01.png");
        EXPECT_EQ(renderer->readPixel(10, 41), border);
        EXPECT_EQ(renderer->readPixel(10 + laidOut - 1, 41), border);
    }
}

// --- repetitive bar ------------------------------------------------------------------------------

TEST_F(BarsAndPanelsTest, RepetitiveBarFitsWholeTilesBetweenItsEnds) {
    // Tiles are not stretched, so the bar rounds down to whole ones: tiles = (asked - 40) / 30
    // without the remainder, and width = 40 + 30 * tiles. For 175 that is 135 / 30, so 4 tiles and
    // a width of 160; 69 falls one short of the first tile and leaves just the ends, 40 wide.
    struct Case {
        float asked;
        int tiles;
        float width;
    };
    // Ends 20 wide, tiles 30 wide.
    for (const Case& c : {Case{0.f, 0, 40.f}, Case{69.f, 0, 40.f}, Case{70.f, 1, 70.f}, Case{175.f, 4, 160.f},
                          Case{400.f, 12, 400.f}}) {
        SCOPED_TRACE(c.asked);
        SRRepetitiveBar* bar = SRRepetitiveBar::create("test_end.png", "test_tile.png", "test_end.png", c.asked);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetTileCount(), c.tiles);
        EXPECT_EQ(bar->getContentSize(), Size(c.width, 30.f));
        std::vector<float> tileXs;
        // The ends are children of the bar as well, so the tag picks out the tiles. The index loop
        // below also relies on the children coming in order from left to right.
        for (engine::Node* child : bar->getChildren())
            if (child->getTag() == SRRepetitiveBar::kTileTag) tileXs.push_back(child->getPositionX());
        // Has to be an ASSERT: the next line indexes tileXs up to the expected count and would
        // read past its end if tiles were missing.
        ASSERT_EQ(tileXs.size(), static_cast<size_t>(c.tiles));
        // A tile's centre is the left end (20), plus half a tile (15), plus the tiles before it.
        // Four tiles sit at 35, 65, 95 and 125, so the last one stops at 140, exactly where the
        // right end of a bar 160 wide begins.
        for (int i = 0; i < c.tiles; ++i) EXPECT_FLOAT_EQ(tileXs[i], 20.f + 15.f + 30.f * i);
    }
}

TEST_F(BarsAndPanelsTest, RepetitiveBarLaysOutAgainOnlyForANewWidth) {
    SRRepetitiveBar* bar = SRRepetitiveBar::create("test_end.png", "test_tile.png", "test_end.png", 175.f);
    ASSERT_NE(bar, nullptr);
    engine::Node* firstTile = bar->getChildByTag(SRRepetitiveBar::kTileTag);
    // Holds the first tile alive after the bar drops it. If it were freed, a new tile could get
    // the same address and the pointer comparison after the second SetWidth would fail by chance.
    engine::RefPtr<engine::Node> keep(firstTile);
    // The bar compares a request with the width it settled at, not with the one last asked for. It
    // was asked for 175 and settled at 160, so 160 changes nothing while 175 counts as new,
    // although it leads to the same four tiles.
    bar->SetWidth(160.f);  // the width it ended at: nothing to do
    EXPECT_EQ(bar->getChildByTag(SRRepetitiveBar::kTileTag), firstTile);
    bar->SetWidth(175.f);  // asked again: a fresh layout with the same count
    EXPECT_NE(bar->getChildByTag(SRRepetitiveBar::kTileTag), firstTile);
    EXPECT_EQ(bar->GetTileCount(), 4);
    bar->SetWidth(100.f);
    size_t tiles = 0;
    // Counts the tagged children themselves instead of trusting GetTileCount: (100 - 40) / 30
    // gives 2, and leftovers from the former layout would raise the sum.
    for (engine::Node* child : bar->getChildren()) tiles += child->getTag() == SRRepetitiveBar::kTileTag;
    EXPECT_EQ(tiles, 2u);  // the old layout's tiles are gone
    EXPECT_EQ(bar->getContentSize().width, 100.f);
}

TEST_F(BarsAndPanelsTest, RepetitiveBarWithoutEndsIsTilesFromTheOrigin) {
    SRRepetitiveBar* bar = SRRepetitiveBar::create("", "test_tile.png", "", 100.f);
    ASSERT_NE(bar, nullptr);
    // Without ends the whole width goes to tiles: 100 / 30 gives 3, which makes the bar 90 wide
    // and puts the first tile's centre at 15.
    EXPECT_EQ(bar->GetTileCount(), 3);
    EXPECT_EQ(bar->getContentSize(), Size(90.f, 30.f));
    EXPECT_EQ(bar->getChildByTag(SRRepetitiveBar::kTileTag)->getPosition(), Vec2(15.f, 0.f));
}

// --- scale-9 node --------------------------------------------------------------------------------

TEST_F(BarsAndPanelsTest, Scale9ThreeFrameFormMirrorsAndTurnsItsPieces) {
    SRScale9Node* panel = SRScale9Node::create("test_corner.png", "test_edge.png", "test_center.png", Size(100, 60));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(100.f, 60.f));
    // Corner 16x12, edge 10x12: inner size (100 - 32, 60 - 24) = (68, 36).
    struct Piece {
        // One row per piece with its expected frame, flips, rotation, centre and scale. One corner
        // and one edge frame serve all four corners and sides, so the flips and rotations are what
        // tell the pieces apart.
        Sprite* sprite;
        const char* frame;
        bool flipX, flipY;
        float rotation;
        Vec2 position;
        float scaleX, scaleY;
    };
    // The top and bottom edges stretch to 68 / 10 = 6.8 and the centre to 68 / 8 = 8.5 by 36 / 8 =
    // 4.5. The left and right edges are the same strip turned by a quarter, so their length still
    // runs along their own x: scaleX is 36 / 10 = 3.6, and they sit 6 from the panel's side, half
    // the strip's height of 12.
    for (const Piece& p : {
             Piece{panel->GetTopLeft(), "test_corner.png", false, false, 0.f, Vec2(8, 54), 1.f, 1.f},
             Piece{panel->GetTop(), "test_edge.png", false, false, 0.f, Vec2(50, 54), 6.8f, 1.f},
             Piece{panel->GetTopRight(), "test_corner.png", true, false, 0.f, Vec2(92, 54), 1.f, 1.f},
             Piece{panel->GetLeft(), "test_edge.png", false, false, -90.f, Vec2(6, 30), 3.6f, 1.f},
             Piece{panel->GetCenter(), "test_center.png", false, false, 0.f, Vec2(50, 30), 8.5f, 4.5f},
             Piece{panel->GetRight(), "test_edge.png", false, false, 90.f, Vec2(94, 30), 3.6f, 1.f},
             Piece{panel->GetBottomLeft(), "test_corner.png", false, true, 0.f, Vec2(8, 6), 1.f, 1.f},
             Piece{panel->GetBottom(), "test_edge.png", false, true, 0.f, Vec2(50, 6), 6.8f, 1.f},
             Piece{panel->GetBottomRight(), "test_corner.png", true, true, 0.f, Vec2(92, 6), 1.f, 1.f},
         }) {
        SCOPED_TRACE(p.frame);
        ASSERT_NE(p.sprite, nullptr);
        EXPECT_TRUE(shows(p.sprite, p.frame));
        EXPECT_EQ(p.sprite->isFlippedX(), p.flipX);
        EXPECT_EQ(p.sprite->isFlippedY(), p.flipY);
        EXPECT_FLOAT_EQ(p.sprite->getRotation(), p.rotation);
        // The positions and scales come from float divisions such as 68 / 10, which have no exact
        // binary value, hence the small tolerances.
        EXPECT_NEAR(p.sprite->getPositionX(), p.position.x, 1e-4f);
        EXPECT_NEAR(p.sprite->getPositionY(), p.position.y, 1e-4f);
        EXPECT_NEAR(p.sprite->getScaleX(), p.scaleX, 1e-5f);
        EXPECT_NEAR(p.sprite->getScaleY(), p.scaleY, 1e-5f);
        // The pieces are children of the batch, not of the panel, so code that walks the panel's
        // own children will not meet them directly.
        EXPECT_EQ(p.sprite->getParent(), panel->GetBatch());
    }
    EXPECT_EQ(panel->GetBatch()->getChildrenCount(), 9u);
    EXPECT_EQ(panel->GetBatch()->getTexture(), panel->GetTopLeft()->getTexture());
}

TEST_F(BarsAndPanelsTest, Scale9SixFrameFormUsesItsOwnBottomAndSides) {
    SRScale9Node* panel = SRScale9Node::create("test_corner.png", "test_bottom_corner.png", "test_side.png",
                                               "test_top.png", "test_bottom.png", "", Size(100, 80));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetCenter(), nullptr);
    EXPECT_TRUE(shows(panel->GetBottomLeft(), "test_bottom_corner.png"));
    // The bottom corners have a frame of their own here, so they are not flipped vertically as in
    // the three-frame form; the right one is still the left one mirrored.
    EXPECT_FALSE(panel->GetBottomLeft()->isFlippedY());
    EXPECT_TRUE(panel->GetBottomRight()->isFlippedX());
    EXPECT_TRUE(shows(panel->GetBottom(), "test_bottom.png"));
    EXPECT_TRUE(panel->GetRight()->isFlippedX());
    // Unturned sides scale along y: inner height 80 - 20 (bottom-right) - 12 (top-right) = 48 over 10.
    EXPECT_FLOAT_EQ(panel->GetLeft()->getRotation(), 0.f);
    EXPECT_FLOAT_EQ(panel->GetLeft()->getScaleY(), 4.8f);
    EXPECT_FLOAT_EQ(panel->GetLeft()->getScaleX(), 1.f);
    EXPECT_EQ(panel->GetLeft()->getPosition(), Vec2(3.f, 40.f));
    EXPECT_EQ(panel->GetRight()->getPosition(), Vec2(97.f, 40.f));
    EXPECT_EQ(panel->GetBottom()->getPosition(), Vec2(50.f, 10.f));
    // One piece fewer than in the three-frame test, because this panel has no centre.
    EXPECT_EQ(panel->GetBatch()->getChildrenCount(), 8u);
}

TEST_F(BarsAndPanelsTest, Scale9SmallerThanTwoCornersIsRaisedToThem) {
    SRScale9Node* panel = SRScale9Node::create("test_corner.png", "test_edge.png", "test_center.png", Size(5, 5));
    ASSERT_NE(panel, nullptr);
    // Two corners side by side need 2 * 16 = 32 and two stacked need 2 * 12 = 24. Without the
    // raise the inner width would be 5 - 32 = -27 and the edges would get negative scales, which
    // mirror them, instead of 0.
    EXPECT_EQ(panel->getContentSize(), Size(32.f, 24.f));
    EXPECT_FLOAT_EQ(panel->GetTop()->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(panel->GetLeft()->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(panel->GetCenter()->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(panel->GetCenter()->getScaleY(), 0.f);
    // A panel raised to its minimum can still grow: the bottom right corner moves to 200 - 8 = 192
    // and stays at 6, half its height.
    panel->SetSize(Size(200, 100));
    EXPECT_EQ(panel->getContentSize(), Size(200.f, 100.f));
    EXPECT_EQ(panel->GetBottomRight()->getPosition(), Vec2(192.f, 6.f));
}

TEST_F(BarsAndPanelsTest, Scale9SwapsFramesAndAddsOrDropsItsCentre) {
    SRScale9Node* panel = SRScale9Node::create("test_corner.png", "test_edge.png", "test_center.png", Size(100, 60));
    ASSERT_NE(panel, nullptr);
    // Remembered to show that swapping frames leaves the pieces where they were.
    Vec2 topRight = panel->GetTopRight()->getPosition();
    // A swap replaces the pictures but keeps each piece's flips and rotation. The centre is the
    // exception, since it is removed altogether and the batch drops from nine children to eight.
    panel->SetNewGfx("tile_border_01.png", "tile_border_02.png", "");
    EXPECT_EQ(panel->GetCenter(), nullptr);
    EXPECT_EQ(panel->GetBatch()->getChildrenCount(), 8u);
    EXPECT_TRUE(shows(panel->GetBottomRight(), "tile_border_01.png"));
    EXPECT_TRUE(panel->GetBottomRight()->isFlippedX());
    EXPECT_TRUE(panel->GetBottomRight()->isFlippedY());
    EXPECT_TRUE(shows(panel->GetRight(), "tile_border_02.png"));
    EXPECT_FLOAT_EQ(panel->GetRight()->getRotation(), 90.f);
    EXPECT_EQ(panel->GetTopRight()->getPosition(), topRight);  // no new layout

    // A centre that comes back is a new piece, so it has to be placed and stretched for the
    // panel's present size even though a swap does no general layout. At 100 by 60 it gets 8.5 by
    // 4.5 again, as when the panel was created.
    panel->SetNewGfx("test_corner.png", "test_edge.png", "test_center.png");
    ASSERT_NE(panel->GetCenter(), nullptr);
    EXPECT_EQ(panel->GetCenter()->getPosition(), Vec2(50.f, 30.f));
    EXPECT_FLOAT_EQ(panel->GetCenter()->getScaleX(), 8.5f);
    EXPECT_FLOAT_EQ(panel->GetCenter()->getScaleY(), 4.5f);
}

TEST_F(BarsAndPanelsTest, Scale9TintsAndFadesEveryPiece) {
    SRScale9Node* panel = SRScale9Node::create("test_corner.png", "test_edge.png", "test_center.png", Size(100, 60));
    ASSERT_NE(panel, nullptr);
    panel->setColor(engine::Color3B(200, 100, 50));
    panel->setOpacity(120);
    for (engine::Node* piece : panel->GetBatch()->getChildren()) {
        EXPECT_EQ(piece->getColor(), engine::Color3B(200, 100, 50));
        EXPECT_EQ(piece->getOpacity(), 120);
    }
    // The tint goes to the pieces and is not kept on the panel, whose own colour still reads
    // white. Code that needs the present tint has to ask a piece.
    EXPECT_EQ(panel->getColor(), engine::Color3B::WHITE);
}

TEST_F(BarsAndPanelsTest, Scale9CornersSitInTheCornersAtItsMinimumAndLargeSizes) {
    const engine::Color4B background(0, 0, 0, 255);
    // A size of 0 by 0 is raised to two corners each way, so this covers both a panel made of
    // corners alone and one with stretched edges and a centre.
    for (Size size : {Size(0, 0), Size(150, 90)}) {
        SCOPED_TRACE(size.width);
        SRScale9Node* panel = SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png", size);
        ASSERT_NE(panel, nullptr);
        panel->setPosition(20.f, 20.f);
        auto renderer = testsupport::screenshotNode(panel, 200, 140, "ui_scale9_" + std::to_string(int(size.width)));
        Size laid = panel->getContentSize();
        // The laid out size replaces the one asked for, because the far corners of the raised
        // panel depend on it.
        int w = static_cast<int>(laid.width), h = static_cast<int>(laid.height);
        // The outermost pixels are the corners' borders, just inside them their fill.
        for (Vec2 p : {Vec2(20, 20), Vec2(20 + w - 1, 20), Vec2(20, 20 + h - 1), Vec2(20 + w - 1, 20 + h - 1)})
            EXPECT_NE(renderer->readPixel(int(p.x), int(p.y)), background) << p.x << "," << p.y;
        // These points lie 8 pixels in from each outermost one, past the border: 28 is 20 + 8, and
        // 20 + w - 9 is 8 before the last column, 20 + w - 1.
        for (Vec2 p : {Vec2(28, 28), Vec2(20 + w - 9, 28), Vec2(28, 20 + h - 9), Vec2(20 + w - 9, 20 + h - 9)})
            EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(int(p.x), int(p.y)), "tile_01_01.png", 0))
                << p.x << "," << p.y;
        // The pixels diagonally just outside two opposite corners must stay background, so the
        // panel does not spill past its laid out size there.
        EXPECT_EQ(renderer->readPixel(19, 19), background);
        EXPECT_EQ(renderer->readPixel(20 + w, 20 + h), background);
        // At the minimum size the centre is scaled to nothing, so there is no centre pixel to
        // test.
        if (size.width > 100.f) {
            EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(20 + w / 2, 20 + h / 2), "tile_01_03.png", 0));
        }
    }
}

// --- panel background ----------------------------------------------------------------------------

TEST_F(BarsAndPanelsTest, GUIBackgroundStacksThreeRowsOverItsHeight) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        SRGUIBackground* panel = SRGUIBackground::create(Size(300, 200), flag);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getContentSize(), Size(300.f, 200.f));
        // The flag selects another set of frames for the top row, and with it another height. The
        // bottom row is 26 high either way.
        float topHeight = flag ? 44.f : 26.f;
        EXPECT_TRUE(shows(panel->GetTopRow()->GetLeft(), flag ? "info_bg_01.png" : "info_bg_13.png"));
        EXPECT_TRUE(shows(panel->GetTopRow()->GetRight(), flag ? "info_bg_03.png" : "info_bg_15.png"));
        EXPECT_EQ(panel->GetBottomRow()->getPosition(), Vec2::ZERO);
        EXPECT_EQ(panel->GetTopRow()->getPosition(), Vec2(0.f, 200.f - topHeight));
        EXPECT_EQ(panel->GetMiddleRow()->getPosition(), Vec2(0.f, 26.f));
        // The middle row fills what the other two leave, stretched from its own height of 20: (200
        // - 26 - 44) / 20 = 6.5 with the flag and (200 - 26 - 26) / 20 = 7.4 without it.
        EXPECT_FLOAT_EQ(panel->GetMiddleRow()->getScaleY(), (200.f - 26.f - topHeight) / 20.f);
        for (SRScaleBar* row : {panel->GetTopRow(), panel->GetMiddleRow(), panel->GetBottomRow()})
            EXPECT_FLOAT_EQ(row->getContentSize().width, 300.f);
    }
}

// --- decorated label -----------------------------------------------------------------------------

TEST_F(BarsAndPanelsTest, DecoratedLabelPlacesTheTextBetweenItsOrnaments) {
    SRDecoratedLabel* title =
        SRDecoratedLabel::create("test_ornament.png", "Market", engine::Color3B(99, 63, 39), kFontConfigBold24, 8.f);
    ASSERT_NE(title, nullptr);
    engine::Label* label = title->GetLabel();
    // The text's width depends on the font, so it is measured and the other positions are
    // expressed through it.
    const float textWidth = label->getContentSize().width;
    const float height = std::max(24.f, label->getContentSize().height);
    // Two ornaments 20 wide, the text, and the gap of 8 on either side of it, which makes the 16.
    EXPECT_FLOAT_EQ(title->getContentSize().width, 20.f + textWidth + 20.f + 16.f);
    EXPECT_FLOAT_EQ(title->getContentSize().height, height);
    EXPECT_EQ(title->GetLeftOrnament()->getPosition(), Vec2(10.f, height / 2.f));
    // The text starts after the left ornament and one gap, 20 + 8 = 28, and is placed by its
    // centre.
    EXPECT_FLOAT_EQ(label->getPositionX(), 28.f + textWidth / 2.f);
    EXPECT_FLOAT_EQ(title->GetRightOrnament()->getPositionX(), 28.f + textWidth + 8.f + 10.f);
    EXPECT_TRUE(title->GetRightOrnament()->isFlippedX());
    EXPECT_EQ(label->getColor(), engine::Color3B(99, 63, 39));
    EXPECT_EQ(label->getSystemFontName(), "bold");

    title->SetText("Market of the whole valley");
    EXPECT_GT(label->getContentSize().width, textWidth);
    // A new text does move the right ornament: past the wider label by the gap of 8 plus half an
    // ornament, 18 in all.
    EXPECT_FLOAT_EQ(title->GetRightOrnament()->getPositionX(), 28.f + label->getContentSize().width + 18.f);

    float rightX = title->GetRightOrnament()->getPositionX();
    // Changing the font resizes the label but does not lay the title out again, so the ornaments
    // keep the places measured for the former font.
    title->SetTextFontType(kFontConfigRegular40);
    EXPECT_EQ(label->getSystemFontSize(), 40.f);
    EXPECT_FLOAT_EQ(title->GetRightOrnament()->getPositionX(), rightX);  // no new layout
}

}  // namespace

// The dark cover with clear windows: its slabs, the window corners where windows overlap, the
// hit test as a table of points, and a picture.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/SoftwareRenderer.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "ui/LayerWithWindows.h"
#include "ui/WidgetTestSupport.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

class LayerWithWindowsTest : public widgettest::WidgetTest {
protected:
    // Collects the dark slabs by type, so the window frames among the children are left out. The
    // rectangles are in the layer's own coordinates and can be compared directly with the windows
    // passed to create.
    static std::vector<Rect> darkRects(LayerWithWindows* layer) {
        std::vector<Rect> rects;
        for (engine::Node* child : layer->getChildren())
            if (dynamic_cast<engine::LayerColor*>(child))
                rects.emplace_back(child->getPosition(), child->getContentSize());
        return rects;
    }
    // Window frames are recognised by their local z-order of 2. They come back in child order,
    // which the overlap test relies on to tell the first window's frame from the second's.
    static std::vector<engine::Node*> frames(LayerWithWindows* layer) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : layer->getChildren())
            if (child->getLocalZOrder() == 2) found.push_back(child);
        return found;
    }
    // A plain sum that does not look for overlaps: two slabs lying over each other would make it
    // too large, and a gap would make it too small.
    static float coveredArea(const std::vector<Rect>& rects) {
        float area = 0.f;
        for (const Rect& r : rects) area += r.size.width * r.size.height;
        return area;
    }
};

TEST_F(LayerWithWindowsTest, WithoutWindowsOneRectangleCoversAll) {
    // The empty list is spelled out with its type because create also accepts a single Rect, and
    // bare braces would fit both.
    LayerWithWindows* layer = LayerWithWindows::create(std::vector<Rect>{}, Size(1024, 768));
    ASSERT_NE(layer, nullptr);
    auto rects = darkRects(layer);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], Rect(0, 0, 1024, 768));
    EXPECT_EQ(layer->GetWindowCount(), 0);
}

TEST_F(LayerWithWindowsTest, SlabsCoverEverythingButTheWindows) {
    const Size area(1000, 600);
    struct Case {
        const char* name;
        std::vector<Rect> windows;
        size_t slabsRects;
    };
    // The expected counts follow from cutting the area at each window's left and right edge. The
    // stacked case has edges at 100, 200, 300 and 400: one full slab on the left, three slabs
    // split into a lower and an upper piece, and one full slab on the right, so 1 + 2 + 2 + 2 + 1
    // = 8.
    const Case cases[] = {
        // Left slab, window slab (below and above), right slab.
        {"one window", {Rect(100, 100, 200, 100)}, 4},
        // Sharing the edge x = 300: no slab of zero width between them.
        {"side by side", {Rect(100, 100, 200, 100), Rect(300, 300, 100, 100)}, 6},
        // The narrow window inside the tall one's vertical extent stays clear in its slab.
        {"stacked in one slab", {Rect(100, 100, 300, 400), Rect(200, 200, 100, 100)}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerWithWindows* layer = LayerWithWindows::create(c.windows, area);
        ASSERT_NE(layer, nullptr);
        auto rects = darkRects(layer);
        EXPECT_EQ(rects.size(), c.slabsRects);
        for (const Rect& r : rects) {
            // An empty slab would not change the area sum below, so it has to be ruled out here.
            EXPECT_GT(r.size.width, 0.f);
            EXPECT_GT(r.size.height, 0.f);
            for (const Rect& w : c.windows) {
                // No cover inside a window (touching edges are fine).
                bool overlaps = r.getMinX() < w.getMaxX() && w.getMinX() < r.getMaxX() && r.getMinY() < w.getMaxY() &&
                                w.getMinY() < r.getMaxY();
                EXPECT_FALSE(overlaps) << r.origin.x << "," << r.origin.y;
            }
        }
        float windowsArea = 0.f;
        for (const Rect& w : c.windows) windowsArea += w.size.width * w.size.height;
        // The small window lies wholly inside the large one. The sum 120000 + 10000 counts its
        // area twice, so 10000 is taken off again and the cover must come to 600000 - 120000 =
        // 480000.
        if (std::string(c.name) == "stacked in one slab") windowsArea -= 100.f * 100.f;  // counted once
        // Together with the overlap check above, the matching area shows that the slabs leave no
        // hole outside the windows.
        EXPECT_FLOAT_EQ(coveredArea(rects), area.width * area.height - windowsArea);
    }
}

TEST_F(LayerWithWindowsTest, CornerPiecesOverAnotherWindowAreRemoved) {
    LayerWithWindows* single = LayerWithWindows::create(Rect(100, 100, 200, 100), Size(1000, 600));
    auto singleFrames = frames(single);
    ASSERT_EQ(singleFrames.size(), 1u);
    engine::Node* frame = singleFrames[0];
    EXPECT_EQ(frame->getChildrenCount(), 4u);
    EXPECT_EQ(frame->getPosition(), Vec2(100, 100));
    EXPECT_EQ(frame->getOpacity(), 128);
    struct Piece {
        int tag;
        float rotation;
        Vec2 position;
    };
    // Tags run from the top-left corner through bottom-left and bottom-right to top-right of the
    // 200 x 100 window, each a further quarter turn. Every piece is anchored at its own top-left
    // corner, so turning it keeps that corner on the window's corner.
    for (const Piece& p : {Piece{0, 0.f, Vec2(0, 100)}, Piece{1, -90.f, Vec2(0, 0)}, Piece{2, -180.f, Vec2(200, 0)},
                           Piece{3, -270.f, Vec2(200, 100)}}) {
        engine::Node* piece = frame->getChildByTag(p.tag);
        ASSERT_NE(piece, nullptr);
        EXPECT_FLOAT_EQ(piece->getRotation(), p.rotation);
        EXPECT_EQ(piece->getPosition(), p.position);
        EXPECT_EQ(piece->getAnchorPoint(), Vec2::ANCHOR_TOP_LEFT);
    }

    // The second window covers the first one's top-right corner, and the first the second's bottom-left.
    LayerWithWindows* overlap =
        LayerWithWindows::create({Rect(100, 100, 200, 100), Rect(250, 150, 200, 150)}, Size(1000, 600));
    // The first window spans 100 to 300 by 100 to 200, the second 250 to 450 by 150 to 300. So
    // (300, 200) falls inside the second and (250, 150) inside the first.
    auto overlapFrames = frames(overlap);
    ASSERT_EQ(overlapFrames.size(), 2u);
    engine::Node* lower = overlapFrames[0];
    engine::Node* upper = overlapFrames[1];
    // A covered corner has no node at all, rather than a hidden one, so the lookup by tag gives
    // null. The other corners keep their usual tags.
    EXPECT_EQ(lower->getChildByTag(3), nullptr);
    EXPECT_NE(lower->getChildByTag(0), nullptr);
    EXPECT_NE(lower->getChildByTag(1), nullptr);
    EXPECT_NE(lower->getChildByTag(2), nullptr);
    EXPECT_EQ(upper->getChildByTag(1), nullptr);
    EXPECT_NE(upper->getChildByTag(3), nullptr);
}

TEST_F(LayerWithWindowsTest, HitTestIsTrueInsideWindowsOnly) {
    LayerWithWindows* layer =
        LayerWithWindows::create({Rect(100, 100, 200, 100), Rect(600, 400, 100, 100)}, Size(1024, 768));
    scene->addChild(layer);
    frame();
    struct Case {
        Vec2 point;
        bool hit;
    };
    // Window edges count as inside: (100, 100) and (300, 200) are opposite corners of the first
    // window and hit, while x = 99 and x = 301 miss by one. The point (650, 520) fits the second
    // window in x but lies 20 above its top edge.
    const Case cases[] = {
        {Vec2(150, 150), true}, {Vec2(100, 100), true},  {Vec2(300, 200), true},  {Vec2(650, 450), true},
        {Vec2(99, 150), false}, {Vec2(301, 150), false}, {Vec2(500, 300), false}, {Vec2(650, 520), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        // A touch made with new belongs to this loop and is released at the end of each round. It
        // takes view coordinates, so the point is converted before it is set.
        auto* touch = new engine::Touch();
        Vec2 view = testsupport::toFramePoint(c.point);
        touch->setTouchInfo(0, view.x, view.y);
        EXPECT_EQ(layer->HitTest(touch), c.hit) << c.point.x << "," << c.point.y;
        touch->release();
    }
}

TEST_F(LayerWithWindowsTest, PictureShowsTheWindowsClear) {
    LayerWithWindows* layer =
        LayerWithWindows::create({Rect(100, 100, 300, 200), Rect(350, 250, 200, 150)}, Size(800, 500));
    // On a white background a clear window reads back as pure white, while the cover leaves about
    // half of it, near 127. The tolerance of 2 allows for rounding in the blend.
    const engine::Color4B white(255, 255, 255, 255);
    auto renderer = testsupport::screenshotNode(layer, 800, 500, "ui_layer_with_windows", white);
    EXPECT_EQ(renderer->readPixel(200, 200), white);
    EXPECT_EQ(renderer->readPixel(450, 350), white);
    engine::Color4B dark = renderer->readPixel(50, 50);
    EXPECT_NEAR(dark.r, 127, 2);
    // Equal colours in different slabs also show that no place is covered twice, since a second
    // layer would be darker.
    EXPECT_EQ(renderer->readPixel(700, 450), dark);
    EXPECT_EQ(renderer->readPixel(200, 350), dark);  // above the first window, left of the second
}

}  // namespace

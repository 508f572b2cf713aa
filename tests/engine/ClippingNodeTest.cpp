// Clipping nodes: rectangle stencils from layers and draw nodes, inversion, alpha threshold, nesting.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"

using engine::ClippingNode;
using engine::Color4B;
using engine::Color4F;
using engine::DrawNode;
using engine::LayerColor;
using engine::Node;
using engine::SoftwareRenderer;
using engine::Sprite;
using engine::Vec2;
using rendertest::kBlack;
using rendertest::kGreen;
using rendertest::kRed;

namespace {

class ClippingNodeTest : public ::testing::Test {
protected:
    // Both sizes are 100 x 80, like most of the renderers below, and the expected pixels count one
    // scene unit as one pixel.
    testsupport::EngineHarness mHarness{{100.f, 80.f}, {100.f, 80.f}};
};

enum class StencilKind { LAYER, DRAW_NODE, TRANSLUCENT_LAYER };

// Builds a stencil covering x to x + w and y to y + h in the clipping node's space. The draw node
// carries the offset in its vertices and stays at the origin; the layers have only a size and are
// moved into place. Tests can therefore swap kinds and expect the same window.
Node* rectangleStencil(StencilKind kind, float x, float y, float w, float h) {
    if (kind == StencilKind::DRAW_NODE) {
        auto* draw = DrawNode::create();
        draw->drawSolidRect(Vec2(x, y), Vec2(x + w, y + h), Color4F(0.f, 0.f, 0.f, 1.f));
        return draw;
    }
    // The game's windows: a black layer, or a red one at alpha 150 of 255.
    auto* layer =
        LayerColor::create(kind == StencilKind::LAYER ? Color4B(0, 0, 0, 255) : Color4B(255, 0, 0, 150), w, h);
    layer->setPosition(x, y);
    return layer;
}

// One row of the parameterized test. The name also becomes part of the gtest test name, so it has
// to be unique and limited to letters, digits and underscores.
struct ClipCase {
    const char* name;
    StencilKind kind;
    bool inverted;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ClipCase.
// Without it, failures would print the parameter as raw bytes.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class ClippingWindowTest : public ClippingNodeTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippingWindowTest, ChildrenShowOnlyInsideTheWindowOrOnlyOutsideWhenInverted) {
    const ClipCase& c = GetParam();
    auto* clip = ClippingNode::create(rectangleStencil(c.kind, 10.f, 5.f, 30.f, 20.f));
    clip->setInverted(c.inverted);
    clip->setPosition(20.f, 15.f);  // the window moves with the clipping node
    auto* content = LayerColor::create(kGreen, 100.f, 80.f);
    // Cancels the clipping node's own offset, so the content covers the whole 100 x 80 frame. Any
    // pixel that is not green is then the work of the clip and not of the content's edge.
    content->setPosition(-20.f, -15.f);
    clip->addChild(content);
    SoftwareRenderer renderer(100, 80);
    rendertest::drawFrame(renderer, clip);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The stencil's rectangle plus the node's position: x from 20 + 10 = 30 to 30 + 30 =
            // 60, y from 15 + 5 = 20 to 20 + 20 = 40, with the upper ends excluded.
            const bool inside = x >= 30 && x < 60 && y >= 20 && y < 40;
            // Comparing the two flags acts as an exclusive or: green is expected inside a plain
            // window or outside an inverted one. ASSERT stops at the first wrong pixel instead of
            // reporting up to 8000 of them.
            ASSERT_EQ(renderer.readPixel(x, y), inside != c.inverted ? kGreen : kBlack)
                << c.name << " " << x << "," << y;
        }
    }
}

// The translucent layer expects the same full window as the opaque one: at the default threshold
// its alpha of 150 neither narrows the window nor blends into the content.
INSTANTIATE_TEST_SUITE_P(Stencils, ClippingWindowTest,
                         ::testing::Values(ClipCase{"layer", StencilKind::LAYER, false},
                                           ClipCase{"layer_inverted", StencilKind::LAYER, true},
                                           ClipCase{"draw_node", StencilKind::DRAW_NODE, false},
                                           ClipCase{"draw_node_inverted", StencilKind::DRAW_NODE, true},
                                           ClipCase{"translucent_layer", StencilKind::TRANSLUCENT_LAYER, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClippingNodeTest, AlphaThresholdKeepsOnlyTheStencilsMoreOpaquePixels) {
    // A stencil sprite opaque on its left half and faint (alpha 40) on its right.
    Sprite* stencil = Sprite::createWithTexture(rendertest::makeTexture(
        20, 10, [](int x, int) { return x < 10 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 40); }));
    // Puts the sprite's corner at the origin, so it covers x 0 to 20 and y 0 to 10, and texture
    // columns match frame columns. A centred anchor would push most of it out of the frame.
    stencil->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    auto* clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(kRed, 100.f, 80.f));
    SoftwareRenderer renderer(100, 80);

    rendertest::drawFrame(renderer, clip);  // threshold 1: every covered pixel counts
    EXPECT_EQ(renderer.readPixel(5, 5), kRed);
    EXPECT_EQ(renderer.readPixel(15, 5), kRed);
    // Past the stencil's right edge at 20, where nothing is covered.
    EXPECT_EQ(renderer.readPixel(25, 5), kBlack);

    // The faint half has alpha 40 / 255, about 0.16, which is below 0.5, so only the opaque left
    // half still lets content through.
    clip->setAlphaThreshold(0.5f);
    rendertest::drawFrame(renderer, clip);
    EXPECT_EQ(renderer.readPixel(5, 5), kRed);
    EXPECT_EQ(renderer.readPixel(15, 5), kBlack);

    // Now 0.16 is above the threshold and the right half shows again. The window is the full 20 x
    // 10 sprite, hence the 200 pixels counted below.
    clip->setAlphaThreshold(0.1f);
    rendertest::drawFrame(renderer, clip);
    EXPECT_EQ(renderer.readPixel(15, 5), kRed);
    EXPECT_EQ(rendertest::countPixels(renderer, [](int, int, const Color4B& p) { return p == kRed; }), 200);
}

// The outer window spans 0 to 50 on both axes and the inner one 30 to 80, so they share 30 to 50:
// 20 x 20 = 400 green pixels.
TEST_F(ClippingNodeTest, NestedClippingShowsTheIntersectionAndTheStencilIsNeverDrawn) {
    auto* outer = ClippingNode::create(rectangleStencil(StencilKind::LAYER, 0.f, 0.f, 50.f, 50.f));
    auto* inner = ClippingNode::create(rectangleStencil(StencilKind::LAYER, 30.f, 30.f, 50.f, 50.f));
    inner->addChild(LayerColor::create(kGreen, 100.f, 80.f));
    outer->addChild(inner);
    auto* sibling = LayerColor::create(kRed, 10.f, 10.f);  // after the clipping node: unclipped
    sibling->setPosition(80.f, 0.f);
    auto* root = Node::create();
    root->addChild(outer);
    root->addChild(sibling);
    SoftwareRenderer renderer(100, 80);
    // The clear colour is deliberately not black. The stencils are black layers, so if one were
    // drawn as a normal node the count of black pixels at the end would rise above 0.
    rendertest::drawFrame(renderer, root, Color4B(9, 9, 9, 255));
    EXPECT_EQ(renderer.readPixel(40, 40), kGreen);
    EXPECT_EQ(renderer.readPixel(20, 40), Color4B(9, 9, 9, 255));  // in the outer window only
    EXPECT_EQ(renderer.readPixel(60, 40), Color4B(9, 9, 9, 255));  // in the inner window only
    EXPECT_EQ(renderer.readPixel(85, 5), kRed);
    EXPECT_EQ(rendertest::countPixels(renderer, [](int, int, const Color4B& p) { return p == kGreen; }), 400);
    EXPECT_EQ(rendertest::countPixels(renderer, [](int, int, const Color4B& p) { return p == kBlack; }), 0);
}

// A window inside a parent mask with a hole: only pixels both masks let through show, whether
// the parent's hole comes from inversion or from the shape of its stencil's picture.
TEST_F(ClippingNodeTest, NestedWindowInsideAParentWithAHoleShowsOnlyWhereBothLetThrough) {
    auto countGreen = [](const SoftwareRenderer& r) {
        return rendertest::countPixels(r, [](int, int, const Color4B& p) { return p == kGreen; });
    };
    SoftwareRenderer renderer(100, 80);
    {
        // Inverted, this stencil turns the square from 20 to 40 into a hole. The mask is then no
        // longer a rectangle, so intersecting two boxes could not give the right result for the
        // inner window.
        auto* outer = ClippingNode::create(rectangleStencil(StencilKind::LAYER, 20.f, 20.f, 20.f, 20.f));
        outer->setInverted(true);  // everything but 20..40
        auto* inner = ClippingNode::create(rectangleStencil(StencilKind::DRAW_NODE, 10.f, 10.f, 40.f, 40.f));
        inner->addChild(LayerColor::create(kGreen, 100.f, 80.f));
        outer->addChild(inner);
        rendertest::drawFrame(renderer, outer);
        // The inner window spans 10 to 50 and contains the whole hole, so 1600 - 400 = 1200 pixels
        // stay green.
        EXPECT_EQ(countGreen(renderer), 40 * 40 - 20 * 20);
        EXPECT_EQ(renderer.readPixel(30, 30), kBlack);  // the parent's hole
        EXPECT_EQ(renderer.readPixel(15, 15), kGreen);
        EXPECT_EQ(renderer.readPixel(45, 45), kGreen);
        EXPECT_EQ(renderer.readPixel(55, 55), kBlack);  // outside the inner window
    }
    {
        // A ring: opaque but for a clear 20 x 20 middle, taken at half alpha.
        Sprite* ring = Sprite::createWithTexture(rendertest::makeTexture(40, 40, [](int x, int y) {
            // Leaves a border 10 pixels wide around the clear square from 10 to 30.
            const bool middle = x >= 10 && x < 30 && y >= 10 && y < 30;
            return middle ? Color4B(255, 255, 255, 0) : Color4B(255, 255, 255, 255);
        }));
        ring->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        auto* outer = ClippingNode::create(ring);
        // At the default threshold each covered pixel counts, as the alpha threshold test shows,
        // so the clear middle is only cut out once the threshold is raised.
        outer->setAlphaThreshold(0.5f);
        // Spans x 20 to 60, so it overlaps just the right half of the ring and cuts through its
        // hole.
        auto* inner = ClippingNode::create(rectangleStencil(StencilKind::LAYER, 20.f, 0.f, 40.f, 40.f));
        inner->addChild(LayerColor::create(kGreen, 100.f, 80.f));
        outer->addChild(inner);
        rendertest::drawFrame(renderer, outer);
        // The overlap is x 20 to 40 by y 0 to 40, 800 pixels. The part of the hole inside it is x
        // 20 to 30 by y 10 to 30, 200 pixels, which leaves 600.
        EXPECT_EQ(countGreen(renderer), 20 * 40 - 10 * 20);
        EXPECT_EQ(renderer.readPixel(25, 20), kBlack);  // the ring's clear middle
        EXPECT_EQ(renderer.readPixel(35, 20), kGreen);
        EXPECT_EQ(renderer.readPixel(15, 20), kBlack);  // the ring, left of the inner window
        EXPECT_EQ(renderer.readPixel(45, 20), kBlack);  // the inner window, right of the ring
    }
}

// Masks cover their clip's box: many small windows, nested and inverted ones among them, each show
// exactly their own area, and the renderer counts only the pixels it painted.
TEST_F(ClippingNodeTest, ManySmallWindowsEachShowTheirOwnAreaAndCountTheirPixels) {
    auto* root = Node::create();
    for (int i = 0; i < 12; ++i) {
        // Two rows of six 10 x 10 windows. Columns start at 2, 18, 34 and so on up to 82, rows at
        // 5 and 45, so the windows never touch and each can be counted on its own.
        const float x = static_cast<float>(i % 6) * 16.f + 2.f, y = static_cast<float>(i / 6) * 40.f + 5.f;
        auto* clip = ClippingNode::create(rectangleStencil(StencilKind::DRAW_NODE, x, y, 10.f, 10.f));
        clip->addChild(LayerColor::create(kGreen, 100.f, 80.f));
        if (i == 3) {
            // A window inside this one: the intersection, 4 x 10.
            auto* inner = ClippingNode::create(rectangleStencil(StencilKind::LAYER, x + 6.f, y - 5.f, 20.f, 20.f));
            // For i = 3 the outer window is x 50 to 60, y 5 to 15, and the inner one x 56 to 76, y
            // 0 to 20. They share x 56 to 60 over the full height, 40 pixels. If the outer clip
            // were lost, red would spill into the gap beyond x 60.
            inner->addChild(LayerColor::create(kRed, 100.f, 80.f));
            clip->addChild(inner);
        }
        root->addChild(clip);
    }
    SoftwareRenderer renderer(100, 80);
    // Starts the count at zero, so the total checked below belongs to this one frame.
    renderer.resetPixelsWritten();
    rendertest::drawFrame(renderer, root);
    EXPECT_EQ(rendertest::countPixels(renderer, [](int, int, const Color4B& p) { return p == kRed; }), 40);
    // Visible green is the twelve windows less the 40 pixels that red covers, 1160. The write
    // counter further down expects 1240, because those 40 pixels are painted twice.
    EXPECT_EQ(rendertest::countPixels(renderer, [](int, int, const Color4B& p) { return p == kGreen; }), 12 * 100 - 40);
    // These four probes fix the first window's edges: x 2 to 11 and y 5 to 14 are in, x 1 and x 12
    // are out. An edge rounded the wrong way by one pixel would show here.
    EXPECT_EQ(renderer.readPixel(1, 5), kBlack);
    EXPECT_EQ(renderer.readPixel(2, 5), kGreen);
    EXPECT_EQ(renderer.readPixel(11, 14), kGreen);
    EXPECT_EQ(renderer.readPixel(12, 14), kBlack);
    EXPECT_EQ(renderer.getPixelsWritten(), 12u * 100u + 40u);  // the red window paints over green

    // Inverted next to plain: everything but the window.
    auto* inverted = ClippingNode::create(rectangleStencil(StencilKind::LAYER, 10.f, 10.f, 20.f, 20.f));
    inverted->setInverted(true);
    inverted->addChild(LayerColor::create(kRed, 100.f, 80.f));
    // Needed again because the first frame's 1240 writes would otherwise be added to this one. The
    // inverted clip paints the frame's 8000 pixels less the 400 in the window.
    renderer.resetPixelsWritten();
    rendertest::drawFrame(renderer, inverted);
    EXPECT_EQ(renderer.getPixelsWritten(), 100u * 80u - 400u);
    EXPECT_EQ(renderer.readPixel(20, 20), kBlack);
    EXPECT_EQ(renderer.readPixel(5, 5), kRed);
}

// A missing stencil acts as an empty mask: it lets nothing through, and inverting it lets
// everything through.
TEST_F(ClippingNodeTest, WithoutAStencilNothingShowsUnlessInverted) {
    auto* clip = ClippingNode::create();
    clip->addChild(LayerColor::create(kRed, 10.f, 10.f));
    SoftwareRenderer renderer(20, 20);
    rendertest::drawFrame(renderer, clip);
    EXPECT_EQ(renderer.readPixel(5, 5), kBlack);
    clip->setInverted(true);
    rendertest::drawFrame(renderer, clip);
    EXPECT_EQ(renderer.readPixel(5, 5), kRed);
}

TEST_F(ClippingNodeTest, ClipsInsideARenderTextureAndGlobalZKeepsTheClip) {
    auto* clip = ClippingNode::create(rectangleStencil(StencilKind::DRAW_NODE, 0.f, 0.f, 5.f, 5.f));
    auto* content = LayerColor::create(kGreen, 10.f, 10.f);
    // Without this the red cover, added later, would hide the green completely. The raised order
    // puts green on top at (2, 2), while red at (7, 7) shows that the deferred draw still carries
    // its 5 x 5 clip.
    content->setGlobalZOrder(3.f);  // drawn after the rest, still inside the window
    clip->addChild(content);
    auto* cover = LayerColor::create(kRed, 10.f, 10.f);
    auto* root = Node::create();
    root->addChild(clip);
    root->addChild(cover);
    engine::RenderTexture* texture = engine::RenderTexture::create(10, 10);
    texture->beginWithClear(0, 0, 0, 1);
    // The visit has to fall between beginWithClear and end, since that is the span in which
    // drawing goes to the texture. The pixels are read after end.
    root->visit();
    texture->end();
    EXPECT_EQ(texture->readPixel(2, 2), kGreen);
    EXPECT_EQ(texture->readPixel(7, 7), kRed);
}

TEST_F(ClippingNodeTest, TheStencilRunsWithTheClippingNode) {
    // Held by a RefPtr because the test still asks this stencil whether it is running after
    // setStencil has replaced it.
    engine::RefPtr<LayerColor> stencil = LayerColor::create(Color4B(0, 0, 0, 255), 10.f, 10.f);
    auto* clip = ClippingNode::create(stencil.get());
    auto* scene = engine::Scene::create();
    scene->addChild(clip);
    // Running the scene starts the clipping node, which passes the start on to its stencil even
    // though the test never adds the stencil as a child.
    mHarness.runScene(scene);
    EXPECT_TRUE(stencil->isRunning());
    auto* replacement = LayerColor::create(Color4B(0, 0, 0, 255), 10.f, 10.f);
    // Swapping the stencil on a running node must stop the old one and start the new one at once,
    // without waiting for the scene to be entered again.
    clip->setStencil(replacement);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(replacement->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(replacement->isRunning());
}

}  // namespace

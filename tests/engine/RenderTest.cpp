// Pixel tests of the software renderer and the nodes that draw through it.

#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/base/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ScrollView.h"
#include "harness/EngineHarness.h"

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::Director;
using engine::DrawNode;
using engine::LayerColor;
using engine::Node;
using engine::QuadCommand;
using engine::SoftwareRenderer;
using engine::Sprite;
using engine::Vec2;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::kWhite;
using rendertest::near;

namespace {

class RenderTest : public ::testing::Test {
protected:
    testsupport::EngineHarness mHarness{{200.f, 160.f}, {200.f, 160.f}};
};

// --- sprites land where their transform says ---------------------------------------------------

struct SpriteCase {
    const char* name;
    float rotation;
    float scaleX, scaleY;
    bool flipX;
    Color3B tint;
};

void PrintTo(const SpriteCase& c, std::ostream* out) { *out << c.name; }

class SpriteTransformTest : public RenderTest, public ::testing::WithParamInterface<SpriteCase> {};

Color4B tinted(const Color4B& texel, const Color3B& tint) {
    auto mul = [](int t, int c) { return static_cast<uint8_t>((t * c + 255) >> 8); };
    return {mul(texel.r, tint.r), mul(texel.g, tint.g), mul(texel.b, tint.b), texel.a};
}

TEST_P(SpriteTransformTest, EveryPixelShowsTheTexelItsTransformMapsThere) {
    const SpriteCase& c = GetParam();
    constexpr int kW = 16, kH = 8;
    Sprite* sprite = Sprite::createWithTexture(rendertest::quadrantTexture(kW, kH));
    sprite->setPosition(97.3f, 81.6f);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scaleX, c.scaleY);
    sprite->setFlippedX(c.flipX);
    sprite->setColor(c.tint);
    SoftwareRenderer renderer(200, 160);
    rendertest::drawFrame(renderer, sprite);

    const AffineTransform toLocal = sprite->nodeToParentTransform().inverse();
    int inside = 0, checked = 0;
    for (int y = 0; y < renderer.getHeight(); ++y) {
        for (int x = 0; x < renderer.getWidth(); ++x) {
            const Vec2 p = toLocal.apply(Vec2(x + 0.5f, y + 0.5f));
            const float margin = 0.05f;
            const bool out = p.x < -margin || p.y < -margin || p.x > kW + margin || p.y > kH + margin;
            const bool in = p.x > margin && p.y > margin && p.x < kW - margin && p.y < kH - margin;
            // Texels change colour only at the quadrant lines; pixels right on them could go either way.
            const bool onLine = std::fabs(p.x - kW / 2.f) < margin || std::fabs(p.y - kH / 2.f) < margin;
            const Color4B actual = renderer.readPixel(x, y);
            if (out) {
                ASSERT_EQ(actual, kBlack) << c.name << " pixel " << x << "," << y << " outside the sprite";
                ++checked;
            } else if (in && !onLine) {
                const float u = c.flipX ? kW - p.x : p.x;
                const bool right = u >= kW / 2.f, top = p.y >= kH / 2.f;
                const Color4B texel = top ? (right ? kGreen : kRed) : (right ? kWhite : kBlue);
                ASSERT_TRUE(near(actual, tinted(texel, c.tint), 1)) << c.name << " pixel " << x << "," << y;
                ++inside;
                ++checked;
            }
        }
    }
    const float area = kW * kH * std::fabs(c.scaleX * c.scaleY);
    EXPECT_GT(inside, area * 0.8f) << c.name;
    EXPECT_GT(checked, 200 * 160 * 0.9f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteTransformTest,
                         ::testing::Values(SpriteCase{"upright", 0.f, 1.f, 1.f, false, {255, 255, 255}},
                                           SpriteCase{"turned30_scaled", 30.f, 2.f, 1.5f, false, {255, 128, 64}},
                                           SpriteCase{"quarter_turn", 90.f, 3.f, 3.f, false, {255, 255, 255}},
                                           SpriteCase{"back_turn", -135.f, 1.5f, 2.5f, false, {64, 200, 255}},
                                           SpriteCase{"mirrored_by_scale", 45.f, -2.f, 2.f, false, {255, 255, 255}},
                                           SpriteCase{"flipped", 17.f, 3.f, 2.f, true, {200, 100, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ChildDrawsUnderItsParentsTransformAndOpacityTints) {
    auto* parent = Node::create();
    parent->setPosition(50.f, 40.f);
    parent->setRotation(90.f);  // clockwise: the child's +x runs down the screen
    auto* layer = LayerColor::create(Color4B(0, 255, 0, 255), 30.f, 10.f);
    parent->addChild(layer);
    SoftwareRenderer renderer(200, 160);
    rendertest::drawFrame(renderer, parent);
    // The 30 x 10 box turned clockwise about (50, 40): x in [50, 60], y in [10, 40].
    EXPECT_EQ(renderer.readPixel(55, 20), kGreen);
    EXPECT_EQ(renderer.readPixel(51, 39), kGreen);
    EXPECT_EQ(renderer.readPixel(45, 20), kBlack);
    EXPECT_EQ(renderer.readPixel(55, 45), kBlack);
    EXPECT_EQ(renderer.readPixel(61, 20), kBlack);
    EXPECT_EQ(rendertest::countPixels(renderer, [](int, int, const Color4B& c) { return c == kGreen; }), 300);
}

// --- blending -------------------------------------------------------------------------------------

// Every kind of texel (clear, opaque, in between) over a background of every colour, on spans of
// every length: each pixel is the blend of its own texel, to the last bit.
TEST_F(RenderTest, TexturedShapesBlendEachPixelsOwnTexelExactly) {
    struct Case {
        const char* name;
        float angle, scale;
        BlendFunc blend;
        Color4B color;  // premultiplied when the blend is
    } cases[] = {
        {"upright", 0.f, 1.f, BlendFunc::ALPHA_PREMULTIPLIED, {255, 255, 255, 255}},
        {"upright tinted", 0.f, 1.f, BlendFunc::ALPHA_PREMULTIPLIED, {200, 120, 255, 255}},
        {"turned tinted", 23.f, 1.f, BlendFunc::ALPHA_PREMULTIPLIED, {180, 255, 90, 255}},
        {"turned scaled", -61.f, 2.7f, BlendFunc::ALPHA_PREMULTIPLIED, {255, 255, 255, 255}},
        {"turned faded", 140.f, 1.6f, BlendFunc::ALPHA_PREMULTIPLIED, {90, 60, 30, 120}},
        {"straight turned", 37.f, 1.3f, BlendFunc::ALPHA_NON_PREMULTIPLIED, {255, 200, 255, 255}},
    };
    constexpr int kSide = 23, kFrame = 96;
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFu;
    };
    // Raw texels (the renderer reads them as stored): runs of clear and opaque between partial ones.
    std::vector<uint8_t> texels(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        const unsigned kind = (i / 3) % 4;
        const uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(next());
        for (int c = 0; c < 3; ++c) texels[i * 4 + c] = static_cast<uint8_t>(a ? next() % (a + 1) : 0);
        texels[i * 4 + 3] = a;
    }
    engine::Texture2D texture;
    texture.initWithData(texels.data(), kSide, kSide, true);
    const std::vector<uint8_t>& stored = texture.getPixelData();

    auto channel = [](uint32_t p, int c) { return (p >> (8 * c)) & 0xFFu; };
    auto pack = [](const uint32_t* ch) { return ch[0] | ch[1] << 8 | ch[2] << 16 | ch[3] << 24; };
    auto div255 = [](uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
    for (const Case& c : cases) {
        SoftwareRenderer renderer(kFrame, kFrame);
        std::vector<uint8_t>& frame = renderer.getPixels();
        for (auto& byte : frame) byte = static_cast<uint8_t>(next());
        const std::vector<uint8_t> background = frame;

        QuadCommand quad;
        quad.texture = &texture;
        quad.blend = c.blend;
        const float ca = std::cos(c.angle * 0.017453293f) * c.scale, sa = std::sin(c.angle * 0.017453293f) * c.scale;
        const Vec2 centre(48.5f, 47.5f);
        const Vec2 local[4] = {{0, 0}, {0, kSide}, {kSide, kSide}, {kSide, 0}};
        const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = local[i] - Vec2(kSide / 2.f, kSide / 2.f);
            quad.corners[i].position = centre + Vec2(p.x * ca - p.y * sa, p.x * sa + p.y * ca);
            quad.corners[i].color = c.color;
            quad.corners[i].u = uv[i][0];
            quad.corners[i].v = uv[i][1];
        }
        renderer.drawQuad(quad);
        renderer.render();

        const float det = ca * ca + sa * sa;
        int checked = 0;
        for (int y = 0; y < kFrame; ++y) {
            for (int x = 0; x < kFrame; ++x) {
                // The pixel centre in texels, and whether it lies clear of every texel edge.
                const Vec2 d = Vec2(x + 0.5f, y + 0.5f) - centre;
                const float lx = (d.x * ca + d.y * sa) / det + kSide / 2.f,
                            ly = (-d.x * sa + d.y * ca) / det + kSide / 2.f;
                const float col = lx, row = kSide - ly;
                const float margin = 0.02f;
                if (col < margin || row < margin || col > kSide - margin || row > kSide - margin) continue;
                if (col - std::floor(col) < margin || col - std::floor(col) > 1 - margin) continue;
                if (row - std::floor(row) < margin || row - std::floor(row) > 1 - margin) continue;
                const size_t at = (static_cast<size_t>(row) * kSide + static_cast<size_t>(col)) * 4;
                uint32_t t = stored[at] | stored[at + 1] << 8 | stored[at + 2] << 16 | uint32_t{stored[at + 3]} << 24;
                const size_t px = (static_cast<size_t>(y) * kFrame + x) * 4;
                const uint32_t dst = background[px] | background[px + 1] << 8 | background[px + 2] << 16 |
                                     uint32_t{background[px + 3]} << 24;
                const uint8_t tint[4] = {c.color.r, c.color.g, c.color.b, c.color.a};
                uint32_t s[4], out[4];
                for (int k = 0; k < 4; ++k) s[k] = (channel(t, k) * tint[k] + 255) >> 8;
                const uint32_t alpha = s[3];
                for (int k = 0; k < 4; ++k) {
                    const uint32_t below = div255(channel(dst, k) * (255 - alpha));
                    const uint32_t above = c.blend == BlendFunc::ALPHA_PREMULTIPLIED ? s[k] : div255(s[k] * alpha);
                    out[k] = std::min<uint32_t>(255, above + below);
                }
                t = pack(out);
                const Color4B expected(channel(t, 0), channel(t, 1), channel(t, 2), channel(t, 3));
                ASSERT_EQ(renderer.readPixel(x, y), expected) << c.name << " pixel " << x << "," << y;
                ++checked;
            }
        }
        EXPECT_GT(checked, kSide * kSide * c.scale * c.scale * 0.8f) << c.name;
    }
}

TEST_F(RenderTest, BlendFunctionsCombineWithWhatIsBelow) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B vertex;  // premultiplied when the blend is
        Color4B expected;
    } cases[] = {
        {"premultiplied half white", BlendFunc::ALPHA_PREMULTIPLIED, {128, 128, 128, 128}, {192, 128, 128, 255}},
        {"straight half white", BlendFunc::ALPHA_NON_PREMULTIPLIED, {255, 255, 255, 128}, {192, 128, 128, 191}},
        {"additive half green", BlendFunc::ADDITIVE, {0, 255, 0, 128}, {128, 128, 0, 255}},
        {"copy", BlendFunc::DISABLE, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"multiply", {engine::blend::DST_COLOR, engine::blend::ZERO}, {128, 255, 255, 255}, {64, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SoftwareRenderer renderer(4, 4);
        renderer.clear(Color4B(128, 0, 0, 255));
        QuadCommand quad;
        const Vec2 corners[4] = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
        for (int i = 0; i < 4; ++i) {
            quad.corners[i].position = corners[i];
            quad.corners[i].color = c.vertex;
        }
        quad.blend = c.blend;
        renderer.drawQuad(quad);
        renderer.render();
        EXPECT_TRUE(near(renderer.readPixel(1, 2), c.expected, 1)) << c.name;
    }
}

// --- order ------------------------------------------------------------------------------------------

TEST_F(RenderTest, GlobalZReordersAcrossTheTreeAndEqualZKeepsVisitOrder) {
    auto* root = Node::create();
    auto* red = LayerColor::create(kRed, 20.f, 20.f);
    auto* green = LayerColor::create(kGreen, 20.f, 20.f);
    green->setPosition(10.f, 10.f);
    auto* holder = Node::create();
    auto* blue = LayerColor::create(kBlue, 20.f, 20.f);
    blue->setPosition(5.f, 5.f);
    holder->addChild(blue);
    root->addChild(red);
    root->addChild(green);
    root->addChild(holder, -5);  // drawn first by local z
    SoftwareRenderer renderer(40, 40);

    rendertest::drawFrame(renderer, root);
    EXPECT_EQ(renderer.readPixel(12, 12), kGreen);  // all three overlap here: the last drawn wins
    EXPECT_EQ(renderer.readPixel(7, 7), kRed);
    red->setGlobalZOrder(2.f);
    blue->setGlobalZOrder(1.f);
    rendertest::drawFrame(renderer, root);
    EXPECT_EQ(renderer.readPixel(12, 12), kRed);
    EXPECT_EQ(renderer.readPixel(22, 22), kBlue);  // blue above green, below red
    EXPECT_EQ(renderer.readPixel(27, 27), kGreen);
}

TEST_F(RenderTest, NegativeLocalZDrawsBehindTheParent) {
    auto* parent = LayerColor::create(kRed, 10.f, 10.f);
    auto* behind = LayerColor::create(kGreen, 20.f, 20.f);
    auto* front = LayerColor::create(kBlue, 4.f, 4.f);
    parent->addChild(behind, -1);
    parent->addChild(front, 1);
    SoftwareRenderer renderer(20, 20);
    rendertest::drawFrame(renderer, parent);
    EXPECT_EQ(renderer.readPixel(15, 15), kGreen);
    EXPECT_EQ(renderer.readPixel(8, 8), kRed);
    EXPECT_EQ(renderer.readPixel(2, 2), kBlue);
}

// --- shapes ---------------------------------------------------------------------------------------

TEST_F(RenderTest, ShapesSharingEdgesNeitherOverlapNorLeaveGaps) {
    // Translucent triangles meeting along diagonals: a pixel drawn twice would be darker, a gap black.
    SoftwareRenderer renderer(64, 64);
    renderer.clear(kBlack);
    const Color4B half(100, 100, 100, 100);
    std::vector<engine::Vertex> fan;
    const Vec2 centre(31.37f, 30.81f);
    for (int i = 0; i < 16; ++i) {
        const float a0 = 6.2831853f * i / 16.f, a1 = 6.2831853f * (i + 1) / 16.f;
        for (Vec2 p : {centre, centre + Vec2(std::cos(a0), std::sin(a0)) * 29.f,
                       centre + Vec2(std::cos(a1), std::sin(a1)) * 29.f}) {
            engine::Vertex v;
            v.position = p;
            v.color = half;
            fan.push_back(v);
        }
    }
    engine::TrianglesCommand command;
    command.vertices = fan.data();
    command.vertexCount = fan.size();
    renderer.drawTriangles(command);
    renderer.render();
    int covered = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color4B c = renderer.readPixel(x, y);
            const float d = Vec2(x + 0.5f, y + 0.5f).distance(centre);
            if (d < 27.f) {
                ASSERT_EQ(c, Color4B(100, 100, 100, 255)) << x << "," << y;
                ++covered;
            }
            if (d > 29.5f) {
                ASSERT_EQ(c, kBlack) << x << "," << y;
            }
        }
    }
    EXPECT_GT(covered, 2200);
}

TEST_F(RenderTest, FreeQuadCornersInTheNodesSpaceFollowTheCommandTransform) {
    // A custom node's quad: corners in its own space, its model-view transform on the command.
    SoftwareRenderer renderer(40, 40);
    renderer.clear(kBlack);
    QuadCommand quad;
    quad.texture = rendertest::quadrantTexture(2, 2);
    const Vec2 corners[4] = {{0, 0}, {0, 10}, {10, 12}, {10, 0}};  // not a parallelogram
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = corners[i];
        quad.corners[i].u = uv[i][0];
        quad.corners[i].v = uv[i][1];
    }
    quad.transform = AffineTransform::translation(20.f, 5.f);
    renderer.drawQuad(quad);
    renderer.render();
    EXPECT_EQ(renderer.readPixel(21, 6), kBlue);    // bottom-left quadrant of the picture
    EXPECT_EQ(renderer.readPixel(28, 6), kWhite);   // bottom-right
    EXPECT_EQ(renderer.readPixel(21, 13), kRed);    // top-left
    EXPECT_EQ(renderer.readPixel(28, 15), kGreen);  // top-right, under the raised corner
    EXPECT_EQ(renderer.readPixel(21, 15), kBlack);  // above the left edge
    EXPECT_EQ(renderer.readPixel(19, 6), kBlack);
}

TEST_F(RenderTest, DrawNodeShapesCoverTheirGeometry) {
    auto* draw = DrawNode::create();
    draw->drawDot(Vec2(20.f, 20.f), 8.f, Color4F(1.f, 0.f, 0.f, 1.f));
    draw->drawSegment(Vec2(40.f, 10.f), Vec2(70.f, 10.f), 3.f, Color4F(0.f, 1.f, 0.f, 1.f));
    const Vec2 ell[6] = {{40, 30}, {70, 30}, {70, 40}, {50, 40}, {50, 60}, {40, 60}};  // concave
    draw->drawPolygon(ell, 6, Color4F(0.f, 0.f, 1.f, 1.f), 0.f, Color4F());
    draw->drawSolidRect(Vec2(5.f, 50.f), Vec2(25.f, 70.f), Color4F(1.f, 1.f, 1.f, 0.5f));
    draw->setPosition(2.f, 3.f);
    SoftwareRenderer renderer(80, 80);
    rendertest::drawFrame(renderer, draw);
    auto at = [&](float x, float y) {
        return renderer.readPixel(static_cast<int>(x + 2.f), static_cast<int>(y + 3.f));
    };
    EXPECT_EQ(at(20.f, 20.f), kRed);
    EXPECT_EQ(at(26.5f, 20.f), kRed);
    EXPECT_EQ(at(26.f, 26.f), kBlack);   // outside the disc, inside its box
    EXPECT_EQ(at(38.5f, 10.f), kGreen);  // round end
    EXPECT_EQ(at(55.f, 12.5f), kGreen);
    EXPECT_EQ(at(55.f, 14.f), kBlack);
    EXPECT_EQ(at(45.f, 55.f), kBlue);
    EXPECT_EQ(at(65.f, 35.f), kBlue);
    EXPECT_EQ(at(60.f, 50.f), kBlack);  // the notch of the L
    EXPECT_TRUE(near(at(15.f, 60.f), Color4B(128, 128, 128, 255), 1));
    // Opacity of the node applies on top.
    draw->setOpacity(0);
    rendertest::drawFrame(renderer, draw);
    EXPECT_EQ(at(20.f, 20.f), kBlack);
}

// --- placeholders and the frame ---------------------------------------------------------------------

TEST_F(RenderTest, PlaceholderFramesAreDrawnAsBoxesWithABorder) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithString("frame nowhere_to_be_found.png 32 32\n",
                                                                       "placeholder_atlas");
    Sprite* sprite = Sprite::createWithSpriteFrameName("nowhere_to_be_found.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(10.f, 10.f);
    SoftwareRenderer renderer(200, 160);
    rendertest::drawFrame(renderer, sprite);
    const Color4B fill = engine::Texture2D::placeholderFillColor("nowhere_to_be_found.png");
    const Color4B border = engine::Texture2D::placeholderBorderColor("nowhere_to_be_found.png");
    const engine::Size size = sprite->getContentSize();
    EXPECT_EQ(renderer.readPixel(10, 10), border);
    EXPECT_EQ(renderer.readPixel(10 + static_cast<int>(size.width / 2), 10 + static_cast<int>(size.height / 2)), fill);
    EXPECT_EQ(renderer.readPixel(9, 9), kBlack);
}

TEST_F(RenderTest, DirectorFrameClearsVisitsAndRenders) {
    auto* scene = engine::Scene::create();
    auto* layer = LayerColor::create(kBlue, 50.f, 50.f);
    scene->addChild(layer);
    mHarness.runScene(scene);
    SoftwareRenderer renderer(200, 160);
    renderer.clear(kRed);
    Director::getInstance()->setRenderer(&renderer);
    Director::getInstance()->setClearColor(kGreen);
    mHarness.step();
    EXPECT_EQ(renderer.readPixel(10, 10), kBlue);
    EXPECT_EQ(renderer.readPixel(100, 100), kGreen);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    layer->setPosition(100.f, 100.f);
    mHarness.step();
    EXPECT_EQ(renderer.readPixel(10, 10), kGreen);
    EXPECT_EQ(renderer.readPixel(110, 110), kBlue);
    Director::getInstance()->setRenderer(nullptr);
}

TEST_F(RenderTest, HeadlessDirectorStillHandsOutARenderer) {
    ASSERT_FALSE(Director::getInstance()->hasRenderer());
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->drawQuad(QuadCommand());
    renderer->render();
    Director::getInstance()->renderImmediately();
}

TEST_F(RenderTest, ScrollViewShowsItsContentOnlyInsideTheView) {
    auto* view = engine::ScrollView::create(engine::Size(60.f, 40.f));
    view->setPosition(20.f, 30.f);
    view->addChild(LayerColor::create(kRed, 200.f, 160.f));
    view->setContentOffset(Vec2(-50.f, -50.f));
    SoftwareRenderer renderer(200, 160);
    rendertest::drawFrame(renderer, view);
    EXPECT_EQ(rendertest::countPixels(renderer,
                                      [](int x, int y, const Color4B& c) {
                                          const bool inside = x >= 20 && x < 80 && y >= 30 && y < 70;
                                          return (c == kRed) != inside;
                                      }),
              0);
    view->setClippingToBounds(false);
    rendertest::drawFrame(renderer, view);
    EXPECT_EQ(renderer.readPixel(100, 100), kRed);
}

}  // namespace

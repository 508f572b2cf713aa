// Render textures: drawing into them, reading pixels back exactly, and saving them as files.

#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"

using engine::AffineTransform;
using engine::Color4B;
using engine::Director;
using engine::Image;
using engine::LayerColor;
using engine::Node;
using engine::QuadCommand;
using engine::RenderTexture;
using engine::SoftwareRenderer;
using engine::Sprite;
using engine::Vec2;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kClear;
using rendertest::kGreen;
using rendertest::kMagenta;
using rendertest::kRed;
using rendertest::kWhite;

namespace {

// googletest builds a new fixture object for every test, so each one starts with its own harness.
// Tests that attach a renderer or a log sink to global state still have to detach it themselves.
class RenderTextureTest : public ::testing::Test {
protected:
    testsupport::EngineHarness mHarness{{200.f, 160.f}, {200.f, 160.f}};
};

TEST_F(RenderTextureTest, ClearedToMagentaReadsBackExactlyWhereNothingWasDrawn) {
    RenderTexture* texture = RenderTexture::create(64, 48);
    ASSERT_NE(texture, nullptr);
    // Full byte values are clamped to 1 by the texture, as the village hit test relies on.
    texture->beginWithClear(255.f, 0.f, 255.f, 255.f);
    // The alpha of 100 makes the layer blend with the magenta below it, so a covered pixel differs
    // from the clear colour without being pure blue.
    auto* layer = LayerColor::create(Color4B(0, 0, 255, 100), 20.f, 10.f);
    layer->setPosition(5.f, 7.f);
    layer->visit();
    Sprite* sprite = Sprite::createWithTexture(rendertest::makeTexture(8, 8, [](int x, int) {
        return x < 4 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 0, 0);  // right half transparent
    }));
    sprite->setPosition(40.f, 30.f);
    sprite->setRotation(30.f);
    sprite->visit();
    texture->end();

    int untouched = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Position (5, 7) and size 20 by 10 cover x 5 to 24 and y 7 to 16.
            const bool inLayer = x >= 5 && x < 25 && y >= 7 && y < 17;
            // Testing the pixel's centre in the sprite's own space undoes the rotation, so a plain
            // rectangle check is enough. Only the opaque left half, x 0 to 4, is excluded, with
            // half a pixel of margin for edges. Pixels under the transparent right half must
            // therefore still be exactly magenta.
            const Vec2 local = sprite->convertToNodeSpace(Vec2(x + 0.5f, y + 0.5f));
            const bool nearSprite = local.x > -0.5f && local.x < 4.5f && local.y > -0.5f && local.y < 8.5f;
            if (inLayer || nearSprite) continue;
            ASSERT_EQ(texture->readPixel(x, y), kMagenta) << x << "," << y;
            ++untouched;
        }
    }
    // Keeps the loop from passing by skipping too much. Of 3072 pixels the layer takes 200 and the
    // widened sprite half about 45, which leaves roughly 2827, above the limit of 2772.
    EXPECT_GT(untouched, 64 * 48 - 300);
    EXPECT_NE(texture->readPixel(10, 10), kMagenta);
    // Local (2, 4) is the middle of the 4 by 8 green half, far enough from its edges that rounding
    // to a whole pixel still lands on solid green.
    const Vec2 green = sprite->convertToWorldSpace(Vec2(2.f, 4.f));
    const int gx = static_cast<int>(green.x), gy = static_cast<int>(green.y);
    EXPECT_EQ(texture->readPixel(gx, gy), kGreen);

    // The image, flipped upright, holds the same bytes with the top row first.
    Image* image = texture->newImage(true);
    // These checks stop the test on failure, because the lambda below indexes the data with a
    // fixed width of 64 and would otherwise read wrong or invalid memory.
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 64);
    ASSERT_EQ(image->getHeight(), 48);
    const auto pixel = [&](int x, int row) {
        const uint8_t* p = &image->getData()[(static_cast<size_t>(row) * 64 + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(pixel(0, 0), kMagenta);
    // readPixel counts y from the bottom and the flipped image counts rows from the top, so y 10
    // of 48 is row 37.
    EXPECT_EQ(pixel(10, 47 - 10), texture->readPixel(10, 10));
    EXPECT_EQ(pixel(gx, 47 - gy), kGreen);
    image->release();
    Image* raw = texture->newImage(false);
    // Without the flip, row gy is used as it is. Offset 1 is the green byte, which is 0 in
    // magenta, so 255 shows that the sprite's pixel was found.
    EXPECT_EQ(raw->getData()[(static_cast<size_t>(gy) * 64 + gx) * 4 + 1], 255);
    raw->release();
}

TEST_F(RenderTextureTest, AVisitInsideBeginAndEndDrawsInTheTexturesSpaceWhateverTheParents) {
    // The village hit test: a node inside a moved and scaled parent, drawn at the texture's origin.
    auto* parent = Node::create();
    // If the parent's transform leaked into the visit, the building would start at (300, 200),
    // outside the 10 by 6 texture, and every pixel would stay magenta.
    parent->setPosition(300.f, 200.f);
    parent->setScale(3.f);
    auto* building = LayerColor::create(kRed, 10.f, 6.f);
    parent->addChild(building);
    building->setPosition(0.f, 0.f);
    RenderTexture* texture = RenderTexture::create(10, 6);
    texture->beginWithClear(1.f, 0.f, 1.f, 1.f);
    building->visit();
    texture->end();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(texture->readPixel(x, y), kRed) << x << "," << y;

    // With a transform handed to the visit (and the headless director's renderer), it applies.
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // Shrunk to 2 by 2 and moved by (4, 3), the building covers x 4 to 5 and y 3 to 4. The checks
    // take two opposite corners inside and the neighbours just left and right.
    building->setContentSize(engine::Size(2.f, 2.f));
    building->visit(Director::getInstance()->getRenderer(), AffineTransform::translation(4.f, 3.f), true);
    texture->end();
    EXPECT_EQ(texture->readPixel(4, 3), kRed);
    EXPECT_EQ(texture->readPixel(5, 4), kRed);
    EXPECT_EQ(texture->readPixel(3, 3), kClear);
    EXPECT_EQ(texture->readPixel(6, 3), kClear);
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureUprightAndOutlivesTheTexture) {
    auto* scene = engine::Scene::create();
    mHarness.runScene(scene);
    Sprite* shown = nullptr;
    {
        RenderTexture* texture = RenderTexture::create(20, 10);
        texture->beginWithClear(0, 0, 0, 0);
        Sprite* source = Sprite::createWithTexture(rendertest::quadrantTexture(20, 10));
        // With the anchor at the bottom left and the default position, the 20 by 10 sprite fills
        // the texture exactly.
        source->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        source->visit();
        texture->end();
        shown = texture->getSprite();
        EXPECT_EQ(shown->getParent(), texture);
        // This reference keeps the sprite alive between leaving the render texture and joining the
        // scene, which takes over ownership. It is given back only after addChild.
        shown->retain();
        shown->removeFromParentAndCleanup(false);
        shown->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        shown->setPosition(50.f, 50.f);
        scene->addChild(shown);
        shown->release();
    }
    mHarness.step();  // the render texture drains away with the pool
    SoftwareRenderer renderer(200, 160);
    // Attached only after the step that drains the pool, so the frame read below is drawn when the
    // sprite alone has to keep its picture alive.
    Director::getInstance()->setRenderer(&renderer);
    mHarness.step();
    // The renderer is a local object, so the director must let go of it before the test returns.
    // Its pixels stay readable afterwards.
    Director::getInstance()->setRenderer(nullptr);
    // The sprite covers x 50 to 69 and y 50 to 59, with the quadrants meeting at (60, 55). Each
    // point lies inside one quadrant, and x 49 is just outside the sprite.
    EXPECT_EQ(renderer.readPixel(52, 58), kRed);  // top-left of the picture at the top-left
    EXPECT_EQ(renderer.readPixel(67, 58), kGreen);
    EXPECT_EQ(renderer.readPixel(52, 51), kBlue);
    EXPECT_EQ(renderer.readPixel(67, 51), kWhite);
    EXPECT_EQ(renderer.readPixel(49, 51), kBlack);
}

TEST_F(RenderTextureTest, QuadsWithUpwardTextureCoordinatesShowItUpright) {
    // The ribbon's tables: v = 1 at the top, as the texture of a render texture is kept.
    RenderTexture* texture = RenderTexture::create(8, 8);
    texture->beginWithClear(0, 0, 0, 0);
    Sprite* source = Sprite::createWithTexture(rendertest::quadrantTexture(8, 8));
    source->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    source->visit();
    texture->end();
    // Storage order and getPixel are independent: the rows are kept bottom first, yet getPixel(0,
    // 0) still answers with the top-left red.
    EXPECT_TRUE(texture->getTexture()->isStoredBottomUp());
    EXPECT_EQ(texture->getTexture()->getPixel(0, 0), kRed);  // counted from the picture's top-left

    SoftwareRenderer renderer(16, 16);
    renderer.clear(kBlack);
    QuadCommand quad;
    quad.texture = texture->getTexture();
    // Corners run bottom-left, top-left, top-right, bottom-right, and the coordinates below follow
    // the same order. A mismatch between the two tables would mirror or turn the picture.
    const Vec2 corners[4] = {{0, 0}, {0, 16}, {16, 16}, {16, 0}};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = corners[i];
        quad.corners[i].u = uv[i][0];
        quad.corners[i].v = uv[i][1];
    }
    quad.blend = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    renderer.drawQuad(quad);
    renderer.render();
    // The quad doubles the 8 by 8 picture, so the quadrants meet at (8, 8). (2, 13) is in the
    // upper left and (13, 2) in the lower right; a picture upside down would give blue and green
    // here.
    EXPECT_EQ(renderer.readPixel(2, 13), kRed);
    EXPECT_EQ(renderer.readPixel(13, 2), kWhite);
}

TEST_F(RenderTextureTest, DrawingIntoATextureDuringAFrameKeepsTheNodesPlaceInTheScene) {
    // A node captured into a texture (the ghost of a building) still draws at its place next frame.
    auto* scene = engine::Scene::create();
    auto* holder = Node::create();
    // The box sits at the holder's origin, so it covers x 100 to 109 and y 80 to 89 on the canvas,
    // with (105, 85) inside it.
    holder->setPosition(100.f, 80.f);
    auto* box = LayerColor::create(kGreen, 10.f, 10.f);
    holder->addChild(box);
    scene->addChild(holder);
    mHarness.runScene(scene);
    SoftwareRenderer renderer(200, 160);
    Director::getInstance()->setRenderer(&renderer);
    mHarness.step();
    EXPECT_EQ(renderer.readPixel(105, 85), kGreen);

    RenderTexture* ghost = RenderTexture::create(10, 10);
    ghost->beginWithClear(0, 0, 0, 0);
    // The identity replaces the holder's transform for this one visit, which puts the box at the
    // ghost's origin.
    box->visit(nullptr, AffineTransform::IDENTITY, true);
    ghost->end();
    EXPECT_EQ(ghost->readPixel(5, 5), kGreen);
    mHarness.step();
    Director::getInstance()->setRenderer(nullptr);
    // The frame after the capture must place the box through its holder again. Had the identity
    // from the capture stuck, the box would appear at (5, 5), which has to stay background.
    EXPECT_EQ(renderer.readPixel(105, 85), kGreen);
    EXPECT_EQ(renderer.readPixel(5, 5), kBlack);
}

// A node that owns an offscreen texture and the content drawn into it. The content is not added as
// a child, so the scene's traversal does not reach it and it appears only through the visit inside
// draw.
class OffscreenTextNode : public Node {
public:
    static OffscreenTextNode* create() {
        auto* node = new OffscreenTextNode();
        node->init();
        node->autorelease();
        return node;
    }
    bool init() override {
        mTexture = RenderTexture::create(16, 8);
        // Both objects are retained because no parent holds them; the destructor releases each
        // once.
        mTexture->retain();
        mContent = LayerColor::create(kBlue, 8.f, 8.f);
        mContent->retain();
        return true;
    }
    ~OffscreenTextNode() override {
        mTexture->release();
        mContent->release();
    }
    // Like a ribbon label: redraw the texture inside draw, then show it through a quad.
    void draw(engine::Renderer* renderer, const AffineTransform& transform) override {
        // Clearing on every draw keeps the previous frame's content from showing through where the
        // new one is transparent.
        mTexture->beginWithClear(0, 0, 0, 0);
        // Moves the 8 by 8 content into the right half of the 16 by 8 texture, leaving the left
        // half clear.
        mContent->visit(renderer, AffineTransform::translation(8.f, 0.f), true);
        mTexture->end();
        // The check comes after the texture has been filled, so a headless visit still updates it
        // and skips just the quad.
        if (!renderer) return;
        QuadCommand quad;
        quad.texture = mTexture->getTexture();
        const Vec2 corners[4] = {{0, 0}, {0, 8}, {16, 8}, {16, 0}};
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            quad.corners[i].position = corners[i];
            quad.corners[i].u = uv[i][0];
            quad.corners[i].v = uv[i][1];
        }
        // The corners are in the node's own space; the transform moves them to the node's place,
        // here x 20 to 35 and y 30 to 37.
        quad.transform = transform;
        renderer->drawQuad(quad);
    }
    RenderTexture* mTexture = nullptr;
    LayerColor* mContent = nullptr;
};

TEST_F(RenderTextureTest, ACustomNodeRedrawsItsTextureInsideDrawAndShowsItThroughQuads) {
    auto* scene = engine::Scene::create();
    auto* node = OffscreenTextNode::create();
    node->setPosition(20.f, 30.f);
    scene->addChild(node);
    mHarness.runScene(scene);  // headless: the texture is drawn all the same
    EXPECT_EQ(node->mTexture->readPixel(12, 4), kBlue);
    EXPECT_EQ(node->mTexture->readPixel(4, 4), kClear);
    SoftwareRenderer renderer(200, 160);
    Director::getInstance()->setRenderer(&renderer);
    mHarness.step();
    Director::getInstance()->setRenderer(nullptr);
    // Canvas (33, 34) is (13, 4) inside the node, in the blue half. (23, 34) is (3, 4), where the
    // clear half lets the background through.
    EXPECT_EQ(renderer.readPixel(33, 34), kBlue);
    EXPECT_EQ(renderer.readPixel(23, 34), kBlack);
}

TEST_F(RenderTextureTest, TexturesNestAndClearDropsWhatWasVisited) {
    RenderTexture* outer = RenderTexture::create(8, 8);
    RenderTexture* inner = RenderTexture::create(8, 8);
    auto* red = LayerColor::create(kRed, 4.f, 8.f);
    auto* green = LayerColor::create(kGreen, 8.f, 4.f);
    outer->beginWithClear(0, 0, 0, 1);
    // Opening the inner texture redirects drawing to it until its end, after which the outer one
    // receives visits again. The pairs must close in reverse order.
    inner->beginWithClear(1, 1, 1, 1);
    green->visit();
    inner->end();
    red->visit();
    outer->end();
    // Red covers x 0 to 3 of the outer texture and green y 0 to 3 of the inner one. (6, 1) would
    // be green in the outer texture, or (1, 6) red in the inner, if a visit had reached the wrong
    // target.
    EXPECT_EQ(outer->readPixel(1, 6), kRed);
    EXPECT_EQ(outer->readPixel(6, 1), kBlack);
    EXPECT_EQ(inner->readPixel(1, 6), kWhite);
    EXPECT_EQ(inner->readPixel(6, 1), kGreen);
    // Once both are closed no target may remain, or later drawing would still go to a texture.
    EXPECT_EQ(engine::Renderer::getActiveTarget(), nullptr);

    inner->begin();
    red->visit();
    // Clear takes effect in call order: the red visited before it must vanish under the blue,
    // including at (1, 6).
    inner->clear(0, 0, 1, 1);
    inner->end();
    EXPECT_EQ(inner->readPixel(1, 6), kBlue);
}

// --- files --------------------------------------------------------------------------------------------

TEST_F(RenderTextureTest, SavedFilesLoadBackWithTheirSize) {
    RenderTexture* texture = RenderTexture::create(37, 21);
    texture->beginWithClear(1.f, 0.f, 1.f, 1.f);
    // Fills y 0 to 9, the lower part of the picture, which is rows 11 to 20 of an upright file.
    auto* half = LayerColor::create(Color4B(0, 0, 255, 255), 37.f, 10.f);
    half->visit();
    texture->end();
    // The expected alpha depends on the format as well as on the request: the JPG asked for with
    // alpha loads without it. PNG must match exactly, while lossy JPG gets a tolerance of 12 per
    // channel. The names also cover an upper-case extension and a subdirectory.
    struct Case {
        const char* name;
        bool rgba;
        Image::Format format;
        bool alpha;
        int tolerance;
    } cases[] = {
        {"shot.png", true, Image::Format::PNG, true, 0},
        {"shot_rgb.PNG", false, Image::Format::PNG, false, 0},
        {"shot.jpg", true, Image::Format::JPG, false, 12},
        {"sub/shot.jpeg", false, Image::Format::JPG, false, 12},
    };
    engine::FileUtils::getInstance()->createDirectory(mHarness.writablePath() + "sub");
    for (const Case& c : cases) {
        ASSERT_TRUE(texture->saveToFile(c.name, c.rgba)) << c.name;
        const std::string path = mHarness.writablePath() + c.name;
        // A finished save leaves no partial file beside the result.
        EXPECT_FALSE(std::filesystem::exists(path + ".part")) << c.name;
        Image loaded;
        ASSERT_TRUE(loaded.initWithImageFile(path)) << c.name;
        EXPECT_EQ(loaded.getFileType(), c.format) << c.name;
        EXPECT_EQ(loaded.getWidth(), 37) << c.name;
        EXPECT_EQ(loaded.getHeight(), 21) << c.name;
        EXPECT_EQ(loaded.hasAlpha(), c.alpha) << c.name;
        const auto pixel = [&](int x, int row) {
            const uint8_t* p = &loaded.getData()[(static_cast<size_t>(row) * 37 + x) * 4];
            // Loaded data is read as four bytes per pixel even for files without alpha. Alpha is
            // fixed at 255 here so that near compares only colours; hasAlpha is checked
            // separately.
            return Color4B(p[0], p[1], p[2], 255);
        };
        // Rows 2 and 18 lie well away from the colour change at row 11, where JPG compression
        // would blur the two colours.
        EXPECT_TRUE(rendertest::near(pixel(18, 2), kMagenta, c.tolerance)) << c.name;  // top rows: untouched
        EXPECT_TRUE(rendertest::near(pixel(18, 18), kBlue, c.tolerance)) << c.name;
    }
}

TEST_F(RenderTextureTest, SavingRefusesNamesOutsideTheWritablePathAndUnknownKinds) {
    RenderTexture* texture = RenderTexture::create(4, 4);
    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so it has to be removed before the vector
    // goes out of scope.
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& text) { lines.push_back(text); });
    EXPECT_FALSE(texture->saveToFile("../escape.png"));
    // The first pair of dots only cancels "a"; the second one climbs out of the writable path.
    EXPECT_FALSE(texture->saveToFile("a/../../escape.png"));
    EXPECT_FALSE(texture->saveToFile("/tmp/absolute.png"));
    EXPECT_FALSE(texture->saveToFile("picture.bmp"));
    engine::setLogSink(nullptr);
    // Each of the four refusals logs exactly one line, so a save is not rejected silently.
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(mHarness.writablePath() + "../escape.png"));
    // Two dots inside a file name are not a parent directory, so a plain search for ".." would
    // wrongly refuse this name.
    EXPECT_TRUE(texture->saveToFile("fine..name.png"));
}

TEST_F(RenderTextureTest, SavingPremultipliedPixelsWritesStraightAlpha) {
    RenderTexture* texture = RenderTexture::create(2, 2);
    texture->beginWithClear(0, 0, 0, 0);
    // Red 255 at alpha 128 becomes 255 * 128 / 255 = 128 once premultiplied.
    LayerColor::create(Color4B(255, 0, 0, 128), 2.f, 2.f)->visit();
    texture->end();
    const Color4B drawn = texture->readPixel(0, 0);
    EXPECT_EQ(drawn.r, 128);  // kept premultiplied in the texture
    ASSERT_TRUE(texture->saveToFile("translucent.png", true));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(mHarness.writablePath() + "translucent.png"));
    // Saving divides the colour by the alpha again, so 128 at alpha 128 returns to 255. Writing
    // the stored bytes unchanged would give 128 and darken the picture in any program that expects
    // straight alpha.
    EXPECT_EQ(loaded.getData()[0], 255);
    EXPECT_EQ(loaded.getData()[3], drawn.a);
}

TEST_F(RenderTextureTest, ASizeThatCannotBeDrawnGivesNoTexture) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& text) { lines.push_back(text); });
    // Zero, negative and oversized dimensions all give null, so a caller with a computed size has
    // to check the result before drawing.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(100000, 10), nullptr);
    engine::setLogSink(nullptr);
    // One line per refused size, three in all.
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace

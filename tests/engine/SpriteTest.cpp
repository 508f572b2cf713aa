/*
 * Checks what a sprite puts on screen by looking at the textured quads it produces. Some tests ask
 * a sprite for its quad directly and read the texture's colours back through the corner
 * coordinates; others attach a RecordingRenderer to the director, step the harness by one frame
 * and inspect what arrived. The animation tests advance time in fixed steps and recognise the
 * shown frame by its pointer. The fixture loads the sample atlas before each test, so the frame
 * names used throughout come from there unless a test adds its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SpriteTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::Animate;
using engine::Animation;
using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::QuadCommand;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;
using spritetest::RecordingRenderer;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

// These are fully opaque, so premultiplied alpha leaves them unchanged and they can be compared
// directly with texture pixels.
constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);

class SpriteTest : public ::testing::Test {
protected:
    // The search path has to be added before the load, which finds the atlas by a relative name.
    SpriteTest() {
        engine::FileUtils::getInstance()->addSearchPath(testsupport::fixturesDir());
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlases/sample_atlas.plist");
    }
    // Tests attach renderers that are local variables and may leave them attached. This body runs
    // before mHarness is destroyed, so the director holds no pointer to them during the engine's
    // teardown.
    ~SpriteTest() override { Director::getInstance()->setRenderer(nullptr); }

    /// The quad the sprite draws under its own transform in a parent at the origin.
    static QuadCommand quadOf(const Sprite* sprite) {
        QuadCommand quad;
        // Neither a scene nor a renderer is involved: the corners come out in the parent's
        // coordinates, so a sprite at position (0, 0) is centred on the origin with its default
        // anchor.
        sprite->fillQuad(sprite->nodeToParentTransform(), &quad);
        return quad;
    }

    /// The texture colour at (s, t) of the quad: s from its left edge to its right, t from its
    /// bottom edge to its top, interpolating the corners' texture coordinates.
    static Color4B sample(const QuadCommand& quad, float s, float t) {
        const engine::Vertex* c = quad.corners;  // bottom-left, top-left, top-right, bottom-right
        // The four weights add up to 1, and at s = t = 0.25 the bottom-left corner counts for 0.75
        // * 0.75 = 0.5625. Using all four corners instead of a plain rect keeps the result right
        // for rotated and mirrored frames, where u may run along the quad's height or backwards.
        float u = c[0].u * (1 - s) * (1 - t) + c[3].u * s * (1 - t) + c[1].u * (1 - s) * t + c[2].u * s * t;
        float v = c[0].v * (1 - s) * (1 - t) + c[3].v * s * (1 - t) + c[1].v * (1 - s) * t + c[2].v * s * t;
        // Scales the 0 to 1 coordinate to pixels and rounds down: u = 0.125 on the 16 pixel wide
        // page is column 2. Callers stay inside the quad, since u = 1 would give column 16, one
        // past the last.
        return quad.texture->getPixel(static_cast<int>(std::floor(u * quad.texture->getPixelsWide())),
                                      static_cast<int>(std::floor(v * quad.texture->getPixelsHigh())));
    }

    testsupport::EngineHarness mHarness;
};

}  // namespace

TEST_F(SpriteTest, FromAnImageFileTakesItsPixelSize) {
    // writablePath() is used as a prefix without a separator, so it must end in one. The picture
    // is 5x3 so that swapped width and height would show.
    std::string path = mHarness.writablePath() + "logo.png";
    ASSERT_TRUE(
        spritetest::writeFile(path, spritetest::encodePng(5, 3, spritetest::solidPixels(5, 3, {1, 2, 3, 255}))));
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(5, 3));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 5, 3));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The texture is cached under the path exactly as it was passed to create.
    EXPECT_EQ(sprite->getTexture(), Director::getInstance()->getTextureCache()->getTextureForKey(path));

    LogCapture log(LogTag::Prefix);
    EXPECT_EQ(Sprite::create("main_interface_missing_logo.png"), nullptr);
    // Counted before the batch node asks for the same missing file, so the result covers the
    // sprite's attempt alone.
    EXPECT_EQ(log.count("main_interface_missing_logo.png"), 1u);
    EXPECT_EQ(engine::SpriteBatchNode::create("main_interface_missing_logo.png"), nullptr);
}

TEST_F(SpriteTest, MissingFrameNameGivesNoSpriteLoggedOnce) {
    LogCapture log(LogTag::Prefix);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_icon.png"), nullptr);
    // The second request fails in the same way but adds no line, because a missing name is
    // reported once.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_icon.png"), nullptr);
    EXPECT_EQ(log.count("no_such_icon.png"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);

    // Switching a sprite to such a name keeps what it shows.
    Sprite* shown = Sprite::createWithSpriteFrameName("button_green.png");
    ASSERT_NE(shown, nullptr);
    // The name was already reported above, so this failed switch is silent as well, and the line
    // count further down stays at 1.
    shown->setSpriteFrame("no_such_icon.png");
    // Compares pointers: the sprite refers to the cache's own frame object and not to a copy.
    EXPECT_EQ(shown->getSpriteFrame(), SpriteFrameCache::getInstance()->findSpriteFrame("button_green.png"));

    // Listed without a picture: a sprite that draws the placeholder box of the listed size.
    SpriteFrameCache::getInstance()->addSpriteFramesWithString("image -\nframe listed_no_image.png 40 24\n",
                                                               "no_image_atlas");
    Sprite* boxed = Sprite::createWithSpriteFrameName("listed_no_image.png");
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getContentSize(), Size(40, 24));
    EXPECT_TRUE(boxed->getSpriteFrame()->isPlaceholder());
    EXPECT_EQ(log.lines().size(), 1u);

    Sprite* known = Sprite::createWithSpriteFrameName("button_green.png");
    EXPECT_EQ(known->getContentSize(), Size(200, 80));
    EXPECT_EQ(known->getSpriteFrame(), SpriteFrameCache::getInstance()->findSpriteFrame("button_green.png"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SpriteTest, TrimmedRectFollowsOffsetAndFlips) {
    // 12x10 box, 8x4 drawn part, centre moved by (1, -2): the part starts at (3, 1).
    struct Case {
        bool flipX, flipY;
        Rect trimmed;
    };
    // Flipping mirrors the part inside its box: horizontally the left edge becomes 12 - 3 - 8 = 1,
    // and vertically the bottom edge becomes 10 - 1 - 4 = 5.
    const Case cases[] = {
        {false, false, {3, 1, 8, 4}},
        {true, false, {1, 1, 8, 4}},
        {false, true, {3, 5, 8, 4}},
        {true, true, {1, 5, 8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        Sprite* sprite = Sprite::createWithSpriteFrameName("page_blue_trimmed.png");
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        EXPECT_EQ(sprite->getContentSize(), Size(12, 10));
        EXPECT_EQ(sprite->getTrimmedRect(), c.trimmed);
        // This getter reports the offset as listed in the atlas, so it is the same in all four
        // cases, while the trimmed rect follows the flips.
        EXPECT_EQ(sprite->getUnflippedOffsetPositionFromCenter(), Vec2(1, -2));
        // The quad covers exactly the trimmed rect (anchor in the middle, position at the origin).
        QuadCommand quad = quadOf(sprite);
        // The anchor point sits at (6, 5) in the 12x10 box. Unflipped, the part therefore runs
        // from (3, 1) - (6, 5) = (-3, -4) to (11, 5) - (6, 5) = (5, 0).
        EXPECT_EQ(quad.corners[0].position, c.trimmed.origin - Vec2(6, 5));
        EXPECT_EQ(quad.corners[2].position, Vec2(c.trimmed.getMaxX(), c.trimmed.getMaxY()) - Vec2(6, 5));
        // The picture's part stays blue whichever way it is mirrored.
        EXPECT_EQ(sample(quad, 0.5f, 0.5f), kBlue);
    }
}

TEST_F(SpriteTest, QuadCornersTextureCoordinatesAndMirroring) {
    // The page: left half red over green, right half blue over half-transparent white. Frames:
    // the red quarter, the whole page, and the left half stored turned clockwise, which un-turned
    // is 8x4 with red on the left and green on the right.
    const Color4B white(128, 128, 128, 128);  // premultiplied
    struct Case {
        const char* frame;
        bool flipX, flipY;
        Color4B bottomLeft, bottomRight, topLeft, topRight;  // at the middle of each quarter
    };
    // Flips act on the un-turned picture. For the rotated frame flipX swaps red and green, whereas
    // flipY changes nothing visible because each half has one colour from bottom to top. The whole
    // page has four different quarters, so its rows catch any mix-up of axis or direction.
    const Case cases[] = {
        {"page_red.png", false, false, kRed, kRed, kRed, kRed},
        {"page_left_rotated.png", false, false, kRed, kGreen, kRed, kGreen},
        {"page_left_rotated.png", true, false, kGreen, kRed, kGreen, kRed},
        {"page_left_rotated.png", false, true, kRed, kGreen, kRed, kGreen},
        {"page_whole.png", false, false, kGreen, white, kRed, kBlue},
        {"page_whole.png", true, false, white, kGreen, kBlue, kRed},
        {"page_whole.png", false, true, kRed, kBlue, kGreen, white},
        {"page_whole.png", true, true, kBlue, kRed, white, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame << " flipX " << c.flipX << " flipY " << c.flipY);
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        QuadCommand quad = quadOf(sprite);
        ASSERT_NE(quad.texture, nullptr);
        // The sample points are the centres of the quarters, well away from the colour borders in
        // the middle of the quad, where rounding could pick the neighbouring colour.
        EXPECT_EQ(sample(quad, 0.25f, 0.25f), c.bottomLeft);
        EXPECT_EQ(sample(quad, 0.75f, 0.25f), c.bottomRight);
        EXPECT_EQ(sample(quad, 0.25f, 0.75f), c.topLeft);
        EXPECT_EQ(sample(quad, 0.75f, 0.75f), c.topRight);
    }

    // Corner positions under position, anchor, scale and rotation.
    Sprite* sprite = Sprite::createWithSpriteFrameName("page_red.png");  // 8x4
    sprite->setPosition(100, 50);
    sprite->setScale(2.f);
    QuadCommand quad = quadOf(sprite);
    // Scaled by 2, the frame measures 16x8 and is centred on (100, 50), so its corners lie 8 to
    // either side and 4 above and below.
    EXPECT_EQ(quad.corners[0].position, Vec2(92, 46));   // bottom-left
    EXPECT_EQ(quad.corners[1].position, Vec2(92, 54));   // top-left
    EXPECT_EQ(quad.corners[2].position, Vec2(108, 54));  // top-right
    EXPECT_EQ(quad.corners[3].position, Vec2(108, 46));  // bottom-right
    // Back to 8x4, so that the half sizes in the rotation check are 4 and 2.
    sprite->setScale(1.f);
    sprite->setRotation(90.f);  // clockwise: the bottom-left corner goes to the top-left
    quad = quadOf(sprite);
    // A clockwise quarter turn takes (x, y) to (y, -x), so the corner at (-4, -2) from the centre
    // moves to (-2, 4), which is (98, 54). The comparison has a tolerance because the sine and
    // cosine of 90 degrees are not exact in floating point.
    EXPECT_TRUE(quad.corners[0].position.fuzzyEquals(Vec2(98, 54), 1e-4f));
    EXPECT_TRUE(quad.corners[2].position.fuzzyEquals(Vec2(102, 46), 1e-4f));
}

TEST_F(SpriteTest, ColourOpacityBlendAndGlobalZReachTheQuad) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("page_red.png");
    // Atlas textures hold premultiplied colours, so the default blend and the scaling of the tint
    // by opacity belong together.
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    sprite->setColor(Color3B(200, 100, 50));
    sprite->setOpacity(128);
    sprite->setGlobalZOrder(5.f);
    QuadCommand quad = quadOf(sprite);
    // The tint is multiplied by the opacity: 200 * 128 / 255 gives 100, 100 gives 50 and 50 gives
    // 25, while alpha stays 128. All four corners carry the same colour.
    for (const auto& corner : quad.corners) EXPECT_EQ(corner.color, Color4B(100, 50, 25, 128));
    EXPECT_EQ(quad.globalZOrder, 5.f);
    EXPECT_EQ(quad.blend, BlendFunc::ALPHA_PREMULTIPLIED);

    sprite->setOpacityModifyRGB(false);
    // With the scaling switched off, the tint reaches the quad as it was set, and only alpha
    // carries the opacity.
    EXPECT_EQ(quadOf(sprite).corners[0].color, Color4B(200, 100, 50, 128));

    // A blend the game chose survives a change of frame and texture.
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    // The new frame has another texture and size, so this is where a default blend might be chosen
    // again. The size check below confirms that the switch really took place.
    sprite->setSpriteFrame("button_green.png");
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(quadOf(sprite).blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(sprite->getContentSize(), Size(200, 80));
}

TEST_F(SpriteTest, ShadedModeRoundTrip) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("icon_coin.png");
    sprite->setColor(Color3B(10, 20, 30));
    sprite->setOpacity(200);

    sprite->SetIsShaded(true);
    EXPECT_TRUE(sprite->IsShaded());
    // Shading sets a fixed opacity of 70 and black, whatever the sprite had before; the earlier
    // values of 200 and (10, 20, 30) are remembered for the way back.
    EXPECT_EQ(sprite->getOpacity(), 70);
    EXPECT_EQ(sprite->getColor(), Color3B::BLACK);
    // If this second call saved the current state again, it would remember 70 and black, and the
    // sprite could never return to its own look.
    sprite->SetIsShaded(true);  // already shaded: the remembered values stay the originals
    sprite->SetIsShaded(false);
    EXPECT_FALSE(sprite->IsShaded());
    EXPECT_EQ(sprite->getOpacity(), 200);
    EXPECT_EQ(sprite->getColor(), Color3B(10, 20, 30));
    sprite->SetIsShaded(false);  // nothing to restore
    EXPECT_EQ(sprite->getOpacity(), 200);
}

TEST_F(SpriteTest, FrameAndTextureRectStayConsistent) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("page_whole.png");
    engine::Texture2D* page = sprite->getTexture();
    SpriteFrame* shown = SpriteFrameCache::getInstance()->findSpriteFrame("page_whole.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));

    // Selects the half-transparent white quarter at the lower right of the page. The content size
    // follows the rect, and the sprite no longer counts as showing the cached frame, although its
    // texture is the same.
    sprite->setTextureRect(Rect(8, 4, 8, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_FALSE(sprite->isFrameDisplayed(shown));
    // The returned frame describes the current texture and rect, so code that copies a sprite
    // through its frame also works after a manual change of rect.
    SpriteFrame* now = sprite->getSpriteFrame();
    EXPECT_EQ(now->getTexture(), page);
    EXPECT_EQ(now->getRect(), Rect(8, 4, 8, 4));
    EXPECT_FALSE(now->isRotated());
    // A copy made from the current frame shows the same pixels.
    Sprite* copy = Sprite::createWithTexture(now->getTexture(), now->getRect());
    // The middle of the quad falls on column 12, row 6 of the page, which lies inside the white
    // quarter.
    EXPECT_EQ(sample(quadOf(copy), 0.5f, 0.5f), Color4B(128, 128, 128, 128));

    // A sprite may exist without any texture and with zero size; giving it a frame later fills in
    // both.
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->getTexture(), nullptr);
    empty->setSpriteFrame(shown);
    EXPECT_EQ(empty->getContentSize(), Size(16, 8));
    EXPECT_EQ(empty->getTexture(), page);
}

TEST_F(SpriteTest, DrawsThroughTheDirectorsRendererOnly) {
    auto* scene = engine::Scene::create();
    Sprite* back = Sprite::createWithSpriteFrameName("button_green.png");
    Sprite* front = Sprite::createWithSpriteFrameName("page_red.png");
    Sprite* hidden = Sprite::createWithSpriteFrameName("icon_coin.png");
    hidden->setVisible(false);
    // The front sprite is added first but has the higher z value, so the recorded order shows that
    // drawing follows z and not the order of adding.
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    scene->addChild(hidden, 3);
    mHarness.runScene(scene);  // headless: nothing is drawn, and nothing fails

    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    mHarness.step();
    // The invisible sprite has the highest z of the three and still contributes no quad.
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_EQ(renderer.quads[0].texture, back->getTexture());
    EXPECT_EQ(renderer.quads[1].texture, front->getTexture());
}

TEST_F(SpriteTest, BatchNodeHoldsSpritesAndDrawsThemInOrder) {
    Sprite* corner = Sprite::createWithSpriteFrameName("page_red.png");
    // The second argument is the capacity, which the batch reports back unchanged.
    auto* batch = engine::SpriteBatchNode::createWithTexture(corner->getTexture(), 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    EXPECT_EQ(batch->getTexture(), corner->getTexture());

    LogCapture log(LogTag::Prefix);
    // A child that is not a sprite is turned away with one log line, and the child count stays at
    // 0.
    batch->addChild(engine::Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
    Sprite* edge = Sprite::createWithSpriteFrameName("page_whole.png");
    // This sprite has a placeholder texture that differs from the batch's own, and the batch
    // accepts and draws it all the same.
    Sprite* placeholderPiece = Sprite::createWithSpriteFrameName("button_green.png");
    batch->addChild(edge, 2);
    // The third argument is a tag, by which the child is found again below. The children are added
    // in the order z 2, z 1 and z 0, the reverse of the expected drawing order.
    batch->addChild(corner, 1, 77);
    batch->addChild(placeholderPiece);
    EXPECT_EQ(batch->getChildrenCount(), 3u);
    EXPECT_EQ(batch->getChildByTag(77), corner);

    auto* scene = engine::Scene::create();
    scene->addChild(batch);
    mHarness.runScene(scene);
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    mHarness.step();
    ASSERT_EQ(renderer.quads.size(), 3u);
    EXPECT_EQ(renderer.quads[0].texture, placeholderPiece->getTexture());                                // z 0
    // Both page sprites share one texture, so their widths, 8 for page_red.png and 16 for
    // page_whole.png, are used to tell them apart.
    EXPECT_EQ(renderer.quads[1].corners[2].position.x - renderer.quads[1].corners[0].position.x, 8.f);   // z 1
    EXPECT_EQ(renderer.quads[2].corners[2].position.x - renderer.quads[2].corners[0].position.x, 16.f);  // z 2
}

// --- Animate ---------------------------------------------------------------------------------

namespace {

// Holds plain pointers and retains nothing: the frames live in the cache, and the animation lasts
// only as long as the autorelease pool or an action keeps it.
struct Strip {
    SpriteFrame* frames[3];
    Animation* animation;
};

Strip makeStrip(float delay, unsigned int loops, bool restore) {
    Strip strip{};
    auto* cache = SpriteFrameCache::getInstance();
    // The frames have sizes of 10, 11 and 12, so a sprite's content size also reveals which one it
    // shows.
    cache->addSpriteFramesWithString("frame walk_0.png 10 10\nframe walk_1.png 11 11\nframe walk_2.png 12 12\n",
                                     "atlases/walk.plist");
    // Looked up again after every load, because repeating the load under the same atlas name can
    // replace the frame objects of an earlier strip.
    for (int i = 0; i < 3; ++i) strip.frames[i] = cache->findSpriteFrame("walk_" + std::to_string(i) + ".png");
    strip.animation =
        Animation::createWithSpriteFrames({strip.frames[0], strip.frames[1], strip.frames[2]}, delay, loops);
    strip.animation->setRestoreOriginalFrame(restore);
    return strip;
}

int shownIndex(const Strip& strip, Sprite* sprite) {
    for (int i = 0; i < 3; ++i)
        if (sprite->getSpriteFrame() == strip.frames[i]) return i;
    // -1 means that the sprite shows none of this strip's frames, for instance its original button
    // frame or a frame of another strip.
    return -1;
}

}  // namespace

TEST_F(SpriteTest, AnimateShowsFramesOnTimeAndRestores) {
    struct Case {
        unsigned int loops;
        bool restore;
        bool reverse;
    };
    // Covers restoring the original frame, staying on the last one, a second loop and reversed
    // play.
    const Case cases[] = {{1, true, false}, {1, false, false}, {2, false, false}, {1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "loops " << c.loops << " restore " << c.restore << " reverse " << c.reverse);
        auto* scene = engine::Scene::create();
        Sprite* sprite = Sprite::createWithSpriteFrameName("button_green.png");
        SpriteFrame* original = sprite->getSpriteFrame();
        scene->addChild(sprite);
        mHarness.runScene(scene);
        Strip strip = makeStrip(0.1f, c.loops, c.restore);  // autoreleased: made after the frame step

        Animate* animate = Animate::create(strip.animation);
        // Three frames of 0.1 s make 0.3 s for one loop and 0.6 s for two.
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f * static_cast<float>(c.loops));
        sprite->runAction(c.reverse ? animate->reverse() : animate);
        EXPECT_EQ(sprite->getSpriteFrame(), original);  // nothing changes before the first step

        // At 60 frames a second each frame shows for six frames; the first step shows frame 0 and
        // only starts the clock.
        const int totalFrames = 18 * static_cast<int>(c.loops);
        for (int k = 1; k <= totalFrames; ++k) {
            mHarness.step(1.f / 60.f);
            // Step k has k - 1 sixtieths of a second on the clock. Steps 1 to 6 show frame 0, and
            // step 7, at 6/60 = 0.1 s, shows frame 1; with two loops, step 19 is back at frame 0.
            // Reversed play counts the index down from 2.
            int expected = (((k - 1) / 6) % 3);
            if (c.reverse) expected = 2 - expected;
            ASSERT_EQ(shownIndex(strip, sprite), expected) << "after frame " << k;
            EXPECT_EQ(sprite->getContentSize(), strip.frames[expected]->getOriginalSize());
        }
        // After the loop only 17/60 s of a single pass have elapsed. This extra step reaches 18/60
        // = 0.3 s, where the action finishes and is removed.
        mHarness.step(1.f / 60.f);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        if (c.restore) {
            EXPECT_EQ(sprite->getSpriteFrame(), original);
            EXPECT_EQ(sprite->getContentSize(), Size(200, 80));
        } else {
            // Without restoring, the sprite stays on the frame played last, which is index 0 when
            // the strip runs backwards.
            EXPECT_EQ(shownIndex(strip, sprite), c.reverse ? 0 : 2);
        }
    }
}

TEST_F(SpriteTest, AnimateSurvivesLargeStepsAndNonSpriteTargets) {
    auto* scene = engine::Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrameName("button_green.png");
    engine::Node* plain = engine::Node::create();
    scene->addChild(sprite);
    scene->addChild(plain);
    mHarness.runScene(scene);
    Strip strip = makeStrip(0.1f, 1, false);

    sprite->runAction(Animate::create(strip.animation));
    // Opened after the sprite's action has started, so the single line counted below belongs to
    // the plain node.
    LogCapture log(LogTag::Prefix);
    plain->runAction(Animate::create(strip.animation));
    EXPECT_EQ(log.lines().size(), 1u);  // told once that the target cannot show frames
    mHarness.step(1.f / 60.f);          // the start frame
    // The clock stands at 0.25 s, between the start of frame 2 at 0.2 s and the end at 0.3 s;
    // frame 1 is passed over without ever being shown.
    mHarness.step(0.25f);               // one step across two frame starts lands on the right frame
    EXPECT_EQ(shownIndex(strip, sprite), 2);
    mHarness.step(1.f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // The action on the plain node shows nothing, yet it runs its full time and is removed like
    // any other.
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);

    // A zero delay completes on the next frame and shows the last frame.
    Strip instant = makeStrip(0.f, 1, false);
    sprite->runAction(Animate::create(instant.animation));
    // The sprite still shows the last frame of the first strip. The check relies on the second
    // load having made new frame objects, so that the same name in the new strip is a different
    // pointer.
    EXPECT_NE(shownIndex(instant, sprite), 2);
    // With a duration of zero, the step that starts the clock also completes the action, so no
    // second step is needed.
    mHarness.step(1.f / 60.f);
    EXPECT_EQ(shownIndex(instant, sprite), 2);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

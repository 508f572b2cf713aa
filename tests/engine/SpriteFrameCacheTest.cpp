/*
 * Loads atlas descriptions into the sprite frame cache, from fixture files and from inline text,
 * and checks which names, sizes, offsets and textures come out. Lookups, replacement by a later
 * atlas, unloading and teardown all act on the one shared cache instance, so the exact frame
 * counts rely on each test starting with an empty cache. Logging is treated as part of the
 * behaviour: a LogCapture is opened before the step of interest and its lines are counted. Frames
 * are compared by pointer where identity matters, for example to show that several frames share
 * one page texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "SpriteTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::Director;
using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so mHarness is already up when the search path is
    // added. Relative names such as atlases/sample_atlas.plist are looked up through that path.
    SpriteFrameCacheTest() { engine::FileUtils::getInstance()->addSearchPath(testsupport::fixturesDir()); }
    // The instance is asked for on each call and not stored, because the cache can be destroyed
    // and made again within one process.
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }

    testsupport::EngineHarness mHarness;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, LoadsFramesOfTheSampleAtlas) {
    // The capture is opened before the load so that a complaint about any row of the atlas would
    // be seen.
    LogCapture log(LogTag::Prefix);
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlases/sample_atlas.plist"));
    // The text after << is evaluated only when the check fails, that is when there is at least one
    // line, so front() is never called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 6u);

    // rect is the drawn part on the page, original the full untrimmed box, and offset how far the
    // drawn part's centre lies from the centre of that box.
    struct Expect {
        const char* name;
        Rect rect;
        Size original;
        Vec2 offset;
        bool rotated;
        bool placeholder;
    };
    // The rotated row lists its rect with the un-turned size, 8x4, although on the page it takes
    // up 4 columns and 8 rows. The two trimmed rows are the ones whose original size is larger
    // than the rect: 8x4 in 12x10 and 50x56 in 64x64.
    const Expect table[] = {
        {"page_whole.png", {0, 0, 16, 8}, {16, 8}, {0, 0}, false, false},
        {"page_red.png", {0, 0, 8, 4}, {8, 4}, {0, 0}, false, false},
        {"page_blue_trimmed.png", {8, 0, 8, 4}, {12, 10}, {1, -2}, false, false},
        {"page_left_rotated.png", {0, 0, 8, 4}, {8, 4}, {0, 0}, true, false},
        {"button_green.png", {0, 0, 200, 80}, {200, 80}, {0, 0}, false, true},
        {"icon_coin.png", {0, 0, 50, 56}, {64, 64}, {2, -3}, false, true},
    };
    engine::Texture2D* page = nullptr;
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(cache()->hasSpriteFrame(e.name));
        SpriteFrame* frame = cache()->getSpriteFrameByName(e.name);
        EXPECT_EQ(frame->getRect(), e.rect);
        EXPECT_EQ(frame->getOriginalSize(), e.original);
        EXPECT_EQ(frame->getOffset(), e.offset);
        EXPECT_EQ(frame->isRotated(), e.rotated);
        EXPECT_EQ(frame->isPlaceholder(), e.placeholder);
        ASSERT_NE(frame->getTexture(), nullptr);
        if (e.placeholder) {
            // The placeholder covers the drawn part only.
            EXPECT_EQ(frame->getTexture()->getContentSize(), e.rect.size);
        } else {
            // The first row with a picture sets the page, and the later ones must return the very
            // same texture object.
            if (!page) page = frame->getTexture();
            EXPECT_EQ(frame->getTexture(), page);  // one texture for the whole page
        }
    }
    // Stops here if no row supplied a page, since the checks below dereference it.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getContentSize(), Size(16, 8));
    // Row 0 is the top of the picture: column 0 lies in the red quarter, and column 8 is the first
    // one of the blue quarter.
    EXPECT_EQ(page->getPixel(0, 0), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(page->getPixel(8, 0), engine::Color4B(0, 0, 255, 255));
    // Trimmed: a 50x56 part of a 64x64 box, centre moved by (2, -3).
    EXPECT_EQ(cache()->getSpriteFrameByName("icon_coin.png")->getTrimmedRect(), Rect(9, 1, 50, 56));
}

TEST_F(SpriteFrameCacheTest, MissingNameIsNullWithOneLogLineAndAPlaceholderOnDemand) {
    LogCapture log(LogTag::Prefix);
    EXPECT_EQ(cache()->getSpriteFrameByName("never_listed.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("never_listed.png"), nullptr);
    SpriteFrame* first = cache()->getSpriteFrameOrPlaceholder("never_listed.png");
    SpriteFrame* second = cache()->getSpriteFrameOrPlaceholder("never_listed.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first->getOriginalSize(), Size(SpriteFrameCache::kMissingFrameSize, SpriteFrameCache::kMissingFrameSize));
    // The line above ties the size to the constant, and this one pins the constant itself, so
    // changing it fails here.
    EXPECT_EQ(first->getOriginalSize(), Size(32, 32));
    EXPECT_FALSE(cache()->hasSpriteFrame("never_listed.png"));
    EXPECT_FALSE(cache()->isSpriteFrameInCache("never_listed.png"));
    EXPECT_EQ(cache()->findSpriteFrame("never_listed.png"), nullptr);
    // Four requests through two different methods add up to a single line, because the name is
    // remembered after the first miss.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("\"never_listed.png\""), 1u);

    // Once an atlas lists the name, the real frame wins, even without a picture.
    cache()->addSpriteFramesWithString("frame never_listed.png 5 7\n", "late_atlas");
    ASSERT_NE(cache()->getSpriteFrameByName("never_listed.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("never_listed.png")->getOriginalSize(), Size(5, 7));
    EXPECT_TRUE(cache()->getSpriteFrameByName("never_listed.png")->isPlaceholder());
    EXPECT_EQ(cache()->getSpriteFrameOrPlaceholder("never_listed.png"),
              cache()->getSpriteFrameByName("never_listed.png"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SpriteFrameCacheTest, MalformedAtlasLoadsTheGoodRowsAndLogsFileAndLine) {
    LogCapture log(LogTag::Prefix);
    // Bad rows do not make the load fail: the result is true as long as the file itself could be
    // read and its good rows taken in.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlases/malformed_atlas.plist"));

    struct Loaded {
        const char* name;
        Size size;
        Vec2 offset;
    };
    const Loaded loaded[] = {
        {"good_one.png", {40, 30}, {0, 0}},
        {"good_bad_rect.png", {10, 12}, {0, 0}},
        {"good_clamped_offset.png", {24, 24}, {2, 0}},
        {"good_missing_picture.png", {8, 8}, {0, 0}},
        {"good_last.png", {5, 6}, {0, 0}},
    };
    // Comparing the total with the table shows that no further row slipped in, which the lookups
    // by name alone could not prove.
    EXPECT_EQ(cache()->getSpriteFrameCount(), std::size(loaded));
    for (const Loaded& l : loaded) {
        SCOPED_TRACE(l.name);
        SpriteFrame* frame = cache()->findSpriteFrame(l.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getOriginalSize(), l.size);
        EXPECT_EQ(frame->getOffset(), l.offset);
        // Frames without a usable picture are kept with their listed size, so layout that depends
        // on the size still works.
        EXPECT_TRUE(frame->isPlaceholder());
    }
    for (const char* skipped : {"missing_sizes.png", "bad_width.png", "zero_height.png", "too_wide.png"})
        EXPECT_FALSE(cache()->hasSpriteFrame(skipped)) << skipped;

    // One line per bad line, each naming the file and its line number.
    const int badLines[] = {3, 4, 5, 6, 7, 8, 9, 10, 11};
    // The total together with one match for each number rules out both a doubled message and a
    // stray one. Nine lines are faulty while four names are checked as skipped, so a faulty line
    // need not cost a frame.
    EXPECT_EQ(log.lines().size(), std::size(badLines));
    for (int line : badLines) {
        // The closing colon ends the number, so a search for one line cannot match a longer number
        // that starts with the same digits.
        std::string where = "atlases/malformed_atlas.plist:" + std::to_string(line) + ":";
        EXPECT_EQ(log.count(where), 1u) << where;
    }

    // Loading it again reads nothing and logs nothing.
    log.clear();
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("atlases/malformed_atlas.plist"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SpriteFrameCacheTest, RejectsUnreadableAtlasesAndUnsafePictureNames) {
    LogCapture log(LogTag::Prefix);
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("atlases/no_such_atlas.plist"));
    EXPECT_EQ(log.count("atlases/no_such_atlas.plist"), 1u);

    log.clear();
    cache()->addSpriteFramesWithString(
        "image /etc/passwd\n"
        "frame abs.png 4 4\n"
        "frame up.png 4 4 image=../fixtures/atlases/sample_page.png\n",
        "atlases/inline.plist");
    // One refusal is for the absolute path of the image line, the other for the path with .. that
    // up.png names for itself. Both frames stay listed and fall back to placeholders.
    EXPECT_EQ(log.count("refused"), 2u);
    ASSERT_TRUE(cache()->hasSpriteFrame("abs.png"));
    EXPECT_TRUE(cache()->getSpriteFrameByName("abs.png")->isPlaceholder());
    EXPECT_TRUE(cache()->getSpriteFrameByName("up.png")->isPlaceholder());

    log.clear();
    cache()->addSpriteFramesWithString("image sample_page.png\nframe outside.png 8 8 rect=12,0,8,8\n",
                                       "atlases/inline2.plist");
    EXPECT_EQ(log.count("atlases/inline2.plist:2:"), 1u);
    EXPECT_TRUE(cache()->getSpriteFrameByName("outside.png")->isPlaceholder());
}

TEST_F(SpriteFrameCacheTest, RemovingAnAtlasKeepsFramesThatALaterAtlasReplaced) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlases/sample_atlas.plist"));
    // Replaces the 200x80 button with a 100x40 one and adds a name that the sample atlas does not
    // have.
    cache()->addSpriteFramesWithString("frame button_green.png 100 40\nframe extra.png 3 3\n", "atlases/later.plist");
    SpriteFrame* kept = cache()->getSpriteFrameByName("page_red.png");
    // Unloading drops the cache's hold on the frame, so without this reference the pointer could
    // dangle when its rect is read further down.
    kept->retain();  // a sprite showing it

    // The atlas was loaded by its relative name and is removed by its full path. Both spellings
    // must lead to the same entry, and the loaded check below uses the relative one again.
    cache()->removeSpriteFramesFromFile(testsupport::fixturesDir() + "atlases/sample_atlas.plist");
    EXPECT_FALSE(cache()->hasSpriteFrame("page_red.png"));
    EXPECT_FALSE(cache()->hasSpriteFrame("icon_coin.png"));
    ASSERT_TRUE(cache()->hasSpriteFrame("button_green.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("button_green.png")->getOriginalSize(), Size(100, 40));
    EXPECT_TRUE(cache()->hasSpriteFrame("extra.png"));
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("atlases/sample_atlas.plist"));
    EXPECT_EQ(kept->getRect(), Rect(0, 0, 8, 4));  // still valid for its holder
    kept->release();

    // Removed files can be loaded again.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlases/sample_atlas.plist"));
    EXPECT_TRUE(cache()->hasSpriteFrame("page_red.png"));

    cache()->removeSpriteFrameByName("extra.png");
    EXPECT_FALSE(cache()->hasSpriteFrame("extra.png"));
    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
}

// A name two loaded atlases list stays while either is loaded, and the picture page they share too:
// unloading one gives the name back to the other, whichever was loaded last.
TEST_F(SpriteFrameCacheTest, ANameTwoAtlasesListStaysUntilBothAreUnloaded) {
    const std::string sample = testsupport::fixturesDir() + "atlases/sample_atlas.plist";
    const std::string other = "atlases/other.plist";
    // Both atlases list page_red.png, here with the lower right quarter of the page and in the
    // sample atlas with the upper left one, so the rect tells which atlas the current frame came
    // from.
    const std::string otherText =
        "image sample_page.png\nframe page_red.png 8 4 rect=8,4,8,4\nframe other_only.png 4 4\n";
    struct Case {
        const char* unloadedFirst;
        Rect keptRect;  ///< what page_red.png shows with only the other atlas loaded
    };
    // Both rounds use the same cache. Each ends with no frames left, which the next one needs in
    // order to load both atlases afresh.
    for (const Case& c : {Case{"other", Rect(0, 0, 8, 4)}, Case{"sample", Rect(8, 4, 8, 4)}}) {
        SCOPED_TRACE(c.unloadedFirst);
        LogCapture log(LogTag::Prefix);
        ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlases/sample_atlas.plist"));
        ASSERT_TRUE(cache()->addSpriteFramesWithString(otherText, other));
        EXPECT_EQ(cache()->getSpriteFrameByName("page_red.png")->getRect(), Rect(8, 4, 8, 4));  // the latest
        // page_whole.png is listed by the sample atlas alone, while page_red.png now comes from
        // the other one, so equal pointers prove that the page was not loaded twice.
        engine::Texture2D* page = cache()->getSpriteFrameByName("page_whole.png")->getTexture();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(cache()->getSpriteFrameByName("page_red.png")->getTexture(), page);

        // Converting to std::string makes == compare the text; two char pointers would be compared
        // by address.
        const bool sampleFirst = std::string(c.unloadedFirst) == "sample";
        cache()->removeSpriteFramesFromFile(sampleFirst ? sample : other);
        SpriteFrame* kept = cache()->getSpriteFrameByName("page_red.png");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getRect(), c.keptRect);
        EXPECT_EQ(kept->getTexture(), page);
        // Each atlas has one name of its own, so exactly one of these two remains after the first
        // unload.
        EXPECT_EQ(cache()->hasSpriteFrame("page_whole.png"), !sampleFirst);
        EXPECT_EQ(cache()->hasSpriteFrame("other_only.png"), sampleFirst);
        // Still drawn from the shared page.
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("page_red.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(20.f, 20.f);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(sprite);
        mHarness.runScene(scene);
        spritetest::RecordingRenderer renderer;
        Director::getInstance()->setRenderer(&renderer);
        mHarness.step();
        // Detached before the next assertion, because a failing ASSERT returns from the test at
        // once and the renderer is a local variable.
        Director::getInstance()->setRenderer(nullptr);
        ASSERT_EQ(renderer.quads.size(), 1u);
        EXPECT_EQ(renderer.quads[0].texture, page);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();

        cache()->removeSpriteFramesFromFile(sampleFirst ? other : sample);
        EXPECT_FALSE(cache()->hasSpriteFrame("page_red.png"));
        EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
    }
}

TEST_F(SpriteFrameCacheTest, FramesRecordThePixelFormatTheyWereLoadedWith) {
    using engine::Texture2D;
    // As the loading steps do: the background atlas in 16 bits, the others in 32.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    // The line "image -" ends the use of the page, so bg_sky.png has a placeholder texture. The
    // default format applies to both kinds, the loaded picture and the generated box.
    cache()->addSpriteFramesWithString("image sample_page.png\nframe bg_page.png 16 8\nimage -\nframe bg_sky.png 4 4\n",
                                       "atlases/background.plist");
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    cache()->addSpriteFramesWithString("frame tool.png 4 4\n", "atlases/tools.plist");
    // These checks run after the default has changed back, so they also show that the change
    // leaves loaded textures alone.
    EXPECT_EQ(cache()->findSpriteFrame("bg_page.png")->getTexture()->getPixelFormat(), Texture2D::PixelFormat::RGB565);
    EXPECT_EQ(cache()->findSpriteFrame("bg_sky.png")->getTexture()->getPixelFormat(), Texture2D::PixelFormat::RGB565);
    EXPECT_EQ(cache()->findSpriteFrame("tool.png")->getTexture()->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
}

// Uses no fixture, since every round needs a harness of its own that is built and torn down inside
// the loop.
TEST(SpriteFrameCacheLifetime, TeardownAndRecreationInOneProcess) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        testsupport::EngineHarness harness;
        engine::FileUtils::getInstance()->addSearchPath(testsupport::fixturesDir());
        auto* cache = SpriteFrameCache::getInstance();
        EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
        ASSERT_TRUE(cache->addSpriteFramesWithFile("atlases/sample_atlas.plist"));
        // Held past the cache's end, as a sprite in the pool would be.
        SpriteFrame* frame = cache->getSpriteFrameByName("page_whole.png");
        frame->retain();
        {
            LogCapture log(LogTag::Prefix);
            cache->getSpriteFrameByName("missing_each_round.png");
            EXPECT_EQ(log.lines().size(), 1u);  // the once-per-name memory starts over too
        }
        engine::Director::destroyInstance();
        // The retained frame keeps its texture alive, so the pixel can still be read after the
        // teardown.
        EXPECT_EQ(frame->getTexture()->getPixel(0, 0), engine::Color4B(255, 0, 0, 255));
        frame->release();
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
        // The line above asked for the instance again after the teardown, so that new cache is
        // removed here before the harness goes out of scope.
        SpriteFrameCache::destroyInstance();
    }
}

TEST_F(SpriteFrameCacheTest, ALightFrameIsAPaleBoxWithoutABorder) {
    const std::string dir = mHarness.writablePath();
    // The atlas is written into the harness's writable folder, which must be a search path for the
    // bare file name to be found. The folder is joined without a separator, so it has to end in
    // one.
    engine::FileUtils::getInstance()->addSearchPath(dir);
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
        "image -\nframe body.png 20 10 light\nframe framed.png 20 10\n", dir + "light_atlas.plist"));
    LogCapture log;
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("light_atlas.plist"));
    EXPECT_TRUE(log.lines().empty()) << log.all();

    const engine::Texture2D* body = cache()->findSpriteFrame("body.png")->getTexture();
    // Placeholder colours are derived from the frame name, so the same name must be passed here as
    // in the atlas.
    const engine::Color4B pale = engine::Texture2D::placeholderLightColor("body.png");
    const engine::Color4B fill = engine::Texture2D::placeholderFillColor("body.png");
    // The first and last pixels of the 20x10 box and its middle all have one colour, which leaves
    // no room for a border.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{19, 9}, std::pair{10, 5}}) EXPECT_EQ(body->getPixel(x, y), pale);
    // Three quarters of the way to white from the framed fill, channel by channel.
    EXPECT_EQ(pale.r, fill.r + (255 - fill.r) * 3 / 4);
    // Integer division rounds down: a fill of 100 gives 100 + 155 * 3 / 4 = 100 + 116 = 216.
    EXPECT_EQ(pale.g, fill.g + (255 - fill.g) * 3 / 4);
    EXPECT_EQ(pale.b, fill.b + (255 - fill.b) * 3 / 4);
    // A fill channel of 0 would give only 191, so this bound also requires fill channels of at
    // least 67, where 67 + 188 * 3 / 4 = 208.
    EXPECT_GE(std::min({pale.r, pale.g, pale.b}), 208);

    const engine::Texture2D* framed = cache()->findSpriteFrame("framed.png")->getTexture();
    EXPECT_EQ(framed->getPixel(0, 0), engine::Texture2D::placeholderBorderColor("framed.png"));
    EXPECT_EQ(framed->getPixel(10, 5), engine::Texture2D::placeholderFillColor("framed.png"));
}

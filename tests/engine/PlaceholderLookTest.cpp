// Placeholder looks from atlas lines: each option as the atlas writes it, the bad ones with their
// log line, and what the drawn pixels show (a shape on a clear ground with soft edges, a glow that
// fades to nothing, a centred mark, a patterned fill).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"

using engine::Color4B;
using engine::PlaceholderArt;
using engine::SpriteFrameCache;
using engine::Texture2D;
using testsupport::LogCapture;

namespace {

class PlaceholderLookTest : public ::testing::Test {
protected:
    /// Loads `lines` as an atlas; the log lines it gave.
    std::vector<std::string> load(const std::string& lines) {
        const std::string dir = mHarness.writablePath();
        engine::FileUtils::getInstance()->addSearchPath(dir);
        EXPECT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("image -\n" + lines, dir + "looks.plist"));
        LogCapture log;
        EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("looks.plist"));
        return log.lines();
    }
    const Texture2D* texture(const std::string& name) {
        const engine::SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name);
        return frame ? frame->getTexture() : nullptr;
    }

    testsupport::EngineHarness mHarness;
};

}  // namespace

TEST_F(PlaceholderLookTest, AtlasLinesGiveTheirLookOrALogLineAndTheFramedBox) {
    struct Case {
        const char* options;
        PlaceholderArt::Shape shape;
        PlaceholderArt::Pattern pattern;
        bool hasColor;
        Color4B color;
        const char* mark;
        const char* log;  ///< expected in the one log line; null: no line
    };
    using S = PlaceholderArt::Shape;
    using Pt = PlaceholderArt::Pattern;
    const Color4B none;
    const Case table[] = {
        {"shape=circle", S::Circle, Pt::None, false, none, "", nullptr},
        {"shape=diamond", S::Diamond, Pt::None, false, none, "", nullptr},
        {"shape=triangle", S::Triangle, Pt::None, false, none, "", nullptr},
        {"shape=hexagon", S::Hexagon, Pt::None, false, none, "", nullptr},
        {"shape=star", S::Star, Pt::None, false, none, "", nullptr},
        {"shape=drop", S::Drop, Pt::None, false, none, "", nullptr},
        {"shape=leaf", S::Leaf, Pt::None, false, none, "", nullptr},
        {"shape=shield", S::Shield, Pt::None, false, none, "", nullptr},
        {"shape=cloud", S::Cloud, Pt::None, false, none, "", nullptr},
        {"shape=glow", S::Glow, Pt::None, false, none, "", nullptr},
        {"shape=house", S::House, Pt::None, false, none, "", nullptr},
        {"shape=tower", S::Tower, Pt::None, false, none, "", nullptr},
        {"shape=tree", S::Tree, Pt::None, false, none, "", nullptr},
        {"shape=rock", S::Rock, Pt::None, false, none, "", nullptr},
        {"shape=wave", S::Wave, Pt::None, false, none, "", nullptr},
        {"pattern=grass", S::None, Pt::Grass, false, none, "", nullptr},
        {"pattern=water", S::None, Pt::Water, false, none, "", nullptr},
        {"pattern=stone", S::None, Pt::Stone, false, none, "", nullptr},
        {"pattern=sand shape=circle", S::Circle, Pt::Sand, false, none, "", nullptr},
        {"colour=#3a7", S::None, Pt::None, true, Color4B(0x33, 0xAA, 0x77, 255), "", nullptr},
        {"colour=#D64541", S::None, Pt::None, true, Color4B(214, 69, 65, 255), "", nullptr},
        {"colour=12,200,255", S::None, Pt::None, true, Color4B(12, 200, 255, 255), "", nullptr},
        {"mark=A", S::None, Pt::None, false, none, "A", nullptr},
        {"mark=x2 shape=star colour=#f08c28", S::Star, Pt::None, true, Color4B(240, 140, 40, 255), "x2", nullptr},
        {"mark=Key", S::None, Pt::None, false, none, "Key", nullptr},
        {"mark=金币", S::None, Pt::None, false, none, "金币", nullptr},
        // Bad input: the line is logged with the atlas and line, the frame keeps the framed box.
        {"shape=blob colour=#fff", S::None, Pt::None, false, none, "", "looks.plist:2: unknown shape"},
        {"pattern=lava", S::None, Pt::None, false, none, "", "looks.plist:2: unknown pattern"},
        {"colour=#12 shape=circle", S::None, Pt::None, false, none, "", "looks.plist:2: colour does not parse"},
        {"colour=256,0,0", S::None, Pt::None, false, none, "", "looks.plist:2: colour does not parse"},
        {"colour=red", S::None, Pt::None, false, none, "", "looks.plist:2: colour does not parse"},
        {"mark=Keys shape=shield", S::None, Pt::None, false, none, "", "looks.plist:2: mark needs one to three"},
        {"mark=", S::None, Pt::None, false, none, "", "looks.plist:2: mark needs one to three"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.options);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        const std::vector<std::string> lines = load(std::string("frame f.png 40 30 ") + c.options + "\n");
        if (c.log) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.log), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
        const Texture2D* t = texture("f.png");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), 40);
        const PlaceholderArt::Look& look = t->getPlaceholderLook();
        EXPECT_EQ(look.shape, c.shape);
        EXPECT_EQ(look.pattern, c.pattern);
        EXPECT_EQ(look.hasColor, c.hasColor);
        if (c.hasColor) {
            EXPECT_EQ(look.color, c.color);
        }
        EXPECT_EQ(look.mark, c.mark);
        if (look.empty()) {
            // Today's look: the framed box of the name's colours.
            EXPECT_EQ(t->getPixel(0, 0), Texture2D::placeholderBorderColor("f.png"));
            EXPECT_EQ(t->getPixel(20, 15), Texture2D::placeholderFillColor("f.png"));
        }
    }
}

TEST_F(PlaceholderLookTest, ShapesHaveSoftEdgesOnAClearGroundAndMarksSitInTheMiddle) {
    ASSERT_TRUE(load("frame coin.png 64 64 shape=circle colour=#f2d03b mark=C\n"
                     "frame glow.png 64 64 shape=glow colour=#ffd23c\n"
                     "frame fill.png 64 64 pattern=grass\n")
                    .empty());
    const Texture2D* coin = texture("coin.png");
    EXPECT_TRUE(coin->isAntialiased());
    EXPECT_EQ(coin->getPixel(0, 0).a, 0);  // outside the circle
    EXPECT_EQ(coin->getPixel(32, 6).a, 255);
    // Some pixels along the rim are partly covered: the edge is anti-aliased.
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        const uint8_t a = coin->getPixel(x, 32).a;
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 2);
    // The mark: dark ink on the yellow (black stands out more than white there), in the middle.
    int inkLeft = 64, inkRight = -1;
    for (int y = 16; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (const Color4B p = coin->getPixel(x, y); p.r < 60 && p.g < 60 && p.a == 255 && x > 8 && x < 56)
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
    ASSERT_GE(inkRight, 0);
    EXPECT_NEAR((inkLeft + inkRight) / 2.0, 31.5, 3.0);

    const Texture2D* glow = texture("glow.png");
    EXPECT_GE(glow->getPixel(32, 32).a, 230);
    EXPECT_LT(glow->getPixel(32, 4).a, 16);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 32}, std::pair{32, 63}}) EXPECT_EQ(glow->getPixel(x, y).a, 0);

    // A pattern fills the whole box with more than one colour.
    const Texture2D* fill = texture("fill.png");
    int differing = 0;
    for (int x = 0; x < 64; ++x) differing += fill->getPixel(x, 20) != fill->getPixel(0, 20);
    EXPECT_GE(differing, 6);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 63}}) EXPECT_EQ(fill->getPixel(x, y).a, 255);
}

// The hourglass: two bulbs, one over the other, and a neck much narrower than either between them.
TEST_F(PlaceholderLookTest, AnHourglassIsTwoBulbsJoinedByANarrowNeck) {
    ASSERT_TRUE(load("frame glass.png 80 110 shape=hourglass colour=#a8cce8\n").empty());
    const Texture2D* glass = texture("glass.png");
    auto width = [glass](int y) {
        int opaque = 0;
        for (int x = 0; x < 80; ++x) opaque += glass->getPixel(x, y).a == 255;
        return opaque;
    };
    const int neck = width(55);
    EXPECT_GT(neck, 0) << "the bulbs are joined";
    for (int y : {28, 82}) EXPECT_GT(width(y), 3 * neck) << y;
    EXPECT_EQ(glass->getPixel(2, 55).a, 0);
}

TEST(PlaceholderArtParse, ColoursAndCharacters) {
    Color4B c;
    EXPECT_TRUE(PlaceholderArt::parseColor("#000", &c));
    EXPECT_EQ(c, Color4B(0, 0, 0, 255));
    EXPECT_FALSE(PlaceholderArt::parseColor("#12345g", &c));
    EXPECT_FALSE(PlaceholderArt::parseColor("1,2", &c));
    EXPECT_FALSE(PlaceholderArt::parseColor("1,2,3,4", &c));
    EXPECT_FALSE(PlaceholderArt::parseColor("", &c));
    EXPECT_EQ(PlaceholderArt::countCharacters("abc"), 3);
    EXPECT_EQ(PlaceholderArt::countCharacters("金币"), 2);
    EXPECT_EQ(PlaceholderArt::countCharacters("\xE9"), -1);
}

/*
 * Checks how a label measures, wraps, aligns and rasterises text, mostly by comparing one label
 * with another. A text change marks nothing visible by itself; the tests read sizes, lines and
 * glyphs straight afterwards and expect them to be up to date. Fonts come from the FontCache,
 * which goes away with the Director, so tests may change its font paths and tear it down. Expected
 * heights come from DejaVu's own metrics, while expected widths are measured with fresh labels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::Color4B;
using engine::FontCache;
using engine::Label;
using engine::LabelBitmap;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::TTFConfig;

namespace {

// Must stand before the next constant, which is built from it: constants of one file are
// initialised from top to bottom.
const std::string kFontDir = "/usr/share/fonts/truetype/dejavu/";
const std::string kMono = kFontDir + "DejaVuSansMono.ttf";
// DejaVu Sans: 2048 units per em, line height 2384 units.
constexpr float kLineHeightPerPixel = 2384.f / 2048.f;

// Gives each test a fresh harness, and so default font paths and an empty font cache to start
// from.
class LabelTest : public ::testing::Test {
protected:
    // Uses EXPECT because an ASSERT can only stand in a function that returns nothing; a null
    // label is reported but still returned.
    static Label* make(const std::string& text, const std::string& font = "regular", float size = 20.f) {
        Label* label = Label::createWithSystemFont(text, font, size);
        EXPECT_NE(label, nullptr);
        return label;
    }
    // Measures on a label of its own without width limit or effects, so the result is the natural
    // width of the text and leaves the label under test alone.
    static float widthOf(const std::string& text, const std::string& font = "regular", float size = 20.f) {
        return make(text, font, size)->getContentSize().width;
    }
    /// The text of each laid-out line (ASCII texts).
    static std::vector<std::string> lineTexts(const Label* label) {
        // Sized by the line count rather than by the glyphs, so lines without glyphs appear as
        // empty strings. at() throws when a glyph names a line beyond that count.
        std::vector<std::string> lines(label->getStringNumLines());
        for (const auto& glyph : label->getGlyphs()) lines.at(glyph.line) += static_cast<char>(glyph.codepoint);
        return lines;
    }
    // Counts within a half-open rectangle: x1 and y1 are excluded. Row 0 is the top of the
    // picture, unlike the glyph origins, which count upwards from the bottom.
    static size_t inkPixels(const LabelBitmap& bitmap, int x0, int y0, int x1, int y1) {
        size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += bitmap.at(x, y) > 0 ? 1 : 0;
        return n;
    }

    testsupport::EngineHarness mHarness;
};

// --- measuring ---------------------------------------------------------------------------------

TEST_F(LabelTest, SizeScalesLinearlyWithFontSize) {
    const std::string text = "Welcome to the village";
    const float ratio = widthOf(text, "regular", 24.f) / 24.f;
    float previousWidth = 0.f;
    // The sizes must rise, because each width is compared with the one before.
    for (float size : {12.f, 18.f, 20.f, 24.f, 30.f, 40.f, 65.f}) {
        Label* label = make(text, "regular", size);
        const Size& s = label->getContentSize();
        EXPECT_GT(s.width, previousWidth) << size;
        EXPECT_NEAR(s.width / size, ratio, ratio * 0.01f) << size;
        // The height comes from the font's metrics alone and is checked without slack: size 24
        // gives 1.1640625 * 24 = 27.9375. The width gets one percent, as glyph advances need not
        // scale exactly.
        EXPECT_FLOAT_EQ(s.height, kLineHeightPerPixel * size) << size;
        EXPECT_FLOAT_EQ(label->getLineHeight(), kLineHeightPerPixel * size) << size;
        previousWidth = s.width;
    }
    // Changing the size of an existing label measures it again.
    Label* label = make(text, "regular", 20.f);
    const float at20 = label->getContentSize().width;
    label->setSystemFontSize(40.f);
    EXPECT_NEAR(label->getContentSize().width, 2.f * at20, 0.01f);
}

TEST_F(LabelTest, BoldIsWiderThanRegular) {
    for (const char* text : {"Gold", "Build the mill", "0123456789", "WWW"}) {
        EXPECT_GT(widthOf(text, "bold"), widthOf(text, "regular")) << text;
        // Both faces share their line metrics, so switching to bold changes the width and never
        // the height of a line.
        EXPECT_FLOAT_EQ(make(text, "bold")->getContentSize().height, make(text, "regular")->getContentSize().height);
    }
    Label* label = make("Build the mill");
    const float regular = label->getContentSize().width;
    // Changing the font on an existing label must give the same width as making the label with
    // that font.
    label->setSystemFontName("bold");
    EXPECT_FLOAT_EQ(label->getContentSize().width, widthOf("Build the mill", "bold"));
    EXPECT_GT(label->getContentSize().width, regular);
}

TEST_F(LabelTest, KerningPullsPairsTogether) {
    for (const char* pair : {"AV", "To", "Ly"}) {
        std::string text(pair);
        // The two letters measured apart carry no kerning, so their sum is the width the pair
        // would have without it.
        const float apart = widthOf(text.substr(0, 1)) + widthOf(text.substr(1, 1));
        Label* label = make(text);
        EXPECT_LT(label->getContentSize().width, apart - 0.5f) << pair;
        ASSERT_EQ(label->getGlyphs().size(), 2u);
        // The gain must show in the second glyph's position as well, not just in the total: it
        // starts before the first letter's own width ends.
        EXPECT_LT(label->getGlyphs()[1].origin.x, widthOf(text.substr(0, 1))) << pair;
    }
    // A pair without kerning measures as the sum of its letters.
    EXPECT_NEAR(widthOf("oo"), 2.f * widthOf("o"), 1e-3f);
}

TEST_F(LabelTest, LineHeightAndSpacingStackLines) {
    Label* label = make("first\nsecond");
    // 1.1640625 * 20 = 23.28125, the height of one line at the default size of these tests.
    const float fontLine = kLineHeightPerPixel * 20.f;
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2.f * fontLine);
    label->setLineHeight(40.f);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 40.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 80.f);
    label->setLineSpacing(10.f);
    // Spacing goes between lines and not after the last: 2 * 40 + 10 = 90.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 90.f);
    const auto& glyphs = label->getGlyphs();
    // Origins grow upwards, so the first line has the larger y; the lines are 40 + 10 apart.
    EXPECT_FLOAT_EQ(glyphs.front().origin.y - glyphs.back().origin.y, 50.f);
    // Zero means the font's own line height again. The spacing is a separate setting and stays: 2
    // * 23.28125 + 10 = 56.5625.
    label->setLineHeight(0.f);
    EXPECT_FLOAT_EQ(label->getLineHeight(), fontLine);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2.f * fontLine + 10.f);
}

TEST_F(LabelTest, ExplicitNewlinesBreakLines) {
    struct Case {
        const char* text;
        unsigned lines;
        const char* widest;
    };
    // Each newline opens a line even when nothing follows it, so "\n" alone makes two empty lines
    // and a trailing newline adds one. The pair "\r\n" is a single break.
    const Case cases[] = {
        {"wide line\nx", 2, "wide line"},
        {"x\nwide line", 2, "wide line"},
        {"a\n\nbb", 3, "bb"},
        {"trailing\n", 2, "trailing"},
        {"\n", 2, ""},
        {"dos\r\nlines", 2, "lines"},
    };
    const float lineHeight = kLineHeightPerPixel * 20.f;
    for (const Case& c : cases) {
        Label* label = make(c.text);
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(c.lines) * lineHeight) << c.text;
        // The label is as wide as its widest line, wherever that line stands; for the bare newline
        // that is the width of empty text.
        EXPECT_FLOAT_EQ(label->getContentSize().width, widthOf(c.widest)) << c.text;
        for (const auto& glyph : label->getGlyphs()) EXPECT_NE(glyph.codepoint, U'\n');
    }
}

TEST_F(LabelTest, EmptyStringHasNoSize) {
    Label* label = make("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    // Empty text has no line at all, unlike a lone newline, which has two.
    EXPECT_EQ(label->getStringNumLines(), 0u);
    EXPECT_TRUE(label->getGlyphs().empty());
    EXPECT_EQ(label->rasterize().width, 0);
    label->setString("text");
    EXPECT_GT(label->getContentSize().width, 0.f);
    // Going back to empty must clear what the earlier text had measured.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    // Effects do not give empty text a size; a fixed box keeps its own.
    label->enableOutline(Color4B::BLACK, 3);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    label->setDimensions(50.f, 20.f);
    // The fixed box is taken as given: the outline of 3 enabled above does not widen it.
    EXPECT_EQ(label->getContentSize(), Size(50.f, 20.f));
}

TEST_F(LabelTest, Utf8TextAndMissingGlyphs) {
    Label* polish = make("Zażółć");
    // Length is counted in codepoints, not bytes: these six letters take ten bytes in UTF-8.
    EXPECT_EQ(polish->getStringLength(), 6u);
    ASSERT_EQ(polish->getGlyphs().size(), 6u);
    for (const auto& glyph : polish->getGlyphs()) EXPECT_NE(glyph.glyphIndex, 0u);
    EXPECT_EQ(polish->getGlyphs()[1].codepoint, U'a');
    EXPECT_EQ(polish->getGlyphs()[2].codepoint, U'ż');
    EXPECT_GT(polish->getContentSize().width, widthOf("Za"));

    // No face of the chain has Egyptian hieroglyphs: the text still measures, as missing-glyph
    // boxes of the label's face, logged once.
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    Label* unknown = make("\U00013000\U00013001");
    ASSERT_EQ(unknown->getGlyphs().size(), 2u);
    for (const auto& glyph : unknown->getGlyphs()) {
        EXPECT_EQ(glyph.glyphIndex, 0u);
        // The box comes from the label's own face and not from the fallback one, so its size fits
        // the text around it.
        EXPECT_EQ(glyph.face, engine::FontCache::getInstance()->getFace("regular"));
    }
    EXPECT_GT(unknown->getContentSize().width, 0.f);
    EXPECT_GT(unknown->rasterize().width, 0);
    // A third character that has not appeared before, yet the count below stays at 1: the message
    // is logged once and not per character.
    make("\U00013002");
    EXPECT_EQ(logs.count("has no glyph"), 1u);

    struct Bad {
        const char* bytes;
        size_t codepoints;
    };
    // A broken sequence still yields codepoints, so the text keeps a length and a width. The
    // overlong and the surrogate sequence give one per byte, as does the one cut short. The
    // literals are split before "b" because a hex escape takes all hex digits that follow, and
    // "\xffb" would be read as one escape.
    const Bad bad[] = {
        {"a\xff"
         "b",
         3},  // a byte that starts nothing
        {"a\xc3"
         "b",
         3},                      // a lead byte without its continuation
        {"\xc0\xaf", 2},          // overlong encoding
        {"\xed\xa0\x80", 3},      // surrogate
        {"\xe2\x82", 2},          // cut short at the end
        {"\xf0\x9f\x98\x80", 1},  // four bytes, beyond the fonts
    };
    for (const Bad& b : bad) {
        Label* label = make(b.bytes);
        EXPECT_EQ(label->getStringLength(), b.codepoints) << b.bytes;
        // One glyph per codepoint, so a damaged byte is shown instead of silently dropped.
        EXPECT_EQ(label->getGlyphs().size(), b.codepoints) << b.bytes;
        EXPECT_GT(label->getContentSize().width, 0.f);
    }
    // The lead byte without its continuation becomes the replacement character, and the letter
    // after it is kept.
    EXPECT_EQ(make("\xc3"
                   "b")
                  ->getGlyphs()[0]
                  .codepoint,
              U'\uFFFD');
}

// --- wrapping ----------------------------------------------------------------------------------

// Korean and Chinese come glyph by glyph from the CJK fallback face; line metrics stay the label's.
TEST_F(LabelTest, HangulAndHanMeasureWithTheFallbackFace) {
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    FontCache* cache = FontCache::getInstance();
    engine::FontFace* regular = cache->getFace("regular");
    ASSERT_EQ(FontCache::getFallbackFontPaths().size(), 1u);
    // Asks for exactly this file, so that a missing face shows up here as null with a hint, before
    // the glyph checks depend on it.
    engine::FontFace* cjk = cache->getFaceExact(FontCache::getFallbackFontPaths()[0]);
    ASSERT_NE(cjk, nullptr) << "scripts/setup installs the CJK face";

    for (const std::string text : {"안녕하세요", "村庄市场", "Gold 금화 金币"}) {
        SCOPED_TRACE(text);
        Label* label = make(text, "regular", 24.f);
        float width = 0.f;
        for (const auto& glyph : label->getGlyphs()) {
            // Spaces count as Latin here, so in the mixed text they must come from the label's
            // face too.
            const bool latin = glyph.codepoint < 0x80;
            // Compares pointers: glyphs of one font share the face object held by the cache.
            EXPECT_EQ(glyph.face, latin ? regular : cjk);
            EXPECT_NE(glyph.glyphIndex, 0u);
            // Adds up the bare advances; without kerning the line must be as wide as this sum.
            width += glyph.face->findGlyph(glyph.codepoint, 24.f).advance;
        }
        // The mixed text has no kerned pairs across faces, and "Gold " none that kern in DejaVu.
        EXPECT_NEAR(label->getContentSize().width, width, 0.5f);
        // The taller or lower metrics of the fallback face must not change the line height, or
        // mixed lines would jump.
        EXPECT_FLOAT_EQ(label->getContentSize().height, regular->getLineHeight(24.f));
        // A CJK glyph is about one em wide.
        EXPECT_NEAR(cjk->findGlyph(U'金', 24.f).advance, 24.f, 1.f);
    }
    EXPECT_EQ(logs.count("has no glyph"), 0u);

    // Without a loadable fallback the text measures as the face's missing-glyph boxes, logged once.
    FontCache::setFallbackFontPaths({"no_such_cjk_face.ttc"});
    // A label made after the setting, in another face: its two missing glyphs share one message,
    // and the unusable path is named once.
    Label* boxes = make("안녕", "bold");
    for (const auto& glyph : boxes->getGlyphs()) EXPECT_EQ(glyph.glyphIndex, 0u);
    EXPECT_GT(boxes->getContentSize().width, 0.f);
    EXPECT_EQ(logs.count("no_such_cjk_face.ttc"), 1u);
    EXPECT_EQ(logs.count("has no glyph"), 1u);
}

TEST_F(LabelTest, WrapsAtSpacesWithinTheMaxLineWidth) {
    const std::string text = "Collect three golden acorns from the old oak tree before the winter festival begins";
    Label* label = make(text);
    const float fullWidth = label->getContentSize().width;
    EXPECT_EQ(label->getStringNumLines(), 1u);

    // Limits are set one after another on the same label, so each pass also checks that the
    // previous wrapping is undone.
    for (float maxWidth : {fullWidth / 2.f, fullWidth / 3.f, 150.f, 120.f}) {
        label->setMaxLineWidth(maxWidth);
        const auto lines = lineTexts(label);
        // A lower bound from the widths alone: a text 800 wide at a limit of 150 needs at least 5
        // lines.
        EXPECT_GE(lines.size(), static_cast<size_t>(fullWidth / maxWidth)) << maxWidth;
        EXPECT_LE(label->getContentSize().width, maxWidth) << maxWidth;
        EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(lines.size()) * label->getLineHeight());
        // Nothing lost and every break at a space that the wrap consumed.
        std::string joined;
        // Wrapping removes one space at a break, so joining with one space must give the text back
        // exactly.
        for (const auto& line : lines) joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(joined, text) << maxWidth;
        // Greedy: the next word would not have fitted on the line.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            // The line plus the first word of the next one. When the next line is a single word,
            // find() returns npos and substr takes the whole line.
            std::string longer = lines[i] + " " + lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(widthOf(longer), maxWidth) << longer;
            EXPECT_LE(label->getLineWidths()[i], maxWidth);
        }
    }
    // Zero lifts the limit, and the text returns to its single line and full width.
    label->setMaxLineWidth(0.f);
    EXPECT_EQ(label->getStringNumLines(), 1u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, fullWidth);
}

TEST_F(LabelTest, LongWordBreaksBetweenCharacters) {
    const std::string word = "Supercalifragilisticexpialidocious";
    // The space after "a" is a break, so the long word starts on a line of its own instead of
    // filling up the first.
    Label* label = make("a " + word + " b");
    label->setMaxLineWidth(60.f);
    const auto lines = lineTexts(label);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "a");
    EXPECT_EQ(lines.back().back(), 'b');
    std::string rejoined;
    for (size_t i = 1; i < lines.size(); ++i) rejoined += lines[i];
    // Compares only the length of the word, because the "b" may share a line with its end or
    // follow on a line of its own.
    EXPECT_EQ(rejoined.substr(0, word.size()), word);
    EXPECT_LE(label->getContentSize().width, 60.f);
    // A line narrower than one glyph still makes progress, one glyph per line.
    Label* narrow = make("abc");
    narrow->setMaxLineWidth(1.f);
    // The limit of 1 is below any letter's width. A line has to take at least one glyph all the
    // same, or the layout would never finish.
    EXPECT_EQ(narrow->getStringNumLines(), 3u);
}

// Chinese has no spaces between words: a line may end between any two Han characters, but never
// just before closing or after opening punctuation.
TEST_F(LabelTest, ChineseWrapsBetweenCharactersAndKeepsPunctuationOnItsLine) {
    // The codepoints of each laid-out line.
    auto lines = [](const Label* label) {
        // Collects whole codepoints, because Han characters do not fit the single chars that
        // lineTexts() uses.
        std::vector<std::u32string> out(label->getStringNumLines());
        for (const auto& glyph : label->getGlyphs()) out.at(glyph.line) += glyph.codepoint;
        return out;
    };
    struct Case {
        const char* text;
        const char* fits;  // what the max line width is measured from
        std::vector<std::u32string> expected;
    };
    // The limit is the width of the second text, so it decides how many glyphs fit. In the bracket
    // case three fit, and six characters would fill two lines; since the opening bracket may not
    // end a line, the first holds two and the text takes three lines.
    const Case cases[] = {
        // A Latin word before the Han text no longer leaves the line at its space.
        {"Gold 金币金币金币金币", "Gold 金币金", {U"Gold 金币金", U"币金币金币"}},
        {"你的存档来自 Stonerill 2。请更新", "你的存档来自 Stonerill 2。", {U"你的存档来自 Stonerill 2。", U"请更新"}},
        // The comma would start the second line: the line ends one character earlier.
        {"金币金，金币", "金币金", {U"金币", U"金，金", U"币"}},
        // An opening bracket goes with the word it opens.
        {"金币「金币」", "金币「", {U"金币", U"「金", U"币」"}},
        // Latin words still wrap at their spaces only.
        {"one two three", "one two", {U"one two", U"three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = make(c.text);
        // Half a pixel of slack, so that a line of exactly the measured text fits despite
        // rounding.
        label->setMaxLineWidth(widthOf(c.fits) + 0.5f);
        EXPECT_EQ(lines(label), c.expected);
        for (float width : label->getLineWidths()) EXPECT_LE(width, widthOf(c.fits) + 0.5f);
    }
}

TEST_F(LabelTest, WrappingKeepsExplicitBreaksAndDropsHangingSpaces) {
    Label* label = make("one two three\nfour five six");
    // Wide enough for "four five" but not for "one two three", so both halves wrap while the
    // newline between them still breaks.
    label->setMaxLineWidth(widthOf("four five") + 1.f);
    EXPECT_EQ(lineTexts(label), (std::vector<std::string>{"one two", "three", "four five", "six"}));
    label->setString("spaces   between   words   ");
    label->setMaxLineWidth(widthOf("between") + 2.f);
    // The whole run of spaces at a break disappears, not just one, and the spaces at the end open
    // no further line.
    EXPECT_EQ(lineTexts(label), (std::vector<std::string>{"spaces", "between", "words"}));
    // The dropped spaces do not count towards the width either.
    EXPECT_LE(label->getContentSize().width, widthOf("between") + 2.f);
}

// --- box and alignment --------------------------------------------------------------------------

TEST_F(LabelTest, DimensionsFixTheContentSize) {
    // The box is also the wrapping limit: the short text leaves it mostly empty, and the long one
    // below has to break at 300.
    Label* label = Label::createWithSystemFont("Short", "regular", 20.f, Size(300.f, 100.f), TextHAlignment::LEFT);
    EXPECT_EQ(label->getContentSize(), Size(300.f, 100.f));
    label->setString("A much longer text that has to wrap inside the box because it is far too wide");
    EXPECT_EQ(label->getContentSize(), Size(300.f, 100.f));
    EXPECT_GT(label->getStringNumLines(), 1u);
    for (float width : label->getLineWidths()) EXPECT_LE(width, 300.f);

    // Both sides at zero end the fixed box: the same text returns to one line, wider than the box
    // was.
    label->setDimensions(0.f, 0.f);
    EXPECT_EQ(label->getStringNumLines(), 1u);
    EXPECT_GT(label->getContentSize().width, 300.f);
    // A zero side follows the text.
    label->setWidth(200.f);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 200.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height,
                    static_cast<float>(label->getStringNumLines()) * label->getLineHeight());
    label->setHeight(150.f);
    // With both sides set, the box no longer depends on the number of lines.
    EXPECT_EQ(label->getContentSize(), Size(200.f, 150.f));
}

TEST_F(LabelTest, AlignmentInsideABoxMovesGlyphsNotTheSize) {
    const float lineWidth = widthOf("Gold");
    const float lineHeight = kLineHeightPerPixel * 20.f;
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float left;  // where the line starts
        float top;   // where the line's band starts, from the bottom
    };
    // The top of the line's band is measured from the bottom of the box 100 high. At the top it is
    // 100, at the bottom one line height, 23.28, and in the centre 50 + 23.28 / 2 = 61.64. The
    // baseline lies 1901 / 2048 * 20 = 18.56 lower, which for the bottom case is 4.72.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0.f, 100.f},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, (300.f - lineWidth) / 2.f, 50.f + lineHeight / 2.f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 300.f - lineWidth, lineHeight},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont("Gold", "regular", 20.f, Size(300.f, 100.f), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(300.f, 100.f));
        const auto& glyphs = label->getGlyphs();
        EXPECT_NEAR(glyphs.front().origin.x, c.left, 1e-3f);
        // DejaVu's ascent and descent fill the line exactly: the baseline sits one ascent below the top.
        EXPECT_NEAR(glyphs.front().origin.y, c.top - 1901.f / 2048.f * 20.f, 1e-3f);
    }
}

TEST_F(LabelTest, AlignmentOfLinesOfDifferentWidths) {
    const float wide = widthOf("wide wide wide");
    const float narrow = widthOf("x");
    struct Case {
        TextHAlignment h;
        float xStart;
    };
    // Without a fixed box the lines align within the widest one, so only the narrow line moves.
    for (const Case& c : {Case{TextHAlignment::LEFT, 0.f}, Case{TextHAlignment::CENTER, (wide - narrow) / 2.f},
                          Case{TextHAlignment::RIGHT, wide - narrow}}) {
        Label* label = make("wide wide wide\nx");
        label->setHorizontalAlignment(c.h);
        EXPECT_FLOAT_EQ(label->getContentSize().width, wide);
        EXPECT_NEAR(label->getGlyphs().back().origin.x, c.xStart, 1e-3f);
        // The widest line fills the label and starts at zero under each alignment.
        EXPECT_NEAR(label->getGlyphs().front().origin.x, 0.f, 1e-3f);
    }
}

// --- lazy layout through the node interface ------------------------------------------------------

TEST_F(LabelTest, NodeGeometryFollowsTheTextAfterAChange) {
    Label* label = make("ab");
    // The same object seen as a plain Node, so the checks show that code which knows nothing of
    // labels gets fresh sizes too.
    engine::Node* node = label;
    label->setPosition(100.f, 100.f);
    const Size before = node->getContentSize();
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);

    // Two changes before the next read; the size must reflect both.
    label->setString("a much longer string");
    label->setSystemFontSize(30.f);
    const Size after = node->getContentSize();
    EXPECT_FLOAT_EQ(after.width, widthOf("a much longer string", "regular", 30.f));
    EXPECT_GT(after.width, before.width);

    label->setString("another text entirely");
    const float width = widthOf("another text entirely", "regular", 30.f);
    EXPECT_FLOAT_EQ(node->getBoundingBox().size.width, width);
    // The label stands at x = 100 with its anchor in the middle, so its left edge is half the
    // width to the left.
    EXPECT_FLOAT_EQ(node->getBoundingBox().origin.x, 100.f - width / 2.f);
    // From here each text change is followed by a different getter, because each one has to bring
    // the layout up to date by itself. Reading the content size first would hide a getter that
    // does not.
    label->setString("changed again");
    EXPECT_FLOAT_EQ(node->getAnchorPointInPoints().x, widthOf("changed again", "regular", 30.f) / 2.f);
    label->setString("and once more");
    EXPECT_FLOAT_EQ(node->getHalfContentSize().width, widthOf("and once more", "regular", 30.f) / 2.f);
    label->setString("wider and wider still");
    label->setScale(2.f);
    // Scaling multiplies the freshly measured width and leaves the layout itself alone.
    EXPECT_FLOAT_EQ(node->getScaledContentSize().width, 2.f * widthOf("wider and wider still", "regular", 30.f));
}

// --- effects ---------------------------------------------------------------------------------------

TEST_F(LabelTest, OutlineGrowsTheBoxAndShadowDoesNot) {
    Label* label = make("Runes");
    const Size plain = label->getContentSize();
    const float firstX = label->getGlyphs().front().origin.x;

    label->enableShadow(Color4B(0, 0, 0, 140), Size(2.f, -2.f), 0);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getContentSize(), plain);

    label->enableOutline(Color4B(255, 0, 0, 255), 3);
    // The outline of 3 is added on both sides, so width and height grow by 6. The shadow is still
    // on and adds nothing.
    EXPECT_EQ(label->getContentSize(), plain + Size(6.f, 6.f));
    // The glyphs shift right by the outline width, which leaves room for the stroke on the left.
    EXPECT_FLOAT_EQ(label->getGlyphs().front().origin.x, firstX + 3.f);

    label->disableEffect(engine::LabelEffect::SHADOW);
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_TRUE(label->isOutlineEnabled());
    label->enableShadow();
    // Without an argument both effects go: the outline enabled further up and the shadow just put
    // back.
    label->disableEffect();
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_FALSE(label->isOutlineEnabled());
    // The growth is not lasting: without the outline the label has its first size again.
    EXPECT_EQ(label->getContentSize(), plain);
}

// --- fonts -----------------------------------------------------------------------------------------

TEST_F(LabelTest, FontNamesPathsAndFallback) {
    // A file name is a font of its own.
    EXPECT_GT(widthOf("iiii", kMono), widthOf("iiii", "regular"));

    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    EXPECT_FLOAT_EQ(widthOf("Fallback", "Helvetica"), widthOf("Fallback", "regular"));
    widthOf("again", "Helvetica");
    // Two labels asked for the unknown name, but the warning comes once.
    EXPECT_EQ(logs.count("no font \"Helvetica\""), 1u);
    EXPECT_FLOAT_EQ(widthOf("Missing", "/nowhere/missing.ttf"), widthOf("Missing", "regular"));
    EXPECT_EQ(logs.count("/nowhere/missing.ttf"), 2u);  // the file, then the fallback

    // A path setting takes effect on labels already made.
    Label* label = make("iiii");
    // Kept as a number for the last check, after the path has been changed and the cache purged.
    const float regular = label->getContentSize().width;
    FontCache::setFontPath("regular", kMono);
    EXPECT_EQ(FontCache::getFontPath("regular"), kMono);
    // The label was not touched in between: the new path alone makes it measure again.
    EXPECT_FLOAT_EQ(label->getContentSize().width, widthOf("iiii", kMono));
    // A purge restores the default paths.
    engine::Director::destroyInstance();
    EXPECT_EQ(FontCache::getFontPath("regular"), kFontDir + "DejaVuSans.ttf");
    EXPECT_FLOAT_EQ(widthOf("iiii"), regular);
}

TEST_F(LabelTest, TTFLabels) {
    // The defaults the game's font configurations rely on.
    TTFConfig defaults;
    // An empty path means that no font was chosen; creating a label from these defaults fails
    // further down.
    EXPECT_EQ(defaults.fontFilePath, "");
    EXPECT_FLOAT_EQ(defaults.fontSize, 12.f);
    EXPECT_EQ(defaults.glyphs, engine::GlyphCollection::DYNAMIC);
    EXPECT_EQ(defaults.customGlyphs, nullptr);
    EXPECT_FALSE(defaults.distanceFieldEnabled);
    EXPECT_EQ(defaults.outlineSize, 0);

    const std::string bold = kFontDir + "DejaVuSans-Bold.ttf";
    Label* label = Label::createWithTTF(TTFConfig(bold, 30.f), "Market", TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    // A face reached by its file path measures the same as the one reached by the name "bold".
    EXPECT_EQ(label->getContentSize(), make("Market", "bold", 30.f)->getContentSize());
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);

    // The last argument limits the line width, which makes this text wrap.
    Label* wrapped = Label::createWithTTF(TTFConfig(bold, 30.f), "Market day today", TextHAlignment::LEFT, 120);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GT(wrapped->getStringNumLines(), 1u);
    EXPECT_LE(wrapped->getContentSize().width, 120.f);

    TTFConfig outlined(bold, 30.f);
    outlined.outlineSize = 2;
    // The outline size in the configuration works like enableOutline(): 2 on each side adds 4 to
    // width and height.
    EXPECT_EQ(Label::createWithTTF(outlined, "Market")->getContentSize(), label->getContentSize() + Size(4.f, 4.f));

    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    // Unlike system font labels, which fall back to the regular face, a label with an explicit
    // font file is refused with null.
    EXPECT_EQ(Label::createWithTTF(defaults, "no font"), nullptr);
    EXPECT_EQ(Label::createWithTTF(TTFConfig("/nowhere/x.ttf", 20.f), "no font"), nullptr);
    // Counted before the switch below, which names the same path again.
    EXPECT_EQ(logs.count("/nowhere/x.ttf"), 2u);
    // A failed switch leaves the label as it was.
    EXPECT_FALSE(label->setTTFConfig(TTFConfig("/nowhere/x.ttf", 20.f)));
    EXPECT_EQ(label->getSystemFontName(), bold);
}

TEST_F(LabelTest, FontCacheIsPurgedAndRebuiltWithTheDirector) {
    Label* kept = make("Survives the purge");
    // The test's own reference keeps the label alive through the teardown of the director; the
    // release() below matches it.
    kept->retain();
    const Size size = kept->getContentSize();
    ASSERT_TRUE(FontCache::hasInstance());
    // Faces are loaded on use: one text in regular gives one face, and the bold text after it a
    // second.
    EXPECT_EQ(FontCache::getInstance()->getFaceCount(), 1u);
    widthOf("bold too", "bold");
    EXPECT_EQ(FontCache::getInstance()->getFaceCount(), 2u);

    engine::Director::destroyInstance();
    // Asked through hasInstance(), because getInstance() would build a new cache.
    EXPECT_FALSE(FontCache::hasInstance());
    // A label kept across the purge measures again on the rebuilt cache.
    kept->setString("Survives the purge!");
    kept->setString("Survives the purge");
    // The text changed and changed back after the purge, and still gives the size from before it.
    EXPECT_EQ(kept->getContentSize(), size);
    // Measuring the label was enough to bring the cache back.
    EXPECT_TRUE(FontCache::hasInstance());
    EXPECT_EQ(make("Survives the purge")->getContentSize(), size);
    kept->release();

    // Several rounds, so that a rebuilt cache is shown to survive being torn down again.
    for (int round = 0; round < 3; ++round) {
        engine::Director::destroyInstance();
        EXPECT_EQ(make("Survives the purge")->getContentSize(), size);
    }
}

// --- rasterising -------------------------------------------------------------------------------------

TEST_F(LabelTest, RasterisesIntoTheContentBox) {
    Label* label = make("Hello");
    const Size size = label->getContentSize();
    LabelBitmap fill = label->rasterize();
    // The picture has whole pixels, so the fractional box is rounded up: a height of 23.28 gives
    // 24 rows.
    EXPECT_EQ(fill.width, static_cast<int>(std::ceil(size.width)));
    EXPECT_EQ(fill.height, static_cast<int>(std::ceil(size.height)));
    const size_t ink = inkPixels(fill, 0, 0, fill.width, fill.height);
    EXPECT_GT(ink, 100u);
    // At least one pixel lies fully inside a stroke; a maximum below 255 would leave the text pale
    // throughout.
    EXPECT_EQ(*std::max_element(fill.alpha.begin(), fill.alpha.end()), 255);
    // Ink lies within the glyphs' ink boxes: nothing below the descent of a text without descenders.
    const int baselineRow = fill.height - static_cast<int>(std::ceil(label->getGlyphs()[0].origin.y));
    // The glyph origin counts from the bottom and rows from the top. With 24 rows and the origin
    // at 4.72 the baseline row is 24 - 5 = 19, so rows 20 and below must be empty.
    EXPECT_EQ(inkPixels(fill, 0, baselineRow + 1, fill.width, fill.height), 0u);

    // The outline layer covers more than the fill.
    LabelBitmap stroke = label->rasterize(2.f);
    // A stroke width of 2 must add at least a quarter to the plain ink; 400 pixels would have to
    // become more than 500.
    EXPECT_GT(inkPixels(stroke, 0, 0, stroke.width, stroke.height), ink + ink / 4);

    // Alignment shows in the pixels: right and bottom of a wide box.
    Label* boxed = Label::createWithSystemFont("Hi", "regular", 20.f, Size(200.f, 80.f), TextHAlignment::RIGHT,
                                               TextVAlignment::BOTTOM);
    LabelBitmap aligned = boxed->rasterize();
    // The fixed box sets the picture size. The regions below are written for 200 by 80, hence the
    // ASSERT.
    ASSERT_EQ(aligned.width, 200);
    ASSERT_EQ(aligned.height, 80);
    // The left half and then the upper half must be empty, which leaves the lower right quarter
    // for the ink.
    EXPECT_EQ(inkPixels(aligned, 0, 0, 100, 80), 0u);
    EXPECT_EQ(inkPixels(aligned, 0, 0, 200, 40), 0u);
    EXPECT_GT(inkPixels(aligned, 100, 40, 200, 80), 50u);

    // Deterministic: the same text gives the same pixels.
    EXPECT_EQ(make("Hello")->rasterize().alpha, fill.alpha);
}

}  // namespace

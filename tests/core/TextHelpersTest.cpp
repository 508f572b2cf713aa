/*
 * Feeds small literals to the string, colour, JSON and XML helpers and compares the results with
 * values written beside them. The splitting, character-position and colour tests loop over tables
 * of cases, while the transformation tests apply parsed members or attributes to a node or
 * particle and read its properties back. Several tests touch process-wide state, namely the file
 * utilities, the log sink and the director, and put it back or destroy it when they finish, so
 * that later tests do not inherit it.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "core/effects/VRNParticle.h"
#include "core/helpers/JSONHelper.h"
#include "core/helpers/StringHelper.h"
#include "core/helpers/XMLHelper.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "harness/EngineHarness.h"

using engine::Color3B;
using engine::Size;
using engine::Vec2;

namespace {

// Unwraps the helper's StringVector into a plain vector, so that a whole result can be compared
// with a braced list in one EXPECT_EQ.
std::vector<std::string> Split(const std::string& text, const std::string& separator, bool quoted = false) {
    return StringHelper::ComponentsSeparatedByString(text, separator, quoted).Values();
}

// The "keyed lines" row drops two lines in the middle, the empty one and ",B" with nothing before
// its comma, yet keeps the empty field after the final separator. The "empty middle field" row
// shows that a pipe-separated text keeps its empty fields. In the last row the lone ':' of "a::b:"
// stays in the field "b:" and still produces an empty field after it.
TEST(StringHelperSplit, Cases) {
    using Fields = std::vector<std::string>;
    struct Case {
        // Printed when a comparison fails, since the loop gives the rows no other label.
        const char* name;
        std::string text;
        std::string separator;
        bool quoted;
        Fields fields;
    };
    const Case cases[] = {
        {"pipes", "k|a|b", "|", false, {"k", "a", "b"}},
        {"empty middle field", "x||y", "|", false, {"x", "", "y"}},
        {"trailing line feed", "a\nb\n", "\n", false, {"a", "b", ""}},
        {"no trailing line feed", "a\nb", "\n", false, {"a", "b"}},
        {"empty text", "", "\n", false, {""}},
        {"only a separator", "|", "|", false, {"", ""}},
        {"keyed lines", "h\r\nA,1\r\n\r\n,B\r\nC\r\n", "\r\n", false, {"h", "A,1", "C", ""}},
        {"quoted field", "\"a,b\",c", ",", true, {"a,b", "c"}},
        {"quote kept when not quoted", "\"a,b\",c", ",", false, {"\"a", "b\"", "c"}},
        {"unclosed quote splits the ordinary way", "\"a,b", ",", true, {"\"a", "b"}},
        {"quoted last field", "x,\"y\"", ",", true, {"x", "y"}},
        {"multi-character separator", "a::b::c", "::", false, {"a", "b", "c"}},
        {"last character of a multi-character separator", "a::b:", "::", false, {"a", "b:", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.separator, c.quoted), c.fields) << c.name;
}

TEST(StringHelperSplit, LargeTextSplitsWhole) {
    std::string text;
    // Each number ends with a line feed, so 200000 lines give 200001 fields, the last one empty.
    for (int i = 0; i < 200000; ++i) text += "line" + std::to_string(i) + "\n";
    StringVector lines = StringHelper::ComponentsSeparatedByString(text, "\n");
    // Stops the test on a wrong count, because the lines below index up to 200000.
    ASSERT_EQ(lines.Count(), 200001);
    EXPECT_EQ(lines.At(199999), "line199999");
    EXPECT_EQ(lines.At(200000), "");
}

TEST(StringVectorTest, IterationAndIntegers) {
    StringVector fields = StringHelper::ComponentsSeparatedByString("10|-3|x|7y|99999999999", "|");
    // The second argument is an end index that is not included: (1, 2) yields field 1 and then
    // stops.
    fields.PrepareForIteration(1, 2);
    std::string out = "unchanged";
    ASSERT_TRUE(fields.GoToNextValue(out));
    EXPECT_EQ(out, "-3");
    EXPECT_FALSE(fields.GoToNextValue(out));
    // A failed step leaves the output string as it was, so callers must test the return value and
    // not the text.
    EXPECT_EQ(out, "-3");

    fields.PrepareForIteration(3, 100);  // the limit is cut to the field count
    ASSERT_TRUE(fields.GoToNextValue(out));
    // Fields 3 and 4 are handed out, "7y" and "99999999999"; the third step finds the end at 5.
    ASSERT_TRUE(fields.GoToNextValue(out));
    EXPECT_FALSE(fields.GoToNextValue(out));

    // Text that is no number becomes 0, digits before other characters are used ("7y" gives 7),
    // and a number too large for an int stops at 2147483647.
    EXPECT_EQ(fields.GeneratetIntVector(), (std::vector<int>{10, -3, 0, 7, 2147483647}));
    fields.AddValue("5");
    EXPECT_EQ(fields.Count(), 6);
}

TEST(StringHelperText, TrimRemoveAndFormat) {
    std::string text = "\t abc \r\n";
    // Trimming works in place and returns the same string, hence the comparison of addresses and
    // the named variables in place of literals.
    EXPECT_EQ(&StringHelper::Trim(text), &text);
    EXPECT_EQ(text, "abc");
    // Vertical tab and form feed count as white space too, and the trailing space must survive a
    // left trim.
    std::string left = " \v\fx ";
    EXPECT_EQ(StringHelper::LeftTrim(left), "x ");
    std::string right = " x\t";
    EXPECT_EQ(StringHelper::RightTrim(right), " x");
    std::string blank = " \t\r\n";
    // Text made up of white space alone ends empty, which is the case where a search for the first
    // other character finds nothing.
    EXPECT_EQ(StringHelper::Trim(blank), "");

    // Quotes are removed wherever they stand, not just at the two ends.
    EXPECT_EQ(StringHelper::RemoveCharacterFromString("\"Hello\" \"you\"", '"'), "Hello you");

    EXPECT_EQ(StringHelper::Format("%d-%s", 42, "x"), "42-x");
    // Much longer than twice the format: the buffer grows to fit.
    std::string longText(5000, 'q');
    EXPECT_EQ(StringHelper::Format("<%s>", longText.c_str()), "<" + longText + ">");
    EXPECT_EQ(StringHelper::Format("%s", ""), "");
}

// The result is the byte index at which the next UTF-8 character starts. With five bytes 0x80 from
// position 0, the first is stepped over as the character itself and three more as its
// continuation, which gives 4.
TEST(StringHelperText, NextCharacterPosition) {
    struct Case {
        std::string text;
        int position;
        int expected;
    };
    const Case cases[] = {
        {"\xc3\xa9!", 0, 2},             // two-byte character
        {"a", 0, 1},                     // one letter
        {"\xe2\x82\xac", 0, 3},          // three bytes
        {"\xf0\x9f\x98\x80z", 0, 4},     // four bytes
        {"\xc3\xa9!", 2, 3},             // the ASCII after it
        {"\x80\x80\x80\x80\x80", 0, 4},  // at most three continuation bytes
        {"\xc3", 0, 1},                  // cut short: never past the text
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringHelper::CalculateNextCharacterPosition(c.text, c.position, static_cast<int>(c.text.size())),
                  c.expected)
            << c.position;
    // At or past the length: one byte, nothing more.
    EXPECT_EQ(StringHelper::CalculateNextCharacterPosition("\xc3\xa9", 0, 0), 1);
}

TEST(StringHelperFiles, WholeFileOrEmpty) {
    testsupport::TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->writeStringToFile("one\ntwo\n", dir.path() + "t.txt"));
    EXPECT_EQ(StringHelper::StringWithContentsOfFile(dir.path() + "t.txt"), "one\ntwo\n");
    // A missing file gives the same result as an empty one, so a caller cannot tell the two apart
    // by the text.
    EXPECT_EQ(StringHelper::StringWithContentsOfFile(dir.path() + "missing.txt"), "");
    // Drops the shared instance so that the next user gets a new one.
    engine::FileUtils::destroyInstance();
}

TEST(ColourText, RoundTripAndBadText) {
    // The channels must come out as decimal numbers; a byte streamed as a character would give
    // other text.
    EXPECT_EQ(colorToString(Color3B(169, 40, 8)), "169,40,8");
    EXPECT_EQ(colorToString(Color3B(0, 255, 0)), "0,255,0");

    struct Case {
        const char* text;
        Color3B colour;
        bool logged;
    };
    // The stored channel is the low byte of the number read: 300 is 256 + 44, so 44 remains. The
    // wrapped -1 and the overlong number both end in eight set bits, which gives 255.
    const Case cases[] = {
        {"169,40,8", {169, 40, 8}, false},
        {"10,20,300", {10, 20, 44}, false},  // low 8 bits
        {" 1, 2, 3", {1, 2, 3}, false},      // %u skips white space before a number
        {"1,2,3xyz", {1, 2, 3}, false},      // trailing text is not read
        {"-1,0,0", {255, 0, 0}, false},      // %u wraps a sign
        {"99999999999999999999999,0,0", {255, 0, 0}, false},
        {"", {0, 0, 0}, true},
        {"10,20", {0, 0, 0}, true},
        {"red", {0, 0, 0}, true},
        {"1 ,2,3", {0, 0, 0}, true},  // the comma must follow the number
        {"1,,3", {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        // The sink captures the local vector by reference, so it has to be removed before the
        // vector goes out of scope at the end of the loop body.
        engine::setLogSink([&](const char*, engine::LogLevel, const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(stringToColor(c.text), c.colour) << c.text;
        // Black is also the result for bad text, so the log line is what separates a failed parse
        // from a real "0,0,0".
        EXPECT_EQ(!lines.empty(), c.logged) << c.text;
        engine::setLogSink(nullptr);
    }
}

TEST(JSONText, PrettyAndCompact) {
    rapidjson::Document document;
    document.Parse(R"({"a":1,"b":[true,"x"],"c":{}})");
    ASSERT_FALSE(document.HasParseError());
    size_t length = 0;
    std::string compact = JSONHelper::stringify(document, &length, false);
    EXPECT_EQ(compact, R"({"a":1,"b":[true,"x"],"c":{}})");
    EXPECT_EQ(length, compact.size());
    // The length pointer may be null. The pretty form indents by four spaces and keeps an empty
    // object on one line.
    EXPECT_EQ(JSONHelper::stringify(document, nullptr, true),
              "{\n    \"a\": 1,\n    \"b\": [\n        true,\n        \"x\"\n    ],\n    \"c\": {}\n}");
    rapidjson::Value text("caf\xc3\xa9");
    // The two bytes of the accented letter are written as they are and not as an escape, so the
    // length counts bytes: two quotes, three letters and those two make 7.
    EXPECT_EQ(JSONHelper::stringify(text, &length), "\"caf\xc3\xa9\"");
    EXPECT_EQ(length, 7u);
}

// Destroys the director after each test, so that nothing it holds reaches the next one.
class NodeTransformation : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::destroyInstance(); }
    // Does not check for parse errors, so the literals given to it must be valid JSON.
    static rapidjson::Document Parse(const char* json) {
        rapidjson::Document document;
        document.Parse(json);
        return document;
    }
};

TEST_F(NodeTransformation, FromJSON) {
    auto* node = engine::Node::create();
    rapidjson::Document object = Parse(
        R"({"depth":7,"x":10.5,"y":-4,"rotation":30,"skewX":5,"skewY":6,"width":100,"height":50,
            "scaleX":2,"scaleY":2,"anchorX":0.25,"anchorY":1})");
    // With both scales at 2 the width becomes 100 / 2 / 2 = 25, while the height is divided once,
    // 50 / 2 = 25.
    JSONHelper::setupNodeTransformation(node, object);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_EQ(node->getPosition(), Vec2(10.5f, -4.f));
    EXPECT_EQ(node->getRotation(), 30.f);
    EXPECT_EQ(node->getSkewX(), 0.f);  // rotation given: no skew
    // The width goes through both scales.
    EXPECT_EQ(node->getContentSize(), Size(25, 25));
    EXPECT_EQ(node->getScaleX(), 2.f);
    EXPECT_EQ(node->getScaleY(), 2.f);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));  // the plain form leaves the anchor alone

    JSONHelper::setupNodeTransformationWithAnchor(node, object);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.25f, 1.f));
}

TEST_F(NodeTransformation, FromJSONWithSkewAndMissingMembers) {
    auto* node = engine::Node::create();
    // A null "rotation" counts as absent, so the two skews are applied.
    rapidjson::Document object =
        Parse(R"({"rotation":null,"skewX":5,"skewY":6.5,"width":30,"height":12,"scaleX":1,"scaleY":3})");
    JSONHelper::setupNodeTransformationWithAnchor(node, object);
    EXPECT_EQ(node->getLocalZOrder(), 0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getSkewX(), 5.f);
    EXPECT_EQ(node->getSkewY(), 6.5f);
    // The width 30 goes through scaleX 1 and scaleY 3 to 10; the height 12 through scaleY alone to
    // 4.
    EXPECT_EQ(node->getContentSize(), Size(10, 4));
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));

    // A zero scale would divide by zero: the content size stays and a line is logged.
    std::vector<std::string> lines;
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& line) { lines.push_back(line); });
    // "scaleX" is missing and reads as 0. The size still expected below is the one left by the
    // call above on the same node.
    JSONHelper::setupNodeTransformation(node, Parse(R"({"width":30,"height":12,"scaleY":3})"));
    engine::setLogSink(nullptr);
    EXPECT_EQ(node->getContentSize(), Size(10, 4));
    EXPECT_EQ(node->getScaleX(), 0.f);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(NodeTransformation, ParticleFromJSON) {
    VRNParticle* particle = VRNParticle::particleWithFile(testsupport::assetsDir() + "Particles/Experience.plist");
    // The calls below use the pointer, so a failed load must end the test here.
    ASSERT_NE(particle, nullptr);
    particle->setAnchorPoint(Vec2(0.5f, 0.5f));
    JSONHelper::setupParticleTransformation(
        particle, Parse(R"({"depth":-2,"x":3,"y":4,"width":100,"height":50,"scaleX":2,"scaleY":0.5,"skewX":9})"));
    EXPECT_EQ(particle->getLocalZOrder(), -2);
    EXPECT_EQ(particle->getAnchorPoint(), Vec2(0.5f, 0.5f));  // no "anchorX": kept
    EXPECT_EQ(particle->getContentSize(), Size(100, 50));     // not divided by the scales
    EXPECT_EQ(particle->getPosition(), Vec2(3, 4));
    EXPECT_EQ(particle->getSkewX(), 9.f);
    EXPECT_EQ(particle->getScaleX(), 2.f);
    EXPECT_EQ(particle->getScaleY(), 0.5f);

    JSONHelper::setupParticleTransformation(particle, Parse(R"({"anchorX":1,"scaleX":1,"scaleY":1})"));
    // Once "anchorX" is present the anchor is set as a whole, and the missing "anchorY" reads as 0
    // instead of keeping 0.5.
    EXPECT_EQ(particle->getAnchorPoint(), Vec2(1, 0));
}

TEST_F(NodeTransformation, FromXMLAttributes) {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(R"(<layout>
        <part x="12" y="-3.5" scaleX="1.5" scaleY="2" anchorX="0" anchorY="1" rotation="45" skewX="9"/>
        <part x="1" skewX="10" skewY="-20"/>
    </layout>)"),
              tinyxml2::XML_SUCCESS);
    // Both elements belong to the document and stay valid as long as it does.
    const tinyxml2::XMLElement* first = document.RootElement()->FirstChildElement("part");
    const tinyxml2::XMLElement* second = first->NextSiblingElement("part");

    auto* node = engine::Node::create();
    XMLHelper::setupNodeTransformation(node, first);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(node->getPosition(), Vec2(12, -3.5f));
    EXPECT_EQ(node->getScaleX(), 1.5f);
    EXPECT_EQ(node->getScaleY(), 2.f);
    EXPECT_EQ(node->getRotation(), 45.f);
    // A plain rotation turns both axes, so the Y part reads 45 as well.
    EXPECT_EQ(node->getRotationSkewY(), 45.f);

    auto* other = engine::Node::create();
    XMLHelper::setupNodeTransformation(other, second);
    // Defaults: anchor (0.5, 0), scale 0; without "rotation" the rotation skews, not the plain skews.
    EXPECT_EQ(other->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(other->getPosition(), Vec2(1, 0));
    EXPECT_EQ(other->getScaleX(), 0.f);
    EXPECT_EQ(other->getScaleY(), 0.f);
    EXPECT_EQ(other->getRotationSkewX(), 10.f);
    EXPECT_EQ(other->getRotationSkewY(), -20.f);
    EXPECT_EQ(other->getSkewX(), 0.f);

    // A null element must return before anything is set; defaults applied here would move x from 1
    // back to 0.
    XMLHelper::setupNodeTransformation(other, nullptr);  // ignored
    EXPECT_EQ(other->getPosition(), Vec2(1, 0));
}

}  // namespace

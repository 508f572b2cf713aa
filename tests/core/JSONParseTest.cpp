/*
 * Checks how JSONHelper turns text from outside into a rapidjson document. One test covers the
 * copying parse with its error text and log line, one runs the in-place parse over the same kinds
 * of input and compares both results, and one sends numbers through stringify and back. Refused
 * text has to leave an empty object behind, so a caller can go on reading the document without a
 * crash on a null root.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/helpers/JSONHelper.h"
#include "harness/LogCapture.h"

namespace {

TEST(JSONParseTest, OutsideJSONIsReadOrRefusedWithItsNameAndLine) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        const char* message;
    };
    // One bracket above the bound, so 65 where the expected message speaks of 64 levels; the
    // string below sits exactly on the bound and must still be read.
    const std::string deep(JSONHelper::kMaxDepth + 1, '[');
    const std::string deepest = std::string(JSONHelper::kMaxDepth, '[') + std::string(JSONHelper::kMaxDepth, ']');
    const Case cases[] = {
        {"object", "{\"a\": [1, 2]}", true, ""},
        {"stored with its NUL", std::string("{\"a\": 1}") + '\0', true, ""},
        {"nested to the bound", deepest, true, ""},
        {"nested past the bound", "{\n\"a\":\n" + deep, false, "doc.vrn line 3: nested deeper than 64 levels"},
        {"200,000 brackets", std::string(200000, '['), false, "nested deeper"},
        {"brackets in a string do not count", "{\"a\": \"" + deep + "\"}", true, ""},
        {"broken", "{\n\"a\": ,\n}", false, "doc.vrn line 2: "},
        {"trailing text", "{} x", false, "doc.vrn line 1: "},
        {"empty", "", false, "doc.vrn line 1: "},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        rapidjson::Document document;
        std::string error;
        EXPECT_EQ(JSONHelper::ParseDocument(document, c.text, "doc.vrn", &error), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
            EXPECT_TRUE(log.contains(error)) << c.what;
            EXPECT_TRUE(document.IsObject()) << c.what << ": a refused document is left empty";
        }
    }
}

TEST(JSONParseTest, AParseInPlaceReadsWhatACopyingParseReadsAndRefusesSilently) {
    const std::string deep(JSONHelper::kMaxDepth + 1, '[');
    const std::string texts[] = {
        "{\"a\": [1, -2, 4294967296, 0.1, 1e-5, -0], \"b\": {\"c\": true, \"d\": null}}",
        "{\"name\": \"Ashen \\\"Vale\\\"\\n\\u00e9\\t\", \"k\\u0041y\": \"\", \"n\": 123456789012}",
        std::string("{\"a\": 1}") + '\0',
        std::string("{\"a\": 1}") + '\0' + "garbage",
        std::string(JSONHelper::kMaxDepth, '[') + std::string(JSONHelper::kMaxDepth, ']'),
        "{\n\"a\":\n" + deep,
        "{\n\"a\": ,\n}",
        "{\"a\": \"unterminated}",
        "[1e400]",
        "{} x",
        "",
    };
    for (const std::string& text : texts) {
        rapidjson::Document copied;
        bool copiedOk = false;
        {
            // This capture ends with its block, so messages from the copying parse do not reach
            // the log that must stay empty for the in-place parse.
            testsupport::LogCapture quiet;
            copiedOk = JSONHelper::ParseDocument(copied, text, "doc.vrn");
        }
        testsupport::LogCapture log;
        // Parsing in place writes into its buffer, so it gets a copy of its own. Declared before
        // the document, the copy also outlives the strings that may point into it.
        std::string spoilt = text;
        rapidjson::Document inPlace;
        EXPECT_EQ(JSONHelper::ParseDocumentInPlace(inPlace, spoilt), copiedOk) << text;
        if (copiedOk) {
            EXPECT_TRUE(inPlace == copied) << text;
        } else {
            EXPECT_TRUE(inPlace.IsObject() && inPlace.ObjectEmpty()) << text;
            EXPECT_EQ(log.all(), "") << text;
        }
    }
}

TEST(JSONParseTest, NumbersReadBackExactlyAsTheyWereWritten) {
    // These need full precision: 0.1 + 0.2 is not the double nearest to 0.3, and 5e-324 and
    // 1.7976931348623157e308 are the smallest and largest positive finite doubles.
    const double values[] = {0.1 + 0.2, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, 1234567.891};
    for (double value : values) {
        rapidjson::Document written;
        written.SetObject();
        written.AddMember("v", value, written.GetAllocator());
        rapidjson::Document read;
        ASSERT_TRUE(JSONHelper::ParseDocument(read, JSONHelper::stringify(written, nullptr, true), "n.vrn"));
        EXPECT_EQ(read["v"].GetDouble(), value);
    }
    rapidjson::Document document;
    // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number holds, so it
    // must come back as a 64-bit value.
    ASSERT_TRUE(JSONHelper::ParseDocument(document, "[-1, 4294967296, 0e300, -0]", "n.vrn"));
    EXPECT_TRUE(document[0].IsInt());
    EXPECT_TRUE(document[1].IsUint64());
    EXPECT_EQ(document[2].GetDouble(), 0.0);
    EXPECT_TRUE(document[3].IsInt());
    testsupport::LogCapture log;
    EXPECT_FALSE(JSONHelper::ParseDocument(document, "[1e400]", "n.vrn")) << "no infinity";
}

}  // namespace

// Map paths read from the layouts' JSON and from XML, and the lengths movers time their moves by;
// the bonus-drop record's own JSON form.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <cmath>
#include <string>
#include <utility>

#include "harness/LogCapture.h"
#include "village/drops/BonusDrop.h"
#include "village/paths/MapPath.h"

namespace {

// Builds paths from small documents and compares the resulting edges and error lines, then sends a
// drop record through its JSON form and back. Json parses a literal and hands the document to the
// test. A parse failure there is only an EXPECT, so the test carries on after reporting it. The
// document must stay alive while its values are read, so each test keeps it in a local. Edges are
// read straight from the path's vector.
rapidjson::Document Json(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// Every text is valid JSON, so only the root's kind differs. "[]" has the right kind but holds
// nothing, so it ends up empty as well.
TEST(MapPathTest, OnlyAnArrayGivesEdges) {
    for (const char* text : {"{\"x\": 1}", "7", "null", "[]", "\"edges\""}) {
        rapidjson::Document value = Json(text);
        MapPath path(&value, 3, false);
        EXPECT_TRUE(path.mvEdges.empty()) << text;
        EXPECT_EQ(path.miIndex, 3);
    }
    // The cast picks the JSON constructor; a bare nullptr would fit the XML one equally well and
    // not compile.
    MapPath none(static_cast<const rapidjson::Value*>(nullptr), -1, true);
    EXPECT_TRUE(none.mvEdges.empty());
    EXPECT_TRUE(none.mbOpposite);
}

TEST(MapPathTest, EdgesTakeTheirFirstThreePointsAsNumbersOfEitherForm) {
    // RapidJSON keeps 10 as an integer and 20.0 as a double, so a reader that took only one kind
    // would lose points. The fourth point, (99, 99), must not displace the end point (20, 30).
    rapidjson::Document value = Json(
        "[[{\"x\": 10, \"y\": 20}, {\"x\": 15.5, \"y\": 25}, {\"x\": 20.0, \"y\": 30.0}, {\"x\": 99, \"y\": 99}],"
        " [{\"x\": 20, \"y\": 30}, {\"x\": 25, \"y\": 35}, {\"x\": 30, \"y\": 40}]]");
    MapPath path(&value, 2, true);
    ASSERT_EQ(path.mvEdges.size(), 2u);
    const MapPathEdge& first = path.mvEdges[0];
    EXPECT_EQ(first.mStartPoint, engine::Vec2(10.f, 20.f));
    EXPECT_EQ(first.mControlPoint, engine::Vec2(15.5f, 25.f));
    EXPECT_EQ(first.mEndPoint, engine::Vec2(20.f, 30.f));
    EXPECT_EQ(path.mvEdges[1].mStartPoint, first.mEndPoint);
    for (const MapPathEdge& edge : path.mvEdges) EXPECT_FALSE(edge.mbSegmentEnd);
    path.addEdges(&value);  // appends
    EXPECT_EQ(path.mvEdges.size(), 4u);
}

TEST(MapPathTest, MalformedJsonEdgesAreSkippedWithALogLine) {
    // The capture has to exist before the path, because the constructor is what logs the bad
    // edges.
    testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
    // In order: too few points, a string for "x", a missing "y", a number in place of an edge, and
    // one good edge. Five elements therefore give one edge and four log lines.
    rapidjson::Document value = Json(
        "[[{\"x\": 0, \"y\": 0}, {\"x\": 1, \"y\": 1}],"
        " [{\"x\": 0, \"y\": 0}, {\"x\": \"1\", \"y\": 1}, {\"x\": 2, \"y\": 2}],"
        " [{\"x\": 0}, {\"x\": 1, \"y\": 1}, {\"x\": 2, \"y\": 2}],"
        " 5,"
        " [{\"x\": 0, \"y\": 0}, {\"x\": 1, \"y\": 1}, {\"x\": 2, \"y\": 2}]]");
    MapPath path(&value, 8, false);
    ASSERT_EQ(path.mvEdges.size(), 1u);
    EXPECT_EQ(path.mvEdges[0].mEndPoint, engine::Vec2(2.f, 2.f));
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_NE(log.lines()[0].find("path 8: edge 0"), std::string::npos) << log.lines()[0];
}

TEST(MapPathTest, XmlEdgesBySiblingOrder) {
    tinyxml2::XMLDocument xml;
    // "other" comes before the first "edge" and gives neither an edge nor a log line, while "lane"
    // comes after it and is read like an edge.
    ASSERT_EQ(xml.Parse("<path>"
                        "<other/>"
                        "<edge><point x='1' y='2'/><point x='3'/><point x='5.5' y='6'/></edge>"
                        "<lane><point x='5.5' y='6'/><any x='7' y='8'/><end x='9' y='10'/></lane>"
                        "<edge><point x='1' y='1'/><point x='2' y='2'/></edge>"
                        "</path>"),
              tinyxml2::XML_SUCCESS);
    testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
    MapPath path(xml.RootElement(), 4, false);
    ASSERT_EQ(path.mvEdges.size(), 2u);
    EXPECT_EQ(path.mvEdges[0].mControlPoint, engine::Vec2(3.f, 0.f));  // no "y": 0
    EXPECT_EQ(path.mvEdges[1].mControlPoint, engine::Vec2(7.f, 8.f));  // a sibling of any name
    EXPECT_EQ(path.mvEdges[1].mEndPoint, engine::Vec2(9.f, 10.f));
    EXPECT_EQ(log.lines().size(), 1u);  // the two-point edge
}

TEST(MapPathTest, LengthOfStraightAndCurvedEdges) {
    MapPathEdge straight;
    straight.mStartPoint = engine::Vec2(0.f, 0.f);
    // The control point is the midpoint, so the curve is a straight 30-40-50 line.
    straight.mControlPoint = engine::Vec2(15.f, 20.f);
    straight.mEndPoint = engine::Vec2(30.f, 40.f);
    EXPECT_NEAR(straight.getLength(), 50.f, 1e-3f);
    MapPathEdge curved = straight;
    curved.mControlPoint = engine::Vec2(40.f, 0.f);
    // The ends are still 50 apart, so the bound rejects a length taken merely from start to end.
    EXPECT_GT(curved.getLength(), 50.5f);
}

TEST(BonusDropDataTest, SerializeAndDeserializeTheRecordsOwnForm) {
    BonusDropData data(kBonusDropTypeRunes, 12, engine::Vec2(3.5f, -4.f), "bonus drop - village", 7, true);
    rapidjson::Document document;
    // The strings and members live in the document's allocator, so the document is declared first
    // and destroyed last.
    rapidjson::Value object(rapidjson::kObjectType);
    data.Serialize(object, document.GetAllocator());
    std::vector<std::string> keys;
    // RapidJSON keeps members in the order they were added, so the comparison fixes the order of
    // the keys as well as their names.
    for (auto it = std::as_const(object).MemberBegin(); it != std::as_const(object).MemberEnd(); ++it)
        keys.emplace_back(it->name.GetString());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"DropType", "Count", "PosX", "PosY", "AdditionalParameter", "DropOrigin"}));
    // A float field is written as a double, the type that Deserialize asks for.
    EXPECT_TRUE(object["PosX"].IsDouble());

    BonusDropData back;
    back.Deserialize(object);
    EXPECT_EQ(back.meType, kBonusDropTypeRunes);
    EXPECT_EQ(back.miCount, 12);
    EXPECT_EQ(back.miAdditionalParameter, 7);
    EXPECT_EQ(back.mMapPosition, engine::Vec2(3.5f, -4.f));
    EXPECT_EQ(back.msOrigin, "bonus drop - village");
    EXPECT_FALSE(back.mbFlag);  // not part of the form

    // Each key only with its type: an integer "PosX" keeps the old x.
    rapidjson::Document wrong = Json("{\"PosX\": 9, \"PosY\": 2.5, \"Count\": \"5\", \"DropOrigin\": 3}");
    // Only "PosY" has the right type, so y goes from -4 to 2.5 and the rest of the record stays.
    back.Deserialize(wrong);
    EXPECT_EQ(back.mMapPosition, engine::Vec2(3.5f, 2.5f));
    EXPECT_EQ(back.miCount, 12);
    EXPECT_EQ(back.msOrigin, "bonus drop - village");
    BonusDropData fresh;
    EXPECT_EQ(fresh.miAdditionalParameter, -1);
}

}  // namespace

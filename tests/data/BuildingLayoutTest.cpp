// Building layouts read from small XML documents: defaults of absent attributes, colour rules,
// the walk over the parts, broken documents and which layout a name finds.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/BuildingStruct.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "engine/base/FileUtils.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

namespace {

// Wraps the item markup in one object with an items element and parses it straight from memory, so
// no file is needed; the path serves only as the document's name. A failed parse is reported
// without ending the test, and the caller then gets a layout that was never filled, which is why
// the tests assert the number of items before they index into them.
BuildingStruct Parse(const std::string& items, const std::string& object = R"(name="house")") {
    BuildingStruct layout;
    const std::string text = "<object " + object + "><items>" + items + "</items></object>";
    EXPECT_TRUE(Config::ParseBuildingXML(text, "Buildings_xml/test.xml", layout)) << text;
    return layout;
}

TEST(BuildingLayout, ObjectAttributes) {
    BuildingStruct layout =
        Parse("", R"(name="mill" width="200" height="220.5" anchorX="0.5" anchorY="0.25" groundAnchor="0.1")");
    EXPECT_EQ(layout.msLayoutName, "mill");
    EXPECT_FLOAT_EQ(layout.mSize.width, 200.f);
    EXPECT_FLOAT_EQ(layout.mSize.height, 220.5f);
    EXPECT_FLOAT_EQ(layout.mAnchor.x, 0.5f);
    EXPECT_FLOAT_EQ(layout.mAnchor.y, 0.25f);
    EXPECT_FLOAT_EQ(layout.mfGroundAnchor, 0.1f);
    // An items element with nothing in it is a valid document: the parse succeeds and leaves no
    // parts and no group flag.
    EXPECT_TRUE(layout.mvItems.empty());
    EXPECT_FALSE(layout.mbHasGroupItems);
}

// Pins the value each attribute takes when it is left out. Scale and colour default to 1 and 255,
// so a part without them is drawn unscaled and untinted, whereas a default of 0 would make it
// vanish.
TEST(BuildingLayout, AnItemWithOnlyAnImageTakesTheDefaults) {
    BuildingStruct layout = Parse(R"(<item image="a.png"/>)");
    ASSERT_EQ(layout.mvItems.size(), 1u);
    const BuildingStruct::Item& item = layout.mvItems[0];
    EXPECT_EQ(item.msImage, "a.png");
    EXPECT_FALSE(item.mbAnimated);
    EXPECT_EQ(item.miPuzzleGroupID, -1);  // a plain picture, not a tile of group 0
    EXPECT_FALSE(layout.mbHasGroupItems);
    // An absent idle bound is -1, which keeps it apart from a bound of 0.
    EXPECT_EQ(item.miIdleMin, -1);
    EXPECT_EQ(item.miIdleMax, -1);
    EXPECT_EQ(item.mPosition, engine::Vec2(0.f, 0.f));
    EXPECT_EQ(item.mAnchor, engine::Vec2(0.f, 0.f));
    EXPECT_EQ(item.mScale, engine::Vec2(1.f, 1.f));
    EXPECT_EQ(item.mfRotation, 0.f);
    EXPECT_EQ(item.miDepth, 0);
    EXPECT_EQ(item.mColor, engine::Color4B(255, 255, 255, 255));
}

// The three raw literals join into a single element, so the first two must end in a space; without
// it two attributes would run together and the document would no longer be well formed.
TEST(BuildingLayout, EveryAttributeOfAPart) {
    BuildingStruct layout =
        Parse(R"(<item image="smoke" isAnim="true" puzzleGroupId="-1" idleMin="2" idleMax="5" x="10" y="-4.5" )"
              R"(anchorX="0.5" anchorY="1" width="30" height="40" scaleX="1.5" scaleY="0.5" rotation="-12" depth="3" )"
              R"(r="0" g="255" b="0" a="128"/>)");
    ASSERT_EQ(layout.mvItems.size(), 1u);
    const BuildingStruct::Item& item = layout.mvItems[0];
    EXPECT_TRUE(item.mbAnimated);
    // Writing -1 out means the same as leaving the attribute away: the part belongs to no group
    // and the layout's flag stays off.
    EXPECT_EQ(item.miPuzzleGroupID, -1);
    EXPECT_FALSE(layout.mbHasGroupItems);
    EXPECT_EQ(item.miIdleMin, 2);
    EXPECT_EQ(item.miIdleMax, 5);
    EXPECT_EQ(item.mPosition, engine::Vec2(10.f, -4.5f));
    EXPECT_EQ(item.mAnchor, engine::Vec2(0.5f, 1.f));
    EXPECT_FLOAT_EQ(item.mSize.width, 30.f);
    EXPECT_FLOAT_EQ(item.mSize.height, 40.f);
    EXPECT_EQ(item.mScale, engine::Vec2(1.5f, 0.5f));
    EXPECT_FLOAT_EQ(item.mfRotation, -12.f);
    EXPECT_EQ(item.miDepth, 3);
    // Full green with no red or blue comes through as an ordinary colour, with its alpha of 128
    // intact.
    EXPECT_EQ(item.mColor, engine::Color4B(0, 255, 0, 128));
}

TEST(BuildingLayout, IdleRangeAndColourRules) {
    struct Case {
        const char* attributes;
        int idleMin, idleMax;
        engine::Color4B color;
    };
    // The two idle bounds are read independently, so one may be set while the other stays -1. A
    // bound that is no number reads as 0, not as the -1 of an absent one. A channel beyond a byte
    // keeps its low eight bits: 256 becomes 0, 257 becomes 1, and both -1 and 511 become 255.
    const Case cases[] = {
        {R"(idleMin="2")", 2, -1, {255, 255, 255, 255}},
        {R"(idleMax="7")", -1, 7, {255, 255, 255, 255}},
        {R"(idleMin="oops" idleMax="3")", 0, 3, {255, 255, 255, 255}},
        // Each channel on its own: an absent one is 255, so a lone red 0 is no colour key.
        {R"(r="0")", -1, -1, {0, 255, 255, 255}},
        {R"(g="10" b="20" a="30")", -1, -1, {255, 10, 20, 30}},
        {R"(r="0" g="255" b="0")", -1, -1, {0, 255, 0, 255}},
        {R"(r="256" g="257" b="-1" a="511")", -1, -1, {0, 1, 255, 255}},
        {R"(r="0" g="0" b="255" a="255")", -1, -1, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        BuildingStruct layout = Parse(std::string(R"(<item image="p.png" )") + c.attributes + "/>");
        // The attributes are streamed into each check because they alone tell which row of the
        // table failed.
        ASSERT_EQ(layout.mvItems.size(), 1u) << c.attributes;
        const BuildingStruct::Item& item = layout.mvItems[0];
        EXPECT_EQ(item.miIdleMin, c.idleMin) << c.attributes;
        EXPECT_EQ(item.miIdleMax, c.idleMax) << c.attributes;
        EXPECT_EQ(item.mColor, c.color) << c.attributes;
    }
}

// Four elements go in and three parts come out. The search for the start goes by the element name,
// so the leading part element is passed over; after that the name no longer matters, and extra is
// taken like an item.
TEST(BuildingLayout, PartsAreTheFirstItemAndEverySiblingAfterIt) {
    BuildingStruct layout = Parse(R"(<part image="before.png"/>)"
                                  R"(<item image="one.png" puzzleGroupId="-1"/>)"
                                  R"(<extra image="two.png" puzzleGroupId="-1"/>)"
                                  R"(<item image="three.png" puzzleGroupId="4"/>)");
    ASSERT_EQ(layout.mvItems.size(), 3u);
    EXPECT_EQ(layout.mvItems[0].msImage, "one.png");
    EXPECT_EQ(layout.mvItems[1].msImage, "two.png");
    EXPECT_EQ(layout.mvItems[2].msImage, "three.png");
    // One part with a group is enough: the first two carry -1 and the last one, in group 4, sets
    // the flag.
    EXPECT_TRUE(layout.mbHasGroupItems);
}

TEST(BuildingLayout, ADocumentWithoutItemsOrObjectOrNotXml) {
    // The same layout goes through all three parses, so the name left by the first one shows
    // whether a later failure wrote to it.
    BuildingStruct layout;
    EXPECT_TRUE(Config::ParseBuildingXML(R"(<object name="bare"/>)", "Buildings_xml/bare.xml", layout));
    EXPECT_TRUE(layout.mvItems.empty());
    testsupport::LogCapture log;
    EXPECT_FALSE(Config::ParseBuildingXML("<layout/>", "Buildings_xml/wrong.xml", layout));
    EXPECT_TRUE(log.contains("Buildings_xml/wrong.xml")) << log.all();
    EXPECT_FALSE(Config::ParseBuildingXML("<object>\n<items>\n<item image=\"a\">\n</object>",
                                          "Buildings_xml/broken.xml", layout));
    EXPECT_TRUE(log.contains("Buildings_xml/broken.xml line 3")) << log.all();
    EXPECT_EQ(layout.msLayoutName, "bare");  // a failed parse leaves the output alone
}

// Layout files in a directory of their own, read through the loaders.
class BuildingFiles : public ::testing::Test {
protected:
    // The folder must exist before Write runs, since an output stream creates a file but not its
    // directory. The path is joined without a separator, so it has to end in one.
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({mDir.path()});
        engine::FileUtils::getInstance()->createDirectory(mDir.path() + "Buildings_xml");
        mpConfig = Config::Create();
    }
    // Undoes SetUp in reverse order, so the file utilities outlive the configuration that reads
    // through them.
    void TearDown() override {
        Config::Cleanup();
        engine::FileUtils::destroyInstance();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is complete on
    // disk before a loader opens it. Writing a name again replaces the earlier file.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(mDir.path() + "Buildings_xml/" + name + ".xml") << text;
    }
    // Takes the layout's own name, which need not be the file name, so that a test can tell which
    // of the two a lookup uses.
    static std::string Layout(const std::string& name) {
        return "<object name=\"" + name + "\"><items><item image=\"" + name + ".png\"/></items></object>";
    }
    testsupport::TempDir mDir;
    Config* mpConfig = nullptr;
};

TEST_F(BuildingFiles, EntitiesOfGraphicKindTwoReadTheirLayouts) {
    Write("house", Layout("house_layout"));
    Write("broken", "<object name=\"b\"><items>\n<item image=\"x\"\n");
    // Capture starts before the load, because the layouts are read while the entity rows are.
    testsupport::LogCapture log;
    DataFile file("Config/entities.csv",
                  "header\n"
                  "1,0,1,a,house,1,1,1,1,-1,-1,-1,-1,0,-1,-1,1,2\n"
                  "2,0,1,b,house,1,1,1,1,-1,-1,-1,-1,0,-1,-1,1,2\n"
                  "3,0,1,c,missing,1,1,1,1,-1,-1,-1,-1,0,-1,-1,1,2\n"
                  "4,0,1,d,broken,1,1,1,1,-1,-1,-1,-1,0,-1,-1,1,2\n"
                  "5,0,2,e,house,1,1,1,1,-1,-1,-1,-1,0,-1,-1,1,2\n",
                  CellRule::kCollapseRuns);
    mpConfig->LoadEntityDefinitions(file);
    // Stored under the graphic name, not the layout's own name, and shared by both houses.
    const BuildingStruct* house = mpConfig->GetBuildingStruct("house");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->msLayoutName, "house_layout");
    EXPECT_EQ(mpConfig->GetBuildingStruct("house_layout"), nullptr);
    // A missing or broken layout still loads its entity.
    EXPECT_NE(mpConfig->GetEntityDefinition(3), nullptr);
    EXPECT_EQ(mpConfig->GetBuildingStruct("missing"), nullptr);
    EXPECT_NE(mpConfig->GetEntityDefinition(4), nullptr);
    EXPECT_EQ(mpConfig->GetBuildingStruct("broken"), nullptr);
    EXPECT_TRUE(log.contains("Buildings_xml/broken.xml line")) << log.all();
    // The broken file accounts for the one line that names this folder; the missing file adds
    // none.
    EXPECT_EQ(log.count("Buildings_xml/"), 1u) << log.all();
    mpConfig->CleanupDynamicConfigs();
    EXPECT_EQ(mpConfig->GetBuildingStruct("house"), nullptr);
}

// Both tables name a layout called shared, and the castle's is loaded first, so finding the
// entity's afterwards shows a fixed precedence and not the order of loading.
TEST_F(BuildingFiles, EntityLayoutsComeBeforeCastleLayouts) {
    Write("keep", Layout("keep_layout"));
    Write("shared", Layout("shared_layout"));
    DataFile castles("Config/castle.csv",
                     "header\n"
                     "1,1,castle,keep,1,1,1,500,-1,-1,-1,2,7200,0,1,2,1,-1\n"
                     "2,1,tower,shared,1,1,1,500,-1,-1,-1,2,7200,0,1,2,0,-1\n",
                     CellRule::kCollapseRuns);
    mpConfig->LoadCastleEntities(castles);
    const BuildingStruct* keep = mpConfig->GetBuildingStruct("keep");
    ASSERT_NE(keep, nullptr);
    const BuildingStruct* castleShared = mpConfig->GetBuildingStruct("shared");
    ASSERT_NE(castleShared, nullptr);
    // Replacing the file between the two loads gives the layouts different names inside,
    // shared_layout for the castle and entity_version for the entity, though both are stored under
    // shared.
    Write("shared", Layout("entity_version"));
    DataFile entities("Config/entities.csv", "header\n1,0,1,a,shared,1,1,1,1,-1,-1,-1,-1,0,-1,-1,1,2\n",
                      CellRule::kCollapseRuns);
    mpConfig->LoadEntityDefinitions(entities);
    ASSERT_NE(mpConfig->GetBuildingStruct("shared"), nullptr);
    EXPECT_EQ(mpConfig->GetBuildingStruct("shared")->msLayoutName, "entity_version");
    // The per-game cleanup takes the entity layout only; the castle one answers again.
    mpConfig->CleanupDynamicConfigs();
    // Comparing addresses shows that the castle's layout was kept all along. Had it been read
    // again, it would carry the new text of the file.
    EXPECT_EQ(mpConfig->GetBuildingStruct("shared"), castleShared);
    EXPECT_EQ(mpConfig->GetBuildingStruct("keep"), keep);
}

TEST(BuildingNode, GeneratedForAnEntityAndAnimatedWhenAsked) {
    testsupport::EngineHarness harness;
    Config* config = Config::Create();
    // Filled by hand and never registered with the configuration. The node hands back this very
    // address, so the entity has to stay alive as long as the node uses it.
    EntityDefinition entity;
    entity.meGraphicKind = kEntityGraphicAnimation;
    entity.msGraphicName = "windmill_sails";
    EntityGraphicalRepresentation* still = config->GenerateBuildingFromStruct(&entity, false);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetEntity(), &entity);
    EXPECT_FALSE(still->IsAnimating());
    EntityGraphicalRepresentation* moving = config->GenerateBuildingFromStruct(&entity, true);
    ASSERT_NE(moving, nullptr);
    EXPECT_TRUE(moving->IsAnimating());
    // Without an entity there is nothing to build, and the result is null even when animation is
    // asked for.
    EXPECT_EQ(config->GenerateBuildingFromStruct(nullptr, true), nullptr);
    Config::Cleanup();
}

}  // namespace

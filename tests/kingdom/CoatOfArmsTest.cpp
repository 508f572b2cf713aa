// The coat of arms: its layers in the full and small versions, the backdrops, the icon under the
// shadow, the touch area, the colours from the profile and from other players' records, and the
// icon catalogue with its table.

#include <algorithm>
#include <string>
#include <vector>

#include "CoatTestSupport.h"
#include "core/helpers/JSONHelper.h"
#include "data/DataFile.h"
#include "data/PuzzleDefinition.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "kingdom/IconDataSource.h"
#include "online/ServerKingdomData.h"
#include "village/buildings/ColorDataSource.h"

namespace kingdomtest {
namespace {

// Builds coats of arms from layer names, from the profile and from another player's record, then
// checks their sprites, positions, colours and pixels, and after that the icon list and its table
// rows. The fixture loads the atlases first, because a sprite is recognised by comparing its frame
// with the one cached under its name. Data enters through setData or createUsingProfileData and is
// read back through getters or a screenshot. Two pieces of global state are replaced on the way:
// the configuration and the number of cells in a table row.
const std::string kLeft = "background_01.png";
const std::string kRight = "background_02.png";
const std::string kShadow = "background_shadow.png";
const std::string kA = "coat_ribbon_01.png";
const std::string kB = "coat_crown_01.png";
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kBlue(0, 0, 255);

// Matches each layer sprite to the five sample names by frame pointer. The result keeps the coat's
// own sprite order, so one comparison checks both which layers were kept and how they are ordered.
// A sprite with some other frame adds nothing to the list.
std::vector<std::string> drawnNames(const CoatOfArms* coat) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> names;
    for (engine::Sprite* sprite : coat->GetLayerSprites())
        for (const std::string& name : {kLeft, kRight, kShadow, kA, kB})
            if (sprite->getSpriteFrame() == frames->getSpriteFrameByName(name)) names.push_back(name);
    return names;
}

}  // namespace

// With the shadow at index 2, the ribbon at index 3 is kept and the crown at index 4 is dropped. A
// decoration ahead of the shadow is dropped too, and without a shadow none qualifies, even one
// that directly follows the backgrounds. Backgrounds and shadow stay in each case.
TEST_F(CoatTest, TheSmallVersionKeepsOnlyTheDecorationRightAfterTheShadow) {
    struct Case {
        const char* what;
        std::vector<std::string> layers;
        bool small;
        std::vector<std::string> drawn;
    } cases[] = {
        {"full", {kLeft, kRight, kShadow, kA, kB}, false, {kLeft, kRight, kShadow, kA, kB}},
        {"small", {kLeft, kRight, kShadow, kA, kB}, true, {kLeft, kRight, kShadow, kA}},
        {"small, decoration first", {kA, kLeft, kRight, kShadow}, true, {kLeft, kRight, kShadow}},
        {"small, shadow last", {kLeft, kA, kRight, kShadow}, true, {kLeft, kRight, kShadow}},
        {"small, no shadow", {kLeft, kRight, kA}, true, {kLeft, kRight}},
    };
    for (const Case& c : cases) {
        CoatOfArms* coat = CoatOfArms::create();
        ASSERT_NE(coat, nullptr);
        coat->setData(c.layers, "coat_srlogo.png", kRed, kBlue, c.small);
        EXPECT_EQ(drawnNames(coat), c.drawn) << c.what;
        // Dropped sprites are not measured: without the decorations the coat is the shield's size.
        const bool decorated = std::find(c.drawn.begin(), c.drawn.end(), kA) != c.drawn.end();
        // The small coat has no crown yet measures 160 by 190 like the full one, so the ribbon
        // alone is enough to give that size. That is why finding the ribbon decides which size to
        // expect.
        EXPECT_EQ(coat->getContentSize(), decorated ? engine::Size(160.f, 190.f) : engine::Size(100.f, 110.f))
            << c.what;
    }
}

TEST_F(CoatTest, BackdropsIconAndTouchAreaArePlacedOnTheCentre) {
    CoatOfArms* coat = CoatOfArms::create();
    ASSERT_NE(coat, nullptr);
    // Before any data: no touch area.
    EXPECT_FALSE(coat->isTouchInsideColoredElement(engine::Vec2(0.f, 0.f)));
    // Before setData the area is empty, so even the origin counts as outside and a touch that
    // comes too early cannot hit the coat.
    EXPECT_EQ(coat->GetRealBoundingBox().size, engine::Size(0.f, 0.f));

    coat->setData({kLeft, kRight, kShadow, kA, kB}, "wheat.png", kRed, kBlue, false);
    const engine::Vec2 centre(80.f, 95.f);
    ASSERT_NE(coat->GetLeftBackdrop(), nullptr);
    ASSERT_NE(coat->GetRightBackdrop(), nullptr);
    EXPECT_FLOAT_EQ(coat->GetLeftBackdrop()->getScale(), 1.03f);
    EXPECT_FLOAT_EQ(coat->GetRightBackdrop()->getScale(), 1.03f);
    EXPECT_EQ(coat->GetLeftBackdrop()->getPosition(), centre + engine::Vec2(2.f, 0.f));
    EXPECT_EQ(coat->GetRightBackdrop()->getPosition(), centre);
    EXPECT_EQ(coat->GetShadow()->getPosition(), centre);
    EXPECT_EQ(coat->GetLeftBackdrop()->getColor(), kRed);
    EXPECT_EQ(coat->GetRightBackdrop()->getColor(), kBlue);

    engine::Sprite* icon = coat->GetIconSprite();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), centre + engine::Vec2(-1.f, -2.f));
    EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
    // Directly below the shadow, so that the shading falls on the icon as well. With equal orders
    // the result would depend on the order in which the children were added.
    EXPECT_EQ(icon->getLocalZOrder(), coat->GetShadow()->getLocalZOrder() - 1);
    EXPECT_EQ(icon->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("wheat.png"));

    // The touch area is the central 91 x 96 only, not the decorations around it.
    const engine::Rect area = coat->GetRealBoundingBox();
    EXPECT_EQ(area.size, engine::Size(91.f, 96.f));
    EXPECT_EQ(engine::Vec2(area.getMidX(), area.getMidY()), centre);
    // Half of 91 is 45.5 and half of 96 is 48, so an offset of (45, 47) is just inside, while 46
    // to the side is just outside.
    EXPECT_TRUE(coat->isTouchInsideColoredElement(centre + engine::Vec2(45.f, 47.f)));
    EXPECT_FALSE(coat->isTouchInsideColoredElement(centre + engine::Vec2(46.f, 0.f)));
    EXPECT_FALSE(coat->isTouchInsideColoredElement(centre + engine::Vec2(0.f, 60.f)));  // on the crown
    // The element behind the touch area stays hidden, so the hit test has to work from its
    // geometry and must not depend on visibility.
    EXPECT_FALSE(coat->GetColoredElement()->isVisible());

    // Without a shadow the icon goes above every layer.
    coat->setData({kLeft, kRight, kA}, "wheat.png", kRed, kBlue, false);
    // The same coat receives new data here, so setData must also replace the earlier icon and
    // layers. With no shadow to slip under, an icon below the top layer could be covered by it.
    ASSERT_NE(coat->GetIconSprite(), nullptr);
    for (engine::Sprite* layer : coat->GetLayerSprites())
        EXPECT_GT(coat->GetIconSprite()->getLocalZOrder(), layer->getLocalZOrder());
}

TEST_F(CoatTest, PicturesOfTheFullAndTheSmallCoat) {
    const std::vector<std::string> layers{kLeft, kRight, kShadow, kA, kB};
    for (bool small : {false, true}) {
        CoatOfArms* coat = CoatOfArms::create();
        ASSERT_NE(coat, nullptr);
        coat->setData(layers, "wheat.png", kRed, kBlue, small);
        coat->setPosition(100.f, 110.f);
        auto r = testsupport::screenshotNode(coat, 200, 220, small ? "coat_small" : "coat_full",
                                             engine::Color4B(255, 255, 255, 255));
        const float cx = 100.f, cy = 110.f;
        // The left colour left of the centre, the right colour right of it.
        EXPECT_TRUE(onlyRed(rgb(*r, cx - 30.f, cy + 30.f)));
        EXPECT_TRUE(onlyBlue(rgb(*r, cx + 30.f, cy + 30.f)));
        // The left half is shifted 2 points right: its outer edge lies 2 points further in than
        // the right half's.
        EXPECT_EQ(rgb(*r, cx - 44.5f, cy + 30.f), engine::Color3B(255, 255, 255));
        // The pixel reader cuts coordinates to whole numbers: 55.5 reads column 55, which must
        // still be white, and 57.5 reads column 57, which must be red. The left edge therefore
        // falls between them, while on the right column 144 is still blue.
        EXPECT_TRUE(onlyRed(rgb(*r, cx - 42.5f, cy + 30.f)));
        EXPECT_TRUE(onlyBlue(rgb(*r, cx + 44.5f, cy + 30.f)));
        // The icon above the backdrops, the shadow over the icon.
        EXPECT_TRUE(testsupport::showsFrame(rgb(*r, cx - 1.f, cy + 8.f), "wheat.png"));
        EXPECT_TRUE(testsupport::showsFrame(rgb(*r, cx - 1.f, cy - 16.f), kShadow));
        // Decoration A (below the shield) on both, B (the crown above) on the full coat only.
        EXPECT_TRUE(testsupport::showsFrame(rgb(*r, cx + 50.f, cy - 44.f), kA));
        // The same point is sampled for both versions. On the small coat it must show the white
        // background, which proves that the crown is not drawn, beyond being absent from the layer
        // list.
        if (small)
            EXPECT_EQ(rgb(*r, cx, cy + 60.f), engine::Color3B(255, 255, 255));
        else
            EXPECT_TRUE(testsupport::showsFrame(rgb(*r, cx, cy + 60.f), kB));
    }
}

// Black in the profile stands for an unset colour, so the left backdrop gets the default while the
// right one keeps its own (10, 20, 30). The coat reads the profile when created, and refresh makes
// it read the fields again after they were written directly.
TEST_F(CoatTest, TheProfileCoatTakesTheDefaultColourForAnUnsetOneAndFollowsLaterChanges) {
    Profile* p = profile();
    p->CoatLeftColor = engine::Color3B(0, 0, 0);
    p->CoatRightColor = engine::Color3B(10, 20, 30);
    p->CoatIconName = "grass.png";
    p->PostloadProcess();
    const engine::Color3B fallback = CoatOfArms::DefaultCoatColor();
    EXPECT_EQ(fallback, engine::Color3B(180, 30, 30));  // the sample's default coat colour

    CoatOfArms* coat = CoatOfArms::createUsingProfileData(false);
    ASSERT_NE(coat, nullptr);
    EXPECT_TRUE(coat->UsesProfileData());
    ASSERT_NE(coat->GetLeftBackdrop(), nullptr);
    EXPECT_EQ(coat->GetLeftBackdrop()->getColor(), fallback);
    EXPECT_EQ(coat->GetRightBackdrop()->getColor(), engine::Color3B(10, 20, 30));
    auto* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(coat->GetIconSprite()->getSpriteFrame(), frames->getSpriteFrameByName("grass.png"));

    p->CoatRightColor = kBlue;
    p->CoatIconName = "wheat.png";
    coat->refresh();
    EXPECT_EQ(coat->GetRightBackdrop()->getColor(), kBlue);
    EXPECT_EQ(coat->GetIconSprite()->getSpriteFrame(), frames->getSpriteFrameByName("wheat.png"));
}

// A crest is three texts in a fixed order: left colour, icon, right colour. With a wrong number of
// texts the whole crest falls back to the default colour and the logo. With three, each is judged
// alone, so a bad one is replaced and the others stay.
TEST_F(CoatTest, AnotherPlayersCrestIsCheckedBeforeItIsDrawn) {
    const engine::Color3B fallback = CoatOfArms::DefaultCoatColor();
    // Numbers above 255 keep their low eight bits without a log entry: 257 becomes 1 and 511
    // becomes 255. A colour needs three numbers, so "4,5" is refused just as "red" is.
    struct Case {
        const char* what;
        std::vector<std::string> crest;
        engine::Color3B left, right;
        const char* icon;
        bool logged;
    } cases[] = {
        {"valid", {"1,2,3", "grass.png", "250,251,252"}, {1, 2, 3}, {250, 251, 252}, "grass.png", false},
        {"low bytes kept", {"257,2,3", "grass.png", "0,0,511"}, {1, 2, 3}, {0, 0, 255}, "grass.png", false},
        {"two texts", {"1,2,3", "grass.png"}, fallback, fallback, "coat_srlogo.png", true},
        {"none", {}, fallback, fallback, "coat_srlogo.png", true},
        {"a colour of words", {"red", "grass.png", "4,5,6"}, fallback, {4, 5, 6}, "grass.png", true},
        {"two numbers", {"1,2,3", "grass.png", "4,5"}, {1, 2, 3}, fallback, "grass.png", true},
        {"an icon without a frame",
         {"1,2,3", "no_such_icon.png", "4,5,6"},
         {1, 2, 3},
         {4, 5, 6},
         "coat_srlogo.png",
         true},
    };
    for (const Case& c : cases) {
        ServerKingdomData written;
        written.UserID = "friend";
        written.KingdomLevel = 12;
        written.CrestDescription = c.crest;
        // The record as it arrives from the server: written out as text and parsed back.
        rapidjson::Document json(rapidjson::kObjectType);
        written.Serialize(json, json.GetAllocator());
        rapidjson::Document parsed;
        ASSERT_TRUE(JSONHelper::ParseDocument(parsed, JSONHelper::stringify(json), "friend.json")) << c.what;
        const ServerKingdomData record = ServerKingdomData::createFromJson(parsed);
        // Malformed texts and the empty list must survive the round trip unchanged. A difference
        // found further down then comes from the coat and not from the parsing.
        ASSERT_EQ(record.CrestDescription, c.crest) << c.what;
        CoatOfArms* coat = CoatOfArms::create();
        ASSERT_NE(coat, nullptr);
        testsupport::LogCapture log;
        coat->setData(record, false);
        EXPECT_EQ(log.count("crest description"), c.logged ? 1u : 0u) << c.what << "\n" << log.all();
        EXPECT_EQ(coat->GetLeftColor(), c.left) << c.what;
        EXPECT_EQ(coat->GetRightColor(), c.right) << c.what;
        EXPECT_EQ(coat->GetIconName(), c.icon) << c.what;
        // Level 12 uses the second row: shield, shadow, ribbon and crown.
        EXPECT_EQ(drawnNames(coat), (std::vector<std::string>{kLeft, kRight, kShadow, kA, kB})) << c.what;
    }
}

// The table has a header and no rows, so no level can supply layers. The touch area keeps its 91
// by 96 because its size does not come from the layers.
TEST_F(CoatTest, WithoutKingdomLevelRowsACoatHasNoLayersButStillItsTouchArea) {
    DataFile empty("Config/kingdom_levels.csv", "id,kingdom_level,coat_layers,text,title\n", CellRule::kCollapseRuns);
    Config::Cleanup();
    Config* bare = Config::Create();
    bare->LoadKingdomLevels(empty);
    CoatOfArms* coat = CoatOfArms::createUsingProfileData(true);
    ASSERT_NE(coat, nullptr);
    EXPECT_TRUE(coat->GetLayerSprites().empty());
    EXPECT_EQ(coat->GetRealBoundingBox().size, engine::Size(91.f, 96.f));
}

// Entry 0 with the logo heads the list whatever is unlocked. Unlocked tiles follow if they
// qualify: 11, 33 and 38 do not, and 40 does once its research is finished.
TEST_F(CoatTest, TheIconCatalogueInItsOrder) {
    Profile* p = profile();
    struct Case {
        const char* what;
        std::set<int32_t> unlocked;
        bool researched;
        std::vector<int> ids;
    } cases[] = {
        {"no qualifying tile", {11, 33, 38}, false, {0}},
        {"almanac order, then id", {17, 12, 1, 2}, false, {0, 1, 2, 12, 17}},
        {"researchable, not researched", {1, 40}, false, {0, 1}},
        {"researchable, researched", {1, 40}, true, {0, 1, 40}},
    };
    for (const Case& c : cases) {
        p->UnlockedPuzzles = c.unlocked;
        // Set in each case, also where 40 is locked, so that no status carries over from one case
        // to the next on the shared profile.
        p->SetPuzzleResearchStatus(40, c.researched ? kResearchStatusResearched : kResearchStatusResearching);
        IconDataSource source(IconDataSource::CreateCatalogue(p));
        std::vector<int> ids;
        for (const PuzzleSprite* entry : source.GetCatalogue()) ids.push_back(entry->miID);
        EXPECT_EQ(ids, c.ids) << c.what;
        EXPECT_EQ(source.GetCatalogue().front()->msName, "coat_srlogo.png") << c.what;
    }
    p->UnlockedPuzzles = {1};
    IconDataSource source(IconDataSource::CreateCatalogue(p));
    ASSERT_EQ(source.GetCatalogue().size(), 2u);
    EXPECT_EQ(source.GetCatalogue()[1]->msName, mpConfig->GetGlobalPuzzleDefinition(1)->GetPngNameForDefaultGraphic());
}

// Thirteen entries at six per row need three rows. Rows 0 and 1 hold the first twelve, and the
// last entry, at index 12 = 2 * 6 + 0, stands alone in row 2, cell 0.
TEST_F(CoatTest, ThirteenIconsMakeRowsOfSixSixAndOne) {
    // A static value that outlives the test, so it is saved here and put back at the end.
    const int saved = ColorTableRow::CELL_COUNT;
    ColorTableRow::CELL_COUNT = 6;
    std::vector<PuzzleSprite*> catalogue{new PuzzleSprite(0, "coat_srlogo.png")};
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}) catalogue.push_back(new PuzzleSprite(id, "wheat.png"));
    // Gives the last entry a name of its own. Selection goes by name, and the eleven other tiles
    // share wheat.png, so a shared name could not single out one cell.
    catalogue.back()->msName = "clay_2.png";
    IconDataSource source(std::move(catalogue));
    source.SetSelectedName("clay_2.png");
    EXPECT_EQ(source.numberOfCellsInTableView(nullptr), 3);
    EXPECT_EQ(source.cellSizeForTable(nullptr), engine::Size(435.f, 75.f));

    auto* first = dynamic_cast<IconTableRow*>(source.tableCellAtIndex(nullptr, 0));
    auto* last = dynamic_cast<IconTableRow*>(source.tableCellAtIndex(nullptr, 2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getIdx(), 2);
    EXPECT_EQ(last->getContentSize(), engine::Size(435.f, 75.f));
    // A short row still holds six cells: the five without an entry are hidden, not left out.
    ASSERT_EQ(last->GetCells().size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(first->GetCells()[k]->isVisible()) << k;
        EXPECT_EQ(first->GetCells()[k]->getPosition(), engine::Vec2(k * 70.f + 15.f, 2.5f)) << k;
        EXPECT_FALSE(first->GetCells()[k]->IsSelected()) << k;
        EXPECT_EQ(last->GetCells()[k]->isVisible(), k == 0) << k;
    }
    EXPECT_EQ(last->GetCells()[0]->miID, 13);
    EXPECT_TRUE(last->GetCells()[0]->IsSelected());
    ColorTableRow::CELL_COUNT = saved;
}

}  // namespace kingdomtest

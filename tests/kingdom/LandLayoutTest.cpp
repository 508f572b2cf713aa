// The land layout: what each entry of "Land/<name>.json" becomes in the land layer, the sample land
// in full, and a picture of every object of it at full opacity.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KingdomTestSupport.h"
#include "core/effects/VRNParticle.h"
#include "data/CastleEntityDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandMapEntry.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandSpotLabel.h"
#include "kingdom/LandVillage.h"
#include "menus/TopBar.h"
#include "ui/FingerPointer.h"
#include "village/paths/MapPath.h"

namespace {

using kingdomtest::KingdomTest;

// Builds land layers from small JSON layouts and compares the maps and nodes they hold with what
// each entry should become. LandLayoutTest's own tests write a layout to the harness's writable
// folder and have LandLayer::create read it back under the land name "test". SampleLand inherits
// that set-up but loads the sample land, first to check its contents and then to probe pixels of a
// screenshot. LandVillageMarks needs no layer: it makes one village from a JSON entry and watches
// the marks and the arrow it puts into a separate node. The remaining tests use no fixture and
// check an image name rule and a touch area.
class LandLayoutTest : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        // An output stream does not create missing folders and would fail without a word, so both
        // folders have to exist before the first file is written.
        std::filesystem::create_directories(harness.writablePath() + "Land");
        std::filesystem::create_directories(harness.writablePath() + "Atlases");
        std::ofstream(harness.writablePath() + "Atlases/test.plist")
            << "# the test lands draw the sample's frames\nimage -\nframe test_land_mark.png 4 4\n";
        // The writable folder is listed along with the assets folder, so a layer finds the layout
        // and atlas written by the test as well as the sample's own files.
        engine::FileUtils::getInstance()->setSearchPaths({harness.writablePath(), testsupport::assetsDir()});
    }
    /// A layer of a land named "test" (id 9) that read `json` as its layout "Land/test.json".
    engine::RefPtr<LandLayer> layerWith(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // create reads it. Opening truncates the file, so a test may call this several times and
        // each layer sees just its own layout.
        std::ofstream(harness.writablePath() + "Land/test.json") << json;
        return LandLayer::create(nullptr, mpTestLand.get());
    }
    // The layer gets this definition as a plain pointer. The fixture owns it, and the layers are
    // locals of the test bodies, so they are gone before it is destroyed.
    std::unique_ptr<LandDefinition> mpTestLand =
        std::make_unique<LandDefinition>(9, "test", std::vector<ActionDesc>{}, std::vector<ActionDesc>{});
};

// One point of an edge, for the path entries.
const char* kEdge = R"([[{"x": 0, "y": 0}, {"x": 5, "y": 10}, {"x": 10, "y": 0}]])";

// Seven entries for six obstacles. A missing "wagon" and true give true, while false, 0 and the
// text "no" give false. Obstacle 5 comes twice, and the second entry, with its empty path and
// true, changes neither map. Obstacle 6 has an object where an array belongs: it is still
// recorded, with no edges.
TEST_F(LandLayoutTest, PathsWalkWithTheWagonUnlessItIsRefused) {
    const std::string paths =
        std::string(R"({"paths": [)") + R"({"obstacleId": 1, "path": )" + kEdge + "}," +
        R"({"obstacleId": 2, "path": )" + kEdge + R"(, "wagon": true},)" + R"({"obstacleId": 3, "path": )" + kEdge +
        R"(, "wagon": false},)" + R"({"obstacleId": 4, "path": )" + kEdge + R"(, "wagon": 0},)" +
        R"({"obstacleId": 5, "path": )" + kEdge + R"(, "wagon": "no"},)" +
        R"({"obstacleId": 5, "path": [], "wagon": true},)" + R"({"obstacleId": 6, "path": {"x": 1}}]})";
    engine::RefPtr<LandLayer> layer = layerWith(paths);
    EXPECT_EQ(layer->mPathWagons,
              (std::map<int, bool>{{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, true}}));
    // The size is asserted before the lookups below because operator[] on a map adds an empty
    // entry for a missing key, which would then be dereferenced.
    ASSERT_EQ(layer->mPaths.size(), 6u);
    // The first path of an obstacle stays.
    ASSERT_EQ(layer->mPaths[5]->mvEdges.size(), 1u);
    // The second of an edge's three points is its control point, here the peak at (5, 10) between
    // the ends (0, 0) and (10, 0).
    EXPECT_EQ(layer->mPaths[5]->mvEdges[0].mControlPoint, engine::Vec2(5.f, 10.f));
    EXPECT_EQ(layer->mPaths[5]->miIndex, -1);
    EXPECT_FALSE(layer->mPaths[5]->mbOpposite);
    EXPECT_TRUE(layer->mPaths[6]->mvEdges.empty());
}

// Spot 1 has two caravan places, and the later (30, 40) replaces (10, 20), whereas a repeated path
// keeps its first entry. The label place names spot 7, which has no village, so it makes no label
// and moves none.
TEST_F(LandLayoutTest, LaterCaravanPlacesWinAndLabelPlacesNeedAVillage) {
    engine::RefPtr<LandLayer> layer = layerWith(R"({
        "width": 800, "height": 600,
        "spotsCaravans": [{"spotId": 1, "transformation": {"x": 10, "y": 20}},
                          {"spotId": 1, "transformation": {"x": 30, "y": 40}},
                          {"spotId": 2, "transformation": {"x": 5, "y": 6}}],
        "villages": [{"id": 1, "imageName": "land_village_01.png",
                      "transformation": {"x": 300, "y": 200, "width": 150, "height": 110, "scaleX": 1, "scaleY": 1}}],
        "villagesLabels": [{"spotId": 7, "transformation": {"x": 1, "y": 1}}]
    })");
    EXPECT_EQ(layer->mCaravanPlaces, (std::map<int, engine::Vec2>{{1, {30.f, 40.f}}, {2, {5.f, 6.f}}}));
    // Village 1 is centred at (300, 200) and 110 high, so its bottom edge lies at 200 - 110 / 2 =
    // 145.
    ASSERT_EQ(layer->mSpotLabels.size(), 1u);
    // The label stays at the middle of its village's bottom edge.
    EXPECT_EQ(layer->mSpotLabels[1]->getPosition(), engine::Vec2(300.f, 145.f));
    EXPECT_EQ(layer->mpLabelsLayer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->mpMapNode->getContentSize(), engine::Size(800.f, 600.f));
}

// Barriers and items share one rule: an image name that ends in ".sam" makes an animation node,
// another name makes a sprite from an atlas frame.
TEST_F(LandLayoutTest, ImagesNamingAnAnimationPlayIt) {
    engine::RefPtr<LandLayer> layer = layerWith(R"({
        "barriers": [{"id": 1, "imageName": "castle_flag.sam", "transformation": {"scaleX": 1, "scaleY": 1}},
                     {"id": 2, "imageName": "land_spot_01.png", "transformation": {"scaleX": 1, "scaleY": 1}}],
        "items": [{"imageName": "castle_flag.sam", "transformation": {"depth": 4, "scaleX": 1, "scaleY": 1}},
                  {"imageName": "sam.png"}]
    })");
    // The cast gives null for a node of another class, so the assertion below tells an animation
    // from a sprite.
    auto* animated = dynamic_cast<engine::AnimationNode*>(layer->mBarriers[1]->mpImage);
    ASSERT_NE(animated, nullptr);
    EXPECT_TRUE(animated->isLoaded());
    // The section is already chosen when the layer has been made; nothing here starts it.
    EXPECT_EQ(animated->getCurrentSectionName(), "01");
    EXPECT_EQ(layer->mBarriers[1]->getContentSize(), animated->getContentSize());
    ASSERT_NE(layer->mBarriers[1]->mpParticle, nullptr);
    EXPECT_EQ(layer->mBarriers[1]->mpParticle->getPosition(),
              engine::Vec2(animated->getContentSize().width / 2, animated->getContentSize().height / 2));
    auto* sprite = dynamic_cast<engine::Sprite*>(layer->mBarriers[2]->mpImage);
    ASSERT_NE(sprite, nullptr);
    // The entry has no width or height, so 120 by 60 comes from the picture itself.
    EXPECT_EQ(layer->mBarriers[2]->getContentSize(), engine::Size(120.f, 60.f));
    // The item animation is in the map at its depth; "sam.png" is a frame no atlas lists: no item.
    int animations = 0;
    // Just the direct children of the map are looked at. Barrier 1's animation hangs below its
    // barrier and so does not add to the count, which leaves the item.
    for (engine::Node* child : layer->mpMapNode->getChildren())
        if (auto* item = dynamic_cast<engine::AnimationNode*>(child)) {
            ++animations;
            EXPECT_EQ(item->getLocalZOrder(), 4);
        }
    EXPECT_EQ(animations, 1);
    // The name contains "sam" but does not end in ".sam", so the position of the letters matters
    // and not their mere presence.
    EXPECT_FALSE(landentry::IsAnimationName("sam.png"));
    EXPECT_TRUE(landentry::IsAnimationName("castle_flag.sam"));
}

// One village with id 4 and, apart from it, the node that receives its marks. The village is not a
// child of that node, so the node's child count is exactly the number of marks and arrows.
class LandVillageMarks : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        mpMarks = engine::Node::create();
        rapidjson::Document entry;
        entry.Parse(R"({"id": 4, "imageName": "land_village_04.png",
                        "transformation": {"x": 300, "y": 700, "width": 150, "height": 110, "scaleX": 1, "scaleY": 1}})");
        mpVillage = LandVillage::createWithJsonObject(entry, mpMarks.get());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may
        // dereference the village without a check.
        ASSERT_TRUE(mpVillage);
    }
    // The village was given the marks node as a plain pointer, so it is dropped first. Both go
    // before the base class takes its own set-up down.
    void TearDown() override {
        mpVillage = nullptr;
        mpMarks = nullptr;
        KingdomTest::TearDown();
    }
    engine::RefPtr<engine::Node> mpMarks;
    engine::RefPtr<LandVillage> mpVillage;
};

// The question mark of village 4 is found by the tag 112004. An exclamation mark replaces it, and
// while one exists a request for a question mark does nothing.
TEST_F(LandVillageMarks, AnExclamationMarkWinsOverAQuestionMark) {
    LandVillage& v = *mpVillage;
    EXPECT_FALSE(v.HasExclamationMark());
    v.setVillageImageCurrent();
    EXPECT_TRUE(v.isCurrent);
    EXPECT_EQ(v.mpImage->getContentSize(), engine::Size(150.f, 110.f));
    v.SpawnQuestionMark();
    ASSERT_NE(mpMarks->getChildByTag(112004), nullptr);
    EXPECT_TRUE(v.HasQuestionMarkVisible());
    // The mark sits 22 points above the village's point at y 700, a fifth of the 110 points of
    // picture height.
    EXPECT_EQ(mpMarks->getChildByTag(112004)->getPosition(), engine::Vec2(300.f, 722.f));
    EXPECT_EQ(mpMarks->getChildByTag(112004)->getLocalZOrder(), 1);
    v.SpawnExclamationMark();
    EXPECT_EQ(mpMarks->getChildByTag(112004), nullptr);
    EXPECT_TRUE(v.HasExclamationMark());
    EXPECT_TRUE(v.HasExclamationMarkVisible());
    // Asking again with the exclamation mark in place must leave one child, not two.
    v.SpawnQuestionMark();
    EXPECT_EQ(mpMarks->getChildByTag(112004), nullptr);
    EXPECT_EQ(mpMarks->getChildrenCount(), 1u);
    // Hiding keeps the mark: the village still has it, it is merely not visible, and ShowMark
    // brings it back. RemoveMarks further down takes the node itself away.
    v.HideMark();
    EXPECT_FALSE(v.HasExclamationMarkVisible());
    EXPECT_TRUE(v.HasExclamationMark());
    v.ShowMark();
    EXPECT_TRUE(v.HasExclamationMarkVisible());
    v.RemoveMarks();
    EXPECT_FALSE(v.HasExclamationMark());
    EXPECT_EQ(mpMarks->getChildrenCount(), 0u);
}

// The arrow's height is the village's y plus 44, with an upper limit that applies once a top bar
// exists. The village is not handed the bar; creating one is enough to change the result.
TEST_F(LandVillageMarks, TheArrowStaysBelowTheCoinCounter) {
    LandVillage& v = *mpVillage;
    v.setVillageImageCompleted();
    // Without a top bar: 40 % of the picture's height above the village's point.
    v.addArrowToVillage();
    ASSERT_TRUE(v.mpArrow);
    EXPECT_EQ(v.mpArrow->getPosition(), engine::Vec2(300.f, 744.f));
    // A second call while an arrow is there adds no other one.
    v.addArrowToVillage();
    EXPECT_EQ(mpMarks->getChildrenCount(), 1u);
    // Setting the completed picture also takes the arrow away, both the village's pointer and the
    // child in the marks node.
    v.setVillageImageCompleted();
    EXPECT_FALSE(v.mpArrow);
    EXPECT_EQ(mpMarks->getChildrenCount(), 0u);
    // With one: never closer than 63 points below the coin counter.
    engine::RefPtr<TopBar> bar = TopBar::create(nullptr, nullptr, kTopBarModeKingdom);
    v.addArrowToVillage();
    EXPECT_FLOAT_EQ(v.mpArrow->getPositionY(), bar->GetMoneyWorldPosition().y - 63.f);
    // The old arrow is removed first, because a call with one in place adds none and so could not
    // show the new height.
    v.removeArrowFromVillage();
    v.setPositionY(300.f);
    v.addArrowToVillage();
    // From y 300 the usual offset gives 300 + 44 = 344, which is under the limit, so the bar has
    // no effect.
    EXPECT_FLOAT_EQ(v.mpArrow->getPositionY(), 344.f);
}

// "_active" goes before the last dot, so "a.b.png" becomes "a.b_active.png". A name without a dot
// gets it at the end, and an empty name becomes just "_active".
TEST(LandVillageImages, TheActiveImageIsNamedBeforeTheLastDot) {
    struct Case {
        const char* completed;
        const char* active;
    };
    for (const Case& c : {Case{"v.png", "v_active.png"}, Case{"a.b.png", "a.b_active.png"},
                          Case{"village_03.png", "village_03_active.png"}, Case{"v", "v_active"}, Case{"", "_active"}})
        EXPECT_EQ(LandVillage::ActiveImageName(c.completed), c.active) << c.completed;
}

// The entry gives no size, yet the area is 100 wide and 60 high: x from 150 to 250 and y from 300
// to 360 around the point (200, 300). The rows test points on the edges, which count as inside,
// and points one unit beyond them.
TEST(LandDecorSpotArea, ThePointIsTheMiddleOfTheBottomEdge) {
    rapidjson::Document entry;
    entry.Parse(R"({"decorSpotId": 4, "decorSpotType": 3, "transformation": {"x": 200, "y": 300, "depth": 9}})");
    // The caller owns the reference it gets here, hence the release at the end. The checks in
    // between are EXPECTs, which do not leave the test early, so the release is reached.
    LandDecorSpot* spot = LandDecorSpot::createWithJsonObject(entry);
    EXPECT_EQ(spot->id, 4);
    EXPECT_EQ(spot->type, 3);
    EXPECT_EQ(spot->depth, 9);
    const engine::Rect area = spot->getTouchRect();
    struct Case {
        float x, y;
        bool inside;
    };
    for (const Case& c : {Case{150, 300, true}, Case{250, 360, true}, Case{200, 330, true}, Case{149, 330, false},
                          Case{251, 330, false}, Case{200, 299, false}, Case{200, 361, false}})
        EXPECT_EQ(area.containsPoint({c.x, c.y}), c.inside) << c.x << "," << c.y;
    spot->release();
}

TEST_F(LandLayoutTest, WronglyTypedIdsAreRecordedUnderMinusOne) {
    engine::RefPtr<LandLayer> layer = layerWith(R"({
        "spots": [{"id": "1", "imageName": "land_spot_01.png"}, {"id": 2.5, "imageName": "land_spot_01.png"},
                  {"id": 3, "imageName": "land_spot_01.png"}, {"id": 3, "imageName": "land_spot_01.png"}],
        "roads": [{"obstacleId": null, "imageName": "land_road_01.png"}, 7],
        "villages": [{"id": [1], "imageName": "land_village_01.png"}],
        "barriers": [{"imageName": "land_spot_01.png"}],
        "decors": [{"decorSpotId": "1", "decorSpotType": 1}, {"decorSpotId": 2, "decorSpotType": 3},
                   {"decorSpotId": 2, "decorSpotType": 2}]
    })");
    // The text "1" and the number 2.5 both end up under -1 and the two spots with id 3 share a
    // key, so four entries leave two keys.
    EXPECT_EQ(layer->mSpots.size(), 2u);
    EXPECT_EQ(layer->mSpots.count(-1), 1u);
    EXPECT_EQ(layer->mSpots.count(3), 1u);
    EXPECT_EQ(layer->mRoads.size(), 1u);
    EXPECT_EQ(layer->mRoads.count(-1), 1u);
    EXPECT_EQ(layer->mVillages.count(-1), 1u);
    EXPECT_EQ(layer->mBarriers.count(-1), 1u);
    // Every object is in the map, recorded or not: four spots, two roads (the bare 7 too), a village,
    // a barrier, and the eight sub-layers.
    EXPECT_EQ(layer->mpMapNode->getChildrenCount(), 4u + 2u + 1u + 1u + 8u);
    EXPECT_EQ(layer->mDecorSpots.size(), 2u);
    EXPECT_EQ(layer->mDecorSpots[2]->type, 3);  // the first of an id stays
    // The second decoration with id 2 is refused by the id map, but its type 2 is still listed by
    // type.
    EXPECT_EQ(layer->mDecorSpotsByType.count(2), 1u);
    EXPECT_EQ(layer->mDecorSpotsByType.count(3), 1u);
    // Spots start fully transparent; the picture test further down has to raise their opacity
    // before it can see them.
    for (const auto& [id, spot] : layer->mSpots) EXPECT_EQ(spot->getOpacity(), 0) << id;
}

// The texts are a document cut off in the middle, an array where an object belongs, and an empty
// file.
TEST_F(LandLayoutTest, AMissingOrBrokenLayoutIsAnEmptyLandWithOneLogLine) {
    for (const std::string& json :
         {std::string("{\"width\": 100, \"spots\": ["), std::string("[1, 2]"), std::string("")}) {
        // A new capture for each text, opened before the layer is made, counts the lines of that
        // one load. Lines below warning level are left out.
        testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Warning);
        engine::RefPtr<LandLayer> layer = layerWith(json);
        EXPECT_EQ(log.lines().size(), 1u) << json << "\n" << log.all();
        EXPECT_TRUE(log.contains("Land/test.json")) << log.all();
        // The cut-off text does hold a width of 100, but nothing of a broken document is used.
        EXPECT_EQ(layer->mpMapNode->getContentSize(), engine::Size(0.f, 0.f));
        EXPECT_EQ(layer->mpMapNode->getChildrenCount(), 8u);
        EXPECT_TRUE(layer->mSpots.empty());
    }
    // Now the file is missing altogether. layerWith would write it again, so the layer is created
    // directly.
    std::filesystem::remove(harness.writablePath() + "Land/test.json");
    testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Warning);
    engine::RefPtr<LandLayer> layer = LandLayer::create(nullptr, mpTestLand.get());
    EXPECT_EQ(log.lines().size(), 1u) << log.all();
    EXPECT_TRUE(log.contains("Land/test.json")) << log.all();
}

class SampleLand : public LandLayoutTest {
protected:
    void SetUp() override {
        LandLayoutTest::SetUp();
        // The names are stored before the layer exists, so they are there when it makes its
        // labels.
        profile()->SetVillageName(1, "Brookhollow");
        profile()->SetVillageName(3, "Ashford on the Marsh");
        mpLayer = LandLayer::create(nullptr, land());
    }
    engine::RefPtr<LandLayer> mpLayer;
};

TEST_F(SampleLand, HoldsEveryObjectOfTheLand) {
    LandLayer& l = *mpLayer;
    EXPECT_EQ(l.mpMapNode->getContentSize(), engine::Size(1400.f, 768.f));
    EXPECT_EQ(l.mpMapNode->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
    // With the anchor at half height, y 384 is the middle of 768, so the map covers y 0 to 768 and
    // starts at x 0.
    EXPECT_EQ(l.mpMapNode->getPosition(), engine::Vec2(0.f, 384.f));
    // Each sub-layer with the order it must have among the map's children; these numbers decide
    // what covers what.
    const std::pair<engine::Node*, int> layers[] = {
        {l.mpLabelsLayer, 2},  {l.mpSpotlightsLayer, 4}, {l.mpPadlocksLayer, 5},    {l.mpMarksLayer, 6},
        {l.mpBannersLayer, 7}, {l.mpBonusDropsLayer, 8}, {l.mpDecorMarkersLayer, 9}};
    for (const auto& [layer, z] : layers) {
        EXPECT_EQ(layer->getParent(), l.mpMapNode);
        EXPECT_EQ(layer->getLocalZOrder(), z);
        EXPECT_EQ(layer->getContentSize(), engine::Size(1400.f, 768.f));
    }
    EXPECT_EQ(l.mSpots.size(), 5u);
    EXPECT_EQ(l.mVillages.size(), 4u);
    // Five spots but four villages: spot 3 holds the land's barrier instead.
    EXPECT_EQ(l.mVillages.count(3), 0u);
    ASSERT_EQ(l.mBarriers.size(), 1u);
    EXPECT_NE(dynamic_cast<engine::AnimationNode*>(l.mBarriers[3]->mpImage), nullptr);
    EXPECT_EQ(l.mRoads.size(), 5u);
    EXPECT_EQ(l.mPaths.size(), 5u);
    EXPECT_FALSE(l.mPathWagons[5]);
    EXPECT_TRUE(l.mPathWagons[1]);
    EXPECT_EQ(l.mCaravanPlaces.size(), 5u);
    EXPECT_EQ(l.mDecorSpotsByType.count(LandLayer::CASTLE_DECOR_SPOT_GROUP_ID), 1u);
    // Every decoration spot type of the land's castle entities has a place.
    for (const CastleEntityDefinition* castle : *mpConfig->GetCastleDefinitionsForLand(1))
        EXPECT_GT(l.mDecorSpotsByType.count(castle->miSlotGroup), 0u) << castle->miID;
    EXPECT_EQ(l.mHiddenUnderDecor.count(2), 1u);
    EXPECT_EQ(l.mHiddenUnderObstacle.count(2), 1u);
    // Every caravan obstacle on the way to a spot has its road and its path.
    for (const auto& [id, spot] : mpConfig->GetLandSpotDefinitions()) {
        EXPECT_EQ(l.mSpots.count(spot->miSpotID), 1u) << id;
        for (int obstacle : spot->mvCaravanObstacles) {
            EXPECT_EQ(l.mRoads.count(obstacle), 1u) << obstacle;
            ASSERT_EQ(l.mPaths.count(obstacle), 1u) << obstacle;
            EXPECT_FALSE(l.mPaths[obstacle]->mvEdges.empty()) << obstacle;
        }
        // A previous spot of -1 marks a spot nobody travels to. Any other spot needs at least one
        // obstacle, otherwise the loop above would have had nothing to check and passed.
        if (spot->miPreviousSpot != -1) {
            EXPECT_FALSE(spot->mvCaravanObstacles.empty()) << "spot " << spot->miSpotID << " is travelled to";
        }
    }
    // Every picture the land names is in its atlas.
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const auto& [id, spot] : l.mSpots) EXPECT_NE(spot->mpImage, nullptr) << id;
    for (const auto& [id, road] : l.mRoads) EXPECT_NE(road->mpImage, nullptr) << id;
    for (const auto& [id, village] : l.mVillages) {
        // Villages are checked by name, not by image, because the completed and the active picture
        // take turns in one node and both must exist.
        EXPECT_TRUE(frames->hasSpriteFrame(village->msCompletedImageName)) << id;
        EXPECT_TRUE(frames->hasSpriteFrame(village->msActiveImageName)) << id;
    }
    // Labels: one per village, at its place, with the village's name.
    ASSERT_EQ(l.mSpotLabels.size(), 4u);
    EXPECT_EQ(l.mSpotLabels[1]->getPosition(), engine::Vec2(200.f, 260.f));
    EXPECT_EQ(l.mSpotLabels[4]->getPosition(), engine::Vec2(950.f, 460.f));
    EXPECT_EQ(l.mSpotLabels[2]->getOpacity(), 0);
}

// Every object at full opacity, villages finished but for the current one at spot 5.
TEST_F(SampleLand, Picture) {
    LandLayer& l = *mpLayer;
    // The objects are raised to full opacity by hand, since spots and labels, for instance, start
    // at 0 and would be missing from the picture.
    for (auto& [id, spot] : l.mSpots) spot->setOpacity(255);
    for (auto& [id, road] : l.mRoads) road->setOpacity(255);
    for (auto& [id, barrier] : l.mBarriers) barrier->setOpacity(255);
    for (auto& [id, label] : l.mSpotLabels) label->setOpacity(255);
    for (auto& [id, village] : l.mVillages) {
        village->setOpacity(255);
        if (id == 5)
            village->setVillageImageCurrent();
        else
            village->setVillageImageCompleted();
    }
    // The picture has the size of the map, so the pixel positions read below are map coordinates.
    auto picture = testsupport::screenshotNode(l.mpMapNode, 1400, 768, "land_layout");
    auto fill = [](const char* frame) { return engine::Texture2D::placeholderFillColor(frame); };
    // The spot frames at their places (the left part, clear of the village above them).
    for (const auto& [id, spot] : l.mSpots) {
        if (id == 3) continue;  // under the barrier
        const engine::Vec2 at = spot->getPosition();
        // A spot frame of 120 by 60 centred on its point reaches 60 to the left and 30 down, so
        // this pixel lies 10 inside both edges.
        EXPECT_EQ(picture->readPixel(static_cast<int>(at.x - 50), static_cast<int>(at.y - 20)),
                  fill("land_spot_01.png"))
            << "spot " << id;
    }
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(255, 340), "land_village_01.png"));
    // Village 5 was made the current one above, so its active picture is expected here and not the
    // completed one.
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(945, 280), "land_village_05_active.png"));
    // The barrier's gate, drawn by its animation, at spot 3.
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(670, 360), "land_barrier_gate_100x90.png"));
    // Away from every object the land's background shows.
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(1350, 100), "land_background_1400x768.png"));
}

}  // namespace

// The drawable of an entity: layout parts and their colour keys, idle loops of animated parts, the
// kinds a name makes, the tile-group parts and the pixel hit test; and a picture of the painter's
// house in two colour pairs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "data/BuildingStruct.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "tests/village/VillageSceneSupport.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

namespace {

using engine::Color3B;

// Builds drawables either from layouts assembled in code or from names and ids found in the sample
// world, then checks the parts they produce. Part() and Layout() fill in the layout data, and
// Build() turns it into a node whose sprites, animations and idle loops can be inspected.
// Animations are advanced by calling their update by hand, so the section reached depends only on
// the time passed in. The tile-group test drives its node over the event bus, and the last test
// reads rendered pixels back from a canvas.
class EntityGraphicsTest : public ::testing::Test {
protected:
    // Parts stand on their bottom middle at x 100, the centre of the 200 wide layout.
    static BuildingStruct::Item Part(const std::string& image, engine::Color4B colour, bool animated = false) {
        BuildingStruct::Item item;
        item.msImage = image;
        item.mbAnimated = animated;
        item.mAnchor = engine::Vec2(0.5f, 0.f);
        item.mPosition = engine::Vec2(100.f, 0.f);
        item.mColor = colour;
        return item;
    }
    static BuildingStruct Layout(std::vector<BuildingStruct::Item> items) {
        BuildingStruct layout;
        layout.mSize = engine::Size(200.f, 220.f);
        layout.mfGroundAnchor = 0.1f;
        layout.mvItems = std::move(items);
        return layout;
    }
    // Children that creation by name may have added are removed first, so what the tests find
    // comes from the given layout alone.
    static engine::RefPtr<EntityGraphicalRepresentation> Build(const BuildingStruct& layout) {
        engine::RefPtr<EntityGraphicalRepresentation> node = EntityGraphicalRepresentation::create("x.png");
        node->removeAllChildren();
        node->generateWithBuildingStructs(layout);
        return node;
    }
    // Members are destroyed in reverse order, so the world is taken down while the engine and the
    // managed time still exist.
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
};

// Pure green marks a roof part and pure blue a wall part, and the match is exact: a red of 1 in
// place of 0 already makes the base an ordinary part. The key's alpha is kept as the sprite's
// opacity, here 128, while its colour gives way to the node's roof colour.
TEST_F(EntityGraphicsTest, ColourKeysPickTheRoofAndWallPartsOnly) {
    auto node = Build(
        Layout({Part("painter_house_roof.png", {0, 255, 0, 128}), Part("painter_house_base.png", {1, 255, 0, 255}),
                Part("painter_house_walls.png", {0, 0, 255, 255})}));
    ASSERT_EQ(node->GetRoofSprites().size(), 1u);
    ASSERT_EQ(node->GetWallSprites().size(), 1u);
    engine::Sprite* roof = node->GetRoofSprites()[0];
    EXPECT_EQ(roof->getOpacity(), 128);
    EXPECT_EQ(roof->getColor(), node->getRoofColor());
    EXPECT_TRUE(node->isRoofPaintable());
    EXPECT_TRUE(node->areWallsPaintable());
    // The near-key part stays as drawn.
    for (engine::Node* child : node->getChildren())
        if (child != roof && child != node->GetWallSprites()[0]) {
            EXPECT_EQ(child->getColor(), Color3B::WHITE);
        }

    // The stored colour again touches nothing: a sprite recoloured by hand keeps its colour.
    roof->setColor(Color3B(1, 2, 3));
    // The setter compares with the colour the node has stored, not with the sprite's, so the
    // hand-made colour survives this call and only a really different value reaches the sprite.
    node->setRoofColor(node->getRoofColor());
    EXPECT_EQ(roof->getColor(), Color3B(1, 2, 3));
    node->setRoofColor(Color3B(10, 20, 30));
    EXPECT_EQ(roof->getColor(), Color3B(10, 20, 30));
    node->setWallsColor(Color3B(40, 50, 60));
    EXPECT_EQ(node->GetWallSprites()[0]->getColor(), Color3B(40, 50, 60));
    EXPECT_EQ(roof->getColor(), Color3B(10, 20, 30));

    auto plain = Build(Layout({Part("painter_house_base.png", {255, 255, 255, 255})}));
    EXPECT_FALSE(plain->isRoofPaintable());
    EXPECT_FALSE(plain->areWallsPaintable());
    // A node made from a single picture has no layout, so there are no colour keys to make it
    // paintable.
    EXPECT_FALSE(EntityGraphicalRepresentation::create("painter_house_base.png")->isRoofPaintable());
}

TEST_F(EntityGraphicsTest, LayoutPlacesItsGroundLineOnTheSlot) {
    BuildingStruct layout = Layout({Part("painter_house_base.png", {255, 255, 255, 255})});
    layout.mAnchor = engine::Vec2(0.5f, 0.f);
    layout.mfGroundAnchor = 0.25f;
    auto node = Build(layout);
    // The ground line lies at a quarter of the height, 0.25 * 220 = 55. The node is lowered by
    // that much, and the same 55 becomes its base for the drawing order.
    EXPECT_EQ(node->mPositionOffset, engine::Vec2(0.f, -55.f));
    EXPECT_EQ(node->miZOrderBase, 55);
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    EXPECT_EQ(node->getContentSize(), engine::Size(200.f, 220.f));
}

TEST_F(EntityGraphicsTest, IdleLoopsBreakWithTheSpecialSectionAfterTheDrawnCount) {
    BuildingStruct::Item sails = Part("windmill_sails.sam", {255, 255, 255, 255}, true);
    // The first pair leaves the number of loops to be drawn between 2 and 4; the second has equal
    // bounds and so forces exactly 3.
    for (auto [idleMin, idleMax] : {std::pair{2, 4}, std::pair{3, 3}}) {
        sails.miIdleMin = idleMin;
        sails.miIdleMax = idleMax;
        auto node = Build(Layout({sails}));
        ASSERT_EQ(node->GetAnimations().size(), 1u);
        engine::AnimationNode* animation = node->GetAnimations()[0];
        ASSERT_EQ(node->GetIdleLoops().size(), 1u);
        const int target = node->GetIdleLoops().begin()->second.miLoopsTarget;
        EXPECT_GE(target, idleMin);
        EXPECT_LE(target, idleMax);
        EXPECT_EQ(animation->getCurrentSectionName(), "02");  // the still pose
        node->startAnimating();
        // "01" lasts one second; "03" plays once after `target` of them.
        for (int i = 0; i < target; ++i) {
            EXPECT_EQ(animation->getCurrentSectionName(), "01") << i;
            // Four quarters make the one second of a loop. 0.25 has an exact binary form, so the
            // sum gathers no rounding error and the section changes on the expected step.
            for (int step = 0; step < 4; ++step) animation->update(0.25f);
        }
        EXPECT_EQ(animation->getCurrentSectionName(), "03");
        // Two seconds are enough to see "03" out and return to "01".
        for (int step = 0; step < 8; ++step) animation->update(0.25f);
        EXPECT_EQ(animation->getCurrentSectionName(), "01");
        // The played count starts again from 0, so the next break is also preceded by a full set
        // of loops.
        EXPECT_EQ(node->GetIdleLoops().begin()->second.miLoopsPlayed, 0);
    }
    // Without a maximum above 0, or without a "03", "01" loops for ever.
    sails.miIdleMin = 0;
    sails.miIdleMax = 0;
    auto forever = Build(Layout({sails, Part("village_flag.sam", {255, 255, 255, 255}, true)}));
    forever->GetAnimations()[1]->setTag(1);
    EXPECT_TRUE(forever->GetIdleLoops().empty());
    forever->startAnimating();
    // Forty steps of 0.25 make ten seconds, long enough for the sails to pass ten ends of "01"
    // without leaving it.
    for (int step = 0; step < 40; ++step)
        for (engine::AnimationNode* animation : forever->GetAnimations()) animation->update(0.25f);
    for (engine::AnimationNode* animation : forever->GetAnimations())
        EXPECT_EQ(animation->getCurrentSectionName(), "01");
}

TEST_F(EntityGraphicsTest, StartingTwiceStartsOnceAndAStopResumes) {
    BuildingStruct::Item sails = Part("windmill_sails.sam", {255, 255, 255, 255}, true);
    auto node = Build(Layout({sails}));
    engine::AnimationNode* animation = node->GetAnimations()[0];
    node->startAnimating();
    animation->update(0.5f);
    const int frame = animation->getCurrentFrameIndex();
    // The frame must have moved off 0, or a restart could not be told from a continued section
    // below.
    EXPECT_GT(frame, 0);
    node->startAnimating();  // does not restart the section
    EXPECT_EQ(animation->getCurrentFrameIndex(), frame);
    // Stopping only pauses the animation and keeps its frame, which is why the next start can
    // carry on from there.
    node->stopAnimating();
    EXPECT_TRUE(animation->isPaused());
    EXPECT_FALSE(node->IsAnimating());
    node->startAnimating();
    EXPECT_FALSE(animation->isPaused());
    EXPECT_EQ(animation->getCurrentFrameIndex(), frame);  // resumed where it stood
}

TEST_F(EntityGraphicsTest, NamesMakeTheirKinds) {
    // The form of the name decides the kind: digits look up an entity, .png gives a sprite, .sam
    // an animation and .xml a layout. Only the lookup by digits attaches an entity, and with it
    // the default roof colour.
    auto byId = EntityGraphicalRepresentation::create("118");
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->GetEntity(), world.mpConfig->GetEntityDefinition(118));
    EXPECT_EQ(byId->GetKind(), EntityGraphicalRepresentation::kKindLayout);
    EXPECT_EQ(byId->getRoofColor(), byId->GetEntity()->GetDefaultRoofColor());

    auto sprite = EntityGraphicalRepresentation::create("building_cottage.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetEntity(), nullptr);
    EXPECT_EQ(sprite->GetKind(), EntityGraphicalRepresentation::kKindSprite);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(160.f, 170.f));

    auto animation = EntityGraphicalRepresentation::create("windmill_sails.sam");
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->GetKind(), EntityGraphicalRepresentation::kKindAnimation);
    EXPECT_EQ(animation->GetAnimations()[0]->getCurrentSectionName(), "02");

    auto layout = EntityGraphicalRepresentation::create("building_windmill.xml");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->GetAnimations().size(), 1u);
    EXPECT_EQ(layout->GetIdleLoops().size(), 1u);
    // A layout file that does not exist still yields a node, just an empty one, unlike the names
    // below, which yield null.
    EXPECT_EQ(EntityGraphicalRepresentation::create("nothing_here.xml")->getChildrenCount(), 0u);

    // "12x" shows that digits followed by something else are refused instead of being read as 12,
    // and "999999" is a proper number that no entity has.
    for (const char* bad : {"abc", "", "12x", "999999"})
        EXPECT_FALSE(EntityGraphicalRepresentation::create(std::string(bad))) << bad;
    // The cast selects the overload that takes an entity.
    EXPECT_FALSE(EntityGraphicalRepresentation::create(static_cast<BaseEntity*>(nullptr)));
}

TEST_F(EntityGraphicsTest, TileGroupPartsFollowOnlyTheirGroup) {
    auto node = EntityGraphicalRepresentation::create("118");
    ASSERT_TRUE(node);
    engine::Sprite* sign = nullptr;
    // The sign has no name to search for, so it is recognised by its local drawing order of 3 in
    // this entity's layout.
    for (engine::Node* child : node->getChildren())
        if (child->getLocalZOrder() == 3) sign = dynamic_cast<engine::Sprite*>(child);
    ASSERT_NE(sign, nullptr);
    // Frames are compared by address, so an unchanged pointer means the sprite was not given
    // another frame.
    const engine::SpriteFrame* before = sign->getSpriteFrame();
    // Another group, and a tile without a definition: nothing changes.
    sendEvent(
        new VRNEvent("ActivePuzzleInGroupChanged", kVRNEventActivePuzzleInGroupChanged, new ActionIntIntData(101, 2)));
    // The group is the right one this time; only the tile id is unknown, and the sign must keep
    // its picture.
    sendEvent(new VRNEvent("ActivePuzzleInGroupChanged", kVRNEventActivePuzzleInGroupChanged,
                           new ActionIntIntData(100, 987654)));
    EXPECT_EQ(sign->getSpriteFrame(), before);
    // A tile of the sample world: the sign shows its small picture.
    PuzzleDefinition* tile = world.mpConfig->GetGlobalPuzzleDefinition(2);
    ASSERT_NE(tile, nullptr);
    sendEvent(
        new VRNEvent("ActivePuzzleInGroupChanged", kVRNEventActivePuzzleInGroupChanged, new ActionIntIntData(100, 2)));
    EXPECT_EQ(sign->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(tile->GetPngNameForSmallGraphic()));
}

TEST_F(EntityGraphicsTest, PixelTestTellsDrawnFromTransparent) {
    // A part almost magenta is drawn all the same.
    BuildingStruct::Item wall = Part("painter_house_walls.png", {0, 0, 255, 255});
    // The wall's foot is raised to y 30, so the point tested at y 80 lies 50 above it.
    wall.mPosition = engine::Vec2(100.f, 30.f);
    auto node = Build(Layout({wall}));
    node->setWallsColor(Color3B(254, 0, 255));
    node->setPosition(300.f, 200.f);
    EXPECT_TRUE(node->IsPixelColoured(engine::Vec2(100.f, 80.f)));
    EXPECT_FALSE(node->IsPixelColoured(engine::Vec2(5.f, 200.f)));  // beside the walls
    // The hit test must leave the node's position and anchor as they were before the calls.
    EXPECT_EQ(node->getPosition(), engine::Vec2(300.f, 200.f));
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    // The far edges are exclusive: in a 200 by 220 node the last column is 199 and the last row
    // 219, so x 200 and y 220 are already outside.
    for (engine::Vec2 outside : {engine::Vec2(-1.f, 10.f), engine::Vec2(10.f, 220.f), engine::Vec2(200.f, 5.f)})
        EXPECT_FALSE(node->IsPixelColoured(outside));
}

TEST_F(EntityGraphicsTest, PicturePainterHouseInTwoColourPairs) {
    // An untinted house first, then the two colour pairs.
    auto root = engine::Node::create();
    // In a pair the roof colour comes first and the wall colour second. White multiplies to no
    // change, so house 0 supplies the plain pixels that the other two are measured against.
    const Color3B pairs[3][2] = {{Color3B::WHITE, Color3B::WHITE},
                                 {Color3B(200, 30, 30), Color3B(240, 230, 140)},
                                 {Color3B(40, 60, 200), Color3B(120, 200, 120)}};
    for (int i = 0; i < 3; ++i) {
        auto house = EntityGraphicalRepresentation::create("118");
        ASSERT_TRUE(house);
        house->setRoofColor(pairs[i][0]);
        house->setWallsColor(pairs[i][1]);
        // Houses are anchored at their bottom middle, so centres at 110, 330 and 550 put the left
        // edges at 10, 230 and 450, with gaps of 20 between them.
        house->setPosition(110.f + 220.f * i, 10.f);
        root->addChild(house);
    }
    auto canvas = testsupport::screenshotNode(root, 660, 240, "village_entity_graphics");
    // Points of the roof part (above the walls), the wall part and the untinted base, in a house.
    const engine::Vec2 roofAt(100.f, 200.f), wallsAt(150.f, 110.f), baseAt(5.f, 30.f);
    // Turns a point within a house into a canvas pixel: (100, 200) in house 1 becomes x 10 + 220 +
    // 100 = 330 and y 210.
    auto at = [&](int house, engine::Vec2 p) {
        return canvas->readPixel(static_cast<int>(10.f + 220.f * house + p.x), static_cast<int>(10.f + p.y));
    };
    // Tinting multiplies channel by channel: a plain 200 under a tint of 30 gives 200 * 30 / 255 =
    // 23, with the fraction dropped.
    auto tinted = [](const engine::Color4B& plain, const Color3B& tint) {
        return engine::Color4B(static_cast<uint8_t>(plain.r * tint.r / 255),
                               static_cast<uint8_t>(plain.g * tint.g / 255),
                               static_cast<uint8_t>(plain.b * tint.b / 255), 255);
    };
    // The renderer may round where the integer division above cuts off, so a difference of up to 2
    // in a channel is accepted.
    auto close = [](const engine::Color4B& a, const engine::Color4B& b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(close(at(i, roofAt), tinted(at(0, roofAt), pairs[i][0]))) << i;
        EXPECT_TRUE(close(at(i, wallsAt), tinted(at(0, wallsAt), pairs[i][1]))) << i;
        EXPECT_EQ(at(i, baseAt), at(0, baseAt)) << i;  // the base is no roof or wall part
    }
    // A black pixel would pass the tint check under whatever colour was set; requiring two
    // different results shows that the chosen points really take the colour.
    EXPECT_NE(at(1, roofAt), at(2, roofAt));
    EXPECT_NE(at(1, wallsAt), at(2, wallsAt));
}

}  // namespace

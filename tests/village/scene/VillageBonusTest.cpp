// Village 1's bonuses: the payout rule, the drops a building throws, held-back and released drops,
// collecting them all; map icons and marks; where the caravan stands; the ways out; and pictures
// of the icons, a mark and the caravan, and of drops in flight.

#include <gtest/gtest.h>

#include <algorithm>

#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/FarmData.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EventLog.h"
#include "harness/Screenshot.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "menus/MainMenuScene.h"
#include "menus/TopBar.h"
#include "tests/village/VillageSceneSupport.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/paths/MapPath.h"
#include "village/trade/VillageCaravan.h"

namespace {

using engine::Vec2;

// Plays whole village scenes under a managed clock and checks how bonuses travel. A building's
// bonus list becomes drops that lie on the map and are listed in the village's save; when a drop
// is collected, its worth is credited and its record leaves the list. Tests edit the config's
// entities, the village and the profile in place, usually before the call that reads them, and
// several put the old values back. Enter opens and runs a scene, while tests that call Open
// themselves look at one that is not running. The picture tests draw the same moment with and
// without a node and compare pixels.
class VillageBonusTest : public ::testing::Test {
protected:
    // The drops' and icons' pictures come with the HUD's atlas, which the title menu loads in play.
    VillageBonusTest() { engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kGuiAtlas); }
    // Puts an empty scene in place of the village before the frames go. The fixture's own
    // reference to the village scene is dropped only afterwards, with the members.
    ~VillageBonusTest() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kGuiAtlas);
    }
    static constexpr const char* kGuiAtlas = "Atlases/gui.plist";
    // Returns null if the scene cannot be opened. The pointer is borrowed: mScene holds the
    // reference, so resetting mScene makes the result unusable.
    VillageScene* Enter(int id = 1) {
        mScene = world.Open(id);
        if (!mScene) return nullptr;
        harness.runScene(mScene.get());
        harness.step();
        harness.runFor(3.f);  // the drops waiting at entry have landed
        return mScene.get();
    }
    EntityDefinition* Entity(int id) const { return world.mpConfig->GetEntityDefinition(id); }
    // Goes through the map sprite, so the point comes out right wherever the map is placed on the
    // screen.
    Vec2 OnScreen(Vec2 mapPoint) const { return mScene->GetMapSprite()->convertToWorldSpace(mapPoint); }
    // Sorted, so that the order in which the scene holds its drops does not matter. Expected lists
    // must then follow the enum's order: resource, coins, experience.
    std::vector<BonusDropType> DropTypes() const {
        std::vector<BonusDropType> types;
        for (BonusDrop* drop : mScene->GetBonusDrops()) types.push_back(drop->GetType());
        std::sort(types.begin(), types.end());
        return types;
    }

    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    villagetest::TestLayouts layouts{harness};
    // Listens from the fixture's construction, so drops thrown while entering count too. Tests
    // compare with a total taken beforehand, not with zero.
    EventLog spawned{kVRNEventBonusesSpawnedAfterBuilding};
    // Declared last and so destroyed first, while the world, the clock and the harness that the
    // scene uses are still there.
    engine::RefPtr<VillageScene> mScene;
};

TEST_F(VillageBonusTest, ThePayoutRuleReadsTheListInOrder) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    VillageDefinition* village = world.Village(1);
    EntityDefinition* entity = Entity(4);
    // The definition belongs to the config and is edited in place, so the list is copied here and
    // put back at the end.
    const auto bonuses = entity->mvBonuses;
    struct Case {
        const char* name;
        std::vector<BonusDesc> list;
        VillageState state;
        bool pays;
    };
    // An entry reads as ID, amount and kind, where kind 1 is a currency, 2 a resource and 3 a
    // tool. In state 3 coins do not pay: the first case pays through its tool 1003, while in the
    // second the unknown tool 999 does not count and the coins after it give false.
    const Case cases[] = {
        {"an offered tool first", {{1003, 1, 3}, {1, 5, 1}}, 3, true},
        {"an unknown tool, then coins while finished", {{999, 1, 3}, {1, 5, 1}}, 3, false},
        {"coins while active", {{1, 5, 1}}, 1, true},
        {"a resource while finished", {{2, 5, 2}}, 3, true},
        {"nothing", {}, 1, false},
    };
    const VillageState state = village->GetVillageState();
    for (const Case& c : cases) {
        entity->mvBonuses = c.list;
        village->meVillageState = c.state;
        EXPECT_EQ(scene->ValidateBonusDropAvailabilityForEntity(entity), c.pays) << c.name;
    }
    village->meVillageState = state;
    entity->mvBonuses = bonuses;
}

TEST_F(VillageBonusTest, ABuildingThrowsItsExperienceAndBonusesAndHeldDropsWait) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    EntityDefinition* entity = Entity(4);
    // Overwrites the experience and the list, so the counts expected below, 12, 50 and 3, do not
    // depend on the config.
    entity->miExp = 12;
    entity->mvBonuses = {{1, 50, 1}, {2, 3, 2}};
    const int before = spawned.total();
    const Vec2 point(900.f, 560.f);
    // The last argument tells whether the drops come from the building's timer. With false the
    // experience is thrown along with the bonuses.
    scene->SpawnBonusDropsForEntity(entity, point, false);
    EXPECT_EQ(DropTypes(),
              (std::vector<BonusDropType>{kBonusDropTypeResource, kBonusDropTypeCoins, kBonusDropTypeExperience}));
    for (BonusDrop* drop : scene->GetBonusDrops()) {
        const BonusDropData* data = drop->GetData();
        if (data->meType == kBonusDropTypeExperience) {
            EXPECT_EQ(data->miCount, 12);
            // The experience lies 14 lower than the rest: for the point (900, 560) it is at (900,
            // 546).
            EXPECT_EQ(data->mMapPosition, point + Vec2(0.f, -14.f));
        } else {
            EXPECT_EQ(data->mMapPosition, point);
            EXPECT_EQ(data->miCount, data->meType == kBonusDropTypeCoins ? 50 : 3);
        }
    }
    // One event for the building, not one for each of its three drops.
    EXPECT_EQ(spawned.total(), before + 1);
    EXPECT_EQ(world.Village(1)->GetSavedBonusDropsData().size(), 3u);  // listed as they are placed
    // Nobody touches the drops. Within four seconds they are collected by themselves, and the
    // scene's set and the village's saved list must both be empty.
    harness.runFor(4.f);
    EXPECT_TRUE(scene->GetBonusDrops().empty());
    EXPECT_TRUE(world.Village(1)->GetSavedBonusDropsData().empty());

    // From its timer: no experience.
    scene->SpawnBonusDropsForEntity(entity, point, true);
    EXPECT_EQ(DropTypes(), (std::vector<BonusDropType>{kBonusDropTypeResource, kBonusDropTypeCoins}));
    harness.runFor(4.f);

    // Held back: queued with the definition; released: thrown once, the queue emptied.
    scene->SetDelayBonusDrops(true);
    scene->SpawnBonusDropsForEntity(entity, point, true);
    EXPECT_TRUE(scene->GetBonusDrops().empty());
    ASSERT_EQ(world.Village(1)->mvQueuedBonusDrops.size(), 1u);
    // The queue is already in the stored document while the drops are held back, so it does not
    // live in memory alone.
    EXPECT_NE(villagetest::VillageWorld::Stored(VillageDefinition::GetDocumentName(1)).find("Queued"),
              std::string::npos);
    // Ending the delay throws the queued drops within this call: the coins and the resource make
    // 2, without experience, as the queued call came from the timer.
    scene->SetDelayBonusDrops(false);
    EXPECT_EQ(scene->GetBonusDrops().size(), 2u);
    EXPECT_TRUE(world.Village(1)->mvQueuedBonusDrops.empty());
}

TEST_F(VillageBonusTest, ALeftBehindFinishedVillagePaysInfluenceOnly) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    VillageDefinition* village = world.Village(1);
    // With another village as the last active one, village 1 counts as left behind. Together with
    // state 4 this drops the coins and the resource and keeps only ID 3, the influence.
    Profile::GetInstance()->LastActiveVillageID = 2;
    const VillageState state = village->GetVillageState();
    village->meVillageState = 4;
    EntityDefinition* entity = Entity(4);
    entity->mvBonuses = {{1, 50, 1}, {2, 3, 2}, {3, 7, 1}};
    scene->SpawnBonusDropsForEntity(entity, Vec2(900.f, 560.f), true);
    EXPECT_EQ(DropTypes(), (std::vector<BonusDropType>{kBonusDropTypeInfluence}));
    village->meVillageState = state;
    // The profile is one shared object, so its value is put back along with the village's state.
    Profile::GetInstance()->LastActiveVillageID = 1;
}

// A drop collected while another lies on the map: its removal from the village's list and its
// coins are stored together as it lands, so that no save of one document alone can lose or repeat it.
TEST_F(VillageBonusTest, ACollectedDropLeavesTheListWithItsCreditInOneSave) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    EntityDefinition* entity = Entity(4);
    entity->mvBonuses = {{1, 50, 1}};
    scene->SpawnBonusDropsForEntity(entity, Vec2(900.f, 560.f), false);  // coins and experience
    // Long enough for the drops to be out, but too short for them to be collected by themselves.
    harness.runFor(0.1f);
    BonusDrop* coins = nullptr;
    for (BonusDrop* drop : scene->GetBonusDrops())
        if (drop->GetType() == kBonusDropTypeCoins) coins = drop;
    ASSERT_NE(coins, nullptr);
    const int gold = Profile::GetInstance()->Gold;
    // Only the coins are sent off by hand, so the experience stays on the map and the two records
    // can be told apart in the save.
    coins->SetState(kBonusDropStateCollecting);
    // Waits just past the coins' flight, since the credit comes on landing. The whole wait has to
    // stay shorter than the time after which the experience would leave too.
    harness.runFor(BonusDrop::kFlightSeconds + 0.1f);
    EXPECT_EQ(Profile::GetInstance()->Gold, gold + 50);
    EXPECT_EQ(DropTypes(), std::vector<BonusDropType>{kBonusDropTypeExperience});
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Reads the stored text instead of the objects in memory, so a change that was made but not
    // saved fails here.
    std::string village = store->readSave(VillageDefinition::GetDocumentName(1));
    std::string profile = store->readSave(Profile::kDocumentName);
    // Blanks and line breaks are removed from both texts, so the searches below do not depend on
    // how the save is laid out.
    for (std::string* text : {&village, &profile})
        text->erase(std::remove_if(text->begin(), text->end(), [](char c) { return c == ' ' || c == '\n'; }),
                    text->end());
    // The comma closes the number: without it, 150 would also be found in 1500.
    EXPECT_NE(profile.find("\"Gold\":" + std::to_string(gold + 50) + ","), std::string::npos);
    // In the save, drop type 4 is the experience and 2 the coins.
    EXPECT_NE(village.find("\"DropType\":4"), std::string::npos) << "the experience still lies there";
    EXPECT_EQ(village.find("\"DropType\":2"), std::string::npos) << "the coins are paid";
}

TEST_F(VillageBonusTest, CollectingAllWaitsForTheLastAndCreditsEachDrop) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    bool done = false;
    // With no drops the callback runs inside the call itself, and input must not be left switched
    // off.
    scene->CollectAllBonusDrops([&] { done = true; });
    EXPECT_TRUE(done);  // nothing on the map: at once
    EXPECT_TRUE(scene->IsInputEnabled());

    EntityDefinition* entity = Entity(4);
    entity->mvBonuses = {{1, 50, 1}};
    scene->SpawnBonusDropsForEntity(entity, Vec2(900.f, 560.f), false);  // coins and experience
    ASSERT_EQ(scene->GetBonusDrops().size(), 2u);
    const int gold = Profile::GetInstance()->Gold;
    done = false;
    scene->CollectAllBonusDrops([&] { done = true; });
    // Input stays off while the drops fly and comes back with the callback.
    EXPECT_FALSE(scene->IsInputEnabled());
    // A single flight takes 0.8 s, yet at 0.85 s the call is not done and at 0.95 s it is. The
    // callback thus belongs to the last drop, not to the first that lands.
    harness.runFor(0.85f);
    EXPECT_FALSE(done);
    harness.runFor(0.1f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(scene->IsInputEnabled());
    EXPECT_EQ(Profile::GetInstance()->Gold, gold + 50);
    EXPECT_TRUE(scene->GetBonusDrops().empty());
}

TEST_F(VillageBonusTest, IconsStandOverTheirSlotsAndMarksOncePerBuilding) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    engine::Node* farm = scene->GetIconsMenu()->getChildByTag(VillageScene::FIELD_ICON_TAG);
    engine::Node* mine = scene->GetIconsMenu()->getChildByTag(VillageScene::MINE_ICON_TAG);
    ASSERT_NE(farm, nullptr);
    ASSERT_NE(mine, nullptr);
    // Slot 8 carries the field's icon and slot 9 the mine's.
    const MapSlotDefinition* farmSlot = scene->GetSlot(8);
    const MapSlotDefinition* mineSlot = scene->GetSlot(9);
    EXPECT_EQ(farm->getPosition(), farmSlot->mPosition + Vec2(0.f, 30.f));
    const engine::Size size = mine->getContentSize();
    // The mine's icon is also shifted by its own size. An icon of 100 by 100 would stand 0.7 * 100
    // - 80 = -10 across and 0.6 * 100 + 30 = 90 up from its slot.
    EXPECT_EQ(mine->getPosition(),
              mineSlot->mPosition + Vec2(0.7f * size.width - 80.f, 0.6f * size.height) + Vec2(0.f, 30.f));
    EXPECT_EQ(scene->GetAllIcons().size(), 2u);

    // A field without a preset has no icon.
    mScene.reset();
    // From here on the earlier scene, its icons and its slots must not be used, as the reference
    // that kept them has been dropped.
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
    FarmData* farmData = world.Village(1)->GetFarmData();
    ASSERT_NE(farmData, nullptr);
    const int preset = farmData->miPresetID;
    // Set before the scene is opened, because the icons are made during opening.
    farmData->miPresetID = -1;
    auto again = world.Open(1);
    EXPECT_EQ(again->GetIconsMenu()->getChildByTag(VillageScene::FIELD_ICON_TAG), nullptr);
    farmData->miPresetID = preset;

    // A mark made while build mode is on stays hidden until the marks are shown again.
    again->SetMode(kVillageSceneModeBuild);
    // Any mark from before build mode is removed first. A building takes only one mark, so the
    // next call would otherwise make none and the old mark would be examined.
    again->RemoveExclamationMark(134);
    again->SpawnExclamationMark(134);
    engine::Node* mark = again->GetBuildingNodeOfEntity(134)->getChildByTag(VillageScene::EXCLAMATION_MARK_TAG);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    // Visibility is checked after both steps: back to normal mode, then the call that shows the
    // marks.
    again->SetMode(kVillageSceneModeNormal);
    again->ShowExclamationMarks();
    EXPECT_TRUE(mark->isVisible());
    // A second mark for the same building is not made.
    const size_t marks = again->GetExclamationMarks().size();
    // Neither an ordinary nor a special mark is added while the building already has one.
    again->SpawnExclamationMark(134);
    again->SpawnSpecialExclamationMark(134);
    EXPECT_EQ(again->GetExclamationMarks().size(), marks);
}

// A road right to left nearer than anything, a road left to right, and a sea lane.
const char* const kCaravanLayout = R"({
  "spots": [{"id": 1, "spotType": 1, "removeGroupId": -1, "transformation": {"x": 500, "y": 300}}],
  "items": [{"transformation": {"x": 512, "y": 384}, "imageName": "village_1_bg.png", "removeGroupId": -1}],
  "paths": [{"id": 1, "path": [[{"x": 400, "y": 100}, {"x": 300, "y": 100}, {"x": 200, "y": 100}]],
             "oppositePath": [[{"x": 200, "y": 400}, {"x": 300, "y": 400}, {"x": 400, "y": 400}],
                              [{"x": 400, "y": 400}, {"x": 500, "y": 400}, {"x": 600, "y": 400}],
                              [{"x": 600, "y": 400}, {"x": 700, "y": 400}, {"x": 800, "y": 400}]]}],
  "trails": [{"id": 3, "paths": [[[{"x": 100, "y": 600}, {"x": 200, "y": 600}, {"x": 300, "y": 600}]]]}],
  %CARAVAN%
  "bounds": [{"transformation": {"x": 512, "y": 384, "width": 1024, "height": 768}}]
})";

// Swaps the nine characters of %CARAVAN% for the given text. An empty text leaves the key out; any
// other must end with its own comma, because "bounds" follows it.
std::string CaravanLayout(const std::string& caravan) {
    std::string text = kCaravanLayout;
    text.replace(text.find("%CARAVAN%"), 9, caravan);
    return text;
}

TEST_F(VillageBonusTest, WhereTheCaravanStands) {
    // The edge is the index of the three-point piece within the chosen path, and -1 stands for a
    // layout that gives no point.
    struct Case {
        const char* name;
        std::string caravan;
        bool road;
        int edge;
    };
    // The left-to-right road runs at y 400, the right-to-left one at 100 and the sea lane at 600.
    // The point (200, 590) is 10 from the lane. The point (300, 110) is 10 from the right-to-left
    // road, yet goes to the other road, 290 away, on its first piece, x 200 to 400. The point
    // (500, 410) is beside the second piece, x 400 to 600.
    const Case cases[] = {
        {"no point: 70 % of the last left-to-right path", "", true, -1},
        {"nearest the sea lane: a ship", R"("caravans": [{"transformation": {"x": 200, "y": 590}}],)", false, 0},
        {"right next to the right-to-left road: never it", R"("caravans": [{"transformation": {"x": 300, "y": 110}}],)",
         true, 0},
        {"on the second road edge", R"("caravans": [{"transformation": {"x": 500, "y": 410}}],)", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout has to be in place before Open, since the scene picks the caravan's place
        // from it.
        layouts.Use(world.Village(2), CaravanLayout(c.caravan));
        auto scene = world.Open(2);
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->IsCaravanOnRoad(), c.road);
        EXPECT_EQ(scene->GetCaravanEdgeIndex(), c.edge);
        const auto& paths = c.road ? scene->GetEnabledPaths() : scene->GetEnabledTrails();
        ASSERT_FALSE(paths.empty());
        // The choice is also kept in the village itself; this is checked only where the layout
        // gives a point.
        if (!c.caravan.empty()) {
            EXPECT_EQ(world.Village(2)->mbEndCaravanOnRoad, c.road);
        }
        // A done village shows it there.
        world.Village(2)->meVillageState = 2;
        // The scene was opened while the village was not yet done and is not running, so the
        // caravan looked at next is the one this call makes.
        scene->SpawnEndVillageCaravan();
        auto* caravan = dynamic_cast<VillageCaravan*>(scene->GetCaravan());
        ASSERT_NE(caravan, nullptr);
        EXPECT_EQ(caravan->IsWagon(), c.road);
        // Without a point the index is worked out on spawning: 3 * 0.7 = 2.1, cut to 2, the last
        // of the three pieces.
        EXPECT_EQ(caravan->GetEdgeIndex(), c.edge == -1 ? 2 : c.edge);  // 3 edges x 0.7
        // Back to active before the next round opens its scene, so that each case starts from the
        // same state.
        world.Village(2)->meVillageState = 1;
        scene.reset();
        harness.step(0.f);
    }
}

TEST_F(VillageBonusTest, LeavingCreditsTheDropsFirstAndDepartsOnce) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->CanLeaveThisVillageWithCaravan());  // village 1 always
    EntityDefinition* entity = Entity(4);
    entity->mvBonuses = {{2, 3, 2}};
    scene->SpawnBonusDropsForEntity(entity, Vec2(900.f, 560.f), true);
    const int grain = world.Village(1)->GetResourceQuantity(2);
    int built = 0;
    // Starts at a value no quantity can have, so a factory that never ran cannot pass for one that
    // saw the right amount.
    int grainWhenBuilt = -1;
    // Notes the village's state at the moment the next scene is built. By then the resource must
    // be credited and the saved list empty, or the drop would be lost or paid again.
    auto factory = [&]() -> engine::Node* {
        ++built;
        grainWhenBuilt = world.Village(1)->GetResourceQuantity(2);
        EXPECT_TRUE(world.Village(1)->GetSavedBonusDropsData().empty());
        return MainMenuScene::create(false);
    };
    scene->LeaveVillageAndGoToAnotherScene(factory);
    // The second call comes while the first departure still waits for the drops. It must not start
    // another one, so the factory runs once in all.
    scene->LeaveVillageAndGoToAnotherScene(factory);
    EXPECT_EQ(built, 0);  // the drops fly home first
    // One second covers the 0.8 s flight of the only drop.
    harness.runFor(1.f);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(grainWhenBuilt, grain + 3);
}

TEST_F(VillageBonusTest, TheMainMenuKeepsTheDropsOnTheMapForTheNextEntry) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    EntityDefinition* entity = Entity(4);
    entity->mvBonuses = {{1, 50, 1}};
    scene->SpawnBonusDropsForEntity(entity, Vec2(900.f, 560.f), true);
    // This way out does not collect: the drop thrown just before is left on the map, with its
    // record in the village.
    scene->GoToMainMenu();
    harness.step();
    // Drops the last reference held here, so what is checked next comes from the village's list
    // and the save, not from the scene.
    mScene.reset();
    harness.step(0.f);
    // The record outlives the drop's node; the saved document has it.
    ASSERT_EQ(world.Village(1)->GetSavedBonusDropsData().size(), 1u);
    EXPECT_EQ(world.Village(1)->GetSavedBonusDropsData()[0]->miCount, 50);
    // Searches the stored text as written, including the blank after the colon.
    EXPECT_NE(villagetest::VillageWorld::Stored(VillageDefinition::GetDocumentName(1)).find("\"Count\": 50"),
              std::string::npos);
}

TEST_F(VillageBonusTest, AnOpenSpotOnTheLandLetsTheCaravanLeave) {
    auto scene = world.Open(2);
    ASSERT_TRUE(scene);
    LandSave* save = world.mpConfig->GetLandDefinition(world.Village(2)->miLandID)->GetLandSave();
    // Walks over a copy of the states, because setSpotState changes the land's own ones during the
    // loop. State 1 everywhere leaves spot 3, set next, as the only open spot.
    for (const auto& [spot, state] : std::map<int, int>(save->getSpotStates())) save->setSpotState(spot, 1);
    save->setSpotState(3, kLandSpotStateOpenBehindBarrier);
    EXPECT_TRUE(scene->CanLeaveThisVillageWithCaravan());
}

// Village 5's spot leads nowhere: its caravan may leave only while a spot of the land is open,
// with or without a barrier. Villages 2 and 3 lead on, whatever the land's states.
TEST_F(VillageBonusTest, TheCaravanLeavesAVillageThatLeadsNowhereOnlyForAnOpenSpot) {
    // For village 5 only states 2 and 3 of the spot let the caravan go. Villages 2 and 3 are tried
    // with states 8 and 1, which hold village 5 back.
    struct Case {
        int village, state;
        bool leaves;
    } cases[] = {{5, -1, false}, {5, 1, false}, {5, 2, true},  {5, 3, true}, {5, 4, false}, {5, 5, false},
                 {5, 6, false},  {5, 7, false}, {5, 8, false}, {2, 8, true}, {3, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "village " << c.village << ", spot 4 in " << c.state);
        auto scene = world.Open(c.village);
        ASSERT_TRUE(scene);
        LandSave* save = world.mpConfig->GetLandDefinition(world.Village(c.village)->miLandID)->GetLandSave();
        // Puts all five spots in state 8, which does not count as open, so that spot 4 alone
        // decides the answer.
        for (int spot = 1; spot <= 5; ++spot) save->setSpotState(spot, 8);
        save->setSpotState(4, c.state);
        EXPECT_EQ(scene->CanLeaveThisVillageWithCaravan(), c.leaves);
        // The scene is let go before the next round opens another one, possibly for the same
        // village.
        scene.reset();
        harness.step(0.f);
    }
}

// ---- pictures --------------------------------------------------------------------------------

TEST_F(VillageBonusTest, PictureIconsMarkAndCaravan) {
    // Set before Enter, so the scene puts the caravan out by itself while it is entered.
    world.Village(1)->meVillageState = 2;  // done: the caravan waits
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    // Removing first makes sure that the mark in the picture is a new one, whether or not the
    // building had one at entry.
    scene->RemoveExclamationMark(134);
    scene->SpawnExclamationMark(134);
    scene->ShowExclamationMarks();
    harness.runFor(0.5f);
    auto canvas = testsupport::screenshotRunningScene("village_icons_marks");
    for (int tag : {VillageScene::FIELD_ICON_TAG, VillageScene::MINE_ICON_TAG}) {
        engine::Node* icon = scene->GetIconsMenu()->getChildByTag(tag);
        ASSERT_NE(icon, nullptr);
        // An icon's position is in the menu's space, and the picture is read in screen pixels.
        const Vec2 at = scene->GetIconsMenu()->convertToWorldSpace(icon->getPosition());
        EXPECT_TRUE(testsupport::showsFrame(canvas->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                            tag == VillageScene::FIELD_ICON_TAG ? "icon_farm.png" : "icon_mine.png"))
            << tag;
    }
    // The mark at the top centre of the well; the caravan on its path point.
    EntityGraphicalRepresentation* well = scene->GetBuildingNodeOfEntity(134);
    // Half the width and the full height of the building's node give its top centre, where the
    // mark hangs.
    const Vec2 top = well->convertToWorldSpace(Vec2(well->getContentSize().width / 2.f, well->getContentSize().height));
    // The picture is already taken, so the state can go back; the caravan's node stays in the
    // scene.
    world.Village(1)->meVillageState = 1;
    auto* caravan = dynamic_cast<VillageCaravan*>(scene->GetCaravan());
    ASSERT_NE(caravan, nullptr);
    const engine::Rect box = caravan->getBoundingBox();
    // The middle of the caravan's box is in map coordinates and has to be turned into a screen
    // point before it is compared with pixels.
    const Vec2 onPath = OnScreen(Vec2(box.getMidX(), box.getMidY()));
    // Drawn without the mark and the caravan, those points look different.
    engine::Node* mark = well->getChildByTag(VillageScene::EXCLAMATION_MARK_TAG);
    // Hides just these two nodes and draws again without running the clock in between, so a pixel
    // that differs should come from one of them.
    mark->setVisible(false);
    caravan->setVisible(false);
    auto bare = testsupport::screenshotRunningScene("village_icons_marks_bare");
    mark->setVisible(true);
    caravan->setVisible(true);
    EXPECT_NE(canvas->readPixel(static_cast<int>(top.x), static_cast<int>(top.y)),
              bare->readPixel(static_cast<int>(top.x), static_cast<int>(top.y)));
    // The caravan (partly behind the buildings that stand lower) is drawn about its path point.
    int caravanPixels = 0, elsewhere = 0;
    // Looks at every second pixel both ways, 512 * 384 = 196608 points in all.
    for (int x = 0; x < 1024; x += 2)
        for (int y = 0; y < 768; y += 2) {
            if (canvas->readPixel(x, y) == bare->readPixel(x, y)) continue;
            // Differences are sorted by place: a box of 300 by 200 about the caravan, then one of
            // 80 by 80 about the mark. Where the boxes overlap, the pixel counts for the caravan.
            const bool near = std::abs(x - onPath.x) <= 150.f && std::abs(y - onPath.y) <= 100.f;
            const bool atMark = std::abs(x - top.x) <= 40.f && std::abs(y - top.y) <= 40.f;
            if (near)
                ++caravanPixels;
            else if (!atMark)
                ++elsewhere;
        }
    EXPECT_GT(caravanPixels, 20);
    // No difference may lie outside both boxes. This also shows that the rest of the scene stood
    // still between the two pictures.
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(VillageBonusTest, PictureDropsInFlight) {
    VillageScene* scene = Enter();
    ASSERT_TRUE(scene);
    EntityDefinition* entity = Entity(4);
    entity->mvBonuses = {{1, 50, 1}};
    const Vec2 start(900.f, 560.f);
    // Thrown as if by the timer, so there is no experience and the coins are the only drop;
    // begin() below can mean nothing else.
    scene->SpawnBonusDropsForEntity(entity, start, true);
    harness.runFor(0.2f);
    BonusDrop* drop = *scene->GetBonusDrops().begin();
    // Taken before the collecting starts, as the place to measure the flight from.
    const Vec2 from = drop->getParent()->convertToWorldSpace(drop->getPosition());
    // Nothing has to happen at the end of the flight, so no callback is given.
    scene->CollectAllBonusDrops(nullptr);
    harness.runFor(0.6f);  // three quarters of its 0.8 s flight, which bends through the screen's middle
    auto canvas = testsupport::screenshotRunningScene("village_drops_flight");
    // The drop's pointer is still good because its flight has not ended. Running past 0.8 s before
    // this line would mean using a drop that was already collected.
    const Vec2 now = drop->getParent()->convertToWorldSpace(drop->getPosition());
    const Vec2 counter = scene->GetTopBar()->GetMoneyWorldPosition();
    // On its way: off its start, not yet at the coins' counter (its curve bends through the screen's
    // middle first).
    EXPECT_EQ(drop->GetState(), kBonusDropStateCollecting);
    EXPECT_GT(now.distance(from), 20.f);
    EXPECT_GT(now.distance(counter), 20.f);
    // Something is drawn there that the map alone does not show.
    drop->setVisible(false);
    // The second picture is taken at the same moment of the flight, with only the drop hidden.
    auto without = testsupport::screenshotRunningScene("village_drops_flight_without");
    drop->setVisible(true);
    int changed = 0;
    // Checks a grid of 11 by 11 points, 121 in all, reaching 15 to each side of the drop's
    // position and 30 up from it. More than 10 of them must differ.
    for (int dx = -15; dx <= 15; dx += 3)
        for (int dy = 0; dy <= 30; dy += 3)
            changed += canvas->readPixel(static_cast<int>(now.x) + dx, static_cast<int>(now.y) + dy) !=
                       without->readPixel(static_cast<int>(now.x) + dx, static_cast<int>(now.y) + dy);
    EXPECT_GT(changed, 10);
}

}  // namespace

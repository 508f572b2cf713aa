// The village scene: the map from its layout, the spot rules, markers and ghost, the scene
// document, the first visit's initial buildings and the signpost; and pictures of village 1 and of
// entity 4's markers with the ghost on one of them.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <fstream>
#include <set>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "data/EntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "tests/village/VillageSceneSupport.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/paths/MapPath.h"
#include "village/scene/VillageEntry.h"

namespace {

class VillageSceneTest : public ::testing::Test {
protected:
    ~VillageSceneTest() override {
        // A village scene still running lets go of its village before the data goes.
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
    /// Village `id` reads the layout `text` from the test's own folder.
    void UseLayout(int id, const std::string& text) { layouts.Use(world.Village(id), text); }
    static std::set<int> Standing(const VillageScene& scene) {
        std::set<int> ids;
        for (const auto& [id, slot] : scene.GetSlotsByID())
            if (slot->HasBuilding()) ids.insert(slot->GetCurrentEntityID());
        return ids;
    }
    EntityDefinition* Entity(int id) const { return world.mpConfig->GetEntityDefinition(id); }

    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    villagetest::TestLayouts layouts{harness};
};

// A small map: two open house slots (one under trees), a locked one opened by the farm slot, a
// duplicate id, a fence and a particle of the unlock group, two paths and the background last.
const char* const kLayout = R"({
  "spots": [
    {"id": 1, "spotType": 1, "removeGroupId": 7, "unlocksGroupId": 3, "transformation": {"x": 200, "y": 300}},
    {"id": 2, "spotType": 1, "removeGroupId": -1, "unlockGroupId": 3, "unlocksGroupId": -1,
     "transformation": {"x": 400, "y": 300, "rotation": 10}},
    {"id": 3, "spotType": 501, "removeGroupId": -1, "unlockGroupId": -1, "unlocksGroupId": 3,
     "transformation": {"x": 600, "y": 300}},
    {"id": 3, "spotType": 1, "removeGroupId": -1, "transformation": {"x": 800, "y": 300}},
    {"id": 4, "spotType": 1, "removeGroupId": -1, "transformation": {"x": 300, "y": 500}}
  ],
  "items": [
    {"transformation": {"x": 205, "y": 310}, "imageName": "village_tree_01.png", "removeGroupId": 7},
    {"transformation": {"x": 400, "y": 280}, "imageName": "village_fence.png", "removeGroupId": -1, "unlockGroupId": 3},
    {"transformation": {"x": 1, "y": 2}, "imageName": "no_such_frame.png", "removeGroupId": -1},
    {"transformation": {"x": 512, "y": 384}, "imageName": "village_well.png", "removeGroupId": -1}
  ],
  "particles": [{"transformation": {"x": 400, "y": 290}, "particleName": "water_particle.plist",
                 "removeGroupId": -1, "unlockGroupId": 3}],
  "paths": [{"id": 5, "path": [[{"x": 0, "y": 0}, {"x": 5, "y": 0}, {"x": 10, "y": 0}]],
             "oppositePath": [[{"x": 10, "y": 0}, {"x": 5, "y": 0}, {"x": 0, "y": 0}]]},
            {"id": 6, "enabled": false, "path": [], "oppositePath": []}],
  "streams": [{"id": 2, "paths": [[[{"x": 0, "y": 0}, {"x": 1, "y": 1}, {"x": 2, "y": 2}]],
                                  [[{"x": 2, "y": 2}, {"x": 3, "y": 3}, {"x": 4, "y": 4}]]]}],
  "caravans": [{"transformation": {"x": 1, "y": 1}}, {"transformation": {"x": 70, "y": 80}}],
  "bounds": [{"transformation": {"x": 512, "y": 384, "width": 1024, "height": 768}}]
})";

TEST_F(VillageSceneTest, LayoutBuildsSlotsItemsPathsAndTheBackground) {
    UseLayout(2, kLayout);
    testsupport::LogCapture log;
    auto scene = world.Open(2);
    ASSERT_TRUE(scene);
    // The second spot with id 3 is left out whole, and named.
    EXPECT_EQ(scene->GetSlotsByID().size(), 4u);
    EXPECT_EQ(scene->GetSlot(3)->miSpotType, 501);
    EXPECT_TRUE(log.contains("spot id 3 is listed twice")) << log.all();
    // Without "unlockGroupId" both groups are -1 and the slot is open.
    MapSlotDefinition* first = scene->GetSlot(1);
    EXPECT_EQ(first->miUnlockGroupID, -1);
    EXPECT_EQ(first->miUnlocksGroupID, -1);
    EXPECT_TRUE(first->mbUnlocked);
    EXPECT_EQ(first->GetTouchRect(), engine::Rect(150.f, 300.f, 100.f, 60.f));
    // The farm slot got the village's windmill, which opens group 3: the slot and the fence.
    EXPECT_EQ(scene->GetSlot(3)->GetCurrentEntityID(), 75);
    EXPECT_TRUE(scene->GetSlot(2)->mbUnlocked);
    // The last item is the background: behind everything, centred, the map's size.
    engine::Sprite* map = scene->GetMapSprite();
    engine::Node* background = nullptr;
    for (engine::Node* child : map->getChildren())
        if (child->getLocalZOrder() == INT_MIN) background = child;
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(map->getContentSize(), background->getContentSize());
    EXPECT_EQ(scene->GetMarkersLayer()->getLocalZOrder(), INT_MAX);
    // Unlock-group items wait hidden until the unlocking building stands; the windmill stands, so
    // the fence is shown; the particle of the group was never hidden.
    auto fence = scene->GetUnlockGroupNodes().equal_range(3);
    ASSERT_EQ(std::distance(fence.first, fence.second), 2);
    for (auto it = fence.first; it != fence.second; ++it) {
        EXPECT_TRUE(it->second->isVisible());
        EXPECT_EQ(it->second->getOpacity(), 255);
    }
    // Paths: enabled by default, the forward one first; lanes mark the end of each part.
    ASSERT_NE(scene->GetEnabledPath(5), nullptr);
    EXPECT_FALSE(scene->GetEnabledPath(5)->mbOpposite);
    EXPECT_TRUE(scene->GetPath(5, true)->mbOpposite);
    EXPECT_EQ(scene->GetEnabledPath(6), nullptr);
    EXPECT_NE(scene->GetPath(6, false), nullptr);
    ASSERT_NE(scene->GetEnabledStream(2), nullptr);
    ASSERT_EQ(scene->GetStream(2)->mvEdges.size(), 2u);
    EXPECT_TRUE(scene->GetStream(2)->mvEdges[0].mbSegmentEnd);
    EXPECT_TRUE(scene->GetStream(2)->mvEdges[1].mbSegmentEnd);
    EXPECT_EQ(scene->GetTrail(1), nullptr);
    EXPECT_EQ(scene->GetCaravanPosition(), engine::Vec2(70.f, 80.f));
}

TEST_F(VillageSceneTest, UnlockGroupItemsStayHiddenWhileTheirBuildingIsMissing) {
    std::string layout = kLayout;
    // The farm slot is gone: nothing opens group 3.
    const std::string farm = R"("spotType": 501)";
    layout.replace(layout.find(farm), farm.size(), R"("spotType": 599)");
    UseLayout(5, layout);
    auto scene = world.Open(5);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->GetSlot(2)->mbUnlocked);
    auto group = scene->GetUnlockGroupNodes().equal_range(3);
    int hidden = 0, shown = 0;
    for (auto it = group.first; it != group.second; ++it) {
        if (dynamic_cast<engine::Sprite*>(it->second)) {
            EXPECT_FALSE(it->second->isVisible());
            EXPECT_EQ(it->second->getOpacity(), 0);
            ++hidden;
        } else {
            EXPECT_TRUE(it->second->isVisible());  // the particle
            ++shown;
        }
    }
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(VillageSceneTest, AnUnreadableLayoutStillGivesAnEmptyMap) {
    UseLayout(2, "{\"spots\": [ ");
    testsupport::LogCapture log;
    auto scene = world.Open(2);
    ASSERT_TRUE(scene);
    ASSERT_NE(scene->GetMapSprite(), nullptr);
    ASSERT_NE(scene->GetScrollLayer(), nullptr);
    EXPECT_NE(scene->GetMarkersLayer(), nullptr);
    EXPECT_TRUE(scene->GetSlotsByID().empty());
    EXPECT_TRUE(log.contains("Villages/Test.json line 1")) << log.all();
}

TEST_F(VillageSceneTest, SpotRulesByMarkerType) {
    UseLayout(2, kLayout);
    auto scene = world.Open(2);
    ASSERT_TRUE(scene);
    EntityDefinition* cottage = Entity(4);
    MapSlotDefinition* empty = scene->GetSlot(4);
    MapSlotDefinition* built = scene->GetSlot(1);
    MapSlotDefinition* locked = scene->GetSlot(2);
    locked->mbUnlocked = false;
    built->mvBuildingHistory = {120};
    EntityDefinition upgrade;  // an entity built on the bakery
    upgrade.miSlotGroup = 1;
    upgrade.AddBuildOnID(120);
    struct Case {
        MapSlotDefinition* slot;
        EntityDefinition* entity;
        VillageMarkerType type;
        bool available;
    };
    const Case cases[] = {
        {empty, cottage, kVillageMarkerBuild, true},      {built, cottage, kVillageMarkerBuild, false},
        {locked, cottage, kVillageMarkerBuild, false},    {empty, &upgrade, kVillageMarkerUpgrade, false},
        {built, &upgrade, kVillageMarkerUpgrade, true},   {built, cottage, kVillageMarkerUpgrade, false},
        {locked, &upgrade, kVillageMarkerUpgrade, false}, {built, cottage, kVillageMarkerAny, true},
        {locked, cottage, kVillageMarkerAny, false},      {built, cottage, kVillageMarkerSwap, true},
        {empty, cottage, kVillageMarkerSwap, true},       {locked, cottage, kVillageMarkerSwap, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene->IsSpotAvailableForEntity(c.slot, c.entity, c.type), c.available)
            << "slot " << c.slot->miID << " entity " << c.entity->miID << " type " << c.type;
    EXPECT_TRUE(empty->CanBuild(cottage));
    EXPECT_FALSE(built->CanBuild(cottage));
    EXPECT_TRUE(built->CanBuild(&upgrade));
    EXPECT_FALSE(locked->CanBuild(cottage));
    // Swap markers are every open slot of the type, the moved building's own included.
    EXPECT_EQ(scene->GetSpotsForEntity(cottage, kVillageMarkerSwap), (std::vector<MapSlotDefinition*>{built, empty}));
    EXPECT_EQ(scene->SpotMarkersCount(1), 3);  // closed slots count
    EXPECT_EQ(scene->GetSomeSpotForEntity(cottage, kVillageMarkerBuild), empty);
}

TEST_F(VillageSceneTest, TheBuildingThatOpensASlotIsTheShopsFirstOfTheUnlockingSlotsType) {
    UseLayout(2, kLayout);
    auto scene = world.Open(2);
    ASSERT_TRUE(scene);
    EntityDefinition* cottage = Entity(4);
    // A free open slot of the type: nothing is needed; an upgrade never asks.
    EXPECT_EQ(scene->GetSomeEntityNeededToUnlockSpotForEntity(cottage), nullptr);
    EntityDefinition upgrade;
    upgrade.miSlotGroup = 1;
    upgrade.AddBuildOnID(4);
    EXPECT_EQ(scene->GetSomeEntityNeededToUnlockSpotForEntity(&upgrade), nullptr);
    // Every open house slot taken, one locked behind the farm slot: the shop's first farm building.
    scene->GetSlot(1)->mvBuildingHistory = {4};
    scene->GetSlot(4)->mvBuildingHistory = {4};
    scene->GetSlot(2)->mbUnlocked = false;
    EntityDefinition* expected = nullptr;
    for (EntityDefinition* offered : world.Village(2)->GetShopBuildings())
        if (!expected && offered->miSlotGroup == 501) expected = offered;
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(scene->GetSomeEntityNeededToUnlockSpotForEntity(cottage), expected);
}

TEST_F(VillageSceneTest, MarkersStandBelowTheirSlotsAndTheGhostFadesTheOneItStandsOn) {
    UseLayout(2, kLayout);
    auto scene = world.Open(2);
    ASSERT_TRUE(scene);
    harness.runScene(scene.get());
    EntityDefinition* cottage = Entity(4);
    ASSERT_TRUE(scene->SpawnSpotsMakersForEntity(cottage, kVillageMarkerBuild, false));
    ASSERT_EQ(scene->GetSpotMarkers().size(), 3u);  // slot 2 was opened by the windmill
    for (const auto& [slot, marker] : scene->GetSpotMarkers()) {
        EXPECT_EQ(marker->getPosition(), engine::Vec2(slot->mPosition.x, slot->mPosition.y - 20.f));
        EXPECT_EQ(marker->getRotation(), slot->mfRotation);
        EXPECT_EQ(marker->getParent(), scene->GetMarkersLayer());
    }
    // The tree under slot 1 makes way for the ghost and comes back when it goes.
    engine::Node* tree = scene->GetRemoveGroupNodes().find(7)->second;
    scene->SetMode(kVillageSceneModeBuild);
    scene->SetGhostEntity(EntityGraphicalRepresentation::create(cottage));
    scene->SetSelectedSlot(scene->GetSlot(1));
    scene->ShowGhostEntity(true);
    ASSERT_NE(scene->GetGhostSprite(), nullptr);
    EXPECT_TRUE(scene->GetGhostSprite()->isVisible());
    EXPECT_EQ(scene->GetGhostSprite()->getOpacity(), 96);
    EXPECT_EQ(scene->GetGhostSlot(), scene->GetSlot(1));
    harness.runFor(0.3f);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(scene->GetSpotMarkers().at(scene->GetSlot(1))->getOpacity(), 0);
    scene->HideGhostEntity();
    harness.runFor(0.3f);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(scene->GetGhostSprite()->isVisible());
    EXPECT_EQ(scene->GetSpotMarkers().at(scene->GetSlot(1))->getOpacity(), 255);
    scene->RemoveSpotsMarkers(false);
    EXPECT_TRUE(scene->GetSpotMarkers().empty());
    EXPECT_EQ(scene->GetMarkersLayer()->getChildrenCount(), 0u);
    EXPECT_FALSE(scene->SpawnSpotsMakersForEntity(Entity(66), kVillageMarkerBuild, false));
}

TEST_F(VillageSceneTest, FirstVisitPlacesEachInitialBuildingOnceAndSavesInOneTransaction) {
    VillageDefinition* village = world.Village(1);
    auto scene = world.Open(1);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Standing(*scene), (std::set<int>{121, 75, 134, 120}));
    for (const auto& [id, slot] : scene->GetSlotsByID()) {
        EXPECT_LE(slot->mvBuildingHistory.size(), 1u) << id;
        if (!slot->HasBuilding()) continue;
        ASSERT_NE(slot->mpBuilding, nullptr) << id;
        EXPECT_EQ(slot->mpBuilding->getPosition(), slot->mPosition + slot->mpBuilding->mPositionOffset);
        EXPECT_EQ(slot->mpBuilding->getLocalZOrder(),
                  static_cast<int>(slot->mpBuilding->miZOrderBase - slot->mPosition.y));
        EXPECT_TRUE(slot->mpBuilding->IsAnimating() || slot->mpBuilding->GetAnimations().empty());
    }
    EXPECT_EQ(village->GetEntityQuantity(121), 1);
    // The document and the time manager's reached the store together.
    const std::string document = villagetest::VillageWorld::Stored(VillageScene::GetDocumentName(1));
    ASSERT_FALSE(document.empty());
    EXPECT_NE(document.find("\"SlotID\": 1"), std::string::npos);
    EXPECT_FALSE(CloudSaveManager::GetInstance()->isAnyTransactionInProgress());
    EXPECT_TRUE(time.manager->wasEventScheduled(VillageScene::GetBuildingBonusTag(75, 1)));

    // Again: the buildings come back from the document and nothing is placed twice.
    scene.reset();
    harness.step(0.f);
    auto again = world.Open(1);
    EXPECT_EQ(Standing(*again), (std::set<int>{121, 75, 134, 120}));
    for (const auto& [id, slot] : again->GetSlotsByID()) EXPECT_LE(slot->mvBuildingHistory.size(), 1u) << id;
}

TEST_F(VillageSceneTest, AnUpgradeInTheInitialListGoesOnItsSlotFirst) {
    VillageDefinition* village = world.Village(5);
    // The portal is built on its ruins: with the ruins standing it replaces them.
    village->mvInitialBuildings = {182, 17};
    auto scene = world.Open(5);
    ASSERT_TRUE(scene);
    MapSlotDefinition* portal = scene->GetSlot(11);
    EXPECT_EQ(portal->mvBuildingHistory, (std::vector<int>{182, 17}));
    EXPECT_TRUE(scene->GetSlot(12)->mvBuildingHistory.empty());
    village->mvInitialBuildings = {121, 75, 134};
}

// Village 3 stands on land spot 4: its name comes from the spot of the village, not the spot of
// that number (a barrier, nameless).
TEST_F(VillageSceneTest, SignpostCarriesTheVillagesNameFitToItsBoard) {
    for (const auto& [id, name] : {std::pair<int, std::string>{1, "Mossbrook"}, {3, "Emberhollow"}}) {
        SCOPED_TRACE(id);
        auto scene = world.Open(id);
        ASSERT_TRUE(scene);
        engine::Label* label = scene->GetSignpostLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParent(), scene->GetSignpostNode());
        EXPECT_EQ(label->getString(), name);
        EXPECT_EQ(Profile::GetInstance()->GetVillageName(id), name);
        const engine::Size size = label->getContentSize();
        EXPECT_FLOAT_EQ(label->getScale(), std::min(125.f / size.width, 20.f / size.height));
        scene->SetSignpostText("");
        EXPECT_FLOAT_EQ(label->getScale(), 1.f);
        // Only one label on the signpost.
        int labels = 0;
        for (engine::Node* child : scene->GetSignpostNode()->getChildren())
            labels += dynamic_cast<engine::Label*>(child) != nullptr;
        EXPECT_EQ(labels, 1);
        scene.reset();
        harness.step(0.f);
    }
}

TEST_F(VillageSceneTest, AFinishedVillageIsClosedAndSavedOnEntry) {
    VillageDefinition* village = world.Village(2);
    village->SetVillageState(3);
    auto scene = world.Open(2);
    ASSERT_TRUE(scene);
    EXPECT_EQ(village->GetVillageState(), 4);
    EXPECT_TRUE(scene->IsVillageJustClosed());
    EXPECT_NE(villagetest::VillageWorld::Stored(VillageDefinition::GetDocumentName(2)).find("\"meVillageState\": 4"),
              std::string::npos);
    village->SetVillageState(0);
}

// A village entered again after another one was loaded serves its own challenges again: the
// manager is bound back to it on the entry, not only on the next start's load, with the challenges
// and the progress it had.
TEST_F(VillageSceneTest, AVillageEnteredAgainBindsTheChallengesBackToItWithTheirProgress) {
    VillageChallengeManager* manager = ChallengeManager::GetInstance()->GetVillageChallengeManager();
    ASSERT_NE(manager, nullptr);
    std::string lists;
    const auto listed = [manager] {
        rapidjson::Document document;
        document.SetObject();
        manager->Save(document, document);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        return std::string(buffer.GetString());
    };
    for (int id : {1, 2, 1}) {
        SCOPED_TRACE(id);
        auto scene = world.Open(id);
        ASSERT_TRUE(scene);
        EXPECT_EQ(manager->GetVillage(), world.Village(id));
        if (id == 1 && lists.empty()) {
            // Some progress of the village's own (mode 1 is the story list, 0 the generic one).
            std::vector<ChallengeDefinition*>* active = manager->GetActiveChallenges(1, 1);
            if (active->empty()) active = manager->GetActiveChallenges(0, 1);
            ASSERT_FALSE(active->empty());
            active->front()->miCurrentCount = 1;
            lists = listed();
        } else if (id == 1) {
            EXPECT_EQ(listed(), lists);
        }
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
}

// Buildings built and boards entered "in this village" start again with a village entered for the
// first time; a started village keeps counting. Best scores stay.
TEST_F(VillageSceneTest, AVillageStartedAfreshCountsItsBuildingsAndBoardsFromZero) {
    AchievementManager* achievements = AchievementManager::GetInstance();
    auto* built = new AchievementDefinition(901, "n", "t", 1, 1, 1, false, 100, INT_MIN, 1025, 0, "", false);
    auto* boards = new AchievementDefinition(902, "n", "t", 1, 1, 1, false, 100, 3, 1046, 0, "", false);
    achievements->AddAchievement(built);
    achievements->AddAchievement(boards);
    achievements->PostprocessAchievements();
    VillageDefinition* village = world.Village(2);
    for (int state : {0, 4}) {
        SCOPED_TRACE(state);
        achievements->NormalProgressAchievement(1025, INT_MIN, 3 - built->miCurrentScore);
        achievements->NormalProgressAchievement(1046, 3, 2 - boards->miCurrentScore);
        village->SetVillageState(state);
        auto scene = world.Open(2);
        ASSERT_TRUE(scene);
        EXPECT_EQ(built->miCurrentScore, state == 0 ? 0 : 3);
        EXPECT_EQ(boards->miCurrentScore, state == 0 ? 0 : 2);
        EXPECT_EQ(built->miBestScore, 3);
        EXPECT_EQ(boards->miBestScore, 2);
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
    village->SetVillageState(0);
}

// The end-of-village count leaves the current experience at 0, below the level's start: entering a
// started village again raises it to the start (pool included) as a load would, so the bar reads
// 0/needed, not a negative count; a village that is not short is left as it is. The total is what
// was earned and does not move.
TEST_F(VillageSceneTest, ExperienceBelowTheLevelStartIsRaisedOnEntryOfAStartedVillage) {
    Profile* profile = Profile::GetInstance();
    struct Case {
        uint32_t current, pool;
    };
    for (const Case& c : {Case{0, 0}, Case{0, 20}, Case{60, 0}}) {
        SCOPED_TRACE(c.current);
        VillageDefinition* village = world.Village(2);
        village->SetVillageState(4);
        profile->Level = 2;
        profile->CalculateXP();
        const uint32_t start = profile->LevelStartExpLimit;
        ASSERT_GT(start, 20u);
        profile->ExpCurrent = c.current;
        profile->ExpPool = c.pool;
        const uint64_t total = profile->ExpTotal;
        auto scene = world.Open(2);
        ASSERT_TRUE(scene);
        EXPECT_EQ(profile->ExpCurrent, c.current >= start ? c.current : start - c.pool);
        EXPECT_EQ(profile->ExpTotal, total) << "the bar moves; no experience was earned";
        EXPECT_GE(static_cast<long long>(profile->ExpCurrent) + profile->ExpPool, static_cast<long long>(start));
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        village->SetVillageState(0);
    }
}

TEST_F(VillageSceneTest, DocumentRoundTripAndItsReadingRules) {
    auto scene = world.Open(1);
    ASSERT_TRUE(scene);
    const std::string name = VillageScene::GetDocumentName(1);
    rapidjson::Document saved;
    ASSERT_FALSE(saved.Parse(villagetest::VillageWorld::Stored(name).c_str()).HasParseError());
    const rapidjson::Value& slots = saved["VillageInfo"]["Slots"];
    ASSERT_EQ(slots.Size(), scene->GetSlotsByID().size());
    EXPECT_EQ(saved["VillageInfo"]["ID"].GetInt(), 1);
    // Ascending ids; an empty slot has an empty history and the default colours.
    int previous = -1;
    bool sawEmpty = false;
    for (const rapidjson::Value& slot : slots.GetArray()) {
        EXPECT_GT(slot["SlotID"].GetInt(), previous);
        previous = slot["SlotID"].GetInt();
        ASSERT_EQ(slot["Colors"].Size(), 6u);
        if (slot["BuildingHistory"].Empty()) {
            sawEmpty = true;
            const MapSlotDefinition* empty = scene->GetSlot(previous);
            EXPECT_EQ(slot["Colors"][0].GetInt(), empty->mRoofColor.r);
            EXPECT_EQ(slot["Colors"][5].GetInt(), empty->mWallsColor.b);
        }
    }
    EXPECT_TRUE(sawEmpty);
    EXPECT_NE(villagetest::VillageWorld::Stored(name).find("\n    \"VillageInfo\""), std::string::npos);

    // A hand-made document: the portal in a village that is not the portal's, a colour of 300,
    // a short colour list, a history of three, a slot the map does not have.
    scene.reset();
    harness.step(0.f);
    Profile::GetInstance()->LastActiveVillageID = 2;
    villagetest::VillageWorld::Store(name, R"({"VillageInfo": {"ID": 1, "Slots": [
            {"SlotID": 2, "BuildingHistory": [4, 118, 17], "Colors": [300, 1, 2, 3, 4, 5]},
            {"SlotID": 3, "BuildingHistory": [120], "Colors": [9]},
            {"SlotID": 99, "BuildingHistory": [4], "Colors": [0, 0, 0, 0, 0, 0]}]}})");
    auto loaded = world.Open(1);
    ASSERT_TRUE(loaded);
    MapSlotDefinition* portal = loaded->GetSlot(2);
    EXPECT_EQ(portal->mvBuildingHistory, (std::vector<int>{4, 118, 182}));
    EXPECT_EQ(portal->mRoofColor, engine::Color3B(44, 1, 2));
    EXPECT_EQ(portal->mWallsColor, engine::Color3B(3, 4, 5));
    ASSERT_NE(portal->mpBuilding, nullptr);
    EXPECT_EQ(portal->mpBuilding->GetEntity(), Entity(182));
    int buildingsOnSlot = 0;
    for (engine::Node* child : loaded->GetMapSprite()->getChildren())
        if (child->getPosition() == portal->mPosition + portal->mpBuilding->mPositionOffset &&
            dynamic_cast<EntityGraphicalRepresentation*>(child))
            ++buildingsOnSlot;
    EXPECT_EQ(buildingsOnSlot, 1);
    MapSlotDefinition* bakery = loaded->GetSlot(3);
    EXPECT_EQ(bakery->mRoofColor.r, 9);
    EXPECT_EQ(bakery->mRoofColor.g, engine::Color3B(Entity(4)->GetDefaultRoofColor()).g);
    EXPECT_EQ(bakery->mpBuilding->getRoofColor(), bakery->mRoofColor);
    EXPECT_EQ(loaded->GetSlot(99), nullptr);
    loaded->Save();
    EXPECT_NE(villagetest::VillageWorld::Stored(name).find("182"), std::string::npos);
    EXPECT_EQ(villagetest::VillageWorld::Stored(name).find("17\n"), std::string::npos);
}

TEST_F(VillageSceneTest, AnUnreadableDocumentIsSetAsideBeforeTheMapIsSavedAgain) {
    const std::string name = VillageScene::GetDocumentName(1);
    villagetest::VillageWorld::Store(name, "{\"VillageInfo\": {\"Slots\": [");
    world.Village(1)->Load();
    testsupport::LogCapture log;
    auto scene = world.Open(1);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(log.contains(name)) << log.all();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    std::string aside;
    for (const std::string& line : log.lines())
        if (line.find(".unreadable-") != std::string::npos) aside = line;
    EXPECT_FALSE(aside.empty()) << log.all();
    // The damaged text is kept under its set-aside name; the entry itself is the new map.
    EXPECT_NE(villagetest::VillageWorld::Stored(name).find("\"SlotID\""), std::string::npos);
    (void)store;
}

TEST_F(VillageSceneTest, WithoutADocumentTheLoadSaysFirstVisit) {
    VillageDefinition* village = world.Village(3);
    village->PreprocessEntities();
    // A scene whose document is removed after it was built reads as a first visit.
    auto scene = world.Open(3);
    ASSERT_TRUE(scene);
    CloudSaveManager::GetInstance()->removeSave(VillageScene::GetDocumentName(3), false);
    for (const auto& [id, slot] : scene->GetSlotsByID()) slot->mvBuildingHistory.clear();
    EXPECT_EQ(scene->Load(), 1);
    EXPECT_TRUE(Standing(*scene).empty());
}

TEST_F(VillageSceneTest, EnteringTakesTheGivenElseTheCurrentElseTheFirstVillage) {
    Profile* profile = Profile::GetInstance();
    EXPECT_EQ(VillageEntry::ChooseVillage(3), 3);
    profile->CurrentVillage = 2;
    EXPECT_EQ(VillageEntry::ChooseVillage(-1), 2);
    profile->CurrentVillage = -1;
    EXPECT_EQ(VillageEntry::ChooseVillage(-1), 1);
    testsupport::LogCapture log;
    EXPECT_FALSE(VillageEntry::EnterVillage(42));
    EXPECT_TRUE(log.contains("there is no village 42 to enter"));

    harness.runScene(engine::Scene::create());
    ASSERT_TRUE(VillageEntry::EnterVillage(-1));
    harness.runFor(3.f);
    auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(village, nullptr);
    EXPECT_EQ(village->GetVillageID(), 1);
    EXPECT_TRUE(Loading::sbAdditionalAtlasesLoaded);
    EXPECT_EQ(profile->CurrentVillage, 1);
}

TEST_F(VillageSceneTest, NoVillageIsEnteredBeforeTheProfileExists) {
    Profile::Cleanup();
    testsupport::LogCapture log;
    EXPECT_EQ(VillageEntry::ChooseVillage(1), -1);
    EXPECT_FALSE(VillageEntry::EnterVillage(1));
    EXPECT_TRUE(log.contains("before the profile exists"));
    Profile::Create();
}

TEST_F(VillageSceneTest, TheModesHideTheBarsAndTheBackButtonAndBringThemBack) {
    auto scene = world.Open(1);
    ASSERT_TRUE(scene);
    harness.runScene(scene.get());
    BottomMenuBar* bottom = scene->GetBottomMenuBar();
    engine::Node* back = scene->GetTopBar()->GetBackButtonGroup();
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(back, nullptr);
    const engine::Vec2 home = back->getPosition();
    const engine::Vec2 barHome = bottom->getPosition();
    scene->HideInterfaceForSwapAndBuildMode();
    harness.runFor(1.f);
    EXPECT_FALSE(bottom->isVisible());
    EXPECT_FALSE(back->isVisible());
    EXPECT_FLOAT_EQ(back->getPositionY(), home.y + 150.f);
    EXPECT_FALSE(scene->CanShowNotifications());
    scene->ShowInterfaceForSwapAndBuildMode();
    harness.runFor(1.f);
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_EQ(bottom->getPosition(), barHome);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FLOAT_EQ(back->getPositionY(), home.y);
    EXPECT_TRUE(scene->CanShowNotifications());
}

// ---- pictures --------------------------------------------------------------------------------

engine::Vec2 OnScreen(VillageScene& scene, engine::Vec2 mapPoint) {
    return scene.GetMapSprite()->convertToWorldSpace(mapPoint);
}

TEST_F(VillageSceneTest, PictureVillageOne) {
    auto scene = world.Open(1);
    ASSERT_TRUE(scene);
    harness.runScene(scene.get());
    harness.runFor(0.5f);
    auto canvas = testsupport::screenshotRunningScene("village_scene");
    // The ground at the map's centre: the background frame as drawn alone.
    auto ground = engine::Sprite::createWithSpriteFrameName("village_1_bg.png");
    ASSERT_NE(ground, nullptr);
    ground->setPosition(1024.f, 768.f);
    auto alone = testsupport::screenshotNode(ground, 2048, 1536, "village_scene_ground");
    const engine::Vec2 centre = OnScreen(*scene, engine::Vec2(1024.f, 768.f));
    EXPECT_EQ(canvas->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), alone->readPixel(1024, 768));
    // Each initial building stands above its slot point: drawn just above it, not below.
    for (const auto& [id, slot] : scene->GetSlotsByID()) {
        if (!slot->HasBuilding()) continue;
        const engine::Vec2 above = OnScreen(*scene, slot->mPosition + engine::Vec2(0.f, 20.f));
        EXPECT_NE(canvas->readPixel(static_cast<int>(above.x), static_cast<int>(above.y)),
                  alone->readPixel(static_cast<int>(slot->mPosition.x), static_cast<int>(slot->mPosition.y + 20.f)))
            << id;
    }
    // The signpost's text is drawn: its label's box holds dark text pixels.
    engine::Label* label = scene->GetSignpostLabel();
    const engine::Vec2 middle = label->convertToWorldSpace(
        engine::Vec2(label->getContentSize().width / 2.f, label->getContentSize().height / 2.f));
    int dark = 0;
    for (int dx = -30; dx <= 30; ++dx)
        for (int dy = -6; dy <= 6; ++dy) {
            const engine::Color4B p =
                canvas->readPixel(static_cast<int>(middle.x) + dx, static_cast<int>(middle.y) + dy);
            dark += p.r < 130 && p.g < 80 && p.b < 40;
        }
    EXPECT_GT(dark, 10);
}

TEST_F(VillageSceneTest, PictureMarkersAndGhost) {
    auto scene = world.Open(1);
    ASSERT_TRUE(scene);
    harness.runScene(scene.get());
    EntityDefinition* cottage = Entity(4);
    scene->SetMode(kVillageSceneModeBuild);
    ASSERT_TRUE(scene->SpawnSpotsMakersForEntity(cottage, kVillageMarkerBuild, false));
    ASSERT_GE(scene->GetSpotMarkers().size(), 2u);
    MapSlotDefinition* chosen = scene->GetSlot(5);  // the slot under the trees
    ASSERT_TRUE(scene->GetSpotMarkers().count(chosen));
    scene->SetGhostEntity(EntityGraphicalRepresentation::create(cottage));
    scene->SetSelectedSlot(chosen);
    scene->ShowGhostEntity(true);
    harness.runFor(0.5f);
    auto canvas = testsupport::screenshotRunningScene("village_markers_ghost");
    // A marker's middle, 20 below its slot and 28 up into the marker, shows the marker frame.
    auto markerFrame = engine::Sprite::createWithSpriteFrameName("map_marker_build.png");
    markerFrame->setPosition(55.f, 28.f);
    auto marker = testsupport::screenshotNode(markerFrame, 110, 56, "village_marker_alone");
    for (const auto& [slot, node] : scene->GetSpotMarkers()) {
        const engine::Vec2 at = OnScreen(*scene, slot->mPosition + engine::Vec2(-40.f, -20.f + 28.f));
        const engine::Color4B p = canvas->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
        if (slot == chosen)
            EXPECT_NE(p, marker->readPixel(15, 28)) << "faded under the ghost";
        else
            EXPECT_EQ(p, marker->readPixel(15, 28)) << slot->miID;
    }
    // The ghost is the cottage, dimmer than the cottage drawn alone on the same ground.
    auto solid = EntityGraphicalRepresentation::create(cottage);
    solid->setPosition(80.f, 0.f);
    // In the colours a new cottage takes (its walls and roof are tinted).
    solid->setRoofColor(cottage->GetDefaultRoofColor());
    solid->setWallsColor(cottage->GetDefaultWallsColor());
    auto alone = testsupport::screenshotNode(solid, 160, 170, "village_cottage_alone");
    const engine::Vec2 ghostAt = OnScreen(*scene, chosen->mPosition + engine::Vec2(0.f, 20.f));
    const engine::Color4B ghost = canvas->readPixel(static_cast<int>(ghostAt.x), static_cast<int>(ghostAt.y));
    const engine::Color4B full = alone->readPixel(80, 20);
    auto groundFrame = engine::Sprite::createWithSpriteFrameName("village_1_bg.png");
    groundFrame->setPosition(1024.f, 768.f);
    auto ground = testsupport::screenshotNode(groundFrame, 2048, 1536, "village_markers_ground");
    const engine::Color4B under =
        ground->readPixel(static_cast<int>(chosen->mPosition.x), static_cast<int>(chosen->mPosition.y + 20.f));
    // Translucent: each channel between the ground's and the solid cottage's, and not the solid one.
    auto between = [](uint8_t v, uint8_t a, uint8_t b) { return v + 2 >= std::min(a, b) && v <= std::max(a, b) + 2; };
    EXPECT_TRUE(between(ghost.r, under.r, full.r) && between(ghost.g, under.g, full.g) &&
                between(ghost.b, under.b, full.b));
    EXPECT_NE(ghost, full);
    // The trees of the slot made way for it.
    auto trees = scene->GetRemoveGroupNodes().equal_range(chosen->miRemoveGroupID);
    for (auto it = trees.first; it != trees.second; ++it) EXPECT_FALSE(it->second->isVisible());
}

}  // namespace

// The first entry into a village that starts below the player's level re-bases the level: the
// experience past the new level's need levels up in play, with the level's reward, and a reload
// finds the level, the experience and the coins the live bar shows.
TEST_F(VillageSceneTest, ExperiencePastAReBasedLevelLevelsUpInPlayAndAReloadAgrees) {
    Profile* profile = Profile::GetInstance();
    const Config* config = world.mpConfig;
    const int start = world.Village(2)->miStartLevel;
    profile->Villages = {{1, 2}};
    // Two levels above the village's start: the re-based bar ends where this level's bar starts.
    const int before = start + 2;
    profile->Level = before;
    profile->ActiveVillageLevelIncrease = 1;
    profile->CalculateXP();
    profile->ExpCurrent = profile->LevelStartExpLimit + 10;
    profile->ExpTotal = profile->ExpCurrent;
    profile->ExpPool = 0;
    const uint64_t total = profile->ExpTotal;
    const auto reached = static_cast<unsigned>(before + 1);
    const int rewardType = config->GetCurrencyTypeForLevel(reached);
    const int reward = config->GetCurrencyValueForLevel(reached);
    const int balance = profile->GetCurrencyValue(rewardType);
    // A first entry starts the bar at its level's start.
    const uint32_t levelStart = config->GetExpLevelValue(static_cast<unsigned>(before));
    auto scene = world.Open(2);
    ASSERT_TRUE(scene);
    harness.runScene(scene.get());
    harness.runFor(2.f);
    EXPECT_EQ(profile->Level, before + 1) << "the bar was past the re-based level's need";
    EXPECT_EQ(profile->GetCurrencyValue(rewardType), balance + reward) << "the reached level's reward";
    EXPECT_EQ(static_cast<uint64_t>(profile->ExpCurrent) + profile->ExpPool, levelStart);
    EXPECT_EQ(profile->ExpTotal, total);
    const int level = profile->Level;
    const int coins = profile->GetCurrencyValue(rewardType);
    const uint32_t experience = profile->ExpCurrent;
    const uint32_t pending = profile->ExpPool;
    ASSERT_EQ(profile->SaveProfile(), Profile::kSaveLoadSuccess);
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
    scene = nullptr;

    Profile::Cleanup();
    Profile::Create();
    profile = Profile::GetInstance();
    EXPECT_EQ(profile->Level, level);
    EXPECT_EQ(profile->GetCurrencyValue(rewardType), coins);
    EXPECT_EQ(profile->ExpCurrent, experience);
    EXPECT_EQ(profile->ExpPool, pending);
    // What is still pending converts without another level.
    for (int i = 0; i < 120 && profile->ExpPool > 0; ++i) profile->UpdateExp(1.f / 60.f);
    EXPECT_EQ(profile->Level, level);
    EXPECT_EQ(profile->GetCurrencyValue(rewardType), coins);
    EXPECT_EQ(profile->ExpCurrent, levelStart);
}

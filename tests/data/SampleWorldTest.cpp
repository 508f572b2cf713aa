// The bundled sample world as the static data reads it: the ids the game's code names exist, every
// id a row refers to is defined, and every frame a record or layout draws is listed in an atlas.

#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "data/BuildingStruct.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/FileUtils.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSpotDefinition.h"

namespace {

// Every frame name listed in the bundled atlases.
std::set<std::string> AtlasFrames() {
    std::set<std::string> frames;
    const std::string dir = testsupport::assetsDir() + "/Atlases/";
    DIR* handle = opendir(dir.c_str());
    if (!handle) return frames;
    while (dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (name.size() < 6 || name.substr(name.size() - 6) != ".plist") continue;
        std::ifstream in(dir + name);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string word, frame;
            if (words >> word >> frame && word == "frame") frames.insert(frame);
        }
    }
    closedir(handle);
    return frames;
}

class SampleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        mpConfig = Config::Create();
        testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        mvWarnings = log.lines();
    }
    void TearDown() override {
        Config::Cleanup();
        engine::FileUtils::destroyInstance();
    }
    Config* mpConfig = nullptr;
    std::vector<std::string> mvWarnings;
};

TEST_F(SampleWorld, LoadsWithoutAMessage) { EXPECT_TRUE(mvWarnings.empty()) << mvWarnings.front(); }

TEST_F(SampleWorld, TheLandItsSpotsAndKingdomLevels) {
    ASSERT_NE(mpConfig->GetLandDefinition(1), nullptr);
    ASSERT_NE(mpConfig->GetLandSpotDefinitionForSpot(1), nullptr);
    ASSERT_NE(mpConfig->GetLandSpotDefinitionForSpot(2), nullptr);
    for (int village : {1, 2, 3, 5}) EXPECT_NE(mpConfig->GetLandSpotDefinitionForVillage(village), nullptr) << village;
    for (const auto& [id, spot] : mpConfig->GetLandSpotDefinitions()) {
        for (int next : spot->msNextSpots) EXPECT_NE(mpConfig->GetLandSpotDefinition(next), nullptr) << id;
        if (spot->miPreviousSpot != -1) EXPECT_NE(mpConfig->GetLandSpotDefinition(spot->miPreviousSpot), nullptr);
        if (spot->miDialogID != -1) EXPECT_NE(mpConfig->GetDialogDefinition(spot->miDialogID), nullptr) << id;
    }
    // Every spot but the first is reached by a path.
    std::set<int> reached;
    for (const auto& [id, spot] : mpConfig->GetLandSpotDefinitions())
        reached.insert(spot->mvPaths.begin(), spot->mvPaths.end());
    for (const auto& [id, spot] : mpConfig->GetLandSpotDefinitions())
        if (spot->miPreviousSpot != -1) EXPECT_TRUE(reached.count(spot->miSpotID)) << id;
    ASSERT_NE(mpConfig->GetKingdomLevelDefinitionForKingdomLevel(0), nullptr);
    EXPECT_NE(mpConfig->GetDefaultRoofColor(), nullptr);
    EXPECT_NE(mpConfig->GetDefaultWallsColor(), nullptr);
    EXPECT_NE(mpConfig->GetDefaultCoatColor(), nullptr);
}

TEST_F(SampleWorld, EntitiesTheGameNamesExist) {
    for (int id : {4, 17, 66, 75, 95, 96, 118, 120, 121, 130, 131, 134, 169, 170, 182, 183, 2012, 2116, 2121, 2261})
        EXPECT_NE(mpConfig->GetEntityDefinition(id), nullptr) << "entity " << id;
    for (int id : {1002, 1003, 1018, 1039, 1080, 1098}) EXPECT_NE(mpConfig->GetToolDefinition(id), nullptr) << id;
    for (int id : {2012, 2116, 2121, 2261}) EXPECT_NE(mpConfig->GetWorkerDefinition(id), nullptr) << id;
    ASSERT_NE(mpConfig->GetCastleDefinitionByID(1), nullptr);
    EXPECT_TRUE(mpConfig->GetCastleDefinitionByID(1)->mbCastle);
    EXPECT_NE(mpConfig->GetResourceDefinition(2), nullptr);
    EXPECT_NE(mpConfig->GetCastleDefinitionsForLand(1), nullptr);
}

TEST_F(SampleWorld, EveryIdARowNamesIsDefined) {
    for (const auto& [id, e] : mpConfig->GetEntityDefinitions()) {
        for (int other : e->mvRequiredEntities) EXPECT_NE(mpConfig->GetEntityDefinition(other), nullptr) << id;
        for (int other : e->mvToBeUnlockedEntities) EXPECT_NE(mpConfig->GetEntityDefinition(other), nullptr) << id;
        for (const auto& [resource, amount] : e->mmPrices)
            EXPECT_NE(mpConfig->GetResourceDefinition(resource), nullptr) << id << " price " << resource;
        for (const BonusDesc& bonus : e->mvBonuses) {
            if (bonus.miKind == 2) EXPECT_NE(mpConfig->GetResourceDefinition(bonus.miValue), nullptr) << id;
            if (bonus.miKind == 3) EXPECT_NE(mpConfig->GetEntityDefinition(bonus.miValue), nullptr) << id;
            if (bonus.miKind == 1) EXPECT_TRUE(bonus.miValue >= 1 && bonus.miValue <= 3) << id;
        }
        if (e->miRoofColorID != -1) EXPECT_NE(mpConfig->GetColorDefinition(e->miRoofColorID), nullptr) << id;
        if (e->miWallsColorID != -1) EXPECT_NE(mpConfig->GetColorDefinition(e->miWallsColorID), nullptr) << id;
    }
    for (const auto& [id, castle] : mpConfig->GetCastleDefinitions()) {
        EXPECT_NE(mpConfig->GetLandDefinition(castle->miLandID), nullptr) << id;
        for (int other : castle->mvRequiredEntities) EXPECT_NE(mpConfig->GetCastleDefinitionByID(other), nullptr) << id;
        for (int other : castle->mvToBeUnlockedEntities)
            EXPECT_NE(mpConfig->GetCastleDefinitionByID(other), nullptr) << id;
    }
}

TEST_F(SampleWorld, TilesProduceDefinedResourcesAndRecordsNameDefinedGroups) {
    for (const auto& [id, puzzle] : mpConfig->GetPuzzleDefinitions())
        if (puzzle->GetResource() >= 0)
            EXPECT_NE(mpConfig->GetResourceDefinition(puzzle->GetResource()), nullptr) << id;
    ASSERT_NE(mpConfig->GetResourceDefinition(2), nullptr);
    EXPECT_EQ(mpConfig->GetResourceDefinition(2)->miProducingGroup, mpConfig->GetGlobalPuzzleDefinition(1)->GetGroup());
    for (const auto& [id, e] : mpConfig->GetEntityDefinitions())
        for (const ActionDesc& action : e->mvActions)
            if (action.miType == 17 || action.miType == 18)
                EXPECT_NE(mpConfig->GetPuzzleGroupByID(static_cast<int>(action.mfParam1)), nullptr) << id;
    for (const auto& [id, e] : mpConfig->GetEntityDefinitions()) {
        const BuildingStruct* layout =
            e->meGraphicKind == kEntityGraphicLayout ? mpConfig->GetBuildingStruct(e->msGraphicName) : nullptr;
        if (!layout) continue;
        for (const BuildingStruct::Item& item : layout->mvItems)
            if (item.miPuzzleGroupID != -1)
                EXPECT_NE(mpConfig->GetPuzzleGroupByID(item.miPuzzleGroupID), nullptr) << id;
    }
}

TEST_F(SampleWorld, EveryFrameARecordDrawsIsInAnAtlas) {
    const std::set<std::string> frames = AtlasFrames();
    ASSERT_FALSE(frames.empty());
    auto expectDrawable = [&](const BaseEntity& e, const std::string& what) {
        if (e.meGraphicKind == kEntityGraphicSprite) {
            EXPECT_TRUE(frames.count(e.msGraphicName + ".png")) << what << ": " << e.msGraphicName;
        } else if (e.meGraphicKind == kEntityGraphicLayout) {
            const BuildingStruct* layout = mpConfig->GetBuildingStruct(e.msGraphicName);
            ASSERT_NE(layout, nullptr) << what;
            EXPECT_FALSE(layout->mvItems.empty()) << what;
            for (const BuildingStruct::Item& item : layout->mvItems) {
                if (item.mbAnimated) {
                    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("Animations/" + item.msImage + ".sam"))
                        << what << ": " << item.msImage;
                } else {
                    EXPECT_TRUE(frames.count(item.msImage)) << what << ": " << item.msImage;
                }
            }
        }
    };
    for (const auto& [id, e] : mpConfig->GetEntityDefinitions()) expectDrawable(*e, "entity " + std::to_string(id));
    for (const auto& [id, c] : mpConfig->GetCastleDefinitions()) expectDrawable(*c, "castle " + std::to_string(id));
    for (const auto& [id, r] : mpConfig->GetResourceDefinitions())
        EXPECT_TRUE(frames.count(r->msIconName)) << "resource " << id << ": " << r->msIconName;
    for (int level : {0, 10, 25, 50}) {
        const KingdomLevelDefinition* definition = mpConfig->GetKingdomLevelDefinitionForKingdomLevel(level);
        ASSERT_NE(definition, nullptr);
        for (const std::string& layer : definition->mvLayers) EXPECT_TRUE(frames.count(layer)) << layer;
    }
}

}  // namespace

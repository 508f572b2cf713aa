#pragma once
// The shop suites' set-up: the harness with an empty running scene, the bus, the sample world's data
// with a fresh profile playing village 2, and the atlases the cells and panes draw. Cases shape the
// sample entities they use (requirements, prices, counts) themselves; the data is reloaded for each.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "harness/SampleGameData.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "village/definition/VillageDefinition.h"

namespace shoptest {

constexpr int kCottage = 4;    // a building of 100 coins and one resource 2
constexpr int kBarn = 17;      // another building, used as a requirement
constexpr int kWorker = 2121;  // a worker
constexpr int kTool = 1039;    // a tool every board mode offers
constexpr int kGrain = 2;      // a resource with a definition

/// Counts the events of some types that pass on the bus.
class Heard {
public:
    explicit Heard(std::vector<VRNEventType> types)
        : mListener([this](VRNEventListenerFunctional*, const VRNEvent* event) {
              ++mmCounts[event->GetType()];
              mvEvents.push_back(event->GetType());
              return false;
          }) {
        for (VRNEventType type : types) registerListener(&mListener, type);
    }
    int Count(VRNEventType type) const {
        auto found = mmCounts.find(type);
        return found == mmCounts.end() ? 0 : found->second;
    }
    std::vector<VRNEventType> mvEvents;

private:
    std::map<int, int> mmCounts;
    VRNEventListenerFunctional mListener;
};

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        srand48(97);
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Create();
        mpConfig = testsupport::LoadSampleGameData(
            {"Atlases/gui.plist", "Atlases/buildings.plist", "Atlases/tools.plist", "Atlases/workers.plist",
             "Atlases/resources.plist", "Atlases/Animations_Village.plist", "Atlases/land_01.plist"});
        mpScene = engine::Scene::create();
        harness.runScene(mpScene);
        mpVillage = mpConfig->GetVillageDefinition(2);
        ASSERT_NE(mpVillage, nullptr);
        Profile* profile = Profile::GetInstance();
        profile->CurrentVillage = 2;
        profile->CurrentVillageDefinition = mpVillage;
        profile->Level = 10;
        profile->MaxInfluence = 0;
        profile->Gold = 1000;
        profile->Runes = 0;
        for (int id : {kCottage, kBarn, kWorker, kTool}) Plain(id);
    }
    void TearDown() override {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        harness.step();
        harness.step();
        testsupport::UnloadSampleGameData();
        VRNEventManager::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Settings::Cleanup();
        Loading::sbSaveInitialized = false;
    }

    EntityDefinition* Entity(int id) const { return mpConfig->GetEntityDefinition(id); }
    /// No requirements, level 1, no influence, not new, limit 3, none owned; the price stays.
    EntityDefinition* Plain(int id) {
        EntityDefinition* entity = Entity(id);
        entity->mvRequiredEntities.clear();
        entity->mvRequiredCollections.clear();
        entity->mvBuildOnIDs.clear();
        entity->mvActions.clear();
        entity->miRequiredLevel = 1;
        entity->mfRequiredInfluence = 0.f;
        entity->mbNew = false;
        mpVillage->SetEntityAvailabilityCount(id, 3);
        Own(id, 0);
        return entity;
    }
    void Own(int id, int count) {
        EntityDefinition* entity = Entity(id);
        Profile* profile = Profile::GetInstance();
        if (entity->meEntityType == kEntityTypeTool)
            profile->SetToolQuantity(id, count);
        else if (entity->meEntityType == kEntityTypeWorker)
            profile->Workers[id] = count;
        else
            mpVillage->SetBuildingQuantity(id, count);
    }
    void Hold(int resource, int amount) {
        std::map<int, int> quantities = mpVillage->GetResourcesQuantities();
        quantities[resource] = amount;
        mpVillage->SetResourcesQuantities(quantities);
    }

    testsupport::EngineHarness harness;
    Config* mpConfig = nullptr;
    engine::Scene* mpScene = nullptr;
    VillageDefinition* mpVillage = nullptr;
};

}  // namespace shoptest

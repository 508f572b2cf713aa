// The village definition's static-data side: resource amounts and their bus events, the
// profile-held resources, entity quantities by type and unlocking by influence tiers.

#include <gtest/gtest.h>

#include <vector>

#include "board/GameRuleset.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "profile/Profile.h"
#include "village/ResourceCountChangedData.h"
#include "village/VillageDefinition.h"

namespace {

// Each test gets its own event bus, config and profile, plus a village numbered 7 built over two
// tables written inline, so the expected numbers can be read straight from the rows in SetUp. A
// listener on the bus copies resource changes into a list and counts the new-entity events. The
// tests then call the village directly and compare three things: what it returns, what the profile
// holds and what the listener recorded. Village and listener are raw pointers owned by the
// fixture, so TearDown has to delete them before it closes the managers.
class VillageDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        VRNEventManager::Create();
        mpConfig = Config::Create();
        Profile::Create();
        DataFile resources("Config/resource_def.csv", "header\n8,1,R\n", CellRule::kCollapseRuns);
        mpConfig->LoadResourceDefinitions(resources);
        // Decorations of thresholds 5, 5, 10 and 20; a tool and a worker.
        DataFile entities("Config/entities.csv",
                          "header\n"
                          "50,0,1,a,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,3,0,0,0,1,5\n"
                          "51,0,1,b,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,3,0,0,0,1,5\n"
                          "52,0,1,c,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,3,0,0,0,1,10\n"
                          "53,0,1,d,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,3,0,0,0,1,20\n"
                          "60,0,3,t,g\n"
                          "61,0,2,w,g\n",
                          CellRule::kCollapseRuns);
        mpConfig->LoadEntityDefinitions(entities);
        // Id 99 is listed among the start unlocks but has no row in the entity table, which lets a
        // test see how an unknown id is treated.
        mpVillage = new VillageDefinition(7, 1, "atlas", "Village_7.xml", kCurrencyCoins, 5, 60, 1, {60, 61, 99}, {}, 0,
                                          {}, {}, {}, 0);
        for (int id : {50, 51, 52, 53}) mpVillage->SetEntityAvailabilityCount(id, 1);
        // The callback writes into this fixture, so the listener must not outlive it. An event
        // with another payload adds nothing to the list of changes.
        mListener = new VRNEventListenerFunctional([this](VRNEventListenerFunctional*, const VRNEvent* event) {
            if (auto* data = event->GetDataAs<ResourceCountChangedData>())
                mvChanges.push_back({data->miResourceID, data->miNewAmount, data->miOldAmount});
            if (event->GetType() == kVRNEventNewEntityUnlocked) ++miNewEntityEvents;
            return false;
        });
        // Registration comes last, so nothing done while building the village can end up in the
        // recorded changes.
        VRNEventManager::Manager()->RegisterListener(mListener, kVRNEventResourceCountChanged);
        VRNEventManager::Manager()->RegisterListener(mListener, kVRNEventNewEntityUnlocked);
    }
    void TearDown() override {
        // The reverse of SetUp: the listener and the village go while the bus, config and profile
        // they were built on still exist.
        delete mListener;
        delete mpVillage;
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    // Fields follow the payload's order of new amount before old, so {8, 3, 5} reads as resource 8
    // going from 5 down to 3.
    struct Change {
        int id, now, before;
        bool operator==(const Change& o) const { return id == o.id && now == o.now && before == o.before; }
    };
    Config* mpConfig = nullptr;
    VillageDefinition* mpVillage = nullptr;
    VRNEventListenerFunctional* mListener = nullptr;
    std::vector<Change> mvChanges;
    int miNewEntityEvents = 0;
};

TEST_F(VillageDefinitionTest, ResourceChangesAndTheirEvents) {
    Profile* profile = Profile::GetInstance();
    const int counted = profile->ResourcesCountInCurrentVillage;
    mpVillage->ChangeResourceQuantity(8, 5, true);
    mpVillage->ChangeResourceQuantity(8, -2, true);
    // Setting goes through the same event and the same profile count as changing: from 3 to 10 it
    // counts as a gain of 7.
    mpVillage->SetResourceQuantity(8, 10, true, true);
    mpVillage->SetResourceQuantity(77, 10, true, true);  // no such resource
    EXPECT_EQ(mpVillage->GetResourceQuantity(8), 10);
    EXPECT_EQ(mvChanges, (std::vector<Change>{{8, 5, 0}, {8, 3, 5}, {8, 10, 3}}));
    EXPECT_EQ(profile->ResourcesCountInCurrentVillage, counted + 5 - 2 + 7);
    // Free workers and influence live in the profile, whatever the village map holds.
    mpVillage->PrepareResourceMap();
    // The map's own entry for 31 stays 0 while the getter answers 4 below, which shows that the
    // getter reads the profile and not the map.
    EXPECT_EQ(mpVillage->GetResourcesQuantities().at(31), 0);
    profile->FreeWorkers = 4;
    EXPECT_EQ(mpVillage->GetResourceQuantity(31), 4);
    mpVillage->ChangeResourceQuantity(31, 2, true);
    EXPECT_EQ(profile->FreeWorkers, 6);
    EXPECT_EQ(mvChanges.back(), (Change{31, 6, 4}));
    EXPECT_EQ(mpVillage->GetResourceQuantity(32), static_cast<int>(profile->Influence));
}

TEST_F(VillageDefinitionTest, StartUnlocksAndQuantitiesByEntityType) {
    mpVillage->RunAtStartUnlock();
    mpVillage->RunAtStartUnlock();
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({60, 61}));  // 99 is no entity; no repeats
    // Three sources answer the same call: the profile's tool count for 60, its employed workers
    // for 61 and the village's own map for decoration 50. An id without a definition gives 0.
    Profile::GetInstance()->SetToolQuantity(60, 3);
    EXPECT_EQ(mpVillage->GetEntityQuantity(60), 3);
    EXPECT_EQ(mpVillage->GetEntityQuantity(61), Profile::GetInstance()->GetNumberOfWorkersEmployed(61));
    mpVillage->mmEntitiesQuantities[50] = 2;
    EXPECT_EQ(mpVillage->GetEntityQuantity(50), 2);
    EXPECT_EQ(mpVillage->GetEntityQuantity(999), 0);
    EXPECT_EQ(mpVillage->GetIDString(), "007");
}

TEST_F(VillageDefinitionTest, InfluenceUnlocksReachedTiersAndTheNextOne) {
    Profile* profile = Profile::GetInstance();
    // While this flag is off the call unlocks nothing, not even the lowest tier.
    profile->InfluenceUnlocked = false;
    mpVillage->UnlockBuildingsBasedOnMaxInfluence(true);
    EXPECT_TRUE(mpVillage->GetUnlockedEntities().empty());
    profile->InfluenceUnlocked = true;
    profile->MaxInfluence = 0;
    mpVillage->UnlockBuildingsBasedOnMaxInfluence(true);
    // With nothing reached the lowest tier (5) still shows.
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({50, 51}));
    // Two entities were unlocked together, yet only one event is sent.
    EXPECT_EQ(miNewEntityEvents, 1);
    EXPECT_TRUE(mpConfig->GetEntityDefinition(50)->mbNew);
    // With 12, tiers 5 and 10 are reached and 20 is the next one up, so 53 is unlocked ahead of
    // its threshold.
    profile->MaxInfluence = 12;
    mpVillage->UnlockBuildingsBasedOnMaxInfluence(false);
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({50, 51, 52, 53}));
    EXPECT_FALSE(mpConfig->GetEntityDefinition(53)->mbNew);
    EXPECT_EQ(miNewEntityEvents, 1);  // nothing marked new this time
}

}  // namespace

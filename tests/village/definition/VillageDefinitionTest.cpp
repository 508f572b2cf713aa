// The village definition: resource amounts and their bus events, the profile-held resources, its
// state changes, entity quantities, prices and what can be built, unlocking by influence tiers and
// its table of scripted actions.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/ActionIntBoolData.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "data/EntityOverride.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/ResourceDefinition.h"
#include "data/SeaData.h"
#include "data/ToolsBoosterDefinition.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/Profile.h"
#include "tests/village/VillageTestSupport.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/scene/ResourceCountChangedData.h"
#include "village/trade/TradePort.h"

namespace {

// Every test gets a fresh bus, config and profile and one village with id 7. A listener set up
// here gathers resource changes into mvChanges and counts new-entity events, so a test can check
// both the resulting state and what was announced on the way.
class VillageDefinitionTest : public ::testing::Test {
protected:
    // The bus, config and profile must exist before the village is made and before a test reads
    // them. The definitions are loaded first as well, because the village and the tests refer to
    // resources and entities by these ids.
    void SetUp() override {
        VRNEventManager::Create();
        mpConfig = Config::Create();
        Profile::Create();
        // Only these five ids count as known resources. The tests use 77 for an unknown one, 31
        // and 32 for the two whose amounts come from the profile, and 99 for the one that is
        // available without an entry in the village.
        DataFile resources("Config/resource_def.csv", "header\n5,1,F\n8,1,R\n31,1,W\n32,1,I\n99,1,A\n",
                           CellRule::kCollapseRuns);
        mpConfig->LoadResourceDefinitions(resources);
        // Decorations of thresholds 5, 5, 10 and 20; a tool and a worker.
        DataFile entities("Config/entities.csv",
                          "header\n"
                          "50,0,1,a,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,3,0,0,0,1,5\n"
                          "51,0,1,b,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,3,0,0,0,1,5\n"
                          "52,0,1,c,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,3,0,0,0,1,10\n"
                          "53,0,1,d,g,1,1,1,1,-1,-1,-1,-1,0,-1,-1,3,0,0,0,1,20\n"
                          "60,0,3,t,g\n"
                          "61,0,2,w,g\n"
                          "62,0,2,w2,g\n"
                          "70,0,1,h,g\n"
                          "71,0,1,s,g\n"
                          "2012,0,2,portal,g\n",
                          CellRule::kCollapseRuns);
        mpConfig->LoadEntityDefinitions(entities);
        // The start list {60, 61, 99} holds a tool, a worker and an id with no row in the entity
        // table, so the start unlock has something to skip.
        mpVillage = new VillageDefinition(7, 1, "atlas", "Village_7.xml", kCurrencyCoins, 5, 60, 1, {60, 61, 99}, {}, 0,
                                          {}, {}, {}, 0);
        // Building quantities are capped by this count, so each decoration can be built once.
        // Tests that build other entities set a count for them first.
        for (int id : {50, 51, 52, 53}) mpVillage->SetEntityAvailabilityCount(id, 1);
        // One listener object serves both registrations below, so the callback has to tell the two
        // kinds of event apart itself.
        mListener = new VRNEventListenerFunctional([this](VRNEventListenerFunctional*, const VRNEvent* event) {
            // The cast doubles as a filter: an event that does not carry this payload gives null
            // and leaves mvChanges alone.
            if (auto* data = event->GetDataAs<ResourceCountChangedData>())
                mvChanges.push_back({data->miResourceID, data->miNewAmount, data->miOldAmount});
            if (event->GetType() == kVRNEventNewEntityUnlocked) ++miNewEntityEvents;
            return false;
        });
        VRNEventManager::Manager()->RegisterListener(mListener, kVRNEventResourceCountChanged);
        VRNEventManager::Manager()->RegisterListener(mListener, kVRNEventNewEntityUnlocked);
    }
    // Takes things down in the opposite order to SetUp: the listener goes while the bus still
    // stands, and the village goes while the profile and config do. A test that creates a further
    // singleton, such as Fuseboxx or the achievement manager, has to clean it up itself.
    void TearDown() override {
        ActionConductor::Cleanup();
        delete mListener;
        delete mpVillage;
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    // The order is id, new amount, old amount, so {8, 3, 5} reads as resource 8 going from 5 down
    // to 3. The comparison lets whole vectors be checked with EXPECT_EQ, which covers order and
    // number of events too.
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
    // Taken as a baseline, so the check below measures only what this test adds.
    const int counted = profile->ResourcesCountInCurrentVillage;
    mpVillage->ChangeResourceQuantity(8, 5, true);
    mpVillage->ChangeResourceQuantity(8, -2, true);
    mpVillage->SetResourceQuantity(8, 10, true, true);
    // Setting an unknown id leaves no trace in mvChanges. ChangeResourceQuantity behaves
    // differently: it does keep an unknown id, as a later test shows.
    mpVillage->SetResourceQuantity(77, 10, true, true);  // no such resource
    EXPECT_EQ(mpVillage->GetResourceQuantity(8), 10);
    EXPECT_EQ(mvChanges, (std::vector<Change>{{8, 5, 0}, {8, 3, 5}, {8, 10, 3}}));
    // A set amount counts by its difference: going from 3 to 10 adds 7, so the counter moves by 5
    // - 2 + 7 = 10, the same as the final amount.
    EXPECT_EQ(profile->ResourcesCountInCurrentVillage, counted + 5 - 2 + 7);
    // Free workers and influence live in the profile, whatever the village map holds.
    mpVillage->PrepareResourceMap();
    // The map has an entry for free workers, but it stays at 0 while the profile holds the real
    // number.
    EXPECT_EQ(mpVillage->GetResourcesQuantities().at(31), 0);
    profile->FreeWorkers = 4;
    EXPECT_EQ(mpVillage->GetResourceQuantity(31), 4);
    // The change goes through to the profile: 4 + 2 = 6, and the event reports the profile's old
    // and new numbers rather than the map's 0.
    mpVillage->ChangeResourceQuantity(31, 2, true);
    EXPECT_EQ(profile->FreeWorkers, 6);
    EXPECT_EQ(mvChanges.back(), (Change{31, 6, 4}));
    EXPECT_EQ(mpVillage->GetResourceQuantity(32), static_cast<int>(profile->Influence));
}

// The start unlock runs twice to show that repeating it adds nothing. After that, each entity type
// is shown to have its own source for its quantity: the profile for tools and workers, the
// village's map for buildings.
TEST_F(VillageDefinitionTest, StartUnlocksAndQuantitiesByEntityType) {
    mpVillage->RunAtStartUnlock();
    mpVillage->RunAtStartUnlock();
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({60, 61}));  // 99 is no entity; no repeats
    Profile::GetInstance()->SetToolQuantity(60, 3);
    EXPECT_EQ(mpVillage->GetEntityQuantity(60), 3);
    EXPECT_EQ(mpVillage->GetEntityQuantity(61), Profile::GetInstance()->GetNumberOfWorkersEmployed(61));
    // Writing to the map directly goes past the cap of 1 from SetUp. Reading gives back 2, so the
    // cap is applied when a quantity is changed and not when it is read.
    mpVillage->mmEntitiesQuantities[50] = 2;
    EXPECT_EQ(mpVillage->GetEntityQuantity(50), 2);
    EXPECT_EQ(mpVillage->GetEntityQuantity(999), 0);
    // The id is padded with zeros to three digits, so 7 becomes 007.
    EXPECT_EQ(mpVillage->GetIDString(), "007");
}

// The decorations have thresholds 5, 5, 10 and 20. The unlock takes each tier that is reached plus
// the first one above it, and the argument decides whether the entities are marked new and
// announced.
TEST_F(VillageDefinitionTest, InfluenceUnlocksReachedTiersAndTheNextOne) {
    Profile* profile = Profile::GetInstance();
    // With this flag off nothing is unlocked, not even the lowest tier.
    profile->InfluenceUnlocked = false;
    mpVillage->UnlockBuildingsBasedOnMaxInfluence(true);
    EXPECT_TRUE(mpVillage->GetUnlockedEntities().empty());
    profile->InfluenceUnlocked = true;
    profile->MaxInfluence = 0;
    mpVillage->UnlockBuildingsBasedOnMaxInfluence(true);
    // With nothing reached the lowest tier (5) still shows.
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({50, 51}));
    // Two entities were unlocked but one event was sent: the announcement is made per run, not per
    // entity.
    EXPECT_EQ(miNewEntityEvents, 1);
    EXPECT_TRUE(mpConfig->GetEntityDefinition(50)->mbNew);
    // 12 reaches the tiers 5 and 10, and 20 comes along as the next one. The ids 50 and 51 are
    // already in the list and are not added again.
    profile->MaxInfluence = 12;
    mpVillage->UnlockBuildingsBasedOnMaxInfluence(false);
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({50, 51, 52, 53}));
    EXPECT_FALSE(mpConfig->GetEntityDefinition(53)->mbNew);
    EXPECT_EQ(miNewEntityEvents, 1);  // nothing marked new this time
}

using villagetest::BusLog;
using villagetest::Heard;

TEST_F(VillageDefinitionTest, ProfileResourcesTotalsAndAvailability) {
    Profile* profile = Profile::GetInstance();
    mpVillage->PrepareResourceMap();
    profile->FreeWorkers = 3;
    profile->Influence = 9;
    // The map's entries for free workers and influence count for nothing.
    mpVillage->mmResourcesQuantities[31] = 100;
    mpVillage->mmResourcesQuantities[32] = 100;
    EXPECT_EQ(mpVillage->GetResourceQuantity(31), 3);
    EXPECT_EQ(mpVillage->GetResourceQuantity(32), 9);
    mpVillage->ChangeResourceQuantity(8, 4, false);
    mpVillage->ChangeResourceQuantity(5, 6, false);
    // Only 4 + 6 count. Neither the two entries of 100 in the map nor the profile's 3 and 9 are
    // part of the total.
    EXPECT_EQ(mpVillage->GetTotalResourcesCounter(), 10);

    // Made only now, so the log holds nothing from the changes above.
    BusLog bus({kVRNEventResourceCountChanged, kVRNEventUpdateTopBar});
    mpVillage->ChangeResourceQuantity(77, -3, true);  // unknown ids are kept too
    EXPECT_EQ(bus.mvHeard, (std::vector<Heard>{{kVRNEventResourceCountChanged, 77, -3, 0}}));
    bus.clear();
    // Has to be read before the change, since the expected event needs both the old and the new
    // amount.
    const int influence = static_cast<int>(profile->Influence);
    mpVillage->ChangeResourceQuantity(32, 2, true);
    // The order matters here: the top bar update comes before the count change. Only influence is
    // shown to send both; the unknown resource above sent the count change alone.
    EXPECT_EQ(bus.mvHeard, (std::vector<Heard>{{kVRNEventUpdateTopBar, 64, 1},
                                               {kVRNEventResourceCountChanged, 32, influence + 2, influence}}));

    // 99 is always there; another resource only while the village holds an entry for it.
    mpVillage->mmResourcesQuantities.erase(5);
    EXPECT_NE(mpVillage->GetAvailableResourceDefinition(99), nullptr);
    EXPECT_EQ(mpVillage->GetAvailableResourceDefinition(5), nullptr);
    EXPECT_NE(mpVillage->GetAvailableResourceDefinition(8), nullptr);
    // The 3 free workers asked for are exactly what the profile has, so an equal amount is enough.
    std::map<int, int> price{{8, 4}, {31, 3}};
    EXPECT_TRUE(mpVillage->CheckIfHaveEnoughResourcesFor(&price));
    // One more than the profile's 3 makes the price unpayable, although the map still says 100 for
    // this resource. The check therefore uses the profile's number.
    price[31] = 4;
    EXPECT_FALSE(mpVillage->CheckIfHaveEnoughResourcesFor(&price));

    // Setting creates the entry and changing only works on an existing one, so 3 ends at 2 + 5 = 7
    // and 4 never appears.
    mpVillage->SetCollectibleQuantity(3, 2);
    mpVillage->ChangeCollectibleQuantity(3, 5);
    mpVillage->ChangeCollectibleQuantity(4, 5);  // no entry: nothing
    EXPECT_EQ(mpVillage->GetCollectiblesQuantities(), (std::map<PUZZLE_ID, int>{{3, 7}}));
}

// States are set through SetVillageState where its rules are under test, and written straight to
// meVillageState where a test needs a starting point that those rules would refuse.
TEST_F(VillageDefinitionTest, StateGuardAndWhatEachStateDoes) {
    BusLog bus({kVRNEventDisableChallengesOnVillageDone, kVRNEventEnableEndlessChallengeTier,
                kVRNEventRefreshStoryChallenges});
    Profile* profile = Profile::GetInstance();
    GameRuleset* ruleset = mpVillage->GetGameRuleset();
    // Switched off first, so that finding it on afterwards proves state 1 did it.
    ruleset->mbGrantsExperience = false;
    mpVillage->SetVillageState(1);
    EXPECT_TRUE(ruleset->mbGrantsExperience);
    EXPECT_EQ(profile->GetVillageState(7), 1);
    mpVillage->SetVillageState(2);
    // Setting the state the village already has does nothing, so the event below is counted once.
    mpVillage->SetVillageState(2);
    EXPECT_EQ(bus.count(kVRNEventDisableChallengesOnVillageDone), 1u);

    Fuseboxx::Create();
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::GetInstance()->SetImplementation(analytics);
    mpVillage->SetVillageState(3);
    ASSERT_EQ(analytics->GetSentEvents().size(), 1u);
    EXPECT_EQ(analytics->GetSentEvents()[0], (std::pair<int, std::string>{21, "7"}));
    analytics->SetSupported(false);
    // The state is put back by hand. Otherwise the village would already be in state 3, the next
    // call would be ignored, and the missing event would say nothing about analytics.
    mpVillage->meVillageState = 0;
    mpVillage->SetVillageState(3);
    EXPECT_EQ(analytics->GetSentEvents().size(), 1u);  // nothing without analytics
    Fuseboxx::Cleanup();

    // Never back from finished or endless, except village 4 from endless to finished.
    mpVillage->SetVillageState(2);
    // The village went to 3 above, so the request for 2 is refused and the state stays.
    EXPECT_EQ(mpVillage->meVillageState, 3);
    mpVillage->meVillageState = 4;
    mpVillage->SetVillageState(3);
    EXPECT_EQ(mpVillage->meVillageState, 4);
    // A second village, because the exception depends on the id: the same step from 4 to 3 that
    // village 7 has just refused is accepted here, and the profile records it under id 4.
    VillageDefinition fourth(4, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
    fourth.meVillageState = 4;
    fourth.SetVillageState(3);
    EXPECT_EQ(fourth.meVillageState, 3);
    EXPECT_EQ(profile->GetVillageState(4), 3);
    // The exception covers just that one step. Once finished, this village refuses to go back to 1
    // as well.
    fourth.SetVillageState(1);
    EXPECT_EQ(fourth.meVillageState, 3);
}

TEST_F(VillageDefinitionTest, AFinishedVillageReportsEachFigureUnderItsOwnKey) {
    // Every figure differs from the others, so one read under a neighbour's key shows.
    Profile* profile = Profile::GetInstance();
    profile->Level = 14;
    // The local level is the profile's level less this increase: 14 - 4 = 10.
    profile->ActiveVillageLevelIncrease = 4;
    profile->FreeWorkers = 3;
    // Hired workers are added up over the kinds of worker: 2 + 5 = 7.
    profile->Workers = {{61, 2}, {62, 5}};
    profile->SetGold(300);
    profile->SetRunes(45);
    profile->SetToolQuantity(60, 9);
    mpVillage->IncreaseBoardVists(kBoardModeField, 2);
    mpVillage->IncreaseBoardVists(kBoardModeMine, 1);
    // Visits add up over calls, so the mine ends at 1 + 3 = 4.
    mpVillage->IncreaseBoardVists(kBoardModeMine, 3);
    mpVillage->IncreaseBoardVists(kBoardModeSea, 6);
    // This mode belongs to none of the three visit figures, so the 8 must not turn up in the
    // report.
    mpVillage->IncreaseBoardVists(kBoardModeAny, 8);
    mpVillage->mbVillageRenamed = true;
    mpVillage->SetVillageState(2);

    Fuseboxx::Create();
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::GetInstance()->SetImplementation(analytics);
    for (const bool iap : {false, true}) {
        mpVillage->mbIAPBought = iap;
        // Set by hand for each round, since the first round leaves the village in state 3 and a
        // second request for 3 would be ignored.
        mpVillage->meVillageState = 2;
        // Remembers where this round's report will land, so that the earlier round's report is not
        // checked by mistake.
        const size_t first = analytics->GetReports().size();
        mpVillage->SetVillageState(3);
        ASSERT_EQ(analytics->GetReports().size(), first + 1);
        const auto& report = analytics->GetReports()[first];
        EXPECT_EQ(report.miType, 21);
        EXPECT_EQ(report.msGroup, "Village finished");
        EXPECT_EQ(report.msParameterName, "Village ID");
        EXPECT_EQ(report.msParameterValue, "7");
        // No challenge manager: nothing is left open. The number of tools is kept, not reported.
        EXPECT_EQ(report.mmVariables, (std::map<std::string, int32_t>{{"Level", 14},
                                                                      {"Local level", 10},
                                                                      {"Free workers", 3},
                                                                      {"Hired workers", 7},
                                                                      {"Runes balance", 45},
                                                                      {"Coins balance", 300},
                                                                      {"All challenges", 1},
                                                                      {"All buildings", 1},
                                                                      {"Renamed", 1},
                                                                      {"Any IAP bought", iap ? 1 : 0},
                                                                      {"Visits on farm", 2},
                                                                      {"Visits in mine", 4},
                                                                      {"Visits on sea", 6}}))
            << "IAP " << iap;
    }
    Fuseboxx::Cleanup();
}

// Both presets are for village 7 and differ in their last few fields, so the test can tell which
// of them was picked.
TEST_F(VillageDefinitionTest, EndlessStateTakesTheEndlessRulesetAndAPreset) {
    DataFile presets("Config/finished_villages.csv",
                     "header\n"
                     "1,7,-1,-1,-1,7;6,5,5,5,5,25,3,30,0,35,10,10,10,0,3,4,-1,-1,-1,3,1,0,first,-1\n"
                     "2,7,-1,-1,-1,7;6,5,5,5,5,25,3,30,0,35,10,10,10,0,3,4,-1,-1,-1,3,0,1,one,-1\n",
                     CellRule::kCollapseRuns);
    // Must come before the state change, because entering state 4 picks the preset straight away.
    mpConfig->LoadFinishedVillageBoardDefinitions(presets);
    BusLog bus({kVRNEventEnableEndlessChallengeTier, kVRNEventRefreshStoryChallenges});
    mpVillage->SetVillageState(4);
    GameRuleset* ruleset = mpVillage->GetGameRuleset();
    EXPECT_EQ(ruleset->GetRulesetType(), kRulesetEndless);
    EXPECT_TRUE(ruleset->mbGrantsExperience);
    ASSERT_NE(mpVillage->mpEndlessPreset, nullptr);
    EXPECT_EQ(mpVillage->mpEndlessPreset->miID, 1);  // the first-time preset
    // The tier event carries the village id and has to come before the refresh. A log with the two
    // swapped would fail.
    EXPECT_EQ(bus.mvHeard,
              (std::vector<Heard>{{kVRNEventEnableEndlessChallengeTier, 7, 0}, {kVRNEventRefreshStoryChallenges}}));
}

TEST_F(VillageDefinitionTest, BuildingQuantitiesStayWithinTheAvailability) {
    mpVillage->SetEntityAvailabilityCount(70, 3);
    mpVillage->SetBuildingQuantity(70, 2);
    // 2 + 5 would give 7, but the count stops at the availability of 3.
    mpVillage->ChangeBuildingQuantity(70, 5);
    EXPECT_EQ(mpVillage->GetEntityQuantity(70), 3);
    // 3 - 10 would be negative, so the count stops at 0.
    mpVillage->ChangeBuildingQuantity(70, -10);
    EXPECT_EQ(mpVillage->GetEntityQuantity(70), 0);
    mpVillage->SetBuildingQuantity(70, 9);
    EXPECT_EQ(mpVillage->GetEntityQuantity(70), 3);
    // Workers, tools and unknown ids are not buildings.
    mpVillage->SetEntityAvailabilityCount(60, 3);
    // With room for three of each, the cap cannot be what keeps 60 and 61 out of the map; only
    // their type can.
    mpVillage->SetEntityAvailabilityCount(61, 3);
    for (int id : {60, 61, 999}) {
        mpVillage->ChangeBuildingQuantity(id, 2);
        mpVillage->SetBuildingQuantity(id, 2);
    }
    EXPECT_EQ(mpVillage->GetEntitiesQuantities(), (std::map<int, int>{{70, 3}}));
}

// The resource price is multiplied by the number already employed plus one, which the enough and
// charge calls below have to follow as well.
TEST_F(VillageDefinitionTest, WorkerPricesGrowWithTheWorkersEmployed) {
    Profile* profile = Profile::GetInstance();
    EntityDefinition* worker = mpConfig->GetEntityDefinition(61);
    worker->AddPrice(5, 10);
    worker->AddPrice(31, 2);
    profile->AddWorkers(61, 3);
    mpVillage->PrepareResourceMap();
    // 10 for each of the 3 employed and the one being hired: 10 * (3 + 1) = 40.
    EXPECT_EQ(mpVillage->GetRequiredResourceCountForEntity(5, worker), 40);
    EXPECT_EQ(mpVillage->GetRequiredResourceCountForEntity(31, worker), 2);  // free workers never multiply
    // -1 stands for no price, both for a resource the entity does not ask for and for a null
    // entity. It must not be read as an amount.
    EXPECT_EQ(mpVillage->GetRequiredResourceCountForEntity(7, worker), -1);
    EXPECT_EQ(mpVillage->GetRequiredResourceCountForEntity(5, nullptr), -1);

    profile->FreeWorkers = 2;
    // One short of 40, while the 2 free workers are enough, so only resource 5 can make this fail.
    mpVillage->SetResourceQuantity(5, 39, false, false);
    EXPECT_FALSE(mpVillage->CheckIfHaveEnoughResourcesForEntity(worker));
    mpVillage->SetResourceQuantity(5, 40, false, false);
    EXPECT_TRUE(mpVillage->CheckIfHaveEnoughResourcesForEntity(worker));
    // Takes the multiplied 40 rather than the listed 10, and takes the 2 free workers from the
    // profile.
    mpVillage->ChargeForEntityPurchaseResource(worker);
    EXPECT_EQ(mpVillage->GetResourceQuantity(5), 0);
    EXPECT_EQ(profile->FreeWorkers, 0);

    // A resource the village does not hold makes the price unpayable and is not charged.
    EntityDefinition* building = mpConfig->GetEntityDefinition(70);
    building->AddPrice(8, 1);
    EXPECT_FALSE(mpVillage->CheckIfHaveEnoughResourcesForEntity(building));
    mpVillage->ChargeForEntityPurchaseResource(building);
    // Charging must not create an entry for a resource the village does not hold, since holding an
    // entry is what makes the resource available.
    EXPECT_EQ(mpVillage->GetResourcesQuantities().count(8), 0u);
    building->mmPrices.clear();
    // An empty price list means the entity cannot be paid for with resources, not that it is free.
    EXPECT_FALSE(mpVillage->CheckIfHaveEnoughResourcesForEntity(building));  // no resource price at all
}

TEST_F(VillageDefinitionTest, InfluenceTierAtItsThresholdBringsTheNextTierOnce) {
    Profile* profile = Profile::GetInstance();
    profile->InfluenceUnlocked = true;
    // Exactly at the threshold, which counts as reached: 50 and 51 come from tier 5 and 52 from
    // the next tier, while 53 at 20 stays out.
    profile->MaxInfluence = 5;
    mpConfig->GetEntityDefinition(50)->AddToBeUnlockedEntity(62);
    mpVillage->SetEntityAvailabilityCount(62, 1);
    mpVillage->UnlockBuildingsBasedOnMaxInfluence(true);
    // 62 stands between 50 and 51 because what an entity brings along is unlocked together with
    // it, before the next one of its tier.
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({50, 62, 51, 52}));
    EXPECT_TRUE(profile->IsWorkerUnlocked(62));  // what the tier unlocks comes with it
    EXPECT_EQ(miNewEntityEvents, 2);             // one from what 50 unlocked, one from the tiers
    // A second run at the same influence finds everything unlocked, so neither the list nor the
    // event count moves.
    mpVillage->UnlockBuildingsBasedOnMaxInfluence(true);
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({50, 62, 51, 52}));
    EXPECT_EQ(miNewEntityEvents, 2);
}

TEST_F(VillageDefinitionTest, WhatABuildingUnlocks) {
    Profile* profile = Profile::GetInstance();
    EntityDefinition* built = mpConfig->GetEntityDefinition(70);
    // One id for each case: a tool, a worker, a building, a decoration with an influence
    // threshold, and an id without a definition.
    for (int id : {60, 62, 71, 52, 999}) built->AddToBeUnlockedEntity(id);
    for (int id : {60, 62, 71, 52}) mpVillage->SetEntityAvailabilityCount(id, 1);
    mpVillage->UnlockAfterBuildEntities(built, true);
    // The decoration waits for influence; unknown ids are skipped.
    EXPECT_EQ(mpVillage->GetUnlockedEntities(), std::vector<int>({60, 62, 71}));
    EXPECT_TRUE(profile->IsToolUnlocked(60));
    // Unlocking a tool also hands over the first one. The second run further down must not unlock
    // anything again.
    EXPECT_EQ(profile->GetToolQuantity(60), 1);
    EXPECT_TRUE(profile->IsWorkerUnlocked(62));
    EXPECT_EQ(miNewEntityEvents, 1);
    // The shop list is up to date without a call to PreprocessEntities, and the unlocked tool and
    // worker stay out of it.
    EXPECT_EQ(mpVillage->GetShopBuildings(), (std::vector<EntityDefinition*>{mpConfig->GetEntityDefinition(71)}));
    mpVillage->UnlockAfterBuildEntities(built, true);
    EXPECT_EQ(mpVillage->GetUnlockedEntities().size(), 3u);
    EXPECT_EQ(miNewEntityEvents, 1);
}

TEST_F(VillageDefinitionTest, ShopListsFollowPriorityAndOverrides) {
    Profile* profile = Profile::GetInstance();
    for (int id : {50, 51, 52, 70, 71}) {
        mpVillage->SetEntityAvailabilityCount(id, 1);
        // Put straight into the list, so the order in the shop depends on priority alone and not
        // on how things were unlocked.
        mpVillage->mvUnlockedEntities.push_back(id);
    }
    mpConfig->GetEntityDefinition(50)->miPriority = 3;
    mpConfig->GetEntityDefinition(51)->miPriority = 1;
    mpConfig->GetEntityDefinition(52)->miPriority = 3;
    mpConfig->GetEntityDefinition(70)->miPriority = 2;
    mpConfig->GetEntityDefinition(71)->miPriority = 9;
    mpVillage->SetBuildingQuantity(52, 1);  // all built: no longer offered
    // Here 52 is the action type and 71 the entity. The value is added to the priority, 9 - 9 = 0,
    // which comes before the lowest of the others, 1.
    mpVillage->OnRunAction(52, 71, -9);     // scripted to the front
    profile->AddWorkers(61, 0);
    // Entered in the same way as 61, yet the portal must not show up among the shop's workers.
    profile->AddWorkers(2012, 0);
    mpVillage->SetEntityAvailabilityCount(61, 1);
    mpVillage->SetEntityAvailabilityCount(2012, 1);
    // The shop lists are built here from unlocked ids, quantities and overrides, so everything
    // that shapes them has to be set before this call.
    mpVillage->PreprocessEntities();
    std::vector<int> ids;
    for (const EntityDefinition* entity : mpVillage->GetShopBuildings()) ids.push_back(entity->miID);
    // Sorted by priority, lowest first: 0, 1, 2 and 3. 52 is missing because its single piece is
    // built.
    EXPECT_EQ(ids, std::vector<int>({71, 51, 70, 50}));
    ASSERT_EQ(mpVillage->GetShopWorkers().size(), 1u);
    EXPECT_EQ(mpVillage->GetShopWorkers()[0]->miID, 61);
    EXPECT_FALSE(mpVillage->HasNewEntities(kEntityTypeBuilding));
    // The flag is read when asked for, so no new PreprocessEntities call is needed for it to
    // count.
    mpConfig->GetEntityDefinition(70)->mbNew = true;
    EXPECT_TRUE(mpVillage->HasNewEntities(kEntityTypeBuilding));
    EXPECT_FALSE(mpVillage->HasNewEntities(kEntityTypeUnset));
}

// Each case starts from a house that passes every test and then breaks one thing, so a zero points
// to exactly one rule. Cases that expect 1 show the same rule being met.
TEST_F(VillageDefinitionTest, BuildableCountFailsOnEachTestAlone) {
    Profile* profile = Profile::GetInstance();
    EntityDefinition* house = mpConfig->GetEntityDefinition(70);
    EntityDefinition* school = mpConfig->GetEntityDefinition(71);
    mpVillage->mvUnlockedEntities = {70};
    // Has to restore everything that a case may touch. A field left out here would carry over into
    // the cases after it and hide which rule failed.
    auto reset = [&] {
        house->mfRequiredInfluence = 0.f;
        house->miRequiredLevel = 3;
        house->mmPrices = {{8, 5}};
        house->mvRequiredEntities.clear();
        house->miBuyNowPrice = -1;
        mpVillage->SetEntityAvailabilityCount(70, 2);
        mpVillage->SetEntityAvailabilityCount(71, 1);
        mpVillage->SetBuildingQuantity(70, 1);
        mpVillage->SetBuildingQuantity(71, 0);
        mpVillage->SetResourceQuantity(8, 10, false, false);
        profile->Level = 5;
        profile->ActiveVillageLevelIncrease = 0;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        int expected;
    };
    // In the level case the house needs 3 + 3 = 6 and the profile has 5. In the payable case it
    // costs 5 and the village has 4.
    const std::vector<Case> cases = {
        {"all tests pass", [] {}, 1},
        {"an influence building", [&] { house->mfRequiredInfluence = 1.f; }, 0},
        {"all of it built", [&] { mpVillage->SetBuildingQuantity(70, 2); }, 0},
        {"the level with the village's increase", [&] { profile->ActiveVillageLevelIncrease = 3; }, 0},
        {"a required building missing", [&] { house->AddRequiredEntity(71); }, 0},
        {"a required building built",
         [&] {
             house->AddRequiredEntity(71);
             mpVillage->SetBuildingQuantity(71, 1);
         },
         1},
        {"not payable", [&] { mpVillage->SetResourceQuantity(8, 4, false, false); }, 0},
        {"no resource price, bought for coins",
         [&] {
             house->mmPrices.clear();
             house->miBuyNowPrice = 50;
             house->meCurrency = kCurrencyCoins;
             // With no resource price the coin price decides, and having exactly 50 is enough; the
             // next case fails with 49.
             profile->SetGold(50);
         },
         1},
        {"no resource price, too few coins",
         [&] {
             house->mmPrices.clear();
             house->miBuyNowPrice = 50;
             house->meCurrency = kCurrencyCoins;
             profile->SetGold(49);
         },
         0},
    };
    for (const Case& c : cases) {
        reset();
        c.change();
        // Must follow the change, because the shop lists are made from the values as they are now.
        mpVillage->PreprocessEntities();
        // The stray 99 shows that the set is emptied before it is filled. If it were kept, the
        // size check below would be one too high.
        std::set<int> ids{99};
        EXPECT_EQ(mpVillage->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, &ids), c.expected) << c.name;
        EXPECT_EQ(ids.size(), static_cast<size_t>(c.expected)) << c.name;
        // This goes by the buildable count: it holds in every case that yields zero, whichever
        // test caused it.
        EXPECT_EQ(mpVillage->GetAllBuildingsBought(), c.expected == 0) << c.name;
    }
    // The build-on test: an upgrade needs one more of what it is built on than of itself.
    reset();
    school->AddBuildOnID(70);
    mpVillage->mvUnlockedEntities = {70, 71};
    school->mmPrices = {{8, 1}};
    // With none of 70 and none of 71 the upgrade has nothing to stand on, so only 70 can be built.
    mpVillage->SetBuildingQuantity(70, 0);
    mpVillage->PreprocessEntities();
    std::set<int> ids;
    mpVillage->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, &ids);
    EXPECT_EQ(ids, (std::set<int>{70}));
    // One of 70 against none of 71 is the one more that is needed. 70 itself stays in the result,
    // as 1 of its 2 is built.
    mpVillage->SetBuildingQuantity(70, 1);
    // No second PreprocessEntities call: quantities are read at the time of counting, and only the
    // lists are prepared ahead.
    mpVillage->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, &ids);
    EXPECT_EQ(ids, (std::set<int>{70, 71}));
}

TEST_F(VillageDefinitionTest, RequiredLevelsWithOverridesAndOffset) {
    Profile* profile = Profile::GetInstance();
    EntityDefinition* house = mpConfig->GetEntityDefinition(70);
    house->miRequiredLevel = 2;
    profile->ActiveVillageLevelIncrease = -5;
    EXPECT_EQ(mpVillage->GetLevelRequiredForEntity(house), 2);
    // 2 - 5 would be negative, so the level with offset stops at 0. The plain level above ignores
    // the offset.
    EXPECT_EQ(mpVillage->GetLevelRequiredForEntityWithOffset(house), 0);
    // The scripted value is added to the entity's own level, 2 + 4 = 6, and the offset of 1 then
    // comes on top of that for 7.
    mpVillage->OnRunAction(13, 70, 4);
    EXPECT_EQ(mpVillage->GetLevelRequiredForEntity(house), 6);
    profile->ActiveVillageLevelIncrease = 1;
    EXPECT_EQ(mpVillage->GetLevelRequiredForEntityWithOffset(house), 7);
    EXPECT_EQ(mpVillage->GetLevelRequiredForEntity(nullptr), -1);
    EXPECT_EQ(mpVillage->GetLevelRequiredForEntityWithOffset(nullptr), -1);
}

// Goes through the action types one by one. A true result says only that the action was taken;
// several rows return true and change nothing, so the effects are checked separately.
TEST_F(VillageDefinitionTest, ScriptedActionTable) {
    BusLog bus({kVRNEventResourceCountChanged, kVRNEventChangeChallangeTier, kVRNEventEntityPriorityChanged,
                kVRNEventSwitchVillagePath, kVRNEventSwitchVillageStream, kVRNEventSwitchVillageTrail});
    auto* mine = new MineData();
    for (int& length : mine->miTierLength) length = 5;
    // The village works on this very mine object, so its tier flags can be read through the local
    // pointer below.
    mpVillage->InitializeBoardDefinitions(new FarmData(), mine, new SeaData());
    mpVillage->PrepareResourceMap();
    // Gives the village an entry for resource 8, which the price actions further down need before
    // they do anything.
    mpVillage->SetResourceQuantity(8, 0, false, false);

    // Next-level spawning: the ruleset takes the action first; the village's own row keeps its map.
    EXPECT_TRUE(mpVillage->OnRunAction(9, 2, 1));
    EXPECT_TRUE(mpVillage->GetGameRuleset()->IsNextSpawnUnlockedForMode(kBoardModeMine));
    // 0 and 4 name no board mode here: the action is taken, but no entry is made in the map.
    EXPECT_TRUE(mpVillage->RunVillageAction(9, 0, 1));
    EXPECT_TRUE(mpVillage->RunVillageAction(9, 4, 1));
    EXPECT_TRUE(mpVillage->mmNextSpawnUnlocked.empty());
    EXPECT_TRUE(mpVillage->RunVillageAction(9, 2, 0));
    EXPECT_EQ(mpVillage->mmNextSpawnUnlocked, (std::map<BoardMode, bool>{{kBoardModeMine, false}}));
    EXPECT_FALSE(mpVillage->IsNextSpawnUnlockedForMode(kBoardModeMine));
    // Tiers are counted from one in the action and from zero in the array, so tier 3 is index 2.
    EXPECT_TRUE(mpVillage->RunVillageAction(22, 3, 1));
    EXPECT_EQ(mine->mbTierUnlocked[2], 1);
    EXPECT_TRUE(mpVillage->RunVillageAction(22, 3, 0));
    EXPECT_EQ(mine->mbTierUnlocked[2], 0);

    // One override for both the level and the priority, made from the entity's own values.
    EntityDefinition* house = mpConfig->GetEntityDefinition(70);
    house->miPriority = 4;
    house->miRequiredLevel = 2;
    house->miBuyNowPrice = 30;
    EXPECT_TRUE(mpVillage->OnRunAction(13, 70, 3));
    EXPECT_TRUE(mpVillage->OnRunAction(52, 70, -2));
    EXPECT_TRUE(mpVillage->OnRunAction(52, 999, 5));  // unknown entity: taken, nothing made
    // Both actions share one override for entity 70, so the second must not throw away what the
    // first one set: level 2 + 3 = 5 and priority 4 - 2 = 2.
    ASSERT_EQ(mpVillage->mmEntityOverrides.size(), 1u);
    const EntityOverride* scripted = mpVillage->GetOverridingEntity(70);
    EXPECT_EQ(scripted->miRequiredLevel, 5);
    EXPECT_EQ(scripted->miPriority, 2);
    EXPECT_EQ(scripted->miBuyNowPrice, 30);
    // Only the priority action sends this event, and not for the unknown entity.
    EXPECT_EQ(bus.of(kVRNEventEntityPriorityChanged), (std::vector<Heard>{{kVRNEventEntityPriorityChanged, 70}}));

    // Exactly one unit whatever p2 says, and the event even for none.
    EXPECT_TRUE(mpVillage->OnRunAction(51, 8, 7));
    EXPECT_TRUE(mpVillage->OnRunAction(51, 8, 0));
    // The first call takes the amount from 0 to 1 in spite of the 7. The second adds nothing and
    // still reports 1 to 1.
    EXPECT_EQ(bus.of(kVRNEventResourceCountChanged),
              (std::vector<Heard>{{kVRNEventResourceCountChanged, 8, 1, 0}, {kVRNEventResourceCountChanged, 8, 1, 1}}));

    mpVillage->meVillageState = 1;
    EXPECT_TRUE(mpVillage->OnRunAction(35, 2, 3));
    // In state 3 the action is still taken, but the tier change is not passed on, so the log holds
    // only the one from state 1.
    mpVillage->meVillageState = 3;
    EXPECT_TRUE(mpVillage->OnRunAction(35, 4, 5));
    EXPECT_EQ(bus.of(kVRNEventChangeChallangeTier), (std::vector<Heard>{{kVRNEventChangeChallangeTier, 2, 3}}));

    EXPECT_TRUE(mpVillage->OnRunAction(76, 3, 1));
    EXPECT_TRUE(mpVillage->OnRunAction(77, 1, 0));
    // Parameters are floats: the first is cut down to a whole number, 2.9 to 2, and the second
    // counts as on for anything but zero, so 0.5 gives 1.
    EXPECT_TRUE(mpVillage->OnRunAction(78, 2.9f, 0.5f));
    EXPECT_EQ(bus.of(kVRNEventSwitchVillagePath), (std::vector<Heard>{{kVRNEventSwitchVillagePath, 3, 1}}));
    EXPECT_EQ(bus.of(kVRNEventSwitchVillageStream), (std::vector<Heard>{{kVRNEventSwitchVillageStream, 1, 0}}));
    EXPECT_EQ(bus.of(kVRNEventSwitchVillageTrail), (std::vector<Heard>{{kVRNEventSwitchVillageTrail, 2, 1}}));

    // Flags and prices.
    for (int type : {29, 32, 33, 66}) EXPECT_TRUE(mpVillage->OnRunAction(type, 1, 0)) << type;
    EXPECT_TRUE(mpVillage->mbResourceBuyingEnabled);
    EXPECT_TRUE(mpVillage->mbPaintingEnabled);
    EXPECT_TRUE(mpVillage->mbSwappingEnabled);
    EXPECT_TRUE(mpVillage->mbPortalIconHidden);
    // With the two parameters swapped the flag goes off, which shows that the first one decides
    // and the second is ignored.
    EXPECT_TRUE(mpVillage->OnRunAction(32, 0, 1));
    EXPECT_FALSE(mpVillage->mbPaintingEnabled);
    EXPECT_TRUE(mpVillage->OnRunAction(30, 8, 40));
    EXPECT_TRUE(mpVillage->OnRunAction(31, 8, 12));
    EXPECT_TRUE(mpVillage->OnRunAction(31, 5, 99));  // not held in the village: nothing
    EXPECT_EQ(mpConfig->GetResourceDefinition(8)->miMaxSellValue, 40);
    EXPECT_EQ(mpConfig->GetResourceDefinition(8)->miMarketValue, 12);
    EXPECT_NE(mpConfig->GetResourceDefinition(5)->miMarketValue, 99);

    // The trade port's two, and types nobody takes.
    EXPECT_TRUE(mpVillage->OnRunAction(75, 2, 0));
    EXPECT_TRUE(mpVillage->OnRunAction(74, 3, 1));
    EXPECT_EQ(mpVillage->GetTradePort()->miMaxOffers, 2);
    EXPECT_EQ(mpVillage->GetTradePort()->mvTiers, std::vector<int>({3}));
    // False is kept for types that nobody handles, unlike the rows above that take an action and
    // do nothing.
    EXPECT_FALSE(mpVillage->OnRunAction(999, 1, 1));
}

TEST_F(VillageDefinitionTest, StartAndBuildingActionsRunThroughTheConductor) {
    mpVillage->AddInitialAction({32, 1, 0});
    mpVillage->AddInitialAction({33, 1, 0});
    // The actions have no effect while they are being added; the flags change when this call runs
    // the list.
    mpVillage->RunInitialActions();
    EXPECT_TRUE(mpVillage->mbPaintingEnabled);
    EXPECT_TRUE(mpVillage->mbSwappingEnabled);

    mpConfig->GetEntityDefinition(70)->AddAction({66, 1, 0});
    mpVillage->AddNewBuildingToHistory(70);
    // An id without a definition may stand in the history and must not stop the run.
    mpVillage->AddNewBuildingToHistory(999);
    // Goes through the buildings in the history and runs their actions, so the flag below comes
    // from the action given to entity 70.
    EXPECT_TRUE(mpVillage->RunActionsOnNewPreset());
    EXPECT_TRUE(mpVillage->mbPresetActionsRun);
    EXPECT_TRUE(mpVillage->mbPortalIconHidden);
}

TEST_F(VillageDefinitionTest, MusicVisitsAndBonusDropLists) {
    mpVillage->AddMusicName(static_cast<MusicName>(3));
    EXPECT_EQ(mpVillage->GetMusicName(0), 3);
    // An index outside the list, below or above, gives 0 instead of reading past the end.
    EXPECT_EQ(mpVillage->GetMusicName(-1), 0);
    EXPECT_EQ(mpVillage->GetMusicName(1), 0);
    mpVillage->IncreaseBoardVists(kBoardModeField, 2);
    mpVillage->IncreaseBoardVists(kBoardModeMine, 1);
    mpVillage->IncreaseBoardVists(kBoardModeSea, 3);
    mpVillage->IncreaseBoardVists(kBoardModeAny, 5);
    EXPECT_EQ(mpVillage->miFarmVisits, 2);
    EXPECT_EQ(mpVillage->miMineVisits, 1);
    EXPECT_EQ(mpVillage->miSeaVisits, 3);

    // The definition frees what is still listed when it goes (asan watches).
    auto* kept = new BonusDropData();
    BonusDropData unlisted;
    mpVillage->AddBonusDropData(kept);
    // Adding the same pointer twice keeps one entry. With two, the definition would free the same
    // object twice.
    mpVillage->AddBonusDropData(kept);
    // Removing something that was never listed does nothing. The object lives on the stack, so it
    // must not be freed either.
    mpVillage->RemoveBonusDropData(&unlisted);
    EXPECT_EQ(mpVillage->GetSavedBonusDropsData(), std::vector<BonusDropData*>({kept}));

    mpVillage->AddPuzzleUnlockedAtStart(3);
    mpVillage->AddPuzzleUnlockedAtStart(4);
    // The argument matches neither of the two ids added, and the list is still emptied.
    mpVillage->ClearPuzzlesUnlockedAtStart(99);
    EXPECT_TRUE(mpVillage->GetPuzzlesUnlockedAtStart().empty());
}

TEST_F(VillageDefinitionTest, AchievementsTakeTheVillagesResourcesAndYear) {
    AchievementManager* achievements = AchievementManager::Create();
    // Makes records that differ only in id, type, parameter and target. For type 1017 the
    // parameter is the resource id.
    auto add = [&](int id, int type, int parameter, int target) {
        auto* record = new AchievementDefinition(id, "n", "t", 1, 1, 1, false, target, parameter, type, -1, "", false);
        achievements->AddAchievement(record);
        return record;
    };
    AchievementDefinition* eight = add(1, 1017, 8, 100);
    AchievementDefinition* five = add(2, 1017, 5, 100);
    AchievementDefinition* done = add(3, 1017, 8, 2);
    AchievementDefinition* year = add(4, 1033, 0, 100);
    eight->miBestScore = 90;  // a new village starts the per-village count again, best included
    achievements->PostprocessAchievements();
    // 5 is above the target of 2, so this one is done before the village hands over its numbers.
    done->SetCurrentScore(5);
    auto* farm = new FarmData();
    for (int& season : farm->miSeasonLength) season = 6;
    mpVillage->InitializeBoardDefinitions(farm, new MineData(), new SeaData());
    mpVillage->SetResourceQuantity(8, 12, false, false);
    // Here the village passes its amounts and the length of its year to the achievements, so the
    // board data and resources have to be in place before it.
    mpVillage->PostloadProcess();
    EXPECT_EQ(eight->miCurrentScore, 12);
    // The old best of 90 is gone. Had it been kept, the best would still be 90 rather than the new
    // count of 12.
    EXPECT_EQ(eight->miBestScore, 12);
    EXPECT_EQ(five->miCurrentScore, 0);  // no entry for resource 5
    EXPECT_TRUE(done->mbIsDone);         // not started again, and a done achievement takes no score
    EXPECT_EQ(done->miCurrentScore, 5);
    // The year is the sum of the season lengths: four seasons of 6 give 24.
    EXPECT_EQ(year->miCurrentScore, 24);
    // Cleaned up here because TearDown does not know about this manager, and it would otherwise
    // live on into the next test.
    AchievementManager::Cleanup();
}

}  // namespace

// The sample world's villages: their start actions switch on what the village screens offer.

#include <gtest/gtest.h>

#include "core/TimeTestSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "harness/EngineHarness.h"
#include "profile/Profile.h"
#include "tests/village/VillageTestSupport.h"
#include "village/definition/VillageDefinition.h"
#include "village/trade/TradePort.h"

namespace {

// Drives villages of the loaded configuration directly, with no scene: start actions, trade port,
// active tiles and unlocked-tile actions. The constructor builds the singletons and loads the
// static configs before the dynamic ones; each test then fetches a village by id and changes it in
// place. Those changes live in shared definitions, so the teardown drops them before the next
// test's fixture loads its own.
class VillageSampleWorld : public ::testing::Test {
protected:
    VillageSampleWorld() {
        VRNEventManager::Create();
        mpConfig = Config::Create();
        Profile::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
    }
    // The harness and the managed time are members, so they are destroyed after this body and
    // still exist while the singletons go.
    ~VillageSampleWorld() override {
        ActionConductor::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    Config* mpConfig = nullptr;
};

TEST_F(VillageSampleWorld, FirstVillageOffersPaintingAndSwapping) {
    VillageDefinition* first = mpConfig->GetVillageDefinition(1);
    ASSERT_NE(first, nullptr);
    // Checked before the actions run, so the later true can only come from them.
    EXPECT_FALSE(first->mbPaintingEnabled);
    first->RunInitialActions();
    EXPECT_TRUE(first->mbPaintingEnabled);
    EXPECT_TRUE(first->mbSwappingEnabled);
}

TEST_F(VillageSampleWorld, CoastVillagePortDrawsFromItsTwoTiers) {
    VillageDefinition* coast = mpConfig->GetVillageDefinition(3);
    ASSERT_NE(coast, nullptr);
    coast->RunInitialActions();
    TradePort* port = coast->GetTradePort();
    EXPECT_EQ(port->mvTiers, std::vector<int>({1, 2}));
    EXPECT_EQ(port->miMaxOffers, 3);
    // Called after the start actions, which have set the tiers and the offer limit by now.
    port->Initialize();
    // Fatal on a mismatch: with no offers the loop below would pass without checking anything.
    ASSERT_EQ(port->mvCurrentOffers.size(), 3u);
    for (const TradeOfferDefinition* offer : port->mvCurrentOffers) {
        EXPECT_LE(offer->miTier, 2);
        EXPECT_TRUE(time.manager->isEventRunning(TradePort::GetOfferTag(offer->miID, 3)));
    }
}

TEST_F(VillageSampleWorld, ActiveTilesComeBackAsTheVillageKeptThem) {
    VillageDefinition* first = mpConfig->GetVillageDefinition(1);
    first->SetActivePuzzlesFromPreset();
    first->StoreActivePuzzlesInVillage();
    // A copy, since a reference would compare the list with itself at the end.
    const std::vector<int> kept = first->mvActivePuzzles;
    ASSERT_FALSE(kept.empty());
    // Clears the groups so that leftover tiles cannot pass for reloaded ones.
    for (const auto& entry : mpConfig->GetPuzzleGroups())
        if (entry.second->GetActivePuzzle() != 0) entry.second->SetActivePuzzle(0);
    first->ForceReloadActivePuzzles();
    first->StoreActivePuzzlesInVillage();
    EXPECT_EQ(first->mvActivePuzzles, kept);
}

TEST_F(VillageSampleWorld, EachUnlockedTileRunsItsActionsThenRetiresItsChallenge) {
    villagetest::BusLog bus({kVRNEventDisableUnlockPuzzleChallenge});
    Profile::GetInstance()->UnlockedPuzzles = {1, 3, 999};
    mpConfig->GetVillageDefinition(1)->RunUnlockedPuzzlesActions();
    // Whole lists are compared, so a missing, repeated or reordered event fails; 999 must be
    // announced like 1 and 3.
    EXPECT_EQ(bus.mvHeard, (std::vector<villagetest::Heard>{{kVRNEventDisableUnlockPuzzleChallenge, 1},
                                                            {kVRNEventDisableUnlockPuzzleChallenge, 3},
                                                            {kVRNEventDisableUnlockPuzzleChallenge, 999}}));
}

}  // namespace

// The ad zones by scene: the transition table, the zones a new scene preloads, the availability
// answers, and the helper's analytics of tool purchases and friends' refreshes; the remote
// configuration applied when the next scene starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "modes/scene/BoardSceneEvents.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/ads/VRNEventAdsAvailable.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"
#include "village/definition/VillageDefinition.h"

namespace {

using H = FuseboxxHelper;
using scenetest::SceneFixture;
using scenetest::TestScene;

// Puts a test implementation behind Fuseboxx and creates the helper on top of it. The tests then
// drive the helper through new scenes and events, and read the results from the helper's
// availability map or from what the test implementation recorded.
class FuseboxxHelperTest : public ::testing::Test {
protected:
    FuseboxxHelperTest() {
        // Kept as a plain pointer for inspection. It is handed to Fuseboxx and never deleted here,
        // so it must not be used after Fuseboxx::Cleanup() unless a new one is assigned.
        mpSdk = new FuseboxxImplementationTest();
        Fuseboxx::Create()->SetImplementation(mpSdk);
        mpHelper = FuseboxxHelper::Create();
    }
    ~FuseboxxHelperTest() override {
        // The helper goes before the Fuseboxx instance it works with. mFixture is a member, so it
        // outlives this body and the scene support is still there during the cleanups.
        FuseboxxHelper::Cleanup();
        Fuseboxx::Cleanup();
        Config::Cleanup();
    }
    /// The zones queued since the last call, in queue order.
    std::vector<std::string> queued() {
        std::vector<std::string> zones;
        for (const auto& [zone, preload] : Fuseboxx::GetInstance()->GetAdQueryQueue()) {
            // Scenes queue their zones as preloads, so an entry without the flag fails here with
            // its zone named.
            EXPECT_TRUE(preload) << zone;
            zones.push_back(zone);
        }
        return zones;
    }

    SceneFixture mFixture;
    FuseboxxImplementationTest* mpSdk = nullptr;
    FuseboxxHelper* mpHelper = nullptr;
};

TEST_F(FuseboxxHelperTest, EachSceneChangeHasTheZoneOfItsCell) {
    const std::string none;
    // Rows: to 0 to 5; columns: from 0 to 5.
    const std::string table[6][6] = {
        {none, none, none, none, none, none},
        {H::AD_ZONE_EXITING_MAIN_MENU, none, H::AD_ZONE_EXITING_VILLAGE, H::AD_ZONE_EXITING_CARAVAN_FARM,
         H::AD_ZONE_EXITING_CARAVAN_MINE, H::AD_ZONE_EXITING_CARAVAN_SEA},
        {H::AD_ZONE_EXITING_MAIN_MENU, H::AD_ZONE_EXITING_KINGDOM, none, H::AD_ZONE_EXITING_BOARD_FARM,
         H::AD_ZONE_EXITING_BOARD_MINE, H::AD_ZONE_EXITING_BOARD_SEA},
        {H::AD_ZONE_EXITING_MAIN_MENU, H::AD_ZONE_ENTERING_CARAVAN_FARM, H::AD_ZONE_ENTERING_BOARD_FARM, none, none,
         none},
        {H::AD_ZONE_EXITING_MAIN_MENU, H::AD_ZONE_ENTERING_CARAVAN_MINE, H::AD_ZONE_ENTERING_BOARD_MINE, none, none,
         none},
        {H::AD_ZONE_EXITING_MAIN_MENU, H::AD_ZONE_ENTERING_CARAVAN_SEA, H::AD_ZONE_ENTERING_BOARD_SEA, none, none,
         none},
    };
    // The table is indexed [to][from], the reverse of the argument order: going from 2 to 1 is
    // looked up as table[1][2], the exit from the village. Moves between the boards 3 to 5 have no
    // zone, nor does staying in the same scene.
    for (int to = 0; to < 6; ++to) {
        for (int from = 0; from < 6; ++from)
            EXPECT_EQ(H::GetAdZoneIDForSceneTransition(static_cast<SceneType>(from), static_cast<SceneType>(to)),
                      table[to][from])
                << from << " to " << to;
        // A missing scene on either side gives no zone, and the function has to answer this
        // without treating kSceneTypeNone as a cell.
        EXPECT_EQ(H::GetAdZoneIDForSceneTransition(kSceneTypeNone, static_cast<SceneType>(to)), none);
        EXPECT_EQ(H::GetAdZoneIDForSceneTransition(static_cast<SceneType>(to), kSceneTypeNone), none);
    }
}

TEST_F(FuseboxxHelperTest, TheZonesAreTenDistinctIdsAllKnownAndUnavailable) {
    EXPECT_EQ(std::string(H::AD_ZONE_ENTERING_MAIN_MENU) + H::AD_ZONE_ENTERING_KINGDOM + H::AD_ZONE_ENTERING_VILLAGE,
              "");
    const auto& availability = mpHelper->GetAdAvailability();
    ASSERT_EQ(availability.size(), 10u);
    for (const auto& [zone, available] : availability) {
        // Each zone is known from the start but counts as unavailable until an answer event says
        // otherwise.
        EXPECT_FALSE(available) << zone;
        EXPECT_TRUE(zone.size() == 7 || zone.size() == 8) << zone;
        EXPECT_EQ(zone.find_first_not_of("0123456789abcdef"), std::string::npos) << zone;
    }
    EXPECT_EQ(availability.count(H::AD_ZONE_SORCERESS_RANDOM), 1u);
}

TEST_F(FuseboxxHelperTest, ANewSceneQueuesTheZonesOfItsWayOutEachOnce) {
    const struct {
        SceneType scene;
        std::vector<std::string> zones;
    } cases[] = {
        {kSceneTypeMainMenu, {H::AD_ZONE_EXITING_MAIN_MENU}},
        {kSceneTypeVillage,
         {H::AD_ZONE_EXITING_VILLAGE, H::AD_ZONE_ENTERING_BOARD_FARM, H::AD_ZONE_ENTERING_BOARD_MINE,
          H::AD_ZONE_ENTERING_BOARD_SEA}},
        {kSceneTypeKingdom,
         {H::AD_ZONE_EXITING_KINGDOM, H::AD_ZONE_ENTERING_CARAVAN_FARM, H::AD_ZONE_ENTERING_CARAVAN_MINE,
          H::AD_ZONE_ENTERING_CARAVAN_SEA}},
        {kSceneTypeFieldBoard, {H::AD_ZONE_EXITING_BOARD_FARM}},
        {kSceneTypeMineBoard, {H::AD_ZONE_EXITING_CARAVAN_MINE}},
        {kSceneTypeSeaBoard, {H::AD_ZONE_EXITING_BOARD_SEA}},
    };
    for (const auto& c : cases) {
        // Without a session the queue keeps what the scene asked for.
        Fuseboxx::Cleanup();
        // A new instance for each case starts with an empty queue and no session, so zones of the
        // previous scene can't leak in. The helper is not rebuilt and has to work with the new
        // instance.
        Fuseboxx::Create()->SetImplementation(mpSdk = new FuseboxxImplementationTest());
        // Creating the scene is enough to queue its zones. It need not be run.
        engine::RefPtr<TestScene> scene(TestScene::create(c.scene));
        std::vector<std::string> expected = c.zones;
        // The queue is read in the order of the zone ids, not in the order the cases list them.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(queued(), expected) << "scene " << c.scene;
        // At the session they go out in zone order, one at a time.
        mpSdk->SessionStartReceived();
        // The session start sends the first query and each answer releases the next, so after i
        // answers there are i + 1 queries. With the village's four zones the count goes 1, 2, 3,
        // 4.
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(mpSdk->GetQueries().size(), i + 1);
            EXPECT_EQ(mpSdk->GetQueries().back().first, expected[i]);
            // A negative answer must move the queue on just as a positive one would.
            mpSdk->AdAvailabilityResponse(false);
        }
    }
}

TEST_F(FuseboxxHelperTest, AnAnswerForASharedZoneMakesBothConstantsAvailableAndUnknownZonesAreIgnored) {
    // The farm's board and caravan constants hold the same id, so one answer sets both, and the
    // false answer further down, sent for the other constant, clears both.
    sendEvent(new VRNEventAdsAvailable(true, H::AD_ZONE_ENTERING_BOARD_FARM));
    EXPECT_TRUE(mpHelper->IsAdAvailableForZone(H::AD_ZONE_ENTERING_BOARD_FARM));
    EXPECT_TRUE(mpHelper->IsAdAvailableForZone(H::AD_ZONE_ENTERING_CARAVAN_FARM));
    EXPECT_FALSE(mpHelper->IsAdAvailableForZone(H::AD_ZONE_ENTERING_BOARD_MINE));
    sendEvent(new VRNEventAdsAvailable(true, "0000000"));
    EXPECT_FALSE(mpHelper->IsAdAvailableForZone("0000000"));
    // Looking up or storing an unknown zone must not insert it. A careless map access would make
    // this 11.
    EXPECT_EQ(mpHelper->GetAdAvailability().size(), 10u) << "an unknown zone adds no key";
    sendEvent(new VRNEventAdsAvailable(false, H::AD_ZONE_ENTERING_CARAVAN_FARM));
    EXPECT_FALSE(mpHelper->IsAdAvailableForZone(H::AD_ZONE_ENTERING_BOARD_FARM));
}

// ---- tool purchases ------------------------------------------------------------------------------

class FuseboxxHelperToolTest : public FuseboxxHelperTest {
protected:
    FuseboxxHelperToolTest() {
        // The base destructor cleans up Config after this class's destructor has dropped Profile,
        // so the two go in the reverse of the order they were made.
        Config::Create()->mfBoardToolPriceMultiplier = 1.5f;
        Profile::Create();
        Profile::GetInstance()->CurrentVillage = 6;
        mTool.msName = "tool_shovel";
        mTool.miBuyNowPrice = 5;
        mTool.meCurrency = kCurrencyRunes;
    }
    ~FuseboxxHelperToolTest() override { Profile::Cleanup(); }
    /// The three reports of one purchase as (type, parameter value, variables).
    std::vector<std::string> buy(VRNEventType type, SceneType scene) {
        engine::RefPtr<TestScene> running(TestScene::create(scene));
        mFixture.harness().runScene(running.get());
        mFixture.harness().step(0.f);
        // Taken once the scene is running, so that reports made by starting it or by earlier
        // purchases are left out.
        const size_t first = mpSdk->GetReports().size();
        // The payload is given the address of mTool, so the tool has to live until the send
        // returns. As a member it does.
        sendEvent(new VRNEvent("t", type, new ToolBoughtData(&mTool, true)));
        std::vector<std::string> lines;
        for (size_t i = first; i < mpSdk->GetReports().size(); ++i) {
            const auto& report = mpSdk->GetReports()[i];
            // Flattens a report into one string, the parameter first and then the variables in
            // their stored order, such as "Tool Name=tool_shovel;Cost coins=0;Cost
            // runes=7;Used=1".
            std::string line = report.msParameterName + "=" + report.msParameterValue;
            for (const auto& [key, value] : report.mmVariables) line += ";" + key + "=" + std::to_string(value);
            lines.push_back(line);
        }
        return lines;
    }
    EntityDefinition mTool;
};

TEST_F(FuseboxxHelperToolTest, AnInstantBuyReportsThePriceTimesTheMultiplierAndAResourceBuyNothing) {
    const std::string scene = TestScene::create(kSceneTypeVillage)->GetSceneName();
    // 5 times 1.5 is 7.5, which is reported as 7: the fraction is dropped, not rounded. The tool
    // is priced in runes, so the coin cost stays 0.
    EXPECT_EQ(buy(kVRNEventToolBoughtGold, kSceneTypeVillage),
              (std::vector<std::string>{
                  "Tool Name=tool_shovel;Cost coins=0;Cost runes=7;Used=1",
                  "Scene=" + scene + ";Cost coins=0;Cost runes=7;Used=1",
                  "Village ID=6;Closed Village=0;Cost coins=0;Cost runes=7;Used=1",
              }));
    // The plain purchase event still gives all three reports with Used=1, but both costs are 0
    // whatever the tool's instant price.
    EXPECT_EQ(buy(kVRNEventToolBought, kSceneTypeVillage),
              (std::vector<std::string>{
                  "Tool Name=tool_shovel;Cost coins=0;Cost runes=0;Used=1",
                  "Scene=" + scene + ";Cost coins=0;Cost runes=0;Used=1",
                  "Village ID=6;Closed Village=0;Cost coins=0;Cost runes=0;Used=1",
              }));
    // Only the currency changes, so the same 7 moves from the rune column to the coin column.
    mTool.meCurrency = kCurrencyCoins;
    EXPECT_EQ(buy(kVRNEventToolBoughtGold, kSceneTypeVillage)[0],
              "Tool Name=tool_shovel;Cost coins=7;Cost runes=0;Used=1");
}

TEST_F(FuseboxxHelperToolTest, AFinishedOrEndlessVillageIsReportedClosed) {
    // Village 6 with the cells its loader needs; the rest 0.
    std::string row = "6,1,village_atlas,-,Village_9.xml,4,-1,-1";
    // The text above fills cells 0 to 7 and the loop adds 8 to 38, which makes 39. Cell 35 is a
    // single cell with semicolons inside, and cell 36 is -1.
    for (int cell = 8; cell < 39; ++cell) row += cell == 36 ? ",-1" : cell == 35 ? ",46;2;0" : ",0";
    DataFile file("Config/village.csv", "header\n" + row + "\n", CellRule::kCollapseRuns);
    Config::GetInstance()->LoadVillageDefinitions(file);
    VillageDefinition* village = Config::GetInstance()->GetVillageDefinition(6);
    ASSERT_NE(village, nullptr);
    // State 2 counts as open, 3 and 4 as closed. The state is changed on the loaded definition
    // between purchases, so the helper must read it anew at each one.
    for (const auto& [state, closed] : std::vector<std::pair<int, bool>>{{2, false}, {3, true}, {4, true}}) {
        village->SetVillageState(state);
        const std::vector<std::string> lines = buy(kVRNEventToolBought, kSceneTypeVillage);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], std::string("Village ID=6;Closed Village=") + (closed ? "1" : "0") +
                                ";Cost coins=0;Cost runes=0;Used=1")
            << "state " << state;
    }
}

TEST_F(FuseboxxHelperToolTest, ABoardWithoutAVillageReportsVillageZero) {
    // The profile still has village 6 as current, yet the board reports 0, so the id depends on
    // the running scene as well as on the profile. The price is charged as in the village.
    const std::vector<std::string> lines = buy(kVRNEventToolBoughtGold, kSceneTypeFieldBoard);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Village ID=0;Closed Village=0;Cost coins=0;Cost runes=7;Used=1");
}

// ---- friends' refreshes ---------------------------------------------------------------------------

TEST_F(FuseboxxHelperTest, ARefreshWithAFalseFlagOrNoFriendsRegistersNoCustomEvent) {
    for (VRNEventType type : {kVRNEventFriendsListRefreshed, kVRNEventLeaderboardsRefreshed}) {
        sendEvent(new VRNEvent("r", type, new VRNEventData<bool>(false)));
        // Has no payload at all, so the handler has to cope with null data. The send after it
        // carries true, but this test sets up no friends to report.
        sendEvent(new VRNEvent("r", type));
        sendEvent(new VRNEvent("r", type, new VRNEventData<bool>(true)));
    }
    EXPECT_TRUE(mpSdk->GetCustomEvents().empty());
}

// ---- remote configuration ---------------------------------------------------------------------------

TEST_F(FuseboxxHelperTest, AConfigurationReceivedWhileASceneRunsIsAppliedByTheNextScene) {
    Config* config = Config::Create();
    // Read from the loaded configuration instead of written as a number, so the check holds
    // whatever the default is.
    const float loaded = config->GetUniqueToolGiftWeight();
    mpSdk->SetConfigValue("var_data-gift_weight", "0.75");
    // Receiving the values only marks them as new. They reach Config when the next scene is
    // created, which also clears the mark, so a running scene never sees a value change under it.
    mpSdk->GameConfigurationReceived();
    EXPECT_EQ(config->GetUniqueToolGiftWeight(), loaded) << "the running scene keeps the loaded values";
    EXPECT_TRUE(Fuseboxx::GetInstance()->HasReceivedNewConfig());
    engine::RefPtr<TestScene> next(TestScene::create(kSceneTypeKingdom));
    EXPECT_FLOAT_EQ(config->GetUniqueToolGiftWeight(), 0.75f);
    EXPECT_FALSE(Fuseboxx::GetInstance()->HasReceivedNewConfig());
}

}  // namespace

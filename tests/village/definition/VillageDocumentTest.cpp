// The village definition's document: the members and their order, a late-game village written and
// read back, and the order in which loading replays actions before it applies what was saved.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "board/GameRuleset.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/SeaData.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "tests/village/VillageTestSupport.h"
#include "village/definition/ActionData.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/trade/TradePort.h"

namespace {

using villagetest::BusLog;

// Each test works on village 3 with a real Config, Profile and save store. Boot renews Config and
// Profile but leaves the store alone, so a test can write in one run and read in the next. The
// definition comes from the Config of that run, which is why tests call Coast() again after a Boot
// instead of keeping the old pointer.
class VillageDocumentTest : public ::testing::Test {
protected:
    // The save flag goes up before the first use of the store, and the store is emptied so that no
    // document of an earlier test can be loaded. The three managers are made here and not in Boot,
    // so they outlast it; a test that needs unclaimed challenges has to recreate the
    // ChallengeManager itself.
    VillageDocumentTest() {
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Create();
        AchievementManager::Create();
        ChallengeManager::Create();
        Boot();
    }
    // Tears down in the opposite direction: profile and config first, then the managers that were
    // there before them. The store is emptied while the save flag is still up, as in the
    // constructor.
    ~VillageDocumentTest() override {
        ActionConductor::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        ChallengeManager::Cleanup();
        AchievementManager::Cleanup();
        VRNEventManager::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Loading::sbSaveInitialized = false;
    }
    /// Static data and a profile as a fresh run has them.
    void Boot() {
        // Both cleanups also run on the very first call, when the fixture has created neither
        // object, so Boot can be called any number of times. The profile is created after the
        // configs are loaded.
        Profile::Cleanup();
        Config::Cleanup();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        Profile::Create();
        // Village id to state. Village 3 starts in state 1, the same state Play gives the
        // definition; tests about states replace or clear this entry first.
        Profile::GetInstance()->Villages = {{1, 2}, {2, 2}, {3, 1}};
    }
    VillageDefinition* Coast() const { return mpConfig->GetVillageDefinition(3); }
    static std::string Name() { return VillageDefinition::GetDocumentName(3); }
    static std::string Stored() {
        // The text can come back with its closing zero counted in. One is dropped so that the
        // result equals a plain string with the same text; the check for empty comes first because
        // back() on an empty string is undefined.
        std::string text = CloudSaveManager::GetInstance()->readSave(Name());
        if (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
    static void Store(const std::string& body) {
        // The caller passes just the members, as JSON text. Whatever the body does not name is
        // absent from the document, which lets a test see what Load does without it.
        const std::string text = "{\"VillageDefinition\": {" + body + "}}";
        CloudSaveManager::GetInstance()->writeSave(Name(), text.c_str(), -1, false);
    }
    static std::vector<std::string> Keys(const rapidjson::Value& object) {
        std::vector<std::string> keys;
        // RapidJSON iterates members in the order they stand in the text, so comparing this list
        // checks the order as well as the names. A member written twice would show up twice.
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) keys.emplace_back(it->name.GetString());
        return keys;
    }
    /// A village far into the game.
    void Play(VillageDefinition* v) {
        v->PrepareResourceMap();
        // A different quantity for each id, so that a mix-up between two resources shows: id 1
        // gets 7, id 5 gets 35, id 12 gets 84.
        for (int id = 1; id <= 12; ++id) v->SetResourceQuantity(id, id * 7, false, false);
        // Collectible 3 is set before 1 on purpose of the order check: the document must list 1
        // first, so its order does not follow the order of these calls.
        v->SetCollectibleQuantity(3, 4);
        v->SetCollectibleQuantity(1, 9);
        v->SetBuildingQuantity(4, 2);
        v->SetBuildingQuantity(130, 1);
        // The mark set on the next line is read back later, and that needs an unlocked entity. An
        // ASSERT inside a helper leaves only Play, not the test, so a failure here also makes
        // later expectations fail because the rest of the village stays unset.
        ASSERT_TRUE(v->IsEntityUnlocked(4));
        mpConfig->GetEntityDefinition(4)->mbNew = true;
        v->mbVillageRenamed = true;
        v->mbIAPBought = true;
        v->miFarmVisits = 5;
        v->miMineVisits = 2;
        v->miSeaVisits = 7;
        v->GetGameRuleset()->mpSeaData->SetupActiveShip(2);
        // Entity 4 stands in the history twice, so the list has to keep duplicates and build
        // order. Sorting it or turning it into a set would break the comparison after reading
        // back.
        v->mvBuildingsHistory = {169, 4, 4, 130};
        v->mvActivePuzzles = {1, 3};
        // The two drops differ in every field. The first carries an origin and a set flag, neither
        // of which survives the document; the second has a negative coordinate and an additional
        // parameter other than -1.
        v->AddBonusDropData(new BonusDropData(kBonusDropTypeCoins, 50, engine::Vec2(120.5f, 64.f), "o", -1, true));
        v->AddBonusDropData(new BonusDropData(kBonusDropTypeResource, 3, engine::Vec2(-8.f, 10.25f), "", 5, false));
        v->mvQueuedBonusDrops.push_back({mpConfig->GetEntityDefinition(130), 30.f, 40.5f, true});
        v->mvUsedEndlessPresetIDs = {4};
        v->mbFirstTimeEndless = false;
        v->miRolledToolsBoosterID = 76;
        v->meVillageState = 1;
        ResourceDefinition* five = mpConfig->GetResourceDefinition(5);
        // The sell values live on the ResourceDefinition in Config, not on the village. A Boot
        // therefore loses them, and 1.5 can be there afterwards only if Load put it back. The
        // whole and the real value differ, so neither can stand in for the other.
        five->miCurrentSellValue = 1;
        five->mfRealCurrentSellValue = 1.5f;
    }

    testsupport::EngineHarness harness;
    Config* mpConfig = nullptr;
};

TEST_F(VillageDocumentTest, MembersInOrderWithTheirTypes) {
    VillageDefinition* v = Coast();
    Play(v);
    EXPECT_EQ(v->Save(), 0);
    // No Load has run in this test, yet the village counts as loaded once it has been saved.
    EXPECT_TRUE(v->IsLoaded());
    rapidjson::Document document;
    document.Parse(Stored().c_str());
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(Keys(document), std::vector<std::string>({"VillageDefinition"}));
    const rapidjson::Value& o = document["VillageDefinition"];
    // An exact comparison: a missing, extra or moved member fails it. Whoever adds a member to the
    // document has to add it here at the place where it is written.
    EXPECT_EQ(Keys(o), (std::vector<std::string>{"ID",
                                                 "ActivePuzzles",
                                                 "Resources",
                                                 "VillageRenamed",
                                                 "MineVisits",
                                                 "FarmVisits",
                                                 "SeaVisits",
                                                 "IAPBought",
                                                 "ShipLevel",
                                                 "Collectibles",
                                                 "Entities",
                                                 "EntitiesMarkedAsNew",
                                                 "meVillageState",
                                                 "BonusDrops",
                                                 "QueuedBonusDrops",
                                                 "BuildingsHistory",
                                                 "StoryChallenges",
                                                 "GenericChallenges",
                                                 "EnabledGenericChallenges",
                                                 "CompletedChallenges",
                                                 "CurrentEndlessPresetID",
                                                 "UsedEndlessPresetIDs",
                                                 "FirstTimeEndless",
                                                 "RolledToolsBoosterID"}));
    EXPECT_EQ(o["ID"].GetInt(), 3);
    EXPECT_EQ(o["ShipLevel"].GetInt(), 2);
    // Play chooses no endless preset, and the member is still written, with -1 for none.
    EXPECT_EQ(o["CurrentEndlessPresetID"].GetInt(), -1);
    EXPECT_TRUE(o["VillageRenamed"].IsBool());
    const rapidjson::Value& resource = o["Resources"][0];
    EXPECT_EQ(Keys(resource),
              (std::vector<std::string>{"ResID", "Quantity", "miCurrentSellValue", "mfRealCurrentSellValue"}));
    // RapidJSON reports a double only when the number was written with a fraction or exponent. A
    // whole value must therefore be stored as 1.0 and not as 1, or it would come back as an
    // integer.
    EXPECT_TRUE(resource["mfRealCurrentSellValue"].IsDouble());
    // Free workers and influence are listed (ascending ids) but no resource Config lacks a sell value.
    const rapidjson::Value& last = o["Resources"][o["Resources"].Size() - 1];
    EXPECT_EQ(last["ResID"].GetInt(), 32);
    EXPECT_EQ(Keys(last), (std::vector<std::string>{"ResID", "Quantity"}));
    EXPECT_EQ(Keys(o["Collectibles"][0]), (std::vector<std::string>{"ColID", "Quantity"}));
    EXPECT_EQ(o["Collectibles"][0]["ColID"].GetInt(), 1);
    EXPECT_EQ(Keys(o["Entities"][0]), (std::vector<std::string>{"EntID", "Quantity"}));
    EXPECT_EQ(Keys(o["BonusDrops"][0]),
              (std::vector<std::string>{"DropType", "Count", "PosX", "PosY", "AdditionalParameter"}));
    // The first drop lies at y = 64, a whole number, so this fails if positions are written
    // without their fraction part.
    EXPECT_TRUE(o["BonusDrops"][0]["PosY"].IsDouble());
    EXPECT_EQ(Keys(o["QueuedBonusDrops"][0]),
              (std::vector<std::string>{"Entity", "PositionX", "PositionY", "FromTimeManager"}));
    // ID sits two levels deep, inside the root and the definition object, hence eight spaces after
    // the line break.
    EXPECT_NE(Stored().find("\n        \"ID\": 3"), std::string::npos);  // four spaces a level
}

TEST_F(VillageDocumentTest, ALateGameVillageReadsBackAsItWasWritten) {
    Play(Coast());
    Coast()->Save();
    // A copy outside the store, because the Save at the end of the test replaces the document it
    // is compared with.
    const std::string written = Stored();
    Boot();  // a new run
    VillageDefinition* v = Coast();
    // The resource map is made before Load, so the saved quantities land in a map that already
    // lists the village's resources.
    v->PrepareResourceMap();
    EXPECT_EQ(v->Load(), 0);
    EXPECT_TRUE(v->IsLoaded());
    EXPECT_EQ(v->GetResourceQuantity(12), 84);
    EXPECT_EQ(v->GetCollectibleQuantity(3), 4);
    EXPECT_EQ(v->GetEntityQuantity(4), 2);
    EXPECT_EQ(v->GetEntityQuantity(130), 1);
    EXPECT_TRUE(mpConfig->GetEntityDefinition(4)->mbNew);
    EXPECT_TRUE(v->mbVillageRenamed);
    EXPECT_TRUE(v->mbIAPBought);
    EXPECT_EQ(v->miSeaVisits, 7);
    // The document's ShipLevel ends up in the ruleset's sea data, not in a field of the
    // definition, so Load has to reach the ruleset as well.
    EXPECT_EQ(v->GetGameRuleset()->mpSeaData->miActiveShip, 2);
    EXPECT_EQ(v->mvBuildingsHistory, std::vector<int>({169, 4, 4, 130}));
    ASSERT_EQ(v->GetSavedBonusDropsData().size(), 2u);
    const BonusDropData* coins = v->GetSavedBonusDropsData()[0];
    EXPECT_EQ(coins->meType, kBonusDropTypeCoins);
    EXPECT_EQ(coins->mMapPosition, engine::Vec2(120.5f, 64.f));
    EXPECT_TRUE(coins->msOrigin.empty());  // neither origin nor flag is kept
    EXPECT_FALSE(coins->mbFlag);
    ASSERT_EQ(v->mvQueuedBonusDrops.size(), 1u);
    EXPECT_EQ(v->mvQueuedBonusDrops[0].mpEntity->miID, 130);
    EXPECT_EQ(v->mvUsedEndlessPresetIDs, std::vector<int>({4}));
    EXPECT_FALSE(v->mbFirstTimeEndless);
    EXPECT_EQ(v->miRolledToolsBoosterID, 76);
    EXPECT_EQ(v->meVillageState, 1);
    EXPECT_EQ(Profile::GetInstance()->GetVillageState(3), 1);
    EXPECT_FLOAT_EQ(mpConfig->GetResourceDefinition(5)->mfRealCurrentSellValue, 1.5f);
    // Saving what was loaded must give the same text character for character. This covers members
    // that have no check of their own above, such as the second bonus drop and the order inside
    // the arrays.
    v->Save();
    EXPECT_EQ(Stored(), written);
}

// Every village state comes back from the document, reaches the profile and picks the ruleset:
// the village's own up to 2, the endless one from 3.
TEST_F(VillageDocumentTest, EveryVillageStateReadsBackWithItsRuleset) {
    for (int state : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(state);
        // Each state starts from an empty store and a new Config, so nothing the previous state
        // wrote or changed can make this one pass.
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Boot();
        Play(Coast());
        // Set after Play, because Play itself puts the village in state 1.
        Coast()->meVillageState = state;
        ASSERT_EQ(Coast()->Save(), 0);
        const std::string written = Stored();
        Boot();
        // Boot gives village 3 state 1. With 0 in its place, a state above 0 in the profile after
        // Load can have come only from the document.
        Profile::GetInstance()->Villages[3] = 0;  // the profile learns it from the document
        VillageDefinition* v = Coast();
        v->PrepareResourceMap();
        ASSERT_EQ(v->Load(), 0);
        EXPECT_EQ(v->GetVillageState(), state);
        EXPECT_EQ(Profile::GetInstance()->GetVillageState(3), state);
        EXPECT_EQ(v->GetGameRuleset()->GetRulesetType(), state <= 2 ? kRulesetVillage : kRulesetEndless);
        EXPECT_EQ(v->GetResourceQuantity(12), 84) << "the rest reads back too";
        v->Save();
        EXPECT_EQ(Stored(), written);
    }
}

TEST_F(VillageDocumentTest, NoDocumentRunsTheStartActionsOnceAndStaysUnloaded) {
    // The log has to listen before the first Load, or the events of the start actions would be
    // missed.
    BusLog bus({kVRNEventActivateGivenChallengeManager});
    VillageDefinition* v = Coast();
    // Load's result tells the cases apart in these tests: 0 for a document that was read, 1 for
    // none, 3 for one that cannot be parsed. Only the first leaves the village loaded here.
    EXPECT_EQ(v->Load(), 1);
    EXPECT_FALSE(v->IsLoaded());
    EXPECT_EQ(v->GetTradePort()->miMaxOffers, 3);
    EXPECT_EQ(v->GetTradePort()->mvTiers, std::vector<int>({1, 2}));
    EXPECT_NE(v->miRolledToolsBoosterID, -1);
    // The start actions add to the port's offers, so running them on both loads would give 3 + 3 =
    // 6. The village is still unloaded at this point, so something other than IsLoaded must
    // remember that they ran.
    EXPECT_EQ(v->Load(), 1);
    EXPECT_EQ(v->GetTradePort()->miMaxOffers, 3);  // not 6
    // The log is not cleared between the two loads, so 2 is the total over both.
    EXPECT_EQ(bus.count(kVRNEventActivateGivenChallengeManager), 2u);
    // A document found later does not run them again either.
    Store("\"meVillageState\": 1");
    EXPECT_EQ(v->Load(), 0);
    EXPECT_EQ(v->GetTradePort()->miMaxOffers, 3);
}

TEST_F(VillageDocumentTest, AnUnreadableDocumentIsSetAsideBeforeAnythingWritesOverIt) {
    // The text stops after a comma with both objects still open, so parsing fails even though the
    // state could be picked out of it.
    const std::string broken = "{\"VillageDefinition\": {\"meVillageState\": 3,";
    CloudSaveManager::GetInstance()->writeSave(Name(), broken.c_str(), -1, false);
    // A village the profile has not started: nothing to rebuild the document from.
    Profile::GetInstance()->Villages.erase(3);
    // Created before Load so that it catches the lines Load writes.
    testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
    VillageDefinition* v = Coast();
    // State 3 from the broken text must not be used: the village stays unloaded and in state 0.
    EXPECT_EQ(v->Load(), 3);
    EXPECT_FALSE(v->IsLoaded());
    EXPECT_EQ(v->meVillageState, 0);
    // The entry itself is emptied, so a later Save under this name cannot destroy the one copy of
    // the player's text.
    EXPECT_TRUE(Stored().empty());
    // The parse error names the entry; the set-aside copy keeps the text.
    std::string aside;
    bool named = false;
    for (const std::string& line : log.lines()) {
        named = named || line.find(Name() + " line") != std::string::npos;
        const size_t at = line.find("set aside as ");
        // "set aside as " is 13 characters long, so the rest of the line is taken as the copy's
        // name. This holds only while the message ends with that name.
        if (at != std::string::npos) aside = line.substr(at + 13);
    }
    EXPECT_TRUE(named);
    ASSERT_FALSE(aside.empty());
    std::string kept = CloudSaveManager::GetInstance()->readSave(aside);
    if (!kept.empty() && kept.back() == '\0') kept.pop_back();
    EXPECT_EQ(kept, broken);
}

TEST_F(VillageDocumentTest, LoadAppliesSavedQuantitiesAfterTheRulesTheActionsSet) {
    // Each entity entry is a different case. Entity 4 asks for 9 where 2 are available, 66 is not
    // offered by this village, 96 is a worker, and the last has its id as a string. If that last
    // one were accepted, entity 4 would end at 1 instead of 2.
    Store(
        "\"Entities\": [{\"EntID\": 4, \"Quantity\": 9}, {\"EntID\": 66, \"Quantity\": 1},"
        " {\"EntID\": 96, \"Quantity\": 2}, {\"EntID\": \"4\", \"Quantity\": 1}],"
        "\"RolledToolsBoosterID\": 999,"
        "\"BonusDrops\": [{\"DropType\": 2, \"Count\": \"5\", \"PosX\": 1, \"PosY\": 2, \"AdditionalParameter\": -1},"
        " {\"DropType\": 3, \"Count\": 5, \"PosX\": 7, \"PosY\": 2.5, \"AdditionalParameter\": -1}],"
        "\"QueuedBonusDrops\": [{\"Entity\": 9999, \"PositionX\": 1, \"PositionY\": 1, \"FromTimeManager\": true}],"
        "\"BuildingsHistory\": [130, 9999]");
    // The actions are attached to entity 130 before Load, because Load replays the actions of the
    // entities in BuildingsHistory and 130 stands in that list.
    mpConfig->GetEntityDefinition(130)->AddAction({76, 2, 1});
    mpConfig->GetEntityDefinition(130)->AddAction({66, 1, 0});
    BusLog bus({kVRNEventSwitchVillagePath});
    VillageDefinition* v = Coast();
    v->PrepareResourceMap();
    ASSERT_EQ(v->Load(), 0);
    // The saved 9 is cut to the 2 the village makes available, which works only if the quantities
    // are applied once the rules are known.
    EXPECT_EQ(v->GetEntityQuantity(4), 2);                // the availability
    EXPECT_EQ(v->GetEntityQuantity(66), 0);               // not in this village
    EXPECT_EQ(v->GetEntitiesQuantities().count(96), 0u);  // a worker
    // A booster that no longer exists: a new roll.
    EXPECT_NE(v->miRolledToolsBoosterID, 999);
    EXPECT_NE(v->GetRolledToolsBooster(), nullptr);
    // A drop with a string count is skipped; an integer position is a number here.
    ASSERT_EQ(v->GetSavedBonusDropsData().size(), 1u);
    EXPECT_EQ(v->GetSavedBonusDropsData()[0]->mMapPosition, engine::Vec2(7.f, 2.5f));
    // The queue's one entry names entity 9999 and is left out, while the same id stays in the
    // building history checked below.
    EXPECT_TRUE(v->mvQueuedBonusDrops.empty());
    // The history's actions ran; the map switches are kept for the scene.
    EXPECT_TRUE(v->mbPortalIconHidden);
    EXPECT_EQ(bus.count(kVRNEventSwitchVillagePath), 1u);
    // Of the two actions given to entity 130, only the one of type 76 is kept in this list; the
    // one of type 66 is not.
    ASSERT_EQ(v->mvBuiltEntityActions.size(), 1u);
    EXPECT_EQ(v->mvBuiltEntityActions[0]->miType, 76);
    EXPECT_EQ(v->mvBuildingsHistory, std::vector<int>({130, 9999}));
    // Without "Resources" the map PrepareResourceMap made stays.
    EXPECT_EQ(v->GetResourcesQuantities().count(31), 1u);
}

TEST_F(VillageDocumentTest, OnlyAPresetOfATierIsRestoredAndUsedPresetsAddUp) {
    // The id is kept as text because it is pasted straight into the JSON below.
    struct Case {
        const char* id;
        bool chosen;
    };
    // Sample presets: 1 is village 1's first-time preset of tier 0, 4 is village 3's of tier 2.
    for (const Case& c : {Case{"0", false}, Case{"-1", false}, Case{"1", false}, Case{"4", true}}) {
        // A new Config for each case, so the list of used presets starts empty and no preset is
        // left from the case before.
        Boot();
        Store(std::string("\"CurrentEndlessPresetID\": ") + c.id + ", \"UsedEndlessPresetIDs\": [4, 2.5, 5]");
        VillageDefinition* v = Coast();
        ASSERT_EQ(v->Load(), 0);
        EXPECT_EQ(v->mpEndlessPreset != nullptr, c.chosen) << c.id;
        if (c.chosen) {
            // The same pointer, not equal contents: the ruleset plays with the preset's own farm
            // data.
            EXPECT_EQ(v->GetGameRuleset()->mpFarmData, v->mpEndlessPreset->mpFarmData);
            EXPECT_TRUE(v->GetGameRuleset()->mbAllToolsOffered);
        }
        // 2.5 is not an integer and is skipped, which leaves 4 and 5. The list is read even when
        // the current preset is refused.
        EXPECT_EQ(v->mvUsedEndlessPresetIDs, std::vector<int>({4, 5})) << c.id;
        // Puts the village back to unloaded so that the document is read again. Load appends to
        // the used presets without clearing them, so a second pass turns 4, 5 into 4, 5, 4, 5.
        v->mbLoaded = false;
        v->Load();
        EXPECT_EQ(v->mvUsedEndlessPresetIDs, std::vector<int>({4, 5, 4, 5})) << c.id;
    }
}

}  // namespace

namespace {
/// The four challenge arrays of a stored village document, compact, in their order.
std::string ChallengeListsOf(int villageId) {
    std::string text = CloudSaveManager::GetInstance()->readSave(VillageDefinition::GetDocumentName(villageId));
    if (!text.empty() && text.back() == '\0') text.pop_back();
    rapidjson::Document document;
    document.Parse(text.c_str());
    // IsObject is asked before HasMember, because RapidJSON allows HasMember on objects only.
    // Problems come back as text and not as an assertion, so they show in the failing comparison.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("VillageDefinition"))
        return "<no document>";
    std::string out;
    for (const char* name :
         {"StoryChallenges", "GenericChallenges", "EnabledGenericChallenges", "CompletedChallenges"}) {
        const auto& o = document["VillageDefinition"];
        out += std::string(name) + ":";
        if (!o.HasMember(name) || !o[name].IsArray()) {
            out += "<none> ";
            continue;
        }
        for (const auto& entry : o[name].GetArray())
            out += std::to_string(entry.IsObject() && entry.HasMember("ID") ? entry["ID"].GetInt() : -1) + ",";
        out += " ";
    }
    return out;
}
}  // namespace

// The village challenge manager holds one village's lists at a time. A village it has left writes
// back the lists it had when the manager left it, never the other village's, and a restart into
// it finds its claimed challenges claimed (nothing to pay again).
TEST_F(VillageDocumentTest, EachVillageDocumentKeepsItsOwnChallengeLists) {
    Profile::GetInstance()->Villages = {{1, 1}, {3, 1}};
    Store("\"meVillageState\": 1, \"CompletedChallenges\": [{\"ID\": 1}, {\"ID\": 3}]");
    ChallengeManager* hub = ChallengeManager::GetInstance();
    VillageDefinition* coast = Coast();
    coast->PrepareResourceMap();
    ASSERT_EQ(coast->Load(), 0);
    // The lists belong to whichever village the manager is bound to, so the steps below mean
    // something only if Load has bound it to the coast.
    ASSERT_TRUE(hub->AreVillageChallengesBoundTo(coast));
    ASSERT_EQ(coast->Save(), 0);
    const std::string coastLists = ChallengeListsOf(3);
    EXPECT_NE(coastLists.find("CompletedChallenges:1,3,"), std::string::npos) << coastLists;

    // The manager goes to the first village (no document yet: its start actions bind it).
    VillageDefinition* first = mpConfig->GetVillageDefinition(1);
    first->PrepareResourceMap();
    EXPECT_EQ(first->Load(), 1);
    ASSERT_TRUE(hub->AreVillageChallengesBoundTo(first));
    ASSERT_EQ(first->Save(), 0);
    const std::string firstLists = ChallengeListsOf(1);
    // Challenges 1 and 3 were claimed on the coast. Finding them here would mean the manager
    // carried them over when it changed villages.
    EXPECT_EQ(firstLists.find("CompletedChallenges:1,3,"), std::string::npos) << firstLists;

    // Saved again while the manager is elsewhere, the coast keeps its own lists.
    ASSERT_EQ(coast->Save(), 0);
    EXPECT_EQ(ChallengeListsOf(3), coastLists);
    ASSERT_EQ(first->Save(), 0);
    EXPECT_EQ(ChallengeListsOf(1), firstLists);

    // A restart into the coast: its claimed challenges come back claimed.
    ChallengeManager::Cleanup();
    ChallengeManager::Create();
    Boot();
    // Boot has put its own village map back, so the one for this test is set again.
    Profile::GetInstance()->Villages = {{1, 1}, {3, 1}};
    coast = Coast();
    coast->PrepareResourceMap();
    ASSERT_EQ(coast->Load(), 0);
    for (int id : {1, 3}) {
        const ChallengeDefinition* challenge = ChallengeManager::GetInstance()->GetChallenge(id);
        ASSERT_NE(challenge, nullptr);
        EXPECT_EQ(challenge->miState, 4) << "challenge " << id << " is claimed";
    }
    ASSERT_EQ(coast->Save(), 0);
    EXPECT_EQ(ChallengeListsOf(3), coastLists);
}

// A village the profile holds as finished or further is never taken back by its document: a stale,
// damaged, empty or missing one, or a state out of range, leaves the profile's state, with one line
// naming the document where something was wrong.
TEST_F(VillageDocumentTest, ADocumentNeverLowersTheProfilesVillageState) {
    // Each case is a text the village 3 document might hold while the profile has that village in
    // state 4. A valid state that is merely lower, or a root without a definition, is overruled
    // silently; the cases marked as logged must give exactly one line, including the one where no
    // document exists.
    const struct Case {
        const char* what;
        std::string text;  // "" for no document
        bool logged;
    } cases[] = {
        {"a stale state", "{\"VillageDefinition\": {\"meVillageState\": 1}}", false},
        {"state 0", "{\"VillageDefinition\": {\"meVillageState\": 0}}", false},
        {"cut in half", "{\"VillageDefinition\": {\"meVillageState\": 4, \"Res", true},
        {"flipped", "}}4 :\"etatSegalliVem\" {:\"noitinifeDegalliV\"{", true},
        {"an array", "[{\"VillageDefinition\": {\"meVillageState\": 4}}]", true},
        {"a string state", "{\"VillageDefinition\": {\"meVillageState\": \"4\"}}", true},
        {"1e300", "{\"VillageDefinition\": {\"meVillageState\": 1e300}}", true},
        {"2^31-1", "{\"VillageDefinition\": {\"meVillageState\": 2147483647}}", true},
        {"-2^31", "{\"VillageDefinition\": {\"meVillageState\": -2147483648}}", true},
        {"no definition object", "{}", false},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChallengeManager::Cleanup();
        ChallengeManager::Create();
        Boot();
        // Boot does not touch the store, so the document of the case before has to be removed
        // here.
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Profile* profile = Profile::GetInstance();
        profile->Villages = {{1, 4}, {3, 4}};
        // Level and gold are noted before Load and compared after it, so that restoring the
        // village from the profile cannot pay out anything a second time.
        profile->Level = 3;
        const int gold = profile->Gold;
        if (!c.text.empty()) CloudSaveManager::GetInstance()->writeSave(Name(), c.text.c_str(), -1, false);
        // Opened after the document is written, so only lines from Load onwards are counted.
        testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
        VillageDefinition* v = Coast();
        v->PrepareResourceMap();
        v->Load();
        EXPECT_EQ(v->GetVillageState(), 4);
        EXPECT_EQ(profile->GetVillageState(3), 4);
        EXPECT_EQ(v->GetGameRuleset()->GetRulesetType(), kRulesetEndless);
        EXPECT_EQ(profile->Level, 3);
        EXPECT_EQ(profile->Gold, gold);
        // Counts only lines that name the document and also carry one of the two messages. A parse
        // error logged for the same document is not counted, so it does not upset the expected
        // one.
        size_t naming = 0;
        for (const std::string& line : log.lines())
            if (line.find("villageDefSave3.vrn") != std::string::npos &&
                (line.find("rebuilt from the profile's record") != std::string::npos ||
                 line.find("is no state") != std::string::npos))
                ++naming;
        EXPECT_EQ(naming, c.logged ? 1u : 0u) << log.all();
        // What is stored now loads as state 4 again.
        ASSERT_EQ(v->Save(), 0);
        EXPECT_NE(Stored().find("\"meVillageState\": 4"), std::string::npos);
    }
}

// Counts and quantities read back are never negative: each member out of range is held at 0, with
// one line for the member however many entries it has.
TEST_F(VillageDocumentTest, NegativeCountsAndQuantitiesAreHeldAtZeroWithOneLineEach) {
    // -2147483648 is the lowest 32-bit integer, so it is still a valid int and must be caught by
    // its sign. FarmVisits and resource 3 are positive and must pass through unchanged.
    Store(
        "\"meVillageState\": 1, \"MineVisits\": -5, \"SeaVisits\": -2147483648, \"FarmVisits\": 3,"
        " \"Resources\": [{\"ResID\": 1, \"Quantity\": -2147483648}, {\"ResID\": 2, \"Quantity\": -1},"
        " {\"ResID\": 3, \"Quantity\": 4}]");
    testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
    VillageDefinition* v = Coast();
    v->PrepareResourceMap();
    ASSERT_EQ(v->Load(), 0);
    EXPECT_EQ(v->miMineVisits, 0);
    EXPECT_EQ(v->miSeaVisits, 0);
    EXPECT_EQ(v->miFarmVisits, 3);
    EXPECT_EQ(v->GetResourceQuantity(1), 0);
    EXPECT_EQ(v->GetResourceQuantity(2), 0);
    EXPECT_EQ(v->GetResourceQuantity(3), 4);
    // One line each for MineVisits and SeaVisits and a single one for Resources, although two of
    // its entries are negative: 1 + 1 + 1 = 3.
    EXPECT_EQ(log.lines().size(), 3u) << log.all();
    EXPECT_TRUE(log.contains("villageDefSave3.vrn: 2 entries of \"Resources\" with a negative \"Quantity\"; 0 taken"))
        << log.all();
    EXPECT_TRUE(log.contains("villageDefSave3.vrn: \"MineVisits\" -5 is negative; 0 taken")) << log.all();
}

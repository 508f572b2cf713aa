/*
 * Feeds action numbers into a GameRuleset and checks their effect on its board presets and on the
 * farm, mine and sea data. The fixture puts one entry into each of those three modes' presets and
 * hooks in data objects of its own, so an effect can be read straight from them. Prices and spawn
 * rules are asked of rulesets with and without data or a village. The puzzle and treasure
 * definitions live in the shared Config, and a preset has to be prepared before its values show up
 * there. The last test loads a preset from CSV text to check that rulesets hold copies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "data/TreasureDefinition.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "village/definition/VillageDefinition.h"

namespace {

using boardtest::Entry;
using boardtest::SampleWorld;

// Members are built in the order they are declared, so mWorld exists before the ruleset is made
// and outlives it. The ruleset gets plain pointers to mFarm, mMine and mSea; a test changes those
// objects directly and the ruleset sees the change.
class Ruleset : public ::testing::Test {
protected:
    void SetUp() override {
        mRuleset.mpFarmData = &mFarm;
        mRuleset.mpMineData = &mMine;
        mRuleset.mpSeaData = &mSea;
        // Entry takes a kind, a starting probability and a minimum group. The checks below count
        // on these numbers: 0.2 plus an action's 0.5 gives 0.7, and a minimum of 3 plus 2 gives 5.
        mRuleset.GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(1, 0.2f, 3));
        mRuleset.GetBoardPresetForBoardMode(kBoardModeMine)->insert(Entry(6, 0.2f, 3));
        mRuleset.GetBoardPresetForBoardMode(kBoardModeSea)->insert(Entry(23, 0.2f, 3));
        mFarm.miSeasonLength[0] = mFarm.miSeasonLength[1] = mFarm.miSeasonLength[2] = mFarm.miSeasonLength[3] = 5;
        mFarm.miEnterPrice = 3;
        mMine.miTierLength[1] = 4;
    }
    // Dereferences begin() without a check, so the mode's preset must hold an entry; with more
    // than one it would return whichever comes first.
    PuzzleInfo* Only(BoardMode mode) { return *mRuleset.GetBoardPresetForBoardMode(mode)->begin(); }
    SampleWorld mWorld;
    GameRuleset mRuleset{nullptr, kRulesetCaravan};
    FarmData mFarm;
    MineData mMine;
    SeaData mSea;
};

TEST_F(Ruleset, ActionsChangeEntriesAndDataWithTheirClamps) {
    PuzzleInfo* wheat = Only(kBoardModeField);
    PuzzleInfo* stone = Only(kBoardModeMine);
    PuzzleInfo* water = Only(kBoardModeSea);
    struct Case {
        int type;
        float value, amount;
        std::function<bool()> check;
    };
    // Rows share one state and run in order. In many rows value names the target, as a kind, a
    // group such as 100, or a season or tier counted from 1, and amount is added or stored. Clamps
    // show where a sum would go too low: 3 - 5 gives a minimum group of 1, 4 - 10 a tier length of
    // 0. Action 22 has to stand before 72, since 72 takes tier 2 down to the length at which a
    // tier stays locked.
    const Case cases[] = {
        {1, 6, 0.5f, [&] { return stone->mfProbability[0] == 0.7f; }},
        {2, 100, 0.1f, [&] { return wheat->mfProbability[0] == 0.3f; }},
        {4, 100, 0.3f, [&] { return wheat->mfProbability[2] == 0.5f; }},
        {6, 7, 0, [&] { return mMine.miMoves == 6; }},
        {7, 100, -5, [&] { return wheat->miMinGroup == 1; }},
        {7, 110, 2, [&] { return stone->miMinGroup == 5; }},
        {8, 2, 3, [&] { return mFarm.miSeasonLength[1] == 8; }},
        {10, 100, 120, [&] { return wheat->msGroupConnections.count(120) == 1; }},
        {11, 6, 0.25f, [&] { return stone->mfJumpProbability == 0.25f; }},
        {12, 23, -1, [&] { return water->miFreeCollections == -1; }},
        {22, 2, 1, [&] { return mMine.mbTierUnlocked[1] == 1; }},
        {22, 3, 1, [&] { return mMine.mbTierUnlocked[2] == 0; }},  // a tier of length 0 stays locked
        {25, 6, 0.1f, [&] { return std::fabs(stone->mfProbability[3] - 0.3f) < 1e-6f; }},
        {26, 1, 0, [&] { return mFarm.mbSpecialOption; }},
        {40, 23, 0.3f, [&] { return water->mfProbability[0] == 0.5f; }},
        {41, 2, 0, [&] { return mSea.miShipRange[0] == 1; }},
        {47, 1, 2, [&] { return wheat->msPuzzleConnections.count(2) == 1; }},
        {48, 140, 4, [&] { return water->miFreeCollections == 4; }},
        {49, 12, 0, [&] { return mSea.msShipImage == "sea_puzzle_ship_12"; }},
        {55, 20, 0, [&] { return mFarm.miSaveFieldsPrice == 20; }},
        {63, -10, 0, [&] { return mFarm.miEnterPrice == 1; }},
        {64, 1, 0, [&] { return mRuleset.mbActiveGasAllowed; }},
        {71, 1, -9, [&] { return wheat->miGold == 0; }},
        {72, 2, -10, [&] { return mMine.miTierLength[1] == 0; }},
        {80, 252, 0, [&] { return mRuleset.GetPirateSpawnPuzzleID() == 252; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(mRuleset.OnAction(c.type, c.value, c.amount));
        EXPECT_TRUE(c.check());
    }
    // The return value separates known action types from unknown ones; it does not say whether
    // anything changed, as the handled calls below show.
    for (int type : {13, 19, 99}) EXPECT_FALSE(mRuleset.OnAction(type, 1, 1)) << type;
    // Handled but changing nothing: modes 0 and 4 of action 9, a group without members.
    EXPECT_TRUE(mRuleset.OnAction(9, 0, 1));
    EXPECT_TRUE(mRuleset.OnAction(9, 4, 1));
    EXPECT_FALSE(mRuleset.IsNextSpawnUnlockedForMode(kBoardModeAny));
    EXPECT_TRUE(mRuleset.OnAction(7, 9999, 3));
    EXPECT_TRUE(mRuleset.OnAction(9, 2, 1));
    EXPECT_TRUE(mRuleset.IsNextSpawnUnlockedForMode(kBoardModeMine));
}

TEST_F(Ruleset, NextSpawnAndPirateSpawn) {
    EXPECT_FALSE(mRuleset.IsNextSpawnUnlockedForMode(kBoardModeMine));
    mRuleset.SetIsNextSpawnUnlockedAlways(true);
    EXPECT_TRUE(mRuleset.IsNextSpawnUnlockedForMode(kBoardModeMine));
    // Nothing has set a pirate spawn kind on this ruleset, unlike action 80 above, so the ID is
    // drawn. Fifty draws make a stray ID likely to show.
    GameRuleset fresh(nullptr, kRulesetVillage);
    for (int i = 0; i < 50; ++i) {
        PUZZLE_ID id = fresh.GetPirateSpawnPuzzleID();
        EXPECT_TRUE(id == 23 || id == 28) << id;
    }
    EXPECT_TRUE(fresh.GetActivePuzzleDefinitionsForMode(kBoardModeVillage).empty());
}

TEST_F(Ruleset, PricesWithoutDataAreZeroAndRemoteValuesAreCheckedBeforeUse) {
    GameRuleset bare(nullptr, kRulesetRoyalQuest);
    EXPECT_EQ(bare.GetChangeTierCost(), 0);
    EXPECT_EQ(bare.GetSaveSeaPrice(), 0);
    mFarm.miSaveFieldsPrice = 100;
    EXPECT_EQ(mRuleset.GetSavePuzzlesFromFarmPrice(), 100);  // no village: the static price
    // A remote text counts when the whole of it is a non-negative integer; otherwise the fallback
    // of 100 stands. So 0 is a real price, while 12x and 1e9 are refused outright and not read as
    // 12 or 1.
    const std::pair<const char*, int> remote[] = {{"150", 150}, {"", 100},    {"0", 0},    {"-20", 100},
                                                  {"abc", 100}, {"12x", 100}, {"1e9", 100}};
    for (auto [text, expected] : remote) EXPECT_EQ(GameRuleset::PriceFromRemote(text, 100), expected) << text;
}

TEST_F(Ruleset, AVillagesPricesTakeTheRemoteValueOfItsKeyWhenItIsAWholeNumber) {
    VillageDefinition* village = Config::GetInstance()->GetVillageDefinition(1);
    ASSERT_NE(village, nullptr);
    // The fixture's ruleset has no village and so no remote key; a second one is built with a
    // village and shares the fixture's data.
    GameRuleset ruleset(village, kRulesetVillage);
    ruleset.mpFarmData = &mFarm;
    ruleset.mpMineData = &mMine;
    mFarm.miSaveFieldsPrice = 100;
    mMine.miChangeTierPrice = 40;
    EXPECT_EQ(ruleset.GetSavePuzzlesFromFarmPrice(), 100) << "no analytics wrapper: the static price";

    auto* remote = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(remote);
    const std::string key = "village-" + village->GetIDString() + "-save_fields_price";
    const std::pair<const char*, int> cases[] = {{"150", 150}, {"", 100}, {"-20", 100}, {"abc", 100}};
    for (auto [value, expected] : cases) {
        remote->SetConfigValue(key, value);
        EXPECT_EQ(ruleset.GetSavePuzzlesFromFarmPrice(), expected) << "'" << value << "'";
    }
    // Asked before GetChangeTierCost, which looks up a key of its own and would then be the last
    // one requested.
    EXPECT_EQ(remote->GetRequestedKeys().back(), key);
    EXPECT_EQ(ruleset.GetChangeTierCost(), 40) << "a key without a value keeps the static price";
    Fuseboxx::Cleanup();
}

TEST_F(Ruleset, PreparingThePresetWritesItsEntriesIntoTheKinds) {
    PuzzleInfo* wheat = Only(kBoardModeField);
    wheat->mfProbability[1] = 0.6f;
    wheat->miMinGroup = 4;
    wheat->miGold = 7;
    wheat->msPuzzleConnections.insert(2);
    PuzzleDefinition* kind = Config::GetInstance()->GetGlobalPuzzleDefinition(1);
    // Connection 3 is put on the kind beforehand to show that preparing replaces the connections
    // with those of the entry: just 2 is left afterwards.
    kind->AddConnectionToPuzzle(3);
    kind->GetConnectionInfo()->AddTemporaryPuzzleConnection(263);
    mRuleset.PreparePuzzleDefinitionsForPreset();
    // Seasons are counted from 1 in the definition and from 0 in the entry, so index 1 is read
    // back as season 2.
    EXPECT_FLOAT_EQ(kind->GetSeasonProbability(2), 0.6f);
    EXPECT_EQ(kind->GetBaseMinGroup(), 4);
    EXPECT_EQ(kind->GetGold(), 7);
    EXPECT_EQ(kind->GetConnectionInfo()->GetPuzzleConnections(), (std::set<PUZZLE_ID>{2}));
    EXPECT_TRUE(kind->GetConnectionInfo()->IsPuzzleLegal(263));  // temporary entries stay
    // Kind 3 has no entry in the preset, and its probability is 0 after preparing.
    EXPECT_FLOAT_EQ(Config::GetInstance()->GetGlobalPuzzleDefinition(3)->GetSeasonProbability(1), 0.f);
    kind->GetConnectionInfo()->ClearTemporaryConnections();
}

TEST_F(Ruleset, ASeasonLengthChangeAnnouncesTheNewYearLength) {
    int announced = -1;
    bool ownClass = false;
    // Both locals are captured by reference and declared before the listener, so they outlive it.
    // The dynamic_cast checks the event's own class, which its type number alone would not prove.
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        ownClass = dynamic_cast<const VRNEventYearLengthChanged*>(event) != nullptr;
        announced = event->GetDataAs<VRNEventData<int>>()->value;
        return false;
    });
    registerListener(&listener, kVRNEventYearLengthChanged);
    ASSERT_TRUE(mRuleset.OnAction(8, 2, 3));
    EXPECT_EQ(mFarm.miSeasonLength[1], 8);
    // 5 + 8 + 5 + 5: the event carries the length of the whole year, not of the changed season.
    EXPECT_EQ(announced, 23);
    EXPECT_TRUE(ownClass);
    unregisterListener(&listener, kVRNEventYearLengthChanged);
}

TEST_F(Ruleset, PreparingThePresetResetsAndWritesTheTreasureChances) {
    const auto treasures = Config::GetInstance()->GetTreasureDefinitions(1, kBoardModeField);
    ASSERT_GE(treasures.size(), 2u);
    TreasureDefinition* named = *treasures.begin();
    TreasureDefinition* other = *std::next(treasures.begin());
    other->mfCurrentChance = 0.77f;  // left over from an earlier board
    auto* entry = new TreasureDynamicInfo();
    entry->miTreasureID = named->miID;
    entry->mfChance = 0.31f;
    mRuleset.GetTreasurePreset().insert(entry);
    mRuleset.PreparePuzzleDefinitionsForPreset();
    EXPECT_FLOAT_EQ(named->mfCurrentChance, 0.31f);
    EXPECT_FLOAT_EQ(other->mfCurrentChance, other->mfBaseChance);
}

}  // namespace

namespace {

TEST(RulesetPresets, CopiesFromTheStoreAreTheRulesetsOwn) {
    SampleWorld world;
    Config* config = Config::GetInstance();
    DataFile farm("Config/farm.csv", "id,tile,p1,p2,p3,p4\n7,1,0.5,0.1,0.2,0.3\n7,2,0.5,0.5,0.5,0.5\n",
                  CellRule::kCollapseRuns);
    config->LoadFarmPresets(farm);
    GameRuleset ruleset(nullptr, kRulesetVillage);
    // 7 is the preset loaded above; 0 and 99 leave the mine and sea presets empty.
    ruleset.SetBoardPresets(7, 0, 99);
    auto* preset = ruleset.GetBoardPresetForBoardMode(kBoardModeField);
    ASSERT_GE(preset->size(), 2u);
    EXPECT_TRUE(ruleset.GetBoardPresetForBoardMode(kBoardModeMine)->empty());
    EXPECT_TRUE(ruleset.GetBoardPresetForBoardMode(kBoardModeSea)->empty());
    // A second ruleset takes the same stored preset. Writing 99 through the first one's entry must
    // not show in it, which it would if the two shared entry objects.
    GameRuleset other(nullptr, kRulesetVillage);
    other.SetBoardPresets(7, 0, 0);
    (*preset->begin())->miMinGroup = 99;
    for (PuzzleInfo* entry : *other.GetBoardPresetForBoardMode(kBoardModeField)) EXPECT_NE(entry->miMinGroup, 99);
    ruleset.SetActivePuzzlesFromPreset();
    auto active = ruleset.GetActivePuzzleDefinitionsForMode(kBoardModeField);
    EXPECT_TRUE(active.count(1));
    EXPECT_TRUE(active.count(2));
    ruleset.SetBoardPresets(0, 0, 0);  // replaced whole, the old entries freed
    EXPECT_TRUE(ruleset.GetBoardPresetForBoardMode(kBoardModeField)->empty());
}

}  // namespace

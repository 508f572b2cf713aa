// The land save: its document, the member rules of a load, the castle-shop rules, the scripted
// actions it runs, and who frees the bonus-drop records it reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KingdomTestSupport.h"
#include "core/helpers/JSONHelper.h"
#include "data/CastleEntityDefinition.h"
#include "data/DataFile.h"
#include "engine/base/Ref.h"
#include "harness/LogCapture.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

namespace {

using kingdomtest::KingdomTest;

// Checks the land save by moving it between memory and its stored document and comparing both
// sides. Most tests either fill the save, call Save and inspect the text, or store a text, call
// Load and query the save. CastleRules adds castle entities to the configuration and tests what
// the shop lists, what may be built and what can be paid for. Bonus drops are held by pointer, so
// ownership matters throughout: records made by a test are freed by the test after the save has
// forgotten them, while records made by Load belong to the save until released.
class LandSaveTest : public KingdomTest {
protected:
    // A land late in the game: spot states, built decorations, a journey under way, drops, colours.
    void fillLateGame() {
        LandSave* s = save();
        // Spots 1 to 3 get state 8, spots 4 and 5 state 6. Spot 12 follows, so the saved list has
        // a gap in its spot numbers.
        for (int spot = 1; spot <= 5; ++spot) s->setSpotState(spot, spot < 4 ? 8 : 6);
        s->setSpotState(12, 2);
        s->addDecorToSpotHistory(1, 1);
        s->addDecorToSpotHistory(2, 2);
        // The first argument is the spot and the second the entity. Spot 3 gets entity 3 and then
        // 4, so its history has an order to check.
        s->addDecorToSpotHistory(3, 3);
        s->addDecorToSpotHistory(3, 4);
        s->SetCurrentObstacleIndex(1);
        s->SetTravellingToSpot(5);
        s->SetCastleRoofColor({12, 200, 7});
        s->SetCastleWallsColor({0, 0, 255});
        // The fractions .5 and .25 have exact float values, so the positions can be compared after
        // a round trip without a tolerance.
        mvDrops = {new BonusDropData(kBonusDropTypeCoins, 40, {100.5f, 200.f}, "o", -1, false),
                   new BonusDropData(kBonusDropTypeRunes, 2, {300.f, 50.25f}, "o", 7, false)};
        for (BonusDropData* drop : mvDrops) s->addBonusDrop(drop);
    }
    void TearDown() override {
        // The test's records are no node's: free them after the save has forgotten them.
        save()->Clear();
        for (BonusDropData* drop : mvDrops) delete drop;
        KingdomTest::TearDown();
    }
    // Puts the text in place of the stored document and loads it. Load answers 0 for a document it
    // read, 1 when there is none and 3 when it cannot be read.
    int load(const std::string& text) {
        storeDocument(text);
        return save()->Load();
    }
    // A save's document after a Clear and a load of `text`.
    std::vector<BonusDropData*> mvDrops;
};

// The whole text is compared, so member order, indentation and defaults are all fixed: -1 for no
// obstacle and no journey, empty arrays, and colours as "red,green,blue" text.
TEST_F(LandSaveTest, ANewSaveWritesItsEightMembersInOrder) {
    EXPECT_EQ(save()->Save(), 0);
    EXPECT_EQ(storedDocument(),
              "{\n"
              "    \"DecorsCounts\": [],\n"
              "    \"SpotsStates\": [],\n"
              "    \"CurrentObstacleIndex\": -1,\n"
              "    \"TravellingToSpot\": -1,\n"
              "    \"BonusDrops\": [],\n"
              "    \"SpotsDecorsHistory\": [],\n"
              "    \"CastleRoofColor\": \"169,40,8\",\n"
              "    \"CastleWallsColor\": \"255,213,179\"\n"
              "}");
    EXPECT_EQ(save()->GetDocumentName(), "Land/land_01.vrn");
}

TEST_F(LandSaveTest, EveryMemberHasItsShape) {
    fillLateGame();
    save()->Save();
    rapidjson::Document document;
    ASSERT_TRUE(JSONHelper::ParseDocument(document, storedDocument(), "land"));
    ASSERT_TRUE(document.IsObject());
    std::vector<std::string> keys;
    for (const auto& member : std::as_const(document).GetObject()) keys.push_back(member.name.GetString());
    // rapidjson keeps members in the order of the text, so this list checks the order as well as
    // the names.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"DecorsCounts", "SpotsStates", "CurrentObstacleIndex", "TravellingToSpot",
                                        "BonusDrops", "SpotsDecorsHistory", "CastleRoofColor", "CastleWallsColor"}));
    // Pairs of entity and count: the four entities were each added to a spot once.
    EXPECT_EQ(JSONHelper::stringify(document["DecorsCounts"]), "[[1,1],[2,1],[3,1],[4,1]]");
    // States are written by rising spot number, so spots 1 to 5 take the places 0 to 4 and spot 12
    // has index 5.
    EXPECT_EQ(JSONHelper::stringify(document["SpotsStates"][5]), "{\"SpotId\":12,\"State\":2}");
    EXPECT_EQ(JSONHelper::stringify(document["SpotsDecorsHistory"][2]), "{\"DecorSpotID\":3,\"History\":[3,4]}");
    ASSERT_EQ(document["BonusDrops"].Size(), 2u);
    for (const auto& drop : document["BonusDrops"].GetArray()) {
        std::vector<std::string> fields;
        for (const auto& member : drop.GetObject()) fields.push_back(member.name.GetString());
        // The origin "o" is not among the written fields, which is why a drop that comes from a
        // load has an empty one.
        EXPECT_EQ(fields, (std::vector<std::string>{"DropType", "Count", "PosX", "PosY", "AdditionalParameter"}));
    }
    EXPECT_STREQ(document["CastleRoofColor"].GetString(), "12,200,7");
    EXPECT_STREQ(document["CastleWallsColor"].GetString(), "0,0,255");
    EXPECT_EQ(document["CurrentObstacleIndex"].GetInt(), 1);
    EXPECT_EQ(document["TravellingToSpot"].GetInt(), 5);
}

// The drops are saved in the order they were made, wherever they lie: made from the top of an
// array down, address order would write them the other way round.
TEST_F(LandSaveTest, DropsAreSavedInTheOrderTheyWereMadeWhateverTheirAddresses) {
    std::array<std::optional<BonusDropData>, 4> drops;
    // The index is unsigned, so it is tested before it is lowered: the body runs with 3, 2, 1 and
    // 0 and the loop ends without using a wrapped value.
    for (size_t i = drops.size(); i-- > 0;) {
        drops[i].emplace(kBonusDropTypeCoins, static_cast<int>(i), engine::Vec2(10.f, 20.f), "o", -1, false);
        // The save keeps the plain pointer, and the array keeps each record at a fixed address for
        // the whole test.
        save()->addBonusDrop(&*drops[i]);
    }
    save()->Save();
    rapidjson::Document document;
    ASSERT_TRUE(JSONHelper::ParseDocument(document, storedDocument(), "land"));
    std::vector<int> counts;
    for (const auto& drop : document["BonusDrops"].GetArray()) counts.push_back(drop["Count"].GetInt());
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0}));
    std::vector<int> listed;
    for (const BonusDropData* drop : save()->getBonusDrops()) listed.push_back(drop->miCount);
    EXPECT_EQ(listed, counts);
    // The array dies with this test body, before TearDown runs, so the save has to forget its
    // pointers here.
    save()->Clear();
}

TEST_F(LandSaveTest, ALateGameLandComesBackAsItWasSaved) {
    fillLateGame();
    save()->Save();
    const std::string written = storedDocument();
    // The tree form writes the same document.
    rapidjson::Document tree;
    // A new rapidjson document is null, and members can only be added once it is an object.
    tree.SetObject();
    save()->Serialize(tree, tree.GetAllocator());
    // The last argument asks for the indented form, the one Save writes, so the two texts can
    // match character by character.
    EXPECT_EQ(JSONHelper::stringify(tree, nullptr, true), written);

    // The save forgets the records before they are deleted. The vector is emptied as well, or
    // TearDown would delete them a second time.
    save()->Clear();
    for (BonusDropData* drop : mvDrops) delete drop;
    mvDrops.clear();
    ASSERT_EQ(save()->Load(), 0);
    EXPECT_TRUE(save()->IsLoaded());
    EXPECT_EQ(save()->getSpotState(4), 6);
    EXPECT_EQ(save()->getSpotState(12), 2);
    EXPECT_EQ(save()->getLastEntityAtSpot(3), 4);
    EXPECT_EQ(save()->GetTravellingToSpot(), 5);
    EXPECT_EQ(save()->GetCastleRoofColor(), engine::Color3B(12, 200, 7));
    ASSERT_EQ(save()->getBonusDrops().size(), 2u);
    save()->Save();
    // Drops come back in another order in memory; the rest is written byte for byte again.
    rapidjson::Document again, before;
    ASSERT_TRUE(JSONHelper::ParseDocument(again, storedDocument(), "again"));
    ASSERT_TRUE(JSONHelper::ParseDocument(before, written, "before"));
    // Takes the drops out of a document as sorted texts, so that their order does not count, and
    // removes the member from it.
    auto drops = [](rapidjson::Document& d) {
        std::vector<std::string> out;
        for (const auto& drop : d["BonusDrops"].GetArray()) out.push_back(JSONHelper::stringify(drop));
        std::sort(out.begin(), out.end());
        d.RemoveMember("BonusDrops");
        return out;
    };
    EXPECT_EQ(drops(again), drops(before));
    // This relies on the two calls just above having removed the drops from both documents; what
    // is left has to match in order too.
    EXPECT_EQ(JSONHelper::stringify(again), JSONHelper::stringify(before));
}

TEST_F(LandSaveTest, SpotStatesComeAndGo) {
    EXPECT_EQ(load(R"({"DecorsCounts": [[1, 1]], "CurrentObstacleIndex": 2})"), 0);
    // The document has no "SpotsStates", and -1 is the answer for a spot without a state, even for
    // numbers that are no spot.
    for (int spot : {-1, 0, 1, 2, 3, 99}) EXPECT_EQ(save()->getSpotState(spot), -1) << spot;
    EXPECT_EQ(save()->getEntityCount(1), 1);
    EXPECT_EQ(save()->GetCurrentObstacleIndex(), 2);
    save()->setSpotState(3, 4);
    save()->setSpotState(5, 7);
    // Setting -1 erases the entry instead of storing it, so spot 3 is neither written nor counted
    // below.
    save()->setSpotState(3, -1);
    save()->Save();
    EXPECT_NE(storedDocument().find("\"SpotId\": 5"), std::string::npos);
    EXPECT_EQ(storedDocument().find("\"SpotId\": 3"), std::string::npos);
    EXPECT_EQ(save()->getSpotStates().size(), 1u);
}

TEST_F(LandSaveTest, WronglyShapedElementsAreSkippedOneByOne) {
    // The colours are set first so that the end of the test can tell "left alone" from "set back
    // to the default".
    save()->SetCastleRoofColor({1, 2, 3});
    save()->SetCastleWallsColor({4, 5, 6});
    ASSERT_EQ(load(R"({
        "DecorsCounts": [[1, 2, 3], [2, "x"], 5, [4, 1.5], [6, 2], [6, 9]],
        "SpotsStates": [{"SpotId": 1, "State": 6}, {"SpotId": "2", "State": 6}, {"SpotId": 1, "State": 8},
                        {"State": 2}],
        "CurrentObstacleIndex": "1",
        "TravellingToSpot": 2.0,
        "BonusDrops": [{"DropType": 2, "Count": 10, "PosX": "1", "PosY": 2, "AdditionalParameter": -1},
                       {"DropType": 3, "Count": 2.7, "PosX": 5, "PosY": 6.5, "AdditionalParameter": -1},
                       {"DropType": 5, "Count": 1, "PosY": 6.5, "AdditionalParameter": -1}],
        "SpotsDecorsHistory": [{"DecorSpotID": 1, "History": [1, "2", 3]}, {"DecorSpotID": 1, "History": [9]},
                               {"DecorSpotID": 2}, {"DecorSpotID": 3, "History": 4}, {"History": [5]}],
        "CastleRoofColor": "",
        "CastleWallsColor": 7
    })"),
              0);
    // Refused are an array of three, a count that is text, a bare 5 and the fraction 1.5. Of the
    // two entries for 6, the count 2 stays and 9 is dropped.
    EXPECT_EQ(save()->getDecorsCounts(), (std::map<int, int>{{6, 2}}));  // first count of a repeated id
    EXPECT_EQ(save()->getSpotStates(), (std::map<int, int>{{1, 8}}));    // last state of a repeated spot
    EXPECT_EQ(save()->GetCurrentObstacleIndex(), -1);
    // rapidjson reads 2.0 as a real number and not as an integer, so the spot is refused and the
    // default remains.
    EXPECT_EQ(save()->GetTravellingToSpot(), -1);
    // The first drop has a text for its x and the third has no x at all, so the second alone is
    // kept.
    ASSERT_EQ(save()->getBonusDrops().size(), 1u);
    const BonusDropData* drop = *save()->getBonusDrops().begin();
    EXPECT_EQ(drop->meType, kBonusDropTypeRunes);
    // A count of 2.7 is accepted and cut to 2, although a fraction in "DecorsCounts" makes that
    // entry be skipped.
    EXPECT_EQ(drop->miCount, 2);
    EXPECT_EQ(drop->mMapPosition, engine::Vec2(5.f, 6.5f));
    EXPECT_TRUE(drop->msOrigin.empty());
    ASSERT_NE(save()->getSpotDecorsHistory(1), nullptr);
    EXPECT_EQ(*save()->getSpotDecorsHistory(1), (std::vector<int>{1, 3}));  // first history of a repeated spot
    ASSERT_NE(save()->getSpotDecorsHistory(2), nullptr);
    // A spot entry whose "History" is missing or no array still gives an empty history. A null
    // pointer, as for spot 4, means there was no entry. To hasAnyEntity an empty history counts as
    // nothing built.
    EXPECT_TRUE(save()->getSpotDecorsHistory(2)->empty());
    EXPECT_FALSE(save()->hasAnyEntity(2));
    EXPECT_TRUE(save()->getSpotDecorsHistory(3)->empty());
    EXPECT_EQ(save()->getSpotDecorsHistory(4), nullptr);
    EXPECT_EQ(save()->GetCastleRoofColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(save()->GetCastleWallsColor(), engine::Color3B(4, 5, 6));
}

// 1e300 and -1e40 do not fit a float and become the largest and the lowest finite value, and 3e10
// is above INT_MAX and stops there. Infinity has no form in JSON, so an unlimited position could
// not be written as a number.
TEST_F(LandSaveTest, AFarAwayDropIsKeptInTheFloatRangeAndWrittenAsANumber) {
    ASSERT_EQ(load(R"({"BonusDrops": [{"DropType": 2, "Count": 1, "PosX": 1e300, "PosY": -1e40,
                                        "AdditionalParameter": 3e10}]})"),
              0);
    ASSERT_EQ(save()->getBonusDrops().size(), 1u);
    const BonusDropData* drop = *save()->getBonusDrops().begin();
    EXPECT_EQ(drop->mMapPosition, engine::Vec2(FLT_MAX, -FLT_MAX));
    EXPECT_EQ(drop->miAdditionalParameter, INT_MAX);
    save()->Save();
    // Clear frees the record the load made, so drop must not be used from here on; the check at
    // the end fetches the new record from the save.
    save()->Clear();
    ASSERT_EQ(save()->Load(), 0);
    ASSERT_EQ(save()->getBonusDrops().size(), 1u);
    EXPECT_EQ((*save()->getBonusDrops().begin())->mMapPosition, engine::Vec2(FLT_MAX, -FLT_MAX));
}

TEST_F(LandSaveTest, AnUnreadableDocumentChangesNothingAndIsSetAside) {
    // State is put in first, so that a failed load which touched the save would show up in the
    // checks inside the loop.
    save()->setSpotState(1, 6);
    save()->addDecorToSpotHistory(1, 1);
    for (const std::string& text : {std::string("{\"SpotsStates\": ["), std::string("[1, 2]")}) {
        testsupport::LogCapture log;
        EXPECT_EQ(load(text), 3) << text;
        EXPECT_EQ(save()->getSpotState(1), 6);
        EXPECT_EQ(save()->getEntityCount(1), 1);
        EXPECT_FALSE(save()->IsLoaded());
        // The unreadable entry was moved beside itself, so the next save cannot write over it.
        EXPECT_TRUE(storedDocument().empty());
        const int line = log.indexOf("SetAside::SetAsideDocument Land/land_01.vrn");
        ASSERT_GE(line, 0) << log.all();
        const std::string& moved = log.lines()[static_cast<size_t>(line)];
        // The log line ends with the name of the new entry, so everything after its last space is
        // that name.
        const std::string entry = moved.substr(moved.rfind(' ') + 1);
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with the old entry's name and the suffix.
        EXPECT_EQ(entry.rfind("Land/land_01.vrn.unreadable-", 0), 0u) << moved;
        // The entry may come back with zero bytes at its end, which are stripped before the
        // comparison with the stored text.
        std::string kept = CloudSaveManager::GetInstance()->readSave(entry);
        while (!kept.empty() && kept.back() == '\0') kept.pop_back();
        EXPECT_EQ(kept, text);
    }
    // No document at all: nothing read, nothing changed.
    EXPECT_EQ(save()->Load(), 1);
    EXPECT_EQ(save()->getSpotState(1), 6);
    EXPECT_FALSE(save()->IsLoaded());
}

TEST_F(LandSaveTest, AfterClearALoadReadsTheDocumentAgain) {
    ASSERT_EQ(load(R"({"SpotsStates": [{"SpotId": 2, "State": 6}], "TravellingToSpot": 4})"), 0);
    // These changes are made in memory and not saved, so the later Load must bring back state 6
    // and not 8.
    save()->setSpotState(2, 8);
    save()->SetCastleShopEnabled(true);
    save()->addUnlockedEntity(2);
    save()->SetCastleRoofColor({9, 9, 9});
    save()->Clear();
    EXPECT_FALSE(save()->IsLoaded());
    EXPECT_EQ(save()->getSpotState(2), -1);
    // The shop switch and the unlocked entities are not members of the document. Clear resets them
    // and a load does not bring them back.
    EXPECT_FALSE(save()->IsCastleShopEnabled());
    EXPECT_FALSE(save()->isEntityUnlocked(2));
    EXPECT_EQ(save()->GetTravellingToSpot(), -1);
    EXPECT_EQ(save()->GetCastleRoofColor(), engine::Color3B(9, 9, 9));  // the colours stay
    ASSERT_EQ(save()->Load(), 0);
    EXPECT_EQ(save()->getSpotState(2), 6);
    EXPECT_EQ(save()->GetTravellingToSpot(), 4);
}

// Records a load made belong to the save until a drop node takes them; the asan preset shows both
// that a forgotten record is freed and that a node's record is left alone.
TEST_F(LandSaveTest, ForgottenDropRecordsAreFreedAndANodesRecordIsLeftToIt) {
    const std::string document = R"({"BonusDrops": [
        {"DropType": 2, "Count": 10, "PosX": 1, "PosY": 2, "AdditionalParameter": -1},
        {"DropType": 3, "Count": 3, "PosX": 5, "PosY": 6, "AdditionalParameter": -1},
        {"DropType": 5, "Count": 4, "PosX": 5, "PosY": 6, "AdditionalParameter": -1}]})";
    ASSERT_EQ(load(document), 0);
    ASSERT_EQ(load(document), 0);  // the first load's three records are freed
    ASSERT_EQ(save()->getBonusDrops().size(), 3u);
    BonusDropData* handed = nullptr;
    for (BonusDropData* drop : save()->getBonusDrops())
        if (drop->meType == kBonusDropTypeRunes) handed = drop;
    ASSERT_NE(handed, nullptr);
    // Ownership is given up before the node is created, so that the record has one owner when the
    // save is cleared.
    save()->releaseBonusDrop(handed);
    engine::RefPtr<BonusDrop> node = BonusDrop::create(nullptr, handed, true);
    ASSERT_TRUE(node);
    // Picks a record other than the one handed to the node: the first, or the last if the first is
    // that one. With three records these two differ.
    save()->removeBonusDrop(*save()->getBonusDrops().begin() == handed ? *save()->getBonusDrops().rbegin()
                                                                       : *save()->getBonusDrops().begin());
    // One of three was removed. The released record is still listed, so releasing changes who
    // frees it and not whether it is saved.
    EXPECT_EQ(save()->getBonusDrops().size(), 2u);
    save()->Clear();
    EXPECT_TRUE(save()->getBonusDrops().empty());
    // The node reads its record after the Clear, which would be a use of freed memory if the save
    // had deleted it too.
    EXPECT_EQ(node->GetCount(), 3);
}

// Adds castle entities 10 to 14 to the sample's own, chosen so that ties in priority, upgrades,
// currencies and the level rule each have an example.
class CastleRules : public LandSaveTest {
protected:
    void SetUp() override {
        LandSaveTest::SetUp();
        // Beside the sample's four castle entities (priorities 1 to 4): two more of priority 2 and
        // one of priority 1, a runes decoration and one that needs level 40.
        DataFile castles("Config/castle.csv",
                         "header\n"
                         "10,1,n,g,1,2,1,100,-1,-1,-1,1,60,0,3,0,0,-1\n"
                         "11,1,n,g,1,1,3,100,-1,-1,-1,1,60,0,3,0,0,-1\n"
                         "12,1,n,g,1,2,1,100,5,-1,-1,1,60,0,3,0,0,-1\n"
                         "13,1,n,g,1,5,2,10,-1,-1,-1,1,60,0,3,0,0,-1\n"
                         "14,1,n,g,40,6,1,10,-1,-1,-1,1,60,0,3,0,0,-1\n",
                         CellRule::kCollapseRuns);
        mpConfig->LoadCastleEntities(castles);
    }
    CastleEntityDefinition* castle(int id) const { return mpConfig->GetCastleDefinitionByID(id); }
    // Gives the ids in the order of the shop list, so a test can check contents and order in one
    // comparison.
    std::vector<int> shop() const {
        std::vector<int> ids;
        for (const CastleEntityDefinition* entity : save()->getCastleShopList()) ids.push_back(entity->miID);
        return ids;
    }
};

TEST_F(CastleRules, TheShopListsUnlockedUnbuiltEntitiesStablyByPriority) {
    for (int id : {12, 3, 2, 10, 11, 1, 99}) save()->addUnlockedEntity(id);
    save()->addDecorToSpotHistory(3, 3);
    save()->Refresh();
    // Entities 1 and 11 have priority 1, and 2, 10 and 12 have priority 2. Within a priority the
    // ids rise, although 12 was unlocked first. Entity 3 is missing because it is built, and 99
    // because no such entity exists.
    EXPECT_EQ(shop(), (std::vector<int>{1, 11, 2, 10, 12}));
    // Unchanged until the next Refresh.
    save()->addDecorToSpotHistory(1, 1);
    EXPECT_EQ(shop().size(), 5u);
    save()->Refresh();
    EXPECT_EQ(shop(), (std::vector<int>{11, 2, 10, 12}));
    // Entity 1 is built by now, so it is no longer visible, just as it has left the list.
    EXPECT_FALSE(save()->isEntityVisible(castle(1)));
    EXPECT_TRUE(save()->isEntityBuiltLastOnAnySpot(1));
    EXPECT_FALSE(save()->isEntityBuiltLastOnAnySpot(2));
}

// A first entity needs a spot where nothing was ever built. An upgrade looks at the last entity
// alone: with the history 7, 5 it fits, with 5, 7 it does not.
TEST_F(CastleRules, FirstEntitiesGoOnEmptySpotsAndUpgradesOverTheirPredecessor) {
    const CastleEntityDefinition* first = castle(10);    // empty build-on list
    const CastleEntityDefinition* upgrade = castle(12);  // builds on entity 5
    struct Case {
        std::vector<int> history;
        bool first, upgrade;
    };
    // Each case gets a spot number not used before, so the history of one cannot reach into the
    // next.
    int spot = 20;
    for (const Case& c : {Case{{}, true, false}, Case{{5}, false, true}, Case{{5, 7}, false, false},
                          Case{{7, 5}, false, true}, Case{{7}, false, false}}) {
        for (int entity : c.history) save()->addDecorToSpotHistory(spot, entity);
        EXPECT_EQ(save()->canBuildEntityOnSpot(first, spot), c.first) << spot;
        EXPECT_EQ(save()->canBuildEntityOnSpot(upgrade, spot), c.upgrade) << spot;
        ++spot;
    }
}

TEST_F(CastleRules, WhatCanBeBuiltNowAndPaidFor) {
    profile()->Level = 1;
    profile()->Gold = 0;
    profile()->Influence = 0;
    // A runes-only shop is never affordable in coins or influence.
    save()->addUnlockedEntity(13);
    save()->Refresh();
    // With false the price is ignored, so an empty purse does not matter; with true the entity
    // must also be affordable.
    EXPECT_TRUE(save()->canAnyEntityBeBuilt(false));
    profile()->Runes = 1000;
    EXPECT_FALSE(save()->canAnyEntityBeBuilt(true));
    // Level below the requirement.
    save()->Clear();
    save()->addUnlockedEntity(14);
    save()->Refresh();
    profile()->Gold = 1000;
    // The gold is enough, which leaves the level as the reason for the refusal. At level 40,
    // exactly the requirement, it can be built, and no Refresh is needed for that.
    EXPECT_TRUE(save()->hasEnoughGold(castle(14)));
    EXPECT_FALSE(save()->canAnyEntityBeBuilt(false));
    profile()->Level = 40;
    EXPECT_TRUE(save()->canAnyEntityBeBuilt(true));
    // Required entities: entity 2 needs entity 1 built.
    save()->Clear();
    save()->addUnlockedEntity(2);
    save()->Refresh();
    EXPECT_FALSE(save()->areAllRequiredEntitiesBuilt(castle(2)));
    EXPECT_FALSE(save()->canAnyEntityBeBuilt(false));
    // Building entity 1 takes effect at once for the check of entity 2, again without a Refresh.
    save()->addDecorToSpotHistory(1, 1);
    EXPECT_TRUE(save()->canBuildEntity(castle(2)));
    // Influence pays for entity 11, coins do not.
    EXPECT_FALSE(save()->hasEnoughInfluence(castle(11)));
    profile()->Influence = 100;
    EXPECT_TRUE(save()->hasEnoughInfluence(castle(11)));
    // The profile still holds 1000 gold here, so the answer depends on the currency of the price
    // and not on the amount.
    EXPECT_FALSE(save()->hasEnoughGold(castle(11)));
}

TEST_F(CastleRules, DecorationsAreCountedAndCastlePartsNot) {
    save()->addDecorToSpotHistory(1, 1);  // the main castle, a castle part
    save()->addDecorToSpotHistory(2, 2);
    save()->addDecorToSpotHistory(3, 10);
    save()->addDecorToSpotHistory(3, 2);
    save()->addDecorToSpotHistory(4, 77);  // no such entity
    // Entity 2 counts on both of its spots, and entity 10 counts although 2 was built over it. The
    // castle part and the unknown 77 are left out, which makes 3.
    EXPECT_EQ(save()->getBuiltDecorationsCount(), 3);
    EXPECT_EQ(save()->getEntityCount(2), 2);
    // The price is the base of 100 plus the configured rise for each of the three decorations
    // already built.
    EXPECT_EQ(castle(10)->GetBuyNowPrice(), 100 + 3 * mpConfig->miLandDecoPriceRise);
}

TEST_F(LandSaveTest, OnlyActions67And68RunHere) {
    // The parameter is a float and is cut to a whole number, so 3.9 unlocks entity 3.
    EXPECT_TRUE(save()->runAction(68, 3.9f, 0.f));
    EXPECT_TRUE(save()->isEntityUnlocked(3));
    // Any value but zero switches the shop on, here 2, and zero switches it off.
    EXPECT_TRUE(save()->runAction(67, 2.f, 0.f));
    EXPECT_TRUE(save()->IsCastleShopEnabled());
    EXPECT_TRUE(save()->runAction(67, 0.f, 0.f));
    EXPECT_FALSE(save()->IsCastleShopEnabled());
    // Other types answer false and have no effect; that entity 4 stays locked shows the parameter
    // was not used.
    for (int type : {0, 1, 46, 66, 69}) EXPECT_FALSE(save()->runAction(type, 4.f, 0.f)) << type;
    EXPECT_FALSE(save()->isEntityUnlocked(4));

    VillageDefinition* village = mpConfig->GetVillageDefinition(1);
    ASSERT_NE(village, nullptr);
    // The definition belongs to the shared configuration, so both action lists are copied now and
    // put back at the end.
    const auto initial = village->mvInitialActions;
    const auto end = village->mvEndActions;
    // Type 46 in the middle is passed over and does not stop the list: the 67 after it still
    // switches the shop on.
    village->mvInitialActions = {{68, 5.f, 0.f}, {46, 6.f, 0.f}, {67, 1.f, 0.f}};
    village->mvEndActions = {{68, 7.f, 0.f}, {67, 0.f, 0.f}};
    save()->runVillageStartActions(village);
    EXPECT_TRUE(save()->isEntityUnlocked(5));
    EXPECT_FALSE(save()->isEntityUnlocked(6));
    EXPECT_TRUE(save()->IsCastleShopEnabled());
    // Once per village and run.
    save()->runAction(67, 0.f, 0.f);
    save()->runVillageStartActions(village);
    EXPECT_FALSE(save()->IsCastleShopEnabled());
    // A null village is accepted and does nothing.
    save()->runVillageStartActions(nullptr);
    // End actions are remembered apart from start actions, so they still run for a village whose
    // start actions have run.
    save()->runVillageEndActions(village);
    EXPECT_TRUE(save()->isEntityUnlocked(7));
    // The same proof the other way round: the end actions would switch the shop off, so it must
    // stay on.
    save()->runAction(67, 1.f, 0.f);
    save()->runVillageEndActions(village);
    EXPECT_TRUE(save()->IsCastleShopEnabled());
    // A new run (Clear) runs them again.
    save()->Clear();
    save()->runVillageStartActions(village);
    EXPECT_TRUE(save()->isEntityUnlocked(5));
    village->mvInitialActions = initial;
    village->mvEndActions = end;
}

}  // namespace

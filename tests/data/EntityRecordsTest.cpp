// The entity records on their own: build-on rules, prices, tools, castle prices, ids as keys and
// the sell value of a resource as it falls with sales and recovers as boards start.

#include <gtest/gtest.h>

#include <climits>

#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/DataKey.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "profile/Profile.h"

namespace {

// Checks the rules that entity, castle and resource records keep by themselves, mostly on objects
// built by hand instead of loaded from files. The sell value tests follow a resource whose exact
// value is a float and whose price is a whole number: sales lower them, board starts raise them,
// and cashing in computes a total without changing either. The castle price tests do need a Config
// store, because the price of a decoration depends on the save of its land and on a tuning value.
// That fixture loads lands and castles first and then records the decorations built on them.
TEST(EntityRecords, BuildOnSlotsAndListsIgnoreDuplicates) {
    EntityDefinition entity;
    // An entity without build-on ids accepts -1, the value for no base entity. Once an id is
    // added, -1 is refused and only the listed id passes.
    EXPECT_TRUE(entity.CanBuildOnID(-1));
    EXPECT_FALSE(entity.CanBuildOnID(5));
    entity.AddBuildOnID(5);
    entity.AddBuildOnID(5);
    EXPECT_EQ(entity.mvBuildOnIDs, std::vector<int>({5}));
    EXPECT_FALSE(entity.CanBuildOnID(-1));
    EXPECT_TRUE(entity.CanBuildOnID(5));
    entity.AddRequiredEntity(3);
    entity.AddRequiredEntity(3);
    entity.AddRequiredCollection(4);
    entity.AddToBeUnlockedEntity(7);
    entity.AddToBeUnlockedEntity(7);
    EXPECT_EQ(entity.mvRequiredEntities.size(), 1u);
    EXPECT_EQ(entity.mvRequiredCollections.size(), 1u);
    EXPECT_EQ(entity.mvToBeUnlockedEntities.size(), 1u);
}

// A tool priced 0 is unique only while it has no resource price, so the first AddPrice ends that.
// The second AddPrice for resource 7 is ignored and the price stays 10.
TEST(EntityRecords, FirstPriceOfAResourceWinsAndToolsAreUniqueWithoutAnyPrice) {
    EntityDefinition tool;
    tool.meEntityType = kEntityTypeTool;
    tool.miBuyNowPrice = 0;
    EXPECT_TRUE(tool.IsUniqueTool());
    tool.AddPrice(7, 10);
    tool.AddPrice(7, 20);
    EXPECT_EQ(tool.mmPrices.at(7), 10);
    EXPECT_FALSE(tool.IsUniqueTool());
    EXPECT_FALSE(tool.CanBeBoughtOnlyForCurrency());
    EntityDefinition building;
    building.meEntityType = kEntityTypeBuilding;
    building.miBuyNowPrice = 1;
    EXPECT_TRUE(building.CanBeBoughtOnlyForCurrency());
    EXPECT_FALSE(building.IsDecoration());
    // Required influence above zero is what turns this building into a decoration; before this
    // line the same record was none.
    building.mfRequiredInfluence = 0.5f;
    EXPECT_TRUE(building.IsDecoration());
}

// The -1 shows the difference: -1 / 2 is -0.5 as a float but 0 in integer division.
TEST(EntityRecords, BonusTimeIsDividedAsFloats) {
    EntityDefinition entity;
    entity.miBonusTime = 3600;
    EXPECT_FLOAT_EQ(entity.GetBonusTime(2), 1800.f);
    entity.miBonusTime = -1;
    EXPECT_FLOAT_EQ(entity.GetBonusTime(2), -0.5f);
}

TEST(EntityRecords, ExperienceTakesTheProfilesBonusRoundedUp) {
    EntityDefinition entity;
    entity.miExp = 12;
    ResourceDefinition resource;
    resource.miExp = 3;
    EXPECT_EQ(entity.GetExperienceGained(), 12);  // no profile yet
    EXPECT_EQ(resource.GetExp(), 3);
    // Creating the profile changes nothing by itself, since its bonus starts at zero. The values
    // move only after the increase below.
    Profile::Create();
    EXPECT_EQ(entity.GetExperienceGained(), 12);
    Profile::GetInstance()->IncreaseExpBonus(0.1);
    EXPECT_EQ(entity.GetExperienceGained(), 14);  // 12 + ceil(1.2)
    EXPECT_EQ(resource.GetExp(), 4);              // 3 + ceil(0.3)
    // The profile is a global instance. Left alive, it would break the check above that runs
    // without a profile if the tests are repeated in one process.
    Profile::Cleanup();
}

// Ids are padded with zeros to three digits, so 7 gives "007" and 100 stays "100". SetID must fill
// the number and the key together, and the key must equal what FormatDataKey gives for the same
// id.
TEST(EntityRecords, KeysHaveAtLeastThreeDigits) {
    struct Case {
        int id;
        const char* key;
    };
    for (const Case& c : {Case{7, "007"}, Case{42, "042"}, Case{123, "123"}, Case{0, "000"}, Case{9, "009"},
                          Case{10, "010"}, Case{99, "099"}, Case{100, "100"}}) {
        CastleEntityDefinition castle;
        castle.SetID(c.id);
        EXPECT_EQ(castle.miID, c.id);
        EXPECT_EQ(castle.msIDKey, c.key);
        EXPECT_EQ(FormatDataKey(c.id), c.key);
    }
}

// The call goes through a BaseEntity reference, so it has to reach the override of
// ResourceDefinition. That one writes miResourceID and leaves the inherited miID at -1.
TEST(EntityRecords, ResourceIdGoesToItsOwnField) {
    ResourceDefinition resource;
    BaseEntity& base = resource;
    base.SetID(8);
    EXPECT_EQ(resource.miResourceID, 8);
    EXPECT_EQ(resource.miID, -1);
}

TEST(EntityRecords, ColoursFallBackWithoutAPalette) {
    EntityDefinition entity;
    EXPECT_EQ(entity.GetDefaultRoofColor(), engine::Color3B(169, 40, 8));
    EXPECT_EQ(entity.GetDefaultWallsColor(), engine::Color3B(255, 213, 179));
}

// A fresh resource of maximum 10, as the loader leaves it.
ResourceDefinition Resource(int maximum, float fall, float rise) {
    ResourceDefinition resource;
    resource.miMaxSellValue = maximum;
    resource.miCurrentSellValue = maximum;
    // The float carries the fractions that the whole price cannot show, so both must start from
    // the same maximum.
    resource.mfRealCurrentSellValue = static_cast<float>(maximum);
    resource.mfSellValueFall = fall;
    resource.mfSellValueRise = rise;
    return resource;
}

// With a fall of 0.4 the exact value goes 9.6, 9.2, 8.8 and the price, rounded up, stays at 10, 10
// and then drops to 9. On the way back 9.3 and 9.8 still give 9, because a rising value raises the
// price only when it reaches the next whole number. The next step would be 10.3 and is held at 10.
TEST(SellValue, FallsWithEverySaleAndThePriceFollowsOnlyDownwards) {
    ResourceDefinition resource = Resource(10, 0.4f, 0.5f);
    // Three units bring 10 each, because 9.6 and 9.2 still round up to 10.
    EXPECT_EQ(resource.GetTotalCashinValue(3), 30);
    struct Step {
        float real;
        int price;
    };
    for (const Step& expected : {Step{9.6f, 10}, Step{9.2f, 10}, Step{8.8f, 9}}) {
        resource.DecreaseSellValue();
        // Steps of 0.4 have no exact float form, so the sums are compared with a small tolerance.
        EXPECT_NEAR(resource.mfRealCurrentSellValue, expected.real, 1e-4);
        EXPECT_EQ(resource.miCurrentSellValue, expected.price);
    }
    // Each board start recovers a step; the price follows only upwards and stops at the maximum.
    for (const Step& expected : {Step{9.3f, 9}, Step{9.8f, 9}, Step{10.f, 10}, Step{10.f, 10}}) {
        resource.IncreaseSellValue();
        EXPECT_NEAR(resource.mfRealCurrentSellValue, expected.real, 1e-4);
        EXPECT_EQ(resource.miCurrentSellValue, expected.price);
    }
}

// The first sale would take 2 - 3 = -1 and is held at 0. Another sale keeps it there, so a price
// never turns into a cost.
TEST(SellValue, NeverFallsBelowZero) {
    ResourceDefinition resource = Resource(2, 3.f, 0.f);
    resource.DecreaseSellValue();
    EXPECT_EQ(resource.mfRealCurrentSellValue, 0.f);
    EXPECT_EQ(resource.miCurrentSellValue, 0);
    EXPECT_EQ(resource.GetTotalCashinValue(5), 0);
    resource.DecreaseSellValue();
    EXPECT_EQ(resource.miCurrentSellValue, 0);
}

// The total is worked out as if the units were sold one after another, each lowering the value for
// the next, but on copies. An amount of zero or less brings nothing.
TEST(SellValue, CashingInLeavesTheRecordAlone) {
    ResourceDefinition resource = Resource(10, 4.f, 0.f);
    EXPECT_EQ(resource.GetTotalCashinValue(0), 0);
    EXPECT_EQ(resource.GetTotalCashinValue(-3), 0);
    EXPECT_EQ(resource.GetTotalCashinValue(1), 10);
    // 10, then ceil(6) = 6, then ceil(2) = 2, then 0 for the rest.
    EXPECT_EQ(resource.GetTotalCashinValue(6), 18);
    EXPECT_EQ(resource.miCurrentSellValue, 10);
    EXPECT_EQ(resource.mfRealCurrentSellValue, 10.f);
    // The first unit sells at the price even when the real value already reached 0.
    resource.mfRealCurrentSellValue = 0.f;
    // The price 3 is paid for the first unit only. The units after it follow the exact value,
    // which is 0, so four units bring no more than one.
    resource.miCurrentSellValue = 3;
    EXPECT_EQ(resource.GetTotalCashinValue(1), 3);
    EXPECT_EQ(resource.GetTotalCashinValue(4), 3);
}

TEST(SellValue, HugeSalesOfAValueThatDoesNotFallStopAtTheIntRange) {
    ResourceDefinition resource = Resource(1000, 0.f, 0.f);
    EXPECT_EQ(resource.GetTotalCashinValue(1000), 1000 * 1000);
    // Two billion units would wrap a 32-bit sum; the answer stops at the largest int instead, and
    // comes without walking every unit.
    EXPECT_EQ(resource.GetTotalCashinValue(INT_MAX), INT_MAX);
    // The first unit alone already fills the int range, so adding the second must not wrap. A
    // float cannot hold INT_MAX exactly either; it rounds up to 2147483648, one past the largest
    // int.
    ResourceDefinition dear = Resource(INT_MAX, 0.5f, 0.f);
    EXPECT_EQ(dear.GetTotalCashinValue(3), INT_MAX);
}

// Both ends are checked: 14 comes down to the maximum of 10, and -4 comes up to 0.
TEST(SellValue, CorrectionClampsIntoRange) {
    ResourceDefinition resource = Resource(10, 0.f, 0.f);
    resource.miCurrentSellValue = 14;
    resource.CorrectSellValue();
    EXPECT_EQ(resource.miCurrentSellValue, 10);
    resource.miCurrentSellValue = -4;
    resource.CorrectSellValue();
    EXPECT_EQ(resource.miCurrentSellValue, 0);
}

// The castle price reads the land and the tuning value from the store.
class CastlePrice : public ::testing::Test {
protected:
    // The order matters. The land must exist before its save can be fetched, and the castle
    // records tell which entities in the history count as decorations.
    void SetUp() override {
        mpConfig = Config::Create();
        DataFile lands("Config/land.csv", "id,name\n1,land_01\n", CellRule::kCollapseRuns);
        mpConfig->LoadLandDefinitions(lands);
        // Entities 2 and 3 are decorations, 4 a part of the castle.
        DataFile castles("Config/castle.csv",
                         "header\n"
                         "2,1,n,g,1,2,1,200,-1,-1,-1,1,60,0,2,0,0,-1\n"
                         "3,1,n,g,1,3,1,200,-1,-1,-1,1,60,0,2,0,0,-1\n"
                         "4,1,n,g,1,4,1,200,-1,-1,-1,1,60,0,1,0,1,-1\n",
                         CellRule::kCollapseRuns);
        mpConfig->LoadCastleEntities(castles);
        mpConfig->miLandDecoPriceRise = 50;
        LandSave* save = mpConfig->GetLandDefinition(1)->GetLandSave();
        save->addDecorToSpotHistory(1, 2);
        save->addDecorToSpotHistory(1, 3);
        save->addDecorToSpotHistory(3, 2);
        save->addDecorToSpotHistory(2, 4);
        save->addDecorToSpotHistory(4, 9);  // no such castle entity
        // This record is filled by hand and is not in the store; its land id is what connects it
        // to the history above.
        mDecoration.miLandID = 1;
        mDecoration.miBuyNowPrice = 100;
    }
    void TearDown() override { Config::Cleanup(); }
    Config* mpConfig = nullptr;
    CastleEntityDefinition mDecoration;
};

TEST_F(CastlePrice, DecorationsGetDearerWithEveryDecorationBuilt) {
    // Three decorations built (entity 2 twice); the castle part and the unknown entity do not count.
    EXPECT_EQ(mpConfig->GetLandDefinition(1)->GetLandSave()->getBuiltDecorationsCount(), 3);
    // The base price is 100 and the rise 50, so three decorations add 150.
    EXPECT_EQ(mDecoration.GetBuyNowPrice(), 250);
    mDecoration.mbCastle = true;
    EXPECT_EQ(mDecoration.GetBuyNowPrice(), 100);
    mDecoration.mbCastle = false;
    // Land 9 is not defined, so there is no save to count from and the plain price is returned.
    mDecoration.miLandID = 9;
    EXPECT_EQ(mDecoration.GetBuyNowPrice(), 100);
}

// Three decorations times INT_MAX would overflow an int, so the price has to be limited and not
// wrap to a negative number.
TEST_F(CastlePrice, ARiseBeyondTheIntRangeStopsThere) {
    mpConfig->miLandDecoPriceRise = INT_MAX;
    EXPECT_EQ(mDecoration.GetBuyNowPrice(), INT_MAX);
}

// The land definition survives the cleanup but its history does not, so the price falls back from
// 250 to 100.
TEST_F(CastlePrice, ARebuiltPlayerStateStartsWithNoDecorations) {
    mpConfig->CleanupDynamicConfigs();
    EXPECT_EQ(mpConfig->GetLandDefinition(1)->GetLandSave()->getBuiltDecorationsCount(), 0);
    EXPECT_EQ(mDecoration.GetBuyNowPrice(), 100);
}

}  // namespace

/*
 * Checks tile kinds from their csv row to the values the game asks of them, along with groups,
 * morphers and lights. Row builds a complete line, the TileData fixture passes it through a
 * DataFile into a Config, and the tests then fetch kinds by id and query them. Rules that depend
 * on the id, the season or the unlock chance are tested on bare PuzzleDefinition objects without
 * any file. Config, Profile, Settings and the event manager are shared singletons, so a test
 * creates what it needs and tears it down before the next one starts. The last test loads the
 * bundled data instead of made-up rows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "board/ConnectionInfo.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/LightInfo.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace {

// The 41 cells of one puzzle_def.csv row, defaults where a test does not care.
std::string Row(int id, int group, const std::vector<std::pair<int, std::string>>& cells = {}) {
    std::vector<std::string> values(41, "0");
    values[0] = std::to_string(id);
    values[2] = std::to_string(group);
    values[4] = "puzzle_name_" + std::to_string(id);
    values[5] = "tile.png";
    // Entries of -1 add nothing in the list cells: "120;-1;121" gives just 120 and 121. As the
    // default they leave a tile without sounds, particles, connections and so on.
    for (int list : {7, 8, 9, 23, 30, 32, 33, 34}) values[list] = "-1";
    values[35] = "desc";
    // Overrides come last so that they can replace any default, including the -1 cells. The index
    // must lie between 0 and 40, because the vector access is unchecked.
    for (const auto& cell : cells) values[cell.first] = cell.second;
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + values[i];
    return line + "\n";
}

// Starts each test with an empty Config, so a test sees only the tiles it loads. Teardown also
// runs after a failed ASSERT, so the singletons do not leak into the next test.
class TileData : public ::testing::Test {
protected:
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override {
        // Runs for tests that never created a profile too; the research test relies on it to
        // remove the one it made.
        Profile::Cleanup();
        Config::Cleanup();
    }
    void Load(const std::string& rows) {
        DataFile file("Config/puzzle_def.csv", "header\n" + rows, CellRule::kCollapseRuns);
        mpConfig->NewLoadPuzzleDefinitions(file);
    }
    PuzzleDefinition* Kind(int id) { return mpConfig->GetGlobalPuzzleDefinition(id); }
    Config* mpConfig = nullptr;
};

// One id with the full set of answers expected for it. The flags are not exclusive: 80 is a
// changer and a destroyer at once, and 251 is an obstacle, a changer and a pirate.
struct PredicateCase {
    int id;
    bool obstacle, changer, destroyer, map, chest, pirate, morpher;
};

TEST(PuzzleDefinitionIds, PredicatesAndRanges) {
    // The ids sit at the ends of the ranges: maps run from 85 to 102, chests from 103 to 120 and
    // morphers from 254 to 262, with 121 just outside. Tile 266 is a chest apart from its range,
    // and 263 is an obstacle that is neither changer nor destroyer.
    const PredicateCase cases[] = {
        {34, true, true, false, false, false, false, false},   {36, true, true, false, false, false, false, false},
        {79, true, false, true, false, false, false, false},   {80, true, true, true, false, false, false, false},
        {81, true, false, true, false, false, false, false},   {85, false, false, false, true, false, false, false},
        {102, false, false, false, true, false, false, false}, {103, false, false, false, false, true, false, false},
        {120, false, false, false, false, true, false, false}, {121, false, false, false, false, false, false, false},
        {246, true, true, false, false, false, false, false},  {248, false, false, false, false, false, false, false},
        {251, true, true, false, false, false, true, false},   {253, true, true, false, false, false, true, false},
        {254, false, false, false, false, false, false, true}, {262, false, false, false, false, false, false, true},
        {263, true, false, false, false, false, false, false}, {264, true, true, false, false, false, false, false},
        {266, false, false, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        PuzzleDefinition kind;
        kind.SetPuzzleID(c.id);
        // The cases share the same EXPECT lines, so the id is added to failure messages to show
        // which one broke.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(kind.IsObstacle(), c.obstacle);
        EXPECT_EQ(kind.IsObstacle_Changer(), c.changer);
        EXPECT_EQ(kind.IsObstacle_Destroyer(), c.destroyer);
        EXPECT_EQ(kind.IsMap(), c.map);
        EXPECT_EQ(kind.IsChest(), c.chest);
        EXPECT_EQ(kind.IsPirate(), c.pirate);
        EXPECT_EQ(kind.IsMorpher(), c.morpher);
    }
    PuzzleDefinition map;
    map.SetPuzzleID(90);
    // The chest lies 18 ids above its map: 90 + 18 = 108.
    EXPECT_EQ(map.GetAssociatedChestID(), 108);
    EXPECT_EQ(PuzzleDefinition::GetAllChestsIds().size(), 18u);
    // IsChest accepts 266, yet the list of chest ids leaves it out, so the set holds the 18 ids of
    // the range and not 19.
    EXPECT_FALSE(PuzzleDefinition::GetAllChestsIds().count(266));
}

TEST(PuzzleDefinitionIds, IdTextAndSmallRules) {
    PuzzleDefinition kind;
    for (auto [id, text] : std::vector<std::pair<int, std::string>>{{7, "007"}, {85, "085"}, {251, "251"}}) {
        kind.SetPuzzleID(id);
        EXPECT_EQ(kind.GetPuzzleIDText(), text);
    }
    EXPECT_EQ(PuzzleDefinition::GetPuzzleLoopedSoundName(246), 93);
    EXPECT_EQ(PuzzleDefinition::GetPuzzleLoopedSoundName(258), 108);
    EXPECT_EQ(PuzzleDefinition::GetPuzzleLoopedSoundName(263), 106);
    // 0 stands for a tile without a looped sound.
    EXPECT_EQ(PuzzleDefinition::GetPuzzleLoopedSoundName(1), 0);
    kind.SetPuzzleID(252);
    EXPECT_EQ(kind.GetObstaclePriority(), -1000);
    EXPECT_EQ(kind.GetMaxNumberOfPuzzlesWithSameGroupOnBoard(), 1);
    kind.SetPuzzleID(264);
    EXPECT_EQ(kind.GetObstaclePriority(), -1001);
    kind.SetPuzzleID(253);
    EXPECT_FALSE(kind.CanBeTargetOfToolAction(static_cast<VRNEventType>(14)));
    EXPECT_TRUE(kind.CanBeTargetOfToolAction(static_cast<VRNEventType>(15)));
    // The argument is a group id, and 0 means that the group has no base tile. The mapping is not
    // a fixed offset: group 100 gives 1, but 112 gives 8.
    EXPECT_EQ(PuzzleGroup::GetBasePuzzleID(105), 0);
    EXPECT_EQ(PuzzleGroup::GetBasePuzzleID(109), 0);
    EXPECT_EQ(PuzzleGroup::GetBasePuzzleID(112), 8);
    EXPECT_EQ(PuzzleGroup::GetBasePuzzleID(100), 1);
}

// Properties are bits in one mask. The attractor that is already set wins: adding its repeller
// leaves the mask unchanged, at 1 for the rat and at 1 | 2 = 3 once the wolf attractor has joined.
TEST(PuzzleDefinitionIds, SpecialPropertiesRefuseAnAttractorBesideItsRepeller) {
    PuzzleDefinition kind;
    kind.AddSpecialProperty(RatAttractor);
    kind.AddSpecialProperty(RatRepeller);
    EXPECT_EQ(kind.GetSpecialProperties(), 1);
    kind.AddSpecialProperty(WolfAttractor);
    EXPECT_EQ(kind.GetSpecialProperties(), 3);
    kind.AddSpecialProperty(WolfRepeller);
    EXPECT_EQ(kind.GetSpecialProperties(), 3);
    kind.AddSpecialProperty(kSpecialProperty128);
    EXPECT_EQ(kind.GetSpecialPropertiesAsVector(), (std::vector<int>{1, 2, 128}));
    // One matching bit is enough. The repeller is not set, but 128 is, so the combined question is
    // answered with true while the repeller alone gives false.
    EXPECT_TRUE(kind.HasSpecialProperty(kSpecialProperty128 | RatRepeller));
    EXPECT_FALSE(kind.HasSpecialProperty(RatRepeller));
}

TEST(PuzzleDefinitionIds, GraphicNames) {
    PuzzleDefinition kind;
    kind.SetPuzzleID(1);
    DataFile file("Config/puzzle_def.csv", "h\n" + Row(1, 100, {{5, "wheat.png"}, {6, "1"}}), CellRule::kCollapseRuns);
    Config* config = Config::Create();
    config->NewLoadPuzzleDefinitions(file);
    PuzzleDefinition* wheat = config->GetGlobalPuzzleDefinition(1);
    ASSERT_NE(wheat, nullptr);
    // The suffix goes in front of the extension. With cell 6 set to 1, the default graphic is the
    // variant ending in _2, while the small graphic has no number.
    EXPECT_EQ(wheat->GetPngNameForDefaultGraphic(), "wheat_2.png");
    EXPECT_EQ(wheat->GetPngNameForSmallGraphic(), "wheat_small.png");
    Config::Cleanup();
}

TEST_F(TileData, ResearchDependentValuesAndExperienceBonus) {
    // Cells 10, 12 and 14 hold the minimum group, next count and resource count that apply before
    // research: 4, 5 and 8.
    Load(Row(40, 120, {{10, "4"}, {12, "5"}, {14, "8"}, {17, "5"}, {20, "3"}, {29, "20"}}));
    PuzzleDefinition* kind = Kind(40);
    ASSERT_NE(kind, nullptr);
    // The setters change the researched values only; those from the row stay as they were. The
    // modifier is added on top, so the researched minimum group is 3 + 2 = 5.
    kind->SetMinGroup(3);
    kind->ChangeMinGroupModifier(2);
    kind->SetNextPuzzleCount(7);
    kind->SetResourceCount(9);
    // No profile: researched values, no bonus.
    EXPECT_EQ(kind->GetMinGroup(), 5);
    EXPECT_EQ(kind->GetExp(), 3);
    Profile::Create();
    Profile* profile = Profile::GetInstance();
    // A status short of researched switches all three getters back to the row's values, and the
    // modifier of 2 is ignored.
    profile->SetPuzzleResearchStatus(40, kResearchStatusResearching);
    EXPECT_EQ(kind->GetMinGroup(), 4);  // before research, whatever the modifier
    EXPECT_EQ(kind->GetNextPuzzleCount(), 5);
    EXPECT_EQ(kind->GetResourceCount(), 8);
    profile->SetPuzzleResearchStatus(40, kResearchStatusResearched);
    EXPECT_EQ(kind->GetMinGroup(), 5);
    EXPECT_EQ(kind->GetNextPuzzleCount(), 7);
    EXPECT_EQ(kind->GetResourceCount(), 9);
    // The bonus is rounded up before it is added, so even a tenth of a small value brings a whole
    // point.
    profile->IncreaseExpBonus(0.1);
    EXPECT_EQ(kind->GetExp(), 4);            // 3 + ceil(0.3)
    EXPECT_EQ(kind->GetNextPuzzleExp(), 6);  // 5 + ceil(0.5)
}

TEST_F(TileData, ShortRowKeepsDefaultsAndJoinsItsGroup) {
    // The row ends after the group, so later fields keep their defaults. Most of these are -1, but
    // the unlock currency is 1.
    Load("7,2,110\n");
    PuzzleDefinition* kind = Kind(7);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->GetBoardMode(), kBoardModeMine);
    EXPECT_EQ(kind->GetGroup(), 110);
    EXPECT_EQ(kind->GetNextGroup(), -1);
    EXPECT_EQ(kind->GetBaseMinGroup(), -1);
    EXPECT_EQ(kind->GetLevel(), -1);
    EXPECT_EQ(kind->GetUnlockCurrencyType(), 1);
    EXPECT_EQ(kind->GetUnlockMethod(), -1);
    // The group did not exist before; loading the first tile that names it creates it.
    ASSERT_NE(mpConfig->GetPuzzleGroupByID(110), nullptr);
    EXPECT_TRUE(mpConfig->GetPuzzleGroupByID(110)->GetPuzzles().count(7));
    EXPECT_TRUE(mpConfig->GetAlmanacPuzzleLists().empty());
}

TEST_F(TileData, ListCellsAndTheUnlockedByStep) {
    // Each list cell has its own grammar: plain values, pairs or triples. The samples mix in -1
    // entries, duplicates and numbers out of range to show what is dropped.
    Load(Row(2, 101,
             {{7, "5;-1;9;9"},
              {8, "a.plist;b.plist"},
              {9, "120;-1;121"},
              {23, "45"},
              {30, "3;10;0;5;3;7"},
              {32, "4;-1"},
              {33, "7;1.5;2;8;0;1"},
              {34, "1;3"},
              {35, "d1;-1"}}) +
         Row(3, 102, {{23, "45"}, {34, "2;5;0;33"}}) + Row(45, 125, {{23, "-1"}}) + Row(4, 103, {{23, "99"}}));
    PuzzleDefinition* two = Kind(2);
    ASSERT_NE(two, nullptr);
    // The first number is the tile's own sound and the rest are background sounds. From "5;-1;9;9"
    // that leaves 5 and a single 9, as -1 is skipped and the repeat is not added.
    EXPECT_EQ(two->GetSoundName(), 5);
    EXPECT_EQ(two->GetBackgroundSoundNames(), (std::vector<SoundName>{static_cast<SoundName>(9)}));
    EXPECT_TRUE(two->HasParticles());
    EXPECT_EQ(two->GetParticles(), (std::vector<std::string>{"a.plist", "b.plist"}));
    EXPECT_EQ(two->GetConnectionInfo()->GetGroupConnections(), (std::set<int>{120, 121}));
    EXPECT_EQ(two->GetConnectionInfo()->GetPuzzleConnections(), (std::set<int>{4}));
    // The cell is read as pairs of resource and amount. From "3;10;0;5;3;7" the pair for resource
    // 0 is dropped and the second price for 3 does not replace the first, leaving 3 at 10.
    EXPECT_EQ(two->GetResearchPrices(), (std::map<int, int>{{3, 10}}));
    // Actions are triples of a type and two parameters, so six numbers make two actions: type 7
    // with 1.5 and 2, then type 8 with 0 and 1.
    ASSERT_EQ(two->GetUnlockActions().size(), 2u);
    EXPECT_EQ(two->GetUnlockActions()[1].miType, 8);
    EXPECT_FLOAT_EQ(two->GetUnlockActions()[0].mfParam1, 1.5f);
    EXPECT_EQ(two->GetSpecialProperties(), 1);  // 3 is RatRepeller, refused beside RatAttractor
    // Descriptions are text, so here "-1" is kept as an entry and does not mean an empty list.
    EXPECT_EQ(two->GetDescriptions(), (std::vector<std::string>{"d1", "-1"}));
    // Property number n sets bit n - 1: 2 gives 2 and 5 gives 16. The numbers 0 and 33 have no bit
    // in the mask and are ignored.
    EXPECT_EQ(Kind(3)->GetSpecialProperties(), 2 | 16);
    EXPECT_FALSE(Kind(3)->HasParticles());
    EXPECT_EQ(Kind(45)->GetUnlocksPuzzle(), 0);
    // This list is the reverse of cell 23, filled from the tiles that name 45. Tiles 2 and 3 stand
    // before 45 in the file, so the links are complete only once all rows are in. Tile 4 names 99,
    // which does not exist, and loading carries on regardless.
    EXPECT_EQ(Kind(45)->GetUnlockedBy(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Kind(4)->GetUnlockedBy().empty());
}

TEST_F(TileData, AlmanacListsAreStableAndARepeatedIdKeepsTheFirstRow) {
    testsupport::LogCapture log;
    // Cell 31 is the position in the almanac. Tiles 12 and 13 tie at 1 and must keep their file
    // order, and 11 follows with 3. The repeated 11 would come first with its 0 if it replaced the
    // earlier row.
    Load(Row(11, 5, {{25, "1"}, {31, "3"}}) + Row(12, 5, {{25, "1"}, {31, "1"}}) + Row(13, 5, {{25, "1"}, {31, "1"}}) +
         Row(11, 5, {{1, "3"}, {25, "1"}, {31, "0"}}));
    const auto& list = mpConfig->GetAlmanacPuzzleLists().at(5);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetPuzzleID(), 12);
    EXPECT_EQ(list[1]->GetPuzzleID(), 13);
    EXPECT_EQ(list[2]->GetPuzzleID(), 11);
    EXPECT_EQ(Kind(11)->GetBoardMode(), kBoardModeAny);
    EXPECT_TRUE(log.contains("line 5"));
    EXPECT_TRUE(PuzzleSort(list[0], list[2]));
    // Equal positions must compare as false, as a sort predicate requires; this is also what
    // leaves the tie to a stable sort. A null on the left is never less.
    EXPECT_FALSE(PuzzleSort(list[0], list[1]));
    EXPECT_FALSE(PuzzleSort(nullptr, list[2]));
}

TEST_F(TileData, MalformedWholeNumberIsReportedWithFileAndLine) {
    testsupport::LogCapture log;
    // A bad single value falls back to its default of -1, while a bad entry in a list costs only
    // that entry: "12;abc" still yields 12.
    Load(Row(1, 100, {{21, "x"}, {9, "12;abc"}}));
    EXPECT_EQ(Kind(1)->GetChestLevelField(), -1);
    EXPECT_EQ(Kind(1)->GetConnectionInfo()->GetGroupConnections(), (std::set<int>{12}));
    EXPECT_TRUE(log.contains("Config/puzzle_def.csv line 2")) << log.all();
}

TEST_F(TileData, GroupsSurviveAPerGameReloadWithTheirActiveMember) {
    Load(Row(1, 100) + Row(40, 120));
    PuzzleGroup* group = mpConfig->GetPuzzleGroupByID(100);
    // The manager has to exist before a listener can be registered with it.
    VRNEventManager::Create();
    int sent = 0;
    // Counts only events that carry exactly group 100 and tile 1, so other messages do not disturb
    // the result.
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        auto* data = event->GetDataAs<VRNEventData<std::pair<int, int>>>();
        if (data && data->value == std::make_pair(100, 1)) ++sent;
        return false;
    });
    registerListener(&listener, kVRNEventActivePuzzleInGroupChanged);
    group->SetActivePuzzle(1);
    // Setting the member that is already active is no change and sends no second event, hence a
    // count of 1.
    group->SetActivePuzzle(1);
    EXPECT_EQ(sent, 1);
    // The cleanup removes the tile kinds but keeps the group objects and their active ids. Until
    // the reload there is no definition for id 1, so the lookup gives nullptr; afterwards the same
    // group pointer leads to the new tile 1. Pointers to the old kinds must not be kept across
    // this call.
    mpConfig->CleanupDynamicConfigs();
    EXPECT_EQ(mpConfig->GetGlobalPuzzleDefinitionFromGroup(100), nullptr);
    Load(Row(1, 100) + Row(40, 120));
    EXPECT_EQ(mpConfig->GetPuzzleGroupByID(100), group);
    EXPECT_EQ(mpConfig->GetGlobalPuzzleDefinitionFromGroup(100), Kind(1));
    EXPECT_EQ(mpConfig->GetGlobalPuzzleDefinitionFromGroup(120), nullptr);  // never made active
    // Done while the listener, a local variable, is still alive.
    VRNEventManager::Cleanup();
}

TEST_F(TileData, DerivationWalksTheActiveKindsOfTheNextGroups) {
    Load(Row(23, 140, {{11, "142"}, {15, "1"}}) + Row(24, 142, {{11, "143"}, {15, "2"}}) + Row(25, 143, {{15, "3"}}) +
         Row(28, 141, {{15, "1"}}) + Row(33, 145, {{15, "2"}}));
    // Cell 11 names a next group, not a tile, so each step goes through that group's active
    // member: 23 to group 142 and tile 24, then to group 143 and tile 25. The walk stops at a
    // group without an active member, which is why the first check fails until 25 is set.
    mpConfig->GetPuzzleGroupByID(142)->SetActivePuzzle(24);
    EXPECT_FALSE(Kind(23)->HasDerivationOfPuzzleID(25));  // group 143 has no active kind yet
    mpConfig->GetPuzzleGroupByID(143)->SetActivePuzzle(25);
    EXPECT_TRUE(Kind(23)->HasDerivationOfPuzzleID(25));
    // A tile counts as derived from itself; an id that is not loaded gives false.
    EXPECT_TRUE(Kind(23)->HasDerivationOfPuzzleID(23));
    EXPECT_FALSE(Kind(28)->HasDerivationOfPuzzleID(25));
    EXPECT_FALSE(Kind(23)->HasDerivationOfPuzzleID(999));
    // Tile 25 is reached from 23 but not from 28, and the water checks agree: it is low and not
    // deep. Tile 33 lies outside the chain.
    EXPECT_TRUE(Kind(25)->IsLowWaterBased());
    EXPECT_FALSE(Kind(25)->IsDeepWaterBased());
    EXPECT_FALSE(Kind(33)->IsLowWaterBased());
}

TEST_F(TileData, ChestLevelOfAMapIsItsChestsLevel) {
    // The level is read from the chest's row: map 90 belongs to chest 108, whose cell 21 is 4, and
    // the picture name pads that to 04. The chest of map 91 has no row here, so its level is -1.
    Load(Row(90, 165) + Row(108, 185, {{21, "4"}}) + Row(91, 166));
    EXPECT_EQ(Kind(90)->GetChestLevel(), 4);
    EXPECT_EQ(Kind(90)->GetOpenedChestPngName(), "chest_04_open.png");
    EXPECT_EQ(Kind(91)->GetChestLevel(), -1);
}

class SeasonBar : public TimeFlowBar {
public:
    int GetTime() const override { return 0; }
    int GetMaxTime() const override { return 10; }
    int GetCurrentSeason() const override { return miSeason; }
    int miSeason = 1;
};

TEST(PuzzleDefinitionSeasons, CurrentProbabilityFollowsTheBarsSeason) {
    PuzzleDefinition kind;
    for (int season = 1; season <= 4; ++season) kind.SetSeasonProbability(season, 0.1f * season);
    kind.ResetCurrentProbability();
    // Without a bar there is no season to ask for, and the value for season 1 is used.
    EXPECT_FLOAT_EQ(kind.GetCurrentProbability(), 0.1f);  // no bar
    {
        SeasonBar bar;
        // The bar is installed by hand as the global instance, which ResetCurrentProbability
        // consults on each call.
        TimeFlowBar::mpInstance = &bar;
        // Seasons outside 1 to 4, here -1 and 5, fall back to season 1 and so give 0.1 instead of
        // reading past the stored values.
        for (auto [season, expected] :
             std::vector<std::pair<int, float>>{{3, 0.3f}, {4, 0.4f}, {-1, 0.1f}, {5, 0.1f}}) {
            bar.miSeason = season;
            kind.ResetCurrentProbability();
            EXPECT_FLOAT_EQ(kind.GetCurrentProbability(), expected) << season;
        }
    }
    // Nothing in the test resets the pointer, so the bar's destructor has to clear it at the end
    // of the block; otherwise later tests would use a destroyed object.
    EXPECT_EQ(TimeFlowBar::mpInstance, nullptr);
}

// The count is the inverse of the chance, rounded up: 1 / 0.3 is about 3.33, which gives 4. A
// chance of zero can never succeed and yields INT_MAX in place of a division by zero.
TEST(PuzzleDefinitionUnlock, ChanceGivesTheLongChainsNeeded) {
    PuzzleDefinition kind;
    kind.SetChanceToUnlockPuzzle(0.3f);
    EXPECT_EQ(kind.GetLongChainsToUnlock(), 4);
    kind.SetChanceToUnlockPuzzle(0.f);
    EXPECT_EQ(kind.GetLongChainsToUnlock(), INT_MAX);
}

TEST(MorphersAndLights, FilesReadInTheirColumnOrder) {
    Config* config = Config::Create();
    DataFile minerals("Config/minerals.csv", "h\n1,1,254,5,11,12\n1,2,255,6,0,13\n2,1,255\n", CellRule::kCollapseRuns);
    testsupport::LogCapture log;
    config->LoadMorpherDefinitions(minerals);
    MorpherDefinition* morpher = config->GetMorpherDefinitionByID(1);
    ASSERT_NE(morpher, nullptr);
    EXPECT_EQ(morpher->miMorpherPuzzle, 254);
    EXPECT_EQ(morpher->miRequiredChain, 5);
    EXPECT_EQ(morpher->miKind, 11);
    EXPECT_EQ(morpher->miResultPuzzle, 12);
    EXPECT_EQ(config->GetMorpherDefinitionByID(2), nullptr);
    EXPECT_TRUE(log.contains("line 4"));

    const std::string lights = "h\n12,255,128,0,1\n13,51\n";
    Settings* settings = Settings::Create();
    // The performance level is read while the lights load, so it is set first. The row for tile 12
    // ends in an extra 1 and is left out at level 3 but loaded at 4; the row for 13 lacks that
    // cell and loads at both.
    for (int level : {3, 4}) {
        settings->miPerformanceLevel = level;
        // Drops the lights of the previous pass, so that each level is judged on its own load.
        config->CleanupStaticConfigs();
        DataFile file("Config/lights.csv", lights, CellRule::kCollapseRuns);
        config->LoadLightInfo(file);
        LightInfo* light = config->GetLightInfoForPuzzle(12);
        if (level == 3) {
            EXPECT_EQ(light, nullptr);
        } else {
            ASSERT_NE(light, nullptr);
            EXPECT_FLOAT_EQ(light->mfRed, 1.f);
            // Channels are given from 0 to 255 and stored as fractions: 128 / 255 is about 0.502.
            EXPECT_NEAR(light->mfGreen, 0.502f, 0.001f);
            EXPECT_FLOAT_EQ(light->mfBlue, 0.f);
            EXPECT_FLOAT_EQ(light->mfAlpha, 1.f);
        }
        ASSERT_NE(config->GetLightInfoForPuzzle(13), nullptr);
        // 51 / 255 = 0.2, and the channels missing from the short row are 0.
        EXPECT_FLOAT_EQ(config->GetLightInfoForPuzzle(13)->mfRed, 0.2f);
        EXPECT_FLOAT_EQ(config->GetLightInfoForPuzzle(13)->mfGreen, 0.f);
    }
    Settings::Cleanup();
    Config::Cleanup();
}

// The bundled tiles: every kind the sample world names exists, with a frame for its graphic.
TEST(SampleTiles, EveryNamedKindLoadsWithItsFrames) {
    // Declared first and therefore destroyed last, after the log capture and the explicit Config
    // cleanup.
    testsupport::EngineHarness harness;
    Config* config = Config::Create();
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    config->LoadStaticConfigs();
    config->LoadDynamicConfigs();
    // The bundled files must load without a captured message; the full text is printed when one
    // appears.
    EXPECT_TRUE(log.lines().empty()) << log.all();
    std::vector<int> ids = {2,  3,  11, 12, 13, 14,  15,  16,  17,  18,  19, 20,
                            23, 28, 33, 36, 38, 121, 245, 263, 264, 265, 266};
    // Covers all maps and chests, 85 to 120; the next loop adds the pirates 251 to 253 and the
    // morphers 254 to 262.
    for (int id = 85; id <= 120; ++id) ids.push_back(id);
    for (int id = 251; id <= 262; ++id) ids.push_back(id);
    for (int id : ids) EXPECT_NE(config->GetGlobalPuzzleDefinition(id), nullptr) << id;
    EXPECT_EQ(config->GetMorpherDefinitions().size(), 9u);
    // Each of the four board modes needs at least one tile of its own; tiles with mode 0 do not
    // count for the others here.
    for (int mode = 0; mode <= 3; ++mode) {
        bool found = false;
        for (const auto& entry : config->GetPuzzleDefinitions()) found |= entry.second->GetBoardMode() == mode;
        EXPECT_TRUE(found) << mode;
    }
    // The atlas has to be in the cache before the loop, because frames are looked up there by
    // name. A tile passes only if both its default and its small graphic are found.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/puzzles.plist");
    for (const auto& entry : config->GetPuzzleDefinitions()) {
        const PuzzleDefinition* kind = entry.second;
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kind->GetPngNameForDefaultGraphic()),
                  nullptr)
            << kind->GetPuzzleID();
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kind->GetPngNameForSmallGraphic()),
                  nullptr)
            << kind->GetPuzzleID();
    }
    Config::Cleanup();
}

}  // namespace

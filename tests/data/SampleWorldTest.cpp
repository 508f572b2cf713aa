// The bundled sample world as the static data reads it: the ids the game's code names exist, every
// id a row refers to is defined, and every frame a record or layout draws is listed in an atlas.

#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/CollectionDefinition.h"
#include "data/AdRewardDefinition.h"
#include "data/BuildingStruct.h"
#include "data/CaravanDefinition.h"
#include "data/CastleEntityDefinition.h"
#include "data/ChallengeDefinition.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/DailyRewardDefinition.h"
#include "data/EntityDefinition.h"
#include "data/InAppDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/PuzzleTutorialDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "data/TreasureDefinition.h"
#include "engine/base/FileUtils.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSpotDefinition.h"
#include "quests/RoyalQuestDefinition.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Every frame name listed in the bundled atlases.
std::set<std::string> AtlasFrames() {
    // Reads the atlases as plain text: on a line whose first word is "frame", the second word is
    // the name, so "frame tower.png 0 0" would add tower.png. Names must not contain blanks. The
    // set merges names that occur in several atlases.
    std::set<std::string> frames;
    const std::string dir = testsupport::assetsDir() + "/Atlases/";
    DIR* handle = opendir(dir.c_str());
    // A missing directory gives an empty set. The caller asserts that the set isn't empty, so this
    // shows up as one failure instead of one for each picture.
    if (!handle) return frames;
    while (dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        // The length test has to come first. For "." the subtraction 1 - 6 would wrap around to a
        // huge position, and substr would throw.
        if (name.size() < 6 || name.substr(name.size() - 6) != ".plist") continue;
        std::ifstream in(dir + name);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string word, frame;
            // Blank lines and lines with a single word fail the extraction and are passed over.
            if (words >> word >> frame && word == "frame") frames.insert(frame);
        }
    }
    closedir(handle);
    return frames;
}

// Loads the complete sample world anew for each test and keeps what was logged meanwhile, so a
// test can change or reload records without affecting the next one.
class SampleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        mpConfig = Config::Create();
        // Opened before the loads so that it sees their messages. It ends with SetUp, which is why
        // the lines are copied into mvWarnings.
        testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        mvWarnings = log.lines();
    }
    void TearDown() override {
        Config::Cleanup();
        engine::FileUtils::destroyInstance();
    }
    Config* mpConfig = nullptr;
    std::vector<std::string> mvWarnings;
};

// The text after the assertion is evaluated only when it fails, so front() is never called on an
// empty list. A failure prints the first message only.
TEST_F(SampleWorld, LoadsWithoutAMessage) { EXPECT_TRUE(mvWarnings.empty()) << mvWarnings.front(); }

// Walks the links between land spots. Two numberings are in play: the record id, used by
// GetLandSpotDefinition, and the spot number miSpotID, used by the paths.
TEST_F(SampleWorld, TheLandItsSpotsAndKingdomLevels) {
    ASSERT_NE(mpConfig->GetLandDefinition(1), nullptr);
    ASSERT_NE(mpConfig->GetLandSpotDefinitionForSpot(1), nullptr);
    ASSERT_NE(mpConfig->GetLandSpotDefinitionForSpot(2), nullptr);
    // Villages 1, 2, 3 and 5 are the ones this and later tests ask for by number.
    for (int village : {1, 2, 3, 5}) EXPECT_NE(mpConfig->GetLandSpotDefinitionForVillage(village), nullptr) << village;
    for (const auto& [id, spot] : mpConfig->GetLandSpotDefinitions()) {
        // Next and previous spots are given as record ids. A previous spot of -1 means there is
        // none, and a dialog of -1 likewise.
        for (int next : spot->msNextSpots) EXPECT_NE(mpConfig->GetLandSpotDefinition(next), nullptr) << id;
        if (spot->miPreviousSpot != -1) {
            EXPECT_NE(mpConfig->GetLandSpotDefinition(spot->miPreviousSpot), nullptr);
        }
        if (spot->miDialogID != -1) {
            EXPECT_NE(mpConfig->GetDialogDefinition(spot->miDialogID), nullptr) << id;
        }
    }
    // Every spot but the first is reached by a path.
    std::set<int> reached;
    // Collects the ends of all paths before checking any spot, because a spot may be reached from
    // a record that comes later in the map.
    for (const auto& [id, spot] : mpConfig->GetLandSpotDefinitions())
        reached.insert(spot->mvPaths.begin(), spot->mvPaths.end());
    for (const auto& [id, spot] : mpConfig->GetLandSpotDefinitions())
        if (spot->miPreviousSpot != -1) {
            // The lookup uses miSpotID and not the record id, since that is what the paths list.
            // With record ids the check would pass or fail by coincidence wherever the two differ.
            EXPECT_TRUE(reached.count(spot->miSpotID)) << id;
        }
    ASSERT_NE(mpConfig->GetKingdomLevelDefinitionForKingdomLevel(0), nullptr);
    EXPECT_NE(mpConfig->GetDefaultRoofColor(), nullptr);
    EXPECT_NE(mpConfig->GetDefaultWallsColor(), nullptr);
    EXPECT_NE(mpConfig->GetDefaultCoatColor(), nullptr);
}

TEST_F(SampleWorld, EntitiesTheGameNamesExist) {
    // These ids are fixed in the game's code, so removing one from the data breaks a lookup there
    // even if no other row refers to it.
    for (int id : {4, 17, 66, 75, 95, 96, 118, 120, 121, 130, 131, 134, 169, 170, 182, 183, 2012, 2116, 2121, 2261})
        EXPECT_NE(mpConfig->GetEntityDefinition(id), nullptr) << "entity " << id;
    for (int id : {1002, 1003, 1018, 1039, 1080, 1098}) EXPECT_NE(mpConfig->GetToolDefinition(id), nullptr) << id;
    // The four worker ids are also in the entity list above: each must be found by both lookups.
    for (int id : {2012, 2116, 2121, 2261}) EXPECT_NE(mpConfig->GetWorkerDefinition(id), nullptr) << id;
    ASSERT_NE(mpConfig->GetCastleDefinitionByID(1), nullptr);
    EXPECT_TRUE(mpConfig->GetCastleDefinitionByID(1)->mbCastle);
    EXPECT_NE(mpConfig->GetResourceDefinition(2), nullptr);
    EXPECT_NE(mpConfig->GetCastleDefinitionsForLand(1), nullptr);
}

// Follows the ids in entity and castle rows to the records they name. Entities refer to entities
// and castles to castles, so the same number can mean a different record in each half.
TEST_F(SampleWorld, EveryIdARowNamesIsDefined) {
    for (const auto& [id, e] : mpConfig->GetEntityDefinitions()) {
        for (int other : e->mvRequiredEntities) EXPECT_NE(mpConfig->GetEntityDefinition(other), nullptr) << id;
        for (int other : e->mvToBeUnlockedEntities) EXPECT_NE(mpConfig->GetEntityDefinition(other), nullptr) << id;
        // The key of a price is the resource to pay with; the amount isn't checked here.
        for (const auto& [resource, amount] : e->mmPrices)
            EXPECT_NE(mpConfig->GetResourceDefinition(resource), nullptr) << id << " price " << resource;
        for (const BonusDesc& bonus : e->mvBonuses) {
            // The kind decides what miValue means: 2 makes it a resource id, 3 an entity id, and 1
            // a number from 1 to 3. A value of 2 is thus looked up as a resource under kind 2 but
            // only has to be in range under kind 1.
            if (bonus.miKind == 2) {
                EXPECT_NE(mpConfig->GetResourceDefinition(bonus.miValue), nullptr) << id;
            }
            if (bonus.miKind == 3) {
                EXPECT_NE(mpConfig->GetEntityDefinition(bonus.miValue), nullptr) << id;
            }
            if (bonus.miKind == 1) {
                EXPECT_TRUE(bonus.miValue >= 1 && bonus.miValue <= 3) << id;
            }
        }
        // A colour of -1 means the entity names none, so only other values are looked up.
        if (e->miRoofColorID != -1) {
            EXPECT_NE(mpConfig->GetColorDefinition(e->miRoofColorID), nullptr) << id;
        }
        if (e->miWallsColorID != -1) {
            EXPECT_NE(mpConfig->GetColorDefinition(e->miWallsColorID), nullptr) << id;
        }
    }
    for (const auto& [id, castle] : mpConfig->GetCastleDefinitions()) {
        // The castle's land has to exist as well, because GetCastleDefinitionsForLand finds
        // castles by it.
        EXPECT_NE(mpConfig->GetLandDefinition(castle->miLandID), nullptr) << id;
        for (int other : castle->mvRequiredEntities) EXPECT_NE(mpConfig->GetCastleDefinitionByID(other), nullptr) << id;
        for (int other : castle->mvToBeUnlockedEntities)
            EXPECT_NE(mpConfig->GetCastleDefinitionByID(other), nullptr) << id;
    }
}

TEST_F(SampleWorld, TilesProduceDefinedResourcesAndRecordsNameDefinedGroups) {
    // A negative resource marks a tile that produces nothing.
    for (const auto& [id, puzzle] : mpConfig->GetPuzzleDefinitions())
        if (puzzle->GetResource() >= 0) {
            EXPECT_NE(mpConfig->GetResourceDefinition(puzzle->GetResource()), nullptr) << id;
        }
    ASSERT_NE(mpConfig->GetResourceDefinition(2), nullptr);
    // Ties the two directions together: the group that resource 2 names as its producer must be
    // the group tile 1 belongs to.
    EXPECT_EQ(mpConfig->GetResourceDefinition(2)->miProducingGroup, mpConfig->GetGlobalPuzzleDefinition(1)->GetGroup());
    for (const auto& [id, e] : mpConfig->GetEntityDefinitions())
        for (const ActionDesc& action : e->mvActions)
            if (action.miType == 17 || action.miType == 18) {
                // Actions of types 17 and 18 carry a puzzle group id in mfParam1, a general
                // parameter, hence the cast before the lookup. For other types the parameter isn't
                // treated as a group.
                EXPECT_NE(mpConfig->GetPuzzleGroupByID(static_cast<int>(action.mfParam1)), nullptr) << id;
            }
    for (const auto& [id, e] : mpConfig->GetEntityDefinitions()) {
        // Only entities drawn from a layout are looked up. One whose layout is missing is skipped
        // here, because the frame test at the end reports it.
        const BuildingStruct* layout =
            e->meGraphicKind == kEntityGraphicLayout ? mpConfig->GetBuildingStruct(e->msGraphicName) : nullptr;
        if (!layout) continue;
        for (const BuildingStruct::Item& item : layout->mvItems)
            if (item.miPuzzleGroupID != -1) {
                EXPECT_NE(mpConfig->GetPuzzleGroupByID(item.miPuzzleGroupID), nullptr) << id;
            }
    }
}

// Covers three board modes with six chest levels each, 18 combinations, because chests and
// treasures are looked up by level and mode together. A gap in the data would show only on a board
// of exactly that mode and level.
TEST_F(SampleWorld, EveryChestLevelOfEveryModeHasChestsAndTreasuresThatPayDefinedThings) {
    for (BoardMode mode : {kBoardModeField, kBoardModeMine, kBoardModeSea}) {
        for (int level = 1; level <= 6; ++level) {
            const auto chests = mpConfig->GetChestDefinitions(level, mode);
            ASSERT_FALSE(chests.empty()) << mode << " level " << level;
            for (const ChestDefinition* chest : chests)
                EXPECT_NE(mpConfig->GetPuzzleGroupByID(chest->miPuzzleGroup), nullptr);
            const auto treasures = mpConfig->GetTreasureDefinitions(level, mode);
            ASSERT_FALSE(treasures.empty()) << mode << " level " << level;
            for (const TreasureDefinition* t : treasures) {
                // With a base chance of 0 or less a treasure would be listed without a chance of
                // its own to be drawn.
                EXPECT_GT(t->mfBaseChance, 0.f);
                // The reward type decides what miRewardID refers to. An id of 2 is a plain number
                // from 1 to 3 for a currency, but must be a defined resource or a defined tool for
                // the other two types.
                if (t->meRewardType == kRewardCurrency) {
                    EXPECT_TRUE(t->miRewardID >= 1 && t->miRewardID <= 3) << t->miID;
                }
                if (t->meRewardType == kRewardResource) {
                    EXPECT_NE(mpConfig->GetResourceDefinition(t->miRewardID), nullptr);
                }
                if (t->meRewardType == kRewardTool) {
                    EXPECT_NE(mpConfig->GetToolDefinition(t->miRewardID), nullptr);
                }
            }
        }
        EXPECT_FALSE(mpConfig->GetCollectionDefinitions(1, mode).empty()) << mode;
    }
    for (const CollectionDefinition* c : mpConfig->GetMuseumCollections()) {
        // Each museum collection has exactly five pictures; one more fails as well as one less.
        EXPECT_EQ(c->mvItemPictures.size(), 5u) << c->miID;
        if (c->meRewardType == kRewardPuzzle) {
            EXPECT_NE(mpConfig->GetGlobalPuzzleDefinition(c->miRewardID), nullptr);
        }
    }
}

TEST_F(SampleWorld, TheAchievementsAreListedByTypeLevelAndGroupAfterTheLoad) {
    // SetUp loaded the dynamic records before the managers existed. They are dropped, the managers
    // created, and the records loaded again, so that this load finds managers to fill. Creating
    // them after the load would leave the lists empty.
    mpConfig->CleanupDynamicConfigs();
    ChallengeManager::Create();
    AchievementManager* achievements = AchievementManager::Create();
    mpConfig->LoadDynamicConfigs();
    EXPECT_EQ(achievements->GetAchievementDefinitionByID(5), nullptr) << "the skipped row";
    ASSERT_NE(achievements->GetAchievementsForType(1024), nullptr);
    EXPECT_EQ(achievements->GetAchievementsForType(1024)->front()->miTypeParameter, 4);
    std::vector<int> tiers;
    for (const AchievementDefinition* tier : achievements->GetBadgesFromGroup(2)) tiers.push_back(tier->miID);
    // Compares whole vectors, so the tiers must come in this order with none missing or extra. The
    // list for level 1 below is held to the same rule.
    EXPECT_EQ(tiers, (std::vector<int>{8, 9, 10}));
    // A type parameter of -1 stands for an achievement without one, unlike the 4 of type 1024
    // above.
    EXPECT_EQ(achievements->GetAchievementsForType(1060)->front()->miTypeParameter, -1);
    ASSERT_NE(achievements->GetAchievementsForLevel(1), nullptr);
    std::vector<int> level;
    for (const AchievementDefinition* a : *achievements->GetAchievementsForLevel(1)) level.push_back(a->miID);
    EXPECT_EQ(level, (std::vector<int>{1, 6}));
    // The managers go in the reverse order of their creation, and both before TearDown destroys
    // Config.
    AchievementManager::Cleanup();
    ChallengeManager::Cleanup();
}

TEST_F(SampleWorld, ChallengesAndAchievementsReachTheirOwners) {
    // The same order as in the test before: drop, create the managers, load again.
    mpConfig->CleanupDynamicConfigs();
    ChallengeManager* hub = ChallengeManager::Create();
    AchievementManager* achievements = AchievementManager::Create();
    mpConfig->LoadDynamicConfigs();
    for (int id : {1, 3, 4}) EXPECT_NE(hub->GetChallenge(id), nullptr) << "challenge " << id;
    bool royalTier = false;
    for (const auto& [id, c] : hub->GetChallenges()) {
        // At least one challenge must have tier 1001, the tier by which the caravan test below
        // looks up a royal quest.
        royalTier = royalTier || c->miTier == 1001;
        if (c->miGiverEntityID != -1) {
            EXPECT_NE(mpConfig->GetEntityDefinition(c->miGiverEntityID), nullptr) << id;
        }
        // A reward is a pair of kind and value; only for kind 3 is the value a tile id.
        for (const auto& [kind, value] : c->mvRewards)
            if (kind == 3) {
                EXPECT_NE(mpConfig->GetGlobalPuzzleDefinition(value), nullptr) << id;
            }
        // For challenge type 4 miObjectiveCount holds a tile id despite its name, so it must name
        // a defined tile. For other types it isn't checked.
        if (c->meChallengeType == 4) {
            EXPECT_NE(mpConfig->GetGlobalPuzzleDefinition(c->miObjectiveCount), nullptr) << id;
        }
        // A village of -1 is allowed next to the numbers 1 to 5, so code reading this list must
        // not take each entry for a village id.
        for (int village : c->mvVillages) EXPECT_TRUE(village == -1 || (village >= 1 && village <= 5)) << id;
    }
    EXPECT_TRUE(royalTier);
    EXPECT_FALSE(achievements->GetAchievements().empty());
    for (const auto& [id, a] : achievements->GetAchievements())
        EXPECT_TRUE(a->meType >= 1000 && a->meType <= 1062) << id;
    AchievementManager::Cleanup();
    ChallengeManager::Cleanup();
}

TEST_F(SampleWorld, EverySeaPresetNamesTheShipSoItKeepsItsWaterAcrossABoard) {
    int seas = 0;
    for (const auto& [id, village] : mpConfig->GetVillageDefinitions()) {
        // Villages without a sea have preset -1 and are skipped. The others are counted, and the
        // last line needs that count above zero, or the test would pass without having checked a
        // single sea.
        if (village->GetSeaData()->miPresetID == -1) continue;
        ++seas;
        GameRuleset* ruleset = village->GetGameRuleset();
        // Preparing a preset changes the shared tile definitions, not a copy per village. The ship
        // therefore has to be read right after this call, before the next village prepares its
        // own.
        ruleset->PreparePuzzleDefinitionsForPreset();
        const PuzzleDefinition* ship = mpConfig->GetGlobalPuzzleDefinition(38);
        ASSERT_NE(ship, nullptr);
        // The sets must be equal, so a missing group fails and so does a connection to any further
        // group.
        EXPECT_EQ(ship->GetConnectionInfo()->GetGroupConnections(), (std::set<int>{140, 141})) << "village " << id;
    }
    EXPECT_GT(seas, 0);
}

TEST_F(SampleWorld, VillagesWithTheirPresetsEntitiesAndEndlessPresets) {
    for (int id : {1, 2, 3, 5}) {
        const VillageDefinition* v = mpConfig->GetVillageDefinition(id);
        ASSERT_NE(v, nullptr) << "village " << id;
        EXPECT_NE(mpConfig->GetLandDefinition(v->miLandID), nullptr) << id;
        EXPECT_NE(mpConfig->GetLandSpotDefinitionForVillage(id), nullptr) << id;
        // The ids unlocked at start are resolved into entities, and one that isn't defined leaves
        // the second list shorter: five ids with one unknown would give four entities.
        EXPECT_EQ(v->mvUnlockedEntities.size(), v->mvUnlockedAtStart.size()) << "every start entity exists in " << id;
        for (int entity : v->mvInitialBuildings) EXPECT_NE(mpConfig->GetBuildingDefinition(entity), nullptr) << id;
        for (MusicName music : v->mvMusicNames) EXPECT_TRUE(music >= 1 && music <= 12) << id;
        GameRuleset* ruleset = v->GetGameRuleset();
        // Each of these villages needs a field preset, while the mine and the sea are optional and
        // checked only when their preset id isn't -1.
        EXPECT_FALSE(ruleset->GetBoardPresetForBoardMode(kBoardModeField)->empty()) << id;
        if (v->GetMineData()->miPresetID != -1) {
            EXPECT_FALSE(ruleset->GetBoardPresetForBoardMode(kBoardModeMine)->empty()) << id;
        }
        if (v->GetSeaData()->miPresetID != -1) {
            EXPECT_FALSE(ruleset->GetBoardPresetForBoardMode(kBoardModeSea)->empty()) << id;
        }
        EXPECT_GT(ruleset->GetEntityAvailabilityCount(4), 0) << id;
        EXPECT_GT(v->GetResourcesQuantities().size(), 2u) << "resources of village " << id;
        EXPECT_FALSE(mpConfig->GetEndlessDataCollectionsForVillage(id).empty()) << id;
    }
    // Goes through all village records, not just the four numbers above, since endless collections
    // are kept by village.
    for (const auto& [id, v] : mpConfig->GetVillageDefinitions()) {
        for (const EndlessDataCollection* c : mpConfig->GetEndlessDataCollectionsForVillage(id)) {
            PuzzlePreset preset = mpConfig->GetFarmBoardPresetByID(c->mpFarmData->miPresetID);
            EXPECT_FALSE(preset.empty()) << c->miID;
            // The preset comes back by value with entries that belong to the caller, so they are
            // deleted here. The presets read through a ruleset above are only pointed to and must
            // not be deleted.
            for (PuzzleInfo* entry : preset) delete entry;
        }
    }
    // The tutorial puzzles have a load of their own, which SetUp doesn't call.
    mpConfig->LoadTutorialPuzzles();
    PuzzleTutorialDefinition* script = mpConfig->GetPuzzleTutorialDefinition(1);
    ASSERT_NE(script, nullptr);
    for (int column = 0; column < PuzzleTutorialDefinition::kColumns; ++column) {
        // Each call takes the next tile off the column and gives -1 once it is used up, which ends
        // the loop. The script is empty afterwards and can't be read a second time.
        for (PUZZLE_ID id = script->popPuzzle(column); id != -1; id = script->popPuzzle(column))
            EXPECT_NE(mpConfig->GetGlobalPuzzleDefinition(id), nullptr) << id;
    }
}

TEST_F(SampleWorld, CaravansAndRoyalQuestsPlayPresetsThatExist) {
    const CaravanDefinition* two = mpConfig->GetCaravanDefinition(2);
    ASSERT_NE(two, nullptr);
    for (int id : {1, 2, 3}) {
        const CaravanDefinition* c = mpConfig->GetCaravanDefinition(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_NE(mpConfig->GetDialogDefinition(c->miDialogID), nullptr) << id;
        // Asks for the preset of the mode the caravan is played in. The pointer is asserted before
        // its contents are looked at, because a ruleset need not have a preset for a mode.
        const PuzzlePreset* preset = c->mpGameRuleset->GetBoardPresetForBoardMode(c->meBoardMode);
        ASSERT_NE(preset, nullptr) << id;
        EXPECT_FALSE(preset->empty()) << id;
    }
    // This is the tier the challenge test requires, so the two records meet: a challenge of tier
    // 1001 leads to this quest.
    const RoyalQuestDefinition* quest = mpConfig->GetRoyalQuestByChallengeTier(1001);
    ASSERT_NE(quest, nullptr);
    // Royal quests are grouped by level, and each one must have a board for its own mode, just
    // like the caravans above.
    for (const auto& [level, quests] : mpConfig->GetRoyalQuestsByLevelMap()) {
        for (const RoyalQuestDefinition* q : quests) {
            const PuzzlePreset* preset = q->mpRuleset->GetBoardPresetForBoardMode(q->meBoardMode);
            ASSERT_NE(preset, nullptr) << q->miID;
            EXPECT_FALSE(preset->empty()) << q->miID;
        }
    }
    // The caravan obstacles of the kingdom's spots are caravans.
    for (const auto& [id, spot] : mpConfig->GetLandSpotDefinitions())
        for (int caravan : spot->mvCaravanObstacles) EXPECT_NE(mpConfig->GetCaravanDefinition(caravan), nullptr) << id;
}

TEST_F(SampleWorld, StoreOffersBoostersAndRewardsTheGameNames) {
    // The offers of these villages are unlocked first, so that the checks below run on the store
    // as it is with all four villages open.
    mpConfig->UnlockInAppsForVillageIDs({1, 2, 3, 5});
    for (int id : {23, 31, 32, 34, 201}) EXPECT_NE(mpConfig->GetInAppsDefinition(id), nullptr) << "offer " << id;
    // One offer in rate-game mode is enough; its id doesn't matter, so the whole list is searched.
    bool rating = false;
    for (const auto& [id, offer] : mpConfig->GetAllInAppDefinitions()) {
        rating = rating || offer->GetMode() == kInAppModeRateGame;
        for (const BonusDesc& item : offer->mvParam1)
            if (item.miKind == 3) {
                EXPECT_NE(mpConfig->GetToolDefinition(item.miValue), nullptr) << id;
            }
    }
    EXPECT_TRUE(rating);
    EXPECT_FALSE(mpConfig->GetIAPBuildingColourGroups().empty());
    for (int group : mpConfig->GetIAPBuildingColourGroups())
        EXPECT_FALSE(mpConfig->BuildingColourGroupUnlocked(group)) << group;
    ASSERT_NE(mpConfig->GetToolsBoosterDefinition(75), nullptr);
    for (int village : {1, 2, 3, 5}) EXPECT_FALSE(mpConfig->GetToolsBoostersForVillage(village).empty()) << village;
    for (ToolsBoosterDefinition* booster : mpConfig->GetToolsBoostersForVillages({1, 2, 3, 5}))
        for (const auto& [tool, count] : booster->mmTools)
            EXPECT_NE(mpConfig->GetToolDefinition(tool), nullptr) << booster->miID;
    ASSERT_NE(mpConfig->GetAdRewardDefinition(1), nullptr);
    for (const auto& [id, reward] : mpConfig->GetAdRewardDefinitions())
        EXPECT_TRUE(reward->meCurrency >= 1 && reward->meCurrency <= 3);
    for (TradeOfferDefinition* offer : mpConfig->GetTradeOfferDefinitionsForTiers({1, 2, 3})) {
        for (const BonusDesc& item : {offer->mSoldByPlayer, offer->mBoughtByPlayer})
            if (item.miKind == 2) {
                EXPECT_NE(mpConfig->GetResourceDefinition(item.miValue), nullptr) << offer->miID;
            }
        // Every offer of these tiers needs a positive weight, as one of 0 would add nothing to a
        // weighted choice.
        EXPECT_GT(offer->miWeight, 0);
    }
    std::vector<DailyRewardDefinition*> calendar = mpConfig->GetDailyRewardsSortedByDay();
    ASSERT_FALSE(calendar.empty());
    for (const DailyRewardDefinition* day : calendar)
        if (day->miAlternative != -1) {
            EXPECT_NE(mpConfig->GetGlobalPuzzleDefinition(day->miAlternative), nullptr);
        }
}

TEST_F(SampleWorld, EveryFrameARecordDrawsIsInAnAtlas) {
    const std::set<std::string> frames = AtlasFrames();
    // Stops here if no atlas was found, because each picture below would fail for the same reason.
    ASSERT_FALSE(frames.empty());
    // Checks one record by its kind of graphic: a sprite is a single frame, a layout a list of
    // items. Records of another kind pass unchecked. It takes BaseEntity so that entities and
    // castles can share it.
    auto expectDrawable = [&](const BaseEntity& e, const std::string& what) {
        if (e.meGraphicKind == kEntityGraphicSprite) {
            // A sprite name is stored without its ending, so "tower" is looked up as "tower.png".
            // Layout items already hold the full frame name.
            EXPECT_TRUE(frames.count(e.msGraphicName + ".png")) << what << ": " << e.msGraphicName;
        } else if (e.meGraphicKind == kEntityGraphicLayout) {
            const BuildingStruct* layout = mpConfig->GetBuildingStruct(e.msGraphicName);
            // A failed assertion leaves only this lambda, not the test, so the remaining records
            // are still checked.
            ASSERT_NE(layout, nullptr) << what;
            EXPECT_FALSE(layout->mvItems.empty()) << what;
            for (const BuildingStruct::Item& item : layout->mvItems) {
                // Animated items are files of their own in the Animations directory, found through
                // the search path. Looking for them among the frames would fail.
                if (item.mbAnimated) {
                    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("Animations/" + item.msImage))
                        << what << ": " << item.msImage;
                } else {
                    EXPECT_TRUE(frames.count(item.msImage)) << what << ": " << item.msImage;
                }
            }
        }
    };
    for (const auto& [id, e] : mpConfig->GetEntityDefinitions()) expectDrawable(*e, "entity " + std::to_string(id));
    for (const auto& [id, c] : mpConfig->GetCastleDefinitions()) expectDrawable(*c, "castle " + std::to_string(id));
    for (const auto& [id, r] : mpConfig->GetResourceDefinitions())
        EXPECT_TRUE(frames.count(r->msIconName)) << "resource " << id << ": " << r->msIconName;
    for (const CollectionDefinition* c : mpConfig->GetMuseumCollections())
        for (const std::string& item : c->mvItemPictures) EXPECT_TRUE(frames.count(item)) << item;
    for (const auto& [id, offer] : mpConfig->GetAllInAppDefinitions()) {
        for (const std::string& picture : offer->mvPngFilename)
            EXPECT_TRUE(frames.count(picture)) << id << " " << picture;
        for (const std::string& picture : offer->mvBonusPng) EXPECT_TRUE(frames.count(picture)) << id << " " << picture;
    }
    for (const DailyRewardDefinition* day : mpConfig->GetDailyRewardsSortedByDay())
        EXPECT_TRUE(frames.count(day->msIcon + ".png")) << day->msIcon;
    // Samples four kingdom levels; each must give a definition, and each layer of it must be a
    // frame.
    for (int level : {0, 10, 25, 50}) {
        const KingdomLevelDefinition* definition = mpConfig->GetKingdomLevelDefinitionForKingdomLevel(level);
        ASSERT_NE(definition, nullptr);
        for (const std::string& layer : definition->mvLayers) EXPECT_TRUE(frames.count(layer)) << layer;
    }
}

}  // namespace

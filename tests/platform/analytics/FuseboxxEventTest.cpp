// The analytics events of types 0 to 62 as the SDK receives them: texts, type and named variables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/time/TimeManager.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"

namespace {

using Variables = std::map<std::string, int32_t>;

// Checks how analytics events become the texts, type and named integers an SDK receives. Two
// catalogues pair a function that makes an event with the result expected of it, and one
// parameterised test runs through both. The tests after them cover the choices that depend on
// values or parameter names, the one-line text form, local dates, and the sending of events
// through the wrapper to a recording SDK, which also shows who deletes them. The wrapper, the wall
// clock, the TZ variable and the count of deleted payloads outlive a single test, so the tests
// that use them reset or restore them.
struct CatalogueCase {
    // Becomes the last part of the test's name, so it has to be unique within its suite and made
    // of letters and digits, without spaces.
    const char* name;
    // A function and not a finished event: the table lives as long as the program, while an event
    // is a raw pointer its maker must delete. The test calls it and owns the result.
    std::function<FuseboxxEvent*()> make;
    // Held as a plain number, so a shift in the enum's values shows up here instead of moving
    // along with the expectation.
    int type;
    const char* group;
    const char* parameter;
    const char* value;
    // Compared as a whole map: a missing, extra or misspelt key fails, while the order in which a
    // case lists its entries doesn't matter.
    Variables variables;
};

// Every member gets its own value, so a member read under another's key shows.
const std::vector<CatalogueCase>& Catalogue() {
    // Built on the first call, so it is ready when the suites below are instantiated at start-up.
    // Events can share a type and still report different variables, as the three of type 12 do.
    // Some arguments are taken but not reported: the scene form of type 27 is given a true at the
    // end and lists no "Special offer", while the product form does. Texts are compared letter by
    // letter, so "IAP Bought" and "IAP bought" are different groups, and so are "Puzzle name" and
    // "Puzzle Name" as parameters.
    static const std::vector<CatalogueCase> cases = {
        {"AchievementGained",
         [] { return new FuseboxxEventAchievementGained("ach_builder", 3, 14); },
         0,
         "Achievement gained",
         "Achievement name",
         "ach_builder",
         {{"Number of started villages", 3}, {"Player level", 14}}},
        {"BadgeCompleted",
         [] { return new FuseboxxEventBadgeCompleted("badge_farmer 2", 4, 9); },
         1,
         "Badge completed",
         "Badge name and tier",
         "badge_farmer 2",
         {{"Number of started villages", 4}, {"Level", 9}}},
        {"BuildingPainted",
         [] { return new FuseboxxEventBuildingPainted(5, 11, 20, 300, 40); },
         2,
         "Building painted",
         "Village ID",
         "5",
         {{"Level", 11}, {"Cost", 20}, {"Coins balance", 300}, {"Runes balance", 40}}},
        {"BuildingMoved",
         [] { return new FuseboxxEventBuildingMoved(6, 12, 21, 301, 41, true); },
         3,
         "Building moved",
         "Village ID",
         "6",
         {{"Level", 12}, {"Cost", 21}, {"Coins balance", 301}, {"Runes balance", 41}, {"Swapped", 1}}},
        {"BuildingBuiltVillage",
         [] { return new FuseboxxEventBuildingBuiltVillage(7, 50, 6, false, true, true, true); },
         4,
         "Building built",
         "Village ID",
         "7",
         {{"Cost coins", 50},
          {"Cost runes", 6},
          {"Bought for resource", 0},
          {"Bought for coins", 1},
          {"Bought for runes", 1}}},
        {"CollectionCompletedBoard",
         [] { return new FuseboxxEventCollectionCompletedBoard("Farm", 3, true, false, 8); },
         5,
         "Collection completed",
         "Board",
         "Farm",
         {{"Number of started villages", 3}, {"Finished village", 1}, {"Caravan", 0}, {"Level", 8}}},
        {"CollectionCompletedName",
         [] { return new FuseboxxEventCollectionCompletedName("collection_fish", 2, false, true, 7); },
         5,
         "Collection completed",
         "Collection name",
         "collection_fish",
         {{"Number of started villages", 2}, {"Finished village", 0}, {"Caravan", 1}, {"Level", 7}}},
        {"FarmSaved",
         [] { return new FuseboxxEventFarmSaved(8, 10, 2, 4, true, false, true, 15, 33, false); },
         6,
         "Farm saved",
         "Village ID",
         "8",
         {{"Level", 10},
          {"Local level", 2},
          {"Max resource level", 4},
          {"Coins on map", 1},
          {"Runes on map", 0},
          {"Map on map", 1},
          {"Cost in runes", 15},
          {"Runes balance", 33},
          {"Closed village", 0}}},
        {"KingdomNameChanged",
         [] { return new FuseboxxEventKingdomNameChanged(7, 13); },
         7,
         "Kingdom name changed",
         "Number of started villages",
         "7",
         {{"Level", 13}}},
        {"MineExtra",
         [] { return new FuseboxxEventMineExtra(9, 10, 3, 5, false, true, true, 8, 5, 22, true); },
         8,
         "Mine extra moves",
         "Village ID",
         "9",
         {{"Level", 10},
          {"Local level", 3},
          {"Max resource level", 5},
          {"Coin on map", 0},
          {"Rune on map", 1},
          {"Map on map", 1},
          {"Cost runes", 8},
          {"Number of moves", 5},
          {"Rune balance", 22},
          {"Closed village", 1}}},
        {"MineEntryMoves",
         [] { return new FuseboxxEventMineEntryMoves(10, 11, 2, 100, 900, true); },
         9,
         "Mine entry moves",
         "Village ID",
         "10",
         {{"Level", 11}, {"Local level", 2}, {"Cost coins", 100}, {"Coins balance", 900}, {"Closed village", 1}}},
        {"MineEntryTier",
         [] { return new FuseboxxEventMineEntryTier(11, 12, 3, 4, 50, 2, false); },
         10,
         "Mine entry tier",
         "Village ID",
         "11",
         {{"Level", 12},
          {"Local level", 3},
          {"Runes spent", 4},
          {"Runes balance", 50},
          {"Tier", 2},
          {"Closed village", 0}}},
        {"LevelUp",
         [] { return new FuseboxxEventLevelUp(15, 60, 700, 5); },
         11,
         "Level up",
         "New level",
         "15",
         {{"Rune balance", 60}, {"Coins balance", 700}, {"Number of started villages", 5}}},
        {"PuzzleChangedGroup",
         [] { return new FuseboxxEventPuzzleChangedGroup("puzzle_group_3", true, true); },
         12,
         "Puzzle changed",
         "Group name",
         "puzzle_group_3",
         {{"Researched", 1}}},
        {"PuzzleChangedPuzzlename",
         [] { return new FuseboxxEventPuzzleChangedPuzzlename("tile_wheat", false, true); },
         12,
         "Puzzle changed",
         "Puzzle name",
         "tile_wheat",
         {{"Researched", 0}, {"In almanac", 1}}},
        {"PuzzleChangedVillage",
         [] { return new FuseboxxEventPuzzleChangedVillage(12, true, true); },
         12,
         "Puzzle changed",
         "Village ID",
         "12",
         {{"Researched", 1}}},
        {"PuzzleResearchStarted",
         [] { return new FuseboxxEventPuzzleResearchStarted("tile_oak", 9); },
         13,
         "Puzzle research started",
         "Puzzle name",
         "tile_oak",
         {{"Player level", 9}}},
        {"PuzzleResearchedName",
         [] { return new FuseboxxEventPuzzleResearchedName("tile_oak", 10, 3); },
         14,
         "Puzzle researched",
         "Puzzle name",
         "tile_oak",
         {{"Level", 10}, {"For runes", 1}, {"Speedup cost", 3}}},
        {"PuzzleDiscoveredName",
         [] { return new FuseboxxEventPuzzleDiscoveredName("tile_gem", 8, true, 4); },
         15,
         "Puzzle discovered",
         "Puzzle Name",
         "tile_gem",
         {{"Level", 8}, {"Rare", 1}, {"For runes", 1}, {"Discovery cost", 4}}},
        {"PuzzleDiscoveredSource",
         [] { return new FuseboxxEventPuzzleDiscoveredSource("chest", 8, false); },
         15,
         "Puzzle discovered",
         "Source",
         "chest",
         {{"Level", 8}, {"Rare", 0}}},
        {"PuzzleDiscoveredVillage",
         [] { return new FuseboxxEventPuzzleDiscoveredVillage(13, 8, true, false); },
         16,
         "Puzzle discovered",
         "Village ID",
         "13",
         {{"Level", 8}, {"Rare", 1}, {"Closed village", 0}}},
        {"ResourceBoughtName",
         [] { return new FuseboxxEventResourceBoughtName("wood", 25); },
         17,
         "Resource bought",
         "Resource name",
         "wood",
         {{"Cost", 25}}},
        {"ResourceBoughtVillage",
         [] { return new FuseboxxEventResourceBoughtVillage(14, 26); },
         17,
         "Resource bought",
         "Village ID",
         "14",
         {{"Cost", 26}}},
        {"ResourceSoldName",
         [] { return new FuseboxxEventResourceSoldName("clay", 12); },
         18,
         "Resource sold",
         "Resource name",
         "clay",
         {{"Cost", 12}}},
        {"ResourceSoldVillage",
         [] { return new FuseboxxEventResourceSoldVillage(15, 13); },
         18,
         "Resource sold",
         "Village ID",
         "15",
         {{"Cost", 13}}},
        {"ToolBoughtName",
         [] { return new FuseboxxEventToolBoughtName("tool_hammer", 90, 0, true); },
         19,
         "Tool bought",
         "Tool Name",
         "tool_hammer",
         {{"Cost coins", 90}, {"Cost runes", 0}, {"Used", 1}}},
        {"ToolBoughtScene",
         [] { return new FuseboxxEventToolBoughtScene("Farm", 0, 7, false); },
         19,
         "Tool bought",
         "Scene",
         "Farm",
         {{"Cost coins", 0}, {"Cost runes", 7}, {"Used", 0}}},
        {"ToolBoughtVillage",
         [] { return new FuseboxxEventToolBoughtVillage(16, 91, 2, true, true); },
         20,
         "Tool bought",
         "Village ID",
         "16",
         {{"Cost coins", 91}, {"Cost runes", 2}, {"Used", 1}, {"Closed Village", 1}}},
        {"VillageFinished",
         [] {
             // Of the fifteen arguments the first becomes the parameter value and thirteen become
             // variables; the 9 in sixth place appears in neither. The flags alternate between
             // true and false, so two neighbours read in the wrong order would show, as would the
             // visits 5, 4 and 1.
             return new FuseboxxEventVillageFinished(17, 20, 6, 3, 2, 9, 44, 800, true, false, true, false, 5, 4, 1);
         },
         21,
         "Village finished",
         "Village ID",
         "17",
         {{"Level", 20},
          {"Local level", 6},
          {"Free workers", 3},
          {"Hired workers", 2},
          {"Runes balance", 44},
          {"Coins balance", 800},
          {"All challenges", 1},
          {"All buildings", 0},
          {"Renamed", 1},
          {"Any IAP bought", 0},
          {"Visits on farm", 5},
          {"Visits in mine", 4},
          {"Visits on sea", 1}}},
        {"BonusVillageStarted",
         [] { return new FuseboxxEventBonusVillageStarted(18, 21, 30); },
         22,
         "Bonus village started",
         "Village ID",
         "18",
         {{"Level", 21}, {"Puzzles unlocked", 30}}},
        {"IAPBoughtFirstTime",
         [] { return new FuseboxxEventIAPBoughtFirstTime(4, 6, 70, 22, true); },
         23,
         "IAP bought first time",
         "IAP ID",
         "4",
         {{"Number of started villages", 6}, {"Runes balance", 70}, {"Level", 22}, {"Special offer", 1}}},
        {"CoinsBoughtScene",
         [] { return new FuseboxxEventCoinsBoughtScene("Village", 6, 71, 810, 23, true); },
         24,
         "Coins bought",
         "Scene",
         "Village",
         {{"Number of started villages", 6},
          {"Runes balance", 71},
          {"Coins balance", 810},
          {"Level", 23},
          {"Previous spender", 1}}},
        {"CoinsBoughtProduct",
         [] { return new FuseboxxEventCoinsBoughtProduct("coins_pack 3", 6, 72, 811, 24, false); },
         24,
         "Coins bought",
         "Coins product",
         "coins_pack 3",
         {{"Number of started villages", 6},
          {"Runes balance", 72},
          {"Coins balance", 811},
          {"Level", 24},
          {"Previous spender", 0}}},
        {"CoinsBoughtSource",
         [] { return new FuseboxxEventCoinsBoughtSource("top bar", 6, 73, 812, 25, true); },
         24,
         "Coins bought",
         "Source",
         "top bar",
         {{"Number of started villages", 6},
          {"Runes balance", 73},
          {"Coins balance", 812},
          {"Level", 25},
          {"Previous spender", 1}}},
        {"ChallengeCompleted",
         [] { return new FuseboxxEventChallengeCompleted(19, true, false, true, false); },
         25,
         "Challenge completed",
         "Village ID",
         "19",
         {{"Mission", 1}, {"Challenge", 0}, {"Reward was from popup", 1}, {"Closed village", 0}}},
        {"IAPShopScene",
         [] { return new FuseboxxEventIAPShopScene("Kingdom", true, false, true); },
         26,
         "IAP shop open",
         "Scene",
         "Kingdom",
         {{"Any IAP bought", 1}, {"Any coins bought", 0}, {"Tabs changed", 1}}},
        {"IAPShopVillage",
         [] { return new FuseboxxEventIAPShopVillage("Unknown village", false, true, false); },
         26,
         "IAP shop open",
         "Current village",
         "Unknown village",
         {{"Any IAP bought", 0}, {"Any coins bought", 1}, {"Tabs changed", 0}}},
        {"IAPShopSource",
         [] { return new FuseboxxEventIAPShopSource("top bar", true, true, false); },
         26,
         "IAP shop open",
         "Source",
         "top bar",
         {{"Any IAP bought", 1}, {"Any coins bought", 1}, {"Tabs changed", 0}}},
        {"IAPBoughtProduct",
         [] { return new FuseboxxEventIAPBoughtProduct(3, 5, 74, 26, true, true); },
         27,
         "IAP Bought",
         "IAP ID",
         "3",
         {{"Number of started villages", 5},
          {"Runes balance", 74},
          {"Level", 26},
          {"Previous spender", 1},
          {"Special offer", 1}}},
        {"IAPBoughtScene",
         [] { return new FuseboxxEventIAPBoughtScene("Sea", 5, 75, 27, false, true); },
         27,
         "IAP Bought",
         "Scene",
         "Sea",
         {{"Number of started villages", 5}, {"Runes balance", 75}, {"Level", 27}, {"Previous spender", 0}}},
        {"IAPBoughtSource",
         [] { return new FuseboxxEventIAPBoughtSource("store", 5, 76, 28, true); },
         27,
         "IAP bought",
         "Source",
         "store",
         {{"Number of started villages", 5}, {"Runes balance", 76}, {"Level", 28}, {"Previous spender", 1}}},
        {"CoatChanged",
         [] { return new FuseboxxEventCoatChanged("coat_lion", 29, 4, true); },
         28,
         "Coat of Arms changed",
         "Main gfx name",
         "coat_lion",
         {{"Level", 29}, {"Number of started villages", 4}, {"Colours changed", 1}}},
        {"ChallengeRedraw",
         [] { return new FuseboxxEventChallengeRedraw(20, 5, 3, 61, 30); },
         29,
         "Challenge redraw",
         "Village ID",
         "20",
         {{"Cost runes", 5}, {"Number of challenges", 3}, {"Rune balance", 61}, {"Level", 30}}},
        {"BuildingBuiltName",
         [] { return new FuseboxxEventBuildingBuiltName("house_small", false, false, true, true); },
         30,
         "Building built",
         "Building name",
         "house_small",
         {{"Bought for resource", 0}, {"Bought for coins", 0}, {"Bought for runes", 1}}},
        {"PuzzleChangedFirst",
         [] { return new FuseboxxEventPuzzleChangedFirst("tile_wheat", true, 31); },
         31,
         "Puzzle changed first time",
         "Puzzle name",
         "tile_wheat",
         {{"Researched", 1}, {"Player level", 31}}},
    };
    // The reference stays valid for the rest of the program, since the table is a static local.
    return cases;
}

// Types 32 to 62, with the irregular literals as they stand.
const std::vector<CatalogueCase>& LaterCatalogue() {
    // An empty map is an exact claim as well: the ad viewed by level and the quest notification
    // are each given a flag that must not be reported. A share target takes its group from the
    // type passed in, and with the gift type the group stays empty while the type is still 43. A
    // village ID of -1 is written as "-1". A trade offer leaves out the currencies whose amount is
    // zero.
    static const std::vector<CatalogueCase> cases = {
        {"CaravanDone",
         [] { return new FuseboxxEventCaravanDone(21, 32, true, 6); },
         32,
         "Caravan challenge done",
         "Stop ID",
         "21",
         {{"Level", 32}, {"Paid with runes", 1}, {"Cost runes", 6}}},
        {"ChooseSex",
         [] { return new FuseboxxEventChooseSex("Male", true); },
         33,
         "Sex choice",
         "Sex",
         "Male",
         {{"Chosen sex", 1}}},
        {"WorkerSummoned",
         [] { return new FuseboxxEventWorkerSummoned(22, 7); },
         34,
         "Worker summoned",
         "Village ID",
         "22",
         {{"Cost runes", 7}}},
        {"ToolUsed",
         [] { return new FuseboxxEventToolUsed("tool_axe", true, false, true); },
         35,
         "Tool used",
         "Tool name",
         "tool_axe",
         {{"Bought", 1}, {"Royal quest", 0}, {"Bought royal quest", 1}}},
        {"FarmMovesDoubled",
         [] { return new FuseboxxEventFarmMovesDoubled(23, 33, true, 8, 62, false); },
         36,
         "Farm Double Moves",
         "Village ID",
         "23",
         {{"Level", 33}, {"Free tool", 1}, {"Cost runes", 8}, {"Runes balance", 62}, {"Closed village", 0}}},
        {"MineRunePuzzle",
         [] { return new FuseboxxEventMineRunePuzzle("tile_ruby", true); },
         37,
         "Mine rune",
         "Puzzle name",
         "tile_ruby",
         {{"Collected", 1}}},
        {"MineRuneVillage",
         [] { return new FuseboxxEventMineRuneVillage(24, false); },
         37,
         "Mine rune",
         "Village ID",
         "24",
         {{"Collected", 0}}},
        {"RoyalQuestFinished",
         [] { return new FuseboxxEventRoyalQuestFinished(501, false, true, false, true, 3); },
         38,
         "Royal quest finished",
         "Quest ID",
         "501",
         {{"Cancelled", 0}, {"Failed", 1}, {"Completed", 0}, {"Completed less than max", 1}, {"Awesome players", 3}}},
        {"RoyalQuestPlayed",
         [] { return new FuseboxxEventRoyalQuestPlayed(502, 150, 9); },
         39,
         "Royal quest played",
         "Quest ID",
         "502",
         {{"Coins spent", 150}, {"Runes spent", 9}}},
        {"CastleBuilt",
         [] { return new FuseboxxEventCastleBuilt("castle_tower", 34); },
         40,
         "Castle built",
         "Entity name",
         "castle_tower",
         {{"Level", 34}}},
        {"CurrencyGained",
         [] {
             int amounts[FuseboxxCurrencyGainedData::kSourceCount];
             // Consecutive amounts tie each source to its place in the array: index 0 gives
             // "Achievement" 100, index 9 "Resource Sold" 109 and index 15 "Daily reward" 115. Two
             // sources swapped in the order would show as two wrong numbers.
             for (int i = 0; i < FuseboxxCurrencyGainedData::kSourceCount; ++i) amounts[i] = 100 + i;
             // The array ends with this lambda, yet the test reads the amounts afterwards, so the
             // event has to keep its own copy of them and not the pointer.
             return new FuseboxxEventCurrencyGained("Influence", amounts);
         },
         41,
         "Currency gained",
         "Currency type",
         "Influence",
         {{"Achievement", 100},
          {"Badge", 101},
          {"Level up", 102},
          {"Buildings", 103},
          {"Villages", 104},
          {"Castle", 105},
          {"Royal quests", 106},
          {"Challenges", 107},
          {"Puzzles", 108},
          {"Resource Sold", 109},
          {"Inapp", 110},
          {"End village", 111},
          {"Treasure chests", 112},
          {"Collection completed", 113},
          {"Ad reward", 114},
          {"Daily reward", 115}}},
        {"MissionsClosedVillagesQuest",
         [] { return new FuseboxxEventMissionsClosedVillagesQuest("endless_set_2", true); },
         42,
         "Missions closed villages",
         "Quest set",
         "endless_set_2",
         {{"Unlocked with runes", 1}}},
        {"MissionsClosedVillagesVillage",
         [] { return new FuseboxxEventMissionsClosedVillagesVillage(25, false); },
         42,
         "Missions closed villages",
         "Village ID",
         "25",
         {{"Unlocked with runes", 0}}},
        {"Gift",
         [] { return new FuseboxxEventGift("received", true); },
         43,
         "Gift",
         "Type",
         "received",
         {{"Magical tool", 1}}},
        {"SocialInteractions",
         [] { return new FuseboxxEventSocialInteractions("3", 35); },
         44,
         "Social interactions",
         "Type",
         "3",
         {{"Level", 35}}},
        {"RateGame",
         [] { return new FuseboxxEventRateGame("popup", 36); },
         45,
         "Rate game",
         "Source",
         "popup",
         {{"Level", 36}}},
        {"SeaSaved",
         [] { return new FuseboxxEventSeaSaved(26, 37, 4, 6, false, true, false, 17, 63, true); },
         46,
         "Sea saved",
         "Village ID",
         "26",
         {{"Level", 37},
          {"Local level", 4},
          {"Max resource level", 6},
          {"Coins on map", 0},
          {"Runes on map", 1},
          {"Map on map", 0},
          {"Cost in runes", 17},
          {"Runes balance", 63},
          {"Closed village", 1}}},
        {"ToolBoosterID",
         [] { return new FuseboxxEventToolBoosterID(4, 40); },
         47,
         "Tools boosters",
         "Booster ID",
         "4",
         {{"Influence cost", 40}}},
        {"ToolBoosterTool",
         [] { return new FuseboxxEventToolBoosterTool("tool_hammer", 1); },
         47,
         "Tools from booster",
         "Tool name",
         "tool_hammer",
         {{"Over max", 1}}},
        {"GoldSpentVillage",
         [] { return new FuseboxxEventGoldSpentVillage(27, 30); },
         50,
         "Gold spent",
         "Village ID",
         "27",
         {{"Currency spent", 30}}},
        {"GoldSpentTargetArea",
         [] { return new FuseboxxEventGoldSpentTargetArea("buildings store", 31); },
         50,
         "Gold spent",
         "Target area",
         "buildings store",
         {{"Currency spent", 31}}},
        {"RunesSpentVillage",
         [] { return new FuseboxxEventRunesSpentVillage(28, 32); },
         51,
         "Runes spent",
         "Village ID",
         "28",
         {{"Currency spent", 32}}},
        {"RunesSpentTargetArea",
         [] { return new FuseboxxEventRunesSpentTargetArea("skip challenges", 33); },
         51,
         "Runes spent",
         "Target area",
         "skip challenges",
         {{"Currency spent", 33}}},
        {"InfluenceSpentVillage",
         [] { return new FuseboxxEventInfluenceSpentVillage(29, 34); },
         52,
         "Influence spent",
         "Village ID",
         "29",
         {{"Currency spent", 34}}},
        {"InfluenceSpentTargetArea",
         [] { return new FuseboxxEventInfluenceSpentTargetArea("booster bought", 35); },
         52,
         "Influence spent",
         "Target area",
         "booster bought",
         {{"Currency spent", 35}}},
        {"GoldGainedVillage",
         [] { return new FuseboxxEventGoldGainedVillage(30, 36); },
         53,
         "Gold gained",
         "Village ID",
         "30",
         {{"Currency gained", 36}}},
        {"GoldGainedTargetArea",
         [] { return new FuseboxxEventGoldGainedTargetArea("Trade port", 37); },
         53,
         "Gold gained",
         "Target area",
         "Trade port",
         {{"Currency gained", 37}}},
        {"RunesGainedVillage",
         [] { return new FuseboxxEventRunesGainedVillage(31, 38); },
         54,
         "Runes gained",
         "Village ID",
         "31",
         {{"Currency gained", 38}}},
        {"RunesGainedTargetArea",
         [] { return new FuseboxxEventRunesGainedTargetArea("chest reward", 39); },
         54,
         "Runes gained",
         "Target area",
         "chest reward",
         {{"Currency gained", 39}}},
        {"InfluenceGainedVillage",
         [] { return new FuseboxxEventInfluenceGainedVillage(32, 40); },
         55,
         "Influence gained",
         "Village ID",
         "32",
         {{"Currency gained", 40}}},
        {"InfluenceGainedTargetArea",
         [] { return new FuseboxxEventInfluenceGainedTargetArea("end of village popup", 41); },
         55,
         "Influence gained",
         "Target area",
         "end of village popup",
         {{"Currency gained", 41}}},
        {"VillageShared",
         [] { return new FuseboxxEventVillageShared(-1); },
         56,
         "Village shared",
         "Village ID",
         "-1",
         {}},
        {"KingdomShared",
         [] { return new FuseboxxEventKingdomShared(7); },
         57,
         "Kingdom shared",
         "Kingdom ID",
         "7",
         {}},
        {"ShareTargetVillage",
         [] { return new FuseboxxEventShareTarget(kFuseboxxEventVillageShared, "Twitter"); },
         56,
         "Village shared",
         "Target",
         "Twitter",
         {}},
        {"ShareTargetKingdom",
         [] { return new FuseboxxEventShareTarget(kFuseboxxEventKingdomShared, "Android"); },
         57,
         "Kingdom shared",
         "Target",
         "Android",
         {}},
        {"ShareTargetOtherType",
         [] { return new FuseboxxEventShareTarget(kFuseboxxEventGift, "Facebook"); },
         43,
         "",
         "Target",
         "Facebook",
         {}},
        {"NonConsumableOfferClicked",
         [] { return new FuseboxxEventNonConsumableOfferClicked("reward button - badge"); },
         58,
         "Buy more button clicked",
         "Target area",
         "reward button - badge",
         {}},
        {"ICloudButtonClicked",
         [] { return new FuseboxxEventICloudButtonClicked("on"); },
         59,
         "iCloud button clicked",
         "Mode",
         "on",
         {}},
        {"AdViewedLevel", [] { return new FuseboxxEventAdViewedLevel(38, true); }, 60, "Ad viewed", "Level", "38", {}},
        {"AdViewedVillage",
         [] { return new FuseboxxEventAdViewedVillage(33, true); },
         60,
         "Ad viewed",
         "Village ID",
         "33",
         {{"Is village closed?", 1}}},
        {"RoyalQuestNotification",
         [] { return new FuseboxxEventRoyalQuestNotification("last_slot", true); },
         61,
         "Royal Quest Notification",
         "Type",
         "last_slot",
         {}},
        {"TradeOfferRedrawLocalLevel",
         [] { return new FuseboxxEventTradeOfferRedrawLocalLevel(5, 4, 0, 0); },
         62,
         "Trade offer redraw",
         "Local level",
         "5",
         {{"Runes spent", 4}}},
        {"TradeOfferRedrawTier",
         [] { return new FuseboxxEventTradeOfferRedrawTier(2, 0, 40, 0); },
         62,
         "Trade offer redraw",
         "Tier",
         "2",
         {{"Coins spent", 40}}},
    };
    return cases;
}

// Has no state of its own; it only gives the two catalogues a common test to run with.
class CatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

}  // namespace

TEST_P(CatalogueTest, ReportsItsTextsTypeAndExactVariables) {
    const CatalogueCase& c = GetParam();
    // The factory's raw pointer is owned from here on, so the event is deleted even when one of
    // the checks fails.
    std::unique_ptr<FuseboxxEvent> event(c.make());
    EXPECT_EQ(event->GetType(), c.type);
    EXPECT_EQ(event->GetName(), c.group);
    EXPECT_EQ(event->GetParameterName(), c.parameter);
    EXPECT_EQ(event->GetParameterValue(), c.value);
    // The helper reads the payload according to the event's type, and flags arrive as 0 or 1. The
    // map is compared whole, so a variable that should have been left out fails the case too.
    EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(event.get()), c.variables);
}

// The last argument names each run after its case, for example
// TypesUpTo31/CatalogueTest.ReportsItsTextsTypeAndExactVariables/LevelUp, which lets a single
// event be picked with a filter. Without it the runs would only be numbered.
INSTANTIATE_TEST_SUITE_P(TypesUpTo31, CatalogueTest, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<CatalogueCase>& info) { return info.param.name; });
// A new event of type 32 or above goes into LaterCatalogue and is picked up here without a further
// line of test code.
INSTANTIATE_TEST_SUITE_P(TypesFrom32, CatalogueTest, ::testing::ValuesIn(LaterCatalogue()),
                         [](const ::testing::TestParamInfo<CatalogueCase>& info) { return info.param.name; });

// Both booster events report one number, and the key it gets depends on the event's parameter
// name: "Tool name" gives "Over max", another name gives "Influence cost". Zero is reported like
// other values here.
TEST(FuseboxxVariables, TheToolBoosterValueIsReadUnderTheKeyOfItsParameter) {
    FuseboxxEventToolBoosterTool tool("tool_axe", 0);
    EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(&tool), (Variables{{"Over max", 0}}));
    FuseboxxEventToolBoosterID booster(3, 0);
    EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(&booster), (Variables{{"Influence cost", 0}}));
    // Only the exact parameter name counts.
    FuseboxxEvent other("Tools from booster", "Tool Name", "tool_axe", kFuseboxxEventToolsBooster,
                        new FuseboxxToolBoosterData(1));
    EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(&other), (Variables{{"Influence cost", 1}}));
}

// An amount is listed only when it is above zero. The last two cases mark the border: 0 is left
// out, and so is -5, so a check for "not zero" would fail here.
TEST(FuseboxxVariables, ATradeOfferRedrawReportsOnlyTheCurrenciesPaid) {
    // The amounts stand in the order the constructor takes them: runes, coins, influence. The case
    // with 3, 2 and 1 has all of them set to different values, so a swapped pair would show.
    const struct {
        int runes, coins, influence;
        Variables variables;
    } cases[] = {{0, 40, 0, {{"Coins spent", 40}}},
                 {0, 0, 15, {{"Influence spent", 15}}},
                 {3, 2, 1, {{"Runes spent", 3}, {"Coins spent", 2}, {"Influence spent", 1}}},
                 {0, 0, 0, {}},
                 {-5, 0, 0, {}}};
    for (const auto& c : cases) {
        // The leading 1 is the tier, which becomes the parameter value and never appears among the
        // variables.
        FuseboxxEventTradeOfferRedrawTier event(1, c.runes, c.coins, c.influence);
        EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(&event), c.variables)
            << c.runes << " " << c.coins << " " << c.influence;
    }
}

// Both events are given the closed flag, but the one keyed by level doesn't report it. For the
// village a false flag is still listed, as 0: a key that is absent and a key with 0 mean different
// things to the receiver.
TEST(FuseboxxVariables, AnAdViewedReportsTheClosedFlagOnlyByVillage) {
    FuseboxxEventAdViewedLevel level(12, true);
    EXPECT_TRUE(FuseboxxHelper::GetVariableDataMapForEvent(&level).empty());
    FuseboxxEventAdViewedVillage village(4, false);
    EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(&village), (Variables{{"Is village closed?", 0}}));
}

TEST(FuseboxxStringify, AToolUsedOutsideARoyalQuestListsItsFlagsByKey) {
    // The flags are passed as bought, royal quest, bought for a royal quest, but the text lists
    // them by key, so the third one comes out second.
    FuseboxxEventToolUsed event("tool_axe", true, false, false);
    // After "VARIABLES;" come key and value in turn, each closed by a semicolon. "Bought" stands
    // before "Bought royal quest" because a shorter text sorts ahead of a longer one that begins
    // with it.
    EXPECT_EQ(FuseboxxHelper::StringifyFuseboxxEvent(&event),
              "GROUP_NAME : Tool used;PARAMETER_NAME : Tool name;PARAMETER_VALUE : tool_axe;VARIABLES;"
              "Bought;1;Bought royal quest;0;Royal quest;0;");
}

TEST(FuseboxxStringify, ADailyRewardOfRunesReportsItsSourceAndFifteenZeros) {
    // The empty braces set all the amounts to zero, so only the source filled in below carries a
    // value.
    int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
    amounts[FuseboxxCurrencyGainedData::kDailyRewardSource] = 50;
    // The currency's text comes from the same helper the game code can use, so the parameter value
    // checked below depends on that conversion as well.
    FuseboxxEventCurrencyGained event(FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyRunes), amounts);
    const Variables variables = FuseboxxHelper::GetVariableDataMapForEvent(&event);
    EXPECT_EQ(event.GetParameterValue(), "Runes");
    // Unlike a trade offer, this event lists its zero amounts too. The size has to be checked by
    // itself, because the loop below looks only at keys that are present and would not notice a
    // missing one.
    ASSERT_EQ(variables.size(), 16u);
    for (const auto& [key, value] : variables) EXPECT_EQ(value, key == "Daily reward" ? 50 : 0) << key;
}

// No flag is passed in: "For runes" is worked out from the cost. A cost of 0 gives 0 and drops the
// "Speedup cost" key altogether, while a cost of 5 gives 1 and lists the 5.
TEST(FuseboxxVariables, ResearchReportsTheSpeedUpOnlyWhenPaid) {
    FuseboxxEventPuzzleResearchedName free("tile_oak", 6, 0);
    EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(&free), (Variables{{"Level", 6}, {"For runes", 0}}));
    FuseboxxEventPuzzleResearchedName paid("tile_oak", 6, 5);
    EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(&paid),
              (Variables{{"Level", 6}, {"For runes", 1}, {"Speedup cost", 5}}));
}

// Differs from research in one point: the cost is listed even when it is zero. "For runes" follows
// from the cost here too, with 0 giving 0, while the catalogue's cost of 4 gives 1.
TEST(FuseboxxVariables, DiscoveryByNameWithoutCostIsNotForRunes) {
    FuseboxxEventPuzzleDiscoveredName event("tile_gem", 3, false, 0);
    EXPECT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(&event),
              (Variables{{"Level", 3}, {"Rare", 0}, {"For runes", 0}, {"Discovery cost", 0}}));
}

TEST(FuseboxxVariables, TypeAboveTheCatalogueHasNoVariablesButKeepsItsTexts) {
    // 63 is the first number after the last type in the catalogue. The payload holds a cost that
    // would be listed as "Cost" under the sold or bought types, which shows that the type, and not
    // the payload's class, decides what is read.
    FuseboxxEvent event("Custom", "Key", "value", static_cast<FuseboxxEventType>(63), new FuseboxxResourceSoldData(4));
    EXPECT_TRUE(FuseboxxHelper::GetVariableDataMapForEvent(&event).empty());
    // The heading "VARIABLES;" is written even when nothing follows it, so a reader of this text
    // can count on finding it.
    EXPECT_EQ(FuseboxxHelper::StringifyFuseboxxEvent(&event),
              "GROUP_NAME : Custom;PARAMETER_NAME : Key;PARAMETER_VALUE : value;VARIABLES;");
}

// A float without a fraction is written as an integer, otherwise with six decimals. This keeps IDs
// passed as floats readable: 12.0 becomes "12" and not "12.000000", while 2.5 becomes "2.500000".
TEST(FuseboxxEventValue, NumbersAreWrittenWholeOrWithSixDecimals) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{7.0f, "7"}, {-1.0f, "-1"}, {2.5f, "2.500000"}, {12.0f, "12"}};
    for (const auto& c : cases) {
        // The payload may be null here because only the parameter's text is read and no variables
        // are asked for.
        FuseboxxEvent event("Group", "Number", c.value, kFuseboxxEventLevelUp, nullptr);
        EXPECT_EQ(event.GetParameterValue(), c.text) << c.value;
    }
}

TEST(FuseboxxStringify, ListsTheVariablesInKeyOrder) {
    // The village number goes into the parameter value and the 40 into the one variable, which
    // shows the whole layout in its shortest form.
    FuseboxxEventResourceSoldVillage event(3, 40);
    EXPECT_EQ(FuseboxxHelper::StringifyFuseboxxEvent(&event),
              "GROUP_NAME : Resource sold;PARAMETER_NAME : Village ID;PARAMETER_VALUE : 3;VARIABLES;Cost;40;");
}

TEST(FuseboxxStringify, ALongEventIsCutAtTheBuffer) {
    // Longer than the whole text may become, so the cut falls inside the parameter value.
    const std::string longName(3000, 'x');
    FuseboxxEventToolBoughtName event(longName, 1, 2, true);
    const std::string text = FuseboxxHelper::StringifyFuseboxxEvent(&event);
    // 2047 characters and the terminating zero make 2048. The text is shortened without an error,
    // so a caller can't tell from the result alone that something is missing.
    EXPECT_EQ(text.size(), 2047u);
    // Searching backwards from position 0 checks only the beginning. The fixed parts take 70
    // characters, so 1977 of the 3000 letters are left after the cut.
    EXPECT_EQ(text.rfind("GROUP_NAME : Tool bought;PARAMETER_NAME : Tool Name;PARAMETER_VALUE : xxx", 0), 0u);
    // Position 80 lies ten letters into the long name, past the separators of the fixed parts. A
    // semicolon after it could only come from the end of the name or from the variables, and both
    // lie beyond the cut.
    EXPECT_EQ(text.find(';', 80), std::string::npos) << "no variable fits after the cut";
}

TEST(FuseboxxHelperTexts, ConvertsFlagsBoardsAndCurrencies) {
    EXPECT_EQ(FuseboxxHelper::ConvertBoolToString(true), "True");
    EXPECT_EQ(FuseboxxHelper::ConvertBoolToString(false), "False");
    // The field board is reported as "Farm", not by its enumerator's name. None, any and the bare
    // number 5 all give an empty text, so an unexpected mode leads to an empty parameter and not
    // to a failure.
    const std::pair<BoardMode, const char*> boards[] = {{kBoardModeNone, ""},           {kBoardModeAny, ""},
                                                        {kBoardModeField, "Farm"},      {kBoardModeMine, "Mine"},
                                                        {kBoardModeSea, "Sea"},         {kBoardModeVillage, "Village"},
                                                        {static_cast<BoardMode>(5), ""}};
    for (const auto& [mode, text] : boards) EXPECT_EQ(FuseboxxHelper::ConvertBoardTypeToString(mode), text) << mode;
    // Coins are reported as "Gold", the word also used in the names of the gained and spent
    // groups. The number 4 has no text and gives an empty one.
    const std::pair<CurrencyType, const char*> currencies[] = {{kCurrencyNone, ""},
                                                               {kCurrencyCoins, "Gold"},
                                                               {kCurrencyRunes, "Runes"},
                                                               {kCurrencyInfluence, "Influence"},
                                                               {static_cast<CurrencyType>(4), ""}};
    for (const auto& [currency, text] : currencies)
        EXPECT_EQ(FuseboxxHelper::ConvertCurrencyTypeToString(currency), text) << currency;
    // The constants are C strings, so EXPECT_STREQ is needed to compare their characters;
    // EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(FuseboxxHelper::TARGET_AREA_UPDATE_POPUP, "what's new pop-up");
    EXPECT_STREQ(FuseboxxHelper::TARGET_AREA_END_OF_VILLAGE, "end of village popup");
    EXPECT_STREQ(FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_CLOSED_VILLAGE, "reward button - quest - closed village");
}

namespace {

// Sets a time zone and the wall clock for one test and restores both.
class LocalClock : public ::testing::Test {
protected:
    void SetUp() override {
        // getenv returns a pointer into the environment that the setenv below may make invalid, so
        // the text is copied into msZone first.
        const char* zone = std::getenv("TZ");
        mbHadZone = zone != nullptr;
        if (zone) msZone = zone;
        // In this notation the number is what must be added to local time to reach UTC, so "EST5"
        // is five hours behind UTC. No daylight-saving rule follows the name, so the offset is the
        // same on every date. The final 1 replaces a value that is already set.
        setenv("TZ", "EST5", 1);
        // Makes the C library read TZ again; changing the variable alone need not affect a zone it
        // has already loaded.
        tzset();
        // 5 March 2024 09:07:03 at UTC-5.
        TimeManager::SetWallClock([] { return int32_t{1709647623}; });
    }
    void TearDown() override {
        // An empty function takes the fixed time away, so later tests don't go on seeing this
        // date.
        TimeManager::SetWallClock({});
        if (mbHadZone)
            setenv("TZ", msZone.c_str(), 1);
        else
            unsetenv("TZ");
        // Needed after either branch, or the library would keep using the test's zone although the
        // variable is back.
        tzset();
    }
    // Keeps a variable that was not set apart from one that was set to an empty text; the first
    // has to be removed again, not set to "".
    bool mbHadZone = false;
    std::string msZone;
};

}  // namespace

// The flag chooses between a year of four digits and one of two. The event form puts the day first
// and leaves out the seconds. Day 5, month 3, hour 9 and minute 7 all differ and have one digit,
// so a swapped field or a missing leading zero would show.
TEST_F(LocalClock, DatesAreWrittenInLocalTime) {
    EXPECT_EQ(FuseboxxHelper::GetCurrentDateTime(true), "2024-03-05_09.07.03");
    EXPECT_EQ(FuseboxxHelper::GetCurrentDateTime(false), "24-03-05_09.07.03");
    EXPECT_EQ(FuseboxxHelper::GetCurrentTimeForEvent(), "05.03.24;09.07");
}

namespace {

// Counts destructor runs across the whole program, so a test has to set it to zero before it
// relies on the number.
int gDeletedPayloads = 0;

// A sold-resource payload with a cost of 1 that reports its own end. The override on the
// destructor compiles only because the base's destructor is virtual, which is also what makes a
// delete through a base pointer reach the count.
class CountedPayload : public FuseboxxResourceSoldData {
public:
    CountedPayload() : FuseboxxResourceSoldData(1) {}
    ~CountedPayload() override { ++gDeletedPayloads; }
};

}  // namespace

// Sending hands over the event together with its payload, and both must be deleted whether or not
// an SDK is there to receive them. The payload's count stands for both, since the payload can be
// reached only through the event.
TEST(FuseboxxSend, TheEventAndItsPayloadAreDeletedWithOrWithoutAnSdk) {
    // Remembers whether a wrapper already existed, so that the end of the test removes it only if
    // this test was the one to create it.
    const bool hadWrapper = Fuseboxx::GetInstance() != nullptr;
    Fuseboxx* fuseboxx = Fuseboxx::Create();
    gDeletedPayloads = 0;
    fuseboxx->SendFuseboxxEvent(
        new FuseboxxEvent("Resource sold", "Village ID", 1.0f, kFuseboxxEventResourceSold, new CountedPayload()));
    // No SDK has been set yet, so this first event is dropped, but it may not be leaked.
    EXPECT_EQ(gDeletedPayloads, 1);
    auto* sdk = new FuseboxxImplementationTest();
    fuseboxx->SetImplementation(sdk);
    fuseboxx->SendFuseboxxEvent(
        new FuseboxxEvent("Resource sold", "Village ID", 2.0f, kFuseboxxEventResourceSold, new CountedPayload()));
    EXPECT_EQ(gDeletedPayloads, 2);
    // Must hold before the entry is read by index. It also shows that the event sent before the
    // SDK was set is not delivered later.
    ASSERT_EQ(sdk->GetReports().size(), 1u);
    EXPECT_EQ(sdk->GetReports()[0].msParameterValue, "2");
    // The event is already deleted at this point, so the recorder has to have copied the texts and
    // the variables. The value is the payload's cost of 1, read through the class it derives from.
    EXPECT_EQ(sdk->GetReports()[0].mmVariables, (Variables{{"Cost", 1}}));
    // Takes the recorder out again, because a wrapper that existed before this test lives on and
    // would otherwise keep reporting to it. The reports have to be read before this.
    fuseboxx->SetImplementation(nullptr);
    if (!hadWrapper) Fuseboxx::Cleanup();
}

// A gain is sent as two events, one keyed by the village and one by the target area, with the same
// type, group and amount. The helper doesn't ask whether the SDK is supported: the reports arrive
// although IsSupported is false.
TEST(FuseboxxSend, AGainedPairIsKeyedByVillageThenTargetAreaEvenWhenUnsupported) {
    const bool hadWrapper = Fuseboxx::GetInstance() != nullptr;
    Fuseboxx* fuseboxx = Fuseboxx::Create();
    auto* sdk = new FuseboxxImplementationTest();
    sdk->SetSupported(false);
    fuseboxx->SetImplementation(sdk);
    // Makes sure the recorder's setting has reached the static query; otherwise the test would
    // pass without having tried the unsupported case.
    ASSERT_FALSE(Fuseboxx::IsSupported());
    // A null group marks a currency that must send nothing; its type of -1 is never compared. That
    // covers the currency "none" as well as the number 4, which has no gained event.
    const struct {
        CurrencyType currency;
        int type;
        const char* group;
    } cases[] = {{kCurrencyCoins, 53, "Gold gained"},
                 {kCurrencyRunes, 54, "Runes gained"},
                 {kCurrencyInfluence, 55, "Influence gained"},
                 {kCurrencyNone, -1, nullptr},
                 {static_cast<CurrencyType>(4), -1, nullptr}};
    for (const auto& c : cases) {
        // The recorder keeps the reports of earlier cases, so the size beforehand marks where this
        // case's own begin. For the runes, the second case, that is 2, and the copy below holds
        // entries 2 and 3.
        const size_t before = sdk->GetReports().size();
        FuseboxxHelper::SendCurrencyGainedFuseboxxEvent(c.currency, 9, 25, FuseboxxHelper::TARGET_AREA_TRADE_PORT);
        const std::vector<FuseboxxImplementationTest::Report> sent(sdk->GetReports().begin() + before,
                                                                   sdk->GetReports().end());
        if (!c.group) {
            EXPECT_TRUE(sent.empty()) << c.currency;
            // Skips the checks for a pair, which would fail for a currency that rightly sends
            // nothing.
            continue;
        }
        // Stops the test if one of the two events is missing, since both are read by index below.
        ASSERT_EQ(sent.size(), 2u) << c.currency;
        for (const auto& report : sent) {
            EXPECT_EQ(report.miType, c.type);
            EXPECT_EQ(report.msGroup, c.group);
            // The amount of 25 is in both reports in full; it isn't divided between the village
            // and the area. Adding up the reports of both kinds would therefore count a gain
            // twice.
            EXPECT_EQ(report.mmVariables, (Variables{{"Currency gained", 25}}));
        }
        // The order is part of what is checked: the village comes first with its number written as
        // "9", then the area with the constant's own text.
        EXPECT_EQ(sent[0].msParameterName, "Village ID");
        EXPECT_EQ(sent[0].msParameterValue, "9");
        EXPECT_EQ(sent[1].msParameterName, "Target area");
        EXPECT_EQ(sent[1].msParameterValue, "Trade port");
    }
    fuseboxx->SetImplementation(nullptr);
    if (!hadWrapper) Fuseboxx::Cleanup();
}

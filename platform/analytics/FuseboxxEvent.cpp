/*
 * Builds the analytics events. Each constructor picks a group text, a parameter name and a type,
 * and passes them with one parameter value and an optional data record to the base FuseboxxEvent.
 * Numeric values become text on the way, so the base stores its three descriptions as strings. A
 * record is made with new, by its own constructor, a helper function or a lambda run on the spot,
 * and belongs to the event, which deletes it. Several classes share group and type and differ in
 * the parameter they report. The caller's figures are copied unchecked.
 */
#include "platform/analytics/FuseboxxEvent.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Whole numbers are written without decimals so that IDs read as IDs: 7.0 gives "7" and 2.5 gives
// "2.500000".
std::string NumberText(float value) {
    // Large enough for the longest float under %f: a sign, 39 digits, the point and six decimals
    // make 47 characters plus the terminator.
    char text[64];
    // A value equal to its floor is whole, negative ones included: -3.0 gives "-3". The cast
    // requires that whole values lie within the range of int. NaN equals nothing and takes the %f
    // branch.
    if (value == std::floor(value))
        std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

}  // namespace

// Takes ownership of data, which may be null for an event without variables. The strings come by
// value and are moved in, so a temporary is not copied.
FuseboxxEvent::FuseboxxEvent(std::string group, std::string parameterName, std::string parameterValue,
                             FuseboxxEventType type, IFuseboxxVariableData* data)
    : msGroupName(std::move(group)),
      msParameterName(std::move(parameterName)),
      msParameterValue(std::move(parameterValue)),
      meType(type),
      mpVariableData(data) {}

// Delegates to the text constructor. The IDs passed here come from int through float, which is
// exact up to 16777216; beyond that, neighbouring IDs can merge into the same text.
FuseboxxEvent::FuseboxxEvent(std::string group, std::string parameterName, float parameterValue, FuseboxxEventType type,
                             IFuseboxxVariableData* data)
    : FuseboxxEvent(std::move(group), std::move(parameterName), NumberText(parameterValue), type, data) {}

// The record has to come from new and belong to one event only, since it is deleted here. Deleting
// the null of an event without a record does nothing.
FuseboxxEvent::~FuseboxxEvent() { delete mpVariableData; }

// Sixteen names, from index 0 "Achievement" to index 15 "Daily reward". The amounts array is sized
// by the same kSourceCount. The compiler rejects a surplus name, but a missing one would leave a
// null pointer at the end.
const char* const FuseboxxCurrencyGainedData::kSourceNames[kSourceCount] = {"Achievement",     "Badge",
                                                                            "Level up",        "Buildings",
                                                                            "Villages",        "Castle",
                                                                            "Royal quests",    "Challenges",
                                                                            "Puzzles",         "Resource Sold",
                                                                            "Inapp",           "End village",
                                                                            "Treasure chests", "Collection completed",
                                                                            "Ad reward",       "Daily reward"};

namespace {

// A function, because the base constructor needs the filled record as one expression. The
// arguments are rows of ints and bools that the compiler cannot tell apart, so callers must keep
// the order exactly.
FuseboxxVillageFinishedData* VillageFinishedData(int level, int localLevel, int freeWorkers, int hiredWorkers,
                                                 int toolsCount, int runesBalance, int coinsBalance, bool allChallenges,
                                                 bool allBuildings, bool renamed, bool anyIAPBought, int farmVisits,
                                                 int mineVisits, int seaVisits) {
    // Owned by nobody until the event's base constructor stores it, so a helper like this is
    // called only in a constructor's argument list.
    auto* data = new FuseboxxVillageFinishedData();
    data->miLevel = level;
    data->miLocalLevel = localLevel;
    data->miFreeWorkers = freeWorkers;
    data->miHiredWorkers = hiredWorkers;
    data->miRunesBalance = runesBalance;
    data->miCoinsBalance = coinsBalance;
    data->mbAllChallenges = allChallenges;
    data->mbAllBuildings = allBuildings;
    data->mbRenamed = renamed;
    data->mbAnyIAPBought = anyIAPBought;
    data->miFarmVisits = farmVisits;
    data->miMineVisits = mineVisits;
    data->miSeaVisits = seaVisits;
    // Assigned last, although toolsCount comes between the workers and the balances in the
    // parameter list.
    data->miToolsCount = toolsCount;
    return data;
}

}  // namespace

// The village is not part of the record; it travels as the parameter value, so village 3 is
// reported as "Village ID" with "3".
FuseboxxEventVillageFinished::FuseboxxEventVillageFinished(int village, int level, int localLevel, int freeWorkers,
                                                           int hiredWorkers, int toolsCount, int runesBalance,
                                                           int coinsBalance, bool allChallenges, bool allBuildings,
                                                           bool renamed, bool anyIAPBought, int farmVisits,
                                                           int mineVisits, int seaVisits)
    : FuseboxxEvent(
          "Village finished", "Village ID", static_cast<float>(village), kFuseboxxEventVillageFinished,
          VillageFinishedData(level, localLevel, freeWorkers, hiredWorkers, toolsCount, runesBalance, coinsBalance,
                              allChallenges, allBuildings, renamed, anyIAPBought, farmVisits, mineVisits, seaVisits)) {}

// The amounts come as a reference to an array of exactly kSourceCount ints, so an array of another
// length does not compile and no length has to be checked.
FuseboxxEventCurrencyGained::FuseboxxEventCurrencyGained(const std::string& currency,
                                                         const int (&amounts)[FuseboxxCurrencyGainedData::kSourceCount])
    : FuseboxxEvent("Currency gained", "Currency type", currency, kFuseboxxEventCurrencyGained, [&amounts]() {
          // The lambda runs at once, while the base's arguments are being evaluated, so capturing
          // the array by reference is enough.
          auto* data = new FuseboxxCurrencyGainedData();
          // The amounts are copied one by one into the record, so the caller's array need not
          // outlive the constructor.
          for (int i = 0; i < FuseboxxCurrencyGainedData::kSourceCount; ++i) data->maiAmounts[i] = amounts[i];
          return data;
      }()) {}

// The record is filled in a lambda called on the spot. The base does not exist yet at that moment,
// so the lambda may use the parameters but no member of the event.
FuseboxxEventMineExtra::FuseboxxEventMineExtra(int village, int level, int localLevel, int maxResourceLevel,
                                               bool coinOnMap, bool runeOnMap, bool mapOnMap, int costRunes, int moves,
                                               int runeBalance, bool closedVillage)
    : FuseboxxEvent("Mine extra moves", "Village ID", static_cast<float>(village), kFuseboxxEventMineExtra, [&]() {
          auto* data = new FuseboxxMineExtraData();
          data->miLevel = level;
          data->miLocalLevel = localLevel;
          data->miMaxResourceLevel = maxResourceLevel;
          data->mbCoinOnMap = coinOnMap;
          data->mbRuneOnMap = runeOnMap;
          data->mbMapOnMap = mapOnMap;
          // The price and the balance are stored side by side as passed in. Whether the balance is
          // the one before or after the payment is decided by the caller.
          data->miCostRunes = costRunes;
          data->miMoves = moves;
          data->miRuneBalance = runeBalance;
          data->mbClosedVillage = closedVillage;
          return data;
      }()) {}

namespace {
// One record class serves both the farm and the sea event, because the two report the same
// figures. A field added here shows up in both.
FuseboxxFarmSavedData* BoardSavedData(int level, int localLevel, int maxResourceLevel, bool coinsOnMap, bool runesOnMap,
                                      bool mapOnMap, int costInRunes, int runesBalance, bool closedVillage) {
    auto* data = new FuseboxxFarmSavedData();
    data->miLevel = level;
    data->miLocalLevel = localLevel;
    data->miMaxResourceLevel = maxResourceLevel;
    data->mbCoinsOnMap = coinsOnMap;
    data->mbRunesOnMap = runesOnMap;
    data->mbMapOnMap = mapOnMap;
    data->miCostInRunes = costInRunes;
    data->miRunesBalance = runesBalance;
    data->mbClosedVillage = closedVillage;
    return data;
}
}  // namespace

// Differs from the sea event only in group and type; the shared helper keeps the order of the nine
// figures the same for both.
FuseboxxEventFarmSaved::FuseboxxEventFarmSaved(int villageId, int level, int localLevel, int maxResourceLevel,
                                               bool coinsOnMap, bool runesOnMap, bool mapOnMap, int costInRunes,
                                               int runesBalance, bool closedVillage)
    : FuseboxxEvent("Farm saved", "Village ID", static_cast<float>(villageId), kFuseboxxEventFarmSaved,
                    BoardSavedData(level, localLevel, maxResourceLevel, coinsOnMap, runesOnMap, mapOnMap, costInRunes,
                                   runesBalance, closedVillage)) {}

// Carries a FuseboxxFarmSavedData under the type kFuseboxxEventSeaSaved. Code that derives the
// record's class from the type must therefore treat farm and sea alike.
FuseboxxEventSeaSaved::FuseboxxEventSeaSaved(int villageId, int level, int localLevel, int maxResourceLevel,
                                             bool coinsOnMap, bool runesOnMap, bool mapOnMap, int costInRunes,
                                             int runesBalance, bool closedVillage)
    : FuseboxxEvent("Sea saved", "Village ID", static_cast<float>(villageId), kFuseboxxEventSeaSaved,
                    BoardSavedData(level, localLevel, maxResourceLevel, coinsOnMap, runesOnMap, mapOnMap, costInRunes,
                                   runesBalance, closedVillage)) {}

// The new level is the parameter value and is not repeated in the record, which holds the balances
// and the number of started villages.
FuseboxxEventLevelUp::FuseboxxEventLevelUp(int level, int runesBalance, int coinsBalance, int startedVillages)
    : FuseboxxEvent("Level up", "New level", static_cast<float>(level), kFuseboxxEventLevelUp, [&]() {
          auto* data = new FuseboxxLevelUpData();
          data->miRunesBalance = runesBalance;
          data->miCoinsBalance = coinsBalance;
          data->miStartedVillages = startedVillages;
          return data;
      }()) {}

// Shares group, type and record with the village variant below; only the parameter name tells
// whether the value is a puzzle's name or a village's number.
FuseboxxEventMineRunePuzzle::FuseboxxEventMineRunePuzzle(const std::string& puzzleName, bool collected)
    : FuseboxxEvent("Mine rune", "Puzzle name", puzzleName, kFuseboxxEventMineRune,
                    new FuseboxxMineRuneData(collected)) {}

// The village number goes through the float constructor, unlike the puzzle name above, which is
// passed on as text.
FuseboxxEventMineRuneVillage::FuseboxxEventMineRuneVillage(int village, bool collected)
    : FuseboxxEvent("Mine rune", "Village ID", static_cast<float>(village), kFuseboxxEventMineRune,
                    new FuseboxxMineRuneData(collected)) {}

// Has no variables, hence the null record. The mode is taken by value and moved through to the
// base.
FuseboxxEventICloudButtonClicked::FuseboxxEventICloudButtonClicked(std::string mode)
    : FuseboxxEvent("iCloud button clicked", "Mode", std::move(mode), kFuseboxxEventICloudButtonClicked, nullptr) {}

// First of three events with the group "Puzzle changed" and one type. The same change can be
// reported by puzzle group, by puzzle name or by village, each with the same two flags.
FuseboxxEventPuzzleChangedGroup::FuseboxxEventPuzzleChangedGroup(const std::string& group, bool researched,
                                                                 bool inAlmanac)
    : FuseboxxEvent("Puzzle changed", "Group name", group, kFuseboxxEventPuzzleChanged,
                    new FuseboxxPuzzleChangedData(researched, inAlmanac)) {}

// The puzzle's name takes the place of the group's name; the parameter name "Puzzle name" keeps
// the two kinds of text apart.
FuseboxxEventPuzzleChangedPuzzlename::FuseboxxEventPuzzleChangedPuzzlename(const std::string& name, bool researched,
                                                                           bool inAlmanac)
    : FuseboxxEvent("Puzzle changed", "Puzzle name", name, kFuseboxxEventPuzzleChanged,
                    new FuseboxxPuzzleChangedData(researched, inAlmanac)) {}

// Here the value is a number turned to text, so village 12 arrives as "12".
FuseboxxEventPuzzleChangedVillage::FuseboxxEventPuzzleChangedVillage(int village, bool researched, bool inAlmanac)
    : FuseboxxEvent("Puzzle changed", "Village ID", static_cast<float>(village), kFuseboxxEventPuzzleChanged,
                    new FuseboxxPuzzleChangedData(researched, inAlmanac)) {}

// Has a group and type of its own, because its record holds the player's level in place of the
// almanac flag. The record takes the level first and the flag second, the reverse of this
// constructor. Bool and int convert silently, so a swapped call would still compile.
FuseboxxEventPuzzleChangedFirst::FuseboxxEventPuzzleChangedFirst(const std::string& name, bool researched,
                                                                 int playerLevel)
    : FuseboxxEvent("Puzzle changed first time", "Puzzle name", name, kFuseboxxEventPuzzleChangedFirst,
                    new FuseboxxPuzzleChangedFirstData(playerLevel, researched)) {}

// The cost is recorded whether or not the tool was free; a caller with a free tool decides what
// figure to pass.
FuseboxxEventFarmMovesDoubled::FuseboxxEventFarmMovesDoubled(int village, int level, bool freeTool, int costRunes,
                                                             int runesBalance, bool closedVillage)
    : FuseboxxEvent("Farm Double Moves", "Village ID", static_cast<float>(village), kFuseboxxEventFarmMovesDoubled,
                    [&]() {
                        auto* data = new FuseboxxFarmMovesDoubledData();
                        data->miLevel = level;
                        data->mbFreeTool = freeTool;
                        data->miCostRunes = costRunes;
                        data->miRunesBalance = runesBalance;
                        data->mbClosedVillage = closedVillage;
                        return data;
                    }()) {}

// The entry paid in coins: cost and balance are both coin figures, whereas the tier event below
// counts runes.
FuseboxxEventMineEntryMoves::FuseboxxEventMineEntryMoves(int village, int level, int localLevel, int costCoins,
                                                         int coinsBalance, bool closedVillage)
    : FuseboxxEvent("Mine entry moves", "Village ID", static_cast<float>(village), kFuseboxxEventMineEntryMoves, [&]() {
          auto* data = new FuseboxxMineEntryMovesData();
          data->miLevel = level;
          data->miLocalLevel = localLevel;
          data->miCostCoins = costCoins;
          data->miCoinsBalance = coinsBalance;
          data->mbClosedVillage = closedVillage;
          return data;
      }()) {}

// The tier comes after the two rune figures, although the event is named for it. All of these are
// ints, so a wrong order would pass the compiler unnoticed.
FuseboxxEventMineEntryTier::FuseboxxEventMineEntryTier(int village, int level, int localLevel, int runesSpent,
                                                       int runesBalance, int tier, bool closedVillage)
    : FuseboxxEvent("Mine entry tier", "Village ID", static_cast<float>(village), kFuseboxxEventMineEntryTier, [&]() {
          auto* data = new FuseboxxMineEntryTierData();
          data->miLevel = level;
          data->miLocalLevel = localLevel;
          data->miRunesSpent = runesSpent;
          data->miRunesBalance = runesBalance;
          data->miTier = tier;
          data->mbClosedVillage = closedVillage;
          return data;
      }()) {}

// paidWithRunes and costRunes are stored independently: a cost passed with the flag false is kept
// and not set to zero.
FuseboxxEventCaravanDone::FuseboxxEventCaravanDone(int stopId, int level, bool paidWithRunes, int costRunes)
    : FuseboxxEvent("Caravan challenge done", "Stop ID", static_cast<float>(stopId), kFuseboxxEventCaravanDone, [&]() {
          auto* data = new FuseboxxCaravanChallengeDoneData();
          data->miLevel = level;
          data->mbPaidWithRunes = paidWithRunes;
          data->miCostRunes = costRunes;
          return data;
      }()) {}

// The level is the record's only field set here. Other events that report nothing but a level
// reuse this record class through LevelData further down.
FuseboxxEventCastleBuilt::FuseboxxEventCastleBuilt(const std::string& entityName, int level)
    : FuseboxxEvent("Castle built", "Entity name", entityName, kFuseboxxEventCastleBuilt, [&]() {
          auto* data = new FuseboxxCastleBuiltData();
          data->miLevel = level;
          return data;
      }()) {}

// The value is the name of the main graphic. A change of colours is reported as a flag only,
// without saying which colours.
FuseboxxEventCoatChanged::FuseboxxEventCoatChanged(const std::string& icon, int level, int startedVillages,
                                                   bool coloursChanged)
    : FuseboxxEvent("Coat of Arms changed", "Main gfx name", icon, kFuseboxxEventCoatChanged, [&]() {
          auto* data = new FuseboxxCoatChangedData();
          data->miLevel = level;
          data->miStartedVillages = startedVillages;
          data->mbColoursChanged = coloursChanged;
          return data;
      }()) {}

namespace {

// The name goes into the record as well as into the parameter value, so the record is complete
// without its event.
FuseboxxBuildingBuiltNameData* BuiltNameData(const std::string& name, bool forResource, bool forCoins, bool forRunes,
                                             bool closedVillage) {
    auto* data = new FuseboxxBuildingBuiltNameData();
    data->msName = name;
    data->mbForResource = forResource;
    data->mbForCoins = forCoins;
    data->mbForRunes = forRunes;
    data->mbClosedVillage = closedVillage;
    return data;
}

// Holds the village number a second time, as an int, next to the text in the parameter value.
// Unlike the record by name it also has the two costs.
FuseboxxBuildingBuiltVillageData* BuiltVillageData(int village, int costCoins, int costRunes, bool forResource,
                                                   bool forCoins, bool forRunes, bool closedVillage) {
    auto* data = new FuseboxxBuildingBuiltVillageData();
    data->miVillage = village;
    data->miCostCoins = costCoins;
    data->miCostRunes = costRunes;
    data->mbForResource = forResource;
    data->mbForCoins = forCoins;
    data->mbForRunes = forRunes;
    data->mbClosedVillage = closedVillage;
    return data;
}

// The three flags are copied independently; none is derived from another, so the caller has to
// pass a consistent set.
FuseboxxToolUsedData* ToolUsedData(bool bought, bool royalQuest, bool boughtRoyalQuest) {
    auto* data = new FuseboxxToolUsedData();
    data->mbBought = bought;
    data->mbRoyalQuest = royalQuest;
    data->mbBoughtRoyalQuest = boughtRoyalQuest;
    return data;
}

}  // namespace

// Unlike most pairs with a common group, the two building events have separate types, because
// their records are of different classes.
FuseboxxEventBuildingBuiltName::FuseboxxEventBuildingBuiltName(const std::string& name, bool forResource, bool forCoins,
                                                               bool forRunes, bool closedVillage)
    : FuseboxxEvent("Building built", "Building name", name, kFuseboxxEventBuildingBuiltName,
                    BuiltNameData(name, forResource, forCoins, forRunes, closedVillage)) {}

// Shares the group "Building built" with the event above; the separate type is what identifies the
// record with costs.
FuseboxxEventBuildingBuiltVillage::FuseboxxEventBuildingBuiltVillage(int village, int costCoins, int costRunes,
                                                                     bool forResource, bool forCoins, bool forRunes,
                                                                     bool closedVillage)
    : FuseboxxEvent("Building built", "Village ID", static_cast<float>(village), kFuseboxxEventBuildingBuiltVillage,
                    BuiltVillageData(village, costCoins, costRunes, forResource, forCoins, forRunes, closedVillage)) {}

// The tool's name is used only as the parameter value; the helper's record holds just the three
// flags.
FuseboxxEventToolUsed::FuseboxxEventToolUsed(const std::string& toolName, bool bought, bool royalQuest,
                                             bool boughtRoyalQuest)
    : FuseboxxEvent("Tool used", "Tool name", toolName, kFuseboxxEventToolUsed,
                    ToolUsedData(bought, royalQuest, boughtRoyalQuest)) {}

// The parameter value is the text passed in, and chosenSex goes into the record without
// influencing it.
FuseboxxEventChooseSex::FuseboxxEventChooseSex(const std::string& sex, bool chosenSex)
    : FuseboxxEvent("Sex choice", "Sex", sex, kFuseboxxEventSexChoice, new FuseboxxSexChoiceData(chosenSex)) {}

// One int is the whole record: the rune cost. A village 4 with cost 10 gives "Village ID", "4" and
// a record of 10.
FuseboxxEventWorkerSummoned::FuseboxxEventWorkerSummoned(int village, int costRunes)
    : FuseboxxEvent("Worker summoned", "Village ID", static_cast<float>(village), kFuseboxxEventWorkerSummoned,
                    new FuseboxxWorkerSummonedData(costRunes)) {}

// The outcome is given as four separate flags and passed on as it is; nothing here makes sure that
// just one of them is set. The number of players follows as the last argument.
FuseboxxEventRoyalQuestFinished::FuseboxxEventRoyalQuestFinished(int questId, bool cancelled, bool failed,
                                                                 bool completed, bool completedLessThanMax,
                                                                 int awesomePlayers)
    : FuseboxxEvent(
          "Royal quest finished", "Quest ID", static_cast<float>(questId), kFuseboxxEventRoyalQuestFinished,
          new FuseboxxRoyalQuestFinishedData(cancelled, failed, completed, completedLessThanMax, awesomePlayers)) {}

// Coins come before runes, in the constructor and in the record alike. Both are ints, so only the
// order keeps them apart.
FuseboxxEventRoyalQuestPlayed::FuseboxxEventRoyalQuestPlayed(int questId, int coinsSpent, int runesSpent)
    : FuseboxxEvent("Royal quest played", "Quest ID", static_cast<float>(questId), kFuseboxxEventRoyalQuestPlayed,
                    new FuseboxxRoyalQuestPlayedData(coinsSpent, runesSpent)) {}

// One of two events for the same group, type and record; this one names the quest set as text.
FuseboxxEventMissionsClosedVillagesQuest::FuseboxxEventMissionsClosedVillagesQuest(const std::string& questSet,
                                                                                   bool unlockedWithRunes)
    : FuseboxxEvent("Missions closed villages", "Quest set", questSet, kFuseboxxEventMissionsClosedVillages,
                    new FuseboxxMissionsClosedVillagesData(unlockedWithRunes)) {}

// The counterpart by village number. Both record only whether runes were used for unlocking, not
// how many.
FuseboxxEventMissionsClosedVillagesVillage::FuseboxxEventMissionsClosedVillagesVillage(int village,
                                                                                       bool unlockedWithRunes)
    : FuseboxxEvent("Missions closed villages", "Village ID", static_cast<float>(village),
                    kFuseboxxEventMissionsClosedVillages, new FuseboxxMissionsClosedVillagesData(unlockedWithRunes)) {}

// The type of the gift is free text from the caller and is not compared with a list here.
FuseboxxEventGift::FuseboxxEventGift(const std::string& type, bool magicalTool)
    : FuseboxxEvent("Gift", "Type", type, kFuseboxxEventGift, new FuseboxxGiftData(magicalTool)) {}

namespace {
// Reuses the castle record for events whose only variable is the level, so a change to
// FuseboxxCastleBuiltData also affects the social and rating events.
FuseboxxCastleBuiltData* LevelData(int level) {
    auto* data = new FuseboxxCastleBuiltData();
    data->miLevel = level;
    return data;
}
}  // namespace

// The "type" here is the text reported as parameter value; the event's type constant is fixed and
// does not depend on it.
FuseboxxEventSocialInteractions::FuseboxxEventSocialInteractions(const std::string& type, int level)
    : FuseboxxEvent("Social interactions", "Type", type, kFuseboxxEventSocialInteractions, LevelData(level)) {}

// Same shape as the social event: a text from the caller plus the player's level in the borrowed
// castle record.
FuseboxxEventRateGame::FuseboxxEventRateGame(const std::string& source, int level)
    : FuseboxxEvent("Rate game", "Source", source, kFuseboxxEventRateGame, LevelData(level)) {}

// The single int of the record is the influence cost here. The tool variant below uses the same
// record and type for another figure, so only the group and the parameter name tell how to read
// it.
FuseboxxEventToolBoosterID::FuseboxxEventToolBoosterID(int boosterId, int influenceCost)
    : FuseboxxEvent("Tools boosters", "Booster ID", static_cast<float>(boosterId), kFuseboxxEventToolsBooster,
                    new FuseboxxToolBoosterData(influenceCost)) {}

// Group "Tools from booster" with the overMax figure in the record's one int, under the same type
// as the booster event above.
FuseboxxEventToolBoosterTool::FuseboxxEventToolBoosterTool(const std::string& toolName, int overMax)
    : FuseboxxEvent("Tools from booster", "Tool name", toolName, kFuseboxxEventToolsBooster,
                    new FuseboxxToolBoosterData(overMax)) {}

// The spent and gained events of one currency differ in group and type only.
#define SR2_CURRENCY_CHANGE_EVENTS(Name, group, type)                                                           \
    FuseboxxEvent##Name##Village::FuseboxxEvent##Name##Village(int village, int amount)                         \
        : FuseboxxEvent(group, "Village ID", static_cast<float>(village), type,                                 \
                        new FuseboxxCurrencySpentData(amount)) {}                                               \
    FuseboxxEvent##Name##TargetArea::FuseboxxEvent##Name##TargetArea(const std::string& targetArea, int amount) \
        : FuseboxxEvent(group, "Target area", targetArea, type, new FuseboxxCurrencySpentData(amount)) {}

// Each line defines two constructors, one by village and one by target area. GoldSpent yields
// FuseboxxEventGoldSpentVillage and FuseboxxEventGoldSpentTargetArea; for village 12 and amount 50
// the first reports "Village ID", "12" and a record of 50. Gained events use the spent record too
// and pass the amount with its sign unchanged, so the type alone gives the direction.
SR2_CURRENCY_CHANGE_EVENTS(GoldSpent, "Gold spent", kFuseboxxEventGoldSpent)
SR2_CURRENCY_CHANGE_EVENTS(RunesSpent, "Runes spent", kFuseboxxEventRunesSpent)
SR2_CURRENCY_CHANGE_EVENTS(InfluenceSpent, "Influence spent", kFuseboxxEventInfluenceSpent)
SR2_CURRENCY_CHANGE_EVENTS(GoldGained, "Gold gained", kFuseboxxEventGoldGained)
SR2_CURRENCY_CHANGE_EVENTS(RunesGained, "Runes gained", kFuseboxxEventRunesGained)
SR2_CURRENCY_CHANGE_EVENTS(InfluenceGained, "Influence gained", kFuseboxxEventInfluenceGained)

#undef SR2_CURRENCY_CHANGE_EVENTS

FuseboxxEventVillageShared::FuseboxxEventVillageShared(int village)
    : FuseboxxEvent("Village shared", "Village ID", static_cast<float>(village), kFuseboxxEventVillageShared, nullptr) {
}

// No variables are attached; the kingdom's number is everything this event reports, as it is for
// the shared village.
FuseboxxEventKingdomShared::FuseboxxEventKingdomShared(int kingdom)
    : FuseboxxEvent("Kingdom shared", "Kingdom ID", static_cast<float>(kingdom), kFuseboxxEventKingdomShared, nullptr) {
}

namespace {
// Derives the group from the type so that a share target lands in the same group as the event with
// the village or kingdom ID. The result initialises a std::string, so it must be a literal on
// every path and not a null pointer.
const char* ShareGroup(FuseboxxEventType type) {
    if (type == kFuseboxxEventKingdomShared) return "Kingdom shared";
    if (type == kFuseboxxEventVillageShared) return "Village shared";
    return "";
}
}  // namespace

// The only event here whose type is chosen by the caller. kFuseboxxEventKingdomShared gives the
// group "Kingdom shared" with the target as its value.
FuseboxxEventShareTarget::FuseboxxEventShareTarget(FuseboxxEventType type, const std::string& target)
    : FuseboxxEvent(ShareGroup(type), "Target", target, type, nullptr) {}

// Reported under the group "Buy more button clicked", which the class name does not reveal;
// searching the analytics for the class name finds nothing.
FuseboxxEventNonConsumableOfferClicked::FuseboxxEventNonConsumableOfferClicked(const std::string& targetArea)
    : FuseboxxEvent("Buy more button clicked", "Target area", targetArea, kFuseboxxEventBuyMoreButtonClicked, nullptr) {
}

// Shares group, type and record with the event below. The number is the player's level here and a
// village there, which only the parameter name shows.
FuseboxxEventAdViewedLevel::FuseboxxEventAdViewedLevel(int level, bool villageClosed)
    : FuseboxxEvent("Ad viewed", "Level", static_cast<float>(level), kFuseboxxEventAdViewed,
                    new FuseboxxAdViewedData(villageClosed)) {}

// Both variants record the same flag about the closed village, so either can be evaluated without
// the other.
FuseboxxEventAdViewedVillage::FuseboxxEventAdViewedVillage(int village, bool villageClosed)
    : FuseboxxEvent("Ad viewed", "Village ID", static_cast<float>(village), kFuseboxxEventAdViewed,
                    new FuseboxxAdViewedData(villageClosed)) {}

// Type and flag are independent: the text becomes the parameter value and the flag the record's
// single entry.
FuseboxxEventRoyalQuestNotification::FuseboxxEventRoyalQuestNotification(const std::string& type, bool flag)
    : FuseboxxEvent("Royal Quest Notification", "Type", type, kFuseboxxEventRoyalQuestNotification,
                    new FuseboxxRoyalQuestNotificationData(flag)) {}

// The order of the three currency figures is runes, coins, influence, here and in the record. All
// are ints, so a mix-up would show only in the data.
FuseboxxEventTradeOfferRedrawLocalLevel::FuseboxxEventTradeOfferRedrawLocalLevel(int localLevel, int runes, int coins,
                                                                                 int influence)
    : FuseboxxEvent("Trade offer redraw", "Local level", static_cast<float>(localLevel), kFuseboxxEventTradeOfferRedraw,
                    new FuseboxxCurrencyData(runes, coins, influence)) {}

// The same redraw seen by tier; "Local level" and "Tier" are both plain small numbers and need the
// parameter name to be told apart.
FuseboxxEventTradeOfferRedrawTier::FuseboxxEventTradeOfferRedrawTier(int tier, int runes, int coins, int influence)
    : FuseboxxEvent("Trade offer redraw", "Tier", static_cast<float>(tier), kFuseboxxEventTradeOfferRedraw,
                    new FuseboxxCurrencyData(runes, coins, influence)) {}

// Started villages come before the player's level, in this event and in the badge event below.
FuseboxxEventAchievementGained::FuseboxxEventAchievementGained(const std::string& name, int startedVillages,
                                                               int playerLevel)
    : FuseboxxEvent("Achievement gained", "Achievement name", name, kFuseboxxEventAchievementGained,
                    new FuseboxxAchievementGainedData(startedVillages, playerLevel)) {}

// Name and tier arrive already joined in one string; it is neither built nor split here, so the
// caller settles its format.
FuseboxxEventBadgeCompleted::FuseboxxEventBadgeCompleted(const std::string& nameAndTier, int startedVillages, int level)
    : FuseboxxEvent("Badge completed", "Badge name and tier", nameAndTier, kFuseboxxEventBadgeCompleted,
                    new FuseboxxBadgeCompletedData(startedVillages, level)) {}

// The record takes level, cost, coins and runes in the order of the constructor. The village stays
// outside it as the parameter value.
FuseboxxEventBuildingPainted::FuseboxxEventBuildingPainted(int village, int level, int cost, int coins, int runes)
    : FuseboxxEvent("Building painted", "Village ID", static_cast<float>(village), kFuseboxxEventBuildingPainted,
                    new FuseboxxBuildingData(level, cost, coins, runes)) {}

// Same figures as for painting plus the swap flag, and for that a record class of its own.
FuseboxxEventBuildingMoved::FuseboxxEventBuildingMoved(int village, int level, int cost, int coins, int runes,
                                                       bool swapped)
    : FuseboxxEvent("Building moved", "Village ID", static_cast<float>(village), kFuseboxxEventBuildingMoved,
                    new FuseboxxBuildingMovedData(level, cost, coins, runes, swapped)) {}

// The record expects the level second, while this constructor takes it last. Arguments 3, true,
// false, 20 become 3, 20, true, false. Passing them straight through would compile, because bool
// and int convert to each other, and mix up the values.
FuseboxxEventCollectionCompletedBoard::FuseboxxEventCollectionCompletedBoard(const std::string& board,
                                                                             int startedVillages, bool finishedVillage,
                                                                             bool caravan, int level)
    : FuseboxxEvent("Collection completed", "Board", board, kFuseboxxEventCollectionCompleted,
                    new FuseboxxCollectionCompletedData(startedVillages, level, finishedVillage, caravan)) {}

// Takes its arguments in the order of the board variant and rearranges them for the record in the
// same way.
FuseboxxEventCollectionCompletedName::FuseboxxEventCollectionCompletedName(const std::string& name, int startedVillages,
                                                                           bool finishedVillage, bool caravan,
                                                                           int level)
    : FuseboxxEvent("Collection completed", "Collection name", name, kFuseboxxEventCollectionCompleted,
                    new FuseboxxCollectionCompletedData(startedVillages, level, finishedVillage, caravan)) {}

// The number in the parameter value is a count of started villages, not the ID of one; the level
// goes into the record.
FuseboxxEventKingdomNameChanged::FuseboxxEventKingdomNameChanged(int startedVillages, int level)
    : FuseboxxEvent("Kingdom name changed", "Number of started villages", static_cast<float>(startedVillages),
                    kFuseboxxEventKingdomNameChanged, new FuseboxxKingdomNameChangedData(level)) {}

// Uses the record of the finished research with a speed-up cost of 0, as nothing has been paid for
// speed when research starts.
FuseboxxEventPuzzleResearchStarted::FuseboxxEventPuzzleResearchStarted(const std::string& name, int playerLevel)
    : FuseboxxEvent("Puzzle research started", "Puzzle name", name, kFuseboxxEventPuzzleResearchStarted,
                    new FuseboxxPuzzleResearchedData(playerLevel, 0)) {}

// The finished counterpart: same record, own group and type, and the speed-up cost as the caller
// gives it.
FuseboxxEventPuzzleResearchedName::FuseboxxEventPuzzleResearchedName(const std::string& name, int level,
                                                                     int speedUpCost)
    : FuseboxxEvent("Puzzle researched", "Puzzle name", name, kFuseboxxEventPuzzleResearched,
                    new FuseboxxPuzzleResearchedData(level, speedUpCost)) {}

// The cost is this constructor's last argument but the record's second: level 8, rare, cost 30
// becomes 8, 30, true.
FuseboxxEventPuzzleDiscoveredName::FuseboxxEventPuzzleDiscoveredName(const std::string& name, int level, bool rare,
                                                                     int discoveryCost)
    : FuseboxxEvent("Puzzle discovered", "Puzzle Name", name, kFuseboxxEventPuzzleDiscovered,
                    new FuseboxxPuzzleDiscoveredData(level, discoveryCost, rare)) {}

// Takes no cost and records 0, so a zero in the data can mean either a free discovery or one
// reported by its source.
FuseboxxEventPuzzleDiscoveredSource::FuseboxxEventPuzzleDiscoveredSource(const std::string& source, int level,
                                                                         bool rare)
    : FuseboxxEvent("Puzzle discovered", "Source", source, kFuseboxxEventPuzzleDiscovered,
                    new FuseboxxPuzzleDiscoveredData(level, 0, rare)) {}

// Has its own type because the record differs: it adds the closed village and has no cost at all.
FuseboxxEventPuzzleDiscoveredVillage::FuseboxxEventPuzzleDiscoveredVillage(int village, int level, bool rare,
                                                                           bool closedVillage)
    : FuseboxxEvent("Puzzle discovered", "Village ID", static_cast<float>(village),
                    kFuseboxxEventPuzzleDiscoveredVillage,
                    new FuseboxxPuzzleDiscoveredVillageData(level, rare, closedVillage)) {}

// The record keeps the cost only, not a quantity or a currency. The village variant below attaches
// the same record.
FuseboxxEventResourceBoughtName::FuseboxxEventResourceBoughtName(const std::string& name, int cost)
    : FuseboxxEvent("Resource bought", "Resource name", name, kFuseboxxEventResourceBought,
                    new FuseboxxResourceBoughtData(cost)) {}

// Same group and type as the purchase by name, so counting events by type alone counts both
// variants.
FuseboxxEventResourceBoughtVillage::FuseboxxEventResourceBoughtVillage(int village, int cost)
    : FuseboxxEvent("Resource bought", "Village ID", static_cast<float>(village), kFuseboxxEventResourceBought,
                    new FuseboxxResourceBoughtData(cost)) {}

// The sale mirrors the purchase but has its own type and record class; the figure is passed on
// with the sign the caller gave it.
FuseboxxEventResourceSoldName::FuseboxxEventResourceSoldName(const std::string& name, int cost)
    : FuseboxxEvent("Resource sold", "Resource name", name, kFuseboxxEventResourceSold,
                    new FuseboxxResourceSoldData(cost)) {}

// The sale by village number, with the same single figure as the sale by resource name.
FuseboxxEventResourceSoldVillage::FuseboxxEventResourceSoldVillage(int village, int cost)
    : FuseboxxEvent("Resource sold", "Village ID", static_cast<float>(village), kFuseboxxEventResourceSold,
                    new FuseboxxResourceSoldData(cost)) {}

// First of three views of a bought tool: by name, by scene and by village. Costs are kept in coins
// and runes separately, and the flag tells whether the tool was used.
FuseboxxEventToolBoughtName::FuseboxxEventToolBoughtName(const std::string& name, int costCoins, int costRunes,
                                                         bool used)
    : FuseboxxEvent("Tool bought", "Tool Name", name, kFuseboxxEventToolBought,
                    new FuseboxxToolBoughtData(costCoins, costRunes, used)) {}

// The scene replaces the tool's name as the value, so this event alone does not say which tool was
// bought.
FuseboxxEventToolBoughtScene::FuseboxxEventToolBoughtScene(const std::string& scene, int costCoins, int costRunes,
                                                           bool used)
    : FuseboxxEvent("Tool bought", "Scene", scene, kFuseboxxEventToolBought,
                    new FuseboxxToolBoughtData(costCoins, costRunes, used)) {}

// Leaves the type of the other two views because its record has one more flag, for the closed
// village. The group "Tool bought" stays common to all three.
FuseboxxEventToolBoughtVillage::FuseboxxEventToolBoughtVillage(int village, int costCoins, int costRunes, bool used,
                                                               bool closedVillage)
    : FuseboxxEvent("Tool bought", "Village ID", static_cast<float>(village), kFuseboxxEventToolBoughtVillage,
                    new FuseboxxToolBoughtVillageData(costCoins, costRunes, used, closedVillage)) {}

// The number of unlocked puzzles follows the level in the record, in the same order as here.
FuseboxxEventBonusVillageStarted::FuseboxxEventBonusVillageStarted(int village, int level, int puzzlesUnlocked)
    : FuseboxxEvent("Bonus village started", "Village ID", static_cast<float>(village),
                    kFuseboxxEventBonusVillageStarted, new FuseboxxBonusVillageData(level, puzzlesUnlocked)) {}

// A first purchase has its own group and type and does not replace the general purchase events
// below; sending both is up to the caller. Its record has no flag for an earlier purchase.
FuseboxxEventIAPBoughtFirstTime::FuseboxxEventIAPBoughtFirstTime(int iap, int startedVillages, int runesBalance,
                                                                 int level, bool specialOffer)
    : FuseboxxEvent("IAP bought first time", "IAP ID", static_cast<float>(iap), kFuseboxxEventIAPBoughtFirstTime,
                    new FuseboxxIAPBoughtFirstTimeData(startedVillages, runesBalance, level, specialOffer)) {}

// The three coin purchase events share one record and differ in whether scene, product or source
// is the value. The record's order is started villages, runes, coins, level, flag.
FuseboxxEventCoinsBoughtScene::FuseboxxEventCoinsBoughtScene(const std::string& scene, int startedVillages,
                                                             int runesBalance, int coinsBalance, int level,
                                                             bool previousSpender)
    : FuseboxxEvent("Coins bought", "Scene", scene, kFuseboxxEventCoinsBought,
                    new FuseboxxCoinsBoughtData(startedVillages, runesBalance, coinsBalance, level, previousSpender)) {}

// The product is identified by text here, while the purchase events with "IAP ID" use a number.
FuseboxxEventCoinsBoughtProduct::FuseboxxEventCoinsBoughtProduct(const std::string& product, int startedVillages,
                                                                 int runesBalance, int coinsBalance, int level,
                                                                 bool previousSpender)
    : FuseboxxEvent("Coins bought", "Coins product", product, kFuseboxxEventCoinsBought,
                    new FuseboxxCoinsBoughtData(startedVillages, runesBalance, coinsBalance, level, previousSpender)) {}

// Reports where the purchase came from. As with the scene and the product, the balances are stored
// as given and not adjusted by the purchase.
FuseboxxEventCoinsBoughtSource::FuseboxxEventCoinsBoughtSource(const std::string& source, int startedVillages,
                                                               int runesBalance, int coinsBalance, int level,
                                                               bool previousSpender)
    : FuseboxxEvent("Coins bought", "Source", source, kFuseboxxEventCoinsBought,
                    new FuseboxxCoinsBoughtData(startedVillages, runesBalance, coinsBalance, level, previousSpender)) {}

// Four bools in a row go to the record in the same order. Any permutation would compile, so check
// a new call against the parameter names.
FuseboxxEventChallengeCompleted::FuseboxxEventChallengeCompleted(int village, bool mission, bool challenge,
                                                                 bool rewardFromPopup, bool closedVillage)
    : FuseboxxEvent("Challenge completed", "Village ID", static_cast<float>(village), kFuseboxxEventChallengeCompleted,
                    new FuseboxxChallengeCompletedData(mission, challenge, rewardFromPopup, closedVillage)) {}

// Opens a group of three views of the shop, by scene, by village and by source, each with the same
// three flags.
FuseboxxEventIAPShopScene::FuseboxxEventIAPShopScene(const std::string& scene, bool anyIAPBought, bool anyCoinsBought,
                                                     bool tabsChanged)
    : FuseboxxEvent("IAP shop open", "Scene", scene, kFuseboxxEventIAPShopOpen,
                    new FuseboxxIAPShopData(anyIAPBought, anyCoinsBought, tabsChanged)) {}

// The village is a text here, unlike in the events with "Village ID", so it goes to the base as it
// is, without the number conversion.
FuseboxxEventIAPShopVillage::FuseboxxEventIAPShopVillage(const std::string& village, bool anyIAPBought,
                                                         bool anyCoinsBought, bool tabsChanged)
    : FuseboxxEvent("IAP shop open", "Current village", village, kFuseboxxEventIAPShopOpen,
                    new FuseboxxIAPShopData(anyIAPBought, anyCoinsBought, tabsChanged)) {}

// Completes the three views; adding a flag to the shop record means extending all three
// constructors.
FuseboxxEventIAPShopSource::FuseboxxEventIAPShopSource(const std::string& source, bool anyIAPBought,
                                                       bool anyCoinsBought, bool tabsChanged)
    : FuseboxxEvent("IAP shop open", "Source", source, kFuseboxxEventIAPShopOpen,
                    new FuseboxxIAPShopData(anyIAPBought, anyCoinsBought, tabsChanged)) {}

// The previous spender flag comes before the special offer flag in the record. The first purchase
// event has no such flag and ends with the special offer alone.
FuseboxxEventIAPBoughtProduct::FuseboxxEventIAPBoughtProduct(int iap, int startedVillages, int runesBalance, int level,
                                                             bool previousSpender, bool specialOffer)
    : FuseboxxEvent("IAP Bought", "IAP ID", static_cast<float>(iap), kFuseboxxEventIAPBought,
                    new FuseboxxIAPBoughtData(startedVillages, runesBalance, level, previousSpender, specialOffer)) {}

// Same variables as the purchase by product; the scene as value replaces the number of the
// product.
FuseboxxEventIAPBoughtScene::FuseboxxEventIAPBoughtScene(const std::string& scene, int startedVillages,
                                                         int runesBalance, int level, bool previousSpender,
                                                         bool specialOffer)
    : FuseboxxEvent("IAP Bought", "Scene", scene, kFuseboxxEventIAPBought,
                    new FuseboxxIAPBoughtData(startedVillages, runesBalance, level, previousSpender, specialOffer)) {}

// Takes no special offer argument and records false, so in this view the flag says nothing about
// whether an offer was involved.
FuseboxxEventIAPBoughtSource::FuseboxxEventIAPBoughtSource(const std::string& source, int startedVillages,
                                                           int runesBalance, int level, bool previousSpender)
    : FuseboxxEvent("IAP bought", "Source", source, kFuseboxxEventIAPBought,
                    new FuseboxxIAPBoughtData(startedVillages, runesBalance, level, previousSpender, false)) {}

// All five arguments are ints. The village becomes the value and the other four fill the record in
// the order cost, challenges, rune balance, level.
FuseboxxEventChallengeRedraw::FuseboxxEventChallengeRedraw(int village, int costRunes, int challenges, int runeBalance,
                                                           int level)
    : FuseboxxEvent("Challenge redraw", "Village ID", static_cast<float>(village), kFuseboxxEventChallengeRedraw,
                    new FuseboxxChallengesRedrawData(costRunes, challenges, runeBalance, level)) {}

// The playing time leads the record and is given in seconds. It is followed by the level, the
// local level and the number of started villages.
FuseboxxEventTutorialCompleted::FuseboxxEventTutorialCompleted(const std::string& tutorialName, int secondsPlayed,
                                                               int level, int localLevel, int startedVillages)
    : FuseboxxEvent("Tutorial completed", "Tutorial name", tutorialName, kFuseboxxEventTutorialCompleted,
                    new FuseboxxTutorialData(secondsPlayed, level, localLevel, startedVillages)) {}

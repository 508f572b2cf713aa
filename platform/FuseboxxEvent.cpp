/*
 * Builds analytics events ready for sending. Each event constructor fixes its group, parameter
 * name and catalogue type, and passes the caller's values on as one text parameter plus, where
 * there is more to report, a heap payload. They all end in the base's text constructor; numeric
 * keys go through NumberText first. The event then owns its payload until its destructor runs.
 * Because the payload interface declares nothing but a destructor, code that reads the fields has
 * to choose the concrete class by the event type, so the two must stay paired.
 */
#include "platform/FuseboxxEvent.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Whole numbers are written without a decimal point: 7.0f gives "7", while 2.5f gives "2.500000".
// NaN never equals its own floor, so it takes the "%f" branch.
std::string NumberText(float value) {
    // A float with a fraction is below 2^23 in magnitude, so its "%f" text needs at most a sign,
    // seven digits, the point and six decimals.
    char text[64];
    if (value == std::floor(value))
        std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

}  // namespace

// The event takes ownership of `data`: pass an object made with new, or null, and neither delete
// it afterwards nor give it to a second event.
FuseboxxEvent::FuseboxxEvent(std::string group, std::string parameterName, std::string parameterValue,
                             FuseboxxEventType type, IFuseboxxVariableData* data)
    : msGroupName(std::move(group)),
      msParameterName(std::move(parameterName)),
      msParameterValue(std::move(parameterValue)),
      meType(type),
      mpVariableData(data) {}

// Turns the number into text and delegates, so the number itself is not kept. The events below
// cast int keys to float, which is exact up to 16777216 in magnitude.
FuseboxxEvent::FuseboxxEvent(std::string group, std::string parameterName, float parameterValue, FuseboxxEventType type,
                             IFuseboxxVariableData* data)
    : FuseboxxEvent(std::move(group), std::move(parameterName), NumberText(parameterValue), type, data) {}

// Frees the payload through its virtual destructor, so the concrete class is destroyed properly;
// null is harmless. Copying is deleted in the class, which keeps two events from freeing one
// payload.
FuseboxxEvent::~FuseboxxEvent() { delete mpVariableData; }

namespace {

// The tools count is the fifth parameter but the last field set. With so many neighbouring ints
// and bools, two swapped arguments would still compile, so keep the order in step with the
// constructor below.
FuseboxxVillageFinishedData* VillageFinishedData(int level, int localLevel, int freeWorkers, int hiredWorkers,
                                                 int toolsCount, int runesBalance, int coinsBalance, bool allChallenges,
                                                 bool allBuildings, bool renamed, bool anyIAPBought, int farmVisits,
                                                 int mineVisits, int seaVisits) {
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
    data->miToolsCount = toolsCount;
    return data;
}

}  // namespace

// The village number becomes the key and is not repeated in the payload: village 3 is reported as
// "Village ID" with the value "3".
FuseboxxEventVillageFinished::FuseboxxEventVillageFinished(int village, int level, int localLevel, int freeWorkers,
                                                           int hiredWorkers, int toolsCount, int runesBalance,
                                                           int coinsBalance, bool allChallenges, bool allBuildings,
                                                           bool renamed, bool anyIAPBought, int farmVisits,
                                                           int mineVisits, int seaVisits)
    : FuseboxxEvent(
          "Village finished", "Village ID", static_cast<float>(village), kFuseboxxEventVillageFinished,
          VillageFinishedData(level, localLevel, freeWorkers, hiredWorkers, toolsCount, runesBalance, coinsBalance,
                              allChallenges, allBuildings, renamed, anyIAPBought, farmVisits, mineVisits, seaVisits)) {}

// The array reference fixes the length at compile time: only an int array of exactly kSourceCount
// entries is accepted, so the loop cannot run past it. The amounts are copied, so the caller's
// array need not outlive the call.
FuseboxxEventCurrencyGained::FuseboxxEventCurrencyGained(const std::string& currency,
                                                         const int (&amounts)[FuseboxxCurrencyGainedData::kSourceCount])
    : FuseboxxEvent("Currency gained", "Currency", currency, kFuseboxxEventCurrencyGained, [&amounts]() {
          auto* data = new FuseboxxCurrencyGainedData();
          for (int i = 0; i < FuseboxxCurrencyGainedData::kSourceCount; ++i) data->maiAmounts[i] = amounts[i];
          return data;
      }()) {}

// The lambda is called on the spot, while the base constructor's arguments are being prepared, so
// the parameters it captures by reference are still alive and the payload is complete before the
// base stores it.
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
          data->miCostRunes = costRunes;
          data->miMoves = moves;
          data->miRuneBalance = runeBalance;
          data->mbClosedVillage = closedVillage;
          return data;
      }()) {}

namespace {
// Farm and sea saves share this payload class; the event's type and group tell them apart. The new
// object belongs to the event it is passed to.
FuseboxxBoardSavedData* BoardSavedData(int level, int localLevel, int maxResourceLevel, bool coinsOnMap,
                                       bool runesOnMap, bool mapOnMap, int costInRunes, int runesBalance,
                                       bool closedVillage) {
    auto* data = new FuseboxxBoardSavedData();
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

FuseboxxEventFarmSaved::FuseboxxEventFarmSaved(int villageId, int level, int localLevel, int maxResourceLevel,
                                               bool coinsOnMap, bool runesOnMap, bool mapOnMap, int costInRunes,
                                               int runesBalance, bool closedVillage)
    : FuseboxxEvent("Farm saved", "Village ID", static_cast<float>(villageId), kFuseboxxEventFarmSaved,
                    BoardSavedData(level, localLevel, maxResourceLevel, coinsOnMap, runesOnMap, mapOnMap, costInRunes,
                                   runesBalance, closedVillage)) {}

FuseboxxEventSeaSaved::FuseboxxEventSeaSaved(int villageId, int level, int localLevel, int maxResourceLevel,
                                             bool coinsOnMap, bool runesOnMap, bool mapOnMap, int costInRunes,
                                             int runesBalance, bool closedVillage)
    : FuseboxxEvent("Sea saved", "Village ID", static_cast<float>(villageId), kFuseboxxEventSeaSaved,
                    BoardSavedData(level, localLevel, maxResourceLevel, coinsOnMap, runesOnMap, mapOnMap, costInRunes,
                                   runesBalance, closedVillage)) {}

// The level is the key, not a payload field: level 12 is reported as "Level" with the value "12".
FuseboxxEventLevelUp::FuseboxxEventLevelUp(int level, int runesBalance, int coinsBalance, int startedVillages)
    : FuseboxxEvent("Level up", "Level", static_cast<float>(level), kFuseboxxEventLevelUp, [&]() {
          auto* data = new FuseboxxLevelUpData();
          data->miRunesBalance = runesBalance;
          data->miCoinsBalance = coinsBalance;
          data->miStartedVillages = startedVillages;
          return data;
      }()) {}

// Shares its type and group with the village form below, so the parameter name is what shows
// whether the value is a puzzle name or a village.
FuseboxxEventMineRunePuzzle::FuseboxxEventMineRunePuzzle(const std::string& puzzleName, bool collected)
    : FuseboxxEvent("Mine rune", "Puzzle name", puzzleName, kFuseboxxEventMineRune,
                    new FuseboxxMineRuneData(collected)) {}

FuseboxxEventMineRuneVillage::FuseboxxEventMineRuneVillage(int village, bool collected)
    : FuseboxxEvent("Mine rune", "Village ID", static_cast<float>(village), kFuseboxxEventMineRune,
                    new FuseboxxMineRuneData(collected)) {}

// This event has no payload, so GetVariableData returns null and readers must allow for that.
FuseboxxEventICloudButtonClicked::FuseboxxEventICloudButtonClicked(std::string mode)
    : FuseboxxEvent("iCloud button clicked", "Mode", std::move(mode), kFuseboxxEventICloudButtonClicked, nullptr) {}

// The rune cost is stored as given even when paidWithRunes is false; nothing here resets it to 0.
FuseboxxEventCaravanDone::FuseboxxEventCaravanDone(int stopId, int level, bool paidWithRunes, int costRunes)
    : FuseboxxEvent("Caravan challenge done", "Stop ID", static_cast<float>(stopId), kFuseboxxEventCaravanDone, [&]() {
          auto* data = new FuseboxxCaravanDoneData();
          data->miLevel = level;
          data->mbPaidWithRunes = paidWithRunes;
          data->miCostRunes = costRunes;
          return data;
      }()) {}

FuseboxxEventCastleBuilt::FuseboxxEventCastleBuilt(const std::string& entityName, int level)
    : FuseboxxEvent("Castle built", "Entity name", entityName, kFuseboxxEventCastleBuilt, [&]() {
          auto* data = new FuseboxxCastleBuiltData();
          data->miLevel = level;
          return data;
      }()) {}

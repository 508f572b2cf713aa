/*
 * Turns analytics events into a flat map of names to numbers and into one line of text, and
 * formats the names and times used beside them. GetVariableDataMapForEvent checks the event and
 * passes it to PutFirstTypes or PutLaterTypes, which pick the payload struct by event type and
 * copy its fields. StringifyFuseboxxEvent prints that same map, so a field added to a case appears
 * in both forms. SendCurrencyGainedFuseboxxEvent does not use the map: it works on the Fuseboxx
 * instance directly. Nothing is remembered between calls.
 */
#include "platform/ads/FuseboxxHelper.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/time/TimeManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"

namespace {

using VariableMap = std::map<std::string, int32_t>;

/// The map keeps the first value of a key, as the SDK's own variable maps do.
void Put(VariableMap& map, const char* key, int32_t value) { map.emplace(key, value); }

// An unchecked cast: Data must be the struct the event was filled with for its type, since a wrong
// pairing still compiles and reads the wrong bytes. The payload must not be null, which
// GetVariableDataMapForEvent tests before either Put function runs. Nothing is copied, so the
// reference is good only while the payload lives.
template <typename Data>
const Data& Payload(const FuseboxxEvent& event) {
    return *static_cast<const Data*>(event.GetVariableData());
}

// Shared by painted and moved buildings. The moved payload is passed as it is, since its struct
// converts to this one, and its case then adds the one extra key.
void PutBuilding(VariableMap& map, const FuseboxxBuildingData& data) {
    Put(map, "Level", data.miLevel);
    Put(map, "Cost", data.miCost);
    Put(map, "Coins balance", data.miCoinsBalance);
    Put(map, "Runes balance", data.miRunesBalance);
}

void PutToolBought(VariableMap& map, const FuseboxxToolBoughtData& data) {
    Put(map, "Cost coins", data.miCostCoins);
    Put(map, "Cost runes", data.miCostRunes);
    // Put takes an int32_t, so a true flag is stored as 1 and a false one as 0, here and in the
    // cases below.
    Put(map, "Used", data.mbUsed);
}

/// A field or sea board kept for the next visit (types 6 and 46).
void PutBoardSaved(VariableMap& map, const FuseboxxFarmSavedData& data) {
    Put(map, "Level", data.miLevel);
    Put(map, "Local level", data.miLocalLevel);
    Put(map, "Max resource level", data.miMaxResourceLevel);
    Put(map, "Coins on map", data.mbCoinsOnMap);
    Put(map, "Runes on map", data.mbRunesOnMap);
    Put(map, "Map on map", data.mbMapOnMap);
    Put(map, "Cost in runes", data.miCostInRunes);
    Put(map, "Runes balance", data.miRunesBalance);
    Put(map, "Closed village", data.mbClosedVillage);
}

// Covers the types below kFuseboxxEventCaravanDone. A case for a later type would never be reached
// here, because the caller sends those to PutLaterTypes. Keys are matched by exact spelling, and
// that differs between cases ("Closed village" and "Closed Village", "Rune balance" and "Runes
// balance"), so unifying them would change the names that come out.
void PutFirstTypes(VariableMap& map, const FuseboxxEvent& event) {
    // One event type can be sent under several parameter names, and some cases below add a key
    // only for certain ones.
    const std::string& parameter = event.GetParameterName();
    switch (event.GetType()) {
        case kFuseboxxEventAchievementGained: {
            const auto& data = Payload<FuseboxxAchievementGainedData>(event);
            Put(map, "Number of started villages", data.miStartedVillages);
            Put(map, "Player level", data.miPlayerLevel);
            break;
        }
        case kFuseboxxEventBadgeCompleted: {
            const auto& data = Payload<FuseboxxBadgeCompletedData>(event);
            Put(map, "Number of started villages", data.miStartedVillages);
            Put(map, "Level", data.miLevel);
            break;
        }
        case kFuseboxxEventBuildingPainted:
            PutBuilding(map, Payload<FuseboxxBuildingData>(event));
            break;
        case kFuseboxxEventBuildingMoved: {
            const auto& data = Payload<FuseboxxBuildingMovedData>(event);
            PutBuilding(map, data);
            Put(map, "Swapped", data.mbSwapped);
            break;
        }
        case kFuseboxxEventBuildingBuiltVillage: {
            const auto& data = Payload<FuseboxxBuildingBuiltVillageData>(event);
            Put(map, "Cost coins", data.miCostCoins);
            Put(map, "Cost runes", data.miCostRunes);
            Put(map, "Bought for resource", data.mbForResource);
            Put(map, "Bought for coins", data.mbForCoins);
            Put(map, "Bought for runes", data.mbForRunes);
            break;
        }
        case kFuseboxxEventCollectionCompleted: {
            const auto& data = Payload<FuseboxxCollectionCompletedData>(event);
            Put(map, "Number of started villages", data.miStartedVillages);
            Put(map, "Finished village", data.mbFinishedVillage);
            Put(map, "Caravan", data.mbCaravan);
            Put(map, "Level", data.miLevel);
            break;
        }
        case kFuseboxxEventFarmSaved:
            PutBoardSaved(map, Payload<FuseboxxFarmSavedData>(event));
            break;
        case kFuseboxxEventKingdomNameChanged:
            Put(map, "Level", Payload<FuseboxxKingdomNameChangedData>(event).miLevel);
            break;
        // The fields resemble those of PutBoardSaved, but the keys do not match: "Coin on map",
        // "Rune on map", "Cost runes" and "Rune balance" here, against "Coins on map", "Runes on
        // map", "Cost in runes" and "Runes balance" there. Sharing the helper would rename them
        // and lose the number of moves.
        case kFuseboxxEventMineExtra: {
            const auto& data = Payload<FuseboxxMineExtraData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Local level", data.miLocalLevel);
            Put(map, "Max resource level", data.miMaxResourceLevel);
            Put(map, "Coin on map", data.mbCoinOnMap);
            Put(map, "Rune on map", data.mbRuneOnMap);
            Put(map, "Map on map", data.mbMapOnMap);
            Put(map, "Cost runes", data.miCostRunes);
            Put(map, "Number of moves", data.miMoves);
            Put(map, "Rune balance", data.miRuneBalance);
            Put(map, "Closed village", data.mbClosedVillage);
            break;
        }
        case kFuseboxxEventMineEntryMoves: {
            const auto& data = Payload<FuseboxxMineEntryMovesData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Local level", data.miLocalLevel);
            Put(map, "Cost coins", data.miCostCoins);
            Put(map, "Coins balance", data.miCoinsBalance);
            Put(map, "Closed village", data.mbClosedVillage);
            break;
        }
        // Entry by tier reports runes and the tier, while entry by moves above reports coins, so
        // the two need separate structs.
        case kFuseboxxEventMineEntryTier: {
            const auto& data = Payload<FuseboxxMineEntryTierData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Local level", data.miLocalLevel);
            Put(map, "Runes spent", data.miRunesSpent);
            Put(map, "Runes balance", data.miRunesBalance);
            Put(map, "Tier", data.miTier);
            Put(map, "Closed village", data.mbClosedVillage);
            break;
        }
        case kFuseboxxEventLevelUp: {
            const auto& data = Payload<FuseboxxLevelUpData>(event);
            Put(map, "Rune balance", data.miRunesBalance);
            Put(map, "Coins balance", data.miCoinsBalance);
            Put(map, "Number of started villages", data.miStartedVillages);
            break;
        }
        case kFuseboxxEventPuzzleChanged: {
            const auto& data = Payload<FuseboxxPuzzleChangedData>(event);
            Put(map, "Researched", data.mbResearched);
            // For another parameter name the key is absent, not 0, so a reader can tell "not
            // reported" from "not in almanac".
            if (parameter == "Puzzle name") Put(map, "In almanac", data.mbInAlmanac);
            break;
        }
        // Uses the same struct as kFuseboxxEventPuzzleResearched but files miLevel under "Player
        // level" and leaves the speed-up cost out.
        case kFuseboxxEventPuzzleResearchStarted:
            Put(map, "Player level", Payload<FuseboxxPuzzleResearchedData>(event).miLevel);
            break;
        case kFuseboxxEventPuzzleResearched: {
            const auto& data = Payload<FuseboxxPuzzleResearchedData>(event);
            Put(map, "Level", data.miLevel);
            // The flag is derived from the cost. A cost of 5 gives "For runes" 1 and "Speedup
            // cost" 5; a cost of 0 gives "For runes" 0 and no "Speedup cost" at all.
            Put(map, "For runes", data.miSpeedUpCost > 0);
            if (data.miSpeedUpCost >= 1) Put(map, "Speedup cost", data.miSpeedUpCost);
            break;
        }
        case kFuseboxxEventPuzzleDiscovered: {
            const auto& data = Payload<FuseboxxPuzzleDiscoveredData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Rare", data.mbRare);
            // The comparison is exact, capital N included. Under this name a cost of 12 gives "For
            // runes" 1 and "Discovery cost" 12, and a cost of 0 is still reported, as 0 under both
            // keys, unlike the speed-up cost above.
            if (parameter == "Puzzle Name") {
                Put(map, "For runes", data.miDiscoveryCost > 0);
                Put(map, "Discovery cost", data.miDiscoveryCost);
            }
            break;
        }
        case kFuseboxxEventPuzzleDiscoveredVillage: {
            const auto& data = Payload<FuseboxxPuzzleDiscoveredVillageData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Rare", data.mbRare);
            Put(map, "Closed village", data.mbClosedVillage);
            break;
        }
        case kFuseboxxEventResourceBought:
            Put(map, "Cost", Payload<FuseboxxResourceBoughtData>(event).miCost);
            break;
        case kFuseboxxEventResourceSold:
            Put(map, "Cost", Payload<FuseboxxResourceSoldData>(event).miCost);
            break;
        case kFuseboxxEventToolBought:
            PutToolBought(map, Payload<FuseboxxToolBoughtData>(event));
            break;
        case kFuseboxxEventToolBoughtVillage: {
            const auto& data = Payload<FuseboxxToolBoughtVillageData>(event);
            // The village payload converts to the plain tool struct, so the three common keys come
            // from the helper and only the village flag is added.
            PutToolBought(map, data);
            Put(map, "Closed Village", data.mbClosedVillage);
            break;
        }
        case kFuseboxxEventVillageFinished: {
            const auto& data = Payload<FuseboxxVillageFinishedData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Local level", data.miLocalLevel);
            Put(map, "Free workers", data.miFreeWorkers);
            Put(map, "Hired workers", data.miHiredWorkers);
            Put(map, "Runes balance", data.miRunesBalance);
            Put(map, "Coins balance", data.miCoinsBalance);
            Put(map, "All challenges", data.mbAllChallenges);
            Put(map, "All buildings", data.mbAllBuildings);
            Put(map, "Renamed", data.mbRenamed);
            Put(map, "Any IAP bought", data.mbAnyIAPBought);
            Put(map, "Visits on farm", data.miFarmVisits);
            Put(map, "Visits in mine", data.miMineVisits);
            Put(map, "Visits on sea", data.miSeaVisits);
            break;
        }
        case kFuseboxxEventBonusVillageStarted: {
            const auto& data = Payload<FuseboxxBonusVillageData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Puzzles unlocked", data.miPuzzlesUnlocked);
            break;
        }
        case kFuseboxxEventIAPBoughtFirstTime: {
            const auto& data = Payload<FuseboxxIAPBoughtFirstTimeData>(event);
            Put(map, "Number of started villages", data.miStartedVillages);
            Put(map, "Runes balance", data.miRunesBalance);
            Put(map, "Level", data.miLevel);
            Put(map, "Special offer", data.mbSpecialOffer);
            break;
        }
        case kFuseboxxEventCoinsBought: {
            const auto& data = Payload<FuseboxxCoinsBoughtData>(event);
            Put(map, "Number of started villages", data.miStartedVillages);
            Put(map, "Runes balance", data.miRunesBalance);
            Put(map, "Coins balance", data.miCoinsBalance);
            Put(map, "Level", data.miLevel);
            Put(map, "Previous spender", data.mbPreviousSpender);
            break;
        }
        case kFuseboxxEventChallengeCompleted: {
            const auto& data = Payload<FuseboxxChallengeCompletedData>(event);
            Put(map, "Mission", data.mbMission);
            Put(map, "Challenge", data.mbChallenge);
            Put(map, "Reward was from popup", data.mbRewardFromPopup);
            Put(map, "Closed village", data.mbClosedVillage);
            break;
        }
        case kFuseboxxEventIAPShopOpen: {
            const auto& data = Payload<FuseboxxIAPShopData>(event);
            Put(map, "Any IAP bought", data.mbAnyIAPBought);
            Put(map, "Any coins bought", data.mbAnyCoinsBought);
            Put(map, "Tabs changed", data.mbTabsChanged);
            break;
        }
        case kFuseboxxEventIAPBought: {
            const auto& data = Payload<FuseboxxIAPBoughtData>(event);
            Put(map, "Number of started villages", data.miStartedVillages);
            Put(map, "Runes balance", data.miRunesBalance);
            Put(map, "Level", data.miLevel);
            Put(map, "Previous spender", data.mbPreviousSpender);
            // Left out for the "Source" and "Scene" parameters; under any other name, an empty one
            // included, the key is present.
            if (parameter != "Source" && parameter != "Scene") Put(map, "Special offer", data.mbSpecialOffer);
            break;
        }
        case kFuseboxxEventCoatChanged: {
            const auto& data = Payload<FuseboxxCoatChangedData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Number of started villages", data.miStartedVillages);
            Put(map, "Colours changed", data.mbColoursChanged);
            break;
        }
        case kFuseboxxEventChallengeRedraw: {
            const auto& data = Payload<FuseboxxChallengesRedrawData>(event);
            Put(map, "Cost runes", data.miCostRunes);
            Put(map, "Number of challenges", data.miChallenges);
            Put(map, "Rune balance", data.miRuneBalance);
            Put(map, "Level", data.miLevel);
            break;
        }
        // Reports the same three payment flags as kFuseboxxEventBuildingBuiltVillage but no costs,
        // and reads them from a struct of its own.
        case kFuseboxxEventBuildingBuiltName: {
            const auto& data = Payload<FuseboxxBuildingBuiltNameData>(event);
            Put(map, "Bought for resource", data.mbForResource);
            Put(map, "Bought for coins", data.mbForCoins);
            Put(map, "Bought for runes", data.mbForRunes);
            break;
        }
        case kFuseboxxEventPuzzleChangedFirst: {
            const auto& data = Payload<FuseboxxPuzzleChangedFirstData>(event);
            Put(map, "Researched", data.mbResearched);
            Put(map, "Player level", data.miPlayerLevel);
            break;
        }
        // A type without a case adds nothing, so the caller gets an empty map rather than an
        // error.
        default:
            break;
    }
}

// Covers kFuseboxxEventCaravanDone and the types after it, under the same rules as PutFirstTypes:
// the payload struct must fit the type, and a type without a case leaves the map empty.
void PutLaterTypes(VariableMap& map, const FuseboxxEvent& event) {
    const std::string& parameter = event.GetParameterName();
    switch (event.GetType()) {
        case kFuseboxxEventCaravanDone: {
            const auto& data = Payload<FuseboxxCaravanChallengeDoneData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Paid with runes", data.mbPaidWithRunes);
            Put(map, "Cost runes", data.miCostRunes);
            break;
        }
        case kFuseboxxEventSexChoice:
            Put(map, "Chosen sex", Payload<FuseboxxSexChoiceData>(event).mbChosenSex);
            break;
        case kFuseboxxEventWorkerSummoned:
            Put(map, "Cost runes", Payload<FuseboxxWorkerSummonedData>(event).miCostRunes);
            break;
        case kFuseboxxEventToolUsed: {
            const auto& data = Payload<FuseboxxToolUsedData>(event);
            Put(map, "Bought", data.mbBought);
            Put(map, "Royal quest", data.mbRoyalQuest);
            Put(map, "Bought royal quest", data.mbBoughtRoyalQuest);
            break;
        }
        case kFuseboxxEventFarmMovesDoubled: {
            const auto& data = Payload<FuseboxxFarmMovesDoubledData>(event);
            Put(map, "Level", data.miLevel);
            Put(map, "Free tool", data.mbFreeTool);
            Put(map, "Cost runes", data.miCostRunes);
            Put(map, "Runes balance", data.miRunesBalance);
            Put(map, "Closed village", data.mbClosedVillage);
            break;
        }
        case kFuseboxxEventMineRune:
            Put(map, "Collected", Payload<FuseboxxMineRuneData>(event).mbCollected);
            break;
        case kFuseboxxEventRoyalQuestFinished: {
            const auto& data = Payload<FuseboxxRoyalQuestFinishedData>(event);
            Put(map, "Cancelled", data.mbCancelled);
            Put(map, "Failed", data.mbFailed);
            Put(map, "Completed", data.mbCompleted);
            Put(map, "Completed less than max", data.mbCompletedLessThanMax);
            Put(map, "Awesome players", data.miAwesomePlayers);
            break;
        }
        case kFuseboxxEventRoyalQuestPlayed: {
            const auto& data = Payload<FuseboxxRoyalQuestPlayedData>(event);
            Put(map, "Coins spent", data.miCoinsSpent);
            Put(map, "Runes spent", data.miRunesSpent);
            break;
        }
        // These three types are read through one struct, so the payload of each has to be a
        // FuseboxxCastleBuiltData. If one of them needs more fields, give it its own case and
        // struct.
        case kFuseboxxEventCastleBuilt:
        case kFuseboxxEventSocialInteractions:
        case kFuseboxxEventRateGame:
            Put(map, "Level", Payload<FuseboxxCastleBuiltData>(event).miLevel);
            break;
        case kFuseboxxEventCurrencyGained: {
            const auto& data = Payload<FuseboxxCurrencyGainedData>(event);
            // Names and amounts are matched by index, so both arrays must keep the same order and
            // hold at least kSourceCount entries. Zero amounts are reported too. Should two
            // sources share a name, Put would keep the first amount and drop the second.
            for (int i = 0; i < FuseboxxCurrencyGainedData::kSourceCount; ++i)
                Put(map, FuseboxxCurrencyGainedData::kSourceNames[i], data.maiAmounts[i]);
            break;
        }
        // A sea board uses the farm's payload struct and therefore the same keys; only the event
        // type tells the two apart.
        case kFuseboxxEventSeaSaved:
            PutBoardSaved(map, Payload<FuseboxxFarmSavedData>(event));
            break;
        case kFuseboxxEventMissionsClosedVillages:
            Put(map, "Unlocked with runes", Payload<FuseboxxMissionsClosedVillagesData>(event).mbUnlockedWithRunes);
            break;
        case kFuseboxxEventGift:
            Put(map, "Magical tool", Payload<FuseboxxGiftData>(event).mbMagicalTool);
            break;
        case kFuseboxxEventToolsBooster:
            // The payload has a single number whose meaning depends on the parameter: under "Tool
            // name" a value of 3 becomes "Over max" 3, under any other name "Influence cost" 3.
            Put(map, parameter == "Tool name" ? "Over max" : "Influence cost",
                Payload<FuseboxxToolBoosterData>(event).miValue);
            break;
        case kFuseboxxEventGoldSpent:
        case kFuseboxxEventRunesSpent:
        case kFuseboxxEventInfluenceSpent:
            Put(map, "Currency spent", Payload<FuseboxxCurrencySpentData>(event).miAmount);
            break;
        // Gains use the same payload struct as spending; only the key differs. Which currency it
        // was is not in the map and has to be taken from the event type.
        case kFuseboxxEventGoldGained:
        case kFuseboxxEventRunesGained:
        case kFuseboxxEventInfluenceGained:
            Put(map, "Currency gained", Payload<FuseboxxCurrencySpentData>(event).miAmount);
            break;
        case kFuseboxxEventAdViewed:
            // For any other parameter the map stays empty, although the event does have a payload.
            if (parameter == "Village ID")
                Put(map, "Is village closed?", Payload<FuseboxxAdViewedData>(event).mbVillageClosed);
            break;
        case kFuseboxxEventTradeOfferRedraw: {
            const auto& data = Payload<FuseboxxCurrencyData>(event);
            // Only what was really paid is listed. With 3 runes, 0 coins and 0 influence the map
            // holds just "Runes spent" 3; a free redraw leaves it empty.
            if (data.miRunes > 0) Put(map, "Runes spent", data.miRunes);
            if (data.miCoins > 0) Put(map, "Coins spent", data.miCoins);
            if (data.miInfluence > 0) Put(map, "Influence spent", data.miInfluence);
            break;
        }
        case kFuseboxxEventTutorialCompleted: {
            const auto& data = Payload<FuseboxxTutorialData>(event);
            Put(map, "Seconds played", data.miSecondsPlayed);
            Put(map, "Level", data.miLevel);
            Put(map, "Local level", data.miLocalLevel);
            Put(map, "Number of started villages", data.miStartedVillages);
            break;
        }
        default:
            // 56 to 59 carry no payload; 61's flag is not reported.
            break;
    }
}

// Formats the TimeManager's current time in the device's time zone. An empty string means the time
// could not be converted or the text did not fit.
std::string LocalTime(const char* format) {
    const std::time_t now = TimeManager::getTimestamp();
    std::tm local{};
    // localtime_r fills the caller's struct, not a shared one, so another thread's conversion
    // cannot overwrite it.
    if (!localtime_r(&now, &local)) return std::string();
    char text[64];
    // strftime returns 0 when the text with its NUL exceeds the 64 bytes, and the buffer's content
    // is then unspecified. Building the string from the length, not from the NUL, makes that case
    // an empty string. The formats used below need at most 19 characters with a four-digit year.
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

}  // namespace

// Fixed at compile time by the SR2_FUSEBOXX_APP_ID macro; the build has to define it or this file
// does not compile.
const char* const FuseboxxHelper::APP_ID = SR2_FUSEBOXX_APP_ID;

// Coins are called "Gold" in the reported text, unlike the "Coins" of the variable keys. A
// currency outside these three gives an empty string, which the caller has to expect.
std::string FuseboxxHelper::ConvertCurrencyTypeToString(CurrencyType currency) {
    switch (currency) {
        case kCurrencyCoins:
            return "Gold";
        case kCurrencyRunes:
            return "Runes";
        case kCurrencyInfluence:
            return "Influence";
        default:
            return std::string();
    }
}

std::string FuseboxxHelper::ConvertBoolToString(bool value) { return value ? "True" : "False"; }

// The field board is reported as "Farm". A mode without a name here gives an empty string.
std::string FuseboxxHelper::ConvertBoardTypeToString(BoardMode mode) {
    switch (mode) {
        case kBoardModeField:
            return "Farm";
        case kBoardModeMine:
            return "Mine";
        case kBoardModeSea:
            return "Sea";
        case kBoardModeVillage:
            return "Village";
        default:
            return std::string();
    }
}

// Year first and zero-padded, so with four-digit years the texts sort in order of local time. The
// flag changes the year alone: 2031 is written as "2031" or as "31".
std::string FuseboxxHelper::GetCurrentDateTime(bool fourDigitYear) {
    return LocalTime(fourDigitYear ? "%Y-%m-%d_%H.%M.%S" : "%y-%m-%d_%H.%M.%S");
}

// Day first, a two-digit year and no seconds, with a semicolon between date and time: five past
// nine in the morning ends in ";09.05". Events within the same minute get the same text.
std::string FuseboxxHelper::GetCurrentTimeForEvent() { return LocalTime("%d.%m.%y;%H.%M"); }

// The result is a new map owned by the caller. It is empty both for an event that fails the checks
// and for a type that reports no variables, so emptiness alone does not signal an error.
std::map<std::string, int32_t> FuseboxxHelper::GetVariableDataMapForEvent(const FuseboxxEvent* event) {
    VariableMap map;
    // The null test must come first, as the others read the event. Types 0 to 62 pass, both ends
    // included, so a type added above 62 stays empty until this limit is raised. The payload test
    // is what lets Payload dereference without asking.
    if (!event || event->GetType() < 0 || event->GetType() > 62 || !event->GetVariableData()) return map;
    // This split decides which switch sees the event. A new case must go into the function on its
    // side of kFuseboxxEventCaravanDone; in the other one it compiles but never runs.
    if (event->GetType() < kFuseboxxEventCaravanDone)
        PutFirstTypes(map, *event);
    else
        PutLaterTypes(map, *event);
    return map;
}

// Writes three labelled fields, then each variable as key, semicolon, value, semicolon. A resource
// bought for 5 ends in "VARIABLES;Cost;5;". A null event gives an empty string, and an event
// without variables ends right after "VARIABLES;".
std::string FuseboxxHelper::StringifyFuseboxxEvent(const FuseboxxEvent* event) {
    if (!event) return std::string();
    // snprintf never writes past the buffer; a longer text is cut at its end.
    char text[2048];
    // Characters written so far, without the NUL. It never exceeds 2047, so the space left, sizeof
    // text - used, is at least 1 and cannot wrap around.
    std::size_t used = 0;
    auto append = [&](int written) {
        // snprintf returns the length the whole text would have had, not what it stored, hence the
        // limit. With 2040 used and an entry of 20 characters, 7 are stored and 2060 is cut to
        // 2047. A negative return means failure and leaves the count as it was, so the next entry
        // overwrites whatever was left there.
        if (written > 0) used = std::min(sizeof text - 1, used + static_cast<std::size_t>(written));
    };
    append(std::snprintf(text, sizeof text, "GROUP_NAME : %s;PARAMETER_NAME : %s;PARAMETER_VALUE : %s;VARIABLES;",
                         event->GetName().c_str(), event->GetParameterName().c_str(),
                         event->GetParameterValue().c_str()));
    // The map is sorted by key, so the order is not that of the Put calls: a painted building is
    // filled as Level, Cost, Coins balance, Runes balance and printed as Coins balance, Cost,
    // Level, Runes balance.
    for (const auto& [key, value] : GetVariableDataMapForEvent(event)) {
        // At 2047 only the byte for the NUL is left and no further entry could add anything. The
        // last entry may therefore end in the middle of a key or a number.
        if (used >= sizeof text - 1) break;
        append(std::snprintf(text + used, sizeof text - used, "%s;%d;", key.c_str(), value));
    }
    return std::string(text, used);
}

// Picks the pair of event classes for the currency, one by village and one by target area, and
// leaves the sending to SendCurrencyPair. The amount is passed on unchecked, zero and negative
// values included.
void FuseboxxHelper::SendCurrencyGainedFuseboxxEvent(CurrencyType currency, int village, int amount,
                                                     const std::string& targetArea) {
    Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
    // Without a Fuseboxx instance the gain is dropped silently; it is not queued for later.
    if (!fuseboxx) return;
    switch (currency) {
        case kCurrencyCoins:
            SendCurrencyPair<FuseboxxEventGoldGainedVillage, FuseboxxEventGoldGainedTargetArea>(*fuseboxx, village,
                                                                                                amount, targetArea);
            break;
        case kCurrencyRunes:
            SendCurrencyPair<FuseboxxEventRunesGainedVillage, FuseboxxEventRunesGainedTargetArea>(*fuseboxx, village,
                                                                                                  amount, targetArea);
            break;
        case kCurrencyInfluence:
            SendCurrencyPair<FuseboxxEventInfluenceGainedVillage, FuseboxxEventInfluenceGainedTargetArea>(
                *fuseboxx, village, amount, targetArea);
            break;
        // Any other currency sends nothing. A new one needs its own pair of event classes here and
        // a name in ConvertCurrencyTypeToString.
        default:
            break;
    }
}

#pragma once
// The analytics side of the ads and analytics wrapper (text conversions, date texts, the named
// variables of an event and its readable form) beside the map from scenes to ad zones. Until the
// platform bridges exist this desktop build has no ads service: it reports itself unsupported.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/scene/SceneType.h"
#include "data/BoardMode.h"
#include "data/CurrencyType.h"
#include "platform/Fuseboxx.h"

class FuseboxxEvent;

class FuseboxxHelper {
public:
    /// The analytics name of a currency: 1 "Gold", 2 "Runes", 3 "Influence"; empty for others.
    static std::string ConvertCurrencyTypeToString(CurrencyType currency);
    /// "True" or "False".
    static std::string ConvertBoolToString(bool value);
    /// 1 "Farm", 2 "Mine", 3 "Sea", 4 "Village"; empty for any other mode.
    static std::string ConvertBoardTypeToString(BoardMode mode);
    /// The wall clock in local time: "%Y-%m-%d_%H.%M.%S" with a four-digit year, else "%y-...".
    static std::string GetCurrentDateTime(bool fourDigitYear);
    /// The wall clock in local time as "%d.%m.%y;%H.%M".
    static std::string GetCurrentTimeForEvent();
    /// The named variables of an event, from its type and payload; empty above the catalogue.
    static std::map<std::string, int32_t> GetVariableDataMapForEvent(const FuseboxxEvent* event);
    /// One line: the three texts, then each variable as key and value; cut at 2047 bytes.
    static std::string StringifyFuseboxxEvent(const FuseboxxEvent* event);
    /// Sends the village-keyed, then the target-area-keyed gained event of currency 1, 2 or 3; nothing
    /// for another currency. It does not ask whether the SDK is supported.
    static void SendCurrencyGainedFuseboxxEvent(CurrencyType currency, int village, int amount,
                                                const std::string& targetArea);
    /// One currency change as a pair of events: keyed by the village, then by the target area.
    template <typename ByVillage, typename ByArea>
    static void SendCurrencyPair(Fuseboxx& fuseboxx, int village, int amount, const std::string& targetArea) {
        fuseboxx.SendFuseboxxEvent(new ByVillage(village, amount));
        fuseboxx.SendFuseboxxEvent(new ByArea(targetArea, amount));
    }

    /// The zone of the sorceress's ads, queried when play starts.
    static constexpr const char* AD_ZONE_SORCERESS_RANDOM = "sorceress_random";

    // The places that credit or charge currency, reported as the "Target area" of the spent and
    // gained events.
    static constexpr const char* TARGET_AREA_BONUS_DROP_VILLAGE = "bonus drop - village";
    static constexpr const char* TARGET_AREA_BONUS_DROP_VILLAGE_AD = "bonus drop - village - ads";
    static constexpr const char* TARGET_AREA_BONUS_DROP_KINGDOM = "bonus drop - kingdom";
    static constexpr const char* TARGET_AREA_REWARD_BUTTON_ACHIEVEMENT = "reward button - achievement";
    static constexpr const char* TARGET_AREA_REWARD_BUTTON_BADGE = "reward button - badge";
    static constexpr const char* TARGET_AREA_REWARD_BUTTON_QUEST = "reward button - quest";
    static constexpr const char* TARGET_AREA_REWARD_BUTTON_CHALLENGE = "reward button - challenge";
    static constexpr const char* TARGET_AREA_REWARD_BUTTON_ROYAL_QUEST = "reward button - royal quest";
    static constexpr const char* TARGET_AREA_REWARD_BUTTON_CLOSED_VILLAGE = "reward button - quest - closed village";
    static constexpr const char* TARGET_AREA_REWARD_BUTTON_UNKNOWN = "reward button - ?";
    static constexpr const char* TARGET_AREA_END_OF_VILLAGE = "end of village popup";
    static constexpr const char* TARGET_AREA_UPDATE_POPUP = "what's new pop-up";
    static constexpr const char* TARGET_AREA_TRADE_PORT = "Trade port";
    static constexpr const char* TARGET_AREA_IN_APP_PURCHASE = "in app purchase";
    static constexpr const char* TARGET_AREA_BUNDLE_IN_APP_PURCHASE = "in app bundle purchase";
    static constexpr const char* TARGET_AREA_DAILY_REWARD_POPUP = "daily reward popup";
    static constexpr const char* TARGET_AREA_DEBUG_MENU = "debug menu";

    /// Queues the scene's ad zones for preloading; no ads reach this build.
    void CheckAdsForScene(SceneType) const {}
    /// The ad zone of a change between two kinds of scene (-1 for a scene that is not an SRScene);
    /// empty when the change shows no ad.
    std::string GetAdZoneIDForSceneTransition(SceneType from, SceneType to) const {
        auto it = mmTransitionZones.find({from, to});
        return it == mmTransitionZones.end() ? std::string() : it->second;
    }
    /// The last availability the ads SDK reported for the zone; false without a report.
    bool IsAdAvailableForZone(const std::string& zone) const {
        auto it = mmAvailability.find(zone);
        return it != mmAvailability.end() && it->second;
    }
    /// The SDK's report of a zone's availability.
    void ReportAdAvailability(const std::string& zone, bool available) { mmAvailability[zone] = available; }
    /// The zone of a change between two kinds of scene; the wrapper's zones are named by the host
    /// until they come with the SDK.
    void SetAdZoneForSceneTransition(SceneType from, SceneType to, const std::string& zone) {
        mmTransitionZones[{from, to}] = zone;
    }

    static FuseboxxHelper* Create();
    /// Null before Create.
    static FuseboxxHelper* GetInstance();
    static void Cleanup();

private:
    FuseboxxHelper() = default;
    std::map<std::pair<SceneType, SceneType>, std::string> mmTransitionZones;
    std::map<std::string, bool> mmAvailability;
    static FuseboxxHelper* spInstance;
};

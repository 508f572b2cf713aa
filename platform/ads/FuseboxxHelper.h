#pragma once
// The analytics side of the ads and analytics wrapper (text conversions, date texts, the named
// variables of an event and its readable form) beside the ad zones: which zone a scene change
// shows, which zones a new scene preloads and which the SDK last reported ready. It also turns
// tool purchases and friends-list refreshes into analytics.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/events/VRNEventListener.h"
#include "core/scene/SceneType.h"
#include "data/BoardMode.h"
#include "data/CurrencyType.h"
#include "platform/analytics/Fuseboxx.h"

class FuseboxxEvent;

class FuseboxxHelper : public VRNEventListener {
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

    /// The application id the SDK's session starts with (a build setting).
    static const char* const APP_ID;

    // The ad zones: ids of the game's placements at the ads service (build configuration). Changes
    // into the main menu, kingdom and village show no ad; a board and its caravan share a zone.
    static constexpr const char* AD_ZONE_ENTERING_MAIN_MENU = "";
    static constexpr const char* AD_ZONE_ENTERING_KINGDOM = "";
    static constexpr const char* AD_ZONE_ENTERING_VILLAGE = "";
    static constexpr const char* AD_ZONE_ENTERING_BOARD_FARM = "3f8a91c2";
    static constexpr const char* AD_ZONE_ENTERING_CARAVAN_FARM = AD_ZONE_ENTERING_BOARD_FARM;
    static constexpr const char* AD_ZONE_ENTERING_BOARD_MINE = "5b0d7e4";
    static constexpr const char* AD_ZONE_ENTERING_CARAVAN_MINE = AD_ZONE_ENTERING_BOARD_MINE;
    static constexpr const char* AD_ZONE_ENTERING_BOARD_SEA = "a61c3f09";
    static constexpr const char* AD_ZONE_ENTERING_CARAVAN_SEA = AD_ZONE_ENTERING_BOARD_SEA;
    static constexpr const char* AD_ZONE_EXITING_MAIN_MENU = "9e2b6d1";
    static constexpr const char* AD_ZONE_EXITING_KINGDOM = "c47f0a58";
    static constexpr const char* AD_ZONE_EXITING_VILLAGE = "18d5e9b3";
    static constexpr const char* AD_ZONE_EXITING_BOARD_FARM = "e03a7c6f";
    static constexpr const char* AD_ZONE_EXITING_CARAVAN_FARM = AD_ZONE_EXITING_BOARD_FARM;
    static constexpr const char* AD_ZONE_EXITING_BOARD_MINE = "7b9f2e10";
    static constexpr const char* AD_ZONE_EXITING_CARAVAN_MINE = AD_ZONE_EXITING_BOARD_MINE;
    static constexpr const char* AD_ZONE_EXITING_BOARD_SEA = "4d6c8a27";
    static constexpr const char* AD_ZONE_EXITING_CARAVAN_SEA = AD_ZONE_EXITING_BOARD_SEA;
    /// The ad of the village's sorceress building, queried when play starts.
    static constexpr const char* AD_ZONE_SORCERESS_RANDOM = "b2e40f96";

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

    /// Builds the helper once: its listeners, then the zone table.
    static FuseboxxHelper* Create();
    /// Null before Create and after Cleanup.
    static FuseboxxHelper* GetInstance() { return spInstance; }
    static void Cleanup();

    /// Every non-empty zone, unavailable; zones that share an id are one entry.
    void Initialize();
    /// The zone of a change between two kinds of scene (-1 for a scene that is not one of the
    /// game's); empty when the change shows no ad.
    static std::string GetAdZoneIDForSceneTransition(SceneType from, SceneType to);
    /// The last availability the SDK reported for the zone; false for a zone it does not know.
    bool IsAdAvailableForZone(const std::string& zone) const;
    /// Queues for preloading the zones of every change away from the scene, each once.
    void CheckAdsForScene(SceneType scene) const;
    const std::map<std::string, bool>& GetAdAvailability() const { return mmAdAvailability; }

    bool HandleEvent(const VRNEvent* event) override;
    /// The availability answers and tool purchases; the friends' refreshes while the SDK is supported.
    void RegisterEvents() override;
    void UnregisterEvents();

private:
    FuseboxxHelper() = default;
    ~FuseboxxHelper() override;
    /// Events 109 and 112: the three tool-bought reports.
    void SendToolBoughtEvents(const VRNEvent* event) const;

    static inline FuseboxxHelper* spInstance = nullptr;
    std::map<std::string, bool> mmAdAvailability;
};

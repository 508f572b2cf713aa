#pragma once
// Maps scenes to ad zones for the ads and analytics wrapper. Until the platform bridges exist this desktop build has no
// such service: it reports itself unsupported.

#include <map>
#include <string>
#include <utility>

#include "core/scene/SceneType.h"

class FuseboxxHelper {
public:
    /// The analytics name of a currency: 1 "Gold", 2 "Runes", 3 "Influence"; empty for others.
    static std::string ConvertCurrencyTypeToString(int currency) {
        return currency == 1 ? "Gold" : currency == 2 ? "Runes" : currency == 3 ? "Influence" : std::string();
    }

    /// The zone of the sorceress's ads, queried when play starts.
    static constexpr const char* AD_ZONE_SORCERESS_RANDOM = "sorceress_random";
    /// The origin of the what's-new popup's gift, for the currency accounting.
    static constexpr const char* TARGET_AREA_UPDATE_POPUP = "update popup";
    /// The origin of the influence a finished village grants.
    static constexpr const char* TARGET_AREA_END_OF_VILLAGE = "end of village popup";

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

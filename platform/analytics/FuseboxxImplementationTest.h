#pragma once
// An SDK stand-in for tests and tools. It serves the remote configuration values the caller sets;
// records the analytics reports (each as the SDK would receive it), the currencies, levels, custom
// events, queries and shows it is given; and plays the SDK's answers when a test says. Installed
// in the wrapper it counts as the SDK of a device unless SetSupported(false) says otherwise.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/IFuseboxx.h"

class FuseboxxImplementationTest final : public IFuseboxx, public IFuseboxxResponse {
public:
    /// One analytics report: what the bridge hands the SDK, plus the catalogue type.
    struct Report {
        int miType = 0;
        std::string msGroup;
        std::string msParameterName;
        std::string msParameterValue;
        std::map<std::string, int32_t> mmVariables;
    };
    /// One query or preload the wrapper sent: the zone and whether it was a preload.
    using Query = std::pair<std::string, bool>;

    /// Its session start calls the wrapper of the moment.
    FuseboxxImplementationTest();

    void StartSession() override { ++miSessionStarts; }
    /// Answers at once with the availability SetAdAvailable gave the zone (false by default).
    void HasAdAvailable(AvailabilityCallback callback, const std::string& zone) override;
    /// Keeps the callbacks; AdWillClose, AdFailedToDisplay and RewardedVideoCompleted play them.
    void ShowAd(CloseCallback onClose, RewardCallback onReward, const std::string& zone) override;
    /// Keeps the zone and the callback; AdAvailabilityResponse answers it.
    void PreloadAd(AvailabilityCallback callback, const std::string& zone) override;
    bool HasInternetConnection() override { return true; }
    std::string GetConfigValue(const std::string& key) override;
    void PrintConfigValues() override {}
    std::string GetFuseboxxLibraryVersion() override { return "test"; }
    void SetFuseboxxCurrency(int slot, int value) override { mvCurrencies.emplace_back(slot, value); }
    void SetFuseboxxLevel(int level) override { mvLevels.push_back(level); }
    /// Keeps each analytics report with its named variables.
    void SendFuseboxxEvent(const FuseboxxEvent& event) override;
    void RegisterCustomFuseboxxEvent(int event, int value) override { mvCustomEvents.emplace_back(event, value); }
    void RegisterCustomFuseboxxEvent(int event, const std::string& value) override {
        mvCustomTexts.emplace_back(event, value);
    }

    // The SDK's answers, as the host would send them.
    void SessionStartReceived() override;
    void AdAvailabilityResponse(bool available) override;
    void RewardedVideoCompleted(FuseboxxReward reward) override;
    void AdWillClose() override;
    void AdFailedToDisplay() override;
    void GameConfigurationReceived() override { mbNewConfigReceived = true; }
    /// GameConfigurationReceived under the name the remote configuration tests use.
    void Deliver() { GameConfigurationReceived(); }

    bool IsSupported() const { return mbSupported; }
    /// False plays a device without the SDK: the wrapper reports itself unsupported.
    void SetSupported(bool supported) { mbSupported = supported; }
    void SetConfigValue(const std::string& key, const std::string& value) { mmConfig[key] = value; }
    void ClearConfig() { mmConfig.clear(); }
    void SetAdAvailable(const std::string& zone, bool available) { mmAvailable[zone] = available; }
    /// True plays a host that cannot show an ad: ShowAd answers at once with AdFailedToDisplay.
    void SetFailToDisplay(bool fail) { mbFailToDisplay = fail; }
    /// Called with each analytics report as it arrives, for a test that reads its payload itself.
    void SetOnSend(std::function<void(const FuseboxxEvent&)> onSend) { mfOnSend = std::move(onSend); }

    /// Every key asked for, in order.
    const std::vector<std::string>& GetRequestedKeys() const { return mvRequestedKeys; }
    const std::vector<std::pair<int, int>>& GetCustomEvents() const { return mvCustomEvents; }
    const std::vector<std::pair<int, std::string>>& GetCustomTexts() const { return mvCustomTexts; }
    /// The type and the parameter value of each report.
    const std::vector<std::pair<int, std::string>>& GetSentEvents() const { return mvSentEvents; }
    const std::vector<Report>& GetReports() const { return mvReports; }
    const std::vector<std::pair<int, int>>& GetCurrencies() const { return mvCurrencies; }
    const std::vector<int>& GetLevels() const { return mvLevels; }
    const std::vector<Query>& GetQueries() const { return mvQueries; }
    /// The zone of each ShowAd, in order.
    const std::vector<std::string>& GetShownZones() const { return mvShownZones; }
    int GetSessionStarts() const { return miSessionStarts; }

private:
    bool mbSupported = true;
    bool mbFailToDisplay = false;
    std::function<void(const FuseboxxEvent&)> mfOnSend;
    int miSessionStarts = 0;
    std::string msPreloadZone;
    AvailabilityCallback mfAdAvailabilityCallback;
    CloseCallback mfAdClosedCallback;
    RewardCallback mfRewardCallback;
    std::map<std::string, std::string> mmConfig;
    std::map<std::string, bool> mmAvailable;
    std::vector<std::string> mvRequestedKeys;
    std::vector<std::pair<int, int>> mvCustomEvents;
    std::vector<std::pair<int, std::string>> mvCustomTexts;
    std::vector<std::pair<int, std::string>> mvSentEvents;
    std::vector<Report> mvReports;
    std::vector<std::pair<int, int>> mvCurrencies;
    std::vector<int> mvLevels;
    std::vector<Query> mvQueries;
    std::vector<std::string> mvShownZones;
};

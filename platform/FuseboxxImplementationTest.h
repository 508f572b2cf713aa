#pragma once
// An SDK stand-in for tests and tools: serves remote configuration values that the caller sets,
// and records the custom events and analytics reports it is given, each report as the SDK would
// receive it. Deliver plays the SDK's report of a new configuration.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/FuseboxxEvent.h"
#include "platform/IFuseboxx.h"

class FuseboxxImplementationTest final : public IFuseboxx {
public:
    /// One analytics report: what the bridge hands the SDK, plus the catalogue type.
    struct Report {
        int miType = 0;
        std::string msGroup;
        std::string msParameterName;
        std::string msParameterValue;
        std::map<std::string, int32_t> mmVariables;
    };

    bool IsSupported() const override { return mbSupported; }
    std::string GetConfigValue(const std::string& key) const override;
    void RegisterCustomEvent(int event, int value) override { mvCustomEvents.emplace_back(event, value); }
    /// Keeps each analytics report with its named variables.
    void SendEvent(const FuseboxxEvent& event) override;

    void SetSupported(bool supported) { mbSupported = supported; }
    void SetConfigValue(const std::string& key, const std::string& value) { mmConfig[key] = value; }
    void ClearConfig() { mmConfig.clear(); }
    /// Tells the wrapper (when it exists) that a new configuration arrived.
    void Deliver() const;
    /// Every key asked for, in order.
    const std::vector<std::string>& GetRequestedKeys() const { return mvRequestedKeys; }
    const std::vector<std::pair<int, int>>& GetCustomEvents() const { return mvCustomEvents; }
    /// The type and the parameter value of each report.
    const std::vector<std::pair<int, std::string>>& GetSentEvents() const { return mvSentEvents; }
    const std::vector<Report>& GetReports() const { return mvReports; }

private:
    bool mbSupported = true;
    std::map<std::string, std::string> mmConfig;
    mutable std::vector<std::string> mvRequestedKeys;
    std::vector<std::pair<int, int>> mvCustomEvents;
    std::vector<std::pair<int, std::string>> mvSentEvents;
    std::vector<Report> mvReports;
};

#pragma once
// What the SDK stand-in received, one line a report: "type group / parameter = value", then
// "; key value" for each variable when asked. The profile's spent and gained pairs (types 50 to 55),
// which accompany most currency changes, can be left out.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"

namespace testsupport {

struct AnalyticsLineOptions {
    bool mbCurrencyPairs = true;
    bool mbVariables = true;
};

inline std::vector<std::string> AnalyticsLines(const FuseboxxImplementationTest& sdk, size_t first,
                                               AnalyticsLineOptions options = {}) {
    std::vector<std::string> out;
    const auto& reports = sdk.GetReports();
    for (size_t i = first; i < reports.size(); ++i) {
        const auto& report = reports[i];
        if (!options.mbCurrencyPairs && report.miType >= kFuseboxxEventGoldSpent &&
            report.miType <= kFuseboxxEventInfluenceGained)
            continue;
        std::string line = std::to_string(report.miType) + " " + report.msGroup + " / " + report.msParameterName +
                           " = " + report.msParameterValue;
        if (options.mbVariables)
            for (const auto& [key, value] : report.mmVariables) line += "; " + key + " " + std::to_string(value);
        out.push_back(line);
    }
    return out;
}

}  // namespace testsupport

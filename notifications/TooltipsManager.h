#pragma once
// The tooltip service, as far as its sources need it: a source registers, per kind, the texts a
// tooltip shows (asked when it is shown), the rectangle it explains and where its arrow may sit.
// One source per kind; a second registration of a kind is ignored. Drawing tooltips comes with the
// service itself; until then the sources are kept and only asked by whoever reads them.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"

enum TooltipSourceType : int32_t {
    kTooltipSourceInfluence = 1,
    kTooltipSourceWorkers = 2,
    kTooltipSourceExperience = 3,
};

/// Where the tooltip's arrow sits.
enum TooltipPositioning : int32_t {
    kTooltipPositioningBottom = 0,
    kTooltipPositioningLeft = 1,
    kTooltipPositioningTop = 2,
    kTooltipPositioningRight = 3,
};

class TooltipsManager {
public:
    using Text = std::function<std::string()>;
    struct Source {
        Text header, line1, line2;
        engine::Rect rect;
        std::vector<TooltipPositioning> preferences;
    };

    /// Created on first use.
    static TooltipsManager* GetInstance();

    void AddTooltip(TooltipSourceType type, Text header, Text line1, Text line2, const engine::Rect& rect,
                    std::vector<TooltipPositioning> preferences);
    void RemoveTooltip(TooltipSourceType type);
    bool IsTooltipAdded(TooltipSourceType type) const;
    /// The registered source of the kind, or null.
    const Source* GetTooltip(TooltipSourceType type) const;
    /// Every source goes (tests start from none).
    void RemoveAll() { mmSources.clear(); }

private:
    TooltipsManager() = default;
    std::map<TooltipSourceType, Source> mmSources;
};

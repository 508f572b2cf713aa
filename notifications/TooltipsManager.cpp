#include "notifications/TooltipsManager.h"

TooltipsManager* TooltipsManager::GetInstance() {
    static TooltipsManager instance;
    return &instance;
}

void TooltipsManager::AddTooltip(TooltipSourceType type, Text header, Text line1, Text line2, const engine::Rect& rect,
                                 std::vector<TooltipPositioning> preferences) {
    if (IsTooltipAdded(type)) return;
    mmSources[type] = Source{std::move(header), std::move(line1), std::move(line2), rect, std::move(preferences)};
}

void TooltipsManager::RemoveTooltip(TooltipSourceType type) { mmSources.erase(type); }

bool TooltipsManager::IsTooltipAdded(TooltipSourceType type) const { return mmSources.count(type) > 0; }

const TooltipsManager::Source* TooltipsManager::GetTooltip(TooltipSourceType type) const {
    auto found = mmSources.find(type);
    return found == mmSources.end() ? nullptr : &found->second;
}

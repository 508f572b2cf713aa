#pragma once
// The payloads of the shop and store requests that scenes and widgets send without the shop:
// the village shop on a tab (type 1), the in-app store on a tab (10) and a special offer (38).

#include <cstdint>
#include <string>

#include "core/popups/InAppTabs.h"
#include "core/popups/PopupData.h"
#include "core/popups/ShopMode.h"

class InAppDefinition;

class VillageShopPopupData : public PopupData {
public:
    VillageShopPopupData(ShopMode mode, int32_t suggestedEntityId)
        : meMode(mode), miSuggestedEntityId(suggestedEntityId) {}

    ShopMode meMode;
    /// -1: no suggestion.
    int32_t miSuggestedEntityId;
};

class InAppPopupData : public PopupData {
public:
    InAppPopupData(InAppTabs tab, std::string source) : meTab(tab), msSource(std::move(source)) {}

    InAppTabs meTab;
    /// The screen that led to the store, for its analytics.
    std::string msSource;
};

class SpecialOfferPopupData : public PopupData {
public:
    explicit SpecialOfferPopupData(InAppDefinition* definition) : mpDefinition(definition) {}
    InAppDefinition* mpDefinition;
};

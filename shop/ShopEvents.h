#pragma once
// The bus events the shop's cells, panes and popup send. Every purchase is a request: the village
// scene or the kingdom's land layer carries it out and charges for it.

#include "core/events/VRNEvent.h"
#include "core/popups/ShopMode.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/scene/BoardSceneEvents.h"

class CastleEntityDefinition;
class EntityDefinition;
class ResourceDefinition;

/// 114: a cell's "new" marker went because the player selected the cell.
class VRNEventNewMarkerRemoved : public VRNEvent {
public:
    VRNEventNewMarkerRemoved()
        : VRNEvent("VRNEventType::kVRNEventNewMarkerRemoved", kVRNEventNewMarkerRemoved, nullptr) {}
};

/// 107: build the building, paid in resources when it is placed.
class VRNEventRequestedBuyingBuildingForResources : public VRNEvent {
public:
    explicit VRNEventRequestedBuyingBuildingForResources(EntityDefinition* building)
        : VRNEvent("VRNEventType::kVRNEventBuildingBoughtResources", kVRNEventRequestedBuyingBuildingForResources,
                   new VRNEventData<EntityDefinition*>(building)) {}
};

/// 108: hire the worker for resources.
class VRNEventWorkerBoughtResources : public VRNEvent {
public:
    explicit VRNEventWorkerBoughtResources(EntityDefinition* worker)
        : VRNEvent("VRNEventType::kVRNEventWorkerBoughtResources", kVRNEventWorkerBoughtResources,
                   new VRNEventData<EntityDefinition*>(worker)) {}
};

/// 109: make the tool for resources.
class VRNEventToolBoughtResources : public VRNEvent {
public:
    explicit VRNEventToolBoughtResources(EntityDefinition* tool)
        : VRNEvent("VRNEventType::kVRNEventToolBought", kVRNEventToolBought, new ToolBoughtData(tool, false)) {}
};

/// 110: build the building, paid in currency when it is placed.
class VRNEventRequestedBuyingBuildingForCash : public VRNEvent {
public:
    explicit VRNEventRequestedBuyingBuildingForCash(EntityDefinition* building)
        : VRNEvent("VRNEventType::kVRNEventBuildingBoughtGold", kVRNEventBuildingBoughtGold,
                   new VRNEventData<EntityDefinition*>(building)) {}
};

/// 111: hire the worker for currency.
class VRNEventWorkerBoughtInstant : public VRNEvent {
public:
    explicit VRNEventWorkerBoughtInstant(EntityDefinition* worker)
        : VRNEvent("VRNEventType::kVRNEventWorkerBoughtGold", kVRNEventWorkerBoughtGold,
                   new VRNEventData<EntityDefinition*>(worker)) {}
};

/// 113: place the castle piece in the kingdom, paid when it is placed.
class VRNEventCastleBoughtInstant : public VRNEvent {
public:
    explicit VRNEventCastleBoughtInstant(CastleEntityDefinition* castle)
        : VRNEvent("VRNEventType::kVRNEventCastleBoughtInstant", kVRNEventCastleBoughtInstant,
                   new VRNEventData<CastleEntityDefinition*>(castle)) {}
};

/// 123: one unit of the resource for its buy price in coins.
class VRNEventResourceBought : public VRNEvent {
public:
    explicit VRNEventResourceBought(ResourceDefinition* resource)
        : VRNEvent("VRNEventType::kVRNEventResourceBought", kVRNEventResourceBought,
                   new VRNEventData<ResourceDefinition*>(resource)) {}
};

/// 124: one unit of the resource sold at its current value.
class VRNEventResourceSold : public VRNEvent {
public:
    explicit VRNEventResourceSold(ResourceDefinition* resource)
        : VRNEvent("VRNEventType::kVRNEventResourceSold", kVRNEventResourceSold,
                   new VRNEventData<ResourceDefinition*>(resource)) {}
};

/// 282: the shop shows another page.
class VRNEventChangedShopMode : public VRNEvent {
public:
    explicit VRNEventChangedShopMode(ShopMode mode)
        : VRNEvent("VRNEventChangedShopMode", kVRNEventChangedShopMode, new VRNEventData<ShopMode>(mode)) {}
};

/// 288: the shop closed itself; the village saves.
class VRNEventShopPopupClosed : public VRNEvent {
public:
    VRNEventShopPopupClosed() : VRNEvent("Shop Popup closed", kVRNEventShopPopupClosed, nullptr) {}
};

/// 309: the day's reward of the calendar was claimed; the profile's calendar schedules the next one.
class VRNEventDailyRewardCollected : public VRNEvent {
public:
    VRNEventDailyRewardCollected() : VRNEvent("DailyRewardCollected", kVRNEventDailyRewardCollected, nullptr) {}
};

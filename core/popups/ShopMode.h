#pragma once
// The village shop's tabs.

#include <cstdint>

enum ShopMode : int32_t {
    kShopModeBuildings = 1,
    kShopModeWorkers = 2,
    kShopModeTools = 3,
    kShopModeMarket = 4,
    kShopModeCastles = 5,
};

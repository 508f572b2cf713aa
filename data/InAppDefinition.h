#pragma once
// An in-app product of the store, as far as the widget kit reads it: its id and its kind. The
// record with its prices, rewards and texts comes with the store's data.

#include <cstdint>

enum InAppMode : int32_t {
    kInAppModeCurrencyPack = 1,
    kInAppModeSecondPack = 2,  ///< shown with the currency packs
    kInAppModeNonConsumable = 3,
    kInAppModeDailyBundle = 4,
    kInAppModeSocialLike = 5,
    kInAppModeSocialFollow = 6,
    kInAppModeRateGame = 7,
    kInAppModeCrossPromotion = 8,
    kInAppModeWithoutCell = 9,
    kInAppModeBundlePurchase = 10,
};

class InAppDefinition {
public:
    InAppDefinition(int32_t id, InAppMode mode) : miID(id), meMode(mode) {}
    int32_t GetID() const { return miID; }
    InAppMode GetMode() const { return meMode; }

private:
    int32_t miID;
    InAppMode meMode;
};

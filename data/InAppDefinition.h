#pragma once
// An offer of the store ("Config/inapps.csv"): a currency pack, bundle, permanent unlock or free
// action, with what it grants, how its store row looks and its product ids on the platform stores.
// Its promotion override (-1 none, 0 inactive, 1 active) is set by the profile's offer logic.

#include <cstdint>
#include <string>
#include <vector>

#include "data/BonusDesc.h"

enum InAppMode : int32_t {
    kInAppModeCurrencyPack = 1,
    kInAppModeSecondPack = 2,  ///< coins bought with runes, shown with the currency packs
    kInAppModeNonConsumable = 3,
    kInAppModeDailyBundle = 4,
    kInAppModeSocialLike = 5,
    kInAppModeSocialFollow = 6,
    kInAppModeRateGame = 7,
    kInAppModeCrossPromotion = 8,
    kInAppModeWithoutCell = 9,  ///< restore purchases; such rows are dropped at load
    kInAppModeBundlePurchase = 10,
};

class InAppDefinition {
public:
    InAppDefinition(int32_t id, InAppMode category, int priority, std::vector<int> unlockedInVillage, int sale,
                    std::vector<BonusDesc> param1, std::string param2, int originalPrice, std::string storeDetail,
                    bool active, bool downloadable, bool best, bool popular, std::string desc,
                    std::vector<std::string> pngFilename, std::vector<std::string> bonusPng, std::string iosId,
                    std::string androidId, std::string windows8Id);

    int32_t GetID() const { return miID; }
    InAppMode GetMode() const { return meCategory; }
    /// The promotion override when set (any value but 0 is active), else the offer's own flag.
    bool GetActive() const { return miPromotionOverride != -1 ? miPromotionOverride != 0 : mbActive; }
    /// Clears the promotion override.
    void Reset() { miPromotionOverride = -1; }
    /// The id used with the platform store (the Android product id on this platform).
    const std::string& GetShopID() const { return msAndroidID; }
    const std::string& GetAndroidID() const { return msAndroidID; }
    const std::string& GetIOSID() const { return msIOSID; }
    const std::string& GetWindows8ID() const { return msWindows8ID; }
    const std::string& GetIDKey() const { return msIDKey; }

    int32_t miID;
    InAppMode meCategory;
    int miPriority;
    std::vector<int> mvUnlockedInVillage;
    int miSale;
    std::vector<BonusDesc> mvParam1;
    std::string msParam2;
    int miOriginalPrice;
    std::string msStoreDetail;
    bool mbActive;
    bool mbDownloadable;
    bool mbBest;
    bool mbPopular;
    std::string msDesc;
    std::vector<std::string> mvPngFilename;
    std::vector<std::string> mvBonusPng;
    std::string msIOSID;
    std::string msAndroidID;
    std::string msWindows8ID;
    int miPromotionOverride = -1;
    std::string msIDKey;
};

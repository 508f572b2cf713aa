#pragma once
// The store front over the platform store, as far as the loading steps and the purchase handling
// need it. The store front with its products comes with the shop; until then preparing it records
// only that it was asked, a payment records the in-app as the profile's current one, and a restore
// of purchases is not offered.

class InAppDefinition;

class InApp {
public:
    static bool IsSupported() { return true; }
    /// The loading step passes (true, null): prepares the store front and its products.
    /// An offer passed with it is remembered with its store-product flag, for the store front to take.
    static void InitializeInApps(bool storeProduct, InAppDefinition* offer) {
        sbInitialized = true;
        if (offer) {
            spLastOffer = offer;
            sbLastOfferIsStoreProduct = storeProduct;
        }
    }
    static InAppDefinition* GetLastOffer() { return spLastOffer; }
    static bool IsLastOfferStoreProduct() { return sbLastOfferIsStoreProduct; }
    static bool IsInitialized() { return sbInitialized; }
    /// Destroys the store front.
    static void Cleanup() {
        sbInitialized = false;
        spLastOffer = nullptr;
        sbLastOfferIsStoreProduct = false;
    }
    static bool CanRestorePurchases() { return false; }
    static void RestorePurchases() {}
    /// Stores the in-app's id as the profile's current in-app; the platform store takes it from there.
    static void MakePayment(InAppDefinition* definition);

private:
    static inline bool sbInitialized = false;
    static inline InAppDefinition* spLastOffer = nullptr;
    static inline bool sbLastOfferIsStoreProduct = false;
};

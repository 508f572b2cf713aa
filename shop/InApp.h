#pragma once
// The store front: the one way into the platform's in-app store. It owns the platform store, starts
// the product initialisation, announces the store's state (259) and tab refreshes (261), and routes
// every payment result to the profile's grant step. Entries that are no store product are granted at
// once, without the platform store.
//
// The grant follows the platform's success flag: nothing here could check a receipt (the host's store
// layer verifies its purchases). The profile pays a consumable once per transaction id, which the
// platform passes beside the result's text.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shop/IInApp.h"

class InApp final : public IInApp {
public:
    /// The front, created on first use with its platform store: the installed one, else the host
    /// layer's bridge while the engine holds a Java VM, else this build's.
    static InApp* GetInstance();
    /// Destroys the front and its platform store; an initialisation under way is forgotten.
    static void Cleanup();
    static bool IsSupported() { return true; }
    /// Takes ownership: the platform store of the front from now on (tests install theirs this way).
    /// Replaces the store of an existing front; otherwise the next front takes it.
    static void SetPlatformStore(IInApp* store);

    /// Brings the store into use and, when a product is given, buys or grants it. `useStore`: the
    /// product's store-product flag, or whether a store page shows any store product.
    static void InitializeInApps(bool useStore, InAppDefinition* product);
    /// Whether every picture of the entry is explained by one of its bonuses, in bonus order: a tool
    /// bonus by its entity's picture + ".png", a currency bonus by any name containing "rune".
    static bool ValidateInAppDefinition(const InAppDefinition* definition);

    static inline bool IS_INITIALIZING = false;

    void InitializeProducts(const std::map<int, InAppDefinition*>& products, ProductsReady done) override;
    void SetCurrentProducts(const std::vector<InAppDefinition*>& products) override;
    /// The platform store forgets its products; no initialisation is under way any more.
    void DeinitializeProducts() override;
    bool AreProductsInitialized() override;
    void InitializePayments(PaymentFunction payment) override;
    bool ArePaymentsInitialized() override;
    /// Records the product's id as the profile's current in-app first: where several bundles share a
    /// shop id, the grant step pays the recorded one.
    void MakePayment(const InAppDefinition* product) override;
    bool CanMakePayments() override;
    bool CanRestorePurchases() override;
    /// Hooks the grant step first when no initialisation did, so the restore's report is heard.
    void RestorePurchases() override;

    IInApp* GetPlatformStore() const { return mpStore.get(); }

private:
    explicit InApp(std::unique_ptr<IInApp> store);

    /// The products-ready step: pays or fails the held product, then the tabs refresh.
    void ProductsReadyStep(bool ready);
    /// Hooks `Profile::HandleInAppTransaction` as the payment function.
    void HookGrantStep();
    /// Runs `function` now on the main thread, else in the main thread's next frame.
    static void OnMainThread(std::function<void()> function);

    static inline InApp* spInstance = nullptr;
    static inline std::unique_ptr<IInApp> spInstalledStore;
    /// Counts fronts: a products report from a destroyed front's store is dropped.
    static inline uint32_t suGeneration = 0;
    static inline std::thread::id sMainThread;

    std::unique_ptr<IInApp> mpStore;
    /// The product the running initialisation buys when it ends; the latest asked for wins.
    InAppDefinition* mpHeldProduct = nullptr;
};

#pragma once
// The platform store through the host layer's Java listener InAppsLifecycleListener: registers the
// store products, takes the prices the host reports, starts purchases and restores, and hands each
// result to the payment function. One bridge per process: the store front makes it with
// getInstance and deletes it when it goes (cleanup does the same for a bridge no front took); the
// host's natives make it too, so an early answer never finds it missing.
//
// The natives run on the host's threads: they copy their arguments and do their work on the main
// thread, except the consumption question, answered at once from a guarded copy of the products'
// ids and kinds. Purchases are taken as the host reports them; the host's store layer checks them.

#include <map>
#include <string>
#include <vector>

#include "engine/base/JniEnvironment.h"
#include "shop/IInApp.h"

class InAppAndroid : public IInApp {
public:
    static constexpr const char* kListenerClass = "InAppsLifecycleListener";
    /// The listener class's static that returns the listener object.
    static constexpr const char* kGetInstance = "getInstance";

    /// The bridge, made on first use (no products, no callbacks, not initialised). Main thread.
    static InAppAndroid* getInstance();
    /// The bridge when there is one, else null.
    static InAppAndroid* findInstance() { return spInstance; }
    /// Deletes the bridge, when there is one.
    static void cleanup();
    /// Binds the natives of the listener class in use, once per class; false without a VM or class.
    static bool BindNatives();

    ~InAppAndroid() override;

    /// Announces every store product of `products` in ascending number, then asks for their
    /// details; `done` hears the host's answer, or false at once when the host cannot be reached.
    /// Already initialised: only `done` is kept.
    void InitializeProducts(const std::map<int, InAppDefinition*>& products, ProductsReady done) override;
    void SetCurrentProducts(const std::vector<InAppDefinition*>& products) override;
    /// Forgets the products and the initialisation; the callbacks stay.
    void DeinitializeProducts() override;
    bool AreProductsInitialized() override { return mbProductsInitialized; }
    void InitializePayments(PaymentFunction payment) override { mPayment = std::move(payment); }
    bool ArePaymentsInitialized() override { return static_cast<bool>(mPayment); }
    void MakePayment(const InAppDefinition* product) override;
    bool CanMakePayments() override { return true; }
    bool CanRestorePurchases() override { return true; }
    void RestorePurchases() override;

    /// The host's answers, on the main thread.
    void onItializeProductCallback(bool ready);
    /// The price text and the second store text of every kept definition with this shop id.
    void fillInProductDetails(const std::string& shopID, const std::string& price, const std::string& text);
    /// To the payment function with the first current product of the shop id (none for an empty id).
    void onMakePaymentCallback(bool succeeded, bool restored, bool reapplied, const std::string& shopID,
                               const std::string& text, const std::string& transactionId);
    /// From any thread: false only for a non-consumable (kind 3), found among the current products,
    /// else among the products of the initialisation; an unknown id is consumable.
    static bool isInAppConsumable(const std::string& shopID);

    const std::vector<InAppDefinition*>& GetCurrentProducts() const { return mvCurrentProducts; }
    const std::map<int, InAppDefinition*>* GetProductMap() const { return mpProducts; }

private:
    InAppAndroid();
    /// A void method of the listener object; false when the host cannot be reached.
    bool CallListener(const char* method, const char* signature,
                      const std::vector<engine::JniArgument>& arguments = {}) const;
    /// Copies the ids and kinds the consumption question reads.
    void PublishKinds() const;

    static inline InAppAndroid* spInstance = nullptr;

    const std::string msListenerClass;
    std::vector<InAppDefinition*> mvCurrentProducts;
    ProductsReady mProductsReady;
    const std::map<int, InAppDefinition*>* mpProducts = nullptr;
    PaymentFunction mPayment;
    bool mbProductsInitialized = false;
};

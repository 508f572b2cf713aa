#pragma once
// The platform's in-app billing store as the store front sees it. Its callbacks may arrive on any
// thread the host layer uses; the front hands them to the main thread.

#include <functional>
#include <map>
#include <string>
#include <vector>

class InAppDefinition;

class IInApp {
public:
    using ProductsReady = std::function<void(bool ready)>;
    /// (succeeded, restored, the platform's third flag, the current product with the reported shop
    /// id or null, the platform's text, the store's transaction id: empty where it has none).
    using PaymentFunction = std::function<void(bool succeeded, bool restored, bool reapplied, InAppDefinition* product,
                                               const std::string& text, const std::string& transactionId)>;

    virtual ~IInApp() = default;

    /// Registers the shop id of every store product and asks for the products' details; `done` runs
    /// once, with false at once when the host layer cannot be reached. Nothing when already initialised.
    virtual void InitializeProducts(const std::map<int, InAppDefinition*>& products, ProductsReady done) = 0;
    /// The products now offered (copied); payment results are matched to these by shop id.
    virtual void SetCurrentProducts(const std::vector<InAppDefinition*>& products) = 0;
    virtual void DeinitializeProducts() = 0;
    virtual bool AreProductsInitialized() = 0;
    /// Kept until replaced; called once for every purchase or restore result.
    virtual void InitializePayments(PaymentFunction payment) = 0;
    virtual bool ArePaymentsInitialized() = 0;
    /// Without a host layer: the payment function at once with (false, false, false, null, "", "").
    virtual void MakePayment(const InAppDefinition* product) = 0;
    virtual bool CanMakePayments() = 0;
    virtual bool CanRestorePurchases() = 0;
    /// Results come through the payment function with the restored flag set.
    virtual void RestorePurchases() = 0;
};

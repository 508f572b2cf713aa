#pragma once
// This build's platform store: a desktop has no in-app billing host layer to reach, so products
// never initialise, a purchase fails at once and a restore fails in the next frame (after the grant
// step has marked the restore as under way).

#include <vector>

#include "shop/IInApp.h"

class InAppImplementationDesktop final : public IInApp {
public:
    void InitializeProducts(const std::map<int, InAppDefinition*>& products, ProductsReady done) override;
    void SetCurrentProducts(const std::vector<InAppDefinition*>& products) override { mvCurrentProducts = products; }
    void DeinitializeProducts() override { mvCurrentProducts.clear(); }
    bool AreProductsInitialized() override { return false; }
    void InitializePayments(PaymentFunction payment) override { mPayment = std::move(payment); }
    bool ArePaymentsInitialized() override { return static_cast<bool>(mPayment); }
    void MakePayment(const InAppDefinition* product) override;
    bool CanMakePayments() override { return true; }
    bool CanRestorePurchases() override { return true; }
    void RestorePurchases() override;

private:
    std::vector<InAppDefinition*> mvCurrentProducts;
    PaymentFunction mPayment;
};

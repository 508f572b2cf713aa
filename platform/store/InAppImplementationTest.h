#pragma once
// A platform store for tests and tools: records what the store front asks of it and plays the
// store's answers when told to. Products initialise at once with the answer set, or when the test
// delivers; payment results are delivered by shop id, with the transaction id (also as the text), on the
// calling thread or from a thread of the store's own. The record outlives the store.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shop/IInApp.h"

class InAppImplementationTest final : public IInApp {
public:
    struct Record {
        /// The shop ids registered by initialisations, in order.
        std::vector<std::string> mvRegisteredShopIDs;
        /// The ids of the definitions each initialisation was handed.
        std::vector<std::vector<int>> mvInitializations;
        std::vector<InAppDefinition*> mvCurrentProducts;
        /// The shop ids of the payments made, in order.
        std::vector<std::string> mvPayments;
        /// How often a payment function was handed over.
        int miPaymentHooks = 0;
        int miRestores = 0;
        int miDeinitializations = 0;
        /// The store was destroyed (the front released it).
        bool mbReleased = false;
    };

    InAppImplementationTest() : mpRecord(std::make_shared<Record>()) {}
    ~InAppImplementationTest() override { mpRecord->mbReleased = true; }

    std::shared_ptr<Record> GetRecord() const { return mpRecord; }
    /// From now on an initialisation is answered at once with `ready`; unset, it waits for Deliver.
    void AnswerProductsAtOnce(std::optional<bool> ready) { mAnswerAtOnce = ready; }
    /// Runs inside every MakePayment, before it is recorded: what the caller had done by then.
    void ObservePayments(std::function<void(const InAppDefinition*)> observer) { mObserver = std::move(observer); }
    /// Answers the waiting initialisation; false when none waits.
    bool DeliverProducts(bool ready);
    /// Writes the price text and the second text into every definition of the shop id.
    void DeliverProductDetails(const std::string& shopID, const std::string& price, const std::string& text);
    /// A payment result for the current product with this shop id (none when there is none).
    void DeliverPayment(const std::string& shopID, bool succeeded, bool restored, const std::string& transactionID,
                        bool reapplied = false);
    /// The same from a thread of the store's own, joined before it returns.
    void DeliverPaymentFromThread(const std::string& shopID, bool succeeded, bool restored,
                                  const std::string& transactionID, bool reapplied = false);
    /// The products-ready report from a thread of the store's own, joined before it returns.
    bool DeliverProductsFromThread(bool ready);

    void InitializeProducts(const std::map<int, InAppDefinition*>& products, ProductsReady done) override;
    void SetCurrentProducts(const std::vector<InAppDefinition*>& products) override;
    void DeinitializeProducts() override;
    bool AreProductsInitialized() override { return mbInitialized; }
    void InitializePayments(PaymentFunction payment) override;
    bool ArePaymentsInitialized() override { return static_cast<bool>(mPayment); }
    void MakePayment(const InAppDefinition* product) override;
    bool CanMakePayments() override { return true; }
    bool CanRestorePurchases() override { return true; }
    void RestorePurchases() override { ++mpRecord->miRestores; }

private:
    InAppDefinition* CurrentProduct(const std::string& shopID) const;

    std::shared_ptr<Record> mpRecord;
    std::optional<bool> mAnswerAtOnce;
    std::map<int, InAppDefinition*> mmProducts;
    ProductsReady mDone;
    PaymentFunction mPayment;
    std::function<void(const InAppDefinition*)> mObserver;
    bool mbInitialized = false;
};

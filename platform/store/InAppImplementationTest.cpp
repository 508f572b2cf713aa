/*
 * Plays a store without contacting one: requests are written to the record, and answers are given
 * when a `Deliver...` method is called. An initialisation can also be answered at once if
 * `mAnswerAtOnce` is set. The variants ending in `FromThread` run the callbacks on a second
 * thread.
 */
#include "platform/store/InAppImplementationTest.h"

#include <thread>
#include <utility>

#include "data/InAppDefinition.h"

void InAppImplementationTest::InitializeProducts(const std::map<int, InAppDefinition*>& products, ProductsReady done) {
    // While initialised, the call leaves no trace: nothing is recorded and `done` is neither kept
    // nor called.
    if (mbInitialized) return;
    mmProducts = products;
    mDone = std::move(done);
    std::vector<int> ids;
    for (const auto& [id, definition] : products) {
        // Every number is recorded, even for a null definition; shop ids only for downloadable
        // ones. With 2 downloadable and 4 null, the record gains the numbers 2 and 4 but one shop
        // id.
        ids.push_back(id);
        if (definition && definition->mbDownloadable) mpRecord->mvRegisteredShopIDs.push_back(definition->GetShopID());
    }
    mpRecord->mvInitializations.push_back(std::move(ids));
    if (mAnswerAtOnce) DeliverProducts(*mAnswerAtOnce);
}

bool InAppImplementationTest::DeliverProducts(bool ready) {
    if (!mDone) return false;
    // Emptied before the call, so one initialisation is answered once and a second delivery
    // returns false. A callback that starts another initialisation can store its own `done`
    // without losing it here.
    ProductsReady done = std::exchange(mDone, nullptr);
    mbInitialized = ready;
    done(ready);
    return true;
}

bool InAppImplementationTest::DeliverProductsFromThread(bool ready) {
    bool delivered = false;
    // Joined before returning, so the captured references stay valid and `delivered` is set when
    // it is read.
    std::thread([&] { delivered = DeliverProducts(ready); }).join();
    return delivered;
}

void InAppImplementationTest::DeliverProductDetails(const std::string& shopID, const std::string& price,
                                                    const std::string& text) {
    for (const auto& [id, definition] : mmProducts) {
        if (!definition || definition->GetShopID() != shopID) continue;
        definition->msParam2 = price;
        definition->msStoreDetail = text;
    }
}

void InAppImplementationTest::SetCurrentProducts(const std::vector<InAppDefinition*>& products) {
    mpRecord->mvCurrentProducts = products;
}

void InAppImplementationTest::DeinitializeProducts() {
    ++mpRecord->miDeinitializations;
    mbInitialized = false;
    mpRecord->mvCurrentProducts.clear();
    mmProducts.clear();
}

void InAppImplementationTest::InitializePayments(PaymentFunction payment) {
    ++mpRecord->miPaymentHooks;
    mPayment = std::move(payment);
}

void InAppImplementationTest::MakePayment(const InAppDefinition* product) {
    // The observer runs before the purchase is recorded and also sees a null product, which is
    // never recorded.
    if (mObserver) mObserver(product);
    if (product) mpRecord->mvPayments.push_back(product->GetShopID());
}

InAppDefinition* InAppImplementationTest::CurrentProduct(const std::string& shopID) const {
    for (InAppDefinition* product : mpRecord->mvCurrentProducts)
        if (product && product->GetShopID() == shopID) return product;
    return nullptr;
}

void InAppImplementationTest::DeliverPayment(const std::string& shopID, bool succeeded, bool restored,
                                             const std::string& transactionID, bool reapplied) {
    // The transaction id also serves as the text argument; an unknown shop id gives a null
    // product.
    if (mPayment) mPayment(succeeded, restored, reapplied, CurrentProduct(shopID), transactionID, transactionID);
}

void InAppImplementationTest::DeliverPaymentFromThread(const std::string& shopID, bool succeeded, bool restored,
                                                       const std::string& transactionID, bool reapplied) {
    std::thread([&] { DeliverPayment(shopID, succeeded, restored, transactionID, reapplied); }).join();
}

#include "platform/store/InAppImplementationDesktop.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace {

constexpr const char* kTag = "InApp";

}  // namespace

void InAppImplementationDesktop::InitializeProducts(const std::map<int, InAppDefinition*>&, ProductsReady done) {
    ENGINE_LOG(kTag, "No in-app store on this platform; the products stay unknown");
    if (done) done(false);
}

void InAppImplementationDesktop::MakePayment(const InAppDefinition*) {
    if (mPayment) mPayment(false, false, false, nullptr, std::string(), std::string());
}

void InAppImplementationDesktop::RestorePurchases() {
    if (!mPayment) return;
    // The grant step marks the restore as under way only after asking for it: a report made now
    // would find no restore and leave the mark set.
    PaymentFunction payment = mPayment;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [payment] { payment(false, true, false, nullptr, std::string(), std::string()); });
}

/*
 * Carries requests from the main thread to the Java listener and the listener's answers back.
 * Requests go through `CallListener`, which binds the natives first; answers arrive in the native
 * functions, which post them to the bridge's `on...` and `fillIn...` methods. The exception is the
 * consumption question, which needs its answer at once and reads a mutex-guarded copy instead of
 * the bridge. `PublishKinds` refreshes that copy, so it has to follow every change to the current
 * products or the product map.
 */
#include "platform/store/InAppAndroid.h"

#include <jni.h>

#include <mutex>
#include <utility>

#include "data/InAppDefinition.h"
#include "engine/base/Log.h"
#include "platform/jni/JavaHostClasses.h"

namespace {
using engine::JniEnvironment;

constexpr const char* kTag = "InAppAndroid";

// What the consumption question reads on the host's thread while the main thread changes the lists.
struct ProductKinds {
    // Guards both lists; hold it for any read or write of them.
    std::mutex mutex;
    std::vector<std::pair<std::string, InAppMode>> current;
    /// The initialisation's products, in ascending number.
    std::vector<std::pair<std::string, InAppMode>> kept;
};

// The lists live outside the bridge, so the host's question has something to read before a bridge
// exists and after it is deleted.
ProductKinds& kinds() {
    static ProductKinds shared;
    return shared;
}

std::string listenerPath() { return JavaHostClasses::Path(InAppAndroid::kListenerClass); }

// On the host's thread: the arguments are copied and the bridge is looked up on the main thread.
void JNICALL nativeInitializeProductCallback(JNIEnv*, jclass, jboolean ready) {
    const bool flag = ready != JNI_FALSE;
    JniEnvironment::PostToMainThread([flag] { InAppAndroid::getInstance()->onItializeProductCallback(flag); });
}

void JNICALL nativeFillInProductDetails(JNIEnv* env, jclass, jstring shopID, jstring price, jstring text) {
    // The `jstring` references and `env` are only good on this thread during this call, so the
    // texts are converted before posting; the lambda must not capture either.
    std::string id = JniEnvironment::ToUtf8(env, shopID);
    std::string priceText = JniEnvironment::ToUtf8(env, price);
    std::string storeText = JniEnvironment::ToUtf8(env, text);
    JniEnvironment::PostToMainThread(
        [id = std::move(id), priceText = std::move(priceText), storeText = std::move(storeText)] {
            InAppAndroid::getInstance()->fillInProductDetails(id, priceText, storeText);
        });
}

void JNICALL nativeMakePaymentCallback(JNIEnv* env, jclass, jboolean succeeded, jboolean restored, jboolean reapplied,
                                       jstring shopID, jstring text, jstring orderID) {
    const bool flags[] = {succeeded != JNI_FALSE, restored != JNI_FALSE, reapplied != JNI_FALSE};
    std::string id = JniEnvironment::ToUtf8(env, shopID);
    std::string words = JniEnvironment::ToUtf8(env, text);
    std::string order = JniEnvironment::ToUtf8(env, orderID);
    JniEnvironment::PostToMainThread(
        [s = flags[0], r = flags[1], a = flags[2], id = std::move(id), words = std::move(words),
         order = std::move(order)] { InAppAndroid::getInstance()->onMakePaymentCallback(s, r, a, id, words, order); });
}

jboolean JNICALL nativeIsSkuIDConsumable(JNIEnv* env, jclass, jstring shopID) {
    // Posted without waiting: the answer below comes from the shared lists alone and does not
    // depend on the bridge being there yet.
    JniEnvironment::PostToMainThread([] { InAppAndroid::getInstance(); });
    return InAppAndroid::isInAppConsumable(JniEnvironment::ToUtf8(env, shopID)) ? JNI_TRUE : JNI_FALSE;
}

}  // namespace

InAppAndroid::InAppAndroid() : msListenerClass(listenerPath()) {}

// The products are dropped before publishing, so the shared lists end up empty and hold nothing of
// a deleted bridge. From then on every id counts as consumable.
InAppAndroid::~InAppAndroid() {
    if (spInstance == this) spInstance = nullptr;
    mvCurrentProducts.clear();
    mpProducts = nullptr;
    PublishKinds();
}

InAppAndroid* InAppAndroid::getInstance() {
    if (!spInstance) spInstance = new InAppAndroid();
    return spInstance;
}

// The destructor resets `spInstance`, so a second call deletes null, which does nothing.
void InAppAndroid::cleanup() { delete spInstance; }

bool InAppAndroid::BindNatives() {
    // The path bound last. The same path returns early, a different one is registered anew, and a
    // failed registration is not remembered, so the next call tries again.
    static std::string boundClass;
    if (!JniEnvironment::HasJavaVM()) return false;
    const std::string path = listenerPath();
    if (boundClass == path) return true;
    // Each signature has to match its function's parameters after the environment and class: `Z`
    // is a `jboolean`, `Ljava/lang/String;` a `jstring`, `V` no result. The payment entry, for
    // instance, takes three flags and then three strings.
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("initializeProductCallback"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&nativeInitializeProductCallback)},
        {const_cast<char*>("fillInProductDetails"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeFillInProductDetails)},
        {const_cast<char*>("makePaymentCallback"),
         const_cast<char*>("(ZZZLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeMakePaymentCallback)},
        {const_cast<char*>("isSkuIDConsumable"), const_cast<char*>("(Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(&nativeIsSkuIDConsumable)},
    };
    // The 4 is the number of entries in `kNatives` and has to change with the table.
    if (!JniEnvironment::RegisterNatives(path.c_str(), kNatives, 4)) return false;
    boundClass = path;
    return true;
}

bool InAppAndroid::CallListener(const char* method, const char* signature,
                                const std::vector<engine::JniArgument>& arguments) const {
    if (!JniEnvironment::HasJavaVM()) {
        ENGINE_WARN(kTag, "%s: no Java VM", method);
        return false;
    }
    // A missing class was logged by the binding.
    if (!BindNatives()) return false;
    return JniEnvironment::CallInstanceVoidMethod(msListenerClass.c_str(), kGetInstance, method, signature, arguments);
}

// Both copies are built before the lock is taken, so a waiting host thread is held up only while
// they are moved in. The two lists change under one lock, so a reader never sees a new one beside
// an old one. A definition whose id or mode changes later is not noticed until the next
// publication.
void InAppAndroid::PublishKinds() const {
    std::vector<std::pair<std::string, InAppMode>> current;
    for (const InAppDefinition* product : mvCurrentProducts)
        if (product) current.emplace_back(product->GetShopID(), product->GetMode());
    std::vector<std::pair<std::string, InAppMode>> kept;
    if (mpProducts)
        for (const auto& [number, definition] : *mpProducts)
            if (definition) kept.emplace_back(definition->GetShopID(), definition->GetMode());
    ProductKinds& shared = kinds();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.current = std::move(current);
    shared.kept = std::move(kept);
}

void InAppAndroid::InitializeProducts(const std::map<int, InAppDefinition*>& products, ProductsReady done) {
    // Stored even when already initialised, so a later answer from the host reaches the newest
    // callback.
    mProductsReady = std::move(done);
    if (mbProductsInitialized) return;
    // The callback may start another initialisation, which replaces the stored one.
    auto unreachable = [this] {
        ProductsReady callback = mProductsReady;
        if (callback) callback(false);
    };
    bool reached = true;
    for (const auto& [number, definition] : products) {
        // Null and non-downloadable entries are not announced. With 1 and 6 downloadable, 2 null
        // and 5 not downloadable, the host hears of 1 and 6, and then the `updateSKUInfo` request.
        if (!definition || !definition->mbDownloadable) continue;
        if (!CallListener("addShopID", "(Ljava/lang/String;)V", {definition->GetShopID()})) {
            reached = false;
            break;
        }
    }
    if (!reached) {
        unreachable();
        return;
    }
    // Only the map's address is kept: the caller's map and its definitions must stay alive until
    // `DeinitializeProducts` or the end of the bridge. It is set and published before the request,
    // because the host may ask about consumption from its own thread while working on it.
    mpProducts = &products;
    PublishKinds();
    if (CallListener("updateSKUInfo", "()V")) return;
    // The request never got through, so the map is let go again and its kinds are withdrawn before
    // the callback hears false.
    mpProducts = nullptr;
    PublishKinds();
    unreachable();
}

void InAppAndroid::SetCurrentProducts(const std::vector<InAppDefinition*>& products) {
    mvCurrentProducts = products;
    PublishKinds();
}

void InAppAndroid::DeinitializeProducts() {
    mbProductsInitialized = false;
    mvCurrentProducts.clear();
    mpProducts = nullptr;
    PublishKinds();
    // The local state is already gone by now, whether or not the host can be told. Testing for the
    // VM here avoids the warning `CallListener` would log.
    if (JniEnvironment::HasJavaVM()) CallListener("deinitializeProducts", "()V");
}

void InAppAndroid::MakePayment(const InAppDefinition* product) {
    if (!product) {
        ENGINE_WARN(kTag, "A payment without a product; nothing bought");
        return;
    }
    // True means only that the request was handed over; the outcome comes later through
    // `onMakePaymentCallback`. Otherwise the payment function hears of a failure at once, with a
    // null product and empty texts.
    if (CallListener("makePayment", "(Ljava/lang/String;)V", {product->GetShopID()})) return;
    PaymentFunction payment = mPayment;
    if (payment) payment(false, false, false, nullptr, std::string(), std::string());
}

void InAppAndroid::RestorePurchases() {
    if (JniEnvironment::HasJavaVM()) CallListener("restorePurchases", "()V");
}

void InAppAndroid::onItializeProductCallback(bool ready) {
    // The stored callback is not cleared, so each further answer from the host calls it again.
    mbProductsInitialized = ready;
    // A copy: the callback may replace the stored one while it runs.
    ProductsReady callback = mProductsReady;
    if (callback) callback(ready);
}

void InAppAndroid::fillInProductDetails(const std::string& shopID, const std::string& price, const std::string& text) {
    if (!mpProducts) {
        ENGINE_LOG(kTag, "Details for %s before any products were registered; ignored", shopID.c_str());
        return;
    }
    for (const auto& [number, definition] : *mpProducts) {
        if (!definition || definition->GetShopID() != shopID) continue;
        definition->msParam2 = price;
        definition->msStoreDetail = text;
    }
}

void InAppAndroid::onMakePaymentCallback(bool succeeded, bool restored, bool reapplied, const std::string& shopID,
                                         const std::string& text, const std::string& transactionId) {
    PaymentFunction payment = mPayment;
    if (!payment) {
        ENGINE_WARN(kTag, "A payment result for %s before the store front took payments; ignored", shopID.c_str());
        return;
    }
    // Stays null for an empty id or one not among the current products, for instance after
    // `DeinitializeProducts`. The result is passed on all the same, so the payment function has to
    // cope with a null product.
    InAppDefinition* product = nullptr;
    if (!shopID.empty())
        for (InAppDefinition* current : mvCurrentProducts)
            if (current && current->GetShopID() == shopID) {
                product = current;
                break;
            }
    payment(succeeded, restored, reapplied, product, text, transactionId);
}

bool InAppAndroid::isInAppConsumable(const std::string& shopID) {
    ProductKinds& shared = kinds();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // The first match decides, current products before kept ones: an id that is non-consumable in
    // `current` gives false even if `kept` lists it with another mode.
    for (const auto* list : {&shared.current, &shared.kept})
        for (const auto& [id, mode] : *list)
            if (id == shopID) return mode != kInAppModeNonConsumable;
    return true;
}

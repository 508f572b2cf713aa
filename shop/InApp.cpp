/*
 * Starts the platform store when it is first wanted, passes purchases down to it and brings its
 * answers back to the main thread. InitializeInApps grants a product that needs no store at once,
 * buys through a store whose products are known, or starts an initialisation and holds the product
 * until ProductsReadyStep. Payment results travel through the callback that HookGrantStep installs
 * and end in Profile::HandleInAppTransaction. The instance, the initialising flag and the
 * generation counter are static and outlive a front, so Cleanup updates them by hand.
 */
#include "shop/InApp.h"

#include <algorithm>
#include <utility>

#include "core/events/VRNEventManager.h"
#include "data/BonusDesc.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/InAppDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "platform/store/InAppAndroid.h"
#include "platform/store/InAppImplementationDesktop.h"
#include "profile/Profile.h"
#include "shop/InAppEvents.h"

namespace {

constexpr const char* kTag = "InApp";

void SendState(InAppStoreState state) { sendEvent(new VRNEventStoreStateChanged(state)); }

}  // namespace

// The thread that builds the front is taken as the main thread, and OnMainThread compares against
// it, so the first GetInstance call has to come from there.
InApp::InApp(std::unique_ptr<IInApp> store) : mpStore(std::move(store)) { sMainThread = std::this_thread::get_id(); }

InApp* InApp::GetInstance() {
    if (!spInstance) {
        // Moving the installed store out leaves spInstalledStore empty, so the store has one owner
        // and a later front does not find it again.
        std::unique_ptr<IInApp> store = std::move(spInstalledStore);
        // The host layer's store while the engine holds a Java VM, else this build's own.
        if (!store && engine::JniEnvironment::HasJavaVM()) store.reset(InAppAndroid::getInstance());
        if (!store) store = std::make_unique<InAppImplementationDesktop>();
        spInstance = new InApp(std::move(store));
    }
    return spInstance;
}

void InApp::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
    // A bridge the host's answers made while no front held one.
    InAppAndroid::cleanup();
    spInstalledStore.reset();
    ++suGeneration;
    IS_INITIALIZING = false;
}

void InApp::SetPlatformStore(IInApp* store) {
    // Cleanup comes first because it also empties spInstalledStore; called after the reset it
    // would destroy the store just handed in.
    Cleanup();
    spInstalledStore.reset(store);
}

void InApp::OnMainThread(std::function<void()> function) {
    if (std::this_thread::get_id() == sMainThread) {
        function();
        return;
    }
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}

void InApp::InitializeInApps(bool useStore, InAppDefinition* product) {
    Profile* profile = Profile::GetInstance();
    if (!useStore) {
        SendState(kInAppStoreStateReady);
        if (product && profile) profile->HandleInAppTransaction(true, false, false, product, "");
        return;
    }
    InApp* front = GetInstance();
    front->SetCurrentProducts(profile ? profile->GetCurrentInApps() : std::vector<InAppDefinition*>());
    if (front->AreProductsInitialized()) {
        SendState(kInAppStoreStateReady);
        if (!front->ArePaymentsInitialized()) front->HookGrantStep();
        if (product) front->MakePayment(product);
        return;
    }
    if (IS_INITIALIZING) {
        // The running initialisation buys it when it ends, so the requester's loading popup closes.
        SendState(kInAppStoreStateConnecting);
        if (product) front->mpHeldProduct = product;
        return;
    }
    IS_INITIALIZING = true;
    front->mpHeldProduct = product;
    SendState(kInAppStoreStateConnecting);
    sendEvent(new VRNEventRefreshInAppTab());
    static const std::map<int, InAppDefinition*> kNoProducts;
    Config* config = Config::GetInstance();
    // The callback keeps the generation it was started in. If it starts at 4 and Cleanup raises
    // the counter to 5, the late report sees 4 != 5 and is dropped, even if a new front exists by
    // then.
    const uint32_t generation = suGeneration;
    front->InitializeProducts(config ? config->GetAllInAppDefinitions() : kNoProducts, [generation](bool ready) {
        if (generation != suGeneration || !spInstance) {
            ENGINE_WARN(kTag, "A products report reached a store front that is gone; dropped");
            return;
        }
        spInstance->ProductsReadyStep(ready);
    });
}

void InApp::ProductsReadyStep(bool ready) {
    // Taking the held product and clearing the member in one step means that a later
    // initialisation cannot buy or fail it a second time.
    InAppDefinition* product = std::exchange(mpHeldProduct, nullptr);
    if (ready) {
        HookGrantStep();
        SendState(kInAppStoreStateReady);
        if (product) MakePayment(product);
        IS_INITIALIZING = false;
    } else {
        // Clears IS_INITIALIZING as well, so the next InitializeInApps call can start afresh
        // instead of queuing behind a run that has ended.
        DeinitializeProducts();
        SendState(kInAppStoreStateFailed);
        if (product)
            if (Profile* profile = Profile::GetInstance())
                profile->HandleInAppTransaction(false, false, false, product, "");
    }
    sendEvent(new VRNEventRefreshInAppTab());
}

void InApp::HookGrantStep() {
    InitializePayments([](bool succeeded, bool restored, bool reapplied, InAppDefinition* product,
                          const std::string& text, const std::string& transactionId) {
        Profile* profile = Profile::GetInstance();
        if (!profile) {
            ENGINE_WARN(kTag, "A payment result for in-app %d came without a player; not granted",
                        product ? product->GetID() : -1);
            return;
        }
        profile->HandleInAppTransaction(succeeded, restored, reapplied, product, text, transactionId);
    });
}

void InApp::InitializeProducts(const std::map<int, InAppDefinition*>& products, ProductsReady done) {
    mpStore->InitializeProducts(products,
                                [done = std::move(done)](bool ready) { OnMainThread([done, ready] { done(ready); }); });
}

void InApp::SetCurrentProducts(const std::vector<InAppDefinition*>& products) { mpStore->SetCurrentProducts(products); }

void InApp::DeinitializeProducts() {
    mpStore->DeinitializeProducts();
    IS_INITIALIZING = false;
}

bool InApp::AreProductsInitialized() { return mpStore->AreProductsInitialized(); }

void InApp::InitializePayments(PaymentFunction payment) {
    mpStore->InitializePayments([payment = std::move(payment)](bool succeeded, bool restored, bool reapplied,
                                                               InAppDefinition* product, const std::string& text,
                                                               const std::string& transactionId) {
        // A result from another thread runs in a later frame, when the store's strings may be
        // gone, so both texts are captured as copies. The product stays a plain pointer and has to
        // live until then.
        OnMainThread([payment, succeeded, restored, reapplied, product, text = std::string(text),
                      transactionId = std::string(transactionId)] {
            payment(succeeded, restored, reapplied, product, text, transactionId);
        });
    });
}

bool InApp::ArePaymentsInitialized() { return mpStore->ArePaymentsInitialized(); }

void InApp::MakePayment(const InAppDefinition* product) {
    if (!product) return;
    if (Profile* profile = Profile::GetInstance()) profile->CurrentInApp = product->GetID();
    mpStore->MakePayment(product);
}

bool InApp::CanMakePayments() { return mpStore->CanMakePayments(); }

bool InApp::CanRestorePurchases() { return mpStore->CanRestorePurchases(); }

void InApp::RestorePurchases() {
    if (!ArePaymentsInitialized()) HookGrantStep();
    mpStore->RestorePurchases();
}

// Works by elimination: a bonus strikes out at most one picture name, and the entry is valid when
// none is left. With pictures axe.png and rune_1.png, a kind 3 bonus whose entity has the graphic
// name axe removes the first and a kind 1 bonus the second, giving true; without the second bonus
// rune_1.png remains and the result is false. Two equal names need two bonuses.
bool InApp::ValidateInAppDefinition(const InAppDefinition* definition) {
    if (!definition) return false;
    std::vector<std::string> names = definition->mvPngFilename;
    names.insert(names.end(), definition->mvBonusPng.begin(), definition->mvBonusPng.end());
    Config* config = Config::GetInstance();
    for (const BonusDesc& bonus : definition->mvParam1) {
        auto explained = names.end();
        if (bonus.miKind == 3) {
            const EntityDefinition* entity = config ? config->GetEntityDefinition(bonus.miValue) : nullptr;
            if (entity) explained = std::find(names.begin(), names.end(), entity->msGraphicName + ".png");
        } else if (bonus.miKind == 1) {
            explained = std::find_if(names.begin(), names.end(),
                                     [](const std::string& name) { return name.find("rune") != std::string::npos; });
        }
        // end() marks a bonus that matched no picture, and erasing at end() is undefined
        // behaviour, hence the test.
        if (explained != names.end()) names.erase(explained);
    }
    return names.empty();
}

/*
 * Keeps the one terms manager and passes each request on to the ITerms object it owns. Create has
 * to run first, since GetInstance gives null until then. With the implementation removed, each
 * forwarding method falls back to a fixed answer of its own.
 */
#include "platform/device/TermsManager.h"

#include "platform/device/TermsImplementationAndroid.h"

TermsManager* TermsManager::spInstance = nullptr;

// A repeated call returns the existing manager untouched, so an implementation put in by
// SetImplementation stays.
TermsManager* TermsManager::Create() {
    if (!spInstance) {
        spInstance = new TermsManager();
        spInstance->mpImplementation.reset(new TermsImplementationAndroid());
    }
    return spInstance;
}

TermsManager* TermsManager::GetInstance() { return spInstance; }

// Deleting null does nothing, so this may run before Create or twice; resetting the pointer lets a
// later Create build a new manager.
void TermsManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool TermsManager::IsSupported() {
    return spInstance && spInstance->mpImplementation && spInstance->mpImplementation->IsSupported();
}

void TermsManager::initialize() {
    if (mpImplementation) mpImplementation->initialize();
}

void TermsManager::showTerms(const std::function<void(bool)>& callback) {
    if (mpImplementation) {
        mpImplementation->showTerms(callback);
        return;
    }
    // Calling an empty std::function throws, hence the test.
    if (callback) callback(true);
}

void TermsManager::showPopOffer() {
    if (mpImplementation) mpImplementation->showPopOffer();
}

void TermsManager::hidePopOffer() {
    if (mpImplementation) mpImplementation->hidePopOffer();
}

std::string TermsManager::getURLForTOS() const {
    return mpImplementation ? mpImplementation->getURLForTOS() : std::string();
}

std::string TermsManager::getURLForPrivacyPolicy() const {
    return mpImplementation ? mpImplementation->getURLForPrivacyPolicy() : std::string();
}

std::string TermsManager::getURLForEULA() const {
    return mpImplementation ? mpImplementation->getURLForEULA() : std::string();
}

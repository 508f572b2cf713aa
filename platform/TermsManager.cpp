/*
 * Keeps one instance, made on demand, whose showTerms accepts at once: the callback hears true
 * before the call returns.
 */
#include "platform/TermsManager.h"

TermsManager* TermsManager::spInstance = nullptr;

TermsManager* TermsManager::Create() {
    if (!spInstance) spInstance = new TermsManager();
    return spInstance;
}

TermsManager* TermsManager::GetInstance() { return spInstance; }

void TermsManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

void TermsManager::showTerms(const std::function<void(bool)>& callback) {
    if (callback) callback(true);
}

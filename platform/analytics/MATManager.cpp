/*
 * Builds the single facade on first request and forwards log-ins to its bridge. The null check
 * takes no lock, so first use must not race.
 */
#include "platform/analytics/MATManager.h"

#include "platform/analytics/MATImplementationAndroid.h"

MATManager* MATManager::mpInstance = nullptr;

MATManager::MATManager() : mpImplementation(new MATImplementationAndroid()) {}

MATManager* MATManager::GetInstance() {
    if (!mpInstance) mpInstance = new MATManager();
    return mpInstance;
}

void MATManager::MATServerLogin(const std::string& serverUserId, const std::string& socialUserId) {
    if (mpImplementation) mpImplementation->MATServerLogin(serverUserId, socialUserId);
}

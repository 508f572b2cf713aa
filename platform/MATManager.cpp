/*
 * Counts every reported log-in but keeps the ids of the latest one only, on a single shared
 * object.
 */
#include "platform/MATManager.h"

MATManager* MATManager::GetInstance() {
    static MATManager* instance = new MATManager();
    return instance;
}

void MATManager::MATServerLogin(const std::string& serverUserId, const std::string& facebookId) {
    ++miServerLogins;
    msLastServerUserId = serverUserId;
    msLastFacebookId = facebookId;
}

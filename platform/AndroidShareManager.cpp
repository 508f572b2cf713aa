/*
 * Answers each share request with false before returning, if a callback was given.
 */
#include "platform/AndroidShareManager.h"

void AndroidShareManager::sharePicture(const std::string& /*path*/, const std::string& /*text*/,
                                       std::function<void(bool)> callback) {
    if (callback) callback(false);
}

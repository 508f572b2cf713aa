/*
 * Looks up the share text for the picture's path and hands path, text and callback to the share
 * manager.
 */
#include "platform/social/TwitterImplementationAndroid.h"

#include <utility>

#include "platform/share/AndroidShareManager.h"
#include "platform/share/ShareCommand.h"

void TwitterImplementationAndroid::sharePicture(const std::string& path, std::function<void(bool)> callback) {
    AndroidShareManager::getInstance()->sharePicture(path, ShareCommand::GetShareText(path), std::move(callback));
}

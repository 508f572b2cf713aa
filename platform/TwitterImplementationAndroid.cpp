/*
 * Passes a picture to the Android share manager with the text ShareCommand gives for its path.
 */
#include "platform/TwitterImplementationAndroid.h"

#include <utility>

#include "platform/AndroidShareManager.h"
#include "platform/ShareCommand.h"

void TwitterImplementationAndroid::sharePicture(const std::string& path, std::function<void(bool)> callback) {
    AndroidShareManager::getInstance()->sharePicture(path, ShareCommand::GetShareText(path), std::move(callback));
}

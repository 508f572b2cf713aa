/*
 * Hands a picture to the Android share manager together with the text ShareCommand gives for its
 * path.
 */
#include "platform/InstagramImplementationAndroid.h"

#include <utility>

#include "platform/AndroidShareManager.h"
#include "platform/ShareCommand.h"

void InstagramImplementationAndroid::sharePicture(const std::string& path, std::function<void(bool)> callback) {
    AndroidShareManager::getInstance()->sharePicture(path, ShareCommand::GetShareText(path), std::move(callback));
}

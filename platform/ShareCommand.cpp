/*
 * Keeps one instance, made on demand, and refuses shares: the static SharePicture needs no
 * instance, logs the request and runs the callback before it returns, so the caller must be ready
 * for the answer inside the call.
 */
#include "platform/ShareCommand.h"

#include "engine/base/Log.h"

ShareCommand* ShareCommand::spInstance = nullptr;

ShareCommand* ShareCommand::Create() {
    if (!spInstance) spInstance = new ShareCommand();
    return spInstance;
}

ShareCommand* ShareCommand::GetInstance() { return spInstance; }

void ShareCommand::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

void ShareCommand::SharePicture(SharePopupType kind, ShareTarget target, const std::function<void(bool)>& callback,
                                bool) {
    engine::log("ShareCommand", engine::LogLevel::Info, "ShareCommand::SharePicture kind=%d target=%d",
                static_cast<int>(kind), static_cast<int>(target));
    if (callback) callback(false);
}

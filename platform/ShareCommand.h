#pragma once
// Sharing of the running scene's screenshot. Until the platform bridges exist this desktop build has no such service:
// it reports itself unsupported.

#include <cstdint>
#include <functional>

/// What a share shows: 1 the kingdom, 2 any other scene.
enum SharePopupType : int32_t {
    kSharePopupTypeKingdom = 1,
    kSharePopupTypeScene = 2,
};

/// Where a picture goes; 4 is the Android share sheet.
enum ShareTarget : int32_t {
    kShareTargetShareSheet = 4,
};

class ShareCommand {
public:
    /// Shares the running scene's screenshot. With no sharing service there is nothing to share:
    /// the request is logged and the callback, when given, hears false.
    static void SharePicture(SharePopupType kind, ShareTarget target, const std::function<void(bool)>& callback,
                             bool flag);

    static ShareCommand* Create();
    /// Null before Create.
    static ShareCommand* GetInstance();
    static void Cleanup();

private:
    ShareCommand() = default;
    static ShareCommand* spInstance;
};

#pragma once
// Sharing a picture of the running scene: the scene renders its picture, the command hands the file
// to a target and, when the target answers, stops the share button's animation, tells the caller or
// shows the result, and reports a success to analytics.
//
// One share is in flight at a time: a new share replaces the stored callback (dropped uncalled). The
// stored callback stays after an answer, so a later answer (the bridges' one share at a time) still
// reaches the share that is stored then.

#include <cstdint>
#include <functional>
#include <string>

/// What a share shows: 1 the kingdom, any other value (2 is used) a village.
enum SharePopupType : int32_t {
    kSharePopupTypeKingdom = 1,
    kSharePopupTypeScene = 2,
};

/// Where a picture goes. On this platform each ends in the Android share sheet.
enum ShareTarget : int32_t {
    kShareTargetFacebook = 1,
    kShareTargetTwitter = 2,
    kShareTargetInstagram = 3,
    kShareTargetShareSheet = 4,
};

class ShareCommand {
public:
    /// Runs Share on the singleton (created on first use); a share that could not start tells the
    /// callback false at once.
    static void SharePicture(SharePopupType kind, ShareTarget target, const std::function<void(bool)>& callback,
                             bool showResult);
    /// Null before the first share and after Cleanup.
    static ShareCommand* GetInstance() { return spInstance; }
    static void Cleanup();

    /// The target's analytics name; "Unknown target" for any other value.
    static const char* GetTargetName(ShareTarget target);
    /// The text that goes with a picture: the localised text keyed by its file name.
    static std::string GetShareText(const std::string& fileName);

    /// True when the picture went to a target (or the target is unknown); false when nothing was
    /// shared: no running game scene or no picture.
    bool Share(SharePopupType kind, ShareTarget target, const std::function<void(bool)>& callback, bool showResult);
    /// The end of a share with its outcome.
    void ShareCallback(bool shared);

    SharePopupType GetPopupType() const { return meSharePopupType; }
    ShareTarget GetTarget() const { return meShareTarget; }

private:
    ShareCommand() = default;
    static ShareCommand* spInstance;

    SharePopupType meSharePopupType = static_cast<SharePopupType>(0);
    ShareTarget meShareTarget = static_cast<ShareTarget>(0);
    std::function<void(bool)> mfCallback;
    bool mbShowResult = false;
};

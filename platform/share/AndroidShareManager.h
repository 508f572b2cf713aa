#pragma once
// The Android share sheet: the host layer's ShareAppLifecycleListener through JNI. One share waits
// at a time, process-wide: a new share drops the callback still pending, uncalled, so the callback
// of a share whose answer never comes lives only until the next share. The host answers through the
// native shareCallback from its own thread; the answer is handed to the main thread, where it calls
// the pending callback once and clears it.
//
// Without a Java VM, the listener object or its method, a share answers false at once and leaves
// the pending callback as it was.

#include <jni.h>

#include <functional>
#include <string>

class AndroidShareManager {
public:
    static constexpr const char* kListenerClass = "ShareAppLifecycleListener";
    /// The listener class's static that returns the listener object.
    static constexpr const char* kGetInstance = "getInstance";
    static constexpr const char* kShareMethod = "shareIntentWithPicture";
    static constexpr const char* kShareSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

    /// Created on first use; lives until the process ends.
    static AndroidShareManager* getInstance();

    /// The host's native bound to the listener class, as the device's load hook does; false when
    /// the class cannot be reached.
    static bool BindNatives();

    /// Hands the picture at `path` with `text` to the share sheet; the callback hears the outcome.
    void sharePicture(const std::string& path, const std::string& text, std::function<void(bool)> callback);
    /// The listener object as a local reference of `env`'s current frame, or null (logged).
    jobject getInstanceObject(JNIEnv* env) const;

    /// On the main thread, the native's work: the pending callback with the outcome, then cleared.
    static void OnShareCallback(bool shared);
    bool HasPendingCallback() const { return static_cast<bool>(mPendingCallback); }
    /// Back to a fresh process's: no share waiting (the pending callback is dropped uncalled).
    static void ResetSharedState() { getInstance()->mPendingCallback = nullptr; }

private:
    AndroidShareManager() = default;
    std::function<void(bool)> mPendingCallback;
};

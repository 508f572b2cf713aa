#include "platform/share/AndroidShareManager.h"

#include <utility>

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/jni/JavaHostClasses.h"

namespace {
using engine::JniEnvironment;
constexpr const char* kTag = "AndroidShareManager";
// The listener object and the call's two strings; the frame frees them.
constexpr jint kFrameCapacity = 8;

std::string listenerPath() { return JavaHostClasses::Path(AndroidShareManager::kListenerClass); }

// On the host's thread: only the flag is copied; the callback builds popups and sends events, which
// belongs to the main thread.
void JNICALL shareCallback(JNIEnv*, jclass, jboolean shared) {
    const bool flag = shared != JNI_FALSE;
    JniEnvironment::PostToMainThread([flag] { AndroidShareManager::OnShareCallback(flag); });
}

bool bindNatives() {
    static std::string boundClass;
    if (!JniEnvironment::HasJavaVM()) return false;
    const std::string path = listenerPath();
    if (boundClass == path) return true;
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("shareCallback"), const_cast<char*>("(Z)V"), reinterpret_cast<void*>(&shareCallback)},
    };
    if (!JniEnvironment::RegisterNatives(path.c_str(), kNatives, 1)) return false;
    boundClass = path;
    return true;
}
}  // namespace

AndroidShareManager* AndroidShareManager::getInstance() {
    // Never deleted: a share's answer may come at any time until the process ends.
    static AndroidShareManager* instance = new AndroidShareManager();
    return instance;
}

bool AndroidShareManager::BindNatives() { return bindNatives(); }

jobject AndroidShareManager::getInstanceObject(JNIEnv* env) const {
    jclass listenerClass = env ? JniEnvironment::FindClass(listenerPath().c_str()) : nullptr;
    return listenerClass ? JavaHostClasses::GetListenerObject(env, listenerClass, listenerPath(), kGetInstance, kTag)
                         : nullptr;
}

void AndroidShareManager::sharePicture(const std::string& path, const std::string& text,
                                       std::function<void(bool)> callback) {
    JNIEnv* env = JniEnvironment::GetEnv();
    if (!env || !bindNatives() || env->PushLocalFrame(kFrameCapacity) != 0) {
        if (env) env->ExceptionClear();
        engine::log(kTag, engine::LogLevel::Warning, "%s: the share sheet cannot be reached", path.c_str());
        if (callback) callback(false);
        return;
    }
    bool handed = false;
    jobject listener = getInstanceObject(env);
    jmethodID method = nullptr;
    if (listener) {
        method = env->GetMethodID(env->GetObjectClass(listener), kShareMethod, kShareSignature);
        if (!method) {
            env->ExceptionClear();
            engine::log(kTag, engine::LogLevel::Warning, "method %s.%s %s not found", listenerPath().c_str(),
                        kShareMethod, kShareSignature);
        }
    }
    std::function<void(bool)> previous;
    if (method) {
        // Pending before the call: the host may answer before the call returns.
        previous = std::exchange(mPendingCallback, std::move(callback));
        env->CallVoidMethod(listener, method, JniEnvironment::NewString(env, path),
                            JniEnvironment::NewString(env, text));
        handed = !JniEnvironment::ClearException(env, kShareMethod);
    }
    env->PopLocalFrame(nullptr);
    if (handed) return;  // the previous callback goes here, uncalled
    if (method) {
        // The call threw: the share never reached the sheet, and the one before still waits.
        callback = std::exchange(mPendingCallback, std::move(previous));
    }
    if (callback) callback(false);
}

void AndroidShareManager::OnShareCallback(bool shared) {
    // Moved out first: the callback may start the next share, which sets a new pending one.
    std::function<void(bool)> callback = std::exchange(getInstance()->mPendingCallback, nullptr);
    if (callback) callback(shared);
}

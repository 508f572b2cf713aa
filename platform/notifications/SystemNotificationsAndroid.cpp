/*
 * Turns notification requests into JNI calls on one Java listener object. Most operations hand
 * callListener a method name, a signature, a fallback and a small lambda; callListener finds the
 * class, listener and method, runs the lambda and turns failures into the fallback. The lambdas
 * hold the argument casts, so a signature string and its lambda have to change together. Local
 * registration only asks whether a Java VM exists, and the notification callbacks do nothing.
 */
#include "platform/notifications/SystemNotificationsAndroid.h"

#include <string>

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/jni/JavaHostClasses.h"

namespace {
using engine::JniEnvironment;
constexpr const char* kTag = "SystemNotificationsAndroid";
// The listener object, the call's strings and what the call makes; the frame frees them all.
constexpr jint kFrameCapacity = 16;

// Built at each use, so no path is kept here between calls.
std::string listenerPath() { return JavaHostClasses::Path(SystemNotificationsAndroid::kListenerClass); }
}  // namespace

jobject SystemNotificationsAndroid::getInstanceObject(JNIEnv* env, jclass listenerClass) {
    return JavaHostClasses::GetListenerObject(env, listenerClass, listenerPath(), kGetInstance, kTag);
}

// GetMethodID returns null and leaves a Java exception pending when the name or signature does not
// match exactly. The exception is cleared here, before the frame is popped and other JNI work
// follows; callListener then sees the null and keeps its fallback.
jmethodID SystemNotificationsAndroid::getMethodInfo(JNIEnv* env, jclass listenerClass, const char* name,
                                                    const char* signature) {
    jmethodID method = env->GetMethodID(listenerClass, name, signature);
    if (!method) {
        env->ExceptionClear();
        engine::log(kTag, engine::LogLevel::Warning, "method %s.%s %s not found", listenerPath().c_str(), name,
                    signature);
    }
    return method;
}

// Result is deduced from the fallback, so a caller fixes the return type by what it passes: false
// gives bool, std::string() gives a string. The body runs before this returns, which is why a
// lambda may capture the caller's arguments by reference.
template <typename Result, typename Body>
Result SystemNotificationsAndroid::callListener(const char* name, const char* signature, Result fallback, Body body) {
    JNIEnv* env = JniEnvironment::GetEnv();
    if (!env) return fallback;
    jclass listenerClass = JniEnvironment::FindClass(listenerPath().c_str());
    if (!listenerClass) return fallback;
    // A failed push leaves an exception pending and no frame to pop, so this path clears the
    // exception and returns without PopLocalFrame. The early returns come before a successful
    // push; a new one placed further down would have to pop first.
    if (env->PushLocalFrame(kFrameCapacity) != 0) {
        JniEnvironment::ClearException(env, "PushLocalFrame");
        return fallback;
    }
    Result result = fallback;
    jobject listener = getInstanceObject(env, listenerClass);
    jmethodID found = listener ? getMethodInfo(env, listenerClass, name, signature) : nullptr;
    if (found) {
        result = body(env, listener, found);
        // After a Java exception the value returned by a Call...Method is meaningless, so whatever
        // the body made of it is replaced by the fallback.
        if (JniEnvironment::ClearException(env, name)) result = fallback;
    }
    // Null means that no reference is carried out of the frame. A body must therefore return a
    // plain C++ value, not a jobject made inside the frame.
    env->PopLocalFrame(nullptr);
    return result;
}

// Answers before returning and makes no request to the host; an empty callback is ignored.
void SystemNotificationsAndroid::registerForLocalNotifications(const std::function<void(bool)>& callback) {
    if (callback) callback(isRegisteredForLocalNotifications());
}

bool SystemNotificationsAndroid::isRegisteredForLocalNotifications() { return JniEnvironment::HasJavaVM(); }

void SystemNotificationsAndroid::registerForRemoteNotifications(const std::function<void(bool)>& callback) {
    // The Java method returns nothing, so the lambda's true is what tells a completed call from
    // the fallback false.
    const bool asked = callListener("registerForRemoteNotification", "()V", false,
                                    [](JNIEnv* env, jobject listener, jmethodID method) {
                                        env->CallVoidMethod(listener, method);
                                        return true;
                                    });
    // A second host call reads the state right after the request. A registration that the host
    // completes later is not reported through this callback.
    if (asked && callback) callback(isRegisteredForRemoteNotifications());
}

bool SystemNotificationsAndroid::isRegisteredForRemoteNotifications() {
    return callListener("isRemoteNotificationRegistered", "()Z", false,
                        [](JNIEnv* env, jobject listener, jmethodID method) {
                            return env->CallBooleanMethod(listener, method) != JNI_FALSE;
                        });
}

// Both kinds of scheduling meet here; `delta` tells the host whether the first number is a delay
// or a point in time. The Java order differs from this one: time, tag, title, body, sound, value,
// delta. The arguments pass through C varargs, which convert nothing to the signature's types, so
// the 32-bit time must be widened to jlong by hand to match its J.
void SystemNotificationsAndroid::schedule(int32_t fireTime, bool delta, const std::string& title,
                                          const std::string& body, const std::string& sound, int32_t value,
                                          uint64_t tag) {
    callListener("scheduleLocalNotification", "(JJLjava/lang/String;Ljava/lang/String;Ljava/lang/String;IZ)V", false,
                 [&](JNIEnv* env, jobject listener, jmethodID method) {
                     jstring javaTitle = JniEnvironment::NewString(env, title);
                     jstring javaBody = JniEnvironment::NewString(env, body);
                     jstring javaSound = JniEnvironment::NewString(env, sound);
                     // The time keeps its sign; the tag's bits go over unchanged.
                     env->CallVoidMethod(listener, method, static_cast<jlong>(fireTime), static_cast<jlong>(tag),
                                         javaTitle, javaBody, javaSound, static_cast<jint>(value),
                                         delta ? JNI_TRUE : JNI_FALSE);
                     return true;
                 });
}

// The two unnamed strings are accepted for the interface but do not reach the host.
void SystemNotificationsAndroid::scheduleLocalNotification(int32_t fireTime, const std::string& title,
                                                           const std::string& body, const std::string&,
                                                           const std::string&, const std::string& sound, int32_t value,
                                                           uint64_t tag) {
    schedule(fireTime, false, title, body, sound, value, tag);
}

void SystemNotificationsAndroid::scheduleDeltaLocalNotification(int32_t delay, const std::string& title,
                                                                const std::string& body, const std::string&,
                                                                const std::string&, const std::string& sound,
                                                                int32_t value, uint64_t tag) {
    schedule(delay, true, title, body, sound, value, tag);
}

// False covers both a host that answered no and a host that could not be reached. The tag is cast
// as in schedule, so a tag with its top bit set becomes the same negative Java long in both calls.
bool SystemNotificationsAndroid::cancelNotificationsByTag(uint64_t tag) {
    return callListener("cancelLocalNotification", "(J)Z", false,
                        [tag](JNIEnv* env, jobject listener, jmethodID method) {
                            return env->CallBooleanMethod(listener, method, static_cast<jlong>(tag)) != JNI_FALSE;
                        });
}

void SystemNotificationsAndroid::cancelAllLocalNotifications() {
    callListener("cancelAllLocalNotifications", "()V", false, [](JNIEnv* env, jobject listener, jmethodID method) {
        env->CallVoidMethod(listener, method);
        return true;
    });
}

bool SystemNotificationsAndroid::isNotificationScheduled(uint64_t tag) {
    return callListener("isLocalNotificationRegistered", "(J)Z", false,
                        [tag](JNIEnv* env, jobject listener, jmethodID method) {
                            return env->CallBooleanMethod(listener, method, static_cast<jlong>(tag)) != JNI_FALSE;
                        });
}

// An empty string stands for a null token, a failed call and an unreachable host alike.
std::string SystemNotificationsAndroid::getRemoteNotificationsToken() {
    return callListener("getGCMID", "()Ljava/lang/String;", std::string(),
                        [](JNIEnv* env, jobject listener, jmethodID method) {
                            auto token = static_cast<jstring>(env->CallObjectMethod(listener, method));
                            // Reading a string needs further JNI calls, which are not allowed
                            // while an exception is pending. The exception is left for
                            // callListener to log and clear.
                            if (env->ExceptionCheck()) return std::string();
                            return JniEnvironment::ToUtf8(env, token);  // null gives ""
                        });
}

// The host layer never reports a notification back to the game.
void SystemNotificationsAndroid::addNotificationsCallback(void*, const NotificationCallback&) {}

// Nothing was stored by addNotificationsCallback, so there is nothing to remove.
void SystemNotificationsAndroid::removeNotificationsCallback(void*) {}

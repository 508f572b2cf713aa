#pragma once
// The process's Java VM and what the platform bridges need of it.
//
// Rules a caller must know:
// - One VM per process, handed in by the device's load hook, a host or a test, and cleared again
//   (null) before it goes. Without one every call below answers "unreachable": no env, false, the
//   fallback, an empty text.
// - GetEnv attaches the calling thread on first use and detaches it when the thread ends; never keep
//   an env across threads.
// - Classes are named by their slash path ("org/x/Y"); each is resolved once and kept as a global
//   reference. Threads the VM did not start cannot see the application's classes through FindClass,
//   so they go through the class loader taken on the thread that set the VM.
// - Every call runs in its own local frame, and a Java exception it leaves is logged and cleared
//   before the call returns: a pending exception makes every later JNI call undefined.
// - A missing class, method or listener object gives one log line and the fallback.

#include <jni.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One argument of a Java call; texts and text lists become Java strings for the call's length.
using JniArgument = std::variant<bool, int32_t, int64_t, float, double, std::string, std::vector<std::string>>;

class JniEnvironment {
public:
    /// The class whose statics the engine's host layer calls (see HostLayer).
    static constexpr const char* kEngineSupportClass = "org/hostlayer/EngineSupport";

    /// Sets (or, with null, clears) the process's VM. Setting resolves the class loader on this
    /// thread; clearing drops every cached class.
    static void SetJavaVM(JavaVM* vm);
    static JavaVM* GetJavaVM();
    static bool HasJavaVM() { return GetJavaVM() != nullptr; }
    /// The calling thread's env, attaching the thread on first use; null without a VM.
    static JNIEnv* GetEnv();

    /// A global reference to the class, resolved once; null (with one log line) when it is missing.
    static jclass FindClass(const char* classPath);

    /// Static methods of `classPath`. The signature must agree with the arguments.
    static bool CallStaticVoidMethod(const char* classPath, const char* name, const char* signature,
                                     const std::vector<JniArgument>& arguments = {});
    static int32_t CallStaticIntMethod(const char* classPath, const char* name, const char* signature, int32_t fallback,
                                       const std::vector<JniArgument>& arguments = {});
    static bool CallStaticBooleanMethod(const char* classPath, const char* name, const char* signature, bool fallback,
                                        const std::vector<JniArgument>& arguments = {});
    static std::string CallStaticStringMethod(const char* classPath, const char* name, const char* signature,
                                              const std::vector<JniArgument>& arguments = {});
    static std::vector<std::string> CallStaticStringArrayMethod(const char* classPath, const char* name,
                                                                const char* signature,
                                                                const std::vector<JniArgument>& arguments = {});

    /// Instance methods of the object that the static `getter` ("()Ljava/lang/Object;") of
    /// `classPath` returns; a null object counts as unreachable. A getter of another signature is
    /// named with it, as "getInstance()Lorg/x/Y;".
    static bool CallInstanceVoidMethod(const char* classPath, const char* getter, const char* name,
                                       const char* signature, const std::vector<JniArgument>& arguments = {});
    static bool CallInstanceBooleanMethod(const char* classPath, const char* getter, const char* name,
                                          const char* signature, bool fallback,
                                          const std::vector<JniArgument>& arguments = {});
    static std::string CallInstanceStringMethod(const char* classPath, const char* getter, const char* name,
                                                const char* signature, const std::vector<JniArgument>& arguments = {});

    /// From any thread: `work` runs on the main thread at the director's next frame. Natives copy
    /// their arguments and hand the rest here; dropped (logged) while the engine has no director.
    static void PostToMainThread(std::function<void()> work);

    /// Binds native methods of `classPath`; false (logged) when the class or a method is missing.
    static bool RegisterNatives(const char* classPath, const JNINativeMethod* methods, int count);

    /// Java strings and UTF-8, through UTF-16 so characters outside the BMP survive. Null is empty.
    static std::string ToUtf8(JNIEnv* env, jstring text);
    static jstring NewString(JNIEnv* env, const std::string& text);
    static std::vector<std::string> ToStringList(JNIEnv* env, jobjectArray texts);
    static jobjectArray NewStringArray(JNIEnv* env, const std::vector<std::string>& texts);

    /// Logs and clears a pending exception; true when there was one.
    static bool ClearException(JNIEnv* env, const char* where);
};

}  // namespace engine

#include "engine/base/JniEnvironment.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Utf8.h"

namespace engine {

namespace {
constexpr const char* kTag = "JNI";
// Room for the arguments' strings and what a call makes on top; the frame frees them all.
constexpr jint kFrameCapacity = 16;

std::atomic<JavaVM*> gVm{nullptr};
std::mutex gMutex;
std::unordered_map<std::string, jclass> gClasses;  // under gMutex
jobject gClassLoader = nullptr;                    // global reference, set with the VM
jmethodID gLoadClass = nullptr;
std::atomic<std::thread::id> gVmThread;

// The main thread's scheduler for natives' hand-over; refreshed by calls on the VM's thread, cleared
// when the director is purged, under its own lock so a Java thread never posts to a freed one.
std::mutex gMainMutex;
Scheduler* gMainScheduler = nullptr;

void forgetMainScheduler() {
    std::lock_guard<std::mutex> lock(gMainMutex);
    gMainScheduler = nullptr;
}

void rememberMainScheduler() {
    if (std::this_thread::get_id() != gVmThread || !Director::hasInstance()) return;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::lock_guard<std::mutex> lock(gMainMutex);
    if (gMainScheduler == scheduler) return;
    gMainScheduler = scheduler;
    Director::registerPurgeCallback(&forgetMainScheduler);
}

// Detaches at thread end what GetEnv attached; threads the VM made itself are left alone. The VM
// outlives every thread (a process's VM is never destroyed), also when the engine let go of it.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

jvalue toJava(JNIEnv* env, const JniArgument& argument) {
    jvalue value{};
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                value.z = v ? JNI_TRUE : JNI_FALSE;
            else if constexpr (std::is_same_v<T, int32_t>)
                value.i = v;
            else if constexpr (std::is_same_v<T, int64_t>)
                value.j = v;
            else if constexpr (std::is_same_v<T, float>)
                value.f = v;
            else if constexpr (std::is_same_v<T, double>)
                value.d = v;
            else if constexpr (std::is_same_v<T, std::string>)
                value.l = JniEnvironment::NewString(env, v);
            else
                value.l = JniEnvironment::NewStringArray(env, v);
        },
        argument);
    return value;
}

// Runs `body(env, jvalues)` inside a local frame; `fallback` without an env or when the frame fails.
template <typename Result, typename Body>
Result inFrame(const std::vector<JniArgument>& arguments, Result fallback, Body body) {
    JNIEnv* env = JniEnvironment::GetEnv();
    if (!env) return fallback;
    rememberMainScheduler();
    if (env->PushLocalFrame(kFrameCapacity + static_cast<jint>(arguments.size())) != 0) {
        JniEnvironment::ClearException(env, "PushLocalFrame");
        return fallback;
    }
    std::vector<jvalue> values;
    values.reserve(arguments.size());
    for (const JniArgument& argument : arguments) values.push_back(toJava(env, argument));
    Result result = body(env, values.data(), fallback);
    env->PopLocalFrame(nullptr);
    return result;
}

std::string describe(const char* classPath, const char* name) { return std::string(classPath) + "." + name; }

// The static method, or null with one log line (and nothing left pending).
jmethodID staticMethod(JNIEnv* env, jclass cls, const char* classPath, const char* name, const char* signature) {
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (!method) {
        env->ExceptionClear();
        log(kTag, LogLevel::Warning, "static method %s %s not found", describe(classPath, name).c_str(), signature);
    }
    return method;
}

// The listener object and the instance method on it, or false with one log line.
bool instanceMethod(JNIEnv* env, const char* classPath, const char* getter, const char* name, const char* signature,
                    jobject& object, jmethodID& method) {
    jclass cls = JniEnvironment::FindClass(classPath);
    if (!cls) return false;
    // "getInstance()Lorg/x/Y;" names its own signature; a bare name returns Object.
    const std::string getterText(getter);
    const size_t open = getterText.find('(');
    const std::string getterName = getterText.substr(0, open);
    const std::string getterSignature = open == std::string::npos ? "()Ljava/lang/Object;" : getterText.substr(open);
    jmethodID get = staticMethod(env, cls, classPath, getterName.c_str(), getterSignature.c_str());
    if (!get) return false;
    object = env->CallStaticObjectMethod(cls, get);
    if (JniEnvironment::ClearException(env, describe(classPath, getter).c_str())) return false;
    if (!object) {
        log(kTag, LogLevel::Warning, "%s gave no listener object", describe(classPath, getter).c_str());
        return false;
    }
    method = env->GetMethodID(cls, name, signature);
    if (!method) {
        env->ExceptionClear();
        log(kTag, LogLevel::Warning, "method %s %s not found", describe(classPath, name).c_str(), signature);
        return false;
    }
    return true;
}

template <typename Result, typename Invoke>
Result callStatic(const char* classPath, const char* name, const char* signature,
                  const std::vector<JniArgument>& arguments, Result fallback, Invoke invoke) {
    return inFrame(arguments, fallback, [&](JNIEnv* env, const jvalue* values, Result otherwise) {
        jclass cls = JniEnvironment::FindClass(classPath);
        if (!cls) return otherwise;
        jmethodID method = staticMethod(env, cls, classPath, name, signature);
        if (!method) return otherwise;
        Result result = invoke(env, cls, method, values);
        if (JniEnvironment::ClearException(env, describe(classPath, name).c_str())) return otherwise;
        return result;
    });
}

template <typename Result, typename Invoke>
Result callInstance(const char* classPath, const char* getter, const char* name, const char* signature,
                    const std::vector<JniArgument>& arguments, Result fallback, Invoke invoke) {
    return inFrame(arguments, fallback, [&](JNIEnv* env, const jvalue* values, Result otherwise) {
        jobject object = nullptr;
        jmethodID method = nullptr;
        if (!instanceMethod(env, classPath, getter, name, signature, object, method)) return otherwise;
        Result result = invoke(env, object, method, values);
        if (JniEnvironment::ClearException(env, describe(classPath, name).c_str())) return otherwise;
        return result;
    });
}
}  // namespace

void JniEnvironment::SetJavaVM(JavaVM* vm) {
    JNIEnv* env = GetEnv();
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (env) {
            for (auto& entry : gClasses) env->DeleteGlobalRef(entry.second);
            if (gClassLoader) env->DeleteGlobalRef(gClassLoader);
        }
        gClasses.clear();
        gClassLoader = nullptr;
        gLoadClass = nullptr;
    }
    gVm.store(vm);
    if (!vm) {
        forgetMainScheduler();
        return;
    }
    gVmThread = std::this_thread::get_id();
    rememberMainScheduler();
    env = GetEnv();
    if (!env || env->PushLocalFrame(kFrameCapacity) != 0) return;
    // The loader that sees the application's classes, for threads the VM did not start.
    jclass support = FindClass(kEngineSupportClass);
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID getLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    env->ExceptionClear();
    jobject loader = support && getLoader && loadClass ? env->CallObjectMethod(support, getLoader) : nullptr;
    if (!ClearException(env, "Class.getClassLoader") && loader) {
        std::lock_guard<std::mutex> lock(gMutex);
        gClassLoader = env->NewGlobalRef(loader);
        gLoadClass = loadClass;
    }
    env->PopLocalFrame(nullptr);
}

JavaVM* JniEnvironment::GetJavaVM() { return gVm.load(); }

JNIEnv* JniEnvironment::GetEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        log(kTag, LogLevel::Error, "the thread could not attach to the VM");
        return nullptr;
    }
    tAttachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

jclass JniEnvironment::FindClass(const char* classPath) {
    JNIEnv* env = GetEnv();
    if (!env || !classPath) return nullptr;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto found = gClasses.find(classPath);
        if (found != gClasses.end()) return found->second;
        loader = gClassLoader;
        loadClass = gLoadClass;
    }
    jclass local = nullptr;
    if (std::this_thread::get_id() == gVmThread || !loader || !loadClass) {
        local = env->FindClass(classPath);
    } else {
        std::string dotted = classPath;
        for (char& c : dotted)
            if (c == '/') c = '.';
        jstring name = env->NewStringUTF(dotted.c_str());
        local = name ? static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name)) : nullptr;
        if (name) env->DeleteLocalRef(name);
    }
    if (!local || env->ExceptionCheck()) {
        env->ExceptionClear();
        if (local) env->DeleteLocalRef(local);
        log(kTag, LogLevel::Warning, "class %s not found", classPath);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    std::lock_guard<std::mutex> lock(gMutex);
    auto [entry, added] = gClasses.emplace(classPath, global);
    if (!added) env->DeleteGlobalRef(global);  // another thread resolved it meanwhile
    return entry->second;
}

bool JniEnvironment::CallStaticVoidMethod(const char* classPath, const char* name, const char* signature,
                                          const std::vector<JniArgument>& arguments) {
    return callStatic(classPath, name, signature, arguments, false,
                      [](JNIEnv* env, jclass cls, jmethodID method, const jvalue* values) {
                          env->CallStaticVoidMethodA(cls, method, values);
                          return true;
                      });
}

int32_t JniEnvironment::CallStaticIntMethod(const char* classPath, const char* name, const char* signature,
                                            int32_t fallback, const std::vector<JniArgument>& arguments) {
    return callStatic(classPath, name, signature, arguments, fallback,
                      [](JNIEnv* env, jclass cls, jmethodID method, const jvalue* values) {
                          return static_cast<int32_t>(env->CallStaticIntMethodA(cls, method, values));
                      });
}

bool JniEnvironment::CallStaticBooleanMethod(const char* classPath, const char* name, const char* signature,
                                             bool fallback, const std::vector<JniArgument>& arguments) {
    return callStatic(classPath, name, signature, arguments, fallback,
                      [](JNIEnv* env, jclass cls, jmethodID method, const jvalue* values) {
                          return env->CallStaticBooleanMethodA(cls, method, values) != JNI_FALSE;
                      });
}

std::string JniEnvironment::CallStaticStringMethod(const char* classPath, const char* name, const char* signature,
                                                   const std::vector<JniArgument>& arguments) {
    return callStatic(classPath, name, signature, arguments, std::string(),
                      [](JNIEnv* env, jclass cls, jmethodID method, const jvalue* values) {
                          auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, values));
                          return env->ExceptionCheck() ? std::string() : ToUtf8(env, text);
                      });
}

std::vector<std::string> JniEnvironment::CallStaticStringArrayMethod(const char* classPath, const char* name,
                                                                     const char* signature,
                                                                     const std::vector<JniArgument>& arguments) {
    return callStatic(classPath, name, signature, arguments, std::vector<std::string>(),
                      [](JNIEnv* env, jclass cls, jmethodID method, const jvalue* values) {
                          auto texts = static_cast<jobjectArray>(env->CallStaticObjectMethodA(cls, method, values));
                          return env->ExceptionCheck() ? std::vector<std::string>() : ToStringList(env, texts);
                      });
}

bool JniEnvironment::CallInstanceVoidMethod(const char* classPath, const char* getter, const char* name,
                                            const char* signature, const std::vector<JniArgument>& arguments) {
    return callInstance(classPath, getter, name, signature, arguments, false,
                        [](JNIEnv* env, jobject object, jmethodID method, const jvalue* values) {
                            env->CallVoidMethodA(object, method, values);
                            return true;
                        });
}

bool JniEnvironment::CallInstanceBooleanMethod(const char* classPath, const char* getter, const char* name,
                                               const char* signature, bool fallback,
                                               const std::vector<JniArgument>& arguments) {
    return callInstance(classPath, getter, name, signature, arguments, fallback,
                        [](JNIEnv* env, jobject object, jmethodID method, const jvalue* values) {
                            return env->CallBooleanMethodA(object, method, values) != JNI_FALSE;
                        });
}

std::string JniEnvironment::CallInstanceStringMethod(const char* classPath, const char* getter, const char* name,
                                                     const char* signature, const std::vector<JniArgument>& arguments) {
    return callInstance(classPath, getter, name, signature, arguments, std::string(),
                        [](JNIEnv* env, jobject object, jmethodID method, const jvalue* values) {
                            auto text = static_cast<jstring>(env->CallObjectMethodA(object, method, values));
                            return env->ExceptionCheck() ? std::string() : ToUtf8(env, text);
                        });
}

void JniEnvironment::PostToMainThread(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(gMainMutex);
    if (!gMainScheduler) {
        log(kTag, LogLevel::Warning, "a native's work was dropped: no main thread to run it");
        return;
    }
    gMainScheduler->performFunctionInMainThread(std::move(work));
}

bool JniEnvironment::RegisterNatives(const char* classPath, const JNINativeMethod* methods, int count) {
    JNIEnv* env = GetEnv();
    if (!env) return false;
    jclass cls = FindClass(classPath);
    if (!cls) return false;
    if (env->RegisterNatives(cls, methods, count) != JNI_OK) {
        env->ExceptionClear();
        log(kTag, LogLevel::Warning, "the natives of %s could not be bound", classPath);
        return false;
    }
    return true;
}

std::string JniEnvironment::ToUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (!env || !text) return out;
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;  // a lone half of a pair
        }
        appendUtf8(out, code);
    }
    return out;
}

jstring JniEnvironment::NewString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::vector<jchar> units;
    units.reserve(text.size());
    for (char32_t code : decodeUtf8(text, U'\uFFFD')) {
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(code));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::vector<std::string> JniEnvironment::ToStringList(JNIEnv* env, jobjectArray texts) {
    std::vector<std::string> out;
    if (!env || !texts) return out;
    const jsize count = env->GetArrayLength(texts);
    out.reserve(static_cast<size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(texts, i));
        out.push_back(ToUtf8(env, text));
        if (text) env->DeleteLocalRef(text);
    }
    return out;
}

jobjectArray JniEnvironment::NewStringArray(JNIEnv* env, const std::vector<std::string>& texts) {
    if (!env) return nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        env->ExceptionClear();
        return nullptr;
    }
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!array) {
        ClearException(env, "NewObjectArray");
        return nullptr;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        jstring text = NewString(env, texts[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        env->DeleteLocalRef(text);
    }
    return array;
}

bool JniEnvironment::ClearException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "an exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString && thrown) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else
            description = ToUtf8(env, text);
        if (text) env->DeleteLocalRef(text);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (throwable) env->DeleteLocalRef(throwable);
    if (thrown) env->DeleteLocalRef(thrown);
    log(kTag, LogLevel::Error, "%s threw %s", where ? where : "a call", description.c_str());
    return true;
}

}  // namespace engine

// The device's load hook: the library loaded into a running VM takes it as the process's VM.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniEnvironment::SetJavaVM(vm);
    return JNI_VERSION_1_6;
}

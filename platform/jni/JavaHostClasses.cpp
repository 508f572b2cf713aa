/*
 * Builds the class paths the bridges use from one shared package prefix and fetches listener
 * objects through a static getter. A new prefix takes effect at the next Path call; paths built
 * earlier keep the old one.
 */
#include "platform/jni/JavaHostClasses.h"

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"

namespace {
std::string& package() {
    static std::string path = JavaHostClasses::kPackage;
    return path;
}
}  // namespace

// Plain concatenation that adds no separator, hence the prefix's closing slash.
std::string JavaHostClasses::Path(const char* className) { return package() + className; }

void JavaHostClasses::SetPackage(const std::string& path) { package() = path.empty() ? kPackage : path; }

jobject JavaHostClasses::GetListenerObject(JNIEnv* env, jclass listenerClass, const std::string& classPath,
                                           const char* getter, const char* tag) {
    jmethodID method = env->GetStaticMethodID(listenerClass, getter, "()Ljava/lang/Object;");
    if (!method) {
        // A failed lookup leaves a Java exception pending, which must be cleared before further
        // JNI calls.
        env->ExceptionClear();
        engine::log(tag, engine::LogLevel::Warning, "%s.%s not found", classPath.c_str(), getter);
        return nullptr;
    }
    jobject listener = env->CallStaticObjectMethod(listenerClass, method);
    // Checked before the result is used, since a getter that threw returned nothing meaningful.
    if (engine::JniEnvironment::ClearException(env, getter)) return nullptr;
    if (!listener) engine::log(tag, engine::LogLevel::Warning, "%s gave no listener object", getter);
    return listener;
}

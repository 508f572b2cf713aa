#include "host/JavaVirtualMachine.h"

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"

// Every binary that can start the VM (the host, the suites that start it) runs under the address
// sanitizer with the VM's own SIGSEGV use reaching the VM (its null checks and stack probes fault on
// purpose), and without the blocks the VM keeps for the process's life (its own, and the jar
// reader's in the JDK's libzip) counted as leaks.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR2_JAVA_VM_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SR2_JAVA_VM_UNDER_ASAN 1
#endif
#ifdef SR2_JAVA_VM_UNDER_ASAN
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libzip.so\n"; }
#endif

namespace host {

namespace {
constexpr const char* kTag = "JavaVM";
JavaVM* gStarted = nullptr;
}  // namespace

JavaVM* JavaVirtualMachine::Start(const std::string& classPath, const std::vector<std::string>& options,
                                  OutputHook hook) {
    if (gStarted) return gStarted;
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) return gStarted = existing;

    std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xrs", "-Xmx128m", "-XX:+UseSerialGC",
                                      "-XX:TieredStopAtLevel=1"};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions;
    for (std::string& text : texts) vmOptions.push_back(JavaVMOption{text.data(), nullptr});
    if (hook) vmOptions.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(hook)});

    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_10;
    arguments.nOptions = static_cast<jint>(vmOptions.size());
    arguments.options = vmOptions.data();
    arguments.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments);
    if (status != JNI_OK) {
        engine::log(kTag, engine::LogLevel::Error, "the Java VM did not start (status %d, class path %s)", status,
                    classPath.c_str());
        return nullptr;
    }
    engine::log(kTag, engine::LogLevel::Info, "Java VM started, class path %s", classPath.c_str());
    return gStarted = vm;
}

bool JavaVirtualMachine::ResetHostClasses() {
    return engine::JniEnvironment::CallStaticVoidMethod("org/hostlayer/HostRecord", "reset", "()V");
}

}  // namespace host

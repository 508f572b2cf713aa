/*
 * Runs one Java VM for the whole test process and lends it to the engine for the length of each
 * test. Attach starts the VM if needed, forgets old warnings and resets the Java classes; Detach
 * waits for pending answers before it resets them again and takes the VM away. What the VM prints
 * goes through vmOutput, which collects the warnings that TearDown checks.
 */
#include "harness/JavaHost.h"

#include <jni.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/base/JniEnvironment.h"
#include "host/JavaVirtualMachine.h"
#include "platform/jni/JavaHostClasses.h"

namespace testsupport {

namespace {
using engine::JniEnvironment;
constexpr const char* kRecord = "org/hostlayer/HostRecord";

// Guards gWarnings, since the VM may print from a thread other than the test's.
std::mutex gOutputMutex;
std::vector<std::string> gWarnings;

// The VM's own messages: passed on to standard error, and its warnings kept for the fixture.
jint JNICALL vmOutput(FILE* stream, const char* format, va_list arguments) {
    // A longer message is cut to 2047 characters, both for printing and for the search below; the
    // returned length is still that of the full message.
    char text[2048];
    va_list copy;
    va_copy(copy, arguments);
    const int written = std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    std::fputs(text, stream ? stream : stderr);
    std::lock_guard<std::mutex> lock(gOutputMutex);
    if (std::string(text).find("WARNING") != std::string::npos) gWarnings.emplace_back(text);
    return written;
}

JavaVM* vm() {
    // The static runs the start once. A failed start is remembered too, so each later Attach
    // returns false without another try.
    static JavaVM* started =
        host::JavaVirtualMachine::Start(std::string(SR2_HOST_JAR) + ":" + SR2_TEST_JAR, {"-Xcheck:jni"}, &vmOutput);
    return started;
}
}  // namespace

bool JavaHost::Attach() {
    JavaVM* javaVm = vm();
    if (!javaVm) return false;
    {
        std::lock_guard<std::mutex> lock(gOutputMutex);
        gWarnings.clear();
    }
    JniEnvironment::SetJavaVM(javaVm);
    // The probe is reset only if the host classes were; either failure fails the attach.
    return host::JavaVirtualMachine::ResetHostClasses() &&
           JniEnvironment::CallStaticVoidMethod("org/hostlayer/probe/Probe", "reset", "()V");
}

void JavaHost::Detach() {
    if (JniEnvironment::HasJavaVM()) {
        AwaitAnswers(2000);  // no answer of this test lands in the next
        host::JavaVirtualMachine::ResetHostClasses();
    }
    JniEnvironment::SetJavaVM(nullptr);
    JavaHostClasses::SetPackage(std::string());
}

std::vector<std::string> JavaHost::Calls() {
    return JniEnvironment::CallStaticStringArrayMethod(kRecord, "calls", "()[Ljava/lang/String;");
}

void JavaHost::SetAnswer(const std::string& key, const std::string& value) {
    JniEnvironment::CallStaticVoidMethod(kRecord, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", {key, value});
}

bool JavaHost::AwaitAnswers(int timeoutMillis) {
    return JniEnvironment::CallStaticBooleanMethod("org/hostlayer/HostClock", "awaitIdle", "(J)Z", false,
                                                   {static_cast<int64_t>(timeoutMillis)});
}

std::vector<std::string> JavaHost::Warnings() {
    std::lock_guard<std::mutex> lock(gOutputMutex);
    return gWarnings;
}

void JavaHostTest::SetUp() { ASSERT_TRUE(JavaHost::Attach()) << "the in-process Java VM did not start"; }

void JavaHostTest::TearDown() {
    // Detaching comes first so that warnings printed during the last wait and reset also fail this
    // test. The front() call runs only on failure, when the list has an entry.
    JavaHost::Detach();
    EXPECT_TRUE(JavaHost::Warnings().empty()) << "the VM warned: " << JavaHost::Warnings().front();
}

}  // namespace testsupport

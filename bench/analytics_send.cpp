// Cost of sending one analytics report to the host: a "Currency gained" event (sixteen variables)
// through Fuseboxx::SendFuseboxxEvent and the SDK bridge into our Java host layer in this process's
// VM (the Java side only keeps the map), beside the same work done plainly: the three texts and
// sixteen named values in a std::map, the same lookups, three Java strings, a HashMap with sixteen
// puts of strings and Integers, and the one static call. Goal: within 1.3x.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "BenchReporter.h"
#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "host/JavaVirtualMachine.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxAndroid.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/jni/JavaHostClasses.h"

namespace {

using engine::JniEnvironment;

int gBase = 7;  // read through a global so that the compiler cannot fold the values

void BM_SendThroughTheBridge(benchmark::State& state) {
    Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
    for (auto _ : state) {
        int amounts[FuseboxxCurrencyGainedData::kSourceCount];
        for (int i = 0; i < FuseboxxCurrencyGainedData::kSourceCount; ++i) amounts[i] = gBase + i;
        fuseboxx->SendFuseboxxEvent(new FuseboxxEventCurrencyGained("Gold", amounts));
    }
}
BENCHMARK(BM_SendThroughTheBridge);

// The floor: the same texts, values, lookups and Java objects with no event, catalogue or bridge.
void BM_PlainJniCall(benchmark::State& state) {
    JNIEnv* env = JniEnvironment::GetEnv();
    const std::string listener = JavaHostClasses::Path(FuseboxxAndroid::kListenerClass);
    for (auto _ : state) {
        const std::string group = "Currency gained";
        const std::string parameter = "Currency type";
        const std::string value = "Gold";
        std::map<std::string, int32_t> variables;
        for (int i = 0; i < FuseboxxCurrencyGainedData::kSourceCount; ++i)
            variables.emplace(FuseboxxCurrencyGainedData::kSourceNames[i], gBase + i);

        jclass cls = JniEnvironment::FindClass(listener.c_str());
        jmethodID registerEvent =
            env->GetStaticMethodID(cls, "registerEvent", FuseboxxAndroid::kRegisterEventSignature);
        jclass mapClass = JniEnvironment::FindClass("java/util/HashMap");
        jclass integerClass = JniEnvironment::FindClass("java/lang/Integer");
        jmethodID newMap = env->GetMethodID(mapClass, "<init>", "()V");
        jmethodID put = env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
        jmethodID newInteger = env->GetMethodID(integerClass, "<init>", "(I)V");

        jstring groupText = JniEnvironment::NewString(env, group);
        jstring parameterText = JniEnvironment::NewString(env, parameter);
        jstring valueText = JniEnvironment::NewString(env, value);
        jobject map = env->NewObject(mapClass, newMap);
        for (const auto& [name, number] : variables) {
            jstring key = JniEnvironment::NewString(env, name);
            jobject boxed = env->NewObject(integerClass, newInteger, static_cast<jint>(number));
            jobject previous = env->CallObjectMethod(map, put, key, boxed);
            if (previous) env->DeleteLocalRef(previous);
            env->DeleteLocalRef(boxed);
            env->DeleteLocalRef(key);
        }
        env->CallStaticVoidMethod(cls, registerEvent, groupText, parameterText, valueText, map);
        env->DeleteLocalRef(map);
        env->DeleteLocalRef(valueText);
        env->DeleteLocalRef(parameterText);
        env->DeleteLocalRef(groupText);
    }
}
BENCHMARK(BM_PlainJniCall);

}  // namespace

int main(int argc, char** argv) {
    JavaVM* vm = host::JavaVirtualMachine::Start(SR2_HOST_JAR);
    if (!vm) return 1;
    JniEnvironment::SetJavaVM(vm);
    host::JavaVirtualMachine::ResetHostClasses();
    JniEnvironment::CallStaticVoidMethod("org/hostlayer/HostRecord", "setAnswer",
                                         "(Ljava/lang/String;Ljava/lang/String;)V",
                                         {std::string("fuse.keepOnly"), std::string("true")});
    // The bridge's line per event would measure the terminal; both sides run without log lines.
    engine::setLogLevel(engine::LogLevel::Warning);
    Fuseboxx::Create();
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bridge = reporter.time("BM_SendThroughTheBridge");
    const double plain = reporter.time("BM_PlainJniCall");
    if (plain > 0.0) {
        std::printf("one Currency gained event through the bridge: %.1f ns, the same Java call done plainly: %.1f ns\n",
                    bridge, plain);
        std::printf("ratio %.2f (goal: within 1.3x)\n", bridge / plain);
    }
    benchmark::Shutdown();
    Fuseboxx::Cleanup();
    JniEnvironment::SetJavaVM(nullptr);
    return 0;
}

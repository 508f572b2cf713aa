// The JNI base over a real in-process VM and our probe class: texts both ways, missing classes,
// methods and listener objects, exceptions, other threads, and no VM at all.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/HostLayer.h"
#include "engine/base/JniEnvironment.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"

using engine::JniEnvironment;

namespace {
// Calls static and instance methods of a Java probe class through JniEnvironment and checks both
// the returned values and what the probe recorded. A call names the class, the method and its JNI
// signature; the int and boolean calls also carry the fallback that comes back when the method
// cannot be called. A call that goes wrong is looked for in three places: the returned value, the
// captured log and a Java exception left pending. The VM pointer is shared by the tests, so the
// one that takes it away puts it back.
constexpr const char* kProbe = "org/hostlayer/probe/Probe";

class JniEnvironmentTest : public testsupport::JavaHostTest {
protected:
    static std::vector<std::string> Received() {
        return JniEnvironment::CallStaticStringArrayMethod(kProbe, "received", "()[Ljava/lang/String;");
    }
    // With a Java exception pending, most further JNI calls on the thread are not allowed. A null
    // environment counts as a failure here, not as nothing pending.
    static bool NothingPending() {
        JNIEnv* env = JniEnvironment::GetEnv();
        return env && !env->ExceptionCheck();
    }
};
}  // namespace

TEST_F(JniEnvironmentTest, TextsRoundTripThroughJavaStrings) {
    struct Case {
        std::string text;
        // Unicode code points, not bytes or Java chars: "Zoë 🍄" is Z, o, ë, the space and the
        // mushroom, so 5, although Java holds the mushroom in two chars.
        int codePoints;
    };
    for (const Case& c : {Case{"Zoë 🍄", 5}, Case{"", 0}, Case{"plain", 5}, Case{"中文 и 𝄞", 6}}) {
        EXPECT_EQ(
            JniEnvironment::CallStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {c.text}),
            c.text);
        EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "codePoints", "(Ljava/lang/String;)I", -1, {c.text}),
                  c.codePoints)
            << "Java saw " << c.text << " as other characters";
    }
    const std::vector<std::string> list = {"Zoë 🍄", "", "two"};
    EXPECT_EQ(JniEnvironment::CallStaticStringArrayMethod(kProbe, "echoList",
                                                          "([Ljava/lang/String;)[Ljava/lang/String;", {list}),
              list);
    // The record holds the four echoed texts and then the three list elements, in call order. The
    // codePoints calls leave no entry.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Zoë 🍄", "", "plain", "中文 и 𝄞", "Zoë 🍄", "", "two"}));
}

TEST_F(JniEnvironmentTest, ANullStringIsEmptyAndBrokenUtf8ArrivesReplaced) {
    EXPECT_EQ(JniEnvironment::CallStaticStringMethod(kProbe, "nothing", "()Ljava/lang/String;"), "");
    // \xC3 opens a two-byte sequence and \xF0\x9F a four-byte one, and neither is finished. The
    // literal is split because b is a hex digit and would otherwise be read as part of the \xC3
    // escape.
    const std::string broken = std::string("a\xC3") + "b\xF0\x9F";
    EXPECT_EQ(
        JniEnvironment::CallStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {broken}),
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD")
        << "one replacement for each broken sequence";
}

TEST_F(JniEnvironmentTest, WhatCannotBeReachedGivesTheFallbackAndOneLine) {
    auto describe = [] {
        return JniEnvironment::CallInstanceStringMethod(kProbe, "getJniInstance", "describe",
                                                        "(Ljava/lang/String;)Ljava/lang/String;", {std::string("x")});
    };
    struct Case {
        const char* what;
        bool listenerPresent;
        std::function<bool()> call;
    };
    // The int cases pass 7 as the fallback, which twice could not return for 1, so a 7 proves that
    // the fallback came back.
    const std::vector<Case> cases = {
        {"a missing class", true,
         [] {
             return JniEnvironment::CallStaticIntMethod("org/hostlayer/probe/Absent", "twice", "(I)I", 7, {1}) == 7;
         }},
        {"a missing method", true,
         [] { return JniEnvironment::CallStaticIntMethod(kProbe, "thrice", "(I)I", 7, {1}) == 7; }},
        {"a wrong signature", true,
         [] { return JniEnvironment::CallStaticStringMethod(kProbe, "twice", "(I)Ljava/lang/String;", {1}).empty(); }},
        {"a missing instance method", true,
         [] {
             return JniEnvironment::CallInstanceVoidMethod(kProbe, "getJniInstance", "undescribed", "()V") == false;
         }},
        {"no listener object", false, [&describe] { return describe().empty(); }},
    };
    for (const Case& c : cases) {
        // Done before the log capture begins, so that only lines from the call under test are
        // counted.
        JniEnvironment::CallStaticVoidMethod(kProbe, "setListenerPresent", "(Z)V", {c.listenerPresent});
        testsupport::LogCapture log;
        EXPECT_TRUE(c.call()) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what << "\n" << log.all();
        EXPECT_TRUE(NothingPending()) << c.what;
    }
    // The last case left the listener absent, and describe would still give an empty text without
    // this.
    JniEnvironment::CallStaticVoidMethod(kProbe, "setListenerPresent", "(Z)V", {true});
    EXPECT_EQ(describe(), "<x>") << "the listener object, when there, answers";
}

TEST_F(JniEnvironmentTest, AThrowingMethodIsLoggedAndClearedAndTheNextCallWorks) {
    testsupport::LogCapture log;
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "fail", "()I", -1), -1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("probe failed on purpose")) << log.all();
    EXPECT_TRUE(NothingPending());
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "twice", "(I)I", -1, {21}), 42);
}

TEST_F(JniEnvironmentTest, AnotherThreadAttachesAndFindsOurClasses) {
    // The class is first resolved on the new thread, which must go through the application's loader.
    std::string answer;
    std::string threadName;
    bool sameEnvTwice = false;
    std::thread worker([&] {
        JNIEnv* env = JniEnvironment::GetEnv();
        sameEnvTwice = env && JniEnvironment::GetEnv() == env;
        answer = JniEnvironment::CallStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                        {std::string("from a thread")});
        threadName = JniEnvironment::CallStaticStringMethod(kProbe, "threadName", "()Ljava/lang/String;");
    });
    // The results may be read only after the join: it makes the worker's writes visible here and
    // ends the thread, which the detach check below depends on.
    worker.join();
    EXPECT_TRUE(sameEnvTwice) << "attached once";
    EXPECT_EQ(answer, "from a thread");
    ASSERT_FALSE(threadName.empty());
    // The fallback is true, so a call that fails cannot pass for a thread that is gone.
    EXPECT_FALSE(
        JniEnvironment::CallStaticBooleanMethod(kProbe, "threadAlive", "(Ljava/lang/String;)Z", true, {threadName}))
        << "detached when the thread ended";
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "twice", "(I)I", -1, {2}), 4) << "and the main thread still";
}

TEST_F(JniEnvironmentTest, WithoutAVmNothingIsCalled) {
    JavaVM* vm = JniEnvironment::GetJavaVM();
    // The old pointer is kept above and set again before the record is read, since Received needs
    // the VM too.
    JniEnvironment::SetJavaVM(nullptr);
    EXPECT_EQ(JniEnvironment::GetEnv(), nullptr);
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kProbe, "twice", "(I)I", -1, {21}), -1);
    EXPECT_EQ(JniEnvironment::CallStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                     {std::string("lost")}),
              "");
    JniEnvironment::SetJavaVM(vm);
    // Read with the VM back in place, so an echo that had got through would be listed here.
    EXPECT_TRUE(Received().empty());
}

TEST_F(JniEnvironmentTest, TheHostLayerCallsTheEngineSupportClass) {
    // The call list is static, so it is emptied before the test to leave out earlier calls and
    // again at the end to leave none behind.
    engine::HostLayer::clearCalls();
    engine::HostLayer::callStaticVoidMethod("gameStopped");
    engine::HostLayer::callStaticVoidMethod("gameResumed");
    EXPECT_EQ(testsupport::JavaHost::Calls(),
              (std::vector<std::string>{"EngineSupport.gameStopped()", "EngineSupport.gameResumed()"}));
    // HostLayer keeps the bare method names while the Java side records the class as well, so both
    // ends of the same two calls are compared.
    EXPECT_EQ(engine::HostLayer::getCalls(), (std::vector<std::string>{"gameStopped", "gameResumed"}));
    engine::HostLayer::clearCalls();
}

TEST_F(JniEnvironmentTest, EachCallFreesItsLocalReferences) {
    // Without a frame per call, the strings and lists would pile up on this thread's native frame
    // (which -Xcheck:jni reports past 16) until the thread ends.
    const std::vector<std::string> list = {"a", "b", "c"};
    // 200 rounds of three calls make 600; with even one reference kept per call, the limit of 16
    // would be passed in the sixth round.
    for (int i = 0; i < 200; ++i) {
        JniEnvironment::CallStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                               {std::to_string(i)});
        JniEnvironment::CallStaticStringArrayMethod(kProbe, "echoList", "([Ljava/lang/String;)[Ljava/lang/String;",
                                                    {list});
        JniEnvironment::CallInstanceStringMethod(kProbe, "getJniInstance", "describe",
                                                 "(Ljava/lang/String;)Ljava/lang/String;", {std::string("x")});
    }
    EXPECT_TRUE(testsupport::JavaHost::Warnings().empty());
}

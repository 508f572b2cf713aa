#pragma once
// The test binary's one Java VM, started in-process on first use with our host layer's jar and the
// tests' own classes on the class path and -Xcheck:jni on. A fixture hands it to the engine in
// SetUp, resets our Java classes, and in TearDown takes it back from the engine and fails the test
// on any JNI warning the VM printed meanwhile. The VM itself stays: a process gets only one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class JavaHost {
public:
    /// Starts the VM (once), hands it to the engine and resets the Java classes; false when no VM.
    static bool Attach();
    /// The engine lets go of the VM; the package of the bridges goes back to its default.
    static void Detach();

    /// What our Java classes recorded, in order ("Class.method(arguments)").
    static std::vector<std::string> Calls();
    static void SetAnswer(const std::string& key, const std::string& value);
    /// Waits (wall clock) until no delayed Java answer is pending; false on time-out.
    static bool AwaitAnswers(int timeoutMillis = 5000);
    /// The VM's messages since the last Attach that hold "WARNING" (those of -Xcheck:jni).
    static std::vector<std::string> Warnings();
};

/// A test with the VM attached to the engine for its length.
class JavaHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testsupport

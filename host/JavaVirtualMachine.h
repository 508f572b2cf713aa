#pragma once
// The process's one in-process Java VM, for the desktop host's --java-host and the bridge tests. A
// VM can be created once per process: the first Start creates it, later calls return that one.
// The VM leaves the process's signals to its owner (-Xrs), so the host's SIGINT, SIGTERM and SIGHUP
// handlers stay in charge.

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

class JavaVirtualMachine {
public:
    /// Where the VM's own messages go (warnings of -Xcheck:jni among them); null: standard error.
    using OutputHook = jint(JNICALL*)(FILE* stream, const char* format, va_list arguments);

    /// The VM, started with the class path and extra options on the first call; null (logged) when it
    /// cannot start.
    static JavaVM* Start(const std::string& classPath, const std::vector<std::string>& options = {},
                         OutputHook hook = nullptr);

    /// The Java classes' state back to the demo device's defaults (org.hostlayer.HostRecord.reset).
    static bool ResetHostClasses();
};

}  // namespace host

#pragma once
// The host run in a child process of the test, as a new process of the game would be, and the save
// it leaves. The child must not inherit a Java VM: the parent of a --java-host child starts none.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "harness/EngineHarness.h"
#include "host/HostMain.h"
#include "profile/CloudSaveManager.h"

namespace hosttest {

/// Runs the host with `args`; with `killAt`, the child kills itself when it has logged lines starting
/// with each of them, in their order, at the last one's (a script line is logged as
/// "t=<seconds> ..."). The child's status, or -signal.
inline int runHostInChild(const std::vector<std::string>& args, std::vector<std::string> killAt) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1000;
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        size_t seen = 0;
        engine::setLogSink([killAt, seen](const char*, engine::LogLevel, const std::string& text) mutable {
            if (seen < killAt.size() && text.rfind(killAt[seen], 0) == 0 && ++seen == killAt.size()) ::raise(SIGKILL);
        });
        ::_exit(host::HostMain(args));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1001;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

/// "profile.vrn" as the next start of the game on `writable` reads it; empty without one.
inline std::string storedProfile(const std::string& writable) {
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({testsupport::assetsDir()});
    files->setWritablePath(writable);
    Loading::sbSaveInitialized = true;
    std::string profile;
    {
        CloudSaveManager store;
        profile = store.readSave("profile.vrn");
    }
    Loading::sbSaveInitialized = false;
    engine::FileUtils::destroyInstance();
    while (!profile.empty() && profile.back() == '\0') profile.pop_back();
    return profile;
}

}  // namespace hosttest

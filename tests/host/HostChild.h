#pragma once
// The host run in a child process of the test, as a new process of the game would be, and the save
// it leaves. The child must not inherit a Java VM: the parent of a --java-host child starts none.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "harness/EngineHarness.h"
#include "host/HostMain.h"
#include "profile/CloudSaveManager.h"

namespace hosttest {

/// Starts the host with `args` in a child process; with `killAt`, the child kills itself when it has
/// logged lines starting with each of them, in their order, at the last one's (a script line is
/// logged as "t=<seconds> ..."). The child's pid, or -1.
inline pid_t startHostInChild(const std::vector<std::string>& args, std::vector<std::string> killAt) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    size_t seen = 0;
    engine::setLogSink([killAt, seen](const char*, engine::LogLevel, const std::string& text) mutable {
        if (seen < killAt.size() && text.rfind(killAt[seen], 0) == 0 && ++seen == killAt.size()) ::raise(SIGKILL);
    });
    ::_exit(host::HostMain(args));
}

inline int statusOf(int status) { return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status); }

/// The host run with `args` in a child process (see startHostInChild). The child's status, or -signal.
inline int runHostInChild(const std::vector<std::string>& args, std::vector<std::string> killAt) {
    const pid_t child = startHostInChild(args, std::move(killAt));
    if (child < 0) return -1000;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1001;
    return statusOf(status);
}

/// The host runs of `runs` (arguments, kill prefixes), a few side by side: each is its own process on
/// its own writable folder. Each child's status, or -signal.
inline std::vector<int> runHostsInChildren(
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>& runs, size_t atOnce = 4) {
    std::vector<int> statuses(runs.size(), -1000);
    std::vector<std::pair<pid_t, size_t>> running;
    size_t next = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && running.size() < atOnce) {
            const pid_t child = startHostInChild(runs[next].first, runs[next].second);
            if (child > 0) running.emplace_back(child, next);
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0) break;
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->first != ended) continue;
            statuses[it->second] = statusOf(status);
            running.erase(it);
            break;
        }
    }
    return statuses;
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

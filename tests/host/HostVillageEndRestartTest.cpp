// The end of a village stopped at every moment around the caravan's departure, by a clean quit and
// by SIGKILL, then started again on the same writable folder and the village played out: the
// influence and the level increase the end of the village pays are paid once, whenever it stopped.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "harness/EngineHarness.h"
#include "host/HostMain.h"
#include "profile/CloudSaveManager.h"

namespace {

// The demo up to the end-of-village popup's continue (game time 258.4), without its screenshots and its
// social sign-in.
std::string demoUpToTheCaravan() {
    std::ifstream demo(testsupport::assetsDir() + "../host/demo.script");
    std::string line, kept;
    while (std::getline(demo, line)) {
        if (line.empty() || line[0] == '#' || line.find(" screenshot ") != std::string::npos) continue;
        const double time = std::stod(line);
        if (time > 258.4) break;
        if (time >= 7.6 && time < 10.0) continue;  // the social sign-in, which needs our Java host layer
        kept += line + "\n";
    }
    return kept;
}

// Continues the saved game and plays village 1 out, as far as it is still to be played.
constexpr const char* kRestart =
    "5.0 tap text _continue\n"
    "10.0 village 1\n"
    "14.0 expect scene 2\n"
    "15.0 tap caravan\n"
    "16.0 expect popup 11\n"
    "16.3 tap text t_yes\n"
    "24.5 tap text SR_CONTINUE\n"
    "32.0 expect scene 1\n"
    "33.0 quit\n";

// The host in a child process; with `killAt`, the child kills itself when the run reaches the script
// line logged with that prefix.
pid_t startHostInChild(const std::vector<std::string>& args, const std::string& killAt) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        engine::setLogSink([killAt](const char*, engine::LogLevel, const std::string& text) {
            if (!killAt.empty() && text.rfind(killAt, 0) == 0) ::raise(SIGKILL);
        });
        ::_exit(host::HostMain(args));
    }
    return child;
}

// The host runs of `runs` (arguments, kill prefix), a few side by side: each is its own process on its
// own writable folder. Each child's status, or -signal.
std::vector<int> runHostsInChildren(const std::vector<std::pair<std::vector<std::string>, std::string>>& runs) {
    constexpr size_t kAtOnce = 4;
    std::vector<int> statuses(runs.size(), -1000);
    std::vector<std::pair<pid_t, size_t>> running;
    size_t next = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && running.size() < kAtOnce) {
            const pid_t child = startHostInChild(runs[next].first, runs[next].second);
            if (child > 0) running.emplace_back(child, next);
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->first != ended) continue;
            statuses[it->second] = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
            running.erase(it);
            break;
        }
        if (ended < 0) break;
    }
    return statuses;
}

// What the end of the village pays, as the next start reads the profile: its influence and the
// village-level increase.
std::string storedPayment(const std::string& writable) {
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
    rapidjson::Document document;
    document.Parse(profile.c_str());
    if (!document.IsObject() || !document.HasMember("ProfileInfo") || !document["ProfileInfo"].IsObject())
        return "no profile";
    const auto& info = document["ProfileInfo"];
    if (!info.HasMember("Influence") || !info.HasMember("ActiveVillageLevelIncrease")) return "no payment members";
    return "influence " + std::to_string(info["Influence"].GetUint64()) + ", village level increase " +
           std::to_string(info["ActiveVillageLevelIncrease"].GetInt());
}

}  // namespace

TEST(HostVillageEnd, AStopAroundTheCaravansDepartureNeverPaysTheVillagesEndTwice) {
    const std::string demo = demoUpToTheCaravan();
    ASSERT_NE(demo.find("258.4 tap text SR_CONTINUE"), std::string::npos) << "the demo's end of village moved";
    testsupport::TempDir dir;
    struct Stop {
        std::string time;
        bool kill;
        std::string base;
        std::string afterStop, afterReplay;
    };
    // Played through without a stop in the window first: the village's end paid once, on the kingdom
    // map. Then before the continue, along the caravan's walk (the kingdom comes at about 262.7), and
    // after, each by a quit and by SIGKILL.
    std::vector<Stop> stops = {{"256.30", false, {}, {}, {}}, {"264.70", false, {}, {}, {}}};
    for (const char* time : {"256.30", "256.50", "256.90", "257.40", "258.20", "259.70", "262.70", "264.70"})
        for (bool kill : {false, true}) stops.push_back({time, kill, {}, {}, {}});
    // Each stop plays the demo to its time and stops there (a quit, or SIGKILL), then starts again on
    // the same folder and plays village 1 out; what is stored as paid after the stop and after the
    // second run.
    std::vector<std::pair<std::vector<std::string>, std::string>> firstRuns, againRuns;
    for (size_t i = 0; i < stops.size(); ++i) {
        Stop& stop = stops[i];
        stop.base = dir.path() + std::to_string(i);
        const std::vector<std::string> common = {"--writable", stop.base + "writable", "--out", stop.base + "out",
                                                 "--seed", "1",
                                                 // The kill waits for the host's script lines, at info.
                                                 "--log-level", "info"};
        std::ofstream(stop.base + "first.script") << demo << stop.time << (stop.kill ? " expect scene 2\n" : " quit\n");
        std::ofstream(stop.base + "again.script") << kRestart;
        std::vector<std::string> first = common;
        first.insert(first.end(), {"--script", stop.base + "first.script", "--seconds", "276"});
        firstRuns.emplace_back(first, stop.kill ? "t=" + stop.time + " " : "");
        std::vector<std::string> again = common;
        again.insert(again.end(), {"--script", stop.base + "again.script", "--seconds", "40"});
        againRuns.emplace_back(again, "");
    }
    const std::vector<int> stopped = runHostsInChildren(firstRuns);
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(stopped[i], stops[i].kill ? -SIGKILL : 0) << stops[i].time;
        stops[i].afterStop = storedPayment(stops[i].base + "writable");
    }
    runHostsInChildren(againRuns);
    for (Stop& stop : stops) stop.afterReplay = storedPayment(stop.base + "writable");

    const std::string& unpaid = stops[0].afterStop;
    const std::string& reference = stops[0].afterReplay;
    ASSERT_NE(unpaid, reference) << "the end of the village pays nothing";
    EXPECT_EQ(stops[1].afterStop, reference);
    for (size_t i = 2; i < stops.size(); ++i) {
        const Stop& stop = stops[i];
        SCOPED_TRACE(stop.time + (stop.kill ? ", SIGKILL" : ", quit"));
        EXPECT_TRUE(stop.afterStop == unpaid || stop.afterStop == reference) << stop.afterStop;
        EXPECT_EQ(stop.afterReplay, reference) << "stored at the stop: " << stop.afterStop;
    }
}

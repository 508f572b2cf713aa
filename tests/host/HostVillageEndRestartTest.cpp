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
#include "tests/host/HostChild.h"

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

// What the end of the village pays, as the next start reads the profile: its influence and the
// village-level increase.
std::string storedPayment(const std::string& writable) {
    const std::string profile = hosttest::storedProfile(writable);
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
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> firstRuns, againRuns;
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
        firstRuns.emplace_back(
            first, stop.kill ? std::vector<std::string>{"t=" + stop.time + " "} : std::vector<std::string>{});
        std::vector<std::string> again = common;
        again.insert(again.end(), {"--script", stop.base + "again.script", "--seconds", "40"});
        againRuns.emplace_back(again, std::vector<std::string>{});
    }
    const std::vector<int> stopped = hosttest::runHostsInChildren(firstRuns);
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(stopped[i], stops[i].kill ? -SIGKILL : 0) << stops[i].time;
        stops[i].afterStop = storedPayment(stops[i].base + "writable");
    }
    hosttest::runHostsInChildren(againRuns);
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

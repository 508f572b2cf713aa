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
    int run = 0;
    // Plays the demo to `time`, stops there (a quit, or SIGKILL with `kill`), then starts again and
    // plays village 1 out; what is stored as paid after the stop and after the second run.
    auto stopAndPlayOn = [&](const std::string& time, bool kill) -> std::pair<std::string, std::string> {
        const std::string base = dir.path() + std::to_string(++run);
        const std::vector<std::string> common = {"--writable", base + "writable", "--out", base + "out", "--seed", "1"};
        std::ofstream(base + "first.script") << demo << time << (kill ? " expect scene 2\n" : " quit\n");
        std::ofstream(base + "again.script") << kRestart;
        std::vector<std::string> first = common;
        first.insert(first.end(), {"--script", base + "first.script", "--seconds", "276"});
        const int stopped = hosttest::runHostInChild(
            first, kill ? std::vector<std::string>{"t=" + time + " "} : std::vector<std::string>{});
        EXPECT_EQ(stopped, kill ? -SIGKILL : 0);
        const std::string afterStop = storedPayment(base + "writable");
        std::vector<std::string> again = common;
        again.insert(again.end(), {"--script", base + "again.script", "--seconds", "40"});
        hosttest::runHostInChild(again, {});
        return {afterStop, storedPayment(base + "writable")};
    };
    // Played through without a stop in the window: the village's end paid once, on the kingdom map.
    const auto [unpaid, reference] = stopAndPlayOn("256.30", false);
    ASSERT_NE(unpaid, reference) << "the end of the village pays nothing";
    EXPECT_EQ(stopAndPlayOn("264.70", false).first, reference);

    struct Moment {
        const char* time;
        const char* when;
    };
    // Before the continue, along the caravan's walk (the kingdom comes at about 262.7), and after.
    const Moment moments[] = {{"256.30", "before the continue"},   {"256.50", "as the popup closes"},
                              {"256.90", "as the caravan leaves"}, {"257.40", "on the walk"},
                              {"258.20", "on the walk"},           {"259.70", "on the walk"},
                              {"262.70", "at the walk's end"},     {"264.70", "on the kingdom map"}};
    for (const Moment& moment : moments)
        for (bool kill : {false, true}) {
            SCOPED_TRACE(std::string(moment.time) + " " + moment.when + (kill ? ", SIGKILL" : ", quit"));
            const auto [afterStop, afterReplay] = stopAndPlayOn(moment.time, kill);
            EXPECT_TRUE(afterStop == unpaid || afterStop == reference) << afterStop;
            EXPECT_EQ(afterReplay, reference) << "stored at the stop: " << afterStop;
        }
}

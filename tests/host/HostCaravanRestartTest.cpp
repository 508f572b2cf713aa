// The caravan's first board stopped by SIGKILL, once while its challenge is still open and once after
// the challenge was completed and claimed on it, then the game started again on the same writable
// folder: the start goes back to the caravan's board, its back key leaves it at once for the kingdom,
// the caravan's progress is kept and the claim is paid once.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "harness/EngineHarness.h"
#include "profile/CloudSaveManager.h"
#include "tests/host/HostChild.h"

namespace {

// host/playthrough.script up to `end` (the caravan's first board, entered at 182.6), without its
// screenshots.
std::string playthroughUpTo(double end) {
    std::ifstream script(testsupport::assetsDir() + "../host/playthrough.script");
    std::string line, kept;
    while (std::getline(script, line)) {
        if (line.empty() || line[0] == '#' || line.find(" screenshot ") != std::string::npos) continue;
        if (std::stod(line) >= end) break;
        kept += line + "\n";
    }
    return kept;
}

// The saved game continued: the caravan's board comes first, and its back key asks nothing and
// leads to the kingdom (each `expect` a failed step, and the run's status 1, when it does not hold).
constexpr const char* kRestart =
    "5.0 tap text _continue\n"
    "9.0 expect scene 3\n"
    "9.5 back\n"
    "11.0 expect scene 1\n"
    "12.0 quit\n";

rapidjson::Document storedDocument(const std::string& writable, const std::string& name) {
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({testsupport::assetsDir()});
    files->setWritablePath(writable);
    Loading::sbSaveInitialized = true;
    std::string text;
    {
        CloudSaveManager store;
        text = store.readSave(name);
    }
    Loading::sbSaveInitialized = false;
    engine::FileUtils::destroyInstance();
    while (!text.empty() && text.back() == '\0') text.pop_back();
    rapidjson::Document document;
    document.Parse(text.c_str());
    return document;
}

struct Stored {
    bool onCaravan = false;
    long long experience = -1;
    int tilesCount = -1;  // caravan challenge 15: tiles collected on the road
    int tilesState = -1;
};

Stored stored(const std::string& writable) {
    Stored result;
    const rapidjson::Document profile = storedDocument(writable, "profile.vrn");
    if (profile.IsObject() && profile.HasMember("ProfileInfo")) {
        const rapidjson::Value& info = profile["ProfileInfo"];
        if (info.HasMember("PlayerOnCaravan") && info["PlayerOnCaravan"].IsBool())
            result.onCaravan = info["PlayerOnCaravan"].GetBool();
        if (info.HasMember("ExpTotal") && info["ExpTotal"].IsNumber()) result.experience = info["ExpTotal"].GetInt64();
    }
    const rapidjson::Document caravan = storedDocument(writable, "CaravanChallenges.vrn");
    if (caravan.IsObject() && caravan.HasMember("Caravan") && caravan["Caravan"].HasMember("CaravanChallenges"))
        for (const rapidjson::Value& entry : caravan["Caravan"]["CaravanChallenges"].GetArray()) {
            if (!entry.HasMember("ID") || entry["ID"].GetInt() != 15) continue;
            if (entry.HasMember("CurrentCount")) result.tilesCount = entry["CurrentCount"].GetInt();
            result.tilesState = entry.HasMember("State") ? entry["State"].GetInt() : 0;
        }
    return result;
}

}  // namespace

TEST(HostCaravanRestart, AKilledCaravanBoardStartsAgainOnItsBoardAndItsBackKeyLeavesAtOnce) {
    testsupport::TempDir dir;
    struct Stop {
        const char* time;
        bool claimed;  // the tile challenge was completed and claimed on the board before the kill
        std::string base;
        Stored killed, again;
    };
    // Two chains into the board, and once the challenge's notice has claimed it.
    std::vector<Stop> stops = {{"189.00", false, {}, {}, {}}, {"195.00", true, {}, {}, {}}};
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> firstRuns, againRuns;
    for (size_t i = 0; i < stops.size(); ++i) {
        Stop& stop = stops[i];
        stop.base = dir.path() + std::to_string(i);
        const std::vector<std::string> common = {
            "--writable", stop.base + "writable", "--out", stop.base + "out", "--seed", "1", "--log-level", "info"};
        std::ofstream(stop.base + "first.script")
            << playthroughUpTo(std::stod(stop.time)) << stop.time << " expect scene 3\n";
        std::ofstream(stop.base + "again.script") << kRestart;
        std::vector<std::string> first = common;
        first.insert(first.end(), {"--script", stop.base + "first.script", "--seconds", "200"});
        firstRuns.emplace_back(first, std::vector<std::string>{"t=" + std::string(stop.time) + " "});
        std::vector<std::string> again = common;
        again.insert(again.end(), {"--script", stop.base + "again.script", "--seconds", "13"});
        againRuns.emplace_back(again, std::vector<std::string>{});
    }
    const std::vector<int> killed = hosttest::runHostsInChildren(firstRuns);
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(killed[i], -SIGKILL) << stops[i].time;
        stops[i].killed = stored(stops[i].base + "writable");
    }
    const std::vector<int> restarted = hosttest::runHostsInChildren(againRuns);
    for (size_t i = 0; i < stops.size(); ++i) {
        Stop& stop = stops[i];
        SCOPED_TRACE(stop.time);
        stop.again = stored(stop.base + "writable");
        // Every step of the restart held: the caravan's board first, left at once for the kingdom.
        EXPECT_EQ(restarted[i], 0);
        EXPECT_TRUE(stop.killed.onCaravan);
        EXPECT_FALSE(stop.again.onCaravan);
        // The road's progress is kept across the kill; the claim is neither lost nor paid again.
        EXPECT_GT(stop.killed.tilesCount, 0);
        EXPECT_GE(stop.again.tilesCount, stop.killed.tilesCount);
        if (stop.claimed) {
            EXPECT_EQ(stop.killed.tilesState, 4);
            EXPECT_EQ(stop.again.tilesState, 4);
            EXPECT_EQ(stop.again.experience, stop.killed.experience);
        } else {
            EXPECT_LT(stop.killed.tilesCount, 20);
            EXPECT_NE(stop.killed.tilesState, 4);
        }
    }
}

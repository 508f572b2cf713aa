// Scenes live as long as they are shown: a board that replaces a board while the old one's info node
// waits on its delay, and villages entered in turn with the tutorial's speech tapped, each leave
// exactly the running scene alive and every frame drawn. Under the asan preset a use after free
// fails the run.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "village/scene/VillageScene.h"

namespace {

struct Played {
    int status = -1;
    std::vector<std::string> lines;
    /// Village scenes alive at each `expect scene 2` line.
    std::vector<int> villagesAlive;
    std::string all() const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    size_t count(const std::string& part) const {
        size_t found = 0;
        for (const std::string& line : lines) found += line.find(part) != std::string::npos;
        return found;
    }
};

// The sample world played by the host with the script, seeded.
Played Play(const std::string& text, double seconds, int seed) {
    testsupport::TempDir temp;
    const std::string script = temp.path() + "run.script";
    std::ofstream(script) << text;
    host::HostOptions options;
    options.assetsDir = testsupport::assetsDir();
    options.writableDir = temp.path() + "writable";
    options.outDir = temp.path() + "out";
    options.scriptPath = script;
    options.seconds = seconds;
    options.seeded = true;
    options.seed = seed;
    Played played;
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& line) {
        played.lines.push_back(line);
        if (line.rfind("t=", 0) != 0 || line.find(" expect scene 2") == std::string::npos) return;
        int villages = 0;
        for (engine::Scene* scene : engine::Scene::getLiveScenes())
            villages += dynamic_cast<VillageScene*>(scene) != nullptr;
        played.villagesAlive.push_back(villages);
    });
    played.status = host::HostRunner(options).Run();
    engine::setLogSink(nullptr);
    return played;
}

constexpr const char* kToTheSeaBoard =
    "5.5 tap text mm_start\n"
    "6.3 tap text sex_choice_male\n"
    "10.9 tap text _skip\n"
    "14.0 board sea 3\n"
    "17.0 tap text ok_button\n"
    "18.0 chain\n";

}  // namespace

TEST(HostSceneLifetime, ABoardReplacingABoardDuringTheInfoNodesDelayRunsClean) {
    struct Case {
        int seed;
        const char* next;  ///< the lines that leave the sea board for the next one, and what they reach
    };
    const Case cases[] = {
        {900007, "18.5 board mine\n22.0 expect scene 4\n"},
        {900007, "18.7 board mine\n22.0 expect scene 4\n"},
        {900007, "18.8 board mine\n22.0 expect scene 4\n"},
        {1, "18.5 board mine\n22.0 expect scene 4\n"},
        {1, "18.7 board mine\n22.0 expect scene 4\n"},
        // The game's own road: the field's entry popup asked for on the board, entered by its button.
        {900007, "18.7 enter field\n19.3 tap frame gui_coins_02.png\n22.0 expect scene 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seed) + ": " + c.next);
        const Played played = Play(std::string(kToTheSeaBoard) + c.next, 24.0, c.seed);
        EXPECT_EQ(played.status, 0) << played.all();
        EXPECT_EQ(played.count("outlives its exit"), 0u) << played.all();
    }
}

TEST(HostSceneLifetime, VillagesEnteredInTurnLeaveOneVillageSceneAliveAndEveryFrameListed) {
    const Played played = Play(
        "57.33 village 2\n"
        "61.0 expect scene 2\n"
        "62.11 village 1\n"
        "65.5 expect scene 2\n"
        "66.31 tap notification\n"
        "67.62 village 2\n"
        "71.5 expect scene 2\n"
        "75.84 village 1\n"
        "79.5 expect scene 2\n",
        80.0, 7106);
    EXPECT_EQ(played.status, 0) << played.all();
    EXPECT_EQ(played.villagesAlive, (std::vector<int>{1, 1, 1, 1})) << played.all();
    EXPECT_EQ(played.count("no atlas lists"), 0u) << played.all();
    EXPECT_EQ(played.count("outlives its exit"), 0u) << played.all();
}

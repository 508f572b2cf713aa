#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "harness/GameServerWorld.h"
#include "harness/LoopbackGameServer.h"

extern char** environ;

namespace {

// The host's exit status for `args`, run as its own process: the demo starts from a fresh process's
// state, as scripts/run starts it, whatever the tests before it left behind.
int RunHost(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string binary = SR2_HOST_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The demo on a 19.5:9 phone (design 1138 x 640, the widest the launch handler lays out), as
// scripts/run plays it on 4:3 beside the game server: every step runs, no label, figure or pixel the
// text check judges is amiss, and the village and kingdom maps cover the whole
// screen in its pictures (nothing unpainted along any edge).
TEST(WideDemo, PlaysEveryStepAndItsMapsCoverTheScreen) {
    const std::string out = std::string(SR2_TEST_OUTPUT_DIR) + "/demo_wide";
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    // Beside the game server with the demo's world, as scripts/run plays it.
    testsupport::LoopbackGameServer server;
    server.setTimestamp(1767225600);
    std::string error;
    ASSERT_TRUE(
        testsupport::GameServerWorld::Load(std::string(SR2_SOURCE_DIR) + "/host/demo_server.json", server, error))
        << error;
    // Under the text check, as ctest's run at 4:3: any finding fails the run.
    ASSERT_EQ(
        RunHost({"--frame", "2340x1080", "--seconds", "366", "--seed", "1", "--java-host", "--check-text", "--out", out,
                 "--server", server.baseUrl(), "--script", std::string(SR2_SOURCE_DIR) + "/host/demo.script"}),
        0)
        << "a step failed at 2340x1080; the log above names it";
    // The friends book signed in and asked for the friends, their kingdoms, presents and quests.
    std::vector<std::string> asked;
    for (const testsupport::HttpExchange& exchange : server.received()) asked.push_back(exchange.target);
    for (const char* path : {"/v1/user", "/v1/user/getfrienddata", "/v1/users/friends/getkingdomdata",
                             "/v1/user/getpresents", "/v1/quest/started-by-friends"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(std::find(asked.begin(), asked.end(), path), asked.end());
    }

    for (const char* name :
         {"village_1.png", "back_in_village_1.png", "village_after_level_up.png", "village_built.png", "village_3.png",
          "village_walker.png", "kingdom.png", "kingdom_again.png", "kingdom_after_village.png"}) {
        SCOPED_TRACE(name);
        engine::Image picture;
        ASSERT_TRUE(picture.initWithImageFile(out + "/" + name));
        ASSERT_EQ(picture.getWidth(), 1138);
        ASSERT_EQ(picture.getHeight(), 640);
        const int width = picture.getWidth(), height = picture.getHeight();
        auto unpainted = [&](int x, int y) {
            const uint8_t* p = picture.getData().data() + (static_cast<size_t>(y) * width + x) * 4;
            return p[0] < 8 && p[1] < 8 && p[2] < 8;
        };
        int bare = 0;
        for (int x = 0; x < width; ++x) bare += unpainted(x, 0) + unpainted(x, height - 1);
        for (int y = 0; y < height; ++y) bare += unpainted(0, y) + unpainted(width - 1, y);
        EXPECT_EQ(bare, 0);
    }
}

}  // namespace

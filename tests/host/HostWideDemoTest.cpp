#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"

namespace {

// The demo on a 19.5:9 phone (design 1138 x 640, the widest the launch handler lays out), as
// scripts/run plays it on 4:3: every step runs, and the village and kingdom maps cover the whole
// screen in its pictures (nothing unpainted along any edge).
TEST(WideDemo, PlaysEveryStepAndItsMapsCoverTheScreen) {
    const std::string out = std::string(SR2_TEST_OUTPUT_DIR) + "/demo_wide";
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    host::HostOptions options;
    options.scriptPath = std::string(SR2_SOURCE_DIR) + "/host/demo.script";
    options.outDir = out;
    options.frameWidth = 2340.f;
    options.frameHeight = 1080.f;
    options.seconds = 200.0;
    options.seeded = true;
    options.seed = 1;
    ASSERT_EQ(host::HostRunner(options).Run(), 0) << "a step failed at 2340x1080; the log above names it";

    for (const char* name : {"village_1.png", "back_in_village_1.png", "village_after_level_up.png",
                             "village_built.png", "village_3_ships.png", "village_walker.png", "kingdom.png",
                             "kingdom_again.png", "kingdom_after_village.png"}) {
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

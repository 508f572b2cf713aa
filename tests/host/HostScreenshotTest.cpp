// The host's screenshots: the design-resolution frame rendered and written as PNG files into the
// output folder, which is created when missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "harness/EngineHarness.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"

namespace {

TEST(HostScreenshots, PeriodicAndScriptedShotsLandInTheOutputFolder) {
    testsupport::TempDir temp;
    // Neither folder level exists yet, so the run has to create both.
    const std::string out = temp.path() + "shots/nested";
    const std::string script = temp.path() + "run.script";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the host reads it. The second name has no extension and is expected as bare_name.png.
    std::ofstream(script) << "0.2 screenshot first.png\n0.3 screenshot bare_name\n";

    host::HostOptions options;
    options.assetsDir = testsupport::fixturesDir();
    options.writableDir = temp.path() + "writable";
    options.outDir = out;
    options.scriptPath = script;
    // 320 / 200 = 1.6, far smaller than the pictures checked below, so a shot taken at frame size
    // would fail.
    options.frameWidth = 320.f;
    options.frameHeight = 200.f;
    options.seconds = 1.0;
    // One second at this period gives shots at 0.50 and 1.00, the latter right at the run's end.
    options.screenshotEvery = 0.5;

    std::vector<std::string> lines;
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& text) { lines.push_back(text); });
    host::HostRunner runner(options);
    const int status = runner.Run();
    // The sink holds a reference to the local lines, so it is removed before the assertion below
    // can leave the test.
    engine::setLogSink(nullptr);
    ASSERT_EQ(status, 0);

    for (const char* name : {"first.png", "bare_name.png", "frame_0000.50.png", "frame_0001.00.png"}) {
        const std::string path = std::filesystem::absolute(out + "/" + name).string();
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        engine::Image image;
        // The temporary returned by getDataFromFile lives until the whole call ends, which keeps
        // its data pointer valid while the image decodes.
        ASSERT_TRUE(image.initWithImageData(engine::FileUtils::getInstance()->getDataFromFile(path).data(),
                                            std::filesystem::file_size(path), path))
            << name;
        // The game sets the design resolution of a 1.6 frame to 1024 x 640.
        EXPECT_EQ(image.getWidth(), 1024) << name;
        EXPECT_EQ(image.getHeight(), 640) << name;
        EXPECT_EQ(image.getFileType(), engine::Image::Format::PNG) << name;
        // Each shot says where it went.
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find("screenshot " + path) != std::string::npos; }),
            1)
            << name;
    }
    engine::FileUtils::destroyInstance();
}

}  // namespace

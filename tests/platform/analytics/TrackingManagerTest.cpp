// The tracking log: bounded lines, and the text is never taken as a format.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/analytics/TrackingManager.h"

namespace {

// Gathers what the tracking manager writes to the engine log by installing a sink for the length
// of one test. The sink captures this, so TearDown has to remove it before the fixture is
// destroyed.
class TrackingLog : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const char* tag, engine::LogLevel, const std::string& text) {
            // Lines under other tags are dropped, so the counts below are of tracking lines alone.
            if (std::string(tag) == "Tracking") mLines.push_back(text);
        });
    }
    void TearDown() override { engine::setLogSink(nullptr); }
    std::vector<std::string> mLines;
};

}  // namespace

TEST_F(TrackingLog, FormatsOneLine) {
    TrackingManager::GetInstance()->log("[%s line %d] %s", "CloudSaveManager.cpp", 42, "Reading save failed.");
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0], "[CloudSaveManager.cpp line 42] Reading save failed.");
}

TEST_F(TrackingLog, ALongLineIsCutTo1023Characters) {
    std::string longText(2000, 'x');
    // Index 1022 is the last of the 1023 characters that are kept, so the 'y' marks the cut: one
    // character fewer and the line would end in 'x'.
    longText[1022] = 'y';
    TrackingManager::GetInstance()->log("%s", longText.c_str());
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0].size(), 1023u);
    EXPECT_EQ(mLines[0].back(), 'y');
}

TEST_F(TrackingLog, PercentSignsInArgumentsArePassedThrough) {
    TrackingManager::GetInstance()->log("file %s", "/tmp/%s%n%d.vrnsave");
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0], "file /tmp/%s%n%d.vrnsave");
}

TEST_F(TrackingLog, ANullFormatLogsNothing) {
    const char* format = nullptr;
    TrackingManager::GetInstance()->log(format);
    EXPECT_TRUE(mLines.empty());
}

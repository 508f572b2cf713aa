/*
 * Parses version options, runs the host for zero seconds and checks that both texts can be read
 * from DebugHelper's static getters after the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/helpers/DebugHelper.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"

// The host plays the Android activity that reports the app's version to the game.
TEST(HostVersion, OptionsReachTheDebugHelper) {
    host::HostOptions options;
    std::string error;
    ASSERT_TRUE(
        host::ParseHostOptions({"--version-name", "2.3.1", "--build-number", "812", "--seconds", "0"}, options, error))
        << error;
    EXPECT_EQ(options.versionName, "2.3.1");
    EXPECT_EQ(options.buildNumber, "812");
    host::HostOptions missing;
    // An option without its value is refused; a separate object takes this parse, so the run's
    // options stay as checked.
    EXPECT_FALSE(host::ParseHostOptions({"--build-number"}, missing, error));

    host::HostRunner runner(options);
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_EQ(DebugHelper::getVersionString(), "v. 2.3.1 (812)");
    EXPECT_EQ(DebugHelper::getVersionWithoutBuildString(), "2.3.1");
}

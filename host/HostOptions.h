#pragma once
// Command-line options of the desktop host.

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace host {

struct HostOptions {
    std::string assetsDir;       ///< bundled content; default: the source tree's assets/
    std::string writableDir;     ///< where the game writes; default: a fresh temporary directory
    std::string outDir = "out";  ///< screenshots
    std::string scriptPath;      ///< input script, optional
    std::string language = "en";
    std::string versionName = "1.0.0";  ///< what the Android activity reports as its version name
    std::string buildNumber = "1";      ///< and as its build number
    std::string serverUrl;              ///< the game server's address; empty: no server
    /// The demo device's social-network player, as its sign-in screen delivers him; empty: none.
    /// These are the demo's: the player and friends host/demo_server.json knows.
    std::string socialPlayerName = "Demo player";
    std::string socialPlayerId = "fb-demo-player";
    std::string socialFriendIds = "fb-demo-ansel,fb-demo-berit,fb-demo-corwin";  ///< ids joined by commas
    /// With --java-host: whether the device's store grants purchases ("grants") or refuses them
    /// ("refuses", the demo's), and whether its games service signs the player in.
    std::string deviceStore = "refuses";
    bool gamesServiceSignsIn = false;
    std::string gamesPlayerName = "Demo player";
    std::string gamesPlayerId = "gpg-demo-player";
    float frameWidth = 2048.f;
    float frameHeight = 1536.f;
    double seconds = 10.0;         ///< span of game time to run
    double screenshotEvery = 0.0;  ///< 0: only scripted screenshots
    bool realtime = false;         ///< pace frames to the wall clock instead of running as fast as possible
    bool checkText = false;        ///< log every label of a screenshot that is covered or faint
    bool javaHost = false;         ///< our Java host layer in an in-process VM plays the device
    bool help = false;
    bool checkOptions = false;  ///< only parse the options: exit 0 when they hold, 2 when not
    /// Lines below it are dropped; the per-frame and per-event lines are at debug.
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool seeded = false;  ///< --seed given: the shared generator starts from `seed`, not the clock
    long seed = 0;
};

/// Parses argv; on a bad option returns false and sets `error`.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);
const char* HostUsage();

}  // namespace host

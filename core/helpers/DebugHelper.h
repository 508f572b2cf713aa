#pragma once
// The facade through which the game asks the platform for its version and platform texts (sent to
// the server and shown in the options) and for a test crash. The version name and build number are
// the host layer's: while the engine holds a Java VM its activity reports them
// (DebugHelperImplementationAndroid); without one the desktop host sets them here.

#include <string>

class DebugHelper {
public:
    /// The desktop host's version name (as "1.4.2") and build number, used without a Java VM.
    static void SetHostVersion(std::string versionName, std::string buildNumber);

    /// "v. " + version name + " (" + build number + ")".
    static std::string getVersionString();
    /// The version name alone.
    static std::string getVersionWithoutBuildString();
    /// "AndroidGoogle": the desktop host plays the Android side.
    static std::string getPlatformString();
    /// The advertising identifier: always empty in this game.
    static std::string getIDFA() { return std::string(); }
    /// Ends the process at once with exit status 1.
    [[noreturn]] static void testCrash();
};

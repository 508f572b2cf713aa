#pragma once
// Version and platform texts from the host layer's AppActivity (its version name and build number);
// a method the activity lacks gives an empty text in its place.

#include <string>

class DebugHelperImplementationAndroid {
public:
    static std::string getVersionWithoutBuildString();
    /// "v. " + version name + " (" + build number + ")".
    static std::string getVersionString();
    static std::string getPlatformString() { return "AndroidGoogle"; }
    [[noreturn]] static void testCrash();
};

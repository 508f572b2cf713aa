/*
 * Answers version questions from one of two sources, chosen anew at each call by whether a Java VM
 * is present, and leaves the platform text and the test crash to the Android implementation.
 */
#include "core/helpers/DebugHelper.h"

#include <cstdlib>
#include <utility>

#include "engine/base/JniEnvironment.h"
#include "platform/device/DebugHelperImplementationAndroid.h"

namespace {
struct HostVersion {
    std::string name;
    std::string build;
};

HostVersion& hostVersion() {
    // Built on first use, so it exists even for a call during static initialisation. Until
    // SetHostVersion has run both parts are empty.
    static HostVersion version;
    return version;
}
}  // namespace

void DebugHelper::SetHostVersion(std::string versionName, std::string buildNumber) {
    hostVersion() = HostVersion{std::move(versionName), std::move(buildNumber)};
}

std::string DebugHelper::getVersionString() {
    if (engine::JniEnvironment::HasJavaVM()) return DebugHelperImplementationAndroid::getVersionString();
    const HostVersion& version = hostVersion();
    return "v. " + version.name + " (" + version.build + ")";
}

std::string DebugHelper::getVersionWithoutBuildString() {
    if (engine::JniEnvironment::HasJavaVM()) return DebugHelperImplementationAndroid::getVersionWithoutBuildString();
    return hostVersion().name;
}

std::string DebugHelper::getPlatformString() { return DebugHelperImplementationAndroid::getPlatformString(); }

void DebugHelper::testCrash() { DebugHelperImplementationAndroid::testCrash(); }

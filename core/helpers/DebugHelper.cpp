#include "core/helpers/DebugHelper.h"

#include <cstdlib>
#include <utility>

namespace {
struct HostVersion {
    std::string name;
    std::string build;
};

HostVersion& hostVersion() {
    static HostVersion version;
    return version;
}
}  // namespace

void DebugHelper::SetHostVersion(std::string versionName, std::string buildNumber) {
    hostVersion() = HostVersion{std::move(versionName), std::move(buildNumber)};
}

std::string DebugHelper::getVersionString() {
    const HostVersion& version = hostVersion();
    return "v. " + version.name + " (" + version.build + ")";
}

std::string DebugHelper::getVersionWithoutBuildString() { return hostVersion().name; }

std::string DebugHelper::getPlatformString() { return "AndroidGoogle"; }

void DebugHelper::testCrash() { std::_Exit(1); }

/*
 * Passes the game's requests to the Java support class when there is a VM, and otherwise relies on
 * a handler or the engine's own audio.
 */
#include "engine/base/HostLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/JniEnvironment.h"

namespace engine {

namespace {
// Built on first use, so it is ready even for a call made during static initialisation.
std::function<void(const std::string&)>& handler() {
    static std::function<void(const std::string&)> h;
    return h;
}
std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
}  // namespace

void HostLayer::callStaticVoidMethod(const std::string& method) {
    // Recorded first, so a handler that reads getCalls() already finds this call there.
    calls().push_back(method);
    if (JniEnvironment::HasJavaVM())
        JniEnvironment::CallStaticVoidMethod(JniEnvironment::kEngineSupportClass, method.c_str(), "()V");
    // Runs with a VM too, after the Java call.
    if (handler()) handler()(method);
}

void HostLayer::playBackgroundMusicWithCrossfade(const std::string& path, bool loop) {
    if (JniEnvironment::HasJavaVM()) {
        JniEnvironment::CallStaticVoidMethod(JniEnvironment::kEngineSupportClass, "playBackgroundMusicWithCrossfade",
                                             "(Ljava/lang/String;Z)V", {path, loop});
        return;
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // A path that the search does not find is passed on as given.
    AudioEngine::getInstance()->playBackgroundMusic(full.empty() ? path : full, loop);
}

void HostLayer::setHandler(std::function<void(const std::string&)> h) { handler() = std::move(h); }

const std::vector<std::string>& HostLayer::getCalls() { return calls(); }

void HostLayer::clearCalls() { calls().clear(); }

}  // namespace engine

#pragma once
// Calls the game makes of the host layer's utility class: while the engine holds a Java VM, static
// methods of the engine's support class (JniEnvironment::kEngineSupportClass). Every call is also
// recorded, and a desktop host may act on it through a handler.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HostLayer {
public:
    /// Calls the static method `method` (no arguments, no result) of the host's utility class.
    static void callStaticVoidMethod(const std::string& method);
    /// Music that fades over from the track playing: while the engine holds a Java VM the support
    /// class's static "playBackgroundMusicWithCrossfade" plays the asset-relative `path`; without
    /// one the engine's audio plays it as plain background music from its full path.
    static void playBackgroundMusicWithCrossfade(const std::string& path, bool loop);
    static void setHandler(std::function<void(const std::string& method)> handler);
    /// Every call so far, oldest first (tests read this).
    static const std::vector<std::string>& getCalls();
    static void clearCalls();
};

}  // namespace engine

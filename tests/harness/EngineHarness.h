#pragma once
// Test harness: a director with a fixed frame size and design resolution, the bundled assets
// on the search path, a temporary writable directory, and fixed-step frame helpers.

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Scene;
}

namespace testsupport {

/// Directory of the bundled sample content.
std::string assetsDir();
/// Directory of the test fixtures.
std::string fixturesDir();

/// A fresh temporary directory, removed with the object, or at exit when the process ends without
/// running destructors (the child of a death test that re-runs the binary makes one in its fixture).
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    /// Ends with "/".
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

/// Undoes what the launch and the start-up chain made (the loading steps' managers, the texts and
/// their player state, the settings, the flags), as the shutdown does, so the next test of the same
/// process starts without them. Call it while the harness still holds the writable directory.
void TearDownLaunch();

class EngineHarness {
public:
    explicit EngineHarness(engine::Size frameSize = {2048.f, 1536.f}, engine::Size designSize = {1024.f, 768.f});
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    const std::string& writablePath() const { return mWritable.path(); }

    /// Runs `scene` and steps one frame so that it is entered.
    void runScene(engine::Scene* scene);
    /// One main-loop pass of dt seconds.
    void step(float dt = 1.f / 60.f);
    /// Steps frames of dt until `seconds` of game time have passed.
    void runFor(float seconds, float dt = 1.f / 60.f);

private:
    TempDir mWritable;
};

}  // namespace testsupport

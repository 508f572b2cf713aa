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

/// A fresh temporary directory, removed with the object.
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

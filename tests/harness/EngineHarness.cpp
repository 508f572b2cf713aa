#include "harness/EngineHarness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/scene/Scene.h"

namespace testsupport {

std::string assetsDir() { return std::string(SR2_SOURCE_DIR) + "/assets/"; }
std::string fixturesDir() { return std::string(SR2_FIXTURES_DIR) + "/"; }

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/sr2-test-XXXXXX";
    char* made = ::mkdtemp(base.data());
    mPath = std::string(made ? made : base.c_str()) + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

EngineHarness::EngineHarness(engine::Size frameSize, engine::Size designSize) {
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({assetsDir()});
    files->setWritablePath(mWritable.path());
    auto* director = engine::Director::getInstance();
    auto* view =
        engine::GLView::createWithRect("Stonerill 2", engine::Rect(0.f, 0.f, frameSize.width, frameSize.height));
    view->setDesignResolutionSize(designSize.width, designSize.height, engine::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
}

EngineHarness::~EngineHarness() {
    engine::Director::destroyInstance();
    engine::FileUtils::destroyInstance();
}

void EngineHarness::runScene(engine::Scene* scene) {
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    step(0.f);
}

void EngineHarness::step(float dt) { engine::Director::getInstance()->mainLoop(dt); }

void EngineHarness::runFor(float seconds, float dt) {
    // Count frames rather than summing floats, so runFor(1.0) is exactly 60 frames at 1/60.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) step(dt);
}

}  // namespace testsupport

#include "harness/EngineHarness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

#include "core/effects/CustomShaderManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/scene/Scene.h"
#include "platform/SystemNotificationsManager.h"
#include "platform/TermsManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"

namespace testsupport {

std::string assetsDir() { return std::string(SR2_SOURCE_DIR) + "/assets/"; }
std::string fixturesDir() { return std::string(SR2_FIXTURES_DIR) + "/"; }

namespace {

// The directories alive now, each with the process that made it: a forked death-test child inherits
// the list and must not remove its parent's directories when it exits.
struct LiveDirs {
    std::mutex lock;
    std::set<std::pair<pid_t, std::string>> dirs;
};

LiveDirs& liveDirs() {
    static LiveDirs* dirs = [] {
        auto* made = new LiveDirs();
        std::atexit([] {
            LiveDirs& live = liveDirs();
            std::lock_guard<std::mutex> guard(live.lock);
            for (const auto& [pid, path] : live.dirs) {
                std::error_code ec;
                if (pid == ::getpid()) std::filesystem::remove_all(path, ec);
            }
        });
        return made;
    }();
    return *dirs;
}

}  // namespace

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/sr2-test-XXXXXX";
    char* made = ::mkdtemp(base.data());
    mPath = std::string(made ? made : base.c_str()) + "/";
    LiveDirs& live = liveDirs();
    std::lock_guard<std::mutex> guard(live.lock);
    live.dirs.emplace(::getpid(), mPath);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
    LiveDirs& live = liveDirs();
    std::lock_guard<std::mutex> guard(live.lock);
    live.dirs.erase({::getpid(), mPath});
}

void TearDownLaunch() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
    ActionConductor::Cleanup();
    CustomShaderManager::Cleanup();
    Loading::CleanupAllDynamics();
    Loading::CleanupAllStatics();
    LocalisationManager::Cleanup();
    LocalisationManager::SetPlayerState({});
    SystemNotificationsManager::Cleanup();
    TermsManager::Cleanup();
    Settings::Cleanup();
    Loading::ResetFlags();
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

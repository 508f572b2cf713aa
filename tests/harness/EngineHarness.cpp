#include "harness/EngineHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
#include "notifications/TooltipsManager.h"
#include "platform/device/TermsManager.h"
#include "platform/notifications/SystemNotificationsManager.h"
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

// A new folder under the system's temporary folder (TMPDIR when set), or empty with `why` filled in.
std::string makeTempDir(std::string& why) {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::temp_directory_path(ec);
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string named = tmpdir ? std::string("TMPDIR=") + tmpdir : std::string("TMPDIR unset, /tmp");
    if (ec) {
        why = "no temporary folder to make a test's writable folder in (" + named + "): " + ec.message();
        return "";
    }
    std::string base = root.string() + "/sr2-test-XXXXXX";
    if (!::mkdtemp(base.data())) {
        why = "cannot make a test's writable folder in " + root.string() + " (" + named + "): " + std::strerror(errno);
        return "";
    }
    return base;
}

// Checked once before any test runs: without a folder to write in every test would fail its own
// way, or crash in a fixture whose set-up could not finish.
class TempRootCheck : public ::testing::Environment {
public:
    void SetUp() override {
        std::string why;
        const std::string dir = makeTempDir(why);
        if (dir.empty()) GTEST_FAIL() << why;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

[[maybe_unused]] ::testing::Environment* const gTempRootCheck = ::testing::AddGlobalTestEnvironment(new TempRootCheck);

}  // namespace

TempDir::TempDir() {
    std::string why;
    const std::string made = makeTempDir(why);
    if (made.empty()) ADD_FAILURE() << why;
    // A path that does not exist: what the test writes there fails and says so.
    mPath = (made.empty() ? std::string("/nonexistent/sr2-test-unmade") : made) + "/";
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
    // Its touch listener sits on the dispatcher just gone; the next director starts without one.
    TooltipsManager::Cleanup();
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

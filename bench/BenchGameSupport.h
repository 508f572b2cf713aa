#pragma once
// The launched game a scene benchmark runs in: a temporary writable folder over the bundled assets,
// a 1024 x 768 view, the static launch and a loaded player; taken down again in reverse, the
// folder last. A benchmark's world derives from it and builds its scene on top.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/startup/Loading.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"

namespace gamebench {

class LaunchedGame {
public:
    explicit LaunchedGame(const std::string& tag) {
        std::string pattern = "/tmp/sr2-bench-" + tag + "-XXXXXX";
        writable = ::mkdtemp(pattern.data());
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(SR2_SOURCE_DIR) + "/assets/"});
        files->setWritablePath(writable + "/");
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1024, 768));
        view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setOpenGLView(view);
        Loading::ResetFlags();
        Loading::StartupInitialization();
        Loading::sbSaveInitialized = true;
        Loading::InitializeDynamicConfig();
    }
    ~LaunchedGame() {
        engine::Director::destroyInstance();
        if (CloudSaveManager* store = CloudSaveManager::GetInstance())
            if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        Loading::CleanupAllDynamics();
        Loading::CleanupAllStatics();
        Settings::Cleanup();
        Loading::ResetFlags();
        std::error_code ec;
        std::filesystem::remove_all(writable, ec);
    }
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    std::string writable;
};

}  // namespace gamebench

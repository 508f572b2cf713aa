#include "core/StartHook.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scene.h"

namespace {
// Stands in until the game's own delegate exists: it runs an empty scene.
class MinimalDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("Stonerill 2"));
        director->runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};
}  // namespace

engine::Application* CreateApplicationDelegate() { return new MinimalDelegate(); }

/*
 * Keeps a list of living scenes and runs transitions between two of them. A TransitionScene
 * retains both scenes, passes lifecycle callbacks on to them from its own, and draws them in visit
 * although neither is its child. An effect ends with finish, which resets both scenes and
 * schedules setNewScene; that hands the incoming scene to the director.
 */
#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

namespace {
std::vector<Scene*>& liveScenes() {
    // Built on first use, so the list exists whatever the order of static construction.
    static std::vector<Scene*> scenes;
    return scenes;
}
}  // namespace

Scene::Scene() {
    mIgnoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Registering in the base constructor covers transitions and other subclasses too, and
    // appending keeps the list oldest first.
    liveScenes().push_back(this);
}

Scene::~Scene() {
    auto& scenes = liveScenes();
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
}

const std::vector<Scene*>& Scene::getLiveScenes() { return liveScenes(); }

void Scene::onEnter() {
    Node::onEnter();
    // A scene that is entered again starts afresh and can be reported once more after its next
    // exit.
    mExited = false;
    mReportedOutliving = false;
}

void Scene::cleanup() {
    Node::cleanup();
    // Set on cleanup rather than on exit, so a scene that leaves but is kept for later does not
    // count as gone.
    mExited = true;
}

void Scene::reportOutlivingItsExit() {
    if (mReportedOutliving) return;
    mReportedOutliving = true;
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // mangled name is logged instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    log("Scene", LogLevel::Debug, "a scene outlives its exit: %s, %zu scenes alive",
        status == 0 && name ? name.get() : mangled, liveScenes().size());
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// --- TransitionScene -----------------------------------------------------------------------------

TransitionScene* TransitionScene::create(float duration, Scene* inScene) {
    auto* scene = new TransitionScene();
    if (scene->initWithDuration(duration, inScene)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

TransitionScene::~TransitionScene() {
    safeRelease(mInScene);
    safeRelease(mOutScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    mDuration = duration;
    mInScene = inScene;
    mInScene->retain();
    mOutScene = Director::getInstance()->getRunningScene();
    if (!mOutScene) {
        // Nothing to leave: transition from an empty scene.
        mOutScene = Scene::create();
        if (!mOutScene) return false;
    }
    mOutScene->retain();
    // Tested after both retains, so the destructor's two releases balance even when both pointers
    // name the same scene.
    if (mInScene == mOutScene) return false;
    // Virtual, so it is called here and not in the constructor, where a subclass's override would
    // not run.
    sceneOrder();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // The director leaves the outgoing scene's exit to us and the incoming scene's enter too.
    mOutScene->onExitTransitionDidStart();
    mInScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    mOutScene->onExit();
    // The incoming scene is the director's running scene now.
    mInScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // False until setNewScene has asked the director, so a transition cleaned up before that
    // leaves the outgoing scene uncleaned.
    if (mIsSendCleanupToScene) mOutScene->cleanup();
}

void TransitionScene::hideOutShowIn() {
    mInScene->setVisible(true);
    mOutScene->setVisible(false);
}

void TransitionScene::finish() {
    // An effect may have moved, scaled or turned either scene; both go back to neutral, as the
    // outgoing one may be shown again.
    mInScene->setVisible(true);
    mInScene->setPosition(0.f, 0.f);
    mInScene->setScale(1.f);
    mInScene->setRotation(0.f);
    mOutScene->setVisible(false);
    mOutScene->setPosition(0.f, 0.f);
    mOutScene->setScale(1.f);
    mOutScene->setRotation(0.f);
    // Switch on the next frame, outside whatever action or callback called us.
    scheduleOnce([this](float dt) { setNewScene(dt); }, 0.f, "TransitionScene::setNewScene");
}

void TransitionScene::setNewScene(float) {
    unscheduleAllCallbacks();
    Director* director = Director::getInstance();
    mIsSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(mInScene);
    // finish hid this scene; it is made visible again for any later use.
    mOutScene->setVisible(true);
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    // The scene visited second lies on top. Both get the parent's transform, so the transition's
    // own position and scale do not affect them, only its children.
    if (mIsInSceneOnTop) {
        mOutScene->visit(renderer, parentTransform, parentDirty);
        mInScene->visit(renderer, parentTransform, parentDirty);
    } else {
        mInScene->visit(renderer, parentTransform, parentDirty);
        mOutScene->visit(renderer, parentTransform, parentDirty);
    }
    Scene::visit(renderer, parentTransform, parentDirty);
}

}  // namespace engine

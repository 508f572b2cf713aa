#include "engine/base/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director* gDirector = nullptr;

// Handed out when no renderer is set: it drops what it is given, except inside a render texture,
// which draws whatever it is handed.
class NullRenderer : public Renderer {
public:
    void drawQuad(const QuadCommand& command) override {
        if (Renderer* target = getActiveTarget()) target->drawQuad(command);
    }
    void drawTriangles(const TrianglesCommand& command) override {
        if (Renderer* target = getActiveTarget()) target->drawTriangles(command);
    }
    void beginStencil() override {
        if (Renderer* target = getActiveTarget()) target->beginStencil();
    }
    void endStencil(float alphaThreshold, bool inverted) override {
        if (Renderer* target = getActiveTarget()) target->endStencil(alphaThreshold, inverted);
    }
    void popStencil() override {
        if (Renderer* target = getActiveTarget()) target->popStencil();
    }
};

std::vector<void (*)()>& purgeCallbacks() {
    static std::vector<void (*)()> callbacks;
    return callbacks;
}
}  // namespace

void Director::registerPurgeCallback(void (*callback)()) {
    auto& callbacks = purgeCallbacks();
    if (std::find(callbacks.begin(), callbacks.end(), callback) == callbacks.end()) callbacks.push_back(callback);
}

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

bool Director::hasInstance() { return gDirector != nullptr; }

void Director::destroyInstance() {
    if (!gDirector) return;
    gDirector->purge();
    Director* director = gDirector;
    gDirector = nullptr;
    director->release();
    PoolManager::destroyInstance();
}

Director::Director() {
    mScheduler = new Scheduler();
    mActionManager = new ActionManager();
    ActionManager* actions = mActionManager;
    mScheduler->scheduleUpdate(mActionManager, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
    mEventDispatcher = new EventDispatcher();
}

Director::~Director() {
    safeRelease(mTextureCache);
    safeRelease(mGLView);
    safeRelease(mEventDispatcher);
    safeRelease(mActionManager);
    safeRelease(mScheduler);
}

void Director::purge() {
    mPurging = true;
    if (mRunningScene) {
        mRunningScene->onExitTransitionDidStart();
        mRunningScene->onExit();
        mRunningScene->cleanup();
    }
    safeRelease(mRunningScene);
    mRunningTransition = false;
    safeRelease(mNextScene);
    for (Scene* scene : mSceneStack) scene->release();
    mSceneStack.clear();
    mScheduler->unscheduleAll();
    mActionManager->removeAllActions();
    // Nodes pending in the pool go before the caches that their destructors may use.
    PoolManager::getInstance()->getCurrentPool()->clear();
    for (auto callback : purgeCallbacks()) callback();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Textures go last: the caches dropped above hold frames on them.
    safeRelease(mTextureCache);
    mPurgePending = false;
    mPurging = false;
    mEnded = true;
}

TextureCache* Director::getTextureCache() const {
    if (!mTextureCache) mTextureCache = new TextureCache();
    return mTextureCache;
}

void Director::setOpenGLView(GLView* view) {
    if (view == mGLView) return;
    safeRetain(view);
    safeRelease(mGLView);
    mGLView = view;
}

Size Director::getWinSize() const { return mGLView ? mGLView->getDesignResolutionSize() : Size::ZERO; }

Size Director::getWinSizeInPixels() const { return mGLView ? mGLView->getFrameSize() : Size::ZERO; }

Size Director::getVisibleSize() const { return mGLView ? mGLView->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return mGLView ? mGLView->getVisibleOrigin() : Vec2::ZERO; }

Vec2 Director::convertToGL(const Vec2& framePoint) const {
    return mGLView ? mGLView->convertToGL(framePoint) : framePoint;
}

Vec2 Director::convertToUI(const Vec2& glPoint) const { return mGLView ? mGLView->convertToUI(glPoint) : glPoint; }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENGINE_ERROR("Director", "runWithScene: no scene");
        return;
    }
    if (mRunningScene) {
        ENGINE_WARN("Director", "runWithScene: a scene is already running, replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENGINE_ERROR("Director", "replaceScene: no scene");
        return;
    }
    if (!mRunningScene && mSceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == mNextScene) return;
    if (mNextScene) {
        // A scene that was queued but never shown.
        if (mNextScene->isRunning()) mNextScene->onExit();
        mNextScene->cleanup();
        mNextScene->release();
        mNextScene = nullptr;
    }
    mSendCleanupToScene = true;
    if (!mSceneStack.empty()) {
        mSceneStack.back()->release();
        mSceneStack.back() = scene;
    } else {
        mSceneStack.push_back(scene);
    }
    scene->retain();
    mNextScene = scene;
    mNextScene->retain();
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    mSendCleanupToScene = false;
    scene->retain();
    mSceneStack.push_back(scene);
    safeRelease(mNextScene);
    mNextScene = scene;
    mNextScene->retain();
}

void Director::popScene() {
    if (mSceneStack.empty()) return;
    mSceneStack.back()->release();
    mSceneStack.pop_back();
    if (mSceneStack.empty()) {
        end();
        return;
    }
    mSendCleanupToScene = true;
    safeRelease(mNextScene);
    mNextScene = mSceneStack.back();
    mNextScene->retain();
}

void Director::setNextScene() {
    auto* runningTransition = dynamic_cast<TransitionScene*>(mRunningScene);
    auto* nextTransition = dynamic_cast<TransitionScene*>(mNextScene);
    // A transition enters only its own incoming scene and exits only its own outgoing one; one
    // replaced midway leaves its scenes to us.
    bool enteredByTransition = runningTransition && runningTransition->getInScene() == mNextScene;
    bool exitedByTransition = nextTransition && nextTransition->getOutScene() == mRunningScene;

    // An incoming transition exits and cleans the outgoing scene itself.
    if (!exitedByTransition && mRunningScene) {
        mRunningScene->onExitTransitionDidStart();
        mRunningScene->onExit();
        if (mSendCleanupToScene) mRunningScene->cleanup();
        if (runningTransition && !enteredByTransition) stopAbandonedScenes(runningTransition);
    }
    safeRelease(mRunningScene);
    mRunningScene = mNextScene;
    mRunningTransition = nextTransition != nullptr;
    mNextScene = nullptr;
    // An outgoing transition has already entered the incoming scene.
    if (!enteredByTransition && mRunningScene) {
        mRunningScene->onEnter();
        mRunningScene->onEnterTransitionDidFinish();
    }
}

void Director::stopAbandonedScenes(TransitionScene* transition) {
    // Its exit has left the incoming scene running; scenes no longer on the stack are dropped
    // for good, so their actions and schedules must not outlive them.
    // A transition that builds its incoming scene late, or lets go of its outgoing one early, may
    // hold neither.
    Scene* in = transition->getInScene();
    if (in && in->isRunning()) {
        in->onExitTransitionDidStart();
        in->onExit();
    }
    // A transition still on the stack comes back later and enters its scenes again.
    if (std::find(mSceneStack.begin(), mSceneStack.end(), transition) != mSceneStack.end()) return;
    for (Scene* scene : {in, transition->getOutScene()}) {
        if (!scene || std::find(mSceneStack.begin(), mSceneStack.end(), scene) != mSceneStack.end()) continue;
        scene->cleanup();
        // A transition that was itself leaving a transition abandons that one's scenes too.
        if (auto* inner = dynamic_cast<TransitionScene*>(scene); inner && scene == transition->getOutScene())
            stopAbandonedScenes(inner);
    }
}

void Director::setAnimationInterval(float seconds) {
    if (seconds > 0.f) mAnimationInterval = seconds;
}

void Director::startAnimation() { mInvalid = false; }

void Director::stopAnimation() { mInvalid = true; }

void Director::pause() { mPaused = true; }

void Director::resume() { mPaused = false; }

void Director::end() { mPurgePending = true; }

void Director::mainLoop() { mainLoop(mAnimationInterval); }

void Director::mainLoop(float dt) {
    if (mPurgePending) {
        purge();
        return;
    }
    if (mEnded) return;
    if (!mInvalid) {
        mDeltaTime = dt;
        if (!mPaused) mScheduler->update(dt);
        if (mNextScene) setNextScene();
        drawScene();
        ++mTotalFrames;
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    reportScenesOutlivingTheirExit();
}

void Director::reportScenesOutlivingTheirExit() const {
    // A scene left goes when the transition that left it ends; while one runs, what it moves
    // between (and what waits for its end) may still hold the scenes.
    if (mNextScene || mRunningTransition) return;
    for (Scene* scene : Scene::getLiveScenes()) {
        if (!scene->hasExited() || scene == mRunningScene) continue;
        if (std::find(mSceneStack.begin(), mSceneStack.end(), scene) != mSceneStack.end()) continue;
        scene->reportOutlivingItsExit();
    }
}

void Director::drawScene() {
    Node::resetVisitCounter();
    if (Renderer::getActiveTarget() && !mWarnedOpenTarget) {
        // Everything would be drawn into that texture instead of the frame.
        ENGINE_WARN("Director", "a render texture was begun and not ended before the frame");
        mWarnedOpenTarget = true;
    }
    if (mRenderer) mRenderer->clear(mClearColor);
    if (mRunningScene) mRunningScene->visit(mRenderer, AffineTransform::IDENTITY, false);
    if (mRenderer) mRenderer->render();
    if (mAfterVisit) mAfterVisit();
}

void Director::renderImmediately() {
    if (mRenderer) mRenderer->render();
}

Renderer* Director::getRenderer() const {
    static NullRenderer none;
    return mRenderer ? mRenderer : &none;
}

}  // namespace engine

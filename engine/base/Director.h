#pragma once
// The director owns the running scene, the scheduler, the action manager and the event
// dispatcher. Time is driven from outside: mainLoop(dt) steps one frame.

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class TransitionScene;

class Director : public Ref {
public:
    static Director* getInstance();
    /// Ends the scene, drops every engine singleton, drains the pool: a fresh start for tests.
    static void destroyInstance();
    static bool hasInstance();
    /// Engine singletons (caches) register their teardown here; it runs when the director ends.
    static void registerPurgeCallback(void (*callback)());

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return mGLView; }

    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Vec2 convertToGL(const Vec2& framePoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    void runWithScene(Scene* scene);
    /// Takes effect at the next main-loop pass.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return mRunningScene; }
    Scene* getNextScene() const { return mNextScene; }
    bool isSendCleanupToScene() const { return mSendCleanupToScene; }

    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return mAnimationInterval; }
    void setDisplayStats(bool show) { mDisplayStats = show; }
    bool isDisplayStats() const { return mDisplayStats; }

    /// Scheduler and actions halt while the animation is stopped.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return !mInvalid; }
    void pause();
    void resume();
    bool isPaused() const { return mPaused; }
    /// Ends the director at the next main-loop pass.
    void end();
    bool isEnded() const { return mEnded; }
    /// True while the director takes its scenes down (at its end or its destruction): the running
    /// scene is leaving with no scene after it.
    bool isPurging() const { return mPurging; }

    /// One frame of `getAnimationInterval()` seconds.
    void mainLoop();
    /// One frame of `dt` seconds: scheduler (with actions), scene switch, visit, pool drain.
    void mainLoop(float dt);
    /// Renders the running scene now: with a renderer set, clear (to the clear colour), visit,
    /// render; without one, only the visit (transforms and draw order).
    void drawScene();
    /// Draws what the renderer has queued, now. Render textures draw at their end(), so this
    /// matters only for commands handed to the frame's renderer outside a frame.
    void renderImmediately();
    void setClearColor(const Color4B& color) { mClearColor = color; }
    const Color4B& getClearColor() const { return mClearColor; }

    float getDeltaTime() const { return mDeltaTime; }
    unsigned int getTotalFrames() const { return mTotalFrames; }

    Scheduler* getScheduler() const { return mScheduler; }
    ActionManager* getActionManager() const { return mActionManager; }
    EventDispatcher* getEventDispatcher() const { return mEventDispatcher; }
    /// Created on first use; dropped when the director ends, after the purge callbacks.
    TextureCache* getTextureCache() const;
    /// The renderer frames are drawn with (not owned); null: headless.
    void setRenderer(Renderer* renderer) { mRenderer = renderer; }
    /// Never null: headless runs get a renderer that ignores what it is given, so game code that
    /// hands commands to it or asks it to render works in both modes.
    Renderer* getRenderer() const;
    bool hasRenderer() const { return mRenderer != nullptr; }

    /// Called once when a frame has been visited (the host takes screenshots here).
    void setAfterVisitCallback(std::function<void()> callback) { mAfterVisit = std::move(callback); }

private:
    Director();
    ~Director() override;
    void setNextScene();
    /// Stops the scenes of a transition that another scene replaced before it finished.
    void stopAbandonedScenes(TransitionScene* transition);
    /// Logs the scenes still alive after the transition that left them ended.
    void reportScenesOutlivingTheirExit() const;
    void purge();

    GLView* mGLView = nullptr;
    Scene* mRunningScene = nullptr;
    /// The running scene is a transition: known at the switch, so frames ask no dynamic_cast (a
    /// failed one walks the whole class graph of a game scene).
    bool mRunningTransition = false;
    Scene* mNextScene = nullptr;
    std::vector<Scene*> mSceneStack;
    bool mSendCleanupToScene = false;
    float mAnimationInterval = 1.f / 60.f;
    bool mDisplayStats = false;
    bool mInvalid = false;
    bool mPaused = false;
    bool mPurgePending = false;
    bool mEnded = false;
    bool mPurging = false;
    float mDeltaTime = 0.f;
    unsigned int mTotalFrames = 0;

    Scheduler* mScheduler = nullptr;
    ActionManager* mActionManager = nullptr;
    EventDispatcher* mEventDispatcher = nullptr;
    mutable TextureCache* mTextureCache = nullptr;
    Renderer* mRenderer = nullptr;
    Color4B mClearColor = Color4B::BLACK;
    bool mWarnedOpenTarget = false;
    std::function<void()> mAfterVisit;
};

}  // namespace engine

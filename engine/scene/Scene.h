#pragma once
// Scenes and the base of the game's scene transitions.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    ~Scene() override;
    bool init() override;
    void onEnter() override;
    void cleanup() override;

    /// The scenes alive now, transitions included, oldest first.
    static const std::vector<Scene*>& getLiveScenes();
    static size_t getLiveCount() { return getLiveScenes().size(); }
    /// True once the scene left for good (its cleanup ran).
    bool hasExited() const { return mExited; }
    /// Logs, once, that the scene is still alive after its exit; the director asks it after each
    /// frame that no transition runs, of the scenes it no longer holds.
    void reportOutlivingItsExit();

protected:
    Scene();

private:
    bool mExited = false;
    bool mReportedOutliving = false;
};

/// Holds the incoming and outgoing scenes for `duration` seconds. While it runs, it delivers
/// the incoming scene's enter callbacks and the outgoing scene's exit and cleanup itself.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* inScene);
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* inScene);

    /// Swaps the director to the incoming scene; subclasses call it when their effect ends.
    virtual void finish();
    /// Hides the outgoing scene (call before `finish` to skip its last frame).
    void hideOutShowIn();

    Scene* getInScene() const { return mInScene; }
    Scene* getOutScene() const { return mOutScene; }
    float getDuration() const { return mDuration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    using Node::visit;

protected:
    // Its visit draws the two scenes, which are none of its children.
    TransitionScene() { mSettles = false; }
    /// Draw the incoming scene above the outgoing one (default: the outgoing scene on top).
    virtual void sceneOrder() { mIsInSceneOnTop = true; }
    void setNewScene(float dt);

    Scene* mInScene = nullptr;
    Scene* mOutScene = nullptr;
    float mDuration = 0.f;
    bool mIsInSceneOnTop = true;
    bool mIsSendCleanupToScene = false;
};

}  // namespace engine

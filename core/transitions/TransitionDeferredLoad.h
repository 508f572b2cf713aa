#pragma once
// Scene changes that build the next scene lazily. The transition covers the old scene (clouds or a
// colour), leaves and frees it, only then builds the new scene through the caller's factory, shows
// an ad when the pair of scene kinds has an available ad zone, and uncovers the new scene. Touches
// and keys are ignored for the whole transition.
//
// Rules a caller must know:
// - Hand the new transition to the director as the replacement of the running scene; nothing else.
// - The factory runs exactly once, after the old scene was released, and must return a scene.
// - An ad that never reports its close (event 268) ends the wait after 30 s of scheduler time.
// - A change asked for while another runs waits until that one has shown its new scene, then leaves
//   that scene; of several asked for meanwhile only the latest runs.

#include <functional>
#include <string>

#include "core/events/VRNEventListener.h"
#include "core/scene/SceneType.h"
#include "engine/scene/Scene.h"

namespace engine {
class AnimationNode;
class LayerColor;
}  // namespace engine

class TransitionDeferredLoad : public engine::TransitionScene, public VRNEventListener {
public:
    using Factory = std::function<engine::Node*()>;

    static constexpr float kAdWaitTimeout = 30.f;
    static constexpr const char* kCloudAnimation = "Animations/cloud_transition.sam";

    ~TransitionDeferredLoad() override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;
    using Node::visit;

    virtual void hideOutScene() = 0;
    virtual void showInScene() = 0;
    bool HandleEvent(const VRNEvent* event) override;
    /// Event 268 only.
    void RegisterEvents() override;

    void onHideOutSceneFinished();
    void onShowInSceneFinished();
    void UnregisterEvents();

    /// The old scene until it is released, then null.
    engine::Scene* GetOldScene() const { return mOutScene; }
    /// Null until the factory has run.
    engine::Scene* GetNewScene() const { return mInScene; }
    const std::string& GetAdZone() const { return msAdZone; }

    bool initWithFactory(Factory factory);

    /// True while this change waits for the one it was asked for during.
    bool IsWaiting() const { return meStage == Stage::Waiting; }
    /// True once the new scene is fully shown.
    bool IsFinished() const { return meStage == Stage::Finished; }

protected:
    enum class Stage { Created, Waiting, Running, Finished };

    // Its visit draws the two scenes, which are none of its children.
    TransitionDeferredLoad() { mSettles = false; }
    /// Starts the sequence on the old scene; the old scene is a finished change's new scene when
    /// this change waited for it.
    void Begin();
    /// The unfinished change the old scene is, if it is one.
    TransitionDeferredLoad* UnfinishedPrior() const;
    /// The kind of a scene for the ad zones: its SceneType, or -1 for a scene that is no SRScene.
    static SceneType KindOf(engine::Node* scene);

    Factory mFactory;
    std::string msAdZone;
    SceneType meOldKind = kSceneTypeNone;
    SceneType meNewKind = kSceneTypeNone;
    Stage meStage = Stage::Created;
    /// The change asked for while this one runs; it holds this one as its old scene.
    TransitionDeferredLoad* mpFollower = nullptr;
    /// Set when this one finished with a follower, which leaves the new scene instead of the director.
    bool mbHandedOver = false;
};

/// The clouds' three covers share their node and its sound.
class TransitionCloudsBase : public TransitionDeferredLoad {
public:
    static constexpr int kCloudSound = 72;
    engine::AnimationNode* GetCloudNode() const { return mpClouds; }
    bool initWithFactory(Factory factory);

protected:
    void PlayCloudSound();
    /// Sets the flag that keeps the frame after the new scene's construction from advancing, then
    /// plays "02" and finishes at its end.
    void PlayOpeningAndFinish();

    engine::AnimationNode* mpClouds = nullptr;
};

/// General changes: clouds close ("01") and open ("02").
class TransitionClouds : public TransitionCloudsBase {
public:
    static TransitionClouds* create(Factory factory);
    void hideOutScene() override;
    void showInScene() override;
};

/// Leaving the main menu: the screen is covered at once, the clouds then open.
class TransitionDissolveClouds : public TransitionCloudsBase {
public:
    static TransitionDissolveClouds* create(Factory factory);
    void hideOutScene() override;
    void showInScene() override;
};

/// Covered from the first frame; the old scene is left after 1 s.
class TransitionBottomClouds : public TransitionCloudsBase {
public:
    static constexpr float kHideDelay = 1.f;
    static TransitionBottomClouds* create(Factory factory);
    void hideOutScene() override;
    void showInScene() override;
    bool initWithFactory(Factory factory);
};

/// A map zooming into a point (the kingdom to a caravan board or a village).
class TransitionCloudsZoomIn : public TransitionCloudsBase {
public:
    static constexpr float kZoomTime = 1.f;
    static constexpr float kEaseRate = 4.f;
    static constexpr float kCloudDelay = 0.3f;
    static TransitionCloudsZoomIn* create(Factory factory, const engine::Vec2& focus, float zoom);
    void hideOutScene() override;
    void showInScene() override;

protected:
    engine::Vec2 mFocus;
    float mfZoom = 1.f;
};

/// The village to the kingdom map: the map zooms out of the village's point.
class TransitionCloudsZoomOut : public TransitionCloudsZoomIn {
public:
    static TransitionCloudsZoomOut* create(Factory factory, const engine::Vec2& focus, float zoom);
    void hideOutScene() override;
    void showInScene() override;
};

/// A colour fades in over half the duration and out over the other half.
class TransitionDefferedFade : public TransitionDeferredLoad {
public:
    static TransitionDefferedFade* create(float duration, const engine::Color3B& color, Factory factory);
    void hideOutScene() override;
    void showInScene() override;
    engine::LayerColor* GetColorLayer() const { return mpLayer; }

protected:
    float mfDuration = 0.f;
    engine::Color4B mColor;
    engine::LayerColor* mpLayer = nullptr;
};

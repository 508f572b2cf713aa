#pragma once
// The base of every popup. A popup never opens or closes itself: the running scene builds it on
// request, pushes it on its popup stack and shows it, and a popup that wants to close asks its
// scene to destroy the popup of its type (SelfDestroy). The base runs the show animation (0.5 ->
// 1.05 -> 1.0) and the hide animation (-> 0.5), tells its scene at the start and end of each, and
// sends the popup events 104 (opened), 105 (closed) and 102 (destroyed) with itself as payload.
// Its touch listener does not swallow: whatever lies beneath is kept quiet by turning its input
// off, which the scene does while popups are stacked.

#include <cstdint>

#include "core/popups/SRPopupType.h"
#include "engine/scene/Node.h"

class SRScene;
class SRButton;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class FiniteTimeAction;
class Touch;
}  // namespace engine

class SRPopup : public engine::Node {
public:
    SRPopup(SRScene* scene, SRPopupType type);
    /// Leaves the scene's stack and sends 102, for a popup that was pushed while it still has a scene.
    ~SRPopup() override;

    bool init() override;
    /// Marks for a text check that the popup covers its scene on purpose, then visits as a node.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;
    using Node::visit;

    virtual void ShowPopup(float duration);
    virtual void HidePopup(float duration, bool destroy);
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// The ends of the animations; called at once for a duration of 0.
    virtual void HandleShowAnimationFinished();
    virtual void HandleHideAnimationFinished();
    /// Asks the scene to destroy the first popup of this popup's type.
    virtual void SelfDestroy();
    virtual void ShowAnimationSetup();
    virtual engine::FiniteTimeAction* CreateShowAnimationAction(float duration);
    virtual engine::FiniteTimeAction* CreateHideAnimationAction(float duration);
    /// A popup of the type opened above this one. The few that keep a control working under it turn
    /// it back on here (the shop's buttons under a building's bubble, the sea entry's close button
    /// under its cargo popup); the scene calls it only for those pairs.
    virtual void HandlePopupOpenedAbove(SRPopupType) {}

    /// Registers or removes the touch listener: a fixed priority when `priority` is not 0, else the
    /// popup's place in the scene graph.
    void SetOnTouchEventsEnabled(bool enabled, int priority);

    /// 13 points inside the top-right corner of the content size.
    engine::Vec2 CalculateStandardCloseButtonPosition() const;
    /// The standard close button, placed but not added; the caller adds it and sets its callback.
    SRButton* CreateStandardCloseButton();

    /// False for the kinds a back key must not close (loading, name entry, results, ...).
    static bool CanPopupBeClosedByBackButton(SRPopupType type);

    SRScene* mpScene;
    SRPopupType mePopupType;
    bool mbInputEnabled = true;
    bool mbUsesShadow = false;
    bool mbHidesOtherPopups = false;
    bool mbHiddenForDestruction = false;
    bool mbDisablesPopupBeneath = true;
    uint8_t miShadowOpacity = 128;
    float mfShadowFadeTime = 0.f;
    bool mbRemoveFromStackOnDestroy = true;
    /// Retained while set.
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    /// Set by the scene's push. A popup whose build failed was never pushed, so its destruction
    /// must neither touch the stack nor pump the scene's queue from inside the factory.
    bool mbPushedOnStack = false;

    static constexpr float kShowTime = 0.2f;
    static constexpr float kHideTime = 0.1f;
    static constexpr float kShownScale = 1.f;
    static constexpr float kOvershootScale = 1.05f;
    static constexpr float kHiddenScale = 0.5f;
    static constexpr float kCloseButtonInset = 13.f;
    static constexpr float kCloseButtonScale = 1.7f;
};

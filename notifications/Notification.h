#pragma once
// The base of every in-game notification. The notification manager builds one for a queued entry,
// tags it, adds it to the running scene and calls Show; the notification animates itself in, lets
// the player dismiss it (or dismisses itself), animates itself out, removes itself from the scene
// and sends event 189 (`VRNEventData<Notification*>`), upon which the manager shows the next one.
//
// A subclass calls the base Show and Hide first and ends its animations in OnShowFinish and
// OnHideFinish; an override of OnHideFinish calls the base last, since the base ends the node's life.

#include <string>
#include <utility>

#include "core/events/VRNEvent.h"
#include "engine/scene/Node.h"
#include "notifications/PNManager.h"

class SRScene;

namespace engine {
class ActionInterval;
class EventListenerTouchOneByOne;
class Event;
class Touch;
}  // namespace engine

class Notification : public engine::Node {
public:
    /// The screen edge a talking head looks in from, as edge flags; every top position has bit 1.
    enum Position : int {
        kPositionTop = 1,
        kPositionRight = 2,
        kPositionTopRight = 3,
        kPositionBottom = 4,
        kPositionLeft = 8,
        kPositionTopLeft = 9,
    };

    /// The tag of the swinging sprite inside a talking head's container.
    static constexpr int kTalkingHeadSpriteTag = 1010;
    /// The head container's mark for a text check: a figure sliding in, a figure on screen at rest.
    static constexpr int kTalkingHeadMarkTag = 1011;

    ~Notification() override;
    /// Drawn as an overlay: a notice covers the scene and its bars beneath it on purpose.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;
    using engine::Node::visit;

    bool init() override;

    virtual void Show(SRScene* scene);
    virtual void Hide();
    /// Hides unless an animation runs; the back key's way out.
    virtual void Close();
    /// True registers a swallowing touch listener at this node's scene-graph priority (once);
    /// false removes it.
    virtual void SetInputEnabled(bool enabled);
    /// True: every touch that begins anywhere is this notification's.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void OnShowFinish();
    /// Leaves the parent and sends 189; the node stays alive until the event has been dispatched.
    virtual void OnHideFinish();

    NotificationType GetType() const { return meType; }
    const std::string& GetNotificationName() const { return msName; }
    bool IsBusy() const { return mbBusy; }
    bool IsInputEnabled() const { return mpTouchListener != nullptr; }

    /// A speaking character's head from the sprite frame, in a container turned to look in from
    /// the position; the sprite wiggles without end.
    static engine::Node* CreateTalkingHead(const std::string& spriteFrameName, Position position);
    /// -10 then +10 degrees, 0.7 s each with a sine ease, repeated forever.
    static engine::ActionInterval* CreateNotificationWiggleAction();
    /// Tilts the node by +5 degrees and starts a wiggle on it.
    static void RunWiggleActionOnNode(engine::Node* node);
    /// How far a talking head's notice slides in: 1.2 head heights along the head's turn.
    static engine::Vec2 SlideVectorForHead(const engine::Node* head);
    /// Where such a notice starts: the screen point (a fraction of the visible size), 0.53 of the
    /// slide back, mostly outside the screen.
    static engine::Vec2 StartPosition(const engine::Vec2& fraction, const engine::Vec2& slide);
    /// The slide from `start` lengthened so that the head (a child of the notice) ends wholly in the
    /// visible area, where a player sees all of it.
    static engine::Vec2 SlideKeepingHeadInView(const engine::Node* head, const engine::Vec2& start,
                                               const engine::Vec2& slide);

protected:
    Notification(NotificationType type, std::string name) : meType(type), msName(std::move(name)) {}

private:
    NotificationType meType;
    std::string msName;
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    bool mbBusy = false;
};

/// 189: the notification has hidden and left its parent; it is alive during the dispatch.
class VRNEventNotificationHidden : public VRNEvent {
public:
    explicit VRNEventNotificationHidden(Notification* notification)
        : VRNEvent("Notification hidden", kVRNEventNotificationHidden, new VRNEventData<Notification*>(notification)) {}
};

/// A notice without its own screen yet: it shows and hides again on its first frame, so the queue
/// goes on and listeners of 189 see it pass.
class PassingNotification : public Notification {
public:
    void Show(SRScene* scene) override;
    void Hide() override;

protected:
    using Notification::Notification;
    /// Runs on the first frame, before the notice hides.
    virtual void OnPassing() {}
};

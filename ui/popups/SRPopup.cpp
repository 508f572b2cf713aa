/*
 * Runs a popup's life between being shown and being destroyed. ShowPopup and HidePopup each stop
 * the running actions, turn input off and tell the scene, then play an animation whose last step
 * calls the matching finish handler; that handler reports to the scene again and sends an event.
 * With a duration of 0 the same handler runs at once. The touch listener is held with a reference
 * of its own, which is given back when touch is disabled or the popup is destroyed.
 */
#include "ui/popups/SRPopup.h"

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Renderer.h"
#include "ui/SRButton.h"

namespace {
// The payload is the bare popup pointer. The destroyed event is sent from the base destructor,
// when the derived part is already gone, so its receivers may compare the pointer but not call
// into the popup.
void SendPopupEvent(const char* name, VRNEventType type, SRPopup* popup) {
    sendEvent(new VRNEvent(name, type, new VRNEventData<SRPopup*>(popup)));
}
}  // namespace

SRPopup::SRPopup(SRScene* scene, SRPopupType type) : mpScene(scene), mePopupType(type) {}

SRPopup::~SRPopup() {
    // Removed here although input normally goes off before a popup dies: a popup destroyed with its
    // input on (its scene went first) would leave a fixed-priority listener calling into freed memory.
    if (mpTouchListener) {
        if (mpTouchListener->isRegistered()) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
        mpTouchListener = nullptr;
    }
    if (mpScene && mbRemoveFromStackOnDestroy && mbPushedOnStack) {
        mpScene->RemovePopupFromStack(this);
        SendPopupEvent("VRNEventType::kVRNEventPopupDestroyed", kVRNEventPopupDestroyed, this);
    }
}

void SRPopup::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) {
    if (engine::Renderer* target = engine::Renderer::getActiveTarget()) renderer = target;
    if (renderer && isVisible()) renderer->markCover(getGlobalZOrder());
    engine::Node::visit(renderer, parentTransform, parentDirty);
}

bool SRPopup::init() { return engine::Node::init(); }

void SRPopup::ShowPopup(float duration) {
    // A show can interrupt a hide: without this the hide's remaining steps would still flip the
    // visibility and report the popup closed.
    stopAllActions();
    SetInputEnabled(false);
    setVisible(true);
    if (mpScene) mpScene->HandlePopupBeingShown(this);
    if (duration == 0.f) {
        HandleShowAnimationFinished();
        // ShowAnimationSetup and the actions are skipped on this path, so a popup left at 0.5 by
        // an earlier hide gets its full size here.
        setScale(kShownScale);
        return;
    }
    ShowAnimationSetup();
    runAction(engine::Sequence::create(CreateShowAnimationAction(duration),
                                       engine::CallFunc::create([this] { HandleShowAnimationFinished(); })));
}

void SRPopup::HidePopup(float duration, bool destroy) {
    stopAllActions();
    SetInputEnabled(false);
    mbHiddenForDestruction = destroy;
    if (mpScene) mpScene->HandlePopupBeingHidden(this);
    if (duration == 0.f) {
        HandleHideAnimationFinished();
        return;
    }
    // The popup goes invisible before its closing is reported. ToggleVisibility flips the flag
    // rather than clearing it, so the sequence relies on a popup that is visible when it starts.
    runAction(engine::Sequence::create(CreateHideAnimationAction(duration), engine::ToggleVisibility::create(),
                                       engine::CallFunc::create([this] { HandleHideAnimationFinished(); })));
}

bool SRPopup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void SRPopup::onTouchEnded(engine::Touch*, engine::Event*) {}

void SRPopup::HandleShowAnimationFinished() {
    // Input goes on before the scene and the event's listeners hear of the opening, so whatever
    // they switch off in response stays off.
    if (!mbHiddenForDestruction) SetInputEnabled(true);
    mbHiddenForDestruction = false;
    if (mpScene) mpScene->HandlePopupOpened(this);
    SendPopupEvent("VRNEventType::kVRNEventPopupOpened", kVRNEventPopupOpened, this);
}

void SRPopup::HandleHideAnimationFinished() {
    // Without a scene the closed event is not sent either, whereas the opened one is.
    if (!mpScene) return;
    SendPopupEvent("VRNEventType::kVRNEventPopupClosed", kVRNEventPopupClosed, this);
    // May drop the popup's last reference: nothing of this object is touched afterwards.
    mpScene->HandlePopupClosed(this);
}

void SRPopup::SelfDestroy() {
    if (mpScene) mpScene->TryToDestroyPopup(mePopupType);
}

void SRPopup::ShowAnimationSetup() { setScale(kHiddenScale); }

engine::FiniteTimeAction* SRPopup::CreateShowAnimationAction(float duration) {
    // With kShowTime (0.2 s) this takes 0.1 s from 0.5 up to 1.05 and 0.1 s back to 1. ScaleTo
    // starts from the current scale, so ShowAnimationSetup has to run first.
    return engine::Sequence::create(engine::ScaleTo::create(duration * 0.5f, kOvershootScale),
                                    engine::ScaleTo::create(duration * 0.5f, kShownScale));
}

engine::FiniteTimeAction* SRPopup::CreateHideAnimationAction(float duration) {
    return engine::ScaleTo::create(duration, kHiddenScale);
}

void SRPopup::SetOnTouchEventsEnabled(bool enabled, int priority) {
    // The node's own dispatcher: it outlives the director's teardown as long as the node does.
    engine::EventDispatcher* dispatcher = mEventDispatcher;
    if (enabled) {
        // A second enable changes nothing, not even the priority; to change that, disable first.
        if (mpTouchListener) return;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
        listener->setSwallowTouches(false);
        // Held here too: the dispatcher may drop it first (its node's cleanup, its own teardown).
        listener->retain();
        mpTouchListener = listener;
        if (priority != 0)
            dispatcher->addEventListenerWithFixedPriority(listener, priority);
        else
            dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        return;
    }
    if (!mpTouchListener) return;
    // The dispatcher may have dropped the listener already; the release below is due in either
    // case, against the retain made on enabling.
    if (mpTouchListener->isRegistered()) dispatcher->removeEventListener(mpTouchListener);
    mpTouchListener->release();
    mpTouchListener = nullptr;
}

engine::Vec2 SRPopup::CalculateStandardCloseButtonPosition() const {
    const engine::Size& size = getContentSize();
    return engine::Vec2(size.width - kCloseButtonInset, size.height - kCloseButtonInset);
}

// The position is worked out from the popup's content size at this moment, so that size must be
// set before the call: 500 x 400 puts the button at (487, 387).
SRButton* SRPopup::CreateStandardCloseButton() {
    SRButton* button = SRButton::create(kButtonBGColor4, "x_icon.png", "", SRButton::Callback(), 0.f);
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    button->Resize(engine::Size(size.width * kCloseButtonScale, size.height * kCloseButtonScale));
    button->setPosition(CalculateStandardCloseButtonPosition());
    return button;
}

// Kinds not listed fall to the default and can be closed, so a new popup that must stay up has to
// be added here.
bool SRPopup::CanPopupBeClosedByBackButton(SRPopupType type) {
    switch (type) {
        case kSRPopupTypeNone:
        case kSRPopupTypeBoardFinished:
        case kSRPopupTypeEnterSeaResourceLoad:
        case kSRPopupTypeEndOfVillage:
        case kSRPopupTypeEnterKingdomName:
        case kSRPopupTypeEnterVillageName:
        case kSRPopupTypeChoosePuzzle:
        case kSRPopupTypePuzzleDiscovery:
        case kSRPopupTypeChestOpened:
        case kSRPopupTypeLoading:
        case kSRPopupTypeChooseSex:
        case kSRPopupTypeChallengeSummary:
        case kSRPopupTypeDailyReward:
            return false;
        default:
            return true;
    }
}

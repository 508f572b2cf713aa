// The hooks through which the tutorials steer the player on the kingdom map.

#include <memory>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "menus/BottomMenuBar.h"
#include "notifications/PNManager.h"
#include "ui/FingerPointer.h"
#include "ui/popups/SRPopup.h"

namespace {

constexpr int kTopZ = 2147483647;
constexpr int kRatePopup = 39;
constexpr float kFingerFadeSeconds = 0.3f;

// The spot hint's touch listener (at most one) and whether the current touch began on the spot.
engine::EventListenerTouchOneByOne* sSpotHintListener = nullptr;
bool sSpotTouchBeganInside = false;

// Clearing the pointer makes a repeated call do nothing.
void RemoveSpotHintListener() {
    if (!sSpotHintListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(sSpotHintListener);
    sSpotHintListener = nullptr;
}

// A bus listener of several kinds that ends itself once its function answers true.
class EndingListener final : public VRNEventListenerFunctional {
public:
    using VRNEventListenerFunctional::VRNEventListenerFunctional;
    bool HandleEvent(const VRNEvent* event) override {
        const bool finished = VRNEventListenerFunctional::HandleEvent(event);
        // The object deletes itself only when the bus really gave it up. After that no member may
        // be touched, which is why the answer below is a constant.
        if (finished && removeListener(this)) delete this;
        return false;
    }
};

// A continuation that runs at most once, whoever calls it.
std::function<void()> Once(std::function<void()> continuation) {
    // Copies of the returned function share this one slot. It is emptied before the call, so a tap
    // followed by a scene change runs the continuation once, and so does a continuation that
    // triggers itself again.
    auto pending = std::make_shared<std::function<void()>>(std::move(continuation));
    return [pending] {
        std::function<void()> next;
        next.swap(*pending);
        if (next) next();
    };
}

// Takes the pointer by reference to null it, so forgetting the same listener twice is harmless.
void Forget(VRNEventListenerFunctional*& listener) {
    if (listener && removeListener(listener)) delete listener;
    listener = nullptr;
}

}  // namespace

// Shows the finger and then waits for whichever comes first, a tap on the spot or a scene change.
// Both paths call the same run-once function.
void KingdomScene::TutorialSuggestClickingOnSpot(int spot, std::function<void()> continuation) {
    auto next = Once(std::move(continuation));
    RunWhenNotificationsFinish(this, [this, spot, next] {
        // Read when the notifications are done, not when the hint was requested, since the wait
        // lies in between.
        LandLayer* layer = mpLandLayer;
        // Without a layer the iterator is only a placeholder; the test below checks the layer
        // first and so never compares it.
        auto found = layer ? layer->mSpots.find(spot) : decltype(layer->mSpots.end()){};
        if (!layer || found == layer->mSpots.end() || !layer->mpMapNode) {
            engine::log("KingdomScene", engine::LogLevel::Info,
                        "KingdomScene::TutorialSuggestClickingOnSpot no spot with id %d found", spot);
            next();
            return;
        }
        LandSpot* node = found->second;
        engine::RefPtr<FingerPointer> finger(FingerPointer::create(-50.f, FingerPointer::kAnimationTap));
        if (finger) {
            finger->setPosition(node->getPosition());
            finger->setOpacity(0);
            finger->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(kFingerFadeSeconds, 255)));
            layer->mpMapNode->addChild(finger.get(), kTopZ);
        }
        // A second hint replaces the first one's listener.
        RemoveSpotHintListener();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The tap is left to the map as well, so the spot reacts as it would without the hint.
        listener->setSwallowTouches(false);
        auto inside = [layer, node](engine::Touch* touch) {
            // Converting into the map node's space at each touch keeps the test right after the
            // map has moved.
            const engine::Vec2 point = layer->mpMapNode->convertToNodeSpace(touch->getLocation());
            return layer->MapRectOf(node).containsPoint(point);
        };
        listener->onTouchBegan = [inside](engine::Touch* touch, engine::Event*) {
            // Accepts every touch, because a refused one would bring no end callback; where it
            // began is only remembered.
            sSpotTouchBeganInside = inside(touch);
            return true;
        };
        listener->onTouchEnded = [inside, finger, next](engine::Touch* touch, engine::Event*) {
            // Both ends must lie on the spot: a touch that starts there and slides off leaves the
            // hint in place.
            if (!sSpotTouchBeganInside || !inside(touch)) return;
            if (finger) finger->removeFromParent();
            // Precedes the continuation, which may set up another hint whose listener would
            // otherwise be the one removed here.
            RemoveSpotHintListener();
            next();
        };
        sSpotHintListener = listener;
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        // A one-shot, so that a bus cleaned up before the scene changes takes it with it.
        runOnEvent(kVRNEventSceneChanging, [next, listener](const VRNEvent*) {
            next();
            // Compares first because a later hint may have installed its own listener, which this
            // callback must leave alone. After a tap the pointer is null and nothing matches.
            if (sSpotHintListener == listener) RemoveSpotHintListener();
            return true;
        });
    });
}

void KingdomScene::TutorialEnableCastleShop() {
    if (!mpLandLayer || !mpLandLayer->mpLandSave) return;
    mpLandLayer->mpLandSave->SetCastleShopEnabled(true);
    // Refreshed after the save has changed, so the buttons can reflect the new state.
    if (BottomMenuBar* bar = GetBottomMenuBar()) bar->RefreshButtonEnablity();
}

void KingdomScene::TutorialSuggestBuyingCastle(int castleEntity, std::function<void()> continuation) {
    if (BottomMenuBar* bar = GetBottomMenuBar()) bar->SuggestBuyingCastle(castleEntity);
    auto* listener = new EndingListener([this, continuation](VRNEventListenerFunctional*, const VRNEvent* event) {
        // Looked up at each event instead of captured, so a bar that has gone is met as null and
        // not as a stale pointer.
        BottomMenuBar* bar = GetBottomMenuBar();
        switch (event->GetType()) {
            case kVRNEventBuildModeEnded:
                if (bar) bar->StopSuggesting();
                // False keeps the listener waiting: the end of build mode stops the suggestion but
                // not the wait for the popup.
                return false;
            case kVRNEventPopupOpened: {
                auto* opened = event->GetDataAs<VRNEventData<SRPopup*>>();
                // Other popups, and events without a popup, change nothing; type 25 keeps waiting,
                // while type 39 ends the hint and continues.
                if (!opened || !opened->value || opened->value->mePopupType != kRatePopup) return false;
                if (bar) bar->StopSuggesting();
                if (continuation) continuation();
                return true;
            }
            case kVRNEventSceneChanging:
                if (bar) bar->StopSuggesting();
                return true;
            default:
                return false;
        }
    });
    // One object is registered for all three kinds, and EndingListener removes and deletes it once
    // the function answers true.
    for (VRNEventType type : {kVRNEventBuildModeEnded, kVRNEventSceneChanging, kVRNEventPopupOpened})
        registerListener(listener, type);
}

void KingdomScene::TutorialForceOnCaravanArrivedToObstacle(int obstacle, std::function<void()> continuation) {
    if (!mpLandLayer) return;
    mpLandLayer->onCaravanArrivedToObstacle(obstacle);
    if (continuation) continuation();
}

void KingdomScene::TutorialSuggestChangingKingdomName(std::function<void()> continuation) {
    if (!mpLandLayer || !mpLandLayer->mpKingdomLabel) return;
    struct NameHint {
        engine::RefPtr<FingerPointer> finger;
        VRNEventListenerFunctional* fadeOut = nullptr;
        VRNEventListenerFunctional* fadeIn = nullptr;
        VRNEventListenerFunctional* renamed = nullptr;
    };
    // Shared by all the callbacks, so that whichever ends the hint can reach the finger and the
    // other listeners.
    auto hint = std::make_shared<NameHint>();
    KingdomLabel* label = mpLandLayer->mpKingdomLabel;
    hint->finger = FingerPointer::create(-140.f, FingerPointer::kAnimationTap);
    if (hint->finger) {
        const engine::Size size = label->getContentSize();
        // Relative to the label, whose child the finger becomes: a label of 600 by 200 gives (300,
        // 130), a little above the middle.
        hint->finger->setPosition(size.width * 0.5f, size.height * 0.65f);
        hint->finger->fadeIn();
        label->addChild(hint->finger.get(), kTopZ);
    }
    hint->fadeOut = runOnEvent(kVRNEventPopupWillOpen, [hint](const VRNEvent*) {
        if (hint->finger) hint->finger->fadeOut();
        return false;
    });
    hint->fadeIn = runOnEvent(kVRNEventPopupDestroyed, [this, hint](const VRNEvent*) {
        // With two popups open, closing one still leaves the name covered, so the finger returns
        // only when none is left.
        if (hint->finger && !GetTopmostPopup()) hint->finger->fadeIn();
        return false;
    });
    hint->renamed = runOnEvent(kVRNEventKingdomNameChanged, [hint, continuation](const VRNEvent*) {
        if (hint->finger) hint->finger->removeFromParent();
        Forget(hint->fadeOut);
        Forget(hint->fadeIn);
        // Without this the scene change callback would later pass a listener that no longer exists
        // to Forget.
        hint->renamed = nullptr;  // ends itself with this answer
        if (continuation) continuation();
        return true;
    });
    // Leaving drops the remaining listeners without continuing. After a rename all three pointers
    // are already null and the calls do nothing.
    runOnEvent(kVRNEventSceneChanging, [hint](const VRNEvent*) {
        Forget(hint->fadeOut);
        Forget(hint->fadeIn);
        Forget(hint->renamed);
        return true;
    });
}

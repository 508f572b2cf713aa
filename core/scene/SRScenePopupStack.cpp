// SRScene: the popup stack, the four popup hooks, the shadow overlay and the extra shadow layers.

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/scene/SceneNotifications.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Layer.h"
#include "profile/Profile.h"
#include "ui/popups/SRPopup.h"

namespace {
// The event carries the popup pointer itself, so a listener works on the popup object rather than
// on its type.
void SendPopupEvent(const char* name, VRNEventType type, SRPopup* popup) {
    sendEvent(new VRNEvent(name, type, new VRNEventData<SRPopup*>(popup)));
}
}  // namespace

// ---- stack --------------------------------------------------------------------------------------

void SRScene::AddPopupToStack(SRPopup* popup) {
    // The steps before the push depend on the old stack: the topmost popup here is the one about
    // to be covered. Null is refused, which is why the stack can be trusted to hold real entries
    // when its back is read as the topmost popup.
    if (!popup) return;
    if (SRPopup* top = GetTopmostPopup()) {
        if (popup->mbDisablesPopupBeneath) top->SetInputEnabled(false);
        if ((top->mePopupType == kSRPopupTypeEnterSea && popup->mePopupType == kSRPopupTypeEnterSeaResourceLoad) ||
            (top->mePopupType == kSRPopupTypeVillageShop && popup->mePopupType == kSRPopupTypeNonBlocking))
            top->HandlePopupOpenedAbove(popup->mePopupType);
    } else if (IsLowPerformanceDevice()) {
        // Reached only when the stack was empty, so a pile of popups halts the animations once, at
        // its first popup.
        sendEvent(new VRNEvent("Halt village animations", kVRNEventHaltAnimations));
    }
    mvPopupStack.push_back(popup);
    popup->mbPushedOnStack = true;
}

void SRScene::RemovePopupFromStack(SRPopup* popup) {
    auto it = std::find(mvPopupStack.begin(), mvPopupStack.end(), popup);
    if (it == mvPopupStack.end()) return;
    // Position has to be read before the erase, which invalidates the iterator. Removing a popup
    // from the middle leaves input where it was; removing the top one hands input to the popup
    // that becomes topmost.
    const bool wasTop = (it + 1 == mvPopupStack.end());
    mvPopupStack.erase(it);
    popup->mbPushedOnStack = false;
    if (wasTop && !mvPopupStack.empty() && mvPopupStack.back()) mvPopupStack.back()->SetInputEnabled(true);
    if (mvPopupStack.empty()) {
        if (IsLowPerformanceDevice()) sendEvent(new VRNEvent("Resume village animations", kVRNEventResumeAnimations));
        SetInputEnabled(true);
    }
}

// Works by type and takes the lowest match on the stack. The gate and animation steps run before
// the null check, so they take effect even when no such popup is stacked and the answer is false.
bool SRScene::TryToDestroyPopup(SRPopupType type) {
    SRPopup* popup = GetPopupFromStack(type);
    const bool discoveryOffVillage = type == kSRPopupTypePuzzleDiscovery && meSceneType != kSceneTypeVillage;
    if (discoveryOffVillage || type == kSRPopupTypeLevelUp) {
        // The gate must be open before the retry on the next line, since CanShowNotifications
        // reads this flag.
        mbCanShowNotifications = true;
        if (ISceneNotifications* notifications = ISceneNotifications::Get()) notifications->TryToDisplayNotification();
    } else if (IsLowPerformanceDevice()) {
        // Animations resume only once no other popup covers the village; the removal of the last
        // popup announces it again, which does no harm.
        const int others = GetNumberOfActivePopups() - (popup ? 1 : 0);
        // The popup being destroyed is still stacked here, hence the subtraction. With two popups
        // stacked and one of them the target, others is 1 and nothing is sent; with the target
        // alone it is 0 and the animations resume.
        if (others == 0) sendEvent(new VRNEvent("Resume village animations", kVRNEventResumeAnimations));
    }
    if (!popup) return false;
    popup->HidePopup(SRPopup::kHideTime, true);
    return true;
}

// Takes the popup as given: it does not look it up on the stack, and unlike the overload by type
// it leaves the notification gate and the animations alone.
bool SRScene::TryToDestroyPopup(SRPopup* popup) {
    if (!popup) return false;
    popup->HidePopup(SRPopup::kHideTime, true);
    return true;
}

void SRScene::RemoveAllPopups() {
    if (mvPopupStack.empty()) return;
    // Tells HandlePopupBeingHidden how many hides belong to this sweep. It must be set before the
    // first hide, or a popup with mbHidesOtherPopups would show again the ones beneath it that are
    // also going.
    miPopupsBeingRemoved = static_cast<int>(mvPopupStack.size());
    // A copy: hiding with a duration never changes the stack, but a zero-time hide in a subclass may.
    const std::vector<SRPopup*> popups = mvPopupStack;
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
        if (*it) (*it)->HidePopup(SRPopup::kHideTime, true);
}

SRPopup* SRScene::GetPopupFromStack(SRPopupType type) const {
    for (SRPopup* popup : mvPopupStack)
        if (popup && popup->mePopupType == type) return popup;
    return nullptr;
}

SRPopup* SRScene::GetTopmostPopup() const { return mvPopupStack.empty() ? nullptr : mvPopupStack.back(); }

// Returns the lowest index of the type, 0 being the bottom of the stack, or -1 when there is none;
// callers compare two indices to learn which popup lies beneath.
int SRScene::GetPopupIndexOnStack(SRPopupType type) const {
    for (size_t i = 0; i < mvPopupStack.size(); ++i)
        if (mvPopupStack[i] && mvPopupStack[i]->mePopupType == type) return static_cast<int>(i);
    return -1;
}

bool SRScene::HasAnyBlockingPopups() const { return !IsStackClear(); }

bool SRScene::IsPopupOnStack(const SRPopup* popup) const {
    return popup && std::find(mvPopupStack.begin(), mvPopupStack.end(), popup) != mvPopupStack.end();
}

bool SRScene::IsPopupOnCurrentSceneStack(SRPopupType type) { return GetPopupFromCurrentSceneStack(type) != nullptr; }

bool SRScene::IsPopupOnCurrentSceneStack(SRPopup* popup) {
    SRScene* scene = GetRunningSRScene();
    return scene && scene->IsPopupOnStack(popup);
}

SRPopup* SRScene::GetPopupFromCurrentSceneStack(SRPopupType type) {
    SRScene* scene = GetRunningSRScene();
    return scene ? scene->GetPopupFromStack(type) : nullptr;
}

// ---- the four hooks -----------------------------------------------------------------------------

void SRScene::HandlePopupBeingShown(SRPopup* popup) {
    if (!popup) return;
    SendPopupEvent("VRNEventType::kVRNEventPopupWillOpen", kVRNEventPopupWillOpen, popup);
    // Only a topmost popup may hide the rest. They are hidden with false where the destroying
    // calls pass true, because HandlePopupBeingHidden shows them again once this popup goes.
    if (popup->mbHidesOtherPopups && popup == GetTopmostPopup())
        for (SRPopup* other : std::vector<SRPopup*>(mvPopupStack))
            if (other && other != popup) other->HidePopup(SRPopup::kHideTime, false);
    if (popup->mbUsesShadow && mpShadowOverlay) {
        if (popup->mfShadowFadeTime == 0.f)
            ShowShadowOverlay(popup->miShadowOpacity);
        else
            ShowShadowOverlay(popup->mfShadowFadeTime, popup->miShadowOpacity);
        // The overlay is shared by all popups, so it moves to just under the newest one: for a
        // popup at z-order 43 it goes to 42, above a sibling popup at 40.
        mpShadowOverlay->setLocalZOrder(popup->getLocalZOrder() - 1);
        // Counts the popups relying on the overlay. HandlePopupBeingHidden takes one off under the
        // same condition, so both tests must change together.
        ++miShadowUsers;
    }
}

void SRScene::HandlePopupOpened(SRPopup* popup) {
    if (!popup) return;
    // A popup that finishes opening beneath another one gets its input switched off, not on.
    popup->SetInputEnabled(popup == GetTopmostPopup());
    if (popup->mePopupType == kSRPopupTypeNonBlocking) {
        const int first = GetPopupIndexOnStack(kSRPopupTypeNonBlocking);
        const int shop = GetPopupIndexOnStack(kSRPopupTypeVillageShop);
        // AddPopupToStack tells the shop only when it is directly underneath; this also covers
        // popups in between. With the shop at 0 and the first popup of the other type at 2, the
        // shop is told; a missing shop gives -1 and is skipped.
        if (shop >= 0 && shop < first)
            if (SRPopup* open = mvPopupStack[shop]) open->HandlePopupOpenedAbove(kSRPopupTypeNonBlocking);
    }
    if (popup->mePopupType == kSRPopupTypeEnterSeaResourceLoad) {
        const int first = GetPopupIndexOnStack(kSRPopupTypeEnterSeaResourceLoad);
        const int sea = GetPopupIndexOnStack(kSRPopupTypeEnterSea);
        if (sea >= 0 && sea < first)
            if (SRPopup* entry = mvPopupStack[sea]) entry->HandlePopupOpenedAbove(kSRPopupTypeEnterSeaResourceLoad);
    }
}

void SRScene::HandlePopupBeingHidden(SRPopup* popup) {
    if (!popup) return;
    SendPopupEvent("VRNEventType::kVRNEventPopupWillHide", kVRNEventPopupWillHide, popup);
    // During RemoveAllPopups each hide uses up one count instead of showing other popups again.
    // Three stacked popups take it from 3 to 0, and the next ordinary hide reaches the branch
    // below.
    if (miPopupsBeingRemoved > 0) {
        --miPopupsBeingRemoved;
    } else if (popup->mbHidesOtherPopups && popup == GetTopmostPopup()) {
        for (SRPopup* other : std::vector<SRPopup*>(mvPopupStack))
            if (other && other != popup) other->ShowPopup(SRPopup::kShowTime);
    }
    if (popup->mbUsesShadow && mpShadowOverlay) {
        const int users = --miShadowUsers;
        // The count can drop below zero after TryToHideShadowOverlay has already cleared it, so it
        // is set back to 0 here.
        if (users <= 0) {
            miShadowUsers = 0;
            HideShadowOverlay();
        } else {
            // The search starts below the top entry and goes down to the nearest popup that uses
            // the shadow. For A with shadow, B without and C with, hiding C leaves one user; B is
            // passed over and the overlay moves under A, keeping its opacity.
            for (int i = static_cast<int>(mvPopupStack.size()) - 2; i >= 0; --i) {
                SRPopup* below = mvPopupStack[i];
                if (below && below != popup && below->mbUsesShadow) {
                    mpShadowOverlay->setLocalZOrder(below->getLocalZOrder() - 1);
                    break;
                }
            }
        }
    }
    if (popup->mePopupType == kSRPopupTypeLevelUp) {
        Profile* profile = Profile::GetInstance();
        // Both profile flags are needed. Passing true queues the request if it is refused at this
        // moment.
        if (profile && profile->ShowRateGamePopup && profile->ShowRateGamePopupThisSession)
            TryToAddPopup(kSRPopupTypeRateGame, nullptr, true);
    }
}

void SRScene::HandlePopupClosed(SRPopup* popup) {
    if (!popup) return;
    // Popups hidden only to make room for another one stay attached, so that they can be shown
    // again.
    if (popup->mbHiddenForDestruction) popup->removeFromParent();
}

// ---- shadow overlay -----------------------------------------------------------------------------

void SRScene::ShowShadowOverlay(uint8_t opacity) {
    if (!mpShadowOverlay) return;
    // Stopping the actions also cancels a fade-out in progress, whose final callback would
    // otherwise make the overlay invisible after it was shown.
    mpShadowOverlay->stopAllActions();
    mpShadowOverlay->setVisible(true);
    mpShadowOverlay->setOpacity(opacity);
}

void SRScene::ShowShadowOverlay(float time, uint8_t opacity) {
    if (!mpShadowOverlay) return;
    mpShadowOverlay->stopAllActions();
    if (!mpShadowOverlay->isVisible()) mpShadowOverlay->setVisible(true);
    mpShadowOverlay->runAction(engine::FadeTo::create(time, opacity));
}

void SRScene::HideShadowOverlay() {
    if (!mpShadowOverlay || !mpShadowOverlay->isVisible()) return;
    mpShadowOverlay->stopAllActions();
    mpShadowOverlay->setOpacity(0);
    mpShadowOverlay->setVisible(false);
}

void SRScene::HideShadowOverlay(float time) {
    if (!mpShadowOverlay || !mpShadowOverlay->isVisible()) return;
    mpShadowOverlay->stopAllActions();
    engine::LayerColor* overlay = mpShadowOverlay;
    mpShadowOverlay->runAction(
        engine::Sequence::create(engine::FadeTo::create(time, 0), engine::CallFunc::create([overlay] {
                                     // Visibility and z-order change only when the fade is done,
                                     // so the overlay keeps its place while it darkens out. The
                                     // raw pointer is usable because the overlay itself runs this
                                     // action.
                                     overlay->setVisible(false);
                                     overlay->setLocalZOrder(kShadowOverlayZOrder);
                                 })));
}

void SRScene::TryToHideShadowOverlay(float time) {
    // Acts only for a single remaining user; with two or more, another popup still needs the
    // shadow. The count is cleared at once, before that popup reports its own hiding.
    if (miShadowUsers != 1) return;
    HideShadowOverlay(time);
    miShadowUsers = 0;
}

bool SRScene::IsShadowOverlayVisible() const {
    // An overlay at opacity 0 counts as not visible, as at the very start of a fade-in.
    return mpShadowOverlay && mpShadowOverlay->isVisible() && mpShadowOverlay->getOpacity() != 0;
}

void SRScene::SetShadowOverlayVisible(bool visible) {
    // Switches visibility alone; opacity, running actions and the user count stay as they are.
    if (mpShadowOverlay) mpShadowOverlay->setVisible(visible);
}

// ---- extra shadow layers ------------------------------------------------------------------------

int SRScene::GetShadowLayerTag(int zOrder) {
    // Adding as unsigned keeps the wrap well defined. For z-order 5 the sum is 2775402122, which
    // reads as -1519565174.
    return static_cast<int>(kShadowLayerTagBase + static_cast<uint32_t>(zOrder));
}

void SRScene::AddShadowLayer(uint8_t opacity, int zOrder, float time) {
    const int tag = GetShadowLayerTag(zOrder);
    // One layer per z-order: a second request for the same one is ignored, whatever its opacity or
    // time.
    if (getChildByTag(tag)) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The alpha given here never shows, since both branches below set the opacity before the layer
    // is added.
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), win.width, win.height);
    layer->setTag(tag);
    if (time == 0.f) {
        layer->setOpacity(opacity);
    } else {
        layer->setOpacity(0);
        layer->runAction(engine::FadeTo::create(time, opacity));
    }
    addChild(layer, zOrder);
}

void SRScene::RemoveShadowLayer(int zOrder, float time) {
    const int tag = GetShadowLayerTag(zOrder);
    if (time == 0.f) {
        removeChildByTag(tag, true);
        return;
    }
    auto* layer = dynamic_cast<engine::LayerColor*>(getChildByTag(tag));
    if (!layer) return;
    // Ends a fade-in that may still be running, so that two fades do not pull the opacity in
    // opposite directions.
    layer->stopAllActions();
    layer->runAction(engine::Sequence::create(engine::FadeTo::create(time, 0), engine::RemoveSelf::create(true)));
}

/*
 * Carries a popup's user from the price check to the board. CanPay compares the price with the
 * balance, Hold enters the price in the profile as a pending change, and Charge clears that entry
 * and books the real cost. LeaveForBoard then swaps the scene for a board behind a black fade. The
 * pending fields of the profile are the state that Hold and Charge share.
 */
#include "modes/BoardEntry.h"

#include <limits>

#include "core/scene/SRScene.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "menus/TopBar.h"
#include "modes/BoardScene.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/popups/SRPopup.h"
#include "village/VillageScene.h"

bool BoardEntry::CanPay(SRScene* scene, CurrencyType currency, int price, const std::string& source) {
    Profile* profile = Profile::GetInstance();
    // Without a profile the balance counts as 0, so a price of 0 still passes and any higher one
    // opens the popup for more currency.
    const int shown = profile ? profile->GetCurrencyValue(currency) : 0;
    if (shown >= price) return true;
    if (scene) scene->ShowPopupForMoreCurrency(currency, source);
    return false;
}

void BoardEntry::RefreshTopBar(CurrencyType currency) {
    if (TopBar::spInstance) TopBar::spInstance->UpdatePartForCurrency(currency, true);
}

// The pending value is assigned, not added up: holding 50 and then 30 leaves -30. Nothing is
// booked until Charge.
void BoardEntry::Hold(CurrencyType currency, int amount) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    if (currency == kCurrencyCoins)
        profile->PendingGoldChange = -amount;
    else if (currency == kCurrencyRunes)
        profile->PendingRunesChange = -amount;
    RefreshTopBar(currency);
}

// The hold is cleared before the booking, so the same amount is not both pending and spent. An
// amount of 0 only lifts the hold.
void BoardEntry::Charge(CurrencyType currency, int amount, const std::string& source) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    if (currency == kCurrencyCoins) {
        profile->PendingGoldChange = 0;
        if (amount > 0) profile->IncreaseGoldBy(-amount, source);
    } else if (currency == kCurrencyRunes) {
        profile->PendingRunesChange = 0;
        if (amount > 0) profile->IncreaseRunesBy(-amount, source);
    }
}

void BoardEntry::StopNotifications(SRPopup* popup) {
    if (popup && popup->mpScene) popup->mpScene->SetCanShowNotifications(false);
}

void BoardEntry::LeaveForBoard(SRPopup* popup, BoardMode mode, VillageDefinition* village) {
    SRScene* scene = popup ? popup->mpScene : nullptr;
    const engine::Color3B black(0, 0, 0);
    // A village scene has its own way out and is handed a function that builds the transition
    // later. The lambdas copy their values because this call has returned by then; the village
    // behind the pointer must still exist.
    if (auto* villageScene = dynamic_cast<VillageScene*>(scene)) {
        scene->TryToDestroyPopup(popup->mePopupType);
        villageScene->LeaveVillageAndGoToAnotherScene([mode, village, black]() -> engine::Node* {
            return TransitionDefferedFade::create(kFadeSeconds, black, [mode, village]() -> engine::Scene* {
                return BoardScene::sceneWithVillage(mode, kSceneTypeVillage, village, -1);
            });
        });
        return;
    }
    engine::Director::getInstance()->replaceScene(
        TransitionDefferedFade::create(kFadeSeconds, black, [mode, village]() -> engine::Scene* {
            return BoardScene::sceneWithVillage(mode, kSceneTypeNone, village, -1);
        }));
}

FingerPointer* BoardEntry::AddFinger(SRPopup* popup, const engine::Node* target) {
    if (!popup || !target) return nullptr;
    FingerPointer* finger = FingerPointer::create(-40.f, FingerPointer::kAnimationTap);
    if (!finger) return nullptr;
    // The target's position is relative to its parent, so the finger lands on it only if that
    // parent's origin coincides with the popup's.
    finger->setPosition(target->getPosition());
    finger->setOpacity(0);
    popup->addChild(finger, std::numeric_limits<int>::max());
    finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
    return finger;
}

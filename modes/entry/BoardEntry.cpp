/*
 * Gathers the steps that entry popups share: checking and taking a price, leaving for the board,
 * and building common widgets. Money passes through the profile's pending fields: Hold writes a
 * pending change, Charge clears it and books the real one, and CanPay reads the balance that
 * results. Nothing is stored here; lasting state sits in the profile, the config and the top bar,
 * each of which may be absent. LeaveForBoard comes last in any sequence, because the popup may not
 * outlive it.
 */
#include "modes/entry/BoardEntry.h"

#include <algorithm>
#include <limits>

#include "core/scene/SRScene.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

bool BoardEntry::CanPay(SRScene* scene, CurrencyType currency, int price, const std::string& source) {
    Profile* profile = Profile::GetInstance();
    // Without a profile the balance counts as 0, so a price of 0 still passes and a positive one
    // leads to the currency popup.
    const int shown = profile ? profile->GetCurrencyValue(currency) : 0;
    if (shown >= price) return true;
    if (scene) scene->ShowPopupForMoreCurrency(currency, source);
    return false;
}

void BoardEntry::RefreshTopBar(CurrencyType currency) {
    if (TopBar::spInstance) TopBar::spInstance->UpdatePartForCurrency(currency, true);
}

void BoardEntry::Hold(CurrencyType currency, int amount) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    // The pending change is assigned, not added up: Hold of 50 coins followed by Hold of 80 leaves
    // -80, so a popup can change its choice without releasing the old one first.
    if (currency == kCurrencyCoins)
        profile->PendingGoldChange = -amount;
    else if (currency == kCurrencyRunes)
        profile->PendingRunesChange = -amount;
    RefreshTopBar(currency);
}

void BoardEntry::Charge(CurrencyType currency, int amount, const std::string& source) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    if (currency == kCurrencyCoins) {
        // The hold must go when the real charge is booked, or the amount would count twice: 200
        // coins with 50 held show 150, and charging 50 with the hold still set would show 100.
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
    // A null popup gives a null scene, the cast below then fails, and the director path is taken.
    SRScene* scene = popup ? popup->mpScene : nullptr;
    const engine::Color3B black(0, 0, 0);
    if (auto* villageScene = dynamic_cast<VillageScene*>(scene)) {
        // From here on the popup is not touched. The lambdas capture only the mode, the village
        // pointer and the colour, by value, since they may run after this function has returned;
        // the village must therefore live until the board scene is built.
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
    // The position is copied without conversion, so it fits only when the target's parent shares
    // the popup's origin, as the menu from AddButtonMenu does.
    finger->setPosition(target->getPosition());
    finger->setOpacity(0);
    popup->addChild(finger, std::numeric_limits<int>::max());
    finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
    return finger;
}

bool BoardEntry::CashInReaches(const VillageDefinition* village, int price) {
    const Config* config = Config::GetInstance();
    if (!village || !config) return false;
    int value = 0;
    for (const auto& [id, quantity] : village->GetResourcesQuantities()) {
        const ResourceDefinition* resource = config->GetResourceDefinition(id);
        if (!resource || quantity <= 0) continue;
        // With a price of 100 and stocks worth 60, 50 and 30, the loop returns at 110 and never
        // looks at the third.
        value += resource->GetTotalCashinValue(quantity);
        if (value >= price) return true;
    }
    return false;
}

std::vector<ResourceDefinition*> BoardEntry::ActiveTileResources(
    const std::function<bool(const ResourceDefinition*)>& keep) {
    std::vector<ResourceDefinition*> resources;
    const Config* config = Config::GetInstance();
    if (!config) return resources;
    for (const auto& [id, group] : config->GetPuzzleGroups()) {
        (void)id;
        const PuzzleDefinition* tile = config->GetGlobalPuzzleDefinition(group->GetActivePuzzle());
        ResourceDefinition* resource = tile ? config->GetResourceDefinition(tile->GetResource()) : nullptr;
        // Active tiles of two groups can yield the same resource; the search keeps the first and
        // drops the repeat.
        if (resource && keep(resource) && std::find(resources.begin(), resources.end(), resource) == resources.end())
            resources.push_back(resource);
    }
    // A stable sort leaves resources with equal miOrder in group order.
    std::stable_sort(resources.begin(), resources.end(),
                     [](const ResourceDefinition* a, const ResourceDefinition* b) { return a->miOrder < b->miOrder; });
    return resources;
}

engine::Menu* BoardEntry::AddButtonMenu(SRPopup* popup, int z, const std::function<void()>& onClose,
                                        SRButton** closeButton) {
    engine::Menu* menu = engine::Menu::create();
    // Anchor and position at zero make the menu's coordinates equal to the popup's, so buttons can
    // be placed by popup positions.
    menu->setAnchorPoint(0.f, 0.f);
    menu->setPosition(0.f, 0.f);
    popup->addChild(menu, z);
    SRButton* close = popup->CreateStandardCloseButton();
    if (close) {
        // The callback is captured by copy, because the reference passed in may be gone by the
        // time the button is tapped.
        close->SetCallback([onClose](engine::Ref*) {
            if (onClose) onClose();
        });
        menu->addChild(close);
    }
    if (closeButton) *closeButton = close;
    return menu;
}

SRScale9Node* BoardEntry::AddInnerPanel(SRPopup* popup, const engine::Size& size, const engine::Vec2& at,
                                        SRScale9Node** coverOut) {
    SRScale9Node* panel = SRScale9Node::create("popup_bg_01.png", "popup_bg_02.png", "popup_bg_03.png", size);
    if (panel) {
        panel->setPosition(at);
        popup->addChild(panel, 0);
    }
    SRScale9Node* cover = SRScale9Node::create("popup_bg_04.png", "popup_bg_05.png", "", size);
    if (cover) {
        cover->setPosition(at);
        popup->addChild(cover, 1);
    }
    // The caller's pointer is written even when the cover could not be created, so it never keeps
    // an old value.
    if (coverOut) *coverOut = cover;
    return panel;
}

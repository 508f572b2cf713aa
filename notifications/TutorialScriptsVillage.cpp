// The village tutorials: the ship's bonus drops, the first building, entering the fields, the
// signpost, the runes for a field, and the ways into the boards: selling for a field's price, the
// sea, the mine and the portal's tools booster. A popup a later step needs is looked up again on
// the running scene's stack by its type: the player may have closed it meanwhile. Their callbacks look the manager and
// the scene up again when they run: a hint may call back after either has gone, and a callback that held its scene from
// the scene's own children or actions would keep it alive.

#include <memory>

#include "board/GameRuleset.h"
#include "core/events/VRNEventChangeChallangeTier.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/ResourceDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "modes/entry/EnterCavePopup.h"
#include "modes/entry/EnterFieldPopup.h"
#include "modes/entry/EnterMinePopup.h"
#include "modes/entry/EnterSeaPopup.h"
#include "notifications/TutorialScripts.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/popups/PortalPopup.h"
#include "village/scene/VillageScene.h"

namespace tutorialscripts {
namespace {
constexpr int kShipEntity = 120;
constexpr int kCampEntity = 96;
constexpr int kSignpostEntity = 169;
constexpr int kFirstTier = 1001;
constexpr int kSignpostVillage = 1;
constexpr int kRuneDialog = 8;

bool VillageIntroduction(TutorialManager&, const TutorialManager::Scenes&) { return false; }

VillageScene* RunningVillage() { return dynamic_cast<VillageScene*>(SRScene::GetRunningSRScene()); }

bool ShipBonusDrop(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (!scenes.village) return false;
    VillageScene* asked = scenes.village;
    asked->TutorialSuggestClickingOnEntity(kShipEntity, [asked](bool tapped) {
        // Without a tap the scene is changing: the tutorial stays current and starts again there.
        if (!tapped || RunningVillage() != asked) return;
        asked->CollectAllBonusDrops([asked] {
            if (RunningVillage() != asked) return;
            sendEvent(new VRNEventChangeChallangeTier(static_cast<float>(kFirstTier), 1.f));
            CloudSaveManager* store = CloudSaveManager::GetInstance();
            if (store) store->startTransaction();
            if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
            asked->Save();
            FinishIfCurrent(kTutorialVillageShipBonusDrop);
            if (store) store->finishTransaction();
        });
    });
    return true;
}

bool BuildCamp(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (!scenes.village) return false;
    scenes.village->TutorialSuggestBuyingEntity(kCampEntity, [] { FinishIfCurrent(kTutorialVillageBuildCamp); });
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    scenes.village->Save();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    if (store) store->finishTransaction();
    return true;
}

bool EnterFields(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (!scenes.village) return false;
    scenes.village->TutorialSuggestEnteringFields([] { FinishIfCurrent(kTutorialVillageEnterFields); });
    return true;
}

bool EnterFields2(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!manager.wasTutorialAlreadyPlayed(kTutorialVillageEnterFields) || !scenes.village) return false;
    VillageDefinition* village = scenes.village->GetCurrentVillageDefinition();
    if (!village || village->GetNumberOfANYEntitiesThatCanBeBuilt() != 0) return false;
    scenes.village->TutorialSuggestEnteringFields([] { FinishIfCurrent(kTutorialVillageEnterFields2); });
    return true;
}

bool Signpost(TutorialManager&, const TutorialManager::Scenes& scenes) {
    VillageDefinition* village = scenes.village ? scenes.village->GetCurrentVillageDefinition() : nullptr;
    if (!village || village->GetVillageID() != kSignpostVillage || village->GetEntityQuantity(kSignpostEntity) != 0)
        return false;
    VillageScene* asked = scenes.village;
    asked->TutorialSetCanShowCaravan(false);
    asked->TutorialSuggestBuyingEntity(kSignpostEntity, [asked] {
        if (RunningVillage() != asked) return;
        // One wait on the rename, however often the tap hint calls back.
        auto rename = std::make_shared<TutorialListener::Handle>();
        asked->TutorialSuggestClickingOnEntity(kSignpostEntity, [rename](bool) {
            if (*rename && !(*rename)->HasEnded()) return;
            *rename = TutorialListener::Listen({kVRNEventVillageNameChanged}, [](const VRNEvent*) {
                if (VillageScene* running = RunningVillage()) running->TutorialSetCanShowCaravan(true);
                FinishIfCurrent(kTutorialVillageSignpost);
                return true;
            });
        });
    });
    return true;
}

EnterFieldPopup* TopmostFieldPopup(SRScene* scene) {
    return scene ? dynamic_cast<EnterFieldPopup*>(scene->GetTopmostPopup()) : nullptr;
}

bool EnterFieldsForRune(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!TopmostFieldPopup(scenes.scene)) return false;
    // The dialog's next step runs only in the scene that asked.
    return manager.PlayDialogThen(kRuneDialog, [] {
        EnterFieldPopup* popup = TopmostFieldPopup(SRScene::GetRunningSRScene());
        // The popup closed while the dialog ran: no hint, the tutorial waits for the next scene.
        if (!popup) return;
        popup->SuggestUsingRunes([](bool entered) {
            // The popup may answer from its destructor: only a popup still standing is told.
            if (EnterFieldPopup* standing = TopmostFieldPopup(SRScene::GetRunningSRScene()))
                standing->StopSuggestingRunes();
            if (entered)
                FinishIfCurrent(kTutorialVillageEnterFieldsForRune);
            else
                CancelIfCurrent(kTutorialVillageEnterFieldsForRune);
        });
    });
}
constexpr int kSellDialog = 124;
constexpr int kSeaDialogs[] = {137, 138};
constexpr int kSeaVillage = 3;
constexpr int kSeaEntity = 130;
constexpr int kMineVillage = 2;
constexpr int kMineEntity = 134;
constexpr int kBoosterDialog = 126;
constexpr int kTutorialBooster = 75;
constexpr int kFoodDialog = 133;
constexpr int kFoodMoves = 10;
constexpr int kGrain = 2;

// The popup of `type` on the running village scene's stack, as `Popup`; null when it has gone.
template <typename Popup>
Popup* RunningPopup(SRPopupType type) {
    VillageScene* village = RunningVillage();
    return village ? dynamic_cast<Popup*>(village->GetPopupFromStack(type)) : nullptr;
}

bool ClosedMinePopup(const VRNEvent* event) {
    const SRPopup* popup = TutorialManager::PopupOf(event);
    return popup && popup->mePopupType == kSRPopupTypeEnterMine;
}

bool NotEnoughCashToEnterPuzzles(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const SRPopup* top = scenes.village ? scenes.village->GetTopmostPopup() : nullptr;
    if (!top || (top->mePopupType != kSRPopupTypeEnterField && top->mePopupType != kSRPopupTypeEnterCave)) return false;
    const SRPopupType remembered = top->mePopupType;
    return manager.PlayDialogThen(kSellDialog, [remembered] {
        TutorialManager* tutorials = TutorialManager::GetInstance();
        if (!tutorials) return;
        if (auto* field = RunningPopup<EnterFieldPopup>(remembered)) field->SuggestClosing();
        if (auto* cave = RunningPopup<EnterCavePopup>(remembered)) cave->SuggestClosing();
        // Whichever popup goes next, the market is where the resources sell.
        TutorialListener::Handle destroyed = tutorials->Wait({kVRNEventPopupDestroyed}, [](const VRNEvent*) {
            if (VillageScene* running = RunningVillage())
                running->TutorialSuggestOpeningMarket([] { FinishIfCurrent(kTutorialNotEnoughCashToEnterPuzzles); });
            return true;
        });
        tutorials->Wait({kVRNEventSceneChanging}, [destroyed](const VRNEvent*) {
            if (TutorialManager::RemoveIfRegistered(destroyed)) CancelIfCurrent(kTutorialNotEnoughCashToEnterPuzzles);
            return true;
        });
    });
}

// The sea popup's hints, one after another, each on the popup still open.
void SuggestEnteringSea() {
    if (auto* sea = RunningPopup<EnterSeaPopup>(kSRPopupTypeEnterSea))
        sea->SuggestEnteringSea([] { FinishIfCurrent(kTutorialVillageEnterSea); });
}

void SuggestFarmSlot() {
    if (auto* sea = RunningPopup<EnterSeaPopup>(kSRPopupTypeEnterSea))
        sea->SuggestSelectingFarmResourcesSlot(&SuggestEnteringSea);
}

void SuggestMineSlot() {
    auto* sea = RunningPopup<EnterSeaPopup>(kSRPopupTypeEnterSea);
    if (!sea) return;
    sea->SuggestSelectingMineResourcesSlot([] {
        if (TutorialManager* tutorials = TutorialManager::GetInstance())
            tutorials->PlayDialogThen(kSeaDialogs[1], &SuggestFarmSlot);
    });
}

bool VillageEnterSea(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const VillageDefinition* village = scenes.village ? scenes.village->GetCurrentVillageDefinition() : nullptr;
    if (!village || village->GetVillageID() != kSeaVillage || village->GetEntityQuantity(kSeaEntity) < 1) return false;
    scenes.village->TutorialSuggestOpeningEnterSeaPopup();
    // Each sea popup of this scene starts the hints again.
    TutorialListener::Handle opening = manager.Listen({kVRNEventPopupWillOpen}, [](const VRNEvent* event) {
        auto* sea = dynamic_cast<EnterSeaPopup*>(TutorialManager::PopupOf(event));
        TutorialManager* tutorials = TutorialManager::GetInstance();
        if (!sea || !tutorials) return;
        sea->TutorialSetAllowSelectingResourcesWhenNoneAvailable(true);
        tutorials->PlayDialogThen(kSeaDialogs[0], &SuggestMineSlot);
    });
    manager.Wait({kVRNEventSceneChanging}, [opening](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(opening);
        return true;
    });
    return true;
}

bool VillageEnterMine(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const VillageDefinition* village = scenes.village ? scenes.village->GetCurrentVillageDefinition() : nullptr;
    if (!village || village->GetVillageID() != kMineVillage || village->GetEntityQuantity(kMineEntity) < 1)
        return false;
    scenes.village->TutorialSuggestOpeningEnterMinePopup(false);
    manager.Wait({kVRNEventSceneChanging}, [](const VRNEvent*) {
        FinishIfCurrent(kTutorialVillageEnterMine);
        return true;
    });
    return true;
}

bool VillageBooster(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    VillageScene* scene = scenes.village;
    if (!scene || !scene->HasPortalIcon() || scene->HasAnyActivePopups() || scene->HasAnyPopupInQueue()) return false;
    const VillageDefinition* village = scene->GetCurrentVillageDefinition();
    const ToolsBoosterDefinition* booster = village ? village->GetRolledToolsBooster() : nullptr;
    const Profile* profile = Profile::GetInstance();
    if (!booster || !profile || profile->GetCurrencyValue(booster->mePriceCurrency) < booster->miPrice) return false;
    return manager.PlayDialogThen(kBoosterDialog, [] {
        TutorialManager* tutorials = TutorialManager::GetInstance();
        VillageScene* running = RunningVillage();
        if (!tutorials || !running) return;
        if (VillageDefinition* definition = running->GetCurrentVillageDefinition())
            definition->OverrideNextToolsBooster(kTutorialBooster);
        running->TutorialSuggestOpeningPortalPopup();
        TutorialListener::Handle opening = tutorials->Listen({kVRNEventPopupWillOpen}, [](const VRNEvent* event) {
            if (auto* portal = dynamic_cast<PortalPopup*>(TutorialManager::PopupOf(event)))
                portal->SuggestBuyingBooster();
        });
        // Bought through the hint or not: the booster is what the tutorial asked for.
        TutorialListener::Handle bought = tutorials->Wait({kVRNEventToolsBoosterBought}, [opening](const VRNEvent*) {
            TutorialManager::RemoveIfRegistered(opening);
            FinishIfCurrent(kTutorialVillageBooster);
            return true;
        });
        tutorials->Wait({kVRNEventSceneChanging}, [opening, bought](const VRNEvent*) {
            if (TutorialManager::RemoveIfRegistered(opening)) CancelIfCurrent(kTutorialVillageBooster);
            if (TutorialManager::RemoveIfRegistered(bought)) CancelIfCurrent(kTutorialVillageBooster);
            return true;
        });
    });
}

// Lets the popup sell at least ten mine moves of food: grain makes up what the village's food
// lacks, and a village rich in other food gets one grain to be shown with.
void TopUpFood(EnterMinePopup& popup, const VillageDefinition& village) {
    const Config* config = Config::GetInstance();
    int moves = 0;
    bool grainCounted = false;
    for (const auto& [id, count] : village.GetResourcesQuantities()) {
        const ResourceDefinition* resource = config && count > 0 ? config->GetResourceDefinition(id) : nullptr;
        if (!resource || resource->miMineValue <= 0) continue;
        moves += count * resource->miMineValue;
        grainCounted = grainCounted || id == kGrain;
        if (moves >= kFoodMoves) break;
    }
    if (moves < kFoodMoves) {
        popup.SetPossibleResourceCount(kGrain, popup.GetPossibleResourceCount(kGrain) + (kFoodMoves - moves));
        popup.UpdateResourceButton(kGrain);
    } else if (!grainCounted) {
        popup.SetPossibleResourceCount(kGrain, 1);
        popup.UpdateResourceButton(kGrain);
    }
}

// Entering the mine finishes `type`, saved with the village and the profile; closing its popup first finishes it when
// `closingCounts`, else cancels it. A scene change ends the waits, finishing `type` as a closing would when that
// counts.
void EndWithTheMinePopup(TutorialManager& tutorials, TutorialType type, bool closingCounts) {
    TutorialListener::Handle entered = tutorials.Wait({kVRNEventReachedMineTier}, [type](const VRNEvent*) {
        // The entry has just taken the food the tutorial topped up and the runes: stored with the finish.
        const TutorialManager* manager = TutorialManager::GetInstance();
        if (!manager || manager->GetCurrentTutorial() != type) return true;
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        if (store) store->startTransaction();
        if (VillageScene* village = RunningVillage()) village->Save();
        if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
        FinishIfCurrent(type);
        if (store) store->finishTransaction();
        return true;
    });
    TutorialListener::Handle closed =
        tutorials.Listen({kVRNEventPopupClosed}, [entered, type, closingCounts](const VRNEvent* event) {
            if (!ClosedMinePopup(event) || !TutorialManager::RemoveIfRegistered(entered)) return;
            if (closingCounts)
                FinishIfCurrent(type);
            else
                CancelIfCurrent(type);
        });
    tutorials.Wait({kVRNEventSceneChanging}, [entered, closed, type, closingCounts](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(closed);
        if (TutorialManager::RemoveIfRegistered(entered) && closingCounts) FinishIfCurrent(type);
        return true;
    });
}

bool EnterMineUsingFood(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    auto* popup = scenes.village
                      ? dynamic_cast<EnterMinePopup*>(scenes.village->GetPopupFromStack(kSRPopupTypeEnterMine))
                      : nullptr;
    const VillageDefinition* village = scenes.village ? scenes.village->GetCurrentVillageDefinition() : nullptr;
    if (!popup || !village) return false;
    TopUpFood(*popup, *village);
    manager.PlayDialogThen(kFoodDialog, [] {
        if (auto* mine = RunningPopup<EnterMinePopup>(kSRPopupTypeEnterMine)) mine->SuggestUsingResources([] {});
    });
    // Closed without entering: it may play again at the next mine popup.
    EndWithTheMinePopup(manager, kTutorialEnterMineUsingFood, false);
    return true;
}

// The mine popup's rune hint, and the end of the tutorial with the popup: entered or closed.
void SuggestChangingTier(TutorialManager& tutorials, EnterMinePopup& popup) {
    popup.SuggestUsingRunes();
    EndWithTheMinePopup(tutorials, kTutorialEnterMineAndChangeTier, true);
}

bool EnterMineAndChangeTier(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const VillageDefinition* village = scenes.village ? scenes.village->GetCurrentVillageDefinition() : nullptr;
    const GameRuleset* ruleset = village ? village->GetGameRuleset() : nullptr;
    const Profile* profile = Profile::GetInstance();
    if (!ruleset || !profile || !scenes.village->HasMineIcon() ||
        profile->GetCurrencyValue(kCurrencyRunes) < ruleset->GetChangeTierCost())
        return false;
    scenes.village->TutorialSuggestOpeningEnterMinePopup(true);
    TutorialListener::Handle opening = manager.Listen({kVRNEventPopupWillOpen}, [](const VRNEvent* event) {
        SRPopup* popup = TutorialManager::PopupOf(event);
        auto* mine =
            popup && popup->mePopupType == kSRPopupTypeEnterMine ? dynamic_cast<EnterMinePopup*>(popup) : nullptr;
        if (TutorialManager* tutorials = TutorialManager::GetInstance(); tutorials && mine)
            SuggestChangingTier(*tutorials, *mine);
    });
    manager.Wait({kVRNEventSceneChanging}, [opening](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(opening);
        return true;
    });
    return true;
}
}  // namespace

void FinishIfCurrent(TutorialType type) {
    TutorialManager* manager = TutorialManager::GetInstance();
    if (manager && manager->GetCurrentTutorial() == type) manager->finishPlayingCurrentTutorial();
}

void CancelIfCurrent(TutorialType type) {
    TutorialManager* manager = TutorialManager::GetInstance();
    if (manager && manager->GetCurrentTutorial() == type) manager->cancelPlayingCurrentTutorial();
}

void AddVillageScripts(Table& table) {
    table[kTutorialVillageIntroduction] = &VillageIntroduction;
    table[kTutorialVillageShipBonusDrop] = &ShipBonusDrop;
    table[kTutorialVillageBuildCamp] = &BuildCamp;
    table[kTutorialVillageEnterFields] = &EnterFields;
    table[kTutorialVillageEnterFields2] = &EnterFields2;
    table[kTutorialVillageSignpost] = &Signpost;
    table[kTutorialVillageEnterFieldsForRune] = &EnterFieldsForRune;
    table[kTutorialNotEnoughCashToEnterPuzzles] = &NotEnoughCashToEnterPuzzles;
    table[kTutorialVillageEnterSea] = &VillageEnterSea;
    table[kTutorialVillageEnterMine] = &VillageEnterMine;
    table[kTutorialVillageBooster] = &VillageBooster;
    table[kTutorialEnterMineUsingFood] = &EnterMineUsingFood;
    table[kTutorialEnterMineAndChangeTier] = &EnterMineAndChangeTier;
}
}  // namespace tutorialscripts

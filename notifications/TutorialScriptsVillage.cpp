// The village tutorials: the ship's bonus drops, the first building, entering the fields, the
// signpost and the runes for a field. Their callbacks look the manager and the scene up again when
// they run: a hint may call back after either has gone, and a callback that held its scene from
// the scene's own children or actions would keep it alive.

#include <memory>

#include "core/events/VRNEventChangeChallangeTier.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "modes/EnterFieldPopup.h"
#include "notifications/TutorialScripts.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/VillageDefinition.h"
#include "village/VillageScene.h"

namespace tutorialscripts {
namespace {
constexpr int kShipEntity = 120;
constexpr int kCampEntity = 96;
constexpr int kSignpostEntity = 169;
constexpr int kFirstTier = 1001;
constexpr int kSignpostVillage = 1;
constexpr int kRuneDialog = 8;

void CancelIfCurrent(TutorialType type) {
    TutorialManager* manager = TutorialManager::GetInstance();
    if (manager && manager->GetCurrentTutorial() == type) manager->cancelPlayingCurrentTutorial();
}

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
}  // namespace

void FinishIfCurrent(TutorialType type) {
    TutorialManager* manager = TutorialManager::GetInstance();
    if (manager && manager->GetCurrentTutorial() == type) manager->finishPlayingCurrentTutorial();
}

void AddVillageScripts(Table& table) {
    table[kTutorialVillageIntroduction] = &VillageIntroduction;
    table[kTutorialVillageShipBonusDrop] = &ShipBonusDrop;
    table[kTutorialVillageBuildCamp] = &BuildCamp;
    table[kTutorialVillageEnterFields] = &EnterFields;
    table[kTutorialVillageEnterFields2] = &EnterFields2;
    table[kTutorialVillageSignpost] = &Signpost;
    table[kTutorialVillageEnterFieldsForRune] = &EnterFieldsForRune;
}
}  // namespace tutorialscripts

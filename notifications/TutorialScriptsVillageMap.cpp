// The village map's tutorials: both first challenges done, the endless village, the painter, the
// swipe, the challenges tab of the almanac, the second level, the first influence, and the later
// villages' dialogs (the trade port, selling in a closed village, endless levelling, village 5).
// A wait that outlives its scene, or whose tutorial has ended another way, finishes nothing: each
// finishes only while its own type is current.

#include <memory>

#include "almanac/Almanac.h"
#include "core/events/VRNEvent.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "notifications/TooltipsManager.h"
#include "notifications/TutorialScripts.h"
#include "notifications/VRNEventTooltipShowed.h"
#include "profile/Profile.h"
#include "ui/popups/SRPopup.h"
#include "village/buildings/VillageBuildingMenu.h"
#include "village/definition/VillageDefinition.h"
#include "village/paths/WalkerLaborOffice.h"
#include "village/scene/VillageScene.h"

namespace tutorialscripts {
namespace {
constexpr int kBothChallengesDialog = 114;
constexpr int kSwipeDialog = 127;
constexpr int kChallengesDialog = 3;
constexpr int kChallengesTabDialog = 140;
constexpr int kSecondLevelDialog = 2;
constexpr int kTradePortDialog = 173;
constexpr int kClosedVillageDialog = 194;
constexpr int kSellInClosedVillageDialog = 195;
constexpr int kEndlessLevelingDialog = 217;
constexpr int kVillageFiveDialog = 222;
constexpr int kPainterEntity = 118;
constexpr int kSwipeVillage = 3;
constexpr int kTradePortVillage = 5;
// Same number as kTradePortVillage, but this one is compared with the scene's village definition,
// the other with the profile's CurrentVillage.
constexpr int kVillageFive = 5;
// This and the next constant are states from GetVillageState, not village ids like the numbers
// above.
constexpr int kVillageFinished = 3;
constexpr int kVillageEndless = 4;
constexpr AlmanacMode kChallengesTab = static_cast<AlmanacMode>(2);

// Null when no scene is running or the running one is of another kind, such as the kingdom map.
// Callbacks call this again instead of capturing the scene they started in.
VillageScene* RunningVillage() { return dynamic_cast<VillageScene*>(SRScene::GetRunningSRScene()); }

// Gives -1 when there is no scene or no definition, so a comparison with a real village id fails
// without a null check of its own.
int VillageIdOf(const VillageScene* scene) {
    const VillageDefinition* village = scene ? scene->GetCurrentVillageDefinition() : nullptr;
    return village ? village->GetVillageID() : -1;
}

// An almanac covered by another popup does not count: the result is null unless it is on top of
// the running scene.
Almanac* TopmostAlmanac() {
    SRScene* scene = SRScene::GetRunningSRScene();
    return scene ? dynamic_cast<Almanac*>(scene->GetTopmostPopup()) : nullptr;
}

bool BothChallengesCompleted(TutorialManager& manager, const TutorialManager::Scenes&) {
    return manager.PlayDialogThen(kBothChallengesDialog, [] { FinishIfCurrent(kTutorialChallengeBothCompleted); });
}

// There is nothing to show here: the script reports a start and leaves the finish to the manager.
bool FirstEndlessEntered(TutorialManager& manager, const TutorialManager::Scenes&) {
    manager.FinishWhenStarted();
    return true;
}

bool Painter(TutorialManager&, const TutorialManager::Scenes& scenes) {
    if (!scenes.village) return false;
    // One wait on the menu, however often the finger calls back (a scene change calls back too).
    auto faded = std::make_shared<TutorialListener::Handle>();
    scenes.village->TutorialSuggestClickingOnEntity(kPainterEntity, [faded](bool) {
        TutorialManager* tutorials = TutorialManager::GetInstance();
        // The handle is shared by all calls of this callback. The first call finds it null and
        // registers a wait; a second call returns while that wait is pending; once it has ended, a
        // further call may register a new one.
        if (!tutorials || (*faded && !(*faded)->HasEnded())) return;
        *faded = tutorials->Wait({kVRNEventVillageBuildingMenuFadedIn}, [](const VRNEvent* event) {
            const auto* data = event->GetDataAs<VRNEventData<VillageBuildingMenu*>>();
            const TutorialManager* manager = TutorialManager::GetInstance();
            // This wait has no scene-change cleanup, so it can outlast the tutorial. The type is
            // checked before the menu is touched, or a menu opened later would still get the
            // painting hint.
            if (data && data->value && manager && manager->GetCurrentTutorial() == kTutorialVillagePainter) {
                data->value->TutorialSuggestPainting();
                FinishIfCurrent(kTutorialVillagePainter);
            }
            // The first menu to fade in ends the wait, whether or not it got the hint.
            return true;
        });
    });
    return true;
}

bool Swipe(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (VillageIdOf(scenes.village) != kSwipeVillage) return false;
    // If the dialog ends outside a village, no hint is given and nothing finishes, so the tutorial
    // stays current.
    return manager.PlayDialogThen(kSwipeDialog, [] {
        if (VillageScene* village = RunningVillage())
            village->TutorialSuggestSwipe([] { FinishIfCurrent(kTutorialVillageSwipe); });
    });
}

// The challenges tab pointed at in every almanac opened, the bottom bar held on the almanac until
// the tab is opened; a scene change drops both waits and the tutorial starts again there.
void SuggestChallengesTab(SRScene* scene) {
    TutorialManager* tutorials = TutorialManager::GetInstance();
    const PNManager* notifications = PNManager::GetInstance();
    if (!tutorials || !notifications || notifications->mpCurrentScene != scene) return;
    // Listens rather than waits, since the player may close the almanac and open it again before
    // finding the tab.
    TutorialListener::Handle opened = tutorials->Listen({kVRNEventAlmanacOpened}, [](const VRNEvent*) {
        if (Almanac* book = TopmostAlmanac()) book->SuggestSeeingChallengesTab();
    });
    TutorialListener::Handle tab = tutorials->Wait({kVRNEventAlmanacModeChanged}, [opened](const VRNEvent* event) {
        const auto* mode = event->GetDataAs<VRNEventData<AlmanacMode>>();
        // Returning false keeps the wait for the next change of tab; returning true ends it.
        if (!mode || mode->value != kChallengesTab) return false;
        // Removing the listener doubles as a test that this round of hints is still live: if it
        // has already gone, the wait ends without a dialog. It also keeps almanacs opened from
        // here on from pointing at the tab again.
        if (!TutorialManager::RemoveIfRegistered(opened)) return true;
        if (Almanac* book = TopmostAlmanac()) book->StopSuggesting();
        SRScene* running = SRScene::GetRunningSRScene();
        if (BottomMenuBar* bar = running ? running->GetBottomMenuBar() : nullptr) bar->StopSuggesting();
        if (TutorialManager* manager = TutorialManager::GetInstance())
            manager->PlayDialogThen(kChallengesTabDialog, [] {
                // The bubble needs a village with a labor office, but the finish below does not
                // depend on it: the tutorial also ends when the dialog closes over another scene.
                if (VillageScene* village = RunningVillage())
                    if (WalkerLaborOffice* office = village->GetWalkerLaborOffice())
                        office->setChallengeBubbleEnabled(true);
                FinishIfCurrent(kTutorialVillageChallenges);
            });
        return true;
    });
    tutorials->Wait({kVRNEventSceneChanging}, [opened, tab](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(opened);
        TutorialManager::RemoveIfRegistered(tab);
        return true;
    });
    // Comes last so that the almanac opened by this forced click already has its listener and its
    // wait on the tab.
    if (BottomMenuBar* bar = scene->GetBottomMenuBar()) bar->ForceClickingOnAlmanac();
}

// Any scene with a bottom bar will do, not just a village, because the hints start from that bar.
bool Challenges(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.scene || !scenes.scene->GetBottomMenuBar()) return false;
    return manager.PlayDialogThen(kChallengesDialog, [] {
        // The scene is held until the notifications are done, and checked then.
        if (SRScene* scene = SRScene::GetRunningSRScene())
            TutorialManager::WhenNotificationsFinish(scene, &SuggestChallengesTab);
    });
}

bool SecondVillageLevel(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const Profile* profile = Profile::GetInstance();
    // Level 2 is the first that passes.
    if (!scenes.village || !profile || profile->Level <= 1) return false;
    TutorialListener::Handle closed = manager.Wait({kVRNEventPopupClosed}, [](const VRNEvent* event) {
        const SRPopup* popup = TutorialManager::PopupOf(event);
        TutorialManager* tutorials = TutorialManager::GetInstance();
        // Other popups may close first; the wait goes on until the level-up popup does, so the
        // dialog does not play over it.
        if (!popup || popup->mePopupType != kSRPopupTypeLevelUp) return false;
        if (tutorials)
            tutorials->PlayDialogThen(kSecondLevelDialog, [] { FinishIfCurrent(kTutorialSecondVillageLevel); });
        return true;
    });
    // Drops the wait without finishing or cancelling, so a scene left before the popup closes
    // keeps the tutorial current.
    manager.Wait({kVRNEventSceneChanging}, [closed](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(closed);
        return true;
    });
    return true;
}

// The popups under which the influence finger only hides.
bool HidesTheInfluenceHint(const SRPopup* popup) {
    return popup->mePopupType == kSRPopupTypeLevelUp || popup->mePopupType == kSRPopupTypeConfirmation ||
           popup->mePopupType == kSRPopupTypeSpecialOffer;
}

// True also means that TopBar::spInstance is not null; the callbacks below rely on that when they
// use it directly.
bool SuggestingInfluence() {
    const TopBar* bar = TopBar::spInstance;
    return bar && bar->IsSuggestingClickingOnInfluence();
}

void StopInfluenceAndFinish() {
    if (TopBar* bar = TopBar::spInstance) bar->StopSuggesting();
    FinishIfCurrent(kTutorialFirstInfluence);
}

bool FirstInfluence(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    TopBar* bar = TopBar::spInstance;
    const engine::Node* influence = bar ? bar->GetInfluenceGroup() : nullptr;
    const TooltipsManager* tooltips = TooltipsManager::GetInstance();
    // The tooltip must be registered as well as the group visible, since showing that tooltip is
    // what ends the tutorial when the player follows the hint.
    if (!scenes.village || !influence || !influence->isVisible() || !tooltips ||
        !tooltips->IsTooltipAdded(kTooltipSourceInfluence))
        return false;
    bar->TutorialSuggestClickingOnInfluence();
    // The hint is started first and then hidden, so that the listener on hiding popups has
    // something to bring back. A level-up popup still in the queue counts too: the finger would
    // otherwise show just before it opens.
    if (scenes.village->GetPopupFromStack(kSRPopupTypeLevelUp) || scenes.village->HasPopupInQueue(kSRPopupTypeLevelUp))
        bar->HideSuggestingClickingOnInfluence();
    TutorialListener::Handle shown = manager.Wait({kVRNEventTooltipShowed}, [](const VRNEvent* event) {
        if (VRNEventTooltipShowed::SourceTypeOf(event) != kTooltipSourceInfluence || !TopBar::spInstance) return false;
        StopInfluenceAndFinish();
        return true;
    });
    // A popup opening has three outcomes. With no hint running it is ignored; a level-up,
    // confirmation or special offer popup hides the finger and the wait goes on; another popup
    // means the player has moved on, so the hint stops and the tutorial finishes.
    TutorialListener::Handle opening = manager.Wait({kVRNEventPopupWillOpen}, [](const VRNEvent* event) {
        const SRPopup* popup = TutorialManager::PopupOf(event);
        if (!popup || !SuggestingInfluence()) return false;
        if (HidesTheInfluenceHint(popup)) {
            TopBar::spInstance->HideSuggestingClickingOnInfluence();
            return false;
        }
        StopInfluenceAndFinish();
        return true;
    });
    // Brings the finger back after each popup that hid it. This needs the bar to go on reporting
    // the hint while it is hidden; once the hint is stopped, the same test keeps the finger from
    // returning.
    TutorialListener::Handle hiding = manager.Listen({kVRNEventPopupWillHide}, [](const VRNEvent* event) {
        const SRPopup* popup = TutorialManager::PopupOf(event);
        if (popup && SuggestingInfluence() && HidesTheInfluenceHint(popup))
            TopBar::spInstance->ShowSuggestingClickingOnInfluence();
    });
    // Unlike the other map tutorials with a scene-change wait, this one finishes here, even if
    // influence was not tapped. After an earlier finish through the tooltip or a popup, the call
    // does nothing.
    manager.Wait({kVRNEventSceneChanging}, [shown, opening, hiding](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(shown);
        TutorialManager::RemoveIfRegistered(opening);
        TutorialManager::RemoveIfRegistered(hiding);
        FinishIfCurrent(kTutorialFirstInfluence);
        return true;
    });
    return true;
}

// Asks the profile for the village, so it does not need a village scene to be running.
bool TradePortDialogue(TutorialManager& manager, const TutorialManager::Scenes&) {
    const Profile* profile = Profile::GetInstance();
    if (!profile || profile->CurrentVillage != kTradePortVillage) return false;
    return manager.PlayDialogOnce(kTradePortDialog, kTutorialTradePortDialogue);
}

bool GoToClosedVillageToSell(TutorialManager& manager, const TutorialManager::Scenes&) {
    return manager.PlayDialogOnce(kClosedVillageDialog, kTutorialGoToClosedVillageToSell);
}

bool SellInClosedVillage(TutorialManager& manager, const TutorialManager::Scenes&) {
    return manager.PlayDialogOnce(kSellInClosedVillageDialog, kTutorialSellInClosedVillage);
}

bool EndlessLeveling(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const Profile* profile = Profile::GetInstance();
    // These profiles skip the dialog: the tutorial counts as started and is finished by the
    // manager, whatever the scene.
    if (profile && profile->StartedOnVersion1_4) {
        manager.FinishWhenStarted();
        return true;
    }
    const VillageDefinition* village = scenes.village ? scenes.village->GetCurrentVillageDefinition() : nullptr;
    // Only a village with id 1 or lower has to be finished or endless. Village 1 in state 2 is
    // refused, village 1 in state 3 or 4 plays the dialog, and village 2 plays it in any state.
    if (!village || (village->GetVillageID() <= 1 && village->GetVillageState() != kVillageFinished &&
                     village->GetVillageState() != kVillageEndless))
        return false;
    return manager.PlayDialogOnce(kEndlessLevelingDialog, kTutorialEndlessLeveling);
}

bool VillageFive(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (VillageIdOf(scenes.village) != kVillageFive) return false;
    return manager.PlayDialogOnce(kVillageFiveDialog, kTutorialVillageFive);
}
}  // namespace

// Each key must be the type that its script finishes: FinishIfCurrent compares that type with the
// current one, so a script entered under another key would start but not finish.
void AddVillageMapScripts(Table& table) {
    table[kTutorialChallengeBothCompleted] = &BothChallengesCompleted;
    table[kTutorialVillageFirstEndlessEntered] = &FirstEndlessEntered;
    table[kTutorialVillagePainter] = &Painter;
    table[kTutorialVillageSwipe] = &Swipe;
    table[kTutorialVillageChallenges] = &Challenges;
    table[kTutorialSecondVillageLevel] = &SecondVillageLevel;
    table[kTutorialFirstInfluence] = &FirstInfluence;
    table[kTutorialTradePortDialogue] = &TradePortDialogue;
    table[kTutorialGoToClosedVillageToSell] = &GoToClosedVillageToSell;
    table[kTutorialSellInClosedVillage] = &SellInClosedVillage;
    table[kTutorialEndlessLeveling] = &EndlessLeveling;
    table[kTutorialVillageFive] = &VillageFive;
}
}  // namespace tutorialscripts

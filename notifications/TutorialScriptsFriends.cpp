// The tutorials of the kingdom's name, the coat of arms, the friends' leaderboard, royal quests and
// inviting friends. A popup a later step needs is looked up again on the running scene's stack:
// the player may have closed it meanwhile. A wait finishes only while its own type is current, so
// that a leaderboard or a coat of arms changed later never counts another tutorial as played.

#include <array>

#include "almanac/Almanac.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEvent.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/DialogDefinition.h"
#include "kingdom/CoatOfArmsPopup.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "notifications/TutorialScripts.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "platform/social/SocialManager.h"
#include "profile/Profile.h"
#include "quests/LeaderboardPopup.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace tutorialscripts {
namespace {
// Starts the social and kingdom tutorials, most of which play a dialog and then place a hint on a
// popup or scene found again at that moment. Hints end through popup events: a listener watches
// for the popup the hint leads to, and UntilTheSceneChanges removes the listener when the scene
// goes. The coat of arms works differently, with three long-lived waits kept in a static array
// that survive scene changes and end by themselves once the type has been played.
// AddFriendsScripts connects the functions to their tutorial types.
constexpr int kChangeNameDialog = 125;
constexpr int kFriendsAlmanacDialog = 129;
constexpr int kRoyalQuestDialog = 130;
constexpr int kCoatOfArmsDialog = 165;
constexpr int kInvitingFriendsDialog = 216;
constexpr int kLand = 1;
constexpr int kNameSpot = 2;
constexpr int kRoyalQuestsTab = 0;
constexpr int kFriendsTab = 1;
constexpr int kCoatVillage = 2;

// Returns null in three cases: no running scene, no popup of that type on its stack, or a popup of
// another class. Callers need just one null test, and must repeat the lookup in each later
// callback.
template <typename Popup>
Popup* OnRunningStack(SRPopupType type) {
    SRScene* scene = SRScene::GetRunningSRScene();
    return scene ? dynamic_cast<Popup*>(scene->GetPopupFromStack(type)) : nullptr;
}

LeaderboardPopup* RunningLeaderboard() { return OnRunningStack<LeaderboardPopup>(kSRPopupTypeLeaderboard); }

// Tests both the type value and the class, and accepts null, so an event's popup can be passed in
// directly.
bool IsLeaderboard(const SRPopup* popup) {
    return popup && popup->mePopupType == kSRPopupTypeLeaderboard && dynamic_cast<const LeaderboardPopup*>(popup);
}

// The scene's leaderboard when it shows `tab`.
bool ShowsLeaderboardTab(const SRScene* scene, int tab) {
    // The scene is used without a null test, so callers must check it first; both do so earlier in
    // the same condition. A leaderboard showing another tab gives false, just as a missing one
    // does.
    const auto* board = dynamic_cast<const LeaderboardPopup*>(scene->GetPopupFromStack(kSRPopupTypeLeaderboard));
    return board && board->GetCurrentMode() == tab;
}

// Asks the running scene, not the scene a wait was set up in, because the coat-of-arms waits
// outlive scenes. Anything other than a village scene gives false, even if it belongs to village
// 2.
bool InCoatVillage() {
    const auto* village = dynamic_cast<VillageScene*>(SRScene::GetRunningSRScene());
    const VillageDefinition* definition = village ? village->GetCurrentVillageDefinition() : nullptr;
    return definition && definition->GetVillageID() == kCoatVillage;
}

bool Played(TutorialType type) {
    const TutorialManager* manager = TutorialManager::GetInstance();
    // With no manager the answer is true, which makes the coat-of-arms waits end instead of
    // staying on with nothing to serve.
    return !manager || manager->wasTutorialAlreadyPlayed(type);
}

// Removes `listener` at the scene's change.
void UntilTheSceneChanges(TutorialManager& manager, TutorialListener::Handle listener) {
    // Captures the handle by value and ends after one scene change. If the listener has already
    // gone by then, RemoveIfRegistered covers that case.
    manager.Wait({kVRNEventSceneChanging}, [listener](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(listener);
        return true;
    });
}

bool ChangeName(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const Config* config = Config::GetInstance();
    const LandDefinition* land = config ? config->GetLandDefinition(kLand) : nullptr;
    const LandSave* save = land ? land->GetLandSave() : nullptr;
    // -1 stands for a missing config, land or save. It lies outside the accepted range of 6 to 8,
    // so the test below refuses it with no extra branch: 5 and 9 fail, 6, 7 and 8 pass.
    const int state = save ? save->getSpotState(kNameSpot) : -1;
    if (!scenes.kingdom || state < 6 || state > 8) return false;
    return manager.PlayDialogThen(kChangeNameDialog, [] {
        // The kingdom is looked up after the dialog, since another scene may be running by then.
        // In that case no hint is shown and the type is not finished; otherwise the kingdom's
        // callback finishes it.
        if (auto* kingdom = dynamic_cast<KingdomScene*>(SRScene::GetRunningSRScene()))
            kingdom->TutorialSuggestChangingKingdomName([] { FinishIfCurrent(kTutorialKingdomChangeName); });
    });
}

bool EnterLeaderboards(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.village || !SocialManager::IsAnySocialSupported() || !scenes.village->HasLeaderboardIcon())
        return false;
    // The hint is placed first and the type stays open until a leaderboard is about to open.
    // Opening any other popup leaves the tutorial waiting.
    scenes.village->TutorialSuggestOpeningLeaderboardsPopup();
    // The callback returns nothing, so unlike a Wait it cannot end itself. The call below is what
    // takes it away.
    TutorialListener::Handle opening = manager.Listen({kVRNEventPopupWillOpen}, [](const VRNEvent* event) {
        if (IsLeaderboard(TutorialManager::PopupOf(event))) FinishIfCurrent(kTutorialVillageEnterLeaderboards);
    });
    UntilTheSceneChanges(manager, opening);
    return true;
}

// Needs the friends tab showing, a non-empty list of friends' kingdoms and an authenticated server
// session, all tested before the dialog starts.
bool LeaderboardsFriendsAlmanac(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    ServerDataManager* data = ServerDataManager::GetInstance();
    const ServerManager* server = ServerManager::GetInstance();
    if (!scenes.village || !SocialManager::IsAnySocialSupported() ||
        !ShowsLeaderboardTab(scenes.village, kFriendsTab) || !data || data->getFriendsKingdomData(false).empty() ||
        !server || !server->mbAuthenticated)
        return false;
    return manager.PlayDialogThen(kFriendsAlmanacDialog, [] {
        if (LeaderboardPopup* board = RunningLeaderboard()) board->TutorialSuggestOpeningFriendsAlmanac();
        // Finishes even if the leaderboard was closed during the dialog. The royal quest script
        // differs: it finishes only when the leaderboard is still there to carry the hint.
        FinishIfCurrent(kTutorialVillageLeaderboardsFriendsAlmanac);
        TutorialManager* tutorials = TutorialManager::GetInstance();
        if (!tutorials) return;
        // The hint lives on after the tutorial: a friend's book opening ends it.
        TutorialListener::Handle friendBook = tutorials->Listen({kVRNEventPopupWillOpen}, [](const VRNEvent* event) {
            const SRPopup* popup = TutorialManager::PopupOf(event);
            if (!popup || popup->mePopupType != kSRPopupTypeAlmanacFromLeaderboard) return;
            // The popup is searched for again, because the hint may have been placed long before
            // this event and its leaderboard may have closed.
            if (LeaderboardPopup* board = RunningLeaderboard()) board->StopSuggesting();
        });
        UntilTheSceneChanges(*tutorials, friendBook);
    });
}

// Needs a non-empty user ID for royal quests and the leaderboard on tab 0. The checks run from
// left to right, so the manager is known to exist before it is asked for the ID.
bool LeaderboardsRoyalQuest(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (!scenes.village || !SocialManager::IsAnySocialSupported() || !challenges ||
        challenges->GetUserIDForRoyalQuests().empty() || !ShowsLeaderboardTab(scenes.village, kRoyalQuestsTab))
        return false;
    return manager.PlayDialogThen(kRoyalQuestDialog, [] {
        // Closed meanwhile: no hint, the tutorial stays current.
        if (LeaderboardPopup* board = RunningLeaderboard()) {
            board->TutorialSuggestStartingRoyalQuest();
            FinishIfCurrent(kTutorialVillageLeaderboardsRoyalQuest);
        }
        TutorialManager* tutorials = TutorialManager::GetInstance();
        if (!tutorials) return;
        TutorialListener::Handle choosing = tutorials->Wait({kVRNEventPopupWillOpen}, [](const VRNEvent* event) {
            const SRPopup* popup = TutorialManager::PopupOf(event);
            // False keeps the wait for the next popup. Only the popup for choosing a new quest
            // ends it, and stops the hint if a leaderboard is still on the stack.
            if (!popup || popup->mePopupType != kSRPopupTypeChooseNewRoyalQuest) return false;
            if (LeaderboardPopup* board = RunningLeaderboard()) board->StopSuggesting();
            return true;
        });
        UntilTheSceneChanges(*tutorials, choosing);
    });
}

// The coat-of-arms waits: set once in a run, each ends once type 45 has been played.
std::array<TutorialListener::Handle, 3> sCoatWaits;

// Passed to playDialog for both callbacks, so it looks the popup up itself and does nothing if the
// coat of arms has closed.
void SuggestRandomizing() {
    if (auto* coat = OnRunningStack<CoatOfArmsPopup>(kSRPopupTypeCoatOfArms)) coat->SuggestClickingRandomize();
}

void WatchTheCoatOfArms(TutorialManager& manager) {
    // Slot 0 answers for the whole set, as the three are filled together. An empty handle means
    // the first call; a live one means the waits are in place, and setting them again would play
    // the dialog twice for one opening.
    if (sCoatWaits[0] && !sCoatWaits[0]->HasEnded()) return;
    // Covers opening the coat of arms in village 2: the dialog plays, the almanac's hint stops and
    // the wait stays. Closing and reopening the popup before the type is played therefore brings
    // the dialog back.
    sCoatWaits[0] = manager.Wait({kVRNEventPopupOpened}, [](const VRNEvent* event) {
        if (Played(kTutorialCoatOfArmsSetup)) return true;
        const SRPopup* popup = TutorialManager::PopupOf(event);
        if (!popup || popup->mePopupType != kSRPopupTypeCoatOfArms || !dynamic_cast<const CoatOfArmsPopup*>(popup) ||
            !InCoatVillage())
            return false;
        const Config* config = Config::GetInstance();
        TutorialManager* tutorials = TutorialManager::GetInstance();
        // Without a dialog definition nothing is played, yet the almanac's hint is still stopped.
        if (DialogDefinition* dialog = config ? config->GetDialogDefinition(kCoatOfArmsDialog) : nullptr;
            dialog && tutorials)
            tutorials->playDialog(dialog, -1, false, &SuggestRandomizing, &SuggestRandomizing);
        if (Almanac* book = OnRunningStack<Almanac>(kSRPopupTypeAlmanac)) book->StopSuggesting();
        return false;
    });
    // The reverse of the wait above: closing the coat of arms unchanged puts the hint back on the
    // almanac, if that is still open, to lead the player in again.
    sCoatWaits[1] = manager.Wait({kVRNEventPopupClosed}, [](const VRNEvent* event) {
        if (Played(kTutorialCoatOfArmsSetup)) return true;
        SRPopup* popup = TutorialManager::PopupOf(event);
        auto* coat =
            popup && popup->mePopupType == kSRPopupTypeCoatOfArms ? dynamic_cast<CoatOfArmsPopup*>(popup) : nullptr;
        if (!coat || !InCoatVillage()) return false;
        if (Almanac* book = OnRunningStack<Almanac>(kSRPopupTypeAlmanac)) book->SuggestSeeingChangingCoatOfArms();
        coat->StopSuggesting();
        return false;
    });
    sCoatWaits[2] = manager.Wait({kVRNEventChangedCoatOfArms}, [](const VRNEvent*) {
        if (Played(kTutorialCoatOfArmsSetup)) return true;
        // The village matters only for the hints; the attempt to finish the type is made wherever
        // the change happens.
        if (InCoatVillage()) {
            if (Almanac* book = OnRunningStack<Almanac>(kSRPopupTypeAlmanac)) book->StopSuggesting();
            if (auto* coat = OnRunningStack<CoatOfArmsPopup>(kSRPopupTypeCoatOfArms)) coat->StopSuggesting();
        }
        FinishIfCurrent(kTutorialCoatOfArmsSetup);
        // Played is asked again after the attempt. If another tutorial was current, the type is
        // still unplayed, so this returns false and the wait remains for a later change.
        return Played(kTutorialCoatOfArmsSetup);
    });
}

bool CoatOfArmsSetup(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    // The almanac must be the topmost popup, not merely somewhere on the stack, for the hint to be
    // placed.
    Almanac* book = scenes.village ? dynamic_cast<Almanac*>(scenes.village->GetTopmostPopup()) : nullptr;
    const bool start = manager.wasTutorialAlreadyPlayed(kTutorialVillageEnterLeaderboards) && book &&
                       scenes.village->GetCurrentVillageDefinition() &&
                       scenes.village->GetCurrentVillageDefinition()->GetVillageID() == kCoatVillage;
    if (start) book->SuggestSeeingChangingCoatOfArms();
    // Runs even when the start conditions fail, so the waits are ready before the tutorial can
    // start. The result still reports only whether the hint was placed.
    WatchTheCoatOfArms(manager);
    return start;
}

// The next leaderboard opens on the friends tab, and its opening ends the tutorial.
void SuggestInvitingFriends() {
    TutorialManager* tutorials = TutorialManager::GetInstance();
    auto* village = dynamic_cast<VillageScene*>(SRScene::GetRunningSRScene());
    if (!tutorials || !village) return;
    // Set before the hint, because the tab has to be chosen by the time the player opens the
    // leaderboard.
    LeaderboardPopup::sePreviouslyActiveMode = kFriendsTab;
    village->TutorialSuggestOpeningLeaderboardsPopup();
    // Listens for the popup having opened, while the tutorial for entering the leaderboards
    // already reacts when it is about to open.
    TutorialListener::Handle opened = tutorials->Listen({kVRNEventPopupOpened}, [](const VRNEvent* event) {
        const SRPopup* popup = TutorialManager::PopupOf(event);
        if (popup && popup->mePopupType == kSRPopupTypeLeaderboard) FinishIfCurrent(kTutorialInvitingFriends);
    });
    UntilTheSceneChanges(*tutorials, opened);
}

bool InvitingFriends(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    DialogDefinition* dialog = config ? config->GetDialogDefinition(kInvitingFriendsDialog) : nullptr;
    // Two earlier tutorials must have been played: endless leveling and entering the leaderboards.
    // The dialog definition is part of the same test, so nothing starts without it.
    if (!profile || profile->StartedOnVersion1_4 || !SocialManager::IsAnySocialSupported() || !scenes.village ||
        !manager.wasTutorialAlreadyPlayed(kTutorialEndlessLeveling) ||
        !manager.wasTutorialAlreadyPlayed(kTutorialVillageEnterLeaderboards) || !profile->IsReceivingGiftsUnlocked() ||
        !dialog)
        return false;
    // The dialog may end after its scene has gone: the hint belongs to the scene that asked.
    auto step = [asked = TutorialManager::SceneChanges()] {
        if (asked == TutorialManager::SceneChanges()) SuggestInvitingFriends();
    };
    manager.playDialog(dialog, -1, false, step, step);
    return true;
}
}  // namespace

// Each type gets one function by key, so the lines can stand in any order.
void AddFriendsScripts(Table& table) {
    table[kTutorialKingdomChangeName] = &ChangeName;
    table[kTutorialVillageEnterLeaderboards] = &EnterLeaderboards;
    table[kTutorialVillageLeaderboardsFriendsAlmanac] = &LeaderboardsFriendsAlmanac;
    table[kTutorialVillageLeaderboardsRoyalQuest] = &LeaderboardsRoyalQuest;
    table[kTutorialCoatOfArmsSetup] = &CoatOfArmsSetup;
    table[kTutorialInvitingFriends] = &InvitingFriends;
}
}  // namespace tutorialscripts

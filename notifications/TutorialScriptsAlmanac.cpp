// The almanac's tutorials: the tile pages, the first badge and achievement rewards, researching and
// activating a tile. Each but the first makes the bottom bar force a tap on the almanac, renews the
// book's pointer at every opening and finishes when the goal is reached. Their waits are the
// manager's and all go when the scene starts to change: the tutorial stays current and starts
// again in the next scene, where its conditions are tested anew. While they live the scene they
// started in is the running one, so they act on the running scene's book.

#include <functional>
#include <utility>
#include <vector>

#include "almanac/Almanac.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEvent.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "menus/BottomMenuBar.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/TimeFlowBar.h"
#include "notifications/TutorialScripts.h"
#include "profile/Profile.h"
#include "village/scene/VillageScene.h"

namespace tutorialscripts {
namespace {
constexpr int kPuzzlepediaDialog = 67;
constexpr int kFirstAchievementDialog = 117;
constexpr int kUnresearchedDialog = 118;
constexpr int kActivateDialog = 119;
constexpr int kFirstBadgeDialog = 120;
constexpr int kFewestMovesForTheBadge = 2;

using Hint = std::function<void(Almanac&)>;
/// Answers whether the goal's wait ends; `reached` stops the hints and finishes the tutorial.
using Goal = std::function<bool(const VRNEvent*, const std::function<void()>& reached)>;

// The scene's own book when it is on top (a friend's book is another popup type).
Almanac* AlmanacOnTop(const SRScene* scene) {
    SRPopup* top = scene ? scene->GetTopmostPopup() : nullptr;
    return top && top->mePopupType == kSRPopupTypeAlmanac ? dynamic_cast<Almanac*>(top) : nullptr;
}

Almanac* TopmostAlmanac() { return AlmanacOnTop(SRScene::GetRunningSRScene()); }

void StopAlmanacHints() {
    if (Almanac* book = TopmostAlmanac()) book->StopSuggesting();
    if (BottomMenuBar* bar = BottomMenuBar::spInstance) bar->StopSuggesting();
}

// The almanac pattern: `hint` renews the book's pointer at every opening and never ends by itself;
// the wait on `goalEvent` asks `goal`, whose `reached` removes the renewing wait and `others`, stops
// the hints and finishes `type`; the scene's change removes every one of them. Then `bar` forces a
// tap on the almanac.
void ForceClickingOnAlmanac(TutorialManager& manager, TutorialType type, BottomMenuBar* bar, Hint hint,
                            VRNEventType goalEvent, Goal goal, std::vector<TutorialListener::Handle> others = {}) {
    TutorialListener::Handle renew = manager.Listen({kVRNEventAlmanacOpened}, [hint](const VRNEvent*) {
        if (Almanac* book = TopmostAlmanac()) hint(*book);
    });
    auto reached = [renew, others, type] {
        TutorialManager::RemoveIfRegistered(renew);
        for (const TutorialListener::Handle& other : others) TutorialManager::RemoveIfRegistered(other);
        StopAlmanacHints();
        FinishIfCurrent(type);
    };
    TutorialListener::Handle goalWait =
        manager.Wait({goalEvent}, [goal, reached](const VRNEvent* event) { return goal(event, reached); });
    manager.Wait({kVRNEventSceneChanging}, [renew, goalWait, others](const VRNEvent*) {
        TutorialManager::RemoveIfRegistered(renew);
        TutorialManager::RemoveIfRegistered(goalWait);
        for (const TutorialListener::Handle& other : others) TutorialManager::RemoveIfRegistered(other);
        return true;
    });
    if (bar) bar->ForceClickingOnAlmanac();
}

bool ReachedAtOnce(const VRNEvent*, const std::function<void()>& reached) {
    reached();
    return true;
}

// The tile a tile-list selection (168) names, -1 for none.
PUZZLE_ID SelectedTile(const VRNEvent* event) {
    const auto* data = event->GetDataAs<VRNEventData<PuzzleDefinition*>>();
    return data && data->value ? data->value->GetPuzzleID() : -1;
}

// The first unlocked tile in ascending id that can be researched and has `status`, -1 for none.
PUZZLE_ID FirstResearchableTile(ResearchStatus status) {
    const Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    if (!profile || !config) return -1;
    for (int32_t id : profile->UnlockedPuzzles) {
        const PuzzleDefinition* tile = config->GetGlobalPuzzleDefinition(id);
        if (tile && tile->CanBeResearched() && profile->GetPuzzleResearchStatus(id) == status) return id;
    }
    return -1;
}

bool Puzzlepedia(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.scene || !scenes.scene->GetBottomMenuBar()) return false;
    return manager.PlayDialogThen(kPuzzlepediaDialog, [] { FinishIfCurrent(kTutorialAlmanacPuzzlepedia); });
}

bool FirstBadge(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.scene || !scenes.scene->GetBottomMenuBar()) return false;
    const TimeFlowBar* moves = scenes.board ? scenes.board->GetTimeFlowBar() : nullptr;
    if (moves && moves->GetTimeLeft() < kFewestMovesForTheBadge) return false;
    const AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements) return false;
    int group = -1;
    for (const AchievementDefinition* badge : achievements->GetOnlyBadges())
        if (badge->mbIsDone && !badge->mbRewardTaken) {
            group = badge->miBadgeGroup;
            break;
        }
    if (group == -1) return false;
    return manager.PlayDialogThen(kFirstBadgeDialog, [group] {
        TutorialManager* tutorials = TutorialManager::GetInstance();
        if (!tutorials) return;
        ForceClickingOnAlmanac(
            *tutorials, kTutorialAlmanacFirstBadge, BottomMenuBar::spInstance,
            [group](Almanac& book) { book.SuggestCollectingBadgeReward(group); }, kVRNEventBadgeRewardCollected,
            &ReachedAtOnce);
    });
}

bool FirstAchievement(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.scene || !scenes.scene->GetBottomMenuBar()) return false;
    const AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements) return false;
    int id = -1;
    for (const auto& [key, achievement] : achievements->GetAchievements())
        if (!achievement->mbIsBadge && achievement->mbIsDone && !achievement->mbRewardTaken) {
            id = achievement->miID;
            break;
        }
    if (id == -1) return false;
    return manager.PlayDialogThen(kFirstAchievementDialog, [id] {
        TutorialManager* tutorials = TutorialManager::GetInstance();
        SRScene* scene = SRScene::GetRunningSRScene();
        if (!tutorials || !scene) return;
        ForceClickingOnAlmanac(
            *tutorials, kTutorialAlmanacFirstAchievement, scene->GetBottomMenuBar(),
            [id](Almanac& book) { book.SuggestCollectingAchievementReward(id); }, kVRNEventAchievementRewardCollected,
            &ReachedAtOnce);
    });
}

bool UnresearchedPuzzle(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.board && !scenes.village) return false;
    Almanac* book = AlmanacOnTop(scenes.scene);
    BottomMenuBar* bar = scenes.scene->GetBottomMenuBar();
    if (!book || !bar) return false;
    const PUZZLE_ID tile = FirstResearchableTile(kResearchStatusNotStarted);
    if (tile == -1) return false;
    ForceClickingOnAlmanac(
        manager, kTutorialAlmanacUnresearchedPuzzle, bar, [tile](Almanac& open) { open.SuggestSeeingPuzzleId(tile); },
        kVRNEventPuzzlepediaSelect,
        [tile](const VRNEvent* event, const std::function<void()>& reached) {
            TutorialManager* tutorials = TutorialManager::GetInstance();
            return SelectedTile(event) == tile && tutorials && tutorials->PlayDialogThen(kUnresearchedDialog, reached);
        });
    book->SuggestSeeingPuzzleId(tile);
    return true;
}

bool ActivatePuzzle(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    BottomMenuBar* bar = scenes.village ? scenes.village->GetBottomMenuBar() : nullptr;
    if (!bar) return false;
    const PUZZLE_ID tile = FirstResearchableTile(kResearchStatusResearching);
    if (tile == -1) return false;
    // The explanation's first part not yet seen: the pointer shows the tile, else its activation.
    const int explained = manager.getDialogPlayedCount(kActivateDialog, 0);
    TutorialListener::Handle selected = manager.Wait({kVRNEventPuzzlepediaSelect}, [tile](const VRNEvent* event) {
        TutorialManager* tutorials = TutorialManager::GetInstance();
        return SelectedTile(event) == tile && tutorials && tutorials->PlayDialogThen(kActivateDialog, [tile] {
            if (Almanac* book = TopmostAlmanac()) {
                book->StopSuggesting();
                book->SuggestActivatingPuzzleId(tile);
            }
        });
    });
    ForceClickingOnAlmanac(manager, kTutorialAlmanacActivatePuzzle, bar,
                           [tile, explained](Almanac& book) {
                               const TutorialManager* tutorials = TutorialManager::GetInstance();
                               if (tutorials && tutorials->getDialogPlayedCount(kActivateDialog, 0) == explained)
                                   book.SuggestSeeingPuzzleId(tile);
                               else
                                   book.SuggestActivatingPuzzleId(tile);
                           },
                           kVRNEventActivePuzzleChanged, &ReachedAtOnce, {selected});
    if (Almanac* book = AlmanacOnTop(scenes.scene)) book->SuggestSeeingPuzzleId(tile);
    return true;
}
}  // namespace

void AddAlmanacScripts(Table& table) {
    table[kTutorialAlmanacPuzzlepedia] = &Puzzlepedia;
    table[kTutorialAlmanacFirstBadge] = &FirstBadge;
    table[kTutorialAlmanacFirstAchievement] = &FirstAchievement;
    table[kTutorialAlmanacUnresearchedPuzzle] = &UnresearchedPuzzle;
    table[kTutorialAlmanacActivatePuzzle] = &ActivatePuzzle;
}
}  // namespace tutorialscripts

/*
 * Plays tutorials one at a time, queues those that cannot start yet and keeps what has been played
 * in a saved document. Events reach HandleEvent(), which requests tutorials; tryToPlayTutorial()
 * either starts one through playTutorial(), which runs its script from a table, or queues it.
 * Scripts show dialogs through the notification queue and wait on events through TutorialListener
 * handles. finishPlayingCurrentTutorial() counts the tutorial, saves and tries the queue. A scene
 * change closes the gate mbStarted, and nothing starts until resumeTutorial() opens it and begins
 * an interrupted tutorial again.
 */
#include "notifications/TutorialManager.h"

#include <algorithm>

#include "challenges/AchievementDefinition.h"
#include "challenges/ChallengeDocument.h"
#include "challenges/ChallengeNotification.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"
#include "data/BaseEntity.h"
#include "data/Config.h"
#include "data/DialogDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "kingdom/KingdomScene.h"
#include "modes/scene/BoardScene.h"
#include "notifications/DialogNotification.h"
#include "notifications/NotificationData.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialScripts.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

TutorialManager* TutorialManager::spInstance = nullptr;

namespace {
constexpr const char* kTag = "TutorialManager";
// Types up to and including this one play only in village 1; canPlayTutorial() applies it.
constexpr int kLastTypeOfVillageOne = 8;

// The tutorials that follow the last part of a dialog.
constexpr std::pair<int, TutorialType> kAfterDialog[] = {{9, kTutorialVillageSignpost},
                                                         {18, kTutorialVillageEnterMine},
                                                         {45, kTutorialEnterMineAndChangeTier},
                                                         {67, kTutorialAlmanacPuzzlepedia}};

// Scene changes so far. A dialog's parts wait in the process-wide notification queue and may hide
// in a later scene, after the caller that asked for it has gone with its own scene: its callbacks
// run only in the scene that asked.
int32_t siSceneChanges = 0;

// Remembers the scene number at the time of asking: a callback wrapped at 3 is dropped silently if
// it is called when the count has reached 4. An empty callback is handed back empty, so that the
// null tests in playDialog() still see it as missing.
std::function<void()> InAskingScene(std::function<void()> callback) {
    if (!callback) return callback;
    return [asked = siSceneChanges, callback = std::move(callback)] {
        if (asked == siSceneChanges) callback();
    };
}

// The value inside the event, or null when the event carries no such data. The pointer must not
// outlive the event.
template <typename T>
const T* ValueOf(const VRNEvent* event) {
    const auto* data = event->GetDataAs<VRNEventData<T>>();
    return data ? &data->value : nullptr;
}

void RequestUnlessPlayed(const TutorialManager& manager, TutorialType type) {
    if (!manager.wasTutorialAlreadyPlayed(type)) TutorialManager::RequestTutorial(type);
}

// A one-shot on several kinds that tells its handle when it has ended. It is deleted only after its
// function has returned, also when the function itself ends the wait.
class TutorialOneShot final : public VRNEventListenerFunctional {
public:
    // The owner is held weakly, so the one-shot does not keep its own handle alive.
    TutorialOneShot(std::weak_ptr<TutorialListener> owner, std::function<bool(const VRNEvent*)> function)
        : VRNEventListenerFunctional(
              [function = std::move(function)](VRNEventListenerFunctional*, const VRNEvent* event) {
                  return function(event);
              }),
          mOwner(std::move(owner)) {}

    // A wait can end in two ways during this call. Either the function returns true, and the block
    // below ends it, or the function calls End() on the handle, which sets mbEnded and leaves the
    // deletion to this method because mbRunning is set. Both lead to the single delete below,
    // after the function has returned. The function's answer stays in here; the caller gets false
    // in either case.
    bool HandleEvent(const VRNEvent* event) override {
        mbRunning = true;
        const bool finished = VRNEventListenerFunctional::HandleEvent(event);
        mbRunning = false;
        if (finished && !mbEnded) {
            // Set before End() is called on the owner, so that End() only clears its pointer and
            // returns, without removing or deleting the listener itself.
            mbEnded = true;
            if (std::shared_ptr<TutorialListener> owner = mOwner.lock()) owner->End();
            removeListener(this);
        }
        if (mbEnded) delete this;
        return false;
    }

    std::weak_ptr<TutorialListener> mOwner;
    bool mbRunning = false;
    bool mbEnded = false;
};
}  // namespace

// ---- the wait handle ---------------------------------------------------------------------------------

TutorialListener::Handle TutorialListener::Listen(std::vector<VRNEventType> types,
                                                  std::function<bool(const VRNEvent*)> function) {
    // Callers get a null handle when there is no event manager or no function to call.
    if (!VRNEventManager::Manager() || !function) return nullptr;
    Handle handle(new TutorialListener());
    auto* listener = new TutorialOneShot(handle, std::move(function));
    handle->mpListener = listener;
    // One listener serves all the kinds, so whichever event first satisfies the function ends the
    // wait for the others too.
    for (VRNEventType type : types) registerListener(listener, type);
    return handle;
}

// Dropping a handle does not end its wait: the one-shot goes on until its function returns true or
// someone calls End().
TutorialListener::~TutorialListener() = default;

// May be called again without harm: the pointer is cleared first, and a listener that has already
// ended is left to HandleEvent().
void TutorialListener::End() {
    auto* listener = static_cast<TutorialOneShot*>(mpListener);
    mpListener = nullptr;
    if (!listener || listener->mbEnded) return;
    listener->mbEnded = true;
    removeListener(listener);
    // Inside its own call it deletes itself once the call returns.
    if (!listener->mbRunning) delete listener;
}

// ---- life cycle --------------------------------------------------------------------------------------

TutorialManager::TutorialManager() {
    // The document is read before any event can arrive, since handling an event may save and would
    // then write empty counts over the stored ones.
    Load();
    RegisterEvents();
}

TutorialManager::~TutorialManager() {
    // Moved out first: ending a wait drops the handles its function held.
    std::vector<TutorialListener::Handle> waits = std::move(mvWaits);
    // The functions of these waits may use the manager, so none of them may still be listening
    // once it is gone.
    for (const TutorialListener::Handle& wait : waits) wait->End();
}

TutorialManager* TutorialManager::Create() {
    if (!spInstance) spInstance = new TutorialManager();
    return spInstance;
}

void TutorialManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

// ---- queries -----------------------------------------------------------------------------------------

int TutorialManager::getTutorialTypePlayedCount(TutorialType type) const {
    // A tutorial without an entry has not been played, so a missing key reads as 0.
    const auto found = mmTutorialPlaysCounts.find(type);
    return found == mmTutorialPlaysCounts.end() ? 0 : found->second;
}

// Parts are counted one by one, under the pair of dialog ID and part index.
int TutorialManager::getDialogPlayedCount(int dialogId, int partIndex) const {
    const auto found = mmDialogDisplayedCounts.find({dialogId, partIndex});
    return found == mmDialogDisplayedCounts.end() ? 0 : found->second;
}

// Refuses while another tutorial is current and once this one has been played. Type 8 also needs a
// scene whose village has ID 1; type 9 passes with any village, even without a scene.
// resumeTutorial() has to clear the current tutorial before it comes here, or the interrupted one
// would block itself.
bool TutorialManager::canPlayTutorial(SRScene* scene, TutorialType type) const {
    if (meCurrentTutorial != kTutorialNone || getTutorialTypePlayedCount(type) != 0) return false;
    if (type > kLastTypeOfVillageOne) return true;
    const VillageDefinition* village = scene ? scene->GetCurrentVillageDefinition() : nullptr;
    return village && village->GetVillageID() == 1;
}

bool TutorialManager::shouldCancelTutorial(SRScene* /*scene*/, TutorialType /*type*/) const { return false; }

std::string TutorialManager::ConvertTutorialEnumToString(TutorialType type) const {
    // A type is its own index here, so the order must follow the enum and each type needs an
    // entry: a missing one would be a null pointer, from which no string can be built.
    // finishPlayingCurrentTutorial() sends these strings to analytics, so a changed wording
    // arrives there as a different tutorial.
    static const char* const kNames[kTypeCount] = {
        "Village introduction",
        "Village ship bonus drop",
        "Village build camp",
        "Village enter fields",
        "Village enter fields 2",
        "Board fields tutorial",
        "Challenge completed grass",
        "Challenge completed wood",
        "Village nothing to buy, enter fields",
        "Village signpost tutorial",
        "Village enter fields for rune",
        "Board rake tutorial",
        "Board long chains tutorial",
        "Board long chains grain",
        "Board one moves left, hoe",
        "Kingdom first village finished",
        "Kingdom arrived at second obstacle",
        "Kingdom suggest skipping second obstacle",
        "Almanac puzzlepedia",
        "Almanac first badge",
        "Almanac first achievement",
        "Almanac unresearched puzzle",
        "Almanac activate puzzle",
        "Board sea island moves tutorial",
        "Board sea ship moves tutorial",
        "Challenge both completed, grass and wood",
        "Village first endless enterd",
        "Board fields first resource",
        "Board fields no more tools",
        "Not enough cash to enter puzzles",
        "Board fields tool description",
        "Village enter sea",
        "Village enter mine",
        "Village booster",
        "Enter mine using food",
        "Kingdom change name",
        "Enter mine and change tier",
        "Village enter leaderboards",
        "Village leaderboards friends almanac",
        "Village leaderboards royal quest",
        "Village painter",
        "Village swipe",
        "Village challenges",
        "Board farm first coin",
        "Village second level gained",
        "Coat of arms setup",
        "First influence",
        "First pirate in village 5",
        "Killed pirate boss in village 5",
        "Trade port dialogue tutorial",
        "Go to closed village to sell resources tutorial",
        "Sell resources in closed village tutorial",
        "Board sea first pirate 251",
        "Board sea first pirate 252",
        "Board sea first pirate 253",
        "Endless leveling",
        "Inviting friends",
        "",
    };
    return type >= 0 && type < kTypeCount ? kNames[type] : "";
}

// ---- requests ----------------------------------------------------------------------------------------

bool TutorialManager::tryToPlayTutorial(SRScene* scene, TutorialType type) {
    // True means started, newly queued or, while nothing plays, already played; it does not
    // promise that something is on screen. While A plays, a first request for B queues it and
    // gives true, and a second gives false because B is waiting already. A tutorial that cannot
    // start in this scene is queued as well.
    if (meCurrentTutorial == kTutorialNone) {
        if (wasTutorialAlreadyPlayed(type)) return true;
        if (playTutorial(scene, type)) return true;
    }
    return addTutorialToQueue(type);
}

std::array<TutorialManager::Script, TutorialManager::kTypeCount>& TutorialManager::Scripts() {
    // Filled once, on first use, and indexed by type. A type that no group has filled keeps an
    // empty function, which playTutorial() treats as a script that did not start.
    static std::array<Script, kTypeCount> sScripts = [] {
        std::array<Script, kTypeCount> table{};
        tutorialscripts::AddVillageScripts(table);
        tutorialscripts::AddBoardScripts(table);
        tutorialscripts::AddKingdomScripts(table);
        tutorialscripts::AddAlmanacScripts(table);
        tutorialscripts::AddVillageMapScripts(table);
        tutorialscripts::AddFriendsScripts(table);
        return table;
    }();
    return sScripts;
}

// Checks the gate, then the rules, then the range, and only then runs the script. A false result
// leaves meCurrentTutorial as it was, and the callers decide whether the type is queued.
bool TutorialManager::playTutorial(SRScene* scene, TutorialType type) {
    const VillageDefinition* village = scene ? scene->GetCurrentVillageDefinition() : nullptr;
    const int villageId = village ? village->GetVillageID() : -1;
    // Closed from the scene change event until the new scene calls resumeTutorial(); requests made
    // in between end up in the queue.
    if (!mbStarted) {
        engine::log(kTag, engine::LogLevel::Debug,
                    "TutorialManager. Manager not started! (villageId=%d, tutorialType=%d)", villageId, type);
        return false;
    }
    if (!canPlayTutorial(scene, type)) {
        engine::log(kTag, engine::LogLevel::Debug,
                    "TutorialManager. Cannot play tutorial (canPlayTutorial returned false) (tutorialType=%d)", type);
        return false;
    }
    // The range test has to come before the table is indexed, since a type may come unchecked from
    // the saved document. The one named type is refused here whatever the table holds for it.
    if (type < 0 || type >= kTypeCount || type == kTutorialVillageNothingToBuyEnterFields) {
        ENGINE_LOG(kTag, "TutorialManager. TutorialType=%d not handled in switch.", type);
        return false;
    }
    // A script picks the scene kind it needs from these; a cast that does not match leaves null.
    const Scenes scenes{scene, dynamic_cast<VillageScene*>(scene), dynamic_cast<BoardScene*>(scene),
                        dynamic_cast<KingdomScene*>(scene)};
    // A copy, because Scripts() hands out the table itself and an entry replaced during the call
    // would destroy the function being run.
    const Script script = Scripts()[static_cast<size_t>(type)];
    // Cleared so that a mark left by an earlier script cannot finish this tutorial.
    mbFinishOnStart = false;
    if (!script || !script(*this, scenes)) {
        mbFinishOnStart = false;
        engine::log(kTag, engine::LogLevel::Debug,
                    "TutorialManager. Cannot play tutorial (playTutorial returned false) (tutorialType=%d)", type);
        return false;
    }
    engine::log(kTag, engine::LogLevel::Debug, "TutorialManager. Playing tutorial (tutorialType=%d)", type);
    // Set only after the script has agreed to start, so during the script no tutorial is current
    // yet. This is why PlayDialogOnce() leaves a mark instead of finishing the tutorial on the
    // spot.
    meCurrentTutorial = type;
    // Saved while it is current, so that a game quit in the middle finds it again in Load() and
    // resumes it.
    Save();
    // Has to follow the assignment above: finishing does nothing while no tutorial is current.
    if (mbFinishOnStart) {
        mbFinishOnStart = false;
        finishPlayingCurrentTutorial();
    }
    return true;
}

bool TutorialManager::resumeTutorial(SRScene* scene) {
    // Works once per scene: a second call before the next scene change does nothing.
    if (mbStarted) return false;
    // Opened before anything is tried, as playTutorial() refuses behind a closed gate.
    mbStarted = true;
    if (meCurrentTutorial != kTutorialNone) {
        // Interrupted by a scene change or by quitting: it begins again from its first step.
        const TutorialType interrupted = meCurrentTutorial;
        meCurrentTutorial = kTutorialNone;
        if (playTutorial(scene, interrupted)) return true;
        // The interrupted tutorial does not fit this scene, so it goes to the back of the queue
        // and waits for one that suits it. The rest of the queue is not tried in this call.
        return addTutorialToQueue(interrupted);
    }
    return tryToPlayQueuedTutorial(scene);
}

// Keeps the queue free of repeats and of tutorials already played; false tells that nothing was
// added. Nothing is written here: the new entry reaches the document with the next Save().
bool TutorialManager::addTutorialToQueue(TutorialType type) {
    if (wasTutorialAlreadyPlayed(type) ||
        std::find(mvTutorialQueue.begin(), mvTutorialQueue.end(), type) != mvTutorialQueue.end())
        return false;
    engine::log(kTag, engine::LogLevel::Debug, "TutorialManager. Added tutorialType=%d to queue", type);
    mvTutorialQueue.push_back(type);
    return true;
}

// Starts the oldest entry that can play now. Entries that cannot keep their place, so with A
// already played, B unfit for this scene and C ready, A is dropped, C starts and the queue is left
// as [B].
bool TutorialManager::tryToPlayQueuedTutorial(SRScene* scene) {
    for (size_t i = 0; i < mvTutorialQueue.size();) {
        const TutorialType type = mvTutorialQueue[i];
        if (wasTutorialAlreadyPlayed(type)) {
            // The next entry moves into position i, so the index stays where it is.
            mvTutorialQueue.erase(mvTutorialQueue.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (playTutorial(scene, type)) {
            // A script may have queued others meanwhile: the entry is found again by its type.
            const auto entry = std::find(mvTutorialQueue.begin(), mvTutorialQueue.end(), type);
            // The entry may be gone already: a tutorial that finishes on its start runs this
            // method again from inside playTutorial(), and that inner run removes it as played.
            if (entry != mvTutorialQueue.end()) mvTutorialQueue.erase(entry);
            return true;
        }
        ++i;
    }
    return false;
}

// Counts first and clears second, so that canPlayTutorial() no longer lets this type through when
// the queue is tried at the end. That last step may start the next tutorial before this method
// returns.
void TutorialManager::finishPlayingCurrentTutorial() {
    if (meCurrentTutorial == kTutorialNone) return;
    const TutorialType finished = meCurrentTutorial;
    engine::log(kTag, engine::LogLevel::Debug, "TutorialManager. Tutorial FINISHED (tutorialType=%d)", finished);
    // Only the report depends on analytics; a missing time manager or profile is reported as
    // zeros, and the tutorial is counted all the same.
    if (Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr) {
        const TimeManager* time = TimeManager::getInstance();
        const Profile* profile = Profile::GetInstance();
        analytics->SendFuseboxxEvent(new FuseboxxEventTutorialCompleted(
            ConvertTutorialEnumToString(finished), time ? static_cast<int>(time->getElapsedTime()) : 0,
            profile ? profile->Level : 0, profile ? profile->GetLocalLevel() : 0,
            profile ? profile->GetStartedVillagesCount() : 0));
    }
    ++mmTutorialPlaysCounts[finished];
    meCurrentTutorial = kTutorialNone;
    Save();
    tryToPlayQueuedTutorial(SRScene::GetRunningSRScene());
}

// Unlike finishing, this adds no play, so the tutorial can be requested again. It is not put back
// into the queue either.
void TutorialManager::cancelPlayingCurrentTutorial() {
    if (meCurrentTutorial == kTutorialNone) return;
    ENGINE_LOG(kTag, "TutorialManager. Tutorial CANCELED (tutorialType=%d)", meCurrentTutorial);
    meCurrentTutorial = kTutorialNone;
    Save();
    tryToPlayQueuedTutorial(SRScene::GetRunningSRScene());
}

// ---- dialogs -----------------------------------------------------------------------------------------

bool TutorialManager::playDialog(DialogDefinition* dialog, int partIndex, bool force, std::function<void()> onFinished,
                                 std::function<void()> onNothingShown) {
    // Queues the parts of a dialog, all of them for -1 or the one at partIndex. `force` brings
    // back show-once parts that have been seen, but not a part that is still queued. Of three
    // parts with the first seen and marked show-once, an unforced call queues the second and third
    // and hangs onFinished on the third.
    PNManager* queue = PNManager::GetInstance();
    std::vector<DisplayDialogNotifData*> batch;
    const int parts = dialog ? static_cast<int>(dialog->GetParts().size()) : 0;
    // Without a notification queue or a dialog the loop does not run, and the call ends as one
    // with nothing to show.
    for (int index = 0; queue && index < parts; ++index) {
        if (partIndex != -1 && index != partIndex) continue;
        const std::pair<int32_t, int32_t> key{dialog->GetID(), index};
        if (msQueuedDialogParts.count(key)) continue;
        const bool seen = getDialogPlayedCount(key.first, key.second) != 0;
        if (seen && dialog->GetParts()[static_cast<size_t>(index)].mbShowOnce && !force) continue;
        batch.push_back(new DisplayDialogNotifData(dialog, index, nullptr));
        // The key stays until OnDialogPartHidden() erases it, so a second request in the meantime
        // does not show the part twice.
        msQueuedDialogParts.insert(key);
    }
    // onNothingShown runs at once, inside this call, and onFinished is dropped.
    if (batch.empty()) {
        if (onNothingShown) onNothingShown();
        return false;
    }
    // Attached before the first part is handed over, and to the last one only, so that it follows
    // the whole batch.
    batch.back()->mCallback = std::move(onFinished);
    for (DisplayDialogNotifData* data : batch) queue->AddNotification({kNotificationTypeDialog, data});
    return true;
}

void TutorialManager::OnDialogPartHidden(const VRNEvent* event) {
    // A part counts as seen when it is hidden, not when it is queued or shown; quitting before
    // that brings it back next time.
    const auto* hidden = ValueOf<Notification*>(event);
    Notification* notification = hidden ? *hidden : nullptr;
    if (auto* dialog = dynamic_cast<DialogNotification*>(notification); dialog && dialog->GetDialogDefinition()) {
        const DialogDefinition* definition = dialog->GetDialogDefinition();
        const std::pair<int32_t, int32_t> key{definition->GetID(), dialog->GetPartIndex()};
        ++mmDialogDisplayedCounts[key];
        msQueuedDialogParts.erase(key);
        Save();
        // Only the last part closes a dialog: of three parts, the one with index 2. Earlier parts
        // are counted and saved, and the method ends here.
        if (key.second + 1 != static_cast<int>(definition->GetParts().size())) return;
        sendEvent(new VRNEventLastDialogNotificationFromSectionHidden(dialog));
        // Dialog 9, for instance, requests the signpost tutorial; a dialog missing from the table
        // requests nothing.
        for (const auto& [id, type] : kAfterDialog)
            if (id == key.first) RequestTutorial(type);
        return;
    }
    // A notification that is no dialog lands here. Only the one announcing challenge 1 as new has
    // a follow-up; a null notification fails both casts and does nothing.
    const auto* challenge = dynamic_cast<ChallengeNotification*>(notification);
    if (challenge && challenge->GetType() == ChallengeNotification::kTypeNew && challenge->GetDefinitionID() == 1)
        RequestTutorial(kTutorialVillageBuildCamp);
}

// ---- the bus -----------------------------------------------------------------------------------------

void TutorialManager::RegisterEvents() {
    // These kinds match the cases in HandleEvent(): a new case there also needs its kind in this
    // list, or it is not reached.
    for (VRNEventType type : {kVRNEventDisplayingDialogNotification, kVRNEventChallengeCompleted,
                              kVRNEventNotificationHidden, kVRNEventSceneChanging, kVRNEventBuildModeEnded,
                              kVRNEventAchievementOrBadgeChanged, kVRNEventResearchStatusChanged,
                              kVRNEventPuzzleWasUnlocked, kVRNEventPopupOpened, kVRNEventEnteredRoyalQuestsTab})
        registerListener(this, type);
}

// Turns game events into requests. A request made while another tutorial plays or the gate is
// closed is not lost but queued by tryToPlayTutorial(). The answer is false for each kind, handled
// or not.
bool TutorialManager::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventDisplayingDialogNotification:
            // Unforced, so show-once parts already seen are left out. The callbacks belong to
            // whoever asked and may refer to a scene that is gone by then, hence the wrapping.
            if (const auto* data = event->GetDataAs<DisplayDialogData>()) {
                playDialog(data->mpDialog, data->miLine, false, InAskingScene(data->mFirstCallback),
                           InAskingScene(data->mSecondCallback));
                Save();
            }
            break;
        case kVRNEventPopupOpened: {
            const auto* popup = ValueOf<SRPopup*>(event);
            if (popup && *popup && (*popup)->mePopupType == kSRPopupTypeLeaderboard)
                RequestUnlessPlayed(*this, kTutorialVillageLeaderboardsFriendsAlmanac);
            break;
        }
        case kVRNEventBuildModeEnded: {
            const auto* entity = ValueOf<BaseEntity*>(event);
            // -1 stands for an event without an entity and matches none of the IDs below.
            const int id = entity && *entity ? (*entity)->miID : -1;
            if (id == 17) RequestUnlessPlayed(*this, kTutorialVillageBooster);
            if (id == 118) RequestUnlessPlayed(*this, kTutorialVillagePainter);
            if (id == 130) RequestTutorial(kTutorialVillageEnterSea);
            const auto* village = dynamic_cast<VillageScene*>(SRScene::GetRunningSRScene());
            // Asked for only while nothing plays, which includes a tutorial started just above for
            // the same building. Otherwise it is not queued; the next build that ends gives it
            // another chance.
            if (meCurrentTutorial == kTutorialNone && village &&
                !wasTutorialAlreadyPlayed(kTutorialVillageEnterLeaderboards) && village->HasLeaderboardIcon())
                RequestTutorial(kTutorialVillageEnterLeaderboards);
            break;
        }
        case kVRNEventPuzzleWasUnlocked: {
            const auto* tile = ValueOf<PUZZLE_ID>(event);
            // Only the puzzle with ID 2 opens the encyclopedia tab and its tutorial.
            if (!tile || *tile != 2) break;
            if (Profile* profile = Profile::GetInstance())
                profile->SetAlmanacTabAsUnlockedAndNew(kAlmanacModeEncyclopedia, true, true);
            RequestUnlessPlayed(*this, kTutorialAlmanacPuzzlepedia);
            break;
        }
        case kVRNEventChallengeCompleted:
            if (const int* id = ValueOf<int>(event)) {
                if (*id == 3) RequestTutorial(kTutorialChallengeCompletedGrass);
                if (*id == 4) RequestTutorial(kTutorialChallengeCompletedWood);
            }
            break;
        case kVRNEventSceneChanging:
            // The new number silences the callbacks of the scene being left, and the closed gate
            // holds back new tutorials. meCurrentTutorial is kept on purpose: resumeTutorial()
            // reads from it what was interrupted.
            ++siSceneChanges;
            mbStarted = false;
            break;
        case kVRNEventNotificationHidden:
            OnDialogPartHidden(event);
            break;
        case kVRNEventResearchStatusChanged: {
            const auto* tile = ValueOf<PuzzleDefinition*>(event);
            const Profile* profile = Profile::GetInstance();
            // The event reports any change of status, so the profile is asked whether the research
            // is actually running.
            if (tile && *tile && profile && !wasTutorialAlreadyPlayed(kTutorialAlmanacActivatePuzzle) &&
                profile->GetPuzzleResearchStatus((*tile)->GetPuzzleID()) == kResearchStatusResearching)
                RequestTutorial(kTutorialAlmanacActivatePuzzle);
            break;
        }
        case kVRNEventAchievementOrBadgeChanged: {
            const auto* record = ValueOf<AchievementDefinition*>(event);
            const AchievementDefinition* achievement = record ? *record : nullptr;
            // Progress that does not complete the record is ignored. A completed badge counts only
            // while its reward is still to be taken; an achievement counts either way.
            if (!achievement || !achievement->mbIsDone) break;
            if (achievement->mbIsBadge && !achievement->mbRewardTaken)
                RequestUnlessPlayed(*this, kTutorialAlmanacFirstBadge);
            if (!achievement->mbIsBadge) RequestUnlessPlayed(*this, kTutorialAlmanacFirstAchievement);
            break;
        }
        case kVRNEventEnteredRoyalQuestsTab:
            RequestUnlessPlayed(*this, kTutorialVillageLeaderboardsRoyalQuest);
            break;
        default:
            break;
    }
    return false;
}

// ---- the scripts' words ------------------------------------------------------------------------------

bool TutorialManager::RequestTutorial(TutorialType type) {
    // Without a manager the request is dropped and false comes back.
    TutorialManager* manager = GetInstance();
    return manager && manager->tryToPlayTutorial(SRScene::GetRunningSRScene(), type);
}

bool TutorialManager::PlayDialogThen(int dialogId, std::function<void()> next) {
    // Forced, because a tutorial that begins again after an interruption has to show parts the
    // player has already seen. False when the dialog is unknown, and also when all its parts are
    // still queued from before; a script that passes this on does not start, and `next` is not
    // called.
    const Config* config = Config::GetInstance();
    DialogDefinition* dialog = config ? config->GetDialogDefinition(dialogId) : nullptr;
    if (!dialog) {
        ENGINE_ERROR(kTag, "TutorialManager. No dialog %d in the static data: the tutorial does not start", dialogId);
        return false;
    }
    // A step of a tutorial that the scene change interrupted: the tutorial begins again at the resume.
    return playDialog(dialog, -1, true, InAskingScene(std::move(next)), nullptr);
}

// Ends the wait and empties the caller's handle; an empty handle is accepted.
void TutorialManager::RemoveListener(TutorialListener::Handle& listener) {
    if (listener) listener->End();
    listener.reset();
}

void TutorialManager::WhenNotificationsFinish(SRScene* scene, std::function<void(SRScene*)> step) {
    if (!scene || !step) return;
    // The captured scene may have been destroyed by the time this runs, so its pointer is only
    // compared, and used only once it proves to be the running scene.
    RunWhenNotificationsFinish(scene, [scene, step = std::move(step)] {
        // The scene may have been left while the notifications ran.
        if (scene == SRScene::GetRunningSRScene()) step(scene);
    });
}

bool TutorialManager::PlayDialogOnce(int dialogId, TutorialType type) {
    // For a tutorial that consists of one dialog; to be called from its script, since
    // playTutorial() reads mbFinishOnStart right after the script returns. An unknown dialog gives
    // false and the tutorial does not start.
    const Config* config = Config::GetInstance();
    DialogDefinition* dialog = config ? config->GetDialogDefinition(dialogId) : nullptr;
    if (!dialog) {
        ENGINE_ERROR(kTag, "TutorialManager. No dialog %d in the static data: the tutorial does not start", dialogId);
        return false;
    }
    // Not tied to the asking scene, unlike in PlayDialogThen(). Comparing the type instead keeps a
    // late callback from finishing some other tutorial that has become current.
    auto finish = [type] {
        TutorialManager* manager = GetInstance();
        if (manager && manager->GetCurrentTutorial() == type) manager->finishPlayingCurrentTutorial();
    };
    // With all parts seen or queued there is nothing to wait for. The tutorial is not current yet,
    // so the mark asks playTutorial() to finish it; true is still returned, because the script did
    // start.
    if (!playDialog(dialog, -1, false, finish, nullptr)) mbFinishOnStart = true;
    return true;
}

TutorialListener::Handle TutorialManager::Wait(std::vector<VRNEventType> types,
                                               std::function<bool(const VRNEvent*)> function) {
    // Like TutorialListener::Listen(), but the manager keeps the handle too, so that its
    // destructor can end the wait even if the script has dropped its own.
    TutorialListener::Handle wait = TutorialListener::Listen(std::move(types), std::move(function));
    if (!wait) return wait;
    // Ended waits are cleared out here, when a new one begins, which keeps the list from growing
    // with each step.
    mvWaits.erase(std::remove_if(mvWaits.begin(), mvWaits.end(),
                                 [](const TutorialListener::Handle& kept) { return kept->HasEnded(); }),
                  mvWaits.end());
    mvWaits.push_back(wait);
    return wait;
}

TutorialListener::Handle TutorialManager::Listen(std::vector<VRNEventType> types,
                                                 std::function<void(const VRNEvent*)> function) {
    // A wait whose function answers false each time: it hears event after event until its handle
    // is ended or the manager goes.
    if (!function) return nullptr;
    return Wait(std::move(types), [function = std::move(function)](const VRNEvent* event) {
        function(event);
        return false;
    });
}

// Tells whether the wait was still open. The handle itself stays set, so a copy captured in a
// function can be passed here.
bool TutorialManager::RemoveIfRegistered(const TutorialListener::Handle& listener) {
    if (!listener || listener->HasEnded()) return false;
    listener->End();
    return true;
}

void TutorialManager::AfterTheDialogs(std::function<void()> step) {
    if (!step) return;
    // Only what the running scene shows counts (the one on screen has left the queue already): a
    // notice waiting for another scene would hold the step back for good.
    const PNManager* queue = PNManager::GetInstance();
    // With nothing left to show, the step runs inside this call.
    if (!queue || queue->IsNotificationQueueFinished()) {
        step();
        return;
    }
    // The last of them may be no dialog: its hiding, with nothing left to show, ends the wait too.
    TutorialListener::Handle hidden = Wait(
        {kVRNEventLastDialogNotificationFromSectionHidden, kVRNEventNotificationHidden}, [step](const VRNEvent* event) {
            // The end of a dialog's last part is enough by itself. Any other hidden notification
            // ends the wait only when the queue has nothing more to show; until then false keeps
            // it open.
            const PNManager* notifications = PNManager::GetInstance();
            if (event->GetType() != kVRNEventLastDialogNotificationFromSectionHidden &&
                (!notifications || !notifications->IsNotificationQueueFinished()))
                return false;
            step();
            return true;
        });
    // A second wait drops the first when the scene changes, so the step does not run in a scene it
    // was not meant for. If the step has already run, the handle has ended and this does nothing.
    Wait({kVRNEventSceneChanging}, [hidden](const VRNEvent*) {
        RemoveIfRegistered(hidden);
        return true;
    });
}

// For scripts that compare the number before and after, in the way InAskingScene() does.
int32_t TutorialManager::SceneChanges() { return siSceneChanges; }

// Null for a null event as well as for one that carries no popup.
SRPopup* TutorialManager::PopupOf(const VRNEvent* event) {
    const auto* popup = event ? ValueOf<SRPopup*>(event) : nullptr;
    return popup ? *popup : nullptr;
}

// ---- the document ------------------------------------------------------------------------------------

int TutorialManager::Save() {
    // Writes the whole state on each call. The member names and row shapes must stay the same as
    // in Load(). Dialog parts that are queued but not yet hidden are not stored, so after a
    // restart they can be asked for again.
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    document.AddMember("meCurrentTutorial", static_cast<int>(meCurrentTutorial), allocator);
    rapidjson::Value dialogs(rapidjson::kArrayType);
    for (const auto& [key, count] : mmDialogDisplayedCounts) {
        rapidjson::Value entry(rapidjson::kArrayType);
        // A row is [dialog ID, part, count]: part 1 of dialog 9 shown twice becomes [9, 1, 2].
        entry.PushBack(key.first, allocator).PushBack(key.second, allocator).PushBack(count, allocator);
        dialogs.PushBack(entry, allocator);
    }
    document.AddMember("mmDialogDisplayedCounts", dialogs, allocator);
    rapidjson::Value plays(rapidjson::kArrayType);
    for (const auto& [type, count] : mmTutorialPlaysCounts) {
        rapidjson::Value entry(rapidjson::kArrayType);
        // A row is [type, count].
        entry.PushBack(static_cast<int>(type), allocator).PushBack(count, allocator);
        plays.PushBack(entry, allocator);
    }
    document.AddMember("mmTutorialPlaysCounts", plays, allocator);
    rapidjson::Value queue(rapidjson::kArrayType);
    for (TutorialType type : mvTutorialQueue) queue.PushBack(static_cast<int>(type), allocator);
    document.AddMember("mvTutorialQueue", queue, allocator);
    ChallengeDocument::Write(kDocumentName, document, kTag);
    return 0;
}

namespace {
// The integers of an array element of `size` integers, or false.
bool IntRow(const rapidjson::Value& element, rapidjson::SizeType size, int* out) {
    if (!element.IsArray() || element.Size() != size) return false;
    for (rapidjson::SizeType i = 0; i < size; ++i) {
        if (!element[i].IsInt()) return false;
        // Written as the elements are read, so after a false result `out` may be partly filled and
        // must not be used.
        out[i] = element[i].GetInt();
    }
    return true;
}
}  // namespace

// Reads the document in two stages. A failed read or a wrong overall shape returns before any
// field is touched, so the manager keeps what it had. After that, single bad entries are noted and
// skipped or replaced, and the others still count.
int TutorialManager::Load() {
    rapidjson::Document document;
    if (const int read = ChallengeDocument::Read(kDocumentName, document, kTag)) return read;
    if (!document.IsObject()) return ChallengeDocument::SetAsideShape(kDocumentName, "the top", "an object", kTag);
    // A list that is absent passes this test and simply stays empty below; only one of the wrong
    // kind rejects the document.
    for (const char* list : {"mmDialogDisplayedCounts", "mmTutorialPlaysCounts", "mvTutorialQueue"})
        if (const auto found = document.FindMember(list); found != document.MemberEnd() && !found->value.IsArray())
            return ChallengeDocument::SetAsideShape(kDocumentName, list, "an array", kTag);
    ChallengeDocument::Notes notes(kDocumentName, kTag);
    // A count read back is never negative: it tells how often something was shown.
    const auto count = [&notes](int value, const std::string& place) {
        // A negative count would pass for played, as the queries test for anything other than 0;
        // held at 0, the entry can play again.
        if (value >= 0) return value;
        notes.Add("with a negative count, held at 0", place);
        return 0;
    };
    int current = 0;
    // Taken over without a range check, since playTutorial() refuses a type outside the table
    // before using it as an index.
    if (ChallengeDocument::IntMember(document, "meCurrentTutorial", current))
        meCurrentTutorial = static_cast<TutorialType>(current);
    mmDialogDisplayedCounts.clear();
    if (const rapidjson::Value* dialogs = ChallengeDocument::ArrayMember(document, "mmDialogDisplayedCounts"))
        for (rapidjson::SizeType i = 0; i < dialogs->Size(); ++i) {
            const std::string place = "mmDialogDisplayedCounts[" + std::to_string(i) + "]";
            int row[3];
            // The first row for a key wins: [9, 0, 2] followed by [9, 0, 5] leaves a count of 2
            // and a note about the second.
            if (!IntRow((*dialogs)[i], 3, row))
                notes.Add("skipped: not three integers", place);
            else if (!mmDialogDisplayedCounts.emplace(std::make_pair(row[0], row[1]), count(row[2], place)).second)
                notes.Add("skipped: the dialog is listed already", place);
        }
    mmTutorialPlaysCounts.clear();
    if (const rapidjson::Value* plays = ChallengeDocument::ArrayMember(document, "mmTutorialPlaysCounts"))
        for (rapidjson::SizeType i = 0; i < plays->Size(); ++i) {
            const std::string place = "mmTutorialPlaysCounts[" + std::to_string(i) + "]";
            int row[2];
            // The same rules as for the dialogs, with the type alone as the key.
            if (!IntRow((*plays)[i], 2, row))
                notes.Add("skipped: not two integers", place);
            else if (!mmTutorialPlaysCounts.emplace(static_cast<TutorialType>(row[0]), count(row[1], place)).second)
                notes.Add("skipped: the tutorial is listed already", place);
        }
    mvTutorialQueue.clear();
    const rapidjson::Value* queue = ChallengeDocument::ArrayMember(document, "mvTutorialQueue");
    // A document without a queue is valid and leaves the queue empty.
    if (!queue) return 0;
    // An entry that is no integer keeps its place as the first tutorial, as it always has.
    mvTutorialQueue.resize(queue->Size(), kTutorialVillageIntroduction);
    for (rapidjson::SizeType i = 0; i < queue->Size(); ++i) {
        if ((*queue)[i].IsInt())
            mvTutorialQueue[i] = static_cast<TutorialType>((*queue)[i].GetInt());
        else
            notes.Add("not an integer, taken as 0", "mvTutorialQueue[" + std::to_string(i) + "]");
    }
    return 0;
}

#pragma once
// The player of scripted tutorials. A request starts a tutorial when none runs, the scene has
// resumed the manager and the type's script agrees; otherwise the type waits in the queue (each
// type once, oldest first) and the queue is walked again at the next resume, finish or cancel. A
// finished type counts as played and never plays again; a cancelled one may. The running tutorial
// survives scene changes and restarts of the game and begins again from its first step at the next
// resume. Dialogs become one notification per part; a part's count grows each time its
// notification hides. State lives in "tutorialManager.vrn", whose four members stand at the top
// level of the document.
//
// Scripts are branches of playTutorial (the table of Scripts) and keep no state of their own: what a later step needs
// travels in what its listeners capture. They use the helpers below: RequestTutorial, finishPlayingCurrentTutorial,
// cancelPlayingCurrentTutorial, PlayDialogThen, PlayDialogOnce, AfterTheDialogs, and the waits the manager owns (Wait,
// Listen), removed with RemoveListener or RemoveIfRegistered.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventType.h"
#include "core/persistence/ISerializable.h"

class BoardScene;
class DialogDefinition;
class KingdomScene;
class SRPopup;
class SRScene;
class VillageScene;

enum TutorialType : int32_t {
    kTutorialNone = -1,
    kTutorialVillageIntroduction = 0,
    kTutorialVillageShipBonusDrop = 1,
    kTutorialVillageBuildCamp = 2,
    kTutorialVillageEnterFields = 3,
    kTutorialVillageEnterFields2 = 4,
    kTutorialBoardFields = 5,
    kTutorialChallengeCompletedGrass = 6,
    kTutorialChallengeCompletedWood = 7,
    kTutorialVillageNothingToBuyEnterFields = 8,
    kTutorialVillageSignpost = 9,
    kTutorialVillageEnterFieldsForRune = 10,
    kTutorialBoardRake = 11,
    kTutorialBoardLongChains = 12,
    kTutorialBoardLongChainsGrain = 13,
    kTutorialBoardOneMoveLeftHoe = 14,
    kTutorialKingdomFirstVillageFinished = 15,
    kTutorialKingdomArrivedAtSecondObstacle = 16,
    kTutorialKingdomSuggestSkippingSecondObstacle = 17,
    kTutorialAlmanacPuzzlepedia = 18,
    kTutorialAlmanacFirstBadge = 19,
    kTutorialAlmanacFirstAchievement = 20,
    kTutorialAlmanacUnresearchedPuzzle = 21,
    kTutorialAlmanacActivatePuzzle = 22,
    kTutorialBoardSeaIslandMoves = 23,
    kTutorialBoardSeaShipMoves = 24,
    kTutorialChallengeBothCompleted = 25,
    kTutorialVillageFirstEndlessEntered = 26,
    kTutorialBoardFieldsFirstResource = 27,
    kTutorialBoardFieldsNoMoreTools = 28,
    kTutorialNotEnoughCashToEnterPuzzles = 29,
    kTutorialBoardFieldsToolDescription = 30,
    kTutorialVillageEnterSea = 31,
    kTutorialVillageEnterMine = 32,
    kTutorialVillageBooster = 33,
    kTutorialEnterMineUsingFood = 34,
    kTutorialKingdomChangeName = 35,
    kTutorialEnterMineAndChangeTier = 36,
    kTutorialVillageEnterLeaderboards = 37,
    kTutorialVillageLeaderboardsFriendsAlmanac = 38,
    kTutorialVillageLeaderboardsRoyalQuest = 39,
    kTutorialVillagePainter = 40,
    kTutorialVillageSwipe = 41,
    kTutorialVillageChallenges = 42,
    kTutorialBoardFarmFirstCoin = 43,
    kTutorialSecondVillageLevel = 44,
    kTutorialCoatOfArmsSetup = 45,
    kTutorialFirstInfluence = 46,
    kTutorialFirstPirateInVillage5 = 47,
    kTutorialKilledPirateBossInVillage5 = 48,
    kTutorialTradePortDialogue = 49,
    kTutorialGoToClosedVillageToSell = 50,
    kTutorialSellInClosedVillage = 51,
    kTutorialBoardSeaFirstPirate251 = 52,
    kTutorialBoardSeaFirstPirate252 = 53,
    kTutorialBoardSeaFirstPirate253 = 54,
    kTutorialEndlessLeveling = 55,
    kTutorialInvitingFriends = 56,
    kTutorialVillageFive = 57,
};

/// A script's wait on the bus: a one-shot listener behind a handle that knows whether it has ended,
/// so that removing it after it ended by itself never touches a freed listener, or another one
/// since made at its address.
class TutorialListener {
public:
    using Handle = std::shared_ptr<TutorialListener>;
    /// Calls `function` for each event of the kinds until it answers true, then ends. It never
    /// claims an event. Null without a bus.
    static Handle Listen(std::vector<VRNEventType> types, std::function<bool(const VRNEvent*)> function);
    ~TutorialListener();
    TutorialListener(const TutorialListener&) = delete;
    TutorialListener& operator=(const TutorialListener&) = delete;

    bool HasEnded() const { return mpListener == nullptr; }
    /// Leaves the bus; nothing when it has ended.
    void End();

private:
    TutorialListener() = default;
    VRNEventListenerFunctional* mpListener = nullptr;
};

class TutorialManager : public ISerializable, public VRNEventListener {
public:
    static constexpr const char* kDocumentName = "tutorialManager.vrn";
    static constexpr int kTypeCount = 58;

    /// Makes the instance when there is none (it loads its document); returns it.
    static TutorialManager* Create();
    /// Null before Create and after Cleanup.
    static TutorialManager* GetInstance() { return spInstance; }
    static void Cleanup();

    int Save() override;
    /// 0 read, 1 no document, 3 a text that does not parse; the members stay as they are for 1 and 3.
    int Load() override;
    void RegisterEvents() override;
    /// Never claims an event.
    bool HandleEvent(const VRNEvent* event) override;
    ~TutorialManager() override;

    /// True when the type was played already or starts now; else whether it was newly queued.
    bool tryToPlayTutorial(SRScene* scene, TutorialType type);
    bool wasTutorialAlreadyPlayed(TutorialType type) const { return getTutorialTypePlayedCount(type) > 0; }
    /// The play count, 0 when absent.
    int getTutorialTypePlayedCount(TutorialType type) const;
    /// How often the part's notification has hidden, 0 when never.
    int getDialogPlayedCount(int dialogId, int partIndex) const;
    /// The admission test of a start, without the started test: none current, not played, and
    /// types 0 to 8 only in the scenes of village 1.
    bool canPlayTutorial(SRScene* scene, TutorialType type) const;
    bool shouldCancelTutorial(SRScene* scene, TutorialType type) const;
    /// Once per scene: restarts the interrupted tutorial, else works the queue.
    bool resumeTutorial(SRScene* scene);
    bool playTutorial(SRScene* scene, TutorialType type);
    /// False when played or waiting already.
    bool addTutorialToQueue(TutorialType type);
    /// Starts the oldest waiting type that can start; played ones leave the queue on the way.
    bool tryToPlayQueuedTutorial(SRScene* scene);
    void finishPlayingCurrentTutorial();
    void cancelPlayingCurrentTutorial();
    /// Queues the dialog's parts (all for -1) as notifications; true when any was queued.
    /// `onFinished` runs when the last queued part has hidden; `onNothingShown` when none was queued.
    bool playDialog(DialogDefinition* dialog, int partIndex, bool force, std::function<void()> onFinished,
                    std::function<void()> onNothingShown);
    std::string ConvertTutorialEnumToString(TutorialType type) const;

    /// The running tutorial, -1 for none.
    TutorialType GetCurrentTutorial() const { return meCurrentTutorial; }
    const std::vector<TutorialType>& GetQueue() const { return mvTutorialQueue; }
    bool IsStarted() const { return mbStarted; }
    bool IsDialogPartQueued(int dialogId, int partIndex) const {
        return msQueuedDialogParts.count({dialogId, partIndex}) != 0;
    }
    /// A part's notice left its scene without hiding: it may be queued again.
    void ForgetQueuedDialogPart(int dialogId, int partIndex) { msQueuedDialogParts.erase({dialogId, partIndex}); }

    // ---- the scripts' words -------------------------------------------------------------------
    /// Requests the type in the running scene.
    static bool RequestTutorial(TutorialType type);
    /// Plays every part of dialog `dialogId` with force, then `next` unless the scene has changed
    /// meanwhile; false (logged with the id) when the dialog is missing or nothing was queued. The
    /// script starts only on true.
    bool PlayDialogThen(int dialogId, std::function<void()> next);
    /// Ends the wait unless it ended by itself, and forgets the handle.
    static void RemoveListener(TutorialListener::Handle& listener);
    /// Runs `step` once the notifications are done, only while `scene` still runs; the scene is
    /// held until then.
    static void WhenNotificationsFinish(SRScene* scene, std::function<void(SRScene*)> step);
    /// Plays every part of dialog `dialogId` not yet seen (a part shown once is skipped) and finishes
    /// `type` when they have hidden; when none is left to show, `type` finishes as soon as it has
    /// become current. False (logged) only when the dialog is missing.
    bool PlayDialogOnce(int dialogId, TutorialType type);
    /// The tutorial that starts now finishes as soon as it has become current (counted, nothing shown).
    void FinishWhenStarted() { mbFinishOnStart = true; }
    /// A wait the manager owns: it ends by itself when `function` answers true, else at the latest
    /// when the manager goes, so that a wait whose event never comes is not left on the bus.
    TutorialListener::Handle Wait(std::vector<VRNEventType> types, std::function<bool(const VRNEvent*)> function);
    /// A wait that never ends by itself: `function` sees every such event until it is removed.
    TutorialListener::Handle Listen(std::vector<VRNEventType> types, std::function<void(const VRNEvent*)> function);
    /// Ends the wait; true when it was still registered.
    static bool RemoveIfRegistered(const TutorialListener::Handle& listener);
    /// Runs `step` at once when no notification waits, else at the next event 276 unless the
    /// scene changes first.
    void AfterTheDialogs(std::function<void()> step);
    /// Scene changes so far: a step captured in one scene acts only while this count is unchanged.
    static int32_t SceneChanges();
    /// The popup an event of kinds 101 to 105 concerns (not to be touched for 102: it is dying).
    static SRPopup* PopupOf(const VRNEvent* event);

    /// The scenes a script may act on: the one it was asked in, as each kind (absent when not).
    struct Scenes {
        SRScene* scene = nullptr;
        VillageScene* village = nullptr;
        BoardScene* board = nullptr;
        KingdomScene* kingdom = nullptr;
    };
    /// A script: sets up its hints, dialogs and waits and answers true, or refuses with false.
    using Script = bool (*)(TutorialManager& manager, const Scenes& scenes);
    /// The branch of each type, filled by the script families (TutorialScripts.h); an empty branch
    /// refuses, so that the type's requests wait in the queue. Type 0's script never starts and
    /// type 8 has none.
    static std::array<Script, kTypeCount>& Scripts();

private:
    TutorialManager();
    static TutorialManager* spInstance;
    void OnDialogPartHidden(const VRNEvent* event);

    std::set<std::pair<int32_t, int32_t>> msQueuedDialogParts;
    std::map<std::pair<int32_t, int32_t>, int32_t> mmDialogDisplayedCounts;
    std::map<TutorialType, int32_t> mmTutorialPlaysCounts;
    TutorialType meCurrentTutorial = kTutorialNone;
    std::vector<TutorialType> mvTutorialQueue;
    bool mbStarted = false;
    // Set by a script whose dialog had nothing left to show: the head finishes it once current.
    bool mbFinishOnStart = false;
    std::vector<TutorialListener::Handle> mvWaits;
};

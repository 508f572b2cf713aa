/*
 * Decides which notification the current scene shows and when. Events become typed entries with a
 * payload in one process-wide queue, and each added entry, closed notice, destroyed popup or newly
 * entered scene leads to another attempt to show the best entry that scene accepts. Showing an
 * entry takes it out of the queue and deletes its payload; the hidden event of the notice then
 * starts the next round. Achievements wait in a separate list of ids with a tag of their own, so
 * their banner can stand beside a main notice. Without a current scene, entries only collect.
 */
#include "notifications/PNManager.h"

#include <algorithm>
#include <set>

#include "almanac/Almanac.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeNotification.h"
#include "challenges/ResearchCompleteNotification.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/DialogDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "notifications/AchievementDoneNotification.h"
#include "notifications/DialogNotification.h"
#include "notifications/NotificationData.h"
#include "notifications/NotificationEvents.h"
#include "notifications/SocialNotification.h"
#include "notifications/TaxesNotification.h"
#include "notifications/WorkerBoughtNotification.h"
#include "online/ServerQuestData.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "profile/PuzzleResearchedData.h"
#include "quests/GiftMessengerManager.h"
#include "quests/RoyalQuestFinishedNotification.h"

PNManager* PNManager::spInstance = nullptr;

namespace {
// Process-wide beside the manager: a re-created manager keeps the counter and the achievements.
std::vector<PNManager::Entry> sQueue;
// Ids, not records: the records die with the achievement manager, which a teardown re-creates.
std::vector<int> sAchievements;
int32_t siSequence = 0;

// The dialog whose parts show with the scene's gate closed.
constexpr int kGateFreeDialog = 127;
// While one of these is on the scene's popup stack, TryToDisplayNotification leaves the main queue
// alone. The achievement banners don't consult this list.
constexpr SRPopupType kBlockingPopups[] = {kSRPopupTypeRateGame, kSRPopupTypeWhatsNew, kSRPopupTypeSpecialOffer,
                                           kSRPopupTypeDailyReward, kSRPopupTypeBoosterBought};

// Gives null when the event carries no payload of this value type. The result points into the
// event's own payload, so it must not outlive the event. For pointer types there are two nulls to
// check: the returned address and the pointer stored there.
template <typename T>
const T* ValueOf(const VRNEvent* event) {
    const auto* data = event->GetDataAs<VRNEventData<T>>();
    return data ? &data->value : nullptr;
}

bool HasTaggedChild(const SRScene* scene, int tag) { return scene && scene->getChildByTag(tag); }

bool IsBoard(SceneType type) {
    return type == kSceneTypeFieldBoard || type == kSceneTypeMineBoard || type == kSceneTypeSeaBoard;
}

// The banners stand in the scene's bottom left corner.
void AtOrigin(engine::Node* notification) {
    if (!notification) return;
    notification->setAnchorPoint(0.f, 0.f);
    notification->setPosition(engine::Vec2(0.f, 0.f));
}

// The result is -1 for a null popup as well as for one that is not an Almanac, because the cast
// yields null in both cases.
int AlmanacModeOf(const SRPopup* popup) {
    const auto* almanac = dynamic_cast<const Almanac*>(popup);
    return almanac ? almanac->meCurrentMode : -1;
}
}  // namespace

// The name is also handed to TaxesNotification::create for the three taxes types, so these strings
// are not just for display in logs. A type without a case gives "UNKNOWN".
std::string GetNotificationName(int type) {
    switch (type) {
        case kNotificationTypeWorkerBought:
            return "WorkerBought";
        case kNotificationTypeAchievement:
            return "Achievement";
        case kNotificationTypeResearchComplete:
            return "ResearchComplete";
        case kNotificationTypeChallengeCompleted:
            return "ChallengeCompleted";
        case kNotificationTypeNewChallenge:
            return "NewChallenge";
        case kNotificationTypeTaxesReady:
            return "TaxesReady";
        case kNotificationTypeCastleTaxesReady:
            return "CastleTaxesReady";
        case kNotificationTypeDialog:
            return "Dialog";
        case kNotificationTypeBonusTaxesTimeEnded:
            return "BonusTaxesTimeEnded";
        case kNotificationTypeSocial:
            return "Social";
        case kNotificationTypeRoyalQuestFinished:
            return "RoyalQuestFinished";
        default:
            return "UNKNOWN";
    }
}

// Repeated calls return the same manager. The achievements are filled in after the instance is
// set, not in the constructor, so spInstance and the scene-facing interface already point at the
// manager when the first id is added.
PNManager* PNManager::Create() {
    if (!spInstance) {
        spInstance = new PNManager();
        ISceneNotifications::Set(spInstance);
        spInstance->FillWithAchievements();
    }
    return spInstance;
}

void PNManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
    ISceneNotifications::Set(nullptr);
}

PNManager::PNManager() { RegisterEvents(); }

// Queued payloads belong to the manager, and the queue outlives it as a process-wide variable.
// Emptying it here keeps a later manager from finding deleted pointers. The achievement ids own
// nothing and stay.
PNManager::~PNManager() {
    for (Entry& entry : sQueue) delete entry.second;
    sQueue.clear();
}

int32_t PNManager::GetSequenceCounter() { return siSequence; }

const std::vector<int>& PNManager::GetAchievementQueue() { return sAchievements; }

// Each event type handled in HandleEvent has to be registered here too, or its case is never
// reached through this listener.
void PNManager::RegisterEvents() {
    for (VRNEventType type :
         {kVRNEventSingleAchievementCompleted, kVRNEventSceneChanged, kVRNEventSceneChanging,
          kVRNEventNotificationHidden, kVRNEventChallengeCompleted, kVRNEventResearchComplete,
          kVRNEventAutocollectChallenge, kVRNEventNewChallenge, kVRNEventNewEndlessChallenge,
          kVRNEventCreateWorkerBoughtNotification, kVRNEventPopupDestroyed, kVRNEventDisplayAdRewardDialog,
          kVRNEventTaxesReady, kVRNEventCastleTaxesReady, kVRNEventBonusTaxesTimeEnded, kVRNEventNewPresentReceived,
          kVRNEventFriendFinishedRoyalQuestNotification, kVRNEventLastDialogNotificationFromSectionHidden,
          kVRNEventFriendsRequiresHelpWithRoyalQuest})
        registerListener(this, type);
}

// ---- order ----------------------------------------------------------------------------------------

int PNManager::GetPriorityForID(int type) const {
    // A higher number is shown earlier: a bought worker holds the largest 32-bit int and so
    // nothing can outrank it, then come a completed challenge (150), a dialog (100), a new
    // challenge (50) and finished research (40). Types without a case take their value from
    // mmPriorities, or -1 when they have none there.
    switch (type) {
        case kNotificationTypeWorkerBought:
            return 2147483647;
        case kNotificationTypeAchievement:
            return 0;
        case kNotificationTypeResearchComplete:
            return 40;
        case kNotificationTypeChallengeCompleted:
            return 150;
        case kNotificationTypeNewChallenge:
            return 50;
        case kNotificationTypeDialog:
            return 100;
        default: {
            const auto found = mmPriorities.find(type);
            return found == mmPriorities.end() ? -1 : found->second;
        }
    }
}

// Higher priority first, then the lower sequence number, which means first come, first served
// within a priority. Example: new challenge #4, completed challenge #6 and new challenge #2 come
// out as #6, #2, #4. AddNotification gives each entry its own number, so two different entries
// don't tie and the unstable std::sort still yields a fixed order.
bool PNManager::ComparePriority(const Entry& a, const Entry& b) const {
    const int first = GetPriorityForID(a.first), second = GetPriorityForID(b.first);
    if (first != second) return first > second;
    return a.second->miValue < b.second->miValue;
}

// Sorts a copy and leaves sQueue in order of arrival. The copy shares its payload pointers with
// the queue, so whoever deletes a payload found here must also erase the matching entry from
// sQueue.
std::vector<PNManager::Entry> PNManager::SortedEntries() const {
    std::vector<Entry> sorted = sQueue;
    std::sort(sorted.begin(), sorted.end(), [this](const Entry& a, const Entry& b) { return ComparePriority(a, b); });
    return sorted;
}

std::vector<NotificationType> PNManager::GetQueuedTypes() const {
    std::vector<NotificationType> types;
    for (const Entry& entry : SortedEntries()) types.push_back(static_cast<NotificationType>(entry.first));
    return types;
}

// ---- the main queue -------------------------------------------------------------------------------

void PNManager::AddNotification(Entry entry) {
    // The queue takes ownership of the payload. The attempt to display runs before this method
    // returns and may already have shown the entry and deleted the payload, so a caller must not
    // touch it afterwards.
    if (!entry.second) return;
    entry.second->miValue = siSequence++;
    sQueue.push_back(entry);
    TryToDisplayNotification();
}

// Counts entries the current scene refuses as well, unlike IsNotificationQueueFinished, which can
// report true while such entries still wait.
bool PNManager::HasNotificationsInQueue() const { return !sQueue.empty(); }

// Finished means that no main notice is attached to the scene and no entry waits that this scene
// would take. With no scene at all, a single queued entry is enough to make the answer false.
bool PNManager::IsNotificationQueueFinished() const {
    if (HasTaggedChild(mpCurrentScene, GetNotificationTag())) return false;
    // Entries the scene refuses wait for another scene without holding this one's work back.
    for (const Entry& entry : sQueue)
        if (!mpCurrentScene || mpCurrentScene->CanShowNotification(static_cast<NotificationType>(entry.first)))
            return false;
    return true;
}

// Shows at most one entry. The checks run from the scene's popups to the autoshow, the choice of
// an entry, the scene's gate and last the place on screen. Each early return leaves the queue as
// it was, so the entry is simply found again at the next attempt.
void PNManager::TryToDisplayNotification() {
    SRScene* scene = mpCurrentScene;
    if (!scene) return;
    // This tutorial goes before the notifications even while it is still queued, so the scene is
    // asked to move its popups on instead.
    if (scene->HasPopupInQueue(kSRPopupTypeSeaIslandMovesTutorial) ||
        scene->GetPopupFromStack(kSRPopupTypeSeaIslandMovesTutorial)) {
        scene->TryToDisplayNextPopup();
        return;
    }
    for (SRPopupType type : kBlockingPopups)
        if (scene->GetPopupFromStack(type)) return;
    // The daily reward blocks in both states: on the stack through the loop above, and here while
    // it has yet to open.
    if (scene->HasPopupInQueue(kSRPopupTypeDailyReward)) return;
    // An autoshow that was asked for with the gate closed starts at the first attempt that gets
    // this far with the gate open. It goes before the waiting entries.
    if (mbAutoshowPending && scene->CanShowNotifications()) {
        StartAutoshow();
        return;
    }

    // The best entry the scene takes; the others wait for a scene that takes them.
    const std::vector<Entry> sorted = SortedEntries();
    const auto candidate = std::find_if(sorted.begin(), sorted.end(), [scene](const Entry& entry) {
        return scene->CanShowNotification(static_cast<NotificationType>(entry.first));
    });
    if (candidate == sorted.end()) return;
    // Two different questions are put to the scene: CanShowNotification asks about one type,
    // CanShowNotifications about the gate as a whole. With the gate closed, only a candidate that
    // is a dialog with the id kGateFreeDialog goes on.
    if (!scene->CanShowNotifications()) {
        const auto* dialog = candidate->first == kNotificationTypeDialog
                                 ? dynamic_cast<const DisplayDialogNotifData*>(candidate->second)
                                 : nullptr;
        if (!dialog || !dialog->mpDialog || dialog->mpDialog->GetID() != kGateFreeDialog) return;
    }
    // The tag marks the place of the main notice. As long as a child with it is attached, no
    // second one is added.
    if (HasTaggedChild(scene, GetNotificationTag())) return;

    // The entry leaves the queue before ShowEntry runs because ShowEntry deletes the payload
    // whatever the outcome. An entry left in sQueue would hold a dangling pointer, which the next
    // sort would read through miValue.
    const Entry entry = *candidate;
    sQueue.erase(std::find(sQueue.begin(), sQueue.end(), entry));
    if (ShowEntry(entry) ||
        (entry.first != kNotificationTypeChallengeCompleted && entry.first != kNotificationTypeWorkerBought))
        return;
    // A completed challenge that builds no notice was claimed meanwhile (a second entry for it), and
    // a worker without a picture has no notice: the rest of the queue goes on.
    if (mbAutoshow)
        HandleFinishedAutoshowNotice();
    else
        TryToDisplayNotification();
}

// Builds the notice for one entry, adds it to the scene and returns whether there was one. The
// caller must have a current scene and must have removed the entry from the queue. A payload of
// another class than the case expects casts to null and ends in false, as does a scene type the
// case rules out.
bool PNManager::ShowEntry(const Entry& entry) {
    SRScene* scene = mpCurrentScene;
    const SceneType sceneType = scene->GetSceneType();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The cast to int drops the half pixel of an odd width: 1025 gives 512.5 and then 512.
    const engine::Vec2 topCentre(static_cast<float>(static_cast<int>(window.width * 0.5f)), 0.f);
    Notification* notification = nullptr;
    bool input = false;
    switch (entry.first) {
        case kNotificationTypeWorkerBought: {
            // The worker's type picks the factory, and only the tile and resource notices take the
            // three further values. The callback is moved out of the payload, since the payload is
            // deleted at the end of this method while the notice lives on.
            auto* data = dynamic_cast<WorkerBoughtNotifData*>(entry.second);
            WorkerBoughtNotification* worker = nullptr;
            if (data && data->meType == kWorkerBoughtFreeWorker)
                worker = WorkerBoughtNotification::CreateForWorkerForHire(data->miWorkerID);
            else if (data && data->meType == kWorkerBoughtTile)
                worker = WorkerBoughtNotification::createForPuzzlesChanged(data->miWorkerID, data->miFirst,
                                                                           data->miSecond, data->miThird);
            else if (data && data->meType == kWorkerBoughtResource)
                worker = WorkerBoughtNotification::createForResourcesChanged(data->miWorkerID, data->miFirst,
                                                                             data->miSecond, data->miThird);
            if (worker)
                worker->SetSpriteCallback(std::move(data->mCallback));
            else if (data && data->mCallback)
                // No notice (no head picture): the walker still joins the village.
                data->mCallback(nullptr);
            notification = worker;
            input = true;
            break;
        }
        case kNotificationTypeResearchComplete:
            if (auto* data = dynamic_cast<IntData*>(entry.second))
                notification = ResearchCompleteNotification::create(data->miData);
            AtOrigin(notification);
            break;
        case kNotificationTypeChallengeCompleted:
        case kNotificationTypeNewChallenge: {
            auto* data = dynamic_cast<ChallengeNotificationData*>(entry.second);
            const bool completed = entry.first == kNotificationTypeChallengeCompleted;
            if (data)
                notification = ChallengeNotification::create(
                    completed ? kChallengeNotificationCompleted : kChallengeNotificationNew, data->mpChallenge,
                    data->meMode);
            if (!notification) break;
            // With the anchor at the top edge and y at 0, the notice's body lies below the bottom
            // edge of the screen when it is added.
            notification->setAnchorPoint(0.5f, 1.f);
            notification->setPosition(topCentre);
            input = true;
            if (completed) {
                if (Profile* profile = Profile::GetInstance()) {
                    const ChallengeDefinition* challenge = data->mpChallenge;
                    // The call is made for each completed notice, with true only if both
                    // conditions on the challenge hold and with false otherwise. The profile is
                    // saved in either case.
                    profile->SetAlmanacTabAs(kAlmanacModeChallenges, kAlmanacFlagToCollect,
                                             challenge->miState == 3 && challenge->mbFinished, true);
                    profile->SaveProfile();
                }
            }
            break;
        }
        case kNotificationTypeTaxesReady:
        case kNotificationTypeCastleTaxesReady:
        case kNotificationTypeBonusTaxesTimeEnded: {
            // Castle taxes are shown in the village alone, the other two types in any scene but
            // the kingdom. The entry has left the queue by now, so one that is turned down here is
            // dropped and does not wait for a later scene.
            const bool allowed = entry.first == kNotificationTypeCastleTaxesReady ? sceneType == kSceneTypeVillage
                                                                                  : sceneType != kSceneTypeKingdom;
            auto* data = dynamic_cast<IntData*>(entry.second);
            if (allowed && data)
                notification = TaxesNotification::create(static_cast<NotificationType>(entry.first),
                                                         GetNotificationName(entry.first), data->miData);
            AtOrigin(notification);
            break;
        }
        case kNotificationTypeDialog:
            if (auto* data = dynamic_cast<DisplayDialogNotifData*>(entry.second))
                notification = DialogNotification::createWithDialogDefinition(data->mpDialog, data->miPartIndex,
                                                                              std::move(data->mCallback));
            if (notification) {
                input = true;
                // Stays set until kVRNEventLastDialogNotificationFromSectionHidden arrives, where
                // HandleEvent clears it. The ad reward dialog below uses the same flag.
                scene->mbDialogNotificationOnScreen = true;
            }
            break;
        case kNotificationTypeSocial:
            if (auto* data = dynamic_cast<SocialNotificationData*>(entry.second);
                data && sceneType == kSceneTypeVillage)
                notification =
                    SocialNotification::create(static_cast<SocialNotification::SocialNotificationType>(data->meType),
                                               data->mpQuest, data->mvFriendIds);
            break;
        case kNotificationTypeRoyalQuestFinished:
            // Not shown on the field, mine or sea board, nor while the leaderboard is on the popup
            // stack.
            if (auto* data = dynamic_cast<StringData*>(entry.second);
                data && !IsBoard(sceneType) && !scene->GetPopupFromStack(kSRPopupTypeLeaderboard))
                notification = RoyalQuestFinishedNotification::create(data->msData);
            AtOrigin(notification);
            break;
        case kNotificationTypeAdRewardDialog:
            // The argument order changes here: the factory takes the screen position before the
            // amount, while the payload is built with the amount first. Keep this in mind when
            // editing either call.
            if (auto* data = dynamic_cast<DisplayAdRewardDialogNotificationData*>(entry.second))
                notification = DialogNotification::createWithAdRewardContent(
                    data->meCurrency, data->miScreenPosition, data->miAmount, std::move(data->mCallback));
            if (notification) {
                input = true;
                scene->mbDialogNotificationOnScreen = true;
            }
            break;
        default:
            break;
    }
    // The single place where a shown or refused entry's payload is freed. Everything the notice
    // needs has to be copied or moved out of it in the switch above.
    delete entry.second;
    if (!notification) return false;
    // Without the tag, neither TryToDisplayNotification nor IsNotificationQueueFinished would
    // notice that a notification is on screen.
    notification->setTag(GetNotificationTag());
    scene->addChild(notification);
    if (input) notification->SetInputEnabled(true);
    notification->Show(scene);
    mpCurrentNotification = notification;
    sendEvent(new VRNEvent("Notifications being shown atm", kVRNEventNotificationsBeingShown));
    if (entry.first == kNotificationTypeNewChallenge)
        sendEvent(new VRNEvent("RefreshBottomMenuBar", kVRNEventRefreshBottomMenuBar));
    return true;
}

// Chooses what follows a closed notice. Null is allowed and counts as type 0, which matches
// neither special case and lets the main queue go on. A closed achievement banner only brings up
// the next banner, since it never held the main queue back.
void PNManager::OnNotificationClosed(Notification* notification) {
    const int type = notification ? notification->GetType() : 0;
    if (type == kNotificationTypeChallengeCompleted && mbAutoshow) {
        HandleFinishedAutoshowNotice();
        return;
    }
    if (type == kNotificationTypeAchievement) {
        if (!sAchievements.empty()) TryToDisplayAchievement();
        return;
    }
    // Both tests matter. A closing notice that is still attached to the scene makes the queue
    // unfinished even when it is empty, and then there is nothing to try. If only entries remain
    // that this scene refuses, the queue counts as finished and the event below is sent although
    // they still wait.
    if (!IsNotificationQueueFinished() && !sQueue.empty()) {
        TryToDisplayNotification();
        return;
    }
    TryToDisplayAchievement();
    sendEvent(new VRNEvent("No more notifications in the queue", kVRNEventNoMoreNotifications));
}

// Returns whether there was a notice to close. The pointer is not cleared here; that happens in
// HandleEvent when the hidden event comes in. Achievement banners are not reached, because
// mpCurrentNotification is not set for them.
bool PNManager::CloseCurrentNotification() {
    if (!mpCurrentNotification) return false;
    mpCurrentNotification->Close();
    return true;
}

// Entering another scene abandons a running or pending autoshow: its callback is discarded without
// being run. The reset comes before the two attempts so that the new scene doesn't start the old
// scene's request. The queued entries are kept and offered to the new scene; null is accepted and
// makes both attempts return at once.
void PNManager::ChangeScene(SRScene* scene) {
    if (scene == mpCurrentScene) return;
    mpCurrentScene = scene;
    mbAutoshow = false;
    mbAutoshowPending = false;
    mAutoshowCallback = nullptr;
    miExpectedCount = 0;
    miClosedCount = 0;
    TryToDisplayAchievement();
    TryToDisplayNotification();
}

// ---- achievements ---------------------------------------------------------------------------------

void PNManager::AddAchievement(AchievementDefinition* achievement) {
    // An id that already waits is not added twice. Once its banner has been taken from the list,
    // the same id can be added again.
    if (!achievement || std::find(sAchievements.begin(), sAchievements.end(), achievement->miID) != sAchievements.end())
        return;
    sAchievements.push_back(achievement->miID);
    TryToDisplayAchievement();
}

void PNManager::FillWithAchievements() {
    const AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements) return;
    // A copy: showing a notice takes its id out of the set.
    const std::set<int> pending = achievements->GetPendingPopups();
    for (int id : pending) AddAchievement(achievements->GetAchievementDefinitionByID(id));
}

// Shows one banner at a time, oldest id first, under its own tag. Priorities, blocking popups and
// the main notice play no part; only the scene's gate has to be open.
void PNManager::TryToDisplayAchievement() {
    SRScene* scene = mpCurrentScene;
    if (!scene || !scene->CanShowNotifications() || sAchievements.empty()) return;
    if (HasTaggedChild(scene, GetAchievementTag())) return;
    const AchievementManager* achievements = AchievementManager::GetInstance();
    AchievementDoneNotification* notification = nullptr;
    // An id the achievement manager no longer knows (it was re-created without it) is dropped.
    while (!notification && !sAchievements.empty()) {
        const int id = sAchievements.front();
        sAchievements.erase(sAchievements.begin());
        notification = AchievementDoneNotification::create(achievements ? achievements->GetAchievementDefinitionByID(id)
                                                                        : nullptr);
    }
    if (!notification) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    notification->setAnchorPoint(0.5f, 0.f);
    // The bottom edge of the banner is placed on the top edge of the window, so it is added just
    // above the visible area.
    notification->setPosition(engine::Vec2(window.width * 0.5f, window.height));
    notification->setTag(GetAchievementTag());
    scene->addChild(notification);
    notification->Show(scene);
}

// ---- the autoshow ---------------------------------------------------------------------------------

void PNManager::AutoshowCompletedChallenges(const std::function<void()>& callback) {
    if (!mpCurrentScene) return;
    mAutoshowCallback = callback;
    mbAutoshow = true;
    // The caravan's tap turns the village's input off; the request waits for the gate.
    if (!mpCurrentScene->CanShowNotifications()) {
        mbAutoshowPending = true;
        return;
    }
    StartAutoshow();
}

// The expected number is fixed at this moment; challenges completed later don't raise it. With
// none to collect, no notice would ever close to finish the autoshow, so the callback runs
// straight away.
void PNManager::StartAutoshow() {
    mbAutoshowPending = false;
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    miExpectedCount = challenges ? challenges->GetCompletedChallengesCount(static_cast<ChallengeMode>(5), -1) : 0;
    miClosedCount = 0;
    if (miExpectedCount > 0) {
        sendEvent(new VRNEvent("AutocollectAllVillageChallenges", kVRNEventAutocollectAllVillageChallenges));
        return;
    }
    // The callback is taken out of the member before it is called, so it can ask for a new
    // autoshow without its request being wiped. The explicit nullptr is needed because a
    // moved-from std::function has no guaranteed state.
    std::function<void()> callback = std::move(mAutoshowCallback);
    mAutoshowCallback = nullptr;
    if (callback) callback();
}

// Called for a completed challenge's notice that closed, and for an entry that produced none, so
// that a missing notice can't leave the count short. With three expected, calls one and two go on
// with the queue and call three runs the callback. mbAutoshow stays set afterwards; later calls
// find no callback and just continue the queue.
void PNManager::HandleFinishedAutoshowNotice() {
    ++miClosedCount;
    if (miClosedCount >= miExpectedCount && mAutoshowCallback) {
        std::function<void()> callback = std::move(mAutoshowCallback);
        mAutoshowCallback = nullptr;
        callback();
        return;
    }
    TryToDisplayNotification();
}

// ---- searches -------------------------------------------------------------------------------------

void PNManager::RemoveNotificationFromQueue(NotificationType type, int count) {
    int seen = 0;
    for (const Entry& entry : SortedEntries()) {
        if (entry.first != type) continue;
        ++seen;
        if (count > 0 && seen != count) continue;
        sQueue.erase(std::find(sQueue.begin(), sQueue.end(), entry));
        delete entry.second;
        if (count > 0) return;
    }
}

// Gives the position, from 1, of the village's entry among the taxes-ready entries in display
// order, which is how RemoveNotificationFromQueue counts. If villages 4 and 7 were queued in that
// order, 7 gives 2. Check for -1 before passing the result on, because a negative count there
// removes the whole type.
int PNManager::GetTaxesNotificationOccurence(int villageId) const {
    int seen = 0;
    for (const Entry& entry : SortedEntries()) {
        if (entry.first != kNotificationTypeTaxesReady) continue;
        ++seen;
        const auto* data = dynamic_cast<const IntData*>(entry.second);
        if (data && data->miData == villageId) return seen;
    }
    return -1;
}

// False only while the almanac is open on its challenges tab. The almanac on another tab doesn't
// hold notices back.
bool PNManager::CanAddChallengeNotificationToQueue() {
    const SRPopup* almanac = SRScene::GetPopupFromCurrentSceneStack(kSRPopupTypeAlmanac);
    return !almanac || AlmanacModeOf(almanac) != kAlmanacModeChallenges;
}

// ---- events ---------------------------------------------------------------------------------------

void PNManager::QueueChallenge(int type, int challengeId, int mode) {
    // The id is resolved when the event arrives, and an unknown id queues nothing. The entry then
    // carries the definition itself, so ShowEntry sees the challenge's state at the time of
    // showing, not at the time of queueing.
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    ChallengeDefinition* challenge = challenges ? challenges->GetChallenge(challengeId) : nullptr;
    if (!challenge) return;
    AddNotification({type, new ChallengeNotificationData(static_cast<RewardCollectionMode>(mode), challenge)});
}

// Turns events into queue entries or into steps of the display cycle. A missing or unexpected
// payload makes a case do nothing, and the result is false on every path. The event keeps its
// payload, so what an entry needs is copied into a payload of its own.
bool PNManager::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        // A popup that has gone may have been what blocked the queue, so the queue is tried again.
        // A notice still attached to the scene keeps its place through its tag.
        case kVRNEventPopupDestroyed:
            mpCurrentNotification = nullptr;
            OnNotificationClosed(nullptr);
            break;
        case kVRNEventNotificationHidden: {
            const auto* hidden = ValueOf<Notification*>(event);
            Notification* notification = hidden ? *hidden : nullptr;
            // A banner's end must not clear the bubble still on screen.
            if (notification && notification == mpCurrentNotification) mpCurrentNotification = nullptr;
            OnNotificationClosed(notification);
            break;
        }
        case kVRNEventSingleAchievementCompleted:
            if (const auto* achievement = ValueOf<AchievementDefinition*>(event)) AddAchievement(*achievement);
            break;
        case kVRNEventChallengeCompleted:
            if (!CanAddChallengeNotificationToQueue()) break;
            if (const int* id = ValueOf<int>(event))
                QueueChallenge(kNotificationTypeChallengeCompleted, *id, kRewardFinishAutomatically);
            break;
        // Unlike the cases around it, this one doesn't ask whether the almanac shows the
        // challenges tab, but it does require the challenge to be finished.
        case kVRNEventAutocollectChallenge: {
            const int* id = ValueOf<int>(event);
            const ChallengeManager* challenges = ChallengeManager::GetInstance();
            const ChallengeDefinition* challenge = id && challenges ? challenges->GetChallenge(*id) : nullptr;
            if (challenge && challenge->mbFinished)
                QueueChallenge(kNotificationTypeChallengeCompleted, *id, kRewardCollectAutomatically);
            break;
        }
        case kVRNEventNewChallenge: {
            if (!CanAddChallengeNotificationToQueue()) break;
            const int* id = ValueOf<int>(event);
            const ChallengeManager* challenges = ChallengeManager::GetInstance();
            const ChallengeDefinition* challenge = id && challenges ? challenges->GetChallenge(*id) : nullptr;
            if (!challenge) break;
            // A challenge can be finished by the time it is announced as new. It then goes
            // straight in as completed, with priority 150 in place of 50, and during an autoshow
            // its reward is collected automatically.
            if (challenge->mbFinished)
                QueueChallenge(kNotificationTypeChallengeCompleted, *id,
                               mbAutoshow ? kRewardCollectAutomatically : kRewardFinishAutomatically);
            else
                QueueChallenge(kNotificationTypeNewChallenge, *id, kRewardFinishAutomatically);
            break;
        }
        // Queued as new without a look at mbFinished, in contrast to kVRNEventNewChallenge.
        case kVRNEventNewEndlessChallenge:
            if (!CanAddChallengeNotificationToQueue()) break;
            if (const int* id = ValueOf<int>(event))
                QueueChallenge(kNotificationTypeNewChallenge, *id, kRewardFinishAutomatically);
            break;
        case kVRNEventCreateWorkerBoughtNotification:
            if (const auto* data = event->GetDataAs<WorkerBoughtData>())
                AddNotification({kNotificationTypeWorkerBought,
                                 new WorkerBoughtNotifData(data->meType, data->maValues[0], data->maValues[1],
                                                           data->maValues[2], data->maValues[3], data->mCallback)});
            break;
        case kVRNEventResearchComplete: {
            const auto* data = event->GetDataAs<PuzzleResearchedData>();
            if (!data) break;
            // A research paid to finish is reported where the player paid, with its cost.
            if (!data->mbSpedUp && Fuseboxx::IsSupported())
                if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
                    const Config* config = Config::GetInstance();
                    const PuzzleDefinition* tile =
                        config ? config->GetGlobalPuzzleDefinition(data->miPuzzleID) : nullptr;
                    const Profile* player = Profile::GetInstance();
                    if (tile)
                        analytics->SendFuseboxxEvent(
                            new FuseboxxEventPuzzleResearchedName(tile->GetName(), player ? player->Level : 0, 0));
                }
            // The notice is queued for sped-up research too; only the analytics event above
            // depends on mbSpedUp.
            AddNotification({kNotificationTypeResearchComplete, new IntData(data->miPuzzleID)});
            break;
        }
        case kVRNEventTaxesReady:
        case kVRNEventBonusTaxesTimeEnded:
        case kVRNEventCastleTaxesReady: {
            const int* value = ValueOf<int>(event);
            if (!value) break;
            const int type = event->GetType() == kVRNEventTaxesReady         ? kNotificationTypeTaxesReady
                             : event->GetType() == kVRNEventCastleTaxesReady ? kNotificationTypeCastleTaxesReady
                                                                             : kNotificationTypeBonusTaxesTimeEnded;
            AddNotification({type, new IntData(*value)});
            break;
        }
        case kVRNEventNewPresentReceived: {
            const Profile* profile = Profile::GetInstance();
            const GiftMessengerManager* gifts = GiftMessengerManager::GetInstance();
            if (!profile || !profile->IsReceivingGiftsUnlocked() || !gifts) break;
            const std::set<std::string>& senders = gifts->msFriendsIDsWithNewPresents;
            // The entry takes a copy of all senders known at this moment, not just the latest, so
            // later changes to the set don't alter a waiting notice.
            std::vector<std::string> ids(senders.begin(), senders.end());
            if (!ids.empty())
                AddNotification(
                    {kNotificationTypeSocial,
                     new SocialNotificationData(SocialNotification::kSocialPresentsReceived, nullptr, std::move(ids))});
            break;
        }
        case kVRNEventFriendsRequiresHelpWithRoyalQuest: {
            const Profile* profile = Profile::GetInstance();
            const auto* data = event->GetDataAs<FriendsRequiresHelpWithRoyalQuestData>();
            if (profile && profile->IsReceivingGiftsUnlocked() && data)
                AddNotification(
                    {kNotificationTypeSocial, new SocialNotificationData(data->meReason, data->mpQuest, {})});
            break;
        }
        case kVRNEventFriendFinishedRoyalQuestNotification: {
            const Profile* profile = Profile::GetInstance();
            const auto* data = event->GetDataAs<RoyalQuestFinishedData>();
            if (!profile || !profile->IsReceivingGiftsUnlocked() || !data) break;
            // One waits at most, the newest; a notice on screen keeps the waiting one.
            if (mpCurrentNotification && mpCurrentNotification->GetType() == kNotificationTypeRoyalQuestFinished) break;
            // Has to come before the new entry is added. If quest A waits and quest B ends, A is
            // deleted and B takes its place with a fresh sequence number; when nothing waits, the
            // call does nothing.
            RemoveNotificationFromQueue(kNotificationTypeRoyalQuestFinished, 1);
            AddNotification({kNotificationTypeRoyalQuestFinished, new StringData(data->msQuestID)});
            break;
        }
        case kVRNEventDisplayAdRewardDialog:
            if (const auto* data = event->GetDataAs<DisplayAdRewardDialogData>())
                AddNotification({kNotificationTypeAdRewardDialog,
                                 new DisplayAdRewardDialogNotificationData(data->meCurrency, data->miAmount,
                                                                           data->miScreenPosition, data->mOnClosed)});
            break;
        case kVRNEventLastDialogNotificationFromSectionHidden:
            if (mpCurrentScene) {
                mpCurrentScene->TryToDisplayNextPopup();
                mpCurrentScene->mbDialogNotificationOnScreen = false;
            }
            break;
        case kVRNEventSceneChanged:
            // A scene that is not an SRScene casts to null, which leaves the manager without a
            // current scene and so without anything to show until the next change.
            if (const auto* scene = ValueOf<engine::Scene*>(event)) ChangeScene(dynamic_cast<SRScene*>(*scene));
            break;
        // Both pointers are dropped before the new scene is announced, so nothing in between is
        // added to the scene that is leaving. Queued entries stay.
        case kVRNEventSceneChanging:
            // The notification leaves with its scene.
            mpCurrentScene = nullptr;
            mpCurrentNotification = nullptr;
            break;
        default:
            break;
    }
    return false;
}

// Runs the function at once if there is no manager or its queue is finished, and otherwise after
// the hidden event that leaves the queue finished. If another scene is entered first, the wait
// ends and the function is not run.
void RunWhenNotificationsFinish(SRScene* scene, const std::function<void()>& function) {
    if (!function) return;
    const PNManager* queue = PNManager::GetInstance();
    if (!queue || queue->IsNotificationQueueFinished()) {
        function();
        return;
    }
    // Holding a reference keeps the old scene's memory from being reused, so the comparison by
    // address below can't mistake a new scene for it.
    engine::RefPtr<SRScene> held(scene);
    VRNEventListenerFunctional* wait = runOnEvent(kVRNEventNotificationHidden, [held, function](const VRNEvent* event) {
        // The same listener serves both events, so the type decides. True ends the wait: for a
        // scene change when the entered scene is another one or is not named, and further down
        // once the function has run.
        if (event->GetType() == kVRNEventSceneChanged) {
            const auto* entered = ValueOf<engine::Scene*>(event);
            return !entered || *entered != held.get();
        }
        const PNManager* manager = PNManager::GetInstance();
        if (manager && !manager->IsNotificationQueueFinished()) return false;
        function();
        return true;
    });
    // The wait is created for the hidden event alone; without this second registration a scene
    // change would not reach it.
    if (wait) registerListener(wait, kVRNEventSceneChanged);
}

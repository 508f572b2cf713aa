/*
 * Holds the table of challenges by id and passes calls on to four managers: village, endless,
 * caravan and royal quests. Create builds the single hub, subscribes it to the bus and then makes
 * and initialises the managers; Cleanup takes it all down. A challenge enters through
 * AddNewChallenge, which gives it to the manager of its mode and records the same pointer in the
 * table, so lookups by id need no manager while lookups by index are routed by mode. Most
 * forwarders for the village and endless managers use them without a null test and so rely on Init
 * having run.
 */
#include "challenges/ChallengeManager.h"

#include "challenges/CaravanChallengeManager.h"
#include "challenges/EndlessChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestsManager.h"

ChallengeManager* ChallengeManager::spInstance = nullptr;

namespace {

// The first number of a reward pair that marks a tile; the second is then compared with a puzzle
// id.
constexpr int kRewardTile = 3;

// For puzzle 12 the pair (3, 12) matches, while (3, 13) and (1, 12) do not. One matching pair
// among the rewards is enough, and a challenge without rewards gives false.
bool RewardsTile(const ChallengeDefinition& challenge, int puzzleId) {
    for (const auto& reward : challenge.mvRewards)
        if (reward.first == kRewardTile && reward.second == puzzleId) return true;
    return false;
}

}  // namespace

ChallengeManager* ChallengeManager::Create() { return Create(Managers{}); }

// With a hub already in place that one is returned, and the managers passed in are not adopted:
// they are destroyed with the parameter. To put other managers in, call Cleanup first.
ChallengeManager* ChallengeManager::Create(Managers managers) {
    if (spInstance) return spInstance;
    auto* hub = new ChallengeManager();
    hub->RegisterEvents();
    // Set before Init, so spInstance already points at the hub while the managers are being made
    // and initialised. During that time the slots of the later managers are still null.
    spInstance = hub;
    hub->Init(std::move(managers));
    return hub;
}

// A slot the caller filled is taken over, and an empty one gets the standard manager, so a caller
// can replace one manager and leave the other three empty. The hub itself was subscribed before
// this runs. Each manager is stored in its slot before its Init is called, so routing by mode
// already finds it there.
void ChallengeManager::Init(Managers managers) {
    // Made and subscribed one after the other: the bus calls them in this order.
    mManagers.village =
        managers.village ? std::move(managers.village) : std::make_unique<VillageChallengeManager>(this);
    mManagers.village->Init();
    mManagers.endless = managers.endless ? std::move(managers.endless) : std::make_unique<EndlessChallengeManager>();
    mManagers.endless->Init();
    mManagers.caravan = managers.caravan ? std::move(managers.caravan) : std::make_unique<CaravanChallengeManager>();
    mManagers.caravan->Init();
    mManagers.royalQuests =
        managers.royalQuests ? std::move(managers.royalQuests) : std::make_unique<RoyalQuestsManager>();
    mManagers.royalQuests->Init();
}

// The static pointer is cleared before the delete, so code that runs during the destruction finds
// no hub in spInstance rather than a half destroyed one. Without a hub this does nothing, and a
// later Create builds a new one.
void ChallengeManager::Cleanup() {
    ChallengeManager* hub = spInstance;
    spInstance = nullptr;
    delete hub;
}

ChallengeManager::~ChallengeManager() {
    // The records no manager took are the table's alone.
    for (ChallengeDefinition* challenge : mvUnowned) delete challenge;
    // The table holds plain pointers and deletes none of them; it is emptied before the managers
    // go, so no entry outlives the records they hold. The resets then fix the order in which the
    // managers are destroyed, village first, independent of how the members are declared.
    mmChallenges.clear();
    mManagers.village.reset();
    mManagers.endless.reset();
    mManagers.caravan.reset();
    mManagers.royalQuests.reset();
}

// Returns false for the event it acts on as well as for those it ignores. A null event is accepted
// and ignored.
bool ChallengeManager::HandleEvent(const VRNEvent* event) {
    if (event && event->GetType() == kVRNEventForceSetChallengesSeen) ForceSetChallengesSeen();
    return false;
}

void ChallengeManager::RegisterEvents() { registerListener(this, kVRNEventForceSetChallengesSeen); }

// ---- registry and routing ----

bool ChallengeManager::AddNewChallenge(ChallengeDefinition* challenge) {
    // A null challenge or an id already in the table is refused before anything has been handed
    // over, so on false the caller still has the record. The first challenge with an id stays; a
    // second one does not replace it.
    if (!challenge || mmChallenges.count(challenge->miID)) return false;
    if (ChallengeManagerInterface* manager = GetManagerByChallengeMode(challenge->meChallengeMode))
        manager->AddNewChallenge(challenge);
    else
        mvUnowned.push_back(challenge);
    // Entered after the manager has taken the challenge, so while the manager's AddNewChallenge
    // runs, a lookup of this id still gives null.
    mmChallenges.emplace(challenge->miID, challenge);
    return true;
}

// Modes 0 and 1 share the village manager. Null comes back for a mode outside 0 to 4 and also for
// a slot Init has not filled yet; AddNewChallenge then keeps the challenge in mvUnowned. The hub
// still owns the manager returned.
ChallengeManagerInterface* ChallengeManager::GetManagerByChallengeMode(ChallengeMode mode) const {
    switch (mode) {
        case 0:
        case 1:
            return mManagers.village.get();
        case 2:
            return mManagers.endless.get();
        case 3:
            return mManagers.caravan.get();
        case 4:
            return mManagers.royalQuests.get();
        default:
            return nullptr;
    }
}

ChallengeDefinition* ChallengeManager::GetChallenge(int id) const {
    auto found = mmChallenges.find(id);
    return found == mmChallenges.end() ? nullptr : found->second;
}

// Takes the village first, whereas the overload with a mode takes the index first. GetChallenge(7,
// 4) asks the endless manager for index 4 of village 7, with mode 2 filled in.
ChallengeDefinition* ChallengeManager::GetChallenge(int villageId, int index) const {
    return mManagers.endless->GetChallenge(index, 2, villageId);
}

// Endless challenges belong to a village, so mode 2 with the village -1 gives null. Mode 4 gives
// null as well: royal quests are not reached by index here.
ChallengeDefinition* ChallengeManager::GetChallenge(int index, ChallengeMode mode, int villageId) const {
    if (mode == 2 && villageId != -1) return mManagers.endless->GetChallenge(index, mode, villageId);
    if (mode == 0 || mode == 1) return mManagers.village->GetChallenge(index, mode, villageId);
    if (mode == 3) return mManagers.caravan->GetChallenge(index, mode, villageId);
    return nullptr;
}

// Unlike the lookup by index and the counts, this also reaches the royal quests manager for mode 4
// and passes mode 2 on with whatever village it was given. Null means no manager for the mode, so
// test the result before walking the list.
std::vector<ChallengeDefinition*>* ChallengeManager::GetActiveChallenges(ChallengeMode mode, int villageId) const {
    ChallengeManagerInterface* manager = mode > 4 ? nullptr : GetManagerByChallengeMode(mode);
    return manager ? manager->GetActiveChallenges(mode, villageId) : nullptr;
}

// Mode 2 needs a village: with -1 the answer is 0, not a sum over the villages. Mode 4 also counts
// as 0 here.
int ChallengeManager::GetActiveChallengesCount(ChallengeMode mode, int villageId) const {
    if (mode == 2 && villageId != -1) return mManagers.endless->GetActiveChallengesCountForVillage(villageId);
    if (mode == 0 || mode == 1) return mManagers.village->GetActiveChallengesCount(mode);
    if (mode == 3) return mManagers.caravan->GetActiveChallengesCount();
    return 0;
}

// kModeNone is passed on to the village manager along with modes 0 and 1. Caravan challenges and
// royal quests count as 0, so a 0 for modes 3 and 4 does not tell that none was completed.
int ChallengeManager::GetCompletedChallengesCount(ChallengeMode mode, int villageId) const {
    if (mode == 2 && villageId != -1) return mManagers.endless->GetCompletedChallengesCountForVillage(villageId);
    if (mode == 0 || mode == 1 || mode == ChallengeDefinition::kModeNone)
        return mManagers.village->GetCompletedChallengeCount(mode);
    return 0;
}

int ChallengeManager::GetRemainingChallengesCount(ChallengeMode mode, int) const {
    return mode == 1 ? mManagers.village->GetRemainingStoryChallengesCount() : 0;
}

int ChallengeManager::GetGenericChallengesPoolSize() const { return mManagers.village->GetGenericChallengesPoolSize(); }

// Tiers exist for mode 2 alone; for the other modes the id is -1 and the two tier questions below
// answer false without asking a manager.
int ChallengeManager::GetCurrentTierIDForVillage(ChallengeMode mode, int villageId) const {
    return mode == 2 ? mManagers.endless->GetCurrentTierIDForVillage(villageId) : -1;
}

bool ChallengeManager::IsTierFinished(ChallengeMode mode, int villageId) const {
    return mode == 2 && mManagers.endless->IsTierFinished(villageId);
}

bool ChallengeManager::IsTierClaimed(ChallengeMode mode, int villageId) const {
    return mode == 2 && mManagers.endless->IsTierClaimed(villageId);
}

void ChallengeManager::ChangeVillage(VillageDefinition* village) { mManagers.village->ChangeVillage(village); }
void ChallengeManager::BindVillageAgain(VillageDefinition* village, const rapidjson::Value& lists) {
    mManagers.village->BindAgain(village, lists);
}

std::vector<ChallengeDefinition*> ChallengeManager::GetCompletedGenericChallengesButNotCollected() const {
    return mManagers.village->GetCompletedGenericChallengesButNotCollected();
}

// Without a caravan manager the answer is false, so a missing manager is not taken for a finished
// caravan.
bool ChallengeManager::GetAllCaravanChallengesComplete() const {
    return mManagers.caravan && mManagers.caravan->AreAllChallengesCompleted();
}

CaravanDefinition* ChallengeManager::GetCaravanDefinitionFromCaravanChallengesManager() const {
    return mManagers.caravan ? mManagers.caravan->GetActiveCaravan() : nullptr;
}

// Acts on the village and endless types; other types pass without effect. The village id matters
// to the endless manager alone.
void ChallengeManager::ValidateChallenges(int managerType, int villageId) {
    if (managerType == kChallengeManagerVillage)
        mManagers.village->ValidateChallenges();
    else if (managerType == kChallengeManagerEndless)
        mManagers.endless->ValidateChallenges(villageId);
}

// Routed by the challenge's own mode: 3 to the caravan manager, 2 to the endless one, and
// everything else to the village manager.
void ChallengeManager::CollectChallenge(ChallengeDefinition* challenge) {
    if (!challenge) return;
    if (challenge->meChallengeMode == 3)
        mManagers.caravan->SetChallengeClaimed(challenge);
    else if (challenge->meChallengeMode == 2)
        mManagers.endless->SetChallengeClaimed(challenge);
    else
        mManagers.village->CollectChallengeReward(challenge);
}

// Gives -1 for an id the table does not hold, which keeps it apart from a progress of 0. A
// challenge of mode 4 has its progress read from the royal quests manager instead of from
// miCurrentCount.
int ChallengeManager::GetChallengeProgress(int id) const {
    const ChallengeDefinition* challenge = GetChallenge(id);
    if (!challenge) return -1;
    if (challenge->meChallengeMode == 4)
        return mManagers.royalQuests ? mManagers.royalQuests->GetActiveChallengeProgress(id) : -1;
    return challenge->miCurrentCount;
}

void ChallengeManager::ForceSetChallengesSeen() { mManagers.village->ForceSetChallengesSeen(); }

// Puts the id of each challenge that rewards this puzzle on the profile's skip list. The managers
// are validated after the whole table has been gone through, so they see the complete list; the
// endless manager is validated for the current village alone.
void ChallengeManager::MarkChallengesWithUnlockPuzzleRewardAsToBeSkipped(int puzzleId) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    for (const auto& [id, challenge] : mmChallenges)
        if (RewardsTile(*challenge, puzzleId)) profile->AddOneTimeChallengeToBeSkipped(id);
    mManagers.village->ValidateChallenges();
    mManagers.endless->ValidateChallenges(profile->CurrentVillage);
}

// Does the same marking for the puzzles the profile already has unlocked, but leaves out the
// validation of the managers. A caller that needs it has to call ValidateChallenges itself.
void ChallengeManager::ValidateUnlockPuzzleChallenges() {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    for (int puzzleId : profile->UnlockedPuzzles)
        for (const auto& [id, challenge] : mmChallenges)
            if (RewardsTile(*challenge, puzzleId)) profile->AddOneTimeChallengeToBeSkipped(id);
}

// ---- the managers' documents ----

int ChallengeManager::SaveCaravanChallenges() { return mManagers.caravan ? mManagers.caravan->Save() : 3; }
// Without the manager this gives 3, the same code ChallengeDocument::Read uses for a document that
// does not parse, and not the 1 for a document that is absent.
int ChallengeManager::LoadCaravanChallenges() { return mManagers.caravan ? mManagers.caravan->Load() : 3; }
int ChallengeManager::SaveEndlessChallenges() { return mManagers.endless->Save(); }
int ChallengeManager::LoadEndlessChallenges() { return mManagers.endless->Load(); }

// The village manager writes into an object of the caller's document instead of storing one of its
// own, so storing the result is up to the caller.
int ChallengeManager::SaveVillageChallenges(rapidjson::Value& object, rapidjson::Document& document) {
    return mManagers.village->Save(object, document);
}

int ChallengeManager::LoadVillageChallenges(const rapidjson::Value& object) { return mManagers.village->Load(object); }

// Compares addresses, so another definition object of the same village does not count as bound. A
// null village gives false even while the manager has no village.
bool ChallengeManager::AreVillageChallengesBoundTo(const VillageDefinition* village) const {
    return village && mManagers.village && mManagers.village->GetVillage() == village;
}

void ChallengeManager::ForgetVillage(const VillageDefinition* village) {
    if (mManagers.village) mManagers.village->ForgetVillage(village);
}

// ---- the royal quests ----
// Every forwarder gives, without the manager, what the game reads when no royal quest is known.

#define SR2_ROYAL(call, fallback) return mManagers.royalQuests ? mManagers.royalQuests->call : fallback
// Expands to an if without its closing semicolon, which the caller writes; use it as a statement
// of its own, not before an else. Commas in the call are held together by its parentheses, but a
// bare comma in a fallback would split the macro's arguments.
#define SR2_ROYAL_DO(call) \
    if (mManagers.royalQuests) mManagers.royalQuests->call

// Saving and loading do not go through the macros and have no fallback: the royal quests manager
// must be there.
void ChallengeManager::SaveRoyalQuests() { mManagers.royalQuests->Save(); }
int ChallengeManager::LoadRoyalQuests() { return mManagers.royalQuests->Load(); }
std::vector<RoyalQuestDefinition*> ChallengeManager::GetEnabledRoyalQuests() const {
    SR2_ROYAL(GetEnabledRoyalQuests(), std::vector<RoyalQuestDefinition*>{});
}
// The id is taken by value and moved on, so the caller's string stays as it was. Without a manager
// the call is dropped silently.
void ChallengeManager::StartRoyalQuest(std::string questId, ServerQuestData* quest) {
    SR2_ROYAL_DO(StartRoyalQuest(std::move(questId), quest));
}
void ChallengeManager::JoinFriendsRoyalQuest(std::string questId, ServerQuestData* quest) {
    SR2_ROYAL_DO(JoinFriendsRoyalQuest(std::move(questId), quest));
}
void ChallengeManager::CollectRewardFromQuest(std::string questId, const ServerQuestData& quest) {
    SR2_ROYAL_DO(CollectRewardFromQuest(std::move(questId), quest));
}
void ChallengeManager::AbandonQuest(std::string questId, const ServerQuestData& quest) {
    SR2_ROYAL_DO(AbandonQuest(std::move(questId), quest));
}
// Null can come from the manager or from its absence; the caller cannot tell which. The same holds
// for the other pointers these forwarders return.
RoyalQuestDefinition* ChallengeManager::GetCurrentlyPlayedRoyalQuest() const {
    SR2_ROYAL(GetCurrentlyPlayedRoyalQuest(), nullptr);
}
RoyalQuestProgressData* ChallengeManager::GetCurrentPlayedRoyalQuestProgressData() const {
    SR2_ROYAL(GetCurrentPlayedRoyalQuestProgressData(), nullptr);
}
int ChallengeManager::GetCurrentlyPlayerRoyalQuestRelativeProgress() const {
    SR2_ROYAL(GetCurrentlyPlayerRoyalQuestRelativeProgress(), 0);
}
RoyalQuestProgressData* ChallengeManager::GetRoyalQuestProgressDataByOwnerID(std::string ownerId) const {
    SR2_ROYAL(GetRoyalQuestProgressDataByOwnerID(std::move(ownerId)), nullptr);
}
void ChallengeManager::RemoveRoyalQuestProgressDataByOwnerID(std::string ownerId) {
    SR2_ROYAL_DO(RemoveRoyalQuestProgressDataByOwnerID(std::move(ownerId)));
}
std::vector<ServerQuestData>* ChallengeManager::GetFriendsQuestsData() const {
    SR2_ROYAL(GetFriendsQuestsData(), nullptr);
}
ServerQuestData* ChallengeManager::GetQuestDataStartedByCurrentUser() const {
    SR2_ROYAL(GetQuestDataStartedByCurrentUser(), nullptr);
}
std::string ChallengeManager::GetUserIDForRoyalQuests() const { SR2_ROYAL(GetUserIDForRoyalQuests(), std::string()); }
void ChallengeManager::AddSeenQuestNotification(std::string questId) {
    SR2_ROYAL_DO(AddSeenQuestNotification(std::move(questId)));
}
void ChallengeManager::MarkQuestNotificationAsToBeDeleted(std::string questId) {
    SR2_ROYAL_DO(MarkQuestNotificationAsToBeDeleted(std::move(questId)));
}
void ChallengeManager::RemoveAllMarkedQuestNotifications() { SR2_ROYAL_DO(RemoveAllMarkedQuestNotifications()); }
std::vector<RoyalQuestDefinition*> ChallengeManager::GetRolledQuestsToBeStarted() const {
    SR2_ROYAL(GetRolledQuestsToBeStarted(), std::vector<RoyalQuestDefinition*>{});
}
void ChallengeManager::RerollQuestsToBeStarted(int count) { SR2_ROYAL_DO(RerollQuestsToBeStarted(count)); }
void ChallengeManager::IncreaseQuestsJoinedDailyCount() { SR2_ROYAL_DO(IncreaseQuestsJoinedDailyCount()); }
// Without the manager joining and buying are both refused, and the limits and counts read 0. A
// price of 0 therefore does not mean a free purchase; CanBuyMoreQuestsPerDay answers that
// question.
bool ChallengeManager::CanJoinQuestToday() const { SR2_ROYAL(CanJoinQuestToday(), false); }
int ChallengeManager::GetPriceForMoreQuestsPerDay() const { SR2_ROYAL(GetPriceForMoreQuestsPerDay(), 0); }
int ChallengeManager::GetMaximumQuestsPerDayCount() const { SR2_ROYAL(GetMaximumQuestsPerDayCount(), 0); }
int ChallengeManager::GetQuestsJoinedDailyCount() const { SR2_ROYAL(GetQuestsJoinedDailyCount(), 0); }
int ChallengeManager::GetQuestsLeftToJoinThisDayCount() const { SR2_ROYAL(GetQuestsLeftToJoinThisDayCount(), 0); }
bool ChallengeManager::BuyMoreQuestsPerDay() { SR2_ROYAL(BuyMoreQuestsPerDay(), false); }
bool ChallengeManager::CanBuyMoreQuestsPerDay() const { SR2_ROYAL(CanBuyMoreQuestsPerDay(), false); }
uint64_t ChallengeManager::GetNextRefreshTime() const { SR2_ROYAL(GetNextRefreshTime(), 0); }
bool ChallengeManager::GetIsQuestStartedByCurrentUserValid() const {
    SR2_ROYAL(GetIsQuestStartedByCurrentUserValid(), false);
}
void ChallengeManager::ProcessQuestsAvailableForUser() { SR2_ROYAL_DO(ProcessQuestsAvailableForUser()); }
std::vector<ServerQuestData>* ChallengeManager::GetQuestsAvailableForUser() const {
    SR2_ROYAL(GetQuestsAvailableForUser(), nullptr);
}
ServerQuestData* ChallengeManager::GetRandomQuestAlmostFinished() const {
    SR2_ROYAL(GetRandomQuestAlmostFinished(), nullptr);
}
ServerQuestData* ChallengeManager::GetRandomQuestOneSpotLeft() const {
    SR2_ROYAL(GetRandomQuestOneSpotLeft(), nullptr);
}
ServerQuestData* ChallengeManager::GetRandomQuestNotSeenOnTheList() const {
    SR2_ROYAL(GetRandomQuestNotSeenOnTheList(), nullptr);
}
void ChallengeManager::AddQuestSeenOnTheList(std::string questId) {
    SR2_ROYAL_DO(AddQuestSeenOnTheList(std::move(questId)));
}
bool ChallengeManager::WasQuestSeenOnTheList(std::string questId) const {
    SR2_ROYAL(WasQuestSeenOnTheList(std::move(questId)), false);
}
// The answer goes into `result`. Without the manager that vector is left exactly as the caller
// passed it, not emptied, so start with an empty one.
void ChallengeManager::GetDifferenceInQuests(const std::vector<ServerQuestData>& first,
                                             const std::vector<ServerQuestData>& second,
                                             std::vector<ServerQuestData>& result) const {
    SR2_ROYAL_DO(GetDifferenceInQuests(first, second, result));
}

#undef SR2_ROYAL
#undef SR2_ROYAL_DO

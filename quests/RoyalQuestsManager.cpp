#include "quests/RoyalQuestsManager.h"

#include <algorithm>

#include "challenges/ChallengeManager.h"
#include "online/ServerQuestData.h"

RoyalQuestsManager::RoyalQuestsStandIn RoyalQuestsManager::sStandIn;
RoyalQuestsManager::RoyalQuestsCachedData* RoyalQuestsManager::mpInstance = nullptr;

RoyalQuestsManager::RoyalQuestsCachedData::~RoyalQuestsCachedData() { delete mpServerQuestData; }

void RoyalQuestsManager::RoyalQuestsCachedData::SetServerQuestData(ServerQuestData* quest) {
    if (quest == mpServerQuestData) return;
    delete mpServerQuestData;
    mpServerQuestData = quest;
}

RoyalQuestsManager::~RoyalQuestsManager() {
    for (ChallengeDefinition* challenge : mvChallenges) delete challenge;
    ClearCachedData();
}

RoyalQuestsManager* RoyalQuestsManager::GetInstance() {
    ChallengeManager* hub = ChallengeManager::GetInstance();
    return hub ? hub->GetRoyalQuestsManager() : nullptr;
}

RoyalQuestsManager::RoyalQuestsCachedData& RoyalQuestsManager::GetCachedData() {
    if (!mpInstance) mpInstance = new RoyalQuestsCachedData();
    return *mpInstance;
}

void RoyalQuestsManager::ClearCachedData() {
    delete mpInstance;
    mpInstance = nullptr;
}

void RoyalQuestsManager::AddNewChallenge(ChallengeDefinition* challenge) {
    if (challenge && std::find(mvChallenges.begin(), mvChallenges.end(), challenge) == mvChallenges.end())
        mvChallenges.push_back(challenge);
}

ChallengeDefinition* RoyalQuestsManager::GetChallenge(int id) const {
    auto found = std::find_if(mvChallenges.begin(), mvChallenges.end(),
                              [id](const ChallengeDefinition* challenge) { return challenge->miID == id; });
    return found == mvChallenges.end() ? nullptr : *found;
}

ChallengeDefinition* RoyalQuestsManager::GetChallenge(int index, ChallengeMode, int) const {
    return index >= 0 && index < static_cast<int>(mvActiveChallenges.size())
               ? mvActiveChallenges[static_cast<size_t>(index)]
               : nullptr;
}

std::vector<ChallengeDefinition*>* RoyalQuestsManager::GetActiveChallenges(ChallengeMode, int) {
    return &mvActiveChallenges;
}

bool RoyalQuestsManager::HandleCommonEvent(const VRNEvent*) { return false; }

int RoyalQuestsManager::GetActiveChallengeProgress(int) const { return -1; }

void RoyalQuestsManager::StartRoyalQuest(std::string, ServerQuestData*) {}
void RoyalQuestsManager::JoinFriendsRoyalQuest(std::string, ServerQuestData*) {}
void RoyalQuestsManager::CollectRewardFromQuest(std::string, const ServerQuestData&) {}
void RoyalQuestsManager::AbandonQuest(std::string, const ServerQuestData&) {}
RoyalQuestProgressData* RoyalQuestsManager::GetRoyalQuestProgressDataByOwnerID(std::string) const { return nullptr; }
void RoyalQuestsManager::RemoveRoyalQuestProgressDataByOwnerID(std::string) {}
void RoyalQuestsManager::AddSeenQuestNotification(std::string) {}
void RoyalQuestsManager::MarkQuestNotificationAsToBeDeleted(std::string) {}
void RoyalQuestsManager::RerollQuestsToBeStarted(int) {}
void RoyalQuestsManager::AddQuestSeenOnTheList(std::string) {}
bool RoyalQuestsManager::WasQuestSeenOnTheList(std::string) const { return false; }
void RoyalQuestsManager::GetDifferenceInQuests(const std::vector<ServerQuestData>&, const std::vector<ServerQuestData>&,
                                               std::vector<ServerQuestData>&) const {}

int RoyalQuestsManager::GetQuestsLeftToJoinThisDayCount() const {
    return std::max(0, sStandIn.miQuestsLeftToJoinThisDay);
}

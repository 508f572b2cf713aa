// The royal-quests tab's actions: start, join, enter, collect, abandon and buy more quests.

#include <memory>

#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/scene/SceneEvents.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/ui/TableView.h"
#include "modes/scene/BoardSceneEvents.h"
#include "online/ServerDataManager.h"
#include "online/ServerKingdomData.h"
#include "online/ServerManager.h"
#include "online/ServerResponseData.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestCellFull.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestProgressData.h"
#include "quests/RoyalQuestsManager.h"
#include "quests/RoyalQuestsTab.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/PopupFrame.h"

namespace {

constexpr const char* kTag = "RoyalQuestsTab";
constexpr const char* kStartSource = "Start royal quest";
constexpr const char* kJoinSource = "Join royal quest";
constexpr const char* kBuyMoreSource = "Buy more quests";
constexpr SoundName kClickSound = static_cast<SoundName>(1);
// AcceptedQuest takes any other code, as well as a missing reply, for a refusal.
constexpr int kReplySuccess = 200;
// The reward kinds OnRewardButtonClicked adds up for the analytics; rewards of other kinds stay
// out of those sums.
constexpr int kRewardCoins = 1;
constexpr int kRewardRunes = 2;
constexpr int kRewardInfluence = 4;

std::string Text(const std::string& key) { return popupframe::Text(key); }

// Empty while there is no challenge manager. Ownership checks compare a quest owner's id with this
// value, so it has to be the id the quests were created with.
std::string UserId() {
    ChallengeManager* hub = ChallengeManager::GetInstance();
    return hub ? hub->GetUserIDForRoyalQuests() : std::string();
}

// Null without a config or for an unknown definition id. Callers test it before they read a price
// or a reward.
RoyalQuestDefinition* DefinitionOf(const ServerQuestData& quest) {
    const Config* config = Config::GetInstance();
    return config ? config->GetRoyalQuestDefinitionByID(quest.QuestDefinitionID) : nullptr;
}

/// The participants above the share the analytics count.
int AwesomePlayers(const ServerQuestData& quest) {
    // The comparison is strict: with a share of 20, a progress of 20 is left out and 21 counts.
    int count = 0;
    for (const ServerQuestParticipantData& participant : quest.Participants)
        if (quest.CalculateParticipantProgress(participant.UserID) > RoyalQuestsTab::kAwesomeShare) ++count;
    return count;
}

// Takes the event over: it is handed to the analytics or deleted, so callers pass a fresh one and
// do not touch it afterwards.
void SendAnalytics(FuseboxxEvent* event) {
    Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr;
    if (analytics)
        analytics->SendFuseboxxEvent(event);
    else
        delete event;
}

/// Takes the quest's price once per quest: the quest's progress record keeps the id it was taken
/// for, and the charge and that mark commit together with the record of the start or the join.
void Charge(const ServerQuestData& quest, const char* source) {
    // The definition holds the currency and the price, so without it, or without a profile,
    // nothing is charged.
    const RoyalQuestDefinition* definition = DefinitionOf(quest);
    Profile* profile = Profile::GetInstance();
    if (!definition || !profile) return;
    ChallengeManager* hub = ChallengeManager::GetInstance();
    const ServerQuestParticipantData* owner = quest.GetOwnerData();
    // The record is looked up under the owner's id, so for a joined quest that is the friend's id
    // and not the player's. A null record skips both the check below and the mark.
    RoyalQuestProgressData* record = hub && owner ? hub->GetRoyalQuestProgressDataByOwnerID(owner->UserID) : nullptr;
    // Entering the board through the confirmation runs the same path as the first start or join.
    // If that one already charged quest "A", the record holds "A" and this second call takes
    // nothing. An empty id identifies no quest and is not compared.
    if (record && !quest.QuestID.empty() && record->ChargedQuestID == quest.QuestID) {
        ENGINE_LOG(kTag, "quest %s is paid for already", quest.QuestID.c_str());
        return;
    }
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    profile->ChargeCurrency(definition->meCurrencyType, definition->miPrice, source);
    // Set after the charge and before the saves, so that the mark is part of what SaveRoyalQuests
    // stores.
    if (record) record->ChargedQuestID = quest.QuestID;
    profile->SaveProfile();
    if (hub) hub->SaveRoyalQuests();
    if (store) store->finishTransaction();
}

}  // namespace

// ---- start and join -------------------------------------------------------------------------------

void RoyalQuestsTab::OnStartNewQuestButtonClicked() {
    // Only opens the popup for choosing a quest. The server is not asked until StartNewQuest gets
    // the chosen definition id.
    ENGINE_LOG(kTag, "OnStartNewQuestButtonClicked");
    if (SRScene* scene = SRScene::GetRunningSRScene())
        scene->TryToAddPopup(kSRPopupTypeChooseNewRoyalQuest, nullptr, true);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kClickSound, false, 0.f, 1.f);
}

// Caches a provisional quest with an empty id and the player as its participant, then asks the
// server. The id arrives with the reply, and AcceptedQuest writes it into the cached quest.
void RoyalQuestsTab::StartNewQuest(int definitionId) {
    ENGINE_LOG(kTag, "StartNewQuest %i", definitionId);
    const std::string user = UserId();
    ServerDataManager* server = ServerDataManager::GetInstance();
    const std::unique_ptr<ServerKingdomData> kingdom = server ? server->createKingdomDataForCurrentUser() : nullptr;
    // Cached before the request goes out, because the reply handler finds its quest through the
    // cache and not through a captured pointer.
    RoyalQuestsManager::GetCachedData().SetServerQuestData(
        new ServerQuestData(std::string(), definitionId, kServerQuestStateRunning,
                            {ServerQuestParticipantData(user, true, 0, false, false, kingdom.get())}));
    // The user and the definition id are captured by value, since the flush may finish after this
    // method has returned.
    SynchronizeThen([user, definitionId](RoyalQuestsTab* tab) {
        ServerManager::GetInstance()->queryStartNewQuest(
            user, definitionId, tab->WhileAlive(&RoyalQuestsTab::startNewQuest_ServerCallback));
    });
}

ServerQuestData* RoyalQuestsTab::AcceptedQuest(const ServerResponseData* reply, bool takeId) {
    if (!reply || reply->code != kReplySuccess) {
        ShowWarningPopup(Text("sq_quest_not_available"));
        return nullptr;
    }
    // The quest StartNewQuest or JoinFriendsQuest cached before the request. With an empty cache
    // the reply ends here: no count is raised and the board is not entered.
    ServerQuestData* quest = RoyalQuestsManager::GetCachedData().mpServerQuestData;
    if (!quest) return nullptr;
    // Only a start needs this, since its quest was cached without an id; a join's copy already has
    // one. It must happen before Charge, which compares and stores the id, and before the board
    // event, which carries it.
    if (takeId) quest->QuestID = reply->QuestID;
    if (ChallengeManager* hub = ChallengeManager::GetInstance()) {
        // Both accepted starts and accepted joins pass here once. Entering through the
        // confirmation does not, so it leaves the count alone.
        hub->IncreaseQuestsJoinedDailyCount();
        hub->SaveRoyalQuests();
    }
    return quest;
}

void RoyalQuestsTab::startNewQuest_ServerCallback(const ServerResponseData* reply) {
    if (ServerQuestData* quest = AcceptedQuest(reply, true)) StartNewQuestAndGoToBoard(quest);
}

// Static and free of tab state, because the force-enter confirmation can call it after the tab has
// gone. The server reply uses the same path.
void RoyalQuestsTab::StartNewQuestAndGoToBoard(ServerQuestData* quest) {
    if (!quest) return;
    if (ChallengeManager* hub = ChallengeManager::GetInstance()) {
        const ServerQuestParticipantData* owner = quest->GetOwnerData();
        // Comes before Charge, which looks for the progress record under the same owner id. A
        // quest without an owner is filed under the player's own id.
        hub->StartRoyalQuest(owner ? owner->UserID : UserId(), quest);
        hub->RerollQuestsToBeStarted(RoyalQuestsManager::MAX_QUESTS_TO_BE_STARTED);
        hub->RemoveAllMarkedQuestNotifications();
    }
    Charge(*quest, kStartSource);
    // Sent last, when the bookkeeping and the charge are already saved, because it leads away to
    // the board.
    sendEvent(new VRNEventEnterRoyalQuestBoard(quest->QuestID, quest->QuestDefinitionID));
}

void RoyalQuestsTab::OnJoinFriendsQuestButtonClicked(RoyalQuestCellFull* cell) {
    // A null cell gives a null quest and then a null definition, so the one test below covers all
    // three cases.
    const ServerQuestData* quest = cell ? cell->GetQuest() : nullptr;
    ENGINE_LOG(kTag, "OnJoinFriendsQuestButtonClicked %s", quest ? quest->QuestID.c_str() : "");
    const RoyalQuestDefinition* definition = quest ? DefinitionOf(*quest) : nullptr;
    if (!definition) return;
    const Profile* profile = Profile::GetInstance();
    // A balance equal to the price is enough: with a price of 5, a balance of 5 goes on to the
    // join and 4 opens the currency popup. A missing profile is treated like too small a balance.
    if (!profile || profile->GetCurrencyValue(definition->meCurrencyType) < definition->miPrice) {
        // The source text is the start's, as the game has it.
        sendEvent(new VRNEventShowPopupForCurrency(definition->meCurrencyType, kStartSource));
        return;
    }
    // The join itself is not run here. The event carries a pointer into the tab's list, which is
    // why JoinFriendsQuest copies the quest before it does anything with it.
    sendEvent(new VRNEventJoinRoyalQuest(quest));
}

void RoyalQuestsTab::JoinFriendsQuest(const ServerQuestData* given) {
    ENGINE_LOG(kTag, "JoinFriendsQuest %s", given ? given->QuestID.c_str() : "");
    if (!given) return;
    const std::string user = UserId();
    // The given quest may be a list entry that a refresh replaces, and the player must not show up
    // as a participant there before the server agrees. Both are avoided by working on a copy.
    auto* quest = new ServerQuestData(*given);
    ServerDataManager* server = ServerDataManager::GetInstance();
    const std::unique_ptr<ServerKingdomData> kingdom = server ? server->createKingdomDataForCurrentUser() : nullptr;
    quest->AddQuestParticipant(ServerQuestParticipantData(user, false, 0, false, false, kingdom.get()));
    // The request keeps the id and not the quest pointer, because the cached quest can be replaced
    // or cleared before the flush is done.
    const std::string questId = quest->QuestID;
    RoyalQuestsManager::GetCachedData().SetServerQuestData(quest);
    SynchronizeThen([user, questId](RoyalQuestsTab* tab) {
        ServerManager::GetInstance()->queryJoinQuest(user, questId,
                                                     tab->WhileAlive(&RoyalQuestsTab::joinFriendsQuest_ServerCallback));
    });
}

void RoyalQuestsTab::joinFriendsQuest_ServerCallback(const ServerResponseData* reply) {
    // Nothing else of the join's reply is read.
    if (ServerQuestData* quest = AcceptedQuest(reply, false)) JoinQuestAndGoToBoard(quest);
}

// The counterpart of StartNewQuestAndGoToBoard for a friend's quest. It is filed under the
// player's id instead of the owner's, and the quests offered for starting are not rerolled.
void RoyalQuestsTab::JoinQuestAndGoToBoard(ServerQuestData* quest) {
    if (!quest) return;
    if (ChallengeManager* hub = ChallengeManager::GetInstance()) {
        hub->JoinFriendsRoyalQuest(UserId(), quest);
        hub->RemoveAllMarkedQuestNotifications();
    }
    Charge(*quest, kJoinSource);
    sendEvent(new VRNEventEnterRoyalQuestBoard(quest->QuestID, quest->QuestDefinitionID));
}

void RoyalQuestsTab::SynchronizeThen(std::function<void(RoyalQuestsTab*)> request) {
    // Without this block a second tap during the wait could put another quest into the cache, and
    // the first reply would then be applied to the wrong one.
    SetInputEnabled(false);
    StartCountdownToLoadingPopupAction();
    ServerDataManager* server = ServerDataManager::GetInstance();
    if (!server) return;
    // The callback holds the tab as a plain pointer, so this flag must be tested before any member
    // is used.
    std::weak_ptr<bool> alive = mpAlive;
    server->forceSynchronizeQueriesCache([this, alive, request = std::move(request)](bool sent) {
        if (alive.expired()) return;
        if (sent) {
            request(this);
            return;
        }
        ShowWarningPopup(Text("sq_server_sync_failed"));
        // The quest was cached before the server knew of it. Since the request was never sent, it
        // must not stay behind as if it were pending.
        RoyalQuestsManager::GetCachedData().SetServerQuestData(nullptr);
    });
}

std::function<void(ServerResponseData*)> RoyalQuestsTab::WhileAlive(
    void (RoyalQuestsTab::*handler)(const ServerResponseData*)) {
    // Weak on purpose: a shared copy inside the handler would keep the flag alive, and the test
    // would pass even after the tab was destroyed.
    std::weak_ptr<bool> alive = mpAlive;
    return [this, alive, handler](ServerResponseData* reply) {
        if (!alive.expired()) (this->*handler)(reply);
    };
}

// ---- entering an unplayed quest -------------------------------------------------------------------------

void RoyalQuestsTab::ShowForceEnterBoardPopup(const ServerQuestData* given) {
    ENGINE_LOG(kTag, "ShowForceEnterBoardPopup %s", given ? given->QuestID.c_str() : "");
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!given || !scene) return;
    // A refresh may replace the list entry while the confirmation is open: the action keeps its own.
    auto quest = std::make_shared<ServerQuestData>(*given);
    // Captures the quest copy and not the tab, so confirming works even when the tab has been
    // closed in the meantime.
    const auto enter = [quest] {
        // A quest in state 0 is switched to running before the manager receives it; other states
        // are kept.
        if (static_cast<int>(quest->QuestState) == 0) quest->QuestState = kServerQuestStateRunning;
        const ServerQuestParticipantData* owner = quest->GetOwnerData();
        // The player's own quest takes the start path. A friend's quest, or one without an owner,
        // takes the join path.
        if (owner && owner->UserID == UserId())
            StartNewQuestAndGoToBoard(quest.get());
        else
            JoinQuestAndGoToBoard(quest.get());
    };
    scene->TryToAddPopup(kSRPopupTypeConfirmation,
                         new ConfirmationPopupData(Text("sq_force_enter_header"), Text("sq_force_enter_body"), enter,
                                                   nullptr, std::string(), true, std::string()),
                         false);
}

// ---- loading and warning --------------------------------------------------------------------------------

void RoyalQuestsTab::StartCountdownToLoadingPopupAction() {
    // Drops a countdown that is still running, so that repeated requests do not open several
    // loading popups.
    stopActionByTag(kLoadingCountdownTag);
    // A failure reported within the second stops the countdown in ShowWarningPopup, so the loading
    // popup does not appear just to be closed again.
    engine::Action* countdown = engine::Sequence::create(engine::DelayTime::create(kLoadingDelay),
                                                         engine::CallFunc::create([this] { ShowLoadingPopup(); }));
    countdown->setTag(kLoadingCountdownTag);
    runAction(countdown);
}

void RoyalQuestsTab::ShowLoadingPopup() {
    // Matters when the popup is requested directly: a pending countdown would otherwise ask for it
    // a second time.
    stopActionByTag(kLoadingCountdownTag);
    if (SRScene* scene = SRScene::GetRunningSRScene())
        scene->TryToAddPopup(kSRPopupTypeLoading,
                             new LoadingPopupData(Text("sq_waiting_for_server"), nullptr, true, true), true);
}

void RoyalQuestsTab::ShowWarningPopup(std::string text) {
    // Must come first, or the countdown could still put the loading popup up after the warning.
    stopActionByTag(kLoadingCountdownTag);
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene) return;
    std::weak_ptr<bool> alive = mpAlive;
    // Closing the popups needs only the running scene, so that is done in any case. The fresh
    // request needs the tab and is skipped once it has gone.
    const auto confirm = [this, alive] {
        if (SRScene* running = SRScene::GetRunningSRScene()) {
            running->TryToDestroyPopup(kSRPopupTypeConfirmation);
            running->TryToDestroyPopup(kSRPopupTypeLoading);
        }
        if (!alive.expired()) RequestNewDataFromServer(true);
    };
    // The loading popup and the quest chooser belong to the attempt that failed, so both are
    // closed before the warning is added.
    scene->TryToDestroyPopup(kSRPopupTypeLoading);
    scene->TryToDestroyPopup(kSRPopupTypeChooseNewRoyalQuest);
    scene->TryToAddPopup(kSRPopupTypeConfirmation,
                         new ConfirmationPopupData(Text("sq_warning"), std::move(text), confirm, nullptr, std::string(),
                                                   true, std::string()),
                         false);
}

// ---- reward, abandon, buy more --------------------------------------------------------------------------

void RoyalQuestsTab::RefillRow(int row) {
    // Rows and entries differ because of the separator: entry 0 is row 0, row 1 is the separator,
    // entry 1 is row 2. Row 3 therefore gives entry 2, and row 1 gives -1 and ends below before
    // the index is used.
    const int entry = mpDataSource ? mpDataSource->EntryOfRow(row) : -1;
    // Null for a row without a cell at the moment, and the cast also gives null for the
    // separator's cell.
    auto* cell = mpTableView ? dynamic_cast<RoyalQuestCellFull*>(mpTableView->cellAtIndex(row)) : nullptr;
    if (!cell || entry < 0) return;
    // The cell receives a pointer into the list, so this has to run after initializeData has
    // replaced the list, not before.
    cell->SetNewData(&mvQuests[static_cast<size_t>(entry)]);
}

void RoyalQuestsTab::OnRewardButtonClicked(RoyalQuestCellFull* cell) {
    const ServerQuestData* shown = cell ? cell->GetQuest() : nullptr;
    ENGINE_LOG(kTag, "OnRewardButtonClicked %s", shown ? shown->QuestID.c_str() : "");
    ChallengeManager* hub = ChallengeManager::GetInstance();
    if (!shown || !hub) return;
    // initializeData below replaces the list the cell points into: what is read after it is taken now.
    ServerQuestData quest = *shown;
    // Read now as well, because the cell may be showing something else once the list has been
    // replaced.
    const int row = cell->getIdx();
    const std::string user = UserId();
    // The collected mark and the reward (experience included) commit in one write.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    hub->CollectRewardFromQuest(user, quest);
    hub->MarkQuestNotificationAsToBeDeleted(quest.QuestID);
    if (ServerDataManager* server = ServerDataManager::GetInstance())
        server->questCollectReward(user, quest.QuestID, nullptr, true);

    const RoyalQuestDefinition* definition = DefinitionOf(quest);
    if (definition && definition->mpGoalChallenge) {
        // Needs to run before initializeData, while the quest the cell points to still exists.
        cell->CollectReward();
        if (Fuseboxx::IsSupported()) {
            int coins = 0, runes = 0, influence = 0;
            // Entries of the same kind add up: coins 100, coins 50 and runes 3 give 150 coins, 3
            // runes and no influence. These sums are only reported; they pay nothing out.
            for (const auto& [kind, amount] : definition->mpGoalChallenge->mvRewards) {
                if (kind == kRewardCoins) coins += amount;
                if (kind == kRewardRunes) runes += amount;
                if (kind == kRewardInfluence) influence += amount;
            }
            // The first group holds the participants in the lead, and a tie puts several into it.
            // The player gets the first-place runes added once if found among them.
            const auto podium = quest.GetParticipatsSortedByProgress();
            if (!podium.empty())
                for (const ServerQuestParticipantData* first : podium.front())
                    if (first->UserID == user) {
                        runes += definition->miFirstPlaceReward;
                        break;
                    }
            const std::pair<CurrencyType, int> sums[] = {
                {kCurrencyCoins, coins}, {kCurrencyRunes, runes}, {kCurrencyInfluence, influence}};
            for (const auto& [currency, sum] : sums) {
                // A currency that gained nothing sends no event.
                if (sum == 0) continue;
                // All sources start at zero and only the royal-quest slot is filled, so the whole
                // gain is attributed to quests.
                int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
                amounts[FuseboxxCurrencyGainedData::kRoyalQuestsSource] = sum;
                SendAnalytics(
                    new FuseboxxEventCurrencyGained(FuseboxxHelper::ConvertCurrencyTypeToString(currency), amounts));
            }
        }
    }
    hub->SaveRoyalQuests();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    if (store) store->finishTransaction();

    const ServerQuestParticipantData* owner = quest.GetOwnerData();
    const bool own = owner && owner->UserID == user;
    // Only the owner reports the end of a quest. An abandoned one was already reported when the
    // abandoning was confirmed and would otherwise be counted twice.
    if (own && quest.QuestState != kServerQuestStateAbandoned) {
        const bool won = quest.IsQuestFinishedWithSuccess();
        SendAnalytics(new FuseboxxEventRoyalQuestFinished(
            quest.QuestDefinitionID, false, !won, won,
            static_cast<int>(quest.Participants.size()) < ServerQuestData::MAX_USERS_PER_QUEST, AwesomePlayers(quest)));
    }
    // initializeData takes a new list from the manager only while this is set, so it comes first.
    mbReloadFromManager = true;
    initializeData();
    // For the player's own quest, refilling its one row is enough. After a friend's quest the
    // whole table is built again from the new list.
    if (own)
        RefillRow(row);
    else if (mpTableView)
        mpTableView->reloadData();
}

void RoyalQuestsTab::OnAbandonQuestButtonClicked(RoyalQuestCellFull* cell) {
    const ServerQuestData* shown = cell ? cell->GetQuest() : nullptr;
    ENGINE_LOG(kTag, "OnAbandonQuestButtonClicked %s", shown ? shown->QuestID.c_str() : "");
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!shown || !scene) return;
    // The confirmation may come after a refresh replaced the list: the quest and the row are kept.
    auto quest = std::make_shared<const ServerQuestData>(*shown);
    const int row = cell->getIdx();
    std::weak_ptr<bool> alive = mpAlive;
    // Closes the popup and changes nothing else, so it needs neither the tab nor the quest.
    const auto cancel = [] {
        if (SRScene* running = SRScene::GetRunningSRScene()) running->TryToDestroyPopup(kSRPopupTypeConfirmation);
    };
    // The quest copy and the row travel with the action, while the tab is used only after its flag
    // has been tested.
    const auto confirm = [this, alive, quest, row] {
        if (SRScene* running = SRScene::GetRunningSRScene()) running->TryToDestroyPopup(kSRPopupTypeConfirmation);
        const ServerQuestParticipantData* owner = quest->GetOwnerData();
        if (!owner) return;
        const std::string user = UserId();
        if (owner->UserID == user) {
            if (ChallengeManager* hub = ChallengeManager::GetInstance()) {
                // The manager records the abandoning first and the request is queued next, so the
                // save that follows covers the new state.
                hub->AbandonQuest(user, *quest);
                if (ServerDataManager* server = ServerDataManager::GetInstance())
                    server->questAbandon(user, quest->QuestID, nullptr, true);
                hub->SaveRoyalQuests();
            }
            // The abandoning is complete at this point even without the tab; only the display is
            // left to update.
            if (!alive.expired()) {
                mbReloadFromManager = true;
                initializeData();
                RefillRow(row);
            }
        }
        // Sent with the abandoned flag set and the lost and won flags clear. The good players are
        // counted from the copy, as they stood when the button was pressed.
        if (DefinitionOf(*quest))
            SendAnalytics(new FuseboxxEventRoyalQuestFinished(quest->QuestDefinitionID, true, false, false, false,
                                                              AwesomePlayers(*quest)));
    };
    scene->TryToAddPopup(kSRPopupTypeConfirmation,
                         new ConfirmationPopupData(Text("sq_cancel_h"), Text("sq_cancel_t"), confirm, cancel,
                                                   Text("ok_button"), false, std::string()),
                         true);
}

void RoyalQuestsTab::OnBuyMoreQuestsButtonClicked() {
    ENGINE_LOG(kTag, "OnBuyMoreQuestsButtonClicked");
    ChallengeManager* hub = ChallengeManager::GetInstance();
    Profile* profile = Profile::GetInstance();
    if (!hub || !profile) return;
    // Read once before the purchase, so that the amount checked and the amount charged are the
    // same even if buying changes the price.
    const int price = hub->GetPriceForMoreQuestsPerDay();
    if (profile->GetCurrencyValue(kCurrencyRunes) < price) {
        sendEvent(new VRNEventShowPopupForCurrency(kCurrencyRunes, kBuyMoreSource));
        return;
    }
    // A refused purchase ends here, before any runes are taken.
    if (!hub->BuyMoreQuestsPerDay()) return;
    profile->ChargeCurrency(kCurrencyRunes, price, kBuyMoreSource);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // The charged profile and the quests bought are saved in one transaction, so that neither is
    // stored without the other.
    store->startTransaction();
    profile->SaveProfile();
    hub->SaveRoyalQuests();
    store->finishTransaction();
}

// The royal-quest actions of the tab against the loopback game server: the start road from event 249
// to event 248 (the flush failing, the start refused, answered late, accepted), the join road, the
// loading popup's countdown, the force-enter confirmation on the player's own and on a friend's quest,
// collecting a reward, abandoning the own quest and buying more quests for the day.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/VRNEventChangeChallangeTier.h"
#include "core/scene/SceneEvents.h"
#include "data/Config.h"
#include "engine/anim/AnimationNode.h"
#include "harness/ContainerWrites.h"
#include "harness/Screenshot.h"
#include "modes/scene/BoardSceneEvents.h"
#include "online/ServerClientFixture.h"
#include "quests/ChooseNewRoyalQuestPopup.h"
#include "quests/RoyalQuestCellSmall.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestProgressData.h"
#include "tests/quests/RoyalQuestsTabFixture.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/LoadingPopup.h"

namespace {

using namespace royalquesttest;
using engine::Vec2;

/// Definition 1's price in runes, as the sample world sets it.
int Price() {
    const Config* config = Config::GetInstance();
    const RoyalQuestDefinition* definition = config ? config->GetRoyalQuestDefinitionByID(1) : nullptr;
    return definition ? definition->miPrice : 0;
}

/// What the actions ask of the rest of the game: 246, 248, 250 and 277 with their payloads.
struct Asked : VRNEventListener {
    Asked() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        std::string line = event->GetName();
        if (const auto* currency = event->GetDataAs<ShowPopupForCurrencyData>())
            line += " " + std::to_string(currency->meCurrency) + " " + currency->msSource;
        if (const auto* pair = event->GetDataAs<ActionStringIntData>())
            line += " " + pair->msText + " " + std::to_string(pair->miValue);
        if (const auto* quest = event->GetDataAs<VRNEventData<const ServerQuestData*>>())
            line += " " + (quest->value ? quest->value->QuestID : std::string("none"));
        mvLines.push_back(line);
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type : {kVRNEventShowPopupForCurrency, kVRNEventEnterRoyalQuestBoard, kVRNEventJoinRoyalQuest,
                                  kVRNEventResetedQuestsJoinedDaily})
            registerListener(this, type);
    }
    std::vector<std::string> mvLines;
};

class RoyalQuestActionsTest : public RoyalQuestsTabTest {
protected:
    RoyalQuestActionsTest() {
        RoyalQuestsManager::ClearCachedData();
        CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
        sendEvent(new VRNEventChangeChallangeTier(1001.f, 1.f));
    }
    ~RoyalQuestActionsTest() override { RoyalQuestsManager::ClearCachedData(); }

    Profile* profile() const { return Profile::GetInstance(); }
    /// The targets the server received from `from` on.
    std::vector<std::string> Targets(size_t from) const {
        std::vector<std::string> targets;
        const auto received = mServer.received();
        for (size_t i = from; i < received.size(); ++i) targets.push_back(received[i].target);
        return targets;
    }
    bool Received(size_t from, const std::string& target) const {
        const std::vector<std::string> targets = Targets(from);
        return std::find(targets.begin(), targets.end(), target) != targets.end();
    }
    ConfirmationPopup* Confirmation() {
        return dynamic_cast<ConfirmationPopup*>(scene()->GetPopupFromStack(kSRPopupTypeConfirmation));
    }
    bool Loading() { return scene()->GetPopupFromStack(kSRPopupTypeLoading) != nullptr; }
    /// The texts of the confirmation shown, or nothing.
    std::vector<std::string> ConfirmationTexts() {
        std::vector<std::string> texts;
        challengetest::CollectTexts(Confirmation(), &texts);
        return texts;
    }
    bool Confirms(const std::string& key) {
        const std::vector<std::string> texts = ConfirmationTexts();
        return std::find(texts.begin(), texts.end(), T(key)) != texts.end();
    }
    void Press(SRButton* button) {
        ASSERT_TRUE(button);
        button->activate();
        Run(0.3f);
    }
    /// The tab with the manager refreshed first; the replies the tab asked for are in.
    RoyalQuestsTab* OpenTab(std::vector<std::string> friends = {}) {
        RefreshManager(std::move(friends));
        RoyalQuestsTab* tab = Tab();
        Settle();
        return tab;
    }
    /// The server's refusal: status and code 403.
    static testsupport::GameServerFault Refusal() {
        testsupport::GameServerFault fault = onlinetest::withText(R"({"code": 403})");
        fault.status = 403;
        return fault;
    }
    /// One queued request that the server refuses, so that a flush of the queue fails.
    void QueueARefusedRequest() {
        mServer.setFault("/v1/quest/abandon", onlinetest::withStatus(503));
        mpCache->questAbandon(kPlayer, "elsewhere", nullptr, true);
        Settle();
        ASSERT_EQ(mpCache->mvQueuedQueries.size(), 1u);
    }
    std::vector<int> Rolled() const {
        std::vector<int> ids;
        for (const RoyalQuestDefinition* quest : mpQuests->GetRolledQuestsToBeStarted()) ids.push_back(quest->miID);
        return ids;
    }
    /// The analytics reports of a type.
    std::vector<FuseboxxImplementationTest::Report> Reports(int type) const {
        std::vector<FuseboxxImplementationTest::Report> found;
        for (const auto& report : mpAnalytics->GetReports())
            if (report.miType == type) found.push_back(report);
        return found;
    }
    /// The one "Royal quest finished" report's cancelled, failed, completed, fewer-than-five and
    /// good-players values.
    void ExpectOneFinishedReport(const std::vector<int>& values) const {
        const auto finished = Reports(kFuseboxxEventRoyalQuestFinished);
        ASSERT_EQ(finished.size(), 1u);
        std::vector<int> got;
        for (const char* name : {"Cancelled", "Failed", "Completed", "Completed less than max", "Awesome players"})
            got.push_back(Var(finished[0], name));
        EXPECT_EQ(got, values);
    }
    static int Var(const FuseboxxImplementationTest::Report& report, const std::string& name) {
        const auto it = report.mmVariables.find(name);
        return it == report.mmVariables.end() ? -1 : it->second;
    }
};

// ---- the start road ----

// The saved queue cannot be sent: the warning says so, the cached quest goes, no start is asked.
TEST_F(RoyalQuestActionsTest, AFailedFlushWarnsAndClearsTheCachedQuest) {
    RoyalQuestsTab* tab = OpenTab();
    ASSERT_TRUE(tab);
    QueueARefusedRequest();
    profile()->SetRunes(Price());
    const size_t before = mServer.receivedCount();
    Asked asked;
    sendEvent(new VRNEventStartNewRoyalQuest(kDefinition));
    EXPECT_FALSE(tab->IsInputEnabled()) << "the rows are blocked while the server is asked";
    ASSERT_TRUE(RoyalQuestsManager::GetCachedData().mpServerQuestData);
    Settle();
    Run(0.3f);
    EXPECT_TRUE(Confirms("sq_warning"));
    EXPECT_TRUE(Confirms("sq_server_sync_failed"));
    EXPECT_EQ(RoyalQuestsManager::GetCachedData().mpServerQuestData, nullptr);
    EXPECT_FALSE(Received(before, "/v1/quest/start"));
    EXPECT_TRUE(asked.mvLines.empty());
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), Price());
    Run(1.2f);
    EXPECT_FALSE(Loading()) << "the warning stopped the countdown";
}

// No usable reply, or a refusal: the warning, nothing charged, no board; the cached quest stays.
TEST_F(RoyalQuestActionsTest, ARefusedStartChargesNothingAndEntersNoBoard) {
    struct Case {
        const char* name;
        testsupport::GameServerFault fault;
    };
    testsupport::GameServerFault broken;
    broken.body = testsupport::GameServerFault::Body::NotJson;
    const Case cases[] = {{"code 403", Refusal()}, {"no usable reply", broken}};
    RoyalQuestsTab* tab = OpenTab();
    ASSERT_TRUE(tab);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mServer.setFault("/v1/quest/start", c.fault);
        profile()->SetRunes(Price());
        const int joined = mpQuests->GetQuestsJoinedDailyCount();
        Asked asked;
        const size_t before = mServer.receivedCount();
        sendEvent(new VRNEventStartNewRoyalQuest(kDefinition));
        Settle();
        Run(0.3f);
        EXPECT_TRUE(Received(before, "/v1/quest/start"));
        EXPECT_TRUE(Confirms("sq_quest_not_available"));
        EXPECT_TRUE(asked.mvLines.empty());
        EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), Price());
        EXPECT_EQ(mpQuests->GetQuestsJoinedDailyCount(), joined);
        ASSERT_TRUE(RoyalQuestsManager::GetCachedData().mpServerQuestData);
        EXPECT_EQ(RoyalQuestsManager::GetCachedData().mpServerQuestData->QuestDefinitionID, kDefinition);
        // Its confirmation closes the warning and asks for fresh data, re-read from the manager.
        const size_t asking = mServer.receivedCount();
        Press(Confirmation()->GetYesButton());
        // The force-enter confirmation may follow at once (below).
        EXPECT_FALSE(Confirms("sq_quest_not_available"));
        EXPECT_TRUE(tab->IsReloadFromManager());
        Settle();
        EXPECT_TRUE(Received(asking, "/v1/quest/started-by-player"));
        // The server made the quest all the same: it may come back unplayed, for the force-enter road.
        scene()->TryToDestroyPopup(kSRPopupTypeConfirmation);
        Run(0.3f);
        mServer.clearFaults();
    }
}

// Accepted: the reply's id, one more join today, saved, the quest started as the player's own, new
// offers rolled, the marked notices gone, the price charged once and 248 with the id and definition.
TEST_F(RoyalQuestActionsTest, AnAcceptedStartChargesAndAsksForTheBoard) {
    RoyalQuestsTab* tab = OpenTab();
    ASSERT_TRUE(tab);
    const std::string document = R"({"RoyalQuests": {"RolledQuestsToBeStarted": [2]}})";
    CloudSaveManager::GetInstance()->writeCache(RoyalQuestsManager::kDocumentName, document.c_str(),
                                                static_cast<int64_t>(document.size()), false);
    ASSERT_EQ(mpHub->LoadRoyalQuests(), 0);
    sendEvent(new VRNEventChangeChallangeTier(1001.f, 1.f));
    mpQuests->AddSeenQuestNotification("old");
    mpQuests->MarkQuestNotificationAsToBeDeleted("old");
    profile()->SetRunes(Price());
    const int joined = mpQuests->GetQuestsJoinedDailyCount();
    Asked asked;
    sendEvent(new VRNEventStartNewRoyalQuest(kDefinition));
    Settle();
    ASSERT_EQ(mServer.questCount(), 1u);
    const std::string id = "q1";
    EXPECT_EQ(mServer.quest(id).participants.at(0).userId, kPlayer);
    EXPECT_EQ(asked.mvLines, std::vector<std::string>{"Enter royal quest board " + id + " 1"});
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 0);
    EXPECT_EQ(mpQuests->GetQuestsJoinedDailyCount(), joined + 1);
    ASSERT_TRUE(RoyalQuestsManager::GetCachedData().mpServerQuestData);
    EXPECT_EQ(RoyalQuestsManager::GetCachedData().mpServerQuestData->QuestID, id);
    const RoyalQuestProgressData* record = mpQuests->GetRoyalQuestProgressDataByOwnerID(kPlayer);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ServerQuestData->QuestID, id);
    EXPECT_EQ(Rolled(), std::vector<int>{1}) << "offers rolled again from the enabled definitions";
    EXPECT_FALSE(mpQuests->WasQuestNotificationSeen("old"));
    const std::string saved = CloudSaveManager::GetInstance()->readCache(RoyalQuestsManager::kDocumentName);
    EXPECT_NE(saved.find("\"QuestsJoinedDailyCount\": " + std::to_string(joined + 1)), std::string::npos)
        << "the day's count saved before the start";
    EXPECT_EQ(Confirmation(), nullptr);
}

// From the click: the start button asks for the choose-quest popup with sound 1; its offer's price
// button starts that quest through the server and the board is asked for.
TEST_F(RoyalQuestActionsTest, TheStartButtonOpensTheOffersAndAnOfferStartsItsQuest) {
    RoyalQuestsTab* tab = OpenTab();
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* own = Row(tab, 0);
    ASSERT_TRUE(own && own->GetStartButton());
    profile()->SetRunes(Price());
    mvPlayed.clear();
    tab->tableCellTouched(tab->GetTableView(), own, InCell(own, own->GetStartButton()));
    EXPECT_EQ(std::count(mvPlayed.begin(), mvPlayed.end(), "sound sfx_1.aac"), 1);
    Run(0.4f);
    auto* offers = dynamic_cast<ChooseNewRoyalQuestPopup*>(scene()->GetPopupFromStack(kSRPopupTypeChooseNewRoyalQuest));
    ASSERT_TRUE(offers);
    ASSERT_EQ(offers->GetCells().size(), 1u) << "the one enabled definition";
    Asked asked;
    offers->GetCells()[0]->GetPriceButton()->activate();
    Settle();
    EXPECT_EQ(asked.mvLines, std::vector<std::string>{"Enter royal quest board q1 1"});
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 0);
}

// ---- the loading popup ----

// A refusal within the second shows no loading popup; one after three seconds shows it at one second,
// and the warning closes it.
TEST_F(RoyalQuestActionsTest, TheLoadingPopupComesAfterASecond) {
    RoyalQuestsTab* tab = OpenTab();
    ASSERT_TRUE(tab);
    mServer.setFault("/v1/quest/start", Refusal());
    sendEvent(new VRNEventStartNewRoyalQuest(kDefinition));
    Settle();
    EXPECT_EQ(tab->getActionByTag(RoyalQuestsTab::kLoadingCountdownTag), nullptr);
    Run(1.5f);
    EXPECT_FALSE(Loading());
    scene()->TryToDestroyPopup(kSRPopupTypeConfirmation);
    Run(0.3f);

    testsupport::GameServerFault late = Refusal();
    late.delay = std::chrono::milliseconds(3000);
    mServer.setFault("/v1/quest/start", late);
    const auto sent = std::chrono::steady_clock::now();
    sendEvent(new VRNEventStartNewRoyalQuest(kDefinition));
    Run(0.9f);
    EXPECT_FALSE(Loading());
    Run(0.2f);
    ASSERT_TRUE(Loading()) << "at one second";
    auto* loading = dynamic_cast<LoadingPopup*>(scene()->GetPopupFromStack(kSRPopupTypeLoading));
    ASSERT_TRUE(loading);
    std::vector<std::string> texts;
    challengetest::CollectTexts(loading, &texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), T("sq_waiting_for_server")), texts.end());
    EXPECT_TRUE(loading->mbUsesShadow);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(3000)) << "the reply came late";
    Settle();
    Run(0.3f);
    EXPECT_FALSE(Loading()) << "closed by the warning";
    EXPECT_TRUE(Confirms("sq_quest_not_available"));
}

// ---- the join road ----

// A balance equal to the price joins: the server has the player, the price charged as a join, 248;
// one rune less asks for runes with the start's source text and sends no request.
TEST_F(RoyalQuestActionsTest, JoiningAFriendsQuest) {
    const std::string id = Quest({{"f0", true, 5, true, false}, {"f2", false, 1, true, false}});
    RoyalQuestsTab* tab = OpenTab({"f0"});
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* cell = Row(tab, 2);
    ASSERT_TRUE(cell && cell->GetJoinButton());

    profile()->SetRunes(Price() - 1);
    Asked asked;
    size_t before = mServer.receivedCount();
    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, cell->GetJoinButton()));
    Settle();
    EXPECT_EQ(asked.mvLines, std::vector<std::string>{"ShowPopupForCurrency 2 Start royal quest"});
    EXPECT_FALSE(Received(before, "/v1/quest/join"));
    EXPECT_TRUE(tab->IsInputEnabled());

    profile()->SetRunes(Price());
    asked.mvLines.clear();
    const int joined = mpQuests->GetQuestsJoinedDailyCount();
    before = mServer.receivedCount();
    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, cell->GetJoinButton()));
    Settle();
    EXPECT_TRUE(Received(before, "/v1/quest/join"));
    EXPECT_EQ(asked.mvLines,
              (std::vector<std::string>{"join royal quest " + id, "Enter royal quest board " + id + " 1"}));
    const ServerQuest server = mServer.quest(id);
    ASSERT_EQ(server.participants.size(), 3u);
    EXPECT_EQ(server.participants[2].userId, kPlayer);
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 0);
    EXPECT_EQ(mpQuests->GetQuestsJoinedDailyCount(), joined + 1);
    const RoyalQuestProgressData* record = mpQuests->GetRoyalQuestProgressDataByOwnerID("f0");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->ServerQuestData->GetParticipantData(kPlayer));
}

// ---- the force-enter confirmation ----

class ForceEnterTest : public RoyalQuestActionsTest {
protected:
    /// The confirmation asked for the unplayed quest of these participants, confirmed after a refresh
    /// replaced the list it was asked for; the rest as each road has it.
    void ConfirmAfterARefresh(std::vector<ServerParticipant> participants, const std::string& owner,
                              const std::vector<int>& rolledAfter) {
        const std::string id = Quest(std::move(participants));
        const std::string document = R"({"RoyalQuests": {"RolledQuestsToBeStarted": [2]}})";
        CloudSaveManager::GetInstance()->writeCache(RoyalQuestsManager::kDocumentName, document.c_str(),
                                                    static_cast<int64_t>(document.size()), false);
        ASSERT_EQ(mpHub->LoadRoyalQuests(), 0);
        sendEvent(new VRNEventChangeChallangeTier(1001.f, 1.f));
        RoyalQuestsTab* tab = OpenTab({"f0"});
        ASSERT_TRUE(tab);
        ASSERT_TRUE(Confirmation());
        EXPECT_TRUE(Confirms("sq_force_enter_header"));
        EXPECT_TRUE(Confirms("sq_force_enter_body"));
        EXPECT_TRUE(Confirmation()->mbUsesShadow);
        profile()->SetRunes(Price());
        const int joined = mpQuests->GetQuestsJoinedDailyCount();
        tab->RequestNewDataFromServer(true);
        Settle();
        Asked asked;
        const size_t before = mServer.receivedCount();
        Press(Confirmation()->GetYesButton());
        EXPECT_EQ(asked.mvLines, std::vector<std::string>{"Enter royal quest board " + id + " 1"});
        EXPECT_FALSE(Received(before, "/v1/quest/start"));
        EXPECT_FALSE(Received(before, "/v1/quest/join"));
        EXPECT_EQ(mpQuests->GetQuestsJoinedDailyCount(), joined);
        // The document holds no quest charged for, as a save from before the mark: charged.
        EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 0);
        const RoyalQuestProgressData* record = mpQuests->GetRoyalQuestProgressDataByOwnerID(owner);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->ServerQuestData->QuestID, id);
        EXPECT_EQ(record->ChargedQuestID, id);
        EXPECT_EQ(Rolled(), rolledAfter);
        // The charge and its mark are in the store together, as one write leaves them.
        std::string quests = CloudSaveManager::GetInstance()->readCache(RoyalQuestsManager::kDocumentName);
        EXPECT_NE(quests.find("\"ChargedQuestID\": \"" + id + "\""), std::string::npos) << quests;
        const std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
        EXPECT_NE(saved.find("\"Runes\": 0,"), std::string::npos);

        // Entered again: nothing more is taken.
        profile()->SetRunes(Price());
        tab->ShowForceEnterBoardPopup(record->ServerQuestData);
        ASSERT_TRUE(Confirmation());
        Asked again;
        Press(Confirmation()->GetYesButton());
        EXPECT_EQ(again.mvLines, std::vector<std::string>{"Enter royal quest board " + id + " 1"});
        EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), Price()) << "a quest is paid for once";
    }
};

// The player's own unplayed quest: the start road's bookkeeping, new offers rolled; no request, no
// join counted; its price taken once.
TEST_F(ForceEnterTest, TheOwnQuestTakesTheStartRoad) {
    ConfirmAfterARefresh({{kPlayer, true, 0, false, false}, {"f0", false, 4, true, false}}, kPlayer, {1});
}

// A friend's quest joined and not played: the join road; the offers stay; its price taken once.
TEST_F(ForceEnterTest, AFriendsQuestTakesTheJoinRoad) {
    ConfirmAfterARefresh({{"f0", true, 4, true, false}, {kPlayer, false, 0, false, false}}, "f0", {2});
}

// ---- the reward ----

// The player's own won quest, the player first: the grant once, one currency report per currency
// with the full sums and the first place's runes, the finished report, the queued collect and row 0
// rebuilt from the re-read list.
TEST_F(RoyalQuestActionsTest, CollectingTheOwnWonQuest) {
    const std::string id = Quest({{kPlayer, true, 50, true, false}, {"f0", false, 20, true, false}}, 2);
    mpGoal->mvRewards = {{2, 6}, {1, 300}};
    RoyalQuestsTab* tab = OpenTab({"f0"});
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* cell = Row(tab, 0);
    ASSERT_TRUE(cell && cell->GetCollectRewardButton());
    profile()->SetRunes(0);
    profile()->SetGold(0);
    const size_t reports = mpAnalytics->GetReports().size();
    const size_t before = mServer.receivedCount();
    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, cell->GetCollectRewardButton()));
    // Before any frame: the reward and the collected mark are in the store together.
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 6 + 50);
    const std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
    EXPECT_NE(saved.find("\"Runes\": 56,"), std::string::npos);
    EXPECT_NE(saved.find("\"Gold\": 300,"), std::string::npos);
    const std::string quests = CloudSaveManager::GetInstance()->readCache(RoyalQuestsManager::kDocumentName);
    EXPECT_NE(quests.find("\"RewardCollected\": true"), std::string::npos);
    Run(3.f);
    Settle();
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 6 + 50) << "paid once";
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyCoins), 300);
    std::vector<std::string> gained;
    for (size_t i = reports; i < mpAnalytics->GetReports().size(); ++i) {
        const auto& report = mpAnalytics->GetReports()[i];
        if (report.miType == kFuseboxxEventCurrencyGained && Var(report, "Royal quests") > 0)
            gained.push_back(report.msParameterValue + " " + std::to_string(Var(report, "Royal quests")));
    }
    EXPECT_EQ(gained, (std::vector<std::string>{"Gold 300", "Runes 56"}));
    // Won, 2 of 5 spots taken, shares 84 % and 34 %.
    ExpectOneFinishedReport({0, 0, 1, 1, 2});
    EXPECT_TRUE(Received(before, "/v1/quest/collect-reward"));
    EXPECT_TRUE(mServer.quest(id).participants[0].rewardCollected);
    EXPECT_TRUE(tab->IsReloadFromManager());
    ASSERT_TRUE(Row(tab, 0));
    EXPECT_EQ(Row(tab, 0)->GetQuest(), &tab->GetQuests()[0]) << "row 0 shows the re-read list";
    EXPECT_EQ(Row(tab, 0)->GetCollectRewardButton(), nullptr);
}

// A friend's finished quest: the grant, the table reloaded, no finished report.
TEST_F(RoyalQuestActionsTest, CollectingAFriendsQuest) {
    Quest({{"f0", true, 70, true, false}, {kPlayer, false, 10, true, false}}, 2);
    RoyalQuestsTab* tab = OpenTab({"f0"});
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* cell = Row(tab, 2);
    ASSERT_TRUE(cell && cell->GetCollectRewardButton());
    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, cell->GetCollectRewardButton()));
    Run(3.f);
    Settle();
    EXPECT_TRUE(Reports(kFuseboxxEventRoyalQuestFinished).empty());
    for (int row : {0, 2}) {
        RoyalQuestCellFull* shown = Row(tab, row);
        if (!shown) continue;
        EXPECT_TRUE(shown->GetQuest() >= &tab->GetQuests().front() && shown->GetQuest() <= &tab->GetQuests().back())
            << "row " << row << " shows the re-read list";
    }
}

// ---- abandon and buy more ----

// Confirmed: the quest abandoned (state 3), its request queued, saved, the cancelled report; the
// popup asks with "ok_button" and no shadow. Cancelled: nothing.
TEST_F(RoyalQuestActionsTest, AbandoningTheOwnQuest) {
    const std::string id = Quest({{kPlayer, true, 30, true, false}, {"f0", false, 10, true, false}});
    RoyalQuestsTab* tab = OpenTab({"f0"});
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* cell = Row(tab, 0);
    ASSERT_TRUE(cell && cell->GetAbandonButton());

    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, cell->GetAbandonButton()));
    Run(0.3f);
    ASSERT_TRUE(Confirmation());
    EXPECT_TRUE(Confirms("sq_cancel_h"));
    EXPECT_TRUE(Confirms("sq_cancel_t"));
    EXPECT_TRUE(Confirms("ok_button"));
    EXPECT_FALSE(Confirmation()->mbUsesShadow);
    Press(Confirmation()->GetNoButton());
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_TRUE(Reports(kFuseboxxEventRoyalQuestFinished).empty());
    EXPECT_FALSE(tab->IsReloadFromManager());

    tab->tableCellTouched(tab->GetTableView(), Row(tab, 0), InCell(Row(tab, 0), Row(tab, 0)->GetAbandonButton()));
    Run(0.3f);
    const size_t before = mServer.receivedCount();
    Press(Confirmation()->GetYesButton());
    EXPECT_EQ(Confirmation(), nullptr);
    const RoyalQuestProgressData* record = mpQuests->GetRoyalQuestProgressDataByOwnerID(kPlayer);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ServerQuestData->QuestState, kServerQuestStateAbandoned);
    EXPECT_TRUE(mpCache->isQuestAbandonCached(kPlayer, id) || Received(before, "/v1/quest/abandon"));
    Settle();
    EXPECT_EQ(mServer.quest(id).state, 3);
    const std::string saved = CloudSaveManager::GetInstance()->readCache(RoyalQuestsManager::kDocumentName);
    EXPECT_NE(saved.find(id), std::string::npos);
    // Cancelled, shares 50 % and 17 %.
    ExpectOneFinishedReport({1, 0, 0, 0, 1});
    EXPECT_TRUE(tab->IsReloadFromManager());
    ASSERT_TRUE(Row(tab, 0));
    EXPECT_EQ(Row(tab, 0)->GetQuest(), &tab->GetQuests()[0]);
}

// Runes equal to the price: charged, the day's joins back to 0, 277, profile and quests saved in one
// container write; a second purchase that day charges and saves nothing; one rune short: 246.
TEST_F(RoyalQuestActionsTest, BuyingMoreQuestsForTheDay) {
    RoyalQuestsTab* tab = OpenTab();
    ASSERT_TRUE(tab);
    const int price = mpHub->GetPriceForMoreQuestsPerDay();
    ASSERT_GT(price, 0);
    while (mpQuests->CanJoinQuestToday()) mpQuests->IncreaseQuestsJoinedDailyCount();
    Asked asked;
    profile()->SetRunes(price - 1);
    tab->OnBuyMoreQuestsButtonClicked();
    EXPECT_EQ(asked.mvLines, std::vector<std::string>{"ShowPopupForCurrency 2 Buy more quests"});
    EXPECT_FALSE(mpQuests->CanJoinQuestToday());

    asked.mvLines.clear();
    profile()->SetRunes(price);
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    writes.Take();
    tab->OnBuyMoreQuestsButtonClicked();
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), 0);
    EXPECT_EQ(mpQuests->GetQuestsJoinedDailyCount(), 0);
    EXPECT_TRUE(mpQuests->CanJoinQuestToday());
    EXPECT_EQ(asked.mvLines, std::vector<std::string>{"VRNEventResetedQuestsJoinedDaily"});
    EXPECT_EQ(writes.Take(), 1) << "one transaction";
    const std::string saved = CloudSaveManager::GetInstance()->readCache(RoyalQuestsManager::kDocumentName);
    EXPECT_NE(saved.find("\"BoughtMoreQuestsPerDay\": true"), std::string::npos) << saved;

    asked.mvLines.clear();
    profile()->SetRunes(price);
    tab->OnBuyMoreQuestsButtonClicked();
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), price) << "once a day";
    EXPECT_EQ(writes.Take(), 0);
    EXPECT_TRUE(asked.mvLines.empty());
}

// What the player sees while the server is slow and when it refuses: the waiting text with the
// hourglass over the shaded book, then the warning with its text and one button.
TEST_F(RoyalQuestActionsTest, PicturesOfTheWaitAndTheWarning) {
    RoyalQuestsTab* tab = OpenTab();
    ASSERT_TRUE(tab);
    testsupport::GameServerFault late = Refusal();
    late.delay = std::chrono::milliseconds(3000);
    mServer.setFault("/v1/quest/start", late);
    sendEvent(new VRNEventStartNewRoyalQuest(kDefinition));
    Run(1.5f);
    auto* loading = dynamic_cast<LoadingPopup*>(scene()->GetPopupFromStack(kSRPopupTypeLoading));
    ASSERT_TRUE(loading);
    auto waiting = testsupport::screenshotRunningScene("royal_quest_waiting");
    ASSERT_TRUE(waiting);
    const auto pixelAt = [](const engine::SoftwareRenderer& picture, const Vec2& point) {
        return picture.readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    engine::Node* hourglass = nullptr;
    std::vector<engine::Node*> pending{loading};
    while (!pending.empty() && !hourglass) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (dynamic_cast<engine::AnimationNode*>(node)) hourglass = node;
        for (engine::Node* child : node->getChildren()) pending.push_back(child);
    }
    ASSERT_TRUE(hourglass) << "the hourglass";
    EXPECT_TRUE(testsupport::showsFrame(pixelAt(*waiting, challengetest::WorldCentre(hourglass)),
                                        "clepsidra_glass_80x110.png") ||
                testsupport::showsFrame(pixelAt(*waiting, challengetest::WorldCentre(hourglass)),
                                        "clepsidra_sand_bottom_50x35.png") ||
                testsupport::showsFrame(pixelAt(*waiting, challengetest::WorldCentre(hourglass)),
                                        "clepsidra_sand_top_50x35.png"));

    Settle();
    Run(0.5f);
    ASSERT_TRUE(Confirmation());
    auto warning = testsupport::screenshotRunningScene("royal_quest_warning");
    ASSERT_TRUE(warning);
    engine::Label* text = nullptr;
    std::vector<engine::Node*> nodes{Confirmation()};
    while (!nodes.empty()) {
        engine::Node* node = nodes.back();
        nodes.pop_back();
        if (auto* label = dynamic_cast<engine::Label*>(node);
            label && label->getString() == T("sq_quest_not_available"))
            text = label;
        for (engine::Node* child : node->getChildren()) nodes.push_back(child);
    }
    ASSERT_TRUE(text);
    // Dark letters on the pale panel across the text's box.
    const Vec2 low = text->convertToWorldSpace(Vec2(0.f, 0.f));
    const engine::Size size = text->getContentSize();
    int dark = 0;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(low.y + size.height); ++y)
        for (int x = static_cast<int>(low.x); x < static_cast<int>(low.x + size.width); ++x) {
            const engine::Color4B p = warning->readPixel(x, y);
            if (p.r + p.g + p.b < 330) ++dark;
        }
    EXPECT_GT(dark, 60) << "the warning's text";
    EXPECT_EQ(Confirmation()->GetNoButton(), nullptr) << "one button";
}

// A reply that comes after the tab has gone reaches nothing: no board, no charge.
TEST_F(RoyalQuestActionsTest, AReplyAfterTheTabHasGoneDoesNothing) {
    RoyalQuestsTab* tab = OpenTab();
    ASSERT_TRUE(tab);
    testsupport::GameServerFault late;
    late.delay = std::chrono::milliseconds(300);
    mServer.setFault("/v1/quest/start", late);
    profile()->SetRunes(Price());
    Asked asked;
    sendEvent(new VRNEventStartNewRoyalQuest(kDefinition));
    Run(0.05f);
    tab->removeFromParent();
    Run(0.f);
    Settle();
    Run(1.5f);
    EXPECT_TRUE(asked.mvLines.empty());
    EXPECT_EQ(profile()->GetCurrencyValue(kCurrencyRunes), Price());
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_FALSE(Loading());
}

}  // namespace

#pragma once
// The royal-quests tab against the loopback game server: a village scene with the sample world, the
// online cache pointed at the server, definition 1's goal, and helpers that put quests on the server,
// refresh the manager from it, build the tab where the friends book puts it and wait for the replies.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "challenges/ChallengeManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/TableView.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/LoopbackGameServer.h"
#include "harness/Screenshot.h"
#include "kingdom/CoatOfArms.h"
#include "online/ServerDataManager.h"
#include "online/ServerKingdomData.h"
#include "online/ServerManager.h"
#include "online/ServerQuestData.h"
#include "quests/RoyalQuestCellFull.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestsManager.h"
#include "quests/RoyalQuestsTab.h"
#include "tests/challenges/ChallengeScreenFixture.h"
#include "ui/EntityBubble.h"
#include "ui/SRButton.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace royalquesttest {

using engine::Vec2;
using ServerQuest = testsupport::LoopbackGameServer::Quest;
using ServerParticipant = testsupport::LoopbackGameServer::Participant;

constexpr const char* kPlayer = "me";
// Definition 1 of the sample world: tier 1001, 50 runes for the first place.
constexpr int kDefinition = 1;
constexpr int kGoalCount = 60;

class RoyalQuestsTabTest : public challengetest::ChallengeScreenTest {
protected:
    RoyalQuestsTabTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/coatOfArms.plist");
        AchievementManager::Create();
        CustomShaderManager::Create();
        mSavedAddress = ServerManager::GetServerAddress();
        EXPECT_TRUE(ServerManager::SetServerAddress(mServer.baseUrl()));
        CloudSaveManager::GetInstance()->removeCache(ServerDataManager::kDocumentName, true);
        mpCache = ServerDataManager::GetInstance();
        mpCache->setUserID(kPlayer);
        mpQuests = mpHub->GetRoyalQuestsManager();
        mpGoal = new ChallengeDefinition();
        mpGoal->miID = 900;
        mpGoal->miTier = 1001;
        mpGoal->meChallengeMode = 4;
        mpGoal->meChallengeType = 2;
        mpGoal->miObjectiveCount = kGoalCount;
        mpGoal->mvRewards = {{2, 6}};
        mpGoal->msTextKey = "shop_title";
        EXPECT_TRUE(mpHub->AddNewChallenge(mpGoal));
        mpQuests->ResetQuestsJoinedDailyCount(false);
    }
    ~RoyalQuestsTabTest() override {
        scene()->removeAllChildren();
        Run(0.f);
        ServerManager::Cleanup();
        ServerDataManager::Cleanup();
        CloudSaveManager::GetInstance()->removeCache(ServerDataManager::kDocumentName, true);
        ServerManager::SetServerAddress(mSavedAddress);
        CustomShaderManager::Cleanup();
    }

    /// Until every request sent has been answered and delivered, replies that ask again included.
    void Settle() {
        for (int round = 0; round < 8; ++round) {
            const size_t before = mServer.receivedCount();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (engine::HttpClient::hasInstance() &&
                   engine::HttpClient::getInstance()->getUnfinishedRequestCount() > 0 &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            mFixture.harness().step();
            mFixture.harness().step();
            if (mServer.receivedCount() == before &&
                (!engine::HttpClient::hasInstance() ||
                 engine::HttpClient::getInstance()->getUnfinishedRequestCount() == 0))
                return;
        }
    }
    /// A kingdom record on the server, so that the quests it is in show the coat and the name.
    void Kingdom(const std::string& id, const char* left, const char* right) {
        ServerKingdomData kingdom;
        kingdom.UserID = id;
        kingdom.Name = "Lady " + id;
        kingdom.KingdomLevel = 12;
        kingdom.CrestDescription = {left, "coat_srlogo.png", right};
        ServerManager::GetInstance()->queryUpdateKingdomData(kingdom, [](ServerResponseData*) {});
        Settle();
    }
    /// A quest on the server; the first participant owns it.
    std::string Quest(std::vector<ServerParticipant> participants, int state = 1) {
        ServerQuest quest;
        quest.definitionId = kDefinition;
        quest.state = state;
        quest.participants = std::move(participants);
        return mServer.addQuest(quest);
    }
    /// The manager's copy of the server's quests, as the game has it before the book opens.
    void RefreshManager(std::vector<std::string> friends) {
        std::sort(friends.begin(), friends.end());
        mpCache->mvFriendsIDs = friends;
        mpCache->refreshDataUserRoyalQuest(true, nullptr);
        mpCache->refreshDataFriendsRoyalQuests(true, nullptr);
        Settle();
    }
    /// A running quest of each friend, the player's free to join.
    std::vector<std::string> FriendsQuests(int count) {
        std::vector<std::string> ids, friends;
        for (int i = 0; i < count; ++i) {
            const std::string owner = "f" + std::to_string(i);
            friends.push_back(owner);
            ids.push_back(
                Quest({{owner, true, 10 - i, true, false}, {"x" + std::to_string(i), false, 3, true, false}}));
        }
        RefreshManager(friends);
        return ids;
    }
    /// The tab in the scene as the friends book places it.
    RoyalQuestsTab* Tab(float height = 540.f) {
        RoyalQuestsTab* tab = RoyalQuestsTab::create(750.f, height);
        if (!tab) return nullptr;
        tab->setPosition(30.f, 12.f);
        scene()->addChild(tab, 10);
        return tab;
    }
    /// The tab over friend f0's running quest, in which f1 leads 13 to 7; its id in `id`.
    RoyalQuestsTab* TabOverALeadersQuest(std::string* id = nullptr) {
        Kingdom("f0", "200,40,40", "40,40,200");
        Kingdom("f1", "40,160,40", "230,200,60");
        const std::string quest = Quest({{"f0", true, 7, true, false}, {"f1", false, 13, true, false}});
        if (id) *id = quest;
        RefreshManager({"f0"});
        RoyalQuestsTab* tab = Tab();
        Settle();
        return tab;
    }
    static RoyalQuestCellFull* Row(RoyalQuestsTab* tab, int row) {
        return dynamic_cast<RoyalQuestCellFull*>(tab->GetTableView()->cellAtIndex(row));
    }
    /// The centre of a node in the cell's space.
    static Vec2 InCell(RoyalQuestCellFull* cell, const engine::Node* node) {
        return cell->convertToNodeSpace(challengetest::WorldCentre(node));
    }
    std::vector<EntityBubble*> Bubbles() {
        std::vector<EntityBubble*> found;
        for (engine::Node* child : scene()->getChildren())
            if (auto* bubble = dynamic_cast<EntityBubble*>(child)) found.push_back(bubble);
        return found;
    }
    static bool Shows(engine::Node* node, const std::string& text) {
        std::vector<std::string> texts;
        challengetest::CollectTexts(node, &texts);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    /// The tab's own lines, without their tag.
    static std::vector<std::string> Actions(const testsupport::LogCapture& log) {
        std::vector<std::string> actions;
        const std::string tag = "RoyalQuestsTab: ";
        for (const std::string& line : log.lines())
            if (line.rfind(tag, 0) == 0) actions.push_back(line.substr(tag.size()));
        return actions;
    }
    static std::string T(const std::string& key) { return popupframe::Text(key); }

    testsupport::LoopbackGameServer mServer;
    std::string mSavedAddress;
    ServerDataManager* mpCache = nullptr;
    RoyalQuestsManager* mpQuests = nullptr;
    ChallengeDefinition* mpGoal = nullptr;
};

}  // namespace royalquesttest

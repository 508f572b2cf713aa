// The last step of the start and join roads in the sample world's first village: the quest accepted,
// the price charged and event 248 sent, the village leaves for the royal-quest board of the quest's
// definition with the quest in the cached data. A quest of no known definition charges nothing and
// the village stays.

#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/GameRuleset.h"
#include "challenges/ChallengeManager.h"
#include "engine/base/Director.h"
#include "harness/EngineHarness.h"
#include "modes/scene/BoardScene.h"
#include "online/ServerQuestData.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestsManager.h"
#include "quests/RoyalQuestsTab.h"
#include "tests/village/VillageSceneSupport.h"

namespace {

constexpr const char* kPlayer = "me";

class RoyalQuestBoardEntryTest : public ::testing::Test {
protected:
    RoyalQuestBoardEntryTest() { RoyalQuestsManager::ClearCachedData(); }
    ~RoyalQuestBoardEntryTest() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        RoyalQuestsManager::ClearCachedData();
    }
    /// Village 1, its entrance over.
    void EnterVillage() {
        mVillage = world.Open(1);
        ASSERT_TRUE(mVillage);
        harness.runScene(mVillage.get());
        harness.runFor(1.f);
    }
    static ServerQuestData Quest(int definition, const char* owner) {
        return ServerQuestData("q7", definition, kServerQuestStateRunning,
                               {ServerQuestParticipantData(owner, true, 0, false, false, nullptr),
                                ServerQuestParticipantData(kPlayer, false, 0, false, false, nullptr)});
    }

    testsupport::EngineHarness harness;
    villagetest::VillageWorld world;
    engine::RefPtr<VillageScene> mVillage;
};

// Started or joined: charged once by the definition's price, and the village hands over to the board
// of the quest's mode under its ruleset.
TEST_F(RoyalQuestBoardEntryTest, AnAcceptedQuestTakesTheVillageToItsBoard) {
    const RoyalQuestDefinition* definition = world.mpConfig->GetRoyalQuestDefinitionByID(1);
    ASSERT_TRUE(definition);
    struct Case {
        const char* name;
        const char* owner;
        void (*road)(ServerQuestData*);
    };
    const Case cases[] = {{"start", kPlayer, &RoyalQuestsTab::StartNewQuestAndGoToBoard},
                          {"join", "f0", &RoyalQuestsTab::JoinQuestAndGoToBoard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterVillage();
        Profile::GetInstance()->SetRunes(definition->miPrice + 3);
        ServerQuestData quest = Quest(1, c.owner);
        c.road(&quest);
        EXPECT_EQ(Profile::GetInstance()->GetCurrencyValue(definition->meCurrencyType), 3);
        EXPECT_EQ(RoyalQuestsManager::GetCachedData().msQuestID, "q7");
        EXPECT_EQ(RoyalQuestsManager::GetCachedData().miQuestDefinitionID, 1);
        harness.runFor(6.f);
        auto* board = dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_TRUE(board);
        EXPECT_EQ(board->GetBoardMode(), definition->meBoardMode);
        EXPECT_EQ(board->GetRuleset(), definition->mpRuleset);
        ASSERT_TRUE(board->GetBoard());
        EXPECT_TRUE(board->GetBoard()->IsRoyalQuestBoard());
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        mVillage = nullptr;
    }
}

// A definition the game does not know: nothing charged, 248 ignored, the village stays.
TEST_F(RoyalQuestBoardEntryTest, AnUnknownDefinitionChargesNothingAndStays) {
    EnterVillage();
    Profile::GetInstance()->SetRunes(20);
    ServerQuestData quest = Quest(999, kPlayer);
    RoyalQuestsTab::StartNewQuestAndGoToBoard(&quest);
    EXPECT_EQ(Profile::GetInstance()->GetCurrencyValue(kCurrencyRunes), 20);
    harness.runFor(3.f);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), mVillage.get());
}

}  // namespace

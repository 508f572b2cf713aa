// Tiles collected on a royal quest's board: the sample world's quests and their goals (quest 1 any
// tile, quest 2 iron, quest 3 fish), counted for the record being played while the royal-quest
// manager is the active one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "online/ServerDataManager.h"
#include "online/ServerQuestData.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestProgressData.h"
#include "quests/RoyalQuestsManager.h"

namespace {

// Drives the royal-quest counting through the event bus and reads the result back from the joined
// quest's record. The fixture builds the bus, the challenge hub and the configuration afresh for
// each test. For each case the test joins a friend's quest, makes one manager active, sends a
// batch of collected tiles, compares the player's progress and abandons the quest again. The tiles
// are made from the configuration's definitions and held in a shared list until the teardown.
class RoyalQuestTiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before Create, because afterwards a bus exists either way. TearDown cleans the bus
        // up only if this fixture brought it into being, so one that was there earlier stays.
        mbOwnsBus = VRNEventManager::Manager() == nullptr;
        VRNEventManager::Create();
        mpHub = ChallengeManager::Create();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/puzzles.plist");
    }
    void TearDown() override {
        // Balances the retain in Tiles(), while the configuration that supplied the tiles'
        // definitions still exists.
        for (Puzzle* tile : mvTiles) tile->release();
        ChallengeManager::Cleanup();
        Config::Cleanup();
        ServerDataManager::Cleanup();
        if (mbOwnsBus) VRNEventManager::Cleanup();
    }
    std::vector<Puzzle*> Tiles(std::vector<PUZZLE_ID> ids) {
        std::vector<Puzzle*> tiles;
        for (PUZZLE_ID id : ids) {
            Puzzle* tile = Puzzle::PuzzleWithDefinition(mpConfig->GetGlobalPuzzleDefinition(id));
            // An id without a definition fails the test but doesn't stop it: the tile is skipped,
            // so the result can be shorter than the ids and never holds a null.
            EXPECT_NE(tile, nullptr) << id;
            if (!tile) continue;
            tile->retain();
            mvTiles.push_back(tile);
            tiles.push_back(tile);
        }
        return tiles;
    }

    testsupport::EngineHarness mHarness;
    bool mbOwnsBus = false;
    ChallengeManager* mpHub = nullptr;
    Config* mpConfig = nullptr;
    std::vector<Puzzle*> mvTiles;
};

TEST_F(RoyalQuestTiles, TheGoalsTilesAddToThePlayersProgressOnlyOnTheQuestsOwnBoard) {
    RoyalQuestsManager* quests = mpHub->GetRoyalQuestsManager();
    for (int id : {1, 2, 3}) {
        const RoyalQuestDefinition* quest = mpConfig->GetRoyalQuestDefinitionByID(id);
        ASSERT_NE(quest, nullptr);
        ASSERT_NE(quest->mpGoalChallenge, nullptr) << id;
        EXPECT_EQ(quest->mpGoalChallenge->meChallengeMode, 4);
    }
    struct Case {
        const char* name;
        int definition;
        std::vector<PUZZLE_ID> tiles;
        bool seaFlag;
        ChallengeManagerType active;
        int added;
    };
    // In the first row id 9 occurs four times among six tiles, hence 4. The ship's chain counts
    // its two 24s and not the 23. The last row's goal takes any tile, so its 0 comes from the
    // active manager alone.
    const Case cases[] = {
        {"6 tiles, 4 of the goal's iron", 2, {9, 6, 9, 11, 9, 9}, false, kChallengeManagerRoyalQuest, 4},
        {"a goal of any tile: all 6", 1, {1, 3, 5, 1, 1, 3}, false, kChallengeManagerRoyalQuest, 6},
        {"the sea's chain drawn without the ship", 3, {24, 24, 24}, true, kChallengeManagerRoyalQuest, 0},
        {"the ship's chain", 3, {24, 24, 23}, false, kChallengeManagerRoyalQuest, 2},
        {"another manager active", 1, {1, 1}, false, kChallengeManagerVillage, 0},
    };
    int owner = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner for each case, f1 to f5, keeps the lookup by owner from finding an earlier
        // case's record.
        const std::string ownerId = "f" + std::to_string(++owner);
        ServerQuestData quest("q" + ownerId, c.definition, kServerQuestStateRunning,
                              {ServerQuestParticipantData(ownerId, true, 3, true, false, nullptr),
                               ServerQuestParticipantData("me", false, 0, false, false, nullptr)});
        quests->JoinFriendsRoyalQuest("me", &quest);
        sendEvent(new VRNEventActivateGivenChallengeManager(c.active));
        // No frame runs between this event and the checks, so the counting has to be finished when
        // sendEvent returns.
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(Tiles(c.tiles), true, c.seaFlag)));
        const RoyalQuestProgressData* record = quests->GetRoyalQuestProgressDataByOwnerID(ownerId);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->ServerQuestData->GetParticipantData("me")->QuestProgress, c.added);
        if (c.active == kChallengeManagerRoyalQuest) {
            // The hub reports the quest's total, not the player's share: the owner's 3 plus the
            // tiles just added, 3 + 4 = 7 in the first case.
            EXPECT_EQ(mpHub->GetChallengeProgress(quests->GetCurrentlyPlayedRoyalQuest()->mpGoalChallenge->miID),
                      3 + c.added);
        }
        // Closed, so that the next case plays its own record alone.
        quests->AbandonQuest("me", *record->ServerQuestData);
        EXPECT_EQ(quests->GetCurrentlyPlayedRoyalQuest(), nullptr);
    }
}

}  // namespace

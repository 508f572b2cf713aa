// Tile research from the bus: collected tiles advance the research of their kind only while a
// field board has switched the listener on, one per tile and only for kinds under research, with
// the status read again per tile and one save per chain; a newly unlocked kind clears the
// long-chain counters of the kinds that unlock it, saving once when one existed.

#include <gtest/gtest.h>

#include <vector>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/ResearchUnlockListener.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/ChallengeWorld.h"
#include "harness/ContainerWrites.h"
#include "harness/EngineHarness.h"
#include "harness/EventLog.h"
#include "modes/scene/BoardSceneEvents.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

constexpr PUZZLE_ID kResearched = 40;  // the sample kind with a research threshold (20)
constexpr PUZZLE_ID kOther = 3;

class ResearchListenerTest : public ::testing::Test {
protected:
    ResearchListenerTest() {
        testsupport::OpenChallengeWorld(mpConfig, mpProfile);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/puzzles.plist");
        CloudSaveManager::GetInstance()->enableSaveDumping();
        // A second kind under research, so that a chain mixes two.
        mpConfig->GetGlobalPuzzleDefinition(kOther)->SetResearchThreshold(50);
    }
    ~ResearchListenerTest() override {
        mvTiles.clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("Atlases/puzzles.plist");
        testsupport::CloseChallengeWorld();
    }

    Puzzle* Tile(PUZZLE_ID kind) {
        mvTiles.emplace_back(Puzzle::PuzzleWithDefinition(mpConfig->GetGlobalPuzzleDefinition(kind)));
        return mvTiles.back().get();
    }
    static void Collect(std::vector<Puzzle*> tiles) {
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(std::move(tiles), true, false)));
    }
    static void FieldBoard(bool exists) { sendEvent(new VRNEventSetResearchListenerActive(exists)); }

    testsupport::EngineHarness mHarness;
    Config* mpConfig = nullptr;
    Profile* mpProfile = nullptr;
    std::vector<engine::RefPtr<Puzzle>> mvTiles;
};

TEST_F(ResearchListenerTest, OneProfileOneListenerOnItsThreeEvents) {
    ASSERT_NE(mpProfile->ResearchListener, nullptr);
    EXPECT_FALSE(mpProfile->ResearchListener->IsActive());
    FieldBoard(true);
    EXPECT_TRUE(mpProfile->ResearchListener->IsActive());
    FieldBoard(false);
    EXPECT_FALSE(mpProfile->ResearchListener->IsActive());
}

// Only kinds under research advance, one per tile, with one save after the chain; without a field
// board (no 234 yet, or after its false) nothing advances and nothing is saved.
TEST_F(ResearchListenerTest, CollectedTilesAdvanceResearchOnlyOnAFieldBoard) {
    struct Case {
        const char* name;
        int board;  // -1 never announced, 1 announced, 0 announced and gone
        ResearchStatus status;
        int progress;
        int writes;
    };
    const Case cases[] = {
        {"no field board", -1, kResearchStatusResearching, 0, 0},
        {"researching", 1, kResearchStatusResearching, 3, 1},
        {"the field board gone", 0, kResearchStatusResearching, 0, 0},
        {"not started", 1, kResearchStatusNotStarted, 0, 0},
        {"researched", 1, kResearchStatusResearched, 0, 0},
    };
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.board >= 0) FieldBoard(true);
        if (c.board == 0) FieldBoard(false);
        mpProfile->SetPuzzleResearchStatus(kResearched, c.status);
        mpProfile->SetPuzzleResearchProgress(kResearched, 0);
        writes.Take();
        Collect({Tile(kResearched), nullptr, Tile(1), Tile(kResearched), Tile(kResearched)});
        EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(kResearched), c.progress);
        EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(1), -1) << "a kind without research records nothing";
        EXPECT_EQ(writes.Take(), c.writes);
        FieldBoard(false);
    }
}

// Two kinds in one chain each advance by their own tiles; a tile that completes a research ends
// the count of its kind for the rest of the chain, and the other kind still counts.
TEST_F(ResearchListenerTest, TheStatusIsReadAgainForEveryTile) {
    EventLog completed({kVRNEventResearchComplete});
    FieldBoard(true);
    mpProfile->SetPuzzleResearchStatus(kResearched, kResearchStatusResearching);
    mpProfile->SetPuzzleResearchStatus(kOther, kResearchStatusResearching);
    mpProfile->SetPuzzleResearchProgress(kResearched, 18);
    Collect({Tile(kResearched), Tile(kOther), Tile(kResearched), Tile(kResearched), Tile(kOther), Tile(kResearched)});
    EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(kResearched), 20) << "the third and fourth tiles came too late";
    EXPECT_EQ(mpProfile->GetPuzzleResearchStatus(kResearched), kResearchStatusResearched);
    EXPECT_EQ(mpProfile->GetPuzzleResearchProgress(kOther), 2);
    EXPECT_EQ(completed.count(kVRNEventResearchComplete), 1);
}

// 142: the unlocked kind's unlocked-by kinds lose their counters, with one save when one existed;
// a kind nobody unlocks, an unknown id or no payload change nothing.
TEST_F(ResearchListenerTest, AnUnlockedKindClearsTheCountersOfItsSources) {
    const PuzzleDefinition* target = nullptr;
    for (PUZZLE_ID id = 1; id < 200 && !target; ++id)
        if (const PuzzleDefinition* kind = mpConfig->GetGlobalPuzzleDefinition(id);
            kind && !kind->GetUnlockedBy().empty())
            target = kind;
    ASSERT_NE(target, nullptr) << "the sample data unlock some kind by long chains";
    const PUZZLE_ID source = target->GetUnlockedBy().front();
    const auto unlocked = [](IVRNEventData* payload) {
        sendEvent(new VRNEvent("unlocked", kVRNEventPuzzleWasUnlocked, payload));
    };
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    mpProfile->AddLongChainToUnlockPuzzle(source, 2);
    mpProfile->AddLongChainToUnlockPuzzle(kOther, 4);
    writes.Take();
    unlocked(new VRNEventData<PUZZLE_ID>(kOther));
    unlocked(new VRNEventData<PUZZLE_ID>(987654));
    unlocked(nullptr);
    EXPECT_EQ(writes.Take(), 0);
    EXPECT_EQ(mpProfile->GetLongChainCountForPuzzle(source), 2);
    unlocked(new VRNEventData<PUZZLE_ID>(target->GetPuzzleID()));
    EXPECT_EQ(mpProfile->GetLongChainCountForPuzzle(source), 0);
    EXPECT_EQ(mpProfile->GetLongChainCountForPuzzle(kOther), 4);
    EXPECT_EQ(writes.Take(), 1);
    unlocked(new VRNEventData<PUZZLE_ID>(target->GetPuzzleID()));
    EXPECT_EQ(writes.Take(), 0) << "no counter left: no save";
}

}  // namespace

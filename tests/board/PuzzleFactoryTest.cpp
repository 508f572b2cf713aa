#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "data/Config.h"
#include "profile/Profile.h"

namespace {

using boardtest::Entry;
using boardtest::SampleWorld;

class Factory : public ::testing::Test {
protected:
    // A field board whose farm preset holds exactly `weights`; empty unless `filled`, when the
    // scene has filled its six rows.
    Board* FieldWith(const std::map<PUZZLE_ID, float>& weights, bool filled = false) {
        auto* farm = mWorld.Ruleset()->GetBoardPresetForBoardMode(kBoardModeField);
        for (PuzzleInfo* entry : *farm) delete entry;
        farm->clear();
        for (auto [id, weight] : weights) farm->insert(Entry(id, weight));
        mWorld.Ruleset()->SetActivePuzzlesFromPreset();
        // The scene fills its board; most cases ask the factory of an empty one.
        if (!filled) mWorld.mFarm.miRows = 0;
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        mWorld.mFarm.miRows = 6;
        return mpScene->GetBoard();
    }
    std::vector<PUZZLE_ID> PoolKinds(PuzzleFactory* factory) {
        std::vector<PUZZLE_ID> kinds;
        for (Puzzle* tile : factory->GetPool()) kinds.push_back(tile->GetPuzzleID());
        return kinds;
    }
    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
};

TEST_F(Factory, KindTableAddsThePresentAndNormalises) {
    Board* board = FieldWith({{1, 0.1f}, {2, 0.3f}});
    PuzzleFactory* factory = board->GetFactory();
    const auto& kinds = factory->GetPuzzleDefinitions();
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_TRUE(kinds.count(245));
    EXPECT_FLOAT_EQ(kinds.at(1)->GetCurrentProbability(), 0.25f);
    EXPECT_FLOAT_EQ(kinds.at(2)->GetCurrentProbability(), 0.75f);
    EXPECT_FLOAT_EQ(kinds.at(245)->GetCurrentProbability(), 0.f);
}

TEST_F(Factory, DrawFollowsTheWeights) {
    Board* board = FieldWith({{1, 0.1f}, {2, 0.2f}, {3, 0.3f}, {4, 0.4f}});
    PuzzleFactory* factory = board->GetFactory();
    std::map<PUZZLE_ID, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        PuzzleFactory::WeightTable weights = factory->GetWeightTable();
        PuzzleDefinition* kind = factory->DrawKind(weights);
        ASSERT_NE(kind, nullptr);
        ++counts[kind->GetPuzzleID()];
    }
    for (auto [id, weight] : std::map<PUZZLE_ID, float>{{1, 0.1f}, {2, 0.2f}, {3, 0.3f}, {4, 0.4f}})
        EXPECT_NEAR(static_cast<double>(counts[id]) / draws, weight, 0.015) << id;
    EXPECT_EQ(counts[245], 0);
}

TEST_F(Factory, CooldownKeepsAKindOutOfTheDrawButNotOutOfAForcedRequest) {
    Board* board = FieldWith({{1, 0.5f}, {2, 0.5f}});
    PuzzleFactory* factory = board->GetFactory();
    board->GetSpawnCooldowns()[1] = 2;
    std::vector<Puzzle*> made = factory->CreatePuzzles(30, 0, false);
    ASSERT_EQ(made.size(), 30u);
    for (Puzzle* tile : made) EXPECT_EQ(tile->GetPuzzleID(), 2);
    made = factory->CreatePuzzles(3, 1, true);
    ASSERT_EQ(made.size(), 3u);
    for (Puzzle* tile : made) {
        EXPECT_EQ(tile->GetPuzzleID(), 1);
        EXPECT_TRUE(tile->mbResultOfLongChain);
        EXPECT_EQ(tile->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    }
    factory->SetSpawningMode(SPAWNING_MODE_FORCED_ALWAYS, 1);
    made = factory->CreatePuzzles(2, 0, false);
    for (Puzzle* tile : made) EXPECT_EQ(tile->GetPuzzleID(), 1);
    EXPECT_TRUE(factory->GetPool().back()->mbLastPuzzle);
    board->DecreaseCooldowns();
    board->DecreaseCooldowns();
    board->DecreaseCooldowns();
    EXPECT_EQ(board->GetSpawnCooldowns()[1], 0u);
}

// A capped kind fills the pool up to its cap and no further: the tiles already in the pool count.
TEST_F(Factory, LavaAndPiratesFillThePoolUpToTheirCapsAndNoFurther) {
    struct Case {
        PUZZLE_ID kind;
        int lavaCap;
        long expected;
    } cases[] = {{264, 0, 0}, {264, 1, 1}, {264, 2, 2}, {264, 3, 3}, {251, 0, 1}, {252, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " cap " << c.lavaCap);
        Config::GetInstance()->miObstacle264Cap = c.lavaCap;
        Board* board = FieldWith({{1, 0.2f}, {c.kind, 0.8f}});
        PuzzleFactory* factory = board->GetFactory();
        ASSERT_EQ(factory->CreatePuzzles(40, 0, false).size(), 40u);
        std::vector<PUZZLE_ID> pool = PoolKinds(factory);
        EXPECT_EQ(std::count(pool.begin(), pool.end(), c.kind), c.expected);
        // A second request still finds the first one's capped tiles in the pool.
        factory->CreatePuzzles(20, 0, false);
        pool = PoolKinds(factory);
        EXPECT_EQ(std::count(pool.begin(), pool.end(), c.kind), c.expected);
    }
}

// The tiles on the board count against a cap as well as those in the pool: a board already at
// the lava cap gets none, one below it gets some.
TEST_F(Factory, ABoardAtItsLavaCapDrawsNoMoreLavaWithAnEmptyPool) {
    constexpr int kCap = 2;
    for (int onBoard : {kCap, kCap - 1}) {
        SCOPED_TRACE(onBoard);
        Config* config = Config::GetInstance();
        config->miObstacle264Cap = kCap;
        Board* board = FieldWith({{1, 0.2f}, {264, 0.8f}}, true);
        ASSERT_GT(board->GetColumnsCount(), 1);
        // Wheat everywhere but for lava in the first cells.
        for (int column = 0; column < board->GetColumnsCount(); ++column)
            for (int row = 0; row < board->GetRowsCount(); ++row)
                board->SetPuzzle(column, row,
                                 Puzzle::PuzzleWithDefinition(
                                     config->GetGlobalPuzzleDefinition(row == 0 && column < onBoard ? 264 : 1)));
        ASSERT_EQ(board->GetPuzzlesByIDCount(264), onBoard);
        PuzzleFactory* factory = board->GetFactory();
        factory->ClearPool();
        ASSERT_EQ(factory->CreatePuzzles(40, 0, false).size(), 40u);
        std::vector<PUZZLE_ID> pool = PoolKinds(factory);
        const long lava = std::count(pool.begin(), pool.end(), 264);
        if (onBoard == kCap)
            EXPECT_EQ(lava, 0);
        else
            EXPECT_GT(lava, 0);
    }
}

// Pirates are capped at one on the board: while any pirate stands there, none is drawn into an
// empty pool; with none on the board, some are.
TEST_F(Factory, APirateOnTheBoardKeepsEveryPirateOutOfAnEmptyPool) {
    struct Case {
        const char* name;
        PUZZLE_ID drawn;
        PUZZLE_ID placed;  // 0: nothing placed
    } cases[] = {{"a pirate beside another pirate", 251, 252},
                 {"a pirate on a board without one", 251, 0},
                 {"the boss beside a pirate", 253, 251}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config* config = Config::GetInstance();
        // An empty board, so that nothing the scene's own fill drew stands on it.
        Board* board = FieldWith({{1, 0.2f}, {c.drawn, 0.8f}});
        ASSERT_EQ(board->GetNumberOfPiratesOnBoard(), 0);
        if (c.placed) {
            Puzzle* tile = Puzzle::PuzzleWithDefinition(config->GetGlobalPuzzleDefinition(c.placed));
            ASSERT_NE(tile, nullptr);
            board->AddNewPuzzle(tile, 0, 0);
        }
        PuzzleFactory* factory = board->GetFactory();
        factory->ClearPool();
        ASSERT_FALSE(factory->CreatePuzzles(40, 0, false).empty());
        std::vector<PUZZLE_ID> pool = PoolKinds(factory);
        const long drawn = std::count(pool.begin(), pool.end(), c.drawn);
        if (c.placed)
            EXPECT_EQ(drawn, 0);
        else
            EXPECT_GT(drawn, 0);
    }
}

// A cooldown of n keeps the kind out for n lowerings; at 0 the kind is drawn again.
TEST_F(Factory, ACooldownThatRunsOutLetsItsKindBeDrawnAgain) {
    for (unsigned moves : {1u, 2u, 3u}) {
        SCOPED_TRACE(moves);
        Board* board = FieldWith({{1, 0.5f}, {2, 0.5f}});
        PuzzleFactory* factory = board->GetFactory();
        board->CooldownPuzzle(1, moves);
        auto ones = [&]() {
            factory->ClearPool();
            factory->CreatePuzzles(40, 0, false);
            std::vector<PUZZLE_ID> kinds = PoolKinds(factory);
            return std::count(kinds.begin(), kinds.end(), 1);
        };
        for (unsigned left = moves; left > 0; --left) {
            EXPECT_TRUE(board->IsPuzzleCoolingDown(1)) << left << " left";
            EXPECT_EQ(ones(), 0) << left << " left";
            board->DecreaseCooldowns();
        }
        EXPECT_FALSE(board->IsPuzzleCoolingDown(1));
        EXPECT_GT(ones(), 0);
        board->DecreaseCooldowns();
        EXPECT_EQ(board->GetSpawnCooldowns()[1], 0u) << "stays at 0";
        EXPECT_GT(ones(), 0);
    }
}

TEST_F(Factory, ForcedOnceLastsOneGeneralRequest) {
    Board* board = FieldWith({{1, 0.5f}, {2, 0.5f}});
    PuzzleFactory* factory = board->GetFactory();
    factory->SetSpawningMode(SPAWNING_MODE_FORCED_ONCE, 2);
    factory->CreatePuzzles(2, 1, false);  // names a kind of the table: the mode stays
    EXPECT_EQ(factory->GetSpawningMode(), SPAWNING_MODE_FORCED_ONCE);
    factory->CreatePuzzles(0, 0, false);  // makes nothing, still ends the forced mode
    EXPECT_EQ(factory->GetSpawningMode(), SPAWNING_MODE_RANDOM);
    EXPECT_EQ(factory->GetCurrentPuzzleID(), 0);
    factory->SetSpawningMode(SPAWNING_MODE_FORCED_ALWAYS, 2);
    factory->CreatePuzzles(1, 0, false);
    EXPECT_EQ(factory->GetSpawningMode(), SPAWNING_MODE_FORCED_ALWAYS);
}

TEST_F(Factory, AMapBringsItsChestAndTheRequestKeepsItsCount) {
    // The map outweighs everything: it is drawn first, its chest joins the pool and a second map is refused.
    Board* board = FieldWith({{1, 0.0001f}, {85, 1.f}});
    PuzzleFactory* factory = board->GetFactory();
    std::vector<Puzzle*> made = factory->CreatePuzzles(4, 0, false);
    std::vector<PUZZLE_ID> pool = PoolKinds(factory);
    ASSERT_EQ(pool.size(), 4u);
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 85), 1);
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 103), 1);
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 1), 2);
    EXPECT_FALSE(factory->IsMapEnabled());
    for (int i = 0; i < 5; ++i) {
        factory->ShuffleSpawnedPuzzlePool();
        pool = PoolKinds(factory);
        EXPECT_LT(std::find(pool.begin(), pool.end(), 85), std::find(pool.begin(), pool.end(), 103));
    }
    // A destroyed map takes its chest out of the pool and lets maps be drawn again.
    sendEvent(new VRNEventMapDestroyed());
    pool = PoolKinds(factory);
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 103), 0);
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_TRUE(factory->IsMapEnabled());
}

TEST_F(Factory, TheSeaPairsNoChest) {
    auto* sea = mWorld.Ruleset()->GetBoardPresetForBoardMode(kBoardModeSea);
    sea->insert(Entry(97, 1.f));
    mWorld.Ruleset()->SetActivePuzzlesFromPreset();
    PuzzleFactory factory;
    factory.ApplyRulesetSpecificInfo(kBoardModeSea, mWorld.Ruleset());
    std::vector<Puzzle*> made = factory.CreatePuzzles(1, 97, false);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(factory.GetPool().size(), 1u);
    EXPECT_FALSE(factory.IsMapEnabled());
}

TEST_F(Factory, PopTakesBoundTilesFirstThenUnbound) {
    Board* board = FieldWith({{1, 1.f}});
    PuzzleFactory* factory = board->GetFactory();
    factory->CreatePuzzles(3, 0, false);
    factory->GetPool()[1]->SetCell(4, -1);
    Puzzle* bound = factory->PopSpawnedPuzzle(4);
    EXPECT_EQ(bound->GetColumn(), 4);
    bound->release();
    Puzzle* loose = factory->PopSpawnedPuzzle(2);
    EXPECT_EQ(loose->GetColumn(), -1);
    loose->release();
    EXPECT_EQ(factory->GetPool().size(), 1u);
    factory->ClearPool();
    EXPECT_EQ(factory->PopSpawnedPuzzle(0), nullptr);
}

TEST_F(Factory, AnEmptyTableLogsAndMakesNothing) {
    Board* board = FieldWith({});
    PuzzleFactory* factory = board->GetFactory();
    EXPECT_TRUE(factory->CreatePuzzles(3, 0, false).empty());
}

}  // namespace

namespace {

TEST_F(Factory, ADefeatedPirateBossIsNeverDrawnAgain) {
    Profile::Create();
    Board* board = FieldWith({{1, 0.5f}, {253, 0.5f}});
    auto bosses = [&]() {
        board->GetFactory()->ClearPool();
        board->CreatePuzzles(30, 0, false);
        std::vector<PUZZLE_ID> kinds = PoolKinds(board->GetFactory());
        return std::count(kinds.begin(), kinds.end(), 253);
    };
    EXPECT_GT(bosses(), 0);
    Profile::GetInstance()->DefeatedPirateBoss = true;
    EXPECT_EQ(bosses(), 0);
    Profile::Cleanup();
}

TEST(BoardRandomDraw, EveryDrawLiesBelowOne) {
    EXPECT_EQ(BoardRandom::UnitFromDraw(0), 0.f);
    EXPECT_FLOAT_EQ(BoardRandom::UnitFromDraw(1073741824), 0.5f);
    // The largest 31-bit draws round to 1.0 as floats; a draw against a probability of 1 must win.
    for (long draw : {2147483647L, 2147483600L, 2147483584L}) EXPECT_LT(BoardRandom::UnitFromDraw(draw), 1.f) << draw;
}

// The rounded pick gives the first and the last candidate half a share each, and draws nothing for
// a single candidate.
TEST(BoardRandomDraw, TheRoundedPickHalvesTheEndsAndSkipsTheDrawForOne) {
    struct Case {
        float u;
        int n;
        int index;
    };
    for (const Case& c :
         {Case{0.f, 0, 0}, Case{0.7f, 1, 0}, Case{0.f, 3, 0}, Case{0.24f, 3, 0}, Case{0.26f, 3, 1}, Case{0.74f, 3, 1},
          Case{0.76f, 3, 2}, Case{0.9999f, 3, 2}, Case{0.49f, 2, 0}, Case{0.51f, 2, 1}})
        EXPECT_EQ(BoardRandom::RoundedIndex(c.u, c.n), c.index) << c.u << " of " << c.n;
    srand48(7);
    const long next = lrand48();
    srand48(7);
    EXPECT_EQ(BoardRandom::RoundedPick(1), 0);
    EXPECT_EQ(lrand48(), next) << "no draw for one candidate";
}

}  // namespace

// A rich field played as a new user would: seeded random valid chains traced with real touches on a
// board with swamps, coins with free moves, a treasure map and next-level tiles, rebuilt from its
// save after every tenth move, a move stepped back now and then, and checked after every move.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "board/Board.h"
#include "board/BoardRandom.h"
#include "board/BoardSave.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "core/popups/SRPopupType.h"
#include "core/startup/Loading.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"
#include "harness/InputHelper.h"
#include "modes/field/FarmBoard.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

using boardtest::Entry;
using boardtest::SampleWorld;

// Chains of this kind get free moves, which Build sets on each new board.
constexpr PUZZLE_ID kCoin = 20;
// Lies under another tile as its paired puzzle, so it is looked for there and not among the kinds
// of the grid.
constexpr PUZZLE_ID kSwamp = 263;
// Enters the preset with 0, so the tiles counted at the end should come from chains and not from
// the ordinary draw.
constexpr PUZZLE_ID kNextWheat = 40;

// Prepares a ruleset rich enough for all the special tiles, then offers the helpers that pick a
// chain, wait for the board and check it. The ruleset must be complete before Build, since the
// board is filled while its scene is made.
class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        meLogLevel = engine::getLogLevel();
        engine::setLogLevel(engine::LogLevel::Error);
        // The same play whatever ran before; the shared generator is given back afterwards.
        mSavedTwister = BoardRandom::Twister();
        // The board draws from this shared generator and the chains from mRandom. Both start from
        // fixed seeds, so a failing move number can be reached again.
        BoardRandom::Twister().seed(std::mt19937::default_seed);
        Loading::sbSaveInitialized = true;
        Profile::Create();
        GameRuleset* ruleset = mWorld.Ruleset();
        auto* farm = ruleset->GetBoardPresetForBoardMode(kBoardModeField);
        // The preset holds plain pointers, and clear would drop them without freeing the entries.
        for (PuzzleInfo* entry : *farm) delete entry;
        farm->clear();
        // The shares add up to one: 5 * 0.18 + 0.06 + 0.04 = 1.
        for (PUZZLE_ID id : {1, 2, 3, 4, 5}) farm->insert(Entry(id, 0.18f));
        farm->insert(Entry(kCoin, 0.06f, 2));
        farm->insert(Entry(kSwamp, 0.04f));
        farm->insert(Entry(kNextWheat, 0.f));
        // Taken from the preset after it has been refilled, or the board would play with the old
        // entries.
        ruleset->SetActivePuzzlesFromPreset();
        ruleset->SetIsNextSpawnUnlockedAlways(true);
        // RandomChain aims for 3 to 8 tiles, so a count of 5 is within its reach and next-level
        // tiles can turn up.
        Config::GetInstance()->GetGlobalPuzzleDefinition(1)->SetNextPuzzleCount(5);
        // A year long enough for every chain of the play.
        for (int& length : mWorld.mFarm.miSeasonLength) length = 60;
        Build();
        mpBoard->ChangeState(BOARD_STATE_STARTED);
        RunUntilWaiting();
    }
    // Gives back what SetUp changed outside this fixture: the profile, the loading flag, the log
    // level and the generator's full state.
    void TearDown() override {
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
        engine::setLogLevel(meLogLevel);
        BoardRandom::Twister() = mSavedTwister;
    }
    // Also called after each simulated restart. The free moves for coins live on the board object,
    // so they have to be set again on each new one. The cast holds because the mode is always the
    // field.
    void Build() {
        mpScene = BoardScene::sceneWithRuleset(kBoardModeField, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpBoard = static_cast<FarmBoard*>(mpScene->GetBoard());
        // Coins come with free chains.
        const_cast<std::map<PUZZLE_ID, int>&>(mpBoard->GetFreeMovesPerKind())[kCoin] = 40;
    }
    // Plays on in steps of 0.1 simulated seconds until the board can take a touch. Past the limit
    // the state alone decides the answer, and a false result means the board is stuck.
    bool RunUntilWaiting(float limit = 12.f) {
        for (float t = 0.f; t < limit; t += 0.1f) {
            // The state by itself is not enough: input may still be off, or a scheduled state
            // change may be about to end the wait.
            if (mpBoard->GetState() == BOARD_STATE_WAITING_FOR_INPUT && mpBoard->IsInputEnabled() &&
                !mpBoard->getActionByTag(Board::kStateChangeActionTag))
                return true;
            // An opened chest's popup waits for taps: one skips its counting, the next closes it.
            if (mpScene->GetPopupFromStack(kSRPopupTypeChestOpened)) testsupport::tap(engine::Vec2(512.f, 384.f));
            mWorld.Harness().runFor(0.1f);
        }
        return mpBoard->GetState() == BOARD_STATE_WAITING_FOR_INPUT;
    }
    // A map chain is judged by the map's own requirements, any other by its length against the
    // smallest group for that chain. The chain must not be empty, since its first tile is read.
    bool Valid(const std::vector<Puzzle*>& chain) const {
        if (chain.front()->GetDefinition()->IsMap()) return mpBoard->AreMapChainRequirementsMetForChain(chain);
        return static_cast<int>(chain.size()) >= mpBoard->GetMinGroupForChain(chain);
    }
    // A valid chain from a random start, grown in a random order to a random length; maps first
    // when one lies on the board.
    std::vector<Puzzle*> RandomChain() {
        std::vector<Puzzle*> starts;
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) {
                Puzzle* tile = mpBoard->GetPuzzle(column, row);
                // Chests cannot start a chain; they come last in a map's chain.
                if (tile && tile->GetDefinition() && !tile->GetDefinition()->IsChest()) starts.push_back(tile);
            }
        std::shuffle(starts.begin(), starts.end(), mRandom);
        // A map is moved to the front about half the time, so the play has both map chains and
        // ordinary moves around a map. The stable form keeps the shuffled order otherwise.
        std::stable_partition(starts.begin(), starts.end(),
                              [this](const Puzzle* p) { return p->GetDefinition()->IsMap() && mRandom() % 2 == 0; });
        // Three to eight tiles: 3 plus a remainder from 0 to 5.
        const size_t wanted = 3 + mRandom() % 6;
        for (Puzzle* start : starts) {
            std::vector<Puzzle*> chain = {start};
            std::vector<Puzzle*> best;
            // Caps the search for one start at 4000 calls, because the number of paths through a
            // group of equal tiles grows very fast.
            int budget = 4000;
            // Depth-first search with backtracking; true means stop. It notes each valid chain on
            // the way, so if the budget runs out or the wanted length cannot be reached, best
            // still holds the last valid chain met, possibly a shorter one.
            std::function<bool()> grow = [&]() {
                if (--budget < 0) return true;
                if (Valid(chain)) {
                    best = chain;
                    if (chain.size() >= wanted || chain.front()->GetDefinition()->IsMap()) return true;
                }
                auto moves = mpBoard->GetAllLegalMovesForChain(chain);
                std::shuffle(moves.begin(), moves.end(), mRandom);
                for (const auto& move : moves) {
                    // A map chain ends at its chest.
                    if (chain.back()->GetDefinition()->IsChest()) break;
                    // Tries a neighbour and takes it off again when nothing came of it, so the
                    // chain is unchanged for the next candidate.
                    chain.push_back(move.front());
                    if (grow()) return true;
                    chain.pop_back();
                }
                return false;
            };
            grow();
            // A start without any valid chain gives way to the next. An empty result therefore
            // means that no start led to a move, which the test treats as a failure.
            if (!best.empty()) return best;
        }
        return {};
    }
    engine::Vec2 Screen(const Puzzle* tile) { return mpBoard->convertToWorldSpace(tile->GetTruePosition()); }
    // Lists the grid column by column, with -1 for an empty cell. The save's records are compared
    // with it directly, so the order must match theirs.
    std::vector<PUZZLE_ID> Kinds() {
        std::vector<PUZZLE_ID> kinds;
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row)
                kinds.push_back(mpBoard->GetPuzzle(column, row) ? mpBoard->GetPuzzle(column, row)->GetPuzzleID() : -1);
        return kinds;
    }
    // Swamps are compared apart from the kinds, because a grid can have the right tiles and still
    // have lost what lies beneath them.
    std::set<std::pair<int, int>> SwampCells() {
        std::set<std::pair<int, int>> cells;
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) {
                Puzzle* tile = mpBoard->GetPuzzle(column, row);
                if (tile && tile->mpPairedPuzzle && tile->mpPairedPuzzle->GetPuzzleID() == kSwamp)
                    cells.insert({column, row});
            }
        return cells;
    }
    // What must hold whenever the board waits for the player.
    void CheckWaitingBoard(const std::string& when) {
        // The assertions below leave just this function, so the test has to ask HasFatalFailure
        // after each call.
        SCOPED_TRACE(when);
        ASSERT_EQ(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT);
        EXPECT_TRUE(mpBoard->IsInputEnabled());
        // Collects the tiles by pointer: it shows up a tile held by two cells and later serves for
        // the recount.
        std::set<Puzzle*> seen;
        int maps = 0;
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 6; ++row) {
                Puzzle* tile = mpBoard->GetPuzzle(column, row);
                ASSERT_NE(tile, nullptr) << "empty cell " << column << "," << row;
                EXPECT_TRUE(seen.insert(tile).second) << "a tile in two cells at " << column << "," << row;
                EXPECT_EQ(tile->GetColumn(), column);
                EXPECT_EQ(tile->GetRow(), row);
                EXPECT_EQ(tile->getParent(), mpBoard);
                maps += tile->GetDefinition()->IsMap();
            }
        for (int column = 0; column < 6; ++column)
            for (int row = 6; row < 12; ++row)
                EXPECT_EQ(mpBoard->GetPuzzle(column, row), nullptr) << "a tile left above the board";
        // The counts the board keeps agree with a recount of the grid.
        EXPECT_EQ(mpBoard->GetNumberOfMapsOnBoard(), maps);
        EXPECT_LE(maps, 1);
        std::map<PUZZLE_ID, int> recount;
        for (Puzzle* tile : seen) ++recount[tile->GetPuzzleID()];
        EXPECT_EQ(mpBoard->GetAllPuzzles(), recount);
        // Obstacles are left out of this second comparison, though the map of counts above
        // includes them.
        for (const auto& [id, count] : recount) {
            if (Config::GetInstance()->GetGlobalPuzzleDefinition(id)->IsObstacle()) continue;
            EXPECT_EQ(mpBoard->GetPuzzlesByIDCount(id), count) << id;
        }
        // The swamps under the tiles, the list of background tiles and the board's own count are
        // three records of one thing and must agree.
        std::set<std::pair<int, int>> swamps = SwampCells();
        EXPECT_EQ(mpBoard->GetBackgroundPuzzles().size(), swamps.size());
        EXPECT_EQ(mpBoard->GetSwampsCount(), static_cast<int>(swamps.size()));
        for (Puzzle* background : mpBoard->GetBackgroundPuzzles())
            EXPECT_TRUE(swamps.count({background->GetColumn(), background->GetRow()}));
        // A present must point to a tile that is still on the grid, not to one already collected.
        for (const auto& [id, present] : mpBoard->GetPresents()) EXPECT_TRUE(seen.count(present)) << id;
        // The written document holds the grid as it is, swamps included.
        BoardSave written(false, false);
        // Reads back the document the board itself wrote. Zero means that it was parsed; otherwise
        // the comparisons below would look at an empty record.
        ASSERT_EQ(written.FromText(CloudSaveManager::GetInstance()->readSave("Board/currBoard.vrn"), "currBoard"), 0);
        ASSERT_FALSE(written.mbCleared);
        std::vector<PUZZLE_ID> documented;
        for (const auto& record : written.mvPuzzles) documented.push_back(record.puzzleId);
        EXPECT_EQ(documented, Kinds());
        std::set<std::pair<int, int>> documentedSwamps;
        for (const auto& swamp : written.mvBackgroundPuzzles) documentedSwamps.insert({swamp.column, swamp.row});
        EXPECT_EQ(documentedSwamps, swamps);
    }

    SampleWorld mWorld;
    BoardScene* mpScene = nullptr;
    FarmBoard* mpBoard = nullptr;
    std::mt19937 mRandom{20260101};
    // A copy of the whole generator and not just a seed, so later tests go on exactly where the
    // earlier ones stopped.
    std::mt19937 mSavedTwister;
    engine::LogLevel meLogLevel = engine::LogLevel::Info;
};

TEST_F(Replay, TwoHundredRandomChainsWithARestoreEveryTenth) {
    CheckWaitingBoard("after the fill");
    int mapChains = 0, coinChains = 0, nextLevel = 0, swampsSeen = 0, stepsBack = 0;
    for (int move = 1; move <= 200; ++move) {
        std::ostringstream when;
        when << "move " << move;
        // Comes round at moves 1, 16, 31 and so on, and is passed over while a map from before
        // still lies on the board.
        if (!mpBoard->GetNumberOfMapsOnBoard() && move % 15 == 1) {
            mpBoard->ForceSpawnMap(1);
            // The map and its chest turn up at the end of their animation, which moves the board on.
            mWorld.Harness().runFor(1.f);
            ASSERT_TRUE(RunUntilWaiting()) << when.str() << ": after a map appeared";
        }
        // Taken before the chain is played, as this is what a step back has to bring back.
        std::vector<PUZZLE_ID> gridBefore = Kinds();
        std::set<std::pair<int, int>> swampsBefore = SwampCells();
        std::vector<Puzzle*> chain = RandomChain();
        ASSERT_FALSE(chain.empty()) << when.str() << ": the board waits without a move";
        mapChains += chain.front()->GetDefinition()->IsMap();
        coinChains += chain.front()->GetPuzzleID() == kCoin;
        // Traced through the touch input and not through the board's methods, so hit testing and
        // the rules for joining tiles are played too.
        testsupport::touchDown(Screen(chain.front()));
        for (size_t i = 1; i < chain.size(); ++i) testsupport::touchMove(Screen(chain[i]));
        // Compared while the finger is still down, since lifting it collects the chain.
        ASSERT_EQ(mpBoard->GetChain(), chain) << when.str() << ": the traced chain";
        testsupport::touchUp(Screen(chain.back()));
        ASSERT_NE(mpBoard->GetState(), BOARD_STATE_WAITING_FOR_INPUT) << when.str() << ": the chain was collected";
        ASSERT_TRUE(RunUntilWaiting()) << when.str() << ": stuck in state " << mpBoard->GetState();
        CheckWaitingBoard(when.str());
        if (HasFatalFailure()) return;
        // Every seventh move is undone when it can be, and played again by the next one.
        if (move % 7 == 0 && mpBoard->CanStepBack()) {
            ASSERT_TRUE(mpBoard->StepBack());
            EXPECT_EQ(Kinds(), gridBefore) << when.str();
            EXPECT_EQ(SwampCells(), swampsBefore) << when.str();
            CheckWaitingBoard(when.str() + " stepped back");
            if (HasFatalFailure()) return;
            ++stepsBack;
        }
        // Sums what lies on the board after each move, so a tile that stays for three moves counts
        // three times. The totals show presence, not how many were made.
        nextLevel += static_cast<int>(mpBoard->GetAllPuzzlesByID(kNextWheat).size());
        swampsSeen += static_cast<int>(SwampCells().size());
        if (move % 10 != 0) continue;
        // A restart: the scene and board go, new ones rebuild the board from its save.
        std::vector<PUZZLE_ID> grid = Kinds();
        std::set<std::pair<int, int>> swamps = SwampCells();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mWorld.Harness().step();
        mWorld.Harness().step();
        Build();
        ASSERT_TRUE(mpBoard->CanRestoreFromStateSave()) << when.str();
        // The restore comes before the change to the started state, so the play goes on from the
        // saved grid and not from the fresh fill made by Build.
        mpBoard->RestoreFromStateSave(nullptr);
        mpBoard->ChangeState(BOARD_STATE_STARTED);
        ASSERT_TRUE(RunUntilWaiting()) << when.str() << ": after the restore";
        EXPECT_EQ(Kinds(), grid) << when.str();
        EXPECT_EQ(SwampCells(), swamps) << when.str();
        CheckWaitingBoard(when.str() + " restored");
        if (HasFatalFailure()) return;
    }
    std::printf("map chains %d, coin chains %d, next-level tiles seen %d, swamps seen %d, steps back %d\n", mapChains,
                coinChains, nextLevel, swampsSeen, stepsBack);
    // The play reached what it was meant to.
    EXPECT_GT(mapChains, 0);
    // Without these checks a play that never met a coin, a next-level tile, a swamp or a step back
    // would pass without having tested them.
    EXPECT_GT(coinChains, 0);
    EXPECT_GT(nextLevel, 0);
    EXPECT_GT(swampsSeen, 0);
    EXPECT_GT(stepsBack, 0);
}

}  // namespace

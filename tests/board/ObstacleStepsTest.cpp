/*
 * Runs a real board through its obstacle steps, one state at a time, and checks what a step
 * removes, changes, plays and sends, and how long it holds the state machine. Tests place tiles by
 * hand, arm them where needed, enter a state with ChangeState and then advance the clock in small
 * amounts. Build has to come first, since it makes the world, the board and the recorders that the
 * helpers read. The fixtures for swamps, wanderers, morphers and gas derive from the common one
 * and choose the mode. Where the outcome of a draw must be known, the shared 48-bit generator is
 * seeded for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/BoardTestSupport.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "data/MorpherDefinition.h"
#include "engine/render/Texture2D.h"
#include "harness/AnalyticsLines.h"
#include "harness/Screenshot.h"
#include "modes/field/FarmBoard.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/Profile.h"
#include "ui/WidgetTestSupport.h"

namespace {

using boardtest::SampleWorld;

// A board of one mode whose visible cells hold plain tiles in a fixed pattern, with the audio
// manager recording what is played and a count of the events the steps send.
class Obstacles : public ::testing::Test {
protected:
    // Tears down in the reverse order of Build: listeners first, because their callbacks read
    // mpBoard, then the world with its scene, and the audio manager last, since it was there
    // before the world was made.
    ~Obstacles() override {
        // A listener leaves the bus as it goes.
        for (VRNEventListenerFunctional* listener : mvListeners) delete listener;
        mpWorld.reset();
        AudioManager::Cleanup();
    }
    void Build(BoardMode mode) {
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvPlayed), 1.f, 1.f);
        mpWorld = std::make_unique<SampleWorld>();
        mpScene = BoardScene::sceneWithRuleset(mode, kSceneTypeNone, mpWorld->Ruleset(), -1);
        boardtest::RunBoardScene(*mpWorld, mpScene);
        mpBoard = mpScene->GetBoard();
        // The mode picks the first of a run of plain kinds. The pattern below puts 6 + (1 + 2 * 1)
        // % 5 = 9 at (1, 1) of a mine; with the sea's two kinds the row drops out and the columns
        // alternate between 23 and 24.
        PUZZLE_ID first = mode == kBoardModeMine ? 6 : (mode == kBoardModeSea ? 23 : 1);
        int kinds = mode == kBoardModeSea ? 2 : 5;
        for (int c = 0; c < mpBoard->GetColumnsCount(); ++c)
            for (int r = 0; r < mpBoard->GetRowsCount(); ++r)
                mpBoard->GetPuzzle(c, r)->ChangeType(first + (c + 2 * r) % kinds);
        // Registered after the tiles are laid, so events sent during the set-up are not counted.
        for (VRNEventType type : {kVRNEventAchievementEventObstacleActivated, kVRNEventMapDestroyed,
                                  kVRNEventRefreshToolsUsability, kVRNEventPuzzlesCollected}) {
            auto* listener = new VRNEventListenerFunctional([this](VRNEventListenerFunctional*, const VRNEvent* event) {
                // Event and state are pushed together, so one index reads both lists; SentIn
                // depends on that.
                mvEvents.push_back(event->GetType());
                mvEventStates.push_back(mpBoard ? mpBoard->GetState() : BOARD_STATE_NONE);
                // The payload is read as a puzzle ID for this event type alone; the other types
                // are just counted.
                if (event->GetType() == kVRNEventAchievementEventObstacleActivated)
                    mvFired.push_back(static_cast<const VRNEventData<PUZZLE_ID>*>(event->GetData())->value);
                return false;
            });
            registerListener(listener, type);
            mvListeners.push_back(listener);
        }
    }
    // The tile at a cell becomes `id` and joins the board's lists as a placed tile would.
    Puzzle* Put(PUZZLE_ID id, int column, int row) {
        // The object in the cell is reused, so a pointer taken before stays valid. Its kind
        // changes first, so that AddNewPuzzle files it under the new one.
        Puzzle* tile = mpBoard->GetPuzzle(column, row);
        tile->ChangeType(id);
        mpBoard->AddNewPuzzle(tile, column, row);
        return tile;
    }
    // Fires at its next tick.
    static Puzzle* Arm(Puzzle* tile) {
        tile->SetIsActive(true);
        tile->SetCounter(1);
        return tile;
    }
    size_t Played(int sound) const { return boardtest::CountPlayed(mvPlayed, sound); }
    size_t Sent(VRNEventType type) const {
        return static_cast<size_t>(std::count(mvEvents.begin(), mvEvents.end(), type));
    }
    size_t SentIn(VRNEventType type, BoardState state) const {
        size_t count = 0;
        for (size_t i = 0; i < mvEvents.size(); ++i)
            if (mvEvents[i] == type && mvEventStates[i] == state) ++count;
        return count;
    }
    // Compares pointers, and looks through twice the visible rows, so a tile counts as present in
    // the rows above the board as well. Retain a tile that may be freed before asking for it: a
    // new one could have its address.
    bool InGrid(const Puzzle* tile) const {
        for (int c = 0; c < mpBoard->GetColumnsCount(); ++c)
            for (int r = 0; r < 2 * mpBoard->GetRowsCount(); ++r)
                if (mpBoard->GetPuzzle(c, r) == tile) return true;
        return false;
    }
    bool Listed(Puzzle* tile) const {
        auto& obstacles = mpBoard->GetActiveObstacles();
        auto& morphers = mpBoard->GetMorphers();
        auto& background = mpBoard->GetBackgroundPuzzles();
        return std::count(obstacles.begin(), obstacles.end(), tile) +
                   std::count(morphers.begin(), morphers.end(), tile) +
                   std::count(background.begin(), background.end(), tile) >
               0;
    }
    void Run(float seconds) { mpWorld->Harness().runFor(seconds); }
    // The state machine is still in `state` until `seconds` and has left it just after.
    void ExpectStepLasts(BoardState state, float seconds) {
        // Seconds count from this call and not from the start of the step, so time already run has
        // to be left out. For 0.6 the state is checked at 0.55 s and at 0.65 s.
        Run(seconds - 0.05f);
        EXPECT_EQ(mpBoard->GetState(), state) << "left too early";
        Run(0.1f);
        EXPECT_NE(mpBoard->GetState(), state) << "still there after " << seconds << " s";
    }

    std::unique_ptr<SampleWorld> mpWorld;
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
    std::vector<std::string> mvPlayed;
    std::vector<VRNEventType> mvEvents;
    std::vector<BoardState> mvEventStates;  // the board's state as each event was sent
    // Kinds of the obstacles that reported their activation, in the order of the reports.
    std::vector<PUZZLE_ID> mvFired;
    std::vector<VRNEventListenerFunctional*> mvListeners;
};

// A seed of the 48-bit generator whose next draws satisfy `wanted`, one test per draw.
long SeedFor(const std::vector<std::function<bool(float)>>& wanted) {
    // Tries seeds from 1 up and stops testing a seed at its first failed draw. Four draws below
    // 0.1 succeed for about one seed in 10,000, well inside the limit. The search leaves the
    // generator part way through its sequence, so a caller seeds it again with the result; -1
    // means that no seed fitted.
    for (long seed = 1; seed < 5000000; ++seed) {
        srand48(seed);
        bool all = true;
        for (const auto& test : wanted)
            if (!test(BoardRandom::Uniform())) {
                all = false;
                break;
            }
        if (all) return seed;
    }
    return -1;
}

// ---- ordering -------------------------------------------------------------------------------------

TEST_F(Obstacles, OrderLavaThenPiratesNearestTheShipThenByIdWhirlsLast) {
    // Tiles are placed in mixed order, so the expected list cannot come from the order of placing.
    // Pirate 251 has the lowest ID of the three but lies three cells off the ship and comes after
    // 252 and 253; the rat (34) and the row clearer (79) follow by ID.
    Build(kBoardModeSea);
    Put(38, 0, 0);
    Puzzle* whirl = Put(247, 5, 5);
    Puzzle* row = Put(79, 4, 0);
    Puzzle* rat = Put(34, 4, 1);
    Puzzle* far = Put(251, 3, 3);
    Puzzle* nearA = Put(252, 1, 1);
    Puzzle* nearB = Put(253, 0, 1);
    Puzzle* lava = Put(264, 5, 0);
    const auto& list = mpBoard->GetActiveObstacles();
    // Eight tiles were placed; the ship itself is not an active obstacle.
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0], lava);
    // Two pirates one cell from the ship keep no particular order between them.
    EXPECT_TRUE((list[1] == nearA && list[2] == nearB) || (list[1] == nearB && list[2] == nearA));
    EXPECT_EQ(list[3], far);
    EXPECT_EQ(list[4], rat);
    EXPECT_EQ(list[5], row);
    EXPECT_EQ(list[6], whirl);
    // A sort needs a comparison that does not put two elements each before the other, also for
    // pirates at equal distance.
    EXPECT_FALSE(mpBoard->CompareObstacles(nearA, nearB) && mpBoard->CompareObstacles(nearB, nearA));
    EXPECT_TRUE(mpBoard->CompareObstacles(nearA, far));
}

// ---- target searches -------------------------------------------------------------------------------

TEST_F(Obstacles, SearchesSkipBusyTilesAndPreferTheirBit) {
    Build(kBoardModeField);
    PuzzleDefinition* flower = Config::GetInstance()->GetGlobalPuzzleDefinition(3);
    // The last two arguments are the property bits to prefer and to avoid, 0 for none.
    std::vector<Puzzle*> typed = mpBoard->GetPuzzlesOfTypeForObstacle(flower->GetPuzzleType(), 0, 0);
    ASSERT_FALSE(typed.empty());
    for (size_t i = 1; i < typed.size(); ++i) {
        bool ordered =
            typed[i - 1]->GetColumn() < typed[i]->GetColumn() ||
            (typed[i - 1]->GetColumn() == typed[i]->GetColumn() && typed[i - 1]->GetRow() < typed[i]->GetRow());
        EXPECT_TRUE(ordered) << "column by column, rows upward";
    }
    // A busy tile is already claimed by some obstacle, so the search has to pass over it.
    typed.front()->mbBusy = true;
    std::vector<Puzzle*> rest = mpBoard->GetPuzzlesOfTypeForObstacle(flower->GetPuzzleType(), 0, 0);
    EXPECT_EQ(rest.size(), typed.size() - 1);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), typed.front()), 0);
    // The flower carries its repeller bit: avoided, it is still taken when nothing else has the type.
    int bit = flower->GetSpecialProperties();
    if (bit > 0) {
        std::vector<Puzzle*> preferred = mpBoard->GetPuzzlesOfTypeForObstacle(flower->GetPuzzleType(), bit, 0);
        ASSERT_FALSE(preferred.empty());
        for (Puzzle* tile : preferred) EXPECT_TRUE(tile->GetDefinition()->HasSpecialProperty(bit));
        std::vector<Puzzle*> avoided = mpBoard->GetPuzzlesOfTypeForObstacle(flower->GetPuzzleType(), 0, bit);
        EXPECT_EQ(preferred.size() + avoided.size(), rest.size()) << "the plain ones come before the avoided";
        for (Puzzle* tile : avoided) EXPECT_FALSE(tile->GetDefinition()->HasSpecialProperty(bit));
    }
    Puzzle* chosen = mpBoard->GetRandomPuzzleOfTypeForObstacle(flower->GetPuzzleType(), 0, 0);
    ASSERT_NE(chosen, nullptr);
    // Picking a tile marks it busy, so a second obstacle cannot choose the same target.
    EXPECT_TRUE(chosen->mbBusy);

    Puzzle* dragon = Put(80, 0, 0);
    std::vector<Puzzle*> around = mpBoard->GetNeighbouringPuzzlesOfTypeForObstacle(dragon, 1);
    for (Puzzle* tile : around) EXPECT_LE(std::max(tile->GetColumn(), tile->GetRow()), 1);
    // None of the ten destinations is released, so each draw works with one tile fewer. From the
    // corner, a column or row of 2 or more is outside the dragon's 3 by 3 square.
    for (int i = 0; i < 10; ++i) {
        Puzzle* destination = mpBoard->GetRandomPuzzleForDragonDestination(dragon);
        ASSERT_NE(destination, nullptr);
        EXPECT_GE(std::max(destination->GetColumn(), destination->GetRow()), 2);
        EXPECT_TRUE(destination->mbBusy);
    }
}

// Among several candidates the draw takes the one at the 48-bit generator's next value modulo their
// count, in column-then-row order: the dragon's far tiles (a busy one and the near ring left out)
// and a plant eater's plants.
TEST_F(Obstacles, TheDrawAmongSeveralTargetsTakesTheGeneratorsValueModuloTheirCount) {
    // The generator is shared by the process: its state goes back at the end.
    unsigned short probe[3] = {0, 0, 0};
    // seed48 returns a pointer to its own buffer holding the previous state, which the next call
    // overwrites, so the three words are copied at once.
    const unsigned short* state = seed48(probe);
    unsigned short saved[3] = {state[0], state[1], state[2]};
    // Restores the generator in its destructor, so a failed ASSERT that leaves the test early does
    // it too.
    struct Restore {
        unsigned short* seed;
        ~Restore() { seed48(seed); }
    } restore{saved};
    Build(kBoardModeField);
    Puzzle* dragon = Put(80, 2, 2);
    mpBoard->GetPuzzle(5, 5)->mbBusy = true;
    std::vector<std::pair<int, int>> far;
    // Mirrors the board's candidate list, column by column. Of 36 cells, the 9 around and under
    // the dragon and the busy corner drop out, which leaves 26.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row)
            if (std::max(std::abs(column - 2), std::abs(row - 2)) >= 2 && !(column == 5 && row == 5))
                far.emplace_back(column, row);
    ASSERT_EQ(far.size(), 26u);
    for (long seed : {1L, 7L, 42L, 1000L, 31337L}) {
        SCOPED_TRACE(seed);
        // The draw is taken once to learn its value, then the same seed is set again so that the
        // board draws that value itself.
        srand48(seed);
        const long draw = lrand48();
        srand48(seed);
        Puzzle* destination = mpBoard->GetRandomPuzzleForDragonDestination(dragon);
        ASSERT_NE(destination, nullptr);
        const auto wanted = far[static_cast<size_t>(draw % static_cast<long>(far.size()))];
        EXPECT_EQ(std::make_pair(destination->GetColumn(), destination->GetRow()), wanted);
        // Released again, or the next seed would choose among 25 tiles instead of 26.
        destination->mbBusy = false;
    }
    PuzzleType plants = Config::GetInstance()->GetGlobalPuzzleDefinition(3)->GetPuzzleType();
    for (long seed : {3L, 11L, 2026L}) {
        SCOPED_TRACE(seed);
        // Listed before the pick, which marks its tile busy and would shorten the list.
        const std::vector<Puzzle*> candidates = mpBoard->GetPuzzlesOfTypeForObstacle(plants, 4, 1);
        ASSERT_GT(candidates.size(), 1u);
        srand48(seed);
        const long draw = lrand48();
        srand48(seed);
        Puzzle* chosen = mpBoard->GetRandomPuzzleOfTypeForObstacle(plants, 4, 1);
        EXPECT_EQ(chosen, candidates[static_cast<size_t>(draw % static_cast<long>(candidates.size()))]);
        ASSERT_NE(chosen, nullptr);
        chosen->mbBusy = false;
    }
}

// ---- immovables ------------------------------------------------------------------------------------

class Swamps : public Obstacles {
protected:
    void SetUp() override { Build(kBoardModeField); }
    // A swamp lying under the tile of a cell, active so that it fires.
    Puzzle* SwampUnder(int column, int row) {
        // The swamp is not put into the grid: it is paired with the tile above it and takes its
        // cell later. The cast holds because this fixture builds a field board.
        Puzzle* swamp = Puzzle::PuzzleWithDefinition(Config::GetInstance()->GetGlobalPuzzleDefinition(263));
        swamp->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        static_cast<FarmBoard*>(mpBoard)->ProcessBackgroundPuzzle(swamp, mpBoard->GetPuzzle(column, row), 0.f);
        swamp->SetIsActive(true);
        return swamp;
    }
};

TEST_F(Swamps, ASwampSwallowsItsTileAndTakesTheCell) {
    Puzzle* swamp = SwampUnder(2, 2);
    Puzzle* victim = mpBoard->GetPuzzle(2, 2);
    ASSERT_EQ(victim->mpPairedPuzzle, swamp);
    ASSERT_TRUE(Listed(swamp));
    // The victim leaves the grid as the step begins, the cell stays empty for a while, and then
    // the swamp moves into the grid, leaves the board's lists and loses its pairing.
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES);
    EXPECT_FALSE(InGrid(victim));
    EXPECT_EQ(Played(157), 1u);
    Run(0.2f);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), nullptr);
    Run(0.1f);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), swamp) << "the swamp fills the cell after 0.25 s";
    EXPECT_FALSE(Listed(swamp));
    EXPECT_EQ(swamp->mpPairedPuzzle, nullptr);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES);
    // 0.3 s have run by now, so the step ends at about 0.35 s, 0.1 s after the swamp filled the
    // cell.
    ExpectStepLasts(BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES, 0.05f);
}

TEST_F(Swamps, ATileWithProperty32IsSparedWithoutSoundOrDelay) {
    Puzzle* tile = mpBoard->GetPuzzle(1, 1);
    Config::GetInstance()->GetGlobalPuzzleDefinition(tile->GetPuzzleID())->AddSpecialProperty(kSpecialProperty32);
    SwampUnder(1, 1);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES);
    // With nothing to do, the step hands over inside ChangeState, so the state is already another
    // one when the call returns.
    EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES) << "on at once";
    EXPECT_EQ(mpBoard->GetPuzzle(1, 1), tile);
    EXPECT_EQ(Played(157), 0u);
}

TEST_F(Swamps, ASwampUnderASwampIsSparedByItsProperty32) {
    Puzzle* front = Put(263, 4, 3);
    ASSERT_TRUE(front->GetDefinition()->HasSpecialProperty(kSpecialProperty32));
    Puzzle* swamp = SwampUnder(4, 3);
    ASSERT_EQ(front->mpPairedPuzzle, swamp);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES);
    EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_IMMOVABLES);
    EXPECT_EQ(mpBoard->GetPuzzle(4, 3), front);
    EXPECT_EQ(Played(157), 0u);
}

// ---- destroyers ------------------------------------------------------------------------------------

TEST_F(Obstacles, TheRowClearerSparesObstaclesAndItself) {
    Build(kBoardModeField);
    Puzzle* clearer = Arm(Put(79, 2, 3));
    Puzzle* rat = Put(34, 4, 3);
    std::vector<Puzzle*> row;
    // Column 2 is the clearer itself and column 4 the rat, which leaves four tiles to clear.
    for (int c : {0, 1, 3, 5}) row.push_back(mpBoard->GetPuzzle(c, 3));
    Puzzle* below = mpBoard->GetPuzzle(2, 2);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
    // Claimed at once although they are removed later, so nothing else picks them in between.
    for (Puzzle* tile : row) EXPECT_TRUE(tile->mbBusy);
    EXPECT_EQ(mvFired, std::vector<PUZZLE_ID>{79});
    // The checks at 0.55 s and 0.65 s lie on either side of the removal. The refill and the pause
    // after it are then measured from 0.65 s, with 0.5 s left.
    Run(0.55f);
    for (Puzzle* tile : row) EXPECT_TRUE(InGrid(tile)) << "removed only after d + 0.1 s";
    Run(0.1f);
    for (Puzzle* tile : row) EXPECT_FALSE(InGrid(tile));
    EXPECT_TRUE(InGrid(clearer));
    EXPECT_TRUE(InGrid(rat));
    EXPECT_TRUE(InGrid(below));
    EXPECT_FALSE(clearer->IsActive()) << "reset when its action ended";
    // The refill takes 0.45 s on the field; the changers follow 0.1 s later.
    ExpectStepLasts(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS, 0.5f);
}

TEST_F(Obstacles, TheDragonInACornerBurnsItsClippedSquare) {
    Build(kBoardModeField);
    Puzzle* dragon = Arm(Put(80, 0, 0));
    std::vector<Puzzle*> square = {mpBoard->GetPuzzle(0, 1), mpBoard->GetPuzzle(1, 0), mpBoard->GetPuzzle(1, 1)};
    Puzzle* outside = mpBoard->GetPuzzle(2, 2);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
    EXPECT_TRUE(dragon->mbFired);
    EXPECT_TRUE(mvFired.empty()) << "the dragon reports when it flies";
    Run(0.65f);
    for (Puzzle* tile : square) EXPECT_FALSE(InGrid(tile));
    EXPECT_TRUE(InGrid(dragon));
    EXPECT_TRUE(InGrid(outside));
}

class Wanderer : public Obstacles {
protected:
    void SetUp() override { Build(kBoardModeMine); }
};

TEST_F(Wanderer, StepsLeftLeavingATrailAndAPlaceholder) {
    Puzzle* mole = Arm(Put(81, 3, 2));
    Puzzle* eaten = mpBoard->GetPuzzle(2, 2);
    eaten->retain();
    size_t children = mpBoard->getChildrenCount();
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), mole);
    // The mole is in its new cell of the grid at once, while its picture travels. An unseen, busy
    // tile of kind 11 keeps the old cell filled until the travel is over.
    Puzzle* placeholder = mpBoard->GetPuzzle(3, 2);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetPuzzleID(), 11);
    EXPECT_TRUE(placeholder->mbBusy);
    EXPECT_FALSE(placeholder->GetImage()->isVisible());
    // A trail piece is a tile node of kind 11 whose background holder has a child tagged 81, the
    // mole's own ID.
    auto tunnels = [this]() {
        return std::count_if(mpBoard->getChildren().begin(), mpBoard->getChildren().end(), [](engine::Node* node) {
            auto* tile = dynamic_cast<Puzzle*>(node);
            return tile && tile->GetSpecialBackgroundHolder() &&
                   tile->GetSpecialBackgroundHolder()->getChildByTag(81) && tile->GetPuzzleID() == 11;
        });
    };
    EXPECT_EQ(tunnels(), 1);
    EXPECT_EQ(Played(158), 1u);
    Run(0.55f);
    EXPECT_TRUE(InGrid(placeholder)) << "the travel takes 0.5 s";
    Run(0.1f);
    EXPECT_FALSE(InGrid(placeholder));
    EXPECT_EQ(eaten->getParent(), nullptr);
    EXPECT_EQ(eaten->getReferenceCount(), 1u) << "detached once, held by nothing but the test";
    eaten->release();
    EXPECT_TRUE(InGrid(mole));
    Run(1.f);
    EXPECT_EQ(tunnels(), 0) << "the trail goes after the refill";
    // The same number of children as at the start: the eaten tile, the trail and the placeholder
    // are gone and the refill has made up for the tile lost.
    EXPECT_EQ(mpBoard->getChildrenCount(), children);
}

TEST_F(Wanderer, FromColumnZeroItJumpsToAFreeTileOfTheLastColumn) {
    Puzzle* mole = Arm(Put(81, 0, 4));
    // Five of the six tiles in the last column are busy, which forces the jump to (5, 1).
    for (int r = 0; r < 6; ++r)
        if (r != 1) mpBoard->GetPuzzle(5, r)->mbBusy = true;
    Puzzle* target = mpBoard->GetPuzzle(5, 1);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
    EXPECT_EQ(mpBoard->GetPuzzle(5, 1), mole);
    EXPECT_FALSE(InGrid(target));
    Puzzle* placeholder = mpBoard->GetPuzzle(0, 4);
    Run(1.05f);
    EXPECT_TRUE(InGrid(placeholder)) << "the wrap takes 1.0 s";
    EXPECT_EQ(mole->getPosition(), mpBoard->GetPositionForPuzzle(5, 1));
    Run(0.1f);
    EXPECT_FALSE(InGrid(placeholder));
}

TEST_F(Wanderer, StaysWhenItsTargetIsBusyOrMissing) {
    struct Case {
        const char* name;
        int column;
        std::function<void(Board*)> setUp;
    };
    // Column is where the wanderer stands, in row 2, and setUp blocks its move. From column 3 the
    // tile at column 2 matters; from column 0 the whole last column has to be busy.
    const Case cases[] = {
        {"left tile busy", 3, [](Board* b) { b->GetPuzzle(2, 2)->mbBusy = true; }},
        {"left tile another wanderer", 3, [this](Board*) { Put(81, 2, 2); }},
        {"last column all busy", 0,
         [](Board* b) {
             for (int r = 0; r < 6; ++r) b->GetPuzzle(5, r)->mbBusy = true;
         }},
        {"the wanderer itself busy", 3, [](Board* b) { b->GetPuzzle(3, 2)->mbBusy = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Puzzle* mole = Arm(Put(81, c.column, 2));
        c.setUp(mpBoard);
        mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
        EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS) << "on at once";
        EXPECT_EQ(mpBoard->GetPuzzle(c.column, 2), mole);
        EXPECT_EQ(Played(158), 0u);
        // Back to plain tiles for the next case.
        mpBoard->CleanupAfterMove();
        for (int col = 0; col < 6; ++col)
            for (int r = 0; r < 6; ++r) {
                Puzzle* tile = mpBoard->GetPuzzle(col, r);
                // Taken off the lists while it still has its obstacle kind; afterwards the tile
                // gets the kind Build gave its cell, for example 6 + 6 % 5 = 7 at (2, 2).
                mpBoard->TryToRemoveObstacle(tile);
                tile->ChangeType(6 + (col + 2 * r) % 5);
            }
    }
}

TEST_F(Wanderer, OntoGasItDiesWithTheGasAndPlaysItsSoundsWhenItArrives) {
    Puzzle* mole = Arm(Put(81, 3, 2));
    Puzzle* gas = Put(36, 2, 2);
    mole->retain();
    gas->retain();
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
    EXPECT_EQ(Played(160), 0u);
    // Still silent when the step began; the two sounds belong to the arrival after 0.5 s of
    // travel.
    Run(0.55f);
    EXPECT_EQ(Played(160), 1u);
    EXPECT_EQ(Played(161), 1u);
    Run(0.1f);
    EXPECT_FALSE(InGrid(mole));
    EXPECT_FALSE(InGrid(gas));
    EXPECT_FALSE(Listed(mole));
    EXPECT_FALSE(Listed(gas));
    Run(1.f);
    // Drops what the board still holds of finished tiles. Without it the reference counts below
    // could be higher than the test's own one.
    mpBoard->RemoveFinishedPuzzles();
    EXPECT_EQ(gas->getReferenceCount(), 1u);
    EXPECT_EQ(mole->getReferenceCount(), 1u);
    gas->release();
    mole->release();
}

TEST_F(Wanderer, OntoLavaItDiesAndTheLavaStays) {
    Puzzle* mole = Arm(Put(81, 3, 2));
    Puzzle* lava = Put(264, 2, 2);
    mole->retain();
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
    // Lava keeps its cell, so the mole is not entered in the grid there and is gone after its
    // travel.
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), lava);
    EXPECT_EQ(Played(158), 0u) << "no sound";
    Run(0.65f);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), lava);
    EXPECT_TRUE(Listed(lava));
    EXPECT_FALSE(Listed(mole));
    EXPECT_EQ(mole->getParent(), nullptr);
    EXPECT_EQ(mole->getReferenceCount(), 1u);
    mole->release();
}

TEST_F(Wanderer, OntoAMapItTakesTheChestAndReportsTheMapDestroyed) {
    Puzzle* mole = Arm(Put(81, 3, 2));
    Puzzle* map = Put(85, 2, 2);
    Puzzle* chest = Put(103, 5, 5);
    // Kept alive here, so that no new tile can take their addresses.
    map->retain();
    chest->retain();
    ASSERT_EQ(mpBoard->GetNumberOfMapsOnBoard(), 1);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
    // The count drops and the event goes out as the step begins. The map and the chest have left
    // the grid by 0.65 s, though the mole goes nowhere near the chest at (5, 5).
    EXPECT_EQ(mpBoard->GetNumberOfMapsOnBoard(), 0);
    EXPECT_EQ(Sent(kVRNEventMapDestroyed), 1u);
    Run(0.65f);
    EXPECT_FALSE(InGrid(map));
    EXPECT_FALSE(InGrid(chest));
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), mole);
    EXPECT_EQ(map->getParent(), nullptr);
    EXPECT_EQ(map->getReferenceCount(), 1u);
    map->release();
    chest->release();
}

// ---- cleanup -----------------------------------------------------------------------------------------

TEST_F(Obstacles, APoisonedObstacleIsCollectedAndTheCleanupWaits) {
    Build(kBoardModeField);
    Puzzle* rat = Put(34, 1, 1);
    rat->mbPoisoned = true;
    mpBoard->ChangeState(BOARD_STATE_CLEANUP_OBSTACLES);
    EXPECT_EQ(Sent(kVRNEventPuzzlesCollected), 1u);
    EXPECT_FALSE(InGrid(rat));
    EXPECT_FALSE(Listed(rat));
    ExpectStepLasts(BOARD_STATE_CLEANUP_OBSTACLES, 0.6f);
}

TEST_F(Obstacles, ADissolvingObstacleMakesWayForItsKind) {
    Build(kBoardModeSea);
    Puzzle* crab = Put(249, 2, 2);
    crab->mbDissolve = true;
    // The kind to leave behind, here plain water. The new tile is in the cell as soon as the step
    // begins.
    crab->miDissolveKind = 23;
    mpBoard->ChangeState(BOARD_STATE_CLEANUP_OBSTACLES);
    EXPECT_FALSE(InGrid(crab));
    Puzzle* water = mpBoard->GetPuzzle(2, 2);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetPuzzleID(), 23);
    ExpectStepLasts(BOARD_STATE_CLEANUP_OBSTACLES, 0.6f);
    EXPECT_TRUE(water->isVisible());
}

// ---- morphers -----------------------------------------------------------------------------------------

class Morphers : public Obstacles {
protected:
    // Kind 254 becomes 12 when chained and 11 when its counter runs out. The registry stores the
    // address of mDefinition, so the definition has to live as long as the steps use it.
    void SetUp() override {
        Build(kBoardModeMine);
        mDefinition.miRequiredChain = 4;
        mDefinition.miMorpherPuzzle = 254;
        mDefinition.miKind = 11;
        mDefinition.miResultPuzzle = 12;
        mpBoard->GetMorpherRegistry()[254] = &mDefinition;
    }
    MorpherDefinition mDefinition;
};

TEST_F(Morphers, ChainedOrExpiredTheyTurnIntoTheirKinds) {
    Fuseboxx::Create()->SetImplementation(new FuseboxxImplementationTest());
    auto* analytics = static_cast<FuseboxxImplementationTest*>(Fuseboxx::GetInstance()->GetImplementation());
    // The analytics lines carry the current village, so the profile must exist before the step
    // runs.
    Profile::Create();
    Profile::GetInstance()->CurrentVillage = 3;
    // Four morphers, one per outcome: chained with turns left, out of turns, still waiting, and
    // out of turns but of a kind that this fixture does not register.
    Puzzle* chained = Put(254, 1, 1);
    chained->SetIsActive(true);
    chained->SetCounter(3);
    chained->mbMorphPending = true;
    Puzzle* expiring = Arm(Put(254, 4, 4));
    Puzzle* waiting = Put(254, 2, 4);
    waiting->SetIsActive(true);
    waiting->SetCounter(3);
    Puzzle* unregistered = Arm(Put(255, 0, 5));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_MORPHERS);
    EXPECT_FALSE(chained->mbMorphPending);
    // The two that change leave the list at once, although their kinds switch later, with the
    // animation. 255 stays, since it has no definition to turn it into something.
    EXPECT_EQ(mpBoard->GetMorphers(), (std::vector<Puzzle*>{waiting, unregistered}));
    // Name-keyed (the morpher's own kind), then village-keyed, per changed morpher in the order the
    // board walks them: the expired one as not collected, the chained one as collected.
    EXPECT_EQ(testsupport::AnalyticsLines(*analytics, 0),
              (std::vector<std::string>{"37 Mine rune / Puzzle name = puzzle_name_254; Collected 0",
                                        "37 Mine rune / Village ID = 3; Collected 0",
                                        "37 Mine rune / Puzzle name = puzzle_name_254; Collected 1",
                                        "37 Mine rune / Village ID = 3; Collected 1"}));
    EXPECT_EQ(SentIn(kVRNEventRefreshToolsUsability, BOARD_STATE_UPDATING_MORPHERS), 0u);
    // The animated morph takes 0.62 s; the destroyers follow 0.1 s later, with event 117.
    Run(0.7f);
    // 0.62 s and 0.1 s make 0.72 s, so the step is still on at 0.7 s and over at 0.8 s.
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_UPDATING_MORPHERS);
    EXPECT_EQ(chained->GetPuzzleID(), 12);
    EXPECT_EQ(expiring->GetPuzzleID(), 11);
    EXPECT_EQ(waiting->GetPuzzleID(), 254);
    EXPECT_EQ(unregistered->GetPuzzleID(), 255);
    Run(0.1f);
    EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_MORPHERS);
    EXPECT_EQ(SentIn(kVRNEventRefreshToolsUsability, BOARD_STATE_UPDATING_MORPHERS), 1u);
    Profile::Cleanup();
    Fuseboxx::Cleanup();
}

TEST_F(Morphers, NoneChangedGoesOnAtOnceWithoutEvent117) {
    Puzzle* waiting = Put(254, 2, 4);
    waiting->SetIsActive(true);
    waiting->SetCounter(3);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_MORPHERS);
    EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_MORPHERS);
    EXPECT_EQ(SentIn(kVRNEventRefreshToolsUsability, BOARD_STATE_UPDATING_MORPHERS), 0u);
    EXPECT_EQ(waiting->GetCounter(), 2);
}

// ---- gas ---------------------------------------------------------------------------------------------------

class Gas : public Obstacles {
protected:
    void SetUp() override { Build(kBoardModeMine); }
    // The tiles a group's blast takes, in cell order.
    std::vector<Puzzle*> BlastOf(const std::vector<Puzzle*>& group) {
        // The set keeps a tile that borders several gas tiles from counting twice, but it sorts by
        // address, hence the sort by cell below. The rigged tests match one draw to each tile in
        // that order.
        std::set<Puzzle*> blast(group.begin(), group.end());
        for (Puzzle* gas : group) {
            std::set<Puzzle*> around = mpBoard->GetPuzzlesAroundPuzzle(gas, false, false);
            blast.insert(around.begin(), around.end());
        }
        std::vector<Puzzle*> ordered(blast.begin(), blast.end());
        std::sort(ordered.begin(), ordered.end(), [](const Puzzle* a, const Puzzle* b) {
            return a->GetColumn() != b->GetColumn() ? a->GetColumn() < b->GetColumn() : a->GetRow() < b->GetRow();
        });
        return ordered;
    }
};

TEST_F(Gas, DiagonalTilesFormOneGroupAndTwoStayInactive) {
    // (1, 1) and (2, 2) touch at a corner, which is enough for one group; (4, 4) forms the second.
    Puzzle* a = Put(36, 1, 1);
    Puzzle* b = Put(36, 2, 2);
    Put(36, 4, 4);
    mpBoard->CalculateGasGroups();
    ASSERT_EQ(mpBoard->GetGasGroups().size(), 2u);
    EXPECT_EQ(mpBoard->GetGasGroups()[0], (std::vector<Puzzle*>{a, b}));
    mpBoard->ColorizeGas(false);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(mpBoard->CalculateGasGroupForPuzzle(a).empty()) << "already grouped";
    // Membership is remembered, so asking again gives nothing until the groups are cleared.
    mpBoard->ClearGasGroups();
    EXPECT_EQ(mpBoard->CalculateGasGroupForPuzzle(a).size(), 2u);
}

TEST_F(Gas, ThreeArmAndExplodeOnTheNextMoveSparingLava) {
    std::vector<Puzzle*> group = {Put(36, 1, 1), Put(36, 1, 2), Put(36, 2, 1)};
    Puzzle* lava = Put(264, 0, 0);
    mpBoard->CalculateGasGroups();
    mpBoard->ColorizeGas(false);
    for (Puzzle* gas : group) {
        EXPECT_TRUE(gas->IsActive());
        EXPECT_TRUE(gas->mbActivatedThisTurn);
    }
    // Armed in this move: it waits.
    EXPECT_FALSE(mpBoard->TryToExplodeGas());
    EXPECT_TRUE(mvFired.empty());
    // Ends the move, after which gas armed in it may explode.
    mpBoard->CleanupAfterMove();

    std::vector<Puzzle*> blast = BlastOf(group);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING);
    EXPECT_EQ(mvFired, std::vector<PUZZLE_ID>{36});
    EXPECT_EQ(Played(11), 1u);
    Run(0.3f);
    EXPECT_EQ(Played(11), 2u) << "again 0.05 s later";
    // No seed is set here, so a blasted tile may come out as gas, dirt or rubble.
    for (Puzzle* tile : blast) {
        if (tile == lava) continue;
        PUZZLE_ID id = tile->GetPuzzleID();
        EXPECT_TRUE(id == 36 || id == 11 || id == 37) << id;
    }
    EXPECT_EQ(lava->GetPuzzleID(), 264);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING);
    ExpectStepLasts(BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING, 0.3f);
}

TEST_F(Gas, RiggedDrawsDecideEachBlastedTile) {
    struct Case {
        const char* name;
        std::function<bool(float)> draw;
        PUZZLE_ID kind;
    };
    const Case cases[] = {
        {"below 0.1: gas", [](float r) { return r < 0.1f; }, 36},
        {"below 0.5: dirt", [](float r) { return r >= 0.1f && r < 0.5f; }, 11},
        {"else rubble", [](float r) { return r >= 0.5f; }, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Puzzle*> group = {Put(36, 0, 0), Put(36, 0, 1), Put(36, 1, 0)};
        for (Puzzle* gas : group) {
            gas->SetIsActive(true);
            gas->mbActivatedThisTurn = false;
        }
        // Lava draws nothing: around the group it leaves one plain tile at (1, 1) to draw for.
        std::vector<Puzzle*> lava = {Put(264, 0, 2), Put(264, 1, 2), Put(264, 2, 0), Put(264, 2, 1)};
        std::vector<Puzzle*> blast = BlastOf(group);
        // 3 gas tiles, the tile at (1, 1) and 4 lava tiles. Without the lava, 4 are left, and the
        // seed is searched for 4 draws.
        ASSERT_EQ(blast.size(), 8u);
        blast.erase(std::remove_if(blast.begin(), blast.end(), [](Puzzle* t) { return t->GetPuzzleID() == 264; }),
                    blast.end());
        ASSERT_EQ(blast.size(), 4u);
        long seed = SeedFor(std::vector<std::function<bool(float)>>(blast.size(), c.draw));
        ASSERT_GT(seed, 0);
        // SeedFor has used up draws, so the seed is set again before the explosion.
        srand48(seed);
        mpBoard->CalculateGasGroups();
        EXPECT_TRUE(mpBoard->TryToExplodeGas());
        Run(0.5f);
        for (Puzzle* tile : blast) EXPECT_EQ(tile->GetPuzzleID(), c.kind);
        auto& list = mpBoard->GetActiveObstacles();
        // A tile that became gas is an active obstacle, listed once; one that became dirt or
        // rubble is in the list no longer.
        for (Puzzle* tile : blast) EXPECT_EQ(std::count(list.begin(), list.end(), tile), c.kind == 36 ? 1 : 0);
        for (Puzzle* tile : lava) EXPECT_EQ(tile->GetPuzzleID(), 264);
        // Puts the corner back to plain tiles, off the lists first, so that the next case starts
        // with the same layout.
        for (Puzzle* tile : blast) mpBoard->TryToRemoveObstacle(tile);
        for (Puzzle* tile : lava) mpBoard->TryToRemoveObstacle(tile);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) mpBoard->GetPuzzle(column, row)->ChangeType(6);
    }
}

TEST_F(Gas, ABlastedObstacleTurnedToGasIsListedOnce) {
    std::vector<Puzzle*> group = {Put(36, 0, 0), Put(36, 0, 1), Put(36, 1, 0)};
    Puzzle* mole = Put(81, 1, 1);
    for (Puzzle* gas : group) {
        gas->SetIsActive(true);
        gas->mbActivatedThisTurn = false;
    }
    // The four lava tiles take no draw, so four draws remain: three for the gas and one for the
    // mole.
    for (auto [column, row] : {std::pair{0, 2}, {1, 2}, {2, 0}, {2, 1}}) Put(264, column, row);
    long seed = SeedFor(std::vector<std::function<bool(float)>>(4, [](float r) { return r < 0.1f; }));
    ASSERT_GT(seed, 0);
    srand48(seed);
    mpBoard->CalculateGasGroups();
    mpBoard->TryToExplodeGas();
    auto& list = mpBoard->GetActiveObstacles();
    // The mole was in the list before the blast and must not be entered a second time when it
    // turns to gas.
    EXPECT_EQ(std::count(list.begin(), list.end(), mole), 1);
    Run(0.5f);
    EXPECT_EQ(mole->GetPuzzleID(), 36);
}

TEST_F(Gas, ABlastThatTakesTheMapReportsItDestroyed) {
    std::vector<Puzzle*> group = {Put(36, 0, 0), Put(36, 0, 1), Put(36, 1, 0)};
    // It touches the whole group, so the blast takes it whatever the draws say; none of the three
    // results is a map.
    Puzzle* map = Put(85, 1, 1);
    Puzzle* chest = Put(103, 5, 5);
    for (Puzzle* gas : group) {
        gas->SetIsActive(true);
        gas->mbActivatedThisTurn = false;
    }
    mpBoard->CalculateGasGroups();
    mpBoard->TryToExplodeGas();
    EXPECT_EQ(Sent(kVRNEventMapDestroyed), 1u);
    EXPECT_EQ(mpBoard->GetNumberOfMapsOnBoard(), 0);
    Run(0.5f);
    EXPECT_FALSE(map->GetDefinition()->IsMap());
    EXPECT_FALSE(chest->GetDefinition()->IsChest()) << "the chest far away goes with its map";
}

TEST_F(Gas, NewGasFromABlastWaitsInAGroupArmedThisMove) {
    std::vector<Puzzle*> left = {Put(36, 0, 0), Put(36, 0, 1), Put(36, 0, 2)};
    std::vector<Puzzle*> right = {Put(36, 2, 0), Put(36, 2, 1), Put(36, 2, 2)};
    for (Puzzle* gas : left) {
        gas->SetIsActive(true);
        gas->mbActivatedThisTurn = false;
    }
    for (Puzzle* gas : right) {
        gas->SetIsActive(true);
        gas->mbActivatedThisTurn = true;  // armed in this move
    }
    // The blast covers columns 0 and 1 from row 0 to 3, which is 8 tiles, so 8 draws are rigged:
    // one below 0.1 and seven from 0.1 up. The right group in column 2 lies just outside it.
    std::vector<Puzzle*> blast = BlastOf(left);
    // Only the tile at (1, 1) turns to gas; it then touches the right group.
    std::vector<std::function<bool(float)>> draws;
    for (Puzzle* tile : blast)
        draws.push_back(tile == mpBoard->GetPuzzle(1, 1)
                            ? std::function<bool(float)>([](float r) { return r < 0.1f; })
                            : std::function<bool(float)>([](float r) { return r >= 0.1f; }));
    long seed = SeedFor(draws);
    ASSERT_GT(seed, 0);
    srand48(seed);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING);
    EXPECT_EQ(mvFired.size(), 1u);
    // Long enough for the board to look at the groups again: (1, 1) touches column 2, whose gas
    // was armed in this move, so the joined group holds still.
    Run(0.65f);
    EXPECT_EQ(mpBoard->GetPuzzle(1, 1)->GetPuzzleID(), 36);
    EXPECT_EQ(mvFired.size(), 1u) << "the new gas joined a group armed in this move";
    EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING);
    for (Puzzle* gas : right) EXPECT_EQ(gas->GetPuzzleID(), 36);
}

// ---- pictures -------------------------------------------------------------------------------------------------

TEST_F(Wanderer, PictureOfTheMoleHalfwayWithItsTrail) {
    Arm(Put(81, 3, 2));
    // At the origin and at scale 1 a cell covers 100 by 100 pixels, so the sample points can be
    // worked out from column and row.
    mpBoard->setPosition(engine::Vec2(0.f, 0.f));
    mpBoard->setScale(1.f);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
    // Half of the 0.5 s travel. The mole has gone from x = 300..400 to 250..350, so x = 392 shows
    // the tunnel and x = 308 still shows the mole.
    Run(0.25f);
    auto picture = testsupport::screenshotNode(mpBoard, 600, 600, "board_obstacle_wanderer");
    // The old cell's right part shows the tunnel; the mole is half a cell to the left.
    EXPECT_TRUE(
        testsupport::showsFrame(picture->readPixel(3 * 100 + 92, 2 * 100 + 50), "mine_puzzle_mole_background.png"));
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(3 * 100 + 8, 2 * 100 + 50), "mine_puzzle_mole.png"));
}

TEST_F(Gas, PictureOfAnArmedGroupAndALonePair) {
    std::vector<Puzzle*> armed = {Put(36, 0, 0), Put(36, 0, 1), Put(36, 1, 0)};
    std::vector<Puzzle*> pair = {Put(36, 4, 4), Put(36, 5, 5)};
    mpBoard->CalculateGasGroups();
    mpBoard->ColorizeGas(false);
    mpBoard->setPosition(engine::Vec2(0.f, 0.f));
    mpBoard->setScale(1.f);
    Run(0.1f);
    auto picture = testsupport::screenshotNode(mpBoard, 600, 600, "board_gas_groups");
    // Samples the middle of a cell: (4, 4) is read at (450, 450).
    auto centre = [&](Puzzle* tile) {
        return picture->readPixel(tile->GetColumn() * 100 + 50, tile->GetRow() * 100 + 50);
    };
    // The armed tiles shake by two points; the middle of the frame stays inside it.
    for (Puzzle* gas : armed) EXPECT_TRUE(testsupport::showsFrame(centre(gas), "mine_puzzle_gasx.png"));
    for (Puzzle* gas : pair) EXPECT_TRUE(testsupport::showsFrame(centre(gas), "mine_puzzle_gas.png"));
}

}  // namespace

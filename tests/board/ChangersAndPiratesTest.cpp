/*
 * Drives a live board through its obstacle and changer step and checks the cells, events, sounds
 * and gold that result. A typical test calls Build for a fresh board of plain tiles, Put to place
 * the kinds it needs and Arm on those meant to act, then switches the board to the changers state.
 * The grid is read straight after that switch, because moves are booked at once, and Run then lets
 * time pass for animations, sounds and delayed changes. The pirate tests mostly call MovePirate
 * directly and compare the duration it returns. The path search is held against ReferencePath, a
 * separate search over plain text grids. Tests that need several boards call TearDownWorld between
 * builds, while the profile lives on until the fixture ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <queue>
#include <string>
#include <tuple>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/NavigablePuzzleComponent.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/DialogDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystem.h"
#include "harness/Screenshot.h"
#include "modes/sea/SeaBoard.h"
#include "profile/Profile.h"
#include "ui/WidgetTestSupport.h"

namespace {

using boardtest::SampleWorld;

// A board of one mode with plain tiles (water on the sea), a recording audio manager and a count
// of the "Map destroyed" and obstacle-fired events.
class Changers : public ::testing::Test {
protected:
    // The profile goes last and only if Build created it here; one that existed before the fixture
    // is left for its owner.
    ~Changers() override {
        TearDownWorld();
        if (mbOwnProfile) Profile::Cleanup();
    }
    // Lets a test build a second board after the first.
    void TearDownWorld() {
        // The listeners capture the fixture and write to mvEvents, so they are deleted before the
        // world is taken down and cannot be called by it.
        for (VRNEventListenerFunctional* listener : mvListeners) delete listener;
        mvListeners.clear();
        mvEvents.clear();
        mvPlayed.clear();
        // The reverse of the order in Build: the audio manager still exists while the world is
        // being destroyed.
        mpWorld.reset();
        AudioManager::Cleanup();
    }
    // Leaves a board on which nothing is special yet. The order matters: audio and profile exist
    // before the world and scene are made, the preset entries are in place before the scene reads
    // the ruleset, and the listeners come last.
    void Build(BoardMode mode) {
        // The recorder keeps a pointer to mvPlayed, so that vector is cleared between boards but
        // must stay the same object.
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvPlayed), 1.f, 1.f);
        // A profile made by an earlier Build is reused, so values such as Gold carry over; tests
        // that depend on one set it after Build.
        if (!Profile::GetInstance()) {
            Profile::Create();
            mbOwnProfile = true;
        }
        mpWorld = std::make_unique<SampleWorld>();
        // The sea preset names the ship with its water connections and the pirates with their power.
        auto* sea = mpWorld->Ruleset()->GetBoardPresetForBoardMode(kBoardModeSea);
        PuzzleInfo* ship = boardtest::Entry(38, 0.f);
        ship->msGroupConnections = {140, 141};
        sea->insert(ship);
        // The power is the id less 249: 251 gets 2, 252 gets 3 and 253 gets 4.
        for (PUZZLE_ID id : {251, 252, 253}) {
            PuzzleInfo* pirate = boardtest::Entry(id, 0.f);
            pirate->mfJumpProbability = static_cast<float>(id - 249);
            sea->insert(pirate);
        }
        mpScene = BoardScene::sceneWithRuleset(mode, kSceneTypeNone, mpWorld->Ruleset(), -1);
        boardtest::RunBoardScene(*mpWorld, mpScene);
        mpBoard = mpScene->GetBoard();
        mpBoard->StartFillBoard();
        // The field uses kinds 1 to 5, the mine 6 to 10 and the sea only 23. With five kinds, (c +
        // 2 * r) % 5 changes by 1 across, 2 up and 1 or 3 diagonally, so no tile equals any of its
        // eight neighbours and no group exists by chance. On the field, cell (1, 1) gets 1 + 3 =
        // 4.
        PUZZLE_ID first = mode == kBoardModeMine ? 6 : (mode == kBoardModeSea ? 23 : 1);
        int kinds = mode == kBoardModeSea ? 1 : 5;
        for (int c = 0; c < mpBoard->GetColumnsCount(); ++c)
            for (int r = 0; r < mpBoard->GetRowsCount(); ++r)
                mpBoard->GetPuzzle(c, r)->ChangeType(first + (c + 2 * r) % kinds);
        // With the board at the origin and unscaled, the picture tests can find a cell's pixels as
        // column or row times 100.
        mpBoard->setPosition(engine::Vec2(0.f, 0.f));
        mpBoard->setScale(1.f);
        // Registered only now, so events raised while the board was being filled and retyped are
        // not counted.
        for (VRNEventType type : {kVRNEventAchievementEventObstacleActivated, kVRNEventMapDestroyed}) {
            auto* listener = new VRNEventListenerFunctional([this](VRNEventListenerFunctional*, const VRNEvent* event) {
                mvEvents.push_back(event->GetType());
                return false;
            });
            registerListener(listener, type);
            mvListeners.push_back(listener);
        }
    }
    // Turns the tile already in the cell into the given kind, so the returned pointer is the same
    // object that stood there before. Adding it again at its own cell lets the board take note of
    // the new kind; gas, for example, is in the obstacle list after Put without being armed.
    Puzzle* Put(PUZZLE_ID id, int column, int row) {
        Puzzle* tile = mpBoard->GetPuzzle(column, row);
        tile->ChangeType(id);
        mpBoard->AddNewPuzzle(tile, column, row);
        // A spawned pirate starts with its power; a changed tile starts without.
        tile->InitializePower();
        return tile;
    }
    // Marks a tile as due to act in the next changer step. Tests arm the tiles under test and
    // leave blockers, such as a second whirl, unarmed. Returns its argument so that it can wrap
    // Put.
    static Puzzle* Arm(Puzzle* tile) {
        tile->SetIsActive(true);
        tile->SetCounter(1);
        return tile;
    }
    // Compares pointers without reading the tile, so it can also be asked about a tile that the
    // board has already dropped.
    bool Listed(Puzzle* tile) const {
        auto& obstacles = mpBoard->GetActiveObstacles();
        return std::count(obstacles.begin(), obstacles.end(), tile) > 0;
    }
    // Counts since the last Build, because TearDownWorld empties mvEvents.
    size_t Sent(VRNEventType type) const {
        return static_cast<size_t>(std::count(mvEvents.begin(), mvEvents.end(), type));
    }
    size_t Played(int sound) const { return boardtest::CountPlayed(mvPlayed, sound); }
    void Run(float seconds) { mpWorld->Harness().runFor(seconds); }
    // Turns tiles into column and row pairs, the form ReferencePath returns, so the two paths can
    // be compared directly.
    std::vector<std::pair<int, int>> Cells(const std::vector<Puzzle*>& path) const {
        std::vector<std::pair<int, int>> cells;
        for (Puzzle* tile : path) cells.emplace_back(tile->GetColumn(), tile->GetRow());
        return cells;
    }

    std::unique_ptr<SampleWorld> mpWorld;
    // Not owned by the fixture. Both this and mpBoard are stale after TearDownWorld until Build
    // sets them again.
    BoardScene* mpScene = nullptr;
    Board* mpBoard = nullptr;
    // Stays true across several boards, so the destructor cleans up a profile that any of the
    // builds created.
    bool mbOwnProfile = false;
    std::vector<std::string> mvPlayed;
    std::vector<VRNEventType> mvEvents;
    // Owned here and deleted by TearDownWorld. A test that registers a listener of its own adds it
    // to this list rather than deleting it.
    std::vector<VRNEventListenerFunctional*> mvListeners;
};

// ---- path and direction -------------------------------------------------------------------------

TEST(PirateDirection, EveryNeighbourAndTheSamePoint) {
    // Up is the positive y direction. The last case has no direction at all, and the answer for it
    // is up-left.
    struct Case {
        float dx, dy;
        Direction expected;
    } cases[] = {
        {1, 1, kDirectionUpRight}, {1, -1, kDirectionDownRight}, {1, 0, kDirectionRight},
        {-1, 1, kDirectionUpLeft}, {-1, -1, kDirectionDownLeft}, {-1, 0, kDirectionLeft},
        {0, 1, kDirectionUp},      {0, -1, kDirectionDown},      {0, 0, kDirectionUpLeft},
    };
    engine::Vec2 from(200.f, 300.f);
    for (const Case& c : cases)
        EXPECT_EQ(Board::CalculateDirection(from, from + engine::Vec2(c.dx * 100.f, c.dy * 100.f)), c.expected)
            << c.dx << "," << c.dy;
}

// The same search over a grid of open and blocked cells: the cost so far plus the estimate picks the
// next cell, the earliest opened on ties, neighbours in direction order.
std::vector<std::pair<int, int>> ReferencePath(const std::vector<std::string>& rows, std::pair<int, int> from,
                                               std::pair<int, int> to) {
    int height = static_cast<int>(rows.size());
    int width = static_cast<int>(rows[0].size());
    // Rows are written from the top down while row 0 is the bottom one: in a grid six high, r = 0
    // reads rows[5]. The bounds are tested first, so the text is never indexed outside.
    auto open = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < width && r < height && rows[height - 1 - r][c] == '.';
    };
    // Clockwise from up-left. The order is part of the result: it decides which of several equally
    // good neighbours is opened first, and the earliest opened wins a tie.
    const int around[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    // Counts straight steps only, so it overrates diagonals: a cell one diagonal step away is
    // estimated at 20 but costs 15. The path found is therefore not sure to be the cheapest, and a
    // match with the board depends on using this same estimate.
    auto estimate = [&](int c, int r) { return (std::abs(c - to.first) + std::abs(r - to.second)) * 10; };
    // A cell is numbered column * height + row, so in a grid six high (4, 5) is 29, and 29 / 6 and
    // 29 % 6 give 4 and 5 back. A parent of -1 means none.
    std::vector<int> cost(width * height, 0), guess(width * height, 0), parent(width * height, -1);
    std::vector<int> openList{from.first * height + from.second}, closedList;
    guess[openList[0]] = estimate(from.first, from.second);
    int closest = -1;
    while (!openList.empty()) {
        // The strict comparison below keeps the earliest opened cell when sums are equal.
        size_t best = 0;
        for (size_t i = 1; i < openList.size(); ++i)
            if (cost[openList[i]] + guess[openList[i]] < cost[openList[best]] + guess[openList[best]]) best = i;
        int cell = openList[best];
        int c = cell / height, r = cell % height;
        for (const auto& step : around) {
            int nc = c + step[0], nr = r + step[1];
            // Meaningless for a cell off the grid, where it can even equal the number of another
            // cell; the bounds test below drops such a cell before the number is used.
            int next = nc * height + nr;
            // The target may be entered even if it is blocked, but it still has to lie on the
            // grid.
            bool target = std::make_pair(nc, nr) == to;
            if (!(open(nc, nr) || (target && nc >= 0 && nr >= 0 && nc < width && nr < height))) continue;
            // A closed cell is never reopened, even if a cheaper way to it turns up later.
            if (std::count(closedList.begin(), closedList.end(), next)) continue;
            bool fresh = !std::count(openList.begin(), openList.end(), next);
            // A step that changes both column and row is a diagonal one.
            int sum = cost[cell] + (step[0] && step[1] ? 15 : 10);
            if (fresh || parent[next] < 0 || sum < cost[next]) {
                parent[next] = cell;
                cost[next] = sum;
                guess[next] = estimate(nc, nr);
            }
            if (fresh) openList.push_back(next);
        }
        closedList.push_back(cell);
        // Remembers the closed cell with the lowest estimate, the first one on ties. If the target
        // is reached its estimate of 0 wins; if it is walled in, the path ends at the closest cell
        // that could be reached.
        if (closest < 0 || guess[cell] < guess[closest]) closest = cell;
        // Neighbours opened above were added at the end, so the index of the chosen cell is still
        // right here.
        openList.erase(openList.begin() + static_cast<long>(best));
        if (std::make_pair(c, r) == to) break;
    }
    std::vector<std::pair<int, int>> path;
    int start = from.first * height + from.second;
    // Follows the parents back from the end to the start, which is why the list is reversed
    // afterwards.
    for (int cell = closest; cell >= 0; cell = cell == start ? -1 : parent[cell])
        path.emplace_back(cell / height, cell % height);
    std::reverse(path.begin(), path.end());
    return path;
}

TEST_F(Changers, ThePathSearchMatchesAPlainGridSearchAndEndsBesideAnUnreachableShip) {
    // Rows from the top (row 5) down; '#' is a whirl, '.' water; the ship is at S and the pirate at P.
    const std::vector<std::vector<std::string>> layouts = {
        {"......", "......", "......", "......", "......", "S...P."},
        {"....P.", "..#...", "..#...", "..#...", "......", "S....."},
        {"P.....", ".####.", "......", ".#.##.", ".#....", "S#...."},
        {"......", "..P...", "......", "##....", ".#....", "S#...."},  // the ship is walled in
    };
    for (size_t l = 0; l < layouts.size(); ++l) {
        Build(kBoardModeSea);
        const auto& rows = layouts[l];
        std::pair<int, int> ship, pirate;
        std::vector<std::string> grid = rows;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                char mark = rows[5 - r][c];
                if (mark == '#') Put(247, c, r);
                if (mark == 'S') ship = {c, r};
                if (mark == 'P') pirate = {c, r};
                // The reference grid keeps only the whirls; the cells of ship and pirate count as
                // open water in it.
                if (mark != '#') grid[5 - r][c] = '.';
            }
        Puzzle* shipTile = Put(38, ship.first, ship.second);
        Puzzle* pirateTile = Put(251, pirate.first, pirate.second);
        // The first argument is where the path starts and the second where it should end.
        std::vector<Puzzle*> path = mpBoard->GetShortestPathFromPuzzleToPuzzle(pirateTile, shipTile);
        auto expected = ReferencePath(grid, pirate, ship);
        EXPECT_EQ(Cells(path), expected) << "layout " << l;
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), pirateTile);
        // The ship at (0, 0) shares a pocket with (0, 1), closed off by the whirls at (0, 2), (1,
        // 2), (1, 1) and (1, 0). The path has to stop at (2, 0), which is |2 - 0| + |0 - 0| = 2
        // away.
        if (l == 3) {
            EXPECT_NE(path.back(), shipTile);
            // The closest water the pirate can reach: two cells from the ship.
            EXPECT_EQ(std::abs(path.back()->GetColumn() - ship.first) + std::abs(path.back()->GetRow() - ship.second),
                      2);
        } else {
            EXPECT_EQ(path.back(), shipTile);
        }
        // The search keeps its parent links on the tiles themselves, so they must be empty again
        // once it has returned.
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r) EXPECT_EQ(mpBoard->GetPuzzle(c, r)->mpPathParent, nullptr) << "fields cleared";
        TearDownWorld();
    }
}

TEST_F(Changers, StepCostsAreTenStraightAndFifteenDiagonal) {
    Build(kBoardModeSea);
    Puzzle* centre = mpBoard->GetPuzzle(2, 2);
    // These are the same weights ReferencePath uses. A diagonal at 15 is cheaper than the two
    // straight steps at 20 that lead to the same cell.
    EXPECT_EQ(Board::GetAStarCostBetweenPuzzles(centre, mpBoard->GetPuzzle(3, 2)), 10);
    EXPECT_EQ(Board::GetAStarCostBetweenPuzzles(centre, mpBoard->GetPuzzle(2, 1)), 10);
    EXPECT_EQ(Board::GetAStarCostBetweenPuzzles(centre, mpBoard->GetPuzzle(3, 3)), 15);
    EXPECT_EQ(Board::GetAStarCostBetweenPuzzles(centre, mpBoard->GetPuzzle(1, 1)), 15);
}

// ---- the pirate's move and shot -------------------------------------------------------------------

TEST_F(Changers, APirateOfPowerTwoSailsTwoCellsLeavingNewTilesAndTurningTowardItsSteps) {
    Build(kBoardModeSea);
    Puzzle* ship = Put(38, 0, 0);
    Puzzle* pirate = Put(251, 4, 0);
    ASSERT_EQ(pirate->GetPower(), 2);
    Puzzle* first = mpBoard->GetPuzzle(3, 0);
    first->retain();  // to see it go
    std::set<int> sounds;
    // The grid is updated before the call returns, and the animation follows. The result is the
    // time needed: two cells at 0.5 s each make 1 s.
    float t = mpBoard->MovePirate(pirate, ship, sounds);
    EXPECT_FLOAT_EQ(t, 1.f);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 0), pirate);
    // Each cell the pirate leaves gets a newly drawn tile. The one at (3, 0) must not be the water
    // that was there, because the pirate displaced it on its way.
    Puzzle* leftFirst = mpBoard->GetPuzzle(4, 0);
    Puzzle* leftSecond = mpBoard->GetPuzzle(3, 0);
    ASSERT_TRUE(leftFirst && leftSecond);
    EXPECT_NE(leftSecond, first);
    EXPECT_FALSE(Listed(first));
    // Two steps add a single sound number to the set.
    EXPECT_EQ(sounds.size(), 1u);
    // The checks fall at 0.25 s, halfway through the first step, at 0.75 s, halfway through the
    // second, and at 1.15 s, after the pirate has arrived.
    Run(0.25f);
    EXPECT_TRUE(leftFirst->isVisible());
    EXPECT_FALSE(leftSecond->isVisible()) << "shown as the pirate leaves the second cell";
    EXPECT_EQ(pirate->GetDirectionComponent()->GetCurrentDirection(), kDirectionLeft);
    Run(0.5f);
    EXPECT_TRUE(leftSecond->isVisible());
    Run(0.4f);
    EXPECT_EQ(pirate->getPosition(), mpBoard->GetPositionForPuzzle(2, 0));
    EXPECT_EQ(first->getParent(), nullptr) << "the cell the pirate took is gone";
    first->release();
}

TEST_F(Changers, APirateBesideTheShipShootsAtOnceAndTakesNoMoreThanThePlayerHas) {
    // A shot costs 30 gold but never pushes the player below zero: 100 becomes 70, and 12 becomes
    // 0, not -18. A balance already at 0 or below is left as it is, so -5 stays -5.
    struct Case {
        int gold, expected;
    } cases[] = {{100, 70}, {12, 0}, {0, 0}, {-5, -5}};
    for (const Case& c : cases) {
        Build(kBoardModeSea);
        Puzzle* ship = Put(38, 0, 0);
        Puzzle* pirate = Put(252, 1, 1);
        Profile::GetInstance()->Gold = c.gold;
        std::set<int> sounds;
        // Half a second for the shot alone. The pirate at (1, 1) touches the ship's corner, and a
        // diagonal neighbour counts as beside it.
        EXPECT_FLOAT_EQ(mpBoard->MovePirate(pirate, ship, sounds), 0.5f);
        EXPECT_EQ(mpBoard->GetPuzzle(1, 1), pirate) << "it does not move";
        // The gold is gone and both sounds have played well before the returned half second is
        // over.
        Run(0.2f);
        EXPECT_EQ(Profile::GetInstance()->Gold, c.expected) << "from " << c.gold;
        EXPECT_EQ(Played(169), 1u);
        EXPECT_EQ(Played(170), 1u);
        TearDownWorld();
    }
}

TEST_F(Changers, APirateReachingTheShipWithinItsPowerStopsBesideItAndShoots) {
    Build(kBoardModeSea);
    Puzzle* ship = Put(38, 0, 0);
    Puzzle* pirate = Put(252, 3, 0);  // power 3: two cells to the ship's side
    Profile::GetInstance()->Gold = 100;
    std::set<int> sounds;
    // Two cells at 0.5 s each plus 0.5 s for the shot.
    EXPECT_FLOAT_EQ(mpBoard->MovePirate(pirate, ship, sounds), 1.5f);
    EXPECT_EQ(mpBoard->GetPuzzle(1, 0), pirate);
    // The moves end at 1 s: the gold is still whole at 0.9 s and has dropped by 1.2 s.
    Run(0.9f);
    EXPECT_EQ(Profile::GetInstance()->Gold, 100) << "no shot before the moves end";
    Run(0.3f);
    EXPECT_EQ(Profile::GetInstance()->Gold, 70);
}

// Around each pirate's reach k: a ship k cells off is reached within the reach, one k + 1 off is
// beside the pirate's last cell, one k + 2 off stays out of range; the boss uses the static-data steps.
TEST_F(Changers, APirateShootsWhenItsReachEndsBesideTheShipAndNotOneCellShort) {
    // The ship is at column 0, so distance is the pirate's starting column and endColumn the one
    // it stops in. Kind 251 with reach 2 starts at column 3, stops at 1 and shoots; from column 4
    // it stops at 2, one cell too far. bossSteps matters for kind 253 only.
    struct Case {
        PUZZLE_ID kind;
        int bossSteps, distance, endColumn;
        bool shot;
    } cases[] = {
        {251, 0, 1, 1, true},  {251, 0, 2, 1, true}, {251, 0, 3, 1, true},  {251, 0, 4, 2, false},
        {252, 0, 3, 1, true},  {252, 0, 4, 1, true}, {252, 0, 5, 2, false}, {253, 1, 2, 1, true},
        {253, 1, 3, 2, false}, {253, 2, 3, 1, true}, {253, 2, 4, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " boss steps " << c.bossSteps << " at " << c.distance);
        Build(kBoardModeSea);
        // This setting, not the power of 4 that Build gives kind 253, decides how far that pirate
        // sails: with 1 it gets from column 3 only to column 2.
        Config::GetInstance()->miReservedValue33 = c.bossSteps;
        Puzzle* ship = Put(38, 0, 0);
        Puzzle* pirate = Put(c.kind, c.distance, 0);
        Profile::GetInstance()->Gold = 100;
        std::set<int> sounds;
        float t = mpBoard->MovePirate(pirate, ship, sounds);
        int steps = c.distance - c.endColumn;
        // Kind 251 from column 3 makes two steps and shoots, 1.5 s in all; from column 4 it makes
        // two steps without a shot, 1 s.
        EXPECT_FLOAT_EQ(t, 0.5f * static_cast<float>(steps) + (c.shot ? 0.5f : 0.f));
        EXPECT_EQ(mpBoard->GetPuzzle(c.endColumn, 0), pirate);
        Run(t + 0.3f);
        EXPECT_EQ(Profile::GetInstance()->Gold, c.shot ? 70 : 100);
        EXPECT_EQ(Played(169), c.shot ? 1u : 0u);
        // Set back by hand so that the boss steps of one case do not remain in the shared
        // configuration.
        Config::GetInstance()->miReservedValue33 = 0;
        TearDownWorld();
    }
}

TEST_F(Changers, APirateStopsWhereItIsWhenNoTileCanBeDrawn) {
    Build(kBoardModeSea);
    Puzzle* ship = Put(38, 0, 0);
    Puzzle* pirate = Put(251, 4, 0);
    // Leaves the factory nothing to hand out: the pool of ready tiles is emptied, and the current
    // chance and the four season chances of each definition are set to 0.
    mpBoard->GetFactory()->ClearPool();
    for (const auto& entry : mpBoard->GetFactory()->GetPuzzleDefinitions()) {
        entry.second->SetCurrentProbability(0.f);
        for (int season = 1; season <= 4; ++season) entry.second->SetSeasonProbability(season, 0.f);
    }
    std::set<int> sounds;
    // A step needs a new tile for the cell being left. Without one no step is made, and from four
    // cells away there is no shot either, so no time is used.
    EXPECT_FLOAT_EQ(mpBoard->MovePirate(pirate, ship, sounds), 0.f);
    EXPECT_EQ(mpBoard->GetPuzzle(4, 0), pirate);
    for (int c = 0; c < 6; ++c) EXPECT_NE(mpBoard->GetPuzzle(c, 0), nullptr) << "no cell left empty";
}

TEST_F(Changers, TheNearerPirateMovesFirstThroughTheChangerStep) {
    Build(kBoardModeSea);
    Put(38, 0, 0);
    // The farther pirate is placed and armed first, so the order of placing cannot by itself make
    // the nearer one go first.
    Puzzle* far = Arm(Put(251, 5, 0));
    Puzzle* nearer = Arm(Put(251, 3, 0));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    EXPECT_EQ(mpBoard->GetPuzzle(1, 0), nearer);
    // The farther one finds (1, 0) taken and stops short of it.
    EXPECT_EQ(mpBoard->GetPuzzle(3, 0) == far || mpBoard->GetPuzzle(3, 1) == far || mpBoard->GetPuzzle(2, 1) == far,
              true);
    // The nearer pirate needs two steps and a shot, 1.5 s, so the wait is 1.6 s. The state still
    // holds at 0.5 s and has moved on by 1.7 s, which also shows that the pirates' times are not
    // added up.
    Run(0.5f);
    EXPECT_EQ(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_CHANGERS) << "waits t + 0.1 s";
    Run(1.2f);
    EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
}

TEST_F(Changers, PictureOfAPirateShot) {
    Build(kBoardModeSea);
    Puzzle* ship = Put(38, 0, 0);
    Puzzle* pirate = Put(251, 3, 0);
    std::set<int> sounds;
    mpBoard->MovePirate(pirate, ship, sounds);  // sails to (1, 0), then shoots
    // The second step ends at 1 s, so this picture is taken just before the shot starts.
    Run(0.95f);
    engine::Vec2 middle = (ship->GetTruePosition() + pirate->GetTruePosition()) * 0.5f;
    auto before = testsupport::screenshotNode(mpBoard, 600, 600, "board_pirate_before_shot");
    Run(0.38f);  // the fire ball at the middle of its flight
    auto picture = testsupport::screenshotNode(mpBoard, 600, 600, "board_pirate_shot");
    int x = static_cast<int>(middle.x);
    int y = static_cast<int>(middle.y);
    EXPECT_NE(picture->readPixel(x, y), before->readPixel(x, y)) << "the shot shows between ship and pirate";
    EXPECT_EQ(pirate->GetDirectionComponent()->GetCurrentFilename(), "pirate_1_07.png") << "facing left";
    // The pixel (170, 40) lies inside cell (1, 0), where the pirate has stopped.
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(1 * 100 + 70, 40), "pirate_1_07.png"));
}

TEST_F(Changers, PictureOfLavaFlowingDown) {
    Build(kBoardModeMine);
    Puzzle* lava = Arm(Put(264, 2, 3));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    // The lava already belongs to the lower cell although its picture has barely begun to move.
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), lava);
    Puzzle* left = mpBoard->GetPuzzle(2, 3);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetPuzzleID(), 11);
    Run(0.1f);
    auto picture = testsupport::screenshotNode(mpBoard, 600, 600, "board_lava_flow");
    // The lava, a fifth of the way down, covers the cell's lower part; the overlay shows above it.
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(2 * 100 + 50, 3 * 100 + 80), "mine_puzzle_dirt_lava.png"));
    // Brings the total to 0.7 s, by which time the overlay on the new dirt has been removed and
    // not merely become transparent.
    Run(0.6f);
    EXPECT_EQ(left->GetOverlay(), nullptr) << "the overlay fades and goes";
}

TEST_F(Changers, ThePirateTauntIsTheBossDefeatedOneOrOneOfFiveAndWaitsForTheFirstPirateTutorial) {
    Build(kBoardModeSea);
    std::vector<int> shown;
    auto* listener = new VRNEventListenerFunctional([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        shown.push_back(static_cast<const DisplayDialogData*>(event->GetData())->mpDialog->GetID());
        return false;
    });
    registerListener(listener, kVRNEventDisplayingDialogNotification);
    mvListeners.push_back(listener);

    // With the flag set the dialog is 215. With it cleared, 20 draws must all fall within 210 to
    // 214.
    Profile::GetInstance()->DefeatedPirateBoss = true;
    mpBoard->ShowPirateDialog();
    Profile::GetInstance()->DefeatedPirateBoss = false;
    for (int i = 0; i < 20; ++i) mpBoard->ShowPirateDialog();
    ASSERT_EQ(shown.size(), 21u);
    EXPECT_EQ(shown[0], 215);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_TRUE(shown[i] >= 210 && shown[i] <= 214) << shown[i];

    // Until the first-pirate tutorial of the kind on the board has been played, no taunt.
    shown.clear();
    Put(251, 3, 3);
    // Goes through the check for pirates on the board instead of asking for the dialog directly,
    // as the calls above do; the tutorial condition is applied on this way.
    mpBoard->CheckForPirates();
    EXPECT_TRUE(shown.empty());
}

// ---- the changers ------------------------------------------------------------------------------

TEST_F(Changers, APlantEaterJumpsOntoAPlantLeavingAFillTile) {
    Build(kBoardModeField);
    Puzzle* eater = Arm(Put(35, 0, 0));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    Puzzle* fill = mpBoard->GetPuzzle(0, 0);
    ASSERT_NE(fill, eater);
    EXPECT_EQ(fill->GetPuzzleID(), 1);
    // The new tile is kept busy while the jump is still running.
    EXPECT_TRUE(fill->mbBusy);
    // It took the cell of a plant (kind 4 is the sample's one plant).
    int c = eater->GetColumn(), r = eater->GetRow();
    EXPECT_EQ(mpBoard->GetPuzzle(c, r), eater);
    // Build gave kind 1 + (c + 2 * r) % 5, so a remainder of 3 means kind 4, as at (3, 0) or (1,
    // 1). The eater's own corner has remainder 0.
    EXPECT_EQ((c + 2 * r) % 5, 3) << "a cell that held kind 4";
    EXPECT_TRUE(eater->mbMoved);
    EXPECT_TRUE(eater->mbPoisoned) << "kind 4 carries property 16: its eater is poisoned";
    EXPECT_EQ(Sent(kVRNEventAchievementEventObstacleActivated), 1u);
    // The jump sound and the end of the changers state both come after the switch, so time has to
    // pass before they can be checked.
    Run(0.7f);
    EXPECT_EQ(Played(61), 1u);
    EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
}

TEST_F(Changers, AGrowingPlantWithoutAPlantToTakeIsResetAndLeavesNoCopy) {
    Build(kBoardModeField);
    // Build puts kind 4 on about a fifth of the cells. Turning those into kind 1 leaves the
    // growing plant nothing to take.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            if (mpBoard->GetPuzzle(c, r)->GetPuzzleID() == 4) mpBoard->GetPuzzle(c, r)->ChangeType(1);
    Puzzle* plant = Arm(Put(246, 2, 2));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 2), plant);
    // Growing would leave a second tile of kind 246 on the board, so a count of one shows that a
    // failed attempt leaves nothing behind.
    EXPECT_EQ(mpBoard->GetAllPuzzlesByID(246).size(), 1u);
    EXPECT_EQ(Sent(kVRNEventAchievementEventObstacleActivated), 0u);
    EXPECT_NE(mpBoard->GetState(), BOARD_STATE_UPDATING_OBSTACLES_CHANGERS) << "nothing moved: no wait";
}

TEST_F(Changers, ASwallowerWithNothingToSwallowDissolvesIntoShallowWater) {
    Build(kBoardModeSea);
    Puzzle* swallower = Arm(Put(249, 3, 3));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    // The swallower leaves the obstacle list at once, while its tile is replaced only as time
    // passes.
    EXPECT_FALSE(Listed(swallower));
    Run(0.5f);
    Puzzle* water = mpBoard->GetPuzzle(3, 3);
    ASSERT_NE(water, nullptr);
    EXPECT_NE(water, swallower);
    EXPECT_EQ(water->GetPuzzleID(), 23);
    EXPECT_TRUE(water->isVisible());
}

TEST_F(Changers, AWhirlBesideTheShipCatchesItAndDeepWaterFillsItsCell) {
    Build(kBoardModeSea);
    Puzzle* ship = Put(38, 0, 0);
    Puzzle* whirl = Arm(Put(247, 1, 1));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    // The ship stays in its cell and is marked as caught, while the whirl is used up and deep
    // water, kind 28, takes its place. A diagonal neighbour is close enough.
    EXPECT_EQ(mpBoard->GetPuzzle(0, 0), ship);
    EXPECT_EQ(mpBoard->GetPuzzle(1, 1)->GetPuzzleID(), 28);
    EXPECT_FALSE(Listed(whirl));
    EXPECT_EQ(mpBoard->GetCaughtShip(), ship);
    EXPECT_EQ(Sent(kVRNEventAchievementEventObstacleActivated), 1u);
}

TEST_F(Changers, AWhirlDriftsOneStepTowardTheShipAndWaitsWhenTheStepIsBusy) {
    Build(kBoardModeSea);
    Put(38, 0, 0);
    Puzzle* whirl = Arm(Put(247, 3, 0));
    // Marks the very cell the whirl would step onto. It must wait instead of going around.
    mpBoard->GetPuzzle(2, 0)->mbBusy = true;
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    EXPECT_EQ(mpBoard->GetPuzzle(3, 0), whirl) << "the busy step makes it wait";

    TearDownWorld();
    Build(kBoardModeSea);
    Put(38, 0, 0);
    whirl = Arm(Put(247, 3, 0));
    Puzzle* water = mpBoard->GetPuzzle(2, 0);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    EXPECT_EQ(mpBoard->GetPuzzle(2, 0), whirl);
    // The same water object now stands in the whirl's old cell: the two trade places and no new
    // tile is drawn.
    EXPECT_EQ(mpBoard->GetPuzzle(3, 0), water) << "the two exchange cells";
}

TEST_F(Changers, AWhirlBlockedDiagonallyByAWhirlTakesTheNearerStraightStep) {
    Build(kBoardModeSea);
    // Measured in rows and columns both straight steps are 4 from the ship, so only the
    // straight-line distance tells them apart: squared it is 4 + 4 = 8 from (2, 3) and 9 + 1 = 10
    // from (3, 2).
    Put(38, 0, 1);
    Put(247, 2, 2);  // the diagonal step of the whirl at (3, 3)
    Puzzle* whirl = Arm(Put(247, 3, 3));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    // (2, 3) is nearer to (0, 1) than (3, 2).
    EXPECT_EQ(mpBoard->GetPuzzle(2, 3), whirl);
}

// Blocked diagonally with both straight steps equally near the ship, the whirl may take either:
// over a run of draws each one comes up, and it never takes another cell.
TEST_F(Changers, AWhirlBlockedDiagonallyBetweenTwoEquallyNearStepsTakesEither) {
    unsigned short probe[3] = {0, 0, 0};
    // seed48 is the call that gives access to the current generator state: it installs a new one
    // and returns a pointer to the old. That buffer belongs to the library and is overwritten by
    // later calls, hence the copy into saved.
    const unsigned short* state = seed48(probe);
    unsigned short saved[3] = {state[0], state[1], state[2]};
    bool across = false;
    bool upDown = false;
    for (long seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Build(kBoardModeSea);
        Put(38, 1, 1);
        Put(247, 2, 2);  // the diagonal step of the whirl at (3, 3)
        Puzzle* whirl = Arm(Put(247, 3, 3));
        // Seeded after the board is built, so the draws made while building do not shift those of
        // the step. With fixed seeds the choices repeat from run to run.
        srand48(seed);
        mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
        const auto cell = std::make_pair(whirl->GetColumn(), whirl->GetRow());
        EXPECT_TRUE(cell == std::make_pair(2, 3) || cell == std::make_pair(3, 2)) << cell.first << "," << cell.second;
        across = across || cell == std::make_pair(2, 3);
        upDown = upDown || cell == std::make_pair(3, 2);
        TearDownWorld();
    }
    // Puts the generator back where it was, so this test does not change the random draws of later
    // ones.
    seed48(saved);
    EXPECT_TRUE(across);
    EXPECT_TRUE(upDown);
}

TEST_F(Changers, LavaInTheLowestRowLeavesTheBoardAndLavaAboveLavaOnlyBurns) {
    Build(kBoardModeMine);
    Puzzle* lower = Arm(Put(264, 2, 0));
    lower->retain();  // to see it go
    Puzzle* upper = Arm(Put(264, 4, 1));
    // This lava is not armed. It only blocks the way down for the one above it.
    Put(264, 4, 0);
    Puzzle* side = mpBoard->GetPuzzle(5, 1);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    EXPECT_FALSE(Listed(lower));
    EXPECT_EQ(mpBoard->GetPuzzle(2, 0)->GetPuzzleID(), 11);
    EXPECT_EQ(mpBoard->GetPuzzle(4, 1), upper) << "above lava it stays";
    // The burning of the side tile and the removal of the lava that left the board take time,
    // unlike the changes to the grid checked above.
    Run(1.f);
    EXPECT_EQ(side->GetPuzzleID(), 37) << "but burns its sides";
    EXPECT_EQ(lower->getParent(), nullptr);
    lower->release();
}

TEST_F(Changers, LavaBesideAMapTurnsEveryMapAndChestIntoDirt) {
    Build(kBoardModeMine);
    Put(85, 3, 2);
    // Placed far from the lava at (2, 2), which touches only the map at (3, 2). That the chest
    // changes too shows that the effect covers the whole board.
    Puzzle* chest = Put(103, 5, 5);
    Arm(Put(264, 2, 2));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    // One event for the whole incident. The map count is 0 at once, while the chest turns to dirt
    // only after some time.
    EXPECT_EQ(Sent(kVRNEventMapDestroyed), 1u);
    EXPECT_EQ(mpBoard->GetNumberOfMapsOnBoard(), 0);
    Run(1.f);
    EXPECT_EQ(chest->GetPuzzleID(), 11);
}

// The kinds standing on a row of cells from (2, 4), by cell.
using Placed = std::map<std::pair<int, int>, PUZZLE_ID>;

TEST_F(Changers, ARatTakesAPreferredAnimalFirstAndAnAvoidedOneOnlyWhenNoOtherIsLeft) {
    struct JumpCase {
        std::vector<PUZZLE_ID> kinds;
        PUZZLE_ID taken;
    };
    // All of type 4: 25 given property 8 (preferred), 46 plain, 24 given property 2 (avoided).
    const JumpCase cases[] = {{{24, 46, 25}, 25}, {{24, 46}, 46}, {{24}, 24}};
    // In the first two cases the avoided kind 24 is placed first, so taking the first animal found
    // would fail.
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.taken);
        Build(kBoardModeField);
        Config* config = Config::GetInstance();
        // The animal given WolfRepeller is the one the rat goes for first, and the one given
        // WolfAttractor is its last choice.
        config->GetGlobalPuzzleDefinition(25)->AddSpecialProperty(WolfRepeller);
        config->GetGlobalPuzzleDefinition(24)->AddSpecialProperty(WolfAttractor);
        Placed placed;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            const int column = 2 + static_cast<int>(i);
            Put(c.kinds[i], column, 4);
            placed[{column, 4}] = c.kinds[i];
        }
        Puzzle* rat = Arm(Put(34, 0, 0));
        mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
        ASSERT_NE(mpBoard->GetPuzzle(0, 0), rat);
        // A cell outside the row has no entry, so the map yields 0 for it, which matches no case.
        // The prey can be far off: the rat jumps from (0, 0) to row 4.
        EXPECT_EQ(placed[std::make_pair(rat->GetColumn(), rat->GetRow())], c.taken);
        EXPECT_EQ(Played(62), 1u) << "the rat's jump sound, once";
        EXPECT_FALSE(rat->mbPoisoned) << "no prey here carries property 16";
        TearDownWorld();
    }
}

TEST_F(Changers, TheRatsSwampGoesToTheTileItLeavesAndItsPreysSwampToTheRat) {
    Build(kBoardModeField);
    Puzzle* prey = Put(46, 4, 4);
    Puzzle* rat = Arm(Put(34, 0, 0));
    Puzzle* underRat = mpWorld->Tile(263);
    Puzzle* underPrey = mpWorld->Tile(263);
    // Pairs each swamp tile with the tile standing on it; the two checks below make sure of that
    // before the jump.
    mpBoard->ProcessBackgroundPuzzle(underRat, rat, 0.f);
    mpBoard->ProcessBackgroundPuzzle(underPrey, prey, 0.f);
    ASSERT_EQ(rat->mpPairedPuzzle, underRat);
    ASSERT_EQ(prey->mpPairedPuzzle, underPrey);
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    Puzzle* fill = mpBoard->GetPuzzle(0, 0);
    ASSERT_NE(fill, rat);
    EXPECT_EQ(mpBoard->GetPuzzle(4, 4), rat);
    // The swamps stay with their cells while the rat moves: the one from (0, 0) passes to the fill
    // tile, and the one from (4, 4) passes from the prey to the rat. The eaten prey keeps no link.
    EXPECT_EQ(fill->mpPairedPuzzle, underRat);
    EXPECT_EQ(rat->mpPairedPuzzle, underPrey);
    EXPECT_EQ(prey->mpPairedPuzzle, nullptr);
    Run(1.f);
    EXPECT_EQ(std::make_pair(underRat->GetColumn(), underRat->GetRow()), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(underPrey->GetColumn(), underPrey->GetRow()), std::make_pair(4, 4));
}

TEST_F(Changers, ASwallowerTakesItsFirstTypeBeforeAHigherLevelOfItsSecond) {
    struct SwallowCase {
        std::vector<std::pair<PUZZLE_ID, std::pair<int, int>>> neighbours;
        std::pair<int, int> taken;
    };
    // 30 is type 11 at level 2, 32 type 9 at level 3.
    const SwallowCase cases[] = {{{{32, {2, 2}}, {30, {4, 4}}}, {4, 4}}, {{{32, {2, 2}}}, {2, 2}}};
    for (const SwallowCase& c : cases) {
        SCOPED_TRACE(c.neighbours.size());
        Build(kBoardModeSea);
        for (const auto& [kind, cell] : c.neighbours) Put(kind, cell.first, cell.second);
        Puzzle* swallower = Arm(Put(249, 3, 3));
        mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
        EXPECT_EQ(mpBoard->GetPuzzle(c.taken.first, c.taken.second), swallower);
        EXPECT_EQ(mpBoard->GetPuzzle(3, 3)->GetPuzzleID(), 23) << "shallow water where it was";
        EXPECT_TRUE(Listed(swallower));
        EXPECT_FALSE(swallower->mbDissolve);
        EXPECT_EQ(Sent(kVRNEventAchievementEventObstacleActivated), 1u);
        Run(0.7f);
        EXPECT_EQ(Played(116), 0u) << "the large swallower's sound only";
        TearDownWorld();
    }
}

// Among neighbours of its first type the swallower takes the highest level, wherever it lies.
TEST_F(Changers, ASwallowerTakesTheHighestLevelAmongNeighboursOfOneType) {
    struct SwallowCase {
        const char* name;
        std::vector<std::pair<PUZZLE_ID, std::pair<int, int>>> neighbours;
        std::pair<int, int> taken;
    };
    // 30 is type 11 at level 2; 31 is a copy of it at level 4.
    const SwallowCase cases[] = {
        {"higher level after", {{30, {2, 2}}, {31, {4, 4}}}, {4, 4}},
        {"higher level first", {{31, {2, 2}}, {30, {4, 4}}}, {2, 2}},
        {"one higher among lower ones", {{30, {2, 4}}, {31, {3, 2}}, {30, {4, 3}}}, {3, 2}},
    };
    for (const SwallowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kBoardModeSea);
        // Builds a definition from a text row in memory. The first field is the id, 31, the fourth
        // the type, 11, and the sixteenth the level, 4. It has to be parsed before Put can place
        // that kind.
        DataFile copy("Config/puzzle_def.csv",
                      "header\n31,3,148,11,puzzle_name_30,shrimp.png,0,30,-1,-1,3,-1,0,-1,-1,4,0,0,0,0,2,-1,0,-1,0,0,"
                      "0,1,0,0,-1,2,-1,-1,-1,puzzle_desc_30,0,0,0,1,0\n",
                      CellRule::kCollapseRuns);
        DataRow row;
        ASSERT_TRUE(copy.NextRow(row));
        Config::GetInstance()->ParseSinglePuzzleDefinition(row);
        ASSERT_EQ(Config::GetInstance()->GetGlobalPuzzleDefinition(31)->GetLevel(), 4);
        for (const auto& [kind, cell] : c.neighbours) Put(kind, cell.first, cell.second);
        Puzzle* swallower = Arm(Put(249, 3, 3));
        mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
        EXPECT_EQ(mpBoard->GetPuzzle(c.taken.first, c.taken.second), swallower);
        // The neighbours that were not chosen must keep both their cell and their kind.
        for (const auto& [kind, cell] : c.neighbours) {
            if (cell == c.taken) continue;
            EXPECT_EQ(mpBoard->GetPuzzle(cell.first, cell.second)->GetPuzzleID(), kind);
        }
        TearDownWorld();
    }
}

// The large swallower eats types 10, then 8, the highest level among them, leaves deep water and
// sounds 116; the small one's types are nothing to it.
TEST_F(Changers, TheLargeSwallowerTakesItsOwnTypesByLevelAndLeavesDeepWater) {
    struct SwallowCase {
        const char* name;
        std::vector<std::pair<PUZZLE_ID, std::pair<int, int>>> neighbours;
        std::pair<int, int> taken;  // (-1, -1): nothing taken
    };
    // Copies of the shrimp: 50 type 10 at level 2, 51 type 10 at level 4, 52 type 8 at level 5.
    const SwallowCase cases[] = {
        {"the higher level of its first type", {{50, {2, 2}}, {51, {4, 4}}}, {4, 4}},
        {"its first type before a higher level of its second", {{52, {2, 2}}, {50, {4, 4}}}, {4, 4}},
        {"its second type alone", {{52, {2, 4}}}, {2, 4}},
        {"only the small swallower's types", {{30, {2, 2}}, {32, {4, 4}}}, {-1, -1}},
    };
    for (const SwallowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kBoardModeSea);
        // Each row differs from the others only in id, type and level, so nothing else can explain
        // the choice between the copies.
        for (const auto& [id, type, level] : {std::tuple{50, 10, 2}, std::tuple{51, 10, 4}, std::tuple{52, 8, 5}}) {
            const std::string line = std::to_string(id) + ",3,148," + std::to_string(type) +
                                     ",puzzle_name_30,shrimp.png,0,30,-1,-1,3,-1,0,-1,-1," + std::to_string(level) +
                                     ",0,0,0,0,2,-1,0,-1,0,0,0,1,0,0,-1,2,-1,-1,-1,puzzle_desc_30,0,0,0,1,0\n";
            DataFile copy("Config/puzzle_def.csv", "header\n" + line, CellRule::kCollapseRuns);
            DataRow row;
            ASSERT_TRUE(copy.NextRow(row));
            Config::GetInstance()->ParseSinglePuzzleDefinition(row);
            ASSERT_EQ(Config::GetInstance()->GetGlobalPuzzleDefinition(id)->GetLevel(), level);
        }
        for (const auto& [kind, cell] : c.neighbours) Put(kind, cell.first, cell.second);
        Puzzle* swallower = Arm(Put(250, 3, 3));
        mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
        // A target of (-1, -1) selects the branch in which the swallower finds no food and
        // dissolves.
        const bool takes = c.taken.first >= 0;
        if (takes) {
            EXPECT_EQ(mpBoard->GetPuzzle(c.taken.first, c.taken.second), swallower);
            EXPECT_EQ(mpBoard->GetPuzzle(3, 3)->GetPuzzleID(), 28) << "deep water where it was";
            for (const auto& [kind, cell] : c.neighbours)
                if (cell != c.taken) {
                    EXPECT_EQ(mpBoard->GetPuzzle(cell.first, cell.second)->GetPuzzleID(), kind);
                }
        } else {
            EXPECT_FALSE(Listed(swallower));
        }
        EXPECT_EQ(Sent(kVRNEventAchievementEventObstacleActivated), takes ? 1u : 0u);
        // The sound and the dissolving both show only after some time. In both branches the
        // swallower's old cell ends as deep water.
        Run(0.7f);
        EXPECT_EQ(Played(116), takes ? 1u : 0u);
        if (!takes) {
            EXPECT_EQ(mpBoard->GetPuzzle(3, 3)->GetPuzzleID(), 28) << "dissolved into deep water";
        }
        TearDownWorld();
    }
}

TEST_F(Changers, GasBesideLavaExplodesAsOneGroupInTheSameStep) {
    Build(kBoardModeMine);
    Puzzle* near = Put(36, 3, 3);
    // This gas touches only the other gas at (3, 3), not the lava at (2, 3), so it can go off only
    // as part of the group.
    Puzzle* far = Put(36, 4, 3);
    ASSERT_TRUE(Listed(near));
    ASSERT_TRUE(Listed(far));
    Arm(Put(264, 2, 3));
    mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
    // The gas beside the lava and the gas joined to it leave the list together.
    EXPECT_FALSE(Listed(near));
    EXPECT_FALSE(Listed(far));
    EXPECT_NE(near->GetPuzzleID(), 37) << "gas is not burnt, it explodes";
}

TEST_F(Changers, TheLavaGlowPulsesOnlyBelowAnEmissionRateOf200) {
    // One rate below the limit and one exactly on it: 50 is raised to 200 for the pulse and then
    // restored, while 200 starts no action and stays as it is.
    for (float rate : {50.f, 200.f}) {
        SCOPED_TRACE(rate);
        Build(kBoardModeMine);
        Puzzle* lava = Arm(Put(264, 2, 3));
        engine::ParticleSystem* glow = lava->GetSpecialParticles();
        ASSERT_NE(glow, nullptr);
        glow->setEmissionRate(rate);
        mpBoard->ChangeState(BOARD_STATE_UPDATING_OBSTACLES_CHANGERS);
        // The action with tag 501 is the running pulse. It is there straight after the state
        // change and gone 0.6 s later.
        const bool pulsing = glow->getActionByTag(501) != nullptr;
        EXPECT_EQ(pulsing, rate < 200.f);
        EXPECT_FLOAT_EQ(glow->getEmissionRate(), 200.f);
        Run(0.6f);
        EXPECT_EQ(glow->getActionByTag(501), nullptr);
        EXPECT_FLOAT_EQ(glow->getEmissionRate(), rate) << "the rate it had comes back";
        TearDownWorld();
    }
}

}  // namespace

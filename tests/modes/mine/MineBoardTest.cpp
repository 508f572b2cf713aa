/*
 * Drives the mine board through a scripted source of random draws, so that spawning, collection,
 * gravity, lights and glitter can be checked move by move. A test first sets the visit on the time
 * bar and then builds the board, because creating and filling the board already reads the bar's
 * tier and takes draws. After that the bar's time and the queue of draws are the two inputs:
 * moving the indicator picks tier and move, and the queue decides the chances. The last tests use
 * a board with its own generator, and then a whole board scene whose picture is probed pixel by
 * pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardSave.h"
#include "board/BoardTestSupport.h"
#include "board/LightSource.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/MineData.h"
#include "data/MorpherDefinition.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "modes/FramePixels.h"
#include "modes/mine/MineBoard.h"
#include "modes/mine/MineTimeFlowBar.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/WidgetTestSupport.h"

namespace {

using boardtest::SampleWorld;
using modestest::FrameCentre;
using modestest::Near;

// A mine board whose draws come from a script; once the script is spent every draw is 0.99, which
// no chance of the mine passes.
class RiggedMine : public MineBoard {
public:
    // Taken from the front, one per draw. Tests replace the whole queue between steps, and what is
    // left in it afterwards shows which chances were not drawn.
    std::deque<float> mvDraws;
    // Counts the 0.99 draws of a spent script too, so an unchanged count proves that nothing was
    // drawn, which an empty queue alone cannot.
    int miDrawsTaken = 0;
    using MineBoard::ChooseMorpherDefinition;

protected:
    // The count goes up before the queue is looked at, so fallback draws are counted like scripted
    // ones.
    float DrawFraction() override {
        ++miDrawsTaken;
        if (mvDraws.empty()) return 0.99f;
        float draw = mvDraws.front();
        mvDraws.pop_front();
        return draw;
    }
};

// The sample world with a mine of four 10-move tiers and a capacity of 40, its preset holding the
// nine morpher kinds (never drawn), the profile and a recording audio manager.
class MineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder writes into mvPlayed, a member of the fixture, so the list outlives the
        // audio manager, which TearDown cleans up last.
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvPlayed), 1.f, 1.f);
        mpWorld = std::make_unique<SampleWorld>();
        Profile::Create();
        LocalisationManager::Create();
        for (const char* atlas :
             {"Atlases/Animations_Village.plist", "Atlases/Animations_Puzzles.plist", "Atlases/Animations_Shine.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        // Four tiers of 10 add up to the capacity of 40 set next, so a visit of 40 moves uses each
        // tier at its full length.
        for (int& length : mMine.miTierLength) length = 10;
        mMine.miMoves = 40;
        Ruleset()->mpMineData = &mMine;
        auto* preset = Ruleset()->GetBoardPresetForBoardMode(kBoardModeMine);
        // The kinds must be in the preset although they are not drawn from it:
        // RemoveIllegalMorphers drops a definition whose kind the preset lacks, and no morpher
        // could then be chosen.
        for (PUZZLE_ID id = 254; id <= 262; ++id) preset->insert(boardtest::Entry(id, 0.f));
        // Comes after the inserts, so that the active puzzles are set from a preset that already
        // holds the morphers.
        Ruleset()->SetActivePuzzlesFromPreset();
    }
    void TearDown() override {
        // Swapping in an empty scene and stepping twice lets the old scene go, with its bar and
        // boards, while the ruleset, profile and localisation they may use still exist.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mpWorld->Harness().step();
        mpWorld->Harness().step();
        // The ruleset points at a member of this fixture. It belongs to the world, so the pointer
        // has to be cleared before the world is reset.
        Ruleset()->mpMineData = nullptr;
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        mpWorld.reset();
        AudioManager::Cleanup();
    }
    GameRuleset* Ruleset() const { return mpWorld->Ruleset(); }
    // The mine's bar on a scene of its own, reset for a visit from tier 1.
    MineTimeFlowBar* Bar(int visit, std::vector<int> unlocked) {
        // The visit is written before Reset, which reads it through the ruleset's mine data. The
        // list of unlocked tiers needs at least four entries, since it is indexed without a check.
        mMine.miEntryMoves = visit;
        mMine.miStartingTier = 0;
        for (int tier = 0; tier < 4; ++tier) mMine.mbTierUnlocked[tier] = unlocked[static_cast<size_t>(tier)];
        // Scene and bar are made on the first call only. A later call resets the same bar, so a
        // board built earlier goes on with the new tiers, as the test of tier 4 relies on.
        if (!mpBar) {
            mpScene = engine::Scene::create();
            mpWorld->Harness().runScene(mpScene);
            mpBar = dynamic_cast<MineTimeFlowBar*>(TimeFlowBar::create(kBoardModeMine, 600.f));
            mpScene->addChild(mpBar);
        }
        mpBar->Reset(Ruleset());
        return mpBar;
    }
    // A filled board of the sample mine on the bar's scene.
    RiggedMine* Mine(std::deque<float> draws) {
        auto* board = new RiggedMine();
        board->autorelease();
        // The script must be in place before init and the fill, because a new board takes its
        // first draws there: whether morphers are allowed, whether the tier is armed, and the
        // first move's chance.
        board->mvDraws = std::move(draws);
        EXPECT_TRUE(board->init(nullptr, kBoardModeMine, Ruleset()));
        // The board is autoreleased, so the scene is what keeps it alive once the harness steps.
        // Tests therefore call Bar first, which creates that scene.
        if (mpScene) mpScene->addChild(board);
        board->StartFillBoard();
        return board;
    }
    static void Paint(::Board* board, PUZZLE_ID id) {
        // Needs a filled board, as the tiles are used without a null check. One kind everywhere
        // removes what the random fill left behind, such as tiles with a light of their own.
        for (int c = 0; c < board->GetColumnsCount(); ++c)
            for (int r = 0; r < board->GetRowsCount(); ++r) board->GetPuzzle(c, r)->ChangeType(id);
    }
    size_t Played(int sound) const { return boardtest::CountPlayed(mvPlayed, sound); }

    std::vector<std::string> mvPlayed;
    std::unique_ptr<SampleWorld> mpWorld;
    MineData mMine;
    engine::Scene* mpScene = nullptr;
    MineTimeFlowBar* mpBar = nullptr;
};

// ---- morphers ----------------------------------------------------------------------------------

TEST_F(MineFixture, TierArithmeticFollowsTheBarsTierList) {
    Bar(25, {1, 1, 1, 0});  // tiers 1, 2, 3 of 10, 10, 5
    RiggedMine* mine = Mine({0.9f, 0.9f});
    // The index is a position in the bar's list counted from 0, so tier 3 gives 2. An absent tier
    // also gives 0, the same answer as the first tier.
    EXPECT_EQ(mine->CurrentTierIndex(3), 2);
    EXPECT_EQ(mine->CurrentTierIndex(4), 0) << "absent";
    // Tiers 1 and 2 take 10 moves each, so move 23 is 23 - 20 = 3 moves into tier 3.
    EXPECT_EQ(mine->ConvertTimeToTierTime(23, 3), 3);
    EXPECT_EQ(mine->ConvertTimeToTierTime(7, 1), 7);
    EXPECT_EQ(mine->ConvertTimeToTierTime(7, 4), 7) << "absent: unchanged";
    // The visit ends at 25, which cuts tier 3 to 5 on the bar. Spawn chances work with the length
    // from the mine data, which is 10.
    EXPECT_EQ(mine->CalculateRealTierLength(3, 3), 10) << "the mine's tier, not the bar's 5";
    EXPECT_EQ(mine->CalculateRealTierLength(1, 1), 40) << "a timeline ending at tier 1 takes the capacity";
    // The chance per move rises through the tier and is certain on its last move.
    mine->mvDraws = {0.4f, 0.41f};
    // Move 3 is the fourth of ten, so the chance is (3 + 1) / 10 = 0.4. A draw equal to the chance
    // passes, and 0.41 does not.
    EXPECT_TRUE(mine->TryToSpawnMorpherForMove(3, 10));
    EXPECT_FALSE(mine->TryToSpawnMorpherForMove(3, 10));
    const int taken = mine->miDrawsTaken;
    // Move 9 is the tenth of ten. The chance has reached 1, so the answer is given without a draw.
    EXPECT_TRUE(mine->TryToSpawnMorpherForMove(9, 10));
    EXPECT_EQ(mine->miDrawsTaken, taken) << "the last move draws nothing";
    EXPECT_FALSE(mine->TryToSpawnMorpherForMove(0, 0)) << "a tier of no length";
    mMine.miTierLength[2] = 0;
    Ruleset()->mpMineData = nullptr;
    // Without mine data the length is 0, which the spawn check above answers with false.
    EXPECT_EQ(mine->CalculateRealTierLength(3, 3), 0);
}

TEST_F(MineFixture, EarlierTiersArmOnceAtTheirFirstMoveTheLastTierAlways) {
    MineTimeFlowBar* bar = Bar(30, {1, 1, 1, 0});  // 10, 10, 10
    // Allowed (0.1 <= 0.15), tier 1 not armed (0.9 > 0.3).
    RiggedMine* mine = Mine({0.1f, 0.9f});
    EXPECT_TRUE(mine->AreMorphersAllowed());
    EXPECT_FALSE(mine->IsMorpherArmed());
    EXPECT_EQ(mine->miDrawsTaken, 2);
    // Moves 1 to 9 lie in tier 1, whose one arming draw was spent while the board was made. An
    // unarmed tier stops the attempt before the move's own chance is drawn.
    for (int move = 1; move < 10; ++move) {
        bar->MoveIndicator(1, 0.f);
        EXPECT_FALSE(mine->TryToSpawnMorpher());
    }
    EXPECT_EQ(mine->miDrawsTaken, 2) << "inside a tier nothing is drawn while unarmed";
    // Tier 2's first move: 0.31 misses the 0.3.
    bar->MoveIndicator(1, 0.f);
    // Time is 10, where tier 2 starts. The script holds only the arming draw, because a miss ends
    // the attempt.
    mine->mvDraws = {0.31f};
    EXPECT_FALSE(mine->TryToSpawnMorpher());
    EXPECT_FALSE(mine->IsMorpherArmed());
    bar->MoveIndicator(1, 0.f);
    EXPECT_FALSE(mine->TryToSpawnMorpher());
    EXPECT_EQ(mine->miDrawsTaken, 3) << "drawn once per tier";
    // Tier 3 ends the timeline: armed at its first move without a draw; the move's own chance is
    // 1/10 and 0.5 misses it.
    bar->MoveIndicator(9, 0.f);
    // The moves so far are 9 + 1 + 1 + 9 = 20, the start of tier 3.
    ASSERT_EQ(bar->GetCurrentSeason(), 3);
    mine->mvDraws = {0.5f};
    EXPECT_FALSE(mine->TryToSpawnMorpher());
    EXPECT_TRUE(mine->IsMorpherArmed());
    EXPECT_EQ(mine->miDrawsTaken, 4);
    // Certain on the tier's last move.
    bar->MoveIndicator(9, 0.f);
    // Time 29 is the tenth move of tier 3, which spans 20 to 29, so its chance is 10/10.
    EXPECT_TRUE(mine->TryToSpawnMorpher());
}

TEST_F(MineFixture, AnEarlierTierArmedStaysArmedAndOneMorpherIsAllABoardGets) {
    MineTimeFlowBar* bar = Bar(30, {1, 1, 1, 0});
    // Allowed, tier 1 armed at 0.3 exactly, the first move's 1/10 missed, then the board is filled.
    RiggedMine* mine = Mine({0.1f, 0.3f, 0.5f});
    EXPECT_TRUE(mine->IsMorpherArmed());
    EXPECT_TRUE(mine->GetMorphers().empty());
    // From 0 straight to 10, the first move of tier 2. The arming from tier 1 carries over, which
    // leaves only the move's chance to draw.
    bar->MoveIndicator(10, 0.f);
    mine->mvDraws = {0.2f};  // 1/10 at tier 2's first move: missed, and no new arming draw
    EXPECT_FALSE(mine->TryToSpawnMorpher());
    EXPECT_TRUE(mine->mvDraws.empty());
    // A morpher placed: no second one, even on a last move.
    Puzzle* tile = mine->GetPuzzle(2, 2);
    tile->ChangeType(257);
    mine->TryToAddMorpher(tile);
    // Time 19 is the last move of tier 2, where an armed board would spawn for certain. The
    // refusal can therefore only come from the morpher already on the board.
    bar->MoveIndicator(9, 0.f);
    EXPECT_FALSE(mine->TryToSpawnMorpher());
}

TEST_F(MineFixture, ANewBoardPlacesTheTutorialMorpherOnARoundedPickOfItsTiles) {
    Bar(30, {1, 1, 1, 0});
    // A new profile starts with the flag set. It replaces the draw for the definition by a fixed
    // choice, which is why the script below has no number for it.
    ASSERT_TRUE(Profile::GetInstance()->ShouldSpawnTutorialMorpher);
    // Allowed, armed, the first move's 1/10 met, then the tile pick: 0 takes the first tile.
    RiggedMine* mine = Mine({0.1f, 0.2f, 0.05f, 0.f});
    Puzzle* morpher = mine->GetPuzzle(0, 0);
    EXPECT_EQ(morpher->GetPuzzleID(), 254) << "tier 1's first morpher that turns into dirt (11)";
    EXPECT_EQ(morpher->GetCounter(), 3);
    ASSERT_EQ(mine->GetMorphers().size(), 1u);
    EXPECT_EQ(mine->GetMorphers()[0], morpher);
    // The registry is keyed by the morpher's puzzle kind and holds its definition, here 254 with
    // definition 1.
    ASSERT_EQ(mine->GetMorpherRegistry().count(254), 1u);
    EXPECT_EQ(mine->GetMorpherRegistry()[254]->miId, 1);
    // Cleared by the spawn, so the fixed choice happens once per profile.
    EXPECT_FALSE(Profile::GetInstance()->ShouldSpawnTutorialMorpher);
    // Without the flag a rounded pick among tier 1's three: 0.74 -> floor(1.98) = 1, 0.76 -> 2.
    mine->mvDraws = {0.74f, 0.76f, 0.24f};
    EXPECT_EQ(mine->ChooseMorpherDefinition()->miId, 2);
    EXPECT_EQ(mine->ChooseMorpherDefinition()->miId, 3);
    EXPECT_EQ(mine->ChooseMorpherDefinition()->miId, 1);
    // The first registration of a kind stays.
    MorpherDefinition other;
    // The new definition is a local variable. As the first entry is kept, the registry is not left
    // pointing at it when the test ends.
    mine->RegisterMorpher(254, &other);
    EXPECT_EQ(mine->GetMorpherRegistry()[254]->miId, 1);
}

TEST_F(MineFixture, MorphersOutsideThePresetAreNotLegal) {
    Bar(30, {1, 1, 1, 0});
    RiggedMine* mine = Mine({0.9f});
    auto* preset = Ruleset()->GetBoardPresetForBoardMode(kBoardModeMine);
    // The preset holds raw pointers, so an entry taken out by hand is deleted by hand. The
    // iterator goes on from what erase returns, since the old one is invalid by then.
    for (auto it = preset->begin(); it != preset->end();) {
        if ((*it)->miPuzzleID == 255) {
            delete *it;
            it = preset->erase(it);
        } else {
            ++it;
        }
    }
    std::vector<MorpherDefinition*> tier1 = Config::GetInstance()->GetMorpherDefinitionsForTier(1);
    ASSERT_EQ(tier1.size(), 3u);
    std::vector<MorpherDefinition*> legal = mine->RemoveIllegalMorphers(tier1);
    // What remains keeps its order: 254, 255, 256 becomes 254, 256. The order matters because the
    // choice is made by index.
    ASSERT_EQ(legal.size(), 2u);
    EXPECT_EQ(legal[0]->miMorpherPuzzle, 254);
    EXPECT_EQ(legal[1]->miMorpherPuzzle, 256);
    // Tier 4 has no morpher at all: nothing chosen, nothing drawn.
    mine->mvDraws.clear();
    const int taken = mine->miDrawsTaken;
    // Resets the bar the board already uses to a visit of 40 with four tiers. Tier 4 then covers
    // moves 30 to 39, and 35 lies inside it.
    Bar(40, {1, 1, 1, 1});
    mpBar->MoveIndicator(35, 0.f);
    ASSERT_EQ(mpBar->GetCurrentSeason(), 4);
    EXPECT_EQ(mine->ChooseMorpherDefinition(), nullptr);
    EXPECT_EQ(mine->miDrawsTaken, taken);
}

TEST_F(MineFixture, ARestoredBoardNeverSpawnsAMorpher) {
    Bar(30, {1, 1, 1, 0});
    RiggedMine* played = Mine({0.1f, 0.2f, 0.5f});
    ASSERT_TRUE(played->AreMorphersAllowed());
    // GetCurrentSave is read further down, so the state has to be written first.
    played->SaveCurrentState();
    auto* resumed = new RiggedMine();
    resumed->autorelease();
    ASSERT_TRUE(resumed->init(nullptr, kBoardModeMine, Ruleset()));
    mpScene->addChild(resumed);
    // Draws of 0 would pass any chance, so bad luck cannot explain a missing morpher. They are set
    // after init so that the count at the end covers only the restore and the spawn attempt.
    resumed->mvDraws = {0.f, 0.f, 0.f};
    resumed->RestoreFromStateSave(played->GetCurrentSave());
    ASSERT_NE(resumed->GetPuzzle(5, 5), nullptr);
    // The indicator moves by a difference, so the current time is subtracted to land on 29
    // exactly. On a new, armed board this move is certain to spawn.
    mpBar->MoveIndicator(29 - mpBar->GetTime(), 0.f);  // the last move of the last tier
    EXPECT_FALSE(resumed->TryToSpawnMorpher());
    EXPECT_EQ(resumed->mvDraws.size(), 3u);
}

// ---- collection --------------------------------------------------------------------------------

TEST_F(MineFixture, AChainedMorpherStaysItsColumnGetsNoTileAndEachKindSoundsOnce) {
    Bar(30, {1, 1, 1, 0});
    RiggedMine* mine = Mine({0.9f, 0.9f});
    Paint(mine, 6);
    Puzzle* morpher = mine->GetPuzzle(1, 0);
    // Set up by hand in the state a spawn leaves: the tile has a morpher's kind, the board lists
    // it as a morpher, and the registry knows the definition for 257.
    morpher->ChangeType(257);
    morpher->Reset();
    mine->TryToAddMorpher(morpher);
    mine->RegisterMorpher(257, Config::GetInstance()->GetMorpherDefinitionByID(4));
    // A single tile of another kind in the chain, so that the sounds can be counted per kind: four
    // tiles of kind 6 must give one sound, and this one its own.
    mine->GetPuzzle(2, 1)->ChangeType(7);
    std::vector<Puzzle*> chain = {mine->GetPuzzle(0, 0), mine->GetPuzzle(0, 1), morpher,
                                  mine->GetPuzzle(2, 1), mine->GetPuzzle(2, 0), mine->GetPuzzle(3, 0)};
    const int spent = mpBar->GetTime();
    // Forgets what was played while the board was set up, so the counts below belong to the
    // collection alone.
    mvPlayed.clear();
    mine->ActualCollection(&chain, 1, true);
    EXPECT_EQ(mine->GetMovesMade(), 1);
    EXPECT_EQ(mpBar->GetTime(), spent + 1);
    EXPECT_EQ(Played(7), 1u) << "kind 6 sounds once";
    EXPECT_EQ(Played(8), 1u) << "kind 7 sounds once";
    // The collection only marks the morpher. It is not removed with the other five tiles, so its
    // column has no gap to fill.
    EXPECT_TRUE(morpher->mbMorphPending);
    EXPECT_EQ(mine->GetPuzzle(1, 0), morpher) << "the morpher keeps its cell";
    mpWorld->Harness().runFor(1.f);
    // Every cell full again, the morpher where it was, the pool spent: two tiles for column 0 and
    // three for column 2 and 3 together, none for column 1.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) EXPECT_NE(mine->GetPuzzle(c, r), nullptr) << c << "," << r;
    for (int c = 0; c < 6; ++c) EXPECT_EQ(mine->GetPuzzle(c, 6), nullptr) << "nothing left above column " << c;
    EXPECT_EQ(mine->GetPuzzle(1, 0), morpher);
    EXPECT_TRUE(mine->GetFactory()->GetPool().empty());
}

TEST_F(MineFixture, AMorpherDrawnDuringACollectionDropsIntoACollectedColumn) {
    MineTimeFlowBar* bar = Bar(30, {1, 1, 1, 0});
    RiggedMine* mine = Mine({0.1f, 0.9f});  // allowed, tier 1 not armed
    Paint(mine, 6);
    // With the flag set the definition would be the fixed tutorial one, and the scripted draws
    // would shift by one place.
    Profile::GetInstance()->ShouldSpawnTutorialMorpher = false;
    // The collection's own move (event 87) takes the bar to 20, the last tier's first move.
    bar->MoveIndicator(19, 0.f);
    // Armed without a draw; the move's 1/10: 0.05; the definition: 0.5 -> 7's second (261);
    // the column among {2, 4}: 0.6 -> floor(1.1) = 1, column 4.
    mine->mvDraws = {0.05f, 0.5f, 0.6f};
    std::vector<Puzzle*> chain = {mine->GetPuzzle(2, 0), mine->GetPuzzle(4, 0), mine->GetPuzzle(4, 1)};
    mine->ActualCollection(&chain, 1, true);
    // The kind is registered during the collection itself, before the tile has fallen into place,
    // so this can be checked without running any frames.
    ASSERT_EQ(mine->GetMorpherRegistry().count(261), 1u);
    mpWorld->Harness().runFor(1.f);
    int morphers = 0;
    // Counts over the whole column, as the row where the morpher lands depends on the order of the
    // refill.
    for (int r = 0; r < 6; ++r)
        if (mine->GetPuzzle(4, r)->GetPuzzleID() == 261) ++morphers;
    EXPECT_EQ(morphers, 1);
    ASSERT_EQ(mine->GetMorphers().size(), 1u);
    EXPECT_EQ(mine->GetMorphers()[0]->GetColumn(), 4);
}

TEST_F(MineFixture, GravityDropsTilesOntoTheFirstOccupiedCellAndTheNoMovesFixCollectsTheRest) {
    Bar(30, {1, 1, 1, 0});
    RiggedMine* mine = Mine({0.9f, 0.9f});
    Puzzle* top = mine->GetPuzzle(3, 5);
    Puzzle* middle = mine->GetPuzzle(3, 3);
    // Leaves rows 0, 3 and 5 of column 3 occupied. The tile of row 3 then falls two cells to row
    // 1, and the one of row 5 falls three cells to row 2.
    mine->SetNullAtColumnRow(3, 4);
    mine->SetNullAtColumnRow(3, 2);
    mine->SetNullAtColumnRow(3, 1);
    mine->CreatePuzzles(3, 0, false);
    EXPECT_FLOAT_EQ(mine->FillBoard(), 0.45f);
    EXPECT_EQ(mine->GetPuzzle(3, 1), middle);
    EXPECT_EQ(mine->GetPuzzle(3, 2), top);
    // The grid has the new cells at once, while the tile itself is still on its way. Code that
    // reads positions during the drop sees the old height.
    ASSERT_NE(top->getActionByTag(MineBoard::kDropActionTag), nullptr);
    EXPECT_TRUE(mine->IsLightUpdateScheduled()) << "a refill opens the light window";
    // Longer than the 0.45 s that FillBoard returned, so the drop has ended and the tile stands at
    // its cell's position.
    mpWorld->Harness().runFor(0.5f);
    EXPECT_FLOAT_EQ(top->getPositionY(), mine->GetPositionForPuzzle(3, 2).y);
    for (int r = 0; r < 6; ++r) EXPECT_NE(mine->GetPuzzle(3, r), nullptr) << r;
    mpWorld->Harness().runFor(0.2f);
    EXPECT_FALSE(mine->IsLightUpdateScheduled()) << "closed 0.6 s later";
    // The fix collects every tile but morphers, at no move cost.
    Puzzle* morpher = mine->GetPuzzle(0, 0);
    // One of the 36 tiles becomes a morpher the board knows of, which leaves 35 for the fix to
    // collect.
    morpher->ChangeType(254);
    mine->TryToAddMorpher(morpher);
    int moved = 0;
    VRNEventListenerFunctional moves([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++moved;
        return false;
    });
    registerListener(&moves, kVRNEventPuzzlesMoveDone);
    int collected = 0;
    VRNEventListenerFunctional tiles([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        // Only the number of tiles is taken out of the event, so nothing of its data is used after
        // the callback.
        collected = static_cast<int>(event->GetDataAs<PuzzlesCollectedData>()->mvPuzzles.size());
        return false;
    });
    registerListener(&tiles, kVRNEventPuzzlesCollected);
    mine->FixNoMoreMovesImplementation();
    EXPECT_EQ(collected, 35);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(mine->GetMovesMade(), 0);
    // Both listeners are locals registered by address, so they have to be removed before the test
    // returns.
    removeListener(&moves);
    removeListener(&tiles);
}

// ---- lights and glitter ------------------------------------------------------------------------

TEST_F(MineFixture, ALightReachesItsOwnAndTheNeighbouringColumnsWithin150Points) {
    Bar(30, {1, 1, 1, 0});
    RiggedMine* mine = Mine({0.9f, 0.9f});
    Paint(mine, 6);
    Puzzle* lit = mine->GetPuzzle(2, 0);
    Puzzle* source = mine->GetPuzzle(3, 2);
    // Kind 10 brings a light of its own. The source stands one column from the tile under test,
    // and the second one below stands two columns away.
    source->ChangeType(10);
    ASSERT_NE(source->GetOwnLight(), nullptr);
    Puzzle* far = mine->GetPuzzle(4, 0);
    far->ChangeType(10);
    const float base = lit->getPositionY();
    struct Case {
        float height;
        bool lights;
    };
    // The limit of 150 is inclusive and works up and down alike. Heights are set on the nodes,
    // while the columns come from the grid, so a tile in row 2 can be tested at any distance.
    for (const Case& c : {Case{200.f, false}, Case{150.f, true}, Case{151.f, false}, Case{-150.f, true}}) {
        source->setPositionY(base + c.height);
        // Placed at the same height as the tile under test, so that only the column distance can
        // keep its light away.
        far->setPositionY(base);
        mine->RecalculateLights();
        const auto& lights = lit->GetLightSources();
        EXPECT_EQ(std::count(lights.begin(), lights.end(), source->GetOwnLight()), c.lights ? 1 : 0) << c.height;
        EXPECT_EQ(std::count(lights.begin(), lights.end(), far->GetOwnLight()), 0) << "two columns away";
    }
    // In the last case the other source is one column away at a distance of exactly 150, so it
    // would reach this tile if tiles with their own light were not left out.
    EXPECT_TRUE(source->GetLightSources().empty()) << "a lit tile is never lit by others";
    // Event 292 recalculates at once; 296 drops the light from every tile.
    source->setPositionY(base + 100.f);
    sendEvent(new VRNEventRecalculateLights());
    ASSERT_EQ(lit->GetLightSources().size(), 1u);
    sendEvent(new VRNEventLightDestroyed(source->GetOwnLight()));
    EXPECT_TRUE(lit->GetLightSources().empty());
    // 295 with 0.5 s: per-frame updates, ended 0.6 s later.
    sendEvent(new VRNEventUpdateLights(0.5f));
    // The window lasts the requested 0.5 s plus 0.1 s. It is therefore still open at 0.55 s and
    // closed at 0.65 s.
    EXPECT_TRUE(mine->IsLightUpdateScheduled());
    mpWorld->Harness().runFor(0.55f);
    EXPECT_TRUE(mine->IsLightUpdateScheduled());
    // The list was empty after the light was dropped, so this entry can only come from the updates
    // in the window.
    EXPECT_EQ(lit->GetLightSources().size(), 1u) << "updated during the window";
    mpWorld->Harness().runFor(0.1f);
    EXPECT_FALSE(mine->IsLightUpdateScheduled());
}

TEST_F(MineFixture, OnALowPerformanceDeviceTheMineKeepsNoLights) {
    // Set before the board is built, so the level holds from its creation on.
    Settings::Create()->miPerformanceLevel = 2;
    Bar(30, {1, 1, 1, 0});
    RiggedMine* mine = Mine({0.9f, 0.9f});
    Paint(mine, 6);
    Puzzle* lit = mine->GetPuzzle(2, 0);
    mine->GetPuzzle(2, 1)->ChangeType(10);
    sendEvent(new VRNEventRecalculateLights());
    sendEvent(new VRNEventUpdateLights(0.5f));
    EXPECT_TRUE(lit->GetLightSources().empty());
    EXPECT_FALSE(mine->IsLightUpdateScheduled());
    mine->SetNullAtColumnRow(0, 0);
    // On other devices a refill opens the light window, as the gravity test shows. Here it must
    // not.
    mine->FillBoard();
    EXPECT_FALSE(mine->IsLightUpdateScheduled());
    // The settings are created by this test alone and not by the fixture, so TearDown would leave
    // them, and the low level, in place for the next test.
    Settings::Cleanup();
}

TEST_F(MineFixture, OresGlitterOnHalfTheTicksWithOneKindAndNeverWithNone) {
    Bar(30, {1, 1, 1, 0});
    RiggedMine* mine = Mine({0.9f, 0.9f});
    Paint(mine, 16);
    auto shining = [&]() {
        int count = 0;
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                if (mine->GetPuzzle(c, r)->getChildByTag(Puzzle::BLIK_TAG)) ++count;
        return count;
    };
    // A draw of 0 would pass, so the missing glitter must come from the empty set of unlocked
    // kinds.
    mine->mvDraws = {0.f};
    mine->GlitterTiles(4.f);
    EXPECT_EQ(shining(), 0) << "no ore unlocked";
    EXPECT_EQ(mine->mvDraws.size(), 1u) << "nothing drawn";
    Profile::GetInstance()->UnlockedPuzzles.insert(16);
    mine->mvDraws = {0.51f};
    mine->GlitterTiles(4.f);
    EXPECT_EQ(shining(), 0) << "one kind: above 0.5 nothing";
    // The limit is inclusive: 0.5 glitters and 0.51 does not. One draw decides for the whole
    // board, so either 36 tiles shine or none.
    mine->mvDraws = {0.5f};
    mine->GlitterTiles(4.f);
    EXPECT_EQ(shining(), 36);
    // The delay climbs by 0.3 s per column and per row from the top: (1, 5) shows after 0.6 s.
    engine::Node* shine = mine->GetPuzzle(1, 5)->getChildByTag(Puzzle::BLIK_TAG);
    ASSERT_NE(shine, nullptr);
    // The shine is attached at once but hidden until its delay is over. The two runs bracket 0.6
    // s: hidden at 0.55 s, visible at 0.65 s.
    mpWorld->Harness().runFor(0.55f);
    EXPECT_FALSE(shine->isVisible());
    mpWorld->Harness().runFor(0.1f);
    EXPECT_TRUE(shine->isVisible());
    // With two kinds unlocked no draw decides, and the real generator picks either on the ticks.
    Profile::GetInstance()->UnlockedPuzzles.insert(18);
    mine->mvDraws = {0.99f};
    mine->GlitterTiles(4.f);
    EXPECT_EQ(mine->mvDraws.size(), 1u);
}

TEST_F(MineFixture, TheRealGeneratorGlittersAboutHalfTheTicksWithOneKind) {
    Bar(30, {1, 1, 1, 0});
    // Made through the factory method, so the draws come from the board's own generator instead of
    // a script.
    auto* mine = dynamic_cast<MineBoard*>(Board::createWithRuleset(nullptr, kBoardModeMine, Ruleset()));
    ASSERT_NE(mine, nullptr);
    mpScene->addChild(mine);
    mine->StartFillBoard();
    Paint(mine, 16);
    Profile::GetInstance()->UnlockedPuzzles.insert(16);
    int glittered = 0;
    for (int tick = 0; tick < 400; ++tick) {
        // Takes away the shine of an earlier tick, which would otherwise be counted again. One
        // tile is enough to watch, as the painted board glitters as a whole.
        mine->GetPuzzle(0, 0)->removeChildByTag(Puzzle::BLIK_TAG, true);
        mine->GlitterTiles(4.f);
        if (mine->GetPuzzle(0, 0)->getChildByTag(Puzzle::BLIK_TAG)) ++glittered;
    }
    // With a chance of one half, 400 ticks give 200 on average with a standard deviation of
    // sqrt(400 * 0.25) = 10. The bounds lie five deviations away, so chance alone will hardly ever
    // break them.
    EXPECT_GT(glittered, 150);
    EXPECT_LT(glittered, 250);
}

// ---- the mine board on its scene ---------------------------------------------------------------

TEST_F(MineFixture, AMineBoardFiveMovesInShowsTheWorkerTheSpentLayerAndTheTierMarker) {
    // A static flag that outlives the test, so it is put back at the end.
    Loading::sbSaveInitialized = true;
    // The visit is filled in directly and not through Bar, because the scene brings its own bar.
    // It has to be ready before the scene is built from the ruleset.
    mMine.miEntryMoves = 25;
    mMine.miStartingTier = 0;
    for (int tier = 0; tier < 4; ++tier) mMine.mbTierUnlocked[tier] = tier < 3 ? 1 : 0;
    BoardScene* scene = BoardScene::sceneWithRuleset(kBoardModeMine, kSceneTypeNone, Ruleset(), -1);
    mpWorld->Harness().runScene(scene);
    mpWorld->Harness().runFor(2.f);
    Board* board = scene->GetBoard();
    ASSERT_NE(dynamic_cast<MineBoard*>(board), nullptr);
    auto* bar = dynamic_cast<MineTimeFlowBar*>(scene->GetTimeFlowBar());
    ASSERT_NE(bar, nullptr);
    for (int move = 0; move < 5; ++move) {
        // A collection is only started once the board waits for input, so an unfinished drop from
        // the move before shows up here and not as a wrong picture later.
        ASSERT_EQ(board->GetState(), BOARD_STATE_WAITING_FOR_INPUT) << "move " << move;
        // Three tiles from the bottom of a new column for each move, columns 0 to 4, whatever
        // their kinds. The test calls the collection directly and so does not need a matching
        // chain.
        std::vector<Puzzle*> chain = {board->GetPuzzle(move, 0), board->GetPuzzle(move, 1), board->GetPuzzle(move, 2)};
        board->ActualCollection(&chain, 1, true);
        mpWorld->Harness().runFor(2.f);
    }
    ASSERT_EQ(bar->GetTime(), 5);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) ASSERT_NE(board->GetPuzzle(c, r), nullptr);
    auto picture = testsupport::screenshotRunningScene("mine_board");
    engine::Node* holder = bar->GetHolder();
    // Takes a point in the holder's own units and reads the screenshot there, so the probes below
    // do not depend on where the scene puts the bar.
    auto at = [&](float x, float y) {
        const engine::Vec2 p = holder->convertToWorldSpace(engine::Vec2(x, y));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const float scale = bar->GetScale();
    // The layers span the visit's 25 moves and the lead-in of 10 over 160 units.
    const float b = scale * 160.f / (25.f + 10.f);
    // One move is scale / 35 wide, and the worker has walked five of them from his start at -13.
    const float worker = -13.f + scale / (25.f + 10.f) * 5.f;
    EXPECT_FLOAT_EQ(bar->GetWorkerCarrier()->getPositionX(), worker);
    EXPECT_TRUE(testsupport::showsFrame(at(worker + 20.f, 16.f), "stripe_mine_worker_body_30x50.png"));
    // The spent layer covers the lead-in of 10 and the 5 moves made, so it ends at 15 of the 35
    // units. The two probes sit just before and just after that edge.
    const float spentEnd = b * 15.f / 160.f;
    EXPECT_TRUE(testsupport::showsFrame(at(spentEnd - 5.f, 3.f), "mine_timebar_bg_01.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(spentEnd + 3.f, 3.f), "mine_timebar_bg_02.png"));
    // Tier 2 starts after 10 moves, which is 20 with the lead-in. The marker stands 10 units to
    // the left of that point, and the probe adds them back.
    const float marker = b * (10.f + 10.f) / 160.f - 10.f;
    EXPECT_FLOAT_EQ(bar->GetTierMarkers()[1]->getPositionX(), marker);
    EXPECT_TRUE(testsupport::showsFrame(at(marker + 10.f, 20.f), "mine_timebar_resource_01.png"));
    EXPECT_EQ(bar->GetMovesLeftLabel()->getString(), "20");
    // Every cell shows its tile's picture.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            Puzzle* tile = board->GetPuzzle(c, r);
            auto* image = dynamic_cast<engine::Sprite*>(tile->GetImage());
            // A tile whose image is not a plain sprite has no single frame to compare with, so it
            // is passed over.
            if (!image) continue;
            engine::Texture2D* texture = image->getSpriteFrame()->getTexture();
            const engine::Vec2 centre = board->convertToWorldSpace(tile->GetTruePosition());
            EXPECT_TRUE(testsupport::showsTexture(
                picture->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), texture))
                << c << "," << r;
        }
    boardtest::LeaveBoardScene(*mpWorld);
    Loading::sbSaveInitialized = false;
}

}  // namespace

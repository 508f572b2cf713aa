// The board's creation, initialisation, input switch, bus listener, grid and destruction.

#include "board/Board.h"

#include <algorithm>
#include <cstdio>

#include "board/AwaitingAction.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/BoardSave.h"
#include "board/ChalkLine.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "data/PuzzleDefinition.h"
#include "data/TreasureDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "modes/field/FarmBoard.h"
#include "modes/mine/MineBoard.h"
#include "modes/scene/BoardScene.h"
#include "modes/sea/SeaBoard.h"
#include "profile/Profile.h"
#include "ui/popups/SRPopup.h"

// The board in play, not owned. createWithRuleset sets it, and a board clears it on cleanup only
// if it still points to itself, so a late destructor cannot wipe out a newer board.
Board* Board::spCurrentBoard = nullptr;

// Picks the board class by mode; an unknown mode gives null and leaves the current board as it
// was. The result is autoreleased, so the caller must retain it or add it to a parent to keep it.
Board* Board::createWithRuleset(BoardScene* scene, BoardMode mode, GameRuleset* ruleset) {
    Board* board = nullptr;
    switch (mode) {
        case kBoardModeSea:
            board = new SeaBoard();
            break;
        case kBoardModeMine:
            board = new MineBoard();
            break;
        case kBoardModeField:
            board = new FarmBoard();
            break;
        default:
            return nullptr;
    }
    // Set before init, so code that runs during init can already reach the board through it.
    spCurrentBoard = board;
    board->autorelease();
    board->init(scene, mode, ruleset);
    return board;
}

Board::Board() = default;

// The awaiting action and the tiles waiting for removal go first, so the cleanup that follows
// finds the removal list empty. The cleanup does its main work once, even if it was already called
// by hand.
Board::~Board() {
    DestroyAwaitingActionAndToolGraphics();
    DropTilesWaitingForRemoval();
    CleanupBeforeDestructor();
    if (spCurrentBoard == this) spCurrentBoard = nullptr;
}

bool Board::init(BoardScene* scene, BoardMode mode, GameRuleset* ruleset) {
    if (!engine::Layer::init()) return false;
    mpScene = scene;
    mpRuleset = ruleset;
    meMode = mode;
    // The ruleset prepares the puzzle definitions before the factory below takes them up.
    if (mpRuleset) mpRuleset->PreparePuzzleDefinitionsForPreset();
    ResetDecreaseNextCount();
    // The longer side sets the scale, so a grid of 5 columns and 6 rows is scaled as for 6. This
    // comes before the background is laid out, which reads the tile's pixel size.
    Puzzle::CalculatePuzzlesScale(std::max(GetColumnsCount(), GetRowsCount()));
    mpChalkLine = ChalkLine::create(this);
    mbMovesAllowed = true;
    mpFactory = new PuzzleFactory();
    mpFactory->ApplyRulesetSpecificInfo(mode, ruleset);
    mpFactory->SetBoard(this);
    // Creates the columns without any cells. SetPuzzle ignores rows beyond a column's size, so the
    // columns must be given cells before tiles can be placed.
    mvGrid.assign(static_cast<size_t>(GetColumnsCount()), {});
    if (mpChalkLine) addChild(mpChalkLine, 100);
    InitBoardBackgroundAndBorder(mode);
    for (const auto& entry : mpFactory->GetPuzzleDefinitions()) {
        // Kinds without free collections get no entry, so a missing key in mmFreeMoves means none.
        int freeMoves = entry.second->GetFreeCollections();
        if (freeMoves != 0) mmFreeMoves.emplace(entry.first, freeMoves);
    }
    if (mpBackground) setContentSize(mpBackground->getContentSize());
    SetInputEnabled(true);
    RegisterEvents();
    // Royal quests keep their boards in the cache archive; the challenge hub that knows whether one
    // is being played is not built yet, so boards save to the save archive.
    mpPreviousSave = new BoardSave(true, false);
    // The two saves differ in their first flag: true for the previous state, false for the current
    // one. Both are owned here and deleted in CleanupBeforeDestructor.
    mpCurrentSave = new BoardSave(false, false);
    mpPreviousSave->Load();
    mpCurrentSave->Load();
    return true;
}

// Builds the backdrop and frame for the mode, then the layer for tool pictures. The measures are
// those of a full 6 by 6 board whatever the grid's real size; with tiles of 100 by 100 the centre
// is (300, 300).
void Board::InitBoardBackgroundAndBorder(BoardMode mode) {
    engine::Size tile = Puzzle::GetPuzzlePixelSize();
    float w = 6.f * tile.width;
    float h = 6.f * tile.height;
    engine::Vec2 centre(w * 0.5f, h * 0.5f);
    auto container = [&](engine::Sprite*& out) {
        out = engine::Sprite::create();
        out->setContentSize(engine::Size(w, h));
        out->setPosition(centre);
    };
    // Adds one side of a frame. The anchor is the middle of the piece's left edge, so the position
    // given is where that point lands and the rotation turns the piece around it. A missing frame
    // gives null and adds nothing.
    auto piece = [](engine::Sprite* parent, const char* frame, float rotation, engine::Vec2 position) {
        engine::Sprite* border = engine::Sprite::createWithSpriteFrameName(frame);
        if (!border) return static_cast<engine::Sprite*>(nullptr);
        border->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        border->setRotation(rotation);
        border->setPosition(position);
        parent->addChild(border);
        return border;
    };
    if (mode == kBoardModeField) {
        mpBackground = engine::Sprite::createWithSpriteFrameName("farm_default_bg.png");
        if (mpBackground) {
            mpBackground->setPosition(centre);
            mpBackground->setScale(1.15f);
            addChild(mpBackground, -5);
        }
        container(mpBorder);
        piece(mpBorder, "farm_border.png", 0.f, engine::Vec2(-88.f, h * 0.5f));
        piece(mpBorder, "farm_border.png", 90.f, engine::Vec2(w * 0.5f, h + 88.f));
        piece(mpBorder, "farm_border.png", 180.f, engine::Vec2(w + 90.f, h * 0.5f));
        piece(mpBorder, "farm_border.png", 270.f, engine::Vec2(w * 0.5f, -88.f));
        addChild(mpBorder, 55);
        if (GetColumnsCount() != 6 || GetRowsCount() != 6) {
            // A smaller grid gets an inner copy of the frame, squeezed on the short sides.
            engine::Sprite* copy = engine::Sprite::create();
            copy->setContentSize(engine::Size(w, h));
            // The copy joins mpBorder only after this loop, so the loop sees just the original
            // sides and never the copy itself.
            for (engine::Node* child : mpBorder->getChildren()) {
                auto* source = dynamic_cast<engine::Sprite*>(child);
                engine::Sprite* twin =
                    source ? engine::Sprite::createWithSpriteFrame(source->getSpriteFrame()) : nullptr;
                if (!twin) continue;
                twin->setAnchorPoint(child->getAnchorPoint());
                twin->setRotation(child->getRotation());
                twin->setPosition(child->getPosition());
                copy->addChild(twin, child->getLocalZOrder());
            }
            copy->setPosition(centre);
            // The negative y scale turns the copy upside down. With 5 columns and 6 rows the scale
            // is 0.88 by -1: squeezed in x, full height in y.
            copy->setScale(GetColumnsCount() == 6 ? 1.f : 0.88f, GetRowsCount() == 6 ? -1.f : -0.88f);
            mpBorder->addChild(copy, -1);
        }
    } else if (mode == kBoardModeMine) {
        // In mine mode the frame hangs on mpBackground, and at order 110 it is drawn above the
        // chalk line at 100; mpBorder is not set here.
        container(mpBackground);
        addChild(mpBackground, 110);
        const float rotations[4] = {0.f, 90.f, 180.f, 270.f};
        engine::Vec2 positions[4] = {engine::Vec2(-87.f, h * 0.5f), engine::Vec2(w * 0.5f, h + 87.f),
                                     engine::Vec2(w + 87.f, h * 0.5f), engine::Vec2(w * 0.5f, -87.f)};
        for (int i = 0; i < 4; ++i) {
            engine::Sprite* border = piece(mpBackground, "mine_border.png", rotations[i], positions[i]);
            if (!border) continue;
            engine::Size size = border->getContentSize();
            // A draw below 1 gives 1 to 5 stones, since the cast cuts off the fraction: a draw of
            // 0.5 gives 3.5 and so 3. The picture number below works the same way and runs from 1
            // to 8.
            int stones = static_cast<int>(5.f * BoardRandom::Uniform() + 1.f);
            for (int s = 0; s < stones; ++s) {
                char name[40];
                std::snprintf(name, sizeof(name), "mine_border_stone_0%i.png",
                              static_cast<int>(8.f * BoardRandom::Uniform() + 1.f));
                engine::Sprite* stone = engine::Sprite::createWithSpriteFrameName(name);
                if (!stone) continue;
                stone->setRotation((2.f * BoardRandom::Uniform() - 1.f) * 90.f);
                // Keeps the stones on the border piece: x falls between 0.3 and 0.6 of its width,
                // y between 0.1 and 0.9 of its height. A draw of 0.5 gives x = 0.45 of the width.
                float x = 0.6f * size.width - BoardRandom::Uniform() * 0.3f * size.width;
                float y = 0.1f * size.height + BoardRandom::Uniform() * 0.8f * size.height;
                stone->setPosition(engine::Vec2(x, y));
                border->addChild(stone);
            }
        }
    } else if (mode == kBoardModeSea) {
        mpBackground = engine::Sprite::createWithSpriteFrameName("sea_puzzle_bg_01.png");
        if (mpBackground) {
            mpBackground->setPosition(centre);
            mpBackground->setScale(1.05f);
            addChild(mpBackground, -5);
        }
        container(mpBorder);
        // The sea frame is one picture used twice. The first hangs by its right edge and the
        // flipped second by its left edge, so the halves meet at the centre.
        if (engine::Sprite* first = engine::Sprite::createWithSpriteFrameName("sea_border.png")) {
            first->setAnchorPoint(engine::Vec2(1.f, 0.5f));
            first->setPosition(centre);
            first->setTag(1253);
            mpBorder->addChild(first);
        }
        if (engine::Sprite* second = engine::Sprite::createWithSpriteFrameName("sea_border.png")) {
            second->setFlippedX(true);
            second->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            second->setPosition(centre);
            second->setTag(1253);
            mpBorder->addChild(second);
        }
        addChild(mpBorder, 0);
    }
    // Made for all modes. Order 64 puts the tool pictures above the field frame at 55 and below
    // the chalk line at 100.
    mpToolGraphics = engine::Node::create();
    mpToolGraphics->setPosition(engine::Vec2(0.f, 0.f));
    addChild(mpToolGraphics, 64);
}

// The listener pointer doubles as the on/off state: enabling twice adds no second listener, and
// disabling twice does nothing.
void Board::SetInputEnabled(bool enabled) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (enabled) {
        if (mpTouchListener) return;
        mpTouchListener = engine::EventListenerTouchOneByOne::create();
        // Touches the board handles still go on to other listeners.
        mpTouchListener->setSwallowTouches(false);
        mpTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
        mpTouchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
        mpTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        mpTouchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
    } else if (mpTouchListener) {
        dispatcher->removeEventListener(mpTouchListener);
        // Cleared so that the next enable creates a new listener instead of returning early.
        mpTouchListener = nullptr;
    }
}

// These are the events HandleEvent has cases for; a new type has to be added in both places.
void Board::RegisterEvents() {
    registerListener(this, kVRNEventPopupDestroyed);
    registerListener(this, kVRNEventNewPuzzleAppearedOnBoard);
    registerListener(this, kVRNEventResearchStatusChanged);
    registerListener(this, kVRNEventInAppBought);
}

bool Board::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventPopupDestroyed: {
            auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
            // -1 stands for an event without a popup. It matches no popup type, but a board that
            // is opening a chest still moves on, because that branch does not ask for the type.
            int popupType = data && data->value ? static_cast<int>(data->value->mePopupType) : -1;
            if (popupType == kSRPopupTypeChestOpened) RefreshAfterChestReward();
            if ((meState == BOARD_STATE_STARTED || meState == BOARD_STATE_DISCOVERING_NEW_PUZZLES) &&
                popupType == kSRPopupTypePuzzleDiscovery) {
                // The discovered kind is revealed on the whole board before the pointer is
                // cleared.
                if (mpPresentedDiscovery) ChangeBushesToPuzzles(mpPresentedDiscovery->GetPuzzleID());
                mpPresentedDiscovery = nullptr;
                // Enters the current state again, so the board takes up the step that the
                // discovery popup held back.
                ChangeState(meState);
            } else if (meState == BOARD_STATE_OPENING_CHEST ||
                       (meState == BOARD_STATE_OPENING_PRESENT && popupType == kSRPopupTypePuzzleDiscovery)) {
                ChangeState(BOARD_STATE_UPDATING_MORPHERS);
            }
            break;
        }
        case kVRNEventNewPuzzleAppearedOnBoard:
            if (auto* data = event->GetDataAs<VRNEventData<Puzzle*>>())
                if (data->value) HandleNewPuzzleSpawn(data->value);
            break;
        case kVRNEventResearchStatusChanged:
            // Set before saving, so the flag already holds when the state is written.
            mbPopupOrResearchPending = true;
            SaveCurrentState();
            break;
        case kVRNEventInAppBought:
            if (auto* data = event->GetDataAs<VRNEventData<int>>()) {
                // The save is null once the board has been cleaned up, and the purchase is then
                // not recorded here.
                if (mpCurrentSave) {
                    mpCurrentSave->AddInAppDefinitionID(data->value);
                    mpCurrentSave->Save();
                }
            }
            break;
        default:
            break;
    }
    return false;
}

// Refreshes the part of the screen that shows what the chest gave. Most rewards map to bits naming
// the top bar parts to update; tools refresh the inventory instead.
void Board::RefreshAfterChestReward() {
    if (!mpTreasure) return;
    // The values are bits and can be combined: experience is 2 | 4 = 6, so it updates two parts at
    // once.
    constexpr int kCoins = 1, kExperience = 2 | 4, kRunes = 32;
    int parts = 0;
    switch (mpTreasure->meRewardType) {
        case 1:
            // Reward id 1 gives 1 and id 2 gives 32; other ids give 0, and then no event is sent.
            parts = mpTreasure->miRewardID == 1 ? kCoins : mpTreasure->miRewardID == 2 ? kRunes : 0;
            break;
        case 2:
            if (!(mpRuleset && mpRuleset->mbVillageResources)) parts = kCoins;
            break;
        case 3:
            // The tools are preprocessed first so that the inventory is redrawn from the new
            // state.
            if (mpRuleset) mpRuleset->PreprocessToolsEntities();
            if (mpScene) mpScene->RefreshInventory();
            break;
        case 4:
            parts = mpRuleset && mpRuleset->mbGrantsExperience ? kExperience : kCoins;
            break;
        default:
            break;
    }
    if (parts) sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(parts, true)));
}

void Board::HandleNewPuzzleSpawn(Puzzle* puzzle) {
    Profile* profile = Profile::GetInstance();
    if (profile && puzzle) profile->AddUnlockedPuzzle(puzzle->GetPuzzleID(), true);
}

// Uncovers the tiles of one kind in the visible rows; tiles above them that are still dropping in
// keep their flag.
void Board::ChangeBushesToPuzzles(PUZZLE_ID id) {
    for (int column = 0; column < static_cast<int>(mvGrid.size()); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row))
                if (puzzle->GetPuzzleID() == id) puzzle->mbBushHidden = false;
}

// Counters stop at zero and their entries stay in the map; IsPuzzleCoolingDown treats a zero like
// a missing entry.
void Board::DecreaseCooldowns() {
    for (auto& entry : mmSpawnCooldowns)
        if (entry.second > 0) --entry.second;
}

// Arms a reduction of the next count by marking it as not yet used. ResetDecreaseNextCount does
// the opposite, marking it used with amount 0, which is also the state init starts from.
void Board::SetDecreaseNextCount(int amount) {
    mbNextCountReductionUsed = false;
    miNextCountReductionKind = 0;
    miNextCountReduction = amount;
}

void Board::ResetDecreaseNextCount() {
    mbNextCountReductionUsed = true;
    miNextCountReductionKind = 0;
    miNextCountReduction = 0;
}

// Can be called at any time and more than once: deleting null does nothing, and the pointer is
// cleared right after. The tool layer itself stays for the next action.
void Board::DestroyAwaitingActionAndToolGraphics() {
    delete mpAwaitingAction;
    mpAwaitingAction = nullptr;
    if (mpToolGraphics) mpToolGraphics->removeAllChildrenWithCleanup(true);
}

void Board::ReleaseGrid() {
    int rows = GetRowsCount();
    for (auto& column : mvGrid) {
        // The cells above the visible rows hold tiles still dropping in; they are the grid's too.
        for (size_t row = 0; row < column.size(); ++row) {
            Puzzle* puzzle = column[row];
            if (!puzzle) continue;
            if (static_cast<int>(row) < rows) {
                // The looped sound is found through the tile's id, so it has to be stopped before
                // the tile is released.
                SoundName looped = PuzzleDefinition::GetPuzzleLoopedSoundName(puzzle->GetPuzzleID());
                if (looped != kSoundNone)
                    if (AudioManager* audio = AudioManager::GetInstance()) audio->StopSoundFile(looped);
            }
            puzzle->release();
            column[row] = nullptr;
        }
    }
    // With no columns left, later calls to SetPuzzle and TakePuzzle fail their range check and do
    // nothing.
    mvGrid.clear();
}

// May be called before the destructor, which calls it again. The two challenge events go out on
// both calls; the flag guards everything after them.
void Board::CleanupBeforeDestructor() {
    sendEvent(new VRNEventValidateEndYearChallenges());
    sendEvent(new VRNEventResetOneYearChallenges());
    if (mbCleanedUp) return;
    mbCleanedUp = true;
    ReleaseGrid();
    // The lists point at tiles the grid no longer holds.
    mvActiveObstacles.clear();
    // These lists hold plain pointers without references, so they are emptied rather than
    // released.
    mvSavedObstacles.clear();
    mvMorphers.clear();
    mvBackgroundPuzzles.clear();
    mmPresents.clear();
    mvChain.clear();
    mvLiftedPuzzles.clear();
    mvToolSelection.clear();
    mvGasGroups.clear();
    mvLavaGasGroups.clear();
    mpMapPuzzle = mpChestPuzzle = mpCaughtShip = mpReplacedFirstPuzzle = nullptr;
    delete mpFactory;
    mpFactory = nullptr;
    delete mpCurrentSave;
    mpCurrentSave = nullptr;
    delete mpPreviousSave;
    mpPreviousSave = nullptr;
    if (spCurrentBoard == this) spCurrentBoard = nullptr;
    // Takes out just the tiles that are ready. The rest stay in the list until the destructor
    // drops them.
    RemoveFinishedPuzzles();
    unregisterListener(this, kVRNEventBoardCleanedAfterMove);
}

// Releases the waiting tiles without asking whether they are ready and without calling Remove,
// unlike RemoveFinishedPuzzles.
void Board::DropTilesWaitingForRemoval() {
    for (Puzzle* puzzle : mvWaitingForRemoval) puzzle->release();
    mvWaitingForRemoval.clear();
}

void Board::RemoveFinishedPuzzles() {
    for (auto it = mvWaitingForRemoval.begin(); it != mvWaitingForRemoval.end();) {
        Puzzle* puzzle = *it;
        if (!puzzle->IsReadyForRemoval()) {
            ++it;
            continue;
        }
        // erase returns the next entry, so the loop must not advance as well. With A ready and B
        // not, A is erased and the iterator then stands on B. The tile is off the list before
        // Remove runs.
        it = mvWaitingForRemoval.erase(it);
        puzzle->Remove();
    }
}

// Puts a tile in a cell, which holds one reference to it. Null empties the cell, and a position
// outside the grid is ignored.
void Board::SetPuzzle(int column, int row, Puzzle* puzzle) {
    if (column < 0 || column >= static_cast<int>(mvGrid.size())) return;
    auto& cells = mvGrid[static_cast<size_t>(column)];
    if (row < 0 || row >= static_cast<int>(cells.size())) return;
    Puzzle*& cell = cells[static_cast<size_t>(row)];
    // Putting a tile where it already is changes nothing, so its reference count stays right.
    if (cell == puzzle) return;
    // The new tile is retained before the old one is released, and the old one may be destroyed by
    // that release. The tile is also told its new cell, so both sides agree.
    if (puzzle) {
        puzzle->retain();
        puzzle->SetCell(column, row);
    }
    if (cell) cell->release();
    cell = puzzle;
}

// Empties the cell without releasing: the cell's reference passes to the caller, who must release
// it. The tile still remembers its old cell until SetPuzzle gives it a new one.
Puzzle* Board::TakePuzzle(int column, int row) {
    if (column < 0 || column >= static_cast<int>(mvGrid.size())) return nullptr;
    auto& cells = mvGrid[static_cast<size_t>(column)];
    if (row < 0 || row >= static_cast<int>(cells.size())) return nullptr;
    Puzzle* puzzle = cells[static_cast<size_t>(row)];
    cells[static_cast<size_t>(row)] = nullptr;
    return puzzle;
}

void Board::MovePuzzle(int fromColumn, int fromRow, int toColumn, int toRow) {
    Puzzle* puzzle = TakePuzzle(fromColumn, fromRow);
    if (!puzzle) return;
    // A tile already in the target cell is released. If the target lies outside the grid, the
    // moved tile simply leaves the grid and the release below gives up its reference.
    SetPuzzle(toColumn, toRow, puzzle);
    puzzle->release();  // the reference taken from the old cell; the new cell holds its own
}

// Half a tile is added to x but not to y. On the field a smaller grid is also shifted by half of
// what it lacks, to sit in the middle of the 6 by 6 area: with tiles 100 wide and 5 columns,
// column 0 lies at 50 + 50 = 100 instead of 50.
engine::Vec2 Board::GetPositionForPuzzle(int column, int row) const {
    engine::Size tile = Puzzle::GetPuzzlePixelSize();
    float dx = 0.f;
    float dy = 0.f;
    if (meMode == kBoardModeField) {
        dx = static_cast<float>(6 - GetColumnsCount());
        dy = static_cast<float>(6 - GetRowsCount());
    }
    return engine::Vec2(tile.width * 0.5f + static_cast<float>(column) * tile.width + dx * tile.width * 0.5f,
                        static_cast<float>(row) * tile.height + dy * tile.height * 0.5f);
}

// Clears a tile out of the board's lists and single pointers, which hold no references, so that
// none is left dangling when the tile goes away. The grid cell and the reference count are not
// touched.
void Board::ForgetPuzzle(Puzzle* puzzle) {
    auto drop = [puzzle](std::vector<Puzzle*>& list) {
        list.erase(std::remove(list.begin(), list.end(), puzzle), list.end());
    };
    drop(mvActiveObstacles);
    drop(mvSavedObstacles);
    drop(mvMorphers);
    drop(mvBackgroundPuzzles);
    drop(mvLiftedPuzzles);
    drop(mvToolSelection);
    for (auto& group : mvGasGroups) drop(group);
    for (auto& group : mvLavaGasGroups) drop(group);
    // erase returns the following entry, so the walk goes on correctly after a removal; the same
    // tile may be listed under several keys.
    for (auto it = mmPresents.begin(); it != mmPresents.end();)
        it = it->second == puzzle ? mmPresents.erase(it) : std::next(it);
    if (mpMapPuzzle == puzzle) mpMapPuzzle = nullptr;
    if (mpChestPuzzle == puzzle) mpChestPuzzle = nullptr;
    if (mpCaughtShip == puzzle) mpCaughtShip = nullptr;
    if (mpReplacedFirstPuzzle == puzzle) mpReplacedFirstPuzzle = nullptr;
}

bool Board::IsPuzzleCoolingDown(PUZZLE_ID id) const {
    auto found = mmSpawnCooldowns.find(id);
    return found != mmSpawnCooldowns.end() && found->second > 0;
}

// Counts the visible rows alone; tiles still dropping in above them are left out.
int Board::GetPuzzlesByIDCount(PUZZLE_ID id) const {
    int count = 0;
    for (int column = 0; column < static_cast<int>(mvGrid.size()); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row))
                if (puzzle->GetPuzzleID() == id) ++count;
    return count;
}

int Board::GetNumberOfPiratesOnBoard() const {
    int pirates = 0;
    // Goes through the obstacle list, not the grid, so the count is right only while ForgetPuzzle
    // is called for tiles that leave. The list must not hold null; a tile without a definition is
    // skipped.
    for (const Puzzle* puzzle : mvActiveObstacles)
        if (puzzle->GetDefinition() && puzzle->GetDefinition()->IsPirate()) ++pirates;
    return pirates;
}

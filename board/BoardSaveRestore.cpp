// The board's save cycle: the capture at each return to waiting for input, the restore after a
// restart, the step back of one move and the kept board of the next visit.
//
// The player's balances: the capture writes the profile's coins, runes and tools with the board (the
// document keeps its members), but a restore never sets them to those absolute values, and a step
// back changes them only by the difference between its two captures. What the profile gained or
// spent while the board waited joins both captures when the next move starts, so a purchase or
// grant between moves stays, and no product is ever granted again from a save: the profile's
// record of granted transactions is the one that holds.

#include <algorithm>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardSave.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "challenges/ChallengeManager.h"
#include "challenges/CollectionDefinition.h"
#include "core/events/VRNEventManager.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/MineData.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/TreasureDefinition.h"
#include "engine/base/Log.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

// StepBack compares this id with the tool ids of both captures, so it must match the key under
// which the profile's ToolMap holds that tool.
constexpr int kStepBackTool = 1039;
// The top bar's coins, runes and influence.
constexpr int kTopBarBalances = 1 | 32 | 64;

// Both callers give the tile its kind first, so the recorded values go on top of whatever the kind
// set up. The fields mirror those that SaveCurrentState reads from a tile: a new per-tile flag has
// to be added to the record, to the capture and here, or it is lost on a restore and on a step
// back.
void ApplyRecord(Puzzle* tile, const BoardSave::PuzzleSave& record) {
    tile->SetIsActive(record.isObstacleActive);
    tile->mbGrouped = record.isObstacleGroup;
    tile->mbPoisoned = record.isPoisoned;
    tile->mbTicked = record.isAlreadyTicked;
    tile->mbFired = record.isAlreadyFired;
    tile->mbActivatedThisTurn = record.wasActivatedThisTurn;
    tile->mbResultOfLongChain = record.isResultOfLongChain;
    tile->mbLastPuzzle = record.isLastPuzzle;
    tile->SetCounter(record.obstacleCounter);
    tile->SetPower(record.power);
}

// A forced next tile is announced in the moves bar; any other spawning mode shows no hint.
void ShowNextSpawnHint(const BoardSave& save) {
    // The hint is taken from the save and not from the factory, so it matches the board being
    // restored whatever the bar showed before.
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    if (!bar) return;
    if (save.meSpawningMode == SPAWNING_MODE_FORCED_ONCE)
        bar->ShowNextSpawnNode(save.meSpawningType);
    else
        bar->HideNextPuzzleInfo();
}

}  // namespace

// The two save objects are used in turn: the swap makes the last capture the previous one, and the
// older object is overwritten with the live board. Each call therefore uses up one step of
// history, and a second call on the same board would leave both saves holding that same board.
// Without both objects and a grid nothing is swapped or written.
void Board::SaveCurrentState() {
    if (!mpCurrentSave || !mpPreviousSave || !IsGridAllocated()) return;
    std::swap(mpCurrentSave, mpPreviousSave);
    mpPreviousSave->mbPreviousMove = true;
    mpCurrentSave->mbPreviousMove = false;
    BoardSave* save = mpCurrentSave;
    // The object being filled may have been marked cleared two captures ago. It has to count as
    // valid again, or CanRestoreFromStateSave would refuse the board written here.
    save->mbCleared = false;
    // The reused object still holds the tiles of an older capture; appending to them would break
    // the size check made before a restore.
    save->mvPuzzles.clear();
    const int rows = GetRowsCount();
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < rows; ++row) {
            // An empty cell stores a default record instead of being skipped, so a record's index
            // alone gives its cell: column * rows + row. With 6 rows, column 2 and row 2 is index
            // 14, and the restore reads it back as 14 / 6 = 2 and 14 % 6 = 2.
            BoardSave::PuzzleSave record;
            if (Puzzle* tile = GetPuzzle(column, row)) {
                record.puzzleId = tile->GetPuzzleID();
                record.isObstacleActive = tile->IsActive();
                record.isObstacleGroup = tile->mbGrouped;
                record.isPoisoned = tile->mbPoisoned;
                record.isAlreadyTicked = tile->mbTicked;
                record.isAlreadyFired = tile->mbFired;
                record.wasActivatedThisTurn = tile->mbActivatedThisTurn;
                record.isResultOfLongChain = tile->mbResultOfLongChain;
                record.isLastPuzzle = tile->mbLastPuzzle;
                record.obstacleCounter = tile->GetCounter();
                record.power = tile->GetPower();
            }
            save->mvPuzzles.push_back(record);
        }
    // Presents are stored by cell because the tile pointers in mmPresents mean nothing after a
    // restart. RestoreCommonState finds the tiles again through GetPuzzle.
    save->mvPresents.clear();
    for (const auto& entry : mmPresents)
        save->mvPresents.push_back({entry.first, entry.second->GetColumn(), entry.second->GetRow()});
    save->mvBackgroundPuzzles.clear();
    for (const Puzzle* background : mvBackgroundPuzzles)
        save->mvBackgroundPuzzles.push_back({background->GetPuzzleID(), background->GetColumn(), background->GetRow()});
    save->mvChainCells.clear();
    for (const Puzzle* tile : mvChain)
        save->mvChainCells.emplace_back(tile->GetColumn(), tile->GetRow(), tile->GetPuzzleID());
    save->mmFreeMovesDone = mmGestureFreeMoves;
    save->mmPuzzlesFreeMoves = mmFreeMoves;
    // Without a profile the balances are stored as zero and the maps as empty. StepBack uses the
    // balances of two captures only as a difference, so one capture taken with a profile and one
    // without would show a false change.
    Profile* profile = Profile::GetInstance();
    save->miGold = profile ? profile->GetCurrencyValue(1) : 0;
    save->miRunes = profile ? profile->GetCurrencyValue(2) : 0;
    save->mmToolsQuantities = profile ? profile->ToolMap : std::map<int, int>();
    save->mmResearchProgress = profile ? profile->PuzzleResearchProgress : std::map<int, int>();
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    save->miMoves = bar ? bar->GetTime() : 0;
    save->miMaxMoves = bar ? bar->GetMaxTime() : 0;
    save->miIslandMoves = bar ? bar->GetIslandMoves() : 0;
    save->miMaxIslandMoves = bar ? bar->GetMaxIslandMoves() : 0;
    save->miMovesMultiplier = bar ? bar->GetMovesMultiplier() : 0;
    save->mvSeasonsLengths = bar ? bar->GetSeasonsLengths() : std::vector<int>();
    save->mvSeasonsIndices = bar ? bar->GetSeasonsIndices() : std::vector<int>();
    save->miCurrentSeason = bar ? bar->GetCurrentSeason() : 0;
    save->miMaxMineMoves = mpRuleset && mpRuleset->mpMineData ? mpRuleset->mpMineData->miMoves : 0;
    if (mpScene) {
        save->mmCollectiblesQuantities = mpScene->GetCollectibles();
        save->mmResourcesQuantities = mpScene->GetResourceCounters();
        save->miGoldSpentOnTools = mpScene->GetGoldSpentOnTools();
        save->miRunesSpentOnTools = mpScene->GetRunesSpentOnTools();
        save->miMineMovesExtensions = mpScene->GetMovesExtensions();
        save->miPuzzlesCollected = mpScene->GetPuzzlesCollected();
    }
    // An id of -1 stands for no chest, treasure or collection; the two flags are kept apart from
    // the ids.
    save->mTreasure = {mpChest ? mpChest->miID : -1, mpTreasure ? mpTreasure->miID : -1,
                       mpCollection ? mpCollection->miID : -1, mbMapPresent, mbChestPresent};
    save->mmMorphers.clear();
    // Registry entries without a morpher are left out, so each stored id comes from a real
    // definition.
    for (const auto& entry : mmMorpherRegistry)
        if (entry.second) save->mmMorphers[entry.first] = entry.second->miId;
    save->meSpawningMode = mpFactory ? mpFactory->GetSpawningMode() : 0;
    save->meSpawningType = mpFactory ? mpFactory->GetCurrentPuzzleID() : 0;
    // Only the front of the factory's pool is looked at, and only a chest there is remembered. The
    // restore empties the pool and queues this chest again; 0 means that none was waiting.
    save->meQueuedChest = 0;
    if (mpFactory && !mpFactory->GetPool().empty()) {
        const Puzzle* front = mpFactory->GetPool().front();
        if (front->GetDefinition() && front->GetDefinition()->IsChest()) save->meQueuedChest = front->GetPuzzleID();
    }
    save->mbMorpherSpawned = mbMorpherSpawned;
    save->mbBonusIslandSpawned = mbBonusIslandSpawned;
    save->mbBonusIslandJustSpawned = mbBonusIslandJustSpawned;
    save->miExperienceGained = mpScene ? mpScene->GetExpGained() : 0;
    save->mmPuzzleCooldownMap.clear();
    for (const auto& entry : mmSpawnCooldowns) save->mmPuzzleCooldownMap[entry.first] = static_cast<int>(entry.second);
    SaveBoardModeSpecificData(save);
    // A move during which a discovery was presented cannot be taken back: the board before it is
    // marked cleared, which makes CanStepBack refuse. StepBack raises the same flag to use itself
    // up. The flag is consumed here, so it affects one capture only, and it must be handled before
    // the saves are written.
    if (mbPopupOrResearchPending) {
        mpPreviousSave->mbCleared = true;
        mbPopupOrResearchPending = false;
    }
    // Both boards, the profile and a running royal quest go into one transaction, so that the
    // stored balances and the stored board belong to the same moment. Anything else that must
    // agree with the board has to be saved before finishTransaction.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->startTransaction();
    mpPreviousSave->Save();
    mpCurrentSave->Save();
    if (profile) profile->SaveProfile();
    // The quest's progress goes with the board that made it: a kill before the board ends must not
    // restore the tiles without the count they added.
    if (ChallengeManager* hub = ChallengeManager::GetInstance(); hub && hub->GetCurrentlyPlayedRoyalQuest())
        hub->SaveRoyalQuests();
    store->finishTransaction();
}

// A null argument means the current save. The size check refuses a save of another grid size,
// whose indices would map to wrong cells: 36 records fit a 6 by 6 board but not one of 6 by 7.
bool Board::CanRestoreFromStateSave(BoardSave* save) const {
    if (!save) save = mpCurrentSave;
    return save && !save->mbCleared && static_cast<int>(save->mvPuzzles.size()) == GetColumnsCount() * GetRowsCount();
}

// Each column gets twice the visible number of rows, all empty. Saves cover only the first
// GetRowsCount() rows, so the second half stays null after the saved tiles are placed.
void Board::ResetGrid() {
    ReleaseGrid();
    mvGrid.assign(static_cast<size_t>(GetColumnsCount()),
                  std::vector<Puzzle*>(static_cast<size_t>(2 * GetRowsCount()), nullptr));
}

// The list is only cleared here, and the old tiles are not removed from the board. The callers do
// that first: StepBack removes them one by one, and the two full restores reset the grid.
void Board::PlaceSavedBackgroundPuzzles(const BoardSave& save, bool tick) {
    mvBackgroundPuzzles.clear();
    Config* config = Config::GetInstance();
    for (const auto& background : save.mvBackgroundPuzzles) {
        Puzzle* tile =
            Puzzle::PuzzleWithDefinition(config ? config->GetGlobalPuzzleDefinition(background.puzzleID) : nullptr);
        // A background whose kind gives no tile is dropped, and the others are still placed.
        if (!tile) continue;
        tile->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        tile->SetCell(background.column, background.row);
        if (tick) tile->Tick();
        ProcessBackgroundPuzzle(tile, nullptr, 0.f);
    }
}

// The pointer must refer to a BoardSave::PuzzleSave. The kind may differ from the recorded one, as
// RestoreForNextYear passes a replacement; the recorded flags, counter and power are applied
// either way.
Puzzle* Board::PlaceSavedPuzzle(const void* opaque, int column, int row, PUZZLE_ID kind) {
    const auto& record = *static_cast<const BoardSave::PuzzleSave*>(opaque);
    if (record.puzzleId == 38) return nullptr;  // the sea board re-creates its ship itself
    Config* config = Config::GetInstance();
    PuzzleDefinition* definition = config ? config->GetGlobalPuzzleDefinition(kind) : nullptr;
    // If the requested kind has no definition, the recorded kind is tried before the cell is given
    // up.
    if (!definition) definition = config ? config->GetGlobalPuzzleDefinition(record.puzzleId) : nullptr;
    Puzzle* tile = Puzzle::PuzzleWithDefinition(definition);
    if (!tile) {
        engine::log("Board", engine::LogLevel::Error, "a saved tile of kind %d has no tile kind; its cell stays empty",
                    record.puzzleId);
        return nullptr;
    }
    tile->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    tile->setPosition(GetPositionForPuzzle(column, row));
    SetPuzzle(column, row, tile);
    addChild(tile);
    ApplyRecord(tile, record);
    tile->PlaceInSelectableZOrder();
    // These pointers and the obstacle and morpher lists are rebuilt tile by tile, so a caller has
    // to empty them before its first call and not after it.
    if (definition->IsChest()) {
        mpChestPuzzle = tile;
    } else if (definition->IsMap()) {
        mpMapPuzzle = tile;
    }
    TryToAddObstacle(tile);
    TryToAddMorpher(tile);
    return tile;
}

// Shared by both restores and the step back. It needs the tiles in place, because presents are
// looked up by cell; a present whose cell is now empty is dropped.
void Board::RestoreCommonState(BoardSave* save, bool withSpawningMode) {
    Config* config = Config::GetInstance();
    mmPresents.clear();
    for (const auto& present : save->mvPresents)
        if (Puzzle* tile = GetPuzzle(present.column, present.row)) mmPresents.emplace(present.puzzleId, tile);
    mpChest = config ? config->GetChestDefinition(save->mTreasure.chestDefinitionId) : nullptr;
    mpTreasure = config ? config->GetTreasureDefinition(save->mTreasure.treasureDefinitionId) : nullptr;
    mpCollection = config ? config->GetCollectionDefinition(save->mTreasure.collectionDefinitionId) : nullptr;
    mbMapPresent = save->mTreasure.isMapPresent;
    mbChestPresent = save->mTreasure.isChestPresent;
    mmMorpherRegistry.clear();
    for (const auto& entry : mpCurrentSave->mmMorphers)
        mmMorpherRegistry[entry.first] = config ? config->GetMorpherDefinitionByID(entry.second) : nullptr;
    mbMorpherSpawned = save->mbMorpherSpawned;
    mbBonusIslandJustSpawned = save->mbBonusIslandJustSpawned;
    // A bonus island that had only just spawned comes back with the just-spawned flag alone. If
    // both flags were saved as true, mbBonusIslandSpawned is restored as false.
    mbBonusIslandSpawned = save->mbBonusIslandSpawned && !save->mbBonusIslandJustSpawned;
    if (mpFactory) {
        // The pool is emptied first, since tiles queued for the replaced board would otherwise
        // come ahead of the saved chest.
        mpFactory->ClearPool();
        if (withSpawningMode)
            mpFactory->SetSpawningMode(static_cast<SpawningMode>(save->meSpawningMode), save->meSpawningType);
        if (save->meQueuedChest != 0) mpFactory->ForceCreatePuzzle(save->meQueuedChest, false);
        // The factory may offer a map only while the board holds neither a map nor a chest, so
        // both flags must be restored before this call.
        mpFactory->SetMapEnabled(!mbMapPresent && !mbChestPresent, false);
        mpFactory->NormalizeProbabilities();
    }
}

// Rebuilds the board in a fixed order: empty grid, time bar, mode data, tiles, backgrounds, scene
// counters, then the shared state that looks tiles up by cell. A save that fails the check leaves
// the board untouched, and since nothing is returned, a caller that needs the outcome can read
// mbRestored or ask CanRestoreFromStateSave first.
void Board::RestoreFromStateSave(BoardSave* save) {
    if (!save) save = mpCurrentSave;
    if (!CanRestoreFromStateSave(save)) return;
    ResetGrid();
    if (TimeFlowBar* bar = TimeFlowBar::mpInstance)
        bar->Reset(save->miMoves, save->miMaxMoves, save->miMaxMineMoves, save->miIslandMoves, save->miMaxIslandMoves,
                   save->miMovesMultiplier, save->mvSeasonsLengths, save->mvSeasonsIndices, save->miCurrentSeason);
    RestoreStateModeSpecific(save);
    mpMapPuzzle = mpChestPuzzle = nullptr;
    mvActiveObstacles.clear();
    mvMorphers.clear();
    const int rows = GetRowsCount();
    for (size_t i = 0; i < save->mvPuzzles.size(); ++i) {
        const auto& record = save->mvPuzzles[i];
        PlaceSavedPuzzle(&record, static_cast<int>(i) / rows, static_cast<int>(i) % rows, record.puzzleId);
    }
    PlaceSavedBackgroundPuzzles(*save, true);
    if (mpScene) {
        mpScene->SetCollectiblesQuantities(save->mmCollectiblesQuantities);
        mpScene->SetResourcesQuantities(save->mmResourcesQuantities);
        mpScene->SetSpentOnTools(save->miGoldSpentOnTools, save->miRunesSpentOnTools);
        mpScene->SetMovesExtensions(save->miMineMovesExtensions);
        mpScene->SetExpGained(save->miExperienceGained);
        mpScene->SetPuzzlesCollected(save->miPuzzlesCollected);
    }
    mmGestureFreeMoves = save->mmFreeMovesDone;
    mmFreeMoves = save->mmPuzzlesFreeMoves;
    RestoreCommonState(save, true);
    sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(kTopBarBalances, false)));
    ShowNextSpawnHint(*save);
    mmSpawnCooldowns.clear();
    // The cooldowns are unsigned on the board. A negative stored value would turn into a huge one,
    // so it is raised to 0.
    for (const auto& entry : save->mmPuzzleCooldownMap)
        mmSpawnCooldowns[entry.first] = static_cast<unsigned>(std::max(0, entry.second));
    mbRestored = true;
    // The first wait after a restore must not capture: the swap would replace the previous-move
    // save with a second copy of the restored board. ChangeState tests mbSavingEnabled before it
    // runs the callback, so this wait is skipped and the next one captures again.
    mbSavingEnabled = false;
    mOnWaitingCallback = [this]() { mbSavingEnabled = true; };
}

// Called when a move starts from the wait. Example: the captures hold 100 and 120 coins, and 50
// are bought during the wait, so the profile has 170. Both saves gain 50 and become 150 and 170.
// Their difference is still 20, and a step back gives 170 - 20 = 150: the move's gain is gone and
// the purchase stays.
void Board::KeepBalancesChangedWhileWaiting() {
    Profile* profile = Profile::GetInstance();
    if (!profile || !mpCurrentSave || !mpPreviousSave || mpCurrentSave->mbCleared) return;
    // Both saves move by the same amounts, so the difference a step back applies to the move just
    // captured stays as it was, and the next capture's difference holds only the coming move.
    const int gold = profile->GetCurrencyValue(1) - mpCurrentSave->miGold;
    const int runes = profile->GetCurrencyValue(2) - mpCurrentSave->miRunes;
    std::map<int, int> tools;
    // Adding the profile's counts and subtracting the captured ones handles a tool present on just
    // one side: 2 new tools give +2, and a tool captured with 3 and now missing gives -3.
    for (const auto& entry : profile->ToolMap) tools[entry.first] += entry.second;
    for (const auto& entry : mpCurrentSave->mmToolsQuantities) tools[entry.first] -= entry.second;
    for (BoardSave* save : {mpCurrentSave, mpPreviousSave}) {
        save->miGold += gold;
        save->miRunes += runes;
        for (const auto& entry : tools)
            if (entry.second != 0) save->mmToolsQuantities[entry.first] += entry.second;
    }
}

// Because ClearStatesSaves and a consumed step mark a save cleared, a step back becomes possible
// only once two valid captures in a row have been made.
bool Board::CanStepBack() const {
    // A previous-move save of another grid (a stale one of another board) is never applied.
    return mpPreviousSave && !mpPreviousSave->mbCleared &&
           static_cast<int>(mpPreviousSave->mvPuzzles.size()) == GetColumnsCount() * GetRowsCount();
}

// Returns false without touching anything if no step is available. Otherwise the existing tiles
// are changed in place rather than rebuilt, the profile is moved by the difference between the
// captures, and the result is stored as the current board.
bool Board::StepBack() {
    if (!CanStepBack() || !IsGridAllocated()) return false;
    BoardSave* previous = mpPreviousSave;
    BoardSave* current = mpCurrentSave;
    // The pointers are copied first because the capture further down swaps mpCurrentSave and
    // mpPreviousSave.
    StepBackModeSpecific(previous);
    mvActiveObstacles.clear();
    mvMorphers.clear();
    mpMapPuzzle = mpChestPuzzle = nullptr;
    const int rows = GetRowsCount();
    for (size_t i = 0; i < previous->mvPuzzles.size(); ++i) {
        const auto& record = previous->mvPuzzles[i];
        if (record.puzzleId == 38) continue;
        Puzzle* tile = GetPuzzle(static_cast<int>(i) / rows, static_cast<int>(i) % rows);
        // Only tiles that exist can be changed back, so a cell that is empty now is passed over.
        if (!tile) continue;
        tile->ChangeType(record.puzzleId);
        ApplyRecord(tile, record);
        if (tile->GetDefinition() && tile->GetDefinition()->IsChest())
            mpChestPuzzle = tile;
        else if (tile->GetDefinition() && tile->GetDefinition()->IsMap())
            mpMapPuzzle = tile;
        TryToAddObstacle(tile);
        TryToAddMorpher(tile);
    }
    // The walk goes over a copy, so removals that alter mvBackgroundPuzzles cannot invalidate the
    // iterators.
    std::vector<Puzzle*> backgrounds = mvBackgroundPuzzles;
    for (auto it = backgrounds.rbegin(); it != backgrounds.rend(); ++it) {
        PrepareBackgroundPuzzleForRemoval(*it);
        RemovePuzzle(*it, false, true, 0.f, 0.f, false, 0);
    }
    PlaceSavedBackgroundPuzzles(*previous, true);
    if (Profile* profile = Profile::GetInstance()) {
        // Only the move's own change is undone; what was bought since (the step-back tool too)
        // stays paid and stays granted.
        profile->SetGold(profile->GetCurrencyValue(1) + (previous->miGold - current->miGold));
        profile->SetRunes(profile->GetCurrencyValue(2) + (previous->miRunes - current->miRunes));
        // The union of both captures is needed, because a tool gained during the move may be
        // missing from the earlier map and one used up may be missing from the later. A missing
        // entry counts as 0.
        std::set<int> tools;
        for (const auto& entry : previous->mmToolsQuantities) tools.insert(entry.first);
        for (const auto& entry : current->mmToolsQuantities) tools.insert(entry.first);
        for (int id : tools) {
            if (id == kStepBackTool) continue;  // the step back does not give back the tool just used
            auto before = previous->mmToolsQuantities.find(id);
            auto after = current->mmToolsQuantities.find(id);
            int delta = (before == previous->mmToolsQuantities.end() ? 0 : before->second) -
                        (after == current->mmToolsQuantities.end() ? 0 : after->second);
            // With 3 before the move and 2 after it the change is +1, so a profile now holding 5
            // goes to 6. The floor of 0 matters when a tool gained in the move has been spent
            // since.
            if (delta != 0) profile->SetToolQuantity(id, std::max(0, profile->GetToolQuantity(id) + delta));
        }
        // Research progress is set to the captured value itself, not shifted by a difference like
        // the balances.
        for (const auto& entry : previous->mmResearchProgress)
            profile->SetPuzzleResearchProgress(entry.first, entry.second);
    }
    if (mpScene) {
        mpScene->SetCollectiblesQuantities(previous->mmCollectiblesQuantities);
        mpScene->SetResourcesQuantities(previous->mmResourcesQuantities);
    }
    // The counts are copied before being overwritten so that the event can report which ones
    // changed. A kind is reported only if both maps hold it with different counts: 2 before and 3
    // after reports 3.
    std::map<PUZZLE_ID, int> remembered = mmFreeMoves;
    mmGestureFreeMoves = previous->mmFreeMovesDone;
    mmFreeMoves = previous->mmPuzzlesFreeMoves;
    mmChangedFreeMoves.clear();
    for (const auto& entry : mmFreeMoves) {
        auto old = remembered.find(entry.first);
        if (old != remembered.end() && old->second != entry.second) mmChangedFreeMoves[entry.first] = entry.second;
    }
    RestoreCommonState(previous, true);
    previous->mvInAppDefinitions.clear();
    current->mvInAppDefinitions.clear();
    sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(kTopBarBalances, true)));
    ShowNextSpawnHint(*previous);
    sendEvent(new VRNEventPuzzlesMovesRestored(
        new PuzzleMovesRestoredData(mmChangedFreeMoves, meMode, previous->miMoves, previous->miIslandMoves)));
    // One step back per move. The restored board is stored as the current one with the previous-move
    // board used up, in one commit: a restart offers neither a second step back nor the undone move.
    mbPopupOrResearchPending = true;
    // If this wait captures, the swap makes mpCurrentSave differ from the local pointer. The check
    // that follows uses this to capture exactly once; a second capture would swap the saves again.
    ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
    // The wait captures the board unless a tool is in use, as the step-back tool is.
    if (mpCurrentSave == current) SaveCurrentState();
    mpPreviousSave->mbCleared = true;
    return true;
}

// Only the flags change and the stored tiles remain; the restore and the step back both refuse a
// cleared save. Both are written in one transaction, so a restart cannot find one cleared and the
// other still valid.
void Board::ClearStatesSaves() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->startTransaction();
    if (mpCurrentSave) {
        mpCurrentSave->mbCleared = true;
        mpCurrentSave->Save();
    }
    if (mpPreviousSave) {
        mpPreviousSave->mbCleared = true;
        mpPreviousSave->Save();
    }
    store->finishTransaction();
}

// The four next-year methods have to agree on the mode and the save id, the fallback without a
// scene included. If one differed, it would look for the kept board under a key that the others do
// not use.
bool Board::CanRestoreForNextYear() const {
    return BoardSave::CanLoadForNextYear(meMode, mpScene ? mpScene->GetSaveID() : 999999999, IsRoyalQuestBoard());
}

void Board::ClearNextYearSave() {
    BoardSave::RemoveNextYear(meMode, mpScene ? mpScene->GetSaveID() : 999999999, IsRoyalQuestBoard());
}

// Writes the last capture, not the live grid, so changes made since the last SaveCurrentState are
// not part of the kept board.
void Board::SaveCurrentStateForNextYear() {
    if (mpCurrentSave) mpCurrentSave->SaveForNextYear(meMode, mpScene ? mpScene->GetSaveID() : 999999999);
}

// Fills the board from the kept save but, unlike RestoreFromStateSave, does not itself set the
// time bar, the scene counters or the spawn cooldowns. False tells the caller that no tile was
// placed.
bool Board::RestoreForNextYear() {
    if (!mpCurrentSave) return false;
    int saveId = mpScene ? mpScene->GetSaveID() : 999999999;
    // Marked cleared before loading, so if the load leaves the object as it was, the check below
    // fails instead of accepting the board still held in memory.
    mpCurrentSave->mbCleared = true;
    mpCurrentSave->LoadForNextYear(meMode, saveId);
    // A kept board that reads as cleared (or holds another grid) leaves the board to be filled anew.
    if (!CanRestoreFromStateSave(mpCurrentSave)) return false;
    ResetGrid();
    RestoreStateModeSpecific(mpCurrentSave);
    mpMapPuzzle = mpChestPuzzle = nullptr;
    mvActiveObstacles.clear();
    mvMorphers.clear();
    std::map<PUZZLE_ID, PuzzleDefinition*> active =
        mpRuleset ? mpRuleset->GetActivePuzzleDefinitionsForMode(meMode) : std::map<PUZZLE_ID, PuzzleDefinition*>();
    Config* config = Config::GetInstance();
    const int rows = GetRowsCount();
    for (size_t i = 0; i < mpCurrentSave->mvPuzzles.size(); ++i) {
        const auto& record = mpCurrentSave->mvPuzzles[i];
        PUZZLE_ID kind = record.puzzleId;
        PuzzleDefinition* saved = config ? config->GetGlobalPuzzleDefinition(kind) : nullptr;
        // A saved kind is swapped for the first active kind of its group, in ascending id order.
        // If kinds 5 and 9 are active and share the group of saved kind 12, the tile becomes 5.
        // Without a match, or with no active kinds at all, the saved kind stays; a match with id 0
        // also keeps it and ends the search.
        if (saved && !active.empty())
            for (const auto& entry : active)
                if (entry.second->GetGroup() == saved->GetGroup()) {
                    if (entry.first != 0) kind = entry.first;
                    break;
                }
        PlaceSavedPuzzle(&record, static_cast<int>(i) / rows, static_cast<int>(i) % rows, kind);
    }
    // The backgrounds are not ticked here, and the call after this one leaves the factory's
    // spawning mode as it is: both belong to the visit that has ended.
    PlaceSavedBackgroundPuzzles(*mpCurrentSave, false);
    RestoreCommonState(mpCurrentSave, false);
    // The capture turns the loaded save into the previous one. Marking that cleared keeps
    // CanStepBack from leading back into the kept board.
    SaveCurrentState();
    mpPreviousSave->mbCleared = true;
    mbRestored = true;
    mbSavingEnabled = false;
    mOnWaitingCallback = [this]() { mbSavingEnabled = true; };
    return true;
}

bool Board::IsRoyalQuestBoard() const { return mpRuleset && mpRuleset->GetRulesetType() == kRulesetRoyalQuest; }

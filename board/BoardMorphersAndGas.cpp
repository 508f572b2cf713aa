// The mine's morphers, which turn into ordinary tiles when chained or when their time runs out,
// and its gas, whose touching tiles form groups: a group of three arms and explodes on a later
// move, changing itself and its neighbours at random.

#include <algorithm>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/Direction.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"

namespace {

// Runs the turn steps for morphers and gas and hands control on through board states.
// UpdateMorphers changes the morphers that are due, then moves to the obstacle destroyers. The
// exploding step regroups the gas and blasts due groups, repeating after a delay until nothing
// goes off; the colorizing step then arms the groups that remain and moves on to the shuffle
// check. The gas methods share mvGasGroups and the tiles' mbGrouped marks, so ClearGasGroups must
// run before a new grouping, and gas has to be listed in mvActiveObstacles for its mark to be
// cleared.
constexpr PUZZLE_ID kGas = 36;
constexpr PUZZLE_ID kLava = 264;

// Column and row steps of the eight directions, in their order.
constexpr int kStep[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};

void PlaySound(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, 1.f);
}

// Also false when there is no Config, in which case a morpher stays as it is.
bool IsKnownKind(PUZZLE_ID id) {
    Config* config = Config::GetInstance();
    return config && config->GetGlobalPuzzleDefinition(id);
}

}  // namespace

// Changes morphers in two ways: a pending one becomes miResultPuzzle, and one whose Tick reports
// true becomes miKind. A pending morpher does not tick. The next state waits for the longest
// change animation.
void Board::UpdateMorphers() {
    float longest = 0.f;
    std::vector<std::pair<Puzzle*, bool>> changed;
    // The loop walks a copy, and TryToRemoveMorpher is put off until after the loop, so changes to
    // mvMorphers cannot upset the iteration.
    std::vector<Puzzle*> morphers = mvMorphers;
    for (auto it = morphers.rbegin(); it != morphers.rend(); ++it) {
        Puzzle* morpher = *it;
        auto found = mmMorpherRegistry.find(morpher->GetPuzzleID());
        if (found == mmMorpherRegistry.end() || !found->second) continue;
        const MorpherDefinition* definition = found->second;
        if (morpher->mbMorphPending) {
            // Tested before mbMorphPending is cleared, so a morpher with an unknown result stays
            // pending and is tried again on the next pass.
            if (!IsKnownKind(definition->miResultPuzzle)) {
                engine::log("Board", engine::LogLevel::Error, "morpher %d turns into unknown tile kind %d",
                            morpher->GetPuzzleID(), definition->miResultPuzzle);
                continue;
            }
            morpher->mbMorphPending = false;
            morpher->SetTouchState(kTouchStateNormal);
            longest = std::max(longest, morpher->ChangeMorpherIntoPuzzle(true, definition->miResultPuzzle));
            changed.emplace_back(morpher, true);
        } else if (morpher->Tick()) {
            if (!IsKnownKind(definition->miKind)) {
                engine::log("Board", engine::LogLevel::Error, "morpher %d turns into unknown tile kind %d",
                            morpher->GetPuzzleID(), definition->miKind);
                continue;
            }
            longest = std::max(longest, morpher->ChangeMorpherIntoPuzzle(false, definition->miKind));
            changed.emplace_back(morpher, false);
        }
    }
    if (Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
            Profile* profile = Profile::GetInstance();
            // Village 0 stands for no profile or no positive current village.
            int village = profile && profile->CurrentVillage > 0 ? profile->CurrentVillage : 0;
            for (const auto& [morpher, collected] : changed) {
                std::string name = morpher->GetDefinition() ? morpher->GetDefinition()->GetName() : std::string();
                analytics->SendFuseboxxEvent(new FuseboxxEventMineRunePuzzle(name, collected));
                analytics->SendFuseboxxEvent(new FuseboxxEventMineRuneVillage(village, collected));
            }
        }
    for (const auto& entry : changed) TryToRemoveMorpher(entry.first);
    // With no animation to wait for, the next state starts at once. Otherwise a tenth of a second
    // is added, so a longest animation of 0.5 moves on after 0.6 and then sends the tools refresh.
    if (longest <= 0.f) {
        ChangeState(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS);
        return;
    }
    ChangeStateAfter(BOARD_STATE_UPDATING_OBSTACLES_DESTROYERS, longest + 0.1f,
                     []() { sendEvent(new VRNEventRefreshToolsUsability()); });
}

// Collects up to eight tiles around a cell; a corner gives at most three. A null tile gives an
// empty set. The set is ordered by address, so a caller that needs a repeatable order must sort
// it, as ExplodeGasGroup does.
std::set<Puzzle*> Board::GetPuzzlesAroundPuzzle(Puzzle* tile, bool withoutObstacles, bool withoutBusy) const {
    std::set<Puzzle*> around;
    if (!tile) return around;
    for (const auto& step : kStep) {
        int column = tile->GetColumn() + step[0];
        int row = tile->GetRow() + step[1];
        if (column < 0 || column >= GetColumnsCount() || row < 0 || row >= GetRowsCount()) continue;
        Puzzle* neighbour = GetPuzzle(column, row);
        if (!neighbour) continue;
        if (withoutObstacles && neighbour->GetDefinition() && neighbour->GetDefinition()->IsObstacle()) continue;
        if (withoutBusy && neighbour->mbBusy) continue;
        around.insert(neighbour);
    }
    return around;
}

// Flood fill by recursion, diagonals included. The tile must be gas that is not yet grouped.
void Board::AddGasToGroup(Puzzle* gas, std::vector<Puzzle*>& group) {
    group.push_back(gas);
    // Marked before its neighbours are visited; otherwise two touching gas tiles would call each
    // other without end.
    gas->mbGrouped = true;
    const int columns = GetColumnsCount();
    const int rows = GetRowsCount();
    for (const auto& step : kStep) {
        int column = gas->GetColumn() + step[0];
        int row = gas->GetRow() + step[1];
        if (column < 0 || column >= columns || row < 0 || row >= rows) continue;
        Puzzle* neighbour = mvGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
        if (neighbour && neighbour->GetPuzzleID() == kGas && !neighbour->mbGrouped) AddGasToGroup(neighbour, group);
    }
}

// The marks are reached through mvActiveObstacles, not the grid. Gas missing from that list would
// keep its mark and be left out of the next grouping.
void Board::ClearGasGroups() {
    mvGasGroups.clear();
    for (Puzzle* obstacle : mvActiveObstacles)
        if (obstacle->GetPuzzleID() == kGas) obstacle->mbGrouped = false;
}

// Splits the gas in the grid into separate groups, lone tiles included, so the size test is left
// to the users of mvGasGroups.
void Board::CalculateGasGroups() {
    ClearGasGroups();
    const int columns = std::min(GetColumnsCount(), static_cast<int>(mvGrid.size()));
    const int rows = GetRowsCount();
    for (int column = 0; column < columns; ++column) {
        const auto& cells = mvGrid[static_cast<size_t>(column)];
        for (int row = 0; row < rows && row < static_cast<int>(cells.size()); ++row) {
            Puzzle* tile = cells[static_cast<size_t>(row)];
            if (!tile || tile->GetPuzzleID() != kGas || tile->mbGrouped) continue;
            mvGasGroups.emplace_back();
            AddGasToGroup(tile, mvGasGroups.back());
        }
    }
}

// Leaves the found tiles marked as grouped, so asking again for a tile of the same group gives an
// empty result until ClearGasGroups has run.
std::vector<Puzzle*> Board::CalculateGasGroupForPuzzle(Puzzle* tile) {
    std::vector<Puzzle*> group;
    if (tile && tile->GetPuzzleID() == kGas && !tile->mbGrouped) AddGasToGroup(tile, group);
    return group;
}

// Works on the groups as last calculated. Groups of three or more are armed, and smaller ones are
// disarmed, so gas that lost its neighbours becomes inactive again.
void Board::ColorizeGas(bool continueStateMachine) {
    for (const auto& group : mvGasGroups) {
        bool armed = group.size() >= 3;
        for (Puzzle* gas : group) {
            gas->SetIsActive(armed);
            // Keeps TryToExplodeGas from counting this tile as due while the mark is up, which
            // gives the player time to react.
            if (armed) gas->mbActivatedThisTurn = true;
        }
    }
    if (continueStateMachine) ChangeState(BOARD_STATE_SHUFFLE_BOARD_IF_NEEDED);
}

void Board::UpdateObstacles_Gas_Colorizing() { ColorizeGas(true); }

bool Board::TryToExplodeGas() {
    bool exploded = false;
    // An explosion changes tiles but never the groups themselves, so indices stay valid.
    for (size_t i = 0; i < mvGasGroups.size(); ++i) {
        std::vector<Puzzle*>& group = mvGasGroups[i];
        if (group.size() < 3) continue;
        // One due tile sets off the whole group. Three gas tiles armed earlier and a fresh one
        // touching them explode as four.
        bool due = std::any_of(group.begin(), group.end(),
                               [](const Puzzle* gas) { return gas->IsActive() && !gas->mbActivatedThisTurn; });
        if (!due) continue;
        ExplodeGasGroup(group);
        exploded = true;
    }
    return exploded;
}

void Board::UpdateObstacles_Gas_Exploding() {
    CalculateGasGroups();
    if (TryToExplodeGas())
        // Gas made by the blast may join an armed group and go off in turn.
        ChangeStateWithDelay(BOARD_STATE_UPDATING_OBSTACLES_GAS_EXPLODING, 0.6f);
    else
        ChangeState(BOARD_STATE_UPDATING_OBSTACLES_GAS_COLORIZING);
}

void Board::ExplodeGasGroup(std::vector<Puzzle*>& group) {
    if (group.empty()) return;
    // Sent while the tile still has its gas id; the draws below may change it.
    sendEvent(new VRNAchievementEventObstacleFired(group.front()->GetPuzzleID()));
    std::set<Puzzle*> blast;
    std::vector<Puzzle*> members = group;
    for (Puzzle* member : members) {
        // No filter is used here, so obstacles and busy tiles beside the gas are caught in the
        // blast too.
        std::set<Puzzle*> around = GetPuzzlesAroundPuzzle(member, false, false);
        blast.insert(around.begin(), around.end());
        blast.insert(member);
        TryToRemoveObstacle(member);
    }
    if (mbMapPresent || mbChestPresent) {
        bool hit = std::any_of(blast.begin(), blast.end(), [](const Puzzle* tile) {
            return tile->GetDefinition() && (tile->GetDefinition()->IsMap() || tile->GetDefinition()->IsChest());
        });
        if (hit) {
            // Hitting either half destroys both, wherever the other one lies: each is put into the
            // blast before its pointer is cleared.
            if (mbMapPresent && mpMapPuzzle) blast.insert(mpMapPuzzle);
            if (mbChestPresent && mpChestPuzzle) blast.insert(mpChestPuzzle);
            // The treasure is gone as when the wanderer or lava takes it: maps may come again.
            mbMapPresent = false;
            mbChestPresent = false;
            mpMapPuzzle = nullptr;
            mpChestPuzzle = nullptr;
            sendEvent(new VRNEventMapDestroyed());
        }
    }
    // The draws go in cell order, so that a seeded board blasts alike on every run.
    std::vector<Puzzle*> blasted(blast.begin(), blast.end());
    std::sort(blasted.begin(), blasted.end(), [](const Puzzle* a, const Puzzle* b) {
        return a->GetColumn() != b->GetColumn() ? a->GetColumn() < b->GetColumn() : a->GetRow() < b->GetRow();
    });
    for (Puzzle* tile : blasted) {
        // Lava is left as it is, and skipping it before the draw means it uses up no random
        // number.
        if (tile->GetPuzzleID() == kLava) continue;
        // Must be read before the type changes. It chooses 0 for gas and 0.2 for the tiles around
        // it in the animation call.
        bool wasGas = tile->GetPuzzleID() == kGas;
        float r = BoardRandom::Uniform();
        PUZZLE_ID kind;
        // One draw decides the new kind: 0.05 gives gas, 0.3 gives kind 11 and 0.7 gives kind 37.
        // New gas must be in mvActiveObstacles, or ClearGasGroups would not reach it; the other
        // two kinds leave that list.
        if (r < 0.1f) {
            kind = kGas;
            // Without re-sorting; an obstacle already listed stays where it is.
            if (std::find(mvActiveObstacles.begin(), mvActiveObstacles.end(), tile) == mvActiveObstacles.end())
                mvActiveObstacles.push_back(tile);
        } else {
            kind = r < 0.5f ? 11 : 37;
            TryToRemoveObstacle(tile);
        }
        // Asked before the change below, while the definition still tells that the tile was a
        // morpher.
        if (tile->GetDefinition() && tile->GetDefinition()->IsMorpher()) TryToRemoveMorpher(tile);
        tile->ChangeTypeWithExplosionAnimation(kind, wasGas ? 0.f : 0.2f);
    }
    PlaySound(11);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.05f), engine::CallFunc::create([]() { PlaySound(11); })}));
}

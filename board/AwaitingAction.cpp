/*
 * Turns a tool's ActionDesc into one of four tile-picking actions, decides which tiles each
 * accepts, and passes the finished selection to the board. create chooses the class by type
 * number. For each candidate tile, CanPuzzleBeSelected joins a rule about the earlier picks with a
 * rule about the tile itself. Fire then checks that there are enough picks and leaves the
 * collecting or switching to a Board method, whose return value is the wait in seconds.
 */
#include "board/AwaitingAction.h"

#include <algorithm>

#include "board/Board.h"
#include "board/Puzzle.h"
#include "core/audio/AudioManager.h"
#include "core/gameactions/ActionDesc.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/scene/Sprite.h"
#include "modes/scene/BoardScene.h"

AwaitingAction* AwaitingAction::create(ActionDesc* desc) {
    if (!desc) return nullptr;
    // A new picking type needs a case here as well as its class; otherwise the tool gets null and
    // no picks are awaited.
    switch (desc->miType) {
        case 44:
            return new CollectPuzzlesFromGroupAwaitingAction(*desc);
        case 60:
            return new SwitchPuzzlesAwaitingAction(*desc);
        case 61:
            return new CollectPuzzlesFromGroupIn3x3AwaitingAction(*desc);
        case 62:
            return new CollectPuzzlesInTriangleAwaitingAction(*desc);
        default:
            return nullptr;
    }
}

bool AwaitingAction::CanPuzzleBeSelected(Board* board, Puzzle* puzzle, const std::vector<Puzzle*>& selection) const {
    // A null tile is refused for all four types, though not by the same half: types 44 and 61
    // catch it in the action rule, 62 in the selection rule, 60 in both. Keep that in mind when
    // calling one half alone.
    return CanPuzzleBeSelectedWithRegardToAlreadySelectedPuzzles(puzzle, selection) &&
           CanPuzzleBeSelectedBasedOnActionRules(board, puzzle);
}

void AwaitingAction::MarkPick(Board* board, Puzzle* puzzle) {
    auto* scene = board ? dynamic_cast<BoardScene*>(board->getParent()) : nullptr;
    if (!scene) return;
    if (EntityDefinition* tool = scene->GetCurrentTool())
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(tool->msGraphicName + ".png")) {
            icon->setScale(0.5f);
            board->AddToolIconOnPuzzle(puzzle, icon);
        }
    // The sound does not depend on the picture: it plays even when there is no current tool or its
    // frame is not found.
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kPickSound));
}

// ---- 44 ------------------------------------------------------------------------------------------------

float CollectPuzzlesFromGroupAwaitingAction::Fire(Board* board, const std::vector<Puzzle*>& selection) {
    if (!board || selection.empty() || !selection.front()->GetDefinition()) return 0.f;
    return board->CollectGroup(selection.front()->GetDefinition()->GetGroup());
}

bool CollectPuzzlesFromGroupAwaitingAction::CanPuzzleBeSelectedBasedOnActionRules(Board*, Puzzle* puzzle) const {
    const PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
    if (!kind || kind->IsMap() || kind->IsChest() || puzzle->IsShip()) return false;
    // create builds this class for type 44 alone, so tiles with id 253 are refused in each action
    // it makes.
    return !(mrAction.miType == 44 && puzzle->GetPuzzleID() == 253);
}

// ---- 60 ------------------------------------------------------------------------------------------------

float SwitchPuzzlesAwaitingAction::Fire(Board* board, const std::vector<Puzzle*>& selection) {
    if (!board || selection.size() < 2) return 0.f;
    return board->SwitchPuzzles(selection[0], selection[1]);
}

bool SwitchPuzzlesAwaitingAction::CanPuzzleBeSelectedWithRegardToAlreadySelectedPuzzles(
    Puzzle* puzzle, const std::vector<Puzzle*>& selection) const {
    if (!puzzle) return false;
    // Compares kinds, not tiles. Once a tile of id 7 is picked, all other tiles of id 7 are
    // refused along with it.
    return std::none_of(selection.begin(), selection.end(),
                        [puzzle](const Puzzle* picked) { return picked->GetPuzzleID() == puzzle->GetPuzzleID(); });
}

bool SwitchPuzzlesAwaitingAction::CanPuzzleBeSelectedBasedOnActionRules(Board*, Puzzle* puzzle) const {
    return puzzle && !puzzle->IsShip();
}

// ---- 61 ------------------------------------------------------------------------------------------------

float CollectPuzzlesFromGroupIn3x3AwaitingAction::Fire(Board* board, const std::vector<Puzzle*>& selection) {
    if (!board || selection.empty()) return 0.f;
    return board->Collect3x3PuzzlesOfGivenGroup(selection.front(), ActionWholeParameter(mrAction.mfParam1));
}

bool CollectPuzzlesFromGroupIn3x3AwaitingAction::CanPuzzleBeSelectedBasedOnActionRules(Board* board,
                                                                                       Puzzle* puzzle) const {
    if (!puzzle) return false;
    // Converted just as in Fire, so the group tested here is the group that gets collected.
    const int group = ActionWholeParameter(mrAction.mfParam1);
    auto ofGroup = [group](const Puzzle* tile) {
        return tile && tile->GetDefinition() && tile->GetDefinition()->GetGroup() == group;
    };
    if (ofGroup(puzzle)) return true;
    if (!board) return false;
    // The picked tile may be of another group as long as a neighbour fits; this refuses picks that
    // would collect nothing.
    for (Puzzle* around : board->GetPuzzlesAroundPuzzle(puzzle, false, false))
        if (ofGroup(around)) return true;
    return false;
}

// ---- 62 ------------------------------------------------------------------------------------------------

float CollectPuzzlesInTriangleAwaitingAction::Fire(Board* board, const std::vector<Puzzle*>& selection) {
    if (!board || selection.size() < 3) return 0.f;
    return board->CollectPuzzlesInsideTriangle(selection[0], selection[1], selection[2]);
}

bool CollectPuzzlesInTriangleAwaitingAction::CanPuzzleBeSelectedWithRegardToAlreadySelectedPuzzles(
    Puzzle* puzzle, const std::vector<Puzzle*>& selection) const {
    if (!puzzle) return false;
    // The candidate is measured against each earlier pick, so all three corners end up within the
    // limit of one another. With a limit of 3, distances of 2 and 4 refuse the tile. The first
    // pick has nothing to be measured against and passes.
    for (const Puzzle* picked : selection)
        if (picked == puzzle || Board::GetDistanceBetweenPuzzles(picked, puzzle) > mrAction.mfParam1) return false;
    return true;
}

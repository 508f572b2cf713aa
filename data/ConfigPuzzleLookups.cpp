// Lookups over the tile kinds, groups and morphers that the board, the village, the almanac and the
// challenges ask many times per board.

#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"

namespace {

// Cut toward zero; values past the int range (a saturated cell) stop at its ends.
int Truncate(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483520.f) return 2147483647;
    if (value <= -2147483648.f) return -2147483647 - 1;
    return static_cast<int>(value);
}

// The first action of that type among the worker's: its two parameters cut toward zero.
std::pair<int, int> WorkerModifier(const EntityDefinition* entity, int type) {
    if (!entity) return {-1, 0};
    for (const ActionDesc& action : entity->mvActions) {
        if (action.miType == type) return {Truncate(action.mfParam1), Truncate(action.mfParam2)};
    }
    return {-1, 0};
}

}  // namespace

PuzzleGroup* Config::GetPuzzleGroupForPuzzle(PUZZLE_ID id) const {
    const PuzzleDefinition* kind = GetGlobalPuzzleDefinition(id);
    return kind ? GetPuzzleGroupByID(kind->GetGroup()) : nullptr;
}

int Config::GetPuzzleGroupIdForPuzzle(PUZZLE_ID id) const {
    const PuzzleDefinition* kind = GetGlobalPuzzleDefinition(id);
    return kind ? kind->GetGroup() : -1;
}

std::vector<PuzzleDefinition*> Config::GetAllPuzzleDefinitionsFromGroup(int group) const {
    std::vector<PuzzleDefinition*> kinds;
    for (const auto& entry : mmPuzzleDefinitions)
        if (entry.second->GetGroup() == group) kinds.push_back(entry.second);
    return kinds;
}

std::vector<PuzzleDefinition*> Config::GetAllPuzzleDefinitionsByType(int type) const {
    std::vector<PuzzleDefinition*> kinds;
    for (const auto& entry : mmPuzzleDefinitions)
        if (entry.second->GetPuzzleType() == type) kinds.push_back(entry.second);
    return kinds;
}

std::map<PUZZLE_ID, PuzzleDefinition*> Config::GetPuzzleDefinitionsForMode(BoardMode mode) const {
    std::map<PUZZLE_ID, PuzzleDefinition*> kinds;
    for (const auto& entry : mmPuzzleDefinitions) {
        const BoardMode kindMode = entry.second->GetBoardMode();
        if (kindMode == kBoardModeAny || kindMode == mode) kinds.emplace(entry.first, entry.second);
    }
    return kinds;
}

std::vector<MorpherDefinition*> Config::GetMorpherDefinitionsForTier(int tier) const {
    std::vector<MorpherDefinition*> morphers;
    for (const auto& entry : mmMorphers)
        if (entry.second->miTier == tier) morphers.push_back(entry.second);
    return morphers;
}

std::pair<int, int> Config::GetPuzzleNumberModifiedByWorker(int entity) const {
    return WorkerModifier(GetEntityDefinition(entity), 17);
}

std::pair<int, int> Config::GetPuzzleResourceNumberModifiedByWorker(int entity) const {
    return WorkerModifier(GetEntityDefinition(entity), 18);
}

#include "board/ConnectionInfo.h"

#include "data/Config.h"
#include "data/PuzzleDefinition.h"

void ConnectionInfo::ClearConnection() {
    msPuzzles.clear();
    msGroups.clear();
}

void ConnectionInfo::ClearTemporaryConnections() {
    msTemporaryPuzzles.clear();
    msTemporaryGroups.clear();
}

bool ConnectionInfo::IsPuzzleLegal(PUZZLE_ID id) const {
    if (msPuzzles.count(id)) return true;
    const PuzzleDefinition* definition = nullptr;
    if (Config* config = Config::GetInstance()) definition = config->GetGlobalPuzzleDefinition(id);
    if (definition && msGroups.count(definition->GetGroup())) return true;
    if (msTemporaryPuzzles.count(id)) return true;
    return definition && msTemporaryGroups.count(definition->GetGroup());
}

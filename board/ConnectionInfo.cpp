/*
 * Holds tile ids and groups, lasting and temporary, and answers whether an id is legal from bit
 * sets that RefreshBits rebuilds after each clear.
 */
#include "board/ConnectionInfo.h"

#include "data/Config.h"
#include "data/PuzzleDefinition.h"

void ConnectionInfo::ClearConnection() {
    msPuzzles.clear();
    msGroups.clear();
    RefreshBits();
}

void ConnectionInfo::ClearTemporaryConnections() {
    msTemporaryPuzzles.clear();
    msTemporaryGroups.clear();
    RefreshBits();
}

void ConnectionInfo::RefreshBits() {
    mPuzzleBits.Clear();
    mPuzzleBits.SetAll(msPuzzles);
    mGroupBits.Clear();
    mGroupBits.SetAll(msGroups);
    // The legal sets start as copies of the lasting ones and then gain the temporary entries.
    mLegalPuzzleBits.Assign(mPuzzleBits);
    mLegalPuzzleBits.SetAll(msTemporaryPuzzles);
    mLegalGroupBits.Assign(mGroupBits);
    mLegalGroupBits.SetAll(msTemporaryGroups);
}

bool ConnectionInfo::IsPuzzleLegal(PUZZLE_ID id) const {
    if (mLegalPuzzleBits.Test(id)) return true;
    const PuzzleDefinition* definition = nullptr;
    if (Config* config = Config::GetInstance()) definition = config->GetGlobalPuzzleDefinition(id);
    // An id without a definition is legal only if listed itself.
    return definition && mLegalGroupBits.Test(definition->GetGroup());
}

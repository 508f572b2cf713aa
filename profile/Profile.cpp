#include "profile/Profile.h"

#include "data/PuzzleDefinition.h"

Profile* Profile::spInstance = nullptr;

Profile* Profile::Create() {
    if (!spInstance) spInstance = new Profile();
    return spInstance;
}

void Profile::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool Profile::AddUnlockedPuzzle(PUZZLE_ID id, bool) { return msUnlockedPuzzles.insert(id).second; }

ResearchStatus Profile::GetPuzzleResearchStatus(PUZZLE_ID id) const {
    auto found = mmResearchedPuzzles.find(id);
    return found == mmResearchedPuzzles.end() ? kResearchNotStarted : found->second;
}

ResearchStatus Profile::GetPuzzleResearchStatus(const PuzzleDefinition* definition) const {
    return definition ? GetPuzzleResearchStatus(definition->GetPuzzleID()) : kResearchNotStarted;
}

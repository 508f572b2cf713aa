#pragma once
// The player's progress. Only what the tile records and the board ask of it is here so far: the
// unlocked tiles, research states and the experience bonus, held in memory; the document, the life
// cycle and the rest of the profile's topics are still to come.

#include <map>
#include <set>

#include "data/PuzzleID.h"

class PuzzleDefinition;

/// Research state of a tile kind: 0 not started, 1 researching, 2 researched.
enum ResearchStatus : int { kResearchNotStarted = 0, kResearchInProgress = 1, kResearchFinished = 2 };

class Profile {
public:
    static Profile* GetInstance() { return spInstance; }
    static Profile* Create();
    static void Cleanup();
    static bool GetLoaded() { return spInstance && spInstance->mbIsLoaded; }

    bool AddUnlockedPuzzle(PUZZLE_ID id, bool withResource);
    bool IsPuzzleUnlocked(PUZZLE_ID id) const { return msUnlockedPuzzles.count(id) != 0; }
    void SetPuzzleResearchStatus(PUZZLE_ID id, ResearchStatus status) { mmResearchedPuzzles[id] = status; }
    ResearchStatus GetPuzzleResearchStatus(PUZZLE_ID id) const;
    ResearchStatus GetPuzzleResearchStatus(const PuzzleDefinition* definition) const;

    void IncreaseExpBonus(double delta) { mdExpBonus += delta; }
    double GetExpBonus() const { return mdExpBonus; }

private:
    Profile() = default;
    static Profile* spInstance;

    bool mbIsLoaded = false;
    std::set<PUZZLE_ID> msUnlockedPuzzles;
    std::map<PUZZLE_ID, ResearchStatus> mmResearchedPuzzles;
    double mdExpBonus = 0.0;
};

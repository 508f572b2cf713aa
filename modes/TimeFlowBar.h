#pragma once
// The moves bar of the running board: the field, mine and sea bars derive from it. The running
// board's one bar is mpInstance (null outside a board); a bar clears it when it goes.

#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/PuzzleID.h"
#include "engine/scene/Node.h"

class TimeFlowBar : public engine::Node, public VRNEventListener {
public:
    static TimeFlowBar* mpInstance;

    ~TimeFlowBar() override;

    /// Moves used and the maximum.
    virtual int GetTime() const = 0;
    virtual int GetMaxTime() const = 0;
    int GetTimeLeft() const { return GetMaxTime() - GetTime(); }
    /// The season the board has reached, 1 to 4 on a field; -1 before it is set.
    virtual int GetCurrentSeason() const = 0;
    /// Island moves used and their maximum (the sea's); 0 on the other bars.
    virtual int GetIslandMoves() const { return 0; }
    virtual int GetMaxIslandMoves() const { return 0; }
    int GetIslandMovesLeft() const { return GetMaxIslandMoves() - GetIslandMoves(); }
    virtual int GetMovesMultiplier() const { return 0; }
    /// The field's seasons: their lengths in moves and the move at which each begins.
    virtual std::vector<int> GetSeasonsLengths() const { return {}; }
    virtual std::vector<int> GetSeasonsIndices() const { return {}; }
    /// The next-tile hint in the bar's info node; nothing without an info node.
    virtual void ShowNextSpawnNode(PUZZLE_ID /*kind*/) {}
    virtual void HideNextPuzzleInfo() {}
    /// Puts back the values a board save holds. The mode bars take what they show; this base has
    /// nothing to put them in.
    virtual void Reset(int /*moves*/, int /*maxMoves*/, int /*maxMineMoves*/, int /*islandMoves*/,
                       int /*maxIslandMoves*/, int /*movesMultiplier*/, const std::vector<int>& /*seasonsLengths*/,
                       const std::vector<int>& /*seasonsIndices*/, int /*currentSeason*/) {}

    bool HandleEvent(const VRNEvent*) override { return false; }
    void RegisterEvents() override {}
};

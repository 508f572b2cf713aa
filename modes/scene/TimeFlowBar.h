#pragma once
// The moves bar of the running board: the field, mine and sea bars derive from it. The running
// board's one bar is mpInstance (null outside a board); a bar clears it when it goes. The base
// moves the indicator on the bus's move events and carries the info node for free moves and the
// next-tile hint.

#include <map>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/BoardMode.h"
#include "data/PuzzleID.h"
#include "engine/scene/Node.h"
#include "modes/scene/TimeBarInfoNode.h"

class GameRuleset;
class TimeFlowBar;

class TimeFlowBar : public engine::Node, public VRNEventListener {
public:
    static TimeFlowBar* mpInstance;

    /// The bar of the mode (field, mine or sea); null for any other mode or a bar that failed,
    /// mpInstance then unchanged. The bar becomes mpInstance, carries its info node and listens
    /// to the bus.
    static TimeFlowBar* create(BoardMode mode, float width);
    ~TimeFlowBar() override;

    // Slots in order.
    virtual void HandleSeaIslandMove(int /*moves*/) {}
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    virtual void Reset(GameRuleset* /*ruleset*/) {}
    /// Puts back the values a board save holds; each mode takes what it shows.
    virtual void Reset(int /*moves*/, int /*maxMoves*/, int /*maxMineMoves*/, int /*islandMoves*/,
                       int /*maxIslandMoves*/, int /*movesMultiplier*/, const std::vector<int>& /*seasonsLengths*/,
                       const std::vector<int>& /*seasonsIndices*/, int /*currentSeason*/) {}
    /// The season the board has reached, 1 to 4 on a field; -1 before it is set.
    virtual int GetCurrentSeason() const { return -1; }
    /// The field's seasons: their lengths in moves and the season number of each.
    virtual std::vector<int> GetSeasonsLengths() const { return {}; }
    virtual std::vector<int> GetSeasonsIndices() const { return {}; }
    /// Moves used and the maximum.
    virtual int GetTime() const = 0;
    virtual int GetMaxTime() const = 0;
    /// Island moves used and their maximum (the sea's); 0 on the other bars.
    virtual int GetIslandMoves() const { return 0; }
    virtual int GetMaxIslandMoves() const { return 0; }
    virtual int GetMovesMultiplier() const { return 1; }
    /// Seconds of one indicator step.
    virtual float GetMoveAnimationTime() const { return 0.1f; }
    /// The field's calendar; null on the other bars.
    virtual engine::Node* GetCalendarNode() const { return nullptr; }
    virtual void BoingMovesValue() {}
    virtual void MoveIndicator(int /*moves*/, float /*seconds*/) {}
    virtual void PlayPuzzlesCollectedAnimation() {}

    int GetTimeLeft() const { return GetMaxTime() - GetTime(); }
    int GetIslandMovesLeft() const { return GetMaxIslandMoves() - GetIslandMoves(); }
    /// Moves the indicator (animated over the bar's move time); moves spent send 118.
    void MoveIndicator(int moves, bool animate);
    /// Creates the info node, at z-order 20 in the bar's centre.
    void CreateInfoNode();
    /// The info node's notices; nothing without an info node.
    void ShowFreeMovesNode(std::map<PUZZLE_ID, int> freeMoves);
    virtual void ShowNextSpawnNode(PUZZLE_ID kind);
    virtual void HideNextPuzzleInfo();
    TimeBarInfoNode* GetInfoNode() const { return mpInfoNode; }
    BoardMode GetBoardMode() const { return meMode; }

protected:
    TimeFlowBar() = default;
    TimeBarInfoNode* mpInfoNode = nullptr;
    BoardMode meMode = kBoardModeNone;
};

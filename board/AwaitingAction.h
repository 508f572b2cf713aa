#pragma once
// The pending tool action of a board: how many tiles it needs and when it fires. The tools give
// it its behaviour; the board owns it and deletes it through this base.

#include <vector>

class Board;
class Puzzle;

class AwaitingAction {
public:
    virtual ~AwaitingAction() = default;
    /// Tiles the action needs before it fires; 0 fires at once.
    virtual int GetTargetCount() const { return 0; }
    virtual float GetDelayTimeBeforeFire() const { return 0.f; }
    /// Acts on the picked tiles; the seconds its work on the board lasts.
    virtual float Fire(Board* /*board*/, const std::vector<Puzzle*>& /*selection*/) { return 0.f; }
};

#pragma once
// A tool action that waits for the player to pick tiles before it fires (action types 44, 60, 61
// and 62). The tool's definition owns the ActionDesc; the action only refers to it. The board owns
// a pending action and deletes it through this base, hence the virtual destructor.
//
// A tile may be picked when it fits the picks made so far (slot 5) and the action's own rule
// (slot 6); the board marks the allowed tiles after every pick and fires once the count is reached.

#include <vector>

struct ActionDesc;
class Board;
class Puzzle;

class AwaitingAction {
public:
    static constexpr int kPickSound = 145;

    /// The action a tool's desc names; null for no desc or a type that picks no tiles.
    static AwaitingAction* create(ActionDesc* desc);
    virtual ~AwaitingAction() = default;

    // ---- the virtual slots, in order ---------------------------------------------------------
    virtual int GetRequiredSelectionCount() const = 0;
    /// Acts on the picks; the seconds the board waits before it goes on.
    virtual float Fire(Board* board, const std::vector<Puzzle*>& selection) = 0;
    virtual void HandlePuzzleSelected(Board* /*board*/, Puzzle* /*puzzle*/) {}
    virtual float GetDelayTimeBeforeFire() const { return 0.f; }
    virtual bool CanPuzzleBeSelectedWithRegardToAlreadySelectedPuzzles(Puzzle* puzzle,
                                                                       const std::vector<Puzzle*>& selection) const = 0;
    virtual bool CanPuzzleBeSelectedBasedOnActionRules(Board* board, Puzzle* puzzle) const = 0;

    bool CanPuzzleBeSelected(Board* board, Puzzle* puzzle, const std::vector<Puzzle*>& selection) const;
    static float GetDefaultDelayTimeBeforeFire() { return 0.25f; }
    const ActionDesc& GetActionDesc() const { return mrAction; }

protected:
    explicit AwaitingAction(const ActionDesc& action) : mrAction(action) {}
    /// The current tool's picture at half size on the picked tile, and the pick sound; only on a
    /// board inside a board scene.
    static void MarkPick(Board* board, Puzzle* puzzle);

    const ActionDesc& mrAction;
};

/// 44: one pick, then the picked tile's whole group is collected.
class CollectPuzzlesFromGroupAwaitingAction : public AwaitingAction {
public:
    explicit CollectPuzzlesFromGroupAwaitingAction(const ActionDesc& action) : AwaitingAction(action) {}
    int GetRequiredSelectionCount() const override { return 1; }
    float Fire(Board* board, const std::vector<Puzzle*>& selection) override;
    bool CanPuzzleBeSelectedWithRegardToAlreadySelectedPuzzles(Puzzle*, const std::vector<Puzzle*>&) const override {
        return true;
    }
    bool CanPuzzleBeSelectedBasedOnActionRules(Board* board, Puzzle* puzzle) const override;
};

/// 60: two picks of different kinds change places.
class SwitchPuzzlesAwaitingAction : public AwaitingAction {
public:
    explicit SwitchPuzzlesAwaitingAction(const ActionDesc& action) : AwaitingAction(action) {}
    int GetRequiredSelectionCount() const override { return 2; }
    float Fire(Board* board, const std::vector<Puzzle*>& selection) override;
    void HandlePuzzleSelected(Board* board, Puzzle* puzzle) override { MarkPick(board, puzzle); }
    float GetDelayTimeBeforeFire() const override { return GetDefaultDelayTimeBeforeFire(); }
    bool CanPuzzleBeSelectedWithRegardToAlreadySelectedPuzzles(Puzzle* puzzle,
                                                               const std::vector<Puzzle*>& selection) const override;
    bool CanPuzzleBeSelectedBasedOnActionRules(Board* board, Puzzle* puzzle) const override;
};

/// 61: one pick; the tiles of group p1 among it and its eight neighbours are collected.
class CollectPuzzlesFromGroupIn3x3AwaitingAction : public AwaitingAction {
public:
    explicit CollectPuzzlesFromGroupIn3x3AwaitingAction(const ActionDesc& action) : AwaitingAction(action) {}
    int GetRequiredSelectionCount() const override { return 1; }
    float Fire(Board* board, const std::vector<Puzzle*>& selection) override;
    bool CanPuzzleBeSelectedWithRegardToAlreadySelectedPuzzles(Puzzle*,
                                                               const std::vector<Puzzle*>& selection) const override {
        return selection.empty();
    }
    bool CanPuzzleBeSelectedBasedOnActionRules(Board* board, Puzzle* puzzle) const override;
};

/// 62: three picks at most p1 cells apart; the tiles inside their triangle are collected.
class CollectPuzzlesInTriangleAwaitingAction : public AwaitingAction {
public:
    explicit CollectPuzzlesInTriangleAwaitingAction(const ActionDesc& action) : AwaitingAction(action) {}
    int GetRequiredSelectionCount() const override { return 3; }
    float Fire(Board* board, const std::vector<Puzzle*>& selection) override;
    void HandlePuzzleSelected(Board* board, Puzzle* puzzle) override { MarkPick(board, puzzle); }
    float GetDelayTimeBeforeFire() const override { return GetDefaultDelayTimeBeforeFire(); }
    bool CanPuzzleBeSelectedWithRegardToAlreadySelectedPuzzles(Puzzle* puzzle,
                                                               const std::vector<Puzzle*>& selection) const override;
    bool CanPuzzleBeSelectedBasedOnActionRules(Board*, Puzzle*) const override { return true; }
};

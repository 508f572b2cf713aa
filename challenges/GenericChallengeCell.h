#pragma once
// The row of a generic challenge on the almanac's right page: the challenge and its giver with the
// reward strip (active) or the reward button (finished), or, while a newly drawn challenge is
// awaited, the countdown and a button that ends it for runes. The speed-up takes the price of the
// time left at the press, once per row.

#include "challenges/ChallengeCell.h"

class TimerLabel;
class SRButton;

class GenericChallengeCell : public ChallengeCell {
public:
    /// Null for a null challenge; a waiting challenge (state 2) gets the countdown row.
    static GenericChallengeCell* create(ITableCellDestructionListener* listener, const engine::Size& size,
                                        ChallengeDefinition* challenge);
    /// A row needs a challenge: always null.
    static GenericChallengeCell* create(ITableCellDestructionListener*, const engine::Size&) { return nullptr; }

    bool init(const engine::Size& size, ChallengeCellMode mode, ChallengeDefinition* challenge);
    void SetSelected(bool selected) override { mbSelected = selected; }

    /// The price of `seconds` in runes with the rune icon.
    static engine::Node* GetSpeedUpNode(int seconds);
    /// Runes for `seconds` of the challenge timer, rounded up.
    static int SpeedUpPrice(int seconds);
    void SpeedUpCallback(engine::Ref* sender);

    /// The time event of the row's challenge timer.
    unsigned long long GetTimerTag() const;
    TimerLabel* GetTimerLabel() const { return mpTimer; }
    SRButton* GetSpeedUpButton() const { return mpSpeedUpButton; }

private:
    explicit GenericChallengeCell(ITableCellDestructionListener* listener) : ChallengeCell(listener) {}
    bool InitWaiting(engine::Node* panel);
    int SecondsLeft() const;

    TimerLabel* mpTimer = nullptr;
    SRButton* mpSpeedUpButton = nullptr;
    bool mbSpedUp = false;
};

#pragma once
// The row of a story, endless or caravan challenge on the almanac's left page: the challenge and its
// giver, and the reward strip or, once finished, the reward button. The caravan popup shows the same
// row without panel or reward. Claiming a caravan challenge closes the almanac: the caravan goes on.

#include "challenges/ChallengeCell.h"

class StoryChallengeCell : public ChallengeCell {
public:
    /// Null for a null challenge. The listener may be null.
    static StoryChallengeCell* create(ITableCellDestructionListener* listener, const engine::Size& size,
                                      ChallengeDefinition* challenge, bool withBackground, bool withReward);
    /// A row needs a challenge: always null.
    static StoryChallengeCell* create(ITableCellDestructionListener*, const engine::Size&) { return nullptr; }

    bool init(const engine::Size& size, ChallengeCellMode mode, ChallengeDefinition* challenge, bool withBackground,
              bool withReward);
    void SetSelected(bool selected) override { mbSelected = selected; }

private:
    explicit StoryChallengeCell(ITableCellDestructionListener* listener) : ChallengeCell(listener) {}
    void ClaimAndCloseCaravanBook(engine::Ref* sender);
};

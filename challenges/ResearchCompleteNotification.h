#pragma once
// The notice that a tile's research is complete (1002). Until its card exists it passes on its
// first frame.

#include "data/PuzzleID.h"
#include "notifications/Notification.h"

class ResearchCompleteNotification : public PassingNotification {
public:
    static ResearchCompleteNotification* create(PUZZLE_ID puzzle);
    PUZZLE_ID GetPuzzleID() const { return mePuzzle; }

private:
    explicit ResearchCompleteNotification(PUZZLE_ID puzzle)
        : PassingNotification(kNotificationTypeResearchComplete, "ResearchCompleteNotification"), mePuzzle(puzzle) {}
    PUZZLE_ID mePuzzle;
};

#pragma once
// The herald that a tile's research is complete (1002): the title above the tile's picture and
// name. A touch on it opens the almanac's tile pages on that tile (an open book switches to them);
// a touch beside it only closes it.

#include <climits>

#include "data/PuzzleID.h"
#include "engine/base/Types.h"
#include "notifications/HeroldNotification.h"

class ResearchCompleteNotification : public HeroldNotification {
public:
    static constexpr engine::Color3B TEXT_COLOR{91, 60, 12};
    static constexpr float kTitleWidth = 203.f;
    static constexpr float kPictureScale = 0.3f;
    static constexpr float kNameGap = 2.f;

    static ResearchCompleteNotification* create(PUZZLE_ID puzzle);

    bool init(PUZZLE_ID puzzle);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    engine::Node* PrepareContent() override;

    PUZZLE_ID GetPuzzleID() const { return mePuzzle; }

private:
    ResearchCompleteNotification() : HeroldNotification(kNotificationTypeResearchComplete, "Research Completed") {}
    using engine::Node::init;
    PUZZLE_ID mePuzzle = INT_MIN;
};

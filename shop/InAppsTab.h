#pragma once
// The store tab's cell sizes, which the purchase confirmation and the one-time offer's row size with.

class InAppsTab {
public:
    static constexpr float CELL_WIDTH = 366.f;
    static constexpr float CELL_HEIGHT = 144.f;
    static constexpr float CELL_HORIZONTAL_MARGIN = 7.f;
    static constexpr float ONE_TIME_OFFER_WIDE_CELL_WIDTH = 475.f;
    static constexpr float ONE_TIME_OFFER_NARROW_CELL_WIDTH = 376.f;
    static constexpr float ONE_TIME_OFFER_CELL_HEIGHT = 350.f;
};

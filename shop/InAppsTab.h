#pragma once
// The store tab's cell sizes, which the purchase confirmation sizes its store cells with.

class InAppsTab {
public:
    static constexpr float CELL_WIDTH = 366.f;
    static constexpr float CELL_HEIGHT = 144.f;
    static constexpr float CELL_HORIZONTAL_MARGIN = 7.f;
};

#pragma once
// The eight neighbour directions of a cell; up is a higher row, right a higher column.

enum Direction : int {
    kDirectionUpLeft = 0,
    kDirectionUp = 1,
    kDirectionUpRight = 2,
    kDirectionRight = 3,
    kDirectionDownRight = 4,
    kDirectionDown = 5,
    kDirectionDownLeft = 6,
    kDirectionLeft = 7
};

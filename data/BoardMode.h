#pragma once
// The kinds of board a record belongs to; 0 means any board.

#include <cstdint>

enum BoardMode : int32_t {
    kBoardModeNone = -1,
    kBoardModeAny = 0,
    kBoardModeField = 1,
    kBoardModeMine = 2,
    kBoardModeSea = 3,
    kBoardModeVillage = 4,
};

#pragma once
// The line drawn along the chain being traced. So far an empty node at the board's z-order 100;
// its segments, marks and stars come with the chain input.

#include "engine/scene/Node.h"

class Board;

class ChalkLine : public engine::Node {
public:
    static ChalkLine* create(Board* board);

protected:
    Board* mpBoard = nullptr;
};

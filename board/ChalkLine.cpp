#include "board/ChalkLine.h"

ChalkLine* ChalkLine::create(Board* board) {
    auto* line = new ChalkLine();
    if (!line->init()) {
        delete line;
        return nullptr;
    }
    line->mpBoard = board;
    line->autorelease();
    return line;
}

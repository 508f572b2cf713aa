#include "board/BoardSave.h"

BoardSave::BoardSave(bool previous, bool cache)
    : msDocument(previous ? "Board/prevBoard.vrn" : "Board/currBoard.vrn"), mbPrevious(previous), mbCache(cache) {}

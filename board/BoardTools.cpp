// Tools and awaiting actions, and the board's save and restore hooks.

#include "board/Board.h"

void Board::SwitchTypes(int, int) {}

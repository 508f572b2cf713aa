// Chain input: touches to cells, starting, extending and stepping back a chain.

#include "board/Board.h"
#include "engine/input/Touch.h"

bool Board::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!mbMovesAllowed) return false;
    return onTouchBeganImplementation(touch, event);
}

void Board::onTouchMoved(engine::Touch*, engine::Event*) {}
void Board::onTouchEnded(engine::Touch*, engine::Event*) {}
void Board::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

bool Board::onTouchBeganImplementation(engine::Touch*, engine::Event*) { return false; }

int Board::GetNextPuzzleForChain() { return -1; }
void Board::SetSelectableStateWithPuzzle(Puzzle*) {}

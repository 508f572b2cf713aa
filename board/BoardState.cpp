/*
 * Turns a board state into the text that ChangeState writes to the log. The table is indexed by
 * the state's integer value, so its order has to follow the BoardState enum: value 1 gives
 * WAITING_FOR_INPUT and value 20 gives COLLECTING_FREE_PUZZLES.
 */
#include "board/BoardState.h"

const char* GetBoardStateName(BoardState state) {
    static const char* const kNames[] = {"STARTED",
                                         "WAITING_FOR_INPUT",
                                         "USING_TOOL",
                                         "WAITING_FOR_INPUT_FOR_TOOL",
                                         "TOOL_FIRING",
                                         "OPENING_CHEST",
                                         "OPENING_PRESENT",
                                         "SPAWNING_NEW_PUZZLES",
                                         "DISCOVERING_NEW_PUZZLES",
                                         "UPDATING_MORPHERS",
                                         "UPDATING_OBSTACLES_DESTROYERS",
                                         "UPDATING_OBSTACLES_CHANGERS",
                                         "UPDATING_OBSTACLES_IMMOVABLES",
                                         "CLEANUP_OBSTACLES",
                                         "SHUFFLE_BOARD_IF_NEEDED",
                                         "UPDATING_OBSTACLES_GAS_EXPLODING",
                                         "UPDATING_OBSTACLES_GAS_COLORIZING",
                                         "NO_MORE_MOVES",
                                         "CLEANUP_AFTER_MOVE",
                                         "FINISHED",
                                         "COLLECTING_FREE_PUZZLES"};
    int index = static_cast<int>(state);
    // The bound is the last index of the 21 names and must grow with the table. Other values, such
    // as a negative one, give null, so a caller has to test the result before printing it.
    return index >= 0 && index <= 20 ? kNames[index] : nullptr;
}

/*
 * Holds the one generator shared by callers, created on first use.
 */
#include "board/BoardRandom.h"

std::mt19937& BoardRandom::Twister() {
    static std::mt19937 twister;
    return twister;
}

#pragma once
// The board's two random sources. Draws take the shared 48-bit generator (seeded with srand48);
// shuffles take the shared Mersenne Twister, which starts from its fixed default seed and which
// tests may reseed.

#include <cstdlib>
#include <random>

namespace BoardRandom {

/// A uniform value in [0, 1): the 48-bit generator's 31-bit result divided by 2^31.
inline float Uniform() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

/// One of n candidates (0 when n is 0 or less).
inline int Pick(int n) {
    return n > 0 ? static_cast<int>(static_cast<unsigned long>(lrand48()) % static_cast<unsigned long>(n)) : 0;
}

std::mt19937& Twister();

}  // namespace BoardRandom

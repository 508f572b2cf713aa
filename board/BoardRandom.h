#pragma once
// The board's two random sources. Draws take the shared 48-bit generator (seeded with srand48);
// shuffles take the shared Mersenne Twister, which starts from its fixed default seed and which
// tests may reseed.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace BoardRandom {

/// A 31-bit draw divided by 2^31, as a float below 1: the largest draws would round up to 1.0,
/// which no caller's interval [0, 1) allows.
inline float UnitFromDraw(long draw) {
    float unit = static_cast<float>(static_cast<double>(draw) / 2147483648.0);
    return std::min(unit, std::nextafter(1.f, 0.f));
}

/// A uniform value in [0, 1) from the 48-bit generator's 31-bit result.
inline float Uniform() { return UnitFromDraw(lrand48()); }

/// One of n candidates (0 when n is 0 or less).
inline int Pick(int n) {
    return n > 0 ? static_cast<int>(static_cast<unsigned long>(lrand48()) % static_cast<unsigned long>(n)) : 0;
}

/// The rules' rounded pick of one of n candidates from u in [0, 1): floor(u x (n - 1) + 0.5), so
/// that the first and the last have half the chance of the others; 0 when n is 1 or less.
inline int RoundedIndex(float u, int n) {
    if (n <= 1) return 0;
    const int index = static_cast<int>(std::floor(u * static_cast<float>(n - 1) + 0.5f));
    return std::clamp(index, 0, n - 1);
}

/// The rounded pick from a draw of its own; with one candidate or none nothing is drawn.
inline int RoundedPick(int n) { return n > 1 ? RoundedIndex(Uniform(), n) : 0; }

std::mt19937& Twister();

}  // namespace BoardRandom

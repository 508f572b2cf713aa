#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/MurmurHash2.h"

namespace {

// The published verification of the 32-bit function: hash the keys {}, {0}, {0,1}, ... {0..254}
// with seeds 256, 255, ... 1, then hash the 256 results (little-endian) with seed 0.
TEST(MurmurHash2, MatchesThePublishedVerificationValue) {
    uint8_t key[256];
    uint8_t hashes[256 * 4];
    for (int i = 0; i < 256; ++i) {
        key[i] = static_cast<uint8_t>(i);
        uint32_t h = MurmurHash2(key, static_cast<size_t>(i), static_cast<uint32_t>(256 - i));
        for (int b = 0; b < 4; ++b) hashes[i * 4 + b] = static_cast<uint8_t>(h >> (8 * b));
    }
    EXPECT_EQ(MurmurHash2(hashes, sizeof hashes, 0), 0x27864C1Eu);
}

TEST(MurmurHash2, EmptyKeyWithSeedZeroIsZeroAndKeysAreSeededWithTheirLength) {
    EXPECT_EQ(MurmurHash2("", 0, 0), 0u);
    std::string key = "credits_01_2_n";
    EXPECT_EQ(HashDataKey(key), MurmurHash2(key.data(), key.size(), static_cast<uint32_t>(key.size())));
    // Every tail length (0 to 3 bytes after the 4-byte blocks) takes part in the hash.
    EXPECT_NE(HashDataKey("abcd"), HashDataKey("abcde"));
    EXPECT_NE(MurmurHash2("abcdef", 6, 1), MurmurHash2("abcdeg", 6, 1));
    EXPECT_NE(MurmurHash2("abcdefg", 7, 1), MurmurHash2("abcdefh", 7, 1));
}

}  // namespace

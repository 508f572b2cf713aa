#include "data/MurmurHash2.h"

uint32_t MurmurHash2(const void* key, size_t length, uint32_t seed) {
    constexpr uint32_t m = 0x5bd1e995u;
    constexpr int r = 24;
    const auto* data = static_cast<const unsigned char*>(key);
    // The published function mixes the length in as a 32-bit int.
    uint32_t h = seed ^ static_cast<uint32_t>(length);
    size_t remaining = length;
    while (remaining >= 4) {
        // Blocks are read little-endian, as the published function does on the machines it was
        // written for, so the hashes match on any host.
        uint32_t k = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                     static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        data += 4;
        remaining -= 4;
    }
    switch (remaining) {
        case 3:
            h ^= static_cast<uint32_t>(data[2]) << 16;
            [[fallthrough]];
        case 2:
            h ^= static_cast<uint32_t>(data[1]) << 8;
            [[fallthrough]];
        case 1:
            h ^= data[0];
            h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

#pragma once
// The 32-bit MurmurHash2 (multiplier 0x5bd1e995, shift 24), used for the keys of the credits table
// and the banned-word lists, which keep hashes instead of texts.

#include <cstddef>
#include <cstdint>
#include <string_view>

uint32_t MurmurHash2(const void* key, size_t length, uint32_t seed);

/// The hash the static data stores for a text: its bytes, seeded with its byte length.
inline uint32_t HashDataKey(std::string_view text) {
    return MurmurHash2(text.data(), text.size(), static_cast<uint32_t>(text.size()));
}

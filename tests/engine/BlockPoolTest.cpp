// The block pool: blocks of mixed sizes never overlap and keep what was written into them while
// others come and go, freed blocks are handed out again whole, and sizes past the pool's largest
// class still work.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/BlockPool.h"

using engine::BlockPool;

namespace {

struct Block {
    unsigned char* at;
    size_t size;
    unsigned char fill;
};

Block take(size_t size, unsigned char fill) {
    auto* at = static_cast<unsigned char*>(BlockPool::allocate(size));
    std::memset(at, fill, size);
    return {at, size, fill};
}

bool intact(const Block& block) {
    return std::all_of(block.at, block.at + block.size, [&](unsigned char c) { return c == block.fill; });
}

TEST(BlockPool, MixedSizesStayApartAndKeepTheirContents) {
    std::vector<Block> blocks;
    // Sizes of actions and more: odd ones, class edges, the largest class and past it.
    const size_t sizes[] = {1, 15, 16, 17, 56, 64, 72, 128, 200, BlockPool::kMaxBlock, BlockPool::kMaxBlock + 1, 4096};
    for (int round = 0; round < 50; ++round)
        for (size_t size : sizes) blocks.push_back(take(size, static_cast<unsigned char>(blocks.size() % 251 + 1)));
    // Every other block goes, and as many come back in its place.
    for (size_t i = 0; i < blocks.size(); i += 2) BlockPool::deallocate(blocks[i].at, blocks[i].size);
    for (size_t i = 0; i < blocks.size(); i += 2)
        blocks[i] = take(blocks[i].size, static_cast<unsigned char>(i % 7 + 1));

    for (const Block& block : blocks) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.at) % 16, 0u) << block.size;
        EXPECT_TRUE(intact(block)) << block.size;
    }
    std::vector<Block> sorted = blocks;
    std::sort(sorted.begin(), sorted.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(sorted[i - 1].at + sorted[i - 1].size, sorted[i].at);
    for (const Block& block : blocks) BlockPool::deallocate(block.at, block.size);
}

TEST(BlockPool, NullIsIgnored) { BlockPool::deallocate(nullptr, 64); }

}  // namespace

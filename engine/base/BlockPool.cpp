#include "engine/base/BlockPool.h"

#include <mutex>
#include <new>

namespace engine {

namespace {

// Under the address sanitizer every block is its own heap object, so that a use after free is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kGranule = 16;
constexpr size_t kClasses = BlockPool::kMaxBlock / kGranule;
constexpr size_t kChunkBytes = 64 * 1024;
// Chunks start on a cache line.
constexpr std::align_val_t kChunkAlignment{64};

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    // Actions are made on the main thread; the lock costs little beside a create().
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};  ///< freed blocks, by size class
    // New blocks of every size are cut one after another from the current chunk, so that the
    // actions made together for one node lie side by side.
    char* cursor = nullptr;
    char* end = nullptr;
};

Pools& pools() {
    // Never destroyed: objects may be released by other statics' destructors at exit.
    static Pools* instance = new Pools();
    return *instance;
}

size_t classIndex(size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* BlockPool::allocate(size_t size) {
    if (!kPooled || size == 0 || size > kMaxBlock) return ::operator new(size);
    Pools& p = pools();
    const size_t index = classIndex(size);
    const size_t blockBytes = (index + 1) * kGranule;
    std::lock_guard<std::mutex> lock(p.mutex);
    if (FreeBlock* block = p.free[index]) {
        p.free[index] = block->next;
        return block;
    }
    if (p.cursor == nullptr || static_cast<size_t>(p.end - p.cursor) < blockBytes) {
        // The rest of the old chunk, too small for this block, waits for no one: chunks are large.
        p.cursor = static_cast<char*>(::operator new(kChunkBytes, kChunkAlignment));
        p.end = p.cursor + kChunkBytes;
    }
    void* block = p.cursor;
    p.cursor += blockBytes;
    return block;
}

void BlockPool::deallocate(void* block, size_t size) {
    if (!block) return;
    if (!kPooled || size == 0 || size > kMaxBlock) {
        ::operator delete(block);
        return;
    }
    Pools& p = pools();
    std::lock_guard<std::mutex> lock(p.mutex);
    FreeBlock*& free = p.free[classIndex(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free;
    free = freed;
}

}  // namespace engine

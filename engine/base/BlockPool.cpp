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
// Chunks start on a cache line, so that blocks of a multiple of 64 bytes each take whole lines.
constexpr std::align_val_t kChunkAlignment{64};

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Pools {
    std::mutex mutex;  // actions are made on the main thread; the lock costs little beside a create()
    SizeClass classes[kClasses];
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
    SizeClass& sizeClass = p.classes[index];
    if (FreeBlock* block = sizeClass.free) {
        sizeClass.free = block->next;
        return block;
    }
    if (sizeClass.cursor == nullptr || static_cast<size_t>(sizeClass.end - sizeClass.cursor) < blockBytes) {
        sizeClass.cursor = static_cast<char*>(::operator new(kChunkBytes, kChunkAlignment));
        sizeClass.end = sizeClass.cursor + kChunkBytes;
    }
    void* block = sizeClass.cursor;
    sizeClass.cursor += blockBytes;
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
    SizeClass& sizeClass = p.classes[classIndex(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = sizeClass.free;
    sizeClass.free = freed;
}

}  // namespace engine

#pragma once
// Small objects made and dropped often (actions) carved one after another out of large chunks,
// whatever their size, with a free list per size class of 16 bytes. The objects made together
// (a node's actions) lie side by side, without heap headers between them, so that a frame stepping
// many of them in the order they were made walks memory in order; a freed block serves the next
// object of its class. Chunks stay for the life of the process.

#include <cstddef>

namespace engine {

class BlockPool {
public:
    /// Larger objects go to the ordinary heap.
    static constexpr size_t kMaxBlock = 512;

    static void* allocate(size_t size);
    /// `size` as passed to allocate (a sized delete gives the object's own size).
    static void deallocate(void* block, size_t size);
};

/// A standard allocator over the block pool, for the small arrays of pooled objects (a sequence's
/// parts), so that they lie beside their owner.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) {}  // NOLINT: converting, as allocators are
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* block, size_t n) { BlockPool::deallocate(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine

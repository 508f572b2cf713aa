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

}  // namespace engine

#include "core/events/VRNEvent.h"

#include <cstring>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleBlocks = false;  // let the sanitizer see every event's lifetime
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycleBlocks = false;
#else
constexpr bool kRecycleBlocks = true;
#endif
#else
constexpr bool kRecycleBlocks = true;
#endif

// A small per-thread cache of freed event blocks. Per thread because a platform callback may
// build an event off the main thread; bounded so that a burst does not pin memory. Plain data,
// so that it needs no construction or destruction: a thread that ends keeps at most the bound.
struct FreeBlock {
    FreeBlock* next;
};
constexpr int kMaxCachedBlocks = 64;
thread_local FreeBlock* tFreeBlocks = nullptr;
thread_local int tFreeBlockCount = 0;

}  // namespace

void* VRNEvent::operator new(std::size_t size) {
    if (kRecycleBlocks && size == sizeof(VRNEvent)) {
        if (FreeBlock* block = tFreeBlocks) {
            tFreeBlocks = block->next;
            --tFreeBlockCount;
            return block;
        }
    }
    return ::operator new(size);
}

void VRNEvent::operator delete(void* block, std::size_t size) {
    if (kRecycleBlocks && block && size == sizeof(VRNEvent) && tFreeBlockCount < kMaxCachedBlocks) {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = tFreeBlocks;
        tFreeBlocks = freed;
        ++tFreeBlockCount;
        return;
    }
    ::operator delete(block);
}

VRNEvent::VRNEvent(const char* name, VRNEventType type, IVRNEventData* payload) : meType(type), mpData(payload) {
    std::size_t length = name ? std::strlen(name) : 0;
    miNameLength = static_cast<uint32_t>(length);
    char* target = msInlineName;
    if (length > kInlineName) target = mpLongName = new char[length + 1];
    if (length) std::memcpy(target, name, length);
    target[length] = '\0';
}

VRNEvent::~VRNEvent() {
    delete mpData;
    mpData = nullptr;
    delete[] mpLongName;
}

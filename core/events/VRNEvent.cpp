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

// A small per-thread cache of freed blocks of one size. Per thread because a platform callback
// may build an event off the main thread; bounded so that a burst does not pin memory. Plain data,
// so that it needs no construction or destruction: a thread that ends keeps at most the bound.
struct FreeBlock {
    FreeBlock* next;
};
constexpr int kMaxCachedBlocks = 64;

template <std::size_t kBlockSize>
struct BlockCache {
    static inline thread_local FreeBlock* tFree = nullptr;
    static inline thread_local int tCount = 0;

    static void* take() {
        if (FreeBlock* block = tFree) {
            tFree = block->next;
            --tCount;
            return block;
        }
        return ::operator new(kBlockSize);
    }
    static void give(void* block) {
        if (tCount < kMaxCachedBlocks) {
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = tFree;
            tFree = freed;
            ++tCount;
            return;
        }
        ::operator delete(block);
    }
};

using EventBlocks = BlockCache<sizeof(VRNEvent)>;
// One value of up to a few words, with the payload's own vtable pointer.
constexpr std::size_t kPayloadBlock = 48;
using PayloadBlocks = BlockCache<kPayloadBlock>;

}  // namespace

void* VRNEvent::operator new(std::size_t size) {
    if (kRecycleBlocks && size == sizeof(VRNEvent)) return EventBlocks::take();
    return ::operator new(size);
}

void VRNEvent::operator delete(void* block, std::size_t size) {
    if (!block) return;
    if (kRecycleBlocks && size == sizeof(VRNEvent)) return EventBlocks::give(block);
    ::operator delete(block);
}

// Every payload of up to kPayloadBlock bytes has a block of exactly that size.
void* IVRNEventData::operator new(std::size_t size) {
    if (kRecycleBlocks && size <= kPayloadBlock) return PayloadBlocks::take();
    return ::operator new(size);
}

void IVRNEventData::operator delete(void* block, std::size_t size) {
    if (!block) return;
    if (kRecycleBlocks && size <= kPayloadBlock) return PayloadBlocks::give(block);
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

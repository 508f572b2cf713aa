#pragma once
// A message of the event bus: a kind, a debug name and an owned payload. The sender creates it on
// the heap; the bus deletes it, payload included, once the delivery is over.

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "core/events/VRNEventType.h"

/// Base of every event payload; deleting an event deletes its payload through this.
class IVRNEventData {
public:
    virtual ~IVRNEventData() = default;

    // Made and deleted with nearly every event: small payloads (most carry one value) take their
    // blocks from a recycled size class, as the events do.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
};

/// The one-value payload. A pointer value is not owned: deleting the payload leaves the pointee alone.
template <typename T>
class VRNEventData : public IVRNEventData {
public:
    VRNEventData() = default;
    explicit VRNEventData(T v) : value(std::move(v)) {}

    T value{};
};

class VRNEvent {
public:
    /// Copies the name and takes ownership of the payload (which may be null).
    VRNEvent(const char* name, VRNEventType type, IVRNEventData* payload = nullptr);
    virtual ~VRNEvent();

    VRNEvent(const VRNEvent&) = delete;
    VRNEvent& operator=(const VRNEvent&) = delete;

    VRNEventType GetType() const { return meType; }
    std::string GetName() const { return std::string(NameData(), miNameLength); }
    IVRNEventData* GetData() const { return mpData; }

    /// The payload as the given class, or null when there is none or it is of another class.
    template <typename Payload>
    Payload* GetDataAs() const {
        if (!mpData) return nullptr;
        // Readers nearly always ask for the payload's own class: that needs no walk of the hierarchy.
        if (typeid(*mpData) == typeid(Payload)) return static_cast<Payload*>(mpData);
        return dynamic_cast<Payload*>(mpData);
    }

    // Events are made and deleted for every send; blocks of this size are recycled instead of
    // going through the general allocator each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

private:
    // Debug names up to this length (nearly all of them) are kept without a separate allocation.
    static constexpr std::size_t kInlineName = 63;

    const char* NameData() const { return mpLongName ? mpLongName : msInlineName; }

    VRNEventType meType;
    uint32_t miNameLength = 0;
    char* mpLongName = nullptr;
    char msInlineName[kInlineName + 1];
    IVRNEventData* mpData;
};

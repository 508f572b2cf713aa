#pragma once
// Test doubles for the time manager: a wall clock the test moves, a document store in memory that
// records how it was asked to write, and owners that record what they are told.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/time/TimeManager.h"

namespace timetest {

struct FakeClock {
    int32_t now = 1000;
    void install() {
        TimeManager::SetWallClock([this] { return now; });
    }
};

struct MemoryStore {
    std::map<std::string, std::string> documents;
    std::vector<bool> writeDefers;  ///< the defer flag of every write, in order
    bool refuse = false;

    void install() {
        TimeManager::DocumentStore store;
        store.read = [this](const std::string& name) {
            auto it = documents.find(name);
            return it == documents.end() ? std::string() : it->second;
        };
        store.write = [this](const std::string& name, const char* text, int64_t length, bool defer) {
            if (refuse) return false;
            documents[name] = length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
            writeDefers.push_back(defer);
            return true;
        };
        TimeManager::SetDocumentStore(store);
    }
    std::string& document() { return documents[TimeManager::kDocumentName]; }
};

struct Call {
    unsigned long long tag;
    bool forced;
    int32_t end;
};

/// An owner of time events; what it returns and does is up to the test.
struct Owner {
    std::vector<Call> calls;
    bool answer = false;
    std::function<void(const TimeManager::TimeEvent&)> onCall;

    TimeManager::Callback callback() {
        return [this](TimeManager::TimeEvent event, bool forced) {
            calls.push_back({event.tag, forced, event.end});
            if (onCall) onCall(event);
            return answer;
        };
    }
    std::vector<unsigned long long> tags() const {
        std::vector<unsigned long long> out;
        for (const Call& call : calls) out.push_back(call.tag);
        return out;
    }
};

/// A time manager on a fake clock and a store in memory, for the suites of its owners. Needs a
/// director (the engine harness) for as long as it lives.
class ManagedTime {
public:
    ManagedTime() {
        clock.install();
        store.install();
        manager = TimeManager::Create();
    }
    ~ManagedTime() {
        TimeManager::Cleanup();
        TimeManager::SetWallClock(nullptr);
        TimeManager::SetDocumentStore({});
    }
    ManagedTime(const ManagedTime&) = delete;
    ManagedTime& operator=(const ManagedTime&) = delete;

    void advance(int32_t seconds) {
        clock.now += seconds;
        manager->update(1.f / 60.f);
    }
    /// Saves, then builds a new manager that loads the document.
    void restart(int32_t seconds) {
        manager->Save(false);
        TimeManager::Cleanup();
        clock.now += seconds;
        manager = TimeManager::Create();
    }

    FakeClock clock;
    MemoryStore store;
    TimeManager* manager = nullptr;
};

}  // namespace timetest

#pragma once
// The profile tests' fixture: a writable directory, the save step done, an event bus, and the game's
// save store emptied before and after each test (it is process-wide).

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "SaveStoreSupport.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventType.h"
#include "profile/Profile.h"

namespace profiletest {

/// Records the events of some kinds as {kind, a number the reader takes from the event}.
class EventRecorder : public VRNEventListener {
public:
    using Events = std::vector<std::pair<int, int>>;
    using Reader = std::function<int(const VRNEvent*)>;

    EventRecorder(std::initializer_list<VRNEventType> types, Reader read);
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override {}
    /// The events since the last call, oldest first.
    Events take() { return std::exchange(mEvents, {}); }

private:
    Reader mRead;
    Events mEvents;
};

class ProfileTest : public savetest::StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Stores `json` as "profile.vrn" in the game's save store.
    static void storeProfile(const std::string& json);
    /// "profile.vrn" as the game's save store holds it, without its NUL.
    static std::string storedProfile();
    /// A fresh profile created from whatever the store holds.
    static Profile* createProfile();
};

}  // namespace profiletest

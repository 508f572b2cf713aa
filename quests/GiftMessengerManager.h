#pragma once
// The gift messengers, as far as the game frame needs them: the owner of the messengers' time events
// (kind 10, parameter the messenger index). A messenger whose event finishes is at home again.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/time/TimeManager.h"

class GiftMessengerManager {
public:
    /// Creates the manager once; it registers with the time manager, so that messengers whose time
    /// came while the game was closed come home at once.
    static GiftMessengerManager* Create();
    /// Null before Create.
    static GiftMessengerManager* GetInstance() { return spInstance; }
    static void Cleanup();

    static unsigned long long GetMessengerTag(int32_t index);

    bool IsMessengerHome(int32_t index) const { return msMessengersOut.count(index) == 0; }

    /// A messenger's event: it comes home, its notification is cancelled and the event is taken out
    /// (saved); true.
    bool onTimeEvent(TimeManager::TimeEvent event, bool forced);

    /// Marks each friend as having a locally made present waiting (not saved).
    void spawnFakePresentsFromFriends(const std::vector<std::string>& userIds) {
        msFakePresents.insert(userIds.begin(), userIds.end());
    }
    bool HasFakePresentFrom(const std::string& userId) const { return msFakePresents.count(userId) != 0; }
    /// The friends whose present has arrived and not been seen; none arrive from a server yet.
    const std::set<std::string>& GetFriendsWithNewPresent() const { return msNewPresents; }
    /// The friends whose present has been announced.
    const std::set<std::string>& GetFriendsWithSeenPresent() const { return msSeenPresents; }
    /// Moves the friend from the new presents to the seen ones (the gift document is not written yet).
    void setPresentAsSeen(const std::string& userId) {
        msNewPresents.erase(userId);
        msSeenPresents.insert(userId);
    }

private:
    GiftMessengerManager();
    ~GiftMessengerManager();
    GiftMessengerManager(const GiftMessengerManager&) = delete;
    GiftMessengerManager& operator=(const GiftMessengerManager&) = delete;

    static GiftMessengerManager* spInstance;
    std::set<int32_t> msMessengersOut;
    std::set<std::string> msFakePresents;
    std::set<std::string> msNewPresents;
    std::set<std::string> msSeenPresents;
};

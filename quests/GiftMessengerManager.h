#pragma once
// Both sides of the present exchange between friends: the gift messengers (one leaves with every
// present sent and comes back a fixed time after the one due back last; each is a persistent time
// event of kind 10 with its index in the high word, and the same tag names its local notification),
// and the presents (sent and taken through the REST server; the tool a friend's present holds, drawn
// once per friend from the unlocked tools; the friends whose presents are new or already announced;
// the local free presents of friends new in the list). Its state that is not a time event lives in
// the cache document "giftManager.vrn". Main thread only.

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/persistence/ISerializable.h"
#include "core/time/TimeManager.h"

class GiftMessengerManager : public VRNEventListener, public ISerializable {
public:
    using SendCallback = std::function<void(bool)>;
    /// (success, tool id, the present was a local free one)
    using ReceiveCallback = std::function<void(bool, int, bool)>;

    static constexpr const char* kDocumentName = "giftManager.vrn";

    /// Null before Create.
    static GiftMessengerManager* GetInstance() { return spInstance; }
    /// Creates the manager unless it exists: the document loaded, the messengers counted, those whose
    /// time came while the game was closed brought home, the events subscribed.
    static GiftMessengerManager* Create();
    static void Cleanup();

    ~GiftMessengerManager() override;
    GiftMessengerManager(const GiftMessengerManager&) = delete;
    GiftMessengerManager& operator=(const GiftMessengerManager&) = delete;

    /// Kinds 240 and 243: senders of waiting presents among the cached friends become new (saved,
    /// then event 245). Never claims an event.
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    /// Writes the document; 0.
    int Save() override;
    /// Reads the document: 0 read, 1 none, 3 not JSON (the containers stay empty).
    int Load() override;

    /// The player has at least one unlocked tool.
    bool canGetGift() const;
    /// The tool a present from this friend holds, drawn by weight and remembered on first request
    /// (-1 remembered too); -1 unremembered while no tool is unlocked.
    int getGiftToolIdForFriend(const std::string& friendId);
    /// The player's present to this friend waits on the server.
    bool didSendPresentToFriend(const std::string& friendId);
    /// A present from this friend waits, on the server or as a local free one.
    bool didReceivePresentFromFriend(const std::string& friendId);
    /// Sends a present; once the server accepted it a messenger leaves and the callback hears true.
    void sendPresent(const std::string& friendId, SendCallback callback);
    /// Takes the waiting present from this friend (a local free one at once, else the server's).
    void receivePresent(const std::string& friendId, ReceiveCallback callback);
    void spawnFakePresentsFromFriends(const std::vector<std::string>& userIds);
    /// The friend's present was announced: new → seen, saved.
    void setPresentAsSeen(const std::string& friendId);
    /// One messenger leaves; false when none is free.
    bool scheduleNewAmbassador();
    /// A messenger's time event ended: it is home (event 244). False for other kinds.
    bool onTimeEvent(TimeManager::TimeEvent event, bool forced);
    /// Brings every messenger home at once (developer menu); sends no event.
    void debugRewindMessengers();

    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    void Deserialize(const rapidjson::Value& value);

    static unsigned long long MessengerTag(int32_t index);

    // In declaration order.
    int32_t miFreeMessengers = -1;
    int32_t miMessengersCount = -1;
    /// Unix seconds; INT32_MAX while no messenger is out.
    int32_t miNextReturnTime = INT32_MAX;
    /// Unix seconds; INT32_MIN while no messenger is out.
    int32_t miLastReturnTime = INT32_MIN;
    std::map<std::string, int32_t> mmFriendGiftMap;
    std::set<std::string> msFriendsIDsWithSeenPresents;
    std::set<std::string> msFriendsIDsWithNewPresents;
    /// Memory only.
    std::set<std::string> msFriendsIDsWithFakePresents;

private:
    GiftMessengerManager();
    /// The manager that asked, while it is still the instance; null after its Cleanup, so a late
    /// server reply does nothing.
    static GiftMessengerManager* Current(uint32_t generation) {
        return spInstance && spInstance->miGeneration == generation ? spInstance : nullptr;
    }

    static GiftMessengerManager* spInstance;
    static uint32_t suGenerations;
    uint32_t miGeneration = 0;
};

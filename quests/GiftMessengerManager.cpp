/*
 * Keeps the player's messengers and presents in step across the time manager, the REST server, the
 * cache document and the profile. Sending asks the server first, then refreshes the presents, then
 * takes a messenger slot; the slot's time event later brings the messenger home through
 * onTimeEvent. Taking a server present draws its tool, deletes the present there and hands the
 * tool to the callback inside a save transaction. Refresh events feed the new set, from which
 * setPresentAsSeen moves a friend to the seen set. Server replies capture a generation number
 * instead of the manager, which may be destroyed by then.
 */
#include "quests/GiftMessengerManager.h"

#include <cstdlib>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/JSONHelper.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/base/Log.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "online/ServerResponseData.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/SetAside.h"
#include "quests/VRNEventNewPresentReceived.h"

namespace {
constexpr const char* kTag = "GiftMessengerManager";

std::string PlayerId() {
    ServerDataManager* server = ServerDataManager::GetInstance();
    return server ? server->getUserID() : std::string();
}

// getPresentData takes the receiver first and the sender second, so the player comes first here
// and the friend first in didSendPresentToFriend. Null means that no such present is known.
const ServerPresentData* PresentFrom(const std::string& friendId, bool ambassadorReply) {
    ServerDataManager* server = ServerDataManager::GetInstance();
    return server ? server->getPresentData(PlayerId(), friendId, ambassadorReply) : nullptr;
}

void SendGiftEvent(const char* type, bool magicalTool) {
    if (!Fuseboxx::IsSupported()) return;
    if (Fuseboxx* analytics = Fuseboxx::GetInstance())
        analytics->SendFuseboxxEvent(new FuseboxxEventGift(type, magicalTool));
}

// Each id is copied into the allocator, but the key is only referenced: it has to outlive the
// document, as the literals passed by Serialize do.
void AddIds(rapidjson::Value& object, const char* key, const std::set<std::string>& ids,
            rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value array(rapidjson::kArrayType);
    for (const std::string& id : ids)
        array.PushBack(rapidjson::Value(id.c_str(), static_cast<rapidjson::SizeType>(id.size()), allocator), allocator);
    object.AddMember(rapidjson::StringRef(key), array, allocator);
}

/// One line for the entries of a list left out, however many: their count and the first place.
void LogLeftOut(const char* key, size_t count, size_t first, const char* why) {
    if (count == 0) return;
    ENGINE_ERROR(kTag, "GiftMessengerManager::Load %s: %zu entries of \"%s\" skipped: %s (the first at [%zu])",
                 GiftMessengerManager::kDocumentName, count, key, why, first);
}

// A missing or non-array member leaves the set empty, and elements that are not strings are passed
// over without a log line. For ["a", "b", "a"] the set is a and b, with one repeat logged at index
// 2.
void ReadIds(const rapidjson::Value& object, const char* key, std::set<std::string>& ids) {
    ids.clear();
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsArray()) return;
    size_t repeated = 0, firstRepeated = 0, index = 0;
    for (const rapidjson::Value& element : member->value.GetArray()) {
        if (element.IsString() && !ids.emplace(element.GetString(), element.GetStringLength()).second &&
            repeated++ == 0)
            firstRepeated = index;
        ++index;
    }
    LogLeftOut(key, repeated, firstRepeated, "listed already");
}
}  // namespace

GiftMessengerManager* GiftMessengerManager::spInstance = nullptr;
// Not reset by Cleanup, so each manager gets its own number: a reply asked for by generation 1
// finds generation 2 after a Cleanup and a Create, and Current gives null.
uint32_t GiftMessengerManager::suGenerations = 0;

GiftMessengerManager* GiftMessengerManager::Create() {
    if (!spInstance) spInstance = new GiftMessengerManager();
    return spInstance;
}

void GiftMessengerManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

unsigned long long GiftMessengerManager::MessengerTag(int32_t index) {
    return makeTimeEventTag(kTimeEventGiftMessenger, static_cast<uint32_t>(index));
}

GiftMessengerManager::GiftMessengerManager() : miGeneration(++suGenerations) {
    Load();
    const Config* config = Config::GetInstance();
    miMessengersCount = config ? config->GetAmbassadorsCount() : 0;
    // Everyone is counted as home first, then one is taken off per scheduled slot, finished or
    // not. With 5 messengers and 2 slots scheduled, one of them finished, the count is 3 before
    // the callback is added; the replay passes the finished event to onTimeEvent, which makes it
    // 4.
    miFreeMessengers = miMessengersCount;
    if (TimeManager* time = TimeManager::getInstance()) {
        for (int32_t i = 0; i < miMessengersCount; ++i) {
            if (!time->wasEventScheduled(MessengerTag(i))) continue;
            --miFreeMessengers;
            const int32_t end = time->getFinishTimestamp(MessengerTag(i));
            if (end == TimeManager::kNoTimestamp) continue;  // finished: comes home just below
            if (end < miNextReturnTime) miNextReturnTime = end;
            if (end > miLastReturnTime) miLastReturnTime = end;
        }
        // The instance is not published yet, so the replay must not depend on GetInstance.
        time->addCallback(
            this, [this](TimeManager::TimeEvent event, bool forced) { return onTimeEvent(event, forced); }, true);
    }
    RegisterEvents();
}

GiftMessengerManager::~GiftMessengerManager() {
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
}

void GiftMessengerManager::RegisterEvents() {
    registerListener(this, kVRNEventPresentsRefreshed);
    registerListener(this, kVRNEventLeaderboardsRefreshed);
}

// Frees the slot of an ended event and works out the next and the last return again from the slots
// still running. Other kinds of event are turned away before anything changes.
bool GiftMessengerManager::onTimeEvent(TimeManager::TimeEvent event, bool) {
    if (getEventType(event.tag) != kTimeEventGiftMessenger) return false;
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
        notifications->cancelNotificationsByTag(event.tag);
    TimeManager* time = TimeManager::getInstance();
    if (time) time->unschedule(event.tag);
    ++miFreeMessengers;
    miNextReturnTime = INT32_MAX;
    miLastReturnTime = INT32_MIN;
    for (int32_t i = 0; time && i < miMessengersCount; ++i) {
        const int32_t end = time->getFinishTimestamp(MessengerTag(i));
        if (end == TimeManager::kNoTimestamp) continue;
        if (end < miNextReturnTime) miNextReturnTime = end;
        if (end > miLastReturnTime) miLastReturnTime = end;
    }
    if (miFreeMessengers == miMessengersCount)
        miLastReturnTime = INT32_MIN;
    else if (miFreeMessengers > miMessengersCount)
        miFreeMessengers = miMessengersCount;
    sendEvent(new VRNEvent("GiftMessengerRegenerated", kVRNEventGiftMessengerRegenerated));
    return true;
}

// Returns are chained, not parallel: each new one is due one timer after the last. With a timer of
// 600, a send at 1000 is due at 1600, one at 1100 at 2200, and one at 2300, with everybody home
// again, at 2900.
bool GiftMessengerManager::scheduleNewAmbassador() {
    if (miFreeMessengers < 1) return false;
    TimeManager* time = TimeManager::getInstance();
    if (!time) return false;
    const int32_t now = TimeManager::getTimestamp();
    // Lifts both INT32_MIN and a time already past to now, so that the timer is added to the
    // current moment and not to an old return.
    if (miLastReturnTime < now) miLastReturnTime = now;
    int32_t index = 0;
    while (index < miMessengersCount && time->isEventRunning(MessengerTag(index))) ++index;
    if (index >= miMessengersCount) return false;
    const Config* config = Config::GetInstance();
    const int32_t timer = config ? config->GetAmbassadorTimer() : 0;
    miLastReturnTime += timer;
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
        notifications->tryToScheduleGiftMessengerRegeneratedNotification(miLastReturnTime, MessengerTag(index), true);
    time->scheduleTimeEvent(miLastReturnTime, MessengerTag(index));
    time->Save(false);
    --miFreeMessengers;
    // While others are out the new return is no earlier than the next one, so this holds just for
    // the first departure, when the field is still INT32_MAX.
    if (miLastReturnTime < miNextReturnTime) miNextReturnTime = now + timer;
    return true;
}

bool GiftMessengerManager::canGetGift() const {
    const Profile* profile = Profile::GetInstance();
    return profile && !profile->Tools.empty();
}

int GiftMessengerManager::getGiftToolIdForFriend(const std::string& friendId) {
    auto known = mmFriendGiftMap.find(friendId);
    if (known != mmFriendGiftMap.end()) return known->second;
    // Also guards the loop below: past this point the profile exists and has a tool. The -1 is not
    // stored, so a later call, with a tool unlocked, still draws.
    if (!canGetGift()) {
        ENGINE_LOG(kTag,
                   "GiftMessengerManager::getGiftToolIdForFriend LOLOLOLOL you're getting gifts from                "
                   "          friends while you still haven't unlocked any tools LOLOLOL");
        return -1;
    }
    const Config* config = Config::GetInstance();
    float sum = 0.f;
    int32_t result = -1;
    // One pass with one candidate: each tool replaces the candidate with the chance weight / sum
    // so far, which leaves each with its share of the whole. With weights 100 and 300, the first
    // is taken at 100 / 100 and the second replaces it at 300 / 400, giving 25% and 75%.
    for (int32_t tool : Profile::GetInstance()->Tools) {
        const EntityDefinition* definition = config ? config->GetToolDefinition(tool) : nullptr;
        // A tool without a definition has nothing to give: it is never drawn.
        float weight = 0.f;
        if (definition) {
            // Prices are brought to one scale, a rune counting as 200 coins: 3 runes weigh as much
            // as 600 coins. Tools in another currency have no comparable price and take the
            // configured weight.
            if (definition->meCurrency == kCurrencyRunes)
                weight = static_cast<float>(definition->GetBuyNowPrice()) * 200.f;
            else if (definition->meCurrency == kCurrencyCoins)
                weight = static_cast<float>(definition->GetBuyNowPrice());
            else
                weight = config->GetUniqueToolGiftWeight();
        }
        sum += weight;
        if (weight > 0.f && sum > 0.f) {
            // lrand48 gives 0 to 2^31 - 1, so r is below 1 and the first tool with a weight is
            // taken for certain, its weight / sum being 1.
            const double r = static_cast<double>(lrand48()) / 2147483648.0;
            if (r <= weight / sum) result = tool;
        }
    }
    // Stored even when -1, that is when no tool had a weight, so that later calls give the same
    // answer while the entry stands.
    mmFriendGiftMap[friendId] = result;
    return result;
}

bool GiftMessengerManager::didSendPresentToFriend(const std::string& friendId) {
    ServerDataManager* server = ServerDataManager::GetInstance();
    return server && server->getPresentData(friendId, PlayerId(), false) != nullptr;
}

bool GiftMessengerManager::didReceivePresentFromFriend(const std::string& friendId) {
    if (PresentFrom(friendId, true) || PresentFrom(friendId, false)) return true;
    return msFriendsIDsWithFakePresents.count(friendId) != 0;
}

void GiftMessengerManager::sendPresent(const std::string& friendId, SendCallback callback) {
    ServerManager* client = ServerManager::GetInstance();
    if (!client) {
        if (callback) callback(false);
        return;
    }
    const uint32_t generation = miGeneration;
    client->querySendPresent(PlayerId(), friendId, false, [generation, callback](ServerResponseData* reply) {
        GiftMessengerManager* self = Current(generation);
        if (!self || !reply || reply->code != 200) {
            if (callback) callback(false);
            return;
        }
        SendGiftEvent("sent", false);
        // The present is on the server now: the messenger leaves whatever the refresh brings (its
        // failure has its own log line), so that a retry cannot send a second present.
        auto leave = [generation, callback](bool) {
            // Looked up again because the refresh is a second wait, during which the manager may
            // be gone; the callback still hears true.
            if (GiftMessengerManager* current = Current(generation)) current->scheduleNewAmbassador();
            if (callback) callback(true);
        };
        if (ServerDataManager* server = ServerDataManager::GetInstance())
            server->refreshDataUserPresents(true, leave);
        else
            leave(false);
    });
}

// The tool is drawn before anything is deleted and is captured by value, so finish still has it
// after the map entry is erased. A friend with both kinds of present gives the free one first, and
// the server's waits for the next call.
void GiftMessengerManager::receivePresent(const std::string& friendId, ReceiveCallback callback) {
    const int tool = getGiftToolIdForFriend(friendId);
    const bool wasFake = msFriendsIDsWithFakePresents.count(friendId) != 0;
    const uint32_t generation = miGeneration;
    auto finish = [generation, friendId, tool, wasFake, callback](bool success) {
        // The present's removal here and its tool, which the callback grants, commit together.
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        if (store) store->startTransaction();
        if (GiftMessengerManager* self = Current(generation); self && success) {
            if (wasFake) {
                self->msFriendsIDsWithFakePresents.erase(friendId);
            } else {
                self->msFriendsIDsWithSeenPresents.erase(friendId);
                self->msFriendsIDsWithNewPresents.erase(friendId);
                // Kept across a restart, so that the friend's next present is announced again.
                self->Save();
            }
            const Config* config = Config::GetInstance();
            if (const EntityDefinition* definition = config ? config->GetEntityDefinition(tool) : nullptr)
                SendGiftEvent("received", definition->IsUniqueTool());
        }
        if (callback) callback(success, tool, wasFake);
        // Saved after the callback, so that the granted tool is in what is written, and before the
        // transaction ends.
        if (Profile* profile = success ? Profile::GetInstance() : nullptr) profile->SaveProfile();
        if (store) store->finishTransaction();
    };
    if (wasFake) {
        finish(true);
        return;
    }
    const ServerPresentData* present = PresentFrom(friendId, true);
    if (!present) present = PresentFrom(friendId, false);
    ServerManager* client = ServerManager::GetInstance();
    if (!present || !client) {
        if (callback) callback(false, -1, false);
        return;
    }
    // Copied because present points into the server data, which a refresh may replace before the
    // reply arrives.
    const std::string presentId = present->PresentID;
    client->queryDeletePresent(presentId, [generation, friendId, presentId, finish](ServerResponseData* reply) {
        GiftMessengerManager* self = Current(generation);
        if (!self || !reply || reply->code != 200) {
            // The present stays where it was: the next tap asks the server again.
            finish(false);
            return;
        }
        // Erased only after the server's yes, so that a failed try keeps the same tool; the
        // friend's next present gets a fresh draw.
        self->mmFriendGiftMap.erase(friendId);
        // The server has taken the present: the player gets its tool whatever the refresh brings (its
        // failure has its own log line), and the cache no longer offers it for another delete.
        ServerDataManager* server = ServerDataManager::GetInstance();
        if (!server) {
            finish(true);
            return;
        }
        server->forgetPresent(presentId);
        server->refreshDataUserPresents(true, [finish](bool) { finish(true); });
    });
}

bool GiftMessengerManager::HandleEvent(const VRNEvent* event) {
    if (event->GetType() != kVRNEventPresentsRefreshed && event->GetType() != kVRNEventLeaderboardsRefreshed)
        return false;
    const Profile* profile = Profile::GetInstance();
    const auto* flag = event->GetDataAs<VRNEventData<bool>>();
    if (!profile || !profile->IsReceivingGiftsUnlocked() || !SocialManager::IsAnySocialSupported() || !flag ||
        !flag->value || !canGetGift())
        return false;
    ServerDataManager* server = ServerDataManager::GetInstance();
    if (!server) return false;
    bool added = false;
    // A copy: the lookups below may start a refresh.
    const std::vector<ServerPresentData> presents = server->getPresents();
    for (const ServerPresentData& present : presents) {
        const std::string& sender = present.SenderUserID;
        if (msFriendsIDsWithSeenPresents.count(sender) || msFriendsIDsWithNewPresents.count(sender)) continue;
        // A sender whose kingdom data is not cached yet stays out of both sets, so the next
        // refresh of either kind tries again.
        if (!server->getKingdomDataForFriend(sender)) continue;
        msFriendsIDsWithNewPresents.insert(sender);
        added = true;
    }
    if (added) {
        Save();
        sendEvent(new VRNEventNewPresentReceived());
    }
    return false;
}

// The friend stays in the seen set until receivePresent erases the entry; without it the next
// refresh would list the waiting present as new again.
void GiftMessengerManager::setPresentAsSeen(const std::string& friendId) {
    msFriendsIDsWithNewPresents.erase(friendId);
    msFriendsIDsWithSeenPresents.insert(friendId);
    Save();
}

// Repeating a friend adds nothing, the target being a set. Serialize leaves these out, so they do
// not outlast the manager.
void GiftMessengerManager::spawnFakePresentsFromFriends(const std::vector<std::string>& userIds) {
    msFriendsIDsWithFakePresents.insert(userIds.begin(), userIds.end());
}

void GiftMessengerManager::debugRewindMessengers() {
    miFreeMessengers = miMessengersCount;
    miNextReturnTime = INT32_MAX;
    SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance();
    TimeManager* time = TimeManager::getInstance();
    for (int32_t i = 0; i < miMessengersCount; ++i) {
        if (notifications) notifications->cancelNotificationsByTag(MessengerTag(i));
        if (time) time->unschedule(MessengerTag(i));
    }
    if (time) time->Save(false);
}

// Writes the map as an array of pairs, such as [["a", 3], ["b", 7]], and the two sets as arrays of
// ids. The member names must match those in Deserialize and in Load's shape check, or the records
// are not found again.
void GiftMessengerManager::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const {
    rapidjson::Value map(rapidjson::kArrayType);
    for (const auto& [id, tool] : mmFriendGiftMap) {
        rapidjson::Value pair(rapidjson::kArrayType);
        pair.PushBack(rapidjson::Value(id.c_str(), static_cast<rapidjson::SizeType>(id.size()), allocator), allocator);
        pair.PushBack(tool, allocator);
        map.PushBack(pair, allocator);
    }
    object.AddMember("FriendGiftMap", map, allocator);
    AddIds(object, "FriendsIDsWithSeenPresents", msFriendsIDsWithSeenPresents, allocator);
    AddIds(object, "FriendsIDsWithNewPresents", msFriendsIDsWithNewPresents, allocator);
}

void GiftMessengerManager::Deserialize(const rapidjson::Value& value) {
    mmFriendGiftMap.clear();
    if (auto map = value.FindMember("FriendGiftMap"); map != value.MemberEnd() && map->value.IsArray()) {
        size_t repeated = 0, firstRepeated = 0, index = 0;
        for (const rapidjson::Value& pair : map->value.GetArray()) {
            const size_t at = index++;
            if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsString() || !pair[1].IsInt()) continue;
            // emplace keeps the first entry for a friend: from ["a", 3] and ["a", 5] the tool
            // stays 3 and the second is counted as a repeat.
            if (!mmFriendGiftMap.emplace(std::string(pair[0].GetString(), pair[0].GetStringLength()), pair[1].GetInt())
                     .second &&
                repeated++ == 0)
                firstRepeated = at;
        }
        LogLeftOut("FriendGiftMap", repeated, firstRepeated, "the friend is listed already");
    }
    ReadIds(value, "FriendsIDsWithSeenPresents", msFriendsIDsWithSeenPresents);
    ReadIds(value, "FriendsIDsWithNewPresents", msFriendsIDsWithNewPresents);
}

int GiftMessengerManager::Save() {
    // The three members at the top: this document has no wrapping key.
    const std::string text = JSONHelper::stringifySerializable(*this);
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        store->writeCache(kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    return 0;
}

int GiftMessengerManager::Load() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Trailing zero bytes are cut off before parsing; a document of nothing else counts as none.
    std::string text = store ? store->readCache(kDocumentName) : std::string();
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.empty()) return 1;
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        ENGINE_ERROR(kTag, "GiftMessengerManager::Load %s: not JSON (offset %zu); no gift records kept", kDocumentName,
                     document.GetErrorOffset());
        // The next Save would write over the gift records it may still hold.
        if (store) SetAside::SetAsideDocument(*store, kDocumentName, true, "does not parse");
        return 3;
    }
    // Set first for a top that is not an object, so that the loop breaks before FindMember, which
    // needs one.
    std::string wrong = document.IsObject() ? "" : "the top is not an object";
    // A missing list is accepted and read as empty. A member of another type is refused here,
    // because Deserialize would pass over it quietly and the next Save would drop it.
    for (const char* list : {"FriendGiftMap", "FriendsIDsWithSeenPresents", "FriendsIDsWithNewPresents"}) {
        if (!wrong.empty()) break;
        if (auto found = document.FindMember(list); found != document.MemberEnd() && !found->value.IsArray())
            wrong = std::string("\"") + list + "\" is not an array";
    }
    if (!wrong.empty()) {
        ENGINE_ERROR(kTag, "GiftMessengerManager::Load %s: %s; the document is set aside", kDocumentName,
                     wrong.c_str());
        if (store) SetAside::SetAsideDocument(*store, kDocumentName, true, "not of the shape written");
        return 3;
    }
    Deserialize(document);
    return 0;
}

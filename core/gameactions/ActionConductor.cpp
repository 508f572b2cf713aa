/*
 * Turns an action number and two floats into an event, a profile change or a config change, and
 * passes numbers it does not handle to the given target. As a listener it answers both refresh
 * events by taking over the server's friend ids, then announces the outcome with
 * kVRNEventFriendXPBonusRefreshed. Since a new bus starts with empty lists, GetInstance and
 * JoinCurrentBus compare the subscription with the current bus before anything else is done.
 */
#include "core/gameactions/ActionConductor.h"

#include <algorithm>
#include <vector>

#include "core/events/ActionIntBoolData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/FriendsServices.h"
#include "core/gameactions/IScriptedActionTarget.h"
#include "data/Config.h"
#include "profile/Profile.h"

ActionConductor* ActionConductor::spInstance = nullptr;

ActionConductor* ActionConductor::GetInstance() {
    if (!spInstance) spInstance = new ActionConductor();
    if (!spInstance->IsRegisteredWithCurrentBus()) spInstance->RegisterEvents();
    return spInstance;
}

void ActionConductor::JoinCurrentBus() {
    if (spInstance && !spInstance->IsRegisteredWithCurrentBus()) spInstance->RegisterEvents();
}

void ActionConductor::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

// One kind stands for both, because RegisterEvents subscribes to the two together. Answering true
// without a bus keeps callers from attempting a registration that would only log errors.
bool ActionConductor::IsRegisteredWithCurrentBus() const {
    VRNEventManager* bus = VRNEventManager::Manager();
    if (!bus) return true;  // nothing to join yet
    const std::vector<VRNEventListener*> listeners = bus->GetListeners(kVRNEventFriendsListRefreshed);
    return std::find(listeners.begin(), listeners.end(), this) != listeners.end();
}

void ActionConductor::RegisterEvents() {
    registerListener(this, kVRNEventFriendsListRefreshed);
    registerListener(this, kVRNEventLeaderboardsRefreshed);
}

void ActionConductor::RunActionByIDWithParameters(int type, float first, float second, IScriptedActionTarget* village) {
    const int whole = static_cast<int>(first);  // truncation toward zero
    switch (type) {
        case 34:
            // Tests the float itself, so 0.5 switches on here, while type 70, which tests the
            // truncated value, reads 0.5 as 0 and switches off.
            sendEvent(new VRNEvent("VRNEventActivateChallanges", kVRNEventActivateChallanges,
                                   new VRNEventData<bool>(first != 0.f)));
            break;
        case 39:
            if (Profile* profile = Profile::GetInstance()) profile->UnlockCollection(whole);
            break;
        case 46:
            // Adds to the running total, whole units only: 2.7 adds 2, and -0.5 adds nothing.
            if (Config* config = Config::GetInstance()) config->mfScriptedTotal += static_cast<float>(whole);
            break;
        case 65: {
            Config* config = Config::GetInstance();
            sendEvent(new VRNEventDisplayDialog(config ? config->GetDialogDefinition(whole) : nullptr, -1,
                                                std::function<void()>(), std::function<void()>()));
            break;
        }
        case 69:
            sendEvent(new VRNEvent("VRNEventEnableRoyalQuestsByLevel", kVRNEventEnableRoyalQuestsByLevel,
                                   new ActionIntBoolData(whole, second != 0.f)));
            break;
        case 70:
            if (Profile* profile = Profile::GetInstance()) profile->CanShowLeaderboardsIcon = whole > 0;
            break;
        default:
            if (village) village->OnRunAction(type, first, second);
            break;
    }
}

bool ActionConductor::IsValidUserId(const std::string& id) {
    if (id.empty() || id.size() > kMaxUserIdLength) return false;
    // The ranges are spelled out so that the locale has no say; a byte outside ASCII fails, and
    // one bad character rejects the whole id.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

void ActionConductor::RefreshFriends() {
    // Not checked for null here: HandleEvent calls this only when a profile exists.
    Profile* profile = Profile::GetInstance();
    const FriendsServices& services = FriendsServices::Get();
    const std::optional<std::vector<std::string>> records =
        services.friendIds ? services.friendIds() : std::optional<std::vector<std::string>>();
    // With no ids the old friend list stays and no event is sent. If ids came but none was valid,
    // the code goes on and the list becomes empty.
    if (!records || records->empty()) return;
    std::vector<std::string> ids;
    ids.reserve(records->size());
    for (const std::string& record : *records)
        if (IsValidUserId(record)) ids.push_back(record);
    profile->FriendList = ids;
    profile->IncreaseExpBonus(0.0);

    std::vector<std::string> fresh;
    for (const std::string& id : ids) {
        const auto& seen = profile->SeenFriendsList;
        // Checked against both lists, as the server may repeat an id: with A already seen, the ids
        // A, B, B give just B.
        if (std::find(seen.begin(), seen.end(), id) == seen.end() &&
            std::find(fresh.begin(), fresh.end(), id) == fresh.end())
            fresh.push_back(id);
    }
    // The server's list is outside input: the saved list stays bounded however much it sends.
    const size_t room =
        kMaxSeenFriends > profile->SeenFriendsList.size() ? kMaxSeenFriends - profile->SeenFriendsList.size() : 0;
    // With 1998 friends seen and 5 new ones, room is 2 and the first two stay. Cutting before the
    // presents are spawned matters: a friend who brings presents without being recorded would
    // count as new again at the next refresh.
    if (fresh.size() > room) fresh.resize(room);
    if (services.spawnPresents) services.spawnPresents(fresh);
    profile->AddSeenFriends(fresh);
    sendEvent(new VRNEvent("", kVRNEventFriendXPBonusRefreshed));
}

// Returns false on all paths, so listeners further down the list still get the refresh event.
bool ActionConductor::HandleEvent(const VRNEvent* event) {
    const VRNEventType type = event->GetType();
    if (type != kVRNEventFriendsListRefreshed && type != kVRNEventLeaderboardsRefreshed) return false;
    if (!Profile::GetInstance()) return false;
    auto* success = event->GetDataAs<VRNEventData<bool>>();
    if (success && success->value) {
        RefreshFriends();  // sends 310 itself once the friends were taken over
        return false;
    }
    // A failed refresh, or one without a result, keeps the old friends but is still announced.
    sendEvent(new VRNEvent("", kVRNEventFriendXPBonusRefreshed));
    return false;
}

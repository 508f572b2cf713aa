#pragma once
// Runs the scripted actions of the static data (an action type and two float parameters). Six
// types are global and handled here (34 challenges on or off, 39 a collection, 46 the scripted
// tuning total, 65 a dialog, 69 the royal quests of a level, 70 the leaderboards icon); every
// other type belongs to the village definition in effect. It also keeps the profile's friends in
// step with the server's friends data (events 239 and 240).
//
// The dynamic teardown re-creates the event bus: the conductor subscribes again whenever it is
// asked for and finds itself missing from the current bus, so the friends refresh survives a
// storage switch.

#include <string>

#include "core/events/VRNEventListener.h"

class IScriptedActionTarget;

class ActionConductor : public VRNEventListener {
public:
    /// Longest server user id taken into the seen-friends list, and the most ids it keeps.
    static constexpr size_t kMaxUserIdLength = 64;
    static constexpr size_t kMaxSeenFriends = 2000;

    /// Creates the conductor on first use; subscribes it to the current bus when it is not.
    static ActionConductor* GetInstance();
    static void Cleanup();
    /// After the bus was re-created: an existing conductor subscribes to the new one.
    static void JoinCurrentBus();

    void RunActionByIDWithParameters(int type, float first, float second, IScriptedActionTarget* village);

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    /// Whether a server user id is fit to keep: 1 to 64 letters, digits and "-_.:".
    static bool IsValidUserId(const std::string& id);

private:
    ActionConductor() = default;
    ~ActionConductor() override = default;
    bool IsRegisteredWithCurrentBus() const;
    void RefreshFriends();

    static ActionConductor* spInstance;
};

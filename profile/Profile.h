#pragma once
// The player profile, as far as the game frame needs it so far: the what's-new bookkeeping, the
// rate-game flags and the store's source text. The profile itself (currencies, experience,
// villages, saving) comes with the player's state; until then this instance keeps these values in
// memory only.

#include <set>
#include <string>

class Profile {
public:
    /// Makes the instance when there is none; returns it.
    static Profile* Create();
    /// Null before Create and after Cleanup.
    static Profile* GetInstance() { return spInstance; }
    static void Cleanup();

    /// True when that what's-new id is in the seen list.
    bool WasUpdatePopupSeen(int id) const { return msSeenUpdatePopups.count(id) != 0; }
    /// Adds the id once and clears the what's-new flag.
    void MarkUpdatePopupAsSeen(int id);

    /// Set when the game version changed for a profile that is not new.
    bool mbShowWhatsNew = false;
    /// The rate-game popup follows a level-up only when both are set.
    bool mbCanShowRateGame = false;
    bool mbRateGameNotRefused = false;
    /// Names the screen that led to the store, for its analytics.
    std::string msInAppSource;

private:
    Profile() = default;
    ~Profile() = default;

    std::set<int> msSeenUpdatePopups;
    static Profile* spInstance;
};

#pragma once
// The friends' leaderboard (popup type 31). Declared for the base scene's popup factory; building
// it comes with the leaderboards, and until then `create` builds nothing.

#include <string>

#include "ui/popups/SRPopup.h"

class LeaderboardPopup : public SRPopup {
public:
    static LeaderboardPopup* create(SRScene*, const std::string&, bool) { return nullptr; }
    /// The size of its tab strip.
    static float GetTabOffset() { return 0.f; }
    void SetInputEnabled(bool) override {}

    /// The tab the next book opens on (0 royal quests, 1 friends).
    static inline int sePreviouslyActiveMode = 1;
    /// The tab shown: 0 royal quests, 1 friends.
    int GetCurrentTab() const { return miCurrentTab; }
    // The tutorials' hints, only remembered until the book is built.
    void TutorialSuggestOpeningFriendsAlmanac() { mbSuggestingFriendsAlmanac = true; }
    void TutorialSuggestStartingRoyalQuest() { mbSuggestingRoyalQuest = true; }
    void StopSuggesting() { mbSuggestingFriendsAlmanac = mbSuggestingRoyalQuest = false; }
    bool IsSuggestingFriendsAlmanac() const { return mbSuggestingFriendsAlmanac; }
    bool IsSuggestingRoyalQuest() const { return mbSuggestingRoyalQuest; }

protected:
    explicit LeaderboardPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLeaderboard) {}

    int miCurrentTab = 0;
    bool mbSuggestingFriendsAlmanac = false;
    bool mbSuggestingRoyalQuest = false;
};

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

private:
    explicit LeaderboardPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLeaderboard) {}
};

#pragma once
// The almanac's right page for a finished village: the herald telling the endless preset's
// instructions while the village has endless challenges, else a panel saying they are all done.
// The challenges themselves are on the left page.

#include "challenges/InstructionsTab.h"

class VillageDefinition;

class EndlessChallengesInstructionsTab : public InstructionsTab {
public:
    static EndlessChallengesInstructionsTab* create(VillageDefinition* village, float width, float height);
    bool init(VillageDefinition* village, float width, float height);
    void SetInputEnabled(bool) override {}

    /// The "alm_finished_text" panel; null while there are challenges.
    engine::Node* GetFinishedPanel() const { return mpFinishedPanel; }

private:
    EndlessChallengesInstructionsTab() = default;
    engine::Node* mpFinishedPanel = nullptr;
};

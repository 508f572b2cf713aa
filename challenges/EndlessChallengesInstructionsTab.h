#pragma once
// A right page of the almanac's challenges mode: how the endless challenges of a finished village
// work. Until the page is built it is empty.

#include "almanac/AlmanacPages.h"
#include "almanac/AlmanacRightTab.h"

class VillageDefinition;

class EndlessChallengesInstructionsTab : public AlmanacRightTab {
public:
    static EndlessChallengesInstructionsTab* create(VillageDefinition*, float width, float height) {
        return CreateAlmanacPage(new EndlessChallengesInstructionsTab(), width, height);
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

protected:
    EndlessChallengesInstructionsTab() = default;
};

#pragma once
// A right page of the almanac's challenges mode: the challenges of the caravan's journey. Until
// the page is built it is empty.

#include "almanac/AlmanacPages.h"
#include "almanac/AlmanacRightTab.h"

class CaravanDefinition;

class CaravanChallengesInstructionsTab : public AlmanacRightTab {
public:
    static CaravanChallengesInstructionsTab* create(const CaravanDefinition*, float width, float height) {
        return CreateAlmanacPage(new CaravanChallengesInstructionsTab(), width, height);
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

protected:
    CaravanChallengesInstructionsTab() = default;
};

#pragma once
// A right page of the almanac's challenges mode: the village's generic challenges, while the
// village is under way or done. Until the page is built it is empty.

#include "almanac/AlmanacPages.h"
#include "almanac/AlmanacRightTab.h"

class VillageDefinition;

class GenericChallengesTab : public AlmanacRightTab {
public:
    static GenericChallengesTab* create(VillageDefinition*, float width, float height) {
        return CreateAlmanacPage(new GenericChallengesTab(), width, height);
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

protected:
    GenericChallengesTab() = default;
};

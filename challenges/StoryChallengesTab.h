#pragma once
// The village's story challenges, the left page of the almanac's challenges mode. Until the page is
// built it is empty.

#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacPages.h"

class StoryChallengesTab : public AlmanacLeftTab {
public:
    static StoryChallengesTab* create(float width, float height) {
        return CreateAlmanacPage(new StoryChallengesTab(), width, height);
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

protected:
    StoryChallengesTab() = default;
};

#pragma once
// How the museum works, the right page of the almanac's museum mode. Until it is built the page is
// empty.

#include "almanac/AlmanacPages.h"
#include "almanac/AlmanacRightTab.h"

class MuseumTutorialTab : public AlmanacRightTab {
public:
    static MuseumTutorialTab* create(float width, float height) {
        return CreateAlmanacPage(new MuseumTutorialTab(), width, height);
    }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

protected:
    MuseumTutorialTab() = default;
};

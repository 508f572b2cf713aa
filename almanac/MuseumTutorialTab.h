#pragma once
// How the museum works, the right page of the almanac's museum mode: two titles, each with a
// picture and a text under it.

#include "almanac/AlmanacRightTab.h"

class MuseumTutorialTab : public AlmanacRightTab {
public:
    static MuseumTutorialTab* create(float width, float height);
    bool init(float width, float height);
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

protected:
    MuseumTutorialTab() = default;
};

#pragma once
// The base of the almanac's left-page tabs. The almanac asks the tab on its left page to take or
// refuse input, and to get ready for destruction before it removes the tab to fill the page anew.
// The almanac itself comes later; until then only the options tab derives from this.

#include "engine/scene/Node.h"

class AlmanacLeftTab : public engine::Node {
public:
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual void PrepareForDestruction() = 0;
};

#pragma once
// The base of the almanac's right-page tabs. The almanac asks the page on its right to take or
// refuse input, and to get ready for destruction before it removes the page to fill it anew.
// The almanac itself comes later; until then only the kingdom description derives from this.

#include "engine/scene/Node.h"

class AlmanacRightTab : public engine::Node {
public:
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual void PrepareForDestruction() = 0;
};

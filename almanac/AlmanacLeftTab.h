#pragma once
// The base of the almanac's left pages. The book asks the page on its left to take or refuse input,
// and to get ready for destruction before it removes the page to fill the side anew; it reaches a
// page's hints by a downcast to the page's own class.

#include "engine/scene/Node.h"

class AlmanacLeftTab : public engine::Node {
public:
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual void PrepareForDestruction() = 0;
};

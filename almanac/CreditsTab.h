#pragma once
// The credits, the right page of the almanac's options mode. Until they are built the page is empty.

#include "almanac/AlmanacPages.h"
#include "almanac/AlmanacRightTab.h"

class CreditsTab : public AlmanacRightTab {
public:
    static CreditsTab* create(float width, float height) { return CreateAlmanacPage(new CreditsTab(), width, height); }
    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

protected:
    CreditsTab() = default;
};

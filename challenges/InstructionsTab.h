#pragma once
// The base of the almanac's instruction pages on the right of the challenges mode: the decorated
// title and, when there is a text, the herald telling it in a speech bubble.

#include <string>

#include "almanac/AlmanacRightTab.h"
#include "core/events/VRNEventListener.h"

class HeroldInstructions;
class SRDecoratedLabel;

class InstructionsTab : public AlmanacRightTab, public VRNEventListener {
public:
    static constexpr float kTitleDrop = 42.f;

    void PrepareForDestruction() override {}
    bool HandleEvent(const VRNEvent*) override { return false; }
    void RegisterEvents() override {}

    HeroldInstructions* GetHerald() const { return mpHerald; }
    SRDecoratedLabel* GetTitle() const { return mpTitle; }
    const std::string& GetInstructions() const { return msInstructions; }

protected:
    /// `text` is already localised; empty gives no herald.
    bool init(std::string text, float width, float height);

    std::string msInstructions;
    HeroldInstructions* mpHerald = nullptr;
    SRDecoratedLabel* mpTitle = nullptr;
};

#pragma once
// The herald with a speech bubble of instructions: the bubble's top left corner stands above his
// head; the node spans from his feet to the bubble's top.

#include <string>

#include "engine/scene/Node.h"

class SRScale9Node;

class HeroldInstructions : public engine::Node {
public:
    static constexpr float kMinBubbleHeight = 88.f;

    /// `text` is already localised; `width` is the whole node's.
    static HeroldInstructions* create(std::string text, float width);
    bool init(const std::string& text, float width);

    SRScale9Node* GetBubble() const { return mpBubble; }

private:
    HeroldInstructions() = default;
    SRScale9Node* mpBubble = nullptr;
};

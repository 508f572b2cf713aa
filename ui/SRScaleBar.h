#pragma once
// A horizontal bar of any width: two end pieces and a middle piece stretched between them, all on
// one atlas and drawn through one sprite batch. The bar keeps the node's anchor (0, 0); its size is
// (width, left end's height) and it is never narrower than its two ends. Changing the width only
// changes the middle's scale and the three positions.

#include <optional>

#include "engine/scene/Node.h"
#include "ui/ButtonBGColor.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class SRScaleBar : public engine::Node {
public:
    /// The right end is the end frame mirrored.
    static SRScaleBar* create(const char* endFrame, const char* middleFrame, float width);
    static SRScaleBar* create(const char* leftFrame, const char* middleFrame, const char* rightFrame, float width);
    /// A colour preset; null for a value outside 0 to 11.
    static SRScaleBar* create(ButtonBGColor color, float width);
    /// Three sprites of one texture, not yet in any parent; null when any is missing.
    static SRScaleBar* create(engine::Sprite* left, engine::Sprite* middle, engine::Sprite* right, float width);
    ~SRScaleBar() override;

    void SetWidth(float width);
    /// The pieces take the opacity (and the bar keeps it, for actions that read it back).
    void setOpacity(uint8_t opacity) override;
    void setColor(const engine::Color3B& color) override;
    /// Mirrors all three pieces vertically, or back.
    void setFippedY(bool flipped);

    engine::Sprite* GetLeft() const { return mpLeft; }
    engine::Sprite* GetMiddle() const { return mpMiddle; }
    engine::Sprite* GetRight() const { return mpRight; }
    engine::SpriteBatchNode* GetBatch() const { return mpBatch; }

protected:
    SRScaleBar() = default;
    bool init(engine::Sprite* left, engine::Sprite* middle, engine::Sprite* right, float width);

private:
    engine::Sprite* mpLeft = nullptr;
    engine::Sprite* mpRight = nullptr;
    engine::Sprite* mpMiddle = nullptr;
    std::optional<float> mfWidth;
    engine::SpriteBatchNode* mpBatch = nullptr;
};

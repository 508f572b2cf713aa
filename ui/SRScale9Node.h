#pragma once
// A rectangular panel of any size from a few small frames: four corners, four edges stretched along
// the sides and an optional centre stretched over the inside, all drawn through one sprite batch on
// the texture of the top-left corner (so a panel's frames lie on one atlas).
//
// Three-frame form (corner, edge, centre): the corner is the top-left, mirrored for the others; the
// edge is the top edge, mirrored vertically for the bottom and turned by -90 / 90 degrees for the
// left and right, so their scale runs along the sprite's own x axis. Six-frame form (top corner,
// bottom corner, side edge, top edge, bottom edge, centre): the right-hand pieces are the left-hand
// ones mirrored. An empty centre name leaves the inside transparent.
//
// A size below two corners' width or height is raised to it; the edges and centre then scale to 0.
// Resizing only changes scales and positions.

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class SRScale9Node : public engine::Node {
public:
    static SRScale9Node* create(const char* corner, const char* edge, const char* center, const engine::Size& size);
    static SRScale9Node* create(const char* topCorner, const char* bottomCorner, const char* sideEdge,
                                const char* topEdge, const char* bottomEdge, const char* center,
                                const engine::Size& size);
    ~SRScale9Node() override;

    void SetSize(const engine::Size& size);
    /// Tints every piece; the node's own colour is left alone.
    void setColor(engine::Color3B color);
    void setOpacity(uint8_t opacity) override;
    /// New frames, in the argument orders of the two create forms. Pieces keep mirroring, rotation,
    /// scale and position: frames of another size show right after the next SetSize.
    void SetNewGfx(const char* corner, const char* edge, const char* center);
    void SetNewGfx(const char* topCorner, const char* bottomCorner, const char* sideEdge, const char* topEdge,
                   const char* bottomEdge, const char* center);

    engine::Sprite* GetTopLeft() const { return mpTopLeft; }
    engine::Sprite* GetTop() const { return mpTop; }
    engine::Sprite* GetTopRight() const { return mpTopRight; }
    engine::Sprite* GetLeft() const { return mpLeft; }
    engine::Sprite* GetCenter() const { return mpCenter; }
    engine::Sprite* GetRight() const { return mpRight; }
    engine::Sprite* GetBottomLeft() const { return mpBottomLeft; }
    engine::Sprite* GetBottom() const { return mpBottom; }
    engine::Sprite* GetBottomRight() const { return mpBottomRight; }
    engine::SpriteBatchNode* GetBatch() const { return mpBatch; }

    /// Marks its box as a frame for a text check (Renderer::markBox): its labels keep inside it.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;

protected:
    SRScale9Node() = default;
    bool init(const char* topCorner, const char* bottomCorner, const char* sideEdge, const char* topEdge,
              const char* bottomEdge, const char* center, bool threeFrames, const engine::Size& size);

private:
    engine::Size InnerSize(const engine::Size& size) const;
    void SetCenterFrame(const char* center);

    engine::Sprite* mpTopLeft = nullptr;
    engine::Sprite* mpTop = nullptr;
    engine::Sprite* mpTopRight = nullptr;
    engine::Sprite* mpLeft = nullptr;
    engine::Sprite* mpCenter = nullptr;
    engine::Sprite* mpRight = nullptr;
    engine::Sprite* mpBottomLeft = nullptr;
    engine::Sprite* mpBottom = nullptr;
    engine::Sprite* mpBottomRight = nullptr;
    engine::SpriteBatchNode* mpBatch = nullptr;
};

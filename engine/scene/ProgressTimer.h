#pragma once
// Shows part of a sprite: a bar that grows from its midpoint, or a radial sweep around it.
//
// Positions are in the unit square of the sprite's drawn quad (0, 0 bottom-left, 1, 1 top-right).
// Bar: along an axis with change rate r the shown extent is (1 - r) + r * percentage / 100, placed
// so that the midpoint keeps its relative place: [m - e * m, m + e * (1 - m)]. Midpoint (0, 0.5)
// with rate (1, 0) fills from the left; (0.5, 0) with rate (0, 1) fills from the bottom.
// Radial: a sweep around the midpoint starting straight up, clockwise, over percentage x 3.6
// degrees. Reverse direction sweeps counter-clockwise, and fills a bar from the opposite side
// (the midpoint mirrored along the axes that change).
// The timer's own colour and opacity tint the sprite's.

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    Type getType() const { return mType; }
    void setType(Type type) { mType = type; }
    /// 0..100; values outside are clamped (NaN counts as 0).
    float getPercentage() const { return mPercentage; }
    void setPercentage(float percentage);
    /// Each coordinate 0..1 (clamped).
    const Vec2& getMidpoint() const { return mMidpoint; }
    void setMidpoint(const Vec2& midpoint);
    /// Each coordinate 0..1 (clamped): 0 leaves that axis whole, 1 lets it follow the percentage.
    const Vec2& getBarChangeRate() const { return mBarChangeRate; }
    void setBarChangeRate(const Vec2& rate);
    bool isReverseDirection() const { return mReverseDirection; }
    void setReverseDirection(bool reverse) { mReverseDirection = reverse; }
    void setReverseProgress(bool reverse) { mReverseDirection = reverse; }

    Sprite* getSprite() const { return mSprite; }
    /// The content size follows the sprite's.
    void setSprite(Sprite* sprite);

    /// The triangles shown now, in the space `transform` maps to, every three forming one.
    /// Empty at 0 percent; a bar gives two triangles.
    std::vector<Vertex> buildShape(const AffineTransform& transform) const;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer() = default;

private:
    Sprite* mSprite = nullptr;
    Type mType = Type::RADIAL;
    float mPercentage = 0.f;
    Vec2 mMidpoint{0.5f, 0.5f};
    Vec2 mBarChangeRate{1.f, 1.f};
    bool mReverseDirection = false;
    std::vector<Vertex> mShape;
};

}  // namespace engine

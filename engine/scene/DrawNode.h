#pragma once
// Filled shapes in the node's own space: dots, thick segments, polygons (with an optional
// border) and rectangles. Shapes accumulate until clear(); colours are straight (not
// premultiplied) and the node's displayed opacity applies on top.

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;

    /// A disc.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    /// A line `radius` thick on each side with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// A filled polygon (convex or not, not self-crossing) with a border of `borderWidth` on each
    /// side of its outline (none for 0).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color);
    /// The axis-aligned rectangle with opposite corners `origin` and `destination`.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }
    /// Every three vertices form one triangle, in the node's space, colours premultiplied.
    const std::vector<Vertex>& getTriangles() const { return mTriangles; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    DrawNode() = default;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    /// Fills a convex outline as a fan around its first point.
    void addConvex(const std::vector<Vec2>& outline, const Color4B& color);

    std::vector<Vertex> mTriangles;
    std::vector<Vertex> mScratch;
    BlendFunc mBlendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine

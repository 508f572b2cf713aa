#pragma once
// What nodes hand to a renderer while they are visited. Headless runs have no renderer;
// the software renderer draws these commands into an RGBA buffer.

#include <cstddef>

#include "engine/Types.h"

namespace engine {

class Texture2D;
class GLProgramState;

struct Vertex {
    Vec2 position;  ///< world (design) coordinates
    Color4B color;
    float u = 0.f;  ///< 0..1 across the texture from its left column
    float v = 0.f;  ///< 0..1 down the texture from its top row (image row order)
};

/// One textured quad; corners in the order bottom-left, top-left, top-right, bottom-right.
/// A null texture draws the vertex colours.
struct QuadCommand {
    const Texture2D* texture = nullptr;
    Vertex corners[4];
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    float globalZOrder = 0.f;
    const GLProgramState* programState = nullptr;
};

/// Triangles: every three vertices form one triangle.
struct TrianglesCommand {
    const Texture2D* texture = nullptr;
    const Vertex* vertices = nullptr;
    size_t vertexCount = 0;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    float globalZOrder = 0.f;
    const GLProgramState* programState = nullptr;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawQuad(const QuadCommand& command) = 0;
    virtual void drawTriangles(const TrianglesCommand& command) = 0;
};

}  // namespace engine

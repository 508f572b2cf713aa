#pragma once
// What nodes hand to a renderer while they are visited. Headless runs have no renderer;
// the software renderer draws these commands into an RGBA buffer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Types.h"

namespace engine {

class Texture2D;
class GLProgramState;

struct Vertex {
    Vec2 position;  ///< world (design) coordinates, or the command's own space when it carries a transform
    Color4B color;  ///< premultiplied by its alpha when the blend is premultiplied
    float u = 0.f;  ///< 0..1 across the texture from its left column
    float v = 0.f;  ///< 0..1 down the texture's pixel rows from the first stored row
};

/// One textured quad; corners in the order bottom-left, top-left, top-right, bottom-right.
/// The corners may be free (any four points): a quad that is not a parallelogram is drawn as
/// the two triangles bottom-left, top-left, top-right and bottom-left, top-right, bottom-right.
/// A null texture draws the vertex colours.
struct QuadCommand {
    const Texture2D* texture = nullptr;
    Vertex corners[4];
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    float globalZOrder = 0.f;
    const GLProgramState* programState = nullptr;
    /// Applied to the corner positions when the command is submitted, so a custom node can give
    /// its corners in its own space and pass its model-view transform here.
    AffineTransform transform;
    /// Edges that stay hard on an anti-aliased texture, one bit each: 1 bottom-left to top-left,
    /// 2 top-left to top-right, 4 top-right to bottom-right, 8 bottom-right to bottom-left. Pieces
    /// of one picture mark the edges they share, so that they meet without a seam.
    uint8_t hardEdges = 0;
    /// With a width and height above 0: smooth sampling stays inside this part of the texture
    /// (left, top, right, bottom in 0..1, as u and v run), so a stretched piece of an atlas does
    /// not pick up its neighbour's texels.
    float sampleRect[4] = {0.f, 0.f, 0.f, 0.f};
    /// Set by labels: the text the quad draws, for renderers that check text can be read.
    const std::string* text = nullptr;
};

/// Boxes a text check judges by (Renderer::markBox).
enum class BoxMark : uint8_t {
    FRAME,           ///< a panel, cell, bubble, ribbon or page: the labels it holds keep their letters inside it
    FIGURE,          ///< a figure or banner: it stands inside the screen
    SLIDING_FIGURE,  ///< a figure that slides in from the screen's edge: it may stand past it
};

/// Triangles: every three vertices form one triangle. The vertices are copied on submission.
struct TrianglesCommand {
    const Texture2D* texture = nullptr;
    const Vertex* vertices = nullptr;
    size_t vertexCount = 0;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    float globalZOrder = 0.f;
    const GLProgramState* programState = nullptr;
    AffineTransform transform;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void drawQuad(const QuadCommand& command) = 0;
    virtual void drawTriangles(const TrianglesCommand& command) = 0;

    // Clipping. Commands submitted between beginStencil() and endStencil() shape a mask instead
    // of drawing; later commands draw only where the mask lets them, until popStencil(). Masks
    // nest. A renderer that cannot clip ignores these.
    virtual void beginStencil() {}
    /// Pixels the stencil covered with alpha above `alphaThreshold` pass (a threshold of 1 or
    /// more: every covered pixel); `inverted` lets the other pixels pass instead.
    virtual void endStencil(float alphaThreshold, bool inverted) {
        (void)alphaThreshold;
        (void)inverted;
    }
    virtual void popStencil() {}

    /// What is drawn from here on covers what was drawn before on purpose (a popup over its
    /// scene, a transition over the scene it leaves): a text check does not count the labels
    /// before as covered. Nothing is drawn.
    virtual void markCover(float globalZOrder) { (void)globalZOrder; }
    /// What is drawn between these covers the scene drawn before it on purpose (the bars over a
    /// scrolling map), though not itself: a text check does not count the labels before as
    /// covered by it. Pairs nest; nothing is drawn.
    virtual void beginOverlay(float globalZOrder) { (void)globalZOrder; }
    virtual void endOverlay(float globalZOrder) { (void)globalZOrder; }
    /// The box (0, 0)-(size) under `transform` (a draw's node-to-world) is a frame or a figure for a
    /// text check (BoxMark). Frames sit beside the labels they hold, not above them, so the box says
    /// what the scene graph does not. Nothing is drawn.
    virtual void markBox(BoxMark kind, float globalZOrder, const AffineTransform& transform, const Size& size) {
        (void)kind;
        (void)globalZOrder;
        (void)transform;
        (void)size;
    }

    /// Starts a frame: drops what is queued and fills the picture with `color`.
    virtual void clear(const Color4B& color) { (void)color; }
    /// Draws what is queued, now.
    virtual void render() {}

    // While a render texture is begun its renderer is the active target: every visit draws into
    // it, whichever renderer (or none) the visit was handed. Targets nest.
    /// Asked by every node's visit: kept inline.
    static Renderer* getActiveTarget() { return sActiveTarget; }
    static void pushActiveTarget(Renderer* target);
    /// Removes `target` from the targets (the innermost when it is there more than once).
    static void popActiveTarget(Renderer* target);

private:
    static Renderer* sActiveTarget;  ///< the innermost active target
};

/// Brackets a visit as an overlay (Renderer::beginOverlay): begun at construction on the renderer
/// the visit draws into, ended at destruction. A visit without a renderer marks nothing.
class OverlayScope {
public:
    OverlayScope(Renderer* renderer, float globalZOrder)
        : mRenderer(Renderer::getActiveTarget() ? Renderer::getActiveTarget() : renderer), mZ(globalZOrder) {
        if (mRenderer) mRenderer->beginOverlay(mZ);
    }
    ~OverlayScope() {
        if (mRenderer) mRenderer->endOverlay(mZ);
    }
    OverlayScope(const OverlayScope&) = delete;
    OverlayScope& operator=(const OverlayScope&) = delete;

private:
    Renderer* mRenderer;
    float mZ;
};

}  // namespace engine

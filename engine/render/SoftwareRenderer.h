#pragma once
// Draws the commands of one frame into an RGBA8 buffer. Commands are queued while the scene is
// visited and drawn by render(), sorted by global z (stable, so equal z keeps visit order).
// Clipping: between beginStencil() and endStencil() commands build a mask instead of drawing;
// commands queued while masks are pushed draw only where every pushed mask lets them. A mask
// covers only the box of its stencil (within its parent's), so a small clip costs its own area.
// Buffer rows run bottom-up (row 0 is the bottom of the picture), as GL coordinates do.
//
// Textures are sampled at the nearest texel, and a pixel is drawn when its centre lies inside the
// shape, with ties on shared edges going to exactly one side, so shapes that share an edge never
// overlap or leave gaps. Anti-aliased textures are sampled bilinearly and the outline of a shape
// drawn in one piece gets coverage-based soft edges; edges a quad marks as inner (shared with a
// neighbouring piece) stay hard, and a quad may clamp its samples to its own texture rectangle.
// Drawn unscaled at whole pixels, both samplings give exactly the texels.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"

namespace engine {

class TextCheck;

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height);
    /// Draws into `target` (resized to width x height x 4 bytes, rows bottom-up) instead of a buffer
    /// of its own; the vector must outlive the renderer.
    SoftwareRenderer(int width, int height, std::vector<uint8_t>* target);
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    /// Maps world (design) coordinates to buffer pixels; identity by default.
    void setViewTransform(const AffineTransform& transform) { mView = transform; }
    const AffineTransform& getViewTransform() const { return mView; }

    void drawQuad(const QuadCommand& command) override;
    void drawTriangles(const TrianglesCommand& command) override;
    void beginStencil() override;
    void endStencil(float alphaThreshold, bool inverted) override;
    void popStencil() override;
    void markCover(float globalZOrder) override;
    void beginOverlay(float globalZOrder) override;
    void endOverlay(float globalZOrder) override;
    void markBox(BoxMark kind, float globalZOrder, const AffineTransform& transform, const Size& size) override;

    /// Fills the buffer and drops queued commands.
    void clear(const Color4B& color) override;
    /// Draws the queued commands and empties the queue.
    void render() override;

    const std::vector<uint8_t>& getPixels() const { return *mTarget; }
    std::vector<uint8_t>& getPixels() { return *mTarget; }
    /// Pixel at (x, y), y counted from the bottom; transparent outside the buffer.
    Color4B readPixel(int x, int y) const;
    /// The picture with its top row first, as image files store it.
    std::vector<uint8_t> copyPixelsTopDown() const;
    size_t getQueuedCommandCount() const { return mQueue.size(); }
    /// Picture pixels that shapes were painted on since the last reset, overdraw included (the
    /// fill rate a frame needed; clears and mask building are not counted).
    uint64_t getPixelsWritten() const { return mPixelsWritten; }
    void resetPixelsWritten() { mPixelsWritten = 0; }
    /// Anti-aliased textures are drawn with vector spans where the processor has them; off, every
    /// pixel takes the scalar path they must match (for tests that compare the two).
    static void setVectorSmoothSpans(bool enabled);
    static bool hasVectorSmoothSpans();
    /// While set, every render() hands each command it draws to `check` (see TextCheck), which
    /// then holds that frame's findings. Not owned; null turns the check off.
    void setTextCheck(TextCheck* check) { mTextCheck = check; }

private:
    struct Command {
        const Texture2D* texture = nullptr;
        BlendFunc blend;
        float globalZOrder = 0.f;
        int mask = -1;       ///< index in mMasks of the innermost mask in force, or -1
        uint32_t first = 0;  ///< first vertex in mVertices (already in buffer pixels)
        uint32_t count = 0;  ///< 4 for a quad, a multiple of 3 for triangles
        bool isQuad = false;
        PaintMode paint = PaintMode::TEXTURED;       ///< from the command's program state
        uint32_t overlay = 0;                        ///< OVERLAY: r | g << 8 | b << 16 | strength << 24
        uint8_t hardEdges = 0;                       ///< quads: QuadCommand::hardEdges
        float sampleRect[4] = {0.f, 0.f, 0.f, 0.f};  ///< quads: QuadCommand::sampleRect
        int32_t text = -1;                           ///< with a text check: index in mTexts of a label's text
        /// With a text check: a mark that draws nothing (markCover, beginOverlay, endOverlay, markBox;
        /// a box mark's `first` is its index in mMarkBoxes).
        enum class Mark : uint8_t { NONE, COVER, OVERLAY_BEGIN, OVERLAY_END, BOX } mark = Mark::NONE;
    };
    struct Mask {
        int parent = -1;
        float alphaThreshold = 1.f;
        bool inverted = false;
        std::vector<Command> stencil;
        /// Built at render time: 1 where drawing passes, for the area at (x0, y0) of `stride` x
        /// `rows` pixels; everything outside that area is blocked.
        std::vector<uint8_t> bits;
        int x0 = 0, y0 = 0, stride = 0, rows = 0;
        int box[4] = {0, 0, 0, 0};  ///< x0, y0, x1, y1 (exclusive) holding every passing pixel
    };
    /// Where a mask's bits lie, for drawing through it.
    struct MaskView {
        const uint8_t* bits = nullptr;
        int x0 = 0, y0 = 0, stride = 0;
    };
    struct Clip {
        int x0, y0, x1, y1;
    };

    Renderer* forwardTarget();
    void enqueue(Command command);
    void buildMask(size_t index);
    void dropMasks();
    void enqueueMark(Command::Mark mark, float globalZOrder);
    void drawCommand(const Command& command, const MaskView* mask, const Clip& clip, Mask* coverage);
    void rasterConvex(const Vertex* const* corners, int cornerCount, const Vertex& a, const Vertex& b, const Vertex& c,
                      const Command& command, const MaskView* mask, const Clip& clip, Mask* coverage);
    /// The pixel box that the vertices of `commands` can touch, within `clip`.
    Clip boundsOf(const std::vector<Command>& commands, const Clip& clip) const;

    int mWidth;
    int mHeight;
    AffineTransform mView;
    std::vector<uint8_t> mOwnPixels;
    std::vector<uint8_t>* mTarget;
    std::vector<Vertex> mVertices;
    std::vector<Command> mQueue;
    std::vector<Mask> mMasks;
    std::vector<std::vector<uint8_t>> mSpareMaskBits;  ///< buffers of dropped masks, for reuse
    std::vector<int> mMaskStack;                       ///< pushed masks, innermost last
    int mBuildingStencil = -1;                         ///< mask being built, or -1
    int mIgnoredStencilDepth = 0;                      ///< stencils begun inside a stencil: they add to the outer one
    int mIgnoredPops = 0;
    uint64_t mPixelsWritten = 0;
    TextCheck* mTextCheck = nullptr;
    std::vector<std::string> mTexts;  ///< texts of the queued labels, while checked
    struct MarkedBox {
        BoxMark kind;
        int box[4];  ///< in buffer pixels, unclipped
    };
    std::vector<MarkedBox> mMarkBoxes;  ///< the queued box marks, while checked
};

}  // namespace engine

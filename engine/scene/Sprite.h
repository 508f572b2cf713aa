#pragma once
// A textured quad node. Its content size is the frame's untrimmed size; the quad covers only the
// drawn (trimmed) part, placed by the frame's offset and mirrored by the flips.

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node, public Flippable {
public:
    /// An empty sprite: no texture, zero size.
    static Sprite* create();
    /// The whole picture of an image file (a file, not a frame name); content size is its pixel
    /// size. Null when the file is missing or cannot be decoded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    /// Null only for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// Null for a name that no atlas lists (logged once per name by the cache). A frame that an
    /// atlas lists without a picture gives a sprite that draws the frame's placeholder box.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // --- frame and texture ---------------------------------------------------------------
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// A name that no atlas lists leaves the frame shown as it is.
    void setSpriteFrame(const std::string& name);
    /// The frame shown; after setTexture or setTextureRect a frame describing the new state.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    /// Changes only the texture; the rect stays (a null texture draws the vertex colours).
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return mTexture; }

    /// Shows `rect` of the texture; the content size becomes the rect's size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return mRect; }
    bool isTextureRectRotated() const { return mRectRotated; }

    // --- trimming --------------------------------------------------------------------------
    /// Bottom-left of the drawn quad in the sprite's own space (flips applied).
    const Vec2& getOffsetPosition() const { return mOffsetPosition; }
    /// The frame's offset of the drawn part from the centre, before flipping.
    const Vec2& getUnflippedOffsetPositionFromCenter() const { return mUnflippedOffset; }
    /// The drawn (coloured) rectangle in the sprite's own space: where the visible pixels are.
    Rect getTrimmedRect() const { return Rect(mOffsetPosition, mRect.size); }

    // --- flips -----------------------------------------------------------------------------
    void setFlippedX(bool flipped) override;
    virtual void setFlippedY(bool flipped);
    bool isFlippedX() const { return mFlippedX; }
    bool isFlippedY() const { return mFlippedY; }

    // --- colour ----------------------------------------------------------------------------
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }
    /// Shaded mode: on remembers colour and opacity and shows opacity 70 in black; off restores
    /// them. Asking for the mode the sprite already has does nothing.
    void SetIsShaded(bool shaded);
    bool IsShaded() const { return mShaded; }

    /// The quad `draw` hands to the renderer under `transform`: corners bottom-left, top-left,
    /// top-right, bottom-right, displayed colour and opacity, texture coordinates (0..1, v from
    /// the top row of the texture), blend, global z and program state.
    void fillQuad(const AffineTransform& transform, QuadCommand* command) const;
    /// The positions fillQuad gives the quad's corners, alone.
    void quadCorners(const AffineTransform& transform, Vec2 (&corners)[4]) const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;
    void updateOffsetPosition();
    void updateBlendFromTexture();

    Texture2D* mTexture = nullptr;
    Rect mRect;
    bool mRectRotated = false;
    Size mUntrimmedSize;
    Vec2 mUnflippedOffset;
    Vec2 mOffsetPosition;
    bool mFlippedX = false;
    bool mFlippedY = false;
    BlendFunc mBlendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool mBlendFuncSet = false;
    mutable SpriteFrame* mSpriteFrame = nullptr;
    mutable bool mFrameStale = false;

    bool mShaded = false;
    Color3B mShadedSavedColor;
    uint8_t mShadedSavedOpacity = 255;
};

}  // namespace engine

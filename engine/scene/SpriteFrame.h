#pragma once
// A sprite frame: the part of a texture one picture occupies, and how it sits in its
// untrimmed box. An atlas may trim transparent borders away: `getRect` is then smaller than
// `getOriginalSize`, and `getOffset` moves the drawn part's centre from the box's centre.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    /// A frame of the image file's texture (null when the file cannot be loaded).
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    /// A frame drawn by a placeholder texture of the drawn size (see Texture2D::initAsPlaceholder).
    static SpriteFrame* createPlaceholder(const std::string& name, const Size& originalSize);
    static SpriteFrame* createPlaceholder(const std::string& name, const Size& originalSize, const Size& drawnSize,
                                          const Vec2& offset,
                                          Texture2D::PlaceholderStyle style = Texture2D::PlaceholderStyle::Framed,
                                          const PlaceholderArt::Look& look = PlaceholderArt::Look());
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return mTexture; }
    void setTexture(Texture2D* texture);
    /// The drawn pixels in the texture, origin at the image's top-left. The size is the
    /// picture's own (unrotated) size even when the atlas stores it turned.
    const Rect& getRect() const { return mRect; }
    void setRect(const Rect& rect) { mRect = rect; }
    const Rect& getRectInPixels() const { return mRect; }
    /// Stored turned 90 degrees clockwise in the texture.
    bool isRotated() const { return mRotated; }
    void setRotated(bool rotated) { mRotated = rotated; }
    /// Centre of the drawn part relative to the centre of the untrimmed box.
    const Vec2& getOffset() const { return mOffset; }
    void setOffset(const Vec2& offset) { mOffset = offset; }
    /// The untrimmed size: the content size of a sprite showing this frame.
    const Size& getOriginalSize() const { return mOriginalSize; }
    void setOriginalSize(const Size& size) { mOriginalSize = size; }
    /// The drawn (trimmed) rectangle inside the untrimmed box, origin at the box's bottom-left.
    Rect getTrimmedRect() const;

    /// Frames without picture data draw a generated placeholder.
    bool isPlaceholder() const;

protected:
    SpriteFrame() = default;

    Texture2D* mTexture = nullptr;
    Rect mRect;
    bool mRotated = false;
    Vec2 mOffset;
    Size mOriginalSize;
};

}  // namespace engine

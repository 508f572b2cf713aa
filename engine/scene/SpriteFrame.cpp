/*
 * Builds and describes frames: a rectangle of a retained texture together with its place in an
 * untrimmed box. The factories end in the longest createWithTexture, which hands over an
 * autoreleased frame; the file and placeholder routes first obtain a texture and return null if
 * there is none.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"

namespace engine {

namespace {

// Placeholder marks in the labels' bold face; white ink, so its alpha is the coverage.
bool drawMark(const std::string& text, float pixelSize, std::vector<uint8_t>& alpha, int* width, int* height) {
    Label* label = Label::createWithSystemFont(text, "bold", pixelSize);
    if (!label) return false;
    label->setTextColor(Color4B::WHITE);
    const Texture2D* ink = label->getInkTexture();
    if (!ink) return false;
    *width = ink->getPixelsWide();
    *height = ink->getPixelsHigh();
    // The pixels are four bytes each with alpha last, so the coverage of pixel 5 is byte 5 * 4 + 3
    // = 23.
    const std::vector<uint8_t>& rgba = ink->getPixelData();
    alpha.resize(static_cast<size_t>(*width) * *height);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
    return true;
}

}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // With no trimming the box is as large as the rect and the offset is zero, so getTrimmedRect
    // covers the whole box.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame* SpriteFrame::createPlaceholder(const std::string& name, const Size& originalSize) {
    return createPlaceholder(name, originalSize, originalSize, Vec2::ZERO);
}

SpriteFrame* SpriteFrame::createPlaceholder(const std::string& name, const Size& originalSize, const Size& drawnSize,
                                            const Vec2& offset, Texture2D::PlaceholderStyle style,
                                            const PlaceholderArt::Look& look) {
    Texture2D* texture = Texture2D::createPlaceholder(name, drawnSize.width, drawnSize.height, style);
    if (!texture) return nullptr;
    if (!look.empty()) {
        // The drawer is installed before the look is set, because a look may carry a mark that
        // needs it.
        PlaceholderArt::setMarkDrawer(&drawMark);
        texture->setPlaceholderLook(look);
    }
    // The texture was made at the drawn size, so the rect starts at zero, spans all of it and is
    // never rotated.
    return createWithTexture(texture, Rect(Vec2::ZERO, drawnSize), false, offset, originalSize);
}

SpriteFrame::~SpriteFrame() { safeRelease(mTexture); }

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    // A null texture is accepted here; isPlaceholder allows for it.
    setTexture(texture);
    mRect = rect;
    mRotated = rotated;
    mOffset = offset;
    mOriginalSize = originalSize;
    return true;
}

// The copy is a separate autoreleased frame that shares the texture, so changing its rect or
// offset leaves this frame alone.
SpriteFrame* SpriteFrame::clone() const { return createWithTexture(mTexture, mRect, mRotated, mOffset, mOriginalSize); }

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == mTexture) return;
    safeRetain(texture);
    safeRelease(mTexture);
    mTexture = texture;
}

Rect SpriteFrame::getTrimmedRect() const {
    // Centres the drawn part in the box, then shifts it by the offset. A 60x40 rect in a 100x80
    // box with offset (10, -5) starts at (20 + 10, 20 - 5) = (30, 15).
    return Rect((mOriginalSize.width - mRect.size.width) * 0.5f + mOffset.x,
                (mOriginalSize.height - mRect.size.height) * 0.5f + mOffset.y, mRect.size.width, mRect.size.height);
}

bool SpriteFrame::isPlaceholder() const { return mTexture && mTexture->isPlaceholder(); }

}  // namespace engine

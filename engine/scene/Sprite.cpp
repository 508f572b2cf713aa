/*
 * Shows a rectangle of a texture as a quad and keeps size, offset and blend in step with it. The
 * init functions lead to initWithTexture with a rectangle, and a sprite frame is then applied on
 * top by setSpriteFrame. Texture and frame are both retained; when texture or rectangle change on
 * their own, mFrameStale marks the frame as outdated and getSpriteFrame builds a new one on
 * demand. fillQuad computes corners, texture coordinates and colour, both for draw and for
 * ProgressTimer.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
// Out of 255, so about 27 percent opaque.
constexpr uint8_t kShadedOpacity = 70;
}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    auto* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithFile(filename, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithSpriteFrameName(name));
}

Sprite::~Sprite() {
    safeRelease(mSpriteFrame);
    safeRelease(mTexture);
}

// With an empty rectangle draw returns early, so the sprite shows nothing until it gets a frame or
// a texture rectangle.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO); }

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect rect;
    // Without a texture the rectangle keeps its default value; otherwise the sprite covers the
    // whole texture.
    if (texture) rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Set before setTexture, which may overwrite it to suit the texture. When the texture is
    // unchanged, for instance null on a new sprite, setTexture returns early and this value
    // stands.
    mOpacityModifyRGB = true;
    mFlippedX = mFlippedY = false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENGINE_ERROR("Sprite", "initWithSpriteFrame: no frame");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The call above takes the region's size as the full size and a zero offset; this one puts in
    // the frame's original size and trim offset.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // A name that no atlas lists: the cache has logged it, and there is no sprite.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // Testing for null first avoids a second log line from initWithSpriteFrame.
    return frame && initWithSpriteFrame(frame);
}

// --- frame and texture -------------------------------------------------------------------------

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retain before release: the same frame may be set again, and releasing first could destroy
    // it.
    frame->retain();
    safeRelease(mSpriteFrame);
    mSpriteFrame = frame;

    Texture2D* texture = frame->getTexture();
    if (texture != mTexture) {
        safeRetain(texture);
        safeRelease(mTexture);
        mTexture = texture;
        updateBlendFromTexture();
    }
    mRect = frame->getRect();
    mRectRotated = frame->isRotated();
    mUntrimmedSize = frame->getOriginalSize();
    mUnflippedOffset = frame->getOffset();
    setContentSize(mUntrimmedSize);
    updateOffsetPosition();
    // Frame object and fields agree again, so getSpriteFrame can return this very frame.
    mFrameStale = false;
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Built lazily, so a run of texture or rectangle changes costs one new frame at most, when
    // somebody asks. The sprite releases the old frame on a rebuild, so a caller that keeps the
    // pointer across changes must retain it.
    if (!mSpriteFrame || mFrameStale) {
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(mTexture, mRect, mRectRotated, mUnflippedOffset, mUntrimmedSize);
        frame->retain();
        safeRelease(mSpriteFrame);
        mSpriteFrame = frame;
        mFrameStale = false;
    }
    return mSpriteFrame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares contents, not pointers: two frame objects that describe the same region of the same
    // texture both match.
    return frame && frame->getTexture() == mTexture && frame->getRect() == mRect &&
           frame->isRotated() == mRectRotated && frame->getOffset() == mUnflippedOffset;
}

void Sprite::setTexture(Texture2D* texture) {
    // The rectangle stays as it was, so a texture of another size usually needs setTextureRect as
    // well.
    if (texture == mTexture) return;
    safeRetain(texture);
    safeRelease(mTexture);
    mTexture = texture;
    updateBlendFromTexture();
    mFrameStale = true;
}

void Sprite::setTexture(const std::string& filename) {
    // A failed load leaves the current texture in place.
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    mRect = rect;
    mRectRotated = rotated;
    mUntrimmedSize = untrimmedSize;
    // With no trim offset the region sits centred within the untrimmed size.
    mUnflippedOffset = Vec2::ZERO;
    setContentSize(untrimmedSize);
    updateOffsetPosition();
    mFrameStale = true;
}

void Sprite::updateOffsetPosition() {
    Vec2 offset(mFlippedX ? -mUnflippedOffset.x : mUnflippedOffset.x,
                mFlippedY ? -mUnflippedOffset.y : mUnflippedOffset.y);
    // Bottom-left corner of the trimmed region inside the full picture. Full width 100, region
    // width 60 and offset 5 give 20 + 5 = 25, so it spans 25..85; flipped in x the offset is -5
    // and it spans 15..75, the exact mirror image.
    mOffsetPosition = Vec2((mUntrimmedSize.width - mRect.size.width) * 0.5f + offset.x,
                           (mUntrimmedSize.height - mRect.size.height) * 0.5f + offset.y);
}

void Sprite::updateBlendFromTexture() {
    // A blend the game chose survives frame changes (an animation across atlas pages).
    if (mBlendFuncSet) return;
    // Blend and mOpacityModifyRGB change together: a premultiplied blend expects colour already
    // scaled by alpha, and fillQuad does that scaling when the flag is set. No texture counts as
    // premultiplied.
    bool premultiplied = !mTexture || mTexture->hasPremultipliedAlpha();
    mBlendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    mOpacityModifyRGB = premultiplied;
}

// --- flips and colour ----------------------------------------------------------------------------

void Sprite::setFlippedX(bool flipped) {
    if (flipped == mFlippedX) return;
    mFlippedX = flipped;
    // Only the offset needs recomputing here; fillQuad reads the flag itself when it assigns
    // texture coordinates. The frame describes the unflipped picture, so it does not become stale.
    updateOffsetPosition();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == mFlippedY) return;
    mFlippedY = flipped;
    updateOffsetPosition();
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    mBlendFunc = blend;
    // From here on a texture change leaves both the blend and mOpacityModifyRGB alone.
    mBlendFuncSet = true;
}

void Sprite::SetIsShaded(bool shaded) {
    // Needed for more than speed: shading twice would save black and the reduced opacity as the
    // values to restore.
    if (shaded == mShaded) return;
    mShaded = shaded;
    if (shaded) {
        mShadedSavedColor = getColor();
        mShadedSavedOpacity = getOpacity();
        setOpacity(kShadedOpacity);
        setColor(Color3B::BLACK);
    } else {
        // Restores what was saved when shading began, so a colour or opacity set in the meantime
        // is lost.
        setColor(mShadedSavedColor);
        setOpacity(mShadedSavedOpacity);
    }
}

// --- drawing -------------------------------------------------------------------------------------

void Sprite::quadCorners(const AffineTransform& transform, Vec2 (&corners)[4]) const {
    const float x1 = mOffsetPosition.x;
    const float y1 = mOffsetPosition.y;
    const float x2 = x1 + mRect.size.width;
    const float y2 = y1 + mRect.size.height;
    // Bottom-left, top-left, top-right, bottom-right. The texture coordinates in fillQuad and the
    // corner indices in ProgressTimer::buildShape depend on this order.
    const Vec2 local[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
    for (int i = 0; i < 4; ++i) corners[i] = transform.apply(local[i]);
}

void Sprite::fillQuad(const AffineTransform& transform, QuadCommand* command) const {
    Vec2 corners[4];
    quadCorners(transform, corners);

    // Texture coordinates per corner: bottom-left, top-left, top-right, bottom-right.
    Vec2 uv[4];
    // Guards the divisions below; without a usable texture the coordinates keep their defaults.
    if (mTexture && mTexture->getPixelsWide() > 0 && mTexture->getPixelsHigh() > 0) {
        const float tw = static_cast<float>(mTexture->getPixelsWide());
        const float th = static_cast<float>(mTexture->getPixelsHigh());
        // A rotated region takes up its size with the sides swapped. Size 30 x 50 at (20, 10) in a
        // 200 x 100 texture covers 50 x 30 pixels, so left is 0.1, right 0.35, top 0.1 and bottom
        // 0.4.
        const float coveredW = mRectRotated ? mRect.size.height : mRect.size.width;
        const float coveredH = mRectRotated ? mRect.size.width : mRect.size.height;
        const float left = mRect.origin.x / tw;
        const float right = (mRect.origin.x + coveredW) / tw;
        const float top = mRect.origin.y / th;
        const float bottom = (mRect.origin.y + coveredH) / th;
        if (mRectRotated) {
            // Stored turned clockwise: the picture's bottom-left lies at the region's top-left.
            uv[0] = {left, top};
            uv[1] = {right, top};
            uv[2] = {right, bottom};
            uv[3] = {left, bottom};
        } else {
            uv[0] = {left, bottom};
            uv[1] = {left, top};
            uv[2] = {right, top};
            uv[3] = {right, bottom};
        }
        // Swapping between corners instead of exchanging left and right mirrors the picture as
        // seen, so it also holds for rotated regions.
        if (mFlippedX) {
            std::swap(uv[0], uv[3]);
            std::swap(uv[1], uv[2]);
        }
        if (mFlippedY) {
            std::swap(uv[0], uv[1]);
            std::swap(uv[3], uv[2]);
        }
    }

    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (mOpacityModifyRGB) {
        // Colour 200 at alpha 128 becomes 100. Alpha itself is left unchanged, as the blend still
        // needs it.
        color.r = static_cast<uint8_t>(color.r * color.a / 255);
        color.g = static_cast<uint8_t>(color.g * color.a / 255);
        color.b = static_cast<uint8_t>(color.b * color.a / 255);
    }

    command->texture = mTexture;
    for (int i = 0; i < 4; ++i) {
        command->corners[i].position = corners[i];
        command->corners[i].color = color;
        command->corners[i].u = uv[i].x;
        command->corners[i].v = uv[i].y;
    }
    command->blend = mBlendFunc;
    command->globalZOrder = getGlobalZOrder();
    command->programState = getGLProgramState();
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    // A region without width or height would give a quad of no area, so nothing is submitted.
    if (idleWithoutRenderer(renderer) || mRect.size.width <= 0.f || mRect.size.height <= 0.f) return;
    QuadCommand command;
    fillQuad(transform, &command);
    renderer->drawQuad(command);
}

}  // namespace engine

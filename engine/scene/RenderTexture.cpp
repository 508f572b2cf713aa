/*
 * Lets a software renderer draw straight into a texture's pixels and shows that texture through a
 * flipped child sprite. begin makes the renderer the active target; end takes it off again and
 * renders what was visited. Reading a pixel and exporting an image both go through the renderer,
 * so they see a visit's result once end has run.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr const char* kTag = "RenderTexture";

uint8_t toByte(float v) {
    if (!(v > 0.f)) return 0;  // also NaN
    // Rounds to nearest: 0.5 becomes 127.5 and then 128.
    return static_cast<uint8_t>(std::lround(std::min(v, 1.f) * 255.f));
}

bool leavesWritablePath(const std::string& name) {
    if (name.empty() || name[0] == '/') return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Compares whole path components, so "a/../b" is refused while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return create(width, height, Texture2D::PixelFormat::RGBA8888);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    auto* texture = new RenderTexture();
    if (texture->initWithWidthAndHeight(width, height, format)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

RenderTexture::~RenderTexture() {
    // When destroyed between begin and end, the renderer has to leave the target stack before it
    // is deleted, or the stack would keep a dangling pointer.
    if (mBegun) Renderer::popActiveTarget(mRenderer);
    delete mRenderer;
    safeRelease(mSprite);
    safeRelease(mTexture);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        ENGINE_ERROR(kTag, "cannot make a render texture of %dx%d pixels", width, height);
        return false;
    }
    mWidth = width;
    mHeight = height;
    mFormat = format;
    mTexture = new Texture2D();
    if (!mTexture->initWithData(nullptr, width, height, true)) return false;
    mTexture->setStoredBottomUp(true);
    mTexture->setName("<render texture>");
    // The renderer is given the address of the texture's own pixel data, so the texture must
    // outlive it; the destructor deletes the renderer first.
    mRenderer = new SoftwareRenderer(width, height, &mTexture->getMutablePixelData());

    mSprite = Sprite::createWithTexture(mTexture);
    if (!mSprite) return false;
    // This reference is separate from the child list's, so getSprite stays valid after the sprite
    // is detached.
    mSprite->retain();
    mSprite->setFlippedY(true);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    mSprite->setPosition(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    addChild(mSprite);
    return true;
}

void RenderTexture::begin() {
    if (mBegun) return;
    mBegun = true;
    Renderer::pushActiveTarget(mRenderer);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // clear acts on the renderer directly and needs no active target. If drawing has already
    // begun, the begin that follows does nothing.
    clear(r, g, b, a);
    begin();
}

void RenderTexture::end() {
    if (!mBegun) return;
    mBegun = false;
    // Popping comes before rendering, so the target stack is already restored while the queued
    // drawing is carried out.
    Renderer::popActiveTarget(mRenderer);
    mRenderer->render();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    mRenderer->clear(Color4B(toByte(r), toByte(g), toByte(b), toByte(a)));
}

Color4B RenderTexture::readPixel(int x, int y) const { return mRenderer->readPixel(x, y); }

Image* RenderTexture::newImage(bool flipped) const {
    const std::vector<uint8_t> pixels = flipped ? mRenderer->copyPixelsTopDown() : mRenderer->getPixels();
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), pixels.size(), mWidth, mHeight, true)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA) const {
    // The path check sits in the overload called here, so both forms pass through it.
    return saveToFile(fileName, Image::formatForPath(fileName), isRGBA);
}

bool RenderTexture::saveToFile(const std::string& fileName, Image::Format format, bool isRGBA) const {
    if (leavesWritablePath(fileName)) {
        ENGINE_ERROR(kTag, "refusing to save to '%s': names stay inside the writable path", fileName.c_str());
        return false;
    }
    // Image files start with the top row, hence the flipped copy.
    Image* image = newImage(true);
    if (!image) return false;
    const bool rgb = !isRGBA || format == Image::Format::JPG;
    const bool saved = image->saveToFile(fileName, format, rgb);
    image->release();
    return saved;
}

}  // namespace engine

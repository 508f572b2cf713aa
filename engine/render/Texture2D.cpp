/*
 * Fills a texture's RGBA8 buffer from an image, from raw bytes or from a name, and hands it to
 * whatever samples it. Images and raw bytes are stored at once, while a placeholder records only
 * its size, name and style and marks its pixels as pending. The first read through getPixelData,
 * getMutablePixelData or getPixel then paints them, so code that needs pixels goes through those
 * getters instead of touching mPixels. The default pixel format is shared by all textures and
 * merely recorded on each one; it does not change the stored bytes.
 */
#include "engine/render/Texture2D.h"

#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

constexpr const char* kTag = "Texture2D";
constexpr int kPlaceholderBorder = 2;

Texture2D::PixelFormat gDefaultFormat = Texture2D::PixelFormat::RGBA8888;

void resetDefaultFormat() { gDefaultFormat = Texture2D::PixelFormat::RGBA8888; }

// FNV-1a: stable across runs and platforms, so a frame's placeholder colour never changes.
uint32_t hashName(const std::string& name) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended where plain char is
    // signed, which would give another hash there.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace

// Affects only textures initialised after the call; existing ones keep the format recorded in
// them.
void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    gDefaultFormat = format;
    // A fresh start of the engine begins with the usual format again.
    Director::registerPurgeCallback(&resetDefaultFormat);
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return gDefaultFormat; }

bool Texture2D::initWithImage(const Image* image) { return initWithImage(image, gDefaultFormat); }

bool Texture2D::initWithImage(const Image* image, PixelFormat format) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        ENGINE_ERROR(kTag, "cannot make a texture from an empty image");
        return false;
    }
    mWidth = image->getWidth();
    mHeight = image->getHeight();
    mPixels = image->getData();
    mPixelsPending = false;
    mPlaceholder = false;
    mPixelFormat = format;
    mName = image->getFilePath();
    // Colours are scaled by alpha only if the image has not done so already; doing it twice would
    // darken translucent pixels.
    if (image->hasAlpha() && !image->hasPremultipliedAlpha()) {
        for (size_t i = 0; i + 3 < mPixels.size(); i += 4) {
            unsigned a = mPixels[i + 3];
            if (a == 255) continue;
            // Adding 127 before the division rounds to the nearest value: a channel of 200 at
            // alpha 128 becomes 25727 / 255 = 100. Alpha 0 turns every channel to 0.
            mPixels[i] = static_cast<uint8_t>((mPixels[i] * a + 127) / 255);
            mPixels[i + 1] = static_cast<uint8_t>((mPixels[i + 1] * a + 127) / 255);
            mPixels[i + 2] = static_cast<uint8_t>((mPixels[i + 2] * a + 127) / 255);
        }
    }
    mPremultiplied = true;
    return true;
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        ENGINE_ERROR(kTag, "cannot make a texture of %dx%d pixels", width, height);
        return false;
    }
    mWidth = width;
    mHeight = height;
    // The cast comes first so that the whole product is computed in size_t and not in int.
    size_t bytes = static_cast<size_t>(width) * height * 4;
    // Null data is allowed and gives a fully transparent black texture of the requested size.
    if (rgba)
        mPixels.assign(rgba, rgba + bytes);
    else
        mPixels.assign(bytes, 0);
    mPixelsPending = false;
    mPlaceholder = false;
    mPremultiplied = premultipliedAlpha;
    mPixelFormat = gDefaultFormat;
    return true;
}

bool Texture2D::initAsPlaceholder(const std::string& name, float width, float height, PlaceholderStyle style) {
    // The negated comparisons also reject NaN, which a plain "width <= 0" would let through to the
    // integer casts below.
    if (!(width > 0.f) || !(height > 0.f) || width > Image::kMaxSide || height > Image::kMaxSide) {
        ENGINE_ERROR(kTag, "cannot make a placeholder of %gx%g for %s", width, height, name.c_str());
        return false;
    }
    // Rounding up keeps a fractional size from losing its last column or row, and a size such as
    // 0.3 still gets one pixel.
    mWidth = static_cast<int>(std::ceil(width));
    mHeight = static_cast<int>(std::ceil(height));
    mPixels.clear();
    mPixelsPending = true;
    mPlaceholder = true;
    mPlaceholderStyle = style;
    // Resetting the look makes a reused texture fall back to the plain box of its style until
    // setPlaceholderLook is called again.
    mLook = PlaceholderArt::Look();
    mPremultiplied = true;
    mPixelFormat = gDefaultFormat;
    mName = name;
    return true;
}

Texture2D* Texture2D::createPlaceholder(const std::string& name, float width, float height, PlaceholderStyle style) {
    auto* texture = new Texture2D();
    if (texture->initAsPlaceholder(name, width, height, style)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

Color4B Texture2D::placeholderFillColor(const std::string& name) {
    // Each colour channel takes seven bits from its own byte of the hash, so it lies between 64
    // and 191. A hash of 0x00FF8040 gives red 128, green 64 and blue 191.
    uint32_t h = hashName(name);
    // Mid-range channels: never black or white, so the box stands out on any background.
    return {static_cast<uint8_t>(64 + (h & 0x7F)), static_cast<uint8_t>(64 + ((h >> 8) & 0x7F)),
            static_cast<uint8_t>(64 + ((h >> 16) & 0x7F)), 255};
}

Color4B Texture2D::placeholderBorderColor(const std::string& name) {
    Color4B fill = placeholderFillColor(name);
    // A third of the fill puts each channel between 21 and 63, always darker than the darkest fill
    // channel.
    return {static_cast<uint8_t>(fill.r / 3), static_cast<uint8_t>(fill.g / 3), static_cast<uint8_t>(fill.b / 3), 255};
}

Color4B Texture2D::placeholderLightColor(const std::string& name) {
    // Three quarters of the way to white: dark text reads on it, the hue still tells pieces apart.
    Color4B fill = placeholderFillColor(name);
    // Fill channels of 64 to 191 end up between 207 and 239: 64 + 191 * 3 / 4 = 207 and 191 + 64 *
    // 3 / 4 = 239.
    auto pale = [](uint8_t c) { return static_cast<uint8_t>(c + (255 - c) * 3 / 4); };
    return {pale(fill.r), pale(fill.g), pale(fill.b), 255};
}

void Texture2D::setPlaceholderLook(const PlaceholderArt::Look& look) {
    // Textures with real pixels are left alone, since the steps below throw the buffer away.
    if (!mPlaceholder) return;
    mLook = look;
    // Pixels already painted, or written through getMutablePixelData, are dropped here and painted
    // anew on the next read.
    mPixels.clear();
    mPixelsPending = true;
    if (look.shape != PlaceholderArt::Shape::None) mAntialiased = true;
}

// Called from const getters, which is why the buffer and its pending flag are mutable. The colours
// come from mName at the moment of painting, so renaming a placeholder that is still pending
// changes how it looks.
void Texture2D::generatePlaceholderPixels() const {
    if (!mLook.empty()) {
        PlaceholderArt::paint(mLook, placeholderFillColor(mName), mWidth, mHeight, mPixels);
        mPixelsPending = false;
        return;
    }
    const bool light = mPlaceholderStyle == PlaceholderStyle::Light;
    // A stretched piece would turn a border into a wide band across the text.
    Color4B fill = light ? placeholderLightColor(mName) : placeholderFillColor(mName);
    // A light piece uses its fill as the border colour, so the loop below paints it evenly without
    // a separate path.
    Color4B border = light ? fill : placeholderBorderColor(mName);
    mPixels.resize(static_cast<size_t>(mWidth) * mHeight * 4);
    for (int y = 0; y < mHeight; ++y) {
        // A placeholder four pixels or less in height or width consists of border only, as the two
        // edges meet.
        bool edgeRow = y < kPlaceholderBorder || y >= mHeight - kPlaceholderBorder;
        for (int x = 0; x < mWidth; ++x) {
            bool edge = edgeRow || x < kPlaceholderBorder || x >= mWidth - kPlaceholderBorder;
            const Color4B& c = edge ? border : fill;
            uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    mPixelsPending = false;
}

const std::vector<uint8_t>& Texture2D::getPixelData() const {
    if (mPixelsPending) generatePlaceholderPixels();
    return mPixels;
}

std::vector<uint8_t>& Texture2D::getMutablePixelData() {
    // Pending pixels must be painted before the caller writes; otherwise the buffer would still be
    // empty, and a later paint would overwrite what was drawn.
    if (mPixelsPending) generatePlaceholderPixels();
    return mPixels;
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color4B::TRANSPARENT;
    const std::vector<uint8_t>& pixels = getPixelData();
    // Callers count y from the top, so a bottom-up texture is read from the mirrored row: with a
    // height of 10, y = 0 reads row 9.
    const int row = mBottomUp ? mHeight - 1 - y : y;
    const uint8_t* p = &pixels[(static_cast<size_t>(row) * mWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine

#pragma once
// A texture: pixel size and RGBA8 pixels kept in memory for the software renderer.
// Pixels are stored with premultiplied alpha. A placeholder texture stands in for a sprite
// frame that has no picture; its pixels are generated only when something samples them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/PlaceholderArt.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    /// The format a texture was asked for. Pixels stay RGBA8 either way; the format is
    /// recorded so that what the game requested stays readable.
    enum class PixelFormat { RGBA8888, RGB565 };

    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    Texture2D() = default;

    /// Takes the image's pixels under the default pixel format.
    bool initWithImage(const Image* image);
    bool initWithImage(const Image* image, PixelFormat format);
    /// `width` x `height` RGBA8 pixels, top row first.
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha = true);
    /// How a placeholder is drawn. Framed: a colour derived from the name with a darker border,
    /// so that every missing picture is visible and tells frames apart. Light: a pale tint of that
    /// colour without a border, for the inner pieces of panels that text is drawn on.
    enum class PlaceholderStyle { Framed, Light };
    /// A box of `width` x `height` pixels (rounded up) in the style.
    bool initAsPlaceholder(const std::string& name, float width, float height,
                           PlaceholderStyle style = PlaceholderStyle::Framed);
    /// Autoreleased placeholder texture; null for a size that cannot be drawn.
    static Texture2D* createPlaceholder(const std::string& name, float width, float height,
                                        PlaceholderStyle style = PlaceholderStyle::Framed);
    /// A placeholder with an atlas's look (shape, pattern, colour, mark) instead of the style's
    /// box; an empty look keeps the box. A shaped look is sampled smooth, as pictures are.
    void setPlaceholderLook(const PlaceholderArt::Look& look);
    const PlaceholderArt::Look& getPlaceholderLook() const { return mLook; }

    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(static_cast<float>(mWidth), static_cast<float>(mHeight)); }
    Size getContentSizeInPixels() const { return getContentSize(); }

    /// RGBA8, premultiplied alpha, `getPixelsWide() * 4` bytes per row, the top row first (the
    /// bottom row first for a render texture's texture, see isStoredBottomUp).
    const std::vector<uint8_t>& getPixelData() const;
    /// Writable pixels (render textures draw into them).
    std::vector<uint8_t>& getMutablePixelData();
    /// The pixel at (x, y) counted from the picture's top-left; transparent black outside the texture.
    Color4B getPixel(int x, int y) const;

    /// Render textures keep their rows bottom-up, as GL framebuffers do: texture coordinate v = 0
    /// is then the picture's bottom, and their sprite is flipped vertically to show it upright.
    void setStoredBottomUp(bool bottomUp) { mBottomUp = bottomUp; }
    bool isStoredBottomUp() const { return mBottomUp; }

    PixelFormat getPixelFormat() const { return mPixelFormat; }
    bool hasPremultipliedAlpha() const { return mPremultiplied; }
    bool isPlaceholder() const { return mPlaceholder; }
    /// The frame name a placeholder was made for, or the file a texture came from.
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

    /// Smooth or nearest filtering as the game asks. The software renderer samples an
    /// anti-aliased texture bilinearly and gives its shapes coverage-based edges; other textures
    /// are sampled at the nearest texel with hard edges, so pixels read back are exact. Atlas
    /// pictures start anti-aliased, every other texture (files, data, render textures) not.
    void setAntiAliasTexParameters() { mAntialiased = true; }
    void setAliasTexParameters() { mAntialiased = false; }
    bool isAntialiased() const { return mAntialiased; }

    /// The colours a placeholder for `name` is drawn with (fill, border).
    static Color4B placeholderFillColor(const std::string& name);
    static Color4B placeholderBorderColor(const std::string& name);
    /// The colour of a light placeholder for `name`.
    static Color4B placeholderLightColor(const std::string& name);

private:
    void generatePlaceholderPixels() const;

    int mWidth = 0;
    int mHeight = 0;
    mutable std::vector<uint8_t> mPixels;
    mutable bool mPixelsPending = false;
    PixelFormat mPixelFormat = PixelFormat::RGBA8888;
    bool mPremultiplied = true;
    bool mPlaceholder = false;
    PlaceholderStyle mPlaceholderStyle = PlaceholderStyle::Framed;
    PlaceholderArt::Look mLook;
    bool mAntialiased = false;
    bool mBottomUp = false;
    std::string mName;
};

}  // namespace engine

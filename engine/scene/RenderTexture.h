#pragma once
// An offscreen picture drawn by the software renderer. Between begin() and end() every visit
// draws into it (see Renderer::getActiveTarget), in its own space: pixel (x, y) covers
// [x, x + 1] x [y, y + 1] from its bottom-left corner. end() draws what was visited at once.
//
// Like a GL framebuffer the texture keeps its rows bottom-up (Texture2D::isStoredBottomUp); the
// render texture's sprite is flipped vertically so that it shows the picture upright, and a quad
// with GL-style texture coordinates (v = 1 at the top) shows it upright too.

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class SoftwareRenderer;
class Sprite;

class RenderTexture : public Node {
public:
    /// Null for a size below one pixel or above Image::kMaxSide.
    static RenderTexture* create(int width, int height);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format);
    ~RenderTexture() override;
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);

    void begin();
    /// Clears to (r, g, b, a), each 0..1 (larger values count as 1), then begins.
    void beginWithClear(float r, float g, float b, float a);
    /// Stops drawing into the texture and draws what was visited since begin().
    void end();
    bool isBegun() const { return mBegun; }
    /// Fills the whole texture now, dropping anything visited since begin().
    void clear(float r, float g, float b, float a);

    /// The sprite showing the texture; a child of the render texture until the caller detaches it
    /// (removeFromParentAndCleanup(false)) to show it elsewhere. It keeps the texture alive.
    Sprite* getSprite() const { return mSprite; }
    Texture2D* getTexture() const { return mTexture; }
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Texture2D::PixelFormat getPixelFormat() const { return mFormat; }
    /// The renderer that draws into the texture.
    SoftwareRenderer* getRenderer() const { return mRenderer; }

    /// The pixel at (x, y) counted from the bottom-left, exactly as drawn (premultiplied alpha);
    /// transparent outside the texture.
    Color4B readPixel(int x, int y) const;
    /// A new image of the pixels (premultiplied alpha) that the caller releases. `flipped` (the
    /// usual) puts the top row first, as image files have it; otherwise rows stay bottom-up.
    Image* newImage(bool flipped = true) const;
    /// Saves under the writable path, PNG or JPEG by the name's extension; RGB or RGBA (JPEG is
    /// always RGB). A name leaving the writable path ("..", an absolute path) is refused.
    bool saveToFile(const std::string& fileName, bool isRGBA = true) const;
    bool saveToFile(const std::string& fileName, Image::Format format, bool isRGBA = true) const;

protected:
    RenderTexture() = default;

private:
    int mWidth = 0;
    int mHeight = 0;
    Texture2D::PixelFormat mFormat = Texture2D::PixelFormat::RGBA8888;
    Texture2D* mTexture = nullptr;
    Sprite* mSprite = nullptr;
    SoftwareRenderer* mRenderer = nullptr;
    bool mBegun = false;
};

}  // namespace engine

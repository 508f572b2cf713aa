/*
 * Builds small textures from per-pixel functions, draws a node into a software renderer and judges
 * the pixels that come out. A test usually makes a texture, shows it through a node, calls
 * drawFrame and then reads the canvas with countPixels or near.
 */
#include "RenderTestSupport.h"

#include <cstdlib>
#include <vector>

namespace rendertest {

using engine::Color4B;

engine::Texture2D* makeTexture(int width, int height, const std::function<Color4B(int, int)>& pixel) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = pixel(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // The product is computed as int, so it cannot wrap, and the division truncates:
            // channel 100 at alpha 100 is stored as 39.
            p[0] = static_cast<uint8_t>(c.r * c.a / 255);
            p[1] = static_cast<uint8_t>(c.g * c.a / 255);
            p[2] = static_cast<uint8_t>(c.b * c.a / 255);
            p[3] = c.a;
        }
    }
    auto* texture = new engine::Texture2D();
    texture->initWithData(rgba.data(), width, height, true);
    // The pool holds the only reference taken here, so a caller that needs the texture after the
    // pool drains must retain it.
    texture->autorelease();
    return texture;
}

engine::Texture2D* quadrantTexture(int width, int height) {
    return makeTexture(width, height, [=](int x, int y) {
        // With an odd size the extra column or row goes right or down: width 5 splits into 2 and
        // 3.
        const bool right = x >= width / 2, bottom = y >= height / 2;
        if (!bottom) return right ? kGreen : kRed;
        return right ? kWhite : kBlue;
    });
}

void drawFrame(engine::SoftwareRenderer& renderer, engine::Node* node, const Color4B& background) {
    renderer.clear(background);
    node->visit(&renderer, engine::AffineTransform::IDENTITY, true);
    renderer.render();
}

int countPixels(const engine::SoftwareRenderer& renderer,
                const std::function<bool(int, int, const Color4B&)>& predicate) {
    int n = 0;
    for (int y = 0; y < renderer.getHeight(); ++y)
        for (int x = 0; x < renderer.getWidth(); ++x)
            if (predicate(x, y, renderer.readPixel(x, y))) ++n;
    return n;
}

::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance) {
    // Differences are signed ints, so 0 against 255 gives -255 instead of wrapping to 1.
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (int v : d)
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
    return ::testing::AssertionSuccess();
}

}  // namespace rendertest

/*
 * Draws the running scene or a single node through a software renderer made for that one picture,
 * then saves it or collects text findings. The two running-scene functions lend their renderer to
 * the director for one drawScene and then put the previous one back, so the director is not left
 * pointing at a renderer the caller will destroy. The colour checks draw nothing: they compare a
 * pixel with the texels a texture holds in memory.
 */
#include "Screenshot.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/base/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace testsupport {

const std::string& testOutputDir() {
    // Built on the first call and kept for the whole run; later calls return the same string
    // without touching the disk.
    static const std::string dir = [] {
        std::string path = SR2_TEST_OUTPUT_DIR;
        if (path.empty() || path.back() != '/') path += '/';
        // With an error code, a folder that cannot be created throws nothing here.
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return path;
    }();
    return dir;
}

bool savePng(const engine::SoftwareRenderer& renderer, const std::string& name) {
    const std::vector<uint8_t> pixels = renderer.copyPixelsTopDown();
    engine::Image image;
    // The && skips the file when the image could not be built from the pixels.
    return image.initWithRawData(pixels.data(), pixels.size(), renderer.getWidth(), renderer.getHeight(), true) &&
           image.saveToFile(testOutputDir() + name + ".png", engine::Image::Format::PNG, true);
}

std::unique_ptr<engine::SoftwareRenderer> screenshotRunningScene(const std::string& name) {
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getWinSize();
    // Rounds instead of truncating: a width of 767.9997 gives 768, where a bare cast would give
    // 767.
    auto renderer = std::make_unique<engine::SoftwareRenderer>(static_cast<int>(std::lround(size.width)),
                                                               static_cast<int>(std::lround(size.height)));
    // Null when the director had no renderer, and null is then what it gets back.
    engine::Renderer* previous = director->hasRenderer() ? director->getRenderer() : nullptr;
    director->setRenderer(renderer.get());
    director->drawScene();
    director->setRenderer(previous);
    savePng(*renderer, name);
    return renderer;
}

std::vector<engine::TextCheck::Finding> textCheckRunningScene() {
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getWinSize();
    engine::SoftwareRenderer renderer(static_cast<int>(std::lround(size.width)),
                                      static_cast<int>(std::lround(size.height)));
    engine::TextCheck check;
    // Attached before drawScene, because the findings come from the drawing itself.
    renderer.setTextCheck(&check);
    engine::Renderer* previous = director->hasRenderer() ? director->getRenderer() : nullptr;
    director->setRenderer(&renderer);
    director->drawScene();
    director->setRenderer(previous);
    return check.getFindings();
}

std::unique_ptr<engine::SoftwareRenderer> screenshotNode(engine::Node* node, int width, int height,
                                                         const std::string& name, const engine::Color4B& background) {
    auto renderer = std::make_unique<engine::SoftwareRenderer>(width, height);
    renderer->clear(background);
    // The identity takes the place of a parent's transform, so the node lands on the canvas by its
    // own position. The order matters: clear, visit, render, then save.
    node->visit(renderer.get(), engine::AffineTransform::IDENTITY, true);
    renderer->render();
    savePng(*renderer, name);
    return renderer;
}

::testing::AssertionResult showsFrame(const engine::Color4B& pixel, const std::string& frame, int tolerance) {
    const engine::SpriteFrame* sprite = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
    // A missing frame becomes a failed assertion that names it, not a null dereference.
    if (!sprite || !sprite->getTexture()) return ::testing::AssertionFailure() << "no frame " << frame;
    return showsTexture(pixel, sprite->getTexture(), tolerance) << " of " << frame;
}

::testing::AssertionResult showsTexture(const engine::Color4B& pixel, const engine::Texture2D* texture, int tolerance) {
    const std::vector<uint8_t>& texels = texture->getPixelData();
    // Four bytes per texel. Testing i + 3 against the size also covers an empty texture, where
    // size minus 3 would wrap around.
    for (size_t i = 0; i + 3 < texels.size(); i += 4) {
        // A translucent texel is blended with what lies beneath, so its stored colour is not what
        // the canvas shows.
        if (texels[i + 3] != 255) continue;
        // The limits are inclusive: with tolerance 12, a texel red of 200 accepts 188 to 212. All
        // three channels must match on the same texel.
        if (std::abs(texels[i] - pixel.r) <= tolerance && std::abs(texels[i + 1] - pixel.g) <= tolerance &&
            std::abs(texels[i + 2] - pixel.b) <= tolerance)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b)
                                         << ") is no colour of the texture";
}

::testing::AssertionResult showsFrame(const engine::Color3B& pixel, const std::string& frame, int tolerance) {
    // The alpha of 255 only fills the field; the comparison reads red, green and blue.
    return showsFrame(engine::Color4B(pixel, 255), frame, tolerance);
}

}  // namespace testsupport

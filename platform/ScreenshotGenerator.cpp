/*
 * Draws a scene into a software renderer of the requested size and writes the result to the
 * writable path. The live scene is changed for the drawing, by hiding and shifting nodes, and put
 * back before the pixels are encoded, so a failed write leaves it as it was.
 */
#include "platform/ScreenshotGenerator.h"

#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"

bool ScreenshotGenerator::TakeScreenshot(const std::string& fileName, const engine::Size& sizeA, engine::Scene* scene,
                                         const std::vector<engine::Node*>& hide, const std::vector<engine::Node*>& add,
                                         const std::vector<engine::Node*>& shift,
                                         const std::function<void(bool)>& restore, const engine::Size& sizeB,
                                         const engine::Vec2& worldPosition) {
    (void)sizeA, (void)add;
    // Rejected before anything is changed, so restore is not called on this path.
    if (!scene || sizeB.width < 1.f || sizeB.height < 1.f) return false;
    // Records only nodes that were visible, so those already hidden stay hidden afterwards.
    std::vector<engine::Node*> hidden;
    for (engine::Node* node : hide) {
        if (!node || !node->isVisible()) continue;
        node->setVisible(false);
        hidden.push_back(node);
    }
    if (restore) restore(false);
    const int width = static_cast<int>(std::lround(sizeB.width));
    const int height = static_cast<int>(std::lround(sizeB.height));
    engine::SoftwareRenderer renderer(width, height);
    renderer.clear(engine::Color4B(0, 0, 0, 255));
    // The map starts at its layer's left edge and runs on past the window's width; the shifted
    // nodes (the banner and its label) move to the middle of the wider picture.
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // They also undo the map's own shift, so that they land centred whatever the map's scroll.
    const engine::Vec2 centring((sizeB.width - window.width) * 0.5f + worldPosition.x, 0.f);
    // With a picture 1500 wide, a window of 1000 and worldPosition.x of 200, the shift is 250 +
    // 200 = 450. The drawing below moves everything by -200, so a node at 500 lands at 750, the
    // picture's middle.
    for (engine::Node* node : shift)
        if (node) node->setPosition(node->getPosition() + centring);
    // Only worldPosition.x moves the drawing; vertically the window is centred, so a picture 800
    // high and a window of 700 give an offset of 50.
    scene->visit(&renderer,
                 engine::AffineTransform::translation(-worldPosition.x, (sizeB.height - window.height) * 0.5f), true);
    renderer.render();
    // Must follow render and mirror the first loop, so that a node listed twice is also moved back
    // twice.
    for (engine::Node* node : shift)
        if (node) node->setPosition(node->getPosition() - centring);
    if (restore) restore(true);
    for (engine::Node* node : hidden) node->setVisible(true);
    const std::vector<uint8_t> pixels = renderer.copyPixelsTopDown();
    engine::Image image;
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + fileName;
    // Both steps need to succeed; the second is skipped when the image cannot be made.
    if (!image.initWithRawData(pixels.data(), pixels.size(), width, height, true) || !image.saveToFile(path, true)) {
        engine::log("ScreenshotGenerator", engine::LogLevel::Error, "%s: the picture was not written", path.c_str());
        return false;
    }
    return true;
}

#pragma once
// Pixel facts the board-mode pictures compare with: the colour a frame's placeholder picture has at
// its centre, and a tolerant colour comparison.

#include <cstdlib>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace modestest {

/// Transparent when no atlas lists the frame.
inline engine::Color4B FrameCentre(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame || !frame->getTexture()) return engine::Color4B::TRANSPARENT;
    engine::Texture2D* texture = frame->getTexture();
    return texture->getPixel(texture->getPixelsWide() / 2, texture->getPixelsHigh() / 2);
}

/// The colour channels each within `tolerance`; alpha is not compared.
inline bool Near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace modestest

#pragma once
// Pixel facts for the village pictures: the colour a sprite frame shows at its middle, and a
// comparison that allows for blending at the edges of a piece.

#include <cstdlib>

#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace villagetest {

/// The frame's middle pixel; transparent black for a frame no atlas holds.
inline engine::Color4B FrameColour(const char* name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return {};
    const engine::Rect& rect = frame->getRect();
    return frame->getTexture()->getPixel(static_cast<int>(rect.getMidX()), static_cast<int>(rect.getMidY()));
}

inline bool Near(engine::Color4B a, engine::Color4B b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 6; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

}  // namespace villagetest

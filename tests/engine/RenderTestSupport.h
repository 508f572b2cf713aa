#pragma once
// Helpers of the pixel tests: small textures, a canvas that draws a node the way a frame does, and
// pixel comparisons with readable failure messages.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

namespace rendertest {

constexpr engine::Color4B kBlack(0, 0, 0, 255);
constexpr engine::Color4B kClear(0, 0, 0, 0);
constexpr engine::Color4B kRed(255, 0, 0, 255);
constexpr engine::Color4B kGreen(0, 255, 0, 255);
constexpr engine::Color4B kBlue(0, 0, 255, 255);
constexpr engine::Color4B kWhite(255, 255, 255, 255);
constexpr engine::Color4B kMagenta(255, 0, 255, 255);

/// A texture whose pixel (x, y) (from its top-left) is `pixel(x, y)`, straight alpha, premultiplied on the way in.
engine::Texture2D* makeTexture(int width, int height, const std::function<engine::Color4B(int, int)>& pixel);
/// Four quadrants seen upright: top-left red, top-right green, bottom-left blue, bottom-right white.
engine::Texture2D* quadrantTexture(int width, int height);

/// Draws `node` as a frame would: clear, visit with the identity as parent transform, render.
void drawFrame(engine::SoftwareRenderer& renderer, engine::Node* node, const engine::Color4B& background = kBlack);

/// Pixels of `renderer` (x, y from the bottom) for which `predicate` holds.
int countPixels(const engine::SoftwareRenderer& renderer,
                const std::function<bool(int, int, const engine::Color4B&)>& predicate);

/// Channels within `tolerance` of each other.
::testing::AssertionResult near(const engine::Color4B& actual, const engine::Color4B& expected, int tolerance);

}  // namespace rendertest

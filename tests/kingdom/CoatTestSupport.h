#pragma once
// The coat-of-arms suites' set-up: the kingdom fixture with the coat's and the tiles' atlases, and
// helpers to read a drawn coat's pixels.

#include <cstdlib>
#include <memory>
#include <string>

#include "KingdomTestSupport.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "kingdom/CoatOfArms.h"

namespace kingdomtest {

class CoatTest : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("Atlases/coatOfArms.plist");
        frames->addSpriteFramesWithFile("Atlases/puzzles.plist");
    }

    /// A pixel's colour without its alpha.
    static engine::Color3B rgb(const engine::SoftwareRenderer& renderer, float x, float y) {
        engine::Color4B c = renderer.readPixel(static_cast<int>(x), static_cast<int>(y));
        return engine::Color3B(c.r, c.g, c.b);
    }
    /// Pure red and pure blue tints keep only their own channel of any placeholder texel.
    static bool onlyRed(const engine::Color3B& c) { return c.r > 20 && c.g == 0 && c.b == 0; }
    static bool onlyBlue(const engine::Color3B& c) { return c.b > 20 && c.r == 0 && c.g == 0; }
};

}  // namespace kingdomtest

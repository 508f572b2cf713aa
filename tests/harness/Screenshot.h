#pragma once
// Pictures of what a player sees, for the eyes of whoever reads a test run: each test saves its frames
// as PNGs in the build's test-output folder (build/<preset>/test-output/) and asserts pixel facts on
// the renderer it drew with. No picture is compared with a stored one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextCheck.h"

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

namespace testsupport {

/// The build's test-output folder, created on first use; ends with "/".
const std::string& testOutputDir();

/// Draws the running scene at the director's design size through a software renderer, as the host's
/// screenshots do, and saves it as `<testOutputDir>/<name>.png`. The renderer is returned for pixel
/// checks (x, y from the bottom-left, in design points).
std::unique_ptr<engine::SoftwareRenderer> screenshotRunningScene(const std::string& name);

/// Draws the running scene once more with a text check, as the host's `--check-text` does, and
/// returns what a player could not read (labels covered by what is drawn after them, or faint).
std::vector<engine::TextCheck::Finding> textCheckRunningScene();

/// Draws `node` alone on a `width` x `height` canvas cleared to `background`, saves it as
/// `<testOutputDir>/<name>.png`, and returns the renderer.
std::unique_ptr<engine::SoftwareRenderer> screenshotNode(engine::Node* node, int width, int height,
                                                         const std::string& name,
                                                         const engine::Color4B& background = {0, 0, 0, 255});

/// Saves what `renderer` holds as `<testOutputDir>/<name>.png`; false when it could not be written.
bool savePng(const engine::SoftwareRenderer& renderer, const std::string& name);

/// Whether `pixel` is a colour the placeholder of atlas frame `frame` is drawn with: within
/// `tolerance` per channel of one of its opaque texels (a shaded shape, its border, its mark). For
/// pictures that check which frame is drawn where, now that placeholders are more than one flat fill.
::testing::AssertionResult showsFrame(const engine::Color4B& pixel, const std::string& frame, int tolerance = 12);
::testing::AssertionResult showsFrame(const engine::Color3B& pixel, const std::string& frame, int tolerance = 12);
/// The same for a texture kept by the test (its frame may be gone from the cache by then).
::testing::AssertionResult showsTexture(const engine::Color4B& pixel, const engine::Texture2D* texture,
                                        int tolerance = 12);

}  // namespace testsupport

#pragma once
// Renders a scene into a picture file for sharing. The game names what to hide, to add and to shift
// and hands a restore function that the generator calls with false just before rendering and with
// true just after. Until the sharing services come, the picture is the scene alone, centred in the
// picture's size, written under the writable path; the coat of arms, glow and crest are not added.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class ScreenshotGenerator {
public:
    static engine::Size GetMaxScreenshotSize() { return {1137.f, 768.f}; }
    /// Nulls in `hide` are skipped; only the visible nodes are hidden and shown again. False when
    /// nothing could be written.
    static bool TakeScreenshot(const std::string& fileName, const engine::Size& sizeA, engine::Scene* scene,
                               const std::vector<engine::Node*>& hide, const std::vector<engine::Node*>& add,
                               const std::vector<engine::Node*>& shift, const std::function<void(bool)>& restore,
                               const engine::Size& sizeB, const engine::Vec2& worldPosition);
};

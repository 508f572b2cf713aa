#pragma once
// Renders a scene into a share picture of 1137 x 768 points. The picture shows the scene centred,
// its map fitted to the picture's width, without the nodes the caller hides and the top bar's parts,
// and with the player's coat of arms (on a glow) at the bottom and the level crest at the top. The
// caller's callback hears false just before the capture and true just after; the scene is left as
// it was found: positions, anchor points and visibility restored, the decorations removed.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class ScreenshotGenerator {
public:
    static constexpr const char* kGlowFrame = "stor_glow_01.png";

    /// The size of every picture.
    static engine::Size GetMaxScreenshotSize() { return {1137.f, 768.f}; }

    /// Writes the picture of `node` under `fileName` (".jpg" selects JPEG), relative to the writable
    /// path. The requested size is replaced by GetMaxScreenshotSize. Nulls in the lists are skipped.
    /// `extra` nodes are drawn with the node (and taken from their parents); `keep` nodes keep their
    /// place in the picture while the map moves. The visible map area (`mapSize` at `mapOrigin`, its
    /// lower left corner in world coordinates) decides the horizontal fit.
    static void TakeScreenshot(const std::string& fileName, engine::Size requestedSize, engine::Node* node,
                               std::vector<engine::Node*> hide, std::vector<engine::Node*> extra,
                               std::vector<engine::Node*> keep, const std::function<void(bool)>& callback,
                               engine::Size mapSize, engine::Vec2 mapOrigin);

    /// True: makes `parent` the parent of every node of the list (a node with another parent is
    /// retained while it moves). False: removes from `parent` the nodes whose parent it is.
    static void ChangeNodesParenting(engine::Node* parent, const std::vector<engine::Node*>& nodes, bool adopt);
    static void SetNodesVisibility(const std::vector<engine::Node*>& nodes, bool visible);
};

#pragma once
// A dark cover over an area with clear rectangular windows in it, each window marked by a corner
// piece at its four corners, and a hit test that tells whether a touch falls into a window. The
// cover is made of vertical slabs between the windows' left and right edges, each darkened below,
// between and above the windows that reach into it. Windows are in the layer's own space.

#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Touch;
}

class LayerWithWindows : public engine::Layer {
public:
    static constexpr uint8_t kCoverOpacity = 128;

    static LayerWithWindows* create(const std::vector<engine::Rect>& windows, const engine::Size& size);
    static LayerWithWindows* create(const engine::Rect& window, const engine::Size& size);

    /// The corner pieces of a window of `size`: tags 0 to 3 for top-left, bottom-left,
    /// bottom-right and top-right.
    static engine::Node* createBorder(const engine::Size& size);
    /// True when the touch lies inside one of the windows (edges included).
    bool HitTest(engine::Touch* touch) const;

    const std::vector<engine::Rect>& GetWindows() const { return mvWindows; }
    int32_t GetWindowCount() const { return miWindowCount; }

protected:
    LayerWithWindows() = default;
    bool init(const std::vector<engine::Rect>& windows, const engine::Size& size);

private:
    std::vector<engine::Rect> mvWindows;
    int32_t miWindowCount = 0;
};

#pragma once
// The pieces the shop's cells and panes build alike: the square tile (normal, or red for an entry
// that cannot be had now), the selection border, the owned-count label on its bar, and the two
// scale rules for pictures (fit inside 90 % of a box without enlarging, or fill the box at 110 %).
// Both scale rules keep the sign of the node's own x and y scale, so a mirrored picture stays
// mirrored.

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Node;
class Touch;
}  // namespace engine

class ResourceDefinition;
class SRScale9Node;
class SRScaleBar;
class VillageDefinition;

class ShopCellParts {
public:
    /// The owned count at the entry's limit.
    static const engine::Color3B kCountAtLimitColor;
    static const engine::Color3B kCountColor;
    static constexpr uint8_t kEmptyCountOpacity = 130;
    static constexpr float kCountInset = 10.f;

    /// Cell - 3 in both directions, centred in a cell of that size.
    static SRScale9Node* CreateTile(bool red, const engine::Size& cell);
    /// The cell's size, hidden.
    static SRScale9Node* CreateBorder(const engine::Size& cell);
    /// The label (font config 5) centred on a bar 4 points wider than it; the bar's lower-left
    /// corner is at (box width - 10 - bar width, 10). Null without the texts or the bar's frames.
    static SRScaleBar* CreateCountBar(const std::string& text, const engine::Color3B& color, bool faded,
                                      const engine::Size& box);
    /// The bar's label (its only label child), or null.
    static engine::Label* GetCountLabel(const SRScaleBar* bar);

    /// The label with the icon (either may be null) 5 points to its right, both centred on the node's
    /// height; the node is as large as the two.
    static engine::Node* CreateLabelWithIcon(engine::Label* label, engine::Node* icon);

    /// Within 90 % of the box, never enlarged.
    static void FitScale(engine::Node* picture, const engine::Size& box);
    /// The larger of 1.1 x box / picture in either direction.
    static void FillScale(engine::Node* picture, const engine::Size& box);

    /// The bubble of the tile that produces the resource, with the village's collected count, its
    /// arrow at the touch and the finger's offset above it, kept inside the window on the right.
    /// Null when the resource has no producing tile. Not added anywhere.
    static engine::Node* CreateTileBubble(ResourceDefinition* resource, VillageDefinition* village,
                                          const engine::Vec2& touch);
    /// A requirement line of a pane: font config 2 in the colour, anchored at its top-left corner;
    /// a width of 0 does not wrap. Null without the texts.
    static engine::Label* CreateRequirementLabel(const std::string& text, const engine::Color3B& color, int width);
    /// A one-by-one touch listener that does not swallow, retained for the caller, who adds it
    /// and releases it; `moved` may be empty.
    static engine::EventListenerTouchOneByOne* CreateTouchListener(
        std::function<bool(engine::Touch*, engine::Event*)> began,
        std::function<void(engine::Touch*, engine::Event*)> ended,
        std::function<void(engine::Touch*, engine::Event*)> moved = nullptr);
    /// A node's bounding box in world space.
    static engine::Rect WorldBox(const engine::Node* node);
};

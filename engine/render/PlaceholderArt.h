#pragma once
// The look an atlas may give a frame that has no picture: a shape, a pattern for large fills, a
// colour and a mark of one to three characters, so that placeholders of one family tell apart at a
// glance. Painted once into the placeholder's texture (premultiplied RGBA8, top row first).
//
// A shape fills the box (stretched with it) on a transparent ground, shaded top to bottom and
// edged in a darker border; its edges are anti-aliased by their distance in pixels. A glow is no
// outlined shape but a soft radial fill that fades to nothing at the box's edge. A pattern fills
// the shape, or the whole box without one, with a texture in the colour (grass blades, water
// ripples, cobbles, sand grains). A colour alone gives a flat box of it without a border (a piece
// of a panel, stretched under text). The mark is drawn centred in the engine's font (see
// setMarkDrawer), white or black, whichever stands out more from the colour behind it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class PlaceholderArt {
public:
    enum class Shape {
        None,
        Circle,
        Diamond,
        Triangle,
        Hexagon,
        Star,
        Drop,
        Leaf,
        Shield,
        Cloud,
        Glow,
        House,
        Tower,
        Tree,
        Rock,
        Wave,
        Hourglass,
        Finger  ///< a hand's outline pointing up, its tip at (0.41, 0.95) of the box; hollow, so what it points at
                ///< reads
    };
    enum class Pattern { None, Grass, Water, Stone, Sand };

    struct Look {
        Shape shape = Shape::None;
        Pattern pattern = Pattern::None;
        bool hasColor = false;
        Color4B color;
        std::string mark;  ///< UTF-8, one to three characters
        bool empty() const { return shape == Shape::None && pattern == Pattern::None && !hasColor && mark.empty(); }
    };

    static bool parseShape(const std::string& text, Shape* out);
    static bool parsePattern(const std::string& text, Pattern* out);
    /// "#rgb", "#rrggbb" or "r,g,b" (0 to 255 each).
    static bool parseColor(const std::string& text, Color4B* out);
    /// Characters (code points) of a UTF-8 text; -1 when it is not valid UTF-8.
    static int countCharacters(const std::string& text);
    static const char* shapeName(Shape shape);

    /// Coverage (0..255, rows top first) of `text` in the engine's bold font at `pixelSize`.
    using MarkDrawer = bool (*)(const std::string& text, float pixelSize, std::vector<uint8_t>& alpha, int* width,
                                int* height);
    /// The scene module hands its font here; without one, marks are left out.
    static void setMarkDrawer(MarkDrawer drawer);

    /// Paints `look` into `width` x `height` pixels; `fallback` is the colour when the look has none.
    static void paint(const Look& look, const Color4B& fallback, int width, int height, std::vector<uint8_t>& pixels);
};

}  // namespace engine

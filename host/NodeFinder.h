#pragma once
// Finds what a script taps by what it shows: a label by its text, a sprite or an animation part by
// its sprite frame. Nodes are walked in draw order, so the last match is the one drawn on top;
// only nodes visible up to the scene count.

#include <optional>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
}

namespace host {

/// The middle, in design points, of the label drawn last that shows `text`; none when no visible
/// label does.
std::optional<engine::Vec2> FindLabelShowing(engine::Node* root, const std::string& text);
/// The middle of the visible sprite showing the frame `frameName`, or of the drawn instance of the
/// animation part of that name, drawn last; none when nothing visible shows it.
std::optional<engine::Vec2> FindFrame(engine::Node* root, const std::string& frameName);

}  // namespace host

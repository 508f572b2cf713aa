#pragma once
// The title of the friends book's pages: the localised text of a key between two "text_decoration.png"
// ornaments, the right one mirrored vertically, 10 points apart, in one node as wide as both
// ornaments, the text and 20 points, and as high as the taller of ornament and text.

#include <string>

#include "engine/scene/Node.h"

namespace decoratedtitle {

/// Unplaced, anchor (0, 0); an empty node when neither text nor ornament can be made.
engine::Node* Create(const std::string& key);

}  // namespace decoratedtitle

#pragma once
// What the labels of a drawn scene show: the labels a player can see, and the characters a label
// draws as the font's missing-glyph box because neither its face nor the fallback chain has them.

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace testsupport {

/// The labels under `root` (itself included) that are drawn: visible with every ancestor, not
/// fully transparent, and with text.
std::vector<engine::Label*> drawnLabels(engine::Node* root);

/// The characters of `label` laid out with glyph 0 (the missing-glyph box), as "U+XXXX" each;
/// blanks are never looked up and are not counted. Empty when every glyph is drawn.
std::vector<std::string> missingGlyphs(const engine::Label* label);

}  // namespace testsupport

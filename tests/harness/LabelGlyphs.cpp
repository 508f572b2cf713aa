/*
 * Walks a node tree for labels with something to show, and lists the characters a label could not
 * find a glyph for. The two functions are used in turn: drawnLabels yields the labels,
 * missingGlyphs examines one of them.
 */
#include "LabelGlyphs.h"

#include <cstdio>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace testsupport {

namespace {

void collect(engine::Node* node, std::vector<engine::Label*>& out) {
    // Returning here drops the whole subtree, not just this node.
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
    if (auto* label = dynamic_cast<engine::Label*>(node); label && !label->getString().empty()) out.push_back(label);
    for (engine::Node* child : node->getChildren()) collect(child, out);
}

// As the font cache: characters without ink never ask the fallback chain.
bool isBlank(char32_t cp) { return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0x200B || cp == 0xFEFF; }

}  // namespace

std::vector<engine::Label*> drawnLabels(engine::Node* root) {
    std::vector<engine::Label*> labels;
    // The walk below starts at `root`, so a hidden ancestor has to be found by climbing first.
    for (engine::Node* up = root ? root->getParent() : nullptr; up; up = up->getParent())
        if (!up->isVisible()) return labels;
    if (root) collect(root, labels);
    return labels;
}

std::vector<std::string> missingGlyphs(const engine::Label* label) {
    std::vector<std::string> missing;
    for (const engine::LabelGlyph& glyph : label->getGlyphs()) {
        if (glyph.glyphIndex != 0 || isBlank(glyph.codepoint)) continue;
        char name[16];
        // At least four digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(glyph.codepoint));
        missing.emplace_back(name);
    }
    return missing;
}

}  // namespace testsupport

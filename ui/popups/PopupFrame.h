#pragma once
// Pieces every framed popup of the widget kit builds the same way: the scale-9 frame of the
// "popup" frames, and the labels of localised texts in a font configuration and colour.

#include <string>

#include "core/localisation/LocalisationManager.h"
#include "engine/base/Types.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"

class SRScale9Node;
class VRNToggle;

namespace popupframe {

/// The popup frame at the given size, or null when its frames are missing.
SRScale9Node* CreateFrame(const engine::Size& size);

/// A label of the text (already localised) through the localisation manager, tinted; null
/// without a localisation manager or when the engine makes no label.
engine::Label* CreateText(const std::string& text, FontConfigType font, engine::TextHAlignment alignment,
                          const engine::Color3B& color, int maxLineWidth = 0);

/// A tab of the colour editors: a small tile panel of `size` with `picture` centred, framed by the
/// selection border while on; anchored at its left middle. Null when its frames are missing.
VRNToggle* CreateTileTab(const char* picture, float size, const engine::MenuItem::Callback& callback);

/// Bright amounts (orange, gold) on the pale panels read at 3:1 only with a dark rim: gives the
/// label one. Null is let by.
void OutlineBrightAmount(engine::Label* label);

/// The localised text of a key, or the key itself without a localisation manager.
std::string Text(const std::string& key);

}  // namespace popupframe

/*
 * Makes the shared building blocks of framed popups: the frame, coloured labels, localised strings
 * and tile tabs. Localisation goes through one manager that may be absent, in which case Text
 * falls back to the key while CreateText gives no label. The finished pieces are not added to a
 * popup here, so that is left to the caller.
 */
#include "ui/popups/PopupFrame.h"

#include "engine/scene/Sprite.h"
#include "ui/SRScale9Node.h"
#include "ui/VRNToggle.h"

namespace popupframe {

SRScale9Node* CreateFrame(const engine::Size& size) {
    return SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
}

engine::Label* CreateText(const std::string& text, FontConfigType font, engine::TextHAlignment alignment,
                          const engine::Color3B& color, int maxLineWidth) {
    engine::Label* label = nullptr;
    if (LocalisationManager* texts = LocalisationManager::GetInstance())
        label = texts->CreateLabel(text, font, alignment, maxLineWidth);
    if (!label) return nullptr;
    label->setColor(color);
    return label;
}

void OutlineBrightAmount(engine::Label* label) {
    if (label) label->enableOutline(engine::Color4B(80, 40, 6, 255), 3);
}

std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

VRNToggle* CreateTileTab(const char* picture, float size, const engine::MenuItem::Callback& callback) {
    constexpr float kOverlaySize = 105.f;
    constexpr float kOverlayMargin = 5.f;
    engine::Node* base = engine::Node::create();
    SRScale9Node* panel =
        SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png", engine::Size(size, size));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(picture);
    SRScale9Node* overlay =
        SRScale9Node::create("tile_border_01.png", "tile_border_02.png", "", engine::Size(kOverlaySize, kOverlaySize));
    // The picture is not among the parts that must exist: without it the tab is still made, just
    // blank.
    if (!base || !panel || !overlay) return nullptr;
    base->setContentSize(engine::Size(size, size));
    panel->setAnchorPoint(0.f, 0.f);
    panel->setPosition(0.f, 0.f);
    base->addChild(panel);
    if (sprite) {
        sprite->setAnchorPoint(0.5f, 0.5f);
        sprite->setPosition(size / 2.f, size / 2.f);
        base->addChild(sprite, 1);
    }
    // The anchor lies 5 points in from the border's lower-left corner (5 / 105, about 0.048), so a
    // border placed on a tile's corner starts 5 points outside it. Its size is fixed: it surrounds
    // a tile of 95 evenly, with 5 on each side.
    overlay->setAnchorPoint(kOverlayMargin / kOverlaySize, kOverlayMargin / kOverlaySize);
    VRNToggle* toggle = VRNToggle::createWithOverlay(base, overlay, callback);
    if (toggle) toggle->setAnchorPoint(0.f, 0.5f);
    return toggle;
}

}  // namespace popupframe

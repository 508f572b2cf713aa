#include "ui/popups/PopupFrame.h"

#include "ui/SRScale9Node.h"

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

std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

}  // namespace popupframe

/*
 * Lays out a text with a mirrored pair of ornaments as one node whose content size encloses all
 * three. A successful init guarantees that the label and both ornaments exist, which is why the
 * later methods use them unchecked. RepositionLabel does the whole layout from the parts' current
 * sizes and has to run after whatever changes those sizes.
 */
#include "ui/SRDecoratedLabel.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

SRDecoratedLabel* SRDecoratedLabel::create(std::string ornamentFrame, std::string text, engine::Color3B color,
                                           FontConfigType font, float spacing) {
    auto* node = new SRDecoratedLabel();
    if (node->init(ornamentFrame, text, color, font, spacing)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SRDecoratedLabel::~SRDecoratedLabel() = default;

bool SRDecoratedLabel::init(const std::string& ornamentFrame, const std::string& text, engine::Color3B color,
                            FontConfigType font, float spacing) {
    if (!Node::init()) return false;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return false;
    mfSpacing = spacing;
    mpLabel = texts->CreateLabel(text, font, engine::TextHAlignment::LEFT, 0);
    mpLeftOrnament = engine::Sprite::createWithSpriteFrameName(ornamentFrame);
    mpRightOrnament = engine::Sprite::createWithSpriteFrameName(ornamentFrame);
    // One absent part fails the whole heading, and create then deletes the node and returns null.
    if (!mpLabel || !mpLeftOrnament || !mpRightOrnament) return false;
    mpLabel->setColor(color);
    mpRightOrnament->setFlippedX(true);
    addChild(mpLeftOrnament);
    addChild(mpLabel);
    addChild(mpRightOrnament);
    RepositionLabel();
    return true;
}

void SRDecoratedLabel::SetText(std::string text) {
    mpLabel->setString(text);
    RepositionLabel();
}

// A caller that wants the ornaments to fit the new font's width calls RepositionLabel afterwards.
void SRDecoratedLabel::SetTextFontType(FontConfigType font) {
    if (LocalisationManager* texts = LocalisationManager::GetInstance()) texts->SetLabelFontConfig(mpLabel, font);
}

// Works from left to right, each centre derived from the one before. With ornaments 20 wide, a
// label of 100 and spacing 8, the centres are 10, 78 and 146; the right ornament ends at 156,
// which equals the content width 20 + 100 + 20 + 16.
void SRDecoratedLabel::RepositionLabel() {
    const engine::Size& left = mpLeftOrnament->getContentSize();
    const engine::Size& right = mpRightOrnament->getContentSize();
    const engine::Size& label = mpLabel->getContentSize();
    float height = std::max({left.height, right.height, label.height});
    mpLeftOrnament->setPosition(left.width / 2.f, height / 2.f);
    mpLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mpLabel->setPosition(mpLeftOrnament->getPositionX() + left.width / 2.f + mfSpacing + label.width / 2.f,
                         height / 2.f);
    mpRightOrnament->setPosition(mpLabel->getPositionX() + label.width / 2.f + mfSpacing + right.width / 2.f,
                                 height / 2.f);
    setContentSize(engine::Size(left.width + label.width + right.width + 2.f * mfSpacing, height));
}

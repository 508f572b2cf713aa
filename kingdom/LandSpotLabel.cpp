/*
 * Lays out a name plate sized from its text: init builds plate and ribbon at a starting width,
 * then setText renders the name, resizes the plate and bends the ribbon. Both children must exist
 * before setText or setOpacity runs, so init has to succeed first.
 */
#include "kingdom/LandSpotLabel.h"

#include "ui/RibbonLabel.h"
#include "ui/SRScaleBar.h"

LandSpotLabel* LandSpotLabel::create(int spotId) {
    auto* label = new LandSpotLabel();
    return engine::autoreleasedOrNull(label, label->init(spotId));
}

bool LandSpotLabel::init(int spotId) {
    if (!Node::init()) return false;
    miSpotID = spotId;
    mpPlate = SRScaleBar::create(kPlateEnd, kPlateMiddle, kInitialWidth);
    if (!mpPlate) return false;
    mpPlate->setAnchorPoint(0.f, 0.f);
    mpPlate->setPosition(0.f, 0.f);
    addChild(mpPlate, 0);
    const engine::Size plate = mpPlate->getContentSize();
    mpRibbonLabel = RibbonLabel::create(mfTextScale * plate.width, mfTextScale * plate.height);
    if (!mpRibbonLabel) return false;
    mpRibbonLabel->setAnchorPoint(0.f, 0.f);
    mpRibbonLabel->setPosition(0.f, 0.f);
    mpRibbonLabel->setColor(engine::Color3B(108, 59, 1));
    addChild(mpRibbonLabel, 1);
    setContentSize(plate);
    return true;
}

void LandSpotLabel::setText(const std::string& text) {
    mpRibbonLabel->setText(text, kFontConfigBold40);
    // The text must be set before its width is read: a label 200 wide gives 200 / 2 + 60 = 160.
    mpPlate->SetWidth(mpRibbonLabel->getLabelWidth() / mfTextScale + kPlatePadding);
    const engine::Size size = mpPlate->getContentSize();
    setContentSize(size);
    const engine::Vec2 anchor = mpPlate->getAnchorPoint();
    const float left = mpPlate->getPositionX() - anchor.x * size.width;
    const float bottom = mpPlate->getPositionY() - anchor.y * size.height;
    // Centres the drawn texture: 200 wide on a plate of 160, it leaves (160 - 100) / 2 = 30 on
    // each side.
    const float inset = (size.width - mpRibbonLabel->getTextureWidth() / mfTextScale) / 2.f;
    const float centre = left + size.width / 2.f;
    const float top = bottom + size.height;
    // Both quads use the same lowered centre edge, so the two halves meet there.
    mpRibbonLabel->setQuadLeft({left + inset, bottom}, {left + inset, top}, {centre, bottom - kSag},
                               {centre, top - kSag});
    mpRibbonLabel->setQuadRight({centre, bottom - kSag}, {centre, top - kSag}, {left + size.width - inset, bottom},
                                {left + size.width - inset, top});
}

void LandSpotLabel::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    mpPlate->setOpacity(opacity);
    mpRibbonLabel->setOpacity(opacity);
}

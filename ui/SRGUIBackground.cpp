/*
 * Assembles a panel of a given size from three horizontal bars, with the top and bottom rows at
 * their own height and the middle one stretched to fill the space between. The layout is done once
 * in init.
 */
#include "ui/SRGUIBackground.h"

#include "engine/render/Renderer.h"
#include "ui/SRScaleBar.h"

SRGUIBackground* SRGUIBackground::create(const engine::Size& size, bool flag) {
    auto* panel = new SRGUIBackground();
    if (panel->init(size, flag)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

SRGUIBackground::~SRGUIBackground() = default;

bool SRGUIBackground::init(const engine::Size& size, bool flag) {
    if (!Node::init()) return false;
    setContentSize(size);

    mpBottomRow = SRScaleBar::create("info_bg_10.png", "info_bg_11.png", "info_bg_12.png", size.width);
    // The flag chooses the top row's frames and nothing else.
    mpTopRow = flag ? SRScaleBar::create("info_bg_01.png", "info_bg_02.png", "info_bg_03.png", size.width)
                    : SRScaleBar::create("info_bg_13.png", "info_bg_14.png", "info_bg_15.png", size.width);
    mpMiddleRow = SRScaleBar::create("info_bg_04.png", "info_bg_05.png", "info_bg_06.png", size.width);
    if (!mpBottomRow || !mpTopRow || !mpMiddleRow) return false;

    addChild(mpBottomRow);
    addChild(mpTopRow);
    mpTopRow->setPosition(0.f, size.height - mpTopRow->getContentSize().height);
    addChild(mpMiddleRow);
    float bottomHeight = mpBottomRow->getContentSize().height;
    // The size has to be at least as high as the top and bottom rows together, or the gap turns
    // negative. For a height of 200 with rows of 30 and 50 the gap is 120; a middle row 40 high is
    // scaled by 3 and spans 30 to 150, where the top row begins.
    float gap = size.height - bottomHeight - mpTopRow->getContentSize().height;
    float ownHeight = mpMiddleRow->getContentSize().height;
    mpMiddleRow->setScaleY(ownHeight > 0.f ? gap / ownHeight : 0.f);
    mpMiddleRow->setPosition(0.f, mpBottomRow->getPositionY() + bottomHeight);
    return true;
}

// Adds a frame mark over the content size to the node's normal drawing; a null renderer skips the
// mark.
void SRGUIBackground::draw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
    engine::Node::draw(renderer, transform);
    if (renderer) renderer->markBox(engine::BoxMark::FRAME, getGlobalZOrder(), transform, getContentSize());
}

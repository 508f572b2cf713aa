/*
 * Builds a bar from three sprites and stretches the middle one to reach an asked width. The forms
 * that take frame names or a colour all end in the form that takes sprites, which is where a
 * missing piece is caught. init moves the pieces into one batch made on the left piece's texture,
 * then has SetWidth do the first layout. Later width changes run the same layout again, while
 * opacity and colour go to the node and to its pieces.
 */
#include "ui/SRScaleBar.h"

#include <algorithm>
#include <initializer_list>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

struct ColorFrames {
    const char* end;
    const char* middle;
};

// Indexed directly by the ButtonBGColor value, so the rows must keep the enum's order: value 1
// gives the button_06 pair, value 2 the button_02 pair.
constexpr ColorFrames kColorFrames[kButtonBGColorCount] = {
    {"button_01_01.png", "button_01_02.png"}, {"button_06_01.png", "button_06_02.png"},
    {"button_02_01.png", "button_02_02.png"}, {"button_03_01.png", "button_03_02.png"},
    {"button_04_01.png", "button_04_02.png"}, {"button_05_01.png", "button_05_02.png"},
    {"button_10_01.png", "button_10_02.png"}, {"button_11_01.png", "button_11_02.png"},
    {"button_09_01.png", "button_09_02.png"}, {"button_12_01.png", "button_12_02.png"},
    {"button_13_01.png", "button_13_02.png"}, {"button_14_01.png", "button_14_02.png"},
};

engine::Sprite* pieceSprite(const char* frame) { return engine::Sprite::createWithSpriteFrameName(frame ? frame : ""); }

}  // namespace

// On false both outputs are left as they were.
bool GetButtonBGColorFrames(ButtonBGColor color, const char** endFrame, const char** middleFrame) {
    if (color < 0 || color >= kButtonBGColorCount) return false;
    *endFrame = kColorFrames[color].end;
    *middleFrame = kColorFrames[color].middle;
    return true;
}

SRScaleBar* SRScaleBar::create(const char* endFrame, const char* middleFrame, float width) {
    // The right end needs a sprite of its own, since a node has one parent and only this one is
    // mirrored. A null passes through to the sprite form, which then returns null.
    engine::Sprite* right = pieceSprite(endFrame);
    if (right) right->setFlippedX(true);
    return create(pieceSprite(endFrame), pieceSprite(middleFrame), right, width);
}

SRScaleBar* SRScaleBar::create(const char* leftFrame, const char* middleFrame, const char* rightFrame, float width) {
    return create(pieceSprite(leftFrame), pieceSprite(middleFrame), pieceSprite(rightFrame), width);
}

SRScaleBar* SRScaleBar::create(ButtonBGColor color, float width) {
    const char* end = nullptr;
    const char* middle = nullptr;
    if (!GetButtonBGColorFrames(color, &end, &middle)) return nullptr;
    return create(end, middle, width);
}

SRScaleBar* SRScaleBar::create(engine::Sprite* left, engine::Sprite* middle, engine::Sprite* right, float width) {
    if (!left || !middle || !right) return nullptr;
    auto* bar = new SRScaleBar();
    if (bar->init(left, middle, right, width)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

SRScaleBar::~SRScaleBar() = default;

bool SRScaleBar::init(engine::Sprite* left, engine::Sprite* middle, engine::Sprite* right, float width) {
    if (!Node::init()) return false;
    mpBatch = engine::SpriteBatchNode::createWithTexture(left->getTexture(), 29);
    if (!mpBatch) return false;
    addChild(mpBatch);
    mpLeft = left;
    mpMiddle = middle;
    mpRight = right;
    mpBatch->addChild(mpLeft);
    mpBatch->addChild(mpMiddle);
    mpBatch->addChild(mpRight);
    SetWidth(width);
    return true;
}

void SRScaleBar::SetWidth(float width) {
    // mfWidth is empty until the first call, so init's layout is never skipped.
    if (mfWidth && *mfWidth == width) return;
    const engine::Size& left = mpLeft->getContentSize();
    const engine::Size& middle = mpMiddle->getContentSize();
    const engine::Size& right = mpRight->getContentSize();
    float barWidth = std::max(width, left.width + right.width);
    mfWidth = barWidth;

    mpLeft->setPosition(left.width / 2.f, left.height / 2.f);
    // The positions assume centred anchors. With ends 20 wide, a middle 10 wide and width 100, the
    // scale is (100 - 40) / 10 = 6, the middle sits at x = 50 and the right end at x = 90, so its
    // outer side is at 100.
    float scale = middle.width > 0.f ? (barWidth - left.width - right.width) / middle.width : 0.f;
    mpMiddle->setScaleX(scale);
    float middleX = mpLeft->getPositionX() + left.width / 2.f + middle.width / 2.f * scale;
    mpMiddle->setPosition(middleX, mpLeft->getPositionY());
    mpRight->setPosition(middleX + middle.width / 2.f * scale + right.width / 2.f, mpLeft->getPositionY());
    setContentSize(engine::Size(barWidth, left.height));
}

void SRScaleBar::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (engine::Sprite* piece : {mpLeft, mpMiddle, mpRight})
        if (piece) piece->setOpacity(opacity);
}

void SRScaleBar::setColor(const engine::Color3B& color) {
    Node::setColor(color);
    for (engine::Sprite* piece : {mpMiddle, mpLeft, mpRight})
        if (piece) piece->setColor(color);
}

// Unlike the opacity and colour setters this does not test the pieces, so it needs an initialised
// bar.
void SRScaleBar::setFippedY(bool flipped) {
    mpLeft->setFlippedY(flipped);
    mpMiddle->setFlippedY(flipped);
    mpRight->setFlippedY(flipped);
}

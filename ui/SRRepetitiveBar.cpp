/*
 * Builds a bar from two fixed end sprites and a run of equal middle tiles. init() creates the ends
 * once and keeps the middle frame's name; SetWidth() then removes the old tiles, works out how
 * many fit, and lays everything out from left to right. The width it stores and reports is the one
 * reached, not the one asked for.
 */
#include "ui/SRRepetitiveBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace {
bool hasName(const char* frame) { return frame && frame[0] != '\0'; }
}  // namespace

SRRepetitiveBar* SRRepetitiveBar::create(const char* leftFrame, const char* middleFrame, const char* rightFrame,
                                         float width) {
    auto* bar = new SRRepetitiveBar();
    if (bar->init(leftFrame, middleFrame, rightFrame, width)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

SRRepetitiveBar::~SRRepetitiveBar() = default;

bool SRRepetitiveBar::init(const char* leftFrame, const char* middleFrame, const char* rightFrame, float width) {
    if (!Node::init()) return false;
    if (hasName(leftFrame)) {
        // An end whose sprite cannot be made stays null and is treated like an end that was not
        // named.
        mpLeft = engine::Sprite::createWithSpriteFrameName(leftFrame);
        if (mpLeft) addChild(mpLeft);
    }
    if (hasName(rightFrame)) {
        mpRight = engine::Sprite::createWithSpriteFrameName(rightFrame);
        if (mpRight) addChild(mpRight);
    }
    msMiddleFrame = middleFrame ? middleFrame : "";
    SetWidth(width);
    return true;
}

void SRRepetitiveBar::SetWidth(float width) {
    if (mfWidth && *mfWidth == width) return;
    while (Node* tile = getChildByTag(kTileTag)) removeChild(tile, true);

    // One tile measures the others; it is not shown.
    engine::Sprite* measure = engine::Sprite::createWithSpriteFrameName(msMiddleFrame);
    engine::Size tile = measure ? measure->getContentSize() : engine::Size::ZERO;
    bool bothEnds = mpLeft && mpRight;
    float leftWidth = mpLeft ? mpLeft->getContentSize().width : 0.f;
    float rightWidth = mpRight ? mpRight->getContentSize().width : 0.f;
    float room = bothEnds ? std::max(0.f, width - leftWidth - rightWidth) : width;
    // Rounds down so that the tiles never overrun the room. With ends of 10 each and tiles of 16,
    // a width of 95 leaves 75, which holds 4 tiles and gives a bar of 84. A missing tile frame has
    // width 0 and gives no tiles instead of a division by zero.
    int count = tile.width > 0.f && room > 0.f ? static_cast<int>(std::floor(room / tile.width)) : 0;
    float barWidth = (bothEnds ? leftWidth + rightWidth : 0.f) + static_cast<float>(count) * tile.width;
    mfWidth = barWidth;
    miTileCount = count;
    float height = mpLeft ? mpLeft->getContentSize().height : tile.height;
    setContentSize(engine::Size(barWidth, height));

    if (bothEnds) {
        const engine::Size& left = mpLeft->getContentSize();
        mpLeft->setPosition(left.width / 2.f, left.height / 2.f);
        float y = mpLeft->getPositionY();
        // x is the left edge of the next piece: with a left end 10 wide it starts at 10, and tiles
        // of 16 are centred at 18, 34 and so on. A count above zero means the measuring sprite was
        // found, so the pieces are used without a null test.
        float x = mpLeft->getPositionX() + left.width / 2.f;
        for (int i = 0; i < count; ++i) {
            engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(msMiddleFrame);
            piece->setPosition(x + tile.width / 2.f, y);
            addChild(piece, 0, kTileTag);
            x += tile.width;
        }
        mpRight->setPosition(x + mpRight->getContentSize().width / 2.f, y);
    } else {
        float x = 0.f;
        for (int i = 0; i < count; ++i) {
            engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(msMiddleFrame);
            piece->setPosition(x + tile.width / 2.f, 0.f);
            addChild(piece, 0, kTileTag);
            x += tile.width;
        }
    }
}

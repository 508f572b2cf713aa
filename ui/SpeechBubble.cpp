/*
 * Assembles a speech bubble from nine sprites cut from four frames: a tail piece as the
 * bottom-left corner, one corner frame turned for the other three, one edge frame turned for the
 * four sides, and a stretched middle. init picks the frames by type, measures them, raises the
 * asked size if needed and places everything once. getContentCenter and draw rely on that layout.
 */
#include "ui/SpeechBubble.h"

#include <algorithm>

#include "core/helpers/MathHelper.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

using engine::Size;
using engine::Vec2;

namespace {

struct CloudFrames {
    const char* corner;
    const char* edge;
    const char* middle;
    const char* tail;
};

// Any type but these two gives false, which makes init fail and the create forms return null.
bool framesOf(SpeechBubbleType type, CloudFrames* frames) {
    if (type == kSpeechBubbleTypeTutorial) {
        *frames = {"tutorial_cloud_01.png", "tutorial_cloud_02.png", "tutorial_cloud_03.png", "tutorial_cloud_04.png"};
        return true;
    }
    if (type == kSpeechBubbleTypeDialog) {
        *frames = {"tutorial_cloud_06.png", "tutorial_cloud_07.png", "tutorial_cloud_08.png", "tutorial_cloud_09.png"};
        return true;
    }
    return false;
}

}  // namespace

SpeechBubble* SpeechBubble::create(const Size& size, SpeechBubbleType type) {
    auto* bubble = new SpeechBubble();
    if (bubble->init(size, type)) {
        bubble->autorelease();
        return bubble;
    }
    delete bubble;
    return nullptr;
}

SpeechBubble* SpeechBubble::createWithContentSize(const Size& contentSize, SpeechBubbleType type) {
    auto* bubble = new SpeechBubble();
    if (bubble->initWithContentSize(contentSize, type)) {
        bubble->autorelease();
        return bubble;
    }
    delete bubble;
    return nullptr;
}

bool SpeechBubble::initWithContentSize(const Size& contentSize, SpeechBubbleType type) {
    // Room for the border and tail: content of 200 x 100 asks for a bubble of 273 x 156, which
    // init may still raise.
    return init(Size(contentSize.width + 73.f, contentSize.height + 56.f), type);
}

bool SpeechBubble::init(const Size& asked, SpeechBubbleType type) {
    CloudFrames frames;
    if (!Node::init() || !framesOf(type, &frames)) return false;
    auto piece = [](const char* frame) { return engine::Sprite::createWithSpriteFrameName(frame); };
    mpTailCorner = piece(frames.tail);
    mpTopLeft = piece(frames.corner);
    mpTopRight = piece(frames.corner);
    mpBottomRight = piece(frames.corner);
    mpTop = piece(frames.edge);
    mpBottom = piece(frames.edge);
    mpLeft = piece(frames.edge);
    mpRight = piece(frames.edge);
    mpMiddle = piece(frames.middle);
    for (engine::Sprite* sprite :
         {mpTailCorner, mpTopLeft, mpTopRight, mpBottomRight, mpTop, mpBottom, mpLeft, mpRight, mpMiddle})
        if (!sprite) return false;

    const Size C = mpTopLeft->getTextureRect().size;
    const Size E = mpTop->getTextureRect().size;
    const Size T = mpTailCorner->getTextureRect().size;
    // Leaves room for at least one unstretched edge. The side edges are turned, so their length is
    // also E.width. With C 30 x 30, T 50 x 60, E 10 wide and 200 x 40 asked, the bubble is 200 x
    // 100, sx is 12 and sy is 1.
    const float W = std::max(asked.width, C.width + T.width + E.width);
    const float H = std::max(asked.height, C.height + T.height + E.width);
    // How far the tail piece reaches beyond a plain corner: the body's left side lies at dx and
    // its underside at dy.
    const float dx = T.width - C.width;
    const float dy = T.height - C.height;
    const float sx = E.width > 0.f ? (W - T.width - C.width) / E.width : 0.f;
    const float sy = E.width > 0.f ? (H - T.height - C.height) / E.width : 0.f;

    struct Place {
        engine::Sprite* sprite;
        Vec2 anchor;
        float rotation;
        Vec2 position;
        float scaleX, scaleY;
    };
    // Each anchor is the frame's point that stays put while it turns, with positive angles
    // clockwise. Scale runs along the sprite's own axes, so the side edges take sy as their x
    // scale. The corners must be square to meet the edges once turned, and the middle frame must
    // measure E.width both ways to fill the inside.
    const Place places[] = {
        {mpTailCorner, Vec2(0, 0), 0.f, Vec2(0, 0), 1.f, 1.f},
        {mpTopLeft, Vec2(0, 1), 0.f, Vec2(dx, H), 1.f, 1.f},
        {mpTopRight, Vec2(0, 1), 90.f, Vec2(W, H), 1.f, 1.f},
        {mpBottomRight, Vec2(0, 1), 180.f, Vec2(W, dy), 1.f, 1.f},
        {mpTop, Vec2(0, 1), 0.f, Vec2(T.width, H), sx, 1.f},
        {mpBottom, Vec2(1, 1), 180.f, Vec2(T.width, dy), sx, 1.f},
        {mpLeft, Vec2(0, 1), -90.f, Vec2(dx, T.height), sy, 1.f},
        {mpRight, Vec2(1, 1), 90.f, Vec2(W, T.height), sy, 1.f},
        {mpMiddle, Vec2(0, 0), 0.f, Vec2(T.width, T.height), sx, sy},
    };
    for (const Place& p : places) {
        p.sprite->setAnchorPoint(p.anchor);
        p.sprite->setRotation(p.rotation);
        p.sprite->setPosition(p.position);
        p.sprite->setScale(p.scaleX, p.scaleY);
        addChild(p.sprite);
    }
    setContentSize(Size(W, H));
    return true;
}

// The centre of the middle piece, not of the whole bubble, which includes the tail. A middle at
// (50, 60) scaled to 120 x 10 gives (110, 65).
Vec2 SpeechBubble::getContentCenter() const {
    const Size scaled = mpMiddle->getScaledContentSize();
    const Vec2 size(scaled.width, scaled.height);
    return mpMiddle->getPosition() - MathHelper::multiply(mpMiddle->getAnchorPoint(), size) + size * 0.5f;
}

void SpeechBubble::draw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
    engine::Node::draw(renderer, transform);
    // The marked box is the full content size, tail included.
    if (renderer) renderer->markBox(engine::BoxMark::FRAME, getGlobalZOrder(), transform, getContentSize());
}

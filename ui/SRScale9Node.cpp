/*
 * Draws a resizable panel from eight border sprites and an optional centre, all children of one
 * batch node. Both create() overloads go through init(), which makes the pieces from three or six
 * frames by flipping and turning them, and ends with SetSize() for the layout. Corners keep their
 * own size, edges stretch along one axis and the centre along both. The Set…Gfx and centre methods
 * swap frames on the finished pieces, and lean on the content size that SetSize() stored.
 */
#include "ui/SRScale9Node.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

const char* nameOr(const char* frame) { return frame ? frame : ""; }
bool hasName(const char* frame) { return frame && frame[0] != '\0'; }

engine::Sprite* piece(const char* frame, bool flipX, bool flipY, float rotation) {
    // A null name is looked up as an empty one. A null result makes init() fail for a border
    // piece, but not for the centre.
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(nameOr(frame));
    if (!sprite) return nullptr;
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
    sprite->setRotation(rotation);
    return sprite;
}

/// A name no atlas lists (logged by the cache) leaves the piece as it was.
void setFrame(engine::Sprite* sprite, const char* frame) {
    engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(nameOr(frame));
    if (sprite && found) sprite->setSpriteFrame(found);
}

// The scale that brings a piece's own size to a wanted length: an edge 20 long over a gap of 180
// gets 9. A piece with no size gets 0 instead of a division by zero.
float scaleTo(float length, float own) { return own > 0.f ? length / own : 0.f; }

}  // namespace

SRScale9Node* SRScale9Node::create(const char* corner, const char* edge, const char* center, const engine::Size& size) {
    auto* node = new SRScale9Node();
    // The three-frame form passes one corner for top and bottom and one edge for all sides; the
    // flag tells init() to turn and flip them into place.
    if (node->init(corner, corner, edge, edge, edge, center, true, size)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SRScale9Node* SRScale9Node::create(const char* topCorner, const char* bottomCorner, const char* sideEdge,
                                   const char* topEdge, const char* bottomEdge, const char* center,
                                   const engine::Size& size) {
    auto* node = new SRScale9Node();
    if (node->init(topCorner, bottomCorner, sideEdge, topEdge, bottomEdge, center, false, size)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SRScale9Node::~SRScale9Node() = default;

bool SRScale9Node::init(const char* topCorner, const char* bottomCorner, const char* sideEdge, const char* topEdge,
                        const char* bottomEdge, const char* center, bool threeFrames, const engine::Size& size) {
    if (!Node::init()) return false;
    mpTopLeft = piece(topCorner, false, false, 0.f);
    if (!mpTopLeft) return false;
    // The batch is made with the top left corner's texture, so the other frames must come from the
    // same atlas texture.
    mpBatch = engine::SpriteBatchNode::createWithTexture(mpTopLeft->getTexture(), 29);
    if (!mpBatch) return false;
    addChild(mpBatch);
    mpBatch->addChild(mpTopLeft);

    if (threeFrames) {
        mpTop = piece(topEdge, false, false, 0.f);
        mpTopRight = piece(topCorner, true, false, 0.f);
        // The edge frame is drawn as a top edge. Turned by -90 for the left and 90 for the right,
        // its outer side faces outwards; the bottom is the same frame flipped upside down.
        mpLeft = piece(sideEdge, false, false, -90.f);
        mpRight = piece(sideEdge, false, false, 90.f);
        mpBottomLeft = piece(topCorner, false, true, 0.f);
        mpBottom = piece(topEdge, false, true, 0.f);
        mpBottomRight = piece(topCorner, true, true, 0.f);
    } else {
        mpTop = piece(topEdge, false, false, 0.f);
        mpTopRight = piece(topCorner, true, false, 0.f);
        mpLeft = piece(sideEdge, false, false, 0.f);
        // Here the side frame is already upright and drawn for the left, so the right one is its
        // mirror image and needs no turn. Top and bottom have frames of their own.
        mpRight = piece(sideEdge, true, false, 0.f);
        mpBottomLeft = piece(bottomCorner, false, false, 0.f);
        mpBottom = piece(bottomEdge, false, false, 0.f);
        mpBottomRight = piece(bottomCorner, true, false, 0.f);
    }
    for (engine::Sprite* sprite : {mpTop, mpTopRight, mpLeft, mpRight, mpBottomLeft, mpBottom, mpBottomRight}) {
        if (!sprite) return false;
        mpBatch->addChild(sprite);
    }
    // The centre is optional: without a name, or when its sprite cannot be made, the panel is a
    // hollow border.
    if (hasName(center)) {
        mpCenter = piece(center, false, false, 0.f);
        if (mpCenter) mpBatch->addChild(mpCenter);
    }
    SetSize(size);
    return true;
}

engine::Size SRScale9Node::InnerSize(const engine::Size& size) const {
    // The space between the corners: a panel of 200 by 100 with corners of 20 by 20 leaves 160 by
    // 60. It reads the corner sprites, so it must not be called before init() has made them.
    return engine::Size(size.width - mpBottomLeft->getContentSize().width - mpBottomRight->getContentSize().width,
                        size.height - mpBottomRight->getContentSize().height - mpTopRight->getContentSize().height);
}

void SRScale9Node::SetSize(const engine::Size& asked) {
    const engine::Size& bl = mpBottomLeft->getContentSize();
    const engine::Size& br = mpBottomRight->getContentSize();
    const engine::Size& tr = mpTopRight->getContentSize();
    // Never smaller than the corners together, so the inner size below cannot go negative. With
    // corners 20 wide, a width of 30 becomes 40, the inner width is 0 and the top and bottom edges
    // are scaled away. getContentSize() then reports 40, not the 30 asked for.
    engine::Size size(std::max(asked.width, bl.width + br.width), std::max(asked.height, bl.height + tr.height));
    setContentSize(size);
    const float W = size.width;
    const float H = size.height;
    engine::Size inner = InnerSize(size);

    const engine::Size& tl = mpTopLeft->getContentSize();
    mpTopLeft->setPosition(tl.width / 2.f, H - tl.height / 2.f);
    const engine::Size& top = mpTop->getContentSize();
    mpTop->setScaleX(scaleTo(inner.width, top.width));
    mpTop->setPosition(W / 2.f, H - top.height / 2.f);
    mpTopRight->setPosition(W - tr.width / 2.f, H - tr.height / 2.f);

    for (engine::Sprite* side : {mpLeft, mpRight}) {
        const engine::Size& own = side->getContentSize();
        bool left = side == mpLeft;
        // A turned side runs along its own width, so its width is stretched and its height is its
        // thickness. An edge 10 wide and 20 high over an inner height of 60 gets an x scale of 6,
        // and on the left its middle lies at x = 10.
        if (side->getRotation() != 0.f) {
            side->setScaleX(scaleTo(inner.height, own.width));
            side->setPosition(left ? own.height / 2.f : W - own.height / 2.f, H / 2.f);
        } else {
            side->setScaleY(scaleTo(inner.height, own.height));
            side->setPosition(left ? own.width / 2.f : W - own.width / 2.f, H / 2.f);
        }
    }

    if (mpCenter) {
        const engine::Size& own = mpCenter->getContentSize();
        mpCenter->setScale(scaleTo(inner.width, own.width), scaleTo(inner.height, own.height));
        mpCenter->setPosition(W / 2.f, H / 2.f);
    }

    mpBottomLeft->setPosition(bl.width / 2.f, bl.height / 2.f);
    const engine::Size& bottom = mpBottom->getContentSize();
    mpBottom->setScaleX(scaleTo(inner.width, bottom.width));
    mpBottom->setPosition(W / 2.f, bottom.height / 2.f);
    mpBottomRight->setPosition(W - br.width / 2.f, br.height / 2.f);
}

void SRScale9Node::setColor(engine::Color3B color) {
    for (engine::Node* child : mpBatch->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) sprite->setColor(color);
}

void SRScale9Node::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // The batch is made partway through init(), so an opacity set before that reaches the node
    // alone.
    if (!mpBatch) return;
    for (engine::Node* child : mpBatch->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) sprite->setOpacity(opacity);
}

void SRScale9Node::SetNewGfx(const char* corner, const char* edge, const char* center) {
    // Just the frames change; scales and positions stay as the last SetSize() left them, so frames
    // of other sizes need a SetSize() call afterwards.
    for (engine::Sprite* sprite : {mpTopLeft, mpTopRight, mpBottomLeft, mpBottomRight}) setFrame(sprite, corner);
    for (engine::Sprite* sprite : {mpTop, mpBottom, mpLeft, mpRight}) setFrame(sprite, edge);
    SetCenterFrame(center);
}

void SRScale9Node::SetNewGfx(const char* topCorner, const char* bottomCorner, const char* sideEdge, const char* topEdge,
                             const char* bottomEdge, const char* center) {
    setFrame(mpTopLeft, topCorner);
    setFrame(mpTopRight, topCorner);
    setFrame(mpBottomLeft, bottomCorner);
    setFrame(mpBottomRight, bottomCorner);
    setFrame(mpLeft, sideEdge);
    setFrame(mpRight, sideEdge);
    setFrame(mpTop, topEdge);
    setFrame(mpBottom, bottomEdge);
    SetCenterFrame(center);
}

void SRScale9Node::SetCenterFrame(const char* center) {
    if (!hasName(center)) {
        if (mpCenter) {
            mpBatch->removeChild(mpCenter, true);
            // The pointer must be cleared with the removal, since SetSize() and later calls here
            // take a non-null mpCenter as a live piece.
            mpCenter = nullptr;
        }
        return;
    }
    if (mpCenter) {
        setFrame(mpCenter, center);
        return;
    }
    mpCenter = engine::Sprite::createWithSpriteFrameName(center);
    if (!mpCenter) return;
    mpBatch->addChild(mpCenter);
    const engine::Size& own = mpCenter->getContentSize();
    // A centre added now has missed the layout in SetSize(), so it is fitted here to the current
    // size by the same sums.
    engine::Size inner = InnerSize(getContentSize());
    mpCenter->setScale(scaleTo(inner.width, own.width), scaleTo(inner.height, own.height));
    mpCenter->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
}

void SRScale9Node::draw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
    engine::Node::draw(renderer, transform);
    // Marks the content size, which is the size after SetSize() has raised it to fit the corners.
    if (renderer) renderer->markBox(engine::BoxMark::FRAME, getGlobalZOrder(), transform, getContentSize());
}

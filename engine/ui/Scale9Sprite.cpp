/*
 * Cuts a sprite frame into a three by three grid of child sprites and draws them as one stretched
 * panel. A new frame or new cap insets first recut the pieces in rebuildPieces and then place them
 * in layoutPieces; a new content size needs only the placing. Layout also fills mGridX and mGridY,
 * from which draw takes its corners, so it has to follow each such change. A rotated frame skips
 * the grid: one ordinary sprite in the centre slot is scaled and draws itself.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
constexpr const char* kTag = "Scale9Sprite";

/// A piece of the grid: a child for its colour, visibility and frame, drawn by the panel.
class Piece : public Sprite {
public:
    static Piece* create(Texture2D* texture, const Rect& rect) {
        auto* piece = new Piece();
        return autoreleasedOrNull(piece, piece->initWithTexture(texture, rect));
    }
    // The panel's draw already sends this piece's quad; drawing it here too would put it on screen
    // twice.
    void draw(Renderer*, const AffineTransform&) override {}
};
}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    auto* sprite = new Scale9Sprite();
    return autoreleasedOrNull(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite::~Scale9Sprite() { safeRelease(mFrame); }

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Colour and opacity set on the sprite tint every piece.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        ENGINE_ERROR(kTag, "initWithSpriteFrame: no frame");
        return false;
    }
    if (!init()) return false;
    // Stored ahead of setSpriteFrame, because rebuildPieces cuts along these insets.
    mCapInsets = capInsets;
    if (!setSpriteFrame(frame)) return false;
    // The layout inside setSpriteFrame ran before this size was set, so the pieces are laid out
    // again below; calling Node's version directly avoids a further pass through the override.
    Node::setContentSize(mOriginalSize);
    layoutPieces();
    return true;
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    // Retained before the old one is released, so that setting the same frame again cannot free it
    // in between.
    frame->retain();
    safeRelease(mFrame);
    mFrame = frame;
    mOriginalSize = frame->getRect().size;
    rebuildPieces();
    layoutPieces();
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    mCapInsets = capInsets;
    if (!mFrame) return;
    rebuildPieces();
    layoutPieces();
}

// Only an empty size at a zero origin selects the default: a 30 by 30 frame then gives (10, 10,
// 10, 10). An empty size at another origin is taken as given and leaves a centre without area.
// Oversized insets are cut: x 20 with width 50 in a frame 60 wide becomes width 40, so the right
// column has no width.
Rect Scale9Sprite::getCapInsets() const {
    const float w = mOriginalSize.width, h = mOriginalSize.height;
    if (mCapInsets.size.width <= 0.f && mCapInsets.size.height <= 0.f && mCapInsets.origin == Vec2::ZERO)
        return Rect(w / 3.f, h / 3.f, w / 3.f, h / 3.f);
    // Kept inside the frame.
    const float x = std::clamp(mCapInsets.origin.x, 0.f, w), y = std::clamp(mCapInsets.origin.y, 0.f, h);
    return Rect(x, y, std::clamp(mCapInsets.size.width, 0.f, w - x), std::clamp(mCapInsets.size.height, 0.f, h - y));
}

Sprite* Scale9Sprite::getPiece(int column, int row) const {
    if (column < 0 || column > 2 || row < 0 || row > 2) return nullptr;
    return mPieces[row * 3 + column];
}

void Scale9Sprite::rebuildPieces() {
    for (Sprite*& piece : mPieces) {
        if (piece) piece->removeFromParentAndCleanup(true);
        piece = nullptr;
    }
    if (!mFrame) return;
    if (mFrame->isRotated()) {
        // One piece: stretched whole.
        mPieces[4] = Sprite::createWithSpriteFrame(mFrame);
        if (mPieces[4]) {
            mPieces[4]->setAnchorPoint(Vec2::ZERO);
            addChild(mPieces[4]);
        }
        return;
    }
    const Rect& rect = mFrame->getRect();
    const Rect centre = getCapInsets();
    // Column and row borders inside the frame: 30 wide with the default insets gives 0, 10, 20,
    // 30, so in a frame at atlas x 100 the columns start at 100, 110 and 120.
    const float xs[4] = {0.f, centre.getMinX(), centre.getMaxX(), mOriginalSize.width};
    const float ys[4] = {0.f, centre.getMinY(), centre.getMaxY(), mOriginalSize.height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect piece(rect.origin.x + xs[column], rect.origin.y + ys[row], xs[column + 1] - xs[column],
                             ys[row + 1] - ys[row]);
            if (piece.size.width <= 0.f || piece.size.height <= 0.f) continue;
            Sprite* sprite = Piece::create(mFrame->getTexture(), piece);
            if (!sprite) continue;
            sprite->setAnchorPoint(Vec2::ZERO);
            addChild(sprite);
            mPieces[row * 3 + column] = sprite;
        }
    }
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    layoutPieces();
}

void Scale9Sprite::layoutPieces() {
    if (!mFrame) return;
    const Size& size = getContentSize();
    if (mFrame->isRotated()) {
        if (Sprite* whole = mPieces[4]) {
            whole->setScaleX(mOriginalSize.width > 0.f ? size.width / mOriginalSize.width : 0.f);
            whole->setScaleY(mOriginalSize.height > 0.f ? size.height / mOriginalSize.height : 0.f);
        }
        return;
    }
    const Rect centre = getCapInsets();
    // Source widths of the columns (left to right) and heights of the rows (top to bottom).
    const float srcW[3] = {centre.getMinX(), centre.size.width, mOriginalSize.width - centre.getMaxX()};
    const float srcH[3] = {centre.getMinY(), centre.size.height, mOriginalSize.height - centre.getMaxY()};
    // Splits `total` into cap, middle, cap. Caps of 10 and 10 in 50 give 10, 30, 10; in 15 the
    // factor is 0.75, which gives 7.5, 0, 7.5. With no caps the middle takes everything.
    auto spans = [](const float src[3], float total, float out[3]) {
        const float caps = src[0] + src[2];
        const float k = caps > total && caps > 0.f ? total / caps : 1.f;
        out[0] = src[0] * k;
        out[2] = src[2] * k;
        out[1] = std::max(0.f, total - out[0] - out[2]);
    };
    float dstW[3], dstH[3];
    spans(srcW, size.width, dstW);
    spans(srcH, size.height, dstH);
    mGridX[0] = 0.f;
    for (int column = 0; column < 3; ++column) mGridX[column + 1] = mGridX[column] + dstW[column];
    // y points up while rows count from the top, so these values fall: 50, 40, 10, 0 for a height
    // of 50 with rows of 10, 30 and 10.
    mGridY[0] = size.height;
    for (int row = 0; row < 3; ++row) mGridY[row + 1] = mGridY[row] - dstH[row];
    float x = 0.f;
    for (int column = 0; column < 3; ++column) {
        float top = size.height;
        for (int row = 0; row < 3; ++row) {
            // From here `top` is the row's lower edge, where a piece anchored at its bottom-left
            // corner has to sit.
            top -= dstH[row];
            if (Sprite* piece = mPieces[row * 3 + column]) {
                piece->setPosition(x, top);
                piece->setScaleX(srcW[column] > 0.f ? dstW[column] / srcW[column] : 0.f);
                piece->setScaleY(srcH[row] > 0.f ? dstH[row] / srcH[row] : 0.f);
                // Each layout sets this anew, replacing a visibility given to the piece from
                // outside; draw skips hidden pieces.
                piece->setVisible(dstW[column] > 0.f && dstH[row] > 0.f);
            }
        }
        x += dstW[column];
    }
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (idleWithoutRenderer(renderer) || !mFrame || mFrame->isRotated()) return;
    // False outside the grid, so the panel's outer edges are never marked hard. With all nine
    // pieces shown, the top-left one gets 4 + 8 = 12 and the centre 15. Heights compare the other
    // way round because mGridY falls.
    auto shown = [this](int column, int row) {
        if (column < 0 || column > 2 || row < 0 || row > 2) return false;
        const Sprite* piece = mPieces[row * 3 + column];
        return piece && piece->isVisible() && mGridX[column + 1] > mGridX[column] && mGridY[row] > mGridY[row + 1];
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!shown(column, row)) continue;
            const Sprite* piece = mPieces[row * 3 + column];
            QuadCommand command;
            // Supplies the texture coordinates; the positions it writes are replaced below by the
            // grid corners, which have to come in the same corner order.
            piece->fillQuad(AffineTransform::IDENTITY, &command);
            // Corners from the shared grid: bottom-left, top-left, top-right, bottom-right.
            const float left = mGridX[column], right = mGridX[column + 1];
            const float top = mGridY[row], bottom = mGridY[row + 1];
            const Vec2 corners[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
            float u0 = command.corners[0].u, u1 = u0, v0 = command.corners[0].v, v1 = v0;
            for (int i = 0; i < 4; ++i) {
                command.corners[i].position = corners[i];
                u0 = std::min(u0, command.corners[i].u), u1 = std::max(u1, command.corners[i].u);
                v0 = std::min(v0, command.corners[i].v), v1 = std::max(v1, command.corners[i].v);
            }
            command.transform = transform;
            // Edges towards a drawn neighbour: left, top, right, bottom.
            command.hardEdges =
                static_cast<uint8_t>((shown(column - 1, row) ? 1 : 0) | (shown(column, row - 1) ? 2 : 0) |
                                     (shown(column + 1, row) ? 4 : 0) | (shown(column, row + 1) ? 8 : 0));
            command.sampleRect[0] = u0, command.sampleRect[1] = v0, command.sampleRect[2] = u1,
            command.sampleRect[3] = v1;
            renderer->drawQuad(command);
        }
    }
}

}  // namespace engine

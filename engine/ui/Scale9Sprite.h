#pragma once
// A sprite frame cut into nine pieces by its cap insets, stretching on setContentSize: the corners
// keep their size, the edges stretch along their side, the centre both ways. A box smaller than
// the two caps together shrinks the caps in proportion and drops the centre.
//
// The cap insets are the centre piece's rectangle in the frame's untrimmed pixels, origin at the
// frame's top-left corner; an empty rectangle means the middle third each way. The frame's drawn
// (trimmed) part counts as the whole frame; a frame stored rotated is stretched as one piece.
//
// The panel draws its pieces itself, from one grid of corner points under its own transform, so
// neighbouring pieces share their corners exactly. The edges pieces share stay hard and each
// piece samples only its own part of the texture, so an anti-aliased panel at fractional
// positions or scaled shows no seams and no bleeding between pieces.

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    /// Null (logged by the cache) for a name that no atlas lists.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    ~Scale9Sprite() override;

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);

    /// Shows another frame at the current content size; the cap insets stay as set.
    bool setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return mFrame; }
    void setCapInsets(const Rect& capInsets);
    /// The insets in use (the default third when none were set).
    Rect getCapInsets() const;
    /// The frame's size.
    const Size& getOriginalSize() const { return mOriginalSize; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

    /// The piece sprite at (column, row), row 0 the top; null before a frame is set.
    Sprite* getPiece(int column, int row) const;

protected:
    Scale9Sprite() = default;

private:
    void rebuildPieces();
    void layoutPieces();

    SpriteFrame* mFrame = nullptr;
    Rect mCapInsets;
    Size mOriginalSize;
    Sprite* mPieces[9] = {};  ///< children, row by row from the top
    /// Where the pieces meet, in the panel's space: columns left to right, rows top to bottom.
    float mGridX[4] = {};
    float mGridY[4] = {};
};

}  // namespace engine

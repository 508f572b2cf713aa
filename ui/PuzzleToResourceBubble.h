#pragma once
// The tooltip that tells which resource a tile kind yields and how far the current collection has
// got: the tile on the left, the resource icon with a badge of 1 on the right, a progress bar with
// the collected and needed counts between them. A second form shows a title and a text in the same
// frame. The arrow under the panel can be slid sideways to point at the touched tile.

#include <string>

#include "engine/scene/Node.h"

class PuzzleDefinition;

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class PuzzleToResourceBubble : public engine::Node {
public:
    static constexpr float kWidth = 267.f;
    static constexpr float kHeight = 97.f;

    /// Null without a tile.
    static PuzzleToResourceBubble* create(PuzzleDefinition* tile);
    /// Localisation keys; null when both are empty.
    static PuzzleToResourceBubble* create(std::string titleKey, std::string textKey);
    ~PuzzleToResourceBubble() override;

    /// Tile form: "collected/needed" on a bar filled by the same fraction; the text form ignores it.
    void Refresh(int collected);
    /// Slides the arrow, never closer to the panel's left corner than half its width + 10.
    void MoveArrowIndicatorInX(float dx);

    engine::ProgressTimer* GetProgressBar() const { return mpProgressBar; }
    engine::Label* GetProgressLabel() const { return mpProgressLabel; }
    engine::Sprite* GetArrow() const { return mpArrow; }

protected:
    PuzzleToResourceBubble() = default;
    bool initWithTile(PuzzleDefinition* tile);
    bool initWithTexts(const std::string& titleKey, const std::string& textKey);

private:
    /// The panel of `size` at z -3 with the arrow under it; the bubble takes the panel's size.
    bool AddPanel(const engine::Size& size);

    PuzzleDefinition* mpPuzzleDefinition = nullptr;
    engine::ProgressTimer* mpProgressBar = nullptr;
    engine::Sprite* mpArrow = nullptr;
    engine::Label* mpProgressLabel = nullptr;
};

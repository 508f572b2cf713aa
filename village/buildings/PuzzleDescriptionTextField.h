#pragma once
// The scrollable description of a tile kind: its name as the title over the text of "<name>_desc".
// Setting the same kind again rebuilds nothing.

#include "ui/ScrollableTextField.h"

class PuzzleDefinition;

class PuzzleDescriptionTextField : public ScrollableTextField {
public:
    static PuzzleDescriptionTextField* create(PuzzleDefinition* tile, const engine::Size& size);
    bool init(PuzzleDefinition* tile, const engine::Size& size);
    void SetPuzzleDefinition(PuzzleDefinition* tile);
    PuzzleDefinition* GetPuzzleDefinition() const { return mpTile; }
    /// Null gives an empty node.
    engine::Node* createContent() override;

private:
    PuzzleDescriptionTextField() = default;
    using ScrollableTextField::init;
    PuzzleDefinition* mpTile = nullptr;
};

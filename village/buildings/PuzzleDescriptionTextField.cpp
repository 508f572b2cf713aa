/*
 * Shows a tile kind's name above its description; a change of kind is stored first and then
 * InitTable is called.
 */
#include "village/buildings/PuzzleDescriptionTextField.h"

#include "data/PuzzleDefinition.h"
#include "ui/popups/PopupFrame.h"

PuzzleDescriptionTextField* PuzzleDescriptionTextField::create(PuzzleDefinition* tile, const engine::Size& size) {
    auto* field = new PuzzleDescriptionTextField();
    if (!field->init(tile, size)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool PuzzleDescriptionTextField::init(PuzzleDefinition* tile, const engine::Size& size) {
    // Stored before the base init, so that createContent already finds the tile if it is called
    // from there.
    mpTile = tile;
    return ScrollableTextField::init(size);
}

void PuzzleDescriptionTextField::SetPuzzleDefinition(PuzzleDefinition* tile) {
    // Returning here keeps the existing content when the kind is unchanged.
    if (tile == mpTile) return;
    mpTile = tile;
    InitTable();
}

engine::Node* PuzzleDescriptionTextField::createContent() {
    if (!mpTile) return engine::Node::create();
    // Both text keys come from the tile's name: "x" gives "x" for the title and "x_desc" below.
    return CreateTitledContent(popupframe::Text(mpTile->GetName()), popupframe::Text(mpTile->GetName() + "_desc"),
                               true);
}

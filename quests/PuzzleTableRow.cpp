/*
 * Builds rows of tile pictures, looking up each id's image in the global puzzle configuration.
 */
#include "quests/PuzzleTableRow.h"

#include "data/Config.h"
#include "data/PuzzleDefinition.h"

PuzzleTableRow* PuzzleTableRow::create(unsigned int index) {
    auto* row = new PuzzleTableRow();
    if (!row->init(index)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// Without a configuration, or for an id it does not know, the name is empty.
std::string PuzzleTableRow::PictureFor(int id) const {
    const Config* config = Config::GetInstance();
    const PuzzleDefinition* tile = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    return tile ? tile->GetPngNameForDefaultGraphic() : std::string();
}

/*
 * Supplies the tile rows to the base data source and recognises them again by dynamic type.
 */
#include "quests/PuzzleDataSource.h"

#include "quests/PuzzleTableRow.h"

FriendIconRow* PuzzleDataSource::CreateRow(unsigned int index) const { return PuzzleTableRow::create(index); }

bool PuzzleDataSource::IsOwnRow(const engine::TableViewCell* cell) const {
    return dynamic_cast<const PuzzleTableRow*>(cell) != nullptr;
}

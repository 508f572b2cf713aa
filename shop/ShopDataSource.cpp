/*
 * Feeds the shop's table from one of three lists, chosen by the current mode. A change call resets
 * the selection and copies the new list; the table then asks for the number of rows and for each
 * row, which gets its slice of the list. The selection is stored as an index into the whole list,
 * and the cell pointer only follows it, because cells come and go as rows are built and freed.
 */
#include "shop/ShopDataSource.h"

#include <algorithm>

#include "shop/ShopTableRow.h"

void ShopDataSource::Reset(int mode) {
    meMode = mode;
    // A new list starts with its first entry selected. No cell exists for it yet, so
    // tableCellAtIndex marks it when the first row is built.
    miSelectedIndex = 0;
    mpSelectedCell = nullptr;
}

void ShopDataSource::changeToBuildingsMode(const std::vector<EntityDefinition*>& entities) {
    Reset(kShopModeBuildings);
    mvEntities = entities;
}

void ShopDataSource::changeToWorkersMode(const std::vector<EntityDefinition*>& entities) {
    Reset(kShopModeWorkers);
    mvEntities = entities;
}

void ShopDataSource::changeToToolsMode(const std::vector<EntityDefinition*>& entities) {
    Reset(kShopModeTools);
    mvEntities = entities;
}

void ShopDataSource::changeToMarketMode(const std::vector<ResourceDefinition*>& resources) {
    Reset(kShopModeMarket);
    mvResources = resources;
}

void ShopDataSource::changeToCastleMode(const std::vector<CastleEntityDefinition*>& castles) {
    Reset(kShopModeCastles);
    mvCastles = castles;
}

size_t ShopDataSource::GetCount() const {
    // Only the list of the current mode counts; the other lists may still hold entries from an
    // earlier page.
    switch (meMode) {
        case kShopModeMarket:
            return mvResources.size();
        case kShopModeCastles:
            return mvCastles.size();
        case 0:
            return 0;
        default:
            return mvEntities.size();
    }
}

void ShopDataSource::Select(TableCell* cell) {
    // Selecting the same cell again does not deselect it first.
    if (mpSelectedCell && mpSelectedCell != cell) mpSelectedCell->SetSelected(false);
    mpSelectedCell = cell;
    if (cell) cell->SetSelected(true);
}

void ShopDataSource::setSelectedCellIdx(unsigned index, TableCell* cell) {
    if (static_cast<int>(index) == miSelectedIndex) return;
    miSelectedIndex = static_cast<int>(index);
    // The index is stored even when the cell is null or hidden; the row that contains it selects
    // the cell when it is built.
    if (cell && cell->isVisible()) Select(cell);
}

engine::Size ShopDataSource::tableCellSizeForIndex(engine::TableView*, int idx) {
    return ShopTableRow::getRowSize(static_cast<ShopMode>(meMode), idx);
}

int ShopDataSource::numberOfCellsInTableView(engine::TableView*) {
    if (meMode == 0) return 0;
    const size_t perRow = static_cast<size_t>(ShopTableRow::getMaxCellsCount(static_cast<ShopMode>(meMode)));
    // Rounds up: with 3 cells per row, 7 entries give 9 / 3 = 3 rows, 6 give 2 and none gives 0.
    return static_cast<int>((GetCount() + perRow - 1) / perRow);
}

engine::TableViewCell* ShopDataSource::tableCellAtIndex(engine::TableView* table, int idx) {
    if (meMode == 0) return nullptr;
    const auto mode = static_cast<ShopMode>(meMode);
    // A row the table no longer shows is reused with a new index; one is created only when none is
    // available.
    auto* row = dynamic_cast<ShopTableRow*>(table ? table->dequeueCell() : nullptr);
    if (row)
        row->setIdx(idx);
    else
        row = ShopTableRow::create(static_cast<unsigned>(idx), mpVillage, mpLand, this);
    if (!row) return nullptr;
    // Row 0 gets 0, row 1 gets -1 and so on, which draws upper rows over lower ones.
    row->setLocalZOrder(-idx);
    const size_t perRow = static_cast<size_t>(ShopTableRow::getMaxCellsCount(mode));
    const size_t begin = static_cast<size_t>(idx) * perRow;
    // With 7 entries and 3 per row, row 2 covers 6 up to but not including 7, a single entry. For
    // an index past the end, begin exceeds end and the slice is empty.
    const size_t end = std::min(GetCount(), begin + perRow);
    auto slice = [begin, end](const auto& list) {
        using List = std::decay_t<decltype(list)>;
        return begin < end ? List(list.begin() + static_cast<long>(begin), list.begin() + static_cast<long>(end))
                           : List();
    };
    if (mode == kShopModeMarket) {
        row->setResourceData(slice(mvResources));
        row->SetInputEnabled(true);
    } else if (mode == kShopModeCastles) {
        row->setCastleData(slice(mvCastles));
    } else {
        row->setEntityData(slice(mvEntities));
    }
    // Runs after the data is set, since it reads the row's cells. Index 4 with 3 per row falls in
    // row 1, column 1. kNoSelection is ruled out first because -1 would turn into a huge unsigned
    // value.
    if (miSelectedIndex != kNoSelection && static_cast<size_t>(miSelectedIndex) >= begin &&
        static_cast<size_t>(miSelectedIndex) < end) {
        const size_t column = static_cast<size_t>(miSelectedIndex) - begin;
        if (column < row->GetCells().size()) Select(row->GetCells()[column]);
    }
    return row;
}

void ShopDataSource::HandleEntityTableCellDestruction(TableCell* cell) {
    // Only the pointer is dropped; the index stays, so the entry is selected again when its row is
    // rebuilt.
    if (cell == mpSelectedCell) mpSelectedCell = nullptr;
}

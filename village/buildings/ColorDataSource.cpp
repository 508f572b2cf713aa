/*
 * Feeds a table view with rows of colour tiles cut from one flat list of colour records. The table
 * asks for the number of rows and then for a row by index; the source reuses or creates a row,
 * tells it whether it carries the buy-more cell and hands it its slice of colours, which the row
 * spreads over its cells. The buy-more flag follows the locked colour groups in the config and
 * affects both the row count and the last row, so the table must be reloaded after it changes.
 * Rows are recycled, so filling one has to reset whatever its cells showed before.
 */
#include "village/buildings/ColorDataSource.h"

#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "data/InAppDefinition.h"
#include "engine/scene/Sprite.h"
#include "ui/SRScale9Node.h"

// A row reads this once, when it builds its cells, while the source reads it on each request. It
// must therefore stay the same while a table is in use, or recycled rows would have a different
// number of cells than the slices cut for them.
int ColorTableRow::CELL_COUNT = 5;

namespace {
// With the present sizes the tile side is 70 - 2.5 - 2.5 = 65 and the frame side is 71.
constexpr float kInner = ColorTableCell::CELL_WIDTH - ColorTableCell::MARGIN_LEFT - ColorTableCell::MARGIN_RIGHT;
constexpr float kFrame = kInner + 6.f;
constexpr int kBuyMoreZ = 100;

// Finishes a two-step creation: `ok` is the result of the init call. A failed node is deleted here
// and the caller gets null; a good one is autoreleased, so the caller must add it to a parent or
// retain it to keep it.
template <typename Cell>
Cell* Made(Cell* cell, bool ok) {
    if (!ok) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}
}  // namespace

// ---- cell -----------------------------------------------------------------------------------

ColorTableCell* ColorTableCell::create() {
    auto* cell = new ColorTableCell();
    return Made(cell, cell->init());
}

ColorTableCell* ColorTableCell::create(const engine::Color3B& colour) {
    auto* cell = new ColorTableCell();
    return Made(cell, cell->init(colour));
}

bool ColorTableCell::init() {
    if (!Node::init()) return false;
    const engine::Size cellSize(CELL_WIDTH, CELL_HEIGHT);
    mpContainer = engine::Node::create();
    mpTile = SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png", engine::Size(kInner, kInner));
    SRScale9Node* border =
        SRScale9Node::create("tile_border_03.png", "tile_border_04.png", "", engine::Size(kInner, kInner));
    mpSelectionFrame =
        SRScale9Node::create("tile_border_01.png", "tile_border_02.png", "", engine::Size(kFrame, kFrame));
    // One missing piece fails the whole cell, and through ColorTableRow::init the whole row. The
    // code below can then use the pieces without testing them.
    if (!mpContainer || !mpTile || !border || !mpSelectionFrame) return false;
    mpContainer->setContentSize(cellSize);
    // The centred anchor makes setHighlighted shrink the tile towards the middle of the cell
    // instead of towards a corner.
    mpContainer->setAnchorPoint(0.5f, 0.5f);
    mpContainer->setPosition(CELL_WIDTH / 2.f, CELL_HEIGHT / 2.f);
    mpTile->setAnchorPoint(0.f, 0.f);
    mpTile->setPosition(MARGIN_LEFT, MARGIN_BOTTOM);
    border->setAnchorPoint(0.f, 0.f);
    border->setPosition(MARGIN_LEFT, MARGIN_BOTTOM);
    mpSelectionFrame->setAnchorPoint(0.f, 0.f);
    // The frame runs from -0.5 to 70.5 and the tile from 2.5 to 67.5, so the frame stands out by 3
    // on each side.
    mpSelectionFrame->setPosition(-0.5f, -0.5f);
    mpSelectionFrame->setVisible(false);
    mpContainer->addChild(mpTile, 0);
    mpContainer->addChild(border, 1);
    mpContainer->addChild(mpSelectionFrame, 2);
    addChild(mpContainer);
    setContentSize(cellSize);
    return true;
}

bool ColorTableCell::init(const engine::Color3B& colour) {
    if (!init()) return false;
    setColor(colour);
    return true;
}

void ColorTableCell::setColor(const engine::Color3B& colour) {
    mColour = colour;
    if (mpTile) mpTile->setColor(colour);
    if (mbBuyMore) SetBuyMore(false);
}

// The icon is a child of the cell and not of the container, so it stays visible while the
// container with the tile, border and frame is hidden. It is created on first use, and repeated
// calls with true keep the same icon.
void ColorTableCell::SetBuyMore(bool buyMore) {
    if (buyMore) {
        if (!mpBuyMoreIcon) {
            mpBuyMoreIcon = engine::Sprite::createWithSpriteFrameName("add_color_btn.png");
            if (mpBuyMoreIcon) {
                mpBuyMoreIcon->setAnchorPoint(0.5f, 0.5f);
                mpBuyMoreIcon->setPosition(CELL_WIDTH / 2.f, CELL_HEIGHT / 2.f);
                addChild(mpBuyMoreIcon, kBuyMoreZ);
            }
        }
        if (mpContainer) mpContainer->setVisible(false);
    } else {
        if (mpBuyMoreIcon) {
            mpBuyMoreIcon->removeFromParentAndCleanup(true);
            // The pointer must be cleared, because removal can free the icon, and both
            // setHighlighted and the next SetBuyMore test it.
            mpBuyMoreIcon = nullptr;
        }
        if (mpContainer) mpContainer->setVisible(true);
    }
    mbBuyMore = buyMore;
}

// Container and icon are scaled alike, whichever of them is showing, so the caller need not know
// the kind of cell.
void ColorTableCell::setHighlighted(bool highlighted) {
    const float scale = highlighted ? kHighlightScale : 1.f;
    if (mpContainer) mpContainer->setScale(scale);
    if (mpBuyMoreIcon) mpBuyMoreIcon->setScale(scale);
}

void ColorTableCell::SetSelected(bool selected) {
    if (mpSelectionFrame) mpSelectionFrame->setVisible(selected);
}

bool ColorTableCell::IsSelected() const { return mpSelectionFrame && mpSelectionFrame->isVisible(); }

// ---- row ------------------------------------------------------------------------------------

engine::Size ColorTableRow::RowSize() {
    // For five cells the width is 5 * 70 + 15 + 0 = 365 and the height is 70 + 2.5 + 2.5 = 75.
    return engine::Size(ColorTableCell::CELL_WIDTH * static_cast<float>(CELL_COUNT) + MARGIN_LEFT + MARGIN_RIGHT,
                        ColorTableCell::CELL_HEIGHT + MARGIN_TOP + MARGIN_BOTTOM);
}

ColorTableRow* ColorTableRow::create(int index) {
    auto* row = new ColorTableRow();
    return Made(row, row->init(index));
}

bool ColorTableRow::init(int index) {
    if (!Node::init()) return false;
    for (int i = 0; i < CELL_COUNT; ++i) {
        ColorTableCell* cell = ColorTableCell::create();
        if (!cell) return false;
        cell->setAnchorPoint(0.f, 0.f);
        cell->setPosition(static_cast<float>(i) * ColorTableCell::CELL_WIDTH + MARGIN_LEFT, MARGIN_BOTTOM);
        addChild(cell);
        // The list holds plain pointers; it is the parent link made by addChild that keeps the
        // cells alive.
        mvCells.push_back(cell);
    }
    setIdx(index);
    setContentSize(RowSize());
    return true;
}

// SetBuyMore has to be called first, since the flag is read here. With five cells, three colours
// and the flag set, cells 0 to 2 take colours, cell 3 becomes the buy-more cell and cell 4 hides.
// With five colours no cell is left and the flag has no effect. Scale and selection are cleared
// because a recycled row may still carry them.
void ColorTableRow::setColors(const std::vector<engine::Color3B>& colours) {
    size_t next = 0;
    for (; next < colours.size() && next < mvCells.size(); ++next) {
        ColorTableCell* cell = mvCells[next];
        cell->SetBuyMore(false);
        cell->setColor(colours[next]);
        cell->setVisible(true);
        cell->setHighlighted(false);
        cell->SetSelected(false);
    }
    if (mbBuyMore && next < mvCells.size()) {
        ColorTableCell* cell = mvCells[next++];
        cell->SetBuyMore(true);
        cell->setVisible(true);
        cell->setHighlighted(false);
        cell->SetSelected(false);
    }
    for (; next < mvCells.size(); ++next) mvCells[next]->setVisible(false);
}

// Cells selected earlier stay selected; an index out of range is ignored.
void ColorTableRow::activateCell(int index) {
    if (index >= 0 && index < static_cast<int>(mvCells.size())) mvCells[index]->SetSelected(true);
}

void ColorTableRow::deactivateAllCells() {
    for (ColorTableCell* cell : mvCells) cell->SetSelected(false);
}

// ---- data source ----------------------------------------------------------------------------

ColorDataSource::ColorDataSource(const std::vector<ColorDefinition*>& colours, bool coat)
    : mvColors(colours), mbCoat(coat) {
    BuyMoreCheck();
}

// The flag is worked out before the reload because the table then asks for the row count, which
// depends on it. Without a config the list, the flag and the table stay as they were.
void ColorDataSource::ReloadUnlockedColors(engine::TableView* table) {
    const Config* config = Config::GetInstance();
    if (!config) return;
    SetColors(mbCoat ? config->GetUnlockedCoatColors() : config->GetUnlockedBuildingColors());
    BuyMoreCheck();
    if (table) table->reloadData();
}

int ColorDataSource::BuyMoreOfferID() {
    constexpr int kOffer = 31;
    constexpr int kFallbackOffer = 32;
    Config* config = Config::GetInstance();
    InAppDefinition* offer = config ? config->GetInAppsDefinition(kOffer) : nullptr;
    return offer && offer->GetActive() ? kOffer : kFallbackOffer;
}

void ColorDataSource::BuyMoreCheck() {
    // Clearing the flag first means that a missing config, an empty group list or a full set of
    // unlocked groups all end without a buy-more cell.
    mbBuyMore = false;
    Config* config = Config::GetInstance();
    if (!config) return;
    const std::vector<int> groups = mbCoat ? config->GetIAPCoatColourGroups() : config->GetIAPBuildingColourGroups();
    for (int group : groups) {
        const bool unlocked =
            mbCoat ? config->CoatColourGroupUnlocked(group) : config->BuildingColourGroupUnlocked(group);
        if (!unlocked) {
            mbBuyMore = true;
            return;
        }
    }
}

engine::Size ColorDataSource::cellSizeForTable(engine::TableView*) { return ColorTableRow::RowSize(); }

int ColorDataSource::numberOfCellsInTableView(engine::TableView*) {
    const int count = static_cast<int>(mvColors.size());
    const int perRow = ColorTableRow::CELL_COUNT > 0 ? ColorTableRow::CELL_COUNT : 1;
    // Rounds up: 12 colours at 5 per row give (12 + 4) / 5 = 3 rows.
    int rows = (count + perRow - 1) / perRow;
    // Ten colours fill two rows exactly, so the buy-more cell needs a third. An empty list also
    // gets one row, holding just that cell.
    if (mbBuyMore && count % perRow == 0) ++rows;
    return rows;
}

engine::TableViewCell* ColorDataSource::tableCellAtIndex(engine::TableView* table, int idx) {
    const int count = static_cast<int>(mvColors.size());
    const int perRow = ColorTableRow::CELL_COUNT > 0 ? ColorTableRow::CELL_COUNT : 1;
    // The cast gives null both when there is nothing to recycle and when the recycled cell is of
    // another type; a new row is made in either case.
    auto* row = table ? dynamic_cast<ColorTableRow*>(table->dequeueCell()) : nullptr;
    if (!row) row = ColorTableRow::create(idx);
    if (!row) return nullptr;
    row->setIdx(idx);
    std::vector<engine::Color3B> colours;
    // Row 2 of 12 colours at 5 per row covers indexes 10 and 11. A null record is skipped, so the
    // colours after it in the row move one cell to the left.
    for (int i = idx * perRow; i < count && i < (idx + 1) * perRow; ++i)
        if (mvColors[i]) colours.push_back(mvColors[i]->GetColor());
    row->SetBuyMore(mbBuyMore && idx == numberOfCellsInTableView(table) - 1);
    row->setColors(colours);
    int selected = -1;
    // The index counts within this row's slice and so matches the cell index. If a colour occurs
    // twice in the row, the later one is marked. This must follow setColors, which clears the
    // selection.
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == mSelectedColor) selected = static_cast<int>(i);
    if (selected >= 0) row->activateCell(selected);
    return row;
}

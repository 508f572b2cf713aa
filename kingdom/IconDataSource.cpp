/*
 * Feeds the editor's icon table: CreateCatalogue turns the profile's unlocked tiles into a list,
 * and the source cuts that list into rows and fills new or reused row objects from it. The
 * selection is kept as a name in the source and painted again whenever a row is filled, because a
 * cell's frame is lost on reuse. Row length comes from ColorTableRow::CELL_COUNT, which must be
 * set before the first row is built and stay unchanged while the table is in use.
 */
#include "kingdom/IconDataSource.h"

#include <algorithm>

#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "ui/SRScale9Node.h"
#include "village/buildings/ColorDataSource.h"

namespace {
constexpr int kShipTile = 38;
constexpr const char* kEmblem = "coat_srlogo.png";
constexpr int kSelectionZ = 2;
}  // namespace

// ---- cell -----------------------------------------------------------------------------------

IconTableCell* IconTableCell::create() {
    auto* cell = new IconTableCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool IconTableCell::init() {
    if (!Node::init()) return false;
    const engine::Size size(ColorTableCell::CELL_WIDTH, ColorTableCell::CELL_HEIGHT);
    // Everything visible hangs in this centred container, so a highlight scales around the cell's
    // middle without changing the cell's own box.
    mpContainer = engine::Node::create();
    mpBackground = SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png",
                                        engine::Size(kBackgroundSize, kBackgroundSize));
    mpSelectionFrame =
        SRScale9Node::create("tile_border_01.png", "tile_border_02.png", "", engine::Size(kFrameSize, kFrameSize));
    if (!mpContainer || !mpBackground || !mpSelectionFrame) return false;
    setContentSize(size);
    mpContainer->setContentSize(size);
    mpContainer->setAnchorPoint(0.5f, 0.5f);
    mpContainer->setPosition(size.width / 2.f, size.height / 2.f);
    mpBackground->setAnchorPoint(0.f, 0.f);
    mpBackground->setPosition(ColorTableCell::MARGIN_LEFT, ColorTableCell::MARGIN_BOTTOM);
    // Made transparent, not hidden: the icon is added as its child, and hiding the parent would
    // hide the icon too.
    mpBackground->setOpacity(0);
    mpSelectionFrame->setAnchorPoint(0.f, 0.f);
    mpSelectionFrame->setPosition(-0.5f, -0.5f);
    mpSelectionFrame->setVisible(false);
    mpContainer->addChild(mpBackground, 0);
    mpContainer->addChild(mpSelectionFrame, kSelectionZ);
    addChild(mpContainer);
    return true;
}

// Creates the sprite on the first call and only swaps its frame afterwards. If creation fails, the
// name is still stored and the next call tries again.
void IconTableCell::setSprite(const std::string& name) {
    if (!mpIcon) {
        mpIcon = engine::Sprite::createWithSpriteFrameName(name);
        if (mpIcon && mpBackground) {
            const engine::Size panel = mpBackground->getContentSize();
            mpIcon->setAnchorPoint(0.5f, 0.5f);
            mpIcon->setPosition(panel.width / 2.f, panel.height / 2.f);
            mpIcon->setScale(kIconScale);
            mpBackground->addChild(mpIcon);
        }
    } else {
        mpIcon->setSpriteFrame(name);
    }
    msName = name;
}

void IconTableCell::SetSelected(bool selected) {
    if (mpSelectionFrame) mpSelectionFrame->setVisible(selected);
}

// The frame's visibility is the only record of a cell's selection.
bool IconTableCell::IsSelected() const { return mpSelectionFrame && mpSelectionFrame->isVisible(); }

// ---- row ------------------------------------------------------------------------------------

IconTableRow* IconTableRow::create(int index) {
    auto* row = new IconTableRow();
    if (!row->init(index)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool IconTableRow::init(int index) {
    if (!TableViewCell::init()) return false;
    // Cells are created once per row and reused with it, so the row's capacity is fixed here.
    for (int k = 0; k < ColorTableRow::CELL_COUNT; ++k) {
        IconTableCell* cell = IconTableCell::create();
        if (!cell) return false;
        cell->setAnchorPoint(0.f, 0.f);
        cell->setPosition(static_cast<float>(k) * ColorTableCell::CELL_WIDTH + ColorTableRow::MARGIN_LEFT,
                          ColorTableRow::MARGIN_BOTTOM);
        addChild(cell);
        mvCells.push_back(cell);
    }
    setIdx(index);
    setContentSize(ColorTableRow::RowSize());
    return true;
}

void IconTableRow::setSprites(const std::vector<const PuzzleSprite*>& entries) {
    for (size_t k = 0; k < mvCells.size(); ++k) {
        IconTableCell* cell = mvCells[k];
        if (k < entries.size()) {
            cell->setSprite(entries[k]->msName);
            cell->miID = entries[k]->miID;
            cell->setVisible(true);
            // A reused row may still carry the highlight or the mark of its former icons, so both
            // are reset. The caller sets the new mark afterwards.
            cell->GetContainer()->setScale(1.f);
            cell->SetSelected(false);
        } else {
            // Spare cells of a short last row are only hidden and keep their old name, so hit
            // tests must check visibility.
            cell->setVisible(false);
        }
    }
}

// ---- data source ----------------------------------------------------------------------------

IconDataSource::IconDataSource(std::vector<PuzzleSprite*> catalogue) : mvCatalogue(std::move(catalogue)) {}

// The source takes over the entries passed to its constructor; pointers from GetCatalogue are
// valid only as long as it lives.
IconDataSource::~IconDataSource() {
    for (PuzzleSprite* entry : mvCatalogue) delete entry;
}

std::vector<PuzzleSprite*> IconDataSource::CreateCatalogue(const Profile* profile) {
    // The emblem goes in before the sorted tiles, so it is always entry 0 and the catalogue is
    // never empty. The caller owns the entries until it hands them to a source.
    std::vector<PuzzleSprite*> catalogue{new PuzzleSprite(0, kEmblem)};
    Config* config = Config::GetInstance();
    if (!profile || !config) return catalogue;
    std::vector<const PuzzleDefinition*> kept;
    // The set is ordered: ascending tile ids.
    for (int32_t id : profile->UnlockedPuzzles) {
        if (id == kShipTile) continue;
        const PuzzleDefinition* puzzle = config->GetGlobalPuzzleDefinition(static_cast<PUZZLE_ID>(id));
        if (!puzzle || !puzzle->IsInAlmanac()) continue;
        // A tile that can be researched counts only once its research is done; the others need
        // only be unlocked and in the almanac.
        if (puzzle->CanBeResearched() && profile->GetPuzzleResearchStatus(puzzle) != kResearchStatusResearched)
            continue;
        kept.push_back(puzzle);
    }
    // A stable sort keeps tiles that PuzzleSort ranks equal in ascending id order.
    std::stable_sort(kept.begin(), kept.end(), PuzzleSort);
    for (const PuzzleDefinition* puzzle : kept)
        catalogue.push_back(
            new PuzzleSprite(static_cast<int>(puzzle->GetPuzzleID()), puzzle->GetPngNameForDefaultGraphic()));
    return catalogue;
}

engine::Size IconDataSource::cellSizeForTable(engine::TableView*) {
    // The size is read on the first call and then kept for the life of the source.
    if (!mbRowSizeKnown) {
        mRowSize = ColorTableRow::RowSize();
        mbRowSizeKnown = true;
    }
    return mRowSize;
}

int IconDataSource::numberOfCellsInTableView(engine::TableView*) {
    const int perRow = std::max(1, ColorTableRow::CELL_COUNT);
    // Rounds up so that a part-filled row counts: 13 icons at 6 per row give (13 + 5) / 6 = 3
    // rows.
    return (static_cast<int>(mvCatalogue.size()) + perRow - 1) / perRow;
}

engine::TableViewCell* IconDataSource::tableCellAtIndex(engine::TableView* table, int idx) {
    const int perRow = std::max(1, ColorTableRow::CELL_COUNT);
    auto* row = table ? dynamic_cast<IconTableRow*>(table->dequeueCell()) : nullptr;
    if (!row) row = IconTableRow::create(idx);
    if (!row) return nullptr;
    row->setIdx(idx);
    std::vector<const PuzzleSprite*> entries;
    const int count = static_cast<int>(mvCatalogue.size());
    // With 13 icons at 6 per row, row 2 would span 12 to 17 but stops at the end of the list, so
    // it gets one entry and setSprites hides the other five cells.
    for (int i = idx * perRow; i < count && i < (idx + 1) * perRow; ++i) entries.push_back(mvCatalogue[i]);
    row->setSprites(entries);
    // Has to follow setSprites, which clears every mark it fills.
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k]->msName == msSelectedName) row->GetCells()[k]->SetSelected(true);
    return row;
}

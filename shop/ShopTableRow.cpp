/*
 * Fills a reusable grid row with shop entries and builds new cells only when the kind of page
 * changes. A data setter goes through Prepare, which calls changeMode if the present cells are of
 * another kind, then loads the entries and lets ShowCells hide the rest. Touch handling is
 * separate: SetInputEnabled hangs a listener on a market row, and the touch methods create and
 * drop a single bubble. changeMode switches that listener off, so input has to be enabled again
 * after a rebuild.
 */
#include "shop/ShopTableRow.h"

#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "shop/CastleEntityTableCell.h"
#include "shop/EntityTableCell.h"
#include "shop/ResourceEntityTableCell.h"
#include "shop/ShopCellParts.h"

using engine::Size;
using engine::Vec2;

namespace {
constexpr float kRowWidth = 398.f;
constexpr float kMarketRowWidth = 527.f;
constexpr float kFirstRowHeight = 137.f;
constexpr float kRowHeight = 133.f;
constexpr float kMarketRowHeight = 100.f;
constexpr float kCellSide = 127.f;
constexpr float kMarketCellSide = 95.f;
}  // namespace

ShopTableRow* ShopTableRow::create(unsigned index, VillageDefinition* village, LandDefinition* land,
                                   ITableCellDestructionListener* listener) {
    auto* row = new ShopTableRow(village, land, listener);
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    // No cells are made here: miKind is still 0, so the first data setter builds them. The index
    // must be set by then, because the row height depends on it.
    row->setIdx(static_cast<int>(index));
    row->autorelease();
    return row;
}

// The bubble hangs on the running scene, not on the row, so it would stay on screen if the row did
// not remove it. The listener's callbacks capture this and must be gone before the row is.
ShopTableRow::~ShopTableRow() {
    RemoveBubble();
    if (mpTouchListener) {
        if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
    }
    for (TableCell* cell : mvCells) cell->ClearDestructionListener();
}

// Folds the pages other than market and castles into one kind, so switching between them reuses
// the cells.
int ShopTableRow::KindOf(ShopMode mode) {
    if (mode == kShopModeMarket) return kShopModeMarket;
    if (mode == kShopModeCastles) return kShopModeCastles;
    return kShopModeBuildings;
}

Size ShopTableRow::getRowSize(ShopMode mode, int rowIndex) {
    if (mode == kShopModeMarket) return Size(kMarketRowWidth, kMarketRowHeight);
    return Size(kRowWidth, rowIndex == 0 ? kFirstRowHeight : kRowHeight);
}

Size ShopTableRow::getCellSize(ShopMode mode) {
    const float side = mode == kShopModeMarket ? kMarketCellSide : kCellSide;
    return Size(side, side);
}

int ShopTableRow::getMaxCellsCount(ShopMode mode) { return mode == kShopModeMarket ? 5 : 3; }

void ShopTableRow::changeMode(ShopMode mode) {
    SetInputEnabled(false);
    for (TableCell* cell : mvCells) cell->ClearDestructionListener();
    // The list holds plain pointers that stay valid only while the cells are children, so it is
    // emptied together with them.
    mvCells.clear();
    removeAllChildrenWithCleanup(true);
    miKind = KindOf(mode);
    setContentSize(getRowSize(mode, getIdx()));
    const Size cell = getCellSize(mode);
    const int count = getMaxCellsCount(mode);
    // The slots share the width evenly: 398 / 3 gives about 132.7 for a cell of 127, with centres
    // near 66.3, 199 and 331.7.
    const float width = getContentSize().width / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        TableCell* made = nullptr;
        if (miKind == kShopModeCastles)
            made = CastleEntityTableCell::create(mpLand, cell, mpListener);
        else if (miKind == kShopModeMarket)
            made = ResourceEntityTableCell::create(mpVillage, cell, true, mpListener);
        else
            made = EntityTableCell::createWithVillage(mpVillage, cell, mpListener);
        if (!made) continue;
        made->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // The height counts from the bottom edge, so cells keep their place when Prepare resizes
        // the row; the 4 extra units of the first row lie above them.
        made->setPosition(width * (static_cast<float>(i) + 0.5f), cell.height * 0.5f);
        made->setVisible(false);
        addChild(made, 0, kFirstCellTag + i);
        mvCells.push_back(made);
    }
}

void ShopTableRow::Prepare(ShopMode mode) {
    if (miKind != KindOf(mode)) changeMode(mode);
    // A reused row may come back at another index, where its height differs.
    setContentSize(getRowSize(mode, getIdx()));
}

void ShopTableRow::ShowCells(size_t shown) {
    for (size_t i = 0; i < mvCells.size(); ++i) {
        mvCells[i]->setVisible(i < shown);
        mvCells[i]->SetSelected(false);
    }
}

void ShopTableRow::setEntityData(const std::vector<EntityDefinition*>& entities) {
    // Must come first: it may replace the cells, and the cast below relies on their being of the
    // entity kind.
    Prepare(kShopModeBuildings);
    size_t i = 0;
    for (; i < entities.size() && i < mvCells.size(); ++i)
        static_cast<EntityTableCell*>(mvCells[i])->SetEntityDefinition(entities[i]);
    // i is now the number of cells filled: two entities in a row of three show cells 0 and 1 and
    // hide cell 2, and an empty list hides them all.
    ShowCells(i);
}

void ShopTableRow::setResourceData(const std::vector<ResourceDefinition*>& resources) {
    Prepare(kShopModeMarket);
    size_t i = 0;
    for (; i < resources.size() && i < mvCells.size(); ++i)
        static_cast<ResourceEntityTableCell*>(mvCells[i])->SetResourceDefinition(resources[i]);
    ShowCells(i);
}

void ShopTableRow::setCastleData(const std::vector<CastleEntityDefinition*>& castles) {
    Prepare(kShopModeCastles);
    size_t i = 0;
    for (; i < castles.size() && i < mvCells.size(); ++i) {
        auto* cell = static_cast<CastleEntityTableCell*>(mvCells[i]);
        // The cell keeps what it shows; clearing it first makes it read the land afresh.
        cell->SetEntity(nullptr);
        cell->SetEntity(castles[i]);
    }
    ShowCells(i);
}

void ShopTableRow::SetInputEnabled(bool enabled) {
    if (miKind != kShopModeMarket) enabled = false;
    // A listener exists exactly while input is on, so a repeated call changes nothing and cannot
    // add a second one.
    if (enabled == (mpTouchListener != nullptr)) return;
    if (enabled) {
        mpTouchListener = ShopCellParts::CreateTouchListener(
            [this](engine::Touch* touch, engine::Event* event) { return OnTouchBegan(touch, event); },
            [this](engine::Touch* touch, engine::Event* event) { OnTouchEnded(touch, event); },
            [this](engine::Touch* touch, engine::Event* event) { OnTouchMoved(touch, event); });
        if (mEventDispatcher) mEventDispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
    } else {
        RemoveBubble();
        if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
        mpTouchListener = nullptr;
    }
}

bool ShopTableRow::OnTouchBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 point = touch->getLocation();
    for (TableCell* cell : mvCells) {
        if (!cell->isVisible() || !ShopCellParts::WorldBox(cell).containsPoint(point)) continue;
        auto* resourceCell = dynamic_cast<ResourceEntityTableCell*>(cell);
        engine::Node* bubble =
            resourceCell ? ShopCellParts::CreateTileBubble(resourceCell->GetResourceDefinition(), mpVillage, point)
                         : nullptr;
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!bubble || !scene) continue;
        RemoveBubble();
        mpBubble = bubble;
        // The row holds its own reference, so mpBubble stays valid even if the scene drops its
        // children first; RemoveBubble gives it back.
        mpBubble->retain();
        scene->addChild(mpBubble, kBubbleZOrder);
        return true;
    }
    return false;
}

void ShopTableRow::OnTouchMoved(engine::Touch*, engine::Event*) { RemoveBubble(); }

void ShopTableRow::OnTouchEnded(engine::Touch*, engine::Event*) { RemoveBubble(); }

void ShopTableRow::RemoveBubble() {
    if (!mpBubble) return;
    mpBubble->removeFromParentAndCleanup(true);
    mpBubble->release();
    mpBubble = nullptr;
}

#pragma once
// One row of the shop's grid: three square cells of buildings, workers or tools, five of market
// resources, or three of castle pieces, left to right. A row shows up to a row's worth of entries;
// the cells it does not need stay hidden. At the market a finger held on a cell shows the bubble of
// the tile that produces the resource until the finger moves or lifts; the row's listener does not
// swallow, so the table still scrolls and taps.

#include <vector>

#include "core/popups/ShopMode.h"
#include "engine/ui/TableViewCell.h"

class CastleEntityDefinition;
class EntityDefinition;
class ITableCellDestructionListener;
class LandDefinition;
class ResourceDefinition;
class TableCell;
class VillageDefinition;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class ShopTableRow : public engine::TableViewCell {
public:
    static constexpr int kFirstCellTag = 1111;
    static constexpr int kBubbleZOrder = 42;

    static ShopTableRow* create(unsigned index, VillageDefinition* village, LandDefinition* land,
                                ITableCellDestructionListener* listener);
    /// Detaches its cells from the listener first.
    ~ShopTableRow() override;

    /// Removes every child and makes the row's cells for the kind.
    void changeMode(ShopMode mode);
    static engine::Size getRowSize(ShopMode mode, int rowIndex);
    static engine::Size getCellSize(ShopMode mode);
    static int getMaxCellsCount(ShopMode mode);

    void setEntityData(const std::vector<EntityDefinition*>& entities);
    void setResourceData(const std::vector<ResourceDefinition*>& resources);
    void setCastleData(const std::vector<CastleEntityDefinition*>& castles);

    /// Market rows only: the tile bubble's listener on or off.
    void SetInputEnabled(bool enabled);
    bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
    void OnTouchMoved(engine::Touch* touch, engine::Event* event);
    void OnTouchEnded(engine::Touch* touch, engine::Event* event);

    /// 0 before the first change; else the kind of its cells (1 for every entity page).
    int GetKind() const { return miKind; }
    const std::vector<TableCell*>& GetCells() const { return mvCells; }
    engine::Node* GetBubble() const { return mpBubble; }

private:
    ShopTableRow(VillageDefinition* village, LandDefinition* land, ITableCellDestructionListener* listener)
        : mpVillage(village), mpLand(land), mpListener(listener) {}
    static int KindOf(ShopMode mode);
    /// Rebuilds for the mode when its kind differs; then sizes the row for its index.
    void Prepare(ShopMode mode);
    /// Cell i visible and deselected when it shows an entry, hidden and deselected otherwise.
    void ShowCells(size_t shown);
    void RemoveBubble();

    int miKind = 0;
    std::vector<TableCell*> mvCells;
    VillageDefinition* mpVillage;
    LandDefinition* mpLand;
    ITableCellDestructionListener* mpListener;
    engine::Node* mpBubble = nullptr;
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
};

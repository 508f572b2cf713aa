#pragma once
// The shop grid's rows for the list of the page shown: ceil(entries / cells per row) rows, each
// showing its slice of the list, upper rows drawn over lower ones. It keeps the selected index and
// the cell that shows it, and forgets that cell when the table frees it.

#include <vector>

#include "core/popups/ShopMode.h"
#include "engine/ui/TableView.h"
#include "ui/TableCell.h"

class CastleEntityDefinition;
class EntityDefinition;
class LandDefinition;
class ResourceDefinition;
class VillageDefinition;

class ShopDataSource : public engine::TableViewDataSource, public ITableCellDestructionListener {
public:
    static constexpr int kNoSelection = -1;

    ShopDataSource(VillageDefinition* village, LandDefinition* land) : mpVillage(village), mpLand(land) {}

    void changeToBuildingsMode(const std::vector<EntityDefinition*>& entities);
    void changeToWorkersMode(const std::vector<EntityDefinition*>& entities);
    void changeToToolsMode(const std::vector<EntityDefinition*>& entities);
    void changeToMarketMode(const std::vector<ResourceDefinition*>& resources);
    void changeToCastleMode(const std::vector<CastleEntityDefinition*>& castles);

    /// The index already stored is ignored; a visible cell is selected, the previous one deselected.
    void setSelectedCellIdx(unsigned index, TableCell* cell);
    int GetSelectedIndex() const { return miSelectedIndex; }
    TableCell* GetSelectedCell() const { return mpSelectedCell; }

    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    void HandleEntityTableCellDestruction(TableCell* cell) override;

    /// 0 before the first list.
    int GetMode() const { return meMode; }
    /// Entries of the current list.
    size_t GetCount() const;
    const std::vector<EntityDefinition*>& GetEntities() const { return mvEntities; }
    const std::vector<ResourceDefinition*>& GetResources() const { return mvResources; }
    const std::vector<CastleEntityDefinition*>& GetCastles() const { return mvCastles; }

private:
    void Reset(int mode);
    /// Selects `cell` and deselects the one selected before when it is another.
    void Select(TableCell* cell);

    int meMode = 0;
    int miSelectedIndex = kNoSelection;
    TableCell* mpSelectedCell = nullptr;
    VillageDefinition* mpVillage;
    LandDefinition* mpLand;
    std::vector<ResourceDefinition*> mvResources;
    std::vector<EntityDefinition*> mvEntities;
    std::vector<CastleEntityDefinition*> mvCastles;
};

#pragma once
// The market's cell of one resource: its icon, the amount the village holds on a badge, and a red
// tile when there is nothing to sell (none held, or a sell value below 1).

#include "ui/TableCell.h"

class ResourceDefinition;
class SRCounter;
class SRScale9Node;
class VillageDefinition;

namespace engine {
class Sprite;
}

class ResourceEntityTableCell : public TableCell {
public:
    static ResourceEntityTableCell* create(VillageDefinition* village, const engine::Size& size, bool fit,
                                           ITableCellDestructionListener* listener);
    /// With `fit` the icon fits inside 90 % of the cell, never enlarged; otherwise it is scaled 0.9.
    bool init(VillageDefinition* village, const engine::Size& size, bool fit);

    void SetResourceDefinition(ResourceDefinition* resource);
    ResourceDefinition* GetResourceDefinition() const { return mpResource; }
    void SetSelected(bool selected) override;

    int GetHeld() const { return miHeld; }
    bool IsRed() const { return mbRed; }
    SRScale9Node* GetTile() const { return mpTile; }
    engine::Sprite* GetIcon() const { return mpIcon; }
    SRScale9Node* GetBorder() const { return mpBorder; }
    SRCounter* GetCounter() const { return mpCounter; }

private:
    explicit ResourceEntityTableCell(ITableCellDestructionListener* listener) : TableCell(listener) {}
    void PlaceCounter();

    VillageDefinition* mpVillage = nullptr;
    bool mbFit = true;
    ResourceDefinition* mpResource = nullptr;
    int miHeld = 0;
    bool mbRed = false;
    SRScale9Node* mpTile = nullptr;
    engine::Sprite* mpIcon = nullptr;
    SRScale9Node* mpBorder = nullptr;
    SRCounter* mpCounter = nullptr;
};

#pragma once
// The shop's cell of one castle building or decoration of the land: a normal tile when the player can
// pay for it and build it now (its required castle pieces built, the level reached), a red one
// otherwise; the picture; the built count; and, for decorations, four corner marks whose frame says
// whether it is affordable.

#include "ui/TableCell.h"

class CastleEntityDefinition;
class LandDefinition;
class SRScale9Node;
class SRScaleBar;

class CastleEntityTableCell : public TableCell {
public:
    static constexpr uint8_t kPictureOpacity = 229;

    static CastleEntityTableCell* create(LandDefinition* land, const engine::Size& size,
                                         ITableCellDestructionListener* listener);
    bool init(const engine::Size& size);

    /// The entity already shown changes nothing.
    void SetEntity(CastleEntityDefinition* castle);
    CastleEntityDefinition* GetEntity() const { return mpEntity; }
    void SetSelected(bool selected) override;
    /// The marker's first swing ends here; castle cells show no marker.
    void NewMarkerFirstDeviationCallback(engine::Node*) {}

    int GetBuiltCount() const { return miBuilt; }
    bool IsAffordable() const { return mbAffordable; }
    SRScale9Node* GetTile() const { return mpTile; }
    engine::Node* GetPicture() const { return mpPicture; }
    SRScale9Node* GetBorder() const { return mpBorder; }
    SRScaleBar* GetCountBar() const { return mpCountBar; }

private:
    CastleEntityTableCell(LandDefinition* land, ITableCellDestructionListener* listener)
        : TableCell(listener), mpLand(land) {}
    void AddCorners(bool affordable);

    LandDefinition* mpLand;
    CastleEntityDefinition* mpEntity = nullptr;
    int miBuilt = 0;
    bool mbAffordable = false;
    SRScale9Node* mpTile = nullptr;
    engine::Node* mpPicture = nullptr;
    SRScale9Node* mpBorder = nullptr;
    SRScaleBar* mpCountBar = nullptr;
};

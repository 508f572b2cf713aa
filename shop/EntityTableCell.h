#pragma once
// The square cell of one building, worker or tool: in the shop's grid (made with a village) and in
// the board's tool panel (made with the board's ruleset). It shows at a glance whether the entry can
// be had now (a normal or a red tile), its picture (a flat ghost with a lock while its level,
// buildings or influence are not met), the owned count, the "new" marker, the coin marker of an
// entry priced only in currency, and the selection border. On the board a tool the player holds none
// of shows its instant price and the "use" badge instead of a count.
//
// Other code finds parts by tag: 1112 the lock, 1234 the coin marker and the board's two badges,
// 156 a suggestion pointer. Every SetEntityDefinition rebuilds all children.

#include "engine/scene/Node.h"
#include "ui/TableCell.h"

class EntityDefinition;
class GameRuleset;
class SRScale9Node;
class SRScaleBar;
class VillageDefinition;

namespace engine {
class Sprite;
}

class EntityTableCell : public TableCell {
public:
    static constexpr int kLockerTag = 1112;
    static constexpr int kCoinTag = 1234;
    static constexpr int kFingerTag = 156;
    static constexpr float kLockerInset = 6.f;
    static constexpr uint8_t kPictureOpacity = 229;
    static constexpr uint8_t kGhostOpacity = 100;

    /// Shop use; the ruleset is the village's.
    static EntityTableCell* createWithVillage(VillageDefinition* village, const engine::Size& size,
                                              ITableCellDestructionListener* listener);
    /// Board use: no village, the board's ruleset.
    static EntityTableCell* createForBoard(GameRuleset* ruleset, const engine::Size& size,
                                           ITableCellDestructionListener* listener);
    /// Without a ruleset the village's is taken.
    bool init(VillageDefinition* village, GameRuleset* ruleset, const engine::Size& size, bool shopUse);

    /// Shows the entity and keeps it; null leaves the cell empty.
    void SetEntityDefinition(EntityDefinition* entity);
    EntityDefinition* GetEntityDefinition() const { return mpEntity; }
    /// Shows or hides the border; selecting drops the "new" marker, clears the mark and sends 114.
    void SetSelected(bool selected) override;
    /// The lock 6 points inside the bottom-right corner, once.
    void AddLocker();
    bool HasLocker() const;
    /// A tapping pointer at the centre, once; with fade it fades in over 0.4 s.
    void SpawnFinger(bool fade);
    bool HasFinger() const;
    /// With fade it fades out over 0.2 s before it goes.
    void RemoveFinger(bool fade);
    /// Drops every child tagged 1234.
    void RemoveCoin();

    bool IsShopUse() const { return mbShopUse; }
    int GetOwnedCount() const { return miOwned; }
    bool IsRed() const { return mbRed; }
    SRScale9Node* GetTile() const { return mpTile; }
    engine::Node* GetPicture() const { return mpPicture; }
    SRScale9Node* GetBorder() const { return mpBorder; }
    engine::Sprite* GetNewMarker() const { return mpNewMarker; }
    SRScaleBar* GetCountBar() const { return mpCountBar; }

private:
    explicit EntityTableCell(ITableCellDestructionListener* listener) : TableCell(listener) {}

    void AddPicture(bool requirementsMet);
    void AddNewMarker();
    void AddCountOrBadges(bool atLimit);
    /// The count bar to the lock's left when the cell has both.
    void PlaceCountBesideLocker();
    /// The board's price: the instant price on a bar of the currency's frames.
    engine::Node* CreateToolBuyContent();
    engine::Node* CreateToolBuyBackground();
    engine::Node* CreateUseNode();
    void NewMarkerFirstDeviationCallback(engine::Node* marker);

    VillageDefinition* mpVillage = nullptr;
    GameRuleset* mpRuleset = nullptr;
    bool mbShopUse = false;
    EntityDefinition* mpEntity = nullptr;
    int miOwned = 0;
    bool mbRed = false;
    SRScale9Node* mpTile = nullptr;
    engine::Node* mpPicture = nullptr;
    SRScale9Node* mpBorder = nullptr;
    engine::Sprite* mpNewMarker = nullptr;
    SRScaleBar* mpCountBar = nullptr;
};

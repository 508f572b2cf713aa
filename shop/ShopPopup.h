#pragma once
// The shop (popup type 1): a grid of the page's entries on the left and the selected entry's pane
// on the right, in five pages (buildings, workers, tools, market, castles). The shop changes
// nothing itself: it checks that a purchase can be made, asks for more currency when it cannot,
// and sends the purchase as a bus request that the village scene or the kingdom's land layer
// carries out; then it refreshes in place (tools, resources) or closes (buildings, workers, castle
// pieces). Leaving a page or closing clears the "new" marks of the page's entries.
//
// Only the scene's popup factory builds it. A request for another page while the shop is open
// switches the page in place; a request for the page shown is refused.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/popups/PopupData.h"
#include "core/popups/ShopMode.h"
#include "core/popups/StorePopupData.h"
#include "engine/ui/TableView.h"
#include "ui/popups/SRPopup.h"

class BaseEntity;
class EntityDefinition;
class InfoNode;
class LandDefinition;
class ShopDataSource;
class SRScale9Node;
class VillageDefinition;

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class ShopPopup : public SRPopup, public engine::TableViewDelegate, public VRNEventListener {
public:
    static constexpr float kShopWidth = 873.f;
    static constexpr float kShopHeight = 490.f;
    static constexpr float kListWidth = 440.f;
    static constexpr float kMarketListWidth = 553.f;
    static constexpr float kPanelHeight = 464.f;
    static constexpr float kInset = 13.f;
    static constexpr float kInfoNodeWidth = 398.f;
    static constexpr float kMarketInfoNodeWidth = 263.f;
    static constexpr float kPaneRight = 860.f;
    static constexpr float kWatermarkHeight = 271.f;
    static constexpr int kCloseMenuTag = 124;
    static constexpr int kFingerTag = 156;
    static constexpr int kSelectSound = 87;
    static constexpr int kToolBuiltSound = 101;
    static constexpr int kPortalWorker = 2012;
    static constexpr int kWorkersPart = 8;
    static constexpr int kNoSelection = -1;

    static ShopPopup* create(SRScene* scene, ShopMode mode, int suggestedEntityId);
    ~ShopPopup() override;
    bool init(ShopMode mode, int suggestedEntityId);
    using SRPopup::init;

    /// True when the mode differs from the shown one.
    bool CanChangeMode(ShopMode mode) const { return mode != meMode; }
    /// False when the mode is the shown one; otherwise switches to it in place and sends 282.
    bool ChangeMode(ShopMode mode);
    ShopMode GetMode() const { return meMode; }

    bool SelectItemByIndex(unsigned index);
    void RefreshAll();
    /// Reloads the table at the same scroll offset.
    void RefreshList();

    // The panes' callbacks and the close button.
    void BuildItem();
    void BuyItem();
    void BuyDecoration();
    void BuyResource();
    void SellResource();
    void CloseShop();

    /// The close menu and the pane's input.
    void SetButtonsEnabled(bool enabled);
    /// A building's bubble opened above: the buttons work under it.
    void HandlePopupOpenedAbove(SRPopupType above) override {
        if (above == kSRPopupTypeNonBlocking) SetButtonsEnabled(true);
    }
    bool AreButtonsEnabled() const { return mbButtonsEnabled; }

    /// Always over 0.1 s.
    void HidePopup(float duration, bool destroy) override;
    void SetInputEnabled(bool enabled) override;
    void HandleHideAnimationFinished() override;
    /// Sends 288, then asks the scene to destroy the shop.
    void SelfDestroy() override;

    void RegisterEvents() override;
    void UnregisterEvents();
    bool HandleEvent(const VRNEvent* event) override;

    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    static float GetShopWidth() { return kShopWidth; }
    static float GetListWidth(ShopMode mode) { return mode == kShopModeMarket ? kMarketListWidth : kListWidth; }
    static float GetInfoNodeWidth(ShopMode mode) {
        return mode == kShopModeMarket ? kMarketInfoNodeWidth : kInfoNodeWidth;
    }

    int GetSelectedIndex() const { return miSelectedIndex; }
    int GetSuggestedEntityId() const { return miSuggestedEntityId; }
    ShopDataSource* GetDataSource() const { return mpDataSource.get(); }
    InfoNode* GetInfoNode() const { return mpInfoNode; }
    engine::TableView* GetTableView() const { return mpTableView; }
    SRScale9Node* GetFrame() const { return mpFrame; }
    SRScale9Node* GetListPanel() const { return mpListPanel; }
    engine::Sprite* GetWatermark() const { return mpWatermark; }
    engine::Menu* GetCloseMenu() const { return mpCloseMenu; }
    /// The entry shown at the index of the current list, or null.
    BaseEntity* GetEntry(unsigned index) const;

protected:
    /// Mode 0 until the first ChangeMode.
    explicit ShopPopup(SRScene* scene, ShopMode mode = static_cast<ShopMode>(0));

private:
    void initLayoutForMode(ShopMode mode);
    void createInfoNode(const engine::Size& size);
    void RemoveNewMarkersFromPreviousList();
    /// The list of the mode into the data source.
    void FillList(ShopMode mode);
    /// The selected entity of pages 1 to 3, or null.
    EntityDefinition* SelectedEntity() const;
    /// The village's own count against its limit.
    bool IsBelowLimit(const EntityDefinition* entity) const;

    ShopMode meMode;
    int miSelectedIndex = kNoSelection;
    int miSuggestedEntityId = -1;
    VillageDefinition* mpVillage = nullptr;
    LandDefinition* mpLand = nullptr;
    std::unique_ptr<ShopDataSource> mpDataSource;
    SRScale9Node* mpFrame = nullptr;
    SRScale9Node* mpListPanel = nullptr;
    engine::Sprite* mpWatermark = nullptr;
    SRScale9Node* mpOverlay = nullptr;
    engine::TableView* mpTableView = nullptr;
    InfoNode* mpInfoNode = nullptr;
    engine::Menu* mpCloseMenu = nullptr;
    bool mbButtonsEnabled = true;
};

#pragma once
// The trade offers of the trade port (popup type 47): one row per running offer, most time left at
// the bottom, and a skip button that pays to replace them all. The popup owns no offer: the port
// keeps, times and rerolls them and announces each change (event 300); the village scene carries
// out a bought offer (event 298). When offers change the rows slide out and in again.

#include <cstdint>
#include <map>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/popups/PopupData.h"
#include "engine/ui/TableView.h"
#include "ui/popups/SRPopup.h"

class SRButton;
namespace engine {
class Menu;
}  // namespace engine
class TradeOfferCell;
class TradeOfferDefinition;
class TradePort;

class TradeOffersPopupData : public PopupData {
public:
    TradeOffersPopupData(TradePort* port, const std::map<int32_t, int32_t>* resources)
        : mpTradePort(port), mpResources(resources) {}
    TradePort* mpTradePort;
    /// The village's resource counts by resource id; not owned.
    const std::map<int32_t, int32_t>* mpResources;
};

/// 298: the player trades the offer; the payload is a TradeOfferData.
class VRNEventBuyTradeOffer : public VRNEvent {
public:
    explicit VRNEventBuyTradeOffer(IVRNEventData* data) : VRNEvent("Buy trade offer", kVRNEventBuyTradeOffer, data) {}
};

/// 305: the player paid to replace all offers of the village in the payload.
class VRNEventRerollAllTradeOffers : public VRNEvent {
public:
    explicit VRNEventRerollAllTradeOffers(int villageId)
        : VRNEvent("Reroll all trade offers", kVRNEventRerollAllTradeOffers, new VRNEventData<int>(villageId)) {}
};

class TradeOffersPopup : public SRPopup,
                         public VRNEventListener,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
public:
    static constexpr int kUpdateActionTag = 112;
    static constexpr int kFirstRowTag = 111;
    static constexpr float kUpdateDelay = 1.15f;
    static constexpr float kSlideTime = 0.35f;
    static constexpr float kRefreshTime = 1.05f;
    static constexpr float kTableHeight = 388.f;
    static constexpr float kPopupHeight = 557.f;
    static constexpr float kSkipY = 57.5f;
    static constexpr int kBuySound = 171;
    static constexpr const char* kSkipSource = "Trade port";

    static TradeOffersPopup* Create(SRScene* scene, TradePort* port, const std::map<int32_t, int32_t>* resources);
    ~TradeOffersPopup() override;

    bool Initialize();

    void ShowPopup(float duration) override;
    void SetInputEnabled(bool enabled) override;

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView*) override { return 1; }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    bool CanTradeWithOffer(const TradeOfferDefinition* offer) const;
    float GetTimeLeftOnOffer(const TradeOfferDefinition* offer) const;
    void BuyTradeOffer(TradeOfferCell* row);
    void SkipTradeOffers();
    /// Seconds until the rows stop moving: 1.05 when some slide, else 0.
    float RefreshList();

    /// The trade-port tier the village has built: 3, 2, 1 for buildings 200, 199, 198, else 0.
    static int TradePortTier();

    bool IsInputEnabled() const { return mbInputEnabled; }
    const std::vector<TradeOfferCell*>& GetRows() const { return mvRows; }
    engine::TableView* GetTable() const { return mpTable; }
    SRButton* GetSkipButton() const { return mpSkipButton; }
    const engine::Size& GetRowSize() const { return mRowSize; }
    const engine::Size& GetSlotSize() const { return mSlotSize; }

private:
    TradeOffersPopup(SRScene* scene, TradePort* port, const std::map<int32_t, int32_t>* resources);
    /// Rows of the table cell that show an offer, by tag.
    std::vector<TradeOfferCell*> ShownRows() const;
    void RunUpdate();

    TradePort* mpTradePort;
    const std::map<int32_t, int32_t>* mpResources;
    std::vector<TradeOfferCell*> mvRows;  ///< retained
    bool mbRefreshAtOnce = false;
    engine::Size mRowSize{464.f, 105.f};
    engine::Size mSlotSize;
    engine::Size mInnerSize;
    engine::Menu* mpMenu = nullptr;
    engine::TableView* mpTable = nullptr;
    SRButton* mpSkipButton = nullptr;
};

#pragma once
// One page of the in-app store: the active offers of a tab in a vertical table, two store rows to a
// table row (a daily bundle across a row of its own, first). Touching a row marks its offer seen;
// touching its price button buys it through the store front. The page follows the store's state
// (259) for the rows it builds and rebuilds its rows on 261.

#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/localisation/LocalisationManager.h"
#include "core/popups/InAppTabs.h"
#include "engine/ui/TableView.h"
#include "shop/InAppStoreState.h"
#include "ui/TableCell.h"

class InAppDefinition;
class InAppTableCell;

namespace engine {
class EventListenerTouchOneByOne;
}

class InAppsTab : public engine::Node,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate,
                  public ITableCellDestructionListener,
                  public VRNEventListener {
public:
    static constexpr int CELLS_IN_ROW = 2;
    /// The first store row's tag; a row's tag is this plus its entry's index in the list.
    static constexpr int TABLE_CELL_TAG = 111;
    static constexpr int EXCLAMATION_MARK_TAG = 112;
    static constexpr float CELL_WIDTH = 366.f;
    static constexpr float CELL_HEIGHT = 144.f;
    static constexpr float CELL_HORIZONTAL_MARGIN = 7.f;
    static constexpr float CELL_VERTICAL_MARGIN = 7.f;
    static constexpr float BUNDLE_CELL_VERTICAL_MARGIN = 40.f;
    static constexpr float TABLE_VIEW_MARGIN = 13.f;
    static constexpr float ONE_TIME_OFFER_WIDE_CELL_WIDTH = 475.f;
    static constexpr float ONE_TIME_OFFER_NARROW_CELL_WIDTH = 376.f;
    static constexpr float ONE_TIME_OFFER_CELL_HEIGHT = 350.f;
    static constexpr engine::Size ROW_SIZE{746.f, 151.f};
    static constexpr float FIRST_ROW_EXTRA = 10.f;
    static constexpr float COLUMN_STEP = 373.f;
    static constexpr float ROW_X = 12.f;
    static constexpr float ROW_Y = 3.5f;
    static constexpr float BUNDLE_ROW_Y = 43.5f;
    static constexpr float PRICE_SCALE_STEP = 0.03f;
    static constexpr float PRICE_MARGIN = 5.f;
    static constexpr const char* MARK_FRAME = "gui_almanac_notification_01.png";

    static InAppsTab* create(const engine::Size& size, InAppTabs tab);
    /// The rows go while the page is still whole: they tell it of their destruction.
    ~InAppsTab() override;

    void RefreshList();
    void HandleInAppTouched(InAppDefinition* definition);
    engine::Vec2 GetTableOffset() const;
    void SetTableOffset(const engine::Vec2& offset);
    void SetInputEnabled(bool enabled);

    /// Both exist and a's priority is lower.
    static bool CompareInApps(const InAppDefinition* a, const InAppDefinition* b);
    /// Both exist and a's sale value is higher.
    static bool CompareBundlesInApps(const InAppDefinition* a, const InAppDefinition* b);
    /// Both exist, are not empty, of one length and equal element by element.
    static bool CompareIntVectors(const std::vector<int>* a, const std::vector<int>* b);

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    void UnregisterEvents();

    engine::Size cellSizeForTable(engine::TableView*) override { return ROW_SIZE; }
    engine::Size tableCellSizeForIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void HandleEntityTableCellDestruction(TableCell* cell) override;

    InAppTabs GetTab() const { return meTab; }
    InAppStoreState GetStoreState() const { return meStoreState; }
    FontConfigType GetDescriptionFont() const { return meDescriptionFont; }
    float GetStorePriceScale() const { return mfStorePriceScale; }
    float GetOtherPriceScale() const { return mfOtherPriceScale; }
    const std::vector<InAppDefinition*>& GetInApps() const { return mvInApps; }
    engine::TableView* GetTableView() const { return mpTableView; }
    /// The index of the first entry of table row `row`.
    int FirstEntryOfRow(int row) const;
    /// The store row a touch at `point` (the table row's space) lands on, or null.
    InAppTableCell* TouchedRow(engine::TableViewCell* cell, const engine::Vec2& point) const;

private:
    // The store rows made with this tab as their destruction listener: a row may outlive the tab
    // (held by the frame's pool), so the tab lets go of those still standing when it goes.
    std::vector<TableCell*> mvListenedRows;

    explicit InAppsTab(InAppTabs tab);
    bool init(const engine::Size& size);
    void CollectInApps();
    bool HasDailyBundleRow() const;

    InAppTabs meTab;
    InAppStoreState meStoreState = kInAppStoreStateReady;
    FontConfigType meDescriptionFont = kFontConfigRegular30;
    float mfStorePriceScale = 1.f;
    float mfOtherPriceScale = 1.f;
    std::vector<InAppDefinition*> mvInApps;
    engine::TableView* mpTableView = nullptr;
    /// Retained while set.
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
};

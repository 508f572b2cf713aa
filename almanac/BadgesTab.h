#pragma once
// The kingdom's badges, the left page of the almanac's kingdom mode: one row per badge group the
// player has started, opening at the first row with a reward to collect. Score changes (238) and
// completed tiers (160) refresh the rows on show, except while a row is collecting.

#include <vector>

#include "almanac/AlmanacLeftTab.h"
#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "ui/TableCell.h"

class BadgesTab : public AlmanacLeftTab,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate,
                  public ITableCellDestructionListener,
                  public VRNEventListener {
public:
    static constexpr int kBadgeCellTag = 1243;
    static constexpr float kRowWidth = 441.f;

    /// Null when the table view cannot be made.
    static BadgesTab* create(float width, float height);
    ~BadgesTab() override;
    bool init(float width, float height);

    void SuggestCollectingReward(int badgeGroup);
    void StopSuggesting();
    void HaltRefresh() { mbHalted = true; }
    void ResumeRefresh(bool refresh);
    void RefreshList();
    void ScrollToBadge(int row);

    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}
    void HandleEntityTableCellDestruction(TableCell*) override {}
    bool HandleEvent(const VRNEvent* event) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView*) override { return static_cast<int>(mvRows.size()); }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int index) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void RegisterEvents() override;

    /// 114 for up to five tiers, 60 more for each further row of five pips.
    static float RowHeightForTiers(int tiers);
    const std::vector<int>& GetRows() const { return mvRows; }
    int GetFirstClaimableRow() const { return miFirstClaimableRow; }
    engine::TableView* GetTableView() const { return mpTableView; }
    bool IsHalted() const { return mbHalted; }

    /// The badge group hinted at, -1 none.
    int miSuggestedBadgeGroup = -1;

private:
    BadgesTab() = default;

    std::vector<int> mvRows;
    int miFirstClaimableRow = -1;
    engine::TableView* mpTableView = nullptr;
    engine::Size mViewSize;
    bool mbHalted = false;
};

#pragma once
// The almanac's left page in the challenges mode: the challenges of where the player is, one row
// each: the caravan's while a caravan travels, the village's story challenges while the village is
// under way, its endless ones once it is finished. With nothing to list it shows the herald's
// empty-state panel. The mode and the choice of list or empty state are made once: on a change
// of the lists (156) the book builds the page anew.

#include "almanac/AlmanacLeftTab.h"
#include "challenges/ChallengeManagerInterface.h"
#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "ui/TableCell.h"

class StoryChallengesTab : public AlmanacLeftTab,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate,
                           public ITableCellDestructionListener,
                           public VRNEventListener {
public:
    static constexpr int kRowTag = 1200;
    static constexpr int kEmptyStateTag = 2345;
    static constexpr float kCellWidth = 440.f;
    static constexpr float kCellHeight = 160.f;

    static StoryChallengesTab* create(float width, float height);
    ~StoryChallengesTab() override;

    bool init(float width, float height);
    void initForNoChallenges();
    void RefreshList();
    /// False when the row was selected already; the row's next build shows it selected.
    bool SelectCellByIndex(unsigned index);

    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}
    void HandleEntityTableCellDestruction(TableCell* cell) override;
    bool HandleEvent(const VRNEvent*) override { return false; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return {kCellWidth, kCellHeight}; }
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void RegisterEvents() override {}

    /// 1 story, 2 endless, 3 caravan, 5 nothing to list.
    ChallengeMode GetShownMode() const { return meShownMode; }
    engine::TableView* GetTableView() const { return mpTableView; }
    TableCell* GetSelectedCell() const { return mpSelectedCell; }

private:
    StoryChallengesTab() = default;
    static ChallengeMode DecideMode();
    static bool VillageInEndlessMode();

    ChallengeMode meShownMode = 5;
    engine::TableView* mpTableView = nullptr;
    engine::Size mTableSize;
    int miSelectedRow = -2147483648;
    TableCell* mpSelectedCell = nullptr;
};

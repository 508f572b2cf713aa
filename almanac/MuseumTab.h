#pragma once
// The museum of collections, the left page of the almanac's museum mode: the player's unlocked
// collections in the table's row order, opened at the first one whose reward waits, or a friend's
// collections from his kingdom record, read-only. A claim elsewhere (158) rebuilds the rows.

#include <vector>

#include "almanac/AlmanacLeftTab.h"
#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "ui/TableCell.h"

class CollectionDefinition;
class ServerCollectionData;
class ServerKingdomData;

class MuseumTab : public AlmanacLeftTab,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate,
                  public ITableCellDestructionListener,
                  public VRNEventListener {
public:
    static constexpr int kRowTag = 12000;
    static constexpr int kNewMarkTag = 1112;
    static constexpr int kEmptyStateTag = 1234;
    static constexpr float kRowWidth = 440.f;
    static constexpr float kRowHeight = 174.f;

    static MuseumTab* create(float width, float height);
    /// A friend's museum; the record is not owned (the book keeps it while it is open).
    static MuseumTab* create(float width, float height, const ServerKingdomData* friendKingdom);
    ~MuseumTab() override;

    bool init(float width, float height);
    bool init(float width, float height, const ServerKingdomData* friendKingdom);
    /// Reloads the rows with the top of the list where it was; without rows, the empty-state bubble.
    void RefreshList();
    /// Brings `row` to the top of the view (the end of the list when it cannot reach it); false
    /// when the list is shorter than the view or the row is negative.
    bool ScrollToCollection(int row);

    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}
    void HandleEntityTableCellDestruction(TableCell*) override {}
    bool HandleEvent(const VRNEvent* event) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return {kRowWidth, kRowHeight}; }
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void RegisterEvents() override;
    void UnregisterEvents();

    engine::TableView* GetTableView() const { return mpTableView; }
    const std::vector<CollectionDefinition*>& GetCollections() const { return mvCollections; }
    const std::vector<const ServerCollectionData*>& GetFriendCollections() const { return mvFriendCollections; }
    const ServerKingdomData* GetFriendRecord() const { return mpFriendKingdom; }

private:
    MuseumTab() = default;
    engine::TableView* CreateTable(float width, float height);
    void BuildEmptyState();

    const ServerKingdomData* mpFriendKingdom = nullptr;
    engine::TableView* mpTableView = nullptr;
    engine::Size mTableSize;
    std::vector<CollectionDefinition*> mvCollections;
    std::vector<const ServerCollectionData*> mvFriendCollections;
};

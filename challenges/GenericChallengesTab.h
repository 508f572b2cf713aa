#pragma once
// The almanac's right page in the challenges mode while the village is under way: its active
// generic challenges, finished ones first, and under them either a reroll of them all for a price
// with the buy-more offer of extra slots, or a line telling what there is to do. The rows follow
// the generic list through 157.

#include <vector>

#include "almanac/AlmanacRightTab.h"
#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "ui/TableCell.h"

class ChallengeDefinition;
class SRButton;
class VillageDefinition;

namespace engine {
class Label;
class Menu;
}  // namespace engine

/// True when both exist, `a` is finished and `b` is not.
bool SortChallengesByDoneStatus(ChallengeDefinition* a, ChallengeDefinition* b);

class GenericChallengesTab : public AlmanacRightTab,
                             public engine::TableViewDataSource,
                             public engine::TableViewDelegate,
                             public ITableCellDestructionListener,
                             public VRNEventListener {
public:
    static constexpr int kRowTag = 1234;
    static constexpr float kCellWidth = 298.f;
    static constexpr float kCellHeight = 160.f;
    /// How far the list gives way to the buy-more button.
    static constexpr float kBuyMoreShift = 75.f;

    static GenericChallengesTab* create(VillageDefinition* village, float width, float height);
    ~GenericChallengesTab() override;

    bool init(VillageDefinition* village, float width, float height);
    void RefreshList();
    void RefreshShuffleButtonVisibility();
    void ReshuffleButtonCallback();
    void onBuyMoreIAP();
    /// False when the row was selected already; the row's next build shows it selected.
    bool SelectCellByIndex(unsigned index);

    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}
    void HandleEntityTableCellDestruction(TableCell* cell) override;
    bool HandleEvent(const VRNEvent* event) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return {kCellWidth, kCellHeight}; }
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void RegisterEvents() override;
    void UnregisterEvents();

    const std::vector<ChallengeDefinition*>& GetChallenges() const { return mvChallenges; }
    engine::TableView* GetTableView() const { return mpTableView; }
    SRButton* GetRerollButton() const { return mpRerollButton; }
    SRButton* GetBuyMoreButton() const { return mpBuyMoreButton; }
    engine::Label* GetInformationLabel() const { return mpInformationLabel; }
    TableCell* GetSelectedCell() const { return mpSelectedCell; }

private:
    GenericChallengesTab() = default;
    void CollectChallenges();
    void SetBuyMoreShown(bool shown);

    engine::TableView* mpTableView = nullptr;
    VillageDefinition* mpVillageDefinition = nullptr;
    engine::Menu* mpMenu = nullptr;
    int miSelectedRow = -2147483648;
    TableCell* mpSelectedCell = nullptr;
    engine::Size mTableSize;
    std::vector<ChallengeDefinition*> mvChallenges;
    SRButton* mpRerollButton = nullptr;
    SRButton* mpBuyMoreButton = nullptr;
    engine::Label* mpInformationLabel = nullptr;
};

#pragma once
// The tile list, the left page of the almanac's tiles mode: every almanac tile by group in one tall
// cell of a scrolling table, each with its discovery, new, research, active-member and rare marks.
// Touching a tile selects it (event 168, which the description page follows). The whole list is
// rebuilt on a research completion (170), a refresh request (167) and a selection request (231),
// keeping the scroll position's top and the selection.

#include <map>
#include <vector>

#include "almanac/AlmanacLeftTab.h"
#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "ui/TableCell.h"

class PuzzleDefinition;
class VillageDefinition;

namespace engine {
class Sprite;
}

class PuzzlepediaTab : public AlmanacLeftTab,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate,
                       public ITableCellDestructionListener,
                       public VRNEventListener {
public:
    static constexpr int kPuzzleSpriteTag = 8765;
    static constexpr int kNewMarkTag = 8766;
    static constexpr int kFingerTag = 156;
    static constexpr float kListWidth = 400.f;
    static constexpr float kGroupHeight = 50.f;
    static constexpr float kRowHeight = 105.f;
    static constexpr int kTilesPerRow = 5;

    static PuzzlepediaTab* create(float width, float height, VillageDefinition* village);
    ~PuzzlepediaTab() override;

    /// Selects the tile of a tile sprite (tag 8765); nothing for none.
    void SelectPuzzle(engine::Sprite* sprite);
    void SelectGrass();
    /// Scrolls a holder near the top of the view; false for none.
    bool ScrollToPuzzle(engine::Node* node);
    /// Rebuilds the list, keeping the top of the view and the selection.
    void RefreshList();
    void SuggestSeeingPuzzleId(int tile);
    /// A pointer already shown stays until the next rebuild.
    void StopSuggesting() { miSuggestedPuzzleId = -1; }

    /// 50 + 105 per started row of five, summed over the groups.
    static float ListHeight(const std::map<int, std::vector<PuzzleDefinition*>>& groups);

    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}
    void HandleEntityTableCellDestruction(TableCell*) override {}
    bool HandleEvent(const VRNEvent* event) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView*) override { return 1; }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return {kListWidth, mfListHeight}; }
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void RegisterEvents() override;

    engine::TableView* GetTableView() const { return mpTableView; }
    float GetListHeight() const { return mfListHeight; }
    const std::map<int, std::vector<PuzzleDefinition*>>& GetGroups() const { return mmGroups; }
    engine::Sprite* GetSelectionMarker() const { return mpSelectionMarker; }
    engine::Node* GetSelectedHolder() const { return mpSelectedHolder; }
    engine::Sprite* GetSelectedSprite() const { return mpSelectedSprite; }
    PuzzleDefinition* GetSelectedPuzzle() const { return mpSelectedPuzzle; }
    engine::Node* GetScrollTarget() const { return mpScrollTarget; }
    /// The holder of a listed tile in the last rebuild; null when it is not listed.
    engine::Node* GetHolder(int tile) const;
    int GetSuggestedPuzzleId() const { return miSuggestedPuzzleId; }

protected:
    PuzzlepediaTab() = default;

private:
    bool init(float width, float height, VillageDefinition* village);
    /// Researchable now in the page's village: discovered, not started, paid for.
    bool CanStartResearch(const PuzzleDefinition* tile) const;
    /// Whether an undiscovered tile shows the rune sign.
    bool ShowsBuySign(const PuzzleDefinition* tile) const;
    /// Adds one group's icon, name, tiles and counter below y; returns the next group's y.
    float AddGroup(engine::Node* cell, int group, const std::vector<PuzzleDefinition*>& tiles, float y, float dot);
    engine::Node* AddTile(engine::Node* cell, PuzzleDefinition* tile, float x, float rowY, int index);
    void Pulse(engine::Sprite* sprite);
    engine::TableViewCell* CurrentCell() const;

    VillageDefinition* mpVillage = nullptr;
    engine::TableView* mpTableView = nullptr;
    engine::Size mTableSize;
    std::map<int, std::vector<PuzzleDefinition*>> mmGroups;
    float mfListHeight = 0.f;
    engine::Sprite* mpSelectionMarker = nullptr;
    engine::Node* mpSelectedHolder = nullptr;
    engine::Sprite* mpSelectedSprite = nullptr;
    PuzzleDefinition* mpSelectedPuzzle = nullptr;
    engine::Node* mpScrollTarget = nullptr;
    engine::Sprite* mpGrassSprite = nullptr;
    int miSuggestedPuzzleId = -1;
    bool mbResearchableFound = false;
};

#pragma once
// The list of achievements, the left page of the almanac's achievements mode: every achievement
// that is not a badge as a trophy, under the six trophy levels, in one tall cell. A trophy shows
// its state: pulsing while its reward waits, a silhouette with a rising fill while it is not done.
// A touched trophy is selected under a bobbing arrow and announced (169) to the description page;
// the page follows score changes (238), completions (159) and taken rewards (171).

#include <array>

#include "almanac/AlmanacLeftTab.h"
#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "ui/TableCell.h"

class AchievementDefinition;

namespace engine {
class Sprite;
}

class AchievementsTab : public AlmanacLeftTab,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate,
                        public ITableCellDestructionListener,
                        public VRNEventListener {
public:
    static constexpr int kTrophyTag = 14440;
    static constexpr int kFillTag = 99999;
    static constexpr int kPercentTag = 1234567;
    static constexpr int kPulseTag = 9041;
    static constexpr int kCountTag = 1410;
    static constexpr int kFingerTag = 156;
    static constexpr int kLevels = 6;
    static constexpr float kCellWidth = 400.f;
    static constexpr float kTrophyScale = 0.75f;

    /// Null when the table view cannot be made.
    static AchievementsTab* create(float width, float height);
    ~AchievementsTab() override;
    bool init(float width, float height);

    void SuggestCollectingAchievementReward(int achievement);
    void StopSuggesting();

    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}
    void HandleEntityTableCellDestruction(TableCell*) override {}
    bool HandleEvent(const VRNEvent* event) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView*) override { return 1; }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return {kCellWidth, CellHeight()}; }
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void RegisterEvents() override;

    void ScrollToAchievement(engine::Sprite* trophy);
    void SelectAchievement(engine::Sprite* trophy);
    /// Lays the cell out again, keeping the view's distance from the top; forgets the selection.
    void RefreshList();
    void UpdateValueForAchievement(AchievementDefinition* achievement);
    void UpdateLabelsForLevel(int level, engine::Node* cell);
    void RemovePulsatingFromAchievement(AchievementDefinition* achievement);

    /// 5 + the sum over the levels of 40 + 100 per row of five trophies (at least one row).
    static float CellHeight();
    /// The trophy of the record in the list, or null.
    engine::Sprite* FindTrophy(const AchievementDefinition* achievement) const;
    engine::TableView* GetTableView() const { return mpTableView; }
    engine::Node* GetCell() const { return mpCell; }
    engine::Sprite* GetSelectedTrophy() const { return mpSelectedTrophy; }
    engine::Sprite* GetArrow() const { return mpArrow; }
    engine::Sprite* GetScrollTarget() const { return mpScrollTarget; }

    /// The achievement hinted at, -1 none.
    int miSuggestedAchievementId = -1;

private:
    AchievementsTab() = default;
    void LayOut(engine::Node* cell);
    /// The silhouette's fill and percentage label at p percent, made or updated.
    void ShowProgress(engine::Sprite* trophy, float percent);

    engine::TableView* mpTableView = nullptr;
    engine::Size mViewSize;
    engine::Node* mpCell = nullptr;
    engine::Sprite* mpSelectedTrophy = nullptr;
    engine::Sprite* mpArrow = nullptr;
    engine::Sprite* mpScrollTarget = nullptr;
    /// The done count each level's count label was built with, by level (1 to 6).
    std::array<int, kLevels + 1> mvDoneCounts{};
};

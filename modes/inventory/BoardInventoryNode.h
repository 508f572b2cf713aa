#pragma once
// The board's inventory panel on the left of the board scene: the info node on top (backpack,
// active challenges or a tool's description) and below it a scrolling list of the tools the player
// may use on this board, two to a row. The panel selects tools, shows their description after a
// short press, buys one at once with coins or runes when the player holds none, and hands it to the
// scene to use. It switches the info node between its views through bus events.
//
// Cells are 127 x 127 in rows of 266 x 133, the first row at the top; a press shows the tool's
// description after 0.2 s, and a press held for 0.5 s no longer counts as a tap.

#include <climits>
#include <functional>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "modes/scene/BoardSceneEvents.h"
#include "ui/TableCell.h"

class BoardScene;
class EntityDefinition;
class EntityTableCell;
class FingerPointer;
class GameRuleset;
class SRScale9Node;
class VillageDefinition;
class VillageInventoryInfoNode;

/// Event 208's payload: show this tool's description after the delay.
class ChangeToolDescriptionData : public IVRNEventData {
public:
    ChangeToolDescriptionData(EntityDefinition* tool, float delay) : mpTool(tool), mfDelay(delay) {}
    EntityDefinition* mpTool;
    float mfDelay;
};

class VRNEventChangeInventoryNodeToBackpack : public VRNEvent {
public:
    VRNEventChangeInventoryNodeToBackpack()
        : VRNEvent("Change inventory node to backpack", kVRNEventChangeInventoryNodeToBackpack, nullptr) {}
};

class VRNEventChangeInventoryNodeToToolDescription : public VRNEvent {
public:
    VRNEventChangeInventoryNodeToToolDescription(EntityDefinition* tool, float delay)
        : VRNEvent("Change inventory node to tool description", kVRNEventChangeInventoryNodeToToolDescription,
                   new ChangeToolDescriptionData(tool, delay)) {}
};

class VRNEventChangeInventoryNodeToActiveChallenges : public VRNEvent {
public:
    VRNEventChangeInventoryNodeToActiveChallenges()
        : VRNEvent("Change inventory node to active challenges", kVRNEventChangeInventoryNodeToActiveChallenges,
                   nullptr) {}
};

class VRNEventAllFlyingPuzzlesDestroyed : public VRNEvent {
public:
    VRNEventAllFlyingPuzzlesDestroyed()
        : VRNEvent("all flying puzzles destroyed", kVRNEventAllFlyingPuzzlesDestroyed, nullptr) {}
};

/// Event 112: a tool bought at once; the shop sends it too, with the on-board flag clear.
class VRNEventToolBoughtInstant : public VRNEvent {
public:
    VRNEventToolBoughtInstant(EntityDefinition* tool, bool boughtOnBoard)
        : VRNEvent("VRNEventType::kVRNEventToolBoughtGold", kVRNEventToolBoughtGold,
                   new ToolBoughtData(tool, boughtOnBoard)) {}
};

class BoardInventoryNode : public engine::Node,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate,
                           public ITableCellDestructionListener,
                           public VRNEventListener {
public:
    static constexpr int kNoSelection = INT_MIN;
    static constexpr int kFirstCellTag = 1111;
    static constexpr float kRowWidth = 266.f;
    static constexpr float kRowHeight = 133.f;
    static constexpr float kCellSide = 127.f;
    static constexpr float kInfoNodeHeight = 128.f;
    static constexpr float kDescriptionDelay = 0.2f;
    static constexpr float kLongPressSeconds = 0.5f;
    static constexpr int kRefusedSound = 87;
    static constexpr int kStepBackToolId = 1039;
    static constexpr int kDynamiteToolId = 1002;
    static constexpr int kShipCannonToolId = 1080;

    static BoardInventoryNode* createWithVillage(BoardScene* scene, const engine::Size& size,
                                                 VillageDefinition* village);
    static BoardInventoryNode* createWithRuleset(BoardScene* scene, const engine::Size& size, GameRuleset* ruleset);
    ~BoardInventoryNode() override;

    void update(float dt) override;
    void HandleEntityTableCellDestruction(TableCell* cell) override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void viewHandledOnTouchEndedEvent() override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    void RefreshAll() { RefreshList(); }
    /// Rebuilds the list when the ruleset's changed in length, and reloads it at the same scroll.
    void RefreshList();
    void SetInputEnabled(bool enabled);
    bool IsInputEnabled() const { return mbInputEnabled; }
    /// False outside the list; else selects and asks for the tool's description in 0.2 s.
    bool SelectItemByIndex(unsigned index);
    void DeselectActiveTool();
    /// The world position of the resource's icon in the info node; (0, 0) without one.
    engine::Vec2 GetResourcePositionFromInfoNode(int resourceId) const;

    // Tutorials point at one tool at a time: the caller stops one suggestion before the next.
    void SuggestUsingTool(int toolId, std::function<void(bool)> done);
    void SuggestSeeingToolsDescription(int toolId, std::function<void(bool)> done);
    void StopSuggesting();

    engine::TableView* GetToolListView() const { return mpToolList; }
    const std::vector<EntityDefinition*>& GetTools() const { return mvTools; }
    int GetSelectedIndex() const { return miSelectedIndex; }
    EntityTableCell* GetSelectedCell() const { return mpSelectedCell; }
    VillageInventoryInfoNode* GetInfoNode() const { return mpInfoNode; }
    BoardScene* GetScene() const { return mpScene; }
    FingerPointer* GetFinger() const { return mpFinger; }

private:
    BoardInventoryNode() = default;
    bool init(BoardScene* scene, const engine::Size& size, GameRuleset* ruleset, VillageDefinition* village);
    void BuildToolList();
    void Suggest(int toolId, std::function<void(bool)> done, int fingerType);
    /// The row's tool cell under a point in the row's coordinates, or null.
    static EntityTableCell* CellAt(engine::TableViewCell* row, const engine::Vec2& point);
    /// Wakes the per-frame update while a press is timed, idles it otherwise.
    void ClockPress();

    engine::TableView* mpToolList = nullptr;
    int miSelectedIndex = kNoSelection;
    GameRuleset* mpRuleset = nullptr;
    VillageDefinition* mpVillage = nullptr;
    BoardScene* mpScene = nullptr;
    SRScale9Node* mpFramePanel = nullptr;
    SRScale9Node* mpInnerPanel = nullptr;
    std::vector<EntityDefinition*> mvTools;
    EntityTableCell* mpSelectedCell = nullptr;
    VillageInventoryInfoNode* mpInfoNode = nullptr;
    float mfPressTime = 0.f;
    bool mbLongPress = false;
    bool mbPressTracking = false;
    int miFlyingCount = 0;
    bool mbFlyingTracking = false;
    int miSuggestedTool = -1;
    FingerPointer* mpFinger = nullptr;
    std::function<void(bool)> mSuggestionCallback;
    bool mbInputEnabled = false;
    /// The tool cells not yet destroyed, which call back on their destruction.
    std::vector<EntityTableCell*> mvLiveCells;
};

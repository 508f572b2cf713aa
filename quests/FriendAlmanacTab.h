#pragma once
// What the left pages of a friend's almanac share: the friend's kingdom record (not owned: the book
// keeps its copy while it is open), the title between two decorations over a table that fills from
// the top, and one touch bubble at a time, closed after 3 seconds, by any scroll, by the next bubble
// and with the page. The pages only show: nothing on them changes anything.

#include <string>

#include "almanac/AlmanacLeftTab.h"
#include "engine/ui/TableView.h"

class EntityBubble;
class ServerKingdomData;

class FriendAlmanacTab : public AlmanacLeftTab, public engine::TableViewDelegate {
public:
    static constexpr float kBubbleSeconds = 3.f;
    static const engine::Color3B kTextColor;

    ~FriendAlmanacTab() override;

    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}
    void scrollViewDidScroll(engine::ScrollView*) override { CloseBubble(); }
    void scrollViewDidZoom(engine::ScrollView*) override {}

    const ServerKingdomData* GetFriendRecord() const { return mpKingdomData; }
    engine::TableView* GetTableView() const { return mpTableView; }
    engine::Node* GetTitleNode() const { return mpTitleNode; }
    EntityBubble* GetBubble() const { return mpBubble; }

protected:
    FriendAlmanacTab() = default;

    /// The node, its size and record, and the title of the localised key; false when the node fails.
    bool initPage(float width, float height, const ServerKingdomData* record, const std::string& titleKey);
    /// The table over the data source (the tab is its delegate), placed under the title, not yet loaded.
    engine::TableView* CreateTable(engine::TableViewDataSource* dataSource);
    /// Closes the open bubble, then shows one at `point` of `parent`'s space, in the running scene.
    void ShowBubble(const std::string& title, const std::string& text, const engine::Node* parent, engine::Vec2 point);
    /// Shrinks the open bubble out and forgets it.
    void CloseBubble();
    /// The table outlives the page only while the node tree is torn down: it must not call back then.
    void DetachTable();

    const ServerKingdomData* mpKingdomData = nullptr;
    engine::TableView* mpTableView = nullptr;
    engine::Node* mpTitleNode = nullptr;
    EntityBubble* mpBubble = nullptr;
};

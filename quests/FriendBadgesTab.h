#pragma once
// A friend's badges, a left page of the almanac's friend book: one line per badge of the friend's
// record that the game knows (its name and the friend's progress), in group order from the top, and
// over them the icons of every tier that progress has reached, nine a row; touching an icon names the
// tier and its target for 3 seconds. The page is one table cell holding a content node it prepared.

#include "quests/FriendAlmanacTab.h"

class FriendBadgesTab : public FriendAlmanacTab, public engine::TableViewDataSource {
public:
    static constexpr int kIconsPerRow = 9;
    static const engine::Color3B kProgressColor;

    /// Autoreleased; null when init fails.
    static FriendBadgesTab* create(float width, float height, const ServerKingdomData* kingdomData);
    bool init(float width, float height, const ServerKingdomData* kingdomData);
    ~FriendBadgesTab() override;

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    int numberOfCellsInTableView(engine::TableView*) override { return 1; }
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void onBadgeTouched(const engine::Node* icon);

    engine::Node* GetIconsNode() const { return mpIconsNode; }
    engine::Node* GetContentNode() const { return mpContentNode; }

protected:
    FriendBadgesTab() = default;

private:
    engine::Node* mpIconsNode = nullptr;
    engine::Node* mpContentNode = nullptr;
};

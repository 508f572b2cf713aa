#pragma once
// One collection of the museum: its panel and ornament by state (open, complete, reward taken), the
// chest of its level, the icon of its board, its name, its reward or the button that claims it, and
// its items side by side or layered, the ones not found as flat silhouettes. A friend's row shows
// what he found and no reward.

#include <array>

#include "ui/TableCell.h"

class CollectionDefinition;
class ServerCollectionData;

namespace engine {
class Menu;
class Ref;
}  // namespace engine

class MuseumTabCell : public TableCell {
public:
    static MuseumTabCell* create(ITableCellDestructionListener* listener, CollectionDefinition* collection,
                                 const engine::Size& size);
    /// Null when the data knows no collection of the entry's id.
    static MuseumTabCell* create(ITableCellDestructionListener* listener, const ServerCollectionData* entry,
                                 const engine::Size& size);

    bool init(CollectionDefinition* collection, const engine::Size& size);
    bool init(const ServerCollectionData* entry, const engine::Size& size);
    void SetSelected(bool selected) override { mbSelected = selected; }
    /// A node of the reward's amount and icon, white on the claim button.
    engine::Node* CreateRewardNode(bool onButton) const;
    /// Grants the reward, marks it taken, saves and asks the museum to refresh (158). A tile the
    /// data lacks is not granted and the reward stays.
    void ClaimRewardCallback(engine::Ref* sender);

    CollectionDefinition* GetCollection() const { return mpCollection; }
    const ServerCollectionData* GetFriendCollection() const { return mpFriendCollection; }
    bool IsRewardTaken() const { return mbRewardTaken; }
    bool HasTakenLook() const { return mbTakenLook; }
    bool IsCompleted() const { return mbCompleted; }
    bool IsItemFound(int item) const { return item >= 0 && item < 5 && mbItemFound[item]; }
    engine::Menu* GetClaimMenu() const { return mpClaimMenu; }
    /// The row's panel and the container of its items (null when the row shows none).
    engine::Node* GetPanel() const { return mpPanel; }
    engine::Node* GetItems() const { return mpItems; }

private:
    explicit MuseumTabCell(ITableCellDestructionListener* listener) : TableCell(listener) {}
    void initLayout(const engine::Size& size);

    CollectionDefinition* mpCollection = nullptr;
    const ServerCollectionData* mpFriendCollection = nullptr;
    bool mbRewardTaken = false;
    bool mbTakenLook = false;
    bool mbCompleted = false;
    std::array<bool, 5> mbItemFound{};
    engine::Menu* mpClaimMenu = nullptr;
    engine::Node* mpPanel = nullptr;
    engine::Node* mpItems = nullptr;
};

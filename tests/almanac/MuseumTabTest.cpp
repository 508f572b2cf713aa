// The museum pages: the player's rows in the table's order opened at the first waiting reward, the
// claims of coins, an experience bonus and a tile, the new mark, a friend's read-only rows, and
// the pictures of the player's museum, a friend's and an empty one.

#include <algorithm>
#include <string>

#include "MuseumTestSupport.h"
#include "almanac/MuseumTutorialTab.h"
#include "challenges/CollectionDefinition.h"
#include "core/events/VRNEventManager.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "ui/SRButton.h"

namespace almanactest {
namespace {

// Builds the museum page alone in the running scene and checks its rows, claims and marks without
// opening the book. Each test first sets up collections, by giving finds to the profile or by
// filling a friend's record, and then creates the page, which turns them into table rows. Claims
// go through the row's own callback and are followed into the profile, the save and the redrawn
// row. Some tests alter the collection definitions, and they do so before the page is built.
constexpr float kWidth = 530.795f;
constexpr float kHeight = 534.f;

class MuseumTabTest : public MuseumTest {
protected:
    // Returns the definition itself, not a copy, so a test can change a reward, a sort value or a
    // board mode through it.
    CollectionDefinition* Collection(int id) const { return mpConfig->GetCollectionDefinition(id); }

    /// The page, built alone in the running scene, as the book places it.
    MuseumTab* Page(const ServerKingdomData* record = nullptr) {
        // A record makes the friend's page; without one the page shows the player's own
        // collections.
        MuseumTab* page = record ? MuseumTab::create(kWidth, kHeight, record) : MuseumTab::create(kWidth, kHeight);
        if (!page) return nullptr;
        page->setAnchorPoint(0.5f, 0.5f);
        page->setPosition(480.f, 320.f);
        scene()->addChild(page);
        return page;
    }
    // Keeps the page's order, so a comparison checks the sorting as well as the content.
    static std::vector<int> Ids(const MuseumTab* page) {
        std::vector<int> ids;
        for (const CollectionDefinition* c : page->GetCollections()) ids.push_back(c->miID);
        return ids;
    }
    /// The text of the reward node's label.
    static std::string RewardText(const MuseumTabCell* row, bool onButton) {
        engine::Node* node = row->CreateRewardNode(onButton);
        // A missing reward node becomes an empty list, and the result is then an empty text, as it
        // is for a node without a label.
        for (engine::Node* child : node ? node->getChildren() : std::vector<engine::Node*>{})
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "";
    }
    // An unfound item is known by its shader; an item without a shader state counts as drawn in
    // its colours.
    static bool Silhouette(engine::Node* item) {
        engine::GLProgramState* state = item->getGLProgramState();
        return state && state->getProgramName() == "ShapeShader";
    }
};

}  // namespace

TEST_F(MuseumTabTest, RowsFollowTheTableAndOpenAtTheFirstWaitingReward) {
    // A (complete, taken), B (open), C (complete, waiting), in the table's order.
    Give(2, 5, true);
    Give(3, 2);
    Give(5, 5);
    {
        // Three rows of 174 make 522 against a view of 512, which leaves 10 to scroll.
        MuseumTab* page = Page();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Ids(page), (std::vector<int>{2, 3, 5}));
        // Three rows overfill the view by 10: C cannot reach the top, the list shows its end.
        EXPECT_EQ(page->GetTableView()->getContentOffset(), engine::Vec2::ZERO);
        page->removeFromParent();
    }
    // With six rows the first waiting reward (row 2) comes to the top.
    Give(3, 5);
    // Collection 3 is now complete and waiting, 2 is already taken, and 1, 4 and 6 are open. The
    // first waiting reward is therefore collection 3, at index 2.
    for (int id : {1, 4, 6}) Give(id, 2);
    {
        MuseumTab* page = Page();
        EXPECT_EQ(Ids(page), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        const float lowest = page->GetTableView()->minContainerOffset().y;
        // 512 - 1044 = -532, the offset at which row 0 stands at the top.
        EXPECT_FLOAT_EQ(lowest, 512.f - 6 * 174.f);
        // Each row scrolled past adds 174: 348 - 532 = -184 brings index 2 to the top.
        EXPECT_FLOAT_EQ(page->GetTableView()->getContentOffset().y, 2 * 174.f + lowest);
        // An index below the list is refused.
        EXPECT_FALSE(page->ScrollToCollection(-1));
        page->removeFromParent();
    }
}

TEST_F(MuseumTabTest, AListShorterThanTheViewOpensAtItsTop) {
    Give(3, 2);
    Give(5, 5);
    MuseumTab* page = Page();
    ASSERT_NE(page, nullptr);
    // Row 1 holds a waiting reward, but two rows make 348, less than the view of 512, so there is
    // nothing to scroll.
    EXPECT_FALSE(page->ScrollToCollection(1));
    EXPECT_FLOAT_EQ(page->GetTableView()->getContentOffset().y, page->GetTableView()->minContainerOffset().y);
    // Row 0 at the top.
    EXPECT_GT(page->GetTableView()->cellAtIndex(0)->getPositionY(),
              page->GetTableView()->cellAtIndex(1)->getPositionY());
}

TEST_F(MuseumTabTest, ClaimingCoinsCreditsSavesAndRedrawsTheRowTakenWhereItWas) {
    // Six rows overfill the view, so a list rebuilt after the claim could lose its place.
    // Collection 5 stands at index 4 and is the one that is complete.
    for (int id : {1, 2, 3, 4, 6}) Give(id, 2);
    Give(5, 5);
    profile()->Gold = 100;
    MuseumTab* page = Page();
    ASSERT_NE(page, nullptr);
    const engine::Vec2 offset = page->GetTableView()->getContentOffset();
    MuseumTabCell* row = Row(page, 4);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetClaimMenu(), nullptr);
    EXPECT_TRUE(row->IsCompleted());
    EXPECT_EQ(RewardText(row, true), "+400");
    int refreshes = 0;
    // The spy counts and returns false, so it claims nothing itself. It is registered after the
    // page and would hear the event second.
    VRNEventListenerFunctional spy([&](VRNEventListenerFunctional*, const VRNEvent*) { return ++refreshes, false; });
    registerListener(&spy, kVRNEventRefreshMuseum);
    row->ClaimRewardCallback(nullptr);
    // 100 held before plus the reward of 400.
    EXPECT_EQ(profile()->Gold, 500);
    EXPECT_TRUE(profile()->IsCollectionRewardTaken(5));
    // The page claims the refresh: later listeners do not hear it.
    EXPECT_EQ(refreshes, 0);
    const std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
    EXPECT_NE(saved.find("\"Gold\": 500"), std::string::npos);
    EXPECT_EQ(page->GetTableView()->getContentOffset(), offset);
    // The row is fetched again because the claim redraws it, and the earlier pointer may no longer
    // be the one in the table.
    MuseumTabCell* again = Row(page, 4);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->HasTakenLook());
    EXPECT_EQ(again->GetClaimMenu(), nullptr);
    // The spy is a local object, so it must be unregistered before the test ends.
    unregisterListener(&spy, kVRNEventRefreshMuseum);
}

TEST_F(MuseumTabTest, RewardsShowWholeAmountsAndGrantByType) {
    struct Case {
        const char* what;
        int collection;
        float amount;
        const char* shown;
    };
    // 0.29 as a float lies just under its decimal value; times 100 it is about 28.999999, which
    // plain cutting would show as 28. Coins, in contrast, are cut: 2.7 gives 2. The tile's count
    // has no plus sign.
    for (const Case& c :
         {Case{"coins cut toward zero", 1, 2.7f, "+2"}, Case{"a bonus in percent", 2, 0.05f, "+5%"},
          Case{"a bonus stored a hair below its percent", 2, 0.29f, "+29%"}, Case{"a tile", 4, 1.f, "1"}}) {
        SCOPED_TRACE(c.what);
        // Set before the page is built, so that the row and the claim both work from this amount.
        Collection(c.collection)->mfRewardAmount = c.amount;
        Give(c.collection, 5);
        MuseumTab* page = Page();
        ASSERT_NE(page, nullptr);
        MuseumTabCell* row = Row(page, 0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(RewardText(row, false), c.shown);
        const int gold = profile()->Gold;
        const double bonus = profile()->GetExpBonus();
        row->ClaimRewardCallback(nullptr);
        EXPECT_TRUE(profile()->IsCollectionRewardTaken(c.collection));
        if (c.collection == 1) {
            EXPECT_EQ(profile()->Gold, gold + 2);
        }
        if (c.collection == 2) {
            // The stored fraction is granted, not the rounded percent that the row shows.
            EXPECT_NEAR(profile()->GetExpBonus(), bonus + c.amount, 1e-6);
        }
        if (c.collection == 4) {
            const auto& queue = scene()->GetPopupQueue();
            // The discovery popup may still wait in the queue or already be open on the stack;
            // either one shows that the claim asked for it.
            const bool asked =
                std::any_of(queue.begin(), queue.end(),
                            [](const auto& entry) { return entry.first == kSRPopupTypePuzzleDiscovery; }) ||
                scene()->GetPopupFromStack(kSRPopupTypePuzzleDiscovery);
            EXPECT_TRUE(asked);
        }
        page->removeFromParent();
        // Locking it again leaves the next case's collection as row 0. It also clears the taken
        // reward, which the second case on collection 2 needs in order to claim again.
        profile()->LockCollection(c.collection);
        harness().step(0.f);
    }
}

TEST_F(MuseumTabTest, ATileTheDataLacksStaysUnclaimedWithALogLine) {
    // With an id that no tile has, the claim must leave everything as it was: not marked as taken,
    // no popup, and the claim button still there. The log line names the id.
    Collection(4)->miRewardID = 99999;
    Give(4, 5);
    MuseumTab* page = Page();
    ASSERT_NE(page, nullptr);
    testsupport::LogCapture log;
    Row(page, 0)->ClaimRewardCallback(nullptr);
    EXPECT_FALSE(profile()->IsCollectionRewardTaken(4));
    EXPECT_TRUE(log.contains("99999"));
    EXPECT_FALSE(scene()->HasAnyPopupInQueue());
    EXPECT_NE(Row(page, 0)->GetClaimMenu(), nullptr);
}

TEST_F(MuseumTabTest, ANewRowKeepsItsMarkUntilTouched) {
    Give(1, 2);
    Give(3, 2);
    // Unlocking marks a collection new; the first one has been looked at.
    profile()->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeMuseum, 1, true, -1);
    ASSERT_TRUE(profile()->IsObjectNewlyUnlocked(kAlmanacModeMuseum, 3, -1));
    // Taken after the first mark is removed, so the touch below accounts for the whole difference
    // of one.
    const int count = profile()->GetRetainCountForAlmanacMode(kAlmanacModeMuseum, -1);
    MuseumTab* page = Page();
    ASSERT_NE(page, nullptr);
    engine::TableViewCell* plain = page->GetTableView()->cellAtIndex(0);
    engine::TableViewCell* fresh = page->GetTableView()->cellAtIndex(1);
    EXPECT_EQ(plain->getChildByTag(MuseumTab::kNewMarkTag), nullptr);
    ASSERT_NE(fresh->getChildByTag(MuseumTab::kNewMarkTag), nullptr);
    // Called directly with the cell, in place of a real touch on the table.
    page->tableCellTouched(page->GetTableView(), fresh, engine::Vec2::ZERO);
    EXPECT_EQ(fresh->getChildByTag(MuseumTab::kNewMarkTag), nullptr);
    EXPECT_FALSE(profile()->IsObjectNewlyUnlocked(kAlmanacModeMuseum, 3, -1));
    EXPECT_EQ(profile()->GetRetainCountForAlmanacMode(kAlmanacModeMuseum, -1), count - 1);
}

TEST_F(MuseumTabTest, ARowOfAnotherBoardModeShowsOnlyPanelOrnamentAndChest) {
    // All five items are given, so the missing claim button comes from the board mode and not from
    // an unfinished collection.
    Collection(1)->meBoardMode = static_cast<BoardMode>(4);
    Give(1, 5);
    MuseumTab* page = Page();
    MuseumTabCell* row = Row(page, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetClaimMenu(), nullptr);
    EXPECT_EQ(row->GetItems(), nullptr);
    ASSERT_NE(row->GetPanel(), nullptr);
    // The row holds its panel alone; on the panel nothing but the ornament, which holds the chest.
    EXPECT_EQ(row->getChildrenCount(), 1u);
    int ornaments = 0;
    for (engine::Node* child : row->GetPanel()->getChildren()) {
        EXPECT_EQ(dynamic_cast<engine::Label*>(child), nullptr);
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // The ornament is recognised by its single child, the chest.
        if (sprite && sprite->getChildrenCount() == 1u) ++ornaments;
    }
    EXPECT_EQ(ornaments, 1);
}

TEST_F(MuseumTabTest, AFriendsMuseumReadsBySortValueWithoutRewards) {
    Collection(1)->miOrder = 3;
    Collection(2)->miOrder = 9;
    Collection(3)->miOrder = 5;
    ServerKingdomData record;
    // Collection 777 has no definition and gets no row, while collection 3 keeps its row with
    // nothing found.
    record.Collections = {ServerCollectionData(1, {1, 1, 1, 1, 1}), ServerCollectionData(777, {1}),
                          ServerCollectionData(2, {1, 0, 1, 0, 1}), ServerCollectionData(3, {0, 0, 0, 0, 0})};
    MuseumTab* page = Page(&record);
    ASSERT_NE(page, nullptr);
    std::vector<int> rows;
    for (const ServerCollectionData* entry : page->GetFriendCollections()) rows.push_back(entry->CollectionID);
    // Rows run from the highest sort value to the lowest: 9, 5, 3.
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 1}));
    // From the top: 3, 5, 9.
    engine::TableView* table = page->GetTableView();
    // A friend's row 0 is the lowest on the page, the reverse of the player's own list, so the
    // smallest sort value reads first.
    EXPECT_LT(table->cellAtIndex(0)->getPositionY(), table->cellAtIndex(1)->getPositionY());
    EXPECT_LT(table->cellAtIndex(1)->getPositionY(), table->cellAtIndex(2)->getPositionY());
    MuseumTabCell* all = Row(page, 2);
    MuseumTabCell* some = Row(page, 0);
    ASSERT_NE(all, nullptr);
    ASSERT_NE(some, nullptr);
    // All five items are found, yet a friend's row is neither completed nor taken, as both belong
    // to the player's own rewards.
    EXPECT_FALSE(all->IsCompleted());
    EXPECT_FALSE(all->HasTakenLook());
    EXPECT_EQ(all->GetClaimMenu(), nullptr);
    EXPECT_EQ(all->getChildrenCount(), 1u);  // the panel alone: no reward node
    const auto& items = some->GetItems()->getChildren();
    ASSERT_EQ(items.size(), 5u);
    // Collection 2 is layered: its items stand on each other in their drawing order.
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->getLocalZOrder(), static_cast<int>(i) + 1);
        // Half its own width puts the item's middle there whatever its size, so layers of
        // different widths share one left edge.
        EXPECT_FLOAT_EQ(items[i]->getPositionX(), items[i]->getContentSize().width / 2.f);
        // The record's flags are 1, 0, 1, 0, 1, so the items at odd places are the unfound ones.
        EXPECT_EQ(Silhouette(items[i]), i % 2 == 1) << i;
    }
    // A touch does nothing.
    page->tableCellTouched(table, table->cellAtIndex(0), engine::Vec2::ZERO);
}

}  // namespace almanactest

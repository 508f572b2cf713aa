// A friend's almanac pages built from the friend's kingdom record: the tiles and the achievements
// five a row (unknown ids dropped before counting, the lists' orders, the rows recycled), the badges'
// lines and earned-tier icons, the touch bubble and what closes it, and the shared title. Rendered as
// friend_almanac_tiles.png and friend_almanac_badges.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "online/ServerKingdomData.h"
#include "quests/AchievementDataSource.h"
#include "quests/AchievementTableRow.h"
#include "quests/FriendAchievementsTab.h"
#include "quests/FriendBadgesTab.h"
#include "quests/FriendPuzzlepediaTab.h"
#include "quests/PuzzleDataSource.h"
#include "quests/PuzzleTableRow.h"
#include "ui/EntityBubble.h"
#include "ui/popups/PopupFrame.h"

namespace {

using engine::Vec2;

// The page size handed to the tabs. The layout expectations are worked out from it: the table, for
// one, is 530.795 - 35 = 495.795 wide, and the screenshots round the page up to 531 by 534 pixels.
constexpr float kWidth = 530.795f;
constexpr float kHeight = 534.f;

// Walks the tree depth first, a node before its children and the children in their stored order.
// The tests compare the result with ordered lists, so a bubble's name has to come before its
// description in the tree.
void CollectTexts(const engine::Node* node, std::vector<std::string>* texts) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) texts->push_back(label->getString());
    for (const engine::Node* child : node->getChildren()) CollectTexts(child, texts);
}

// Gives a test its own scene over the sample data, with the event bus and the achievement manager
// in place first. The tests build a record, show a tab made from it and then read the nodes, tags
// and positions back.
class FriendAlmanac : public ::testing::Test {
protected:
    void SetUp() override {
        // Asked before Create(), because afterwards a bus exists in either case. TearDown cleans
        // the bus up only when there was none before this test, so one that somebody else set up
        // survives.
        mbOwnBus = !VRNEventManager::Manager();
        VRNEventManager::Create();
        // Before the data, so that the sample achievements and badges reach it.
        AchievementManager::Create();
        // Tile, trophy and badge sprites are later compared with frames looked up by name in the
        // frame cache, so the atlases are loaded together with the definitions.
        mpConfig = testsupport::LoadSampleGameData({"Atlases/gui.plist", "Atlases/puzzles.plist"});
        harness.runScene(engine::Scene::create());
    }
    void TearDown() override {
        // An empty scene replaces the tested one and a frame runs before the sample data is
        // unloaded, so the tabs and bubbles leave the stage while their definitions still exist.
        harness.runScene(engine::Scene::create());
        harness.step();
        testsupport::UnloadSampleGameData();
        if (mbOwnBus) VRNEventManager::Cleanup();
    }
    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
    template <class Tab>
    Tab* Show(Tab* tab) {
        // A null tab is passed through untouched, so that a failed create() shows up in the
        // caller's ASSERT_NE and not as a crash here.
        if (!tab) return nullptr;
        tab->setPosition(20.f, 20.f);
        scene()->addChild(tab);
        // One frame runs before the tab is returned, so callers look at a tab that is already part
        // of the running scene.
        harness.step();
        return tab;
    }
    /// The rows the table shows now, by index.
    template <class Row>
    static std::vector<Row*> Rows(engine::TableView* table) {
        std::vector<Row*> rows;
        // A cell that is missing or of another type stays in the list as null. The position in the
        // vector is therefore the row's index, and callers check for null before they use a row.
        for (int i = 0; i < table->getNumberOfCells(); ++i) rows.push_back(dynamic_cast<Row*>(table->cellAtIndex(i)));
        return rows;
    }
    static std::vector<int> Shown(const FriendIconRow* row) {
        std::vector<int> ids;
        // A sprite carries the id it shows as its tag. Slots are read from left to right and
        // hidden ones skipped, so the result is what a player would see in the row.
        for (const engine::Sprite* sprite : row->GetSprites())
            if (sprite->isVisible()) ids.push_back(sprite->getTag());
        return ids;
    }
    /// Every visible entity bubble in the running scene.
    static std::vector<EntityBubble*> Bubbles() {
        std::vector<EntityBubble*> bubbles;
        // Only direct children of the scene are looked at, which suffices because a bubble is
        // attached to the scene itself and not to its tab.
        for (engine::Node* child : scene()->getChildren())
            if (auto* bubble = dynamic_cast<EntityBubble*>(child); bubble && bubble->isVisible())
                bubbles.push_back(bubble);
        return bubbles;
    }
    static std::vector<std::string> Texts(const engine::Node* node) {
        std::vector<std::string> texts;
        CollectTexts(node, &texts);
        return texts;
    }
    static AchievementManager* achievements() { return AchievementManager::GetInstance(); }

    testsupport::EngineHarness harness;
    Config* mpConfig = nullptr;
    bool mbOwnBus = false;
};

// A record with a user and a name but no tiles, achievements or badges. A test fills just the
// lists it needs, and the title test uses it as it is.
ServerKingdomData Record() {
    ServerKingdomData record;
    record.UserID = "u7";
    record.Name = "Bryn";
    return record;
}

TEST_F(FriendAlmanac, TwelveTilesFillRowsOfFiveFiveAndTwo) {
    ServerKingdomData record = Record();
    for (int id = 1; id <= 12; ++id) record.Puzzles.push_back(id);
    FriendPuzzlepediaTab* tab = Show(FriendPuzzlepediaTab::create(kWidth, kHeight, &record));
    ASSERT_NE(tab, nullptr);
    // The tab returns the very address it was given, not that of a copy, so the record must stay
    // alive for as long as the tab reads it.
    EXPECT_EQ(tab->GetFriendRecord(), &record);
    PuzzleDataSource* source = tab->GetDataSource();
    ASSERT_NE(source, nullptr);
    // Twelve ids at five a row need 12 / 5 rounded up, which is 3 rows, the last one holding 2.
    EXPECT_EQ(source->numberOfCellsInTableView(tab->GetTableView()), 3);
    // Five sprites of 80 with four gaps of 10 make 5 * 80 + 4 * 10 = 440. The height is one sprite
    // and one gap, 80 + 10 = 90.
    EXPECT_EQ(source->tableCellSizeForIndex(tab->GetTableView(), 0), engine::Size(440.f, 90.f));
    const auto rows = Rows<PuzzleTableRow>(tab->GetTableView());
    ASSERT_EQ(rows.size(), 3u);
    const size_t counts[] = {5, 5, 2};
    for (size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        ASSERT_NE(rows[r], nullptr);
        EXPECT_EQ(Shown(rows[r]).size(), counts[r]);
        // The rows get the orders 0, -1 and -2, so a higher row is drawn over the one below it.
        EXPECT_EQ(rows[r]->getLocalZOrder(), -static_cast<int>(r));
        for (int i = 0; i < 5; ++i) {
            const engine::Sprite* sprite = rows[r]->GetSprites()[static_cast<size_t>(i)];
            // Centres lie 90 apart, starting at 40: for i = 1 it is 10 + 1.5 * 80 = 130, and for i
            // = 4 it is 40 + 360 = 400. Hidden sprites keep their places too.
            EXPECT_EQ(sprite->getPosition(), Vec2(i * 10.f + (i + 0.5f) * 80.f, 40.f));
            if (!sprite->isVisible()) {
                // An unused slot must not keep an id from an earlier use of the row, or a touch
                // could still find that tile.
                EXPECT_EQ(sprite->getTag(), -1);
                continue;
            }
            // The bounding box includes the sprite's scale, so this holds the size on screen at 80
            // whatever size the frame has in the atlas.
            EXPECT_FLOAT_EQ(sprite->getBoundingBox().size.width, 80.f);
            EXPECT_FLOAT_EQ(sprite->getBoundingBox().size.height, 80.f);
            const PuzzleDefinition* tile = mpConfig->GetGlobalPuzzleDefinition(sprite->getTag());
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(sprite->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                                    tile->GetPngNameForDefaultGraphic()));
        }
    }
    // The last row holds only tiles 11 and 12, in slots 0 and 1. Slots 2 and 4 are the first and
    // the last of its unused ones.
    EXPECT_FALSE(rows[2]->GetSprites()[2]->isVisible());
    EXPECT_FALSE(rows[2]->GetSprites()[4]->isVisible());
    // Touching a hidden sprite's place or a gap finds nothing.
    EXPECT_EQ(rows[2]->getTouchedPuzzleId(Vec2(4 * 90.f + 40.f, 40.f)), -1);
    // The first sprite ends at x = 80 and the second begins at 90, so 85 falls in the gap and
    // gives -1.
    EXPECT_EQ(rows[0]->getTouchedPuzzleId(Vec2(85.f, 40.f)), -1) << "between two sprites";
    // With no sprite under the point, the centre lookup returns the point itself. A hit returns
    // the sprite's centre instead: (100, 20) lies in the second sprite, which spans 90 to 170, and
    // gives (130, 40).
    EXPECT_EQ(rows[0]->getTouchedPuzzleCenter(Vec2(85.f, 40.f)), Vec2(85.f, 40.f));
    EXPECT_EQ(rows[0]->getTouchedPuzzleCenter(Vec2(100.f, 20.f)), Vec2(130.f, 40.f));
}

TEST_F(FriendAlmanac, UnknownTileIdsAreDroppedBeforeCountingAndTheRestFollowTheTileListOrder) {
    ServerKingdomData record = Record();
    // The ids are neither sorted nor grouped, so the order expected below cannot come from the
    // record alone. Only 1 before 2 and 12 before 13 are already as they must end up, since ties
    // keep the given order.
    record.Puzzles = {17, 99999, 12, -4, 1, 2, 0, 13};
    for (int id : record.Puzzles)
        if (id == 99999 || id == -4 || id == 0) {
            // The test depends on these three ids having no definition. If the sample data ever
            // gained one of them, this stops the test here and not at a puzzling count later.
            ASSERT_EQ(mpConfig->GetGlobalPuzzleDefinition(id), nullptr) << id;
        }
    FriendPuzzlepediaTab* tab = Show(FriendPuzzlepediaTab::create(kWidth, kHeight, &record));
    ASSERT_NE(tab, nullptr);
    const std::vector<int> ids = tab->GetDataSource()->GetIds();
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 12, 13, 17})) << "almanac orders 1, 1, 2, 2, 3; ties as given";
    // Five known ids fill one row. Counting the eight ids of the record before dropping the
    // unknown ones would give 8 / 5 rounded up, two rows, with the second one empty.
    EXPECT_EQ(tab->GetDataSource()->numberOfCellsInTableView(tab->GetTableView()), 1);
    const auto rows = Rows<PuzzleTableRow>(tab->GetTableView());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Shown(rows[0]), ids) << "no gap for the unknown ids";
    // A row told of an unknown id skips it without using a sprite.
    rows[0]->setData({99999, 3, 4});
    // The row showed five tiles before this call. Now 3 and 4 take the first two slots, and the
    // other three sprites have to be hidden again.
    EXPECT_EQ(Shown(rows[0]), (std::vector<int>{3, 4}));
    // No tile at all: no row.
    ServerKingdomData empty = Record();
    empty.Puzzles = {99999};
    FriendPuzzlepediaTab* none = Show(FriendPuzzlepediaTab::create(kWidth, kHeight, &empty));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetDataSource()->numberOfCellsInTableView(none->GetTableView()), 0);
}

TEST_F(FriendAlmanac, AchievementsComeByTrophyLevelThenByTheirOrderInTheLevel) {
    // Sample achievements: 1 level 1 without an order, 6 level 1 of order 2, 2 level 2.
    ServerKingdomData record = Record();
    record.Achievements = {2, 6, 1, 424242};
    FriendAchievementsTab* tab = Show(FriendAchievementsTab::create(kWidth, kHeight, &record));
    ASSERT_NE(tab, nullptr);
    // Achievements 1 and 6 share trophy level 1, where the one without an order comes before order
    // 2. Achievement 2 follows with level 2, and 424242 drops out as unknown.
    EXPECT_EQ(tab->GetDataSource()->GetIds(), (std::vector<int>{1, 6, 2}));
    const auto rows = Rows<AchievementTableRow>(tab->GetTableView());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Shown(rows[0]), (std::vector<int>{1, 6, 2}));
    for (size_t i = 0; i < 3; ++i) {
        const engine::Sprite* sprite = rows[0]->GetSprites()[i];
        const AchievementDefinition* achievement = achievements()->GetAchievementDefinitionByID(sprite->getTag());
        char frame[32];
        // The trophy picture depends on the level and not on the achievement: level 1 gives
        // achiev_trophy_01.png for both 1 and 6, and level 2 gives achiev_trophy_02.png.
        std::snprintf(frame, sizeof(frame), "achiev_trophy_%02d.png", achievement->miTrophyLevel);
        EXPECT_EQ(sprite->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) << i;
        EXPECT_FLOAT_EQ(sprite->getBoundingBox().size.width, 80.f);
    }
    // Touching a trophy names it with its done text.
    FriendIconRow* row = rows[0];
    // The touch is reported straight to the tab, with the point in the row's own coordinates, the
    // same ones the sprites' positions use.
    tab->tableCellTouched(tab->GetTableView(), row, row->GetSprites()[2]->getPosition());
    ASSERT_NE(tab->GetBubble(), nullptr);
    const AchievementDefinition* two = achievements()->GetAchievementDefinitionByID(2);
    // The suffix is added to the text key before the lookup, so the finished achievement has a
    // text row of its own and not a changed version of the plain one.
    EXPECT_EQ(Texts(tab->GetBubble()),
              (std::vector<std::string>{popupframe::Text(two->msNameKey), popupframe::Text(two->msTextKey + "_done")}));
}

TEST_F(FriendAlmanac, ATouchedTileShowsItsNameAndTextForThreeSecondsOneBubbleAtATime) {
    ServerKingdomData record = Record();
    for (int id = 1; id <= 12; ++id) record.Puzzles.push_back(id);
    FriendPuzzlepediaTab* tab = Show(FriendPuzzlepediaTab::create(kWidth, kHeight, &record));
    ASSERT_NE(tab, nullptr);
    auto* row = dynamic_cast<PuzzleTableRow*>(tab->GetTableView()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    const engine::Sprite* second = row->GetSprites()[1];
    // Through the table, as the player taps.
    testsupport::tap(row->convertToWorldSpace(second->getPosition() + Vec2(20.f, -20.f)));
    harness.step();
    EntityBubble* first = tab->GetBubble();
    ASSERT_NE(first, nullptr);
    const PuzzleDefinition* tile = mpConfig->GetGlobalPuzzleDefinition(second->getTag());
    EXPECT_EQ(Texts(first), (std::vector<std::string>{popupframe::Text(tile->GetName()),
                                                      popupframe::Text("pd_" + std::to_string(second->getTag()))}));
    // The comparison above uses the same lookup on both sides, so it cannot tell a real text from
    // a bare key. This one demands that the lookup turned the key into something else.
    EXPECT_NE(popupframe::Text("pd_" + std::to_string(second->getTag())), "pd_" + std::to_string(second->getTag()))
        << "the text has its own row in every language";
    EXPECT_EQ(first->getParent(), scene());
    // The bubble hangs on the scene with the highest possible order, so neither the table's
    // clipping nor another child of the scene can cover it.
    EXPECT_EQ(first->getLocalZOrder(), INT_MAX);
    // The tap landed 20 to the right of the sprite's centre and 20 below it, still inside its half
    // width of 40. The bubble stands at the centre all the same, not at the finger.
    EXPECT_EQ(first->getPosition(), row->convertToWorldSpace(second->getPosition()));
    EXPECT_FALSE(first->IsBelow());
    EXPECT_EQ(Bubbles().size(), 1u);

    harness.runFor(2.f);
    EXPECT_EQ(tab->GetBubble(), first) << "still open after 2 s";
    // A second tile replaces it; the first's timer leaves the second alone.
    tab->tableCellTouched(tab->GetTableView(), row, row->GetSprites()[3]->getPosition());
    EntityBubble* next = tab->GetBubble();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    // The replaced bubble gets a moment to leave the scene before the visible ones are counted.
    harness.runFor(0.3f);
    EXPECT_EQ(Bubbles(), std::vector<EntityBubble*>{next});
    // This makes 2 + 0.3 + 1.5 = 3.8 s since the first bubble and 1.8 s since the second. A timer
    // that closed whichever bubble is current would have closed the second one by now.
    harness.runFor(1.5f);
    EXPECT_EQ(tab->GetBubble(), next) << "3 s after the first is only 1.8 s after the second";
    // Now 0.3 + 1.5 + 1.5 = 3.3 s have passed since the second bubble opened, beyond its own three
    // seconds.
    harness.runFor(1.5f);
    EXPECT_EQ(tab->GetBubble(), nullptr);
    EXPECT_TRUE(Bubbles().empty());

    // A touch beside every sprite opens nothing.
    tab->tableCellTouched(tab->GetTableView(), row, Vec2(85.f, 5.f));
    EXPECT_EQ(tab->GetBubble(), nullptr);
}

TEST_F(FriendAlmanac, AScrollOrTheTabsEndClosesTheBubble) {
    ServerKingdomData record = Record();
    // Forty tiles make 8 rows of 90, 720 in all, which is taller than the whole page of 534, so
    // the table really has something to scroll. Twelve tiles would need only 270.
    for (int id = 1; id <= 40; ++id) record.Puzzles.push_back(id);
    FriendPuzzlepediaTab* tab = Show(FriendPuzzlepediaTab::create(kWidth, kHeight, &record));
    ASSERT_NE(tab, nullptr);
    auto* row = dynamic_cast<PuzzleTableRow*>(tab->GetTableView()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    tab->tableCellTouched(tab->GetTableView(), row, row->GetSprites()[0]->getPosition());
    ASSERT_NE(tab->GetBubble(), nullptr);
    const Vec2 from = tab->GetTableView()->convertToWorldSpace(Vec2(200.f, 100.f));
    testsupport::drag(from, from + Vec2(0.f, 120.f));
    harness.step();
    // The tab forgets its bubble within a frame of the scroll. The node itself is given a little
    // longer before the scene is searched for it.
    EXPECT_EQ(tab->GetBubble(), nullptr) << "scrolled";
    harness.runFor(0.3f);
    EXPECT_TRUE(Bubbles().empty());

    tab->tableCellTouched(tab->GetTableView(), row, row->GetSprites()[1]->getPosition());
    ASSERT_EQ(Bubbles().size(), 1u);
    // The bubble is a child of the scene, so removing the tab does not take it along by itself.
    // The tab has to close it when it leaves.
    tab->removeFromParent();
    EXPECT_TRUE(Bubbles().empty()) << "gone with the tab";
    // No check follows. Running past the bubble's three seconds shows that no timer left behind
    // reaches for the removed tab or its bubble.
    harness.runFor(3.5f);
}

TEST_F(FriendAlmanac, TheTitleStandsBetweenItsDecorationsOverTheTable) {
    ServerKingdomData record = Record();
    FriendPuzzlepediaTab* tab = Show(FriendPuzzlepediaTab::create(kWidth, kHeight, &record));
    ASSERT_NE(tab, nullptr);
    engine::Node* title = tab->GetTitleNode();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Texts(title), std::vector<std::string>{popupframe::Text("hq_puzzles")});
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 1.f));
    // The title is centred over the table and not over the page: the table starts at x = 35, so
    // the middle is 495.795 / 2 + 35 = 282.8975.
    EXPECT_FLOAT_EQ(title->getPositionX(), (kWidth - 35.f) * 0.5f + 35.f);
    EXPECT_FLOAT_EQ(title->getPositionY(), kHeight - 22.f + 12.f);
    std::vector<engine::Sprite*> decorations;
    engine::Label* label = nullptr;
    for (engine::Node* child : title->getChildren()) {
        // The children are sorted by type but keep their order, so decorations[0] is the one left
        // of the label and decorations[1] the one right of it.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) decorations.push_back(sprite);
        if (auto* text = dynamic_cast<engine::Label*>(child)) label = text;
    }
    ASSERT_EQ(decorations.size(), 2u);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getColor(), engine::Color3B(97, 62, 34));
    EXPECT_FLOAT_EQ(label->getBoundingBox().getMinX(), decorations[0]->getBoundingBox().getMaxX() + 10.f);
    EXPECT_FLOAT_EQ(decorations[1]->getBoundingBox().getMinX(), label->getBoundingBox().getMaxX() + 10.f);
    EXPECT_FALSE(decorations[0]->isFlippedY());
    EXPECT_TRUE(decorations[1]->isFlippedY());
    const float height = title->getContentSize().height;
    // The two gaps of 10 beside the label make up the 20, so the title node fits its three parts
    // exactly and centring the node centres them all.
    EXPECT_FLOAT_EQ(title->getContentSize().width,
                    label->getContentSize().width + 2.f * decorations[0]->getContentSize().width + 20.f);
    engine::TableView* table = tab->GetTableView();
    EXPECT_EQ(table->getPosition(), Vec2(35.f, 12.f));
    EXPECT_FLOAT_EQ(table->getViewSize().width, kWidth - 35.f);
    // The table starts at y = 12, which puts its top at 514 minus the title's height. The title
    // hangs from 524, so its lower edge stays 10 above the table.
    EXPECT_FLOAT_EQ(table->getViewSize().height, kHeight - 22.f - height - 10.f);
    // The other pages take their own keys.
    FriendBadgesTab* badges = Show(FriendBadgesTab::create(kWidth, kHeight, &record));
    FriendAchievementsTab* trophies = Show(FriendAchievementsTab::create(kWidth, kHeight, &record));
    ASSERT_TRUE(badges && trophies);
    EXPECT_EQ(Texts(badges->GetTitleNode()), std::vector<std::string>{popupframe::Text("hq_badges")});
    EXPECT_EQ(Texts(trophies->GetTitleNode()), std::vector<std::string>{popupframe::Text("hq_achievements")});
}

/// The tags of the earned-tier icons in their order.
std::vector<int> IconTags(const FriendBadgesTab* tab) {
    std::vector<int> tags;
    for (const engine::Node* icon : tab->GetIconsNode()->getChildren()) tags.push_back(icon->getTag());
    return tags;
}

/// The line labels of the badges, top to bottom: (text, progress).
std::vector<std::pair<std::string, std::string>> Lines(const FriendBadgesTab* tab) {
    std::vector<const engine::Label*> labels;
    for (const engine::Node* child : tab->GetContentNode()->getChildren())
        if (auto* label = dynamic_cast<const engine::Label*>(child)) labels.push_back(label);
    // Higher labels come first and, at equal height, the left one. The two labels of a line must
    // share exactly the same y, otherwise the pairs below would be mixed up.
    std::stable_sort(labels.begin(), labels.end(), [](const engine::Label* a, const engine::Label* b) {
        if (a->getPositionY() != b->getPositionY()) return a->getPositionY() > b->getPositionY();
        return a->getPositionX() < b->getPositionX();
    });
    std::vector<std::pair<std::string, std::string>> lines;
    // Two neighbours at a time become one line, the text and then the progress. Testing i + 1
    // skips a label left over at the end and copes with an empty list.
    for (size_t i = 0; i + 1 < labels.size(); i += 2)
        lines.emplace_back(labels[i]->getString(), labels[i + 1]->getString());
    return lines;
}

TEST_F(FriendAlmanac, BadgeProgressGetsALineAndTheTiersItReached) {
    // Sample badges: group 1 tiers 3 (5) and 4 (15); group 2 tiers 8 (100), 9 (300) and 10 (1000).
    const AchievementDefinition* three = achievements()->GetAchievementDefinitionByID(3);
    const AchievementDefinition* eight = achievements()->GetAchievementDefinitionByID(8);
    ASSERT_TRUE(three && eight);
    // A badge entry is an id and a progress. The id leads to its group, and the tiers whose target
    // is reached get an icon: {3, 15} earns 3 (5) and 4 (15), while {8, 299} misses tier 9 by one.
    // The entry's own tier does not limit this, so {9, 1000} earns 8, 9 and 10. Groups come in
    // their own order, not the record's.
    const struct {
        const char* name;
        std::vector<ServerBadgeData> badges;
        std::vector<int> icons;
        size_t lines;
    } cases[] = {
        {"two tiers of the lower group, one of the other", {{8, 100}, {3, 15}}, {3, 4, 8}, 2},
        {"progress 0: a line, no icon", {{3, 0}}, {}, 1},
        {"an unknown badge is skipped", {{77777, 900}, {8, 299}}, {8}, 1},
        {"every tier of a group", {{9, 1000}}, {8, 9, 10}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerKingdomData record = Record();
        record.Badges = c.badges;
        FriendBadgesTab* tab = Show(FriendBadgesTab::create(kWidth, kHeight, &record));
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(IconTags(tab), c.icons);
        EXPECT_EQ(Lines(tab).size(), c.lines);
        // Removed before the next case, so the scene never holds two of these pages at once.
        tab->removeFromParent();
    }
    ServerKingdomData record = Record();
    record.Badges = {{8, 100}, {3, 15}};
    FriendBadgesTab* tab = Show(FriendBadgesTab::create(kWidth, kHeight, &record));
    ASSERT_NE(tab, nullptr);
    const auto lines = Lines(tab);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(popupframe::Text(three->msTextKey) + ": ", std::string("15")))
        << "group 1 on top";
    EXPECT_EQ(lines[1], std::make_pair(popupframe::Text(eight->msTextKey) + ": ", std::string("100")));
    // The whole page is one table cell that holds the icons and the lines, so the cell has to be
    // exactly as large as the content for scrolling to reach its end.
    EXPECT_EQ(tab->numberOfCellsInTableView(tab->GetTableView()), 1);
    EXPECT_EQ(tab->cellSizeForTable(tab->GetTableView()), tab->GetContentNode()->getContentSize());
    EXPECT_FLOAT_EQ(tab->GetContentNode()->getContentSize().width, kWidth - 35.f);
}

TEST_F(FriendAlmanac, TenTiersMakeTwoIconRowsAboveTheLines) {
    // A group of ten tiers of its own, scored 1 to 10.
    for (int tier = 1; tier <= 10; ++tier)
        achievements()->AddAchievement(new AchievementDefinition(900 + tier, "badge_name", "achievement_text_1", tier,
                                                                 1, 1, false, tier, 0, 1, 90, "", true));
    // The group is read only after the postprocessing that follows the additions. The check below
    // makes sure that it holds the ten tiers on which the two rows of icons depend.
    achievements()->PostprocessAchievements();
    ASSERT_EQ(achievements()->GetBadgesFromGroup(90).size(), 10u);
    ServerKingdomData lines = Record();
    // Progress 0 earns no tier, so this page consists of its single line. Its height is the
    // measure for what the icons add to the other page.
    lines.Badges = {{901, 0}};
    FriendBadgesTab* bare = Show(FriendBadgesTab::create(kWidth, kHeight, &lines));
    ServerKingdomData record = Record();
    // Tier 905 is the fifth of its group, but a progress of 10 reaches the targets 1 to 10 and so
    // earns ten icons.
    record.Badges = {{905, 10}};
    FriendBadgesTab* tab = Show(FriendBadgesTab::create(kWidth, kHeight, &record));
    ASSERT_TRUE(bare && tab);
    const float linesHeight = bare->GetContentNode()->getContentSize().height;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("stats_badge_01.png");
    ASSERT_NE(frame, nullptr);
    const engine::Size icon = frame->getOriginalSize();
    const float height = tab->GetContentNode()->getContentSize().height;
    // The extra 30 is 5 above each of the two icon rows and 20 between the lower row and the
    // lines.
    EXPECT_FLOAT_EQ(height, linesHeight + 30.f + 2.f * icon.height);
    const std::vector<engine::Node*>& icons = tab->GetIconsNode()->getChildren();
    ASSERT_EQ(icons.size(), 10u);
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icons[i]->getTag(), 901 + static_cast<int>(i));
        EXPECT_EQ(icons[i]->getAnchorPoint(), Vec2(0.f, 0.f));
        // Nine icons fit in a row, so the tenth, i = 9, starts the second row at column 0.
        const float row = i < 9 ? 0.f : 1.f;
        const float column = static_cast<float>(i % 9);
        EXPECT_FLOAT_EQ(icons[i]->getPositionX(), column * (icon.width + 3.f));
        EXPECT_FLOAT_EQ(icons[i]->getPositionY(), height - (icon.height + 5.f) * (row + 1.f));
    }
    // The table opens at the top of the content.
    EXPECT_FLOAT_EQ(tab->GetTableView()->getContentOffset().y, tab->GetTableView()->getViewSize().height - height);

    // Touching an icon names the tier and its target.
    tab->tableCellTouched(tab->GetTableView(), nullptr, icons[9]->getPosition() + Vec2(2.f, 2.f));
    // The touch came without a cell: this page finds the icon from the point alone. Icons are
    // anchored at their lower left corner, so a point 2 further in each direction lies on the
    // icon.
    ASSERT_NE(tab->GetBubble(), nullptr);
    EXPECT_EQ(Texts(tab->GetBubble()),
              (std::vector<std::string>{popupframe::Text("achievement_text_1"), std::string("10")}));
    // The bubble points at the middle of the icon's width, a quarter of its height above the lower
    // edge. The box is used because the icon's position is its corner and not its centre.
    const engine::Rect box = icons[9]->getBoundingBox();
    EXPECT_EQ(tab->GetBubble()->getPosition(),
              tab->GetIconsNode()->convertToWorldSpace(Vec2(box.getMidX(), box.getMinY() + box.size.height * 0.25f)));
    tab->tableCellTouched(tab->GetTableView(), nullptr, Vec2(-50.f, -50.f));
    EXPECT_NE(tab->GetBubble(), nullptr) << "a touch beside every icon changes nothing";
    harness.runFor(3.3f);
    EXPECT_EQ(tab->GetBubble(), nullptr);
}

TEST_F(FriendAlmanac, PicturesShowTheTilesFiveARowAndTheBadgeIcons) {
    ServerKingdomData record = Record();
    for (int id = 1; id <= 12; ++id) record.Puzzles.push_back(id);
    record.Badges = {{8, 1000}, {3, 15}};
    // An opaque background of one known colour. A hidden slot must show exactly this colour, which
    // proves that nothing was drawn there.
    const engine::Color4B page{236, 222, 196, 255};
    FriendPuzzlepediaTab* tiles = FriendPuzzlepediaTab::create(kWidth, kHeight, &record);
    ASSERT_NE(tiles, nullptr);
    // The tab stands at the origin and not at the usual 20, 20, so that world coordinates can be
    // used directly as pixels of the picture.
    tiles->setPosition(0.f, 0.f);
    scene()->addChild(tiles);
    harness.step();
    {
        auto renderer = testsupport::screenshotNode(tiles, 531, 534, "friend_almanac_tiles", page);
        ASSERT_TRUE(renderer);
        const auto rows = Rows<PuzzleTableRow>(tiles->GetTableView());
        ASSERT_EQ(rows.size(), 3u);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int i = 0; i < 5; ++i) {
                SCOPED_TRACE(std::to_string(r) + " " + std::to_string(i));
                const Vec2 at = rows[r]->convertToWorldSpace(Vec2(i * 10.f + (i + 0.5f) * 80.f, 40.f));
                const engine::Color4B pixel = renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
                const engine::Sprite* sprite = rows[r]->GetSprites()[static_cast<size_t>(i)];
                if (!sprite->isVisible()) {
                    EXPECT_EQ(pixel, page) << "a hidden sprite's place";
                    continue;
                }
                // The tile's placeholder shape holds its centre (or its mark does).
                const Vec2 inner = rows[r]->convertToWorldSpace(sprite->getPosition() + Vec2(0.f, -22.f));
                // One of two points is enough, the centre or the one 22 below it, because the mark
                // on a placeholder may cover the shape at either of them.
                EXPECT_TRUE(
                    testsupport::showsFrame(
                        renderer->readPixel(static_cast<int>(inner.x), static_cast<int>(inner.y)),
                        mpConfig->GetGlobalPuzzleDefinition(sprite->getTag())->GetPngNameForDefaultGraphic(), 40) ||
                    testsupport::showsFrame(
                        pixel, mpConfig->GetGlobalPuzzleDefinition(sprite->getTag())->GetPngNameForDefaultGraphic(),
                        40));
            }
    }
    FriendBadgesTab* badges = FriendBadgesTab::create(kWidth, kHeight, &record);
    ASSERT_NE(badges, nullptr);
    scene()->addChild(badges);
    harness.step();
    auto renderer = testsupport::screenshotNode(badges, 531, 534, "friend_almanac_badges", page);
    ASSERT_TRUE(renderer);
    const std::vector<engine::Node*>& icons = badges->GetIconsNode()->getChildren();
    ASSERT_EQ(icons.size(), 5u) << "tiers 3 and 4, then 8, 9 and 10";
    for (const engine::Node* icon : icons) {
        const engine::Rect box = icon->getBoundingBox();
        const Vec2 at = badges->GetIconsNode()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
        EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                            "stats_badge_01.png", 30))
            << icon->getTag();
    }
    // The icons stand in one row above the lines.
    EXPECT_FLOAT_EQ(icons[0]->getPositionY(), icons[4]->getPositionY());
    const auto lines = Lines(badges);
    ASSERT_EQ(lines.size(), 2u);
    // The record lists badge 8 first, yet the line of group 1 with its 15 stands on top.
    EXPECT_EQ(lines[0].second, "15");
    EXPECT_EQ(lines[1].second, "1000");
    // A line longer than the page shrinks its text: the progress stays on the page.
    for (const engine::Node* child : badges->GetContentNode()->getChildren())
        if (dynamic_cast<const engine::Label*>(child)) {
            // The limit is the table's width, 495.795, as the labels are measured inside the
            // content. The 0.01 allows for rounding where a shrunk line ends right at the edge.
            EXPECT_LE(child->getBoundingBox().getMaxX(), kWidth - 35.f + 0.01f);
        }
}

}  // namespace

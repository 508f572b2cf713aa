// The badges page: rows of the started groups and their heights, the opening scroll, a row's pips,
// labels and frame, collecting one tier at a time, the refreshes on score changes (and none while
// a row collects), and the picture of the page.

#include <string>

#include "AchievementPagesTestSupport.h"
#include "almanac/AchievementPageEvents.h"
#include "almanac/BadgesCell.h"
#include "almanac/BadgesTab.h"
#include "challenges/AchievementEvents.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "harness/Screenshot.h"
#include "ui/SRRewardButton.h"

namespace almanactest {
namespace {

class BadgesTabTest : public AchievementPagesTest {
protected:
    void SetUp() override {
        AchievementPagesTest::SetUp();
        Unlock({kAlmanacModeBadges});
        profile()->LastAlmanacMode = kAlmanacModeBadges;
    }
    BadgesTab* Open() {
        manager()->PostprocessAchievements();
        Almanac* book = OpenOwn();
        mpPage = book ? dynamic_cast<BadgesTab*>(book->GetLeftTab()) : nullptr;
        return mpPage;
    }
    BadgesCell* Row(int index) const {
        engine::TableViewCell* cell = mpPage->GetTableView()->cellAtIndex(index);
        return cell ? dynamic_cast<BadgesCell*>(cell->getChildByTag(BadgesTab::kBadgeCellTag)) : nullptr;
    }
    static engine::ProgressTimer* PipFill(BadgesCell* cell, int index) {
        engine::Node* pip = cell->getChildByTag(BadgesCell::kPipTag + index);
        return pip ? dynamic_cast<engine::ProgressTimer*>(pip->getChildByTag(BadgesCell::kPipFillTag)) : nullptr;
    }
    /// A touch on the row's reward button, as the table hands it on.
    static void TouchButton(BadgesCell* cell) {
        SRRewardButton* button = cell->GetRewardButton();
        const engine::Rect box = button->getBoundingBox();
        cell->HandleCellTouch(
            cell->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height) / 2.f));
    }

    BadgesTab* mpPage = nullptr;
};

TEST_F(BadgesTabTest, NoGroupStartedShowsAnEmptyListWithoutScrolling) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(mpPage->GetRows().empty());
    EXPECT_EQ(mpPage->GetFirstClaimableRow(), -1);
    EXPECT_EQ(mpPage->GetTableView()->getCellsUsed().size(), 0u);
    EXPECT_EQ(mpPage->GetTableView()->getContentOffset().x, 0.f);
    EXPECT_EQ(mpPage->GetTableView()->getViewSize(), engine::Size(530.795f, 534.f - 22.f));
}

TEST_F(BadgesTabTest, RowHeightsGrowWithEachRowOfFivePips) {
    const struct {
        int tiers;
        float height;
    } cases[] = {{1, 114.f}, {5, 114.f}, {6, 174.f}, {10, 174.f}, {11, 234.f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(BadgesTab::RowHeightForTiers(c.tiers), c.height) << c.tiers;
}

TEST_F(BadgesTabTest, StartedGroupsAreRowsOpeningAtTheFirstClaimable) {
    // Sample groups 1 and 2 stay unstarted; 10 started, nothing done; 11 a tier to collect; 12 six tiers.
    AddBadge(500, 10, 1, 3, 10);
    AddBadge(501, 10, 2, 3, 20);
    AddBadge(510, 11, 1, 12, 10, true);
    AddBadge(511, 11, 2, 12, 20);
    for (int tier = 1; tier <= 6; ++tier) AddBadge(520 + tier, 12, tier, 1, 10 * tier);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(mpPage->GetRows(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(mpPage->GetFirstClaimableRow(), 1);
    EXPECT_EQ(mpPage->tableCellSizeForIndex(nullptr, 2), engine::Size(441.f, 174.f));
    EXPECT_EQ(mpPage->tableCellSizeForIndex(nullptr, 3), engine::Size::ZERO);

    BadgesCell* started = Row(0);
    ASSERT_NE(started, nullptr);
    EXPECT_FALSE(started->IsClaimable());
    EXPECT_EQ(started->getContentSize(), engine::Size(441.f, 104.f));
    EXPECT_EQ(started->GetValueLabel()->getString(), "3");
    ASSERT_NE(started->GetTargetLabel(), nullptr);
    EXPECT_EQ(started->GetTargetLabel()->getString(), "/10");
    ASSERT_NE(started->GetRewardButton(), nullptr);
    EXPECT_FALSE(started->GetRewardButton()->isEnabled());
    // The current pip is filled to its progress, the next not at all.
    ASSERT_NE(PipFill(started, 0), nullptr);
    EXPECT_FLOAT_EQ(PipFill(started, 0)->getPercentage(), 30.f);
    EXPECT_FLOAT_EQ(PipFill(started, 0)->getMidpoint().x, 0.f);
    EXPECT_FLOAT_EQ(PipFill(started, 1)->getPercentage(), 0.f);
    // The pips and the name keep their places from the top in a taller row.
    BadgesCell* tall = Row(2);
    ASSERT_NE(tall, nullptr);
    EXPECT_FLOAT_EQ(tall->getContentSize().height - tall->getChildByTag(BadgesCell::kPipTag)->getPositionY(),
                    started->getContentSize().height - started->getChildByTag(BadgesCell::kPipTag)->getPositionY());
    EXPECT_FLOAT_EQ(tall->getContentSize().height - tall->GetNameLabel()->getPositionY(),
                    started->getContentSize().height - started->GetNameLabel()->getPositionY());
    EXPECT_LT(tall->getChildByTag(BadgesCell::kPipTag + 5)->getPositionY(),
              tall->getChildByTag(BadgesCell::kPipTag + 4)->getPositionY());
    EXPECT_FLOAT_EQ(tall->getChildByTag(BadgesCell::kPipTag + 5)->getPositionX(), BadgesCell::kFirstPipX);
    EXPECT_GT(tall->getChildByTag(BadgesCell::kPipTag + 5)->getPositionY() -
                  tall->getChildByTag(BadgesCell::kPipTag + 5)->getContentSize().height,
              0.f);
}

TEST_F(BadgesTabTest, CollectingTakesTheLowestTierAndTheRowStaysClaimableForTheNext) {
    AchievementDefinition* first = AddBadge(500, 10, 1, 25, 10, true);
    AchievementDefinition* second = AddBadge(501, 10, 2, 25, 20, true);
    AddBadge(502, 10, 3, 25, 40);
    ASSERT_NE(Open(), nullptr);
    BadgesCell* cell = Row(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsClaimable());
    EXPECT_EQ(cell->GetRewardTier(), first);
    EXPECT_EQ(cell->GetTargetLabel()->getString(), "/10");
    EXPECT_TRUE(cell->GetRewardButton()->isEnabled());
    Almanac* book = dynamic_cast<Almanac*>(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
    book->SuggestCollectingBadgeReward(10);
    EXPECT_NE(cell->getChildByTag(BadgesCell::kFingerTag), nullptr);

    // A touch beside the button collects nothing.
    cell->HandleCellTouch(cell->convertToWorldSpace(engine::Vec2(20.f, 20.f)));
    EXPECT_FALSE(first->mbRewardTaken);
    const int coins = profile()->GetCurrencyValue(1);
    TouchButton(cell);
    // Before any frame: the tier's coins and its taken mark in the store together.
    EXPECT_TRUE(first->mbRewardTaken);
    EXPECT_NE(CloudSaveManager::GetInstance()
                  ->readSave(Profile::kDocumentName)
                  .find("\"Gold\": " + std::to_string(coins + first->miRewardAmount) + ","),
              std::string::npos);
    harness().runFor(2.f);
    EXPECT_TRUE(first->mbRewardTaken);
    EXPECT_FALSE(second->mbRewardTaken);
    EXPECT_EQ(profile()->GetCurrencyValue(1), coins + first->miRewardAmount);
    EXPECT_EQ(mmEvents[kVRNEventBadgeRewardCollected], 1);
    EXPECT_EQ(mmLastRecord[kVRNEventBadgeRewardCollected], first);
    EXPECT_EQ(mpPage->miSuggestedBadgeGroup, -1);
    EXPECT_FALSE(mpPage->IsHalted());
    // Rebuilt with the next tier to collect, still claimable in the highlighted frame.
    EXPECT_TRUE(cell->IsClaimable());
    EXPECT_EQ(cell->GetRewardTier(), second);
    EXPECT_EQ(cell->GetTargetLabel()->getString(), "/20");
    EXPECT_EQ(cell->getChildByTag(BadgesCell::kFingerTag), nullptr);
    // The collected tier's pip is a full badge without a fill.
    EXPECT_EQ(PipFill(cell, 0), nullptr);
    // Saved: the flag comes back from the document.
    first->mbRewardTaken = false;
    ASSERT_EQ(manager()->LoadAchievementsProgress(), 0);
    EXPECT_TRUE(first->mbRewardTaken);
}

TEST_F(BadgesTabTest, AllRewardsTakenLeaveNoTargetNoButtonAndFullPips) {
    AddBadge(500, 10, 1, 30, 10, true, true);
    AddBadge(501, 10, 2, 30, 20, true, true);
    ASSERT_NE(Open(), nullptr);
    BadgesCell* cell = Row(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->IsClaimable());
    EXPECT_EQ(cell->GetRewardTier(), nullptr);
    EXPECT_EQ(cell->GetTargetLabel(), nullptr);
    EXPECT_EQ(cell->GetRewardButton(), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(cell->getChildByTag(BadgesCell::kPipTag + i), nullptr);
        EXPECT_EQ(PipFill(cell, i), nullptr);
    }
    EXPECT_EQ(cell->GetValueLabel()->getString(), "30");
}

TEST_F(BadgesTabTest, ScoreChangesRefreshTheRowsButNotWhileHalted) {
    AchievementDefinition* tier = AddBadge(500, 10, 1, 2, 10);
    AddBadge(501, 10, 2, 2, 20);
    ASSERT_NE(Open(), nullptr);
    BadgesCell* cell = Row(0);
    ASSERT_NE(cell, nullptr);

    tier->miBestScore = 6;
    mpPage->HaltRefresh();
    sendEvent(new VRNEventAchievementOrBadgeChanged(tier));
    EXPECT_FLOAT_EQ(PipFill(cell, 0)->getPercentage(), 20.f);
    mpPage->ResumeRefresh(false);
    EXPECT_FLOAT_EQ(PipFill(cell, 0)->getPercentage(), 20.f);
    // Any achievement's change refreshes, a badge's or not.
    sendEvent(new VRNEventAchievementOrBadgeChanged(manager()->GetAchievementDefinitionByID(1)));
    EXPECT_FLOAT_EQ(PipFill(cell, 0)->getPercentage(), 60.f);
    EXPECT_EQ(cell->GetValueLabel()->getString(), "6");

    // The tier completes (160): the row turns claimable with its button and frame.
    tier->miBestScore = 10;
    tier->mbIsDone = true;
    sendEvent(new VRNEventRefreshBadges());
    EXPECT_TRUE(cell->IsClaimable());
    ASSERT_NE(cell->GetRewardButton(), nullptr);
    EXPECT_TRUE(cell->GetRewardButton()->isEnabled());
}

// A tier's reward taken by another row of its group: the page's row pays nothing for it again, and
// the next refresh shows what is left (the next tier, or every reward taken).
TEST_F(BadgesTabTest, ARowWhoseRewardWasTakenElsewhereOffersItNoMoreAfterTheNextRefresh) {
    // Group 10: its last tier waits. Group 11: its first tier waits, the second is not done.
    AddBadge(500, 10, 1, 25, 10, true, true);
    AchievementDefinition* last = AddBadge(501, 10, 2, 25, 20, true);
    AchievementDefinition* lower = AddBadge(510, 11, 1, 15, 10, true);
    AddBadge(511, 11, 2, 15, 20);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(mpPage->GetRows(), (std::vector<int>{10, 11}));
    const struct {
        const char* name;
        int row;
        AchievementDefinition* taken;
        bool nextTier;
    } cases[] = {{"the last tier", 0, last, false}, {"a lower tier", 1, lower, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BadgesCell* cell = Row(c.row);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->IsClaimable());
        ASSERT_EQ(cell->GetRewardTier(), c.taken);
        // Another row of the group takes it.
        BadgesCell* elsewhere =
            BadgesCell::create(mpPage->GetRows()[static_cast<size_t>(c.row)], cell->getContentSize(), nullptr, nullptr);
        ASSERT_NE(elsewhere, nullptr);
        scene()->addChild(elsewhere);
        const int coins = profile()->GetCurrencyValue(1);
        TouchButton(elsewhere);
        harness().runFor(2.f);
        ASSERT_TRUE(c.taken->mbRewardTaken);
        const int paid = profile()->GetCurrencyValue(1);
        ASSERT_EQ(paid, coins + c.taken->miRewardAmount);
        elsewhere->removeFromParent();
        // This row's button, before any refresh: nothing is paid a second time.
        TouchButton(cell);
        harness().runFor(2.f);
        EXPECT_EQ(profile()->GetCurrencyValue(1), paid);
        EXPECT_EQ(mmEvents[kVRNEventBadgeRewardCollected], c.row + 1);

        sendEvent(new VRNEventAchievementOrBadgeChanged(c.taken));
        EXPECT_FALSE(cell->IsClaimable());
        EXPECT_EQ(PipFill(cell, 0), nullptr) << "the taken tier is a full badge";
        if (c.nextTier) {
            ASSERT_NE(cell->GetTargetLabel(), nullptr);
            EXPECT_EQ(cell->GetTargetLabel()->getString(), "/20");
            ASSERT_NE(cell->GetRewardButton(), nullptr);
            EXPECT_FALSE(cell->GetRewardButton()->isEnabled());
        } else {
            EXPECT_EQ(cell->GetRewardTier(), nullptr);
            EXPECT_EQ(cell->GetTargetLabel(), nullptr);
            EXPECT_EQ(cell->GetRewardButton(), nullptr);
            EXPECT_EQ(PipFill(cell, 1), nullptr);
        }
    }
}

TEST_F(BadgesTabTest, PictureOfTheBadgesPage) {
    AddBadge(500, 10, 1, 25, 10, true, true);
    AddBadge(501, 10, 2, 25, 20, true);
    AddBadge(502, 10, 3, 25, 40);
    AddBadge(510, 11, 1, 4, 10);
    AddBadge(511, 11, 2, 4, 20);
    ASSERT_NE(Open(), nullptr);
    harness().runFor(0.3f);
    auto picture = testsupport::screenshotRunningScene("almanac_badges");
    ASSERT_NE(picture, nullptr);
    auto at = [&](const engine::Node* node, float x, float y) {
        const engine::Vec2 p = node->convertToWorldSpace(engine::Vec2(x, y));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    BadgesCell* claimable = Row(0);
    BadgesCell* started = Row(1);
    ASSERT_TRUE(claimable && started);
    // The claimable row in the highlighted frame, the other in the plain one.
    EXPECT_TRUE(testsupport::showsFrame(at(claimable, 3.f, 50.f), "tile_border_07.png", 40));
    EXPECT_FALSE(testsupport::showsFrame(at(started, 3.f, 50.f), "tile_border_07.png", 40));
    // The 40 % pip of the started row: the fill on its left, the silhouette on its right.
    engine::Node* pip = started->getChildByTag(BadgesCell::kPipTag);
    const engine::Size s = pip->getContentSize();
    EXPECT_LT(Distance(at(pip, 0.3f * s.width, 0.5f * s.height), engine::Color3B(163, 136, 109)), 30);
    EXPECT_LT(Distance(at(pip, 0.7f * s.width, 0.5f * s.height), engine::Color3B(202, 180, 154)), 30);
    // The collected pip in its own colours.
    engine::Node* collected = claimable->getChildByTag(BadgesCell::kPipTag);
    EXPECT_TRUE(testsupport::showsFrame(at(collected, 0.5f * s.width, 0.5f * s.height), "stats_badge_01.png", 40));
}

}  // namespace
}  // namespace almanactest

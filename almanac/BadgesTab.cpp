/*
 * Builds the scrolling list of badge groups and keeps its rows current. The group numbers are
 * gathered once, in init, and that list then answers the table's questions about count, height and
 * content. Cells are built when the table asks for them, while later changes reach the rows on
 * show through RefreshList, which events, hints and ResumeRefresh share. The halt flag and the
 * hinted group steer it, so both are set before a refresh is asked for.
 */
#include "almanac/BadgesTab.h"

#include <algorithm>
#include <cmath>

#include "almanac/BadgesCell.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementEvents.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"

namespace {
constexpr float kViewInset = 22.f;
constexpr float kListY = 12.f;
constexpr float kRowBase = 114.f;
constexpr float kExtraPipRow = 60.f;
constexpr float kRowMargin = 10.f;
constexpr float kCellLift = 5.f;

int TierCount(int group) {
    const AchievementManager* manager = AchievementManager::GetInstance();
    return manager ? manager->GetBadgeGroupSize(group) : 0;
}
}  // namespace

BadgesTab* BadgesTab::create(float width, float height) {
    auto* tab = new BadgesTab();
    if (!tab->init(width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// The table is told to forget this object as its data source and delegate, since another owner may
// keep the table alive longer than the tab.
BadgesTab::~BadgesTab() {
    removeListener(this);
    if (mpTableView) {
        mpTableView->setDataSource(nullptr);
        mpTableView->setDelegate(nullptr);
    }
}

// Rounds the pip rows up: 5 tiers give (5 + 4) / 5 = 1 and 114, 6 give 2 and 174, 11 give 3 and
// 234. No tiers give 0 rows, which also ends at 114.
float BadgesTab::RowHeightForTiers(int tiers) {
    const int rows = (tiers + BadgesCell::kPipsPerRow - 1) / BadgesCell::kPipsPerRow;
    return rows <= 1 ? kRowBase : kRowBase + kExtraPipRow * static_cast<float>(rows - 1);
}

bool BadgesTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    std::vector<AchievementDefinition*> badges;
    if (const AchievementManager* manager = AchievementManager::GetInstance()) badges = manager->GetOnlyBadges();
    // Groups end up side by side with their lowest tier first; the loop below relies on both.
    std::stable_sort(badges.begin(), badges.end(), [](const AchievementDefinition* a, const AchievementDefinition* b) {
        return a->miBadgeGroup != b->miBadgeGroup ? a->miBadgeGroup < b->miBadgeGroup
                                                  : a->miTrophyLevel < b->miTrophyLevel;
    });
    // A group whose lowest tier has no score yet is one the player has not started.
    for (size_t i = 0; i < badges.size(); ++i) {
        const int group = badges[i]->miBadgeGroup;
        // Later tiers of a group are passed over, so its first one alone decides whether the group
        // gets a row.
        if (i > 0 && badges[i - 1]->miBadgeGroup == group) continue;
        if (badges[i]->miBestScore == 0) continue;
        mvRows.push_back(group);
    }
    // Rows are tried from the top and the search ends at the first with a tier done but not yet
    // rewarded; otherwise the index stays -1, which ScrollToBadge ignores.
    for (size_t row = 0; row < mvRows.size() && miFirstClaimableRow == -1; ++row)
        for (const AchievementDefinition* tier : badges)
            if (tier->miBadgeGroup == mvRows[row] && tier->mbIsDone && !tier->mbRewardTaken) {
                miFirstClaimableRow = static_cast<int>(row);
                break;
            }
    setContentSize(engine::Size(width, height));
    mViewSize = engine::Size(width, height - kViewInset);
    mpTableView = engine::TableView::create(this, mViewSize);
    if (!mpTableView) return false;
    mpTableView->setDelegate(this);
    mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mpTableView->setPosition(0.f, kListY);
    addChild(mpTableView, 2);
    // Has to come before ScrollToBadge, which works from the container's height.
    mpTableView->reloadData();
    RegisterEvents();
    ScrollToBadge(miFirstClaimableRow);
    return true;
}

engine::Size BadgesTab::tableCellSizeForIndex(engine::TableView*, int index) {
    if (index < 0 || index >= static_cast<int>(mvRows.size())) return engine::Size::ZERO;
    return {kRowWidth, RowHeightForTiers(TierCount(mvRows[static_cast<size_t>(index)]))};
}

engine::TableViewCell* BadgesTab::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    cell->removeAllChildrenWithCleanup(true);
    if (index < 0 || index >= static_cast<int>(mvRows.size())) return cell;
    const int group = mvRows[static_cast<size_t>(index)];
    // The badge is 10 lower than its row and lifted by 5, so a 114 row holds a badge of 104 with 5
    // free below and above.
    const engine::Size size(kRowWidth, tableCellSizeForIndex(table, index).height - kRowMargin);
    cell->setContentSize(size);
    cell->setLocalZOrder(-index);
    BadgesCell* badge = BadgesCell::create(group, size, this, nullptr);
    if (!badge) return cell;
    const float tableWidth = table ? table->getContentSize().width : mViewSize.width;
    badge->setPosition((tableWidth - kRowWidth) / 2.f, kCellLift);
    cell->addChild(badge, 0, kBadgeCellTag);
    // Cells scrolled into view after the hint was given pick it up here, as RefreshList reaches
    // just those in use.
    if (group == miSuggestedBadgeGroup) badge->SuggestCollectingReward();
    return cell;
}

// Offsets run from view minus content, which shows the top of the list, up to 0, which shows its
// end. With ten rows of 114 and a view of 500, row 2 gives 228 + 500 - 1140 = -412, while row 8
// gives 272 and is held at 0. A list shorter than the view stays where it is.
void BadgesTab::ScrollToBadge(int row) {
    if (!mpTableView || row < 0) return;
    const float content = mpTableView->getContainer()->getContentSize().height;
    if (content < mViewSize.height) return;
    const float rowHeight = tableCellSizeForIndex(mpTableView, row).height;
    engine::Vec2 offset(0.f, static_cast<float>(row) * rowHeight + mViewSize.height - content);
    if (offset.y > 0.f) offset = engine::Vec2::ZERO;
    mpTableView->setContentOffset(offset, false);
}

void BadgesTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    auto* badge = cell ? dynamic_cast<BadgesCell*>(cell->getChildByTag(kBadgeCellTag)) : nullptr;
    if (badge) badge->HandleCellTouch(cell->convertToWorldSpace(point));
}

void BadgesTab::SuggestCollectingReward(int badgeGroup) {
    miSuggestedBadgeGroup = badgeGroup;
    RefreshList();
}

void BadgesTab::StopSuggesting() {
    if (miSuggestedBadgeGroup == -1) return;
    miSuggestedBadgeGroup = -1;
    RefreshList();
}

void BadgesTab::ResumeRefresh(bool refresh) {
    // Cleared first, because RefreshList returns at once while the flag is set.
    mbHalted = false;
    if (refresh) RefreshList();
}

void BadgesTab::RefreshList() {
    if (mbHalted || !mpTableView) return;
    for (engine::TableViewCell* cell : mpTableView->getCellsUsed()) {
        auto* badge = dynamic_cast<BadgesCell*>(cell->getChildByTag(kBadgeCellTag));
        if (!badge) continue;
        badge->RefreshValues();
        if (badge->GetGroup() == miSuggestedBadgeGroup)
            badge->SuggestCollectingReward();
        else
            badge->StopSuggesting();
    }
}

void BadgesTab::SetInputEnabled(bool enabled) {
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
}

void BadgesTab::RegisterEvents() {
    registerListener(this, kVRNEventAchievementOrBadgeChanged);
    registerListener(this, kVRNEventRefreshBadges);
}

bool BadgesTab::HandleEvent(const VRNEvent* event) {
    if (event && (event->GetType() == kVRNEventAchievementOrBadgeChanged || event->GetType() == kVRNEventRefreshBadges))
        RefreshList();
    return false;
}

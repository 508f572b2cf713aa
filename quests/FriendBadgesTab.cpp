/*
 * Builds the whole page once, in init, as a single content node: text lines stacked from the
 * bottom, icons in rows above them. The tab is its own data source and hands that node to the
 * table as the content of the one cell. Each icon carries its tier's id as its tag, so a touch
 * goes from the point to an icon, from its tag to the definition, and from there to the bubble.
 * The content node needs its final size before the table is created, because the cell size is read
 * from it.
 */
#include "quests/FriendBadgesTab.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "online/ServerKingdomData.h"
#include "ui/popups/PopupFrame.h"

const engine::Color3B FriendBadgesTab::kProgressColor(150, 165, 21);

namespace {

constexpr const char* kIconFrame = "stats_badge_01.png";
constexpr float kLeftInset = 35.f;
constexpr float kFirstLine = 15.f;
constexpr float kIconsGap = 30.f;
constexpr float kRowGap = 5.f;
constexpr float kIconGap = 3.f;

// The left-middle anchor makes a line's position its left edge and its vertical centre; the
// stacking in init counts on that.
engine::Label* Line(const std::string& text, FontConfigType font, const engine::Color3B& color) {
    engine::Label* label = popupframe::CreateText(text, font, engine::TextHAlignment::LEFT, color);
    if (label) label->setAnchorPoint(0.f, 0.5f);
    return label;
}

}  // namespace

FriendBadgesTab* FriendBadgesTab::create(float width, float height, const ServerKingdomData* kingdomData) {
    auto* tab = new FriendBadgesTab();
    if (!tab->init(width, height, kingdomData)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// The tab is the table's delegate and data source at once, so it detaches while it is still a
// whole FriendBadgesTab. The release then pairs with the retain in init.
FriendBadgesTab::~FriendBadgesTab() {
    DetachTable();
    if (mpContentNode) mpContentNode->release();
}

bool FriendBadgesTab::init(float width, float height, const ServerKingdomData* kingdomData) {
    if (!initPage(width, height, kingdomData, "hq_badges")) return false;
    const AchievementManager* achievements = AchievementManager::GetInstance();
    // The server names the badges: entries the game does not know are skipped, never looked up further.
    std::vector<std::pair<const AchievementDefinition*, int>> badges;
    std::vector<const AchievementDefinition*> earned;
    if (kingdomData && achievements)
        for (const ServerBadgeData& entry : kingdomData->Badges) {
            const AchievementDefinition* badge = achievements->GetAchievementDefinitionByID(entry.BadgeID);
            if (!badge) continue;
            badges.emplace_back(badge, entry.Progress);
            // A badge without progress keeps its text line but earns no icons, not even for a tier
            // whose target is 0.
            if (entry.Progress <= 0) continue;
            for (const AchievementDefinition* tier : achievements->GetBadgesFromGroup(badge->miBadgeGroup))
                if (tier->miTargetScore <= entry.Progress) earned.push_back(tier);
        }
    std::stable_sort(badges.begin(), badges.end(),
                     [](const auto& a, const auto& b) { return a.first->miBadgeGroup < b.first->miBadgeGroup; });
    // Keeps the icons of one group together, its tiers rising by trophy level.
    std::stable_sort(earned.begin(), earned.end(), [](const AchievementDefinition* a, const AchievementDefinition* b) {
        if (a->miBadgeGroup != b->miBadgeGroup) return a->miBadgeGroup < b->miBadgeGroup;
        return a->miTrophyLevel < b->miTrophyLevel;
    });

    mpContentNode = engine::Node::create();
    // The tab's own reference keeps the node alive until a cell takes it, and also when that cell
    // goes away.
    mpContentNode->retain();
    mpIconsNode = engine::Node::create();
    mpIconsNode->setPosition(0.f, 0.f);
    mpContentNode->addChild(mpIconsNode);

    // Bottom-up, so that read from the top the lines are in ascending group order.
    float y = kFirstLine;
    for (auto it = badges.rbegin(); it != badges.rend(); ++it) {
        engine::Label* name = Line(popupframe::Text(it->first->msTextKey) + ": ", kFontConfigBold24, kTextColor);
        // A line without a name is left out whole and y stays put, so no hole appears.
        if (!name) continue;
        name->setPosition(0.f, y);
        mpContentNode->addChild(name);
        engine::Label* progress = Line(std::to_string(it->second), kFontConfigBold30, kProgressColor);
        popupframe::OutlineBrightAmount(progress);
        // A badge text longer than the page shrinks, so that the friend's progress stays on it.
        const float room = width - kLeftInset - (progress ? progress->getContentSize().width : 0.f);
        const float nameWidth = name->getContentSize().width;
        if (nameWidth > room && room > 0.f) name->setScale(room / nameWidth);
        if (progress) {
            // The bounding box includes the scale, so the number follows directly after a shrunken
            // name; the step in y below uses the box for the same reason.
            progress->setPosition(name->getBoundingBox().size.width, y);
            mpContentNode->addChild(progress);
        }
        y += name->getBoundingBox().size.height;
    }

    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kIconFrame);
    const engine::Size icon = frame ? frame->getOriginalSize() : engine::Size(0.f, 0.f);
    // Rounds up: 9 icons need one row, 10 need two, none need zero.
    const int rows = static_cast<int>((earned.size() + kIconsPerRow - 1) / kIconsPerRow);
    // Two lines of 30 leave y at 75. With 12 icons 40 high that makes 75 + 30 + 80 = 185, and the
    // two icon rows start at y 140 and 95.
    const float contentHeight = y + (earned.empty() ? 0.f : kIconsGap) + rows * icon.height;
    for (size_t i = 0; i < earned.size(); ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kIconFrame);
        if (!sprite) break;
        // Icon 10 goes to row 1, column 1; row 0 is the topmost.
        const int row = static_cast<int>(i) / kIconsPerRow;
        const int column = static_cast<int>(i) % kIconsPerRow;
        sprite->setAnchorPoint(0.f, 0.f);
        sprite->setPosition(column * (icon.width + kIconGap), contentHeight - (icon.height + kRowGap) * (row + 1));
        sprite->setTag(earned[i]->miID);
        mpIconsNode->addChild(sprite);
    }
    mpContentNode->setContentSize(engine::Size(width - kLeftInset, contentHeight));

    if (engine::TableView* table = CreateTable(this)) {
        table->reloadData();
        // Shows the top of the content first: a view of 438 over content of 600 gives the offset
        // -162. Shorter content gets a positive offset, which lifts it to the top edge.
        table->setContentOffset(engine::Vec2(0.f, table->getViewSize().height - contentHeight), false);
    }
    return true;
}

engine::Size FriendBadgesTab::cellSizeForTable(engine::TableView*) {
    return mpContentNode ? mpContentNode->getContentSize() : engine::Size(0.f, 0.f);
}

engine::TableViewCell* FriendBadgesTab::tableCellAtIndex(engine::TableView* table, int index) {
    // A recycled cell was made below and already holds the content node. A node has only one
    // parent, so it must not be added again.
    if (engine::TableViewCell* recycled = table ? table->dequeueCell() : nullptr) {
        recycled->setIdx(index);
        return recycled;
    }
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    cell->setIdx(index);
    if (mpContentNode) {
        cell->setContentSize(mpContentNode->getContentSize());
        cell->addChild(mpContentNode);
    }
    return cell;
}

void FriendBadgesTab::tableCellTouched(engine::TableView*, engine::TableViewCell*, engine::Vec2 point) {
    if (!mpIconsNode) return;
    // The content node sits at the cell's origin, so taking off the icon node's position is enough
    // to reach the space of the icons' boxes.
    const engine::Vec2 local = point - mpIconsNode->getPosition();
    for (const engine::Node* icon : mpIconsNode->getChildren())
        if (icon->getBoundingBox().containsPoint(local)) {
            onBadgeTouched(icon);
            return;
        }
}

void FriendBadgesTab::onBadgeTouched(const engine::Node* icon) {
    // Closed before the lookup, so the old bubble goes even when the icon leads to no tier.
    CloseBubble();
    const AchievementManager* achievements = AchievementManager::GetInstance();
    const AchievementDefinition* tier =
        icon && achievements ? achievements->GetAchievementDefinitionByID(icon->getTag()) : nullptr;
    if (!tier) return;
    const engine::Rect box = icon->getBoundingBox();
    // The box is in the parent's space, so the parent goes along with the point. An icon of 40 x
    // 40 at (100, 140) gets its bubble at (120, 150).
    ShowBubble(popupframe::Text(tier->msTextKey), std::to_string(tier->miTargetScore), icon->getParent(),
               engine::Vec2(box.getMinX() + box.size.width * 0.5f, box.getMinY() + box.size.height * 0.25f));
}

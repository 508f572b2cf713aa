/*
 * Lays out the trophies of all levels in one tall table cell and keeps them in step with the
 * achievement records. The table asks for the cell, LayOut builds it, and a touch leads through
 * SelectAchievement to an event that carries the chosen record. Incoming events either alter a
 * single trophy in place or rebuild the cell through RefreshList. The pointers to the cell, the
 * selected trophy, the scroll target and the arrow belong to the latest layout, and each new
 * layout resets them.
 */
#include "almanac/AchievementsTab.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "almanac/AchievementPageEvents.h"
#include "almanac/ProgressFill.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementEvents.h"
#include "challenges/AchievementManager.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEventManager.h"
#include "engine/actions/Actions.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kInkColour(99, 63, 39);
const engine::Color3B kDotColour(164, 144, 127);
const engine::Color3B kSilhouetteColour(195, 171, 140);
const engine::Color3B kFillColour(163, 136, 109);
const engine::Color3B kPercentColour(248, 239, 230);
constexpr float kListX = 30.f;
constexpr float kListY = 12.f;
constexpr float kViewInset = 22.f;
// The book's frame overlaps the page's top and bottom by this much: the list stays clear of it.
constexpr float kFrameOverlap = 22.f;
constexpr float kMargin = 5.f;
constexpr float kTitleInset = 12.f;
// CellHeight adds up these heights and LayOut steps down by them. Both must use the same values,
// or the rows no longer fit the cell.
constexpr float kLevelHead = 40.f;
constexpr float kRowHeight = 100.f;
constexpr float kTrophyGap = 15.f;
constexpr int kPerRow = 5;
constexpr float kArrowLift = 20.f;
// A trophy shrinks when selected and goes to the second scale once another one takes its place.
constexpr float kSelectedScale = 0.7f;
constexpr float kUnselectedScale = 0.8f;
constexpr float kPointerRotation = -40.f;
constexpr int kTouchSound = 87;

// Gives null without a manager, and may pass on a null from it. The callers treat that as an empty
// level.
const std::vector<AchievementDefinition*>* LevelList(int level) {
    const AchievementManager* manager = AchievementManager::GetInstance();
    return manager ? manager->GetAchievementsForLevel(level) : nullptr;
}

/// Best over target in percent, at most 100.
float Percent(const AchievementDefinition& achievement) { return 100.f * achievement.GetPercentageDone(); }

// LayOut stores the record as user data on each trophy sprite. The cast is right only for nodes
// that carry kTrophyTag.
AchievementDefinition* RecordOf(const engine::Node* trophy) {
    return trophy ? static_cast<AchievementDefinition*>(trophy->getUserData()) : nullptr;
}

engine::ActionInterval* Pulse(float scale) {
    engine::ActionInterval* pulse = GUINodes::CreatePulsatingAction(scale, 0.1f, 0.8f);
    // The tag lets RemovePulsatingFromAchievement stop this action and leave others running.
    if (pulse) pulse->setTag(AchievementsTab::kPulseTag);
    return pulse;
}

std::string CountText(int done, int total) { return std::to_string(done) + "/" + std::to_string(total); }
}  // namespace

AchievementsTab* AchievementsTab::create(float width, float height) {
    auto* tab = new AchievementsTab();
    if (!tab->init(width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// The table refers back to this object as data source and delegate. It is still alive here,
// because the base class releases its children only after this body has run, so the links can be
// cut before the tab is gone.
AchievementsTab::~AchievementsTab() {
    if (mpTableView) {
        mpTableView->setDataSource(nullptr);
        mpTableView->setDelegate(nullptr);
    }
}

bool AchievementsTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    setContentSize(engine::Size(width, height));
    // The list loses the inset once and the frame overlap twice: a page 600 high leaves 600 - 22 -
    // 44 = 534.
    mViewSize = engine::Size(width, height - kViewInset - 2.f * kFrameOverlap);
    mpTableView = engine::TableView::create(this, mViewSize);
    if (!mpTableView) return false;
    mpTableView->setDelegate(this);
    mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mpTableView->setPosition(kListX, kListY + kFrameOverlap);
    addChild(mpTableView);
    // Loading builds the cell, and LayOut notes the first trophy with a waiting reward as the
    // scroll target. The scroll below therefore has to come after it.
    mpTableView->reloadData();
    RegisterEvents();
    if (mpScrollTarget) ScrollToAchievement(mpScrollTarget);
    return true;
}

// The total height of all levels. It has to agree with the walk in LayOut, which starts from this
// value and goes down.
float AchievementsTab::CellHeight() {
    float height = kMargin;
    for (int level = 1; level <= kLevels; ++level) {
        const std::vector<AchievementDefinition*>* list = LevelList(level);
        const int count = list ? static_cast<int>(list->size()) : 0;
        // Rounds up to full rows: 7 trophies give (7 + 4) / 5 = 2 rows, so the level takes 40 +
        // 200 = 240. An empty level still reserves one row.
        const int rows = std::max(1, (count + kPerRow - 1) / kPerRow);
        height += kLevelHead + kRowHeight * static_cast<float>(rows);
    }
    return height;
}

// The index is ignored, as one cell holds every level. A reused cell still has its former
// children, so they are removed before the new layout.
engine::TableViewCell* AchievementsTab::tableCellAtIndex(engine::TableView* table, int) {
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    cell->removeAllChildrenWithCleanup(true);
    LayOut(cell);
    return cell;
}

void AchievementsTab::LayOut(engine::Node* cell) {
    mpCell = cell;
    // These pointed at children of the previous layout. A rebuild therefore also ends the current
    // selection.
    mpSelectedTrophy = nullptr;
    mpScrollTarget = nullptr;
    mpArrow = nullptr;
    float cursor = CellHeight() - kMargin;
    // The width of a single dot, used further down as a divisor, hence the minimum of 1.
    const float dotWidth = [] {
        engine::Label* dot =
            popupframe::CreateText(".", kFontConfigRegular20, engine::TextHAlignment::LEFT, kDotColour);
        return dot ? std::max(1.f, dot->getContentSize().width) : 1.f;
    }();
    for (int level = 1; level <= kLevels; ++level) {
        static const std::vector<AchievementDefinition*> kNone;
        const std::vector<AchievementDefinition*>* listed = LevelList(level);
        // A missing list is replaced by an empty one, so the level still shows its title and a
        // count of 0/0.
        const std::vector<AchievementDefinition*>& list = listed ? *listed : kNone;
        char key[32];
        std::snprintf(key, sizeof key, "achievement_level_%i", level);
        engine::Label* title = popupframe::CreateText(popupframe::Text(key), kFontConfigRegular30,
                                                      engine::TextHAlignment::LEFT, kInkColour);
        // Near the cell's left edge (shifted right by half its width the line would run past the
        // cell), clear of the book's border that the cell's first points lie under.
        const engine::Vec2 titleAt(kTitleInset, cursor);
        const float titleWidth = title ? title->getContentSize().width * title->getScaleX() : 0.f;
        const float titleHeight = title ? title->getContentSize().height * title->getScaleY() : 0.f;
        if (title) {
            title->setAnchorPoint(0.f, 1.f);
            title->setPosition(titleAt);
            cell->addChild(title, -static_cast<int>(titleAt.y));
        }
        // Moves from the top of the level to the bottom edge of its first row, as trophies are
        // placed by their lower edge.
        cursor -= kLevelHead + kRowHeight;
        float x = 0.f;
        int done = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            AchievementDefinition* achievement = list[i];
            // Counted before the sprite is created, so a missing picture doesn't lower the number
            // shown.
            if (achievement->mbIsDone) ++done;
            engine::Sprite* trophy = engine::Sprite::createWithSpriteFrameName(achievement->GetFilename());
            if (!trophy) continue;
            // With five to a row, indexes 0 to 4 stay on the first row and index 5 starts the next
            // one at the left.
            if (i > 0 && i % kPerRow == 0) {
                x = 0.f;
                cursor -= kRowHeight;
            }
            trophy->setScale(kTrophyScale);
            trophy->setAnchorPoint(0.5f, 0.5f);
            const engine::Size size = trophy->getContentSize();
            // The centre anchor lets the trophy pulse and change scale without drifting. Half the
            // scaled size is added so that its lower left corner lies at (x, cursor).
            trophy->setPosition(x + size.width * kTrophyScale / 2.f, cursor + size.height * kTrophyScale / 2.f);
            trophy->setUserData(achievement);
            // The falling order draws earlier trophies above later ones, so a finger or a pulse
            // that spreads to the right or down isn't covered by a neighbour.
            cell->addChild(trophy, -static_cast<int>(i), kTrophyTag);
            x += size.width * kTrophyScale + kTrophyGap;
            // There are three looks: a waiting reward pulses, an unfinished trophy is a silhouette
            // with its progress, and a collected one stays plain.
            if (achievement->mbIsDone && !achievement->mbRewardTaken) {
                if (engine::ActionInterval* pulse = Pulse(kTrophyScale)) trophy->runAction(pulse);
                // Only the first waiting trophy from the top is kept, and init scrolls to it.
                if (!mpScrollTarget) mpScrollTarget = trophy;
            } else if (!achievement->mbIsDone) {
                progressfill::SetProgram(trophy, CustomShaderManager::SHAPE_SHADER);
                trophy->setColor(kSilhouetteColour);
                const float percent = Percent(*achievement);
                if (percent > 0.f) ShowProgress(trophy, percent);
            }
            if (achievement->miID == miSuggestedAchievementId) {
                if (FingerPointer* finger = FingerPointer::create(kPointerRotation, FingerPointer::kAnimationTap)) {
                    // The finger is a child of the trophy, so this is the trophy's centre in its
                    // unscaled size. SelectAchievement finds it there by its tag.
                    finger->setPosition(size.width / 2.f, size.height / 2.f);
                    trophy->addChild(finger, 1000, kFingerTag);
                }
            }
        }
        engine::Label* count = popupframe::CreateText(CountText(done, static_cast<int>(list.size())),
                                                      kFontConfigRegular30, engine::TextHAlignment::LEFT, kInkColour);
        // UpdateLabelsForLevel starts from this number when an achievement is completed between
        // two layouts.
        mvDoneCounts[level] = done;
        const float countWidth = count ? count->getContentSize().width * count->getScaleX() : 0.f;
        // The dots bridge the gap between title and count: a free width of 300 with dots 6 wide
        // gives 50 + 5 = 55. The result can be negative for long titles, and the limit at 0 below
        // keeps it from turning into a huge unsigned length.
        const int dots =
            static_cast<int>(std::floor((kCellWidth - kTitleInset - titleWidth - countWidth) / dotWidth)) + 5;
        engine::Label* leader = popupframe::CreateText(std::string(static_cast<size_t>(std::max(0, dots)), '.'),
                                                       kFontConfigRegular20, engine::TextHAlignment::LEFT, kDotColour);
        // The count stands right after the title if the dotted line can't be created.
        float countX = titleAt.x + titleWidth + kMargin;
        if (leader) {
            leader->setAnchorPoint(0.f, 0.f);
            // Anchored at its lower left corner, so the dots run along the bottom of the title.
            leader->setPosition(titleAt.x + titleWidth, titleAt.y - titleHeight);
            cell->addChild(leader, -static_cast<int>(titleAt.y));
            countX = leader->getPositionX() + leader->getContentSize().width * leader->getScaleX() + kMargin;
        }
        if (count) {
            count->setAnchorPoint(0.f, 1.f);
            count->setPosition(countX, titleAt.y);
            // The level is part of the tag, which lets the count be found again without a stored
            // pointer.
            cell->addChild(count, -static_cast<int>(cursor), kCountTag + level);
        }
    }
    mpArrow = engine::Sprite::createWithSpriteFrameName("gui_almanac_select.png");
    if (mpArrow) {
        mpArrow->setAnchorPoint(0.5f, 0.5f);
        // The arrow stays hidden until a trophy is selected. Its order of 1 puts it above the
        // trophies, whose order is 0 or less.
        mpArrow->setVisible(false);
        cell->addChild(mpArrow, 1);
    }
}

// Serves both the first layout and later updates: an existing fill and label are changed, missing
// ones are created. At 37.8 the fill stands at 37.8 and the label reads 37%. The trophy must
// already carry its record, because the fill's picture name comes from it.
void AchievementsTab::ShowProgress(engine::Sprite* trophy, float percent) {
    const engine::Size size = trophy->getContentSize();
    auto* fill = dynamic_cast<engine::ProgressTimer*>(trophy->getChildByTag(kFillTag));
    if (!fill) {
        fill = progressfill::Create(RecordOf(trophy)->GetFilename(), kFillColour, engine::Vec2(0.5f, 0.f),
                                    engine::Vec2(0.f, 1.f), percent);
        if (fill) {
            fill->setPosition(size.width / 2.f, size.height / 2.f);
            trophy->addChild(fill, 1, kFillTag);
        }
    }
    if (fill) fill->setPercentage(percent);
    const std::string text = std::to_string(static_cast<int>(percent)) + "%";
    auto* label = dynamic_cast<engine::Label*>(trophy->getChildByTag(kPercentTag));
    if (label) {
        label->setString(text);
        return;
    }
    label = popupframe::CreateText(text, kFontConfigRegular20, engine::TextHAlignment::CENTER, kPercentColour);
    if (!label) return;
    popupframe::OutlineBrightAmount(label);
    label->setAnchorPoint(0.5f, 0.f);
    label->setPosition(size.width / 2.f, size.height / 2.f);
    trophy->addChild(label, 2, kPercentTag);
}

// Moves the cell so that the trophy appears near the top of the view. In a view 400 high, a trophy
// 100 high with its bottom at 600 needs an offset of 400 - 600 - 100 = -300.
void AchievementsTab::ScrollToAchievement(engine::Sprite* trophy) {
    if (!mpTableView || !trophy) return;
    const float bottom = trophy->getPositionY() - trophy->getContentSize().height * trophy->getScaleY() / 2.f;
    engine::Vec2 offset(0.f, mViewSize.height - bottom - trophy->getContentSize().height);
    // A positive offset would lift the cell's bottom edge into the view. With the bottom at 250
    // the sum gives 50, so the list rests at its end instead.
    if (offset.y > 0.f) offset = engine::Vec2::ZERO;
    mpTableView->setContentOffset(offset, false);
}

void AchievementsTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    if (!cell) return;
    for (engine::Node* child : cell->getChildren()) {
        // The selected trophy is passed over, so tapping it again neither plays the sound nor
        // sends another event. The tag check also makes the cast to a sprite below valid.
        if (child->getTag() != kTrophyTag || child == mpSelectedTrophy) continue;
        if (!child->getBoundingBox().containsPoint(point)) continue;
        if (AudioManager* audio = AudioManager::GetInstance())
            audio->PlaySoundFile(static_cast<SoundName>(kTouchSound), false, 0.f, 1.f);
        SelectAchievement(static_cast<engine::Sprite*>(child));
        return;
    }
}

// The new trophy is scaled before the former one is restored, so the two must differ: passing the
// selected trophy again would leave it at the unselected scale. tableCellTouched rules that out.
void AchievementsTab::SelectAchievement(engine::Sprite* trophy) {
    if (!trophy) return;
    trophy->setScale(kSelectedScale);
    if (mpSelectedTrophy) {
        mpSelectedTrophy->setScale(kUnselectedScale);
        if (engine::Node* finger = mpSelectedTrophy->getChildByTag(kFingerTag))
            finger->runAction(engine::FadeIn::create(0.2f));
    }
    mpSelectedTrophy = trophy;
    // The finger is hidden while its trophy is selected and fades back in when the selection moves
    // on.
    if (engine::Node* finger = trophy->getChildByTag(kFingerTag)) finger->setOpacity(0);
    if (mpArrow) {
        const float height = mpArrow->getContentSize().height;
        mpArrow->setVisible(true);
        // Uses the scale set above: a trophy 100 high at 0.7 puts the arrow 35 + 20 = 55 above its
        // centre.
        mpArrow->setPosition(
            trophy->getPositionX(),
            trophy->getPositionY() + trophy->getContentSize().height * trophy->getScaleY() / 2.f + kArrowLift);
        // The former bounce has to stop first, or both would move the arrow at once. The steps
        // down and up are equal, so the endless loop doesn't wander away from the position just
        // set.
        mpArrow->stopAllActions();
        mpArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseSineIn::create(engine::MoveBy::create(0.5f, engine::Vec2(0.f, -0.45f * height))),
            engine::EaseSineOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0.f, 0.45f * height))))));
    }
    sendEvent(new VRNEventAchievementSelect(RecordOf(trophy)));
}

// Rebuilds the cell but keeps the same distance from its top. Offsets are measured from the
// bottom, so the change in height is made up for: if the content grows from 900 to 1000, an offset
// of -500 becomes -600 and the top edge stays at 400.
void AchievementsTab::RefreshList() {
    if (!mpTableView) return;
    const float oldHeight = mpTableView->getContainer()->getContentSize().height;
    const engine::Vec2 offset = mpTableView->getContentOffset();
    mpTableView->reloadData();
    const float newHeight = mpTableView->getContainer()->getContentSize().height;
    mpTableView->setContentOffset(engine::Vec2(offset.x, offset.y + oldHeight - newHeight), false);
}

// Gives null before the first layout, for a null record and for one that has no trophy in the
// cell.
engine::Sprite* AchievementsTab::FindTrophy(const AchievementDefinition* achievement) const {
    if (!mpCell || !achievement) return nullptr;
    for (engine::Node* child : mpCell->getChildren())
        if (child->getTag() == kTrophyTag && RecordOf(child) == achievement) return static_cast<engine::Sprite*>(child);
    return nullptr;
}

void AchievementsTab::UpdateValueForAchievement(AchievementDefinition* achievement) {
    engine::Sprite* trophy = FindTrophy(achievement);
    // A null achievement finds no trophy, so the first test also guards the access to the record
    // in the second.
    if (!trophy || achievement->mbRewardTaken) return;
    const bool filled = trophy->getChildByTag(kFillTag) != nullptr;
    if (achievement->mbIsDone) {
        // Without a fill the trophy waits for the rebuild that follows a completion (159).
        if (!filled) return;
        // Undoes the silhouette from LayOut: the ordinary shader returns, and white leaves the
        // picture's own colours as they are. The trophy then pulses like any other with a waiting
        // reward.
        progressfill::SetProgram(trophy, engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        trophy->setColor(engine::Color3B(255, 255, 255));
        trophy->removeChildByTag(kFillTag, true);
        trophy->removeChildByTag(kPercentTag, true);
        if (engine::ActionInterval* pulse = Pulse(kTrophyScale)) trophy->runAction(pulse);
        UpdateLabelsForLevel(achievement->miTrophyLevel, mpCell);
        return;
    }
    const float percent = Percent(*achievement);
    if (percent > 0.f) ShowProgress(trophy, percent);
}

void AchievementsTab::UpdateLabelsForLevel(int level, engine::Node* cell) {
    if (!cell || level < 1 || level > kLevels) return;
    auto* count = dynamic_cast<engine::Label*>(cell->getChildByTag(kCountTag + level));
    const std::vector<AchievementDefinition*>* list = LevelList(level);
    // The stored number dates from the last layout, before this achievement was completed, so one
    // is added: 3 out of 10 becomes 4/10.
    if (count) count->setString(CountText(mvDoneCounts[level] + 1, list ? static_cast<int>(list->size()) : 0));
}

void AchievementsTab::RemovePulsatingFromAchievement(AchievementDefinition* achievement) {
    engine::Sprite* trophy = FindTrophy(achievement);
    if (!trophy) return;
    trophy->stopActionByTag(kPulseTag);
    // The pulse can be stopped at any point of its swing, so the trophy is brought back to its
    // normal scale.
    trophy->runAction(engine::ScaleTo::create(0.15f, kTrophyScale));
}

// The finger is placed during a layout, so the list is rebuilt for it to appear. The id stays set
// for later rebuilds until StopSuggesting clears it.
void AchievementsTab::SuggestCollectingAchievementReward(int achievement) {
    miSuggestedAchievementId = achievement;
    RefreshList();
}

void AchievementsTab::StopSuggesting() {
    // Leaves the list and its selection untouched when nothing is being suggested.
    if (miSuggestedAchievementId == -1) return;
    miSuggestedAchievementId = -1;
    RefreshList();
}

void AchievementsTab::SetInputEnabled(bool enabled) {
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
}

void AchievementsTab::RegisterEvents() {
    registerListener(this, kVRNEventAchievementRewardCollected);
    registerListener(this, kVRNEventAchievementOrBadgeChanged);
    registerListener(this, kVRNEventRefreshAchievements);
}

bool AchievementsTab::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    auto* payload = event->GetDataAs<VRNEventData<AchievementDefinition*>>();
    switch (event->GetType()) {
        case kVRNEventAchievementOrBadgeChanged:
            // Forgetting the selection lets the same trophy be tapped again, which sends its
            // record anew.
            mpSelectedTrophy = nullptr;
            if (payload) UpdateValueForAchievement(payload->value);
            break;
        case kVRNEventAchievementRewardCollected:
            if (payload) RemovePulsatingFromAchievement(payload->value);
            break;
        case kVRNEventRefreshAchievements:
            // A refresh concerns the whole list, so unlike the two cases above it needs no
            // payload.
            RefreshList();
            break;
        default:
            break;
    }
    return false;
}

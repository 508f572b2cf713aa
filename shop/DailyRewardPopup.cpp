// DailyRewardPopup: the book, the week of day cells, the special prize's line and tooltip, the claim
// and the closing, at once or after the next week slid in.

#include "shop/DailyRewardPopup.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "almanac/PuzzlepediaDescriptionTab.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/DailyRewardDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/DailyRewardsManager.h"
#include "profile/Profile.h"
#include "shop/ShopEvents.h"
#include "ui/EntityBubble.h"
#include "ui/SRButton.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {

using engine::Size;
using engine::Vec2;

constexpr const char* kTag = "DailyRewardPopup";
constexpr const char* kRibbonAnimation = "Animations/ribbon_01.sam";
// The book starts at this scale and is brought to full size by ShowPopup or by the show action.
// The show action overshoots to kPopScale first, then settles back to 1.
constexpr float kStartScale = 0.078f;
constexpr float kPopScale = 1.085f;
constexpr float kPopTime = 0.1f;
constexpr float kRibbonWidth = 872.f;
constexpr float kRibbonTopGap = 18.f;
constexpr int kRibbonZ = 5;
constexpr float kRibbonEndInset = 6.f;
constexpr float kRibbonEndDrop = 62.f;
constexpr float kTitleLift = 4.f;
constexpr float kStencilMargin = 48.f;
// Measured from the top edge of the book down to the lower edge of the clipped week, because the
// clipping node is placed by its bottom.
constexpr float kClipTopGap = 424.f;
constexpr float kSpecialLineY = 76.f;
constexpr float kSpecialLineGap = 8.f;
constexpr float kSpecialIconScale = 0.8f;
constexpr float kDayLabelWidth = 130.f;
constexpr float kDayLabelHeight = 50.f;
constexpr float kDayLabelRise = 22.f;
constexpr float kContentTopDrop = 30.f;
constexpr float kIconY = 140.f;
constexpr float kBottomY = 40.f;
constexpr float kClaimWidth = 132.f;
constexpr float kClaimTextWidth = 108.f;
constexpr float kClaimTextHeight = 45.f;
constexpr float kNextWeekGap = 10.f;
constexpr float kTooltipWidth = 230.f;
constexpr float kTooltipLineGap = 5.f;
constexpr int kClaimZ = 2;

const engine::Color3B kTitleColor(250, 241, 229);
const engine::Color3B kInkColor(110, 77, 56);
// Paler than today's ink, yet dark enough to read at 3:1 on the book's page.
const engine::Color3B kPaleInkColor(140, 104, 78);
const engine::Color3B kSpecialColor(236, 153, 22);

std::string Text(const std::string& key) { return popupframe::Text(key); }

engine::Label* Label(const std::string& text, FontConfigType font, engine::TextHAlignment alignment,
                     const engine::Color3B& color, int maxWidth = 0) {
    return popupframe::CreateText(text, font, alignment, color, maxWidth);
}

/// Scales a node down (never up) so that it fits the box.
void FitInto(engine::Node* node, float width, float height) {
    const Size own = node->getContentSize();
    float scale = 1.f;
    if (own.width > width) scale = std::min(scale, width / own.width);
    if (own.height > height) scale = std::min(scale, height / own.height);
    node->setScale(scale);
}

// Falls back to the name as given when the lookup finds nothing, so the caller gets the requested
// name rather than an empty path.
std::string FullPath(const std::string& file) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    return path.empty() ? file : path;
}

// Null stands for three cases alike: no Config, the id -1 that marks a day without a tile, and an
// id Config does not know. Callers test the result instead of the id.
PuzzleDefinition* TileOf(PUZZLE_ID tile) {
    Config* config = Config::GetInstance();
    return config && tile != -1 ? config->GetGlobalPuzzleDefinition(tile) : nullptr;
}

}  // namespace

DailyRewardPopup::DailyRewardPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeDailyReward) {}

DailyRewardPopup::~DailyRewardPopup() {
    // Pairs with RegisterEvents, so that no event is delivered to a destroyed popup.
    removeListener(this);
    // Held, not removed: the scene it hangs on may be the one tearing this popup down.
    if (mpTooltip) mpTooltip->release();
}

DailyRewardPopup* DailyRewardPopup::create(SRScene* scene) {
    auto* popup = new DailyRewardPopup(scene);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Tells whether the day pays its currency (true) or its tile (false). The answer can change during
// a claim, since it consults the profile's record of taken tiles. Without a profile the tile
// counts as not taken yet.
bool DailyRewardPopup::IsPlainDay(const DailyRewardDefinition* reward) {
    if (!reward || reward->miAlternative == -1) return true;
    Profile* profile = Profile::GetInstance();
    if (profile && profile->IsAlternativeDailyRewardTaken(reward->miID)) return true;
    // A tile Config lacks could never be shown by the discovery popup: the day pays its currency.
    return TileOf(reward->miAlternative) == nullptr;
}

// Everything that can fail is checked before the listener is registered at the end, and create
// deletes the popup on false. The order matters: the reward rows pick the book's size, the book
// must exist before the ribbon, week and prize line are hung on it, and the week node reads
// miTodayIndex while it builds its cells.
bool DailyRewardPopup::init() {
    if (!SRPopup::init()) return false;
    Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    if (config) mvCalendar = config->GetDailyRewardsSortedByDay();
    if (mvCalendar.empty()) {
        ENGINE_WARN(kTag, "Config/daily_rewards.csv holds no days: no calendar to show, the reward stays pending");
        return false;
    }
    // Zero-based, whereas miDay in the rows is one-based: index 9 is the row with miDay 10.
    // Comparisons between the two add or subtract one.
    miTodayIndex = profile ? profile->GetDailyRewardCurrentVisibleDay() : 0;
    // Relies on the calendar being sorted by day: the last row holds the highest day number, which
    // may exceed the number of rows when days are skipped.
    miDayCount = mvCalendar.back()->miDay;
    // Integer division rounds down to the start of the week. With DAYS_PER_WEEK at 7 and today's
    // index 9, 9 / 7 * 7 gives 7, so the week begins after day 7.
    const int weekStartDay = miTodayIndex / DAYS_PER_WEEK * DAYS_PER_WEEK;
    miWeekStartIndex = 0;
    for (DailyRewardDefinition* row : mvCalendar) {
        if (row->miDay == miTodayIndex + 1) mpTodayReward = row;
        // Counting the rows of earlier weeks turns a day number into a position in mvCalendar.
        // With days 1 to 14 all present and weekStartDay 7, seven rows are counted and the week
        // starts at index 7, which is day 8.
        if (row->miDay <= weekStartDay) ++miWeekStartIndex;
    }
    if (!mpTodayReward || miDayCount <= 0) {
        ENGINE_WARN(kTag,
                    "Config/daily_rewards.csv has no row for day %d: no calendar to show, the reward stays pending",
                    miTodayIndex + 1);
        return false;
    }

    // -1 means no tile is left to promise. The prize line then stays out and the smaller book is
    // used.
    const int specialId = profile ? profile->GetFirstAlternativeRewardNotTaken() : -1;
    if (specialId != -1 && config) mpSpecialReward = config->GetDailyRewardDefinition(specialId);
    // Taller only when the prize's line can be drawn: a row or tile Config lacks would leave an empty band.
    const bool specialLine = mpSpecialReward && TileOf(mpSpecialReward->miAlternative);
    const Size size = specialLine ? POPUP_SIZE_WITH_SPECIAL_REWARD : POPUP_SIZE_WITHOUT_SPECIAL_REWARD;
    mpBook = SRScale9Node::create("gui_book_01.png", "gui_book_05.png", "gui_book_06.png", "gui_book_02.png",
                                  "gui_book_12.png", "gui_book_09.png", size);
    if (!mpBook) return false;
    BuildRibbon(size);

    mpWeekNode = CreateWeekNode(miWeekStartIndex, miDayCount, mvCalendar, miTodayIndex);
    const Size week = mpWeekNode->getContentSize();
    // The stencil is as tall as the week and leaves half of kStencilMargin, 24, free on each side
    // of the book. Whatever lies outside is cut off, which hides the next week until it slides in.
    const Size stencilSize(size.width - kStencilMargin, week.height);
    auto* stencil =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), stencilSize.width, stencilSize.height);
    mpClippingNode = engine::ClippingNode::create(stencil);
    mpClippingNode->setContentSize(stencilSize);
    mpClippingNode->setPosition((size.width - stencilSize.width) / 2.f, size.height - kClipTopGap);
    // Anchored at the middle of its bottom edge. OnRewardReceived gives the next week the same
    // anchor, so both can be placed and moved by the same distances.
    mpWeekNode->setAnchorPoint(0.5f, 0.f);
    mpWeekNode->setPosition(stencilSize.width / 2.f, 0.f);
    mpClippingNode->addChild(mpWeekNode);
    mpBook->addChild(mpClippingNode, 1);

    BuildSpecialRewardLine(size);

    mpBook->setAnchorPoint(0.5f, 0.5f);
    mpBook->setScale(kStartScale);
    setContentSize(size);
    mpBook->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(mpBook);
    // Done last, when the popup is complete, so a failed init leaves nothing registered.
    RegisterEvents();
    return true;
}

// The wide ribbon is stretched in x alone to kRibbonWidth and the title is centred on it. If the
// ribbon sprite is missing, the title still appears, at the position the ribbon's top edge would
// have had.
void DailyRewardPopup::BuildRibbon(const Size& size) {
    engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ribbon.png");
    Vec2 ribbonPosition(size.width / 2.f, size.height - kRibbonTopGap);
    if (ribbon) {
        const Size own = ribbon->getContentSize();
        if (own.width > 0.f) ribbon->setScaleX(kRibbonWidth / own.width);
        ribbonPosition.y -= own.height / 2.f;
        ribbon->setPosition(ribbonPosition);
        mpBook->addChild(ribbon, kRibbonZ);
    }
    const std::string file = FullPath(kRibbonAnimation);
    mpRightRibbon = engine::AnimationNode::create(file);
    mpLeftRibbon = engine::AnimationNode::create(file);
    for (engine::AnimationNode* end : {mpRightRibbon, mpLeftRibbon}) {
        if (!end) continue;
        const float half = end->getContentSize().width / 2.f;
        // The two ends mirror each other about the middle of the book. For a width of 900 and a
        // half of 50 the right end sits at 944 and the left at -44, which add up to 900. The inset
        // tucks each end slightly under the book's edge.
        const float x = end == mpRightRibbon ? size.width + half - kRibbonEndInset : kRibbonEndInset - half;
        end->setPosition(x, size.height - kRibbonEndDrop - half);
        if (end == mpLeftRibbon) end->setFlippedX(true);
        // Hidden until PlaySmallRibbonAnimations shows them and starts their animation. The
        // negative z order keeps them behind the book's other children.
        end->setVisible(false);
        mpBook->addChild(end, -5);
    }
    if (engine::Label* title =
            Label(Text("dailyreward_h"), kFontConfigBold40, engine::TextHAlignment::CENTER, kTitleColor)) {
        title->setAnchorPoint(0.5f, 0.5f);
        title->setPosition(ribbonPosition.x, ribbonPosition.y + kTitleLift);
        mpBook->addChild(title, kRibbonZ);
    }
}

// Draws the line that names the day of the next special prize, with the tile's picture to its
// right. mpSpecialRewardSprite is set as the last step, so a non-null sprite also guarantees a
// non-null mpSpecialReward; onTouchBegan depends on that.
void DailyRewardPopup::BuildSpecialRewardLine(const Size& size) {
    PuzzleDefinition* tile = mpSpecialReward ? TileOf(mpSpecialReward->miAlternative) : nullptr;
    if (!tile) return;
    char text[201];
    // snprintf cuts a long translation at 200 characters plus the terminator instead of running
    // past the buffer.
    std::snprintf(text, sizeof text, "%s %i %s", Text("dailyreward_specialprize_1").c_str(), mpSpecialReward->miDay,
                  Text("dailyreward_specialprize_2").c_str());
    engine::Label* label = Label(text, kFontConfigBold24, engine::TextHAlignment::LEFT, kInkColor);
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("store_ico_bg.png");
    engine::Sprite* sprite = tile->CreateThisPuzzleSprite(false, false, false);
    // The line is drawn whole or not at all. Leaving here keeps mpSpecialRewardSprite null, which
    // also turns the tooltip off.
    if (!label || !background || !sprite) return;
    background->setScale(kSpecialIconScale);
    sprite->setScale(kSpecialIconScale);
    const Size labelSize = label->getContentSize();
    // getContentSize ignores the node's scale, so the scale is applied by hand. With a label 300
    // wide and an icon of 80, the icon takes 64, the line is 300 + 8 + 64 = 372 wide and the
    // icon's centre lies at 340.
    const Size icon = background->getContentSize() * kSpecialIconScale;
    const Size lineSize(labelSize.width + kSpecialLineGap + icon.width, std::max(labelSize.height, icon.height));
    mpSpecialRewardLine = engine::Node::create();
    mpSpecialRewardLine->setContentSize(lineSize);
    label->setAnchorPoint(0.f, 0.5f);
    label->setPosition(0.f, lineSize.height / 2.f);
    const Vec2 iconCentre(labelSize.width + kSpecialLineGap + icon.width / 2.f, lineSize.height / 2.f);
    background->setPosition(iconCentre);
    sprite->setPosition(iconCentre);
    mpSpecialRewardLine->addChild(label);
    mpSpecialRewardLine->addChild(background, 1);
    mpSpecialRewardLine->addChild(sprite, 2);
    mpSpecialRewardLine->setAnchorPoint(0.5f, 0.5f);
    mpSpecialRewardLine->setPosition(size.width / 2.f, kSpecialLineY);
    mpBook->addChild(mpSpecialRewardLine, 2);
    mpSpecialRewardSprite = sprite;
}

// Lays out DAYS_PER_WEEK cells from left to right with a label above each. Called for the current
// week in init and for the following one in OnRewardReceived. Both nodes come out equally wide,
// because the width depends on cell size and gap alone, and the slide needs that.
engine::Node* DailyRewardPopup::CreateWeekNode(int startIndex, int dayCount,
                                               const std::vector<DailyRewardDefinition*>& calendar, int todayIndex) {
    engine::Node* week = engine::Node::create();
    float offset = 0.f;
    float top = CELL_SIZE.height;
    int index = startIndex;
    for (int step = 0; step < DAYS_PER_WEEK && !calendar.empty(); ++step) {
        // A calendar with gaps in its day numbers holds fewer rows than days: its rows repeat.
        DailyRewardDefinition* row = calendar[static_cast<size_t>(index) % calendar.size()];
        engine::Node* cell = CreateRewardNode(CELL_SIZE, row);
        cell->setPosition(offset, 0.f);
        week->addChild(cell);
        char text[101];
        std::snprintf(text, sizeof text, "%s %i", Text("dailyreward_day").c_str(), index + 1);
        if (engine::Label* label =
                Label(text, kFontConfigBold30, engine::TextHAlignment::CENTER,
                      index == todayIndex ? kInkColor : kPaleInkColor, static_cast<int>(kDayLabelWidth))) {
            FitInto(label, kDayLabelWidth, kDayLabelHeight);
            label->setAnchorPoint(0.5f, 0.5f);
            const float y = CELL_SIZE.height + kDayLabelRise;
            label->setPosition(offset + CELL_SIZE.width / 2.f, y);
            week->addChild(label, 2);
            // The labels stick out above the cells, so the node's height must include them or the
            // stencil, which takes its height from the week, would cut them off. The label's scale
            // counts because FitInto may have shrunk it.
            top = std::max(top, y + label->getContentSize().height * label->getScaleY() / 2.f);
        }
        // Wraps after the last day: with 30 days and a start at index 28 the labels read 29, 30,
        // 1, 2 and so on.
        index = dayCount > 0 ? (index + 1) % dayCount : index + 1;
        // No step after the last cell, so that offset ends at its left edge and the width set
        // below has no trailing gap.
        if (step + 1 < DAYS_PER_WEEK) offset += CELL_SIZE.width + CELL_GAP;
    }
    week->setContentSize(Size(offset + CELL_SIZE.width, top));
    return week;
}

// Stacks a decorated upper box, a lower box, the label and icon, and a bottom mark. Building
// today's unclaimed cell also sets mpClaimMenu, mpRewardButton and mpClaimButton, the members the
// claim works with. An empty cell is returned for a null reward, so the layout keeps its place.
engine::Node* DailyRewardPopup::CreateRewardNode(Size cellSize, DailyRewardDefinition* reward) {
    engine::Node* cell = engine::Node::create();
    cell->setContentSize(cellSize);
    if (!reward) return cell;
    const bool plain = IsPlainDay(reward);
    // One-based miDay against the zero-based index: index 3 is today for the row with miDay 4.
    const bool today = miTodayIndex == reward->miDay - 1;
    const char* upper[3];
    const char* lower[3];
    // A special prize keeps its own look whether or not it is today's; today's frame is used for
    // currency days alone.
    if (!plain) {
        upper[0] = "daily_bg_03.png", upper[1] = "daily_bg_04.png", upper[2] = "daily_bg_12.png";
        lower[0] = "daily_bg_09.png", lower[1] = "daily_bg_10.png", lower[2] = "daily_bg_15.png";
    } else if (today) {
        upper[0] = "daily_bg_05.png", upper[1] = "daily_bg_06.png", upper[2] = "daily_bg_13.png";
        lower[0] = "daily_bg_07.png", lower[1] = "daily_bg_08.png", lower[2] = "daily_bg_14.png";
    } else {
        upper[0] = "daily_border_01.png", upper[1] = "daily_border_02.png", upper[2] = "";
        lower[0] = "daily_bg_01.png", lower[1] = "daily_bg_02.png", lower[2] = "daily_bg_11.png";
    }
    const float lowerHeight = cellSize.height - UPPER_BOX_HEIGHT;
    engine::Node* upperBox =
        CreateInnerRewardNodeBackground(Size(cellSize.width, UPPER_BOX_HEIGHT), upper[0], upper[1], upper[2]);
    upperBox->setAnchorPoint(0.f, 1.f);
    upperBox->setPosition(0.f, cellSize.height);
    cell->addChild(upperBox, 0);
    engine::Node* lowerBox =
        CreateInnerRewardNodeBackground(Size(cellSize.width, lowerHeight), lower[0], lower[1], lower[2]);
    // Flipped vertically so that the bar drawn along the box's top edge becomes the cell's bottom
    // border. The flip makes the box extend downwards from its origin, hence the position at
    // lowerHeight instead of 0.
    lowerBox->setScaleY(-1.f);
    lowerBox->setAnchorPoint(0.f, 0.f);
    lowerBox->setPosition(0.f, lowerHeight);
    cell->addChild(lowerBox, 1);

    const Vec2 iconPosition(cellSize.width / 2.f, kIconY);
    engine::Label* label = nullptr;
    engine::Node* iconBackground = nullptr;
    engine::Node* icon = nullptr;
    if (plain) {
        label = Label(Text("+" + std::to_string(reward->miAmount)), kFontConfigBold40, engine::TextHAlignment::CENTER,
                      kInkColor);
        if ((iconBackground = engine::Sprite::createWithSpriteFrameName("store_ico_bg.png")))
            iconBackground->setScale(0.9f);
        if ((icon = engine::Sprite::createWithSpriteFrameName(reward->msIcon + ".png"))) icon->setScale(0.8f);
    } else {
        const float width = cellSize.width - 26.f;
        label = Label(Text("dailyreward_specialprize_h"), kFontConfigBold24, engine::TextHAlignment::CENTER,
                      kSpecialColor, static_cast<int>(width));
        if (label) {
            FitInto(label, width, 47.f);
            popupframe::OutlineBrightAmount(label);
        }
        iconBackground = engine::Sprite::createWithSpriteFrameName("yellow_ray.png");
        // The cell's width is passed for both sides, which limits the rays to a square that does
        // not spread sideways into the neighbouring cells.
        if (iconBackground) FitInto(iconBackground, cellSize.width, cellSize.width);
        if (PuzzleDefinition* tile = TileOf(reward->miAlternative))
            icon = tile->CreateThisPuzzleSprite(false, false, false);
    }
    if (label) {
        label->setAnchorPoint(0.5f, 0.5f);
        label->setPosition(cellSize.width / 2.f, cellSize.height - kContentTopDrop);
        cell->addChild(label, 2);
    }
    if (iconBackground) {
        iconBackground->setPosition(iconPosition);
        cell->addChild(iconBackground, 2);
    }
    if (icon) {
        icon->setPosition(iconPosition);
        cell->addChild(icon, 3);
    }

    const Vec2 bottom(cellSize.width / 2.f, kBottomY);
    // Chooses the mark at the bottom. With today's index 3, day 4 gets the claim button, day 5 and
    // later a lock, day 3 and earlier a check sign. Once mbClaimed is set, today's cell gets the
    // check sign too, so a week built after the claim has no second button.
    if (today && !mbClaimed) {
        auto* data = new RewardData();
        if (plain) {
            data->meType = SRRewardButton::GetRewardDataTypeForCurrency(reward->meRewardCurrency);
            data->miAmount = reward->miAmount;
        } else {
            data->meType = kRewardDataPuzzle;
            data->miAmount = reward->miAlternative;
        }
        mpClaimMenu = engine::Menu::create();
        mpClaimMenu->setPosition(0.f, 0.f);
        cell->addChild(mpClaimMenu, kClaimZ);
        mpRewardButton = SRRewardButton::create(kButtonBGColor1, {data}, SRButton::Callback(),
                                                FuseboxxHelper::TARGET_AREA_DAILY_REWARD_POPUP, 0.f, 1.f, true, false);
        // The button owns the reward from here on, also when it fails to build.
        if (mpRewardButton) {
            // The reward button stays invisible and serves to pay: the player presses the claim
            // button below, and ClaimToday calls CollectReward on this one.
            mpRewardButton->setVisible(false);
            mpRewardButton->setPosition(iconPosition);
            mpClaimMenu->addChild(mpRewardButton);
        }
        // Two labels with the same text, one for each state of the button, as a node can have just
        // one parent.
        engine::Label* normal = SRButton::CreateButtonLabel(Text("dailyreward_claim").c_str());
        engine::Label* pressed = SRButton::CreateButtonLabel(Text("dailyreward_claim").c_str());
        for (engine::Label* text : {normal, pressed})
            if (text) FitInto(text, kClaimTextWidth, kClaimTextHeight);
        if (SRButton* claim = SRButton::create(
                kButtonBGColor2, normal, pressed, [this](engine::Ref*) { ClaimToday(); }, kClaimWidth)) {
            claim->setPosition(bottom);
            mpClaimMenu->addChild(claim);
            mpClaimButton = claim;
        }
    } else if (miTodayIndex < reward->miDay - 1) {
        if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("gui_lock.png")) {
            lock->setScale(0.8f);
            lock->setPosition(bottom);
            cell->addChild(lock, 2);
        }
    } else if (engine::Sprite* check = engine::Sprite::createWithSpriteFrameName("gui_almanac_check_sign.png")) {
        check->setPosition(bottom);
        cell->addChild(check, 2);
    }
    return cell;
}

// Builds a box open at the bottom: a bar with end pieces on top, the edge picture turned upright
// for both sides, and an optional fill between them. An empty fillFrame means no fill.
engine::Node* DailyRewardPopup::CreateInnerRewardNodeBackground(Size size, const std::string& endFrame,
                                                                const std::string& edgeFrame,
                                                                const std::string& fillFrame) {
    engine::Node* box = engine::Node::create();
    box->setContentSize(size);
    float barHeight = 0.f;
    if (SRScaleBar* bar = SRScaleBar::create(endFrame.c_str(), edgeFrame.c_str(), size.width)) {
        barHeight = bar->getContentSize().height;
        bar->setPosition(0.f, size.height - barHeight);
        box->addChild(bar, 1);
    }
    // The sides start below the bar. The clamp keeps the length from going negative when the bar
    // is taller than the box.
    const float sideLength = std::max(0.f, size.height - barHeight);
    float thickness = 0.f;
    for (const float turn : {-90.f, 90.f}) {
        engine::Sprite* side = engine::Sprite::createWithSpriteFrameName(edgeFrame);
        if (!side) break;
        const Size own = side->getContentSize();
        // Taken before rotation: the picture's height becomes the side's width on screen, and
        // scaling its x stretches it vertically. If the picture is missing, thickness stays 0 and
        // the fill takes the full width.
        thickness = own.height;
        side->setRotation(turn);
        if (own.width > 0.f) side->setScaleX(sideLength / own.width);
        side->setPosition(turn < 0.f ? thickness / 2.f : size.width - thickness / 2.f, sideLength / 2.f);
        box->addChild(side, 1);
    }
    if (!fillFrame.empty())
        if (engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName(fillFrame)) {
            const Size own = fill->getContentSize();
            const float width = std::max(0.f, size.width - 2.f * thickness);
            if (own.width > 0.f && own.height > 0.f) fill->setScale(width / own.width, sideLength / own.height);
            fill->setPosition(size.width / 2.f, sideLength / 2.f);
            box->addChild(fill, 0);
        }
    return box;
}

// Lists the tile's special properties first and its descriptions after them. Null when Config does
// not know the tile.
EntityBubble* DailyRewardPopup::CreatePuzzleTooltip(PUZZLE_ID tile) {
    PuzzleDefinition* puzzle = TileOf(tile);
    if (!puzzle) return nullptr;
    std::vector<std::string> keys;
    for (int bit : puzzle->GetSpecialPropertiesAsVector())
        keys.push_back(PuzzlepediaDescriptionTab::GetStringFromProperty(static_cast<SpecialProperty>(bit)));
    for (const std::string& key : puzzle->GetDescriptions()) keys.push_back(key);
    engine::Node* content = engine::Node::create();
    float y = 0.f;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        engine::Node* line = PuzzlepediaDescriptionTab::CreateDescriptionLine(
            PuzzlepediaDescriptionTab::kDescriptionLineText, kTooltipWidth, *key, true);
        line->setAnchorPoint(0.f, 0.f);
        line->setPosition(0.f, y);
        content->addChild(line);
        y += line->getContentSize().height + kTooltipLineGap;
    }
    content->setContentSize(Size(kTooltipWidth, y));
    return EntityBubble::create(Text(puzzle->GetName()), content, false);
}

void DailyRewardPopup::ShowPopup(float duration) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(kShowSound), false, 0.f, 1.f);
    SRPopup::ShowPopup(duration);
    // Shown at once, the base runs no show action: the book would stay at its starting scale.
    if (duration == 0.f) {
        mpBook->setScale(1.f);
        PlaySmallRibbonAnimations();
    }
}

// Ignores the duration passed in: the pop takes twice kPopTime, 0.2 seconds. The returned action
// merely starts the pop on the book and the ribbon ends together, so it finishes before the pop
// does.
engine::FiniteTimeAction* DailyRewardPopup::CreateShowAnimationAction(float) {
    return engine::CallFunc::create([this] {
        mpBook->runAction(
            engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(kPopTime, kPopScale)),
                                     engine::EaseSineInOut::create(engine::ScaleTo::create(kPopTime, 1.f))));
        PlaySmallRibbonAnimations();
    });
}

// Switches the popup's own touches and the claim menu together. The menu exists only if today's
// cell was built with a claim button, hence the check.
void DailyRewardPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
    if (mpClaimMenu) mpClaimMenu->setEnabled(enabled);
}

// Each touch first closes the open tooltip, so at most one is held at a time. It opens a new one
// if the touch falls on the special prize's picture. Without such a picture the touch is declined.
bool DailyRewardPopup::onTouchBegan(engine::Touch* touch, engine::Event*) {
    HideTooltip();
    if (!mpTodayReward || !mpSpecialRewardSprite) return false;
    if (!touch) return true;
    engine::Rect box = mpSpecialRewardSprite->getBoundingBox();
    // The bounding box is in the parent's coordinates while the touch location is global, so the
    // box is converted before the two are compared.
    MathHelper::ConvertRectToGlobalCoordinates(mpSpecialRewardSprite, box);
    if (!box.containsPoint(touch->getLocation()) || !mpScene) return true;
    mpTooltip = CreatePuzzleTooltip(mpSpecialReward->miAlternative);
    if (!mpTooltip) return true;
    // The popup's own reference, beside the one the scene takes. It keeps mpTooltip valid until
    // HideTooltip or the destructor gives it back.
    mpTooltip->retain();
    // Goes through world space because the picture hangs deep inside the scaled book while the
    // tooltip is a child of the scene. INT_MAX puts it above the scene's other children.
    const Vec2 world = mpSpecialRewardSprite->getParent()->convertToWorldSpace(mpSpecialRewardSprite->getPosition());
    mpTooltip->setPosition(mpScene->convertToNodeSpace(world));
    mpScene->addChild(mpTooltip, INT_MAX);
    mpTooltip->fadeIn();
    return true;
}

void DailyRewardPopup::PlaySmallRibbonAnimations() {
    for (engine::AnimationNode* end : {mpLeftRibbon, mpRightRibbon}) {
        if (!end) continue;
        end->setVisible(true);
        end->playSection("01", false);
    }
}

// Gives back the reference taken in onTouchBegan. Clearing the pointer makes a repeated call
// harmless and keeps the destructor from releasing it again.
void DailyRewardPopup::HideTooltip() {
    if (!mpTooltip) return;
    mpTooltip->fadeOut();
    mpTooltip->release();
    mpTooltip = nullptr;
}

void DailyRewardPopup::HidePopup(float duration, bool destroy) {
    // The tooltip hangs on the scene: it goes with the popup.
    HideTooltip();
    SRPopup::HidePopup(duration, destroy);
}

void DailyRewardPopup::ClaimToday() {
    // Once: the claim button may not pay or announce a second time, whatever reaches it.
    if (mbClaimed) return;
    // The day's payment and the next window it schedules commit together.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    // Pays before OnCollectRewardButtonClicked, which may destroy the popup and its reward button.
    if (mpRewardButton) mpRewardButton->CollectReward();
    // May destroy the popup: nothing of it is touched afterwards.
    OnCollectRewardButtonClicked();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    if (store) store->finishTransaction();
}

void DailyRewardPopup::OnCollectRewardButtonClicked() {
    // Set before the event goes out, so that a claim arriving while listeners run is turned away
    // by ClaimToday.
    mbClaimed = true;
    SetInputEnabled(false);
    HideTooltip();
    DailyRewardDefinition* today = mpTodayReward;
    // Decided before the tile is recorded as taken, because IsPlainDay reads that record and could
    // call the same day plain afterwards.
    const bool plain = IsPlainDay(today);
    Profile* profile = Profile::GetInstance();
    if (!plain) {
        // Recorded now, so that the next cycle offers this day's currency and not the tile again.
        if (profile && profile->DailyRewards) profile->DailyRewards->AddTakenAlternativeRewardID(today->miID);
        // Set before the event is sent, so that a discovery popup destroyed while listeners run is
        // noticed as well.
        mbWaitingForDiscovery = true;
    }
    sendEvent(new VRNEventDailyRewardCollected());
    // A tile day stops here and leaves the popup open. HandleEvent calls OnRewardReceived once the
    // discovery popup is destroyed.
    if (!plain) return;
    // Read before OnRewardReceived; the analytics below work from these locals and touch no
    // member.
    const CurrencyType currency = today ? today->meRewardCurrency : kCurrencyNone;
    const int amount = today ? today->miAmount : 0;
    // May destroy the popup: nothing of it is touched afterwards.
    OnRewardReceived();
    if (!Fuseboxx::IsSupported()) return;
    if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
        // All sources start at zero and the daily reward's slot alone is filled.
        int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
        amounts[FuseboxxCurrencyGainedData::kDailyRewardSource] = amount;
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCurrencyGained(FuseboxxHelper::ConvertCurrencyTypeToString(currency), amounts));
    }
}

// Reached directly on a currency day and through HandleEvent on a tile day; the flag lets the
// first call through and drops later ones. Closes the popup at once, or slides in the next week
// first when today is the last day of its week.
void DailyRewardPopup::OnRewardReceived() {
    if (mbRewardReceived) return;
    mbRewardReceived = true;
    mbWaitingForDiscovery = false;
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    // With seven days a week, index 6 or 13 ends a week and leads to the slide, while index 7
    // closes the popup straight away.
    if (miTodayIndex % DAYS_PER_WEEK != DAYS_PER_WEEK - 1 || !mpWeekNode) {
        SelfDestroy();
        return;
    }
    // Wraps to the first week after the last: a start at 21 in a calendar of 28 days gives (21 +
    // 7) % 28 = 0.
    const int nextStart = miDayCount > 0 ? (miWeekStartIndex + DAYS_PER_WEEK) % miDayCount : 0;
    mpNextWeekNode = CreateWeekNode(nextStart, miDayCount, mvCalendar, miTodayIndex);
    const float width = mpWeekNode->getContentSize().width;
    mpNextWeekNode->setAnchorPoint(0.5f, 0.f);
    // Parked just right of the current week. Both then move left by the same width plus gap, so
    // the new week stops exactly where the old one stood.
    mpNextWeekNode->setPosition(mpWeekNode->getPositionX() + width + kNextWeekGap, mpWeekNode->getPositionY());
    mpClippingNode->addChild(mpNextWeekNode);
    for (engine::Node* week : {mpWeekNode, mpNextWeekNode})
        week->runAction(engine::EaseExponentialOut::create(
            engine::Sequence::create(engine::DelayTime::create(SLIDE_DELAY),
                                     engine::MoveBy::create(SLIDE_TIME, Vec2(-(width + kNextWeekGap), 0.f)))));
    // Runs on the popup alongside the weeks' moves, so the delay counts from now and not from the
    // end of the slide. It has to cover SLIDE_DELAY and SLIDE_TIME for the whole slide to be seen.
    runAction(engine::Sequence::create(engine::DelayTime::create(CLOSE_DELAY_AFTER_SLIDE),
                                       engine::CallFunc::create([this] { SelfDestroy(); })));
}

// The type is checked before the payload is read as a popup pointer. Other popups' ends are
// ignored, as is a discovery popup's while no tile claim is pending. Returns false on each path,
// also when the event was used.
bool DailyRewardPopup::HandleEvent(const VRNEvent* event) {
    if (event->GetType() != kVRNEventPopupDestroyed || !mbWaitingForDiscovery) return false;
    auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
    if (data && data->value && data->value->mePopupType == kSRPopupTypePuzzleDiscovery) OnRewardReceived();
    return false;
}

void DailyRewardPopup::RegisterEvents() { registerListener(this, kVRNEventPopupDestroyed); }

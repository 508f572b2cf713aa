/*
 * Builds the almanac page for a kingdom in two passes: the init methods create the parts with
 * provisional texts and positions, then refresh writes the current data and stacks the parts from
 * the top down. One pointer, mpFriendRecord, decides which of the two pages this is, and nearly
 * every method branches on it, so it has to be set before any part is built. On the own page,
 * later events lead back to refresh, which can be run repeatedly because it works every position
 * out afresh. Both ways of opening the coat editor, the button and a touch on the coat, meet in
 * OpenCoatEditor.
 */
#include "kingdom/KingdomDescriptionTab.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <sstream>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "kingdom/CoatOfArms.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "online/ServerKingdomData.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/popups/PopupFrame.h"
#include "ui/popups/SRPopup.h"

namespace {
constexpr const char* kTag = "KingdomDescriptionTab";
const engine::Color3B kTextColor(97, 62, 34);
const engine::Color3B kCountColor(150, 165, 21);
const engine::Color3B kMaximumColor(163, 136, 109);
constexpr float kCentreX = KingdomDescriptionTab::kPageWidth / 2.f;
// Puts the centre of the badge total at y = 527 - 16 = 511. The own page's layout hangs from that
// point.
constexpr float kTotalTopOffset = 16.f;
constexpr float kGap = 10.f;
constexpr float kTotalCountGap = 5.f;
// Provisional only: init runs refresh before it returns, and refresh moves the coat to its place
// under the part above it.
constexpr float kCoatStartY = 440.f;
// The friend page has one more block above the coat than the own page, so its parts are pulled up
// and overlap the boxes above them by these amounts.
constexpr float kFriendCoatRaise = 25.f;
constexpr float kFriendCaptionRaise = 5.f;
constexpr float kCoatButtonX = KingdomDescriptionTab::kPageWidth * 0.85f;
constexpr float kCoatButtonY = 320.f;
constexpr float kPressedScale = 0.9f;
constexpr float kStarScale = 0.83f;
constexpr float kNameStep = 0.8f;
// Height of the statistics view's lower edge above the page's bottom. It equals kGap, and refresh
// relies on that to make the view end exactly at the line above it.
constexpr float kScrollMargin = 10.f;
// The page is wider than the book shows it: its left end lies under the spine and its right end
// under the book's edge. Its texts keep between these.
constexpr float kTextLeft = 30.f;
// With a page 328 wide this is 308, which leaves a text column of 308 - 30 = 278 for the
// statistics.
constexpr float kTextRight = KingdomDescriptionTab::kPageWidth - 20.f;
constexpr float kTextWidth = kTextRight - kTextLeft;
// A centred line keeps its half width on either side of the page's middle.
constexpr float kCentredLineWidth =
    2.f * (kCentreX - kTextLeft < kTextRight - kCentreX ? kCentreX - kTextLeft : kTextRight - kCentreX);
constexpr float kFingerRotation = -40.f;
// Measured from the lower right corner of the coat's box: 45 to the left and 20 up, so the
// pointer's position falls inside the box.
const engine::Vec2 kFingerShift(-45.f, 20.f);
// Fractions of the button's size, not points: on a button of 50 by 50 the mark's position is (10,
// 45), near the upper left corner.
const engine::Vec2 kNewsMarkAnchor(0.2f, 0.9f);
constexpr int kClickSound = 1;

// A long kingdom name, rank or caption is shrunk to the page rather than run over the spine.
void ShrinkToPage(std::initializer_list<engine::Label*> lines) {
    for (engine::Label* line : lines) {
        if (!line) continue;
        const float width = line->getContentSize().width;
        line->setScale(width > kCentredLineWidth ? kCentredLineWidth / width : 1.f);
    }
}
// The last level drawn in the big font; from 100 on, the third digit needs the smaller one to fit
// the star.
constexpr int kLargeLevel = 99;

// Index n here belongs to values[n] in BuildStatisticsText, so the two must be reordered together.
// Entries 7 and 10 are printed without a number.
const char* const kStatisticKeys[KingdomDescriptionTab::kStatisticsCount] = {
    "stats_kingdom_01", "stats_kingdom_02", "stats_kingdom_03", "stats_kingdom_04",
    "stats_kingdom_05", "stats_kingdom_06", "stats_kingdom_07", "stats_kingdom_08",
    "stats_kingdom_09", "stats_kingdom_10", "stats_kingdom_11"};

// Falls back to the key itself when there is no localisation manager, so callers get a string in
// either case.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Returns null when there is no localisation manager or it makes no label. The builders pass such
// a failure on by leaving a member null, which the init methods then test.
engine::Label* MakeLabel(const std::string& text, FontConfigType font, const engine::Color3B& colour,
                         engine::TextHAlignment alignment = engine::TextHAlignment::LEFT, int maxLineWidth = 0) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(text, font, alignment, maxLineWidth) : nullptr;
    if (label) label->setColor(colour);
    return label;
}

// May return null; the callers then show an empty title or rank instead of failing.
const KingdomLevelDefinition* LevelDefinition(int kingdomLevel) {
    Config* config = Config::GetInstance();
    return config ? config->GetKingdomLevelDefinitionForKingdomLevel(kingdomLevel) : nullptr;
}

// Lower edge of a node in its parent's coordinates, with scale and anchor taken into account. A
// node at y = 424, 50 high, at scale 1 and anchor 0.5 gives 424 - 25 = 399. Two nodes can be
// compared this way only if they share a parent, as the page's direct children do.
float Bottom(const engine::Node* node) {
    return node->getPositionY() - node->getContentSize().height * node->getScaleY() * node->getAnchorPoint().y;
}

void PlayClick() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kClickSound));
}

// When the popup closes, HandleEvent recognises its type and refreshes the page, so nothing has to
// be updated here.
void OpenCoatEditor() {
    PlayClick();
    if (SRScene* scene = SRScene::GetRunningSRScene()) scene->TryToAddPopup(kSRPopupTypeCoatOfArms, nullptr, false);
}
}  // namespace

KingdomDescriptionTab* KingdomDescriptionTab::create() {
    auto* page = new KingdomDescriptionTab();
    // Until autorelease is called, this function holds the only claim on the new page, so a failed
    // init is answered with a plain delete. The destructor copes with a page that got no touch
    // listener.
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

KingdomDescriptionTab* KingdomDescriptionTab::create(const ServerKingdomData* record) {
    auto* page = new KingdomDescriptionTab();
    // The null test has to come before init, because addPlayerNameNode and addLevelNode read the
    // record without checking it.
    if (!record || !page->init(record)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// The listener's callback holds a bare pointer to this page, so it must leave the dispatcher
// before the page is gone. The page's own reference is released last, which keeps the listener
// alive during the removal.
KingdomDescriptionTab::~KingdomDescriptionTab() {
    if (mpTouchListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mpTouchListener);
        mpTouchListener->release();
        mpTouchListener = nullptr;
    }
}

bool KingdomDescriptionTab::init() {
    if (!AlmanacRightTab::init()) return false;
    setContentSize(engine::Size(kPageWidth, kPageHeight));
    addTotalProgressNode();
    addCoatOfArms();
    addDescription();
    // refresh uses these parts without further checks, so the page gives up here if one is absent.
    // A null mpStatisticsLabel also stands for a failed scroll view, see addDescription.
    if (!mpTotalNode || !mpCoat || !mpStatisticsLabel) return false;
    refresh();
    RegisterEvents();
    mpTouchListener = engine::EventListenerTouchOneByOne::create();
    if (!mpTouchListener) return false;
    // create returns an autoreleased object; this reference keeps the pointer valid for
    // SetInputEnabled and the destructor, and is paired with the release there.
    mpTouchListener->retain();
    // Swallowing applies only to touches that onTouchBegan claims by returning true. Since it
    // returns false on every path, touches still travel on to other listeners.
    mpTouchListener->setSwallowTouches(true);
    mpTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    // Scene graph priority ties the listener to this node, so touches reach it in drawing order
    // and only while the page is in the running scene.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mpTouchListener,
                                                                                                  this);
    return true;
}

bool KingdomDescriptionTab::init(const ServerKingdomData* record) {
    if (!AlmanacRightTab::init()) return false;
    // Must precede the add calls: addCoatOfArms and addDescription look at this pointer to choose
    // the friend's parts, and the name and level nodes read their data through it.
    mpFriendRecord = record;
    setContentSize(engine::Size(kPageWidth, kPageHeight));
    addPlayerNameNode();
    addLevelNode();
    addCoatOfArms();
    addDescription();
    if (!mpPlayerNameNode || !mpLevelNode || !mpCoat || !mpStatisticsLabel) return false;
    // Neither RegisterEvents nor a touch listener follows here, which is why the friend page stays
    // as it was first laid out unless refresh is called from outside.
    refresh();
    return true;
}

void KingdomDescriptionTab::RegisterEvents() {
    registerListener(this, kVRNEventBadgeRewardCollected);
    registerListener(this, kVRNEventPopupClosed);
}

// The friend's level comes from the record. The own one is read from the profile on each call, so
// refresh picks up a new rank; without a profile it is 0.
int KingdomDescriptionTab::KingdomLevel() const {
    if (mpFriendRecord) return mpFriendRecord->KingdomLevel;
    Profile* profile = Profile::GetInstance();
    return profile ? profile->KingdomLevel : 0;
}

void KingdomDescriptionTab::addTotalProgressNode() {
    mpTotalNode = engine::Node::create();
    mpTotalTitleLabel = MakeLabel(Text("stats_kingdom_total"), kFontConfigBold24, kTextColor);
    mpTotalCountLabel = MakeLabel("", kFontConfigBold30, kCountColor);
    popupframe::OutlineBrightAmount(mpTotalCountLabel);
    mpTotalMaximumLabel = MakeLabel("", kFontConfigBold24, kMaximumColor);
    if (!mpTotalNode || !mpTotalTitleLabel || !mpTotalCountLabel || !mpTotalMaximumLabel) {
        // A null node is the sign of failure that init tests. It is added to the page only after
        // all of its labels exist.
        mpTotalNode = nullptr;
        return;
    }
    // With the anchor at the left middle, refresh can put the three labels side by side by adding
    // up their widths.
    for (engine::Label* label : {mpTotalTitleLabel, mpTotalCountLabel, mpTotalMaximumLabel})
        label->setAnchorPoint(0.f, 0.5f);
    mpTotalNode->addChild(mpTotalTitleLabel);
    mpTotalNode->addChild(mpTotalCountLabel, 1);
    mpTotalNode->addChild(mpTotalMaximumLabel, 1);
    mpTotalNode->setAnchorPoint(0.5f, 0.5f);
    mpTotalNode->setPosition(kCentreX, kPageHeight - kTotalTopOffset);
    addChild(mpTotalNode);
}

void KingdomDescriptionTab::addPlayerNameNode() {
    const KingdomLevelDefinition* level = LevelDefinition(mpFriendRecord->KingdomLevel);
    std::string title;
    // One title key has a male and a female text. With no level definition or no localisation
    // manager the title stays empty, but its label is still made.
    if (LocalisationManager* texts = LocalisationManager::GetInstance(); texts && level)
        title =
            mpFriendRecord->IsMale ? texts->GetMaleValue(level->msTitleKey) : texts->GetFemaleValue(level->msTitleKey);
    mpTitleLabel = MakeLabel(title, kFontConfigBold30, kTextColor, engine::TextHAlignment::CENTER);
    engine::Label* name =
        MakeLabel(mpFriendRecord->Name, kFontConfigBold30, kTextColor, engine::TextHAlignment::CENTER);
    // A blank third line below the name. It reserves room at the node's foot, into which refresh
    // lets the level star rise.
    engine::Label* space = MakeLabel(" ", kFontConfigBold30, kTextColor, engine::TextHAlignment::CENTER);
    engine::Node* node = engine::Node::create();
    // mpPlayerNameNode is assigned only at the end, so leaving here keeps it null and makes init
    // fail.
    if (!mpTitleLabel || !name || !space || !node) return;
    const float titleHeight = mpTitleLabel->getContentSize().height;
    const float nameHeight = name->getContentSize().height;
    const float width =
        std::max({mpTitleLabel->getContentSize().width, name->getContentSize().width, space->getContentSize().width});
    // Lines are stacked at 0.8 of their height, the top one counted in full. With three lines of
    // 30 the node is 24 + 24 + 30 = 78 high: the blank line stands at 0, the name at 24 and the
    // title at 48, ending at 78.
    node->setContentSize(engine::Size(width, kNameStep * titleHeight + kNameStep * nameHeight + titleHeight));
    for (engine::Label* label : {mpTitleLabel, name, space}) {
        label->setAnchorPoint(0.5f, 0.f);
        node->addChild(label);
    }
    space->setPosition(width / 2.f, 0.f);
    name->setPosition(width / 2.f, space->getPositionY() + kNameStep * space->getContentSize().height);
    mpTitleLabel->setPosition(width / 2.f, name->getPositionY() + kNameStep * nameHeight);
    node->setAnchorPoint(0.5f, 0.5f);
    mpPlayerNameNode = node;
    addChild(node);
}

void KingdomDescriptionTab::addLevelNode() {
    engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("exp_bar_star.png");
    const int level = mpFriendRecord->Level;
    mpLevelLabel = MakeLabel(std::to_string(level), level > kLargeLevel ? kFontConfigBold24 : kFontConfigBold30,
                             engine::Color3B::WHITE, engine::TextHAlignment::CENTER);
    engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
    engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
    engine::Node* node = engine::Node::create();
    if (!star || !mpLevelLabel || !left || !right || !node) return;
    const engine::Size starSize = star->getContentSize();
    star->setAnchorPoint(0.5f, 0.5f);
    star->setScale(kStarScale);
    mpLevelLabel->setAnchorPoint(0.5f, 0.5f);
    // The label becomes the star's child, so it is placed in the star's unscaled size and shrinks
    // with it by kStarScale. The extra 2 lifts the number slightly above the middle.
    mpLevelLabel->setPosition(starSize.width / 2.f, starSize.height / 2.f + 2.f);
    mpLevelLabel->enableShadow(engine::Color4B(0, 0, 0, 102), engine::Size(2.f, -2.f), 0);
    star->addChild(mpLevelLabel);
    left->setFlippedX(true);
    left->setAnchorPoint(0.f, 0.5f);
    right->setAnchorPoint(0.f, 0.5f);
    const engine::Size decoration = left->getContentSize();
    // The node's own layout needs the star's size as drawn, since its content size ignores the
    // scale. A star 100 wide counts as 83; with decorations 40 wide the node is 163 wide, the
    // star's centre is at 81.5 and the right decoration begins at 123.
    const float starWidth = starSize.width * kStarScale;
    const float starHeight = starSize.height * kStarScale;
    const float height = std::max(starHeight, decoration.height);
    node->setContentSize(engine::Size(starWidth + 2.f * decoration.width, height));
    left->setPosition(0.f, height / 2.f);
    star->setPosition(decoration.width + starWidth / 2.f, height / 2.f);
    right->setPosition(star->getPositionX() + starWidth / 2.f, height / 2.f);
    node->addChild(left, 1);
    node->addChild(star, 2);
    node->addChild(right, 1);
    node->setAnchorPoint(0.5f, 0.5f);
    mpLevelNode = node;
    addChild(node);
}

void KingdomDescriptionTab::addCoatOfArms() {
    if (mpFriendRecord) {
        mpCoat = CoatOfArms::create();
        // The friend's coat is filled from the record, whereas the own one reads the profile by
        // itself and can be brought up to date through its refresh.
        if (mpCoat) mpCoat->setData(*mpFriendRecord, false);
    } else {
        mpCoat = CoatOfArms::createUsingProfileData(false);
    }
    if (!mpCoat) return;
    mpCoat->setAnchorPoint(0.5f, 0.5f);
    mpCoat->setPosition(kCentreX, kCoatStartY);
    addChild(mpCoat);
    // The friend page ends here and gets no button, so mpCoatButtonMenu stays null there.
    if (mpFriendRecord) return;

    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("coat_paint_button.png");
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("coat_paint_button.png");
    mpCoatButtonMenu = engine::Menu::create();
    if (!normal || !pressed || !mpCoatButtonMenu) return;
    // The pressed look shrinks about its centre inside the item's box.
    pressed->setScale(kPressedScale);
    pressed->setAnchorPoint(0.5f, 0.5f);
    pressed->setPosition(normal->getContentSize().width / 2.f, normal->getContentSize().height / 2.f);
    engine::Node* pressedBox = engine::Node::create();
    if (!pressedBox) return;
    pressedBox->setContentSize(normal->getContentSize());
    pressedBox->addChild(pressed);
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(normal, pressedBox, [this](engine::Ref*) { onCoatButtonClicked(); });
    if (!item) return;
    // RefreshNewsMark finds the button again through this tag, as no member keeps a pointer to it.
    item->setTag(kCoatButtonTag);
    mpCoatButtonMenu->setPosition(kCoatButtonX, kCoatButtonY);
    mpCoatButtonMenu->addChild(item);
    addChild(mpCoatButtonMenu, 1);
}

// The labels start empty because refresh writes the texts. The friend page gets a caption above
// the kingdom's name, the own page a rank line below it.
void KingdomDescriptionTab::addDescription() {
    if (mpFriendRecord) {
        mpOwnerCaptionLabel = MakeLabel("", kFontConfigBold24, kTextColor, engine::TextHAlignment::CENTER);
        if (mpOwnerCaptionLabel) {
            mpOwnerCaptionLabel->setAnchorPoint(0.5f, 0.5f);
            addChild(mpOwnerCaptionLabel);
        }
    }
    mpKingdomNameLabel = MakeLabel("", kFontConfigBold30, kTextColor, engine::TextHAlignment::CENTER);
    if (mpKingdomNameLabel) {
        mpKingdomNameLabel->setAnchorPoint(0.5f, 0.5f);
        addChild(mpKingdomNameLabel);
    }
    if (!mpFriendRecord) {
        mpKingdomRankLabel = MakeLabel("", kFontConfigBold24, kTextColor, engine::TextHAlignment::CENTER);
        if (mpKingdomRankLabel) {
            mpKingdomRankLabel->setAnchorPoint(0.5f, 0.5f);
            addChild(mpKingdomRankLabel);
        }
    }
    // The width limit lets the running text break into lines within the 278 wide column, so only
    // its height varies and vertical scrolling is enough.
    mpStatisticsLabel =
        MakeLabel("", kFontConfigRegular18, kTextColor, engine::TextHAlignment::LEFT, static_cast<int>(kTextWidth));
    // The height is 0 for now; only refresh knows how much room the parts above leave.
    mpScrollView = engine::ScrollView::create(engine::Size(kTextWidth, 0.f));
    if (!mpStatisticsLabel || !mpScrollView) {
        // Folds the scroll view's failure into the one pointer that both init methods check, so
        // refresh can use the two together.
        mpStatisticsLabel = nullptr;
        return;
    }
    // The label's lower left corner sits at the content's origin. The scroll offset in refresh is
    // worked out on that basis.
    mpStatisticsLabel->setAnchorPoint(0.f, 0.f);
    mpStatisticsLabel->setPosition(0.f, 0.f);
    mpScrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    mpScrollView->addChild(mpStatisticsLabel);
    mpScrollView->setAnchorPoint(0.f, 0.f);
    mpScrollView->setPosition(kTextLeft, kScrollMargin);
    addChild(mpScrollView);
}

// Joins key texts and numbers into one running text: seven pairs and a closing phrase for both
// pages, then a second paragraph on the own page only. Values start at zero, so an own page
// without a profile shows zeros.
std::string KingdomDescriptionTab::BuildStatisticsText() const {
    int values[kStatisticsCount] = {};
    if (mpFriendRecord) {
        const ServerKingdomData& r = *mpFriendRecord;
        // Fills slots 0 to 6 only. The rest stay 0 and are not printed, since the friend's text
        // ends before them.
        const int friendValues[7] = {r.BuildingsCount, r.VillagesCount,  r.WorkersCount, r.GoldCount,
                                     r.RunesCount,     r.ResourcesCount, r.ToolsCount};
        std::copy(std::begin(friendValues), std::end(friendValues), values);
    } else if (Profile* p = Profile::GetInstance()) {
        // The order must match kStatisticKeys. The two literal zeros hold the places of keys 7 and
        // 10, which have no number, so that the counts at 8 and 9 keep their index.
        const int ownValues[kStatisticsCount] = {p->ConstructionsInAllVillagesCount,
                                                 p->GetStartedVillagesCount(),
                                                 p->GetTotalNumberOfWorkersEmployed(),
                                                 p->GetCurrencyValue(1),
                                                 p->GetCurrencyValue(2),
                                                 p->ResourcesCountInCurrentVillage,
                                                 p->GetToolsCount(),
                                                 0,
                                                 p->GetUnlockedPlantPuzzlesCount(),
                                                 p->GetUnlockedAnimalPuzzlesCount(),
                                                 0};
        std::copy(std::begin(ownValues), std::end(ownValues), values);
    }
    std::ostringstream text;
    for (int n = 0; n < 7; ++n) text << Text(kStatisticKeys[n]) << ' ' << values[n] << ' ';
    // Closes the sentence of the first seven pairs; no value follows it.
    text << Text(kStatisticKeys[7]);
    if (mpFriendRecord) return text.str();
    text << ' ' << "\n\n";
    text << Text(kStatisticKeys[8]) << ' ' << values[8] << ' ' << Text(kStatisticKeys[9]) << ' ' << values[9] << ' ';
    text << Text(kStatisticKeys[10]);
    return text.str();
}

// Brings the mark in line with the profile's badge count. Looking it up by tag first means that
// repeated refreshes neither stack marks nor restart the pulse of one already there.
void KingdomDescriptionTab::RefreshNewsMark() {
    auto* item =
        mpCoatButtonMenu ? dynamic_cast<engine::Node*>(mpCoatButtonMenu->getChildByTag(kCoatButtonTag)) : nullptr;
    Profile* profile = Profile::GetInstance();
    if (!item || !profile) return;
    const int count = profile->GetRetainCountForAlmanacMode(kAlmanacModeBadges, -1);
    engine::Node* mark = item->getChildByTag(kNewsMarkTag);
    if (!mark && count != 0) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("gui_almanac_notification_01.png");
        if (!sprite) return;
        const engine::Size size = item->getContentSize();
        sprite->setPosition(size.width * kNewsMarkAnchor.x, size.height * kNewsMarkAnchor.y);
        sprite->setTag(kNewsMarkTag);
        if (engine::ActionInterval* pulse = GUINodes::CreateNotificationPulseAction()) sprite->runAction(pulse);
        item->addChild(sprite);
    } else if (mark && count == 0) {
        mark->removeFromParentAndCleanup(true);
    }
}

// Lays the page out in a chain in which each part is placed from the one above it, so the order of
// the steps matters. Example for the own page with a total 30 high, a coat of 200, a name of 30
// and a rank of 24: the total's lower edge is 496, the coat's centre 386, the name's 261 and the
// rank's 234, which leaves 212 for the statistics.
void KingdomDescriptionTab::refresh() {
    // 1. The badge total.
    if (!mpFriendRecord && mpTotalNode) {
        int taken = 0;
        int total = 0;
        if (AchievementManager* achievements = AchievementManager::GetInstance()) {
            for (const AchievementDefinition* tier : achievements->GetOnlyBadges()) {
                // A null entry still counts towards the total, but not as taken. Without an
                // achievement manager the page shows 0/0.
                ++total;
                if (tier && tier->mbRewardTaken) ++taken;
            }
        }
        mpTotalCountLabel->setString(std::to_string(taken));
        mpTotalMaximumLabel->setString("/" + std::to_string(total));
        // Measured after the strings are set, because the widths depend on the digits. Widths of
        // 100, 20 and 30 give a node 100 + 5 + 20 + 30 = 155 wide, with the count at 105 and the
        // maximum at 125. The node's centre anchor then keeps the whole line in the middle of the
        // page.
        const engine::Size title = mpTotalTitleLabel->getContentSize();
        const engine::Size count = mpTotalCountLabel->getContentSize();
        const engine::Size maximum = mpTotalMaximumLabel->getContentSize();
        const float height = std::max({title.height, count.height, maximum.height});
        mpTotalNode->setContentSize(engine::Size(title.width + kTotalCountGap + count.width + maximum.width, height));
        mpTotalTitleLabel->setPosition(0.f, height / 2.f);
        mpTotalCountLabel->setPosition(title.width + kTotalCountGap, height / 2.f);
        mpTotalMaximumLabel->setPosition(title.width + kTotalCountGap + count.width, height / 2.f);
    }
    // 2. The friend's name and level.
    if (mpFriendRecord) {
        // With a name node 78 high the centre is 527 - 39 - 10 = 478 and the lower edge 439. A
        // level node 50 high then gets its centre at 439 - 25 + 10 = 424, so its top reaches 10
        // into the blank line.
        mpPlayerNameNode->setPosition(kCentreX, kPageHeight - mpPlayerNameNode->getContentSize().height / 2.f - kGap);
        mpLevelNode->setPosition(kCentreX,
                                 Bottom(mpPlayerNameNode) - mpLevelNode->getContentSize().height / 2.f + kGap);
    }
    // 3. The coat.
    const float coatHeight = mpCoat->getContentSize().height;
    if (mpFriendRecord)
        mpCoat->setPosition(kCentreX, Bottom(mpLevelNode) - coatHeight / 2.f + kFriendCoatRaise);
    else
        mpCoat->setPosition(kCentreX, Bottom(mpTotalNode) - coatHeight / 2.f - kGap);
    // 4. The news mark on the coat button.
    if (!mpFriendRecord) RefreshNewsMark();

    const KingdomLevelDefinition* level = LevelDefinition(KingdomLevel());
    engine::Label* lowest = mpKingdomNameLabel;
    if (!mpFriendRecord) {
        // 5. Own page texts.
        Profile* profile = Profile::GetInstance();
        mpKingdomNameLabel->setString(profile ? profile->GetKingdomName() : "");
        mpKingdomRankLabel->setString(Text("kingdom_is") + " " + (level ? Text(level->msText) : std::string()));
        mpStatisticsLabel->setString(BuildStatisticsText());
        // Runs after the texts are set, since the scale follows from the new widths. The heights
        // used below are the unscaled ones.
        ShrinkToPage({mpKingdomNameLabel, mpKingdomRankLabel});
        const float nameHeight = mpKingdomNameLabel->getContentSize().height;
        mpKingdomNameLabel->setPosition(kCentreX, mpCoat->getPositionY() - coatHeight / 2.f - nameHeight / 2.f - kGap);
        mpKingdomRankLabel->setPosition(kCentreX, mpKingdomNameLabel->getPositionY() - nameHeight / 2.f -
                                                      mpKingdomRankLabel->getContentSize().height / 2.f);
        // The statistics start under whichever line is lowest: the rank here, the kingdom's name
        // on the friend page.
        lowest = mpKingdomRankLabel;
    } else {
        // 6. Friend page texts.
        mpOwnerCaptionLabel->setString(Text("hq_of"));
        mpKingdomNameLabel->setString(mpFriendRecord->KingdomName);
        mpStatisticsLabel->setString(BuildStatisticsText());
        ShrinkToPage({mpOwnerCaptionLabel, mpKingdomNameLabel});
        // The caption must be placed before the kingdom's name, which takes its position from the
        // caption's lower edge. Both are raised by 5 to close up the lines.
        mpOwnerCaptionLabel->setPosition(
            kCentreX, Bottom(mpCoat) - mpOwnerCaptionLabel->getContentSize().height / 2.f + kFriendCaptionRaise);
        mpKingdomNameLabel->setPosition(
            kCentreX,
            Bottom(mpOwnerCaptionLabel) - mpKingdomNameLabel->getContentSize().height / 2.f + kFriendCaptionRaise);
    }
    // 7. The statistics fill what is left below, first line at the top.
    const float heightLeft = lowest->getPositionY() - lowest->getContentSize().height / 2.f - kGap;
    const engine::Size content = mpStatisticsLabel->getContentSize();
    // The view stands at y = 10 and its height is the lowest line's lower edge minus 10, so its
    // top meets that edge: 222 gives a height of 212, from 10 to 222.
    mpScrollView->setViewSize(engine::Size(content.width, heightLeft));
    mpScrollView->setContentSize(content);
    // Scroll offsets count from the lower left, so an offset of 0 would show the end of the text.
    // With 212 of view and 300 of text the offset is -88, which brings the first line to the top;
    // a text of 100 gets +112 and also starts at the top.
    mpScrollView->setContentOffset(engine::Vec2(0.f, heightLeft - content.height));
    mpScrollView->updateInset();
    if (!mpFriendRecord) ENGINE_LOG(kTag, "heightLeft=%f, descriptionContentSize=%f", heightLeft, content.height);
}

// Switches the button and the touch on the coat together, so the editor cannot be opened by one
// while the other is off. Enabling also redraws the coat, though without laying out the page
// again.
void KingdomDescriptionTab::SetInputEnabled(bool enabled) {
    if (mpFriendRecord) return;
    if (mpCoatButtonMenu) mpCoatButtonMenu->setEnabled(enabled);
    if (mpTouchListener) mpTouchListener->setEnabled(enabled);
    if (enabled && mpCoat) mpCoat->refresh();
}

bool KingdomDescriptionTab::HandleEvent(const VRNEvent* event) {
    if (mpFriendRecord) return false;
    switch (event->GetType()) {
        case kVRNEventBadgeRewardCollected:
            refresh();
            break;
        case kVRNEventPopupClosed: {
            // Other popups close with the same event, so the type is compared and only the coat
            // editor's closing costs a refresh. An event without data or popup is ignored.
            const auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
            if (data && data->value && data->value->mePopupType == kSRPopupTypeCoatOfArms) refresh();
            break;
        }
        default:
            break;
    }
    return false;
}

bool KingdomDescriptionTab::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touch || !mpCoat) return false;
    // The coat's bounding box is in the coordinates of its parent, this page, so the touch is
    // converted to the page's space and not the coat's.
    if (mpCoat->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) OpenCoatEditor();
    return false;
}

void KingdomDescriptionTab::onCoatButtonClicked() { OpenCoatEditor(); }

// The pointer is made on the first call and kept as a child of the page. Later calls just fade it
// in again at the position worked out then.
void KingdomDescriptionTab::SuggestClickingOnCoatOfArmsButton() {
    if (mpFingerPointer) {
        mpFingerPointer->fadeIn();
        return;
    }
    if (!mpCoat) return;
    mpFingerPointer = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap);
    if (!mpFingerPointer) return;
    const engine::Rect box = mpCoat->getBoundingBox();
    mpFingerPointer->setPosition(box.getMaxX() + kFingerShift.x, box.getMinY() + kFingerShift.y);
    // The highest possible order keeps the pointer above the page's other children, including the
    // coat's button at 1.
    addChild(mpFingerPointer, INT_MAX);
}

// Only fades the pointer out and keeps it for the next suggestion; does nothing if none was ever
// made.
void KingdomDescriptionTab::StopSuggesting() {
    if (mpFingerPointer) mpFingerPointer->fadeOut();
}

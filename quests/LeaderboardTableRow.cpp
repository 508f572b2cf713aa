/*
 * Draws one row of the leaderboard and answers which of its controls a point falls on. init()
 * builds nearly every part once, at fixed places, and setData() then fits the row to a record, so
 * the same row can be refilled for a friend or for the player. For a friend, the gift manager's
 * state decides between a receive button, a messenger under way and the send controls. The row
 * starts no gift request itself: the tab asks it through the hit tests and comes back to it when a
 * present has been received.
 */
#include "quests/LeaderboardTableRow.h"

#include <climits>
#include <string>

#include "core/helpers/JSONHelper.h"
#include "core/helpers/StringHelper.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "kingdom/CoatOfArms.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "online/ServerDataManager.h"
#include "online/ServerKingdomData.h"
#include "quests/GiftMessengerCounter.h"
#include "quests/GiftMessengerManager.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

using engine::Vec2;

const engine::Color3B LeaderboardTableRow::kFriendRankColor(185, 160, 131);
const engine::Color3B LeaderboardTableRow::kOwnRankColor(165, 131, 90);

namespace {

const engine::Color3B kTextColor(97, 62, 34);
// Darker than the lines' tan of the row's frame, so that the title reads at 3:1 on the book's page
// that shows through a friend's panel.
const engine::Color3B kTitleColor(140, 112, 85);
constexpr float kPanelX = 30.f;
const engine::Size kPanelSize(670.f, 114.f);
constexpr float kRankBarWidth = 35.f;
const Vec2 kRankBarPosition(1.f, 39.f);
const Vec2 kCoatPosition(90.f, 62.f);
const Vec2 kNamePosition(150.f, 105.f);
const Vec2 kTitlePosition(150.f, 79.f);
const Vec2 kStarPosition(165.f, 28.f);
constexpr float kStarScale = 0.72f;
const Vec2 kInfluencePosition(215.f, 28.f);
const Vec2 kAlmanacPosition(690.f, 57.f);
// The player's row has no send button: its messenger stands further left, and the counter sits
// between it and the almanac icon, inside the panel's pale middle (off the blue rim).
const Vec2 kCounterPosition(590.f, 57.f);
constexpr float kCounterMaxHeight = 74.f;
const Vec2 kOwnMessengerPosition(510.f, 60.f);
const Vec2 kGiftButtonPosition(595.f, 54.f);
constexpr float kGiftButtonWidth = 110.f;
const Vec2 kMessengerPosition(540.f, 60.f);
const Vec2 kCourierPosition(523.f, 60.f);
constexpr const char* kAlmanacFrame = "almanac_ico_01.png";
constexpr const char* kAlmanacPressedFrame = "almanac_ico_02.png";
constexpr const char* kEllipsis = "...";

engine::Label* Text(FontConfigType font, const engine::Color3B& color) {
    return popupframe::CreateText("", font, engine::TextHAlignment::LEFT, color);
}

// The bounding box is in the parent's coordinates, so this works only for direct children of the
// row and a point in the row's own space. A hidden node is never hit, which lets the row switch
// controls off just by hiding them.
bool Hit(const engine::Node* node, Vec2 point) {
    return node && node->isVisible() && node->getBoundingBox().containsPoint(point);
}

}  // namespace

LeaderboardTableRow* LeaderboardTableRow::create(unsigned int index) {
    auto* row = new LeaderboardTableRow();
    if (!row->init(index)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool LeaderboardTableRow::init(unsigned int index) {
    if (!engine::Node::init()) return false;
    setIdx(static_cast<int>(index));
    setContentSize(engine::Size(kWidth, kHeight));

    // Both panels are built at the same place and setData shows one of them, since a reused row
    // may go from a friend to the player.
    mpFriendBackground = SRScale9Node::create("tile_border_05.png", "tile_border_06.png", "", kPanelSize);
    mpOwnBackground =
        SRScale9Node::create("tile_border_25.png", "tile_border_26.png", "tile_border_27.png", kPanelSize);
    for (SRScale9Node* panel : {mpFriendBackground, mpOwnBackground}) {
        if (!panel) continue;
        panel->setAnchorPoint(0.f, 0.f);
        panel->setPosition(kPanelX, 0.f);
        addChild(panel, 0);
    }
    mpRankBar = SRScaleBar::create("counter_bg_13.png", "counter_bg_14.png", kRankBarWidth);
    if (mpRankBar) {
        mpRankBar->setPosition(kRankBarPosition);
        addChild(mpRankBar, 5);
    }
    mpRankLabel = Text(kFontConfigBold30, engine::Color3B::WHITE);
    if (mpRankLabel) {
        // White digits on the pale bar read only with a dark rim.
        popupframe::OutlineBrightAmount(mpRankLabel);
        mpRankLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        mpRankLabel->setAnchorPoint(0.5f, 0.5f);
        const engine::Size bar = mpRankBar ? mpRankBar->getContentSize() : engine::Size(kRankBarWidth, 0.f);
        mpRankLabel->setPosition(kRankBarPosition.x + bar.width / 2.f, kRankBarPosition.y + bar.height / 2.f);
        addChild(mpRankLabel, 6);
    }
    mpCoatOfArms = CoatOfArms::create();
    if (mpCoatOfArms) {
        mpCoatOfArms->setPosition(kCoatPosition);
        addChild(mpCoatOfArms, 2);
    }
    mpNameLabel = Text(kFontConfigBold24, kTextColor);
    if (mpNameLabel) {
        mpNameLabel->setAnchorPoint(0.f, 1.f);
        mpNameLabel->setPosition(kNamePosition);
        addChild(mpNameLabel, 1);
    }
    mpTitleLabel = Text(kFontConfigBold24, kTitleColor);
    if (mpTitleLabel) {
        mpTitleLabel->setAnchorPoint(0.f, 1.f);
        mpTitleLabel->setPosition(kTitlePosition);
        addChild(mpTitleLabel, 4);
    }
    mpLevelStar = engine::Sprite::createWithSpriteFrameName("exp_bar_star.png");
    if (mpLevelStar) {
        mpLevelStar->setScale(kStarScale);
        mpLevelStar->setPosition(kStarPosition);
        addChild(mpLevelStar, 2);
        mpLevelLabel = Text(kFontConfigBold24, engine::Color3B::WHITE);
        if (mpLevelLabel) {
            mpLevelLabel->enableShadow(engine::Color4B(0, 0, 0, 102), engine::Size(2.f, -2.f), 0);
            // White on the small star over a pale page: readable only with a dark rim.
            popupframe::OutlineBrightAmount(mpLevelLabel);
            mpLevelLabel->setAnchorPoint(0.5f, 0.5f);
            // The label is a child of the star, so its place is given in the star's unscaled size
            // and it shrinks with the star to 0.72.
            const engine::Size star = mpLevelStar->getContentSize();
            mpLevelLabel->setPosition(star.width / 2.f, star.height / 2.f + 2.f);
            mpLevelStar->addChild(mpLevelLabel);
        }
    }
    mpInfluenceIcon = engine::Sprite::createWithSpriteFrameName("gui_influence_02.png");
    if (mpInfluenceIcon) {
        mpInfluenceIcon->setPosition(kInfluencePosition);
        addChild(mpInfluenceIcon, 2);
    }
    mpScoreLabel = Text(kFontConfigBold30, kTextColor);
    if (mpScoreLabel) {
        mpScoreLabel->setAnchorPoint(0.f, 0.5f);
        const engine::Rect icon =
            mpInfluenceIcon ? mpInfluenceIcon->getBoundingBox() : engine::Rect(kInfluencePosition, {});
        mpScoreLabel->setPosition(icon.getMaxX(), icon.getMidY());
        addChild(mpScoreLabel, 2);
    }
    mpAlmanacIcon = engine::Sprite::createWithSpriteFrameName(kAlmanacFrame);
    if (mpAlmanacIcon) {
        mpAlmanacIcon->setPosition(kAlmanacPosition);
        addChild(mpAlmanacIcon, 5);
    }
    mpMessengerCounter = GiftMessengerCounter::create();
    if (mpMessengerCounter) {
        mpMessengerCounter->setAnchorPoint(0.5f, 0.5f);
        mpMessengerCounter->setPosition(kCounterPosition);
        const float height = mpMessengerCounter->getContentSize().height;
        // Only ever shrinks: a counter 100 high is scaled by 74 / 100 = 0.74, one of 60 is left
        // alone.
        if (height > kCounterMaxHeight) mpMessengerCounter->setScale(kCounterMaxHeight / height);
        addChild(mpMessengerCounter, 3);
    }
    mpSendButton = SRButton::create(kButtonBGColor2, "arrow_button.png", "", nullptr, kGiftButtonWidth);
    if (mpSendButton) {
        mpSendButton->setAnchorPoint(0.5f, 0.5f);
        mpSendButton->setPosition(kGiftButtonPosition);
        addChild(mpSendButton, 2);
    }
    const std::string animation = "Animations/messenger.sam";
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(animation);
    mpMessengerAnimation = engine::AnimationNode::create(path.empty() ? animation : path);
    if (mpMessengerAnimation) {
        mpMessengerAnimation->setAnchorPoint(0.5f, 0.5f);
        mpMessengerAnimation->setPosition(kMessengerPosition);
        addChild(mpMessengerAnimation, 3);
    }
    mpDisabledCourier = engine::Sprite::createWithSpriteFrameName("gui_courier_disable.png");
    if (mpDisabledCourier) {
        mpDisabledCourier->setPosition(kCourierPosition);
        addChild(mpDisabledCourier, 3);
    }
    // Succeeds even when some part could not be made, so later code has to test the pointers. The
    // receive button is made in ShowReceiveButton, as it depends on the friend's tool.
    return true;
}

std::string LeaderboardTableRow::ShortenToWidth(const std::string& text, FontConfigType font, float maxWidth) {
    LocalisationManager* localisation = LocalisationManager::GetInstance();
    // A throwaway label does the measuring, as the width depends on the font. With no label to
    // measure with, the text comes back uncut.
    engine::Label* measure = localisation ? localisation->CreateLabel(text, font) : nullptr;
    if (!measure || measure->getContentSize().width <= maxWidth) return text;
    const int length = static_cast<int>(text.size());
    int end = 0;
    while (end < length) {
        // Positions are byte offsets and the step goes by whole characters, so a letter of several
        // bytes is not cut in half. If "Anab..." fits the limit and "Anabe..." does not, end stays
        // at 4 and "Anab..." is returned; if not even one letter fits, only the dots remain.
        const int next = StringHelper::CalculateNextCharacterPosition(text, end, length);
        measure->setString(text.substr(0, static_cast<size_t>(next)) + kEllipsis);
        if (measure->getContentSize().width >= maxWidth) break;
        end = next;
    }
    return text.substr(0, static_cast<size_t>(end)) + kEllipsis;
}

void LeaderboardTableRow::setData(int rank, const ServerKingdomData* record) {
    // A refilled row must not keep the finger that pointed at the former friend's almanac.
    StopSuggesting();
    miRank = rank;
    // Only the pointer is kept, so the record must stay in place while the row shows it; the tab
    // reads the user id through the row on a touch.
    mpRecord = record;
    if (!record) return;
    const ServerDataManager* server = ServerDataManager::GetInstance();
    // Set before the rest, because the panel, the colours and the messenger's place in
    // PlayMessenger all depend on it. Without a server manager the row counts as a friend's.
    mbOwnRecord = server && record->UserID == server->getUserID();

    if (mpFriendBackground) mpFriendBackground->setVisible(!mbOwnRecord);
    if (mpOwnBackground) mpOwnBackground->setVisible(mbOwnRecord);
    if (mpRankBar) mpRankBar->setColor(mbOwnRecord ? kOwnRankColor : kFriendRankColor);
    if (mpRankLabel) mpRankLabel->setString(std::to_string(rank));

    const Config* config = Config::GetInstance();
    const KingdomLevelDefinition* level =
        config ? config->GetKingdomLevelDefinitionForKingdomLevel(record->KingdomLevel) : nullptr;
    // The coat checks the record's crest itself: a short or unreadable one draws the default coat.
    if (mpCoatOfArms && level) mpCoatOfArms->setData(*record, true);

    // The name is cut with dots while the title below is scaled down, so the title stays complete
    // however long it is.
    if (mpNameLabel) mpNameLabel->setString(ShortenToWidth(record->Name, kFontConfigBold24, kMaxTextWidth));
    if (mpTitleLabel) {
        std::string title;
        if (LocalisationManager* localisation = LocalisationManager::GetInstance(); localisation && level)
            title = record->IsMale ? localisation->GetMaleValue(level->msTitleKey)
                                   : localisation->GetFemaleValue(level->msTitleKey);
        mpTitleLabel->setString(title + " " + popupframe::Text("hq_of") + " " + record->KingdomName);
        // Undoes the scale a longer title may have left on a reused row. A title of 1.25 times the
        // limit ends up at 0.8.
        mpTitleLabel->setScale(1.f);
        const float width = mpTitleLabel->getContentSize().width;
        if (width > kMaxTextWidth) mpTitleLabel->setScale(kMaxTextWidth / width);
    }
    if (mpLevelLabel) {
        // Level 99 still gets the larger font and 100 the smaller one, as a third digit needs more
        // room on the star.
        if (LocalisationManager* localisation = LocalisationManager::GetInstance())
            localisation->SetLabelFontConfig(mpLevelLabel, record->Level < 100 ? kFontConfigBold30 : kFontConfigBold24);
        mpLevelLabel->setString(std::to_string(record->Level));
    }
    if (mpScoreLabel) mpScoreLabel->setString(std::to_string(record->Score));

    if (mbOwnRecord)
        ShowOwnGiftControls();
    else
        ShowFriendGiftControls(record->UserID);
}

void LeaderboardTableRow::PlayMessenger(const char* section, bool running) {
    if (!mpMessengerAnimation) return;
    mpMessengerAnimation->setPosition(mbOwnRecord ? kOwnMessengerPosition : kMessengerPosition);
    mpMessengerAnimation->setVisible(true);
    mpMessengerAnimation->playSection(section, true);
    // Only a messenger on its way moves; the one waiting at home stands still on its first frame.
    if (!running) mpMessengerAnimation->pause();
}

// Hides each control meant for friends, since a former use of the row may have left it visible.
void LeaderboardTableRow::ShowOwnGiftControls() {
    if (mpMessengerCounter) {
        mpMessengerCounter->setVisible(true);
        mpMessengerCounter->refreshUsingSaveData();
    }
    if (mpSendButton) mpSendButton->setVisible(false);
    if (mpDisabledCourier) mpDisabledCourier->setVisible(false);
    if (mpReceiveButton) mpReceiveButton->setVisible(false);
    PlayMessenger("02", false);
}

// One state wins: a present waiting comes before one already sent, and that before the offer to
// send. With nothing received or sent and miFreeMessengers at 0, the send button shows in
// kButtonBGColor9 with the disabled courier and no messenger; with 1 or more it takes
// kButtonBGColor2 and the messenger waits next to it.
void LeaderboardTableRow::ShowFriendGiftControls(const std::string& friendId) {
    if (mpMessengerCounter) mpMessengerCounter->setVisible(false);
    GiftMessengerManager* gifts = GiftMessengerManager::GetInstance();
    // A present that cannot be taken now does not count as received, so the row falls through to
    // the sent or send state.
    const bool received = gifts && gifts->didReceivePresentFromFriend(friendId) && gifts->canGetGift();
    const bool sent = !received && gifts && gifts->didSendPresentToFriend(friendId);
    const bool free = gifts && gifts->miFreeMessengers >= 1;

    if (mpSendButton) {
        mpSendButton->setVisible(!received && !sent);
        // The colour doubles as the enabled flag: wasSendGiftButtonClicked reads it back.
        mpSendButton->SetNewBGColor(free ? kButtonBGColor2 : kButtonBGColor9);
    }
    if (mpDisabledCourier) mpDisabledCourier->setVisible(!received && !sent && !free);
    if (mpReceiveButton) mpReceiveButton->setVisible(false);
    if (mpMessengerAnimation) mpMessengerAnimation->setVisible(false);
    if (received)
        ShowReceiveButton(friendId);
    else if (sent)
        PlayMessenger("01", true);
    else if (free)
        PlayMessenger("02", false);
}

void LeaderboardTableRow::ShowReceiveButton(const std::string& friendId) {
    // Made anew each time because its tool depends on the friend. Removal can free the button, so
    // the pointer is cleared at once; the early returns below then leave it null, and the hit test
    // answers false.
    if (mpReceiveButton) {
        mpReceiveButton->removeFromParent();
        mpReceiveButton = nullptr;
    }
    GiftMessengerManager* gifts = GiftMessengerManager::GetInstance();
    const Config* config = Config::GetInstance();
    const int toolId = gifts ? gifts->getGiftToolIdForFriend(friendId) : -1;
    EntityDefinition* tool = config ? config->GetToolDefinition(toolId) : nullptr;
    if (!tool) {
        // Never a button that would grant nothing: the present waits until a tool can be named.
        ENGINE_WARN("LeaderboardTableRow", "no tool %d for the present of %s", toolId, friendId.c_str());
        return;
    }
    mpReceiveButton =
        SRRewardButton::create(kButtonBGColor2, tool, nullptr, "reward button - ?", kGiftButtonWidth, true);
    if (!mpReceiveButton) return;
    mpReceiveButton->setAnchorPoint(0.5f, 0.5f);
    mpReceiveButton->setPosition(kGiftButtonPosition);
    addChild(mpReceiveButton, 2);
}

bool LeaderboardTableRow::wasAlamanacClicked(Vec2 point) const { return Hit(mpAlmanacIcon, point); }

bool LeaderboardTableRow::wasSendGiftButtonClicked(Vec2 point) const {
    // A button in kButtonBGColor9 is visible but refuses the touch, so a tap starts no request
    // without a free messenger.
    return mpSendButton && mpSendButton->GetColor() != kButtonBGColor9 && Hit(mpSendButton, point);
}

bool LeaderboardTableRow::wasReceiveGiftButtonClicked(Vec2 point) const { return Hit(mpReceiveButton, point); }

// Tests in the same order as the tab's tableCellTouched, so the control that looks pressed is the
// one that acts. The hit tests have ruled out null pointers for the lines inside the branches.
void LeaderboardTableRow::onTouchBegan(Vec2 point) {
    if (wasAlamanacClicked(point)) {
        mpAlmanacIcon->setSpriteFrame(kAlmanacPressedFrame);
    } else if (wasSendGiftButtonClicked(point)) {
        mpSendButton->setScale(0.9f);
    } else if (wasReceiveGiftButtonClicked(point)) {
        mpReceiveButton->setScale(0.9f);
    }
}

// Resets all three whatever the point, because the finger may have left the control it pressed.
void LeaderboardTableRow::onTouchEnded(Vec2) {
    if (mpAlmanacIcon) mpAlmanacIcon->setSpriteFrame(kAlmanacFrame);
    if (mpSendButton) mpSendButton->setScale(1.f);
    if (mpReceiveButton) mpReceiveButton->setScale(1.f);
}

// Called by the tab once the reply has confirmed the present, not on the touch itself; the
// button's own callback then takes over.
void LeaderboardTableRow::onReceiveGiftButtonClicked() {
    if (mpReceiveButton) mpReceiveButton->RewardButtonCallback();
}

void LeaderboardTableRow::TutorialSuggestOpeningFriendsAlmanac() {
    // Removes an earlier finger first, so there is never a second one whose pointer is lost. It
    // clears mbSuggesting as well, so the flag has to be set after it.
    StopSuggesting();
    mbSuggesting = true;
    mpTutorialFinger = FingerPointer::create(50.f, FingerPointer::kAnimationTap);
    if (!mpTutorialFinger) return;
    mpTutorialFinger->SetFlipX(true);
    mpTutorialFinger->setPosition(mpAlmanacIcon ? mpAlmanacIcon->getPosition() : kAlmanacPosition);
    // Above all other children of the row, whose highest order is 6.
    addChild(mpTutorialFinger, INT_MAX);
    mpTutorialFinger->setOpacity(0);
    mpTutorialFinger->fadeIn();
}

// May be called with no finger shown, as setData does on each refill. The pointer is cleared
// because removal can free the node.
void LeaderboardTableRow::StopSuggesting() {
    mbSuggesting = false;
    if (!mpTutorialFinger) return;
    mpTutorialFinger->removeFromParent();
    mpTutorialFinger = nullptr;
}

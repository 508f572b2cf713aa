/*
 * Lays out the leaderboard's invitation row: a line of dashes, a panel, a title line with the
 * experience bonus and the friend count, the invite text and, where allowed, a button. init reads
 * the profile, the settings and the social support once, so a later change shows only in a new
 * row. The title line is laid from left to right, each piece moving x on for the next.
 * onTouchBegan and onTouchEnded only scale the button; wasInviteClicked tells whether a point hits
 * it.
 */
#include "quests/InviteTableRow.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/helpers/MathHelper.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "platform/social/SocialManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

using engine::Vec2;

namespace {

constexpr float kDashGap = 3.f;
constexpr float kDashY = 13.f;
constexpr float kPanelX = 30.f;
constexpr float kPanelWidth = 670.f;
constexpr float kPanelHeight = 100.f;
constexpr float kTitleInset = 15.f;
constexpr float kGap = 5.f;
constexpr float kTextDrop = 4.f;
// The text starts at 30 + 15 = 45 and ends by 465; a button 160 wide, 20 from the panel's right
// edge at 700, starts at 520, so the two do not meet.
constexpr float kInviteTextWidth = 420.f;
constexpr float kButtonWidth = 160.f;
constexpr float kButtonInset = 20.f;
constexpr int kButtonZ = 5;
const engine::Color3B kTextColor(97, 62, 34);
const engine::Color3B kBonusColor(150, 165, 21);
// Dark enough to read on the row's pale panel.
const engine::Color3B kFriendsColor(122, 94, 66);

engine::Label* Text(const std::string& text, FontConfigType font, const engine::Color3B& color, int width = 0) {
    return popupframe::CreateText(text, font, engine::TextHAlignment::LEFT, color, width);
}

// Fits whole dashes only: n dashes have n - 1 gaps, so n is (length + gap) / (dash + gap) rounded
// down. For a length of 100, a dash 17 wide gives 103 / 20, so 5 dashes, and a line of 85 + 12 =
// 97. Without the frame the line is empty.
engine::Node* CreateDashes(float length) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("gui_dash.png");
    const engine::Size dash = frame ? frame->getOriginalSize() : engine::Size(0.f, 0.f);
    engine::Node* line = engine::Node::create();
    const int count =
        dash.width > 0.f ? static_cast<int>(std::floor((length + kDashGap) / (dash.width + kDashGap))) : 0;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("gui_dash.png");
        if (!sprite) break;
        sprite->setAnchorPoint(0.f, 0.f);
        sprite->setPosition(i * (dash.width + kDashGap), 0.f);
        line->addChild(sprite);
    }
    line->setContentSize(engine::Size(count > 0 ? count * dash.width + (count - 1) * kDashGap : 0.f, dash.height));
    return line;
}

}  // namespace

InviteTableRow* InviteTableRow::create(unsigned int index) {
    auto* row = new InviteTableRow();
    if (!row->init(index)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// When the floor equals the rounded value the number is written as %g gives it, otherwise with one
// decimal: 5 becomes +5%, while 7.5, whose floor is 7, becomes +7.5%.
std::string InviteTableRow::FormatBonus(double percent) {
    // A remote bonus can be any size: the text is bounded, never written past its buffer.
    char text[64];
    if (std::floor(percent) == MathHelper::roundToPrecision(static_cast<float>(percent), 1))
        std::snprintf(text, sizeof(text), "+%g%%", percent);
    else
        std::snprintf(text, sizeof(text), "+%.1f%%", percent);
    return text;
}

bool InviteTableRow::init(unsigned int index) {
    if (!engine::Node::init()) return false;
    setIdx(static_cast<int>(index));
    setContentSize(engine::Size(kWidth, kHeight));

    mpDashes = CreateDashes(kWidth);
    mpDashes->setPosition(0.f, kDashY);
    addChild(mpDashes, 0);

    const float panelY = kHeight - kPanelHeight;
    mpPanel = SRScale9Node::create("tile_border_13.png", "tile_border_14.png", "tile_border_15.png",
                                   engine::Size(kPanelWidth, kPanelHeight));
    if (mpPanel) {
        mpPanel->setAnchorPoint(0.f, 0.f);
        mpPanel->setPosition(kPanelX, panelY);
        addChild(mpPanel, 0);
    }
    const float panelTop = panelY + kPanelHeight;

    mpTitleLabel = Text(popupframe::Text("experience_bonus_t"), kFontConfigBold24, kTextColor);
    // A missing label ends the layout but not the creation: the table still gets a row, and
    // wasInviteClicked finds no button in it.
    if (!mpTitleLabel) return true;
    mpTitleLabel->setAnchorPoint(0.f, 0.f);
    const float titleX = kPanelX + kTitleInset;
    const float titleY = panelTop - kTitleInset - mpTitleLabel->getContentSize().height;
    mpTitleLabel->setPosition(titleX, titleY);
    addChild(mpTitleLabel);

    const Profile* profile = Profile::GetInstance();
    // The profile holds a fraction: 0.05 becomes 5 percent. Without a profile the row shows zero.
    const double bonus = profile ? profile->GetXPBonusFromFriends() * 100.0 : 0.0;
    float x = titleX + mpTitleLabel->getContentSize().width + kGap;
    mpBonusLabel = Text(FormatBonus(bonus), kFontConfigBold30, kBonusColor);
    float middle = titleY;
    if (mpBonusLabel) {
        popupframe::OutlineBrightAmount(mpBonusLabel);
        mpBonusLabel->setAnchorPoint(0.f, 0.f);
        mpBonusLabel->setPosition(x, titleY);
        addChild(mpBonusLabel);
        x += mpBonusLabel->getContentSize().width + kGap;
        middle = titleY + mpBonusLabel->getContentSize().height / 2.f;
    }
    mpBonusIcon = engine::Sprite::createWithSpriteFrameName("gui_exp_bonus_01.png");
    if (mpBonusIcon) {
        mpBonusIcon->setAnchorPoint(0.f, 0.5f);
        mpBonusIcon->setPosition(x, middle);
        addChild(mpBonusIcon);
        x += mpBonusIcon->getContentSize().width + kGap;
    }
    const size_t friends = profile ? profile->FriendList.size() : 0;
    const std::string count =
        popupframe::Text("friends_number_left") + std::to_string(friends) + popupframe::Text("friends_number_right");
    mpFriendsLabel = Text(count, kFontConfigBold24, kFriendsColor);
    if (mpFriendsLabel) {
        mpFriendsLabel->setAnchorPoint(0.f, 0.f);
        mpFriendsLabel->setPosition(x, titleY);
        addChild(mpFriendsLabel);
    }

    const Settings* settings = Settings::GetInstance();
    // In this mode the row has no button, so the text may run over almost the whole panel, 670 -
    // 30 = 640 wide.
    const bool childProtection = settings && settings->meCoppaMode == 2;
    mpInviteLabel = Text(popupframe::Text(childProtection ? "invite_text_coppa" : "invite_text"), kFontConfigRegular18,
                         kTextColor, static_cast<int>(childProtection ? kPanelWidth - 30.f : kInviteTextWidth));
    if (mpInviteLabel) {
        mpInviteLabel->setAnchorPoint(0.f, 0.5f);
        mpInviteLabel->setPosition(titleX, titleY - kTextDrop - mpInviteLabel->getContentSize().height / 2.f);
        addChild(mpInviteLabel);
    }
    if (childProtection || !SocialManager::IsFacebookSupported()) return true;

    mpInviteButton =
        SRButton::create(kButtonBGColor2, "", popupframe::Text("invite_button").c_str(), nullptr, kButtonWidth);
    if (mpInviteButton) {
        mpInviteButton->setAnchorPoint(0.5f, 0.5f);
        // The button's real width is used, so that its right edge stays 20 inside the panel
        // whatever size it came out: at 160 wide the centre is at 30 + 670 - 20 - 80 = 600.
        const float width = mpInviteButton->getContentSize().width;
        mpInviteButton->setPosition(kPanelX + kPanelWidth - kButtonInset - width / 2.f, panelY + kPanelHeight / 2.f);
        addChild(mpInviteButton, kButtonZ);
    }
    return true;
}

bool InviteTableRow::wasInviteClicked(Vec2 point) const {
    // The box is in the row's coordinates, as the point is, because the button is a direct child.
    // While pressed it is scaled to 0.9, so a button 160 wide answers on 144.
    return mpInviteButton && mpInviteButton->isEnabled() && mpInviteButton->getBoundingBox().containsPoint(point);
}

void InviteTableRow::onTouchBegan(Vec2 point) {
    if (wasInviteClicked(point)) mpInviteButton->setScale(0.9f);
}

// Takes no notice of the point, so the button regains its size even when the finger has slid off
// it.
void InviteTableRow::onTouchEnded(Vec2) {
    if (mpInviteButton) mpInviteButton->setScale(1.f);
}

/*
 * Lays out a banner for one finished achievement record and runs it through a timed chain: Show
 * slides it down, OnShowFinish waits, Hide slides it back up and OnHideFinish updates the almanac.
 * The steps are linked by callbacks at the end of action sequences, so the chain advances only
 * while the node's actions run. The layout is built once in init, where the record's badge flag
 * picks the texts and the picture. Both slides travel by the banner's own height, which init takes
 * from the background.
 */
#include "notifications/AchievementDoneNotification.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementEvents.h"
#include "challenges/AchievementManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "ui/BoxMarkNode.h"
#include "ui/SRScaleBar.h"

namespace {

constexpr const char* kTag = "AchievementDoneNotification";
constexpr SoundName kShowSound = static_cast<SoundName>(44);
const engine::Color3B kTextColor(92, 61, 13);
const engine::Color3B kCountColor(150, 165, 21);
constexpr float kSlideSeconds = 0.4f;
constexpr float kStaySeconds = 1.1f;
constexpr float kTextBaseline = 48.f;
constexpr float kTitleBaseline = 15.f;
constexpr float kTrophyScale = 0.7f;
constexpr int kStayActionTag = 1;

engine::Label* MakeLabel(const std::string& text, FontConfigType font, const engine::Color3B& color) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // Without a localisation manager there is no label, which is why init tests each label before
    // it uses it.
    engine::Label* label = texts ? texts->CreateLabel(text, font, engine::TextHAlignment::LEFT, 0) : nullptr;
    if (label) label->setColor(color);
    return label;
}

std::string Localised(const std::string& key) {
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Counts the scale, so a trophy 100 wide at 0.7 measures 70. A missing node measures 0, which
// keeps the layout sums free of branches.
float WidthOf(const engine::Node* node) { return node ? node->getContentSize().width * node->getScaleX() : 0.f; }

}  // namespace

AchievementDoneNotification* AchievementDoneNotification::create(AchievementDefinition* achievement) {
    if (!achievement) return nullptr;
    auto* notification = new AchievementDoneNotification(achievement);
    if (!notification->init()) {
        // Not autoreleased yet, so a notice that failed to initialise has to be deleted here.
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}

bool AchievementDoneNotification::init() {
    if (!Notification::init() || !mpAchievement) return false;
    // Both labels start empty and are filled by the branch below; their widths mean something only
    // after that.
    mpTitle = MakeLabel("", kFontConfigRegular24, kTextColor);
    mpLine = MakeLabel("", kFontConfigBold30, kTextColor);

    engine::Sprite* icon = nullptr;
    float width = 0.f;
    if (mpAchievement->mbIsBadge) {
        icon = engine::Sprite::createWithSpriteFrameName("stats_badge_01.png");
        if (mpTitle) mpTitle->setString(Localised("badge_finished"));
        if (mpLine) mpLine->setString(Localised(mpAchievement->msTextKey) + ":");
        // Holds the longest int, "-2147483648", with its terminator: 12 of the 16 bytes.
        char count[16];
        std::snprintf(count, sizeof count, "%i", mpAchievement->miTargetScore);
        mpCount = MakeLabel(count, kFontConfigBold30, kCountColor);
        width = std::max(WidthOf(mpTitle), WidthOf(mpLine) + 10.f + WidthOf(mpCount));
    } else {
        const std::string trophy = mpAchievement->GetFilename();
        if (trophy.empty())
            ENGINE_WARN(kTag, "achievement %d: level %d has no trophy; the banner shows none", mpAchievement->miID,
                        mpAchievement->miTrophyLevel);
        else
            icon = engine::Sprite::createWithSpriteFrameName(trophy);
        // Scaled before the width is read, so that the layout reckons with the reduced size.
        if (icon) icon->setScale(kTrophyScale);
        if (mpTitle) mpTitle->setString(Localised("achiev_finished"));
        if (mpLine) mpLine->setString(Localised(mpAchievement->msNameKey));
        width = std::max(WidthOf(mpTitle), WidthOf(mpLine));
    }
    mpIcon = icon;
    const float iconWidth = WidthOf(icon);
    // Together with the 14 added below, this leaves equal margins. For an icon 60 wide and text
    // 200 wide the background is asked for 200 + 72 + 60 + 14 = 346; the text starts at 60 + 36 +
    // 14 = 110 and ends at 310, 36 short of the right edge, as the icon is of the left.
    width += 72.f + iconWidth;

    SRScaleBar* background = SRScaleBar::create("achiev_bg_01.png", "achiev_bg_02.png", width + 14.f);
    // Labels and icon may be missing, but not the background: they are its children and it gives
    // the banner its size.
    if (!background) return false;
    mpBackground = background;
    addChild(background, -5);
    setContentSize(background->getContentSize());
    // It slides in from the screen's top edge and back: its texts stand past it on the way.
    BoxMarkNode::Attach(this, engine::BoxMark::SLIDING_FIGURE);

    const float lineX = iconWidth / 2.f + kIconLeft + iconWidth / 2.f + kTextGap;
    if (icon) {
        icon->setPosition(iconWidth / 2.f + kIconLeft, kTextBaseline);
        background->addChild(icon, 1);
    }
    if (mpLine) {
        mpLine->setAnchorPoint(0.f, 0.f);
        mpLine->setPosition(lineX, kTextBaseline);
        background->addChild(mpLine, 1);
    }
    // Null for an achievement, since the badge branch alone creates it.
    if (mpCount) {
        mpCount->setAnchorPoint(0.f, 0.f);
        mpCount->setPosition(lineX + WidthOf(mpLine) + 10.f, kTextBaseline);
        background->addChild(mpCount, 1);
    }
    if (mpTitle) {
        mpTitle->setAnchorPoint(0.f, 0.f);
        mpTitle->setPosition(lineX, kTitleBaseline);
        background->addChild(mpTitle, 1);
    }
    return true;
}

void AchievementDoneNotification::Show(SRScene* scene) {
    Notification::Show(scene);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kShowSound, false, 0.f, 1.f);
    // Counted as shown from its start: a scene change may cut it short.
    mpAchievement->mbPopupShown = true;
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->NotifyThatAchievementDonePopupWereShown(mpAchievement->miID);
    SetInputEnabled(false);
    // The move is relative: it starts from wherever the banner was placed before Show.
    runAction(engine::Sequence::create(engine::EaseCubicActionOut::create(engine::MoveBy::create(
                                           kSlideSeconds, engine::Vec2(0.f, -getContentSize().height))),
                                       engine::CallFunc::create([this] { OnShowFinish(); })));
}

void AchievementDoneNotification::OnShowFinish() {
    Notification::OnShowFinish();
    auto* stay =
        engine::Sequence::create(engine::DelayTime::create(kStaySeconds), engine::CallFunc::create([this] { Hide(); }));
    // The tag lets Hide find and stop this wait.
    stay->setTag(kStayActionTag);
    runAction(stay);
}

void AchievementDoneNotification::Hide() {
    // A close while it stays ends the wait: one way out, one event 189.
    stopActionByTag(kStayActionTag);
    Notification::Hide();
    // Undoes the move made by Show, so the content size must stay the same between the two.
    runAction(engine::Sequence::create(engine::EaseCubicActionOut::create(engine::MoveBy::create(
                                           kSlideSeconds, engine::Vec2(0.f, getContentSize().height))),
                                       engine::CallFunc::create([this] { OnHideFinish(); })));
}

void AchievementDoneNotification::SetInputEnabled(bool /*enabled*/) {}

void AchievementDoneNotification::OnHideFinish() {
    const AchievementManager* achievements = AchievementManager::GetInstance();
    if (Profile* profile = Profile::GetInstance()) {
        // Without an achievement manager the condition is false, and the flag is set to false.
        profile->SetAlmanacTabAs(kAlmanacModeAchievements, kAlmanacFlagToCollect,
                                 achievements && achievements->HasAchievementRewardToCollect(), true);
        profile->SaveProfile();
    }
    // Sent after the profile has the new state, so that a listener reading the profile finds it up
    // to date. It goes out even when there is no profile.
    sendEvent(new VRNEventAlmanacTabStateChanged(kAlmanacModeAchievements, kAlmanacFlagToCollect));
    Notification::OnHideFinish();
}

/*
 * Builds the whole page anew from one achievement record whenever something about it changes. A
 * selection event, a change event for the shown record, a taken reward and the start or end of a
 * suggestion all lead to FillWithAchievement, which drops the old nodes and reads the record's
 * flags again. What lasts between fills is the shown record, the suggested id and the two menu
 * pointers. The layout runs from the top down, so a part that can't be created leaves its space to
 * the next one.
 */
#include "almanac/AchievementDescriptionTab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "almanac/AchievementPageEvents.h"
#include "almanac/ProgressFill.h"
#include "challenges/AchievementDefinition.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/social/LoginToPlayGamesPopup.h"
#include "platform/social/SocialManager.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/SRRewardButton.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr const char* kTag = "AchievementDescriptionTab";
const engine::Color3B kInkColour(99, 63, 39);
// The name reaches up to the book's coloured head band: a darker ink keeps it readable there.
const engine::Color3B kNameColour(84, 52, 31);
const engine::Color3B kDotColour(164, 144, 127);
const engine::Color3B kSilhouetteColour(202, 180, 154);
const engine::Color3B kFillColour(163, 136, 109);
const engine::Color3B kPercentColour(248, 239, 230);
const engine::Color3B kCaptionColour(150, 165, 21);
constexpr const char* kFramePicture = "gui_achievements_bg.png";
constexpr const char* kGamesServiceIcon = "android_achiev_icon.png";
constexpr float kPointerRotation = -40.f;

// A node's content size leaves out its own scale, so the layout needs this: a label of 200 by 40
// at scale 0.5 takes up 100 by 20.
engine::Size Scaled(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}
}  // namespace

// The size is set here because FillWithAchievement takes every position from it. Listeners are
// registered only once init has succeeded, and the page stays empty until the first fill. The
// result is autoreleased, so the caller has to add it to a parent or retain it.
AchievementDescriptionTab* AchievementDescriptionTab::create(float width, float height) {
    auto* tab = new AchievementDescriptionTab();
    if (!tab->init()) {
        delete tab;
        return nullptr;
    }
    tab->setAnchorPoint(0.5f, 0.5f);
    tab->setContentSize(engine::Size(width, height));
    tab->RegisterEvents();
    tab->autorelease();
    return tab;
}

engine::Node* AchievementDescriptionTab::CreateAchievementBG() {
    engine::Node* frame = engine::Node::create();
    if (!frame) return nullptr;
    engine::Size piece;
    // Lower left, upper left, lower right, upper right: each corner the picture mirrored towards it.
    const struct {
        bool right, top, flipX, flipY;
    } corners[] = {
        {false, false, false, true}, {false, true, false, false}, {true, false, true, true}, {true, true, true, false}};
    for (const auto& corner : corners) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kFramePicture);
        if (!sprite) continue;
        // The four copies use the same picture, so whichever was made last gives the size for the
        // whole frame: pieces of 100 by 80 make a frame of 200 by 160.
        piece = sprite->getContentSize();
        sprite->setAnchorPoint(0.f, 0.f);
        sprite->setFlippedX(corner.flipX);
        sprite->setFlippedY(corner.flipY);
        sprite->setPosition(corner.right ? piece.width : 0.f, corner.top ? piece.height : 0.f);
        frame->addChild(sprite);
    }
    frame->setContentSize(engine::Size(2.f * piece.width, 2.f * piece.height));
    frame->setAnchorPoint(0.5f, 0.5f);
    return frame;
}

void AchievementDescriptionTab::FillWithAchievement(AchievementDefinition* achievement) {
    if (!achievement) return;
    // Only the pointer is kept. The record belongs to someone else and must live for as long as
    // this page may redraw it.
    mpShown = achievement;
    removeAllChildrenWithCleanup(true);
    // Both menus were children removed just above. Without the reset, SetInputEnabled would reach
    // for dead nodes, since the branches below don't create them in every state.
    mpRewardMenu = nullptr;
    mpGamesServiceMenu = nullptr;
    const float w = getContentSize().width;
    const float h = getContentSize().height;

    // This is the lower edge of what has been placed so far, with y growing upwards. The starting
    // value serves when the name label can't be made.
    float lineBottom = 0.96f * h;
    if (engine::Label* name = popupframe::CreateText(popupframe::Text(achievement->msNameKey), kFontConfigRegular30,
                                                     engine::TextHAlignment::CENTER, kNameColour)) {
        name->setAnchorPoint(0.5f, 0.5f);
        name->setPosition(w / 2.f, 0.96f * h);
        const float width = name->getContentSize().width;
        // Long names shrink to leave 20 points on each side: with w at 400, a name 450 wide is
        // scaled to 360 / 450 = 0.8. This comes before the height is read below, so the dots
        // follow the shrunk text.
        if (width > w - 40.f && width > 0.f) name->setScale((w - 40.f) / width);
        addChild(name);
        lineBottom = name->getPositionY() - Scaled(name).height / 2.f - 5.f;
    }
    if (engine::Label* dot =
            popupframe::CreateText(".", kFontConfigRegular20, engine::TextHAlignment::LEFT, kDotColour)) {
        // One dot is measured to learn how many fill the line. The minimum of 1 keeps the division
        // valid for an empty measure. With w at 400 and dots 6 wide, 66 fit and 63 are drawn.
        const float dotWidth = std::max(1.f, dot->getContentSize().width);
        const int count = std::max(0, static_cast<int>(std::floor(w / dotWidth)) - 3);
        if (engine::Label* dots =
                popupframe::CreateText(std::string(static_cast<size_t>(count), '.'), kFontConfigRegular20,
                                       engine::TextHAlignment::LEFT, kDotColour)) {
            dots->setAnchorPoint(0.5f, 1.f);
            dots->setPosition(w / 2.f, lineBottom);
            addChild(dots);
            lineBottom -= Scaled(dots).height;
        }
    }

    // The description hangs from this value, so it needs a usable one even when the frame isn't
    // created.
    float frameBottom = lineBottom - 15.f;
    if (engine::Node* frame = CreateAchievementBG()) {
        const engine::Size size = frame->getContentSize();
        frame->setPosition(w / 2.f, lineBottom - 15.f - size.height / 2.f);
        addChild(frame);
        frameBottom = frame->getPositionY() - size.height / 2.f;
        // The zero is literal: level 2 gives achiev_trophy_02.png.
        const std::string picture = "achiev_trophy_0" + std::to_string(achievement->miTrophyLevel) + ".png";
        if (engine::Sprite* trophy = engine::Sprite::createWithSpriteFrameName(picture)) {
            trophy->setPosition(frame->getPosition());
            addChild(trophy, 1);
            // A done achievement keeps the plain picture. Otherwise the trophy becomes a flat
            // silhouette, and the fill and the percentage are its children, placed in its own
            // coordinates. At zero progress neither of them is added.
            if (!achievement->mbIsDone) {
                progressfill::SetProgram(trophy, CustomShaderManager::SHAPE_SHADER);
                trophy->setColor(kSilhouetteColour);
                const float percent = 100.f * achievement->GetPercentageDone();
                const engine::Size t = trophy->getContentSize();
                engine::ProgressTimer* fill = percent > 0.f
                                                  ? progressfill::Create(picture, kFillColour, engine::Vec2(0.5f, 0.f),
                                                                         engine::Vec2(0.f, 1.f), percent)
                                                  : nullptr;
                if (fill) {
                    fill->setPosition(t.width / 2.f, t.height / 2.f);
                    trophy->addChild(fill, 1, kFillTag);
                    if (engine::Label* label =
                            popupframe::CreateText(std::to_string(static_cast<int>(percent)) + "%", kFontConfigBold24,
                                                   engine::TextHAlignment::CENTER, kPercentColour)) {
                        label->setAnchorPoint(0.5f, 0.f);
                        label->setPosition(t.width / 2.f, t.height / 2.f);
                        popupframe::OutlineBrightAmount(label);
                        trophy->addChild(label, 2, kPercentTag);
                    }
                }
            }
        }
    }

    // The caption and button depend on the reward alone. While the achievement isn't done yet the
    // button is still built, but with its visibility set to false.
    if (!achievement->mbRewardTaken) {
        if (engine::Label* caption = popupframe::CreateText(popupframe::Text("sr_reward"), kFontConfigRegular24,
                                                            engine::TextHAlignment::CENTER, kCaptionColour)) {
            caption->setAnchorPoint(0.5f, 0.f);
            caption->setPosition(w / 2.f, 0.2f * h + 5.f);
            popupframe::OutlineBrightAmount(caption);
            addChild(caption);
        }
        SRRewardButton* button = SRRewardButton::create(
            kButtonBGColor2, static_cast<CurrencyType>(achievement->meRewardCurrency), achievement->miRewardAmount,
            [this](engine::Ref* sender) { RewardCallback(sender); },
            FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_ACHIEVEMENT, 0.f, 1.f, !achievement->mbIsDone);
        if (button) {
            button->SetButtonVisibility(achievement->mbIsDone);
            button->setAnchorPoint(0.5f, 0.5f);
            mpRewardMenu = engine::Menu::create(button, nullptr);
        }
        // A menu here implies a button, because the pointer was cleared at the start of the fill
        // and is set only where the button exists. That is why the button can be used below
        // without another check.
        if (mpRewardMenu) {
            mpRewardMenu->setPosition(w / 2.f, 0.15f * h);
            addChild(mpRewardMenu, 1);
            if (achievement->miID == miSuggestedAchievementId) {
                if (FingerPointer* finger = FingerPointer::create(kPointerRotation, FingerPointer::kAnimationTap)) {
                    // The finger is a child of the page while the button's position is relative to
                    // its menu, so the two positions are added.
                    finger->setPosition(mpRewardMenu->getPosition() + button->getPosition());
                    addChild(finger, 1000, kFingerTag);
                }
            }
        }
    }

    if (SocialManager::IsPlayGamesSupported()) {
        engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(kGamesServiceIcon);
        engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(kGamesServiceIcon);
        if (normal && pressed) {
            pressed->setScale(0.9f);
            engine::MenuItemSprite* item =
                engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref*) { GamesServiceCallback(); });
            mpGamesServiceMenu = item ? engine::Menu::create(item, nullptr) : nullptr;
        }
        // The same reasoning covers the icon: the menu exists only if both sprites do. An icon of
        // 60 by 60 on a page 400 wide is centred at (370, 30), flush with the lower right corner.
        if (mpGamesServiceMenu) {
            const engine::Size icon = normal->getContentSize();
            mpGamesServiceMenu->setAnchorPoint(0.5f, 0.5f);
            mpGamesServiceMenu->setPosition(w - icon.width / 2.f, icon.height / 2.f);
            addChild(mpGamesServiceMenu, 1);
        }
    }

    // The suffix follows the taken reward, not completion: a done achievement whose reward still
    // waits keeps its ordinary text.
    const std::string textKey = achievement->msTextKey + (achievement->mbRewardTaken ? "_done" : "");
    if (engine::Label* text =
            popupframe::CreateText(popupframe::Text(textKey), kFontConfigRegular24, engine::TextHAlignment::CENTER,
                                   kInkColour, static_cast<int>(0.85f * w))) {
        text->setAnchorPoint(0.5f, 1.f);
        text->setPosition(w / 2.f, frameBottom - 15.f);
        addChild(text);
    }
}

// Shows the achievements at once for a player who is signed in, and offers the login popup
// otherwise.
void AchievementDescriptionTab::GamesServiceCallback() {
    if (SocialManager::isPlayGamesAuthenticated()) {
        PlayGamesManager::GetInstance()->showAchievements();
        return;
    }
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene) return;
    // Neither callback captures the page, so they stay valid if it is gone when the login ends.
    // The running scene is looked up again for the same reason, and input comes back on failure as
    // well as on success.
    auto result = [](bool success) {
        engine::log(kTag, engine::LogLevel::Info, "OptionsPopup - PlayGames login finished. success=%d",
                    success ? 1 : 0);
        if (SRScene* running = SRScene::GetRunningSRScene()) running->SetInputEnabled(true);
    };
    auto cancel = [] { engine::log(kTag, engine::LogLevel::Info, "OptionsPopup - PlayGames login canceled."); };
    scene->TryToAddPopup(kSRPopupTypeLoginToPlayGames, new LoginToPlayGamesPopupData(result, cancel), true);
}

// The flag must be set before the refill, which uses it to leave out the button and to pick the
// "_done" text. The local pointer keeps all steps on one record. A suggestion is cleared only if
// it named this achievement.
void AchievementDescriptionTab::RewardCallback(engine::Ref*) {
    AchievementDefinition* achievement = mpShown;
    if (!achievement) return;
    achievement->mbRewardTaken = true;
    sendEvent(new VRNEventAchievementRewardCollected(achievement));
    if (miSuggestedAchievementId == achievement->miID) miSuggestedAchievementId = -1;
    FillWithAchievement(achievement);
    // The button saves the profile with the achievements as this returns, in the transaction that
    // paid the reward.
}

// With nothing shown yet the fill does nothing, but the id is kept and the finger appears once
// that achievement is selected, provided its reward isn't taken.
void AchievementDescriptionTab::SuggestCollectingAchievementReward(int achievement) {
    miSuggestedAchievementId = achievement;
    FillWithAchievement(mpShown);
}

void AchievementDescriptionTab::StopSuggesting() {
    // Without an active suggestion there is no finger to remove, so the rebuild is spared.
    if (miSuggestedAchievementId == -1) return;
    miSuggestedAchievementId = -1;
    FillWithAchievement(mpShown);
}

void AchievementDescriptionTab::SetInputEnabled(bool enabled) {
    // Either menu can be null: both are before the first fill, and the reward menu also is once
    // the reward is taken.
    if (mpRewardMenu) mpRewardMenu->setEnabled(enabled);
    if (mpGamesServiceMenu) mpGamesServiceMenu->setEnabled(enabled);
}

void AchievementDescriptionTab::RegisterEvents() {
    registerListener(this, kVRNEventAchievementSelect);
    registerListener(this, kVRNEventAchievementOrBadgeChanged);
}

bool AchievementDescriptionTab::HandleEvent(const VRNEvent* event) {
    auto* payload = event ? event->GetDataAs<VRNEventData<AchievementDefinition*>>() : nullptr;
    if (!payload) return false;
    // A selection replaces the shown record, whereas a change redraws the page only if it concerns
    // the record already on it.
    if (event->GetType() == kVRNEventAchievementSelect)
        FillWithAchievement(payload->value);
    else if (event->GetType() == kVRNEventAchievementOrBadgeChanged && payload->value && payload->value == mpShown)
        FillWithAchievement(mpShown);
    return false;
}

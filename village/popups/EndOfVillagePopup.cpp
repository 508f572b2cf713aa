/*
 * Runs the farewell to a village: it asks for confirmation, counts up the influence earned, sends
 * tools and workers flying into a wagon, and pays out when the player continues. init builds the
 * frame and the question; a yes leads to InitializeLeaving, which gathers the lists, adds the
 * counters and starts the influence count in update. From there each stage starts the next through
 * a delayed action: tools, a change of caption, workers, then the continue button. The stages
 * share the lists and running totals kept in members, and the payout reads the influence total, so
 * it has to come after the count.
 */
#include "village/popups/EndOfVillagePopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "challenges/AchievementManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgressTimer.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {
const engine::Color3B kTitleColor(250, 241, 229);
const engine::Color3B kTextColor(114, 93, 39);
const engine::Color3B kInfluenceColor(255, 127, 0);
constexpr float kFrameWidth = 464.f;
constexpr float kFrameHeight = 500.f;
// The frame waits at this size until ShowPopup scales it up.
constexpr float kStartScale = 0.078f;
constexpr float kFlyingScale = 0.542f;
constexpr int kFreeWorkersResource = 31;
constexpr int kVillageFinishedAchievement = 1006;

// Silently does nothing without an audio manager, so callers need not test for one.
void Play(int sound, bool loop = false, float pitch = 1.f) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), loop, 0.f, pitch);
}

// The format must take exactly one int. The buffer has ample room for a 32-bit number, and
// snprintf cuts off anything longer.
std::string Printed(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
}  // namespace

// Lower priority values come first. Neither pointer may be null; PreprocessTools filters nulls out
// before sorting.
bool compareTools(EntityDefinition* a, EntityDefinition* b) { return a->miPriority < b->miPriority; }

EndOfVillagePopup* EndOfVillagePopup::create(SRScene* scene, VillageDefinition* village) {
    auto* popup = new EndOfVillagePopup(scene);
    if (!popup->init(village)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Fails when a part the later stages use without a test is missing: the frame, background, two
// labels, info bar, wagon or menu. The ribbon, its animated ends and the title are optional.
bool EndOfVillagePopup::init(VillageDefinition* village) {
    if (!SRPopup::init() || !village) return false;
    mpVillageDefinition = village;

    const engine::Size frameSize(kFrameWidth, kFrameHeight);
    mpFrame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", frameSize);
    if (!mpFrame) return false;
    addChild(mpFrame, 2);
    setContentSize(frameSize);
    mpFrame->setAnchorPoint(0.5f, 0.5f);
    mpFrame->setPosition(frameSize.width / 2.f, frameSize.height / 2.f);
    mpFrame->setScale(kStartScale);

    SRGUIBackground* background = SRGUIBackground::create(engine::Size(frameSize.width - 36.f, 378.f), false);
    if (!background) return false;
    mpBackground = background;
    background->setPosition(18.f, 18.f);
    mpFrame->addChild(background, 10);
    const engine::Size bg = background->getContentSize();

    // Shared by the ribbon and the title. It moves down by half the ribbon's height if the ribbon
    // loads, and otherwise the title stays 18 below the frame's top edge.
    engine::Vec2 ribbonPosition(frameSize.width / 2.f, frameSize.height - 18.f);
    if (engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ribbon.png")) {
        const engine::Size size = ribbon->getContentSize();
        // Stretches the ribbon to the frame's width; the test avoids dividing by zero.
        if (size.width > 0.f) ribbon->setScaleX(frameSize.width / size.width);
        ribbonPosition.y -= size.height / 2.f;
        ribbon->setPosition(ribbonPosition);
        mpFrame->addChild(ribbon, 5);
    }
    const std::string ribbonFile = engine::FileUtils::getInstance()->fullPathForFilename("Animations/ribbon_01.sam");
    mpRibbonAnimationRight = engine::AnimationNode::create(ribbonFile);
    mpRibbonAnimationLeft = engine::AnimationNode::create(ribbonFile);
    // Both ends or neither. The right one starts 6 inside the frame's edge, and the left one is
    // its mirror image through a horizontal scale of -1.
    if (mpRibbonAnimationRight && mpRibbonAnimationLeft) {
        const engine::Size size = mpRibbonAnimationRight->getContentSize();
        const float y = frameSize.height - 62.f - size.height / 2.f;
        mpRibbonAnimationRight->setPosition(frameSize.width + size.width / 2.f - 6.f, y);
        mpRibbonAnimationLeft->setPosition(6.f - size.width / 2.f, y);
        mpRibbonAnimationLeft->setScaleX(-1.f);
        for (engine::AnimationNode* end : {mpRibbonAnimationLeft, mpRibbonAnimationRight}) {
            // Hidden until ShowPopup plays them.
            end->setVisible(false);
            mpFrame->addChild(end, -5);
        }
    } else {
        // If just one loaded it is dropped as well, and the null pointers make ShowPopup pass over
        // both.
        mpRibbonAnimationRight = mpRibbonAnimationLeft = nullptr;
    }

    if (engine::Label* title = popupframe::CreateText(popupframe::Text("end_village_h"), kFontConfigBold40,
                                                      engine::TextHAlignment::CENTER, kTitleColor)) {
        title->setAnchorPoint(0.5f, 0.5f);
        title->setPosition(ribbonPosition + engine::Vec2(0.f, 4.f));
        mpFrame->addChild(title, 5);
    }

    // Created empty; InitializeConfirmation and InitializeLeaving fill it for their own stage.
    mpTextLabel = popupframe::CreateText("", kFontConfigRegular20, engine::TextHAlignment::CENTER, kTextColor, 380);
    if (!mpTextLabel) return false;
    mpTextLabel->setAnchorPoint(0.5f, 1.f);
    mpTextLabel->setPosition(bg.width / 2.f, bg.height - 2.f);
    background->addChild(mpTextLabel, 1);

    mpInfoBar = SRScaleBar::create("info_bg_07.png", "info_bg_08.png", "info_bg_09.png", bg.width);
    if (!mpInfoBar) return false;
    mpInfoBar->setPosition(0.f, 88.f);
    const float barHeight = mpInfoBar->getContentSize().height;
    // Scales the bar to a height of 180, whatever the height of its picture.
    if (barHeight > 0.f) mpInfoBar->setScaleY(180.f / barHeight);
    background->addChild(mpInfoBar, 1);
    // The upper edge after scaling, normally 88 + 180 = 268. The subtitle, the wagon and the
    // confirmation text are placed from it.
    mfInfoBarTop = mpInfoBar->getPositionY() + barHeight * mpInfoBar->getScaleY();

    mpSubtitleLabel = popupframe::CreateText("", kFontConfigRegular24, engine::TextHAlignment::CENTER, kTextColor, 350);
    if (!mpSubtitleLabel) return false;
    mpSubtitleLabel->setAnchorPoint(0.5f, 1.f);
    mpSubtitleLabel->setPosition(bg.width / 2.f, mfInfoBarTop - 13.f);
    background->addChild(mpSubtitleLabel, 2);

    mpWagonIcon =
        engine::Sprite::createWithSpriteFrameName(village->mbEndCaravanOnRoad ? "wagon_icon.png" : "wagon_icon_02.png");
    if (!mpWagonIcon) return false;
    mpWagonIcon->setPosition(bg.width / 2.f - 10.f, mfInfoBarTop - 102.f - mpWagonIcon->getContentSize().height / 2.f);
    // Anchored at its base, so the vertical stretch in BumpWagonAndBubble grows upward and the
    // wheels stay put.
    mpWagonIcon->setAnchorPoint(0.5f, 0.f);
    background->addChild(mpWagonIcon, 21);

    mpMenu = engine::Menu::create();
    if (!mpMenu) return false;
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    background->addChild(mpMenu, 10);

    // Last, because it needs the text label, the menu and mfInfoBarTop.
    InitializeConfirmation();
    return true;
}

void EndOfVillagePopup::InitializeConfirmation() {
    const engine::Size bg = mpBackground->getContentSize();
    mpTextLabel->setString(popupframe::Text("t_leave_village"));
    const float height = mpTextLabel->getContentSize().height;
    // Centres the text in the strip above the info bar. The label hangs from its top edge, hence
    // the added half height: with a background 378 high and the bar's top at 268 the middle is
    // 323, and a text 40 high is placed at 343.
    mpTextLabel->setPosition(bg.width / 2.f, bg.height - (bg.height - mfInfoBarTop) / 2.f + height / 2.f);

    if (SRButton* yes = SRButton::create(
            kButtonBGColor2, "", popupframe::Text("t_yes").c_str(),
            [this](engine::Ref* sender) { InitializeLeaving(sender); }, 0.f)) {
        yes->SetMargin(50.f);
        yes->setPosition(bg.width / 2.f, 45.f);
        mpMenu->addChild(yes);
    }
    // The button goes into the menu so that SetInputEnabled governs it together with the others.
    mpCloseButton = CreateStandardCloseButton();
    if (mpCloseButton) {
        mpCloseButton->SetCallback([this](engine::Ref*) { CloseButtonClickedCallback(); });
        // Placed in the popup's space, which the frame shares at full size; the menu lies in the
        // background's.
        mpCloseButton->setPosition(mpCloseButton->getPosition() - mpBackground->getPosition());
        mpMenu->addChild(mpCloseButton);
    }
}

// Can be called again: running actions are stopped first, so two openings do not overlap. Input
// stays closed for the 0.2 seconds of scaling and the 0.43 after it, about 0.63 in all.
void EndOfVillagePopup::ShowPopup(float) {
    stopAllActions();
    setVisible(true);
    if (mpScene) mpScene->HandlePopupBeingShown(this);
    SetInputEnabled(false);
    mpFrame->stopAllActions();
    mpFrame->runAction(engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 1.085f)),
                                                engine::EaseSineInOut::create(engine::ScaleTo::create(0.1f, 1.f)),
                                                engine::CallFunc::create([this] { HandleShowAnimationFinished(); }),
                                                engine::DelayTime::create(0.43f),
                                                engine::CallFunc::create([this] { SetInputEnabled(true); }), nullptr));
    for (engine::AnimationNode* end : {mpRibbonAnimationLeft, mpRibbonAnimationRight}) {
        if (!end) continue;
        end->setVisible(true);
        end->playSection("01");
    }
}

void EndOfVillagePopup::HandleShowAnimationFinished() {
    SRPopup::HandleShowAnimationFinished();
    // The base opens input as the scaling ends; this popup keeps it closed for the pause after.
    SetInputEnabled(false);
}

// Touch handling and the menu are switched together; with only one of them off, the popup would
// still react during the opening.
void EndOfVillagePopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
    if (mpMenu) mpMenu->setEnabled(enabled);
}

void EndOfVillagePopup::CloseButtonClickedCallback() {
    // ContinueButtonClickedCallback sets the opposite, so the flag tells how the popup was ended.
    mbContinued = false;
    SelfDestroy();
    sendEvent(new VRNEvent("cancelling end of village sequence", kVRNEventEndOfVillageCancelled));
}

void EndOfVillagePopup::InitializeLeaving(engine::Ref* sender) {
    // A second press would add another set of counters and start the count again.
    if (mbLeavingStarted) return;
    mbLeavingStarted = true;
    // The three lists come first, because the caption and the pitch steps below depend on whether
    // they are empty and how long they are.
    PreprocessTools();
    PreprocessWorkers();
    PreprocessResources();
    Play(kSoundLeaving);

    // Hidden rather than removed, since this runs inside the button's own callback. A sender of
    // another type, or none, is passed over.
    if (auto* button = dynamic_cast<SRButton*>(sender)) button->setVisible(false);
    if (mpCloseButton) {
        // From here on the player can no longer cancel with this button. The pointer is cleared
        // because the menu gives up its reference.
        mpCloseButton->removeFromParent();
        mpCloseButton = nullptr;
    }
    const engine::Size bg = mpBackground->getContentSize();
    mpTextLabel->setString(popupframe::Text("end_village_gold"));
    mpTextLabel->setPosition(bg.width / 2.f, bg.height - 14.f);
    // Without tools the tool stage is skipped, and with it the change of caption, so the workers'
    // caption has to be set right away.
    mpSubtitleLabel->setString(popupframe::Text(mvTools.empty() ? "end_village_workers" : "end_village_tools"));

    mpInfluenceIcon = engine::Sprite::createWithSpriteFrameName("gui_influence.png");
    if (mpInfluenceIcon) {
        mpInfluenceIcon->setPosition(215.f, bg.height - 68.f);
        mpInfluenceIcon->setScale(1.f);
        mpBackground->addChild(mpInfluenceIcon, 100);
    }
    mpInfluenceLabel = popupframe::CreateText("+0", kFontConfigBold40, engine::TextHAlignment::CENTER, kInfluenceColor);
    popupframe::OutlineBrightAmount(mpInfluenceLabel);
    if (mpInfluenceLabel) {
        // Anchored at the right, so the number grows to the left as digits are added and keeps its
        // gap of 5 to the icon. An icon 40 wide at 215 puts the label's right edge at 215 - 20 - 5
        // = 190.
        mpInfluenceLabel->setAnchorPoint(1.f, 0.5f);
        const engine::Vec2 icon =
            mpInfluenceIcon ? mpInfluenceIcon->getPosition() : engine::Vec2(215.f, bg.height - 68.f);
        const float half =
            mpInfluenceIcon ? mpInfluenceIcon->getContentSize().width / 2.f * mpInfluenceIcon->getScale() : 0.f;
        mpInfluenceLabel->setPosition(icon.x - half - 5.f, icon.y);
        mpBackground->addChild(mpInfluenceLabel, 1);
    }

    mpCounterBubble = SRScaleBar::create("buoy_icon_04.png", "buoy_icon_03.png", "buoy_icon_02.png", 64.f);
    if (mpCounterBubble) {
        mpCounterBubble->setAnchorPoint(0.5f, 0.5f);
        // One layer above the wagon, so the number is not covered by it.
        mpBackground->addChild(mpCounterBubble, mpWagonIcon->getLocalZOrder() + 1);
        mpCounterLabel = popupframe::CreateText("...", kFontConfigBold40, engine::TextHAlignment::CENTER, kTextColor);
        if (mpCounterLabel) {
            mpCounterLabel->setAnchorPoint(0.5f, 0.5f);
            mpCounterBubble->addChild(mpCounterLabel, 1);
        }
    }

    mpXPBarBackground = engine::Sprite::createWithSpriteFrameName("exp_bar_01.png");
    mpXPBar = TopBar::CreateXPProgressBar();
    // Children of the popup itself, above the frame, because PlayXpConversionAnimation places them
    // in the popup's space. They stay hidden unless that stage needs them.
    for (engine::Node* node : {static_cast<engine::Node*>(mpXPBarBackground), static_cast<engine::Node*>(mpXPBar)}) {
        if (!node) continue;
        node->setVisible(false);
        addChild(node, 4);
    }

    const float tools = static_cast<float>(mvTools.size());
    // Over a whole list the tick rises by 3 in pitch: six tools give steps of 0.5. The divisions
    // are in floating point, so an empty list yields infinity instead of a crash, and a step is
    // added only when an item is counted.
    mfResourcePitchStep = 3.f / (tools + static_cast<float>(mvResources.size()));
    mfWorkerPitchStep = 3.f / static_cast<float>(mvWorkerIcons.size());
    mfToolPitchStep = 3.f / tools;
    // Called for its layout: it puts the bubble beside the wagon, which has not been done so far.
    UpdateWorkersCountLabel(mfToolsShown);

    // Takes the place of the yes button and stays hidden until PlayButtonAnimation, so the payout
    // cannot be triggered while the count is running.
    mpContinueButton = SRButton::create(
        kButtonBGColor2, "", popupframe::Text("SR_CONTINUE").c_str(),
        [this](engine::Ref* button) { ContinueButtonClickedCallback(button); }, 0.f);
    if (mpContinueButton) {
        mpContinueButton->SetMargin(50.f);
        mpContinueButton->setPosition(bg.width / 2.f, 45.f);
        mpContinueButton->setVisible(false);
        mpMenu->addChild(mpContinueButton);
    }
    PlayXpConversionAnimation();
}

// One entry per kind of tool, not per piece: four of the same tool make one flight, with the
// quantity shown on its counter. The stable sort keeps the village's order among equal priorities.
void EndOfVillagePopup::PreprocessTools() {
    mvTools.clear();
    for (EntityDefinition* tool : mpVillageDefinition->GetVisibleTools())
        if (tool && mpVillageDefinition->GetEntityQuantity(tool->miID) > 0) mvTools.push_back(tool);
    std::stable_sort(mvTools.begin(), mvTools.end(), compareTools);
}

// Turns the worker counts into a list with one id per icon to fly. When the workers outnumber
// kMaxWorkerIcons, each kind gets its share of that many icons, and the counter makes up the
// difference by adding several workers per icon.
void EndOfVillagePopup::PreprocessWorkers() {
    mvWorkerIcons.clear();
    std::map<int, int> counts;
    for (EntityDefinition* worker : mpVillageDefinition->GetShopWorkers()) {
        if (!worker) continue;
        const int quantity = mpVillageDefinition->GetEntityQuantity(worker->miID);
        if (quantity >= 1) counts.emplace(worker->miID, quantity);
    }
    const Profile* profile = Profile::GetInstance();
    // Free workers have no definition, so -1 stands in as their id. The map is sorted by id, which
    // puts them ahead of ids of zero and above.
    if (profile && profile->FreeWorkers >= 1) counts.emplace(-1, profile->FreeWorkers);
    int sum = 0;
    for (const auto& [id, count] : counts) sum += count;
    for (const auto& [id, count] : counts) {
        // The share is cut to a whole number but never below 1, so small groups stay visible. If
        // the limit were 20, counts of 30 and 10 would give 15 and 5 icons, while 97, 1, 1 and 1
        // would give 19 + 3 = 22, slightly over it.
        const int icons = sum > kMaxWorkerIcons
                              ? std::max(1, static_cast<int>(static_cast<float>(count) / sum * kMaxWorkerIcons))
                              : count;
        mvWorkerIcons.insert(mvWorkerIcons.end(), icons, id);
    }
    mfWorkersTotal = static_cast<float>(sum);
    // How far the counter moves per icon, as a fraction where needed: 50 workers on 20 icons make
    // 2.5.
    mfWorkersPerIcon = mvWorkerIcons.empty() ? 0.f : mfWorkersTotal / static_cast<float>(mvWorkerIcons.size());
}

// Keeps the resources in stock that have a sell value. Without a config the list stays empty.
void EndOfVillagePopup::PreprocessResources() {
    mvResources.clear();
    const Config* config = Config::GetInstance();
    if (!config) return;
    for (const auto& [id, quantity] : mpVillageDefinition->GetResourcesQuantities()) {
        // Free workers are also held as a resource, but PreprocessWorkers deals with them.
        if (id == kFreeWorkersResource || quantity <= 0) continue;
        ResourceDefinition* resource = config->GetResourceDefinition(id);
        if (resource && resource->miMaxSellValue > 0) mvResources.push_back(resource);
    }
    std::stable_sort(mvResources.begin(), mvResources.end(), ResourceDefinition::CompareResources);
}

// False as well when the popup belongs to a scene that is not a village scene, or to none. It
// decides both whether the experience bar is seen draining and whether the profile's experience is
// reset.
bool EndOfVillagePopup::CaravanMayLeave() const {
    const auto* village = dynamic_cast<const VillageScene*>(mpScene);
    return village && village->CanLeaveThisVillageWithCaravan();
}

void EndOfVillagePopup::PlayXpConversionAnimation() {
    // Loops until update stops it at the end of the count.
    Play(kSoundInfluenceCount, true);
    const float percentage = TopBar::spInstance ? TopBar::spInstance->GetXPProgressBarPercentage() : 0.f;
    // At least one second: a full bar gives 100 / 111.11 = 0.9, which is raised to 1. The bar and
    // the influence number share this duration, so they finish together.
    const float duration = std::max(1.f, percentage / 111.111115f);
    if (CaravanMayLeave() && mpXPBar && TopBar::spInstance) {
        // The top bar lies elsewhere on the screen, so its world position is converted to put the
        // copy exactly over it.
        const engine::Vec2 at = convertToNodeSpace(TopBar::spInstance->GetXPProgressBarWorldPosition());
        mpXPBar->setPosition(at);
        if (mpXPBarBackground) {
            mpXPBarBackground->setPosition(at);
            mpXPBarBackground->setVisible(true);
        }
        mpXPBar->setVisible(true);
        mpXPBar->setPercentage(percentage);
        mpXPBar->runAction(engine::ProgressFromTo::create(duration, percentage, 0.f));
    }
    mfInfluenceTarget = static_cast<float>(mpVillageDefinition->miFinishInfluence);
    // Covers the distance from the present amount to the target in the given time. A target of 250
    // reached from 0 in one second adds 4 in a frame of 0.016 seconds.
    mfInfluenceRate = (mfInfluenceTarget - mfInfluence) / duration;
    if (mpInfluenceLabel) mpInfluenceLabel->setScale(1.2f);
    // Last, since update needs the target and the rate.
    scheduleUpdate();
}

// Counts the influence up frame by frame. The closing branch runs once, because it unschedules the
// update, and it hands over to the tools after a quarter of a second.
void EndOfVillagePopup::update(float dt) {
    mfInfluence += mfInfluenceRate * dt;
    if (mfInfluence >= mfInfluenceTarget) {
        if (AudioManager* audio = AudioManager::GetInstance())
            audio->StopSoundFile(static_cast<SoundName>(kSoundInfluenceCount));
        Play(kSoundCountEnd);
        // The last frame usually overshoots, so the amount is set to the exact target; the payout
        // is taken from this value.
        mfInfluence = mfInfluenceTarget;
        unscheduleUpdate();
        if (mpInfluenceLabel) mpInfluenceLabel->setScale(1.f);
        if (mpXPBar) mpXPBar->setVisible(false);
        if (mpXPBarBackground) mpXPBarBackground->setVisible(false);
        Profile* profile = Profile::GetInstance();
        if (CaravanMayLeave() && profile) {
            // The top bar is updated while ExpCurrent stands at the level's lower limit, and the
            // value drops to 0 only afterwards. Without leave to go by caravan the experience is
            // kept and the bar is merely updated.
            profile->ExpCurrent = profile->LevelStartExpLimit;
            profile->ExpPool = 0;
            if (TopBar::spInstance)
                TopBar::spInstance->UpdateParts(kTopBarPartExperienceBar | kTopBarPartExperienceText, false);
            profile->ExpCurrent = 0;
        } else if (TopBar::spInstance) {
            TopBar::spInstance->UpdateParts(kTopBarPartExperienceBar | kTopBarPartExperienceText, false);
        }
        runAction(engine::Sequence::create(engine::DelayTime::create(0.25f),
                                           engine::CallFunc::create([this] { PlayToolsAnimation(); }), nullptr));
    }
    UpdateBonusCashLabel();
}

// Shows the influence with its fraction cut off: 37.9 reads +37.
void EndOfVillagePopup::UpdateBonusCashLabel() {
    if (mpInfluenceLabel) mpInfluenceLabel->setString(Printed("+%i", static_cast<int>(mfInfluence)));
}

// Times the bump to an item that sets off after the delay: the wagon jumps at 0.23 and the bubble
// at 0.26, while a tool's flight takes 0.25. The tick runs from the bubble's action, so without a
// bubble the counters do not advance.
void EndOfVillagePopup::BumpWagonAndBubble(float delay, void (EndOfVillagePopup::*tick)()) {
    mpWagonIcon->runAction(engine::Sequence::create(engine::DelayTime::create(delay + 0.23f),
                                                    engine::ScaleTo::create(0.f, 1.f, 1.07f),
                                                    engine::ScaleTo::create(0.06f, 1.f), nullptr));
    if (!mpCounterBubble) return;
    mpCounterBubble->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay + 0.26f), engine::CallFunc::create([this, tick] { (this->*tick)(); }),
        engine::ScaleTo::create(0.f, 1.1f), engine::ScaleTo::create(0.06f, 1.f), nullptr));
}

// Launches one tool every 0.1 seconds from the right towards the wagon. With no tools it goes
// straight to the workers.
void EndOfVillagePopup::PlayToolsAnimation() {
    const int count = static_cast<int>(mvTools.size());
    if (count == 0) {
        PlayWorkersToWagonAnimation();
        return;
    }
    const engine::Vec2 wagon = mpWagonIcon->getPosition();
    const engine::Vec2 target = wagon + engine::Vec2(20.f, 25.f);
    // Above the tools, so they vanish behind the wagon. With three tools the wagon is at 5 and the
    // tools at 4, 3 and 2, earlier ones in front.
    mpWagonIcon->setLocalZOrder(count + 2);
    float delay = 0.f;
    for (int i = 0; i < count; ++i) {
        delay = 0.1f * static_cast<float>(i);
        engine::Node* node = CreateToolNode(mvTools[i]);
        if (node) {
            node->setPosition(wagon + engine::Vec2(132.f, 25.f));
            node->setVisible(false);
            // CreateConvertibleNode fits pictures to 100, so a tool flies at about 54.
            node->setScale(kFlyingScale);
            mpBackground->addChild(node, count + 1 - i);
            node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(),
                                                     engine::MoveTo::create(0.25f, target),
                                                     engine::RemoveSelf::create(), nullptr));
        }
        // Outside the test for the node, so a tool that could not be drawn is still counted.
        BumpWagonAndBubble(delay, &EndOfVillagePopup::IncreaseToolsCountCallback);
    }
    // After the loop the delay is that of the last tool. With three tools it is 0.2: the last tick
    // comes at 0.46 and the next stage at 0.56.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay + 0.36f),
                                       engine::CallFunc::create([this] { FadeInFadeOutCounter(); }), nullptr));
}

void EndOfVillagePopup::IncreaseToolsCountCallback() {
    Play(kSoundTick, false, mfToolPitch);
    // Raised after playing, so the first tick sounds at the starting pitch.
    mfToolPitch += mfToolPitchStep;
    mfToolsShown += 1.f;
    UpdateWorkersCountLabel(mfToolsShown);
}

// Changes from tools to workers while nothing can be seen: the texts fade out for 0.3 seconds, are
// replaced at 0.4 and are back at 0.8. The workers start at 1.0, so their first tick does not fall
// into the fade.
void EndOfVillagePopup::FadeInFadeOutCounter() {
    mpSubtitleLabel->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.3f), engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] { mpSubtitleLabel->setString(popupframe::Text("end_village_workers")); }),
        engine::DelayTime::create(0.1f), engine::FadeIn::create(0.3f), nullptr));
    if (mpCounterBubble)
        mpCounterBubble->runAction(engine::Sequence::create(
            engine::FadeOut::create(0.3f), engine::DelayTime::create(0.2f), engine::FadeIn::create(0.3f), nullptr));
    if (mpCounterLabel)
        mpCounterLabel->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::DelayTime::create(0.1f),
                                     engine::CallFunc::create([this] { mpCounterLabel->setString("..."); }),
                                     engine::DelayTime::create(0.1f), engine::FadeIn::create(0.3f), nullptr));
    runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                       engine::CallFunc::create([this] { PlayWorkersToWagonAnimation(); }), nullptr));
}

// Works like the tool stage, but with one flight per icon in mvWorkerIcons and a flight time of
// 0.33 seconds. Without workers the continue button appears at once.
void EndOfVillagePopup::PlayWorkersToWagonAnimation() {
    const int count = static_cast<int>(mvWorkerIcons.size());
    if (count == 0) {
        PlayButtonAnimation();
        return;
    }
    const engine::Vec2 wagon = mpWagonIcon->getPosition();
    const engine::Vec2 target = wagon + engine::Vec2(20.f, 55.f);
    // Above the icons, which start at 21 and go down by one each, so they too pass behind the
    // wagon.
    mpWagonIcon->setLocalZOrder(22);
    const Config* config = Config::GetInstance();
    float delay = 0.f;
    for (int i = 0; i < count; ++i) {
        delay = 0.1f * static_cast<float>(i);
        std::string picture = "worker_base.png";
        if (mvWorkerIcons[i] != -1) {
            EntityDefinition* worker = config ? config->GetEntityDefinition(mvWorkerIcons[i]) : nullptr;
            // An id without a definition falls back to the base worker's picture.
            picture = worker ? worker->msGraphicName + ".png" : picture;
        }
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(picture.c_str())) {
            icon->setPosition(wagon + engine::Vec2(132.f, 55.f));
            icon->setVisible(false);
            icon->setScale(kFlyingScale);
            mpBackground->addChild(icon, 21 - i);
            icon->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(),
                                                     engine::MoveTo::create(0.33f, target),
                                                     engine::RemoveSelf::create(), nullptr));
        }
        // Counted even when the picture is missing, because the last icon's tick has to arrive for
        // the total to come out right.
        BumpWagonAndBubble(delay, &EndOfVillagePopup::IncreaseWorkersCountCallback);
    }
    // Later than both the last landing at 0.33 and the last tick at 0.26.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay + 0.42f),
                                       engine::CallFunc::create([this] { PlayButtonAnimation(); }), nullptr));
}

void EndOfVillagePopup::IncreaseWorkersCountCallback() {
    Play(kSoundTick, false, mfWorkerPitch);
    mfWorkerPitch += mfWorkerPitchStep;
    mfWorkersShown += mfWorkersPerIcon;
    // The last icon sets the exact total, since adding up fractions can end just short of it. With
    // 47 workers on 20 icons the step is 2.35: the label reads 2, 4, 7 and so on, and finishes at
    // 47.
    if (++miWorkerIconsShown == static_cast<int>(mvWorkerIcons.size())) mfWorkersShown = mfWorkersTotal;
    UpdateWorkersCountLabel(mfWorkersShown);
}

// Serves the tools as well as the workers. Zero is shown as three dots, and fractions are cut off.
void EndOfVillagePopup::UpdateWorkersCountLabel(float count) {
    if (!mpCounterLabel || !mpCounterBubble) return;
    const float before = mpCounterLabel->getContentSize().width;
    mpCounterLabel->setString(count > 0.f ? Printed("%i", static_cast<int>(count)) : std::string("..."));
    const float width = mpCounterLabel->getContentSize().width;
    // The bubble widens but never shrinks, so it does not jitter as digits change. At a width of
    // 64 a text 30 wide needs 52 and changes nothing, while one 50 wide takes it to 72.
    if (width > before) mpCounterBubble->SetWidth(std::max(mpCounterBubble->getContentSize().width, width + 22.f));
    const engine::Size bubble = mpCounterBubble->getContentSize();
    // The bubble is centred on its position, so subtracting half its width keeps the right edge 52
    // left of the wagon's centre and lets it grow to the left.
    mpCounterBubble->setPosition(mpWagonIcon->getPosition() + engine::Vec2(-bubble.width / 2.f - 52.f, 64.f));
    mpCounterLabel->setPosition(bubble.width / 2.f - 5.f, bubble.height / 2.f);
}

// The end of the chain. The event with the village's id goes out even if the continue button could
// not be created.
void EndOfVillagePopup::PlayButtonAnimation() {
    if (mpContinueButton) {
        mpContinueButton->setVisible(true);
        mpContinueButton->runAction(GUINodes::CreateGenericBoingAction(0.f, 1.f, 1.f));
    }
    sendEvent(new VRNEvent("Puzzle Selected", kVRNEventPuzzleSelected,
                           new VRNEventData<int>(mpVillageDefinition->GetVillageID())));
}

void EndOfVillagePopup::ContinueButtonClickedCallback(engine::Ref*) {
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->ResetUnfinishedAchievementsOfType(kVillageFinishedAchievement, AchievementManager::kAnyParameter,
                                                        false);
    // Without a scene nothing is paid and the popup stays open, though the achievements have been
    // reset by then.
    if (!mpScene) return;
    const int influence = static_cast<int>(std::floor(mfInfluence));
    // Credited before the top bar is updated, so the bar has the new amount to show.
    if (Profile* profile = Profile::GetInstance())
        profile->IncreaseCurrencyBy(kCurrencyInfluence, influence, FuseboxxHelper::TARGET_AREA_END_OF_VILLAGE);
    if (TopBar::spInstance) TopBar::spInstance->UpdateParts(kTopBarPartInfluence, true);
    if (Fuseboxx::IsSupported()) {
        if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
            // One slot per source, all zero except the one for ending a village.
            int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
            amounts[FuseboxxCurrencyGainedData::kEndVillageSource] = influence;
            analytics->SendFuseboxxEvent(new FuseboxxEventCurrencyGained("Influence", amounts));
        }
    }
    // Set before SelfDestroy, so whatever runs during the closing can already see that the player
    // went on.
    mbContinued = true;
    SelfDestroy();
}

// Builds a picture with a quantity on it, sized so that pictures of any format fly alike. If the
// picture is missing the node comes back empty, and callers can still place and animate it.
engine::Node* EndOfVillagePopup::CreateConvertibleNode(const std::string& pictureName, int count) {
    auto* node = engine::Node::create();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(pictureName.c_str());
    if (!node || !sprite) return node;
    const engine::Size size = sprite->getContentSize();
    const float larger = std::max(size.width, size.height);
    // Fits the longer side to 100 and keeps the proportions: a picture of 50 by 200 is scaled by
    // 0.5 to 25 by 100.
    if (larger > 0.f) sprite->setScale(100.f / larger);
    sprite->setAnchorPoint(0.f, 0.f);
    sprite->setPosition(0.f, 0.f);
    node->addChild(sprite);
    const engine::Size scaled(size.width * sprite->getScale(), size.height * sprite->getScale());
    // The node takes the scaled size, since a bare node has none and could not be anchored at its
    // centre.
    node->setContentSize(scaled);
    if (SRCounter* counter = SRCounter::create(count, SRCounter::kCounterBackgroundPlain)) {
        counter->setScale(2.f);
        // The counter is drawn at double size, so twice its width is subtracted to line it up with
        // the picture's right edge.
        counter->setPosition(scaled.width - counter->getContentSize().width * 2.f, 0.f);
        node->addChild(counter, 1);
    }
    return node;
}

engine::Node* EndOfVillagePopup::CreateToolNode(EntityDefinition* tool) {
    if (!tool) return nullptr;
    return CreateConvertibleNode(tool->msGraphicName + ".png", mpVillageDefinition->GetEntityQuantity(tool->miID));
}

// The icon name is used as it stands, whereas CreateToolNode has to append the extension.
engine::Node* EndOfVillagePopup::CreateResourceNode(ResourceDefinition* resource) {
    if (!resource) return nullptr;
    return CreateConvertibleNode(resource->msIconName,
                                 mpVillageDefinition->GetResourceQuantity(resource->miResourceID));
}

// Shows the resources one after another, 0.4 seconds apart: each grows for 0.2, rests for 0.2 and
// then moves to the influence icon in 0.25. With no resources, or no label to count on, it passes
// straight on to the tools.
void EndOfVillagePopup::PlayResourceConversionAnimation() {
    const int count = static_cast<int>(mvResources.size());
    if (count == 0 || !mpInfluenceLabel) {
        PlayToolsAnimation();
        return;
    }
    const engine::Vec2 target = mpInfluenceIcon ? mpInfluenceIcon->getPosition() : mpInfluenceLabel->getPosition();
    const engine::Size bg = mpBackground->getContentSize();
    float delay = 0.f;
    for (int i = 0; i < count; ++i) {
        // Set before the test for the node, so a resource that could not be drawn still takes up
        // its time slot.
        delay = 0.4f * static_cast<float>(i);
        ResourceDefinition* resource = mvResources[i];
        engine::Node* node = CreateResourceNode(resource);
        if (!node) continue;
        node->setAnchorPoint(0.5f, 0.5f);
        node->setPosition(bg.width - 72.f, mpInfluenceLabel->getPositionY());
        node->setScale(0.046f);
        node->setVisible(false);
        mpBackground->addChild(node, count + 1 - i);
        node->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::Show::create(),
            engine::EaseSineOut::create(engine::ScaleTo::create(0.2f, 0.566f)), engine::DelayTime::create(0.2f),
            engine::EaseSineInOut::create(engine::MoveTo::create(0.25f, target)), engine::DelayTime::create(0.01f),
            engine::RemoveSelf::create(), nullptr));
        // Runs beside the sequence above and shrinks the node during its move, which also begins
        // 0.4 seconds after the delay.
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay + 0.4f),
                                                 engine::ScaleTo::create(0.25f, 0.4f), nullptr));
        // At 0.6, just before the node arrives at 0.65. It runs on the popup, so it does not
        // depend on the node's own actions.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay + 0.6f),
            engine::CallFunc::create([this, node, resource] { CashInSingleResourceCallback(node, resource); }),
            nullptr));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay + 0.6f),
                                       engine::CallFunc::create([this] { PlayToolsAnimation(); }), nullptr));
}

// Adds the value of the whole stock in one step: 12 pieces at a sell value of 3 raise the
// influence by 36. The node is not used.
void EndOfVillagePopup::CashInSingleResourceCallback(engine::Node*, ResourceDefinition* resource) {
    if (!resource) return;
    Play(kSoundCashIn, false, mfResourcePitch);
    mfResourcePitch += mfResourcePitchStep;
    mfInfluence += static_cast<float>(resource->miMaxSellValue) *
                   static_cast<float>(mpVillageDefinition->GetResourceQuantity(resource->miResourceID));
    UpdateBonusCashLabel();
    if (mpInfluenceLabel)
        mpInfluenceLabel->runAction(
            engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 1.43f)),
                                     engine::EaseSineInOut::create(engine::ScaleTo::create(0.16f, 1.f)), nullptr));
}

// Plays the same rising tick as IncreaseToolsCountCallback and counts the tool, but leaves the
// label as it is.
void EndOfVillagePopup::ToolSoundCallback() {
    Play(kSoundTick, false, mfToolPitch);
    mfToolPitch += mfToolPitchStep;
    mfToolsShown += 1.f;
}

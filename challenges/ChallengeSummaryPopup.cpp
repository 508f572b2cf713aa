/*
 * Shows how a challenge ended, in two stages. init copies the counts, reduces them to a completion
 * level and builds the panel from the button upwards, leaving it tiny. ShowPopup then springs the
 * panel to full size and adds what depends on the level: ribbon ends, status text, sound and, at
 * level 100, a repeating shower of particles. The level is fixed in init, so later progress on the
 * challenge does not alter an open popup.
 */
#include "challenges/ChallengeSummaryPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/scene/SRScene.h"
#include "data/ChallengeDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Size kPanelSize(416.f, 450.f);
constexpr float kInset = 14.f;
// The panel waits at this scale from init until ShowPopup enlarges it.
constexpr float kStartScale = 0.078f;
const engine::Color3B kTitleColor(99, 63, 39);
const engine::Color3B kStatusColor(250, 241, 229);
const engine::Color4B kStatusShadow(171, 72, 8, 255);
constexpr int kShowSound = 43;
constexpr ChallengeType kTypeWithoutObjectiveId = 25;

struct LevelLook {
    int level;
    const char* key;
    int sound;
};
// One row for each value CompletionLevel can return. The first row is also the fallback in
// ShowPopup, and its sound 0 means silence, since PlaySound skips numbers below 1.
constexpr LevelLook kLevelLooks[] = {
    {0, "caravan_tryagain", 0},
    {10, "social_finish_1", 152},
    {20, "social_finish_2", 153},
    {100, "social_finish_3", 151},
};

void PlaySound(int sound) {
    if (sound <= 0) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(sound));
}

/// A uniform value in [0, 1) of the shared generator, which a seed repeats.
float Uniform() { return static_cast<float>(lrand48()) / 2147483648.f; }
}  // namespace

ChallengeSummaryPopup* ChallengeSummaryPopup::create(SRScene* scene, ChallengeDefinition* challenge, bool royalQuest) {
    auto* popup = new ChallengeSummaryPopup(scene);
    if (!popup->init(challenge, royalQuest)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// An ordinary challenge gives 0 or 100; a royal quest gives 10, 20 or 100, never 0 while the
// objective is positive. A new return value needs its own row in kLevelLooks.
int ChallengeSummaryPopup::CompletionLevel(int current, int objective, bool royalQuest) {
    // An objective of nothing is reached by any count (and would divide by zero).
    if (objective <= 0) return 100;
    // The division is done in float, as whole numbers would give 0 for any count short of the
    // objective. Rounding goes down: 3 of 7 is 42.86, so 42.
    const int percent =
        static_cast<int>(std::floor(static_cast<float>(current) / static_cast<float>(objective) * 100.f));
    // A count past the objective (progress made after the objective was reached) is complete too.
    if (!royalQuest) return percent >= 100 ? 100 : 0;
    // For a royal quest 1 of 10 gives 10, 3 of 20 (15 percent) gives 20, and 1 of 4 (25 percent)
    // already gives 100. No progress at all still lands on 10.
    if (percent <= 10) return 10;
    if (percent <= 20) return 20;
    return 100;
}

void ChallengeSummaryPopup::CalculateCompletionLevel() {
    miCompletionLevel = CompletionLevel(miCurrentCount, miObjectiveCount, mbRoyalQuest);
}

bool ChallengeSummaryPopup::init(ChallengeDefinition* challenge, bool royalQuest) {
    // The panel, the background and the button are required, and lacking one makes create return
    // null. The frame, icons, counters and title are optional and are left out when they can't be
    // made.
    if (!challenge || !SRPopup::init()) return false;
    mbRoyalQuest = royalQuest;
    miObjectiveCount = challenge->miObjectiveCount;
    miCurrentCount = challenge->miCurrentCount;
    if (royalQuest) {
        const ChallengeManager* manager = ChallengeManager::GetInstance();
        // A royal quest replaces the challenge's own count with the manager's figure, or 0 without
        // a manager; the objective stays the challenge's.
        miCurrentCount = manager ? manager->GetCurrentlyPlayerRoyalQuestRelativeProgress() : 0;
    }
    // Must follow the royal quest's replacement above, since the level is worked out from the
    // final counts.
    CalculateCompletionLevel();

    mpPanel = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", kPanelSize);
    if (!mpPanel) return false;
    addChild(mpPanel, 2);
    const engine::Size panel = mpPanel->getContentSize();
    setContentSize(panel);
    mpPanel->setAnchorPoint(0.5f, 0.5f);
    mpPanel->setPosition(panel.width / 2.f, panel.height / 2.f);
    mpPanel->setScale(kStartScale);

    // For a panel of 416 by 450 the inset of 14 on both sides asks for a background of 388 by 422.
    SRGUIBackground* background =
        SRGUIBackground::create(engine::Size(panel.width - 2.f * kInset, panel.height - 2.f * kInset), true);
    if (!background) return false;
    mpPanel->addChild(background, 1);
    background->setPosition(kInset, kInset);
    const engine::Size inner = background->getContentSize();

    mpMenu = engine::Menu::create();
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    background->addChild(mpMenu, 2);
    SRButton* button = SRButton::create(
        kButtonBGColor2, "", popupframe::Text("OK_BUTTON").c_str(),
        [this](engine::Ref* sender) { ContinueButtonClickedCallback(sender); }, 0.f);
    if (!button) return false;
    button->SetMargin(50.f);
    mpMenu->addChild(button);
    button->setPosition(inner.width / 2.f, 48.f);
    // From here the layout stacks upwards. A button 60 high ends at 78, so the frame starts at 96;
    // a frame 100 high ends at 196, and the title's lower edge sits at 209.
    const float buttonTop = button->getPositionY() + button->getContentSize().height / 2.f;

    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("store_ico_bg.png");
    // This value stands when the frame image is missing, so the title moves down close above the
    // button.
    float frameTop = buttonTop + 18.f;
    if (frame) {
        const engine::Size size = frame->getContentSize();
        frame->setPosition(inner.width / 2.f, buttonTop + 18.f + size.height / 2.f);
        background->addChild(frame, 1);
        frameTop = frame->getPositionY() + size.height / 2.f;
        // An objective id of -1 means there is no icon of its own and the fixed sprite is used,
        // except for type 25, which takes its own icon even without an id.
        const bool ownIcon = challenge->miObjectiveID != -1 || challenge->meChallengeType == kTypeWithoutObjectiveId;
        mpTaskIcon = ownIcon ? challenge->GetSpriteForThisTask()
                             : engine::Sprite::createWithSpriteFrameName("puzzle_group_0_2.png");
        if (mpTaskIcon) {
            mpTaskIcon->setAnchorPoint(0.5f, 0.5f);
            mpTaskIcon->setPosition(size.width / 2.f, size.height / 2.f);
            frame->addChild(mpTaskIcon, 1);
            mpCounters = CreateCounters();
            if (mpCounters) {
                // The row is anchored on its slash, so this point places the slash, not the middle
                // of the row.
                mpCounters->setPosition(size.width / 2.f + 55.f, size.height / 2.f - 37.f);
                frame->addChild(mpCounters, 2);
            }
        }
    }

    if (engine::Label* title =
            popupframe::CreateText(popupframe::Text("social_finish_t"), kFontConfigRegular24,
                                   engine::TextHAlignment::CENTER, kTitleColor, static_cast<int>(inner.width - 3.f))) {
        title->setAnchorPoint(0.5f, 0.5f);
        title->setPosition(inner.width / 2.f, frameTop + 13.f + title->getContentSize().height / 2.f);
        background->addChild(title, 1);
    }

    if (miCompletionLevel == 100) {
        if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("store_ico_bg.png")) {
            // The badge is placed relative to the background's top row; without one the height
            // counts as 0 and the badge sits higher.
            const float topRow = background->GetTopRow() ? background->GetTopRow()->getContentSize().height : 0.f;
            badge->setPosition(inner.width / 2.f, inner.height - topRow + 14.f);
            background->addChild(badge, 1);
            if (engine::Sprite* influence = engine::Sprite::createWithSpriteFrameName("gui_influence.png")) {
                const engine::Size size = badge->getContentSize();
                influence->setPosition(size.width / 2.f, size.height / 2.f + 24.f);
                badge->addChild(influence);
                mpInfluenceIcon = influence;
            }
        }
    }
    return true;
}

engine::Node* ChallengeSummaryPopup::CreateCounters() const {
    SRCounter* current = SRCounter::create(miCurrentCount, SRCounter::kCounterBackgroundPlain);
    engine::Label* slash =
        popupframe::CreateText("/", kFontConfigBold24, engine::TextHAlignment::LEFT, engine::Color3B(0, 0, 0));
    SRCounter* objective = SRCounter::create(miObjectiveCount, SRCounter::kCounterBackgroundPlain);
    // A missing part gives up the whole row, and init then shows the icon without counters.
    if (!current || !slash || !objective) return nullptr;
    const engine::Size a = current->getContentSize();
    const engine::Size b = slash->getContentSize();
    const engine::Size c = objective->getContentSize();
    const float height = std::max(a.height, b.height);
    const float middle = height / 2.f;
    engine::Node* row = engine::Node::create();
    for (engine::Node* part : {static_cast<engine::Node*>(current), static_cast<engine::Node*>(slash),
                               static_cast<engine::Node*>(objective)}) {
        part->setAnchorPoint(0.5f, 0.5f);
        row->addChild(part);
    }
    current->setPosition(a.width / 2.f, middle);
    slash->setPosition(a.width + 2.f + b.width / 2.f, middle);
    objective->setPosition(a.width + 2.f + b.width + 2.f + c.width / 2.f, middle);
    const float width = a.width + b.width + c.width + 4.f;
    row->setContentSize(engine::Size(width, height));
    // Anchors the row at the slash's centre, so counters of different widths grow away from it.
    // With widths 40, 10 and 60 the slash is at 47 of 114, an anchor of about 0.41.
    row->setAnchorPoint(width > 0.f ? slash->getPositionX() / width : 0.5f, 0.5f);
    return row;
}

// Meant to be called once after init: each call adds another ribbon and status label and, at level
// 100, another repeating action.
void ChallengeSummaryPopup::ShowPopup(float duration) {
    PlaySound(kShowSound);
    SRPopup::ShowPopup(duration);
    if (!mpPanel) return;
    // Overshoots to 1.085 and settles at 1 over 0.2 s in all. The ribbon and label added below are
    // children of the panel, so they grow with it.
    mpPanel->runAction(engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 1.085f)),
                                                engine::EaseSineInOut::create(engine::ScaleTo::create(0.1f, 1.f)),
                                                nullptr));

    const engine::Size panel = mpPanel->getContentSize();
    engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ribbon.png");
    engine::Vec2 ribbonAt(panel.width / 2.f, panel.height - 70.f);
    if (ribbon) {
        // The status label reuses this point. On a panel 450 high, a ribbon 60 high is centred at
        // 380 - 30 = 350; without the ribbon image the label is placed from 380.
        ribbonAt.y -= ribbon->getContentSize().height / 2.f;
        ribbon->setPosition(ribbonAt);
        mpPanel->addChild(ribbon, 5);
    }

    if (miCompletionLevel == 20 || miCompletionLevel == 100) {
        const std::string file = engine::FileUtils::getInstance()->fullPathForFilename("Animations/ribbon_01.sam");
        mpRibbonRight = engine::AnimationNode::create(file);
        mpRibbonLeft = engine::AnimationNode::create(file);
        if (mpRibbonRight && mpRibbonLeft) {
            const float a = mpRibbonRight->getContentSize().width;
            // The two ends mirror each other about the panel. For an end 100 wide on a panel 416
            // wide the positions are 459 and -43, each 43 outside its edge; the negative x scale
            // flips the left one.
            mpRibbonRight->setPosition(panel.width + a / 2.f - 7.f, panel.height - 114.f - a / 2.f);
            mpRibbonLeft->setPosition(-a / 2.f + 7.f, panel.height - 114.f - a / 2.f);
            mpRibbonLeft->setScaleX(-1.f);
            for (engine::AnimationNode* end : {mpRibbonRight, mpRibbonLeft}) {
                // Hidden until PlaySmallRibbonAnimations starts them.
                end->setVisible(false);
                mpPanel->addChild(end, 1);
            }
            PlaySmallRibbonAnimations();
        } else {
            // If just one end loaded, both are dropped: neither joins the panel, and
            // PlaySmallRibbonAnimations then returns at once.
            mpRibbonRight = mpRibbonLeft = nullptr;
        }
    }

    const LevelLook* look = &kLevelLooks[0];
    for (const LevelLook& candidate : kLevelLooks)
        if (candidate.level == miCompletionLevel) look = &candidate;
    PlaySound(look->sound);
    mpStatusLabel = popupframe::CreateText(popupframe::Text(look->key), kFontConfigBold40,
                                           engine::TextHAlignment::CENTER, kStatusColor);
    if (mpStatusLabel) {
        mpStatusLabel->setAnchorPoint(0.5f, 0.5f);
        mpStatusLabel->enableShadow(kStatusShadow, engine::Size(2.f, -2.f), 0);
        mpStatusLabel->setPosition(ribbonAt + engine::Vec2(0.f, 4.f));
        mpPanel->addChild(mpStatusLabel, 5);
    }

    // The call comes before the delay, so the first particle appears as soon as the action starts
    // and the next ones follow every 0.5 s.
    if (miCompletionLevel == 100)
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create([this] { SpawnNextParticle(); }), engine::DelayTime::create(0.5f), nullptr)));
}

void ChallengeSummaryPopup::PlaySmallRibbonAnimations() {
    if (!mpRibbonLeft || !mpRibbonRight) return;
    mpRibbonLeft->setVisible(true);
    mpRibbonLeft->playSection("01", false);
    mpRibbonRight->setVisible(true);
    mpRibbonRight->playSection("01", false);
}

void ChallengeSummaryPopup::SpawnNextParticle() {
    if (!mpScene || !mpPanel) return;
    VRNParticleGenerator* generator = VRNParticleGenerator::GetInstance();
    VRNParticle* particle =
        generator ? generator->GetParticleWithFile("Particles/challenge_01_particle.plist") : nullptr;
    if (!particle) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size panel = mpPanel->getContentSize();
    // The particle becomes a child of the scene rather than the panel, so the panel's centre is
    // first converted to world space.
    const engine::Vec2 centre = mpPanel->convertToWorldSpace(engine::Vec2(panel.width / 2.f, panel.height / 2.f));
    // Drawn in two separate statements because C++ leaves the order of evaluation of function
    // arguments open; this way a seed repeats the same x and y.
    const float u = Uniform();
    const float v = Uniform();
    // Spreads particles up to 40 percent of the window to either side of the centre: in a window
    // 1000 wide, u = 0.25 gives -200 and u = 0.5 gives 0.
    particle->setPosition(centre +
                          engine::Vec2((2.f * u - 1.f) * 0.4f * window.width, (2.f * v - 1.f) * 0.4f * window.height));
    // A new particle comes every half second, so finished ones have to leave the scene or they
    // would pile up.
    particle->setAutoRemoveOnFinish(true);
    // One below the popup's own order, so the particles are drawn behind it.
    mpScene->addChild(particle, getLocalZOrder() - 1);
}

void ChallengeSummaryPopup::SetInputEnabled(bool enabled) {
    // The popup's touch handling and the menu that holds the button are switched together, so the
    // button does not stay active while the popup's input is off.
    SetOnTouchEventsEnabled(enabled, 0);
    if (mpMenu) mpMenu->setEnabled(enabled);
}

void ChallengeSummaryPopup::ContinueButtonClickedCallback(engine::Ref*) {
    if (mpScene) SelfDestroy();
}

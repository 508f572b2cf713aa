/*
 * Builds and animates the popup that announces a new level. create() and init() make just the
 * panel, its menu and the continue button; ShowPopup() adds the ribbon, title, reward row and glow
 * and starts every timed action, so it needs an initialised popup. The timers run as engine
 * actions that call back into PlaySmallRibbonAnimations(), HandleShowAnimationFinished() and
 * SpawnNextParticle(). The continue button ends it by sending the level event and destroying the
 * popup.
 */
#include "menus/LevelUpPopup.h"

#include <algorithm>
#include <cstdio>

#include "board/BoardRandom.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Size kPanelSize(416.f, 300.f);
constexpr float kInnerInset = 18.f;
constexpr float kContinueY = 53.f;
constexpr float kContinueMargin = 50.f;
const engine::Color3B kCaptionColor(99, 63, 39);
const engine::Color3B kAmountColor(229, 112, 15);
const engine::Color3B kLetterFace(255, 210, 0);
const engine::Color3B kLetterShadow(171, 72, 8);
const engine::Color3B kGlowColor(244, 190, 0);
constexpr SoundName kFanfareSound = SoundName(43);
constexpr SoundName kSparkleSound = SoundName(76);

// Scales to the given overshoot in 0.15 s and back to exactly 1 on both axes in 0.12 s. The start
// scale is whatever the node has when the action begins, so set it first.
engine::ActionInterval* Spring(float x1, float y1) {
    return engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(0.15f, x1, y1)),
                                    engine::EaseSineInOut::create(engine::ScaleTo::create(0.12f, 1.f)));
}
}  // namespace

VRNEventPlayerLeveledUp::VRNEventPlayerLeveledUp(int level)
    : VRNEvent("VRNEventType::kVRNEventPlayerLeveledUp", kVRNEventPlayerLeveledUp, new VRNEventData<int>(level)) {}

LevelUpPopup* LevelUpPopup::create(SRScene* scene, VillageDefinition* village) {
    auto* popup = new LevelUpPopup(scene);
    if (!popup->init(village)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LevelUpPopup::~LevelUpPopup() = default;

bool LevelUpPopup::init(VillageDefinition* village) {
    if (!SRPopup::init()) return false;
    mpVillage = village;
    mpPanel = popupframe::CreateFrame(kPanelSize);
    if (!mpPanel) return false;
    addChild(mpPanel, 2);
    setContentSize(mpPanel->getContentSize());

    const engine::Size panel = mpPanel->getContentSize();
    // The inner background leaves 18 on each side: a 416 x 300 panel gives 380 x 264, and the
    // button is then centred at x 190.
    SRGUIBackground* inner =
        SRGUIBackground::create(engine::Size(panel.width - 2 * kInnerInset, panel.height - 2 * kInnerInset), false);
    mpMenu = engine::Menu::create();
    SRButton* button = SRButton::create(
        kButtonBGColor2, "", popupframe::Text("SR_CONTINUE").c_str(),
        [this](engine::Ref* sender) { ContinueButtonClickedCallback(sender); }, 0.f);
    // A null here makes init() fail, and create() then deletes the popup with the panel already
    // added to it.
    if (!inner || !mpMenu || !button) return false;
    inner->setAnchorPoint(0.f, 0.f);
    inner->setPosition(kInnerInset, kInnerInset);
    mpPanel->addChild(inner, 1);
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    inner->addChild(mpMenu, 2);
    button->SetMargin(kContinueMargin);
    button->setPosition(inner->getContentSize().width * 0.5f, kContinueY);
    mpMenu->addChild(button);
    mpContinueButton = button;
    return true;
}

void LevelUpPopup::ShowPopup(float) {
    if (AudioManager* audio = AudioManager::GetInstance()) {
        audio->PlaySoundFile(kFanfareSound);
        audio->PlaySoundFile(kSparkleSound);
    }
    SetInputEnabled(false);
    setVisible(true);
    if (mpScene) mpScene->HandlePopupBeingShown(this);
    const engine::Size size = getContentSize();
    const engine::Size panel = mpPanel->getContentSize();

    // With its anchor in the middle the panel grows from its centre. That centre is also the
    // reference for the ribbon, its ends and the glow below.
    mpPanel->setAnchorPoint(0.5f, 0.5f);
    mpPanel->setPosition(size.width * 0.5f, size.height * 0.5f);
    mpPanel->setScale(0.42f);
    mpPanel->runAction(Spring(1.052f, 1.052f));
    const engine::Vec2 centre = mpPanel->getPosition();

    // Declared outside the sprite check because the title is placed from it too, even when the
    // ribbon frame is missing. For a panel 300 high and a ribbon 60 high it ends at centre.y + 150
    // - 38 - 30 = centre.y + 82.
    engine::Vec2 ribbonPosition(centre.x, centre.y + panel.height * 0.5f - 38.f);
    if (engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("ribbon.png")) {
        ribbonPosition.y -= ribbon->getContentSize().height * 0.5f;
        ribbon->setPosition(ribbonPosition);
        // Starts as a wide flat line, and Spring() brings both axes back to 1.
        ribbon->setScaleX(3.05f);
        ribbon->setScaleY(0.08f);
        ribbon->runAction(Spring(1.054f, 1.f));
        addChild(ribbon, 5);
    }

    const std::string ribbonFile = engine::FileUtils::getInstance()->fullPathForFilename("Animations/ribbon_01.sam");
    mpRightRibbon = engine::AnimationNode::create(ribbonFile, 0, nullptr);
    mpLeftRibbon = engine::AnimationNode::create(ribbonFile, 0, nullptr);
    for (engine::AnimationNode* end : {mpRightRibbon, mpLeftRibbon}) {
        if (!end) continue;
        const engine::Size animation = end->getContentSize();
        // One file serves both ends: side mirrors the x offset and the left end is flipped. Order
        // 1 puts them behind the panel, which has order 2.
        const float side = end == mpRightRibbon ? 1.f : -1.f;
        end->setPosition(centre.x + side * (panel.width * 0.5f + animation.width * 0.5f - 6.f),
                         centre.y + panel.height * 0.5f - 82.f - animation.height * 0.5f);
        end->setVisible(false);
        if (end == mpLeftRibbon) end->setFlippedX(true);
        addChild(end, 1);
    }
    // The ends stay hidden for 0.15 s, the time the panel needs to reach its overshoot.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.15f),
                                       engine::CallFunc::create([this] { PlaySmallRibbonAnimations(this); })));

    // The title: LEVEL, a gap, then the level's digits, each letter its own node.
    mpTitle = engine::Node::create();
    mpTitle->setAnchorPoint(0.f, 0.f);
    mpTitle->setPosition(ribbonPosition.x, ribbonPosition.y + 10.f);
    addChild(mpTitle, 6);
    mvLetters.clear();
    float x = 0.f;
    float lastHeight = 0.f;
    // Appends one letter at the running x and moves x on by its width. A letter that can't be made
    // is left out without a gap.
    const auto place = [&](const std::string& text) {
        engine::Node* letter = CreateSingleLetter(text);
        if (!letter) return;
        const engine::Size letterSize = letter->getContentSize();
        letter->setPosition(x + letterSize.width * 0.5f, letterSize.height * 0.5f);
        letter->setVisible(false);
        mpTitle->addChild(letter, 6);
        mvLetters.push_back(letter);
        x += letterSize.width;
        lastHeight = letterSize.height;
    };
    for (const char* letter : {"L", "E", "V", "E", "L"}) place(letter);
    // With letters 40 wide, LEVEL ends at 200 and the digits start at 220. Level 12 then has its
    // digit centres at 240 and 280 and a title width of 300.
    x += kNumberGap;
    Profile* profile = Profile::GetInstance();
    const int level = profile ? profile->Level : 1;
    char digits[51];
    std::snprintf(digits, sizeof digits, "%i", level);
    for (const char* c = digits; *c; ++c) place(std::string(1, *c));
    mpTitle->setContentSize(engine::Size(x, lastHeight));
    // The middle anchor can be set once the size is known; it centres the whole word on the
    // ribbon.
    mpTitle->setAnchorPoint(0.5f, 0.5f);
    // Each letter waits 0.03 s longer than the one before. For level 12 there are seven letters:
    // the last appears at 0.15 + 6 * 0.03 = 0.33 s and settles at 0.6 s, after three steps of 0.09
    // s.
    for (size_t i = 0; i < mvLetters.size(); ++i) {
        engine::Node* letter = mvLetters[i];
        letter->setScale(0.85f, 1.15f);
        letter->runAction(engine::Sequence::create(
            engine::DelayTime::create(kLetterDelay + kLetterStep * static_cast<float>(i)), engine::Show::create(),
            engine::ScaleTo::create(0.09f, 1.1f, 0.9f), engine::ScaleTo::create(0.09f, 0.95f, 1.05f),
            engine::ScaleTo::create(0.09f, 1.f)));
    }

    // The reward row: caption, amount and the currency's icon.
    mpRewardRow = engine::Node::create();
    mpRewardRow->setAnchorPoint(0.f, 0.f);
    mpRewardRow->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(mpRewardRow, 5);
    const Config* config = Config::GetInstance();
    // Clamped before the cast, since a negative level would turn into a huge unsigned row.
    const auto row = static_cast<unsigned>(std::max(level, 0));
    // Without a config the row shows +0 and the coins icon.
    const int amount = config ? config->GetCurrencyValueForLevel(row) : 0;
    const int currency = config ? config->GetCurrencyTypeForLevel(row) : 1;
    engine::Label* caption = popupframe::CreateText(popupframe::Text("SR_REWARD"), kFontConfigRegular30,
                                                    engine::TextHAlignment::LEFT, kCaptionColor);
    mpRewardAmount = popupframe::CreateText("+" + std::to_string(amount), kFontConfigRegular30,
                                            engine::TextHAlignment::LEFT, kAmountColor);
    popupframe::OutlineBrightAmount(mpRewardAmount);
    // Coins for any currency other than runes: the table gives only these two.
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(currency == 2 ? "gui_rune.png" : "gui_coins.png");
    mpRewardIcon = icon;
    // rowWidth is the running x of the row. With a caption of 100, an amount of 60 and an icon of
    // 40, the amount starts at 114, the icon is centred at 200 and the row is 226 wide. A missing
    // piece takes no space.
    float rowWidth = 0.f;
    float rowHeight = 0.f;
    if (caption) {
        caption->setAnchorPoint(0.f, 0.f);
        caption->setPosition(0.f, 0.f);
        mpRewardRow->addChild(caption);
        rowWidth = caption->getContentSize().width + 14.f;
        rowHeight = caption->getContentSize().height;
    }
    if (mpRewardAmount) {
        mpRewardAmount->setAnchorPoint(0.f, 0.f);
        mpRewardAmount->setPosition(rowWidth, 0.f);
        mpRewardRow->addChild(mpRewardAmount);
        rowWidth += mpRewardAmount->getContentSize().width + 6.f;
        rowHeight = std::max(rowHeight, mpRewardAmount->getContentSize().height);
    }
    if (icon) {
        rowHeight = std::max(rowHeight, icon->getContentSize().height);
        icon->setPosition(rowWidth + icon->getContentSize().width * 0.5f, rowHeight * 0.5f - 7.f);
        mpRewardRow->addChild(icon);
        rowWidth += icon->getContentSize().width + 6.f;
    }
    mpRewardRow->setContentSize(engine::Size(rowWidth, rowHeight));
    mpRewardRow->setAnchorPoint(0.5f, 0.5f);
    mpRewardRow->setVisible(false);
    mpRewardRow->setScale(1.1f);
    // 0.56 + 0.12 + 0.15 = 0.83 s, the value of kShowFinishedAt. Change these times and that
    // constant together.
    mpRewardRow->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.56f), engine::Show::create(), engine::ScaleTo::create(0.12f, 0.9f),
        engine::ScaleTo::create(0.15f, 1.f), engine::CallFunc::create([this] { HandleShowAnimationFinished(); })));

    if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("yellow_ray.png")) {
        glow->setColor(kGlowColor);
        glow->setPosition(centre);
        glow->setScale(4.f);
        glow->setOpacity(0);
        // The fade and the endless turn are separate actions so that they run side by side; one
        // turn takes 12 s.
        glow->runAction(engine::FadeIn::create(0.15f));
        glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(12.f, 360.f)));
        addChild(glow, -1);
        mpGlow = glow;
    }

    // The spawn comes before the delay, so the first burst does not wait half a second.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this] { SpawnNextParticle(); }), engine::DelayTime::create(0.5f))));
}

// Draws the text twice, the shadow 2 right and 2 down under the face, and returns null if either
// label is missing. The middle anchor matters to ShowPopup(), which places letters by their
// centres and squashes them around that point.
engine::Node* LevelUpPopup::CreateSingleLetter(const std::string& text) {
    engine::Label* shadow =
        popupframe::CreateText(text, kFontConfigBold65, engine::TextHAlignment::LEFT, kLetterShadow);
    engine::Label* face = popupframe::CreateText(text, kFontConfigBold65, engine::TextHAlignment::LEFT, kLetterFace);
    if (!shadow || !face) return nullptr;
    engine::Node* letter = engine::Node::create();
    letter->setAnchorPoint(0.f, 0.f);
    shadow->setAnchorPoint(0.f, 0.f);
    face->setAnchorPoint(0.f, 0.f);
    letter->addChild(shadow);
    letter->addChild(face, 1);
    face->setPosition(0.f, 0.f);
    shadow->setPosition(2.f, -2.f);
    const engine::Size size = shadow->getContentSize();
    letter->setContentSize(engine::Size(size.width + 2.f, size.height + 2.f));
    letter->setAnchorPoint(0.5f, 0.5f);
    return letter;
}

void LevelUpPopup::PlaySmallRibbonAnimations(engine::Node*) {
    for (engine::AnimationNode* end : {mpLeftRibbon, mpRightRibbon}) {
        if (!end) continue;
        end->setVisible(true);
        end->playSection("01");
    }
}

void LevelUpPopup::SpawnNextParticle() {
    // The timer may fire while the popup has no parent; nothing is spawned then.
    if (!mpScene || !getParent()) return;
    VRNParticle* particle = VRNParticleGenerator::GetInstance()->GetParticleWithFile("Particles/LevelUp.plist");
    if (!particle) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The particle becomes a child of the scene, not of the popup, so the panel's centre goes
    // through world space to the scene's own space.
    const engine::Vec2 centre = mpPanel->getParent()->convertToWorldSpace(mpPanel->getPosition());
    const float u1 = BoardRandom::Uniform();
    const float u2 = BoardRandom::Uniform();
    // Maps each random value to an offset around the centre: u1 = 0.75 gives 0.5 * 0.4, a fifth of
    // the window's width to the right.
    const engine::Vec2 world(centre.x + (2.f * u1 - 1.f) * win.width * 0.4f,
                             centre.y + (2.f * u2 - 1.f) * win.height * 0.4f);
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(mpScene->convertToNodeSpace(world));
    // One order below the popup, so the bursts appear behind it.
    mpScene->addChild(particle, getLocalZOrder() - 1);
}

void LevelUpPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
    // Set whatever enabled is: an existing listener swallows touches in both states, which keeps
    // them from the scene underneath.
    if (mpTouchListener) mpTouchListener->setSwallowTouches(true);
    if (mpMenu) mpMenu->setEnabled(enabled);
}

void LevelUpPopup::HandleShowAnimationFinished() {
    SRPopup::HandleShowAnimationFinished();
    // The refresh waits until the reward row has finished its entrance. A scene may have no top
    // bar.
    if (TopBar* bar = TopBar::spInstance) {
        bar->UpdateParts(kTopBarPartCoins, false);
        bar->UpdateParts(kTopBarPartRunes, false);
    }
}

void LevelUpPopup::ContinueButtonClickedCallback(engine::Ref*) {
    // A second tap while the popup hides would report the level twice.
    if (!mpScene || mbContinued) return;
    // Set before the event goes out, so a listener that leads back here is turned away.
    mbContinued = true;
    Profile* profile = Profile::GetInstance();
    // The level is read from the profile again, with the same fallback of 1 as the title.
    sendEvent(new VRNEventPlayerLeveledUp(profile ? profile->Level : 1));
    SelfDestroy();
}

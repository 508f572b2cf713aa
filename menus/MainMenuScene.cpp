/*
 * Runs the main menu from launch to the first game scene. A launch goes through the loading steps
 * and then startDisplayingMenu(), while a return to the menu goes there directly. From then on the
 * menu animation drives the layout: on each draw its listeners receive where the ribbon and plates
 * are, and the labels and buttons are moved onto them. A returning player's start click fades
 * straight into goToGame(), and a new player passes through the choice popup and the intro first.
 * Callbacks that can outlive the scene hold its serial, not its pointer.
 */
#include "menus/MainMenuScene.h"

#include <algorithm>
#include <map>

#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "core/time/TimeEventHandler.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/CaravanDefinition.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/KingdomScene.h"
#include "modes/scene/BoardScene.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/device/TermsManager.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/jni/AndroidWrapper.h"
#include "platform/social/LoginToPlayGamesPopup.h"
#include "platform/social/SocialManager.h"
#include "profile/ChooseSexPopup.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestDefinition.h"
#include "ui/GUINodes.h"
#include "ui/RibbonLabel.h"
#include "ui/SRButton.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {
constexpr const char* kTag = "MainMenuScene";
constexpr FontConfigType kMenuLabelFont = kFontConfigRegular30;  // configuration 6
constexpr FontConfigType kLevelLabelFont = kFontConfigBold30;    // configuration 7
constexpr FontConfigType kRibbonFont = kFontConfigBold40;        // configuration 9, the ribbon's texts
constexpr FontConfigType kIntroTextFont = kFontConfigBold30;     // configuration 7
constexpr float kMenuItemMaxWidth = 152.f;
constexpr float kRibbonInset = 5.f;
constexpr float kLevelLabelHeightFraction = 0.63f;
constexpr int kFadeActionTag = 0x4d4d01;
constexpr float kIntroFramesPerSecond = 30.f;
constexpr float kIntroEndTime = 22.23f;
constexpr float kIntroRemoveDelay = 2.6f;
constexpr float kIntroHideSkipTime = 22.f;
constexpr float kSkipRemoveIntroDelay = 0.6f;
constexpr float kBackgroundFadeTime = 0.5f;

constexpr SoundName kSoundStart = SoundName(4);
constexpr SoundName kSoundIntroLong = SoundName(20);
constexpr SoundName kSoundIntroEnd = SoundName(86);
constexpr SoundName kSoundIntroLate = SoundName(173);
constexpr SoundName kSoundFirstVillage = SoundName(148);
constexpr MusicName kMusicIntro = MusicName(9);

std::string crossPromotionStoreURL = "market://details?id=com.stonerill.one";

// Live scenes by serial: a callback that outlives its scene finds nothing here.
std::map<uint64_t, MainMenuScene*>& liveScenes() {
    static std::map<uint64_t, MainMenuScene*> scenes;
    return scenes;
}
// Serials just count up, so a late callback can't mistake a new scene for an old one, even if the
// new one was allocated at the same address.
uint64_t nextSerial = 1;

// Without a localisation manager the key itself is shown.
std::string text(const char* key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : std::string(key);
}

engine::Label* createLabel(const std::string& value, FontConfigType font) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->CreateLabel(value, font, engine::TextHAlignment::CENTER, 0)
                 : engine::Label::createWithSystemFont(value, "regular", 30.f);
}

void setLabel(engine::Label* label, const std::string& value, FontConfigType font) {
    if (!label) return;
    if (LocalisationManager* texts = LocalisationManager::GetInstance()) texts->SetLabelFontConfig(label, font);
    label->setString(value);
}

// A missing profile counts as a fresh start here. goToGame() decides differently: there a fresh
// start needs a profile.
bool isFreshStart() {
    Profile* profile = Profile::GetInstance();
    return !profile || profile->IsFreshStart;
}

void playSound(SoundName id, bool loop = false) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(id, loop);
}

void stopSound(SoundName id) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->StopSoundFile(id);
}

// Where a plate's item sits: the right edge of the instance (the seam of a plate drawn as two
// mirrored halves), at the given fraction of its height.
engine::Vec2 seamPoint(const engine::AnimationPartPlacement& placement, float heightFraction) {
    // For a bottom left corner at (100, 50), a size of 80 x 40 and a fraction of 0.5 this gives
    // (180, 70).
    const engine::Vec2& bottomLeft = placement.corners[0];
    return engine::Vec2(bottomLeft.x + placement.size.width, bottomLeft.y + placement.size.height * heightFraction);
}

engine::Vec2 raised(const engine::Vec2& point, float by) { return engine::Vec2(point.x, point.y + by); }

engine::Vec2 midpoint(const engine::Vec2& a, const engine::Vec2& b) {
    return engine::Vec2((a.x + b.x) / 2.f, (a.y + b.y) / 2.f);
}

void fadeTo(engine::Node* node, uint8_t opacity) {
    if (!node) return;
    // Ends an earlier fade first, so showing and hiding in quick succession don't pull the opacity
    // two ways. Stopping by tag leaves the buttons' pulsating action running.
    node->stopActionByTag(kFadeActionTag);
    engine::Action* fade = engine::FadeTo::create(MainMenuScene::QMP_SHOP_BUTTON_FADE_TIME, opacity);
    fade->setTag(kFadeActionTag);
    node->runAction(fade);
}

// Returns a plain node pointer, so it can be passed directly as a scene builder.
engine::Node* kingdomScene() { return KingdomScene::create(); }
}  // namespace

// The last number is a frame at 30 frames per second: frame 19 is 0.63 s and frame 570 is 19 s.
// Sounds 81 and 82 are loops, so each has a later row that stops it: 81 starts at 1.67 s and ends
// at 18 s, 82 runs from 9.47 s to 19 s.
const std::array<IntroSoundStruct, 10> MainMenuScene::kIntroSounds = {{
    {80, true, false, 19},
    {149, true, false, 39},
    {81, true, true, 50},
    {138, true, false, 231},
    {138, true, false, 242},
    {138, true, false, 258},
    {82, true, true, 284},
    {83, true, false, 540},
    {81, false, false, 540},
    {82, false, false, 570},
}};

const std::string& MainMenuScene::GetCrossPromotionStoreURL() { return crossPromotionStoreURL; }

void MainMenuScene::SetCrossPromotionStoreURL(std::string url) { crossPromotionStoreURL = std::move(url); }

MainMenuScene* MainMenuScene::create(bool launch) {
    auto* scene = new MainMenuScene();
    scene->RegisterEvents();
    return engine::autoreleasedOrNull(scene, scene->init(launch));
}

MainMenuScene::~MainMenuScene() {
    // Leaves the registry first, so a callback fired during the rest of the teardown no longer
    // finds this scene. The listeners below are deleted just when removeListener() confirms they
    // were still registered, which avoids deleting one twice.
    liveScenes().erase(miSerial);
    // The chain's listeners that never heard their event go with the scene they would act on.
    // (Once the bus is cleaned up it has deleted them itself.)
    if (mpPopupOpenedListener && removeListener(mpPopupOpenedListener)) delete mpPopupOpenedListener;
    if (mpPopupClosedListener && removeListener(mpPopupClosedListener)) delete mpPopupClosedListener;
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kMenuAtlas);
}

// Returns null once the scene with that serial is destroyed. Callers look the scene up at the
// moment they need it and don't keep the result for a later callback.
MainMenuScene* MainMenuScene::FindAlive(uint64_t serial) {
    auto found = liveScenes().find(serial);
    return found == liveScenes().end() ? nullptr : found->second;
}

// Wraps a function so that it runs with the scene if that still exists and otherwise does nothing.
// The wrapper holds the serial by value and may therefore be kept by code that outlives the scene.
// The function should use the scene it is handed rather than capture one.
std::function<void()> MainMenuScene::WhileAlive(std::function<void(MainMenuScene*)> function) {
    const uint64_t serial = miSerial;
    return [serial, function = std::move(function)] {
        if (MainMenuScene* scene = FindAlive(serial)) function(scene);
    };
}

// ---- building the scene -----------------------------------------------------------------------------

bool MainMenuScene::init(bool launch) {
    if (!SRScene::init()) return false;
    // Done right after the base init, before anything below can hand out a callback that relies on
    // the serial.
    miSerial = nextSerial++;
    liveScenes()[miSerial] = this;
    mbLaunch = launch;
    mbIntroPlaying = false;

    // The sprites below are looked up by frame name, so the atlas has to be in the cache first.
    // The destructor removes it again.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kMenuAtlas);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2.f, win.height / 2.f);

    mpBackground = engine::Sprite::createWithSpriteFrameName("cloudsbg.png");
    if (mpBackground) {
        mpBackground->setScale(1.4f);
        mpBackground->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        mpBackground->setPosition(centre.x, centre.y + 100.f);
        addChild(mpBackground, 0);
        // The four moves add up to zero, so the clouds trace a diamond and are back after 28 s.
        // Starting 100 above the centre they sink to 100 below it and rise again, and the drift
        // stays balanced around the middle of the screen. A change to one move needs a matching
        // change in another, or the picture wanders off.
        mpBackground->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(7.f, engine::Vec2(-100.f, -100.f)),
                                     engine::MoveBy::create(7.f, engine::Vec2(100.f, -100.f)),
                                     engine::MoveBy::create(7.f, engine::Vec2(100.f, 100.f)),
                                     engine::MoveBy::create(7.f, engine::Vec2(-100.f, 100.f)))));
    }

    mpMenuAnimation = engine::AnimationNode::create(kMenuAnimation);
    mpIntroAnimation = engine::AnimationNode::create(kIntroAnimation);
    mpCurtainAnimation = engine::AnimationNode::create(kCurtainAnimation);
    // The intro lies under the curtain and both lie under the menu. The clipped items follow at
    // order 4, above all three.
    const std::pair<engine::AnimationNode*, int> animations[] = {
        {mpMenuAnimation, 3}, {mpIntroAnimation, 1}, {mpCurtainAnimation, 2}};
    for (const auto& [animation, z] : animations) {
        animation->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        animation->setPosition(centre);
        addChild(animation, z);
    }

    // The stencil's shape decides what shows, not its colour. OnRibbonDrawn() moves the node so
    // that its top edge follows the ribbon, and the labels seem to come out from behind it.
    auto* stencil = engine::LayerColor::create(engine::Color4B(255, 0, 0, 150), win.width, CLIPPING_NODE_HEIGHT);
    mpClippingNode = engine::ClippingNode::create(stencil);
    mpClippingNode->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    mpClippingNode->setPosition(0.f, 0.f);
    addChild(mpClippingNode, 4);

    mpStartLabel = createLabel("", kMenuLabelFont);
    mpStartLabel->setColor(BUTTONS_COLOR);
    mpOptionsLabel = createLabel("", kMenuLabelFont);
    mpOptionsLabel->setColor(BUTTONS_COLOR);
    mpStartItem = engine::MenuItemLabel::create(
        mpStartLabel, SRButton::CreateMenuCallbackWithSound([this](engine::Ref*) { onStartClick(); }));
    mpOptionsItem = engine::MenuItemLabel::create(
        mpOptionsLabel, SRButton::CreateMenuCallbackWithSound([this](engine::Ref*) { onOptionsClick(); }));
    mpButtonMenu = engine::Menu::create();
    const engine::Size animationSize = mpMenuAnimation->getContentSize();
    // The menu's origin is laid on the lower left corner of the centred animation, but
    // PlaceClippedItems() converts through the real transforms and does not depend on this.
    mpButtonMenu->setPosition(centre.x - animationSize.width / 2.f, centre.y - animationSize.height / 2.f);
    mpClippingNode->addChild(mpButtonMenu);
    for (engine::MenuItemLabel* item : {mpStartItem, mpOptionsItem}) {
        item->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // Hidden and off the screen until the first draw of the plates reports a position.
        item->setPosition(-centre.x, -centre.y);
        item->setVisible(false);
        mpButtonMenu->addChild(item);
    }
    mpLevelLabel = createLabel("", kLevelLabelFont);
    mpLevelLabel->setColor(LEVEL_LABEL_COLOR);
    mpLevelLabel->enableShadow(LEVEL_LABEL_SHADOW_COLOR, engine::Size(2.f, -2.f), 0);
    mpLevelLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mpLevelLabel->setPosition(-centre.x, -centre.y);
    mpLevelLabel->setVisible(false);
    mpClippingNode->addChild(mpLevelLabel);

    mpKingdomNameRibbon = RibbonLabel::create(619.f, 103.f);
    mpKingdomNameRibbon->setPosition(0.f, 0.f);
    mpKingdomNameRibbon->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    mpKingdomNameRibbon->setColor(RIBBON_LABEL_COLOR);
    mpKingdomNameRibbon->enableShadow(RIBBON_LABEL_SHADOW_COLOR);
    // As a child of the animation the ribbon text shares its coordinate space, so OnRibbonDrawn()
    // can pass the reported corners on without converting them. It also means that the text is
    // destroyed with the animation.
    mpMenuAnimation->addChild(mpKingdomNameRibbon, 5);

    mpSkipBackground = engine::Sprite::createWithSpriteFrameName("intro_skip_bg.png");
    if (!mpSkipBackground) mpSkipBackground = engine::Sprite::create();
    const engine::Size skipSize = mpSkipBackground->getContentSize();
    mpSkipBackground->setAnchorPoint(engine::Vec2(0.5f, 0.1f));
    // Halfway between the right edge of the window and a point a quarter of the animation's width
    // right of the centre. With a window 960 wide and an animation 640 wide that is (960 + 480 +
    // 160) / 2 = 800. The negative y keeps it below the screen until showSkip().
    mpSkipBackground->setPosition((win.width + centre.x + animationSize.width * 0.25f) / 2.f, -skipSize.height);
    // Starting at minus half the angle makes the full swings there and back rock evenly around
    // upright.
    mpSkipBackground->setRotation(-SKIP_ROTATION_DEGREES / 2.f);
    addChild(mpSkipBackground, 4);
    const float swing = SKIP_ROTATION_PERIOD / 2.f;
    mpSkipBackground->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateBy::create(swing, SKIP_ROTATION_DEGREES)),
        engine::EaseSineInOut::create(engine::RotateBy::create(swing, -SKIP_ROTATION_DEGREES)))));
    mpSkipLabel = createLabel("", kMenuLabelFont);
    mpSkipLabel->setColor(SKIP_LABEL_COLOR);
    mpSkipItem = engine::MenuItemLabel::create(
        mpSkipLabel, SRButton::CreateMenuCallbackWithSound([this](engine::Ref*) { onSkipClicked(); }));
    mpSkipItem->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mpSkipItem->setPosition(0.f, 0.f);
    // The menu's origin is the item's middle: the menu sits, by its middle, on the point.
    mpSkipMenu = engine::Menu::create(static_cast<engine::MenuItem*>(mpSkipItem));
    mpSkipMenu->setPosition(skipSize.width * 0.5f, skipSize.height * 0.81f);
    mpSkipBackground->addChild(mpSkipMenu, 4);

    // Two fully transparent layers serve as a 500 x 100 touch area for the kingdom's name;
    // OnRibbonDrawn() keeps it over the ribbon.
    auto* normal = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 500.f, 100.f);
    auto* selected = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 500.f, 100.f);
    mpKingdomNameButton = engine::MenuItemSprite::create(
        normal, selected, SRButton::CreateMenuCallbackWithSound([this](engine::Ref*) { ShowChangeNamePopup(); }));
    mpKingdomNameButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mpCornerMenu = engine::Menu::create(mpKingdomNameButton);
    mpCornerMenu->setPosition(0.f, 0.f);
    addChild(mpCornerMenu, 10);

    mpSecondCornerMenu = engine::Menu::create();
    mpSecondCornerMenu->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    mpSecondCornerMenu->setPosition(0.f, 0.f);
    addChild(mpSecondCornerMenu, 10);
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("qmp_banner.png");
    engine::Sprite* bannerSelected = engine::Sprite::createWithSpriteFrameName("qmp_banner.png");
    if (banner && bannerSelected) {
        mpQMPButton = engine::MenuItemSprite::create(banner, bannerSelected, [this](engine::Ref*) { onQMPClicked(); });
        const engine::Size size = mpQMPButton->getContentSize();
        mpQMPButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        mpQMPButton->setPosition(35.f + size.width / 2.f, 35.f + size.height / 2.f);
        // Starts transparent and is faded in by ShowCornerButtons(). The banner is optional:
        // without its frame mpQMPButton stays unset, so other code tests it.
        mpQMPButton->setOpacity(0);
        mpQMPButton->runAction(GUINodes::CreatePulsatingAction(1.f, 0.03f, 0.8f));
        mpSecondCornerMenu->addChild(mpQMPButton);
    }

    // Has to come after mpSecondCornerMenu is made, because without that menu the method returns
    // without a button.
    CreateGPGSButton();

    mpSnow = engine::ParticleSystemQuad::create("Particles/village_snow_01.plist");
    // Hidden here because the config is consulted later, in startDisplayingMenu().
    if (mpSnow) {
        mpSnow->setPosition(win.width / 2.f, win.height + 15.f);
        mpSnow->setVisible(false);
        addChild(mpSnow, 29);
    }

    registerListener(this, kVRNEventPlayGamesDeauthenticated);
    return true;
}

void MainMenuScene::CreateGPGSButton() {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("android_achiev_icon_02.png");
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName("android_achiev_icon_02.png");
    // If a frame or the menu is missing, the existing button is kept.
    if (!normal || !selected || !mpSecondCornerMenu) return;
    auto* button = engine::MenuItemSprite::create(normal, selected, [this](engine::Ref*) { onGPGSClicked(); });
    const engine::Size size = button->getContentSize();
    const float width = engine::Director::getInstance()->getWinSize().width;
    button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    button->setPosition(width - 35.f - size.width / 2.f, size.height / 2.f + 35.f);
    button->setOpacity(0);
    button->runAction(GUINodes::CreatePulsatingAction(1.f, 0.03f, 0.8f));
    if (mpGPGSButton) {
        // The replacement takes over the current opacity, so the swap causes no jump. A fade
        // running on the old button is lost with it, which is why ShowCornerButtons() and
        // HideCornerButtons() start their fade after calling this method.
        button->setOpacity(mpGPGSButton->getOpacity());
        mpGPGSButton->removeFromParent();
    }
    mpSecondCornerMenu->addChild(button);
    mpGPGSButton = button;
}

// ---- entering and the start-up chain ----------------------------------------------------------------

void MainMenuScene::onEnter() {
    SRScene::onEnter();
    if (mbLaunch)
        startInitialization();
    else
        startDisplayingMenu();
}

// Asks for the loading popup and lets its opening start the chain: save, then terms, then
// CloseLoading(). Each step begins in the callback of the one before, so the terms step can rely
// on the save step having reported back.
void MainMenuScene::startInitialization() {
    // A popup that is just queued counts as well, since its opening event still comes later.
    const bool asked =
        TryToAddPopup(kSRPopupTypeLoading, new LoadingPopupData(text("mm_loading"), nullptr, true, false), true) ||
        HasPopupInQueue(kSRPopupTypeLoading);
    if (!asked) {
        // No popup to wait for: the steps run at once, and the menu shows when they are done.
        engine::log(kTag, engine::LogLevel::Error, "MainMenuScene::startInitialization - no loading popup");
        // Each callback is wrapped again, because the scene may go away between any two steps.
        Loading::InitializeSave(WhileAlive([](MainMenuScene* scene) {
            Loading::InitializeTerms(scene->WhileAlive([](MainMenuScene* menu) {
                RunRemainingLoadingSteps();
                menu->startDisplayingMenu();
            }));
        }));
        return;
    }
    // The first popup that opens starts the chain, whichever it is.
    const uint64_t serial = miSerial;
    mpPopupOpenedListener = runOnEvent(
        kVRNEventPopupOpened,
        [serial, start = WhileAlive([](MainMenuScene* scene) {
                     Loading::InitializeSave(scene->WhileAlive([](MainMenuScene* menu) {
                         Loading::InitializeTerms(menu->WhileAlive([](MainMenuScene* last) { last->CloseLoading(); }));
                     }));
                 })](const VRNEvent*) {
            // The pointer is cleared before the chain starts, so the destructor won't go looking
            // for a listener that has done its work.
            if (MainMenuScene* scene = FindAlive(serial)) scene->mpPopupOpenedListener = nullptr;
            start();
            return true;
        });
}

// The steps that follow save and terms, shared by the path with a loading popup and the one
// without. They are run one after the other with no callback between them.
void MainMenuScene::RunRemainingLoadingSteps() {
    Loading::InitializeTracking();
    Loading::InitializeSocial();
    Loading::InitializeDynamicConfig();
    Loading::InitializeNotifications();
}

void MainMenuScene::CloseLoading() {
    RunRemainingLoadingSteps();
    TryToDestroyPopup(kSRPopupTypeLoading);
    // Only the loading popup's close shows the menu; others closing in between are let by.
    const uint64_t serial = miSerial;
    mpPopupClosedListener = runOnEvent(kVRNEventPopupClosed, [serial](const VRNEvent* event) {
        // An event without a popup, or with one of another type, gets false and the wait goes on.
        // Once the loading popup has closed the answer is true, also when the scene is gone by
        // then.
        auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
        if (!data || !data->value || data->value->mePopupType != kSRPopupTypeLoading) return false;
        if (MainMenuScene* shown = FindAlive(serial)) {
            shown->mpPopupClosedListener = nullptr;
            shown->startDisplayingMenu();
        }
        return true;
    });
}

// ---- the menu ---------------------------------------------------------------------------------------

void MainMenuScene::startDisplayingMenu() {
    if (TermsManager::IsSupported())
        if (TermsManager* terms = TermsManager::GetInstance()) terms->showPopOffer();
    Config* config = Config::GetInstance();
    if (mpSnow) mpSnow->setVisible(config && config->mbWinterHolidaysMode);
    // The labels were created empty in init(). Their texts depend on the profile and the language,
    // which a launch has ready after the loading steps.
    RefreshLocalizedLabels();

    Profile* profile = Profile::GetInstance();
    setLabel(mpLevelLabel, "LVL " + std::to_string(profile ? profile->Level : 1), kLevelLabelFont);
    mpStartItem->updateSizeFromLabel();
    mpOptionsItem->updateSizeFromLabel();
    mpSkipItem->updateSizeFromLabel();

    const bool fresh = isFreshStart();
    engine::AnimationNode* menu = mpMenuAnimation;
    // An entrance section runs once and its end starts the idle loop: 01 then 02 for a new player,
    // 04 then 05 for a returning one.
    if (fresh)
        menu->playSection("01", false, [menu] { menu->playSection("02", true); });
    else
        menu->playSection("04", false, [menu] { menu->playSection("05", true); });

    // From here on each draw of the animation calls these listeners, and they make the start and
    // options items visible. The level plate gets its listener just for a returning player, so a
    // new player's level label stays hidden.
    menu->setPartDrawListener(kRibbonImage, [this](const std::string&, const auto& placed) { OnRibbonDrawn(placed); });
    menu->setPartDrawListener(kPlateImage, [this](const std::string&, const auto& placed) { OnPlatesDrawn(placed); });
    if (!fresh)
        menu->setPartDrawListener(kLevelPlateImage,
                                  [this](const std::string&, const auto& placed) { OnLevelPlateDrawn(placed); });
    ShowCornerButtons();
}

void MainMenuScene::OnRibbonDrawn(const std::vector<engine::AnimationPartPlacement>& placements) {
    // The ribbon is two pieces; with fewer drawn there is nothing to bend the text over.
    if (placements.size() < 2) {
        mpKingdomNameRibbon->setVisible(false);
        return;
    }
    const engine::AnimationPartPlacement& first = placements[0];
    const engine::AnimationPartPlacement& second = placements[1];
    // The corners come in the order bottom left, top left, top right, bottom right, in the
    // animation's own space.
    const engine::Vec2 &bl1 = first.corners[0], &tl1 = first.corners[1], &tr1 = first.corners[2],
                       &br1 = first.corners[3];
    const engine::Vec2 &bl2 = second.corners[0], &tl2 = second.corners[1], &tr2 = second.corners[2],
                       &br2 = second.corners[3];

    const float bottom = mpMenuAnimation->getBoundingBox().origin.y;
    // Puts the clip's top edge at the lower corner of the ribbon's first piece. With the
    // animation's bottom at 100, br1.y at 300 and a clip height of 200, the node goes to 200 and
    // its top edge to 400, exactly the corner's height on screen.
    mpClippingNode->setPositionY(bottom + br1.y - CLIPPING_NODE_HEIGHT);

    // The second piece is mirrored: its right corners are at the seam and its left corners at the
    // ribbon's outer end. Averaging both pieces gives the two quads one common edge, so the text
    // has no gap. For br1 (300, 100) and br2 (304, 100) the lower seam point is (302, 95). The
    // inset lowers the seam by 5 and raises the outer ends by 5.
    const engine::Vec2 mb = raised(midpoint(br1, br2), -kRibbonInset);
    const engine::Vec2 mt = raised(midpoint(tr1, tr2), -kRibbonInset);
    mpKingdomNameRibbon->setQuadLeft(raised(bl1, kRibbonInset), raised(tl1, kRibbonInset), mb, mt);
    mpKingdomNameRibbon->setQuadRight(mb, mt, raised(bl2, kRibbonInset), raised(tl2, kRibbonInset));
    mpKingdomNameRibbon->setVisible(true);
    // The touch area moves with the ribbon on each draw.
    mpKingdomNameButton->setPosition(bl1.x + first.size.width / 2.f + 60.f, bl1.y);
}

void MainMenuScene::OnPlatesDrawn(const std::vector<engine::AnimationPartPlacement>& placements) {
    // Options sit on the first plate, start on the third; short of three there is no start plate.
    mbHasPlatePoints = placements.size() >= 3;
    if (mbHasPlatePoints) {
        // The points are just stored here, still in the animation's space. With too few plates the
        // old values stay but are not used, because both items are hidden and the flag is off.
        mOptionsPoint = seamPoint(placements[0], 0.5f);
        mStartPoint = seamPoint(placements[2], 0.5f);
    }
    mpOptionsItem->setVisible(mbHasPlatePoints);
    mpStartItem->setVisible(mbHasPlatePoints);
    // The animation tells its listeners in the order of the images' names, the plates last (also
    // when they are not drawn): by now the ribbon has moved the clipping node and the level plate
    // has been reported, so everything is placed once, here.
    PlaceClippedItems();
}

void MainMenuScene::OnLevelPlateDrawn(const std::vector<engine::AnimationPartPlacement>& placements) {
    mbHasLevelPoint = !placements.empty();
    // PlaceClippedItems() applies the point later in the same draw. A plate 100 high with its
    // bottom at 200 puts the label at 263.
    if (mbHasLevelPoint) mLevelPoint = seamPoint(placements[0], kLevelLabelHeightFraction);
    mpLevelLabel->setVisible(mbHasLevelPoint);
}

void MainMenuScene::PlaceClippedItems() {
    // The points are in the animation's own space; the items sit in the clipping node, which the
    // ribbon moves, so each is converted through where the nodes are now.
    // Runs every frame: each node's transform to or from the world is made once for all its points.
    if (!mbHasPlatePoints && !mbHasLevelPoint) return;
    const engine::AffineTransform toWorld = mpMenuAnimation->nodeToWorldTransform();
    if (mbHasPlatePoints) {
        // The button menu is a child of the clipping node with an offset of its own, so its items
        // need its inverse transform. The level label sits directly in the clipping node and uses
        // that one instead.
        const engine::AffineTransform toMenu = mpButtonMenu->worldToNodeTransform();
        mpOptionsItem->setPosition(toMenu.apply(toWorld.apply(mOptionsPoint)));
        mpStartItem->setPosition(toMenu.apply(toWorld.apply(mStartPoint)));
    }
    if (mbHasLevelPoint)
        mpLevelLabel->setPosition(mpClippingNode->worldToNodeTransform().apply(toWorld.apply(mLevelPoint)));
}

void MainMenuScene::RefreshLocalizedLabels() {
    const bool fresh = isFreshStart();
    // A new player is offered a start, a returning one is asked to continue.
    setLabel(mpStartLabel, text(fresh ? "mm_start" : "_continue"), kMenuLabelFont);
    setLabel(mpOptionsLabel, text("mm_options"), kMenuLabelFont);
    mpStartItem->updateSizeFromLabel();
    mpOptionsItem->updateSizeFromLabel();
    // Both items share one scale so that their text looks the same size. It fits the wider label
    // into 152 and does not exceed 1: widths of 190 and 120 give 0.8 for both. An empty label is
    // skipped, which also avoids dividing by zero.
    float scale = 1.f;
    for (engine::Label* label : {mpStartLabel, mpOptionsLabel}) {
        const float width = label->getContentSize().width;
        if (width > 0.f) scale = std::min(scale, kMenuItemMaxWidth / width);
    }
    mpStartItem->setScale(scale);
    mpOptionsItem->setScale(scale);
    setLabel(mpSkipLabel, text("_skip"), kMenuLabelFont);
    mpSkipLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mpSkipItem->updateSizeFromLabel();
    Profile* profile = Profile::GetInstance();
    // The ribbon pointer is null once the exit animation started by onStartClick() has ended,
    // hence the check.
    if (mpKingdomNameRibbon)
        mpKingdomNameRibbon->setText(fresh || !profile ? text("mm_welcome") : profile->GetKingdomName(), kRibbonFont);
}

void MainMenuScene::ShowCornerButtons() {
    mpSecondCornerMenu->setEnabled(true);
    if (mpQMPButton) {
        Profile* profile = Profile::GetInstance();
        // The banner shows from level 5 on.
        mpQMPButton->setVisible(profile && profile->Level > 4);
        fadeTo(mpQMPButton, 255);
    }
    if (mpGPGSButton && SocialManager::IsAnySocialSupported()) {
        CreateGPGSButton();
        // Fades the button that CreateGPGSButton() has just put in place, not the one tested
        // above.
        fadeTo(mpGPGSButton, 255);
    }
}

void MainMenuScene::HideCornerButtons() {
    // Taps are cut off at once, so a button that is still fading can't be pressed.
    mpSecondCornerMenu->setEnabled(false);
    fadeTo(mpQMPButton, 0);
    if (mpGPGSButton) {
        CreateGPGSButton();
        fadeTo(mpGPGSButton, 0);
    }
}

void MainMenuScene::onStartClick() {
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* clouds = engine::AnimationNode::create(TransitionDeferredLoad::kCloudAnimation);
    clouds->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    clouds->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    // The clouds wait behind the background, paused right after section 02 starts, and come into
    // view when the background fades out.
    addChild(clouds, -1);
    clouds->playSection("02");
    clouds->pause();

    if (TermsManager::IsSupported())
        if (TermsManager* terms = TermsManager::GetInstance()) terms->hidePopOffer();
    // Both menus are switched off before either path begins, so a second tap can't start it twice.
    mpCornerMenu->setEnabled(false);
    mpButtonMenu->setEnabled(false);
    HideCornerButtons();

    // A new player goes no further here. HandlePopupClosed() starts the intro if a choice was
    // made, and the background then fades at the end of the intro.
    if (isFreshStart()) {
        TryToAddPopup(kSRPopupTypeChooseSex, nullptr, false);
        return;
    }
    // The 0.5 s fade and the exit section 06 run at the same time, and the end of the fade is what
    // leaves the menu. Without a background the change begins at once.
    if (mpBackground)
        mpBackground->runAction(
            engine::Sequence::create(engine::EaseSineInOut::create(engine::FadeOut::create(kBackgroundFadeTime)),
                                     engine::CallFunc::create([this] { goToGame(); })));
    else
        goToGame();
    playSound(kSoundStart);
    // The animation leaves the scene at the end of "06", and the ribbon with it.
    mpMenuAnimation->setSectionEndCallback([this](engine::AnimationNode*, const std::string&) {
        // HandlePopupClosed() and RefreshLocalizedLabels() test the ribbon pointer, so clearing it
        // keeps a popup that closes later from reaching a destroyed node.
        mpMenuAnimation = nullptr;
        mpKingdomNameRibbon = nullptr;
    });
    mpMenuAnimation->playSectionAndRemove("06");
}

void MainMenuScene::onOptionsClick() { TryToAddPopup(kSRPopupTypeOptions, nullptr, false); }

void MainMenuScene::ShowChangeNamePopup() {
    // A new player's ribbon shows a welcome rather than a name, and during the intro it carries
    // the story text, so a tap on it does nothing then.
    if (mbIntroPlaying || isFreshStart()) return;
    TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false);
}

void MainMenuScene::onQMPClicked() {
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(crossPromotionStoreURL);
}

void MainMenuScene::onGPGSClicked() {
    if (!SocialManager::IsPlayGamesSupported()) return;
    if (SocialManager::isPlayGamesAuthenticated()) {
        PlayGamesManager::GetInstance()->showPlayGames();
        return;
    }
    // The login can finish after the player has left the menu, so both callbacks look the scene up
    // by serial. Success and failure are treated alike: input comes back and the button is
    // rebuilt.
    const uint64_t serial = miSerial;
    auto result = [serial](bool success) {
        engine::log(kTag, engine::LogLevel::Info, "OptionsPopup - PlayGames login finished. success=%d",
                    success ? 1 : 0);
        if (MainMenuScene* scene = FindAlive(serial)) {
            scene->SetInputEnabled(true);
            scene->CreateGPGSButton();
        }
    };
    auto cancel = [serial] {
        engine::log(kTag, engine::LogLevel::Info, "OptionsPopup - PlayGames login canceled.");
        if (MainMenuScene* scene = FindAlive(serial)) scene->CreateGPGSButton();
    };
    TryToAddPopup(kSRPopupTypeLoginToPlayGames, new LoginToPlayGamesPopupData(result, cancel), true);
}

// ---- popups, events and keys ------------------------------------------------------------------------

void MainMenuScene::SetInputEnabled(bool enabled) {
    // The second corner menu is left out on purpose of this switch: ShowCornerButtons() and
    // HideCornerButtons() control it.
    if (mpButtonMenu) mpButtonMenu->setEnabled(enabled);
    if (mpCornerMenu) mpCornerMenu->setEnabled(enabled);
}

void MainMenuScene::HandlePopupBeingShown(SRPopup* popup) {
    SRScene::HandlePopupBeingShown(popup);
    if (!popup) return;
    if (TermsManager::IsSupported())
        if (TermsManager* terms = TermsManager::GetInstance()) terms->hidePopOffer();
    // Runs for each popup, whatever its type. HandlePopupClosed() has to bring the buttons back
    // for the types that return to the menu.
    HideCornerButtons();
}

void MainMenuScene::HandlePopupClosed(SRPopup* popup) {
    SRScene::HandlePopupClosed(popup);
    if (!popup) return;
    // A type that is not listed leaves the corner buttons hidden. The loading popup needs no case,
    // because its close leads to startDisplayingMenu(), which shows them.
    switch (popup->mePopupType) {
        case kSRPopupTypeEnterKingdomName:
            if (isFreshStart()) {
                mpCornerMenu->setEnabled(false);
            } else if (Profile* profile = Profile::GetInstance(); profile && mpKingdomNameRibbon) {
                mpKingdomNameRibbon->setText(profile->GetKingdomName(), kRibbonFont);
            }
            ShowCornerButtons();
            break;
        case kSRPopupTypeOptions:
            ShowCornerButtons();
            // The texts are looked up again, so a language changed in the meantime shows at once.
            RefreshLocalizedLabels();
            break;
        case kSRPopupTypeChooseSex: {
            auto* choice = dynamic_cast<ChooseSexPopup*>(popup);
            // With a choice made the intro takes over and the buttons stay hidden. Closing the
            // popup without one brings the menu's extras back.
            if (choice && choice->WasChoiceMade()) {
                startPlayingIntro();
                break;
            }
            ShowCornerButtons();
            if (TermsManager::IsSupported())
                if (TermsManager* terms = TermsManager::GetInstance()) terms->showPopOffer();
            break;
        }
        case kSRPopupTypeLoginToPlayGames:
            // With two or more popups active another one is still in front, so the buttons stay
            // hidden.
            if (GetNumberOfActivePopups() <= 1) ShowCornerButtons();
            break;
        default:
            break;
    }
}

bool MainMenuScene::HandleEvent(const VRNEvent* event) {
    engine::log(kTag, engine::LogLevel::Info, "Main menu handle event");
    const bool handled = SRScene::HandleEvent(event);
    // The button is rebuilt in addition to the base handling; the result returned is that of the
    // base class alone.
    if (event && event->GetType() == kVRNEventPlayGamesDeauthenticated) CreateGPGSButton();
    return handled;
}

void MainMenuScene::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) {
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    onBackButtonPressed(event);
}

bool MainMenuScene::onBackButtonPressed(engine::Event* event) {
    // The base class goes first, and what it handles does not count as a first press towards
    // quitting.
    if (SRScene::onBackButtonPressed(event)) return true;
    if (mbBackPressedOnce) {
        AndroidWrapper::finishApplication();
        return true;
    }
    // The first press shows a hint and opens a window of BACK_BUTTON_OVERTIME seconds. A second
    // press within it ends the application; after it the count starts over.
    mbBackPressedOnce = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(BACK_BUTTON_OVERTIME),
                                       engine::CallFunc::create([this] { mbBackPressedOnce = false; })));
    AndroidWrapper::MessageBoxToast(text("android_backtoquit"));
    return true;
}

void MainMenuScene::onEnterTransitionDidFinishBeforeAchievementCheck() { SetCanShowNotifications(false); }

// ---- the start of play ------------------------------------------------------------------------------

namespace {
// The definition of the village play starts in, its shop lists rebuilt; null, with a line naming the
// id, when the static data has no such village.
VillageDefinition* villageToPlay(int village) {
    Config* config = Config::GetInstance();
    VillageDefinition* definition = config ? config->GetVillageDefinition(village) : nullptr;
    if (!definition) {
        engine::log(kTag, engine::LogLevel::Error, "MainMenuScene::goToGame - no village %d, to the kingdom", village);
        return nullptr;
    }
    definition->PreprocessEntities();
    return definition;
}

// The builder's scene, or the kingdom when it made none.
engine::Node* orKingdom(engine::Node* scene) { return scene ? scene : kingdomScene(); }

// The additional atlases are loaded by the first scene built after the menu, once.
MainMenuScene::SceneBuilder withAdditionalAtlases(MainMenuScene::SceneBuilder build) {
    return [build = std::move(build)]() -> engine::Node* {
        // Checked when the builder runs, not when it is made, and before build(), so that the
        // scene finds its atlases loaded.
        if (!Loading::sbAdditionalAtlasesLoaded) Loading::LoadAdditionalAtlases();
        return build();
    };
}
}  // namespace

MainMenuScene::SceneBuilder MainMenuScene::CreateVillageSceneBuilder(int village) {
    // Captures the id and looks the definition up when the builder runs. An unknown id ends in the
    // kingdom scene.
    return withAdditionalAtlases([village]() -> engine::Node* {
        VillageDefinition* definition = villageToPlay(village);
        return orKingdom(definition ? VillageScene::create(definition, false, kSceneTypeMainMenu, nullptr) : nullptr);
    });
}

// Chooses where play resumes; the first match wins: caravan, royal quest, kingdom, village, board.
// For village 3, board -1 gives the village scene and board 2 a board scene in mode 2, while
// village -1 gives the kingdom. The choice is made now, but the scene is built when the returned
// function is called.
MainMenuScene::SceneBuilder MainMenuScene::CreateFirstSceneBuilder(int village, int board) {
    Profile* profile = Profile::GetInstance();
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    RoyalQuestDefinition* quest = challenges ? challenges->GetCurrentlyPlayedRoyalQuest() : nullptr;
    const auto mode = static_cast<BoardMode>(board);
    if (profile && profile->PlayerOnCaravan) {
        return withAdditionalAtlases([mode]() -> engine::Node* {
            // The profile is read again at this point, so the caravan active when the scene is
            // built counts. Without a profile the id is -1.
            Profile* player = Profile::GetInstance();
            const int caravan = player ? player->ActiveCaravan : -1;
            Config* config = Config::GetInstance();
            CaravanDefinition* definition = config ? config->GetCaravanDefinition(caravan) : nullptr;
            if (!definition) {
                engine::log(kTag, engine::LogLevel::Error, "MainMenuScene::goToGame - no caravan %d, to the kingdom",
                            caravan);
                return kingdomScene();
            }
            return orKingdom(BoardScene::sceneWithRuleset(mode, kSceneTypeMainMenu, definition->mpGameRuleset, -1));
        });
    }
    if (quest) {
        // The quest is captured as a pointer and has to stay alive until the builder has run. Its
        // own board mode is used, not the one passed in.
        return withAdditionalAtlases([quest]() -> engine::Node* {
            return orKingdom(
                BoardScene::sceneWithRuleset(quest->meBoardMode, kSceneTypeMainMenu, quest->mpRuleset, -1));
        });
    }
    if (village == -1 || (profile && profile->PlayerOnKingdom)) return withAdditionalAtlases(kingdomScene);
    if (board == -1) return CreateVillageSceneBuilder(village);
    return withAdditionalAtlases([village, mode]() -> engine::Node* {
        VillageDefinition* definition = villageToPlay(village);
        if (!definition) return kingdomScene();
        // Loaded before the board scene is created from it, unless that has already been done.
        if (!definition->IsLoaded()) definition->Load();
        return orKingdom(BoardScene::sceneWithVillage(mode, kSceneTypeMainMenu, definition, -1));
    });
}

void MainMenuScene::goToGame() {
    // Several paths lead here: the fade after a start click, the end of the intro and a skip. The
    // flag, which is not reset in this method, lets the scene be replaced once.
    if (mbGoingToGame) return;
    mbGoingToGame = true;
    if (CloudSaveManager* store = CloudSaveManager::GetInstance()) store->enableSaveDumping();
    if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance())
        fuseboxx->QueryForAds(FuseboxxHelper::AD_ZONE_SORCERESS_RANDOM, true);
    mbIntroPlaying = false;
    TimeEventHandler::GetInstance();
    stopSound(kSoundIntroLong);
    Profile* profile = Profile::GetInstance();
    const bool fresh = profile && profile->IsFreshStart;
    if (fresh) playSound(kSoundFirstVillage);

    int village = profile ? profile->CurrentVillage : -1;
    const int board = profile ? profile->CurrentBoard : -1;
    // A new player begins in the configured first village, whatever the profile holds. Without a
    // config the profile's value stands.
    if (fresh)
        if (Config* config = Config::GetInstance()) village = config->GetFirstVillageId();
    // The transition receives a builder instead of a finished scene, so the work of building it is
    // left to the transition.
    engine::Director::getInstance()->replaceScene(
        TransitionDissolveClouds::create(CreateFirstSceneBuilder(village, board)));
}

// ---- the intro --------------------------------------------------------------------------------------

void MainMenuScene::startPlayingIntro() {
    AudioManager* audio = AudioManager::GetInstance();
    if (audio) {
        // Kept so that EndOfIntro() or onSkipClicked() can restore it; in between, the intro plays
        // with a modifier of 1.
        mfSoundModifierBeforeIntro = audio->GetGlobalSoundVolumeModifier();
        audio->SetGlobalSoundVolumeModifier(1.f);
    }
    mbIntroPlaying = true;
    showSkip();

    mpMenuAnimation->setSectionEndCallback([](engine::AnimationNode* node, const std::string&) {
        // Removed before section 08 starts, otherwise the end of 08 would call this again and
        // replay it without end.
        node->clearSectionEndCallback();
        node->playSection("08");
    });
    mpMenuAnimation->playSection("07");
    mpCurtainAnimation->playSection("01");
    if (mpIntroAnimation) mpIntroAnimation->playSection("01");

    // The intro ends at 22.23 s and its animation is removed at 24.83 s, well after EndOfIntro()
    // has hidden it. These timers run on the scene itself, which is how a skip can cancel them
    // together.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kIntroEndTime), engine::CallFunc::create([this] { EndOfIntro(); }),
        engine::DelayTime::create(kIntroRemoveDelay), engine::CallFunc::create([this] { RemoveIntroAnimation(); })));
    // At 22 s, just before the intro ends. hideSkip() changes the state at once, so a late tap
    // can't start the ending a second time.
    runAction(engine::Sequence::create(engine::DelayTime::create(kIntroHideSkipTime),
                                       engine::CallFunc::create([this] { hideSkip(); })));
    ScheduleAllSoundsForIntro();

    // The texts are looked up now; each replaces the one before with a fade.
    static constexpr std::pair<const char*, float> kTexts[] = {
        {"intro_01", 3.3f}, {"intro_02", 2.73f}, {"intro_03", 2.77f}, {"intro_04", 2.63f},
        {"intro_05", 1.5f}, {"intro_06", 2.67f}, {"intro_07", 2.67f}};
    std::vector<engine::FiniteTimeAction*> steps;
    RibbonLabel* ribbon = mpKingdomNameRibbon;
    // Fades out the welcome text before the story begins.
    steps.push_back(engine::CallFunc::create([ribbon] { ribbon->setTextWithFade("", kIntroTextFont); }));
    for (const auto& [key, delay] : kTexts) {
        // The delays add up, as all steps are in one sequence: the texts come at 3.3, 6.03, 8.8,
        // 11.43, 12.93, 15.6 and 18.27 s. Lengthening one delay moves all later texts towards the
        // end at 22.23 s.
        steps.push_back(engine::DelayTime::create(delay));
        steps.push_back(
            engine::CallFunc::create([ribbon, value = text(key)] { ribbon->setTextWithFade(value, kIntroTextFont); }));
    }
    runAction(engine::Sequence::create(steps));
}

void MainMenuScene::EndOfIntro() {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->SetGlobalSoundVolumeModifier(mfSoundModifierBeforeIntro);
    playSound(kSoundIntroEnd);
    if (mpIntroAnimation) mpIntroAnimation->setVisible(false);
    // The transition to the game waits for the curtain's section 03 to end.
    mpCurtainAnimation->playSection("03", false, [this] { FadeOutAndPlayAfterIntro(); });
}

void MainMenuScene::FadeOutAndPlayAfterIntro() {
    auto play = [this] {
        // goToGame() reads IsFreshStart to choose the first village and its sound, so the flag may
        // be cleared after that call but not before.
        goToGame();
        if (Profile* profile = Profile::GetInstance()) profile->IsFreshStart = false;
    };
    if (!mpBackground) {
        play();
        return;
    }
    mpBackground->runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::FadeOut::create(kBackgroundFadeTime)), engine::CallFunc::create(play)));
}

void MainMenuScene::RemoveIntroAnimation() {
    // Reached from the intro's own timeline or from a skip; the pointer is cleared so that a
    // further call finds nothing to do.
    if (!mpIntroAnimation) return;
    mpIntroAnimation->removeFromParent();
    mpIntroAnimation = nullptr;
}

void MainMenuScene::ScheduleAllSoundsForIntro() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayMusicFile(kMusicIntro, true, true);
    // Sequence delays count from the previous step: the long sound starts at 3.5 s and the late
    // one at 11.73 s.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(3.5f), engine::CallFunc::create([] { playSound(kSoundIntroLong); }),
        engine::DelayTime::create(8.23f), engine::CallFunc::create([] { playSound(kSoundIntroLate); })));
    for (const IntroSoundStruct& sound : kIntroSounds) ScheduleSingleSoundForIntro(sound, 0, kIntroFramesPerSecond);
}

void MainMenuScene::ScheduleSingleSoundForIntro(IntroSoundStruct sound, int frameOffset, float framesPerSecond) {
    // Converts frames to seconds: frame 540 with no offset at 30 frames per second is 18 s. The
    // entry is captured as a copy, so the timer does not depend on the caller's variable.
    const float delay = static_cast<float>(frameOffset + sound.miFrame) / framesPerSecond;
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([sound] {
                                           const auto id = static_cast<SoundName>(sound.miSoundId);
                                           if (sound.mbPlay)
                                               playSound(id, sound.mbLoop);
                                           else
                                               stopSound(id);
                                       })));
}

void MainMenuScene::showSkip() {
    // The state goes from hidden through sliding in, shown and sliding out back to hidden. Calls
    // made while the button is coming in or already there are ignored, so it can't rise twice.
    if (miSkipButtonState != kSkipHidden && miSkipButtonState != kSkipSlidingOut) return;
    miSkipButtonState = kSkipSlidingIn;
    // For a background 100 high this is 60, from y -100 to -40. hideSkip() uses the same fraction,
    // and the two have to match for the button to return to its starting place.
    const float rise = mpSkipBackground->getContentSize().height * 0.6f;
    mpSkipBackground->runAction(engine::Sequence::create(
        engine::EaseInOut::create(engine::MoveBy::create(SKIP_MOVE_DURATION, engine::Vec2(0.f, rise)), 3.f),
        engine::CallFunc::create([this] { miSkipButtonState = kSkipShown; })));
}

void MainMenuScene::hideSkip() {
    if (miSkipButtonState != kSkipSlidingIn && miSkipButtonState != kSkipShown) return;
    miSkipButtonState = kSkipSlidingOut;
    const float rise = mpSkipBackground->getContentSize().height * 0.6f;
    mpSkipBackground->runAction(engine::Sequence::create(
        engine::EaseInOut::create(engine::MoveBy::create(SKIP_MOVE_DURATION, engine::Vec2(0.f, -rise)), 3.f),
        engine::CallFunc::create([this] { miSkipButtonState = kSkipHidden; })));
}

void MainMenuScene::onSkipClicked() {
    // A tap counts when the button has fully arrived. hideSkip() leaves this state immediately, so
    // a second tap is ignored.
    if (miSkipButtonState != kSkipShown) return;
    if (AudioManager* audio = AudioManager::GetInstance()) {
        // Sounds that are already playing are not actions, so the stopAllActions() below would not
        // silence them.
        audio->StopAllSounds();
        audio->SetGlobalSoundVolumeModifier(mfSoundModifierBeforeIntro);
    }
    // The slide runs on the skip background and not on the scene, so it survives the call that
    // follows.
    hideSkip();
    // The timed texts, sounds, the end of the intro and the skip's own timer all run on the scene.
    stopAllActions();
    mpKingdomNameRibbon->setText("", kIntroTextFont);
    // Takes the same way out as EndOfIntro(), which no longer fires because its timer was
    // cancelled.
    mpCurtainAnimation->playSection("03", false, [this] { FadeOutAndPlayAfterIntro(); });
    // Started after stopAllActions(), which would otherwise cancel it too. It replaces the removal
    // that was part of the cancelled timeline.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kSkipRemoveIntroDelay), engine::CallFunc::create([this] {
                                     RemoveIntroAnimation();
                                     mpMenuAnimation->playSection("08");
                                 })));
}

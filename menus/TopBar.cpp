/*
 * Shows the player's currencies, level, experience and free workers, and turns pending experience
 * into levels frame by frame. The parts live in separate groups that the bar retains and adds
 * beside itself to its own parent, so each group can be raised above a popup alone. Bus events
 * drive the bar: update events refresh counters through UpdateParts, and popup events push and
 * take back draw orders on a stack. Closing certain popups starts the conversion in update, which
 * stops at each level reached. The group pointers may be null, depending on the mode and on how
 * far building got, so methods test them before use.
 */
#include "menus/TopBar.h"

#include <charconv>
#include <climits>
#include <cstring>

#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/popups/PopupData.h"
#include "core/scene/SRScene.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/OverlayNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "kingdom/KingdomScene.h"
#include "menus/MainMenuScene.h"
#include "modes/scene/BoardScene.h"
#include "notifications/TooltipsManager.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "shop/InAppsPopup.h"
#include "shop/SpecialOfferPopup.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

TopBar* TopBar::spInstance = nullptr;
// The numbers are draw orders, one for each group. In EMPTY, -1 means "leave this group as it is",
// a meaning PushPartsVisibility gives it by filling such fields from the current state.
const TopBarPartsVisibility TopBarPartsVisibility::DEFAULT{30, 30, 30, 30, 30, 30};
const TopBarPartsVisibility TopBarPartsVisibility::EMPTY{-1, -1, -1, -1, -1, -1};

namespace {
constexpr FontConfigType kCounterFont = kFontConfigBold20;  // configuration 3
constexpr const char* kBarEnd = "topbar_01.png";
constexpr const char* kBarMiddle = "topbar_02.png";
constexpr SoundName kClickSound = SoundName(1);
constexpr SoundName kCoinsSound = SoundName(21);
constexpr SoundName kRunesSound = SoundName(99);
constexpr SoundName kExperienceFillSound = SoundName(42);
constexpr engine::Color4B kTextShadow{0, 0, 0, 102};

Profile* profile() { return Profile::GetInstance(); }

void playSound(SoundName id) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(id);
}

std::string number(int value) { return std::to_string(value); }

// A node's position is relative to its parent, so it is the parent that converts it to world
// space. Without a parent the position is returned as it stands, and a null node gives (0, 0).
engine::Vec2 worldOf(const engine::Node* node) {
    if (!node) return engine::Vec2(0.f, 0.f);
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The key is copied into the function and looked up at each call, so the text follows the
// localisation in force when it is asked for. With no localisation manager the key itself is
// returned.
std::function<std::string()> textOf(std::string key) {
    return [key = std::move(key)] {
        LocalisationManager* texts = LocalisationManager::GetInstance();
        return texts ? texts->GetValue(key) : key;
    };
}
}  // namespace

TopBar* TopBar::create(SRScene* scene, VillageDefinition* village, TopBarMode mode) {
    auto* bar = new TopBar();
    return engine::autoreleasedOrNull(bar, bar->init(scene, village, mode));
}

TopBar::~TopBar() {
    // Gives back the retain made for each group when it was built. After
    // removeFromParentAndCleanup the pointers are null and the list is empty, so no group is
    // released twice.
    for (engine::Node* group : Groups()) group->release();
    RemoveTooltips();
    // A newer bar may already have taken the shared pointer, in which case it must stay.
    if (spInstance == this) spInstance = nullptr;
}

bool TopBar::init(SRScene* scene, VillageDefinition* village, TopBarMode mode) {
    // A plain node: the bar itself takes no touches and has no children.
    if (!engine::Node::init()) return false;
    mpScene = scene;
    // A scene keeps its class: asked once here rather than on every frame of the conversion.
    mpVillageScene = dynamic_cast<VillageScene*>(scene);
    mpVillage = village;
    meMode = mode;
    // The crest is created with this level on it, so RefreshExperience can leave the number alone
    // until the level differs.
    if (village && profile()) miLevelAtCreation = profile()->Level;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    mfWindowWidth = win.width;
    mfWindowHeight = win.height;
    initLeftPart();
    // Only the village bar is scheduled, so experience is converted only there. The board bar also
    // goes without the level and workers groups.
    if (mode == kTopBarModeVillage) scheduleUpdate();
    if (mode != kTopBarModeBoard) initRightPart();
    // This has to follow the building of the parts, because it stores the starting draw orders on
    // the groups that exist by then.
    RefreshPartsVisibility();
    RegisterEvents();
    setContentSize(win);
    spInstance = this;
    return true;
}

SRScaleBar* TopBar::CreateBar(float width, const engine::Vec2& anchor) {
    SRScaleBar* bar = SRScaleBar::create(kBarEnd, kBarMiddle, width);
    if (bar) bar->setAnchorPoint(anchor);
    return bar;
}

engine::Label* TopBar::CreateCounter() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel("", kCounterFont) : engine::Label::create();
    label->setColor(kCounterColor);
    // Anchored at its right edge, a counter grows to the left as it gains digits and keeps its
    // distance from the icon at the bar's right end.
    label->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    return label;
}

// Adds a small menu holding the plus button to the bar and ties the button to one of the bar's own
// methods. Null comes back when the picture frame is missing, and users of mpCoinsPlus and
// mpRunesPlus test for that.
engine::MenuItemSprite* TopBar::AddPlusButton(SRScaleBar* bar, void (TopBar::*callback)(engine::Ref*)) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("gui_plus.png");
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("gui_plus.png");
    if (!normal || !pressed) return nullptr;
    pressed->setScale(0.9f);
    auto* button = engine::MenuItemSprite::create(normal, pressed,
                                                  [this, callback](engine::Ref* sender) { (this->*callback)(sender); });
    button->setPosition(bar->getContentSize().width - 2.f, 16.f);
    engine::Menu* menu = engine::Menu::create(static_cast<engine::MenuItem*>(button));
    // Placing the menu at the bar's origin makes the button's position count from the bar's
    // corner, so width - 2 puts its centre just inside the right end.
    menu->setPosition(0.f, 0.f);
    bar->addChild(menu);
    return button;
}

// Builds the back button, coins, runes and influence from left to right, each bar placed from the
// one before it, so the order cannot be changed freely. An early return leaves the later members
// null, and the rest of the class treats those parts as absent.
void TopBar::initLeftPart() {
    const float y = mfWindowHeight - kMargin;
    Profile* player = profile();

    mpBackButtonGroup = engine::Menu::create();
    mpBackButtonGroup->setPosition(0.f, 0.f);
    // The group has no parent until setParent runs, so this reference is what keeps it alive until
    // then. The same holds for the other groups, and each is retained before any return that could
    // follow its creation.
    mpBackButtonGroup->retain();
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("topbar_back_btn.png");
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("topbar_back_btn.png");
    float backWidth = 0.f;
    if (normal && pressed) {
        pressed->setScale(0.8f);
        mpBackButton =
            engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* sender) { BackCallback(sender); });
        mpBackButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        mpBackButton->setPosition(kMargin, y);
        mpBackButtonGroup->addChild(mpBackButton);
        backWidth = mpBackButton->getContentSize().width;
    }

    mpCoinsGroup = engine::OverlayNode::create();
    mpCoinsGroup->retain();
    // A locked currency still gets its group, merely hidden. RefreshCurrency shows it at the first
    // refresh after the unlock.
    mpCoinsGroup->setVisible(player && player->GoldUnlocked);
    mpCoinsBar = CreateBar(106.f, engine::Vec2(0.f, 0.5f));
    // Without the bar's frames there is nothing to show the counters on.
    if (!mpCoinsBar) return;
    // The back button is centred on the margin, so half its width plus a gap of 4 clears it. A
    // button 40 wide puts the bar 24 units past the margin, and a missing button leaves just the
    // gap.
    mpCoinsBar->setPosition(kMargin + backWidth * 0.5f + 4.f, y);
    mpCoinsGroup->addChild(mpCoinsBar);
    const engine::Size coinsSize = mpCoinsBar->getContentSize();
    mpCoinIcon = engine::Sprite::createWithSpriteFrameName("gui_coins.png");
    if (mpCoinIcon) {
        // The icon is centred on the bar's right end, so half of it sticks out. The next bar's
        // position allows for that half.
        mpCoinIcon->setPosition(coinsSize.width, coinsSize.height * 0.5f);
        mpCoinsBar->addChild(mpCoinIcon);
    }
    mpCoinsCounter = CreateCounter();
    // Currency 1 is coins, 2 is runes and 3 is influence, the same numbers that RefreshCurrency
    // and UpdatePartForCurrency use.
    mpCoinsCounter->setString(number(player ? player->GetCurrencyValue(static_cast<CurrencyType>(1)) : 0));
    mpCoinsCounter->setPosition(coinsSize.width * 0.7f, coinsSize.height * 0.5f);
    mpCoinsBar->addChild(mpCoinsCounter);
    mpCoinsPlus = AddPlusButton(mpCoinsBar, &TopBar::AddMoneyCallback);

    mpRunesGroup = engine::OverlayNode::create();
    mpRunesGroup->retain();
    mpRunesGroup->setVisible(player && player->RunesUnlocked);
    mpRunesBar = CreateBar(106.f, engine::Vec2(0.f, 0.5f));
    if (!mpRunesBar) return;
    const float coinWidth = mpCoinIcon ? mpCoinIcon->getContentSize().width : 0.f;
    // With the coins bar at 50, 106 wide, and an icon 30 wide, the runes bar starts at 50 + 106 +
    // 15 + 4 = 175.
    mpRunesBar->setPosition(mpCoinsBar->getPositionX() + coinsSize.width + coinWidth * 0.5f + 4.f, y);
    mpRunesGroup->addChild(mpRunesBar);
    const engine::Size runesSize = mpRunesBar->getContentSize();
    mpRuneIcon = engine::Sprite::createWithSpriteFrameName("gui_rune.png");
    if (mpRuneIcon) {
        mpRuneIcon->setPosition(runesSize.width, runesSize.height * 0.5f);
        mpRunesBar->addChild(mpRuneIcon);
    }
    mpRunesCounter = CreateCounter();
    mpRunesCounter->setString(number(player ? player->GetCurrencyValue(static_cast<CurrencyType>(2)) : 0));
    mpRunesCounter->setPosition(runesSize.width * 0.7f, runesSize.height * 0.5f);
    mpRunesBar->addChild(mpRunesCounter);
    mpRunesPlus = AddPlusButton(mpRunesBar, &TopBar::AddRunesCallback);
    // Called once both plus buttons exist, so they start out hidden and disabled while in-app
    // purchases are locked.
    RefreshPlusButtons();

    // On the board the left part ends with the runes, so the influence members stay null there and
    // a refresh of that currency returns early.
    if (meMode == kTopBarModeBoard) return;
    mpInfluenceGroup = engine::OverlayNode::create();
    mpInfluenceGroup->retain();
    mpInfluenceGroup->setVisible(player && player->InfluenceUnlocked);
    mpInfluenceBar = CreateBar(106.f, engine::Vec2(0.f, 0.5f));
    if (!mpInfluenceBar) return;
    const float runeWidth = mpRuneIcon ? mpRuneIcon->getContentSize().width : 0.f;
    mpInfluenceBar->setPosition(mpRunesBar->getPositionX() + runesSize.width + runeWidth * 0.5f + 4.f, y);
    mpInfluenceGroup->addChild(mpInfluenceBar);
    const engine::Size influenceSize = mpInfluenceBar->getContentSize();
    mpInfluenceIcon = engine::Sprite::createWithSpriteFrameName("gui_influence.png");
    if (mpInfluenceIcon) {
        mpInfluenceIcon->setPosition(influenceSize.width, influenceSize.height * 0.5f);
        mpInfluenceBar->addChild(mpInfluenceIcon);
    }
    mpInfluenceCounter = CreateCounter();
    mpInfluenceCounter->setString(number(player ? player->GetCurrencyValue(static_cast<CurrencyType>(3)) : 0));
    mpInfluenceCounter->setPosition(influenceSize.width * 0.7f, influenceSize.height * 0.5f);
    mpInfluenceBar->addChild(mpInfluenceCounter);
}

// Builds the level bar at the right edge, then the workers bar to its left. What goes into them
// depends on the mode and on the village's ruleset; without a village there is no ruleset, and
// only the crest is added.
void TopBar::initRightPart() {
    const float y = mfWindowHeight - kMargin;
    mpLevelGroup = engine::OverlayNode::create();
    mpLevelGroup->retain();
    // The anchor is the middle of the right edge, so the bar's position is its right end and its
    // width extends to the left.
    mpLevelBar = CreateBar(240.f, engine::Vec2(1.f, 0.5f));
    if (!mpLevelBar) return;
    mpLevelBar->setPosition(mfWindowWidth - kMargin, y);
    mpLevelGroup->addChild(mpLevelBar);
    const engine::Size levelSize = mpLevelBar->getContentSize();
    mpCrest = CreateLevelCrestNode();
    if (mpCrest) {
        mpCrest->setPosition(levelSize.width * 0.95f, levelSize.height * 0.5f - 5.f);
        mpLevelBar->addChild(mpCrest, 1);
        // The label was added by CreateLevelCrestNode under this tag. Keeping its pointer lets
        // RefreshExperience change the number without building a new crest.
        mpLevelNumber = dynamic_cast<engine::Label*>(mpCrest->getChildByTag(kCrestLabelTag));
    }

    const GameRuleset* ruleset = mpVillage ? mpVillage->GetGameRuleset() : nullptr;
    // Outside village mode, or where the ruleset grants no experience, the frame, fill and text
    // stay null, and the refresh code skips them.
    if (meMode == kTopBarModeVillage && ruleset && ruleset->mbGrantsExperience) {
        const engine::Vec2 at(levelSize.width * 0.5f - 18.f, levelSize.height * 0.5f);
        mpExperienceFrame = engine::Sprite::createWithSpriteFrameName("exp_bar_01.png");
        if (mpExperienceFrame) {
            mpExperienceFrame->setPosition(at);
            mpLevelBar->addChild(mpExperienceFrame);
        }
        mpExperienceBar = CreateXPProgressBar();
        if (mpExperienceBar) {
            mpExperienceBar->setPosition(at);
            mpLevelBar->addChild(mpExperienceBar);
        }
        LocalisationManager* texts = LocalisationManager::GetInstance();
        mpExperienceText = texts ? texts->CreateLabel("", kCounterFont) : engine::Label::create();
        mpExperienceText->setColor(engine::Color3B::WHITE);
        mpExperienceText->enableShadow(kTextShadow, engine::Size(2.f, -2.f), 0);
        mpExperienceText->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        mpExperienceText->setPosition(at);
        mpLevelBar->addChild(mpExperienceText);
    } else {
        // Only the crest shows.
        mpLevelBar->setOpacity(0);
    }

    if (meMode == kTopBarModeVillage && ruleset && ruleset->mbVillageResources) {
        mpWorkersGroup = engine::OverlayNode::create();
        mpWorkersGroup->retain();
        mpWorkerIcon = engine::Sprite::createWithSpriteFrameName("gui_worker.png");
        const float iconWidth = mpWorkerIcon ? mpWorkerIcon->getContentSize().width : 0.f;
        mpWorkersBar = CreateBar(88.f, engine::Vec2(1.f, 0.5f));
        if (!mpWorkersBar) return;
        // Counts back from the level bar's right end: with that at 900, a level bar 240 wide and
        // an icon 40 wide, the workers bar ends at 900 - 240 - 2 - 16 = 642.
        mpWorkersBar->setPosition(mpLevelBar->getPositionX() - levelSize.width - 2.f - iconWidth * 0.4f, y);
        mpWorkersGroup->addChild(mpWorkersBar);
        const engine::Size workersSize = mpWorkersBar->getContentSize();
        if (mpWorkerIcon) {
            mpWorkerIcon->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            mpWorkerIcon->setPosition(workersSize.width * 0.95f, 0.f);
            mpWorkersBar->addChild(mpWorkerIcon);
        }
        mpWorkersCounter = CreateCounter();
        mpWorkersCounter->setString(number(profile() ? profile()->FreeWorkers : 0));
        mpWorkersCounter->setPosition(workersSize.width * 0.65f, workersSize.height * 0.5f);
        mpWorkersBar->addChild(mpWorkersCounter);
    }
}

engine::Sprite* TopBar::CreateLevelCrestNode() {
    engine::Sprite* crest = engine::Sprite::createWithSpriteFrameName("exp_bar_star.png");
    if (!crest) return nullptr;
    const int level = profile() ? profile()->Level : 1;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // Three digits need more room on the star: level 99 uses bold 30, level 100 uses bold 24.
    const FontConfigType font = level < 100 ? kFontConfigBold30 : kFontConfigBold24;  // 7, else 5
    engine::Label* label = texts ? texts->CreateLabel(number(level), font) : engine::Label::create();
    // The string is set again because the plain label made when there is no localisation manager
    // starts without the number.
    label->setString(number(level));
    label->setColor(engine::Color3B::WHITE);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size size = crest->getContentSize();
    label->setPosition(size.width * 0.5f, size.height * 0.5f + 2.f);
    label->enableShadow(kTextShadow, engine::Size(2.f, -2.f), 0);
    crest->addChild(label, 0, kCrestLabelTag);
    return crest;
}

engine::ProgressTimer* TopBar::CreateXPProgressBar() {
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("exp_bar_02.png");
    if (!fill) return nullptr;
    engine::ProgressTimer* bar = engine::ProgressTimer::create(fill);
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // The fill changes in width but not in height, and the midpoint at the left edge makes it grow
    // from left to right.
    bar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    bar->setMidpoint(engine::Vec2(0.f, 0.5f));
    // The bar looks full until the first refresh that includes the experience part.
    bar->setPercentage(100.f);
    return bar;
}

// ---- refreshes --------------------------------------------------------------------------------------

// Inline: the conversion calls it every frame.
inline void TopBar::RefreshExperience(const Profile& player, int parts) {
    if ((parts & kTopBarPartExperienceBar) && mpExperienceBar) {
        // The fill counts from the start of the current level, not from zero: with limits 100 and
        // 300 and 150 points, it is 50 / 200, or 25 percent. If the two limits are equal, the bar
        // is set to 0 instead of dividing by zero.
        const float gained = static_cast<float>(static_cast<uint32_t>(player.ExpCurrent) - player.LevelStartExpLimit);
        const float needed = static_cast<float>(player.NextLevelExpLimit - player.LevelStartExpLimit);
        mpExperienceBar->setPercentage(needed > 0.f ? gained / needed * 100.f : 0.f);
    }
    if ((parts & kTopBarPartExperienceText) && mpExperienceText) {
        // These are the same two differences as for the bar, kept as whole numbers for the text,
        // which reads "50/200" in that example.
        const uint32_t gained = player.ExpCurrent - player.LevelStartExpLimit;
        const uint32_t needed = player.NextLevelExpLimit - player.LevelStartExpLimit;
        mpExperienceText->setString(BarExperienceText(gained, needed));
    }
    // The conversion asks for the level on every frame: the label is written when its level changes.
    if ((parts & kTopBarPartLevel) && mpLevelNumber && player.Level != miLevelAtCreation &&
        player.Level != miLevelShown) {
        mpLevelNumber->setString(number(player.Level));
        miLevelShown = player.Level;
    }
}

// Refreshes the parts whose bits are set in the mask, so one call can cover several. Parts that
// were not built are skipped. The flag adds sounds, bounces and particles to the new values, and
// the experience particles appear only when it is set.
void TopBar::UpdateParts(int parts, bool animate) {
    if (parts == 0) return;
    Profile* player = profile();
    // A static table: a list built on the stack each call made every frame's experience refresh
    // wait on reading back its own stores.
    static constexpr int kCurrencyParts[] = {kTopBarPartCoins, kTopBarPartRunes, kTopBarPartInfluence};
    if (parts & (kTopBarPartCoins | kTopBarPartRunes | kTopBarPartInfluence))
        for (int bit : kCurrencyParts)
            if (parts & bit) RefreshCurrency(bit, animate);
    // Without a profile the experience and level stay as they were, whereas the currency and
    // worker counters are set to 0.
    if (player) RefreshExperience(*player, parts);
    if ((parts & kTopBarPartWorkers) && mpWorkersCounter) {
        mpWorkersCounter->setString(number(player ? player->FreeWorkers : 0));
        if (animate && mpWorkerIcon) {
            Bounce(mpWorkerIcon, 0.f);
            const engine::Size size = mpWorkerIcon->getContentSize();
            AddParticle(mpWorkerIcon, "Particles/worker_particle.plist",
                        engine::Vec2(size.width / 2.f, size.height / 2.f), 0, 1.f);
        }
    }
    if ((parts & kTopBarPartExperienceParticles) && animate && mpCrest) {
        const engine::Size size = mpCrest->getContentSize();
        AddParticle(mpCrest, "Particles/exp_particle.plist", engine::Vec2(size.width / 2.f, size.height / 2.f), 0, 1.f);
    }
}

namespace {

// "/needed" into `out` (room for the slash and an int); answers its length.
size_t FormatNeededPart(char (&out)[12], uint32_t needed) {
    out[0] = '/';
    // An int takes at most 11 characters with its sign, which together with the slash fills the
    // twelve exactly. No terminator is written, so callers have to carry the returned length.
    return static_cast<size_t>(std::to_chars(out + 1, out + sizeof(out), static_cast<int>(needed)).ptr - out);
}

// The gained part, bounded by its own room so that the "/needed" part always fits, then that part.
std::string ComposeExperienceText(uint32_t gained, const char* needed, size_t length) {
    constexpr int kIntDigits = 11;
    // The room is 11 characters for the gained number and 12 for the slash and the needed one, 23
    // in all.
    char text[kIntDigits + 12];
    char* end = std::to_chars(text, text + kIntDigits, static_cast<int>(gained)).ptr;
    // The second part is copied to where the digits ended, not to a fixed place, so "50" and
    // "/200" join without a gap.
    std::memcpy(end, needed, length);
    return std::string(text, end + length);
}

}  // namespace

// Formats both numbers from scratch and leaves the bar's stored text alone, unlike
// BarExperienceText.
std::string TopBar::ExperienceText(uint32_t gained, uint32_t needed) {
    char part[12];
    const size_t length = FormatNeededPart(part, needed);
    return ComposeExperienceText(gained, part, length);
}

std::string TopBar::BarExperienceText(uint32_t gained, uint32_t needed) {
    // The needed amount changes far less often than the gained one, so its text is kept between
    // calls. Length 0 means nothing has been stored yet; without that test, a first amount equal
    // to the starting muNeededFormatted would use an empty buffer.
    if (miNeededTextLength == 0 || needed != muNeededFormatted) {
        miNeededTextLength = FormatNeededPart(macNeededText, needed);
        muNeededFormatted = needed;
    }
    return ComposeExperienceText(gained, macNeededText, miNeededTextLength);
}

// Writes one currency's counter from the profile, plays the effects if asked, and reveals the
// group once the currency is unlocked. The switch first gathers that currency's nodes, particle
// file and number, so the code after it is shared by the three.
void TopBar::RefreshCurrency(int bit, bool animate) {
    Profile* player = profile();
    engine::Label* counter = nullptr;
    engine::Sprite* icon = nullptr;
    engine::Node* group = nullptr;
    SRScaleBar* bar = nullptr;
    engine::MenuItemSprite* plus = nullptr;
    const char* particle = nullptr;
    SoundName sound = kRunesSound;
    int currency = 0;
    bool unlocked = false;
    switch (bit) {
        case kTopBarPartCoins:
            counter = mpCoinsCounter, icon = mpCoinIcon, group = mpCoinsGroup, bar = mpCoinsBar, plus = mpCoinsPlus;
            particle = "Particles/coin_particle.plist", sound = kCoinsSound, currency = 1;
            unlocked = player && player->GoldUnlocked;
            break;
        case kTopBarPartRunes:
            counter = mpRunesCounter, icon = mpRuneIcon, group = mpRunesGroup, bar = mpRunesBar, plus = mpRunesPlus;
            particle = "Particles/rune_particle.plist", currency = 2;
            unlocked = player && player->RunesUnlocked;
            break;
        // Influence takes this branch. It has no plus button, so plus stays null, and like the
        // runes it keeps the sound set at the top.
        default:
            counter = mpInfluenceCounter, icon = mpInfluenceIcon, group = mpInfluenceGroup, bar = mpInfluenceBar;
            particle = "Particles/influence_particle.plist", currency = 3;
            unlocked = player && player->InfluenceUnlocked;
            break;
    }
    // A null counter means the part was not built in this mode, so there is nothing to write or
    // animate.
    if (!counter) return;
    counter->setString(number(player ? player->GetCurrencyValue(static_cast<CurrencyType>(currency)) : 0));
    if (bit != kTopBarPartInfluence) RefreshPlusButtons();
    if (animate) {
        playSound(sound);
        if (icon) {
            Bounce(icon, 0.f);
            const engine::Size size = icon->getContentSize();
            AddParticle(icon, particle, engine::Vec2(size.width / 2.f, size.height / 2.f), 0, 1.f);
        }
        // The plus button bounces a tenth of a second after the icon, so the two move one after
        // the other.
        if (plus) Bounce(plus, 0.1f);
    }
    // A group shows from the first refresh that finds its currency unlocked.
    if (!group || group->isVisible() || !unlocked) return;
    group->setVisible(true);
    if (animate && bar) {
        const engine::Size size = bar->getContentSize();
        const engine::Vec2 anchor = bar->getAnchorPoint();
        // Finds the middle of the bar whatever its anchor is: at x 50 with anchor 0 and width 106
        // it is 50 + 53 = 103. The burst belongs to the group, is three times the usual size and
        // lies in front of the bar.
        const engine::Vec2 centre(bar->getPositionX() + (0.5f - anchor.x) * size.width,
                                  bar->getPositionY() + (0.5f - anchor.y) * size.height);
        AddParticle(group, particle, centre, INT_MAX, 3.f);
    }
    if (bit == kTopBarPartInfluence) {
        // PrepareTooltips skips hidden groups, so the influence tooltip could not be added before
        // the group was made visible above.
        PrepareTooltips();
        TutorialManager* tutorials = TutorialManager::GetInstance();
        if (tutorials && !tutorials->wasTutorialAlreadyPlayed(kTutorialFirstInfluence))
            tutorials->tryToPlayTutorial(mpScene, kTutorialFirstInfluence);
    }
}

// Shows and enables both plus buttons together according to the profile's in-app unlock. A missing
// profile counts as locked.
void TopBar::RefreshPlusButtons() {
    const bool unlocked = profile() && profile()->InAppsUnlocked;
    for (engine::MenuItemSprite* plus : {mpCoinsPlus, mpRunesPlus}) {
        if (!plus) continue;
        plus->setEnabled(unlocked);
        plus->setVisible(unlocked);
    }
}

void TopBar::UpdatePartForCurrency(CurrencyType currency, bool animate) {
    switch (static_cast<int>(currency)) {
        case 1:
            UpdateParts(kTopBarPartCoins, animate);
            break;
        case 2:
            UpdateParts(kTopBarPartRunes, animate);
            break;
        case 3:
            UpdateParts(kTopBarPartInfluence, animate);
            break;
        // Any other currency has no counter on the bar and is ignored.
        default:
            break;
    }
}

void TopBar::Bounce(engine::Node* node, float delay) {
    if (node) node->runAction(GUINodes::CreateGenericBoingAction(delay, 1.f, 1.f));
}

void TopBar::AddParticle(engine::Node* parent, const char* file, const engine::Vec2& position, int z, float scale) {
    VRNParticleGenerator* generator = VRNParticleGenerator::GetInstance();
    VRNParticle* particle = generator ? generator->GetParticleWithFile(file) : nullptr;
    if (!particle || !parent) return;
    particle->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Nobody keeps a pointer to the particle, so it is set to remove itself from its parent when
    // it has finished.
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(position);
    particle->setScale(scale);
    parent->addChild(particle, z);
}

void TopBar::BoingExperienceCrest() {
    if (!mpCrest) return;
    Bounce(mpCrest, 0.f);
    const engine::Size size = mpCrest->getContentSize();
    AddParticle(mpCrest, "Particles/coin_particle.plist", engine::Vec2(size.width / 2.f, size.height / 2.f), 0, 1.f);
}

// ---- positions --------------------------------------------------------------------------------------

engine::Vec2 TopBar::GetMoneyWorldPosition() const { return worldOf(mpCoinIcon); }
engine::Vec2 TopBar::GetRunesWorldPosition() const { return worldOf(mpRuneIcon); }
engine::Vec2 TopBar::GetInfluenceWorldPosition() const { return worldOf(mpInfluenceIcon); }
engine::Vec2 TopBar::GetWorkerWorldPosition() const { return worldOf(mpWorkerIcon); }
engine::Vec2 TopBar::GetXPProgressBarWorldPosition() const { return worldOf(mpExperienceBar); }

float TopBar::GetXPProgressBarPercentage() const { return mpExperienceBar ? mpExperienceBar->getPercentage() : 0.f; }

// Returns the back button itself but the whole group for the other parts. Parts that are hidden or
// were not built are left out.
std::vector<engine::Node*> TopBar::GetVisiblePartsOnly() const {
    std::vector<engine::Node*> visible;
    for (engine::Node* node : {static_cast<engine::Node*>(mpBackButton), mpRunesGroup, mpInfluenceGroup, mpCoinsGroup,
                               mpWorkersGroup, mpLevelGroup})
        if (node && node->isVisible()) visible.push_back(node);
    return visible;
}

void TopBar::SetInputEnabled(bool enabled) {
    // Only the back button's menu is switched here; the plus buttons sit in menus of their own and
    // are not affected.
    if (mpBackButtonGroup) mpBackButtonGroup->setEnabled(enabled);
}

// ---- visibility -------------------------------------------------------------------------------------

void TopBar::RefreshPartsVisibility() {
    // Pairs each group with its draw order. A group that has a parent is reordered through it; one
    // without a parent just stores the value, which setParent later passes to addChild.
    const std::pair<engine::Node*, int32_t> groups[] = {{mpBackButtonGroup, mCurrentVisibility.miBackButton},
                                                        {mpRunesGroup, mCurrentVisibility.miRunes},
                                                        {mpCoinsGroup, mCurrentVisibility.miCoins},
                                                        {mpWorkersGroup, mCurrentVisibility.miWorkers},
                                                        {mpLevelGroup, mCurrentVisibility.miLevelAndExperience},
                                                        {mpInfluenceGroup, mCurrentVisibility.miInfluence}};
    for (const auto& [group, z] : groups)
        if (group) {
            if (group->getParent())
                group->getParent()->reorderChild(group, z);
            else
                group->setLocalZOrder(z);
        }
}

// Replaces the current draw orders without saving them, so PopPartsVisibility cannot bring the old
// ones back. The stack is not touched.
void TopBar::SetPartsVisibility(const TopBarPartsVisibility& visibility) {
    mCurrentVisibility = visibility;
    RefreshPartsVisibility();
}

void TopBar::PushPartsVisibility(const TopBarPartsVisibility& visibility) {
    // Works on a copy in which -1 is replaced by the current value. With 30 in force, a field
    // asking for 41 becomes 41 and one holding -1 stays 30.
    TopBarPartsVisibility completed = visibility;
    const auto keep = [](int32_t& field, int32_t current) {
        if (field == -1) field = current;
    };
    keep(completed.miBackButton, mCurrentVisibility.miBackButton);
    keep(completed.miRunes, mCurrentVisibility.miRunes);
    keep(completed.miCoins, mCurrentVisibility.miCoins);
    keep(completed.miWorkers, mCurrentVisibility.miWorkers);
    keep(completed.miLevelAndExperience, mCurrentVisibility.miLevelAndExperience);
    keep(completed.miInfluence, mCurrentVisibility.miInfluence);
    // The state being replaced is saved, not the new one, so this has to come before the
    // assignment below. The null owner is filled in by OnPopupWillOpen when the entry belongs to a
    // popup.
    mvVisibilityStack.emplace_back(mCurrentVisibility, nullptr);
    mCurrentVisibility = completed;
    RefreshPartsVisibility();
}

void TopBar::PopPartsVisibility() {
    // A pop without a matching push is ignored and leaves the current draw orders in force.
    if (mvVisibilityStack.empty()) return;
    mCurrentVisibility = mvVisibilityStack.back().first;
    mvVisibilityStack.pop_back();
    RefreshPartsVisibility();
}

// ---- popups and bus events --------------------------------------------------------------------------

void TopBar::RegisterEvents() {
    registerListener(this, kVRNEventPopupDestroyed);
    registerListener(this, kVRNEventPopupWillOpen);
    registerListener(this, kVRNEventUpdateTopBar);
    registerListener(this, kVRNEventLockInAppButton);
}

// Sends popup events to the two popup methods and turns the update and lock events into refreshes.
// Events without usable data are dropped, and the result is false in every case.
bool TopBar::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventPopupWillOpen:
        case kVRNEventPopupDestroyed: {
            auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
            if (!data || !data->value) break;
            if (event->GetType() == kVRNEventPopupWillOpen)
                OnPopupWillOpen(data->value);
            else
                OnPopupDestroyed(data->value);
            break;
        }
        case kVRNEventUpdateTopBar:
            if (auto* data = event->GetDataAs<UpdateTopBarData>()) UpdateParts(data->miParts, data->mbAnimated);
            break;
        case kVRNEventLockInAppButton:
            // The coins and runes refreshes also run RefreshPlusButtons, so this brings the plus
            // buttons into line with the profile as well as the counters.
            UpdateParts(kTopBarPartCoins | kTopBarPartRunes | kTopBarPartInfluence, false);
            break;
        default:
            break;
    }
    return false;
}

// Raises the groups a popup needs above it, by popup type, and switches off the back button. A
// push is made even for types that raise nothing, so every opening leaves an entry for
// OnPopupDestroyed to find.
void TopBar::OnPopupWillOpen(SRPopup* popup) {
    RemoveTooltips();
    // One above the popup is enough to be drawn in front of it: over a popup at 40, the raised
    // groups go to 41.
    const int32_t z = popup->getLocalZOrder() + 1;
    const int32_t keep = -1;
    TopBarPartsVisibility lift = TopBarPartsVisibility::EMPTY;
    bool plusOff = false;
    switch (static_cast<int>(popup->mePopupType)) {
        case 3:
        case 4:
        case 5:
        case 8:
        case 7:
            lift = {keep, z, z, keep, keep, keep};
            break;
        case 10:
            lift = {keep, z, z, keep, keep, keep};
            plusOff = true;
            break;
        // These types raise no group but still switch off the plus buttons.
        case 13:
        case 14:
        case 37:
            plusOff = true;
            break;
        case 17:
            lift = {keep, z, z, z, z, z};
            break;
        case 47:
            lift = {keep, z, z, keep, keep, z};
            break;
        case 48:
            lift = {keep, z, z, keep, keep, z};
            plusOff = true;
            break;
        default:
            break;
    }
    PushPartsVisibility(lift);
    // The entry belongs to this popup: only its destruction takes it back.
    mvVisibilityStack.back().second = popup;
    if (plusOff)
        for (engine::MenuItemSprite* plus : {mpCoinsPlus, mpRunesPlus})
            if (plus) plus->setEnabled(false);
    // The back button is switched off for every popup type, and comes back in OnPopupDestroyed
    // once no popup is on top.
    if (mpBackButtonGroup) mpBackButtonGroup->setEnabled(false);
}

void TopBar::OnPopupDestroyed(SRPopup* popup) {
    // The tooltips were removed when the popup opened, and they return only when the scene has no
    // active popup left.
    if (mpScene && !mpScene->HasAnyActivePopups()) PrepareTooltips();
    const int type = static_cast<int>(popup->mePopupType);
    // Closing one of these types is what starts the experience conversion; update picks the flag
    // up on its next run.
    if (type == 1 || type == 6 || type == 17) mbConversion = true;
    TutorialManager* tutorials = TutorialManager::GetInstance();
    if (tutorials && !tutorials->wasTutorialAlreadyPlayed(kTutorialFirstInfluence))
        tutorials->tryToPlayTutorial(mpScene, kTutorialFirstInfluence);

    // The popup's own entry goes: on top it is popped; below, the entry above it takes over what
    // this one saved, so the popups still open keep their lift. A popup that never announced its
    // opening has no entry and changes nothing.
    for (size_t i = mvVisibilityStack.size(); i-- > 0;) {
        // Entries are matched by the popup they belong to, since popups need not close in the
        // order they opened. Entries pushed without an owner never match.
        if (mvVisibilityStack[i].second != popup) continue;
        if (i + 1 == mvVisibilityStack.size()) {
            PopPartsVisibility();
        } else {
            // Suppose A opened first and saved 30, then B opened and saved 41. If A closes first,
            // B's entry takes over the 30, so closing B later returns to 30 and not to the lift
            // made for A.
            mvVisibilityStack[i + 1].first = mvVisibilityStack[i].first;
            mvVisibilityStack.erase(mvVisibilityStack.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    }

    // While another popup is on top, the back and plus buttons stay as they are.
    if (mpScene && mpScene->GetTopmostPopup()) return;
    if (mpBackButtonGroup) mpBackButtonGroup->setEnabled(true);
    for (engine::MenuItemSprite* plus : {mpCoinsPlus, mpRunesPlus})
        if (plus) plus->setEnabled(true);
}

// ---- experience conversion --------------------------------------------------------------------------

void TopBar::update(float dt) {
    // Converts a slice of the pending experience on each frame while mbConversion is set. The
    // tests before UpdateExp decide whether to end the conversion or just wait a frame, and the
    // result then drives the sound, the bar and the level-up.
    Profile* player = profile();
    if (!mbConversion || meMode == kTopBarModeKingdom || !player) {
        AudioManager* audio = AudioManager::GetInstance();
        // With no conversion running, the fill sound is stopped if it is still playing from
        // earlier frames.
        if (audio && audio->IsSoundPlaying(kExperienceFillSound)) audio->StopSoundFile(kExperienceFillSound);
        return;
    }
    // Runs every frame while experience is pending: one pass over the stack for both types.
    if (mpScene)
        for (const SRPopup* popup : mpScene->GetPopupStack())
            if (popup && (popup->mePopupType == kSRPopupTypeVillageShop || popup->mePopupType == kSRPopupTypeAlmanac)) {
                // An open village shop or almanac ends the conversion instead of pausing it: the
                // flag has to be set again, for example by OnPopupDestroyed, before it goes on.
                mbConversion = false;
                return;
            }
    VillageScene* village = mpVillageScene;
    // Edit mode only pauses: the flag stays set, so the conversion goes on once the mode is 0
    // again.
    if (village && village->GetEditMode() != 0) return;
    if (mbFinishVillage) {
        // When the village is being finished, an empty pool means everything has been converted,
        // so the conversion ends and the end-of-village popup is requested.
        if (player->ExpPool == 0) {
            mbConversion = false;
            if (mpScene)
                mpScene->TryToAddPopup(kSRPopupTypeEndOfVillage, new VillagePopupData(0, mpVillage, false), true);
            return;
        }
        // The whole pool as the frame time: everything up to the next level converts at once.
        dt = static_cast<float>(player->ExpPool);
    }

    const ExpUpdateResult result = player->UpdateExp(dt);
    AudioManager* audio = AudioManager::GetInstance();
    if (result == kExpUpdateNoExperienceHere) {
        if (audio) audio->StopSoundFile(kExperienceFillSound);
        if (mpExperienceBar) mpExperienceBar->setPercentage(100.f);
        if (mpExperienceText) mpExperienceText->setVisible(false);
        return;
    }
    // Nothing is waiting just now. The flag stays set, so experience that arrives later is
    // converted without a new start.
    if (result == kExpUpdateNothingPending) {
        if (audio) audio->StopSoundFile(kExperienceFillSound);
        return;
    }
    // This runs on every converting frame, so the sound is started only when it is not already
    // playing.
    if (audio && !audio->IsSoundPlaying(kExperienceFillSound)) audio->PlaySoundFile(kExperienceFillSound, true);
    // Drawn after UpdateExp has changed the profile, so the bar, text and level show this frame's
    // values.
    RefreshExperience(*player, kTopBarPartExperienceBar | kTopBarPartExperienceText | kTopBarPartLevel);
    if (result == kExpUpdateLevelUp) OnLevelReached(village);
}

void TopBar::OnLevelReached(VillageScene* village) {
    Profile* player = profile();
    // The profile and the village are saved inside one cloud transaction so that the two belong
    // together. Without a cloud manager both are still saved. While the village is being finished,
    // this save is skipped.
    if (village && !mbFinishVillage) {
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        if (store) store->startTransaction();
        player->SaveProfile();
        village->Save();
        if (store) store->finishTransaction();
    }
    if (AudioManager* audio = AudioManager::GetInstance()) audio->StopSoundFile(kExperienceFillSound);
    // The conversion halts at each level, so a large pool is worked off one level at a time.
    // OnPopupDestroyed can set the flag again.
    mbConversion = false;
    if (mpScene) {
        mpScene->TryToAddPopup(kSRPopupTypeLevelUp, new VillagePopupData(0, mpVillage, false), true);
        for (InAppDefinition* offer : player->ShowPrivateOffers())
            mpScene->TryToAddPopup(kSRPopupTypeSpecialOffer, new SpecialOfferPopupData(offer), true);
    }
    if (Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
            analytics->SendFuseboxxEvent(new FuseboxxEventLevelUp(player->Level, player->Runes, player->Gold,
                                                                  player->GetStartedVillagesCount()));
            analytics->SetFuseboxxLevel(player->Level);
        }
    TutorialManager* tutorials = TutorialManager::GetInstance();
    // Reaching level 2 starts a tutorial, unless it has already been played.
    if (player->Level == 2 && tutorials && !tutorials->wasTutorialAlreadyPlayed(kTutorialSecondVillageLevel))
        tutorials->tryToPlayTutorial(mpScene, kTutorialSecondVillageLevel);
}

void TopBar::AddAllXPToFinishVillage() {
    // A second call changes nothing. The first sets both flags, so update converts whole pools at
    // a time, and locks the back button until Reset or the closing of the last popup.
    if (mbFinishVillage) return;
    mbConversion = true;
    mbFinishVillage = true;
    if (mpBackButtonGroup) mpBackButtonGroup->setEnabled(false);
}

void TopBar::Reset() {
    // Does something only after AddAllXPToFinishVillage. The conversion stays on, but goes back to
    // the normal frame time, and the back button works again.
    if (!mbFinishVillage) return;
    mbConversion = true;
    mbFinishVillage = false;
    if (mpBackButtonGroup) mpBackButtonGroup->setEnabled(true);
}

// ---- actions ----------------------------------------------------------------------------------------

void TopBar::BackCallback(engine::Ref*) {
    playSound(kClickSound);
    // The way back depends on the scene now running, not on mpScene: a board asks first, a village
    // leads to the kingdom or the main menu, and a kingdom leads to the main menu.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    const auto toMainMenu = [] {
        return static_cast<engine::Node*>(
            TransitionClouds::create([]() -> engine::Node* { return MainMenuScene::create(false); }));
    };
    if (auto* board = dynamic_cast<BoardScene*>(running)) {
        // A player on a caravan leaves the board at once, without the confirmation below.
        if (profile() && profile()->PlayerOnCaravan) {
            board->Finish(false, 0, true);
            return;
        }
        LocalisationManager* texts = LocalisationManager::GetInstance();
        const auto text = [texts](const char* key) { return texts ? texts->GetValue(key) : std::string(key); };
        auto leave = [board] {
            // The popups, including the confirmation itself, are cleared before the board is ended
            // or the finished popup of a royal quest is shown.
            board->RemoveAllPopups();
            if (board->GetRuleset() && board->GetRuleset()->GetRulesetType() == kRulesetRoyalQuest)
                board->PresentBoardFinishedPopup();
            else
                board->Finish(false, 0, true);
        };
        auto stay = [board] { board->TryToDestroyPopup(kSRPopupTypeConfirmation); };
        board->TryToAddPopup(kSRPopupTypeConfirmation,
                             new ConfirmationPopupData(text("leave_board_h"), text("leave_board_t"), leave, stay,
                                                       text("leave_ok_button"), false, ""),
                             true);
        return;
    }
    if (auto* village = dynamic_cast<VillageScene*>(running)) {
        VillageDefinition* definition = village->GetCurrentVillageDefinition();
        const int state = profile() ? profile()->GetVillageState(1) : 0;
        // From village 1 in state 1 or 2 the way leads to the main menu. In any other case,
        // including a missing definition, it goes to the kingdom. Without a profile the state is
        // taken as 0, which also means the kingdom.
        if (definition && definition->GetVillageID() == 1 && (state == 1 || state == 2))
            village->LeaveVillageAndGoToAnotherScene(toMainMenu);
        else
            village->LeaveVillageAndGoToAnotherScene([village] { return village->PrepareKingdomSceneForTransition(); });
        return;
    }
    if (auto* kingdom = dynamic_cast<KingdomScene*>(running))
        kingdom->LeaveKingdomAndGoToAnotherScene([] {
            return static_cast<engine::Scene*>(
                TransitionClouds::create([]() -> engine::Node* { return MainMenuScene::create(false); }));
        });
}

// Opens the shop on the coins tab; the text passed along names the button the request came from.
// Without a scene there is nowhere to open it, so nothing happens, not even the click sound.
void TopBar::AddMoneyCallback(engine::Ref*) {
    if (!mpScene) return;
    playSound(kClickSound);
    mpScene->TryToAddPopup(kSRPopupTypeInApps, new InAppPopupData(kInAppTabCoins, "top bar coins"), false);
}

void TopBar::AddRunesCallback(engine::Ref*) {
    if (!mpScene) return;
    playSound(kClickSound);
    mpScene->TryToAddPopup(kSRPopupTypeInApps, new InAppPopupData(kInAppTabRunes, "top bar runes"), false);
}

// ---- tooltips ---------------------------------------------------------------------------------------

void TopBar::PrepareTooltips() {
    // Adds the influence, workers and experience tooltips for the groups that can be seen at the
    // moment. It can be called again at any time, because the helper skips the ones already added.
    TooltipsManager* tooltips = TooltipsManager::GetInstance();
    Profile* player = profile();
    const auto add = [tooltips](TooltipSourceType type, engine::Node* group, SRScaleBar* bar, engine::Node* icon,
                                TooltipsManager::Text header, TooltipsManager::Text line1,
                                TooltipsManager::Text line2) {
        if (!group || !bar || !icon || !group->isVisible() || tooltips->IsTooltipAdded(type)) return;
        const engine::Size size = bar->getContentSize();
        const engine::Vec2 origin = bar->getBoundingBox().origin;
        // The area covers the bar and the half of the icon that sticks out: 106 + 15 = 121 wide
        // for an icon 30 wide. It starts as high as the icon and is then converted to global
        // coordinates.
        engine::Rect rect(origin.x, origin.y, size.width + icon->getContentSize().width * 0.5f,
                          icon->getContentSize().height);
        MathHelper::ConvertRectToGlobalCoordinates(bar, rect);
        tooltips->AddTooltip(
            type, std::move(header), std::move(line1), std::move(line2), rect,
            {kTooltipPositioningTop, kTooltipPositioningRight, kTooltipPositioningLeft, kTooltipPositioningBottom});
    };
    // The texts are chosen when the tooltip shows.
    const auto firstVillage = [] {
        Profile* p = Profile::GetInstance();
        Config* config = Config::GetInstance();
        // True only with exactly one village started and village 1 in state 1 or 2. With the
        // profile or configuration missing it is false, and the general texts are used.
        if (!p || !config || p->GetNumOfStartedVillages() != 1 || !config->GetVillageDefinition(1)) return false;
        const int state = p->GetVillageState(1);
        return state == 1 || state == 2;
    };
    const auto lookUp = [](const char* key) {
        LocalisationManager* texts = LocalisationManager::GetInstance();
        return texts ? texts->GetValue(key) : std::string(key);
    };
    add(
        kTooltipSourceInfluence, mpInfluenceGroup, mpInfluenceBar, mpInfluenceIcon, textOf("tooltip_influence_h"),
        [firstVillage, lookUp] {
            Profile* p = Profile::GetInstance();
            // The first village comes before the portal test, so a player still there sees the
            // beginner's line whatever has been built.
            if (firstVillage()) return lookUp("tooltip_influence_1_1");
            return lookUp(p && p->IsPortalBuiltInAnyVillage > 0 ? "tooltip_influence_3_1" : "tooltip_influence_2_1");
        },
        [firstVillage, lookUp] {
            Profile* p = Profile::GetInstance();
            if (firstVillage()) return lookUp("tooltip_influence_1_2");
            // The social line needs both a settlement in the second village and a supported social
            // service; otherwise the general line is shown.
            const bool social = p && p->IsSettlementBuiltInSecondVillage > 0 && SocialManager::IsAnySocialSupported();
            return lookUp(social ? "tooltip_influence_3_2" : "tooltip_influence_2_2");
        });
    add(kTooltipSourceWorkers, mpWorkersGroup, mpWorkersBar, mpWorkerIcon, textOf("tooltip_workers_h"),
        textOf("tooltip_workers_1_1"), [lookUp] {
            Profile* p = Profile::GetInstance();
            return lookUp(p && p->IsPortalBuiltInAnyVillage > 0 ? "tooltip_workers_2_2" : "tooltip_workers_1_2");
        });
    // The 99 stands for "no village or no profile" and fails the test for at most 2, so the
    // experience tooltip is left out in that case.
    const int villageState = mpVillage && player ? player->GetVillageState(mpVillage->GetVillageID()) : 99;
    if (mpVillage && villageState <= 2)
        add(kTooltipSourceExperience, mpLevelGroup, mpLevelBar, mpCrest, textOf("tooltip_exp_h"),
            textOf("tooltip_exp_1_1"), textOf("tooltip_exp_1_2"));
}

void TopBar::RemoveTooltips() {
    TooltipsManager* tooltips = TooltipsManager::GetInstance();
    // Asks for the removal of the three types without checking which were added, since
    // PrepareTooltips may have skipped some.
    for (TooltipSourceType type : {kTooltipSourceInfluence, kTooltipSourceWorkers, kTooltipSourceExperience})
        tooltips->RemoveTooltip(type);
}

// ---- the influence finger ---------------------------------------------------------------------------

void TopBar::TutorialSuggestClickingOnInfluence() {
    if (!mpInfluenceIcon || !mpInfluenceGroup || !mpScene) return;
    const engine::Vec2 at = GetInfluenceWorldPosition();
    FingerPointer* finger = FingerPointer::create(-40.f, FingerPointer::kAnimationTap);
    if (!finger) return;
    // The finger is a child of the scene, not of the influence group, and so is placed by the
    // icon's world position, moved 5 units to the left.
    finger->setPosition(at.x - 5.f, at.y);
    finger->setOpacity(0);
    finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
    // The tag is how the four methods below find the finger again, as no pointer to it is kept.
    mpScene->addChild(finger, INT_MAX, kInfluenceFingerTag);
}

void TopBar::StopSuggesting() {
    // Takes the finger out of the scene at once, while the hide method only fades it and leaves it
    // there to be shown again.
    if (mpInfluenceGroup && mpScene) mpScene->removeChildByTag(kInfluenceFingerTag);
}

// Tells whether the finger is in the scene, so the answer stays true while it is merely faded out.
bool TopBar::IsSuggestingClickingOnInfluence() const { return mpScene && mpScene->getChildByTag(kInfluenceFingerTag); }

void TopBar::HideSuggestingClickingOnInfluence() {
    if (!mpInfluenceGroup || !mpScene) return;
    if (auto* finger = dynamic_cast<FingerPointer*>(mpScene->getChildByTag(kInfluenceFingerTag))) {
        // A fade still running would work against the new one, so it is stopped first.
        // ShowSuggestingClickingOnInfluence does the same.
        finger->stopAllActions();
        finger->fadeOut();
    }
}

void TopBar::ShowSuggestingClickingOnInfluence() {
    if (!mpInfluenceGroup || !mpScene) return;
    if (auto* finger = dynamic_cast<FingerPointer*>(mpScene->getChildByTag(kInfluenceFingerTag))) {
        finger->stopAllActions();
        finger->fadeIn();
    }
}

// ---- node overrides ---------------------------------------------------------------------------------

std::vector<engine::Node*> TopBar::Groups() const {
    // Collects the groups that exist, leaving out null ones, so the loops in the overrides below
    // and in the destructor need no tests of their own.
    std::vector<engine::Node*> groups;
    for (engine::Node* group : {static_cast<engine::Node*>(mpBackButtonGroup), mpCoinsGroup, mpRunesGroup,
                                mpInfluenceGroup, mpWorkersGroup, mpLevelGroup})
        if (group) groups.push_back(group);
    return groups;
}

// Carries the groups along when the bar gets a parent, adding them as siblings of the bar. Their
// draw orders therefore count among the parent's other children, such as popups, which the lifting
// relies on.
void TopBar::setParent(engine::Node* parent) {
    engine::Node::setParent(parent);
    if (!parent) return;
    for (engine::Node* group : Groups()) {
        if (group->getParent() == parent) continue;
        // Removing without cleanup leaves the group's running actions in place, and the bar's own
        // reference keeps the group alive between the two parents.
        if (group->getParent()) group->removeFromParentAndCleanup(false);
        parent->addChild(group, group->getLocalZOrder());
    }
}

void TopBar::removeFromParentAndCleanup(bool cleanup) {
    for (engine::Node* group : Groups()) {
        // Each group leaves its parent first and then loses the bar's reference, after which it
        // may be gone. That is why the pointers below are cleared, including those to nodes inside
        // the groups.
        group->removeFromParentAndCleanup(cleanup);
        group->release();
    }
    // The groups are gone with everything in them: the bar has no parts any more.
    mpBackButtonGroup = nullptr;
    mpBackButton = nullptr;
    mpRunesGroup = mpInfluenceGroup = mpCoinsGroup = mpWorkersGroup = mpLevelGroup = nullptr;
    mpRunesBar = mpInfluenceBar = mpCoinsBar = mpWorkersBar = mpLevelBar = nullptr;
    mpRunesCounter = mpInfluenceCounter = mpCoinsCounter = mpWorkersCounter = mpLevelNumber = mpExperienceText =
        nullptr;
    mpRuneIcon = mpInfluenceIcon = mpCoinIcon = mpWorkerIcon = mpCrest = mpExperienceFrame = nullptr;
    mpRunesPlus = mpCoinsPlus = nullptr;
    mpExperienceBar = nullptr;
    // This comes last because leaving the parent may drop the last reference to the bar, and no
    // member may be touched after that.
    engine::Node::removeFromParentAndCleanup(cleanup);
}

void TopBar::setPosition(const engine::Vec2& position) {
    engine::Node::setPosition(position);
    // The groups are not children of the bar and would not follow it, so they are given the same
    // position. The overload with two numbers comes through here as well.
    for (engine::Node* group : Groups()) group->setPosition(position);
}

void TopBar::setPosition(float x, float y) { setPosition(engine::Vec2(x, y)); }

void TopBar::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    // The groups are switched before the tooltips, because PrepareTooltips looks at whether each
    // group is visible.
    for (engine::Node* group : Groups()) group->setVisible(visible);
    if (visible)
        PrepareTooltips();
    else
        RemoveTooltips();
}

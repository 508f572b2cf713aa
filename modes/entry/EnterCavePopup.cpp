/*
 * Shows the price of entering the cave and, once it is paid, prepares the mine data and leaves for
 * the board. The price and the entry settings go through the same MineDataOf lookup, so both
 * concern one object. Payment is taken at once when the button is tapped, without a hold, so
 * closing has nothing to give back. When the show animation ends, the popup may start a tutorial
 * for a player who is short of coins but has stock to sell.
 */
#include "modes/entry/EnterCavePopup.h"

#include <algorithm>
#include <cstdio>

#include "board/GameRuleset.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/MineData.h"
#include "data/ResourceDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "modes/entry/BoardEntry.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/definition/VillageDefinition.h"

namespace {
const engine::Color3B kTitleColor(243, 231, 217);
const engine::Color3B kTextColor(99, 63, 39);

// Without a localisation manager the key itself is returned as the text.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

MineData* MineDataOf(const VillageDefinition* village) {
    if (!village) return nullptr;
    // Mine data from the village's ruleset takes precedence; the village's own is the fallback,
    // and the result may still be null.
    if (GameRuleset* ruleset = village->GetGameRuleset(); ruleset && ruleset->mpMineData) return ruleset->mpMineData;
    return village->GetMineData();
}
}  // namespace

EnterCavePopup* EnterCavePopup::create(SRScene* scene, VillageDefinition* village, bool tutorialMode) {
    auto* popup = new EnterCavePopup(scene);
    if (!popup->init(village, tutorialMode)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

int EnterCavePopup::GetPrice() const {
    const MineData* mine = MineDataOf(mpVillage);
    // A negative configured price is raised to 0, and missing mine data also gives 0, so callers
    // never see a price below zero.
    return mine ? std::max(0, mine->miEnterPrice) : 0;
}

bool EnterCavePopup::init(VillageDefinition* village, bool tutorialMode) {
    if (!SRPopup::init()) return false;
    mpVillage = village;
    mbTutorialMode = tutorialMode;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // The label is made before the layout because its height sets the popup's: a text 44 high
    // gives 44 + 256 = 300. Without a label the height is 256.
    mpText = texts ? texts->CreateLabel(Text("mine_entry_t"), kFontConfigRegular18, engine::TextHAlignment::CENTER, 250)
                   : nullptr;
    const float textHeight = mpText ? mpText->getContentSize().height : 0.f;
    const engine::Size size(kWidth, textHeight + 256.f);
    setContentSize(size);
    if (SRScale9Node* frame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size))
        addChild(frame, -5);
    // The panel is 26 smaller than the frame in both directions, which leaves a border of 13 on
    // every side when centred.
    if (SRGUIBackground* panel = SRGUIBackground::create(engine::Size(size.width - 26.f, size.height - 26.f), true)) {
        panel->setAnchorPoint(0.5f, 0.5f);
        panel->setPosition(size.width / 2.f, size.height / 2.f);
        addChild(panel, 1);
        if (engine::Label* title = texts ? texts->CreateLabel(Text("mine_entry_h"), kFontConfigBold30) : nullptr)
            if (SRScaleBar* top = panel->GetTopRow()) {
                title->setColor(kTitleColor);
                title->setAnchorPoint(0.5f, 0.5f);
                title->setPosition(top->getContentSize().width / 2.f, top->getContentSize().height / 2.f + 4.f);
                top->addChild(title, 2);
            }
    }
    mpButtonMenu = BoardEntry::AddButtonMenu(
        this, 10, [this] { CloseCallback(); }, &mpCloseButton);
    // In tutorial mode the close button is dead, which leaves the pay button as the one to tap.
    if (mpCloseButton) mpCloseButton->setEnabled(!mbTutorialMode);
    char price[32];
    std::snprintf(price, sizeof(price), "%i", GetPrice());
    mpPayButton = SRButton::create(
        kButtonBGColor3, "gui_coins_02.png", price, [this](engine::Ref*) { BuyForMoneyCallback(); }, 147.f);
    // The pay button is the one widget init insists on; the frame, panel, texts and picture may
    // each be missing.
    if (!mpPayButton) return false;
    mpPayButton->setPosition(size.width / 2.f - 2.5f, 64.f);
    mpButtonMenu->addChild(mpPayButton);
    if (mbTutorialMode) {
        mpFinger = FingerPointer::create(-40.f, FingerPointer::kAnimationTap);
        if (mpFinger) {
            // This finger is a child of the pay button and so moves with it, whereas the one from
            // SuggestClosing is a child of the popup.
            mpPayButton->addChild(mpFinger);
            mpFinger->setPositionToParentCenter();
        }
    }
    if (mpText) {
        mpText->setColor(kTextColor);
        mpText->setAnchorPoint(0.5f, 0.5f);
        // The text is centred one button height above the button's own position: for a button 60
        // high, at 64 + 60 = 124. The picture below then goes one text height above that.
        mpText->setPosition(size.width / 2.f, mpPayButton->getPositionY() + mpPayButton->getContentSize().height);
        addChild(mpText, 2);
    }
    Config* config = Config::GetInstance();
    if (const EntityDefinition* entity = config ? config->GetEntityDefinition(kPictureEntityID) : nullptr) {
        const std::string frame = entity->msName + ".png";
        // Asked for only when an atlas lists it, so a missing picture logs nothing.
        if (engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame))
            mpPicture = engine::Sprite::createWithSpriteFrameName(frame);
        if (mpPicture) {
            mpPicture->setPosition(size.width / 2.f, (mpText ? mpText->getPositionY() : 0.f) + textHeight);
            addChild(mpPicture, 2);
        }
    }
    return true;
}

void EnterCavePopup::BuyForMoneyCallback() {
    // Read once, so the amount checked and the amount charged are the same.
    const int price = GetPrice();
    if (!BoardEntry::CanPay(mpScene, kCurrencyCoins, price, "cave enter coins")) return;
    BoardEntry::StopNotifications(this);
    // A price of 0 books nothing, but the entry still goes on.
    if (Profile* profile = Profile::GetInstance(); profile && price > 0)
        profile->IncreaseGoldBy(-price, "cave enter coins");
    BoardEntry::RefreshTopBar(kCurrencyCoins);
    // The moves and the starting tier must be set before leaving, so that they are in place when
    // the board scene is built. Both events are sent even if there is no mine data to write to.
    if (MineData* mine = MineDataOf(mpVillage)) {
        mine->miEntryMoves = kCaveMoves;
        mine->miStartingTier = 0;
    }
    sendEvent(new VRNEvent("MineMovesSet", kVRNEventMineMovesSet, new VRNEventData<int>(kCaveMoves)));
    sendEvent(new VRNEvent("ReachedMineTier", kVRNEventReachedMineTier, new VRNEventData<int>(0)));
    // Kept until the frame ends: leaving may take the popup off its scene.
    retain();
    // Balances the retain above, so the reference count is unchanged once the pool is drained.
    autorelease();
    BoardEntry::LeaveForBoard(this, kBoardModeMine, mpVillage);
}

void EnterCavePopup::CloseCallback() {
    if (mpScene) mpScene->TryToDestroyPopup(mePopupType);
}

void EnterCavePopup::SuggestClosing() {
    // The old finger goes first, so that two are never shown. If there is no close button,
    // AddFinger returns null and mpFinger no longer points at the removed one.
    if (mpFinger) mpFinger->removeFromParentAndCleanup(true);
    mpFinger = BoardEntry::AddFinger(this, mpCloseButton);
}

void EnterCavePopup::CheckForTutorial() {
    TutorialManager* tutorials = TutorialManager::GetInstance();
    Profile* profile = Profile::GetInstance();
    // Nothing is started unless GetCurrentTutorial reports -1, so this check never cuts into
    // another tutorial.
    if (!tutorials || !profile || !mpVillage || tutorials->GetCurrentTutorial() != -1) return;
    if (tutorials->wasTutorialAlreadyPlayed(kTutorialNotEnoughCashToEnterPuzzles) || !mpVillage->GetGameRuleset())
        return;
    const int price = GetPrice();
    if (profile->GetCurrencyValue(kCurrencyCoins) >= price) return;
    // The stock is measured against the full price, not the shortfall: at a price of 100 with 40
    // coins in hand, stock worth 100 starts the tutorial and stock worth 70 does not.
    if (BoardEntry::CashInReaches(mpVillage, price))
        tutorials->tryToPlayTutorial(mpScene, kTutorialNotEnoughCashToEnterPuzzles);
}

void EnterCavePopup::SetInputEnabled(bool on) {
    mbInputEnabled = on;
    // Only the menu as a whole is switched, so this code leaves the close button's own disabled
    // state from tutorial mode as it was.
    if (mpButtonMenu) mpButtonMenu->setEnabled(on);
    SetOnTouchEventsEnabled(on, 0);
}

void EnterCavePopup::HandleShowAnimationFinished() {
    // The base class finishes its own work first; the tutorial check waits until the popup is
    // fully shown.
    SRPopup::HandleShowAnimationFinished();
    CheckForTutorial();
}

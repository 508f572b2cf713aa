/*
 * Builds the loading screen and keeps three things in step: the record behind a slot, the picture
 * on it and the totals in the load bar. A tap makes a slot the current one and opens the cargo
 * popup, which answers through SetResourceInCurrentSlot; that swaps the cargo, corrects the totals
 * and refreshes the go button. Loads stay mere notes until GoToSeaCallback stores the totals,
 * takes the stock and leaves, so closing has nothing to give back. When another popup above is
 * destroyed, the loads are checked against the stock again. The tutorial methods limit which slots
 * respond and wait for an event to end their step.
 */
#include "modes/entry/EnterSeaPopup.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/ResourceDefinition.h"
#include "data/SeaData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "modes/entry/BoardEntry.h"
#include "modes/entry/EnterSeaResourceLoadPopup.h"
#include "modes/entry/SeaLoadBar.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr int kSlotSound = 87;
constexpr int kGoSound = 29;

// A missing frame counts as 0 wide, so init still gets a usable layout from its minimum width.
float FrameWidth(const char* name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? frame->getOriginalSize().width : 0.f;
}

std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// A menu item shows either its normal or its pressed image, and each has its own label. Both must
// change together, or the text would appear or vanish while the slot is held down.
void ShowTapToLoad(engine::MenuItemSprite* slot, bool show) {
    for (engine::Node* image : {slot->getNormalImage(), slot->getSelectedImage()})
        if (engine::Node* label = image ? image->getChildByTag(EnterSeaPopup::TAP_TO_LOAD_TAG) : nullptr)
            label->setVisible(show);
}
}  // namespace

EnterSeaPopup* EnterSeaPopup::create(SRScene* scene, VillageDefinition* village) {
    auto* popup = new EnterSeaPopup(scene);
    if (!popup->init(village)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Expires the weak pointers held by the suggestion listeners. From here on their lock() fails, and
// they end without touching the popup.
EnterSeaPopup::~EnterSeaPopup() { mpAlive.reset(); }

// Sea data on the village's ruleset wins over the village's own. Slot counts are read and the
// final totals written through this one method, so both concern the same object. Null without a
// village.
SeaData* EnterSeaPopup::GetSeaData() const {
    if (!mpVillage) return nullptr;
    if (GameRuleset* ruleset = mpVillage->GetGameRuleset(); ruleset && ruleset->mpSeaData) return ruleset->mpSeaData;
    return mpVillage->GetSeaData();
}

// Laid out from the right edge: the icon ends 6 before it, and the number ends 5 before the icon.
// With a bar 100 wide and an icon 30 wide, the icon covers 64 to 94 and the number ends at 59.
// Without an icon the number ends at 89.
engine::Node* EnterSeaPopup::CreateValueBar(int value, bool ship) {
    SRScaleBar* bar = ship ? SRScaleBar::create("counter_bg_07.png", "counter_bg_08.png", 62.f)
                           : SRScaleBar::create("counter_bg_05.png", "counter_bg_06.png", 62.f);
    if (!bar) return nullptr;
    const engine::Size size = bar->getContentSize();
    float left = size.width - 6.f;
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(ship ? "helm_icon.png" : "palm_icon.png")) {
        const float w = icon->getContentSize().width;
        icon->setPosition(size.width - w / 2.f - 6.f, size.height / 2.f);
        bar->addChild(icon, 1);
        left = icon->getPositionX() - w / 2.f;
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (engine::Label* label = texts ? texts->CreateLabel(std::to_string(value), kFontConfigBold24) : nullptr) {
        label->setColor(ship ? SHIP_MOVES_COLOR : PUZZLE_MOVES_COLOR);
        label->setAnchorPoint(1.f, 0.5f);
        label->setPosition(left - 5.f, size.height / 2.f);
        bar->addChild(label, 1);
    }
    return bar;
}

bool EnterSeaPopup::init(VillageDefinition* village) {
    if (!SRPopup::init()) return false;
    mpVillage = village;
    const SeaData* sea = GetSeaData();
    // The longer row decides the width. Missing sea data or negative counts give 0, and the popup
    // is then built without slots.
    const int n = sea ? std::max({0, sea->miShipSlots, sea->miIslandSlots}) : 0;
    // A slot is two boxes wide, hence n * 2. With 3 slots, boxes of 60 and ship ends of 50 each, c
    // = 360 + 100 - 40 = 420, the panel is 484 and the popup 532 wide. The panel stops growing at
    // 860, which it reaches at c = 796.
    const float c = std::max(400.f, n * 2.f * FrameWidth("wooden_box.png") + FrameWidth("gui_ship_bg_01.png") +
                                        FrameWidth("gui_ship_bg_03.png") - 40.f);
    const float f = std::min(860.f, c + 64.f);
    const engine::Size size(f + 48.f, 542.f);
    if (SRScale9Node* frame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size))
        addChild(frame, -5);
    setContentSize(size);
    const engine::Size panelSize(f, 333.f);
    const engine::Vec2 panelAt(size.width / 2.f - f / 2.f, 107.f);
    // Filled in by AddInnerPanel. While it is null no ship bar is made, and AddSlotGroup then
    // hangs the rows on the popup itself.
    SRScale9Node* cover = nullptr;
    BoardEntry::AddInnerPanel(this, panelSize, panelAt, &cover);
    if (cover) {
        mpShipBar = SRScaleBar::create("gui_ship_bg_01.png", "gui_ship_bg_02.png", "gui_ship_bg_03.png", c);
        if (mpShipBar) {
            mpShipBar->setAnchorPoint(0.5f, 0.5f);
            mpShipBar->setPosition(panelSize.width / 2.f, panelSize.height / 2.f);
            cover->addChild(mpShipBar, 1);
        }
    }
    // Must follow the creation of the ship bar, because AddSlotGroup picks the parent and position
    // of a row by whether mpShipBar is set.
    AddSlotGroup(kBoardModeField);
    AddSlotGroup(kBoardModeMine);

    mpButtonMenu = BoardEntry::AddButtonMenu(this, 1, [this] { CloseCallback(nullptr); });
    if (SRGUIBackground* loadPanel = SRGUIBackground::create(engine::Size(panelSize.width, 72.f), false)) {
        loadPanel->setPosition(size.width / 2.f - panelSize.width / 2.f, size.height - 95.f);
        addChild(loadPanel, 2);
        const GameRuleset* ruleset = village ? village->GetGameRuleset() : nullptr;
        mpLoadBar = SeaLoadBar::create(f - 44.f, ruleset ? ruleset->CalculateMaxShipMoves() : 0);
        if (mpLoadBar) {
            mpLoadBar->setPosition(30.f, (72.f - mpLoadBar->getContentSize().height) / 2.f);
            loadPanel->addChild(mpLoadBar, 2);
        }
    }
    mpGoButton = SRButton::create(
        kButtonBGColor2, "", Text("SEA_OK").c_str(), [this](engine::Ref* sender) { GoToSeaCallback(sender); }, 0.f);
    if (mpGoButton) {
        mpGoButton->SetMargin(30.f);
        mpGoButton->setPosition(size.width / 2.f, 58.f);
        mpButtonMenu->addChild(mpGoButton);
    }
    // Sets the go button from the load bar before anything is loaded; without a load bar it stays
    // disabled.
    UpdateButton();
    RegisterEvents();
    return true;
}

// Builds one row from left to right and registers a record for each slot. The row node takes the
// summed width and is anchored at its centre, so it sits in the middle of the ship whatever the
// number of slots.
void EnterSeaPopup::AddSlotGroup(BoardMode mode) {
    const SeaData* sea = GetSeaData();
    const int count = sea ? std::max(0, mode == kBoardModeField ? sea->miShipSlots : sea->miIslandSlots) : 0;
    engine::Node* row = engine::Node::create();
    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(0.f, 0.f);
    menu->setPosition(0.f, 0.f);
    row->addChild(menu, 2);
    (mode == kBoardModeField ? mpFarmSlotMenu : mpMineSlotMenu) = menu;
    float x = 0.f, tallest = 0.f;
    for (int i = 0; i < count; ++i) {
        engine::MenuItemSprite* slot = CreateSlot(mode);
        if (!slot) continue;
        // The gap goes in front of later slots only, so the row has no loose edge. Slots 120 wide
        // get their centres at 60 and 186, and the row ends up 246 wide.
        if (i > 0) x += 6.f;
        const engine::Size own = slot->getContentSize();
        slot->setPosition(x + own.width / 2.f, own.height / 2.f);
        menu->addChild(slot, 0, kSlotTag);
        auto data = std::make_unique<EnterSeaSlotData>();
        // The level rises along the row, so i = 0 gives 2 and i = 1 gives 3. The cargo popup
        // compares it with a resource's order to decide what is locked.
        data->miLevel = i + 2;
        data->meMode = mode;
        data->mpItem = slot;
        // The map owns the record, while its key and mpItem are plain pointers to the menu item.
        // Raw record pointers handed out by GetSlotsData and GetSlotData stay valid as long as the
        // entry is in the map.
        mmSlots[slot] = std::move(data);
        x += own.width;
        tallest = std::max(tallest, own.height);
    }
    row->setContentSize(engine::Size(x, tallest));
    row->setAnchorPoint(0.5f, 0.5f);
    if (mpShipBar) {
        row->setPosition(mpShipBar->getContentSize().width / 2.f, mode == kBoardModeField ? kFarmRowY : kMineRowY);
        mpShipBar->addChild(row, 3);
    } else {
        addChild(row, 3);
    }
}

// Needs two separate nodes, since a node can have only one parent. Both rows look alike, so the
// mode is not used here.
engine::MenuItemSprite* EnterSeaPopup::CreateSlot(BoardMode) {
    engine::Node* normal = CreateSlotNode();
    engine::Node* pressed = CreateSlotNode();
    if (!normal || !pressed) return nullptr;
    pressed->setScale(0.9f);
    return engine::MenuItemSprite::create(normal, pressed,
                                          [this](engine::Ref* sender) { SlotClickedCallback(sender); });
}

// One box picture serves as both halves, the right one mirrored. Centres lie at 0.5 and 1.5 box
// widths: a box of 60 by 96, also the fallback size without the picture, gives a node of 120 by 96
// with the label at x = 60.
engine::Node* EnterSeaPopup::CreateSlotNode() {
    engine::Node* node = engine::Node::create();
    engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("wooden_box.png");
    engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("wooden_box.png");
    engine::Size box = left ? left->getContentSize() : engine::Size(60.f, 96.f);
    if (left) {
        left->setPosition(box.width / 2.f, box.height / 2.f);
        node->addChild(left);
    }
    if (right) {
        right->setFlippedX(true);
        right->setPosition(1.5f * box.width, box.height / 2.f);
        node->addChild(right);
    }
    node->setContentSize(engine::Size(2.f * box.width, box.height));
    node->setAnchorPoint(0.5f, 0.5f);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (engine::Label* label =
            texts ? texts->CreateLabel(Text("t_load_ship"), kFontConfigRegular20, engine::TextHAlignment::CENTER, 80)
                  : nullptr) {
        label->setColor(TAP_TO_LOAD_COLOR);
        label->setAnchorPoint(0.5f, 0.5f);
        label->setPosition(box.width, box.height / 2.f);
        node->addChild(label, 1, TAP_TO_LOAD_TAG);
    }
    return node;
}

// Stacks the icon on its value bar, overlapping it by 20. With a bar 30 high and an icon 100 high,
// the icon's centre is at 30 + 50 - 20 = 60 and its top at 110, which is also the node's height.
// The resource's own mode, not the slot's row, picks the helm or the palm.
engine::Node* EnterSeaPopup::CreateResourceOnSlot(ResourceDefinition* resource) {
    if (!resource) return nullptr;
    engine::Node* node = engine::Node::create();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(resource->msIconName);
    engine::Node* bar = CreateValueBar(resource->miSeaMoves, resource->meResourceMode == kBoardModeField);
    const engine::Size own = sprite ? sprite->getContentSize() : engine::Size();
    const float barHeight = bar ? bar->getContentSize().height : 0.f;
    if (sprite) {
        sprite->setPosition(own.width / 2.f, barHeight + own.height / 2.f - 20.f);
        node->addChild(sprite, 0);
    }
    if (bar) {
        bar->setAnchorPoint(0.f, 0.f);
        bar->setPosition(own.width / 2.f - bar->getContentSize().width / 2.f, 0.f);
        node->addChild(bar, 1);
    }
    node->setContentSize(engine::Size(own.width, barHeight + own.height - 20.f));
    return node;
}

std::vector<EnterSeaSlotData*> EnterSeaPopup::GetSlotsData() const {
    std::vector<EnterSeaSlotData*> slots;
    for (const auto& [item, data] : mmSlots) {
        (void)item;
        slots.push_back(data.get());
    }
    // The map orders by address: the rows and their levels give the order the popup shows.
    std::sort(slots.begin(), slots.end(), [](const EnterSeaSlotData* a, const EnterSeaSlotData* b) {
        return a->meMode != b->meMode ? a->meMode < b->meMode : a->miLevel < b->miLevel;
    });
    return slots;
}

EnterSeaSlotData* EnterSeaPopup::GetSlotData(const engine::MenuItemSprite* slot) const {
    // The cast only matches the key type of the map; the item is not changed. A null or unknown
    // item finds no entry and gives null, which callers use as their check for a valid slot.
    const auto found = mmSlots.find(const_cast<engine::MenuItemSprite*>(slot));
    return found == mmSlots.end() ? nullptr : found->second.get();
}

std::vector<engine::MenuItemSprite*> EnterSeaPopup::GetSlots(BoardMode mode) const {
    std::vector<engine::MenuItemSprite*> slots;
    if (engine::Menu* menu = GetSlotMenu(mode))
        for (engine::Node* child : menu->getChildren())
            if (auto* item = dynamic_cast<engine::MenuItemSprite*>(child)) slots.push_back(item);
    return slots;
}

// Both totals must reach 1, so a ship loaded from one row alone cannot leave. Has to run after
// each change of the totals, as SetResourceInCurrentSlot does.
void EnterSeaPopup::UpdateButton() {
    if (!mpGoButton) return;
    const bool ready = mpLoadBar && mpLoadBar->GetShipMoves() >= 1.f && mpLoadBar->GetIslandMoves() >= 1;
    mpGoButton->SetNewBGColor(ready ? kButtonBGColor2 : kButtonBGColor5);
    mpGoButton->setEnabled(ready);
}

// ---- slots --------------------------------------------------------------------------------------

void EnterSeaPopup::SlotClickedCallback(engine::Ref* sender) {
    auto* slot = dynamic_cast<engine::MenuItemSprite*>(sender);
    EnterSeaSlotData* data = GetSlotData(slot);
    if (!data) return;
    mpCurrentSlot = slot;
    // During a slot suggestion only the slot carrying the tagged finger opens the cargo popup.
    // SuggestEnteringSea sets the same flag but puts its finger on the go button, without the tag.
    if (mbSuggestedSlotOnly && !slot->getChildByTag(kFingerTag)) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kSlotSound));
    if (mpScene)
        mpScene->TryToAddPopup(kSRPopupTypeEnterSeaResourceLoad,
                               new EnterSeaResourceLoadPopupData(this, mpVillage, data->meMode, data->mpResource,
                                                                 data->miLevel, mbAllowEmptyStock),
                               false);
}

// Works on mpCurrentSlot, so a caller must set that first; before any slot was chosen nothing
// happens. The cargo popup and HandleEvent both change loads through here, which keeps record,
// totals, picture and button in agreement.
void EnterSeaPopup::SetResourceInCurrentSlot(ResourceDefinition* resource) {
    EnterSeaSlotData* data = GetSlotData(mpCurrentSlot);
    if (!data) return;
    ResourceDefinition* old = data->mpResource;
    data->mpResource = resource;
    // The cargo's own mode selects the total, and the sign adds or removes it. Replacing a farm
    // resource worth 5 by one worth 8 runs -5 and then +8, so the ship moves rise by 3. Null cargo
    // changes nothing, which covers both filling an empty slot and emptying a full one.
    auto apply = [this](const ResourceDefinition* cargo, int sign) {
        if (!cargo || !mpLoadBar) return;
        if (cargo->meResourceMode == kBoardModeField)
            mpLoadBar->AddShipMoves(sign * cargo->miSeaMoves, true);
        else
            mpLoadBar->AddIslandMoves(sign * cargo->miSeaMoves, true);
    };
    apply(old, -1);
    apply(resource, 1);
    if (engine::Node* shown = mpCurrentSlot->getChildByTag(kResourceOnSlotTag)) shown->removeFromParentAndCleanup(true);
    // Shown first and hidden again only once a new picture is in place, so an emptied slot, or one
    // whose picture could not be made, still carries the text.
    ShowTapToLoad(mpCurrentSlot, true);
    if (resource)
        if (engine::Node* shown = CreateResourceOnSlot(resource)) {
            shown->setAnchorPoint(0.5f, 0.5f);
            const engine::Size size = mpCurrentSlot->getContentSize();
            shown->setPosition(size.width / 2.f, size.height / 2.f);
            mpCurrentSlot->addChild(shown, 2, kResourceOnSlotTag);
            ShowTapToLoad(mpCurrentSlot, false);
        }
    UpdateButton();
}

void EnterSeaPopup::GoToSeaCallback(engine::Ref*) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kGoSound));
    BoardEntry::StopNotifications(this);
    // Input goes off before any stock is taken, because a second run of this callback would take
    // another unit for each load.
    if (mpScene) mpScene->SetInputEnabled(false);
    // The cast drops fractions: 12.7 becomes 12. The go button needs at least 1, so an enabled
    // button does not lead to 0 ship moves.
    const int ship = mpLoadBar ? static_cast<int>(mpLoadBar->GetShipMoves()) : 0;
    const int island = mpLoadBar ? mpLoadBar->GetIslandMoves() : 0;
    if (SeaData* sea = GetSeaData()) {
        sea->miShipMoves = ship;
        sea->miIslandMoves = island;
    }
    // One unit of each load leaves the village; a unit it no longer holds is not taken, so no
    // stock goes below 0 (with allow-empty-stock the tutorial loads what the village lacks).
    if (mpVillage)
        for (const EnterSeaSlotData* data : GetSlotsData()) {
            // The stock is read anew for each slot. With one unit left and the same resource in
            // two slots, the first slot takes it and the second finds 0 and takes nothing; the
            // moves of both still count.
            if (data->mpResource && mpVillage->GetResourceQuantity(data->mpResource->miResourceID) >= 1)
                mpVillage->ChangeResourceQuantity(data->mpResource->miResourceID, -1, true);
        }
    // Kept until the frame ends: leaving may take the popup off its scene.
    retain();
    autorelease();
    BoardEntry::LeaveForBoard(this, kBoardModeSea, mpVillage);
    // Sent last, when totals and stock are settled. It carries both totals and ends the wait
    // started by SuggestEnteringSea.
    sendEvent(new VRNEvent("SeaMovesSet", kVRNEventSeaMovesSet, new ActionIntIntData(ship, island)));
}

// Needs no refund or unloading, as the village's stock has not been touched yet.
void EnterSeaPopup::CloseCallback(engine::Ref*) { SelfDestroy(); }

void EnterSeaPopup::SetCloseButtonEnabled(bool on) {
    // The slot menus are left as they are, unlike in SetInputEnabled. The go button sits in this
    // menu too, so the menu's state applies to it as well as to the close button.
    if (mpButtonMenu) mpButtonMenu->setEnabled(on);
}

// ---- SRPopup and the bus ------------------------------------------------------------------------

void EnterSeaPopup::HidePopup(float, bool destroy) {
    // A cargo popup on top is hidden first, since it serves a slot of this one and would otherwise
    // stay behind alone. The check for one already on its way out avoids hiding it twice. Both use
    // kHideTime, whatever duration was passed.
    if (mpScene)
        if (SRPopup* top = mpScene->GetTopmostPopup();
            top && top != this && top->mePopupType == kSRPopupTypeEnterSeaResourceLoad && !top->mbHiddenForDestruction)
            top->HidePopup(kHideTime, destroy);
    SRPopup::HidePopup(kHideTime, destroy);
}

void EnterSeaPopup::SetInputEnabled(bool on) {
    mbInputEnabled = on;
    if (mpButtonMenu) mpButtonMenu->setEnabled(on);
    if (mpFarmSlotMenu) mpFarmSlotMenu->setEnabled(on);
    if (mpMineSlotMenu) mpMineSlotMenu->setEnabled(on);
}

void EnterSeaPopup::RegisterEvents() { registerListener(this, kVRNEventPopupDestroyed); }

bool EnterSeaPopup::HandleEvent(const VRNEvent* event) {
    if (!event || event->GetType() != kVRNEventPopupDestroyed || !mpScene || !mpVillage) return false;
    auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
    const SRPopup* destroyed = data ? data->value : nullptr;
    // The cargo popup is left out on purpose: with allow-empty-stock a resource the village has
    // none of may just have been loaded, and the check below would unload it at once.
    if (mpScene->GetTopmostPopup() != this || !destroyed || destroyed->mePopupType == kSRPopupTypeEnterSeaResourceLoad)
        return false;
    for (const EnterSeaSlotData* slot : GetSlotsData())
        if (slot->mpResource && mpVillage->GetResourceQuantity(slot->mpResource->miResourceID) < 1) {
            // SetResourceInCurrentSlot only knows the current slot, so each slot to be emptied is
            // made current first. The loop runs over a separate list of records, which emptying a
            // slot does not alter.
            mpCurrentSlot = slot->mpItem;
            SetResourceInCurrentSlot(nullptr);
        }
    return false;
}

// ---- tutorials ----------------------------------------------------------------------------------

void EnterSeaPopup::DropFinger() {
    if (!mpFinger) return;
    mpFinger->fadeOutAndRemove();
    // Cleared at once because the finger removes itself after fading; a kept pointer could outlive
    // it. A second call then does nothing.
    mpFinger = nullptr;
}

void EnterSeaPopup::SuggestSelectingFarmResourcesSlot(std::function<void()> done) {
    SuggestSelectingSlot(kBoardModeField, std::move(done));
}

void EnterSeaPopup::SuggestSelectingMineResourcesSlot(std::function<void()> done) {
    SuggestSelectingSlot(kBoardModeMine, std::move(done));
}

void EnterSeaPopup::SuggestSelectingSlot(BoardMode mode, std::function<void()> done) {
    mbSuggestedSlotOnly = true;
    DropFinger();
    const std::vector<engine::MenuItemSprite*> slots = GetSlots(mode);
    if (slots.empty()) return;
    engine::MenuItemSprite* first = slots.front();
    mpFinger = FingerPointer::create(-40.f, FingerPointer::kAnimationTap);
    if (!mpFinger) return;
    const engine::Size size = first->getContentSize();
    mpFinger->setPosition(size.width / 2.f, size.height / 2.f);
    mpFinger->setOpacity(0);
    // The tag is what SlotClickedCallback looks for to let this slot through, and the high order
    // draws the finger above any cargo picture.
    first->addChild(mpFinger, INT_MAX, kFingerTag);
    mpFinger->fadeIn();
    // The listener ends by itself once the popup is gone (destroyed, or with its scene).
    std::weak_ptr<EnterSeaPopup*> alive = mpAlive;
    // Returning true ends the listener, false keeps it waiting. A cargo popup closed with no
    // resource, or with one of the other row's mode, leaves the suggestion running.
    runOnEvent(kVRNEventSeaResourcePicked, [alive, mode, done](const VRNEvent* event) {
        const std::shared_ptr<EnterSeaPopup*> popup = alive.lock();
        if (!popup) return true;
        auto* data = event ? event->GetDataAs<VRNEventData<ResourceDefinition*>>() : nullptr;
        if (!data || !data->value || data->value->meResourceMode != mode) return false;
        (*popup)->DropFinger();
        (*popup)->mbSuggestedSlotOnly = false;
        // Called after the finger and the flag are cleared, so the callback can start the next
        // suggestion without having its state wiped.
        if (done) done();
        return true;
    });
}

void EnterSeaPopup::SuggestEnteringSea(std::function<void()> done) {
    mbSuggestedSlotOnly = true;
    DropFinger();
    if (!mpGoButton) return;
    mpFinger = FingerPointer::create(-40.f, FingerPointer::kAnimationTap);
    if (!mpFinger) return;
    const engine::Size size = mpGoButton->getContentSize();
    mpFinger->setPosition(size.width / 2.f, size.height / 2.f);
    mpFinger->setOpacity(0);
    mpGoButton->addChild(mpFinger, INT_MAX);
    mpFinger->fadeIn();
    std::weak_ptr<EnterSeaPopup*> alive = mpAlive;
    // Waits for the event GoToSeaCallback sends at its end, so the callback runs when the totals
    // are already stored.
    runOnEvent(kVRNEventSeaMovesSet, [alive, done](const VRNEvent*) {
        const std::shared_ptr<EnterSeaPopup*> popup = alive.lock();
        if (!popup) return true;
        (*popup)->mbSuggestedSlotOnly = false;
        if (done) done();
        return true;
    });
}

/*
 * Lists the resources that fit one slot of the sea popup and reports the player's pick. What each
 * entry shows depends on the stock, on what the other slots already carry and on the slot's level.
 * A pick first updates the slot beneath and then goes through CloseCallback, which announces the
 * result and ends the popup. The popup itself changes no stock; it only reads it.
 */
#include "modes/entry/EnterSeaResourceLoadPopup.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "modes/entry/BoardEntry.h"
#include "modes/entry/EnterSeaPopup.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr int kPickSound = 71;
const engine::Color3B kHeaderColor(99, 63, 39);
}  // namespace

EnterSeaResourceLoadPopup* EnterSeaResourceLoadPopup::create(SRScene* scene, EnterSeaPopup* seaPopup,
                                                             VillageDefinition* village, BoardMode mode,
                                                             ResourceDefinition* loaded, int slotLevel,
                                                             bool allowEmptyStock) {
    auto* popup = new EnterSeaResourceLoadPopup(scene);
    if (!popup->init(seaPopup, village, mode, loaded, slotLevel, allowEmptyStock)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The bars are children of the panel, not of the menu items, and are found by resource id plus an
// offset. Null for a resource that got no bar because it was locked or faded.
engine::Node* EnterSeaResourceLoadPopup::GetValueBar(int resourceId) const {
    return mpPanel ? mpPanel->getChildByTag(resourceId + kValueBarTagOffset) : nullptr;
}

// Returns false when the inner panel cannot be made, and create then deletes the popup. The
// resource passed as loaded is what the slot holds now; it marks the current entry and is what
// closing without a pick reports.
bool EnterSeaResourceLoadPopup::init(EnterSeaPopup* seaPopup, VillageDefinition* village, BoardMode mode,
                                     ResourceDefinition* loaded, int slotLevel, bool allowEmptyStock) {
    if (!SRPopup::init()) return false;
    mpSeaPopup = seaPopup;
    mpVillage = village;
    meMode = mode;
    mpCurrentResource = loaded;
    mbAllowEmptyStock = allowEmptyStock;
    const engine::Size size(585.f, 413.f);
    if (SRScale9Node* frame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size))
        addChild(frame, -10);
    setContentSize(size);
    const engine::Size panelSize(540.f, 300.f);
    SRScale9Node* panel = BoardEntry::AddInnerPanel(this, panelSize, engine::Vec2(size.width / 2.f - 270.f, 22.f));
    if (!panel) return false;
    mpPanel = panel;

    // The row kind's resources that give sea moves, by food order.
    const std::vector<ResourceDefinition*> listed = BoardEntry::ActiveTileResources(
        [mode](const ResourceDefinition* r) { return r->meResourceMode == mode && r->miSeaMoves > 0; });
    auto stock = [village](const ResourceDefinition* resource) {
        return village ? village->GetResourceQuantity(resource->miResourceID) : 0;
    };
    // Holds only if empty stock is allowed and not one listed resource is in stock. A single unit
    // of any of them turns it off, and the normal stock rules apply.
    const bool forced = allowEmptyStock && std::none_of(listed.begin(), listed.end(),
                                                        [&stock](const ResourceDefinition* r) { return stock(r) > 0; });

    mpResourceMenu = engine::Menu::create();
    mpResourceMenu->setAnchorPoint(0.f, 0.f);
    mpResourceMenu->setPosition(0.f, 0.f);
    panel->addChild(mpResourceMenu, 2);
    const std::vector<EnterSeaSlotData*> slots = seaPopup ? seaPopup->GetSlotsData() : std::vector<EnterSeaSlotData*>();
    for (size_t k = 0; k < listed.size(); ++k) {
        ResourceDefinition* resource = listed[k];
        // Loading takes nothing from the village until going to sea, so units already on the ship
        // must be subtracted here. All slots count, including the one being filled: a stock of 3
        // with the resource in two slots leaves 1 free, and a stock of 1 held by this very slot
        // leaves 0.
        const int loadedCount =
            static_cast<int>(std::count_if(slots.begin(), slots.end(), [resource](const EnterSeaSlotData* slot) {
                return slot->mpResource == resource;
            }));
        const int free = stock(resource) - loadedCount;
        // Only the first listed resource is forced. It is offered with a count of 1 and not faded,
        // so the tutorial can load something from an empty village.
        const bool isForced = forced && k == 0;
        const bool current = resource == mpCurrentResource;
        // A slot takes resources up to its own level: the first slot of a row, level 2, accepts
        // orders up to 2 and locks order 3, which the next slot accepts.
        const bool locked = slotLevel < resource->miOrder;
        const bool faded = free < 1 && !isForced;
        engine::MenuItemSprite* item = GUINodes::CreateResourceMenuItem(
            resource, isForced ? 1 : free, [this](engine::Ref* sender) { ResourceClickedCallback(sender); },
            engine::Size(kItemSize, kItemSize), current, faded, locked, current);
        if (!item) continue;
        const engine::Size own = item->getContentSize();
        // Fills the grid row by row. Columns start at x = 15, 142, 269 and so on; the first row's
        // bottom is at 300 - 135 = 165 and the second's at 165 - 138 = 27.
        const int c = static_cast<int>(k) % kColumns, r = static_cast<int>(k) / kColumns;
        item->setPosition(15.f + 127.f * c + own.width / 2.f,
                          (panelSize.height - 135.f) - 138.f * r + own.height / 2.f);
        // ResourceClickedCallback reads the resource back from here; an item without it would
        // ignore taps.
        item->setUserData(resource);
        mpResourceMenu->addChild(item);
        mvResourceItems.push_back(item);
        // Only entries that can be loaded show their value. The bar hangs below the item and
        // overlaps it by 7, and it goes one layer above the menu so that the item does not cover
        // it.
        if (!locked && !faded)
            if (engine::Node* bar = EnterSeaPopup::CreateValueBar(resource->miSeaMoves, mode == kBoardModeField)) {
                bar->setAnchorPoint(0.5f, 0.5f);
                bar->setPosition(item->getPositionX(),
                                 item->getPositionY() - own.height / 2.f - bar->getContentSize().height / 2.f + 7.f);
                panel->addChild(bar, mpResourceMenu->getLocalZOrder() + 1, resource->miResourceID + kValueBarTagOffset);
            }
    }

    // Takes the height left over by the panel, two margins of 22 and a gap of 5: 413 - 300 - 44 -
    // 5 = 64. The header then starts at y = 327, 5 above the panel's top at 322.
    const float headerHeight = size.height - panelSize.height - 2.f * 22.f - 5.f;
    if (SRGUIBackground* header = SRGUIBackground::create(engine::Size(panelSize.width, headerHeight), false)) {
        header->setPosition(size.width / 2.f - 270.f, size.height - headerHeight - 22.f);
        addChild(header, 2);
        LocalisationManager* texts = LocalisationManager::GetInstance();
        const std::string key = mode == kBoardModeField ? "go_to_sea_ship" : "go_to_sea_island";
        if (engine::Label* label =
                texts ? texts->CreateLabel(texts->GetValue(key), kFontConfigRegular20, engine::TextHAlignment::CENTER,
                                           static_cast<int>(size.width - 40.f))
                      : nullptr) {
            label->setColor(kHeaderColor);
            label->setAnchorPoint(0.5f, 0.5f);
            // On the pale part above the header's dark bottom row, where the dark text reads whole.
            const float bottom = header->GetBottomRow() ? header->GetBottomRow()->getContentSize().height : 0.f;
            label->setPosition(panelSize.width / 2.f, (bottom + headerHeight) / 2.f);
            header->addChild(label, 1);
        }
    }
    mpButtonMenu = BoardEntry::AddButtonMenu(this, 1, [this] { CloseCallback(nullptr); });
    return true;
}

void EnterSeaResourceLoadPopup::ResourceClickedCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(sender);
    auto* resource = item ? static_cast<ResourceDefinition*>(item->getUserData()) : nullptr;
    if (!resource) return;
    // Picking the resource the slot already holds unloads it, so the choice becomes null and
    // SetResourceInCurrentSlot empties the slot.
    ResourceDefinition* choice = resource == mpCurrentResource ? nullptr : resource;
    // Must be set before CloseCallback, which sends this field as the result.
    mpCurrentResource = choice;
    // The sea popup is told only while it is still open beneath.
    if (mpSeaPopup && mpScene && mpScene->IsPopupOnStack(mpSeaPopup)) mpSeaPopup->SetResourceInCurrentSlot(choice);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kPickSound));
    // Comes after the slot was updated, so listeners to the event, such as a tutorial step, find
    // the sea popup with its new load and totals.
    CloseCallback(nullptr);
}

void EnterSeaResourceLoadPopup::CloseCallback(engine::Ref*) {
    // Sent on a plain close too, then with the resource the slot already held, or null for an
    // empty slot. Listeners must therefore not take the event as proof of a new pick. It goes out
    // before SelfDestroy, while the popup is still there to send it.
    sendEvent(new VRNEvent("SeaResourcePicked", kVRNEventSeaResourcePicked,
                           new VRNEventData<ResourceDefinition*>(mpCurrentResource)));
    SelfDestroy();
}

void EnterSeaResourceLoadPopup::SetInputEnabled(bool on) {
    // The menus are checked because each is null until init has built it.
    mbInputEnabled = on;
    if (mpButtonMenu) mpButtonMenu->setEnabled(on);
    if (mpResourceMenu) mpResourceMenu->setEnabled(on);
}

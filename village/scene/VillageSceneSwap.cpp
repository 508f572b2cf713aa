// The building context menu's two ways on: swap mode (moving a building to another slot of its
// type for coins, exchanging it with the building there) and painting a building's roof and walls.

#include <algorithm>
#include <string>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/buildings/VillageBuildingMenu.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/popups/PaintPopup.h"
#include "village/scene/VillageScene.h"
#include "village/scene/VillageSceneHelpers.h"

using villagescene::PlaySound;
using villagescene::ZOrderOverBuilding;

namespace {
constexpr const char* kTag = "VillageScene";
constexpr int kMenuSound = 87;
constexpr int kSelectSlotSound = 88;
constexpr int kBuildSound = 38;
constexpr int kPaintSound = 74;
constexpr int kTopBarCoins = 1;
// Time from the start of the paint animation until the building itself takes the new colours.
constexpr float kPaintRecolourSeconds = 1.5f;
constexpr const char* kPaintAnimationFile = "Animations/paint_animation.sam";

// Without a config the price is 0, which onSwapSlotClicked handles as a free swap.
int SwapPrice() {
    const Config* config = Config::GetInstance();
    return config ? config->miSwapBuildingsPrice : 0;
}
}  // namespace

// ---- the context menu -----------------------------------------------------------------------

void VillageScene::SpawnBuildingContextMenu(MapSlotDefinition* slot, const engine::Vec2& position) {
    // One menu at a time: while mpBuildingMenu is set, a further request does nothing, not even
    // play the sound.
    if (!slot || !mpContextMenuLayer || !mpMapSprite || mpBuildingMenu) return;
    PlaySound(kMenuSound);
    const Config* config = Config::GetInstance();
    // Null for an empty slot, a missing config or an unknown entity. The menu is built from this
    // record, so all three end in the warning below.
    EntityDefinition* entity =
        config && slot->HasBuilding() ? config->GetEntityDefinition(slot->GetCurrentEntityID()) : nullptr;
    if (!entity) {
        ENGINE_WARN(kTag, "slot %d: no entity record for its building; no menu", slot->miID);
        return;
    }
    // The position is given in the map's space, but the menu lives on its own layer. Going through
    // world space puts it over the building wherever the map is scrolled.
    const engine::Vec2 screen = mpMapSprite->convertToWorldSpace(position);
    VillageBuildingMenu* menu = VillageBuildingMenu::create(screen, entity, mpVillageDefinition);
    if (!menu) return;
    menu->setPosition(mpContextMenuLayer->convertToNodeSpace(screen));
    mpContextMenuLayer->addChild(menu);
    mpBuildingMenu = menu;
    if (mpIconsMenu) {
        // Icons under the menu would take its taps.
        for (engine::Node* node : {menu->GetLabelNode(), static_cast<engine::Node*>(menu->GetPaintButtonNode()),
                                   static_cast<engine::Node*>(menu->GetSwapButtonNode())}) {
            if (!node || !node->getParent()) continue;
            const engine::Rect box = node->getBoundingBox();
            const engine::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
            // Both corners are converted separately so that the parent's scale counts. A box from
            // (10, 10) to (30, 20) under a parent scaled by 2 at world (100, 0) becomes (120, 20)
            // to (160, 40), which is 40 by 20 instead of 20 by 10.
            const engine::Vec2 high =
                node->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
            const engine::Rect world(low.x, low.y, high.x - low.x, high.y - low.y);
            for (engine::Node* icon : mpIconsMenu->getChildren()) {
                auto* item = dynamic_cast<engine::MenuItem*>(icon);
                if (!item || !icon->getParent()) continue;
                const engine::Rect iconBox = icon->getBoundingBox();
                const engine::Vec2 iconLow = icon->getParent()->convertToWorldSpace(iconBox.origin);
                if (world.intersectsRect(engine::Rect(iconLow.x, iconLow.y, iconBox.size.width, iconBox.size.height)))
                    item->setEnabled(false);
            }
        }
    }
    menu->fadeIn();
    // One paintable part is enough for the button; the village's own painting flag must be set as
    // well.
    const bool paintable = slot->IsRoofPaintable() || slot->IsWallPaintable();
    menu->setPaintButtonVisible(mpVillageDefinition && mpVillageDefinition->mbPaintingEnabled && paintable);
    // Swapping accepts only slots with the same miSpotType, so with a count of one there would be
    // no other place to choose.
    menu->setSwapButtonVisible(mpVillageDefinition && mpVillageDefinition->mbSwappingEnabled &&
                               SpotMarkersCount(slot->miSpotType) > 1);
    // The building is looked up when the button is tapped, not when the menu opens, and can be
    // null by then. mpPaintSlot is set before the popup is requested, so the slot being painted is
    // already known when it appears.
    menu->SetPaintCallback([this, slot] {
        const Config* configuration = Config::GetInstance();
        EntityDefinition* building = configuration && slot->HasBuilding()
                                         ? configuration->GetBuildingDefinition(slot->GetCurrentEntityID())
                                         : nullptr;
        mpPaintSlot = slot;
        TryToAddPopup(kSRPopupTypePaint, new PaintPopupData(building, slot->mRoofColor, slot->mWallsColor), false);
    });
    menu->SetSwapCallback([this, slot] { StartSwapMode(slot); });
}

// ---- swap mode ------------------------------------------------------------------------------

void VillageScene::StartSwapMode(MapSlotDefinition* source) {
    // Starts only from the normal mode and only with a building to move. SwapStep relies on this:
    // it takes for granted that the target holds a building after the exchange.
    if (meMode != kVillageSceneModeNormal || !source || !source->HasBuilding()) return;
    // The mode must be set before anything can fail, because EndSwapMode returns at once in any
    // other mode. Set later, the failed start below would leave its changes in place.
    meMode = kVillageSceneModeSwap;
    mpSwapSourceSlot = source;
    Config* config = Config::GetInstance();
    EntityDefinition* entity = config ? config->GetEntityDefinition(source->GetCurrentEntityID()) : nullptr;
    if (!entity || !SpawnSpotsMakersForEntity(entity, kVillageMarkerSwap, true)) {
        EndSwapMode(false);
        return;
    }
    if (mpIconsMenu)
        for (engine::Node* icon : mpIconsMenu->getChildren()) icon->setVisible(false);
    HideInterfaceForSwapAndBuildMode();
    SetBuildingMarksVisible(false);
    ShowBarContent(mpSwapSpotNotification);
    std::vector<engine::Node*> markers;
    for (const auto& [slot, marker] : mmSpotMarkers) {
        (void)slot;
        markers.push_back(marker);
    }
    FocusViewOnBestMapElement(markers);
    // config cannot be null here: entity was obtained from it, and a null entity has already
    // returned.
    if (EntityGraphicalRepresentation* ghost = config->GenerateBuildingFromStruct(entity, true)) {
        // The ghost is generated from the entity record, which does not know this slot's paint, so
        // the colours are copied from the slot.
        ghost->setRoofColor(source->mRoofColor);
        ghost->setWallsColor(source->mWallsColor);
        SetGhostEntity(ghost);
    }
    // The ghost stands in for the real building, which remains in its slot, merely hidden, until
    // SwapStep or EndSwapMode shows it again.
    if (source->mpBuilding) source->mpBuilding->setVisible(false);
    // ShowGhostEntity is given no slot, so the selection has to be set before the call, as
    // onSwapSlotClicked does too.
    mpSelectedSlot = source;
    ShowGhostEntity(true);
    sendEvent(new VRNEvent("VRNEventType::kVRNEventSwapModeStarted", kVRNEventSwapModeStarted));
}

// Swapping takes two taps. The first on another slot of the same type moves the ghost and asks for
// confirmation; a tap on the slot that already is mpGhostSlot pays and starts the exchange.
void VillageScene::onSwapSlotClicked(MapSlotDefinition* slot) {
    mpSelectedSlot = slot;
    if (!slot || !mpSwapSourceSlot || slot->miSpotType != mpSwapSourceSlot->miSpotType) return;
    if (slot != mpGhostSlot) {
        PlaySound(kSelectSlotSound);
        ShowGhostEntity(false);
        ShowBarContent(mpSwapConfirmNotification);
        return;
    }
    // Putting the building back where it came from is free. With a price of 50, a tap on the
    // source slot gives 0: the balance test passes even with no coins, no event is sent, and
    // SwapStep skips the exchange.
    const int price = slot == mpSwapSourceSlot ? 0 : SwapPrice();
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    // Nothing has been charged yet and swap mode goes on, so the player can get coins and tap the
    // same slot again.
    if (profile->GetCurrencyValue(kCurrencyCoins) < price) {
        ShowPopupForMoreCurrency(kCurrencyCoins, "swap buildings");
        return;
    }
    // Sent before the payment and the exchange: with 120 coins and a price of 50 the event reports
    // 120, and its last value tells whether the target was occupied beforehand.
    if (price > 0 && Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance())
            analytics->SendFuseboxxEvent(new FuseboxxEventBuildingMoved(
                GetVillageID(), profile->Level, price, profile->GetCurrencyValue(kCurrencyCoins),
                profile->GetCurrencyValue(kCurrencyRunes), slot->HasBuilding()));
    profile->IncreaseGoldBy(-price, "swap building");
    if (price > 0)
        if (TopBar* bar = GetTopBar()) bar->UpdateParts(kTopBarCoins, true);
    SwapSlot();
}

// Plays the exchange as a timed sequence: the animation starts now, SwapStep moves the buildings
// after kBuildPlaceSeconds, and the last step ends the mode. The price has already been taken by
// onSwapSlotClicked.
void VillageScene::SwapSlot() {
    MapSlotDefinition* source = mpSwapSourceSlot;
    MapSlotDefinition* target = mpSelectedSlot;
    if (!source || !target) return;
    // Input stays off until the last step of the sequence below. A tap in between could otherwise
    // change the selection or pay a second time.
    SetInputEnabled(false);
    if (mpMapSprite) {
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kBuildAnimationFile);
        engine::AnimationNode* animation = engine::AnimationNode::create(path);
        // A missing animation costs just the effect; the swap and its timing go on as usual.
        if (animation && animation->isLoaded()) {
            animation->setPosition(target->mPosition);
            mpMapSprite->addChild(animation, ZOrderOverBuilding(*target, source->mpBuilding), kBuildAnimationTag);
            animation->playSectionAndRemove("build");
        } else {
            ENGINE_WARN(kTag, "%s: the build animation does not load", kBuildAnimationFile);
        }
    }
    RemoveSwapPriceBadge();
    RemoveSpotsMarkers(true);
    HideBar();
    PlaySound(kBuildSound);
    mbBuildSequenceRunning = true;
    // The second delay is the remainder, so the whole sequence lasts kBuildSequenceSeconds. With 1
    // second to place and 3 in all, the buildings move at 1 and the mode ends at 3. The slots are
    // captured by value, so later changes to the members do not affect the step.
    runAction(engine::Sequence::create(engine::DelayTime::create(kBuildPlaceSeconds),
                                       engine::CallFunc::create([this, source, target] { SwapStep(source, target); }),
                                       engine::DelayTime::create(kBuildSequenceSeconds - kBuildPlaceSeconds),
                                       engine::CallFunc::create([this] {
                                           mbBuildSequenceRunning = false;
                                           SetInputEnabled(true);
                                           EndSwapMode(true);
                                       }),
                                       nullptr));
}

// Exchanges the slots' contents and then brings the graphics into line with them. The ghost goes
// first, since the real building takes its place.
void VillageScene::SwapStep(MapSlotDefinition* source, MapSlotDefinition* target) {
    HideGhostEntity();
    if (mpGhostSprite) mpGhostSprite->removeFromParentAndCleanup(true);
    mpGhostSprite = nullptr;
    // When the player chose the original slot there is nothing to exchange. The loop below then
    // visits the same slot twice, which simply shows the hidden building again.
    if (source != target) source->Swap(target);
    for (MapSlotDefinition* slot : {source, target}) {
        // After a move to a free slot the source is empty and is passed over.
        EntityGraphicalRepresentation* building = slot->HasBuilding() ? slot->mpBuilding : nullptr;
        if (!building) continue;
        building->setPosition(slot->mPosition + building->mPositionOffset);
        // Buildings further down the map are drawn in front. With a base of 1000, a slot at y 300
        // gets order 700 and one at y 200 gets 800, so the order must be recomputed whenever a
        // building changes slots.
        building->setLocalZOrder(static_cast<int>(building->miZOrderBase - slot->mPosition.y));
        building->setVisible(true);
    }
    // The source ends up empty after a move to a free slot and occupied after an exchange, so its
    // two groups of items are switched one way or the other. The target is always occupied here
    // and needs no such choice.
    if (!source->HasBuilding()) {
        ShowRemoveGroupItemsUnderSlot(source, true);
        HideUnlockGroupItemsUnderSlot(source, true);
    } else {
        HideRemoveGroupItemsUnderSlot(source, true);
        ShowUnlockGroupItemsUnderSlot(source, true);
    }
    HideRemoveGroupItemsUnderSlot(target, true);
    ShowUnlockGroupItemsUnderSlot(target, true);
}

// The argument is ignored, so a failed start and a finished swap are cleaned up alike. Outside
// swap mode the call does nothing, which makes a second call harmless.
void VillageScene::EndSwapMode(bool) {
    if (meMode != kVillageSceneModeSwap) return;
    // Holds when nothing was moved or two buildings changed places: the source's building must be
    // visible again. After a move to a free slot the source is empty, and SwapStep has already set
    // its items.
    if (MapSlotDefinition* source = mpSwapSourceSlot; source && source->HasBuilding()) {
        HideGhostEntity();
        if (source->mpBuilding) source->mpBuilding->setVisible(true);
        ShowUnlockGroupItemsUnderSlot(source, true);
        HideRemoveGroupItemsUnderSlot(source, true);
    }
    RefreshAndShowBuildingIcons();
    ShowInterfaceForSwapAndBuildMode();
    ShowExclamationMarks();
    HideBar();
    // Repeated for the case in which the source is empty and the block above was skipped.
    HideGhostEntity();
    if (mpGhostSprite) mpGhostSprite->removeFromParentAndCleanup(true);
    mpGhostSprite = nullptr;
    RemoveSwapPriceBadge();
    RemoveSpotsMarkers(true);

    // The scene, the profile and the time are saved inside one transaction, so the new layout and
    // the coins paid for it belong to the same save. Without a store the saves are still made,
    // just not grouped.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    Save();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    if (TimeManager* time = TimeManager::getInstance()) time->Save(false);
    if (store) store->finishTransaction();

    // Cleared only now because the steps above still need the source. The mode returns to normal
    // before the event goes out, so its listeners find the scene ready for a new swap.
    mpSwapSourceSlot = nullptr;
    mpSelectedSlot = nullptr;
    SetGhostEntity(nullptr);
    meMode = kVillageSceneModeNormal;
    sendEvent(new VRNEvent("VRNEventType::kVRNEventSwapModeEnded", kVRNEventSwapModeEnded));
}

// Call it before RemoveSpotsMarkers, as SwapSlot and EndSwapMode do. In the other order the
// pointer could refer to a node that is already gone.
void VillageScene::RemoveSwapPriceBadge() {
    // It lives on the markers layer, which the markers' removal empties.
    if (mpSwapPriceNode) mpSwapPriceNode->removeFromParentAndCleanup(true);
    mpSwapPriceNode = nullptr;
}

// The badge is made on first use and afterwards only moved, so its price is the one read at
// creation. A slot without a marker hides it instead of removing it.
void VillageScene::ShowSwapPriceBadge(MapSlotDefinition* slot) {
    // A null slot is turned into the end iterator, so one test covers both no slot and no marker.
    auto marker = slot ? mmSpotMarkers.find(slot) : mmSpotMarkers.end();
    if (marker == mmSpotMarkers.end() || !mpMarkersLayer) {
        if (mpSwapPriceNode) mpSwapPriceNode->setVisible(false);
        return;
    }
    if (!mpSwapPriceNode) {
        mpSwapPriceNode = SRCounter::create(std::to_string(SwapPrice()), SRCounter::kCounterBackground2);
        if (!mpSwapPriceNode) return;
        mpMarkersLayer->addChild(mpSwapPriceNode, 1000);
    }
    const engine::Node* node = marker->second;
    const engine::Rect box = node->getBoundingBox();
    // Anchored at its bottom middle, the badge sits on the marker's top edge: for a marker box
    // from (100, 200) to (160, 250) it stands at (130, 250). The box is in the space of the
    // marker's parent, so this fits markers that are direct children of mpMarkersLayer.
    mpSwapPriceNode->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    mpSwapPriceNode->setPosition(box.getMidX(), box.getMaxY());
    mpSwapPriceNode->setVisible(true);
}

// ---- painting -------------------------------------------------------------------------------

void VillageScene::Paint(MapSlotDefinition* slot, const engine::Color3B& roof, const engine::Color3B& walls) {
    // Stores and saves the colours first, then plays the animation, and recolours the building
    // while it runs. No coins are taken here.
    if (!slot || !slot->HasBuilding() || !slot->mpBuilding) return;
    EntityGraphicalRepresentation* building = slot->mpBuilding;
    slot->mRoofColor = roof;
    slot->mWallsColor = walls;
    // The colours are kept at once: leaving the village stops the scene's actions.
    Save();
    PlaySound(kPaintSound);
    const bool roofPaintable = building->isRoofPaintable();
    const bool wallsPaintable = building->areWallsPaintable();
    if (mpMapSprite) {
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kPaintAnimationFile);
        engine::AnimationNode* animation = engine::AnimationNode::create(path);
        if (animation && animation->isLoaded()) {
            animation->setPosition(slot->mPosition + building->mPositionOffset);
            // A part that cannot be painted borrows the other part's colour, so the animation
            // shows only colours that really appear. If just the roof is paintable and is painted
            // red, both parts of the animation are red.
            animation->setRoofColor(roofPaintable ? roof : walls);
            animation->setWallColor(wallsPaintable ? walls : roof);
            mpMapSprite->addChild(animation, ZOrderOverBuilding(*slot, building));
            animation->playSectionAndRemove("01");
        } else {
            ENGINE_WARN(kTag, "%s: the paint animation does not load", kPaintAnimationFile);
        }
    }
    // The slot is captured, not the building or the colours, and read when the delay is over. A
    // building that has gone is skipped, and after a second painting within 1.5 seconds the first
    // timer already applies the newer colours.
    runAction(engine::Sequence::create(engine::DelayTime::create(kPaintRecolourSeconds),
                                       engine::CallFunc::create([slot] {
                                           if (!slot->HasBuilding() || !slot->mpBuilding) return;
                                           slot->mpBuilding->setRoofColor(slot->mRoofColor);
                                           slot->mpBuilding->setWallsColor(slot->mWallsColor);
                                       }),
                                       nullptr));
    Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    // The price is added back to the present coins to report the balance before the payment: with
    // a price of 30 and 70 coins left, the event carries 100.
    if (profile && config && Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance())
            analytics->SendFuseboxxEvent(
                new FuseboxxEventBuildingPainted(GetVillageID(), profile->Level, config->miPaintPrice,
                                                 config->miPaintPrice + profile->GetCurrencyValue(kCurrencyCoins),
                                                 profile->GetCurrencyValue(kCurrencyRunes)));
}

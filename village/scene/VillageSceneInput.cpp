// Touches on the village map: what a touch catches by mode, the tap told from a drag, the building
// taps, the caravan tap, and the switches of input and map interactions.

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/input/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/ScrollLayer.h"
#include "ui/popups/EnterVillageNamePopup.h"
#include "ui/popups/MessagePopup.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/buildings/VillageBuildingMenu.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"
#include "village/scene/VillageSceneHelpers.h"

using villagescene::PlaySound;

namespace {

// Turns touches on the village map into actions. onTouchBegan stores the start point in map space
// and picks one object by mode; onTouchEnded acts on that object unless the scroll layer reports a
// drag. Building taps end in DefaultBuildingAction, which pays out a finished bonus or opens the
// context menu, while a caravan tap finishes the village, departs or shows the barrier popup.
// mbInputEnabled gates all of it, whereas mbVillageInteractionsEnabled leaves scrolling alive and
// only stops objects from being caught.
constexpr int kClickSound = 1;
constexpr int kCaravanSound = 73;
constexpr int kSorceressDialog = 47;
constexpr int kRuinsDialog = 155;
constexpr int kWipeoutCycle = 1963;

// Without a Config the event is still sent, carrying a null definition.
void DisplayDialog(int id) {
    const Config* config = Config::GetInstance();
    sendEvent(new VRNEventDisplayDialog(config ? config->GetDialogDefinition(id) : nullptr, -1, nullptr, nullptr));
}

// The point must be in the space of the node's bounding box; the callers here pass map sprite
// coordinates. A null node contains nothing.
bool NodeBoxContains(const engine::Node* node, const engine::Vec2& point) {
    return node && node->getBoundingBox().containsPoint(point);
}

}  // namespace

// ---- the touch ------------------------------------------------------------------------------

bool VillageScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!mbInputEnabled) return false;
    // An open building menu sees the touch first; if it takes it, neither the scroll layer nor the
    // map learns of it.
    if (auto* menu = dynamic_cast<VillageBuildingMenu*>(mpBuildingMenu); menu && menu->handleOnTouchBegan(touch))
        return true;
    // The scroll layer gets the touch before an object is looked for, so a drag can also start on
    // top of a building.
    if (mpScrollLayer) mpScrollLayer->onTouchBegan(touch, event);
    if (!mpMapSprite) return true;
    // Kept in map space, because DefaultBuildingAction later hands this point to the context menu
    // as its place.
    mTouchBeganPosition = mpMapSprite->convertToNodeSpace(touch->getLocation());
    mpTouchedObject = nullptr;
    if (!mbVillageInteractionsEnabled) return true;
    const engine::Vec2 point = mTouchBeganPosition;
    // Walks the slots filed under one spot type and returns the first unlocked one under the
    // finger. Where touch rectangles overlap, map order decides.
    auto firstSlotOfType = [this, &point](int spotType) -> MapSlotDefinition* {
        auto range = mmSlotsByType.equal_range(spotType);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->mbUnlocked && it->second->GetTouchRect().containsPoint(point)) return it->second;
        return nullptr;
    };
    switch (meMode) {
        case kVillageSceneModeSwap:
            // Only slots of the same spot type as the source can be caught; with no source chosen
            // yet, nothing is.
            if (mpSwapSourceSlot) mpTouchedObject = firstSlotOfType(mpSwapSourceSlot->miSpotType);
            break;
        case kVillageSceneModeBuild:
            if (mpGhostSprite && mpGhostSprite->isVisible() && NodeBoxContains(mpGhostSprite, point))
                mpTouchedObject = mpGhostSprite;
            // Tested after the ghost on purpose: a free-standing slot under the finger replaces
            // the ghost, and the ghost stays the target only when no matching slot is hit.
            if (mpEntityToBuild)
                if (MapSlotDefinition* slot = firstSlotOfType(mpEntityToBuild->miSlotGroup)) mpTouchedObject = slot;
            break;
        default: {
            // The caravan is tried before the buildings, so it wins wherever its box overlaps
            // theirs.
            if (mpCaravan && NodeBoxContains(mpCaravan, point)) {
                mpTouchedObject = mpCaravan;
                return true;
            }
            // Boxes of neighbouring buildings can overlap, so all hits are gathered here and
            // GetActualTouchedBuilding settles which one was meant by looking at pixels.
            std::vector<MapSlotDefinition*> candidates;
            for (const auto& [id, slot] : mmSlotsByID) {
                (void)id;
                if (slot->HasBuilding() && slot->mpBuilding && slot->miUnlocksGroupID == -1 &&
                    NodeBoxContains(slot->mpBuilding, point))
                    candidates.push_back(slot);
            }
            mpTouchedObject = GetActualTouchedBuilding(candidates, touch);
            break;
        }
    }
    return true;
}

void VillageScene::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Input is checked again because it can be switched off between the start of a touch and its
    // moves.
    if (auto* menu = dynamic_cast<VillageBuildingMenu*>(mpBuildingMenu); menu && mbInputEnabled)
        menu->handleOnTouchMoved(touch);
    if (mbInputEnabled && mpScrollLayer) mpScrollLayer->onTouchMoved(touch, event);
}

bool VillageScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!mbInputEnabled) return false;
    // The slot whose context menu was open before this tap. The end of the method compares against
    // it to tell an old menu from one opened by this very tap.
    MapSlotDefinition* remembered = mpContextMenuSlot;
    if (mpBuildingMenu) {
        // The menu closes itself on the tap that follows it; the scene forgets it at once.
        auto* menu = dynamic_cast<VillageBuildingMenu*>(mpBuildingMenu);
        // Cleared before the menu handles the tap: if its action calls SetInputEnabled(false),
        // that call finds no menu to cancel, and a menu opened by the action is not overwritten
        // afterwards.
        mpBuildingMenu = nullptr;
        const bool taken = menu ? menu->handleOnTouchEnded(touch) : false;
        EnableAllIcons();
        if (taken) return true;
        // The menu's own action may have switched input off, in which case the map must not react
        // to the same tap.
        if (!mbInputEnabled) return false;
    }
    // Read before the scroll layer is told of the end of the touch, so the state still describes
    // the gesture in progress.
    const bool dragged = mpScrollLayer && mpScrollLayer->getDragState() == ScrollLayer::kDragDragging;
    if (!dragged && mpTouchedObject && mpMapSprite) {
        // The finger must also lift inside the object it pressed, so sliding off a building or
        // slot cancels the tap.
        const engine::Vec2 end = mpMapSprite->convertToNodeSpace(touch->getLocation());
        // Null when the caught object is the ghost or the caravan, which the branches below rely
        // on.
        auto* slot = dynamic_cast<MapSlotDefinition*>(mpTouchedObject);
        switch (meMode) {
            case kVillageSceneModeSwap:
                if (slot && slot->GetTouchRect().containsPoint(end)) onMapSlotClicked(slot);
                break;
            case kVillageSceneModeBuild:
                if (slot) {
                    if (slot->GetTouchRect().containsPoint(end)) onMapSlotClicked(slot);
                } else if (mpTouchedObject == mpGhostSprite && mpGhostSlot) {
                    onMapSlotClicked(mpGhostSlot);
                }
                break;
            default:
                // With a context menu open, a tap on the caravan only closes that menu. The
                // village is not finished or left by a tap meant to dismiss something.
                if (!remembered && mpCaravan && mpTouchedObject == mpCaravan) {
                    if (NodeBoxContains(mpCaravan, end)) onCaravanClicked();
                } else if (slot && slot->mpBuilding && NodeBoxContains(slot->mpBuilding, end)) {
                    onMapSlotClicked(slot);
                }
                break;
        }
    }
    // Cleared only after the tap is handled. With A's menu open, a tap on A reaches
    // DefaultBuildingAction while A is still remembered, so the menu closes without reopening, and
    // the next tap opens it again. A tap on B stores B, which differs from A and is kept.
    if (mpContextMenuSlot == remembered) mpContextMenuSlot = nullptr;
    if (mpScrollLayer) mpScrollLayer->onTouchEnded(touch, event);
    return true;
}

MapSlotDefinition* VillageScene::GetActualTouchedBuilding(std::vector<MapSlotDefinition*>& candidates,
                                                          engine::Touch* touch) const {
    // Lower y means lower on the map, so buildings further down are tried first: of two at y 80
    // and y 120, the one at 80 is tested first. Equal heights keep the order in which they were
    // gathered. The caller's vector is reordered in place.
    std::stable_sort(candidates.begin(), candidates.end(), [](const MapSlotDefinition* a, const MapSlotDefinition* b) {
        return a && b && a->mPosition.y < b->mPosition.y;
    });
    for (MapSlotDefinition* slot : candidates)
        if (IsBuildingActuallyTouched(slot, touch)) return slot;
    return nullptr;
}

// Tests the pixel under the finger in the building's own space, so transparent corners of a
// picture let the touch through to the building behind.
bool VillageScene::IsBuildingActuallyTouched(const MapSlotDefinition* slot, engine::Touch* touch) const {
    if (!slot || !slot->mpBuilding || !touch) return false;
    EntityGraphicalRepresentation* building = slot->mpBuilding;
    return building->IsPixelColoured(building->convertToNodeSpace(touch->getLocation()));
}

// ---- taps -----------------------------------------------------------------------------------

void VillageScene::onBuildingClicked(MapSlotDefinition* slot) {
    if (!slot) return;
    // The signpost is recognised by its node and handled before the entity lookup, as it has a
    // popup of its own and no entity action.
    if (mpSignpostNode && slot->mpBuilding == mpSignpostNode) {
        PlaySound(kClickSound);
        TryToAddPopup(kSRPopupTypeEnterVillageName, new EnterVillageNameData(GetVillageID(), nullptr), false);
        return;
    }
    if (!slot->HasBuilding()) {
        DefaultBuildingAction(slot);
        return;
    }
    Profile* profile = Profile::GetInstance();
    switch (slot->GetCurrentEntityID()) {
        case kSorceressEntityID:
            // An available ad comes before everything else. Otherwise the introduction is shown
            // once per profile, and later taps get the default action.
            if (mbSorceressAdAvailable) {
                RemoveExclamationMark(kSorceressEntityID);
                if (Fuseboxx* ads = Fuseboxx::GetInstance())
                    ads->ShowAdForZone(FuseboxxHelper::AD_ZONE_SORCERESS_RANDOM);
            } else if (profile && profile->SorceressDialogShown) {
                DefaultBuildingAction(slot);
            } else {
                DisplayDialog(kSorceressDialog);
                if (profile) profile->SorceressDialogShown = true;
            }
            return;
        // The ruins only talk: this branch never reaches the bonus or the context menu.
        case kPortalRuinsEntityID:
            DisplayDialog(kRuinsDialog);
            return;
        case kWipeoutEntityID:
            if (!mbWipeoutRunning) {
                // True for a play count of 0, false for 1 to 1962, true again at 1963. Without a
                // profile it counts as the first play.
                StartWipeout(profile ? profile->WipeoutPlayCount % kWipeoutCycle == 0 : true);
                return;
            }
            DefaultBuildingAction(slot);
            return;
        default:
            DefaultBuildingAction(slot);
            return;
    }
}

void VillageScene::DefaultBuildingAction(MapSlotDefinition* slot) {
    const Config* config = Config::GetInstance();
    EntityDefinition* entity =
        config && slot->HasBuilding() ? config->GetEntityDefinition(slot->GetCurrentEntityID()) : nullptr;
    TimeManager* time = TimeManager::getInstance();
    // The tag is built from entity and village, so two slots holding the same entity in one
    // village share one bonus timer. The 0 used without an entity never reaches the timer, because
    // the entity is tested first.
    const unsigned long long tag = entity ? GetBuildingBonusTag(entity->miID, GetVillageID()) : 0;
    if (entity && time && time->isEventFinished(tag)) {
        SpawnBonusDropsForEntity(entity, slot->mPosition, true);
        RemoveExclamationMark(entity->miID);
        if (Fuseboxx::IsSupported()) SendFuseboxxEventForBonusDrops(entity);
        // The finished timer goes before a new one is set under the same tag; left in place, it
        // would let the next tap pay again. A bonus time of 0 or less starts no new timer, and
        // fractions are cut off, so 90.7 becomes 90.
        time->unschedule(tag);
        const float bonusTime = entity->GetBonusTime(villagescene::BonusDivisor());
        if (bonusTime > 0.f) time->scheduleDeltaTimeEvent(static_cast<long>(bonusTime), tag, false);
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // Timers and village are stored together, so a stop between the two saves cannot leave a
        // restarted timer beside an older village.
        if (store) store->startTransaction();
        time->Save(false);
        Save();
        if (store) store->finishTransaction();
        return;
    }
    // Skipped when the menu just closed by this tap belonged to the same slot; onTouchEnded
    // forgets the slot afterwards.
    if (slot != mpContextMenuSlot) {
        SpawnBuildingContextMenu(slot, mTouchBeganPosition);
        mpContextMenuSlot = slot;
    }
}

// State 2 collects the rewards and finishes the village, an open way onward starts the departure,
// and everything else ends in the barrier popup.
void VillageScene::onCaravanClicked() {
    VillageDefinition* village = mpVillageDefinition;
    if (!village) return;
    Profile* profile = Profile::GetInstance();
    if (village->GetVillageState() == 2) {
        PlaySound(kClickSound);
        PlaySound(kCaravanSound);
        // Scene and both bars are locked before anything is paid, so a second tap cannot run the
        // payout twice.
        SetInputEnabled(false);
        if (TopBar* top = GetTopBar()) top->SetInputEnabled(false);
        if (BottomMenuBar* bottom = GetBottomMenuBar()) bottom->SetInputEnabled(false);
        SpawnBonusesFromAllExclamations();
        // Runs after the completed challenges have been shown, or at once when there is no
        // PNManager to show them.
        auto finish = [this] {
            if (TopBar* top = GetTopBar()) top->AddAllXPToFinishVillage();
            if (PNManager* notifications = PNManager::GetInstance()) notifications->OnAutoshowEnd();
        };
        if (PNManager* notifications = PNManager::GetInstance())
            notifications->AutoshowCompletedChallenges(finish);
        else
            finish();
        CollectAllBonusDrops(nullptr);
        return;
    }
    if (CanLeaveThisVillageWithCaravan()) {
        // The state passes through 3 and ends at 4 again, so only the effects of the two calls
        // remain. The order matters: reversed, the village would be left in state 3.
        if (GetVillageID() == 4 && village->GetVillageState() == 4) {
            village->SetVillageState(3);
            village->SetVillageState(4);
        }
        if (BottomMenuBar* bottom = GetBottomMenuBar()) bottom->SetInputEnabled(false);
        SetInputEnabled(false);
        if (TopBar* top = GetTopBar()) top->SetInputEnabled(false);
        // Changed before the saves below so that they are stored. The increase is added rather
        // than set, which is why input must already be locked here.
        if (profile) {
            profile->IsLastActiveVillageLocked = false;
            profile->ActiveVillageLevelIncrease += village->miFinishLevelIncrease;
        }
        // What the departure pays and where it leaves the player: one commit.
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // SendCaravanToAnotherVillage opens a transaction of its own inside this one and saves the
        // profile again with no current village.
        if (store) store->startTransaction();
        Save();
        if (profile) profile->SaveProfile();
        SendCaravanToAnotherVillage();
        if (store) store->finishTransaction();
        return;
    }
    TryToAddPopup(kSRPopupTypeBarrier, new MessagePopupData(nullptr), false);
}

// ---- switches -------------------------------------------------------------------------------

void VillageScene::SetInputEnabled(bool enabled) {
    if (enabled == mbInputEnabled) return;
    // A scene on its way out takes no input again.
    if (mNextSceneFactory && enabled) return;
    if (!enabled) {
        // While input is off, onTouchEnded returns at once, so a touch in progress would never be
        // closed. Menu and scroll layer are therefore cancelled here, before the flag falls.
        if (auto* menu = dynamic_cast<VillageBuildingMenu*>(mpBuildingMenu)) menu->handleOnTouchCancelled(nullptr);
        mpBuildingMenu = nullptr;
        mpContextMenuSlot = nullptr;
        if (mpScrollLayer) mpScrollLayer->onTouchCancelled(nullptr, nullptr);
    }
    mbInputEnabled = enabled;
    if (mpIconsMenu) mpIconsMenu->setEnabled(enabled);
}

// Softer than SetInputEnabled: touches still reach the scroll layer, but onTouchBegan stops before
// it catches an object.
void VillageScene::SetVillageInteractionsEnabled(bool enabled) {
    if (enabled == mbVillageInteractionsEnabled) return;
    mbVillageInteractionsEnabled = enabled;
    if (enabled) {
        ShowInterface();
        RefreshAndShowBuildingIcons();
        ShowExclamationMarks();
        return;
    }
    HideInterface();
    // Each icon is hidden rather than the menu that holds them; RefreshAndShowBuildingIcons brings
    // them back when interactions return.
    if (mpIconsMenu)
        for (engine::Node* icon : mpIconsMenu->getChildren()) icon->setVisible(false);
    SetBuildingMarksVisible(false);
}

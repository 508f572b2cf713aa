// Build mode: from the shop's purchase to the marked slots, the ghost, the animated build and the
// one save that ends the mode.

#include <algorithm>
#include <cmath>

#include "board/BoardEvents.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "notifications/NotificationBar.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/ScrollLayer.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/scene/VillageScene.h"
#include "village/scene/VillageSceneHelpers.h"
#include "village/trade/TradePort.h"

using villagescene::PlaySound;
using villagescene::RequestTutorial;
using villagescene::TutorialPlayed;

namespace {

constexpr const char* kTag = "VillageScene";
constexpr int kSelectSlotSound = 88;
constexpr int kBuildSound = 38;
constexpr int kMuseumEntityID = 75;
constexpr int kMarketEntityID = 131;
constexpr int kChallengesSpotType = 501;
constexpr int kTopBarCoinsRunesInfluence = 97;

// Whether a building's bonus list lets its timer run again after the player built it.
bool BonusListAllowsTimer(const EntityDefinition& entity, const VillageDefinition& village) {
    const Config* config = Config::GetInstance();
    // Bonuses are read in list order. A kind 3 bonus can only answer yes, and only if its entity
    // is defined and has a non-zero availability count; otherwise the search moves on. The first
    // bonus of another kind settles the answer. With a kind 3 bonus of count 0 followed by a kind
    // 1 bonus, the village state alone decides, and states 3 and 4 give false. An empty list gives
    // false.
    for (const BonusDesc& bonus : entity.mvBonuses) {
        if (bonus.miKind == 3) {
            if (config && config->GetEntityDefinition(bonus.miValue) &&
                const_cast<VillageDefinition&>(village).GetEntityAvailabilityCount(bonus.miValue) != 0)
                return true;
            continue;
        }
        if (bonus.miKind == 1) return village.GetVillageState() != 3 && village.GetVillageState() != 4;
        return true;
    }
    return false;
}

}  // namespace

// Exempted buildings are left out of the construction count and the built-building analytics.
// Without a configuration nothing is exempted, so every building is treated as an ordinary one.
bool VillageScene::IsBuildingExempted(int entityId) const {
    const Config* config = Config::GetInstance();
    if (!config) return false;
    const std::vector<int>& exempted = config->mvExemptedBuildings;
    return std::find(exempted.begin(), exempted.end(), entityId) != exempted.end();
}

// Tests the price without taking it; PayForEntity does the charging once the building is placed.
// The gold path compares the balance in the entity's own currency with the buy-now price, and an
// exact match is enough. The other path asks the village about its resources.
bool VillageScene::CanPayForEntity(const EntityDefinition* entity, bool forGold) const {
    if (!entity || !mpVillageDefinition) return false;
    if (!forGold) return mpVillageDefinition->CheckIfHaveEnoughResourcesForEntity(entity);
    const Profile* profile = Profile::GetInstance();
    return profile && profile->GetCurrencyValue(entity->meCurrency) >= entity->GetBuyNowPrice();
}

// With null content or no notification bar the call does nothing, so whatever the bar showed
// before stays in place.
void VillageScene::ShowBarContent(engine::Node* content) {
    auto* bar = dynamic_cast<NotificationBar*>(mpNotificationBar);
    if (!bar || !content) return;
    bar->setInteractiveContent(content);
    bar->setCloseButtonVisible(true);
    bar->show();
}

void VillageScene::HideBar() {
    if (auto* bar = dynamic_cast<NotificationBar*>(mpNotificationBar)) bar->hide();
}

void VillageScene::SetBuildingMarksVisible(bool visible) {
    // The flag is stored even when no slot has a mark at the moment, so the wish to hide marks is
    // remembered apart from the nodes that exist now.
    mbExclamationMarksHidden = !visible;
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (!slot->mpBuilding) continue;
        if (engine::Node* mark = slot->mpBuilding->getChildByTag(EXCLAMATION_MARK_TAG)) mark->setVisible(visible);
    }
}

// ---- starting -------------------------------------------------------------------------------

void VillageScene::StartBuildMode(EntityDefinition* entity, bool forGold) {
    if (!mbDelayBonusDrops) {
        mbDelayBonusDrops = true;
        SetBuildingMarksVisible(false);
    }
    if (meMode != kVillageSceneModeNormal || !entity) return;
    // The mode has to be set before markers are spawned: the cancelled ending below goes through
    // EndBuildMode, which returns at once in any other mode and would leave the entity and the
    // held drops behind.
    meMode = kVillageSceneModeBuild;
    mpEntityToBuild = entity;
    mbBuildForGold = forGold;
    // An entity with no list of buildings to stand on is a new building; one that has such a list
    // replaces an existing building, so it gets upgrade markers and the upgrade text in the bar.
    const VillageMarkerType type = entity->mvBuildOnIDs.empty() ? kVillageMarkerBuild : kVillageMarkerUpgrade;
    if (!SpawnSpotsMakersForEntity(entity, type, true)) {
        // Nothing was built: the mode ends as cancelled, so nobody treats it as a finished building.
        ENGINE_WARN(kTag, "no slot fits entity %d; build mode ends cancelled", entity->miID);
        EndBuildMode(true);
        return;
    }
    if (mpIconsMenu)
        for (engine::Node* icon : mpIconsMenu->getChildren()) icon->setVisible(false);
    HideInterfaceForSwapAndBuildMode();
    // Repeated here because the call at the top is skipped when the drops were already being held,
    // and the marks could then still be showing.
    SetBuildingMarksVisible(false);
    ShowBarContent(type == kVillageMarkerUpgrade ? mpUpgradeSpotNotification : mpBuildSpotNotification);
    std::vector<engine::Node*> markers;
    for (const auto& [slot, marker] : mmSpotMarkers) {
        (void)slot;
        markers.push_back(marker);
    }
    FocusViewOnBestMapElement(markers);
    // The ghost is a separate instance generated from the entity, not the node that ends up on the
    // map; BuildEntity generates its own. Without a configuration the mode runs with no ghost set
    // here.
    if (Config* config = Config::GetInstance()) SetGhostEntity(config->GenerateBuildingFromStruct(entity, true));
    if (!TutorialPlayed(kTutorialVillageSwipe) && GetVillageID() == 3) RequestTutorial(this, kTutorialVillageSwipe);
    sendEvent(new VRNEvent("VRNEventType::kVRNEventBuildModeStarted", kVRNEventBuildModeStarted));
}

// ---- tapping --------------------------------------------------------------------------------

void VillageScene::onMapSlotClicked(MapSlotDefinition* slot) {
    // One entry point for slot taps in the three modes. In build mode it takes two taps on the
    // same slot: the first moves the ghost there and asks for confirmation, the second, recognised
    // by mpGhostSlot, builds. Tapping a different fitting slot in between starts the confirmation
    // again for that one.
    if (!slot) return;
    if (meMode == kVillageSceneModeNormal) {
        if (slot->HasBuilding()) onBuildingClicked(slot);
        return;
    }
    if (meMode == kVillageSceneModeSwap) {
        onSwapSlotClicked(slot);
        return;
    }
    if (meMode != kVillageSceneModeBuild || !mpEntityToBuild) return;
    // Set before the ghost is shown and kept through the build, because EndBuildMode reads the
    // slot's type to choose a tutorial and only then clears it.
    mpSelectedSlot = slot;
    // The same conditions as in DebugConstructNextBuilding: the slot is unlocked, belongs to the
    // entity's slot group, and what stands on it now is something the entity may be built on. A
    // tap that fails them leaves the ghost and the bar as they are.
    const bool fits = slot->mbUnlocked && slot->miSpotType == mpEntityToBuild->miSlotGroup &&
                      mpEntityToBuild->CanBuildOnID(slot->GetCurrentEntityID());
    if (!fits) return;
    if (slot == mpGhostSlot) {
        // The price is taken at the end of the sequence; one that can no longer be paid builds nothing.
        if (!CanPayForEntity(mpEntityToBuild, mbBuildForGold)) {
            ENGINE_WARN(kTag, "entity %d can no longer be paid; build mode ends cancelled", mpEntityToBuild->miID);
            EndBuildMode(true);
            return;
        }
        // This only starts the animated sequence, so the event below is sent while the building is
        // still to be placed.
        BuildEntity(slot, mpEntityToBuild, false, true);
    } else {
        PlaySound(kSelectSlotSound);
        ShowGhostEntity(false);
        ShowBarContent(mpBuildConfirmNotification);
    }
    sendEvent(new VRNEvent("SelectedBuildingSlot", kVRNEventSelectedBuildingSlot));
}

// ---- building -------------------------------------------------------------------------------

void VillageScene::CountStep(EntityDefinition* entity, bool placedByGame) {
    if (!placedByGame)
        if (Profile* profile = Profile::GetInstance())
            profile->IncreaseBuildingsBuiltByPlayerCounters(GetVillageID(), entity->miID);
    // The history takes in every building, also those the game places itself; the player's
    // counters above do not.
    mpVillageDefinition->AddNewBuildingToHistory(entity->miID);
}

void VillageScene::PlayBuildAnimation(MapSlotDefinition* slot, EntityGraphicalRepresentation* building) {
    PlaySound(kBuildSound);
    // The sound has already played by now, so a missing map sprite or an animation that does not
    // load costs only the picture. The build sequence is timed by its own delays and does not wait
    // for this animation.
    if (!mpMapSprite) return;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kBuildAnimationFile);
    engine::AnimationNode* animation = engine::AnimationNode::create(path);
    if (!animation || !animation->isLoaded()) {
        ENGINE_WARN(kTag, "%s: the build animation does not load", kBuildAnimationFile);
        return;
    }
    // Without a building the offset and the size are zero: the animation stands at the slot's own
    // position at scale 1.
    const engine::Vec2 offset = building ? building->mPositionOffset : engine::Vec2();
    // Standing on the building's base, as the building does.
    animation->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    animation->setPosition(slot->mPosition + offset);
    const engine::Size size = building ? building->getContentSize() : engine::Size();
    // The larger ratio wins, so the animation covers the building both ways, and the 1 keeps it
    // from shrinking. A building of 300 by 180 gives 1.5 and 1.2, hence scale 1.5; one of 100 by
    // 75 gives 0.5 twice, hence 1.
    animation->setScale(std::max({size.width / 200.f, size.height / 150.f, 1.f}));
    mpMapSprite->addChild(animation, villagescene::ZOrderOverBuilding(*slot, building), kBuildAnimationTag);
    animation->playSectionAndRemove("build");
}

// Runs the steps of a build in a fixed order: count, place, bonuses, finish. Unanimated, they are
// all done when the call returns; animated, the last three run later from scene actions. A null
// building does not stop the steps, so the code using it has to allow for null.
void VillageScene::BuildEntity(MapSlotDefinition* slot, EntityDefinition* entity, bool placedByGame, bool animated) {
    if (!entity || !mpVillageDefinition || !slot) return;
    Config* config = Config::GetInstance();
    EntityGraphicalRepresentation* building = config ? config->GenerateBuildingFromStruct(entity, true) : nullptr;
    if (building) {
        building->setPosition(slot->mPosition + building->mPositionOffset);
        building->setRotation(slot->mfRotation);
        // This reference is the one PlaceStep takes over. It also keeps the new node alive while
        // it has no parent.
        building->retain();
    }
    CountStep(entity, placedByGame);
    if (!animated) {
        PlaceStep(slot, entity, building, false);
        // Bonuses come before FinishStep because for a player's build FinishStep ends the mode,
        // which saves the timers and may release the held drops. Bonuses added afterwards would
        // miss that save.
        BonusStep(slot, entity, placedByGame);
        FinishStep(slot, entity, placedByGame);
        return;
    }
    // Input stays off until the last callback, so no tap can start a second build or cancel the
    // mode while the sequence still holds the slot and the entity.
    SetInputEnabled(false);
    SetCanShowNotifications(false);
    RemoveSpotsMarkers(true);
    HideBar();
    PlayBuildAnimation(slot, building);
    // The sequence holds the building until its place step: a scene left before then frees it with
    // the sequence's actions.
    engine::RefPtr<EntityGraphicalRepresentation> held(building);
    // Gives back the retain made above, now that the pointer holds its own. From here the
    // references belong to the callback's copy, which retains once more just before handing the
    // node to PlaceStep.
    if (building) building->release();
    mbBuildSequenceRunning = true;
    // The second delay is the remainder, so the finish comes kBuildSequenceSeconds after the start
    // and not after the placing; that total must not be smaller than kBuildPlaceSeconds. The slot
    // and the entity are captured as plain pointers and must stay valid until the last callback.
    runAction(engine::Sequence::create(engine::DelayTime::create(kBuildPlaceSeconds),
                                       engine::CallFunc::create([this, slot, entity, held] {
                                           // PlaceStep takes over one reference, as it does from an unanimated build.
                                           if (held) held->retain();
                                           PlaceStep(slot, entity, held.get(), true);
                                       }),
                                       engine::DelayTime::create(kBuildSequenceSeconds - kBuildPlaceSeconds),
                                       engine::CallFunc::create([this, slot, entity, placedByGame] {
                                           mbBuildSequenceRunning = false;
                                           // The bonuses queued while the mode holds drops back, the end of the mode
                                           // and the release of the queue all save: one transaction makes them one
                                           // write of the container.
                                           CloudSaveManager* store = CloudSaveManager::GetInstance();
                                           if (store) store->startTransaction();
                                           BonusStep(slot, entity, placedByGame);
                                           SetInputEnabled(true);
                                           FinishStep(slot, entity, placedByGame);
                                           if (store) store->finishTransaction();
                                       }),
                                       nullptr));
}

// Sets the building's bonus timer and hands out what building it earns. The timer is keyed by a
// tag made from entity and village, so the same entity in another village is asked for with its
// own village number.
void VillageScene::BonusStep(MapSlotDefinition* slot, EntityDefinition* entity, bool placedByGame) {
    const int divisor = villagescene::BonusDivisor();
    TimeManager* time = TimeManager::getInstance();
    const unsigned long long tag = GetBuildingBonusTag(entity->miID, GetVillageID());
    const float bonusTime = entity->GetBonusTime(divisor);
    // For a building placed by the game the timer is scheduled with a delta of 0 instead of the
    // full bonus time, and this includes a bonus time of exactly 0. Experience is added as a drop
    // just below the slot, and the bonus drops and their analytics are skipped.
    if (placedByGame) {
        if (bonusTime >= 0.f && time) time->scheduleDeltaTimeEvent(0, tag, false);
        const int experience = entity->GetExperienceGained();
        if (experience >= 1)
            mpVillageDefinition->AddBonusDropData(new BonusDropData(
                kBonusDropTypeExperience, experience, engine::Vec2(slot->mPosition.x, slot->mPosition.y - 14.f),
                "bonus drop - village", -1, false));
        return;
    }
    SpawnBonusDropsForEntity(entity, slot->mPosition, false);
    if (time) {
        // The old timer goes even when no new one follows, so a building whose bonus list forbids
        // a timer does not keep one left from before. The cast drops fractions: a bonus time of
        // 90.7 is scheduled as 90.
        time->unschedule(tag);
        if (bonusTime > 0.f && BonusListAllowsTimer(*entity, *mpVillageDefinition))
            time->scheduleDeltaTimeEvent(static_cast<long>(bonusTime), tag, false);
    }
    SendFuseboxxEventForBonusDrops(entity);
}

// Returns false when nothing could be taken. The price and the store name matter only on the gold
// path; on the other path the cost comes from the entity itself and is checked before it is
// charged.
bool VillageScene::PayForEntity(EntityDefinition* entity, bool forGold, int price, const char* store) {
    if (forGold) {
        Profile* profile = Profile::GetInstance();
        return profile && profile->ChargeCurrencyForEntityPurchase(entity, price, store);
    }
    if (!mpVillageDefinition || !mpVillageDefinition->CheckIfHaveEnoughResourcesForEntity(entity)) return false;
    mpVillageDefinition->ChargeForEntityPurchaseResource(entity);
    return true;
}

void VillageScene::FinishStep(MapSlotDefinition* slot, EntityDefinition* entity, bool placedByGame) {
    // A group of -1 means that this slot unlocks nothing. Otherwise every slot registered under
    // the group becomes available, which can give the next build places that did not fit before.
    if (slot->miUnlocksGroupID != -1) {
        auto range = mmUnlockGroupSlots.equal_range(slot->miUnlocksGroupID);
        for (auto it = range.first; it != range.second; ++it) it->second->mbUnlocked = true;
    }
    if (ActionConductor* actions = ActionConductor::GetInstance())
        for (const ActionDesc& action : entity->mvActions)
            actions->RunActionByIDWithParameters(action.miType, action.mfParam1, action.mfParam2, mpVillageDefinition);
    TryToIncreaseBuildingCount(entity, placedByGame);
    mpVillageDefinition->ChangeBuildingQuantity(entity->miID, 1);
    mpVillageDefinition->UnlockAfterBuildEntities(entity, true);
    // Payment comes after the building stands, and a failed charge is logged without removing it.
    // That is why the confirming tap checks the price first. mbBuildForGold is read here and not
    // passed in, so it must still hold the choice made when the build began.
    if (!placedByGame && !PayForEntity(entity, mbBuildForGold, entity->GetBuyNowPrice(), "buildings store"))
        ENGINE_ERROR(kTag, "the price of entity %d could not be taken after it was built", entity->miID);
    Profile* profile = Profile::GetInstance();
    if (entity->miID == kMuseumEntityID && profile &&
        !profile->IsAlmanacTabSetAs(static_cast<AlmanacMode>(4), kAlmanacFlagUnlocked))
        profile->SetAlmanacTabAsUnlockedAndNew(static_cast<AlmanacMode>(4), true, true);
    if (entity->miID == kMarketEntityID && GetVillageID() == 1) {
        // The profile flags are set before the events go out, so listeners that redraw the bars
        // and the button find them already unlocked.
        if (profile) {
            profile->InAppsUnlocked = true;
            profile->SharingUnlocked = true;
        }
        sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(kTopBarCoinsRunesInfluence, false)));
        sendEvent(new VRNEvent("RefreshBottomMenuBar", kVRNEventRefreshBottomMenuBar));
        sendEvent(new VRNEvent("RefreshInAppButton", kVRNEventRefreshInAppButton));
    }
    // A port that is already initialized is left alone, so building again on such a slot does not
    // set it up a second time.
    if (entity->miSlotGroup == kTradePortSpotType)
        if (TradePort* port = mpVillageDefinition->GetTradePort(); port && !port->IsInitialized()) port->Initialize();
    // Kept last, because ending the mode saves the unlocks, quantities and payment made above and
    // clears the entity. Outside build mode the call returns at once, which lets the debug loop
    // build many times and save at the end.
    if (!placedByGame) EndBuildMode(false);
}

void VillageScene::TryToIncreaseBuildingCount(EntityDefinition* entity, bool placedByGame) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    // These two flags are set for buildings placed by the game as well; the count and the event
    // further down are for the player's own builds.
    if (entity->miID == kPortalEntityID) profile->IsPortalBuiltInAnyVillage = 1;
    if (entity->miID == 66) profile->IsSettlementBuiltInSecondVillage = 1;
    auto built = [entity] {
        sendEvent(new VRNEvent("VRNEventType::kVRNEventBuildingBoughtResources", kVRNEventBuildingBuilt,
                               new VRNEventData<EntityDefinition*>(entity)));
    };
    // An exempted building never raises the construction count. It still announces itself if the
    // player built it and one of its bonuses has kind 1 and value 3.
    if (IsBuildingExempted(entity->miID)) {
        const bool influence = std::any_of(entity->mvBonuses.begin(), entity->mvBonuses.end(),
                                           [](const BonusDesc& b) { return b.miKind == 1 && b.miValue == 3; });
        if (influence && !placedByGame) built();
        return;
    }
    if (placedByGame) return;
    ++profile->ConstructionsInAllVillagesCount;
    built();
}

// ---- ending ---------------------------------------------------------------------------------

void VillageScene::EndBuildMode(bool cancelled) {
    // Makes a second call harmless: the mode is back to normal by the end of the first, so nothing
    // is saved or announced twice.
    if (meMode != kVillageSceneModeBuild) return;
    // Kept in a local because the member is cleared before the closing event, which still carries
    // the entity.
    EntityDefinition* entity = mpEntityToBuild;
    VillageDefinition* village = mpVillageDefinition;
    const bool closed = village->GetVillageState() == 4;
    if (!cancelled && entity && !IsBuildingExempted(entity->miID) && Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
            if (mbBuildForGold) {
                const int price = entity->GetBuyNowPrice();
                // The price counts as either coins or runes, never both. A price of 50 in currency
                // 1 is reported as 50 coins and 0 runes, in any other currency as 0 and 50. With a
                // price of 0 both paid flags are false.
                const int coins = entity->meCurrency == 1 ? price : 0;
                const int runes = entity->meCurrency == 1 ? 0 : price;
                analytics->SendFuseboxxEvent(
                    new FuseboxxEventBuildingBuiltName(entity->msName, false, coins > 0, runes > 0, closed));
                analytics->SendFuseboxxEvent(new FuseboxxEventBuildingBuiltVillage(GetVillageID(), coins, runes, false,
                                                                                   coins > 0, runes > 0, closed));
            } else {
                analytics->SendFuseboxxEvent(
                    new FuseboxxEventBuildingBuiltName(entity->msName, true, false, false, closed));
                analytics->SendFuseboxxEvent(
                    new FuseboxxEventBuildingBuiltVillage(GetVillageID(), 0, 0, true, false, false, closed));
            }
        }
    village->PreprocessToolsEntities();
    RefreshAndShowBuildingIcons();
    ShowInterfaceForSwapAndBuildMode();
    ShowExclamationMarks();
    SpawnEndVillageCaravan();
    HideBar();
    HideGhostEntity();
    if (mpGhostSprite) mpGhostSprite->removeFromParentAndCleanup(true);
    // Cleared along with the removal so that no pointer to the detached sprite is left for the
    // next build mode.
    mpGhostSprite = nullptr;
    RemoveSpotsMarkers(true);

    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Groups the village, profile and timer saves. After an animated build this pair runs inside
    // the transaction opened by the last callback; a cancelled mode has only this one.
    if (store) store->startTransaction();
    Save();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    if (TimeManager* time = TimeManager::getInstance()) time->Save(false);
    if (store) store->finishTransaction();

    // The village 1 tutorials form a chain in which one is requested at most: a finished build on
    // a challenges slot comes first, otherwise the next one depends on which was already played.
    // This must run before the selected slot is cleared below.
    if (GetVillageID() == 1) {
        if (mpSelectedSlot && !cancelled && mpSelectedSlot->miSpotType == kChallengesSpotType)
            RequestTutorial(this, kTutorialVillageChallenges);
        else if (TutorialPlayed(kTutorialVillageChallenges))
            RequestTutorial(this, kTutorialVillageEnterFields);
        else if (TutorialPlayed(kTutorialVillageEnterFields))
            RequestTutorial(this, kTutorialVillageEnterFields2);
    } else if (GetVillageID() == 5 && entity && entity->miID == 95) {
        const Profile* profile = Profile::GetInstance();
        const int state = profile ? profile->GetVillageState(5) : 0;
        if (state != 3 && state != 4) RequestTutorial(this, kTutorialVillageFive);
    }

    mpEntityToBuild = nullptr;
    mpSelectedSlot = nullptr;
    SetGhostEntity(nullptr);
    // The mode is normal again before the drops are released and the closing event is sent, so
    // code reached from either sees a scene that is out of build mode.
    meMode = kVillageSceneModeNormal;
    const PNManager* notifications = PNManager::GetInstance();
    // Queued notifications keep the bonus drops held back; they are released here only if the
    // queue is empty or there is no notification manager.
    if (!notifications || !notifications->HasNotificationsInQueue()) SetDelayBonusDrops(false);
    SetCanShowNotifications(true);
    if (cancelled)
        sendEvent(new VRNEvent("BuildModeCancelled", kVRNEventBuildModeCancelled));
    else
        sendEvent(new VRNEvent("VRNEventType::kVRNEventBuildModeEnded", kVRNEventBuildModeEnded,
                               new VRNEventData<BaseEntity*>(entity)));
}

// ---- debug construction ---------------------------------------------------------------------

bool VillageScene::DebugConstructNextBuilding(bool focus) {
    // Selects the gold path in PayForEntity, so the village's resources are not used. Each call
    // builds at most one entity: the first in shop order that has an unlocked slot accepting it,
    // upgrades included.
    mbBuildForGold = true;
    Profile* profile = Profile::GetInstance();
    for (EntityDefinition* entity : mpVillageDefinition->GetShopBuildings()) {
        auto range = mmSlotsByType.equal_range(entity->miSlotGroup);
        for (auto it = range.first; it != range.second; ++it) {
            MapSlotDefinition* slot = it->second;
            if (!slot->mbUnlocked || !entity->CanBuildOnID(slot->GetCurrentEntityID())) continue;
            mpEntityToBuild = entity;
            mpSelectedSlot = slot;
            // The price is added as gold beforehand, since FinishStep, which runs inside
            // BuildEntity, asks for it.
            if (profile) profile->SetGold(profile->Gold + entity->GetBuyNowPrice());
            BuildEntity(slot, entity, false, false);
            if (focus) {
                // BuildEntity ran without build mode, so its own EndBuildMode call did nothing.
                // Setting the mode here lets the ending run once, with its save and events.
                // Without focus the caller has to do this.
                meMode = kVillageSceneModeBuild;
                EndBuildMode(false);
                if (slot->mpBuilding && mpScrollLayer) {
                    const engine::Node* node = slot->mpBuilding;
                    const engine::Vec2 anchor = node->getAnchorPoint();
                    const engine::Size size = node->getContentSize();
                    // Aims at the middle of the building and not at its anchor. For an anchor of
                    // (0.5, 0) and a size of 200 by 150 the point lies 75 above the node's
                    // position.
                    mpScrollLayer->scrollToCenterOnPoint(
                        node->getPosition() +
                            engine::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height),
                        0.2f);
                }
            }
            return true;
        }
    }
    return false;
}

void VillageScene::DebugConstructVillage() {
    // Each round searches the shop list from the start, because the last building may have
    // unlocked slots or become the base for an upgrade. The loop stops when no entity fits any
    // slot, and the single ending below then saves all of the builds together.
    while (DebugConstructNextBuilding(false)) {
    }
    meMode = kVillageSceneModeBuild;
    EndBuildMode(false);
}

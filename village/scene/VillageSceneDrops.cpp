// The buildings' bonuses: their timers, the drops they throw and the village's saved list of them,
// the time events the village answers, the exclamation marks and the map icons.

#include <algorithm>

#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "data/ToolsBoosterDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "kingdom/LandSpotDefinition.h"
#include "notifications/NotificationEvents.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/paths/WalkerLaborOffice.h"
#include "village/scene/VillageScene.h"
#include "village/scene/VillageSceneEvents.h"
#include "village/scene/VillageSceneHelpers.h"
#include "village/trade/TradePort.h"

namespace {

constexpr const char* kMarkFile = "Animations/exclamation.sam";
constexpr const char* kSorceressMarkFile = "Animations/exclamation_02.sam";
constexpr int kMarkZOrder = 2147483647;
constexpr float kCollectWaitSeconds = 0.9f;

// States 3 and 4 both count as closed. ValidateBonusDropAvailabilityForEntity and the ad analytics
// use this test, while the payout code compares the state with 3 directly.
bool Closed(const VillageDefinition& village) {
    return village.GetVillageState() == 3 || village.GetVillageState() == 4;
}

}  // namespace

// ---- the payout rule ------------------------------------------------------------------------

bool VillageScene::IsNormalPayout() const {
    // A village pays in full while its state is below 3, and later only if it is the profile's
    // last active village. A village in state 4 with id 2 while LastActiveVillageID is 5 gives
    // false, and SpawnBonusDropsForEntity then pays influence alone. With no definition loaded the
    // answer is false.
    const Profile* profile = Profile::GetInstance();
    return mpVillageDefinition &&
           (mpVillageDefinition->GetVillageState() < 3 || (profile && profile->LastActiveVillageID == GetVillageID()));
}

// Decides whether a building has a bonus to give at all, not which of its bonuses get paid.
// SpawnBonusDropsForEntity applies its own test to each bonus afterwards.
bool VillageScene::ValidateBonusDropAvailabilityForEntity(EntityDefinition* entity) {
    if (!entity || !mpVillageDefinition) return false;
    const Config* config = Config::GetInstance();
    for (const BonusDesc& bonus : entity->mvBonuses) {
        // An entity bonus counts only if its entity is defined and its availability count is not
        // 0. An unavailable one is skipped so that a later bonus can still decide.
        if (bonus.miKind == 3) {
            if (config && config->GetEntityDefinition(bonus.miValue) &&
                mpVillageDefinition->GetEntityAvailabilityCount(bonus.miValue) != 0)
                return true;
            continue;
        }
        // The first bonus of another kind settles the answer for the whole list. With an
        // unavailable entity followed by a currency bonus, state 1 gives true and state 3 gives
        // false. A resource bonus, kind 2, gives true in either state.
        return !(bonus.miKind == 1 && Closed(*mpVillageDefinition));
    }
    // Reached when the list is empty or holds nothing but unavailable entities.
    return false;
}

// ---- timers at entry ------------------------------------------------------------------------

void VillageScene::initBonusDrops() {
    // Brings the bonus timers in line with the buildings that stand now. A building that pays and
    // has no timer gets one, one that no longer pays loses its timer and mark, and a timer already
    // scheduled for a paying building keeps its countdown.
    TimeManager* time = TimeManager::getInstance();
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    if (!time || !config || !mpVillageDefinition) return;
    const bool normal = IsNormalPayout();
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (!slot->HasBuilding() || slot->GetCurrentEntityID() == -1) continue;
        EntityDefinition* entity = config->GetEntityDefinition(slot->GetCurrentEntityID());
        if (!entity) continue;
        const float seconds = entity->GetBonusTime(villagescene::BonusDivisor());
        // The tag joins the building's entity id and the village id, so the same building in two
        // villages has two separate timers. onTimeEvent takes the tag apart again.
        const unsigned long long tag = GetBuildingBonusTag(entity->miID, GetVillageID());
        const bool scheduled = time->wasEventScheduled(tag);
        bool pays = false;
        if (normal) {
            pays = ValidateBonusDropAvailabilityForEntity(entity);
            // A building that doesn't pay keeps its timer untouched unless this is the last active
            // village. Only there does the code go on to the unscheduling below.
            if (!pays && !(profile && profile->LastActiveVillageID == GetVillageID())) continue;
        } else {
            // Outside the normal payout just influence is paid, so a building needs a currency
            // bonus of value 3 to keep a timer running.
            pays = std::any_of(entity->mvBonuses.begin(), entity->mvBonuses.end(),
                               [](const BonusDesc& b) { return b.miKind == 1 && b.miValue == 3; });
        }
        if (pays) {
            // The cast drops the fraction, so 90.7 seconds are scheduled as 90. A bonus time of
            // zero or less starts no timer.
            if (!scheduled && seconds > 0.f) time->scheduleDeltaTimeEvent(static_cast<long>(seconds), tag, false);
        } else if (scheduled) {
            time->unschedule(tag);
            RemoveExclamationMark(entity->miID);
        }
    }
}

// Takes the saved records as pointers and places nothing yet; SpawnRestoredBonuses does that once
// drops are allowed. If the village isn't loaded, the list stays as it was.
void VillageScene::PrepareUngatheredBonusDrops() {
    if (mpVillageDefinition && mpVillageDefinition->IsLoaded())
        mvUngatheredBonusDrops = mpVillageDefinition->GetSavedBonusDropsData();
}

// ---- drops ----------------------------------------------------------------------------------

void VillageScene::SpawnRestoredBonuses() {
    // While drops are delayed the list is left whole. SetDelayBonusDrops(false) clears the flag
    // and calls this method again.
    if (mbDelayBonusDrops) return;
    // Read again now: a scene of this village that was still up when this one was built has since
    // handed the definition copies of its drops, and freed the records it held.
    if (!mvUngatheredBonusDrops.empty() && mpVillageDefinition) {
        // Records are told apart by address. One that already has a drop on the map is left out,
        // or it would be shown and paid twice.
        std::set<const BonusDropData*> onMap;
        for (const BonusDrop* drop : mBonusDrops) onMap.insert(drop->GetData());
        mvUngatheredBonusDrops.clear();
        for (BonusDropData* data : mpVillageDefinition->GetSavedBonusDropsData())
            if (!onMap.count(data)) mvUngatheredBonusDrops.push_back(data);
    }
    if (mvUngatheredBonusDrops.empty()) return;
    std::vector<BonusDropData*> drops;
    // The swap empties the member before anything is placed, so a later call finds nothing to do.
    // Several paths of the scene call this method, and each record must be placed once.
    drops.swap(mvUngatheredBonusDrops);
    // PlaceBonusDrop is used rather than CreateBonusDropOnMap because these records are already in
    // the village's list and must not be added again.
    for (BonusDropData* data : drops) PlaceBonusDrop(data);
    sendEvent(new VRNEvent("BonusesSpawnedAfterBuilding", kVRNEventBonusesSpawnedAfterBuilding));
}

// Throws one drop for each bonus that may be paid now, plus one for experience. fromTimeManager is
// true when a bonus timer has run out, and such a payout carries no experience.
void VillageScene::SpawnBonusDropsForEntity(EntityDefinition* entity, const engine::Vec2& position,
                                            bool fromTimeManager) {
    if (!entity || !mpVillageDefinition) return;
    if (mbDelayBonusDrops) {
        // The arguments are kept as they came, and SetDelayBonusDrops(false) repeats the call with
        // them. The payout rules are therefore applied at the time of release, not at the time of
        // queueing.
        mpVillageDefinition->mvQueuedBonusDrops.push_back({entity, position.x, position.y, fromTimeManager});
        mpVillageDefinition->Save();
        return;
    }
    const char* origin = "bonus drop - village";
    const int experience = entity->GetExperienceGained();
    if (!fromTimeManager && experience > 0)
        CreateBonusDropOnMap(new BonusDropData(kBonusDropTypeExperience, experience,
                                               position + engine::Vec2(0.f, -14.f), origin, -1, false));
    const bool normal = IsNormalPayout();
    // This is stricter than the normal payout. In state 4 the last active village is normal but
    // not active: entities, resources and influence are still paid, while coins and runes,
    // currency values 1 and 2, are skipped.
    const bool active = mpVillageDefinition->GetVillageState() < 3;
    for (const BonusDesc& bonus : entity->mvBonuses) {
        BonusDropType type;
        if (normal && bonus.miKind == 3) {
            type = kBonusDropTypeEntity;
        } else if (normal && bonus.miKind == 2) {
            // Influence is the one branch without the normal test, so it is paid in every state of
            // the village.
            type = kBonusDropTypeResource;
        } else if (bonus.miKind == 1 && bonus.miValue == 3) {
            type = kBonusDropTypeInfluence;
        } else if (normal && bonus.miKind == 1 && active && (bonus.miValue == 1 || bonus.miValue == 2)) {
            type = bonus.miValue == 1 ? kBonusDropTypeCoins : kBonusDropTypeRunes;
        } else {
            continue;
        }
        // For currencies the drop type already says which one it is, so the parameter is -1.
        // Otherwise it carries the id: kind 2, value 31, amount 2 becomes a resource drop of 2
        // with parameter 31.
        const int parameter = bonus.miKind == 1 ? -1 : bonus.miValue;
        CreateBonusDropOnMap(new BonusDropData(type, bonus.miAmount, position, origin, parameter, false));
    }
    // This looks at the building's list and not at the drops made, so the event goes out even if
    // each bonus was skipped above.
    if (!entity->mvBonuses.empty())
        sendEvent(new VRNEvent("BonusesSpawnedAfterBuilding", kVRNEventBonusesSpawnedAfterBuilding));
}

// Puts a record on the map without touching the village's list on success. On a null result the
// record is gone, and the caller must not use the pointer again.
BonusDrop* VillageScene::PlaceBonusDrop(BonusDropData* data) {
    BonusDrop* drop = BonusDrop::create(mpVillageDefinition, data, true);
    if (!drop) {
        // The failed drop has freed its record; it must not stay listed.
        if (mpVillageDefinition) mpVillageDefinition->RemoveBonusDropData(data);
        return nullptr;
    }
    // The anchor at the bottom centre makes the record's position the point where the drop stands.
    drop->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    drop->setPosition(data->mMapPosition);
    if (mpBonusDropLayer) mpBonusDropLayer->addChild(drop);
    // Known to the scene before it moves, so that an end at any time leaves the set.
    drop->mOnKilled = [this](BonusDrop* killed) { HandleBonusDropKilled(killed); };
    mBonusDrops.insert(drop);
    // The state is set last, when the drop has its parent, its position and its callback.
    drop->SetState(kBonusDropStateBouncing);
    return drop;
}

// Takes over a newly made record. It is listed in the village only after its drop exists, because
// a failed placement has already freed the record.
void VillageScene::CreateBonusDropOnMap(BonusDropData* data) {
    if (!data) return;
    if (PlaceBonusDrop(data) && mpVillageDefinition) mpVillageDefinition->AddBonusDropData(data);
}

// A tap only starts the flight. Leaving the set and saving wait for HandleBonusDropKilled, which
// the drop's callback calls at its end.
void VillageScene::onBonusDropClicked(BonusDrop* drop) {
    if (drop) drop->SetState(kBonusDropStateCollecting);
}

void VillageScene::HandleBonusDropKilled(BonusDrop* drop) {
    // The pointer serves here only as a key, and erasing one that isn't in the set does nothing.
    mBonusDrops.erase(drop);
    // Each drop's removal from the village's list and its credit are saved together as it ends:
    // a save of one document alone in between would lose the credit or pay it again.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    Save();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    if (store) store->finishTransaction();
}

void VillageScene::SetDelayBonusDrops(bool delay) {
    // Asking for the state that already holds does nothing, so a repeated release neither replays
    // the queue nor touches the marks.
    if (delay == mbDelayBonusDrops) return;
    // The flag must change before the replay below. With it still set, SpawnBonusDropsForEntity
    // would queue each entry again and SpawnRestoredBonuses would return at once.
    mbDelayBonusDrops = delay;
    if (delay) {
        SetBuildingMarksVisible(false);
        return;
    }
    if (mpVillageDefinition) {
        // The queue is copied and cleared first, so the loop never runs over a vector that a spawn
        // could change.
        const std::vector<VillageDefinition::BonusDropInfo> queued = mpVillageDefinition->mvQueuedBonusDrops;
        mpVillageDefinition->mvQueuedBonusDrops.clear();
        for (const VillageDefinition::BonusDropInfo& info : queued)
            SpawnBonusDropsForEntity(info.mpEntity, engine::Vec2(info.mfX, info.mfY), info.mbFromTimeManager);
        // One save covers the emptied queue and the drops it turned into.
        if (!queued.empty()) mpVillageDefinition->Save();
    }
    SpawnRestoredBonuses();
    ShowExclamationMarks();
}

void VillageScene::CollectAllBonusDrops(const std::function<void()>& continuation) {
    if (mBonusDrops.empty()) {
        if (continuation) continuation();
        return;
    }
    // The wait is the longest flight but at least 0.9 seconds: flights of 0.4 and 1.3 seconds give
    // 1.3, and flights of 0.2 and 0.4 give 0.9.
    float wait = kCollectWaitSeconds;
    // Over a copy: a drop may end, and leave the set, as it starts its flight.
    const auto drops = mBonusDrops;
    for (BonusDrop* drop : drops) {
        drop->SetState(kBonusDropStateCollecting);
        wait = std::max(wait, drop->GetCollectTimeLeft());
    }
    // Without a continuation the drops fly off and the player keeps control; input is blocked only
    // when something has to follow.
    if (!continuation) return;
    // Stops whatever actions run on the scene, including the wait of an earlier call, whose
    // continuation then never runs.
    stopAllActions();
    SetInputEnabled(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::CallFunc::create([this, continuation] {
                                           SetInputEnabled(true);
                                           continuation();
                                       }),
                                       nullptr));
}

void VillageScene::DebugCollectAllBonusDrops() { CollectAllBonusDrops(nullptr); }

void VillageScene::SendFuseboxxEventForBonusDrops(EntityDefinition* entity) {
    Fuseboxx* analytics = Fuseboxx::GetInstance();
    if (!entity || !analytics || !Fuseboxx::IsSupported()) return;
    // Indexed by currency value 1 to 3, with entry 0 unused. Two coin bonuses of 50 and 20 are
    // reported as one event of 70, and a currency with a sum of 0 sends none.
    int sums[4] = {};
    for (const BonusDesc& bonus : entity->mvBonuses)
        if (bonus.miKind == 1 && bonus.miValue >= 1 && bonus.miValue <= 3) sums[bonus.miValue] += bonus.miAmount;
    for (int currency = 1; currency <= 3; ++currency) {
        if (sums[currency] == 0) continue;
        int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
        amounts[FuseboxxCurrencyGainedData::kBuildingsSource] = sums[currency];
        analytics->SendFuseboxxEvent(new FuseboxxEventCurrencyGained(
            FuseboxxHelper::ConvertCurrencyTypeToString(static_cast<CurrencyType>(currency)), amounts));
    }
}

// ---- time events ----------------------------------------------------------------------------

void VillageScene::SendOrQueue(VRNEvent* event) {
    // Events that come up before the scene is ready wait in order in mvDelayedEvents.
    // onEnterTransitionDidFinishBeforeAchievementCheck sets the flag and sends them.
    if (mbSceneReady)
        sendEvent(event);
    else
        mvDelayedEvents.push_back(event);
}

bool VillageScene::onTimeEvent(TimeManager::TimeEvent event, bool) {
    const uint32_t parameter = getEventParameter(event.tag);
    // The parameter packs two 16-bit numbers: 0x00050003 gives low 3 and high 5. For a building
    // bonus low is the village and high the entity; for an ad reward they are the currency and the
    // amount.
    const int low = static_cast<int>(parameter & 0xFFFFu);
    const int high = static_cast<int>(parameter >> 16);
    TimeManager* time = TimeManager::getInstance();
    const Config* config = Config::GetInstance();
    switch (getEventType(event.tag)) {
        case kTimeEventBuildingBonus: {
            // The village id is cut to 16 bits to match what the tag can hold. A timer of another
            // village is reported as not handled.
            if (low != (GetVillageID() & 0xFFFF)) return false;
            EntityDefinition* entity = config ? config->GetEntityDefinition(high) : nullptr;
            // The check is repeated when the timer ends, since the village may have changed since
            // it was started. The mark only announces the bonus; SpawnBonusesFromAllExclamations
            // throws the drops and restarts the timer.
            if (entity && entity->GetBonusTime(villagescene::BonusDivisor()) >= 0.f &&
                ValidateBonusDropAvailabilityForEntity(entity))
                SpawnExclamationMark(entity->miID);
            return true;
        }
        case kTimeEventAdReward: {
            const unsigned long long tag = event.tag;
            VillageDefinition* village = mpVillageDefinition;
            if (Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr) {
                const Profile* profile = Profile::GetInstance();
                const bool closed = village && Closed(*village);
                analytics->SendFuseboxxEvent(new FuseboxxEventAdViewedLevel(profile ? profile->Level : 0, closed));
                analytics->SendFuseboxxEvent(new FuseboxxEventAdViewedVillage(GetVillageID(), closed));
            }
            // Everything is captured by value because the dialog runs this after onTimeEvent has
            // returned. The timer is unscheduled in here, so it stays until the reward is really
            // given.
            auto reward = [low, high, tag, village] {
                sendEvent(new VRNEvent("SpawnAdReward", kVRNEventSpawnAdReward, new ActionIntIntData(low, high)));
                if (TimeManager* manager = TimeManager::getInstance()) {
                    manager->unschedule(tag);
                    manager->Save(false);
                }
                if (village) village->Save();
            };
            SendOrQueue(new VRNEventDisplayAdRewardDialog(static_cast<CurrencyType>(low), high, 1, reward));
            return true;
        }
        case kTimeEventBonusTimeChanged: {
            if (time) {
                // This event's own timer is removed first; the loop below then deals with the
                // buildings' timers.
                time->unschedule(event.tag);
                time->Save(false);
            }
            const int divisor = villagescene::BonusDivisor();
            for (const auto& [id, slot] : mmSlotsByID) {
                (void)id;
                if (!slot->HasBuilding() || slot->GetCurrentEntityID() == -1 || !time || !config) continue;
                EntityDefinition* entity = config->GetEntityDefinition(slot->GetCurrentEntityID());
                if (!entity || !ValidateBonusDropAvailabilityForEntity(entity)) continue;
                const unsigned long long tag = GetBuildingBonusTag(entity->miID, GetVillageID());
                // A timer that isn't running gives -1, which stays negative after the division and
                // is skipped below. With 3600 seconds left and a divisor of 2, the building is
                // rescheduled for 1800.
                const float left = time->isEventRunning(tag) ? time->getSecondsLeft(tag) : -1.f;
                const float seconds = left / static_cast<float>(divisor);
                if (!(seconds > 0.f)) continue;
                // The old timer has to go before the new one is set, because both use the same
                // tag.
                if (time->wasEventScheduled(tag)) time->unschedule(tag);
                time->scheduleDeltaTimeEvent(static_cast<long>(seconds), tag, false);
            }
            return true;
        }
        case kTimeEventVillageTaxes: {
            const LandSpotDefinition* spot = config ? config->GetLandSpotDefinitionForSpot(low) : nullptr;
            if (spot)
                SendOrQueue(new VRNEvent("TaxesReady", kVRNEventTaxesReady, new VRNEventData<int>(spot->miVillageID)));
            // The timer is cleared even if no land spot was found and no event was sent.
            if (time) {
                time->unschedule(event.tag);
                time->Save(false);
            }
            return true;
        }
        case kTimeEventCastleTaxes:
            SendOrQueue(new VRNEvent("CastleTaxesReady", kVRNEventCastleTaxesReady, new VRNEventData<int>(low)));
            if (time) {
                time->unschedule(event.tag);
                time->Save(false);
            }
            return true;
        default:
            return false;
    }
}

// ---- exclamation marks ----------------------------------------------------------------------

std::set<int32_t> VillageScene::GetBonusMarks() const {
    // Looks for the mark's tag on the building, so hidden marks and the sorceress's special mark
    // are counted too.
    std::set<int32_t> marks;
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (slot->mpBuilding && slot->mpBuilding->getChildByTag(EXCLAMATION_MARK_TAG))
            marks.insert(slot->GetCurrentEntityID());
    }
    return marks;
}

engine::Node* VillageScene::AddMark(int entityId, const char* file) {
    EntityGraphicalRepresentation* building = GetBuildingNodeOfEntity(entityId);
    // One mark a building: a second would stay after the bonus is collected.
    if (!building || building->getChildByTag(EXCLAMATION_MARK_TAG)) return nullptr;
    engine::AnimationNode* mark =
        engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(file));
    if (!mark) return nullptr;
    mark->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = building->getContentSize();
    // Top centre of the building in its own coordinates: a building of 120 by 90 gets its mark at
    // (60, 90).
    mark->setPosition(engine::Vec2(size.width / 2.f, size.height));
    building->addChild(mark, kMarkZOrder, EXCLAMATION_MARK_TAG);
    mark->playSection("01", true);
    // The list holds plain pointers for halting and resuming. Whoever removes a mark has to take
    // it out of here as well, as RemoveExclamationMark does.
    mvExclamationMarks.push_back(mark);
    // A mark made while marks are hidden is still attached, just not visible, so GetBonusMarks and
    // SpawnBonusesFromAllExclamations find it.
    if (meMode != kVillageSceneModeNormal || mbExclamationMarksHidden) mark->setVisible(false);
    return mark;
}

void VillageScene::SpawnExclamationMark(int entityId) { AddMark(entityId, kMarkFile); }

// The special mark uses the same tag as the normal one, so a building that already carries either
// kind gets no second mark.
void VillageScene::SpawnSpecialExclamationMark(int entityId) { AddMark(entityId, kSorceressMarkFile); }

void VillageScene::RemoveExclamationMark(int entityId) {
    EntityGraphicalRepresentation* building = GetBuildingNodeOfEntity(entityId);
    engine::Node* mark = building ? building->getChildByTag(EXCLAMATION_MARK_TAG) : nullptr;
    if (!mark) return;
    // Taken out of the list before the node is removed, since removal may free it and the halt and
    // resume loops would then touch a dead pointer.
    mvExclamationMarks.erase(std::remove(mvExclamationMarks.begin(), mvExclamationMarks.end(), mark),
                             mvExclamationMarks.end());
    mark->removeFromParentAndCleanup(true);
}

void VillageScene::ShowExclamationMarks() {
    SetBuildingMarksVisible(true);
    if (mbSorceressAdAvailable) {
        SpawnSpecialExclamationMark(kSorceressEntityID);
        // With an ad on offer, the sorceress's dialog counts as not shown yet.
        if (Profile* profile = Profile::GetInstance()) profile->SorceressDialogShown = false;
    } else {
        CheckForSorceressAds();
    }
}

void VillageScene::HideExclamationMarks() { SetBuildingMarksVisible(false); }

void VillageScene::HaltAllExclamationMarks() {
    for (engine::Node* mark : mvExclamationMarks) mark->pause();
}

void VillageScene::ResumeAllExclamationMarks() {
    for (engine::Node* mark : mvExclamationMarks) mark->resume();
}

void VillageScene::SpawnBonusesFromAllExclamations() {
    const Config* config = Config::GetInstance();
    TimeManager* time = TimeManager::getInstance();
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (!slot->mpBuilding || !slot->mpBuilding->getChildByTag(EXCLAMATION_MARK_TAG)) continue;
        EntityDefinition* entity = config ? config->GetEntityDefinition(slot->GetCurrentEntityID()) : nullptr;
        if (!entity) continue;
        // Passing true marks this as a timer payout, so no experience is thrown.
        SpawnBonusDropsForEntity(entity, slot->mPosition, true);
        RemoveExclamationMark(entity->miID);
        if (!time) continue;
        const unsigned long long tag = GetBuildingBonusTag(entity->miID, GetVillageID());
        // The finished timer is removed and a full new countdown begins now, at collection and not
        // when the mark appeared.
        time->unschedule(tag);
        const float seconds = entity->GetBonusTime(villagescene::BonusDivisor());
        if (seconds > 0.f) time->scheduleDeltaTimeEvent(static_cast<long>(seconds), tag, false);
    }
    if (time) time->Save(false);
}

void VillageScene::CheckForSorceressAds() {
    // Takes the availability known at this moment and then asks for ads. No mark is placed here;
    // SorceressAdState does that when a kVRNEventAdsAvailable event comes in.
    if (const FuseboxxHelper* helper = FuseboxxHelper::GetInstance())
        mbSorceressAdAvailable = helper->IsAdAvailableForZone(FuseboxxHelper::AD_ZONE_SORCERESS_RANDOM);
    if (Fuseboxx* ads = Fuseboxx::GetInstance()) ads->QueryForAds(FuseboxxHelper::AD_ZONE_SORCERESS_RANDOM, true);
}

// ---- map icons ------------------------------------------------------------------------------

std::vector<engine::MenuItem*> VillageScene::GetAllIcons() const {
    std::vector<engine::MenuItem*> icons;
    if (!mpIconsMenu) return icons;
    for (engine::Node* child : mpIconsMenu->getChildren())
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) icons.push_back(item);
    return icons;
}

void VillageScene::EnableAllIcons() {
    for (engine::MenuItem* icon : GetAllIcons()) icon->setEnabled(true);
}

void VillageScene::DisableIconsUnderneathNode(engine::Node* node) {
    if (!node || !node->getParent()) return;
    // The box is in the parent's coordinates, as are the icons' boxes in theirs, so both are
    // brought to world space before comparing. Each rectangle is built from two opposite corners,
    // which holds as long as no parent is rotated.
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const engine::Vec2 high =
        node->getParent()->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height));
    const engine::Rect world(low.x, low.y, high.x - low.x, high.y - low.y);
    for (engine::MenuItem* icon : GetAllIcons()) {
        const engine::Rect own = icon->getBoundingBox();
        const engine::Vec2 a = icon->getParent()->convertToWorldSpace(own.origin);
        const engine::Vec2 b =
            icon->getParent()->convertToWorldSpace(own.origin + engine::Vec2(own.size.width, own.size.height));
        // Icons are only switched off here. One that no longer lies under the node stays disabled
        // until EnableAllIcons is called.
        if (world.intersectsRect(engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y))) icon->setEnabled(false);
    }
}

void VillageScene::HideBuildingsIcons() {
    if (!mpIconsMenu) return;
    for (engine::Node* icon : mpIconsMenu->getChildren()) icon->setVisible(false);
}

void VillageScene::HaltAllIconAnimations() {
    if (!mpIconsMenu) return;
    // The loop runs over a copy of the child list, so a change to the menu's children meanwhile
    // doesn't disturb it.
    const auto children = mpIconsMenu->getChildren();
    for (engine::Node* icon : children) icon->pause();
}

void VillageScene::ResumeAllIconAnimations() {
    if (!mpIconsMenu) return;
    const auto children = mpIconsMenu->getChildren();
    for (engine::Node* icon : children) icon->resume();
}

engine::MenuItem* VillageScene::MakeIcon(int tag, const char* picture, const std::function<void()>& onTap) {
    // Two sprites of the same picture are needed because the menu item takes both as children and
    // a node can have only one parent.
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(picture);
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName(picture);
    if (!normal || !selected || !mpIconsMenu) return nullptr;
    // onTap must hold a function, because calling an empty std::function throws.
    auto* icon = engine::MenuItemSprite::create(normal, selected, [onTap](engine::Ref*) { onTap(); });
    icon->setTag(tag);
    mpIconsMenu->addChild(icon);
    icon->runAction(engine::RepeatForever::create(GUINodes::CreatePulsatingAction(1.0f, 0.1f, 0.8f)));
    return icon;
}

void VillageScene::PlaceIcon(engine::Node* icon, const MapSlotDefinition& slot, float widths, float heights,
                             float points) {
    // Offsets count in icon sizes, plus a fixed shift in points, from half a slot height above the
    // slot's position. For the mine, an icon 100 wide moves by 0.7 * 100 - 80 = -10 points
    // sideways.
    const engine::Size size = icon->getContentSize();
    icon->setPosition(slot.mPosition + engine::Vec2(widths * size.width + points, heights * size.height) +
                      engine::Vec2(0.f, MapSlotDefinition::MAP_SLOT_SIZE.height / 2.f));
    icon->setVisible(true);
}

void VillageScene::RefreshAndShowBuildingIcons() {
    if (!mpIconsMenu) return;
    VillageDefinition* village = mpVillageDefinition;
    Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    // Icons are found by tag, which is what lets this method run again and again: an icon that
    // exists is placed anew, and only a missing one is made.
    auto icon = [this](int tag) { return mpIconsMenu->getChildByTag(tag); };
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (!slot->HasBuilding()) continue;
        switch (slot->miSpotType) {
            case 500: {
                if (!profile || !profile->CanShowLeaderboardsIcon || !SocialManager::IsAnySocialSupported()) break;
                engine::Node* node = icon(SETTLEMENT_ICON_TAG);
                if (!node) node = MakeIcon(SETTLEMENT_ICON_TAG, "icon_settlement.png", [this] { OpenLeaderboards(); });
                if (node) PlaceIcon(node, *slot, 0.7f, -0.7f);
                break;
            }
            case 501: {
                const FarmData* farm = village ? village->GetFarmData() : nullptr;
                // A preset of -1 means no icon. If there is no farm data at all, the icon is still
                // made; the mine and the sea follow the same rule.
                if (farm && farm->miPresetID == -1) break;
                engine::Node* node = icon(FIELD_ICON_TAG);
                if (!node) node = MakeIcon(FIELD_ICON_TAG, "icon_farm.png", [this] { GoToFarm(); });
                if (node) PlaceIcon(node, *slot, 0.f, 0.f);
                break;
            }
            case 502: {
                const MineData* mine = village ? village->GetMineData() : nullptr;
                if (mine && mine->miPresetID == -1) break;
                engine::Node* node = icon(MINE_ICON_TAG);
                // The hidden flag only stops a new icon from being made. One that is already in
                // the menu is still placed and shown.
                if (!node && (!mine || !mine->mbEntryIconHidden))
                    node = MakeIcon(MINE_ICON_TAG, "icon_mine.png", [this] { GoToMine(); });
                if (node) PlaceIcon(node, *slot, 0.7f, 0.6f, -80.f);
                break;
            }
            case 503: {
                const SeaData* sea = village ? village->GetSeaData() : nullptr;
                if (sea && sea->miPresetID == -1) break;
                engine::Node* node = icon(SEA_ICON_TAG);
                if (!node && (!sea || !sea->mbEntryIconHidden))
                    node = MakeIcon(SEA_ICON_TAG, "icon_sea.png", [this] { GoToSea(); });
                if (node) PlaceIcon(node, *slot, -0.75f, -1.1f);
                break;
            }
            case 504: {
                if (!village) return;
                if (slot->GetCurrentEntityID() == kPortalRuinsEntityID || !profile ||
                    profile->LastActiveVillageID != GetVillageID())
                    break;
                // Workers still to be had from the portal: a target of 10 with 7 summoned leaves
                // 3. Once none are left, the number of tools boosters for this village decides
                // whether the portal has anything to offer.
                int offers = (config ? config->miPortalTarget : 0) - profile->WorkersFromPortalCount;
                if (offers < 1)
                    offers = config ? static_cast<int>(config->GetToolsBoostersForVillage(GetVillageID()).size()) : 0;
                engine::Node* node = icon(PORTAL_ICON_TAG);
                if (offers < 1) {
                    if (node) node->removeFromParentAndCleanup(true);
                    break;
                }
                if (!node && !village->mbPortalIconHidden)
                    node = MakeIcon(PORTAL_ICON_TAG, "icon_portal.png", [this] { OpenPortalShop(); });
                if (!node) break;
                // The old pulse is stopped and the scale reset, because it may have been caught
                // half way. Without this, each refresh would add another pulse on top.
                node->stopAllActions();
                node->setScale(1.f);
                const EntityDefinition* worker = config ? config->GetEntityDefinition(kPortalWorkerEntityID) : nullptr;
                bool affordable = worker && profile->GetCurrencyValue(worker->meCurrency) >=
                                                profile->GetCurrentPriceForWorkerFromPortal();
                // The icon pulses if the player can pay for either the next worker or the booster
                // now rolled; the booster is looked at only when the worker is too dear.
                if (!affordable)
                    if (const ToolsBoosterDefinition* booster = village->GetRolledToolsBooster())
                        affordable = profile->GetCurrencyValue(booster->mePriceCurrency) >= booster->miPrice;
                if (affordable)
                    node->runAction(engine::RepeatForever::create(GUINodes::CreatePulsatingAction(1.0f, 0.1f, 0.8f)));
                PlaceIcon(node, *slot, 0.f, -0.9f);
                break;
            }
            case kTradePortSpotType: {
                if (!village->GetTradePort()) break;
                engine::Node* node = icon(TRADE_PORT_ICON_TAG);
                if (!node) node = MakeIcon(TRADE_PORT_ICON_TAG, "icon_port.png", [this] { OpenTradePort(); });
                if (node) PlaceIcon(node, *slot, 0.f, 0.f);
                break;
            }
            default:
                break;
        }
    }
}

// The kingdom map's bonus drops: the villages' taxes and their collection.

#include <cmath>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandVillage.h"
#include "notifications/PNManager.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/EntityBubble.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

namespace {

constexpr int kCollectAllActionTag = 0x4341;
constexpr int kRatingPopup = 39;
constexpr NotificationType kNotificationTaxesReady = static_cast<NotificationType>(1005);
constexpr NotificationType kNotificationCastleTaxes = static_cast<NotificationType>(1006);

// Returns null when there is no config, no definition for the spot, or a village ID of -1, which
// marks a spot without a village. Callers treat null as nothing to tax. A definition can only have
// come from a config, so the last line needs no second test.
const VillageDefinition* TaxedVillage(int spot) {
    const Config* config = Config::GetInstance();
    const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
    if (!definition || definition->miVillageID == -1) return nullptr;
    return config->GetVillageDefinition(definition->miVillageID);
}

// Coins and runes map one to one. Any other currency falls to the default and drops influence, so
// a new currency needs its own case here to drop anything else.
BonusDropType DropTypeOf(CurrencyType currency) {
    switch (currency) {
        case kCurrencyCoins:
            return kBonusDropTypeCoins;
        case kCurrencyRunes:
            return kBonusDropTypeRunes;
        default:
            return kBonusDropTypeInfluence;
    }
}

}  // namespace

// Starts two timers of equal length under separate tags, and a system notification under the bonus
// drop tag. A negative miTaxTime starts nothing, while zero passes this test. unscheduleBonusDrop
// must build the same tags from the same land and spot, or it could not take these timers back.
void LandLayer::scheduleBonusDrop(int spot, bool askUser) {
    const VillageDefinition* village = TaxedVillage(spot);
    TimeManager* time = TimeManager::getInstance();
    if (!village || village->miTaxTime < 0 || !time) return;
    const uint32_t parameter = GetVillageParameter(LandID(), spot);
    time->scheduleDeltaTimeEvent(village->miTaxTime, makeTimeEventTag(kTimeEventVillageBonusDrop, parameter), false);
    time->scheduleDeltaTimeEvent(village->miTaxTime, makeTimeEventTag(kTimeEventVillageTaxes, parameter), false);
    time->Save(false);
    // The timers take a duration but the notification takes a moment: with the clock at 10000 and
    // a tax time of 600, the events run for 600 and the notice is set for 10600.
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
        notifications->tryToScheduleVillageBonusDropNotification(
            time->getTimestamp() + village->miTaxTime, makeTimeEventTag(kTimeEventVillageBonusDrop, parameter),
            askUser);
}

// Undoes scheduleBonusDrop, then drops the village's entry from the PNManager queue. The timers
// are removed and saved before the lookups further down, so they go even when the spot has no
// definition or there is no queue.
void LandLayer::unscheduleBonusDrop(int spot) {
    TimeManager* time = TimeManager::getInstance();
    if (!time) return;
    const uint32_t parameter = GetVillageParameter(LandID(), spot);
    time->unschedule(makeTimeEventTag(kTimeEventVillageBonusDrop, parameter));
    time->unschedule(makeTimeEventTag(kTimeEventVillageTaxes, parameter));
    time->Save(false);
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
        notifications->cancelNotificationsByTag(makeTimeEventTag(kTimeEventVillageBonusDrop, parameter));
    const Config* config = Config::GetInstance();
    const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
    PNManager* queue = PNManager::GetInstance();
    if (!definition || !queue) return;
    // Only the village's own notice goes: a position of -1 would empty every village's.
    const int position = queue->GetTaxesNotificationOccurence(definition->miVillageID);
    if (position >= 1) queue->RemoveNotificationFromQueue(kNotificationTaxesReady, position);
}

// Serves taps and long presses alike. With the castle timer finished it pays out and restarts the
// timer; otherwise it shows a bubble with the time left. In any mode other than 0 it does nothing.
void LandLayer::onCastleClicked() {
    if (meMode != 0) return;
    TimeManager* time = TimeManager::getInstance();
    if (!time) return;
    const uint32_t land = static_cast<uint32_t>(LandID());
    const unsigned long long bonus = makeTimeEventTag(kTimeEventCastleBonusDrop, land);
    if (time->isEventFinished(bonus)) {
        // The payout is followed by a reschedule that clears the finished timer; left in place, it
        // would pay again on the next tap.
        spawnCastleBonusDrop();
        removeCastleExclamationMark();
        RescheduleCastleBonus(true);
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // The timers and the land save have both changed, so their two writes go into one
        // transaction.
        store->startTransaction();
        time->Save(false);
        Save();
        store->finishTransaction();
        if (PNManager* queue = PNManager::GetInstance())
            queue->RemoveNotificationFromQueue(kNotificationCastleTaxes, 1);
        return;
    }
    const float left = time->getSecondsLeft(bonus);
    auto castleSpot = mDecorSpotsByType.find(CASTLE_DECOR_SPOT_GROUP_ID);
    if (castleSpot == mDecorSpotsByType.end() || !mpLandSave || !mpMapNode) return;
    const std::vector<int>* history = mpLandSave->getSpotDecorsHistory(castleSpot->second->id);
    const Config* config = Config::GetInstance();
    // The last entry of the history is the castle to show. A missing or empty history, or an ID
    // without a definition, ends the call before the old bubble is touched.
    CastleEntityDefinition* newest =
        history && !history->empty() && config ? config->GetCastleDefinitionByID(history->back()) : nullptr;
    if (!newest) return;
    mpLandSave->Refresh();
    // The old bubble is faded before the pointer is overwritten, because mpBubble is the handle
    // the touch methods use to remove it. If no new bubble can be made the pointer becomes null
    // instead of staying on the fading one.
    if (mpBubble) mpBubble->fadeOutAndCleanup(true);
    EntityBubble* bubble =
        EntityBubble::createForCastle(newest, mpLandSave->GetCastleRoofColor(), mpLandSave->GetCastleWallsColor(),
                                      false, kCurrencyRunes, miBonusRunesFromDecorations, left, false);
    mpBubble = bubble;
    if (!bubble) return;
    // mTouchStart is already in map coordinates, which is what a child of mpMapNode needs.
    bubble->setPosition(mTouchStart);
    bubble->fadeIn();
    mpMapNode->addChild(bubble, 2147483647);
}

// Drops the runes at the castle, or where the touch began when there is no castle node. It neither
// checks nor resets the timer; both callers reschedule right after it.
void LandLayer::spawnCastleBonusDrop() {
    EntityGraphicalRepresentation* castle = MainCastle();
    SpawnDrop(kBonusDropTypeRunes, miBonusRunesFromDecorations, castle ? castle->getPosition() : mTouchStart);
    if (!Fuseboxx::IsSupported()) return;
    if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
        // The event takes one amount per source, so the array starts at zero and just the castle's
        // slot is filled.
        int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
        amounts[FuseboxxCurrencyGainedData::kCastleSource] = miBonusRunesFromDecorations;
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCurrencyGained(FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyRunes), amounts));
    }
}

// Adds the new building's bonus to the totals first, because the drop and the restarted timer both
// read them: with 10 runes and a bonus of 5, the drop made here is already worth 15. A null
// argument leaves the totals alone but still pays out and restarts the timer.
void LandLayer::restartCastleBonusAfterBuild(const CastleEntityDefinition* built) {
    if (built) {
        miBonusRunesFromDecorations += built->GetRuneBonus();
        // The sum is made in floating point and its fraction cut off: 3600 plus 90.7 is stored as
        // 3690.
        miBonusTimeFromDecorations =
            static_cast<int>(std::trunc(static_cast<float>(miBonusTimeFromDecorations) + built->GetBonusTime(1)));
    }
    spawnCastleBonusDrop();
    removeCastleExclamationMark();
    RescheduleCastleBonus(false);
    if (TimeManager* time = TimeManager::getInstance()) time->Save(false);
}

// Clears the notification and both timers before it looks at the totals, so a castle without bonus
// runes or bonus time ends up with none running. It does not save the TimeManager; its callers do
// that afterwards.
void LandLayer::RescheduleCastleBonus(bool askUser) {
    TimeManager* time = TimeManager::getInstance();
    if (!time) return;
    const uint32_t land = static_cast<uint32_t>(LandID());
    SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance();
    if (notifications) notifications->cancelNotificationsByTag(makeTimeEventTag(kTimeEventCastleBonusDrop, land));
    time->unschedule(makeTimeEventTag(kTimeEventCastleBonusDrop, land));
    time->unschedule(makeTimeEventTag(kTimeEventCastleTaxes, land));
    if (miBonusRunesFromDecorations <= 0 || miBonusTimeFromDecorations <= 0) return;
    if (notifications)
        notifications->tryToScheduleCastleBonusDropNotification(time->getTimestamp() + miBonusTimeFromDecorations,
                                                                makeTimeEventTag(kTimeEventCastleBonusDrop, land),
                                                                askUser);
    time->scheduleDeltaTimeEvent(miBonusTimeFromDecorations, makeTimeEventTag(kTimeEventCastleBonusDrop, land), false);
    time->scheduleDeltaTimeEvent(miBonusTimeFromDecorations, makeTimeEventTag(kTimeEventCastleTaxes, land), false);
}

// Places the taxes at the village without touching its timers, which onVillageClicked restarts
// itself.
void LandLayer::spawnBonusDrop(int spot) {
    const LandVillage* village = getLandVillage(spot);
    const VillageDefinition* definition = TaxedVillage(spot);
    if (!village || !definition) return;
    SpawnDrop(DropTypeOf(definition->meTaxesCurrency), definition->miTaxesValue, village->getPosition());
}

// Makes a drop and its save record as a pair. Without the drops layer or the land save it makes
// neither, since onEnterTransitionDidFinish could not restore a drop that has no record.
BonusDrop* LandLayer::SpawnDrop(int type, int count, const engine::Vec2& position) {
    if (!mpBonusDropsLayer || !mpLandSave) return nullptr;
    auto* record = new BonusDropData(static_cast<BonusDropType>(type), count, position, kDropOrigin, -1, false);
    BonusDrop* drop = BonusDrop::create(nullptr, record, true);  // frees the record when it makes none
    if (!drop) return nullptr;
    // The callback holds a bare pointer to this layer, so the layer must outlive its drops.
    drop->mOnKilled = [this](BonusDrop* collected) { onBonusDropCollected(collected); };
    drop->setAnchorPoint(0.5f, 0.f);
    drop->setPosition(position);
    mpBonusDropsLayer->addChild(drop);
    drop->SetState(kBonusDropStateBouncing);
    // The node and the land save now refer to the same record, so it has to leave the save's list
    // when the drop is collected.
    mpLandSave->addBonusDrop(record);
    return drop;
}

// Takes the record out of the land save before Save runs, otherwise the collected drop would come
// back on the next visit. Land and profile are then written in one transaction, so the removed
// drop and the player's balance are stored together.
void LandLayer::onBonusDropCollected(BonusDrop* drop) {
    if (!drop || !mpLandSave) return;
    mpLandSave->removeBonusDrop(drop->GetData());
    if (drop->GetType() == kBonusDropTypeRunes) {
        if (VRNEventManager* bus = VRNEventManager::Manager())
            bus->SendEvent(new VRNEvent("VRNEventType::kVRNEventRunesCollectedFromTaxesOnKingdom",
                                        kVRNEventRunesCollectedFromTaxesOnKingdom,
                                        new VRNEventData<int>(drop->GetCount())));
    }
    // The flag is cleared before the popup is requested, so one request gives one popup even when
    // several drops are collected in a row.
    if (mbRateAfterNextDrop) {
        mbRateAfterNextDrop = false;
        if (mpScene) mpScene->TryToAddPopup(static_cast<SRPopupType>(kRatingPopup), nullptr, true);
    }
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->startTransaction();
    Save();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    store->finishTransaction();
}

// Pushes the waiting drops on, empties the saved list and runs the continuation after
// kCollectAllSeconds. With no drops it runs the continuation before returning, so a caller must be
// ready for both timings.
void LandLayer::collectAllBonusDrops(const std::function<void()>& continuation) {
    if (!mpBonusDropsLayer || mpBonusDropsLayer->getChildrenCount() == 0) {
        if (continuation) continuation();
        return;
    }
    // This is a copy on purpose: a state change may take a drop out of the layer, which would
    // upset a loop over the live list.
    const std::vector<engine::Node*> children = mpBonusDropsLayer->getChildren();
    for (engine::Node* child : children) {
        auto* drop = dynamic_cast<BonusDrop*>(child);
        if (!drop) continue;
        // A drop still popping out is credited at once: it would neither fly nor stay saved.
        if (drop->GetState() == kBonusDropStateBouncing) {
            drop->SetState(kBonusDropStateCollecting);
        } else if (drop->GetState() == kBonusDropStateInitial) {
            drop->SetState(kBonusDropStateEnding);
        }
    }
    // The records go at once, while the drops may still be flying, so the save made by the
    // continuation in changeScene does not bring them back.
    if (mpLandSave) mpLandSave->clearBonusDrops();
    if (!continuation) return;
    // Input is put back to what it was, not simply turned on. changeScene has already switched it
    // off, and it must stay off until the scene is replaced.
    const bool wasEnabled = mbInputEnabled;
    if (wasEnabled) setInputEnabled(false);
    auto* wait = engine::Sequence::create(engine::DelayTime::create(kCollectAllSeconds),
                                          engine::CallFunc::create([this, wasEnabled, continuation] {
                                              setInputEnabled(wasEnabled);
                                              continuation();
                                          }));
    wait->setTag(kCollectAllActionTag);
    runAction(wait);
}

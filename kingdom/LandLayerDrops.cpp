// The kingdom map's bonus drops: the villages' taxes and their collection.

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandVillage.h"
#include "platform/SystemNotificationsManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/BonusDrop.h"
#include "village/VillageDefinition.h"

namespace {

constexpr int kCollectAllActionTag = 0x4341;
constexpr int kRatingPopup = 39;

const VillageDefinition* TaxedVillage(int spot) {
    const Config* config = Config::GetInstance();
    const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
    if (!definition || definition->miVillageID == -1) return nullptr;
    return config->GetVillageDefinition(definition->miVillageID);
}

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

void LandLayer::scheduleBonusDrop(int spot, bool askUser) {
    const VillageDefinition* village = TaxedVillage(spot);
    TimeManager* time = TimeManager::getInstance();
    if (!village || village->miTaxTime < 0 || !time) return;
    const uint32_t parameter = GetVillageParameter(LandID(), spot);
    time->scheduleDeltaTimeEvent(village->miTaxTime, makeTimeEventTag(kTimeEventVillageBonusDrop, parameter), false);
    time->scheduleDeltaTimeEvent(village->miTaxTime, makeTimeEventTag(kTimeEventVillageTaxes, parameter), false);
    time->Save(false);
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
        notifications->tryToScheduleVillageBonusDropNotification(
            static_cast<long>(time->getTimestamp()) + village->miTaxTime, kTimeEventVillageBonusDrop,
            static_cast<int>(parameter), askUser);
}

void LandLayer::unscheduleBonusDrop(int spot) {
    TimeManager* time = TimeManager::getInstance();
    if (!time) return;
    const uint32_t parameter = GetVillageParameter(LandID(), spot);
    time->unschedule(makeTimeEventTag(kTimeEventVillageBonusDrop, parameter));
    time->unschedule(makeTimeEventTag(kTimeEventVillageTaxes, parameter));
    time->Save(false);
    if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
        notifications->cancelNotificationsByTag(
            static_cast<int>(makeTimeEventTag(kTimeEventVillageBonusDrop, parameter)));
}

void LandLayer::spawnBonusDrop(int spot) {
    const LandVillage* village = getLandVillage(spot);
    const VillageDefinition* definition = TaxedVillage(spot);
    if (!village || !definition) return;
    SpawnDrop(DropTypeOf(definition->meTaxesCurrency), definition->miTaxesValue, village->getPosition());
}

BonusDrop* LandLayer::SpawnDrop(int type, int count, const engine::Vec2& position) {
    if (!mpBonusDropsLayer || !mpLandSave) return nullptr;
    auto* record = new BonusDropData(static_cast<BonusDropType>(type), count, position, kDropOrigin, -1, false);
    BonusDrop* drop = BonusDrop::create(nullptr, record, true);  // frees the record when it makes none
    if (!drop) return nullptr;
    drop->mOnKilled = [this](BonusDrop* collected) { onBonusDropCollected(collected); };
    drop->setAnchorPoint(0.5f, 0.f);
    drop->setPosition(position);
    mpBonusDropsLayer->addChild(drop);
    drop->SetState(kBonusDropStateBouncing);
    mpLandSave->addBonusDrop(record);
    return drop;
}

void LandLayer::onBonusDropCollected(BonusDrop* drop) {
    if (!drop || !mpLandSave) return;
    mpLandSave->removeBonusDrop(drop->GetData());
    if (drop->GetType() == kBonusDropTypeRunes) {
        if (VRNEventManager* bus = VRNEventManager::Manager())
            bus->SendEvent(new VRNEvent("VRNEventType::kVRNEventRunesCollectedFromTaxesOnKingdom",
                                        kVRNEventRunesCollectedFromTaxesOnKingdom,
                                        new VRNEventData<int>(drop->GetCount())));
    }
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

void LandLayer::collectAllBonusDrops(const std::function<void()>& continuation) {
    if (!mpBonusDropsLayer || mpBonusDropsLayer->getChildrenCount() == 0) {
        if (continuation) continuation();
        return;
    }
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
    if (mpLandSave) mpLandSave->clearBonusDrops();
    if (!continuation) return;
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

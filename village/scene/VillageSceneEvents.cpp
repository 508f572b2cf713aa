// The village scene on the event bus, and the hooks the base scene and the engine call: entering,
// popups, the back key, music, the interface switches and the map focus.

#include "village/scene/VillageSceneEvents.h"

#include <algorithm>
#include <cmath>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "board/BoardEvents.h"
#include "core/events/ActionIntBoolData.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardSceneEvents.h"
#include "notifications/TutorialManager.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "shop/SpecialOfferPopup.h"
#include "ui/ScrollLayer.h"
#include "ui/popups/SRPopup.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/paths/MapPath.h"
#include "village/popups/EndOfVillagePopup.h"
#include "village/popups/PaintPopup.h"
#include "village/scene/VillageScene.h"
#include "village/scene/VillageSceneHelpers.h"
#include "village/trade/TradePort.h"

using villagescene::RequestTutorial;
using villagescene::TutorialPlayed;

namespace {

constexpr const char* kTag = "VillageScene";
constexpr int kBackgroundLoopSound = 146;

// Keeps a tutorial that has been played from being asked for again each time the village is
// entered.
void RequestUnlessPlayed(SRScene* scene, TutorialType type) {
    if (!TutorialPlayed(type)) RequestTutorial(scene, type);
}

// The result is null for an event without matching data, so the callers test it before use.
template <typename T>
const T* Payload(const VRNEvent* event) {
    return event->GetDataAs<T>();
}

// For events that carry one plain value. The caller chooses what stands for missing data, such as
// nullptr for a definition or -1 for a booster id.
template <typename T>
T PayloadValue(const VRNEvent* event, T absent) {
    const auto* data = event->GetDataAs<VRNEventData<T>>();
    return data ? data->value : absent;
}

// Groups the writes of several documents into one commit, so that the profile and the village
// can't be stored out of step. If there is no store, the writes still run, just without the
// grouping.
void SaveInOneTransaction(const std::function<void()>& writes) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    writes();
    if (store) store->finishTransaction();
}

}  // namespace

// ---- the bus --------------------------------------------------------------------------------

void VillageScene::RegisterEvents() {
    SRScene::RegisterEvents();
    // A type handled in HandleEvent must be listed here unless the base class registers for it, or
    // its case is never reached.
    static const VRNEventType kEvents[] = {
        kVRNEventRequestedBuyingBuildingForResources,
        kVRNEventWorkerBoughtResources,
        kVRNEventToolBought,
        kVRNEventBuildingBoughtGold,
        kVRNEventWorkerBoughtGold,
        kVRNEventToolBoughtGold,
        kVRNEventResourceBought,
        kVRNEventResourceSold,
        kVRNEventBuildingPainted,
        kVRNEventVillageNameChanged,
        kVRNEventEntityPriorityChanged,
        kVRNEventAutocollectChallenge,
        kVRNEventEnableEndlessChallengeTier,
        kVRNEventNoMoreNotifications,
        kVRNEventNotificationsBeingShown,
        kVRNEventBottomBarButtonStartedPulsating,
        kVRNEventBottomBarButtonStoppedPulsating,
        kVRNEventEndOfVillageCancelled,
        kVRNEventResourceCollectedFromBonus,
        kVRNEventToolsBoosterBought,
        kVRNEventRuneTotalChanged,
        kVRNEventEnterRoyalQuestBoard,
        kVRNEventOpenRoyalQuests,
        kVRNEventInAppBought,
        kVRNEventAdsAvailable,
        kVRNEventSpawnAdReward,
        kVRNEventShopPopupClosed,
        kVRNEventHaltAnimations,
        kVRNEventResumeAnimations,
        kVRNEventBuyTradeOffer,
        kVRNEventNewTradeOffer,
        kVRNEventSwitchVillagePath,
        kVRNEventSwitchVillageStream,
        kVRNEventSwitchVillageTrail,
    };
    for (VRNEventType type : kEvents) registerListener(this, type);
}

// Follows the same rule as SendOrQueue but accepts null. Queued events go out in the order they
// came in.
void VillageScene::DelayEvent(VRNEvent* event) {
    if (!event) return;
    if (mbSceneReady)
        sendEvent(event);
    else
        mvDelayedEvents.push_back(event);
}

bool VillageScene::HandleEvent(const VRNEvent* event) {
    // The base scene sees each event first, and one it claims goes no further. This method itself
    // ends with false even for events it has acted on.
    if (SRScene::HandleEvent(event)) return true;
    if (!event) return false;
    VillageDefinition* village = mpVillageDefinition;
    Profile* profile = Profile::GetInstance();
    switch (event->GetType()) {
        case kVRNEventPopupDestroyed:
            // Asked for only when the last popup has gone and the challenges tutorial has been
            // played, so it doesn't start behind another popup.
            if (event->GetData() && !HasAnyActivePopups() && TutorialPlayed(kTutorialVillageChallenges))
                RequestTutorial(this, kTutorialVillageEnterFields);
            break;
        case kVRNEventRequestedBuyingBuildingForResources:
        case kVRNEventBuildingBoughtGold:
            // The two purchase events share one path, and the event type tells whether the
            // building was bought with gold. An event without a building is ignored.
            if (auto* entity = PayloadValue<EntityDefinition*>(event, nullptr))
                StartBuildMode(entity, event->GetType() == kVRNEventBuildingBoughtGold);
            break;
        case kVRNEventWorkerBoughtResources:
        case kVRNEventWorkerBoughtGold:
            if (auto* worker = PayloadValue<EntityDefinition*>(event, nullptr))
                WorkerBought(worker, event->GetType() == kVRNEventWorkerBoughtGold);
            break;
        case kVRNEventToolBought:
        case kVRNEventToolBoughtGold: {
            const auto* data = Payload<ToolBoughtData>(event);
            EntityDefinition* tool = data ? data->mpTool : nullptr;
            if (!tool || !profile || !village) break;
            // Payment comes first and the tool is given only if it succeeds.
            if (!PayForEntity(tool, event->GetType() == kVRNEventToolBoughtGold, tool->GetBuyNowPrice(),
                              "tool store")) {
                ENGINE_WARN(kTag, "tool %d bought but not paid for; nothing given", tool->miID);
                break;
            }
            profile->ChangeToolQuantity(tool->miID, 1);
            // The price (coins or the village's resources) and the tool commit together.
            SaveProfileAndVillage();
            break;
        }
        case kVRNEventResourceBought:
        case kVRNEventResourceSold:
            if (auto* resource = PayloadValue<ResourceDefinition*>(event, nullptr))
                MarketTrade(resource->miResourceID, event->GetType() == kVRNEventResourceBought);
            break;
        case kVRNEventResourceCollectedFromBonus:
            break;  // the labor office refreshes its walkers' work with its own screen
        case kVRNEventBuildingPainted:
            // The slot whose menu opened the popup: later touches replace the touched object.
            if (const auto* painted = dynamic_cast<const VRNEventBuildingPainted*>(event)) {
                Paint(mpPaintSlot, painted->GetRoofColor(), painted->GetWallColor());
                // The slot is good for one painting and is cleared after use, so a later paint
                // event can't colour this building again by accident.
                mpPaintSlot = nullptr;
            }
            break;
        case kVRNEventVillageNameChanged: {
            const auto* data = Payload<ActionIntBoolData>(event);
            // The event names its village; a rename of another one leaves this scene's signpost
            // alone.
            if (!data || data->miValue != GetVillageID()) break;
            if (data->mbFlag && village) village->mbVillageRenamed = true;
            if (mpSignpostLabel && profile) SetSignpostText(profile->GetVillageName(data->miValue));
            break;
        }
        case kVRNEventEntityPriorityChanged:
            if (village) village->PreprocessEntities();
            break;
        case kVRNEventEnableEndlessChallengeTier:
            if (mpIconsMenu) RefreshAndShowBuildingIcons();
            break;
        case kVRNEventRuneTotalChanged:
            RefreshAndShowBuildingIcons();
            break;
        case kVRNEventNotificationsBeingShown:
            // From here on SpawnBonusDropsForEntity queues its drops instead of throwing them.
            // kVRNEventNoMoreNotifications releases them through SetDelayBonusDrops(false).
            if (!mbDelayBonusDrops) {
                mbDelayBonusDrops = true;
                SetBuildingMarksVisible(false);
            }
            break;
        case kVRNEventNoMoreNotifications:
            if (mbDelayBonusDrops) SetDelayBonusDrops(false);
            break;
        case kVRNEventBottomBarButtonStoppedPulsating: {
            const BottomMenuBar* bar = GetBottomMenuBar();
            // Waits until no button pulsates, so two hints don't compete for the player's eye. A
            // missing bar counts as not pulsating, and build or swap mode holds the request back.
            if (GetVillageID() == 1 && mbSceneReady && (!bar || !bar->IsAnyButtonPulsating()) &&
                meMode == kVillageSceneModeNormal)
                RequestTutorial(this, kTutorialVillageEnterFields2);
            break;
        }
        case kVRNEventEndOfVillageCancelled:
            SetCanShowNotifications(true);
            break;
        case kVRNEventToolsBoosterBought:
            ToolsBoosterBought(PayloadValue<int>(event, -1));
            break;
        case kVRNEventEnterRoyalQuestBoard:
            if (const auto* data = Payload<ActionStringIntData>(event))
                EnterRoyalQuestBoard(data->msText, data->miValue);
            break;
        case kVRNEventOpenRoyalQuests:
            if (const auto* data = Payload<ActionStringIntData>(event))
                TryToAddPopup(kSRPopupTypeLeaderboard, new StringIntData(data->msText, data->miValue), false);
            break;
        case kVRNEventInAppBought:
            if (village) village->mbIAPBought = true;
            break;
        case kVRNEventAdsAvailable:
            SorceressAdState(event);
            break;
        case kVRNEventSpawnAdReward:
            if (const auto* data = Payload<ActionIntIntData>(event)) SpawnAdReward(data->miFirst, data->miSecond);
            break;
        case kVRNEventShopPopupClosed:
            // Profile and village are written together when the shop closes, whatever was bought
            // in it.
            SaveInOneTransaction([this, profile] {
                if (profile) profile->SaveProfile();
                Save();
            });
            break;
        case kVRNEventHaltAnimations:
            HaltAnimations();
            break;
        case kVRNEventResumeAnimations:
            ResumeAnimations();
            break;
        case kVRNEventBuyTradeOffer:
            TradeOfferBought(Payload<TradeOfferData>(event));
            break;
        case kVRNEventNewTradeOffer:
            HandleNewTradeOffer(Payload<TradeOfferData>(event));
            break;
        case kVRNEventSwitchVillagePath:
            if (const auto* data = Payload<ActionIntBoolData>(event)) SwitchPath(data->miValue, data->mbFlag);
            break;
        case kVRNEventSwitchVillageStream:
            if (const auto* data = Payload<ActionIntBoolData>(event))
                SwitchLane(mvStreams, mvEnabledStreams, data->miValue, data->mbFlag);
            break;
        case kVRNEventSwitchVillageTrail:
            if (const auto* data = Payload<ActionIntBoolData>(event))
                SwitchLane(mvTrails, mvEnabledTrails, data->miValue, data->mbFlag);
            break;
        default:
            break;
    }
    return false;
}

// ---- purchases and trades -------------------------------------------------------------------

void VillageScene::WorkerBought(EntityDefinition* worker, bool forGold) {
    // Ordinary workers join the village and walk its paths. The portal's worker adds nobody: it
    // raises a counter and throws a resource drop at the portal.
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = mpVillageDefinition;
    if (!profile || !village) return;
    const bool portal = worker->miID == kPortalWorkerEntityID;
    // Read once, before the portal counter goes up, so the amount charged is also the amount
    // reported at the end.
    const int price = portal ? profile->GetCurrentPriceForWorkerFromPortal() : worker->GetBuyNowPrice();
    if (!PayForEntity(worker, forGold, price, "worker store")) {
        ENGINE_WARN(kTag, "worker %d bought but not paid for; nobody hired", worker->miID);
        return;
    }
    if (!portal) {
        // What the worker unlocks is opened up before the walker appears, and the entities are
        // processed again once both are done.
        village->UnlockAfterBuildEntities(worker, true);
        SpawnWorker(worker);
        village->PreprocessEntities();
        profile->AddWorkers(worker->miID, 1);
        if (TopBar* bar = GetTopBar()) bar->UpdateParts(kTopBarPartWorkers, true);
        SaveProfileAndVillage();
        ReportWorkerSummoned(worker, forGold, price);
        return;
    }
    // The counter is raised before the icons are refreshed because the portal icon is worked out
    // from it. With a target of 10, the tenth worker leaves 0, and the icon stays only if the
    // village has tools boosters.
    ++profile->WorkersFromPortalCount;
    RefreshAndShowBuildingIcons();
    const EntityGraphicalRepresentation* gate = GetBuildingNodeOfEntity(kPortalEntityID);
    // The purchase is delivered as a drop of one unit of resource 31, which the player still has
    // to collect. If no portal building is found, it appears at the map's origin.
    CreateBonusDropOnMap(new BonusDropData(kBonusDropTypeResource, 1, gate ? gate->getPosition() : engine::Vec2(),
                                           "bonus drop - village", 31, false));
    // Saved after the drop is listed in the village, so the payment, the counter and the drop are
    // stored together.
    SaveProfileAndVillage();
    ReportWorkerSummoned(worker, forGold, price);
}

void VillageScene::SaveProfileAndVillage() {
    SaveInOneTransaction([this] {
        if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
        Save();
    });
}

void VillageScene::ReportWorkerSummoned(const EntityDefinition* worker, bool forGold, int price) const {
    Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr;
    if (!analytics) return;
    // The event carries an amount only for a purchase with runes. A worker priced in coins or paid
    // for with resources is reported with 0.
    const bool runes = forGold && worker->meCurrency == kCurrencyRunes;
    analytics->SendFuseboxxEvent(new FuseboxxEventWorkerSummoned(GetVillageID(), runes ? price : 0));
}

void VillageScene::MarketTrade(int resourceId, bool buy) {
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = mpVillageDefinition;
    const Config* config = Config::GetInstance();
    // The resource is looked up by id in the configuration, and an unknown id ends the trade
    // before anything is changed.
    ResourceDefinition* resource = config ? config->GetResourceDefinition(resourceId) : nullptr;
    if (!profile || !village || !resource) return;
    // The coins and the village's stock commit together at the trade, whatever closes the shop.
    if (buy) {
        const int price = resource->miMarketValue;
        // The market checks the balance first; a request that went stale meanwhile takes nothing.
        if (profile->GetCurrencyValue(1) < price) {
            ENGINE_WARN(kTag, "resource %d: %d coins short of its price %d; not bought", resourceId,
                        price - profile->GetCurrencyValue(1), price);
            return;
        }
        profile->IncreaseGoldBy(-price, "resource market");
        if (TopBar* bar = GetTopBar()) bar->UpdateParts(kTopBarPartCoins, true);
        village->ChangeResourceQuantity(resourceId, 1, true);
        // The change is sent with its sign: 1 for a purchase here, -1 for a sale further down.
        sendEvent(new VRNEvent("ResourceGathered", kVRNEventResourceGathered, new ActionIntIntData(resourceId, 1)));
        if (Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr) {
            analytics->SendFuseboxxEvent(new FuseboxxEventResourceBoughtName(resource->msResourceName, price));
            analytics->SendFuseboxxEvent(new FuseboxxEventResourceBoughtVillage(GetVillageID(), price));
        }
        SaveProfileAndVillage();
        return;
    }
    // The stock is checked before any coins are given, so a sale can't take the quantity below
    // zero.
    if (village->GetResourceQuantity(resourceId) < 1) {
        ENGINE_WARN(kTag, "resource %d: none left in the village to sell", resourceId);
        return;
    }
    // Read before DecreaseSellValue is called, so that the credit and the analytics both use the
    // price the player was offered.
    const int received = resource->miCurrentSellValue;
    profile->IncreaseGoldBy(received, "resource market");
    if (TopBar* bar = GetTopBar()) bar->UpdateParts(kTopBarPartCoins, true);
    village->ChangeResourceQuantity(resourceId, -1, true);
    resource->DecreaseSellValue();
    sendEvent(new VRNEvent("ResourceGathered", kVRNEventResourceGathered, new ActionIntIntData(resourceId, -1)));
    if (Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr) {
        analytics->SendFuseboxxEvent(new FuseboxxEventResourceSoldName(resource->msResourceName, received));
        analytics->SendFuseboxxEvent(new FuseboxxEventResourceSoldVillage(GetVillageID(), received));
        int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
        amounts[FuseboxxCurrencyGainedData::kResourceSoldSource] = received;
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCurrencyGained(FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyCoins), amounts));
    }
    SaveProfileAndVillage();
}

void VillageScene::ToolsBoosterBought(int boosterId) {
    const Config* config = Config::GetInstance();
    ToolsBoosterDefinition* booster = config ? config->GetToolsBoosterDefinition(boosterId) : nullptr;
    Profile* profile = Profile::GetInstance();
    if (!booster || !profile) return;
    if (!profile->ChargeCurrency(booster->mePriceCurrency, booster->miPrice, "booster bought")) {
        ENGINE_WARN(kTag, "tools booster %d bought but not paid for; nothing given", boosterId);
        return;
    }
    VillageDefinition* village = mpVillageDefinition;
    if (!village) return;
    // The next booster is rolled right after payment, so the village no longer offers the one just
    // bought.
    village->RollNextToolsBooster();
    Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr;
    for (const auto& [tool, count] : booster->mmTools) {
        if (analytics) {
            const EntityDefinition* entity = config->GetEntityDefinition(tool);
            // Has to be worked out before the quantity changes below, or the new tools would be
            // counted twice. With room for 5, 4 owned and 2 bought, 5 is less than 6 and the event
            // carries 1.
            const bool overMax = village->GetEntityAvailabilityCount(tool) < profile->GetToolQuantity(tool) + count;
            analytics->SendFuseboxxEvent(
                new FuseboxxEventToolBoosterTool(entity ? entity->msName : std::string(), overMax ? 1 : 0));
        }
        // Each tool is unlocked before its quantity goes up, as is done for a tool gained through
        // a trade.
        profile->UnlockTool(tool);
        profile->ChangeToolQuantity(tool, count);
    }
    if (analytics) analytics->SendFuseboxxEvent(new FuseboxxEventToolBoosterID(boosterId, booster->miPrice));
    SaveInOneTransaction([village, profile] {
        village->Save();
        profile->SaveProfile();
    });
}

void VillageScene::TradeOfferBought(const TradeOfferData* data) {
    // An offer that belongs to another village is ignored, so nothing is taken or given here for
    // it.
    if (!data || !data->mpOffer || data->miVillageID != GetVillageID() || !mpVillageDefinition) return;
    const TradeOfferDefinition* offer = data->mpOffer;
    VillageDefinition* village = mpVillageDefinition;
    Profile* profile = Profile::GetInstance();
    const BonusDesc& given = offer->mSoldByPlayer;
    if (given.miKind == 2) {
        // The stock is checked before it is touched: with 3 in the village and 5 asked, nothing is
        // traded and the offer remains unfinished.
        if (village->GetResourceQuantity(given.miValue) < given.miAmount) {
            ENGINE_WARN(kTag, "trade offer %d: the village has %d of resource %d, %d asked; not traded", offer->miID,
                        village->GetResourceQuantity(given.miValue), given.miValue, given.miAmount);
            return;
        }
        village->ChangeResourceQuantity(given.miValue, -given.miAmount, true);
    }
    // The offer's end (the timer document) commits with what it gave and took.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    const BonusDesc& reward = offer->mBoughtByPlayer;
    if (profile) {
        switch (reward.miKind) {
            case 1:
                // The top bar is refreshed for just the currency that was credited.
                profile->IncreaseCurrencyBy(reward.miValue, reward.miAmount, "Trade port");
                if (TopBar* bar = GetTopBar())
                    bar->UpdatePartForCurrency(static_cast<CurrencyType>(reward.miValue), true);
                break;
            case 3:
                profile->UnlockTool(reward.miValue);
                profile->ChangeToolQuantity(reward.miValue, reward.miAmount);
                break;
            case 2:
                // A resource received in trade may be new to the player, so it is unlocked in the
                // profile as well as added to the village's stock.
                profile->AddUnlockedResource(reward.miValue, false);
                village->ChangeResourceQuantity(reward.miValue, reward.miAmount, true);
                break;
            default:
                break;
        }
    }
    // Sent while the transaction is still open and before the two saves. SaveProfileAndVillage
    // opens and closes a transaction of its own inside this one.
    sendEvent(new VRNEvent("Finish trade offer", kVRNEventFinishTradeOffer, new TradeOfferData(GetVillageID(), offer)));
    SaveProfileAndVillage();
    if (store) store->finishTransaction();
}

// ---- ads ------------------------------------------------------------------------------------

void VillageScene::SorceressAdState(const VRNEvent* event) {
    // News about another ad zone leaves the flag as it is. The mark is then set from the flag
    // either way, which is harmless to repeat because AddMark refuses a second mark.
    if (const auto* data = Payload<AdAvailabilityData>(event))
        if (data->msZoneID == FuseboxxHelper::AD_ZONE_SORCERESS_RANDOM) mbSorceressAdAvailable = data->mbAvailable;
    if (mbSorceressAdAvailable) {
        SpawnSpecialExclamationMark(kSorceressEntityID);
        if (Profile* profile = Profile::GetInstance()) profile->SorceressDialogShown = false;
    } else {
        RemoveExclamationMark(kSorceressEntityID);
    }
}

void VillageScene::SpawnAdReward(int currency, int amount) {
    const EntityGraphicalRepresentation* sorceress = GetBuildingNodeOfEntity(kSorceressEntityID);
    // Currency 2 gives runes and 3 gives influence; every other value falls back to coins.
    BonusDropType type = kBonusDropTypeCoins;
    if (currency == 2) type = kBonusDropTypeRunes;
    if (currency == 3) type = kBonusDropTypeInfluence;
    CreateBonusDropOnMap(new BonusDropData(type, amount, sorceress ? sorceress->getPosition() : engine::Vec2(),
                                           "bonus drop - village - ads", -1, false));
    // The drop is stored at once, so an ad reward not yet collected comes back through the saved
    // list on the next visit.
    Save();
}

// ---- halting the map ------------------------------------------------------------------------

void VillageScene::HaltAnimations() {
    // A second halt would put another picture under the same tag, and ResumeAnimations removes
    // only one.
    if (mbAnimationsHalted) return;
    HaltAllVillageAnimations();
    HaltAllIconAnimations();
    for (engine::Node* mark : mvExclamationMarks) mark->pause();
    // The picture has to be taken before the map is hidden, or the map would be missing from it.
    engine::Sprite* picture = RenderSceneToSprite();
    if (mpMapSprite) mpMapSprite->setVisible(false);
    if (picture) {
        picture->setAnchorPoint(engine::Vec2(0.f, 0.f));
        picture->setPosition(engine::Vec2(0.f, 0.f));
        // It takes the map's own z-order, so whatever lay above the map still lies above the
        // picture. The tag is how ResumeAnimations finds it again.
        addChild(picture, mpMapSprite ? mpMapSprite->getLocalZOrder() : 0, kHaltPictureTag);
    }
    mbAnimationsHalted = true;
}

void VillageScene::ResumeAnimations() {
    // Resuming without a halt before it does nothing, so callers need not keep count.
    if (!mbAnimationsHalted) return;
    ResumeAllVillageAnimations();
    ResumeAllIconAnimations();
    for (engine::Node* mark : mvExclamationMarks) mark->resume();
    if (mpMapSprite) mpMapSprite->setVisible(true);
    removeChildByTag(kHaltPictureTag, true);
    mbAnimationsHalted = false;
}

// ---- paths, streams and trails --------------------------------------------------------------

void VillageScene::SwitchPath(int id, bool enabled) {
    // An id can stand for two paths, one for each value of the second argument, and both are
    // switched together. Either may be missing.
    for (MapPath* path : {GetPath(id, false), GetPath(id, true)}) {
        if (!path) continue;
        auto found = std::find(mvEnabledPaths.begin(), mvEnabledPaths.end(), path);
        // A path is added only if it isn't in the list yet, so switching it on twice leaves one
        // entry and a single switch off removes it.
        if (enabled && found == mvEnabledPaths.end()) mvEnabledPaths.push_back(path);
        if (!enabled && found != mvEnabledPaths.end()) mvEnabledPaths.erase(found);
    }
}

// Works on either pair of lists. The enabled list holds the same pointers as the full one, so
// switching a lane off removes only its entry and never the lane itself.
void VillageScene::SwitchLane(std::vector<MapPath*>& all, std::vector<MapPath*>& enabled, int id, bool enable) {
    auto lane = std::find_if(all.begin(), all.end(), [id](const MapPath* path) { return path->miIndex == id; });
    // An id that isn't in the full list changes nothing, in either direction.
    if (lane == all.end()) return;
    auto found =
        std::find_if(enabled.begin(), enabled.end(), [id](const MapPath* path) { return path->miIndex == id; });
    if (enable && found == enabled.end()) enabled.push_back(*lane);
    if (!enable && found != enabled.end()) enabled.erase(found);
}

// ---- entering -------------------------------------------------------------------------------

void VillageScene::onEnterTransitionDidFinishBeforeAchievementCheck() {
    // Settles when the saved drops may appear, then opens the scene to events. In villages other
    // than 1, the tiles unlocked at the start are shown first and the drops wait until their
    // popups are done.
    VillageDefinition* village = mpVillageDefinition;
    const Config* config = Config::GetInstance();
    if (village && GetVillageID() != 1) {
        bool opened = false;
        for (PUZZLE_ID id : village->GetPuzzlesUnlockedAtStart()) {
            PuzzleDefinition* tile = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
            if (!tile) continue;
            // The compound assignment calls TryToAddPopup for every tile, whereas a
            // short-circuiting "or" would stop asking after the first popup that opened.
            opened |= TryToAddPopup(
                kSRPopupTypePuzzleDiscovery,
                new PuzzleDiscoveryPopupData(tile, kPuzzleDiscoveryPopupModeFound, 0, "Village bush"), true);
        }
        if (opened)
            SetBuildingMarksVisible(false);  // the drops come once the last discovery popup has closed
        else
            SpawnRestoredBonuses();
    } else {
        SpawnRestoredBonuses();
    }
    // The flag is set before the waiting events are sent, so an event raised by one of their
    // handlers is sent directly and doesn't end up in a queue that nobody empties any more.
    mbSceneReady = true;
    std::vector<VRNEvent*> events;
    // Swapped out first, so the loop doesn't run over the member while handlers are at work.
    events.swap(mvDelayedEvents);
    for (VRNEvent* event : events) sendEvent(event);
    if (Profile* profile = Profile::GetInstance(); profile && profile->AddDelayedInfluencePoints())
        if (TopBar* bar = GetTopBar()) bar->UpdateParts(kTopBarPartInfluence, true);
    // If notifications can't be shown yet, the drops stay delayed until
    // kVRNEventNoMoreNotifications arrives.
    if (CanShowNotifications()) SetDelayBonusDrops(false);
    if (BottomMenuBar* bar = GetBottomMenuBar()) bar->BoingAllButtons(true, true, true, true, true, true);
}

void VillageScene::onEnterTransitionDidFinishAfterAchievementCheck() {
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = mpVillageDefinition;
    if (profile) profile->DailyRewardCheck();
    if (TutorialManager* tutorials = TutorialManager::GetInstance()) tutorials->resumeTutorial(this);
    if (!village) return;
    const int id = GetVillageID();
    // State 0 marks a village never entered before. It moves to 1 here, so the ship's drop
    // tutorial is requested on the first visit only.
    if (village->GetVillageState() == 0) {
        village->SetVillageState(1);
        if (id == 1) RequestTutorial(this, kTutorialVillageShipBonusDrop);
    }
    if (id == 1)
        RequestTutorial(this, village->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, nullptr) < 1
                                  ? kTutorialVillageEnterFields2
                                  : kTutorialVillageBuildCamp);
    RequestUnlessPlayed(this, kTutorialAlmanacActivatePuzzle);
    // Read after the step from 0 to 1 above, so the checks below see the current state.
    const VillageState state = village->GetVillageState();
    if (state == 4) RequestUnlessPlayed(this, kTutorialSellInClosedVillage);
    RequestUnlessPlayed(this, kTutorialVillageBooster);
    RequestUnlessPlayed(this, kTutorialFirstInfluence);
    // Requested only in village 5 while the profile has it in neither state 3 nor 4, and only once
    // building 95 appears in its history.
    if (!TutorialPlayed(kTutorialVillageFive) && id == 5 && profile && profile->GetVillageState(5) != 3 &&
        profile->GetVillageState(5) != 4) {
        const auto& history = village->mvBuildingsHistory;
        if (std::find(history.begin(), history.end(), 95) != history.end()) RequestTutorial(this, kTutorialVillageFive);
    }
    // Village 1 gets special offers and these tutorials only after it has closed; the other
    // villages get them in any state.
    if (id != 1 || state == 3 || state == 4) {
        if (profile)
            for (InAppDefinition* offer : profile->ShowSpecialOffers())
                TryToAddPopup(kSRPopupTypeSpecialOffer, new SpecialOfferPopupData(offer), true);
        // The two tutorials come one after the other: inviting friends is requested only on an
        // entry where the endless one has already been played.
        if (TutorialPlayed(kTutorialEndlessLeveling))
            RequestUnlessPlayed(this, kTutorialInvitingFriends);
        else
            RequestTutorial(this, kTutorialEndlessLeveling);
        // The walkers' challenge bubbles come with the labor office's screen.
    }
    TryToShowSocialQuestHelpNotification();
}

// ---- popups ---------------------------------------------------------------------------------

void VillageScene::HandlePopupOpened(SRPopup* popup) {
    // Opening the popup shows the player the offers, so the ones still waiting in the queue are
    // dropped.
    if (popup && popup->mePopupType == kSRPopupTypeTradeOffers) mqTradeOffers.clear();
    SRScene::HandlePopupOpened(popup);
}

void VillageScene::GiveInputBack() {
    // Both bars are given back along with the scene's own input; with one of them left out, the
    // player would have a map without working menus.
    if (BottomMenuBar* bar = GetBottomMenuBar()) bar->SetInputEnabled(true);
    if (TopBar* bar = GetTopBar()) bar->Reset();
    SetInputEnabled(true);
}

void VillageScene::HandlePopupClosed(SRPopup* popup) {
    if (!popup) return;
    VillageDefinition* village = mpVillageDefinition;
    switch (popup->mePopupType) {
        case kSRPopupTypeEndOfVillage: {
            const auto* end = dynamic_cast<EndOfVillagePopup*>(popup);
            // A popup that was dismissed rather than continued leaves the village as it is and
            // only returns control.
            if (!end || !end->WasContinued() || !village) {
                GiveInputBack();
            } else if (CanLeaveThisVillageWithCaravan()) {
                if (mpCaravan) FinishVillage();
            } else {
                // The player stays in a finished village: it is locked as the last active one and
                // taken through state 3 to state 4, with the endless preset set up before control
                // returns.
                if (Profile* profile = Profile::GetInstance()) profile->IsLastActiveVillageLocked = true;
                village->SetVillageState(3);
                village->SetVillageState(4);
                SetupEndlessPreset();
                GiveInputBack();
                // The lock lies in the profile and the state in the village, so the two are
                // committed together.
                SaveInOneTransaction([this] {
                    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
                    Save();
                });
            }
            break;
        }
        case kSRPopupTypeAlmanac:
            RefreshAndShowBuildingIcons();
            break;
        case kSRPopupTypePuzzleDiscovery:
            // Only a tapped discovery leaves the start list: one closed untapped shows again next time.
            if (const auto* discovery = dynamic_cast<PuzzleDiscoveryPopup*>(popup);
                discovery && village && discovery->GetState() == PuzzleDiscoveryPopup::kStateClosing)
                if (const PuzzleDefinition* tile = discovery->GetPuzzle()) {
                    village->RemovePuzzleUnlockedAtStart(tile->GetPuzzleID());
                    // Once the last tile has left the start list, the drops held back on entry are
                    // thrown.
                    if (village->GetPuzzlesUnlockedAtStart().empty()) SpawnRestoredBonuses();
                }
            break;
        default:
            break;
    }
    // The base class comes last, after the cases above have read what they need from the popup.
    SRScene::HandlePopupClosed(popup);
}

bool VillageScene::TryToDestroyPopup(SRPopupType type) {
    // The tile of the popup now closing is still on the list, since HandlePopupClosed removes it
    // later. A size of 1 therefore means that this is the last one, and notifications may follow.
    if (type == kSRPopupTypePuzzleDiscovery && mpVillageDefinition &&
        mpVillageDefinition->GetPuzzlesUnlockedAtStart().size() < 2)
        SetCanShowNotifications(true);
    return SRScene::TryToDestroyPopup(type);
}

// ---- keys -----------------------------------------------------------------------------------

void VillageScene::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) {
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    // Mid-sequence the building is already counted and is placed and paid for at its steps.
    if (mbBuildSequenceRunning) return;
    // Back leaves the innermost thing first: build mode, then swap mode, then the end-of-village
    // popup, and only after those the general handling.
    if (meMode == kVillageSceneModeBuild) {
        EndBuildMode(true);
        return;
    }
    if (meMode == kVillageSceneModeSwap) {
        EndSwapMode(false);
        return;
    }
    SRPopup* top = GetTopmostPopup();
    if (top && top->mePopupType == kSRPopupTypeEndOfVillage) {
        const auto* end = dynamic_cast<EndOfVillagePopup*>(top);
        // A popup that is already leaving isn't destroyed a second time; the key goes on to the
        // general handling instead.
        if (!end || !end->IsLeaving()) {
            TryToDestroyPopup(kSRPopupTypeEndOfVillage);
            return;
        }
    }
    onBackButtonPressed(event);
}

bool VillageScene::onBackButtonPressed(engine::Event* event) {
    // The base scene may use the key first. If it doesn't, the top bar's back action runs, and the
    // key counts as handled in both cases.
    if (SRScene::onBackButtonPressed(event)) return true;
    if (TopBar* bar = GetTopBar()) bar->BackCallback(nullptr);
    return true;
}

// ---- music ----------------------------------------------------------------------------------

int32_t VillageScene::GetNextBackgroundMusicToBePlayed() const {
    // Without a definition the answer is 0. This only reads the index; MoveToNextMusicName moves
    // it on.
    return mpVillageDefinition ? mpVillageDefinition->GetMusicName(mpVillageDefinition->miCurrentMusicIndex) : 0;
}

void VillageScene::MoveToNextMusicName() {
    if (!mpVillageDefinition) return;
    // The index wraps round at the end of the list: with 3 pieces, 2 is followed by (2 + 1) % 3 =
    // 0.
    const int count = static_cast<int>(mpVillageDefinition->mvMusicNames.size());
    // A village without music keeps index 0 rather than dividing by nothing.
    mpVillageDefinition->miCurrentMusicIndex = count > 0 ? (mpVillageDefinition->miCurrentMusicIndex + 1) % count : 0;
}

int32_t VillageScene::GetLoopedBackgroundSoundToBePlayed() const {
    const int id = GetVillageID();
    // Just villages 1 and 3 have a looped background sound; the others return 0.
    return mpVillageDefinition && (id == 1 || id == 3) ? kBackgroundLoopSound : 0;
}

// ---- interface and focus --------------------------------------------------------------------

void VillageScene::ShowInterface() {
    if (BottomMenuBar* bar = GetBottomMenuBar(); bar && !bar->isVisible()) bar->Show();
    // The bar is moved by a relative 150 points, so the visibility test matters: without it, a
    // second call would push a bar already in place further down.
    if (TopBar* bar = GetTopBar(); bar && !bar->isVisible()) {
        bar->setVisible(true);
        bar->runAction(engine::EaseIn::create(engine::MoveBy::create(0.3f, engine::Vec2(0.f, -150.f)), 0.3f));
    }
}

void VillageScene::HideInterface() {
    if (BottomMenuBar* bar = GetBottomMenuBar(); bar && bar->isVisible()) bar->Hide();
    // The opposite of the move in ShowInterface, with the same 150 points, so the bar comes back
    // to where it was. It is hidden only at the end of the slide, so that it can be seen leaving.
    if (TopBar* bar = GetTopBar(); bar && bar->isVisible())
        bar->runAction(engine::Sequence::create(
            engine::EaseOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0.f, 150.f)), 0.3f),
            engine::Hide::create(), nullptr));
}

void VillageScene::FocusViewOnMapElement(engine::Node* node) {
    if (!node || !mpScrollLayer) return;
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Size size = node->getContentSize();
    // The scroll aims at the node's middle wherever its anchor is. For an unscaled node of 80 by
    // 120 anchored at (0.5, 0), the offset is (0, 60).
    mpScrollLayer->scrollToCenterOnPoint(
        node->getPosition() + engine::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height), 0.6f);
}

void VillageScene::FocusViewOnBestMapElement(const std::vector<engine::Node*>& nodes) {
    if (nodes.empty() || !mpMapSprite) return;
    const engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 screenCentre =
        director->getVisibleOrigin() +
        engine::Vec2(director->getVisibleSize().width / 2.f, director->getVisibleSize().height / 2.f);
    // The middle of the screen in the map's coordinates. The nodes' boxes are compared with it
    // directly, so they must lie in the same space, as children of the map sprite do.
    const float centre = mpMapSprite->convertToNodeSpace(screenCentre).x;
    engine::Node* best = nullptr;
    float bestDistance = 0.f;
    for (engine::Node* node : nodes) {
        const float distance = std::fabs(node->getBoundingBox().getMidX() - centre);
        // Only the horizontal distance counts, and on a tie the node that comes first in the list
        // wins. The list must not contain null.
        if (!best || distance < bestDistance) {
            best = node;
            bestDistance = distance;
        }
    }
    // A node already near the middle doesn't move the view. With the centre at 500 and nodes at
    // 430 and 900, the first is chosen, but its distance of 70 causes no scrolling.
    if (bestDistance > 75.f) FocusViewOnMapElement(best);
}

// The ad zones of FuseboxxHelper and its bus listeners.

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "modes/scene/BoardSceneEvents.h"
#include "online/ServerDataManager.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/ads/VRNEventAdsAvailable.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

// Returns the existing helper on a second call, without registering or filling anything again. The
// bus may deliver an availability answer as soon as the listeners are in, but HandleEvent stores
// answers only for zones already in the table, so no zone counts as available before Initialize
// has run and an answer has come.
FuseboxxHelper* FuseboxxHelper::Create() {
    if (spInstance) return spInstance;
    auto* helper = new FuseboxxHelper();
    helper->RegisterEvents();
    spInstance = helper;
    helper->Initialize();
    return helper;
}

// Deleting the helper ends its subscriptions through the destructor. Deleting null does nothing,
// so a second call is harmless, and a later Create starts again with every zone unavailable.
void FuseboxxHelper::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

// The bus was given this object's address, so the subscriptions have to end before the object is
// gone.
FuseboxxHelper::~FuseboxxHelper() { UnregisterEvents(); }

void FuseboxxHelper::Initialize() {
    // Empty ids are skipped because they mean that no ad is shown. emplace keeps an entry that is
    // already there, so running this again does not reset a reported availability.
    for (const char* zone :
         {AD_ZONE_ENTERING_MAIN_MENU, AD_ZONE_ENTERING_KINGDOM, AD_ZONE_ENTERING_VILLAGE, AD_ZONE_ENTERING_BOARD_FARM,
          AD_ZONE_ENTERING_CARAVAN_FARM, AD_ZONE_ENTERING_BOARD_MINE, AD_ZONE_ENTERING_CARAVAN_MINE,
          AD_ZONE_ENTERING_BOARD_SEA, AD_ZONE_ENTERING_CARAVAN_SEA, AD_ZONE_EXITING_MAIN_MENU, AD_ZONE_EXITING_KINGDOM,
          AD_ZONE_EXITING_VILLAGE, AD_ZONE_EXITING_BOARD_FARM, AD_ZONE_EXITING_CARAVAN_FARM, AD_ZONE_EXITING_BOARD_MINE,
          AD_ZONE_EXITING_CARAVAN_MINE, AD_ZONE_EXITING_BOARD_SEA, AD_ZONE_EXITING_CARAVAN_SEA,
          AD_ZONE_SORCERESS_RANDOM})
        if (*zone) mmAdAvailability.emplace(zone, false);
}

// The two scene types pick the zone by destination first, then by origin. Kingdom to mine board
// gives "5b0d7e4", and so does village to mine board, because the caravan constant is an alias of
// the board one. Board to board, a scene to itself and any change into the main menu give an empty
// text. The range test for the main menu relies on the scene types from kingdom to sea board being
// consecutive.
std::string FuseboxxHelper::GetAdZoneIDForSceneTransition(SceneType from, SceneType to) {
    // Leaving the main menu shows its zone whatever comes next; a board entered from the kingdom,
    // or left for it, is a caravan board.
    if (from == kSceneTypeMainMenu && to >= kSceneTypeKingdom && to <= kSceneTypeSeaBoard)
        return AD_ZONE_EXITING_MAIN_MENU;
    switch (to) {
        case kSceneTypeKingdom:
            switch (from) {
                case kSceneTypeVillage:
                    return AD_ZONE_EXITING_VILLAGE;
                case kSceneTypeFieldBoard:
                    return AD_ZONE_EXITING_CARAVAN_FARM;
                case kSceneTypeMineBoard:
                    return AD_ZONE_EXITING_CARAVAN_MINE;
                case kSceneTypeSeaBoard:
                    return AD_ZONE_EXITING_CARAVAN_SEA;
                default:
                    return std::string();
            }
        case kSceneTypeVillage:
            switch (from) {
                case kSceneTypeKingdom:
                    return AD_ZONE_EXITING_KINGDOM;
                case kSceneTypeFieldBoard:
                    return AD_ZONE_EXITING_BOARD_FARM;
                case kSceneTypeMineBoard:
                    return AD_ZONE_EXITING_BOARD_MINE;
                case kSceneTypeSeaBoard:
                    return AD_ZONE_EXITING_BOARD_SEA;
                default:
                    return std::string();
            }
        case kSceneTypeFieldBoard:
            if (from == kSceneTypeKingdom) return AD_ZONE_ENTERING_CARAVAN_FARM;
            return from == kSceneTypeVillage ? AD_ZONE_ENTERING_BOARD_FARM : std::string();
        case kSceneTypeMineBoard:
            if (from == kSceneTypeKingdom) return AD_ZONE_ENTERING_CARAVAN_MINE;
            return from == kSceneTypeVillage ? AD_ZONE_ENTERING_BOARD_MINE : std::string();
        case kSceneTypeSeaBoard:
            if (from == kSceneTypeKingdom) return AD_ZONE_ENTERING_CARAVAN_SEA;
            return from == kSceneTypeVillage ? AD_ZONE_ENTERING_BOARD_SEA : std::string();
        default:
            return std::string();
    }
}

// Uses find, which adds no entry for an unknown zone. The empty text of a change without an ad is
// never in the table, so it gives false and callers need no check of their own.
bool FuseboxxHelper::IsAdAvailableForZone(const std::string& zone) const {
    auto found = mmAdAvailability.find(zone);
    return found != mmAdAvailability.end() && found->second;
}

// Tries each scene type as the next scene and drops repeats. From the kingdom this leaves four
// zones: "c47f0a58" for the village and one for each board. From the farm board it leaves one,
// since kingdom and village both give "e03a7c6f".
void FuseboxxHelper::CheckAdsForScene(SceneType scene) const {
    std::vector<std::string> zones;
    for (int target = kSceneTypeMainMenu; target <= kSceneTypeSeaBoard; ++target) {
        std::string zone = GetAdZoneIDForSceneTransition(scene, static_cast<SceneType>(target));
        if (!zone.empty() && std::find(zones.begin(), zones.end(), zone) == zones.end())
            zones.push_back(std::move(zone));
    }
    // Without the wrapper the collected zones are dropped; nothing here asks for them again later.
    Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
    if (!fuseboxx) return;
    for (const std::string& zone : zones) fuseboxx->QueryForAds(zone, true);
}

void FuseboxxHelper::RegisterEvents() {
    registerListener(this, kVRNEventToolBoughtGold);
    registerListener(this, kVRNEventToolBought);
    registerListener(this, kVRNEventAdsAvailable);
    // Support is tested once, at registration. The wrapper and its bridge must exist before
    // Create, or friends refreshes are not reported for the life of this helper.
    if (Fuseboxx::IsSupported()) {
        registerListener(this, kVRNEventFriendsListRefreshed);
        registerListener(this, kVRNEventLeaderboardsRefreshed);
    }
}

void FuseboxxHelper::UnregisterEvents() {
    unregisterListener(this, kVRNEventToolBoughtGold);
    unregisterListener(this, kVRNEventToolBought);
    unregisterListener(this, kVRNEventAdsAvailable);
    // Left also when the wrapper stopped being supported since the subscription.
    unregisterListener(this, kVRNEventFriendsListRefreshed);
    unregisterListener(this, kVRNEventLeaderboardsRefreshed);
}

// Returns false on every path, whether or not the event was used.
bool FuseboxxHelper::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventAdsAvailable:
            // Answers for zones outside the table are ignored, so the table keeps the keys that
            // Initialize gave it.
            if (const auto* data = event->GetDataAs<AdAvailabilityData>()) {
                auto found = mmAdAvailability.find(data->msZoneID);
                if (found != mmAdAvailability.end()) found->second = data->mbAvailable;
            }
            break;
        case kVRNEventFriendsListRefreshed:
        case kVRNEventLeaderboardsRefreshed: {
            const auto* data = event->GetDataAs<VRNEventData<bool>>();
            // Only a payload holding true counts; a missing payload or a false one reports
            // nothing.
            if (!data || !data->value) break;
            const size_t records = ServerDataManager::GetInstance()->getFriendsKingdomData(true).size();
            // An empty list sends nothing, so a count of zero never reaches the analytics.
            if (records > 0)
                if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance())
                    fuseboxx->RegisterCustomFuseboxxEvent(kCustomFuseboxxEventFriendsCount, static_cast<int>(records));
            break;
        }
        case kVRNEventToolBought:
        case kVRNEventToolBoughtGold:
            SendToolBoughtEvents(event);
            break;
        default:
            break;
    }
    return false;
}

// Reports one purchase three times, keyed by tool, by scene and by village, with the same prices
// and board flag. Nothing is sent when the payload, its tool or the wrapper is missing.
void FuseboxxHelper::SendToolBoughtEvents(const VRNEvent* event) const {
    const auto* data = event->GetDataAs<ToolBoughtData>();
    Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
    if (!data || !data->mpTool || !fuseboxx) return;
    const EntityDefinition* tool = data->mpTool;
    const Config* config = Config::GetInstance();
    // Both prices stay 0 for kVRNEventToolBought; only the gold variant fills one of them.
    int coins = 0;
    int runes = 0;
    if (event->GetType() == kVRNEventToolBoughtGold) {
        const float multiplier = config ? config->mfBoardToolPriceMultiplier : 0.f;
        // The cast cuts off the fraction: a price of 15 with a multiplier of 0.5 gives 7. Without
        // a config the multiplier, and so the price, is 0. The conditional below picks the
        // variable to write: coins for kCurrencyCoins, runes for any other currency.
        const int price = static_cast<int>(static_cast<float>(tool->GetBuyNowPrice()) * multiplier);
        (tool->meCurrency == kCurrencyCoins ? coins : runes) = price;
    }
    const Profile* profile = Profile::GetInstance();
    int village = profile ? profile->CurrentVillage : 0;
    const SRScene* scene = SRScene::GetRunningSRScene();
    // A board built from a ruleset belongs to no village.
    const SceneType type = scene ? scene->GetSceneType() : kSceneTypeNone;
    // The scene pointer is used only for a board type, so kSceneTypeNone has to stay outside this
    // range: it stands for a null scene here.
    if (type >= kSceneTypeFieldBoard && type <= kSceneTypeSeaBoard && !scene->GetCurrentVillageDefinition())
        village = 0;
    const VillageDefinition* definition = config ? config->GetVillageDefinition(village) : nullptr;
    // A village without a definition, such as when there is no config, is reported as not closed.
    const bool closed = definition && (definition->GetVillageState() == 3 || definition->GetVillageState() == 4);
    const bool onBoard = data->mbBoughtOnBoard;
    // SendFuseboxxEvent deletes what it gets, so each report needs its own new object.
    fuseboxx->SendFuseboxxEvent(new FuseboxxEventToolBoughtName(tool->msName, coins, runes, onBoard));
    fuseboxx->SendFuseboxxEvent(
        new FuseboxxEventToolBoughtScene(scene ? scene->GetSceneName() : std::string(), coins, runes, onBoard));
    fuseboxx->SendFuseboxxEvent(new FuseboxxEventToolBoughtVillage(village, coins, runes, onBoard, closed));
}

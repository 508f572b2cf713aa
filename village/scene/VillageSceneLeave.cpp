// The end-of-village caravan and every way out of the village: the one leave operation, the boards,
// the kingdom, the main menu and the icons' popups.

#include <cfloat>
#include <set>

#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/popups/PopupData.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/Config.h"
#include "data/SeaData.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "kingdom/LandSpotDefinition.h"
#include "menus/MainMenuScene.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardScene.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestsManager.h"
#include "shop/TradeOffersPopup.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/paths/MapPath.h"
#include "village/scene/VillageScene.h"
#include "village/scene/VillageSceneHelpers.h"
#include "village/trade/TradePort.h"
#include "village/trade/VillageCaravan.h"

namespace {

// Puts the end-of-village caravan on the map and leads the player out of the village.
// CalculateCaravanSpawnEdge chooses the lane, edge and progress that SpawnEndVillageCaravan reads,
// so it has to run first. SendCaravanToAnotherVillage saves, lets the caravan walk and then calls
// LeaveVillageAndGoToAnotherScene, which collects the drops, replaces the scene and saves the
// village. The sea and royal quest boards leave through that same method. The main menu does not:
// it keeps the drops for the next entry instead of collecting them.
constexpr const char* kTag = "VillageScene";
constexpr int kClickSound = 1;
constexpr int kCaravanSound = 73;

// Looks only at the two ends: a path from x 100 to x 900 qualifies whatever it does in between,
// one from 900 to 100 does not. An empty path is refused before its first edge is read.
bool RunsLeftToRight(const MapPath& path) {
    return !path.mvEdges.empty() && path.mvEdges.front().mStartPoint.x < path.mvEdges.back().mEndPoint.x;
}

// The factory is handed to the transition and not called here, so the next scene is not built at
// this point.
engine::Node* FadeTo(const std::function<engine::Node*()>& factory) {
    return TransitionDefferedFade::create(0.6f, engine::Color3B(0, 0, 0), factory);
}

}  // namespace

// ---- the caravan ----------------------------------------------------------------------------

void VillageScene::CalculateCaravanSpawnEdge() {
    // A position of (0, 0) means none was given. The loop has no break, so the last road running
    // left to right is taken: with roads 0 and 2 qualifying, the index is 2. Edge -1 leaves the
    // choice of edge to showOnPath.
    if (mCaravanPosition == engine::Vec2(0.f, 0.f)) {
        mbCaravanOnRoad = true;
        miCaravanEdgeIndex = -1;
        for (size_t i = 0; i < mvPaths.size(); ++i)
            if (RunsLeftToRight(*mvPaths[i])) miCaravanPathIndex = static_cast<int>(i);
        return;
    }
    mbCaravanOnRoad = true;
    // Starting values for a layout where no path qualifies; the range checks at the end of the
    // method cover the case where even these point at nothing.
    miCaravanPathIndex = 0;
    miCaravanEdgeIndex = 0;
    float best = FLT_MAX;
    auto search = [this, &best](const std::vector<MapPath*>& paths, bool road) {
        for (size_t i = 0; i < paths.size(); ++i) {
            if (!RunsLeftToRight(*paths[i])) continue;
            for (size_t j = 0; j < paths[i]->mvEdges.size(); ++j) {
                const MapPathEdge& edge = paths[i]->mvEdges[j];
                // Nearness is measured to the middle of the straight line between the edge's ends,
                // ignoring its control point. An edge from (0, 0) to (100, 0) has its middle at
                // (50, 0); a caravan at (60, 30) is at squared distance 100 + 900 = 1000.
                const engine::Vec2 middle = (edge.mStartPoint + edge.mEndPoint) * 0.5f;
                const float d = mCaravanPosition.distanceSquared(middle);
                // Only a strictly smaller distance replaces the best one. As both searches share
                // it and roads go first, a road wins over a trail that is equally near.
                if (d < best) {
                    best = d;
                    miCaravanPathIndex = static_cast<int>(i);
                    miCaravanEdgeIndex = static_cast<int>(j);
                    mbCaravanOnRoad = road;
                }
            }
        }
    };
    search(mvPaths, true);
    search(mvTrails, false);
    if (mpVillageDefinition) mpVillageDefinition->mbEndCaravanOnRoad = mbCaravanOnRoad;
    const std::vector<MapPath*>& lanes = mbCaravanOnRoad ? mvPaths : mvTrails;
    // Index 0 is no proof of a path, since the chosen list can be empty.
    if (miCaravanPathIndex >= 0 && static_cast<size_t>(miCaravanPathIndex) < lanes.size()) {
        const MapPath* path = lanes[static_cast<size_t>(miCaravanPathIndex)];
        if (static_cast<size_t>(miCaravanEdgeIndex) < path->mvEdges.size()) {
            const MapPathEdge& edge = path->mvEdges[static_cast<size_t>(miCaravanEdgeIndex)];
            // The edge was chosen by its middle, so the exact place on the curve still has to be
            // found: the point closest to the wanted position.
            mfCaravanEdgeProgress = MathHelper::ClosestPointOnBezier(edge.mStartPoint, edge.mControlPoint,
                                                                     edge.mEndPoint, mCaravanPosition);
        }
    }
}

void VillageScene::SpawnEndVillageCaravan() {
    // A caravan already on the map is never doubled.
    if (mpCaravan || !mpVillageDefinition || !mpMapSprite) return;
    const Profile* profile = Profile::GetInstance();
    // A locked last active village shows its caravan whatever its state and whatever
    // mbCanShowCaravan says.
    const bool locked = profile && profile->LastActiveVillageID == GetVillageID() && profile->IsLastActiveVillageLocked;
    if (!((mbCanShowCaravan && mpVillageDefinition->GetVillageState() == 2) || locked)) return;
    const std::vector<MapPath*>& lanes = mbCaravanOnRoad ? mvPaths : mvTrails;
    // An index out of range gives a null path, which showOnPath is expected to refuse by returning
    // false.
    const MapPath* path = miCaravanPathIndex >= 0 && static_cast<size_t>(miCaravanPathIndex) < lanes.size()
                              ? lanes[static_cast<size_t>(miCaravanPathIndex)]
                              : nullptr;
    VillageCaravan* caravan = mbCaravanOnRoad ? VillageCaravan::createAsWagon() : VillageCaravan::createAsShip();
    // A layout without a path for it: no caravan, rather than one standing on nothing.
    if (!caravan || !caravan->showOnPath(path, miCaravanEdgeIndex, mfCaravanEdgeProgress)) {
        ENGINE_ERROR(kTag, "%s: no %s path or edge for the caravan; none shown",
                     mpVillageDefinition->msDescriptionFile.c_str(), mbCaravanOnRoad ? "road" : "trail");
        return;
    }
    mpMapSprite->addChild(caravan, caravan->getLocalZOrder());
    // Stored only once the caravan stands on a path, because the tap handling and FinishVillage
    // take a non-null pointer to mean a caravan on the map.
    mpCaravan = caravan;
    if (locked && !CanLeaveThisVillageWithCaravan()) caravan->HideArrow(false);
}

// Village 1 can always be left once its definition exists. Elsewhere the land's save decides: one
// open spot is enough, otherwise the village's own spot must lead on to another.
bool VillageScene::CanLeaveThisVillageWithCaravan() const {
    if (!mpVillageDefinition) return false;
    if (GetVillageID() == 1) return true;
    const Config* config = Config::GetInstance();
    LandDefinition* land = config ? config->GetLandDefinition(mpVillageDefinition->miLandID) : nullptr;
    LandSave* save = land ? land->GetLandSave() : nullptr;
    if (!save) return false;
    // Nothing saved yet is no failure: the land's state in memory stands.
    if (!save->IsLoaded() && save->Load() == Profile::kSaveLoadFailure) return false;
    for (const auto& [spot, state] : save->getSpotStates()) {
        (void)spot;
        if (state == kLandSpotStateOpen || state == kLandSpotStateOpenBehindBarrier) return true;
    }
    // Config needs no test here: a save can only have been found through it.
    const LandSpotDefinition* spot = config->GetLandSpotDefinitionForVillage(GetVillageID());
    return spot && !spot->msNextSpots.empty();
}

void VillageScene::SendCaravanToAnotherVillage() {
    auto* caravan = dynamic_cast<VillageCaravan*>(mpCaravan);
    if (!caravan) return;
    villagescene::PlaySound(kCaravanSound);
    // The profile, with what the end of the village paid, and the village, with its state, go in one
    // commit before the walk: a stop during the walk must not find the village still to be finished.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    if (Profile* profile = Profile::GetInstance()) {
        // Saved before the walk begins, so a restart during the walk finds the player on the
        // kingdom with no current village.
        profile->SetCurrentVillage(-1);
        profile->PlayerOnKingdom = true;
        profile->SaveProfile();
    }
    if (mpVillageDefinition) mpVillageDefinition->Save();
    if (store) store->finishTransaction();
    // The scene is left only when the walk calls back. The kingdom factory is passed on uncalled,
    // so the profile's village position is read at the time of the change.
    caravan->walkPath([this] { LeaveVillageAndGoToAnotherScene(PrepareKingdomSceneForTransition); });
}

void VillageScene::FinishVillage() {
    if (!mpVillageDefinition || !mpCaravan) return;
    // State and level increase are set before the caravan is sent, since that call saves them. The
    // departure in onCaravanClicked adds the same increase itself and does not pass through here,
    // so neither route counts it twice.
    mpVillageDefinition->SetVillageState(3);
    if (Profile* profile = Profile::GetInstance())
        profile->ActiveVillageLevelIncrease += mpVillageDefinition->miFinishLevelIncrease;
    SendCaravanToAnotherVillage();
}

// ---- leaving --------------------------------------------------------------------------------

void VillageScene::LeaveVillageAndGoToAnotherScene(const std::function<engine::Node*()>& factory) {
    // A stored factory marks a departure under way, so a second request is ignored and the first
    // destination stands.
    if (mNextSceneFactory || !factory) return;
    SetCanShowNotifications(false);
    RemoveAllPopups();
    // Comes before the collection, so that actions started on the scene by collecting are not
    // stopped.
    stopAllActions();
    SetInputEnabled(false);
    if (TopBar* bar = GetTopBar()) bar->mbConversion = false;
    // From here on SetInputEnabled(true) has no effect, which keeps the map dead until the scene
    // is replaced.
    mNextSceneFactory = factory;
    CollectAllBonusDrops([this] {
        VillageDefinition* village = mpVillageDefinition;
        if (village) {
            // A record no drop on the map holds (one the game placed, not spawned yet) is the list's own.
            std::set<const BonusDropData*> onMap;
            // A drop on the map frees its own record, so deleting that record here as well would
            // free it twice.
            for (const BonusDrop* drop : mBonusDrops) onMap.insert(drop->GetData());
            for (BonusDropData* data : village->GetSavedBonusDropsData())
                if (!onMap.count(data)) delete data;
            // After the loop the list still holds pointers to freed records, so nothing may read
            // it before this call.
            village->ClearBonusDropsData();
        }
        // The village saves after the replacement, so keep it alive through it.
        engine::RefPtr<VillageScene> self(this);
        // A factory that yields no scene leaves the current one in place; the village is saved
        // either way.
        if (auto* next = dynamic_cast<engine::Scene*>(mNextSceneFactory()))
            engine::Director::getInstance()->replaceScene(next);
        if (village) village->Save();
    });
}

void VillageScene::KeepMapDropsWithDefinition() {
    if (!mpVillageDefinition) return;
    for (BonusDrop* drop : mBonusDrops) {
        // The drop frees its own record with its node; the definition keeps a copy for the next entry.
        BonusDropData* data = drop->GetData();
        // Cut before the nodes go, so that their removal calls nothing back.
        drop->mOnKilled = nullptr;
        const auto& listed = mpVillageDefinition->GetSavedBonusDropsData();
        // A drop whose record is no longer listed is left out; copying it would bring it back at
        // the next entry.
        if (std::find(listed.begin(), listed.end(), data) == listed.end()) continue;
        // Original out, copy in: the list keeps its length and no longer points at memory the drop
        // will free. The removal must leave the record alive, as the next line still reads it.
        mpVillageDefinition->RemoveBonusDropData(data);
        mpVillageDefinition->AddBonusDropData(new BonusDropData(*data));
    }
    mBonusDrops.clear();
}

engine::Node* VillageScene::PrepareKingdomSceneForTransition() {
    const Profile* profile = Profile::GetInstance();
    const engine::Vec2 point = profile ? profile->CurrentVillagePosition : Profile::kDefaultVillagePosition;
    return TransitionCloudsZoomOut::create([]() -> engine::Node* { return KingdomScene::create(); }, point, 5.f);
}

// The drops are moved to copies before the save, otherwise the stored list and the records freed
// with the scene would be one and the same.
void VillageScene::GoToMainMenu() {
    villagescene::PlaySound(kClickSound);
    // No collection on this way out: what lies on the map stays listed, as copies, for the next entry.
    KeepMapDropsWithDefinition();
    if (mpVillageDefinition) mpVillageDefinition->Save();
    if (engine::Scene* menu = MainMenuScene::create(false)) engine::Director::getInstance()->replaceScene(menu);
}

void VillageScene::GoToFarm() {
    villagescene::PlaySound(kClickSound);
    TryToAddPopup(kSRPopupTypeEnterField, new VillagePopupData(0, mpVillageDefinition, false), false);
}

void VillageScene::GoToMine() {
    villagescene::PlaySound(kClickSound);
    // At least one entity with ID 4 opens the mine popup; none, or no village definition, opens
    // the cave popup.
    const bool cottage = mpVillageDefinition && mpVillageDefinition->GetEntityQuantity(4) > 0;
    TryToAddPopup(cottage ? kSRPopupTypeEnterMine : kSRPopupTypeEnterCave,
                  new VillagePopupData(0, mpVillageDefinition, false), false);
}

void VillageScene::GoToSea() {
    VillageDefinition* village = mpVillageDefinition;
    if (!village) return;
    GameRuleset* ruleset = village->GetGameRuleset();
    // Village and endless rulesets enter the sea through its popup; the others sail at once.
    if (ruleset && (ruleset->GetRulesetType() == kRulesetVillage || ruleset->GetRulesetType() == kRulesetEndless)) {
        villagescene::PlaySound(kClickSound);
        TryToAddPopup(kSRPopupTypeEnterSea, new VillagePopupData(0, village, false), false);
        return;
    }
    SetCanShowNotifications(false);
    SetInputEnabled(false);
    SeaData* sea = village->GetSeaData();
    const int shipMoves = sea ? sea->miDefaultShipMoves : 0;
    const int islandMoves = sea ? sea->miDefaultIslandMoves : 0;
    // Moves go back to their defaults before the board is built, so nothing from an earlier trip
    // carries over. Without sea data both counts are 0.
    if (sea) {
        sea->miShipMoves = shipMoves;
        sea->miIslandMoves = islandMoves;
    }
    // Captures the village rather than the scene, since the inner factory may run while this scene
    // is being replaced. The definition must live until the board exists.
    LeaveVillageAndGoToAnotherScene([village] {
        return FadeTo([village]() -> engine::Node* {
            return BoardScene::sceneWithVillage(kBoardModeSea, kSceneTypeVillage, village, -1);
        });
    });
    sendEvent(new VRNEvent("SeaMovesSet", kVRNEventSeaMovesSet, new ActionIntIntData(shipMoves, islandMoves)));
}

void VillageScene::EnterRoyalQuestBoard(const std::string& questId, int definitionId) {
    const Config* config = Config::GetInstance();
    RoyalQuestDefinition* quest = config ? config->GetRoyalQuestDefinitionByID(definitionId) : nullptr;
    // An unknown quest changes nothing: no popup is closed and no cached data is touched.
    if (!quest || !mpVillageDefinition) return;
    // Stored before leaving, because the leave operation saves the village at its end.
    mpVillageDefinition->StoreActivePuzzlesInVillage();
    if (SRPopup* top = GetTopmostPopup()) TryToDestroyPopup(top->mePopupType);
    // Taken by reference, so the two assignments change the manager's own record, and they are
    // made before the departure starts.
    RoyalQuestsManager::RoyalQuestsCachedData& cached = RoyalQuestsManager::GetCachedData();
    cached.miQuestDefinitionID = definitionId;
    cached.msQuestID = questId;
    LeaveVillageAndGoToAnotherScene([quest] {
        return FadeTo([quest]() -> engine::Node* {
            return BoardScene::sceneWithRuleset(quest->meBoardMode, kSceneTypeVillage, quest->mpRuleset, -1);
        });
    });
}

void VillageScene::OpenPortalShop() {
    villagescene::PlaySound(kClickSound);
    TryToAddPopup(kSRPopupTypePortal, new VillagePopupData(0, mpVillageDefinition, false), true);
}

void VillageScene::OpenLeaderboards() {
    villagescene::PlaySound(kClickSound);
    TryToAddPopup(kSRPopupTypeLeaderboard, nullptr, true);
}

void VillageScene::OpenTradePort() {
    // The second argument points at the village's own quantities rather than a copy, so the
    // definition must outlive the popup.
    if (!mpVillageDefinition || !mpVillageDefinition->GetTradePort()) return;
    villagescene::PlaySound(kClickSound);
    TryToAddPopup(
        kSRPopupTypeTradeOffers,
        new TradeOffersPopupData(mpVillageDefinition->GetTradePort(), &mpVillageDefinition->GetResourcesQuantities()),
        true);
}

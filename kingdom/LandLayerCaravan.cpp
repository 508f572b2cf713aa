// The caravan's journey over the kingdom map: departure, legs, stops at obstacles, the board, moving
// on, the arrival at a spot, the waiting caravan's placements and the guidance arrow.

#include <cmath>

#include "board/GameRuleset.h"
#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/CaravanDefinition.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "kingdom/CaravanEvents.h"
#include "kingdom/CaravanPopup.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandLayerSupport.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandVillage.h"
#include "kingdom/PathCaravan.h"
#include "menus/BottomMenuBar.h"
#include "modes/scene/BoardScene.h"
#include "notifications/NotificationBar.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/EnterVillageNamePopup.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/paths/MapPath.h"

using landlayer::FindIn;
using landlayer::PlaySound;

namespace {

constexpr int kSoundCaravanSets = 73;
constexpr int kSoundClick = 1;
constexpr int kBarrierDialog = 2012;
constexpr int kFirstCastleEntity = 1;
// Compared with an entry of mvCaravanObstacles, so this is a caravan id and not a position in that
// list.
constexpr int kSecondObstacleCaravan = 2;
constexpr float kCaravanZoom = 5.f;
constexpr float kNextStepDelay = 1.f;
constexpr float kArrivalDelay = 1.f;
// Lets startTravellingToNextObstacle find and stop a delayed step that has not run yet.
constexpr int kNextObstacleActionTag = 0x4E4F;  // "NO"

// Looks up by spot id, the key also used by mSpots, mVillages and mBarriers. Definitions have ids
// of their own as well, and the two must not be mixed. Gives null without a config, which callers
// have to test.
const LandSpotDefinition* SpotDefinition(int spot) {
    const Config* config = Config::GetInstance();
    return config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
}

// One transaction covers both saves because the journey is spread over them: the obstacle index is
// kept in the land save and in the profile, and the two should not be stored at different steps.
void SaveLandAndProfile(LandLayer& layer) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->startTransaction();
    layer.Save();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    store->finishTransaction();
}

}  // namespace

// --- helpers ---------------------------------------------------------------------------------------------

bool LandLayer::IsWagonPath(int obstacle) const {
    // An obstacle without a path is no wagon path, while a path with no entry in mPathWagons
    // counts as one. Ship paths therefore have to be listed there with false.
    if (!mPaths.count(obstacle)) return false;
    auto wagon = mPathWagons.find(obstacle);
    return wagon == mPathWagons.end() || wagon->second;
}

// The kind of the last path decides how the caravan looks once it has arrived. With no definition
// or no obstacles it falls back to a wagon.
bool LandLayer::LastObstacleIsWagon(int spot) const {
    const LandSpotDefinition* definition = SpotDefinition(spot);
    if (!definition || definition->mvCaravanObstacles.empty()) return true;
    return IsWagonPath(definition->mvCaravanObstacles.back());
}

// Gives the one caravan of the map, of the wanted kind and near the point, reusing the present one
// when it fits. Otherwise the old one is removed and a new one takes its place in mpCaravan. It
// returns null when none can be made, and by then the old one is already gone.
PathCaravan* LandLayer::CaravanAt(const engine::Vec2& point, bool wagon, float keepDistance, bool animateOld) {
    if (mpCaravan) {
        const float distance = mpCaravan->getPosition().distance(point);
        // A negative keepDistance asks for exactly the same position; otherwise any distance up to
        // the limit will do. With a limit of 10, a wagon 8 units away is kept when a wagon is
        // wanted, but replaced when a ship is.
        const bool near = keepDistance < 0.f ? mpCaravan->getPosition() == point : distance <= keepDistance;
        // A reused caravan is returned where it stands and in the state it had. Callers set the
        // walk or the waiting state themselves.
        if (near && mpCaravan->mbWagon == wagon) return mpCaravan;
        removeCaravan(animateOld);
    }
    PathCaravan* caravan = wagon ? PathCaravan::createAsWagon() : PathCaravan::createAsShip();
    if (!caravan || !mpMapNode) return nullptr;
    // The end of each walk comes back through this callback, and onCaravanTravelFinished then
    // decides between a stop at an obstacle and the arrival.
    caravan->mOnTravelFinished = [this] { onCaravanTravelFinished(); };
    caravan->setPosition(point);
    mpMapNode->addChild(caravan, 2);
    mpCaravan = caravan;
    return caravan;
}

void LandLayer::removeCaravan(bool animated) {
    PathCaravan* caravan = mpCaravan;
    if (!caravan) return;
    // Cleared first, because an animated caravan stays on the map a little longer. CaravanAt can
    // put a new one in mpCaravan while the old one is still shrinking.
    mpCaravan = nullptr;
    // A caravan on its way out reports no end of a walk.
    caravan->mOnTravelFinished = nullptr;
    if (animated) {
        // RemoveSelf comes last and takes the node off the map by itself, since nothing here
        // points to it any more.
        caravan->runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(0.15f, 0.2f)),
                                                    engine::Hide::create(), engine::RemoveSelf::create()));
    } else {
        caravan->removeFromParent();
    }
}

void LandLayer::RemoveCaravanArrow() {
    if (mpCaravanArrow) mpCaravanArrow->removeFromParent();
    mpCaravanArrow = nullptr;
}

// --- departure and legs ----------------------------------------------------------------------------------

void LandLayer::startTravellingToSpot(int spot) {
    if (!mpScene) return;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    const char* key = mBarriers.count(spot) ? "t_travel_to_barrier" : "t_travel_to_village";
    auto confirm = [this, spot] {
        // A second confirmation for a spot already being travelled to would set the obstacle index
        // back to 0 and lose the progress made.
        if (!mpLandSave || mpLandSave->getSpotState(spot) == kLandSpotStateTravelling) return;
        mpScene->TryToDestroyPopup(kSRPopupTypeConfirmation);
        if (Profile* profile = Profile::GetInstance()) profile->ObstacleIndex = 0;
        mpLandSave->SetCurrentObstacleIndex(0);
        // The index and the destination must be in the land save before the caravan is spawned, as
        // spawnWalkingCaravanToCurrentObstacle reads both from there.
        mpLandSave->SetTravellingToSpot(spot);
        spawnWalkingCaravanToCurrentObstacle();
        mpLandSave->setSpotState(spot, kLandSpotStateTravelling);
        SaveLandAndProfile(*this);
        refreshLandVisuals(true);
    };
    auto cancel = [this] { mpScene->TryToDestroyPopup(kSRPopupTypeConfirmation); };
    mpScene->TryToAddPopup(
        kSRPopupTypeConfirmation,
        new ConfirmationPopupData("", texts ? texts->GetValue(key) : key, confirm, cancel, "", false, ""), false);
}

// Starts the leg that leads to the current obstacle index. With obstacles 4 and 7, index 0 walks
// from the origin spot to the start of path 4, index 1 follows path 4, and index 2 follows path 7
// to the destination. If a definition or path needed for the leg is missing, it returns without
// starting a walk.
void LandLayer::spawnWalkingCaravanToCurrentObstacle() {
    if (!mpLandSave) return;
    const LandSpotDefinition* destination = SpotDefinition(mpLandSave->GetTravellingToSpot());
    if (!destination) return;
    const std::vector<int>& obstacles = destination->mvCaravanObstacles;
    const int index = mpLandSave->GetCurrentObstacleIndex();
    // An index equal to the number of obstacles is valid: it stands for the last leg, after all
    // the obstacles are passed. Only a larger one is refused.
    if (index < 0 || obstacles.empty() || static_cast<size_t>(index) > obstacles.size()) return;
    PathCaravan* caravan = nullptr;
    if (index > 0) {
        // The path to walk belongs to the obstacle just passed, one before the current index.
        const int left = obstacles[index - 1];
        const MapPath* path = FindIn(mPaths, left);
        if (!path || path->mvEdges.empty()) return;
        caravan = CaravanAt(path->mvEdges.front().mStartPoint, IsWagonPath(left), kKeepCaravanDistance, false);
        if (!caravan) return;
        caravan->walkPath(path, kLegSeconds, 0.f, false);
    } else {
        const MapPath* first = FindIn(mPaths, obstacles.front());
        if (!first || first->mvEdges.empty()) return;
        const engine::Vec2 target = first->mvEdges.front().mStartPoint;
        // The origin is the last spot, by definition id, whose next spots hold the destination.
        const Config* config = Config::GetInstance();
        const LandSpotDefinition* origin = nullptr;
        for (const auto& [id, definition] : config->GetLandSpotDefinitions()) {
            for (int next : definition->msNextSpots) {
                // msNextSpots holds definition ids, so each one is resolved to its definition
                // before the spot ids are compared.
                const LandSpotDefinition* nextDefinition = config->GetLandSpotDefinition(next);
                if (nextDefinition && nextDefinition->miSpotID == destination->miSpotID) origin = definition;
            }
        }
        if (!origin) return;
        engine::Vec2 start;
        // The order of places is the one used for a waiting caravan: the caravan place if there is
        // one, else the village or barrier itself. The journey thus starts where the caravan was
        // standing, and CaravanAt can reuse it.
        if (auto place = mCaravanPlaces.find(origin->miSpotID); place != mCaravanPlaces.end()) {
            start = place->second;
        } else if (LandVillage* village = FindIn(mVillages, origin->miSpotID)) {
            start = village->getPosition();
        } else if (LandBarrier* barrier = FindIn(mBarriers, origin->miSpotID)) {
            start = barrier->getPosition();
        } else {
            return;
        }
        // The first path sets the kind. A wagon waiting at the origin is replaced by a ship when
        // that path is not a wagon path.
        caravan = CaravanAt(start, IsWagonPath(obstacles.front()), kKeepCaravanDistance, false);
        if (!caravan) return;
        caravan->walkToPoint(target, kLegSeconds, 0.f, false);
    }
    PlaySound(kSoundCaravanSets);
    // The pulsating icon and the arrow invite a click, and onCaravanClicked ignores a walking
    // caravan.
    caravan->stopPulsatingIcon();
    RemoveCaravanArrow();
}

// Called at the end of each walk to choose what comes next: the arrival when no obstacle is left,
// a tutorial when the castle is still missing at one particular obstacle, or else the normal stop.
void LandLayer::onCaravanTravelFinished() {
    Profile* profile = Profile::GetInstance();
    // The count of board entries belongs to one stop, so it starts again from zero here.
    if (profile) profile->miCaravanBoardEntries = 0;
    engine::log("LandLayer", engine::LogLevel::Info, "LandLayer::onCaravanTravelFinished");
    if (!mpLandSave) return;
    const int spot = mpLandSave->GetTravellingToSpot();
    const LandSpotDefinition* destination = SpotDefinition(spot);
    if (!destination) return;
    const std::vector<int>& obstacles = destination->mvCaravanObstacles;
    const int index = mpLandSave->GetCurrentObstacleIndex();
    if (index < 0) return;
    // Matches the last leg of spawnWalkingCaravanToCurrentObstacle: with two obstacles, index 2
    // means that both are behind the caravan.
    if (static_cast<size_t>(index) >= obstacles.size()) {
        onCaravanArrivedToSpot(spot);
        return;
    }
    const bool castleBuilt = mpLandSave->isEntityBuilt(kFirstCastleEntity);
    if (obstacles[index] == kSecondObstacleCaravan && !castleBuilt) {
        // The tutorial continues the stop once the castle is bought.
        if (TutorialManager* tutorials = TutorialManager::GetInstance())
            tutorials->tryToPlayTutorial(mpScene, kTutorialKingdomArrivedAtSecondObstacle);
        return;
    }
    if (castleBuilt) {
        mpLandSave->SetCastleShopEnabled(true);
        if (BottomMenuBar* bar = OwnBottomMenuBar()) bar->RefreshButtonEnablity();
    }
    onCaravanArrivedToObstacle(obstacles[index]);
}

// Opens the stop: it corrects the caravan's kind, shows the dialog if there is one, starts the
// caravan challenges and makes this the profile's active caravan. Nothing happens while the layer
// is leaving.
void LandLayer::onCaravanArrivedToObstacle(int caravanId) {
    Config* config = Config::GetInstance();
    CaravanDefinition* caravan = config ? config->GetCaravanDefinition(caravanId) : nullptr;
    if (mbLeaving || !caravan || !mpLandSave) return;
    engine::log("LandLayer", engine::LogLevel::Info, "LandLayer::onCaravanArrivedToObstacle %d", caravanId);
    if (mpCaravan) {
        const LandSpotDefinition* destination = SpotDefinition(mpLandSave->GetTravellingToSpot());
        const int current = destination ? destination->getObstacleAt(mpLandSave->GetCurrentObstacleIndex()) : -1;
        const MapPath* path = FindIn(mPaths, current);
        // The caravan came here as the kind of the path behind it, and the path ahead may be of
        // the other kind. At a shore, for example, a wagon is swapped for a ship at the start of
        // the next path.
        if (path && !path->mvEdges.empty() && IsWagonPath(current) != mpCaravan->mbWagon) {
            mpCaravan->removeFromParent();
            mpCaravan = nullptr;
            if (PathCaravan* replaced = CaravanAt(path->mvEdges.front().mStartPoint, IsWagonPath(current), 0.f, false))
                replaced->setWaiting(path->mvEdges.front().mStartPoint);
        }
        ArrowCheck();
    }
    // A dialog id of -1 means none. The callback reads mpCaravan when it runs, so it gets the
    // caravan that is there by then, and onCaravanClicked accepts null.
    if (DialogDefinition* dialog =
            caravan->miDialogID != -1 ? config->GetDialogDefinition(caravan->miDialogID) : nullptr)
        sendEvent(new VRNEventDisplayDialog(dialog, -1, [this] { onCaravanClicked(mpCaravan); }, {}));
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerCaravan));
    // Set before the save below, so that the stored profile names this caravan as the active one.
    // onCaravanArrivedToSpot sets it back to -1.
    if (Profile* profile = Profile::GetInstance()) profile->SetActiveCaravan(caravanId);
    sendEvent(new VRNEventCaravanStart(caravan));
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->startTransaction();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    Save();
    store->finishTransaction();
}

// Opens the popup for the current obstacle. A walking caravan does not react.
void LandLayer::onCaravanClicked(PathCaravan* caravan) {
    if (!caravan || caravan->meState == PathCaravan::kStateWalking || !mpLandSave || !mpScene) return;
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    const int spot = mpLandSave->GetTravellingToSpot();
    // With no journey under way, or with the caravan challenges all complete, there is no obstacle
    // to show. The click then counts as one on the first barrier in the active state, and does
    // nothing if there is none.
    if (spot == -1 || (challenges && challenges->GetAllCaravanChallengesComplete())) {
        for (const auto& [id, barrier] : mBarriers) {
            if (mpLandSave->getSpotState(id) == kLandSpotStateActive) {
                onBarrierClicked(barrier);
                return;
            }
        }
        return;
    }
    const LandSpotDefinition* destination = SpotDefinition(spot);
    Config* config = Config::GetInstance();
    const int index = mpLandSave->GetCurrentObstacleIndex();
    CaravanDefinition* current =
        destination && config ? config->GetCaravanDefinition(destination->getObstacleAt(index)) : nullptr;
    if (!current) return;
    PlaySound(kSoundClick);
    mpScene->TryToAddPopup(kSRPopupTypeCaravan,
                           new CaravanPopupData(index, static_cast<int>(destination->mvCaravanObstacles.size()),
                                                caravan->mbWagon, current),
                           true);
}

// Leaves the map for the board of the current obstacle. It needs a spot in the travelling state
// and a caravan with a ruleset; otherwise the map stays.
void LandLayer::enterCaravanBoardCallback() {
    Profile* profile = Profile::GetInstance();
    if (profile) ++profile->miCaravanBoardEntries;
    if (getSpotStateCount(kLandSpotStateTravelling) == 0 || !mpLandSave) return;
    hideNotification();
    showKingdomName();
    const LandSpotDefinition* destination = SpotDefinition(mpLandSave->GetTravellingToSpot());
    Config* config = Config::GetInstance();
    CaravanDefinition* caravan =
        destination && config
            ? config->GetCaravanDefinition(destination->getObstacleAt(mpLandSave->GetCurrentObstacleIndex()))
            : nullptr;
    if (!caravan || !caravan->mpGameRuleset) return;
    caravan->mpGameRuleset->SetActivePuzzlesFromPreset();
    // The transition zooms in on a point in world coordinates, while the caravan's position is
    // relative to its parent. Without a caravan on the map the point is the origin.
    const engine::Vec2 point = mpCaravan && mpCaravan->getParent()
                                   ? mpCaravan->getParent()->convertToWorldSpace(mpCaravan->getPosition())
                                   : engine::Vec2();
    // The entry counted in the profile goes with the land's state.
    SaveLandAndProfile(*this);
    // The mode and the ruleset pointer are copied so that the lambda does not capture the layer,
    // which belongs to the scene being replaced.
    const BoardMode mode = caravan->meBoardMode;
    GameRuleset* ruleset = caravan->mpGameRuleset;
    engine::Director::getInstance()->replaceScene(TransitionCloudsZoomIn::create(
        [mode, ruleset]() -> engine::Node* {
            return BoardScene::sceneWithRuleset(mode, kSceneTypeKingdom, ruleset, -1);
        },
        point, kCaravanZoom));
}

// Moves the journey on by one obstacle, at once or after kNextStepDelay. The work sits in one
// lambda so that both ways do exactly the same.
void LandLayer::startTravellingToNextObstacle(int runesPaid, bool delayed) {
    // The analytics goes with the step, so a step recovered on the next entry is reported once.
    auto step = [this, runesPaid] {
        if (!mpLandSave) return;
        const LandSpotDefinition* destination = SpotDefinition(mpLandSave->GetTravellingToSpot());
        Profile* profile = Profile::GetInstance();
        // The event names the obstacle just completed, so it has to be built before the index goes
        // up. A step counts as paid when runesPaid is above 0.
        if (destination && Fuseboxx::IsSupported()) {
            if (Fuseboxx* analytics = Fuseboxx::GetInstance())
                analytics->SendFuseboxxEvent(
                    new FuseboxxEventCaravanDone(destination->getObstacleAt(mpLandSave->GetCurrentObstacleIndex()),
                                                 profile ? profile->Level : 0, runesPaid > 0, runesPaid));
        }
        // May reach the number of obstacles: with two of them, 1 becomes 2, and the walk started
        // below is the last leg, which ends in the arrival.
        const int next = mpLandSave->GetCurrentObstacleIndex() + 1;
        mpLandSave->SetCurrentObstacleIndex(next);
        if (profile) profile->ObstacleIndex = next;
        // Saved before the walk starts, so a game closed on the way already has the new index
        // stored.
        SaveLandAndProfile(*this);
        refreshLandVisuals(true);
        spawnWalkingCaravanToCurrentObstacle();
    };
    if (!delayed) {
        step();
        return;
    }
    // Stops a step still waiting from an earlier call. Without this, two calls within the delay
    // would raise the index twice and skip an obstacle.
    stopActionByTag(kNextObstacleActionTag);
    auto* later = engine::Sequence::create(engine::DelayTime::create(kNextStepDelay), engine::CallFunc::create(step));
    later->setTag(kNextObstacleActionTag);
    runAction(later);
}

// --- arrival ---------------------------------------------------------------------------------------------

void LandLayer::onCaravanArrivedToSpot(int spot) {
    if (Profile* profile = Profile::GetInstance()) profile->SetActiveCaravan(-1);
    engine::log("LandLayer", engine::LogLevel::Info, "LandLayer::onCaravanArrivedToSpot %d", spot);
    if (!mpLandSave) return;
    mpLandSave->setSpotState(spot, kLandSpotStateArrived);
    for (const auto& [id, state] : mpLandSave->getSpotStates())
        if (state == kLandSpotStateFinishedLastStart) mpLandSave->setSpotState(id, kLandSpotStateFinished);
    // From here on -1 tells the other methods that no journey is under way; onCaravanClicked, for
    // one, then turns to the barriers.
    mpLandSave->SetTravellingToSpot(-1);
    hideNotification();
    showKingdomName();
    refreshLandVisuals(true);
    sendEvent(new VRNEventCaravanArrivedSpot());
    // The profile's active caravan ends with the land's arrival, in one commit.
    SaveLandAndProfile(*this);
    mbArrivalInProgress = true;
    // The delayed step keeps the spot's id and looks up the node when it runs, so it does nothing
    // if the node is gone. A spot with a barrier gets the barrier set-up, any other the naming of
    // a village.
    runAction(engine::Sequence::create(engine::DelayTime::create(kArrivalDelay), engine::CallFunc::create([this, spot] {
                                           LandSpot* node = FindIn(mSpots, spot);
                                           if (!node) return;
                                           if (mBarriers.count(spot)) {
                                               tryToSetupAtBarrier(node);
                                           } else {
                                               tryToBuildVillageOnSpot(node);
                                           }
                                       })));
}

// Asks for the village's name and makes the spot active. The spot leaves the arrived state only
// once the popup has been accepted, so an arrival that could not be shown is still open.
void LandLayer::tryToBuildVillageOnSpot(LandSpot* spot) {
    const LandSpotDefinition* definition = spot ? SpotDefinition(spot->id) : nullptr;
    if (!definition || !mpScene || !mpLandSave) return;
    // The callback runs when the player has entered a name, so it carries the id and not the node.
    const int id = spot->id;
    const int villageId = definition->miVillageID;
    if (!mpScene->TryToAddPopup(kSRPopupTypeEnterVillageName,
                                new EnterVillageNameData(villageId, [this, id] { enterNewVillage(id); }), false)) {
        // The scene did not take the popup. The id is kept for resumeSpotArrival, which tries
        // again.
        miPendingArrivalSpot = id;
        return;
    }
    mpLandSave->setSpotState(id, kLandSpotStateActive);
    if (mpCaravan) mpCaravan->removeFromParent();
    // The caravan's journey ends in the village, so it goes without animation and before the
    // refresh, which then finds none in mpCaravan.
    mpCaravan = nullptr;
    refreshLandVisuals(true);
    // The village's state in the profile and the spot's state in the land save change together and
    // are stored by the same commit below.
    if (Profile* profile = Profile::GetInstance()) profile->SetVillageState(villageId, 1);
    SaveLandAndProfile(*this);
}

void LandLayer::tryToSetupAtBarrier(LandSpot* spot) {
    if (!spot) return;
    refreshLandVisuals(true);
    const Config* config = Config::GetInstance();
    DialogDefinition* dialog = config ? config->GetDialogDefinition(kBarrierDialog) : nullptr;
    const int id = spot->id;
    // The set-up follows the dialog also when it was shown before, or is missing: else the caravan
    // would stand at the barrier with no way to pay.
    auto setUp = [this, id] { finishBarrierSetup(id); };
    if (dialog) {
        sendEvent(new VRNEventDisplayDialog(dialog, -1, setUp, setUp));
    } else {
        setUp();
    }
}

// Takes up an arrival that tryToBuildVillageOnSpot had to put off. A negative id means that none
// is waiting. If the node is not found, the id stays for a later call.
void LandLayer::resumeSpotArrival() {
    if (miPendingArrivalSpot < 0) return;
    LandSpot* spot = FindIn(mSpots, miPendingArrivalSpot);
    if (!spot) return;
    // Cleared before the retry, because tryToBuildVillageOnSpot sets it again when the popup is
    // refused once more. Clearing it afterwards would lose that.
    miPendingArrivalSpot = -1;
    if (mBarriers.count(spot->id)) {
        tryToSetupAtBarrier(spot);
    } else {
        tryToBuildVillageOnSpot(spot);
    }
}

// --- placements ------------------------------------------------------------------------------------------

void LandLayer::spawnWaitingCaravanOnCurrentTravellingSpot() {
    if (!mpLandSave) return;
    const LandSpotDefinition* destination = SpotDefinition(mpLandSave->GetTravellingToSpot());
    if (!destination || destination->mvCaravanObstacles.empty()) return;
    const int last = destination->mvCaravanObstacles.back();
    const MapPath* path = FindIn(mPaths, last);
    if (!path || path->mvEdges.empty()) return;
    // The end of the last path is where the journey's last leg finishes, unlike a stop at an
    // obstacle, which uses the start of that obstacle's own path.
    const engine::Vec2 point = path->mvEdges.back().mEndPoint;
    if (PathCaravan* caravan = CaravanAt(point, IsWagonPath(last), 0.f, false)) caravan->setWaiting(point);
}

// Puts a waiting caravan at the start of the current obstacle's path, which for the first obstacle
// is also the point its leg walks to. Without a journey the id is -1, no path is found and nothing
// changes.
void LandLayer::spawnWaitingCaravanOnCurrentObstacle(bool checkArrow) {
    if (!mpLandSave) return;
    const LandSpotDefinition* destination = SpotDefinition(mpLandSave->GetTravellingToSpot());
    const int current = destination ? destination->getObstacleAt(mpLandSave->GetCurrentObstacleIndex()) : -1;
    const MapPath* path = FindIn(mPaths, current);
    if (!path || path->mvEdges.empty()) return;
    const engine::Vec2 point = path->mvEdges.front().mStartPoint;
    if (PathCaravan* caravan = CaravanAt(point, IsWagonPath(current), 0.f, false)) caravan->setWaiting(point);
    if (checkArrow) ArrowCheck();
}

// Uses the spot's own position and the kind of the last path. The negative distance asks for an
// exact match, so a caravan standing anywhere else shrinks away and a new one appears here.
void LandLayer::spawnArrivedCaravanOnSpot(int spot) {
    LandSpot* node = FindIn(mSpots, spot);
    if (!node) return;
    const engine::Vec2 point = node->getPosition();
    if (PathCaravan* caravan = CaravanAt(point, LastObstacleIsWagon(spot), -1.f, true)) caravan->setArrived(point);
}

void LandLayer::spawnWaitingCaravanOnBarrier(int spot) {
    engine::Vec2 point;
    // A caravan place given for the spot wins over the barrier's own position. With neither, the
    // present caravan is left as it is.
    if (auto place = mCaravanPlaces.find(spot); place != mCaravanPlaces.end()) {
        point = place->second;
    } else if (LandBarrier* barrier = FindIn(mBarriers, spot)) {
        point = barrier->getPosition();
    } else {
        return;
    }
    if (PathCaravan* caravan = CaravanAt(point, LastObstacleIsWagon(spot), -1.f, true)) caravan->setWaiting(point);
}

void LandLayer::spawnWaitingCaravanOnVillage(int spot) {
    engine::Vec2 point;
    if (auto place = mCaravanPlaces.find(spot); place != mCaravanPlaces.end()) {
        point = place->second;
    } else if (LandVillage* village = FindIn(mVillages, spot)) {
        point = village->getPosition();
    } else {
        return;
    }
    if (PathCaravan* caravan = CaravanAt(point, LastObstacleIsWagon(spot), -1.f, true)) {
        caravan->setWaiting(point);
        // Tells ArrowCheck that this caravan needs no arrow. It is set after CaravanAt, since the
        // caravan may be newly made.
        caravan->mbWaitsAtVillage = true;
    }
}

// --- the guidance arrow ----------------------------------------------------------------------------------

void LandLayer::ArrowCheck() {
    // Chooses what the player is guided to, in order of rank: an exclamation mark on the castle or
    // a village, then the current village if there is no caravan, and last the caravan itself.
    bool markWaits = false;
    if (EntityGraphicalRepresentation* castle = MainCastle())
        markWaits = castle->getChildByTag(EXCLAMATION_MARK_TAG) != nullptr;
    for (const auto& [spot, village] : mVillages) markWaits = markWaits || village->HasExclamationMark();
    auto currentVillage = [this]() -> LandVillage* {
        for (const auto& [spot, village] : mVillages)
            if (village->isCurrent) return village;
        return nullptr;
    };
    // A mark already asks for attention, so the guidance on the caravan and on the current village
    // is withdrawn to leave one thing to follow.
    if (markWaits) {
        SetCaravanPulsating(false);
        RemoveCaravanArrow();
        if (LandVillage* village = currentVillage()) village->removeArrowFromVillage();
        return;
    }
    if (!mpCaravan) {
        if (LandVillage* village = currentVillage()) village->addArrowToVillage();
        return;
    }
    // Stays -1 when no spot is active. With several, the first in the order of the spot states
    // counts.
    int active = -1;
    if (mpLandSave) {
        for (const auto& [spot, state] : mpLandSave->getSpotStates()) {
            if (state == kLandSpotStateActive) {
                active = spot;
                break;
            }
        }
    }
    // At an active barrier the caravan is pointed out only if the barrier can be passed, since a
    // click on it would otherwise lead to a barrier that cannot be opened yet.
    if (active != -1 && mBarriers.count(active)) {
        const LandSpotDefinition* definition = SpotDefinition(active);
        if (definition && definition->mbBarrierPassable) AddCaravanArrow();
        return;
    }
    if (!mpCaravan->mbWaitsAtVillage) AddCaravanArrow();
}

// Starts the pulsating icon even when an arrow is already there, but adds no second arrow. The
// arrow is a child of the scene and not of the map, so the caravan's position is converted to
// world and then to scene coordinates.
void LandLayer::AddCaravanArrow() {
    if (!mpCaravan) return;
    mpCaravan->startPulsatingIcon();
    if (mpCaravanArrow) return;
    engine::Scene* scene = mpScene ? static_cast<engine::Scene*>(mpScene) : getScene();
    if (!scene || !mpCaravan->getParent()) return;
    const engine::Vec2 world = mpCaravan->getParent()->convertToWorldSpace(mpCaravan->getPosition());
    const engine::Vec2 point = scene->convertToNodeSpace(world);
    TutorialArrow* arrow = TutorialArrow::create();
    if (!arrow) return;
    arrow->setAnchorPoint(0.5f, 0.f);
    // The arrow sits a little to the right and above the caravan's base. For a point at 400, 300
    // and a caravan 100 high it goes to 420, 360. The sideways shift is 5 percent of x, so it
    // grows towards the right: at x 100 it is only 5.
    arrow->setPosition(point.x * 1.05f, point.y + mpCaravan->getContentSize().height * 0.6f);
    scene->addChild(arrow, kCaravanArrowZ, kCaravanArrowTag);
    mpCaravanArrow = arrow;
}

void LandLayer::SetCaravanPulsating(bool pulsating) {
    if (!mpCaravan) return;
    if (pulsating) {
        mpCaravan->startPulsatingIcon();
    } else {
        mpCaravan->stopPulsatingIcon();
    }
}

// Hides the arrow without removing it, so it can be shown again. AddCaravanArrow still counts a
// hidden arrow as present.
void LandLayer::SetCaravanArrowVisible(bool visible) {
    if (mpCaravanArrow) mpCaravanArrow->setVisible(visible);
}

// This and the two queries below answer false when the caravan or the arrow does not exist, so
// callers need no test of their own.
bool LandLayer::IsCaravanPulsating() const { return mpCaravan && mpCaravan->IsPulsating(); }

bool LandLayer::IsCaravanVisible() const { return mpCaravan && mpCaravan->isVisible(); }

bool LandLayer::IsCaravanArrowVisible() const { return mpCaravanArrow && mpCaravanArrow->isVisible(); }

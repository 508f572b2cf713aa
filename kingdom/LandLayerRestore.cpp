// The land layer's restoring of the saved land on entry: spots opened behind finished ones, the
// castle's decorations and their bonus timer, the caravan where its journey stopped, and the
// finished villages' bonus timers.

#include <cmath>

#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpotDefinition.h"
#include "notifications/TutorialManager.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "profile/Profile.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/VillageDefinition.h"

namespace {

// The two finished states are treated alike here; initCaravans tells them apart, because
// kLandSpotStateFinishedLastStart marks the village where the waiting caravan is put.
bool IsFinished(int state) { return state == kLandSpotStateFinishedLastStart || state == kLandSpotStateFinished; }

// Schedules the tag unless it was ever scheduled (also when it has finished since).
bool ScheduleOnce(TimeManager& time, unsigned long long tag, long seconds) {
    if (time.wasEventScheduled(tag)) return false;
    time.scheduleDeltaTimeEvent(seconds, tag, false);
    // True only for the call that created the event, which lets callers attach the system
    // notification once.
    return true;
}

}  // namespace

// Works in two passes. The first gathers the spots behind finished ones and opens them afterwards,
// so the state map is not changed while it is walked. The second replays the village actions,
// whose effects the land document does not hold.
void LandLayer::initSpots() {
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    if (!config) return;
    std::vector<const LandSpotDefinition*> opened;
    for (const auto& [spot, state] : mpLandSave->getSpotStates()) {
        const LandSpotDefinition* definition = config->GetLandSpotDefinitionForSpot(spot);
        if (!IsFinished(state) || !definition) continue;
        // The player stays on in that finished village: its caravan has not left yet.
        if (profile && profile->StaysInFinishedVillage && definition->miVillageID == profile->LastActiveVillageID)
            continue;
        for (int next : definition->msNextSpots)
            if (const LandSpotDefinition* nextSpot = config->GetLandSpotDefinition(next)) opened.push_back(nextSpot);
    }
    // Spots that already have a state keep it, so a spot under way or finished is not set back to
    // open. If two finished spots both lead to spot 7, the second one finds the state set by the
    // first and changes nothing.
    for (const LandSpotDefinition* definition : opened)
        if (mpLandSave->getSpotState(definition->miSpotID) == kLandSpotStateNone)
            mpLandSave->setSpotState(definition->miSpotID, OpenStateFor(definition->miSpotID));

    // A copy: finishing a spot opens others while the states are walked.
    const std::map<int, int> states = mpLandSave->getSpotStates();
    for (const auto& [spot, state] : states) {
        const LandSpotDefinition* definition = config->GetLandSpotDefinitionForSpot(spot);
        // A village ID of -1 means the spot has no village, so there are no actions to replay.
        if (!definition || definition->miVillageID == -1 || !profile) continue;
        VillageDefinition* village = config->GetVillageDefinition(definition->miVillageID);
        const int villageState = profile->GetVillageState(definition->miVillageID);
        // Unlocked entities and the shop switch come from these actions and are not saved, so they
        // have to run again after each load. LandSave skips a village whose actions have already
        // run.
        if (villageState != 0) mpLandSave->runVillageStartActions(village);
        if (villageState == 3 || villageState == 4) {
            // The state is read again instead of taken from the copy, since an earlier finishSpot
            // may have changed it. A spot still active although its village is in state 3 or 4
            // gets the full finish; for others only the end actions are replayed.
            if (mpLandSave->getSpotState(spot) == kLandSpotStateActive) {
                finishSpot(spot);
            } else {
                mpLandSave->runVillageEndActions(village);
            }
        }
    }
}

// Adds to the rune and time totals without resetting them, so a second call on the same layer
// would count the decorations twice.
void LandLayer::initDecorsAndDecorsBonusDrops() {
    const Config* config = Config::GetInstance();
    if (!config) return;
    float bonusTime = 0.f;
    for (const auto& [id, spot] : mDecorSpots) {
        const std::vector<int>* history = mpLandSave->getSpotDecorsHistory(id);
        if (!history || history->empty()) continue;
        // Each entity ever built on the spot adds its bonus, including those since covered by a
        // later one; only the last is drawn.
        for (int entityId : *history) {
            const CastleEntityDefinition* entity = config->GetCastleDefinitionByID(entityId);
            if (!entity) continue;
            miBonusRunesFromDecorations += entity->GetRuneBonus();
            // The fraction is dropped after every entity, not once at the end: two bonus times of
            // 1.5 give 1, then 2.5 cut to 2, not 3.
            bonusTime = std::trunc(static_cast<float>(miBonusTimeFromDecorations) + entity->GetBonusTime(1));
            miBonusTimeFromDecorations = static_cast<int>(bonusTime);
            for (int unlocked : entity->mvToBeUnlockedEntities) mpLandSave->addUnlockedEntity(unlocked);
        }
        CastleEntityDefinition* last = config->GetCastleDefinitionByID(history->back());
        if (EntityGraphicalRepresentation* shown = last ? config->GenerateBuildingFromStruct(last, true) : nullptr) {
            shown->setAnchorPoint(0.5f, 0.f);
            shown->setPosition(spot->position);
            mpMapNode->addChild(shown, spot->depth);
            mDecorsBuilt[id] = shown;
            if (last->mbCastle) mCastleParts.push_back(shown);
        }
        // Runs even when no building could be created, because the history shows that the spot is
        // taken.
        hideHideableUnderDecor(id, false);
    }
    TimeManager* time = TimeManager::getInstance();
    // One total reaching 1 is enough to go on.
    if (!time || (miBonusRunesFromDecorations < 1 && miBonusTimeFromDecorations < 1)) return;
    // The land ID is part of both tags, which keeps the timers of different lands apart.
    const uint32_t land = static_cast<uint32_t>(LandID());
    const unsigned long long bonus = makeTimeEventTag(kTimeEventCastleBonusDrop, land);
    if (ScheduleOnce(*time, bonus, miBonusTimeFromDecorations)) {
        if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
            notifications->tryToScheduleCastleBonusDropNotification(time->getTimestamp() + miBonusTimeFromDecorations,
                                                                    bonus, false);
    }
    // The taxes event takes over what is left of the bonus event, so both end together. With 40 of
    // 100 seconds left it is scheduled for 40; with less than one second left it is not scheduled.
    const unsigned long long taxes = makeTimeEventTag(kTimeEventCastleTaxes, land);
    const float left = time->getSecondsLeft(bonus);
    if (!time->wasEventScheduled(taxes) && left >= 1.f)
        time->scheduleDeltaTimeEvent(static_cast<long>(left), taxes, false);
}

// Walks the spot states to put the caravan back on an obstacle, a spot, a barrier or a finished
// village. What the walk notes in obstacle, finished and anyOpen decides the steps after it.
void LandLayer::initCaravans() {
    const Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    const TutorialManager* tutorials = TutorialManager::GetInstance();
    const bool tutorialPending =
        (!tutorials || !tutorials->wasTutorialAlreadyPlayed(kTutorialKingdomArrivedAtSecondObstacle)) &&
        !mpLandSave->isEntityBuilt(1);
    const LandSpotDefinition* travelling =
        config ? config->GetLandSpotDefinitionForSpot(mpLandSave->GetTravellingToSpot()) : nullptr;
    // Here -1 means that the caravan stands on no obstacle, and for finished that no last finished
    // village was met.
    int obstacle = -1;
    int finished = -1;
    bool anyOpen = false;
    // Walking a copy keeps the loop intact if the caravan calls below change spot states.
    const std::map<int, int> states = mpLandSave->getSpotStates();
    for (const auto& [spot, state] : states) {
        if (state == kLandSpotStateOpen || state == kLandSpotStateOpenBehindBarrier) anyOpen = true;
        if (state == kLandSpotStateTravelling) {
            if (!travelling) continue;
            const int index = mpLandSave->GetCurrentObstacleIndex();
            // An index inside the list puts the caravan on that obstacle; any other index puts it
            // on the spot it travels to. With three obstacles, 0 to 2 are obstacles, while 3 and
            // -1 take the else branch.
            if (index >= 0 && static_cast<size_t>(index) < travelling->mvCaravanObstacles.size()) {
                const ChallengeManager* challenges = ChallengeManager::GetInstance();
                const bool allDone = challenges && challenges->GetAllCaravanChallengesComplete();
                obstacle = travelling->getObstacleAt(index);
                const int active = profile ? profile->ActiveCaravan : -1;
                // The challenges of the active obstacle are all complete, so the caravan is placed
                // there and sent on at once.
                if (obstacle == active && allDone) {
                    spawnWaitingCaravanOnCurrentObstacle(false);
                    startTravellingToNextObstacle(0, true);
                    continue;
                }
                // An obstacle that is already the profile's active caravan was handled on an
                // earlier arrival and is not finished again.
                if (obstacle != active) onCaravanTravelFinished();
                spawnWaitingCaravanOnCurrentObstacle(!(obstacle == 2 && tutorialPending));
            } else {
                spawnWaitingCaravanOnCurrentTravellingSpot();
                onCaravanTravelFinished();
            }
        } else if (state == kLandSpotStateArrived) {
            spawnArrivedCaravanOnSpot(spot);
            onCaravanArrivedToSpot(spot);
        } else if (state == kLandSpotStateActive && isSpotABarrier(spot)) {
            spawnWaitingCaravanOnBarrier(spot);
            const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
            if (definition && definition->mbBarrierPassable) ArrowCheck();
        } else if (state == kLandSpotStateFinishedLastStart) {
            finished = spot;
        }
    }
    mbQuestionMarksAllowed = obstacle == -1;
    // Has to follow the loop: it needs to know that no branch spawned a caravan and whether any
    // spot at all is open.
    if (!mpCaravan && finished != -1 && anyOpen) {
        spawnWaitingCaravanOnVillage(finished);
        mbQuestionMarksAllowed = false;
    }
    if (obstacle == 2 && tutorialPending) {
        SRScene* scene = mpScene;
        // The tutorial waits for the scene change event, and its manager is looked up when the
        // event fires.
        runOnEvent(kVRNEventSceneChangedAfterAchievementCheck, [scene](const VRNEvent*) {
            if (TutorialManager* manager = TutorialManager::GetInstance())
                manager->tryToPlayTutorial(scene, kTutorialKingdomArrivedAtSecondObstacle);
            return true;
        });
    } else if (travelling && profile) {
        // Comes after the loop, which compares the obstacle with the earlier ActiveCaravan to
        // detect a new arrival.
        const int current = travelling->getObstacleAt(mpLandSave->GetCurrentObstacleIndex());
        if (current != profile->ActiveCaravan) profile->SetActiveCaravan(current);
    }
}

void LandLayer::initVillagesBonusDrops() {
    const Config* config = Config::GetInstance();
    TimeManager* time = TimeManager::getInstance();
    if (!config || !time) return;
    for (const auto& [spot, state] : mpLandSave->getSpotStates()) {
        const LandSpotDefinition* definition = config->GetLandSpotDefinitionForSpot(spot);
        if (!IsFinished(state) || !definition || definition->miVillageID == -1) continue;
        const VillageDefinition* village = config->GetVillageDefinition(definition->miVillageID);
        // A missing village counts as interval 0 and is skipped like one without a tax time.
        const int interval = village ? village->miTaxTime : 0;
        if (interval <= 0) continue;
        // Land and spot together form the parameter, giving each finished village timers of its
        // own.
        const uint32_t parameter = GetVillageParameter(LandID(), spot);
        if (ScheduleOnce(*time, makeTimeEventTag(kTimeEventVillageBonusDrop, parameter), interval)) {
            if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
                notifications->tryToScheduleVillageBonusDropNotification(
                    time->getTimestamp() + interval, makeTimeEventTag(kTimeEventVillageBonusDrop, parameter), false);
        }
        // Scheduled separately with the full interval, unlike the castle's taxes, which follow the
        // time left on the bonus.
        ScheduleOnce(*time, makeTimeEventTag(kTimeEventVillageTaxes, parameter), interval);
    }
    time->Save(false);
}

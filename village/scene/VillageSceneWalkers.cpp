// The village scene's side of its walkers: the wipe-out show, and pausing the map's animations.

#include <climits>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/scene/Sprite.h"
#include "notifications/NotificationEvents.h"
#include "notifications/WorkerBoughtNotification.h"
#include "profile/Profile.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/VillageDefinition.h"
#include "village/paths/MapPath.h"
#include "village/paths/PathMovers.h"
#include "village/paths/WalkerLaborOffice.h"
#include "village/scene/VillageScene.h"

namespace {
constexpr MusicName kWipeoutMusic = static_cast<MusicName>(11);
}

// The office decides whether the show runs, and its callback ends it. The achievement event goes
// out before the office is asked, so it is sent even when no show follows.
void VillageScene::StartWipeout(bool hideInterface) {
    sendEvent(new VRNEvent("kVRNAchievementSurferActivated", kVRNEventAchievementSurferActivated));
    // One ending serves both a finished show and a refused start. It captures by value because the
    // office calls it after this method has returned. The interface comes back only if
    // interactions are still off at that moment.
    auto restore = [this, hideInterface] {
        PlayNextMusic();
        mbWipeoutRunning = false;
        if (hideInterface && !mbVillageInteractionsEnabled) {
            SetVillageInteractionsEnabled(true);
            ShowInterface();
            RefreshAndShowBuildingIcons();
            ShowExclamationMarks();
        }
    };
    // A missing office gives false just as a refusal does, so both end in the branch below. The
    // play count sits in the callback, so a refused start is not counted.
    const bool started = mpWalkerLaborOffice && mpWalkerLaborOffice->wipeout([restore] {
        restore();
        if (Profile* profile = Profile::GetInstance()) ++profile->WipeoutPlayCount;
    });
    if (!started) {
        restore();
        return;
    }
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayMusicFile(kWipeoutMusic, false, true);
    mbWipeoutRunning = true;
    if (hideInterface) SetVillageInteractionsEnabled(false);
}

namespace {
constexpr int kFreeWorkerResource = 31;
// The jump and the shrink share this time, so the head reaches its final size as it lands.
constexpr float kSpawnJumpTime = 0.4f;
// The head's scale on landing: a picture 150 points high ends 40 points high.
constexpr float kSpawnScale = 0.26666668f;

/// The active tile of a group, and the base tile of that tile's group when there is one.
std::pair<const PuzzleDefinition*, const PuzzleDefinition*> GroupTiles(const Config& config, int group) {
    // Both results are null when the group has no active tile. If just the base lookup fails, the
    // active tile stands in for it, so callers need a single null check for each.
    const PuzzleDefinition* active = config.GetGlobalPuzzleDefinitionFromGroup(group);
    const PuzzleDefinition* base =
        active ? config.GetGlobalPuzzleDefinition(PuzzleGroup::GetBasePuzzleID(active->GetGroup())) : nullptr;
    return {active, base ? base : active};
}
}  // namespace

// Sorts the worker by what it changes: a tile's resource count first, then a tile count, otherwise
// a free worker. The result goes out as an event, and the walker itself joins the office later,
// when that event's callback runs. A null worker or missing config ends it before any sound or
// event.
void VillageScene::SpawnWorker(EntityDefinition* worker) {
    const Config* config = Config::GetInstance();
    if (!worker || !config) return;
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(worker->mbAltSpawnSound ? 48 : 47));
    WorkerBoughtType type = kWorkerBoughtFreeWorker;
    // The worker's id comes first for every type. The meaning of the other three depends on the
    // type, and a free worker leaves them at zero.
    std::array<int, 4> values = {worker->miID, 0, 0, 0};
    const auto [group, amount] = config->GetPuzzleResourceNumberModifiedByWorker(worker->miID);
    if (group != -1) {
        const auto [active, base] = GroupTiles(*config, group);
        type = kWorkerBoughtResource;
        // The resource comes from the active tile but its count from the base tile. Worker 12,
        // active resource 5, base count 3 and amount 2 give {12, 5, 3, 2}. Without an active tile
        // the resource is -1 and the count 0.
        values = {worker->miID, active ? active->GetResource() : -1, base ? base->GetResourceCount() : 0, amount};
    } else {
        const auto [tileGroup, tileAmount] = config->GetPuzzleNumberModifiedByWorker(worker->miID);
        if (tileGroup != -1) {
            const auto [active, base] = GroupTiles(*config, tileGroup);
            (void)active;
            type = kWorkerBoughtTile;
            values = {worker->miID, tileGroup, base ? base->GetNextPuzzleCount() : 0, tileAmount};
        } else if (mpVillageDefinition) {
            // A free worker is added to the village's stock here at once, without waiting for the
            // callback.
            mpVillageDefinition->ChangeResourceQuantity(kFreeWorkerResource, 1, true);
        }
    }
    // The callback holds this reference, so the scene object stays valid however late it is
    // called. That does not mean it is still on screen, hence the running check inside.
    engine::RefPtr<VillageScene> self(this);
    WorkerBoughtData data(type, values, [self, worker](engine::Sprite* picture) {
        VillageScene* scene = self.get();
        // The notice may outlive its scene: only the running scene takes the walker.
        if (!scene->isRunning() || !scene->mpMapSprite) return;
        // A copy does the jumping, so the notice keeps its own picture.
        engine::Sprite* copy = picture ? engine::Sprite::createWithSpriteFrame(picture->getSpriteFrame()) : nullptr;
        if (!copy) {
            // No head to jump: the walker joins the office's travellers at once.
            if (WalkerLaborOffice* office = scene->mpWalkerLaborOffice) {
                office->employNewTraveller(worker, -1, 0);
                office->refresh();
            }
            return;
        }
        if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(94));
        // The copy takes the picture's anchor first, so that the position converted below refers
        // to the same point of the image. Moving the anchor to the bottom centre has to wait until
        // the copy is placed. From then on the jump target is where its lower edge lands.
        copy->setAnchorPoint(picture->getAnchorPoint());
        const engine::Node* parent = picture->getParent();
        const engine::Vec2 world =
            parent ? parent->convertToWorldSpace(picture->getPosition()) : picture->getPosition();
        copy->setPosition(scene->mpMapSprite->convertToNodeSpace(world));
        MathHelper::reanchorWithoutRepositioning(copy, engine::Vec2(0.5f, 0.f));
        // The highest z-order draws the head over the map's other children while it flies.
        scene->mpMapSprite->addChild(copy, INT_MAX);
        const std::vector<MapPath*>& paths = scene->mvEnabledPaths;
        WalkerLaborOffice* office = scene->mpWalkerLaborOffice;
        if (paths.empty() || !office) {
            // No path to land on yet: the walker waits with the office's other travellers.
            copy->removeFromParentAndCleanup(true);
            if (office) office->employNewTraveller(worker, -1, 0);
            return;
        }
        // The unsigned cast comes before the remainder, so the index stays within the list: 17
        // with 5 paths gives path 2. The empty check above rules out a division by zero.
        const int path = static_cast<int>(static_cast<size_t>(movers::RandomValue()) % paths.size());
        // The middle edge, rounded down: 7 edges give edge 3. A path without edges gives 0, and
        // the head then jumps on the spot.
        const int edge = static_cast<int>(paths[static_cast<size_t>(path)]->mvEdges.size() / 2);
        const engine::Vec2 target =
            paths[static_cast<size_t>(path)]->mvEdges.empty()
                ? copy->getPosition()
                : paths[static_cast<size_t>(path)]->mvEdges[static_cast<size_t>(edge)].mStartPoint;
        // Below one point the logarithm is negative or undefined: no height there.
        const float height = target.y >= 1.f ? std::log(target.y) * 45.f : 0.f;
        // The jump and the shrink run together, and the callback follows once both are done. A
        // target at y = 100 gives a height of about 207 points, one at y = 1 gives none.
        copy->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::JumpTo::create(kSpawnJumpTime, target, height, 1),
                                  engine::EaseSineIn::create(engine::ScaleTo::create(kSpawnJumpTime, kSpawnScale))),
            engine::CallFunc::create([scene, office, worker, path, edge, copy] {
                // The same path and edge that set the target, so the walker starts where the head
                // came down.
                office->employNewTraveller(worker, path, edge);
                copy->removeFromParentAndCleanup(true);
                scene->mpWalkerLaborOffice->refresh();
            })));
    });
    sendEvent(
        new VRNEventCreateWorkerBoughtNotification(type, values[0], values[1], values[2], values[3], data.mCallback));
}

namespace {
// Reaches the map's direct children of three types and leaves the others as they are.
void SetMapAnimationsRunning(engine::Node* map, bool running) {
    if (!map) return;
    // Walks a copy of the list, so a child added or removed during the loop does not upset the
    // iteration.
    const std::vector<engine::Node*> children = map->getChildren();
    for (engine::Node* child : children) {
        if (auto* animation = dynamic_cast<engine::AnimationNode*>(child)) {
            if (running)
                animation->resume();
            else
                animation->pause();
        } else if (auto* building = dynamic_cast<EntityGraphicalRepresentation*>(child)) {
            if (running)
                building->startAnimating();
            else
                building->stopAnimating();
        } else if (auto* particle = dynamic_cast<VRNParticle*>(child)) {
            // The qualified call runs the base node's version, even where the particle class
            // overrides it.
            if (running)
                particle->engine::Node::resume();
            else
                particle->engine::Node::pause();
        }
    }
}
}  // namespace

// Halts are not counted here: one resume call follows any number of them.
void VillageScene::HaltAllVillageAnimations() { SetMapAnimationsRunning(mpMapSprite, false); }

// Nothing records what was running before the halt, so this also starts matching children that
// were already paused.
void VillageScene::ResumeAllVillageAnimations() { SetMapAnimationsRunning(mpMapSprite, true); }

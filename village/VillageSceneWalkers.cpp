// The village scene's side of its walkers: the wipe-out show, and pausing the map's animations.

#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/anim/AnimationNode.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "village/EntityGraphicalRepresentation.h"
#include "village/VillageScene.h"
#include "village/WalkerLaborOffice.h"

namespace {
constexpr MusicName kWipeoutMusic = static_cast<MusicName>(11);
}

// Both the failed start and the normal end go through `restore`, so the music, the running flag
// and the interface come back in the same way.
void VillageScene::StartWipeout(bool hideInterface) {
    sendEvent(new VRNEvent("kVRNAchievementSurferActivated", kVRNEventAchievementSurferActivated));
    auto restore = [this, hideInterface] {
        PlayNextMusic();
        mbWipeoutRunning = false;
        // The interface returns only if this call asked to hide it and interactions are still off.
        // If they were switched on during the show, the interface is left as it is.
        if (hideInterface && !mbVillageInteractionsEnabled) {
            SetVillageInteractionsEnabled(true);
            ShowInterface();
            RefreshAndShowBuildingIcons();
            ShowExclamationMarks();
        }
    };
    // A missing office counts as not started. The callback holds its own copy of `restore`,
    // because the local one ends with this method, and the play count rises only there, so a show
    // that never started is not counted.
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
void SetMapAnimationsRunning(engine::Node* map, bool running) {
    if (!map) return;
    // The list is copied so that the loop keeps walking the same children even if starting or
    // stopping one changes the map's own list. Only direct children are visited.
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
            // The qualified call bypasses virtual dispatch: it runs the Node version even if the
            // particle class overrides it.
            if (running)
                particle->engine::Node::resume();
            else
                particle->engine::Node::pause();
        }
    }
}
}  // namespace

void VillageScene::HaltAllVillageAnimations() { SetMapAnimationsRunning(mpMapSprite, false); }

void VillageScene::ResumeAllVillageAnimations() { SetMapAnimationsRunning(mpMapSprite, true); }

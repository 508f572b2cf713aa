#pragma once
// Small helpers the village scene's source files share: sounds, tutorial requests, the
// bonus-time divisor and the depth of a slot's animations.

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"

class SRScene;

namespace villagescene {

inline void PlaySound(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(sound));
}

inline void RequestTutorial(SRScene* scene, TutorialType type) {
    if (TutorialManager* tutorials = TutorialManager::GetInstance()) tutorials->tryToPlayTutorial(scene, type);
}

inline bool TutorialPlayed(TutorialType type) {
    const TutorialManager* tutorials = TutorialManager::GetInstance();
    return tutorials && tutorials->wasTutorialAlreadyPlayed(type);
}

/// The profile's bonus-time divisor, never below 1.
inline int BonusDivisor() {
    const Profile* profile = Profile::GetInstance();
    return profile && profile->BonusDropsMultiplier > 0 ? profile->BonusDropsMultiplier : 1;
}

/// The map depth just over the building standing (or about to stand) on the slot, for the build
/// animation played there.
inline int ZOrderOverBuilding(const MapSlotDefinition& slot, const EntityGraphicalRepresentation* building) {
    const float y = slot.mPosition.y;
    const float offsetY = building ? building->mPositionOffset.y : 0.f;
    const float base = building ? static_cast<float>(building->miZOrderBase) : 0.f;
    return static_cast<int>(std::max(-y - offsetY, base - y)) + 1;
}

}  // namespace villagescene

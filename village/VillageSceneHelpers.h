#pragma once
// Small helpers the village scene's source files share: sounds, tutorial requests and the
// bonus-time divisor.

#include "core/audio/AudioManager.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"

class SRScene;

namespace villagescene {

inline void PlaySound(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(sound));
}

inline void RequestTutorial(SRScene* scene, int type) {
    if (TutorialManager* tutorials = TutorialManager::GetInstance()) tutorials->tryToPlayTutorial(scene, type);
}

inline bool TutorialPlayed(int type) {
    const TutorialManager* tutorials = TutorialManager::GetInstance();
    return tutorials && tutorials->wasTutorialAlreadyPlayed(type);
}

/// The profile's bonus-time divisor, never below 1.
inline int BonusDivisor() {
    const Profile* profile = Profile::GetInstance();
    return profile && profile->BonusDropsMultiplier > 0 ? profile->BonusDropsMultiplier : 1;
}

}  // namespace villagescene

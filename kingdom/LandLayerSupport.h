#pragma once
// Small helpers shared by the land layer's source files.

#include "core/audio/AudioManager.h"

namespace landlayer {

/// The mapped object of a key, or null.
template <typename Map>
auto* FindIn(const Map& items, int key) {
    auto it = items.find(key);
    return it == items.end() ? nullptr : it->second;
}

/// Plays one of the game's sounds; none without audio or for kSoundNone.
inline void PlaySound(int sound) {
    if (sound == kSoundNone) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(sound));
}

}  // namespace landlayer

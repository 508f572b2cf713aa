#pragma once
// The platform side of the audio manager: what actually plays a variant. A play id is the
// platform's handle of one started effect, -1 when nothing started.

#include <cstdint>

class AudioData;

class AudioManagerImpl {
public:
    virtual ~AudioManagerImpl() = default;
    /// Variant, loop flag, muted flag (start paused), a float passed through unchanged, pitch.
    virtual int PlaySoundFile(AudioData* data, bool loop, bool muted, float passThrough, float pitch) = 0;
    /// Variant, crossfade flag, paused flag, loop flag; replaces the current track.
    virtual void PlayMusicFile(AudioData* data, bool crossfade, bool paused, bool loop) = 0;
    /// Stops every running play of the variant.
    virtual void StopSoundFile(AudioData* data) = 0;
    virtual void StopSoundFile(int playId) = 0;
    virtual void StopAllSounds() = 0;
    virtual void StopMusicFile(AudioData* data) = 0;
    virtual void StopAllMusic() = 0;
    virtual int GetMusicDuration(AudioData* data) = 0;
    /// Re-apply the manager's music and sound modifiers.
    virtual void UpdateMusicVolume() = 0;
    virtual void UpdateSoundVolume() = 0;
    /// Told of each variant as it is added.
    virtual void PreprocessSoundData(AudioData*) {}
    virtual void PreprocessMusicData(AudioData*) {}
    virtual bool IsSoundPlaying(AudioData* data) = 0;
    /// A count, never 0, that moves whenever one of this platform's plays may have ended (stopped
    /// by anyone, finished, the platform torn down) and lives as long as the platform; null when
    /// the platform cannot tell, and then every question goes to IsSoundPlaying.
    virtual const uint64_t* GetEndedCounter() const { return nullptr; }
    virtual void ResumeCurrentMusic() = 0;
    virtual void PauseCurrentMusic() = 0;
    virtual void PauseLoopedSounds() = 0;
    virtual void ResumeLoopedSounds() = 0;
    virtual void PauseAllEffects() {}
    virtual void ResumeAllEffects() {}
};

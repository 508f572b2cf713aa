#pragma once
// The audio manager's implementation on the engine's simple audio engine: effects from "Sfx/",
// music from "Music/", and per file (keyed by its full path) the play ids started and not yet
// finished (ids the engine stopped or forgot are dropped whenever the file is played or asked about
// after a play ended anywhere, so the record stays as small as what plays). Music fades over through
// the host layer's player where there is one.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/audio/AudioManagerImpl.h"
#include "engine/base/Ref.h"

namespace engine {
class AudioEngine;
}

class AudioManagerImplAndroid : public AudioManagerImpl, public engine::Ref {
public:
    AudioManagerImplAndroid();
    /// Shuts the engine's audio down, as the game does at its end.
    ~AudioManagerImplAndroid() override;

    /// Gain = variant volume / 100 x the manager's sound modifier; pan 0; -1 (nothing recorded)
    /// when the engine does not start it. The pass-through float is not used.
    int PlaySoundFile(AudioData* data, bool loop, bool muted, float passThrough, float pitch) override;
    /// Crossfaded: the asset-relative music id to the host layer's fading player; else the full path
    /// as plain background music.
    void PlayMusicFile(AudioData* data, bool crossfade, bool paused, bool loop) override;
    void StopSoundFile(AudioData* data) override;
    void StopSoundFile(int playId) override;
    void StopAllSounds() override;
    void StopMusicFile(AudioData* data) override;
    void StopAllMusic() override;
    int GetMusicDuration(AudioData*) override { return 0; }
    void UpdateMusicVolume() override;
    void UpdateSoundVolume() override;
    bool IsSoundPlaying(AudioData* data) override;
    const uint64_t* GetEndedCounter() const override;
    void ResumeCurrentMusic() override;
    void PauseCurrentMusic() override;
    void PauseLoopedSounds() override;
    void ResumeLoopedSounds() override;

    /// "Sfx/" + the file name, resolved along the search paths and made asset-relative.
    std::string SoundID(const AudioData* data) const;
    /// The file the sound id resolves to (the id itself when no such file is found); the key of
    /// its plays.
    std::string SoundFullPath(const AudioData* data) const;
    std::string MusicID(const AudioData* data) const;
    std::string MusicFullPath(const AudioData* data) const;
    AudioData* GetCurrentMusic() const { return mpCurrentMusic; }
    /// Play ids held over every file.
    size_t GetHeldPlayCount() const;
    /// Files with a play record, in key order.
    std::vector<std::string> GetSoundFiles() const;

private:
    /// The plays of one file.
    struct FilePlays {
        std::vector<int> ids;
        /// The engine's ended count when every id above was last seen running.
        uint64_t seenRunningAt = 0;
    };

    engine::AudioEngine* Engine();
    void ForgetPlay(int playId);
    void ForgetFinished(FilePlays& plays);
    /// The plays of the variant's file, found through the variant itself after the first time.
    FilePlays& PlaysOf(const AudioData* data);

    engine::AudioEngine* mpAudioEngine = nullptr;
    // Entries are never erased, so a variant may keep a pointer to its own (`AudioData::SetPlays`)
    // and still finds it once the search paths have changed.
    std::map<std::string, FilePlays, std::less<>> mmSoundIDs;
    AudioData* mpCurrentMusic = nullptr;
    std::string mpSoundFolder = "Sfx/";
    std::string mpMusicFolder = "Music/";
    std::vector<int> mvLoopedSoundIDs;
    const uint64_t miSerial = NextSerial();
    static uint64_t NextSerial() {
        static uint64_t sLast = 0;
        return ++sLast;
    }
};

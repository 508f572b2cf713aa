#pragma once
// The audio manager's implementation on the engine's own audio engine: effects from "Sfx/",
// music from "Music/", and per file the play ids started and not yet finished (ids the engine
// stopped or forgot are dropped whenever the file is played or asked about after a play ended
// anywhere, so the record stays as small as what plays). Without a host player of its own,
// crossfaded music plays as plain background music.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/audio/AudioManagerImpl.h"

namespace engine {
class AudioEngine;
}

class AudioManagerImplEngine : public AudioManagerImpl {
public:
    AudioManagerImplEngine();
    /// Shuts the engine's audio down, as the game does at its end.
    ~AudioManagerImplEngine() override;

    /// Gain = variant volume / 100 x the manager's sound modifier; pan 0; -1 (nothing recorded)
    /// when the engine does not start it. The pass-through float is not used.
    int PlaySoundFile(AudioData* data, bool loop, bool muted, float passThrough, float pitch) override;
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

    /// The path an effect variant plays from: "Sfx/" + its file name, resolved through the
    /// search paths when the file is there.
    std::string SoundPath(const AudioData* data) const;
    std::string MusicPath(const AudioData* data) const;
    AudioData* GetCurrentMusic() const { return mpCurrentMusic; }
    /// Play ids held over every file.
    size_t GetHeldPlayCount() const;

private:
    /// The plays of one file.
    struct FilePlays {
        std::vector<int> ids;
        /// The engine's ended count when every id above was last seen running.
        uint64_t seenRunningAt = 0;
    };

    static engine::AudioEngine* Engine();
    void ForgetPlay(int playId);
    static void ForgetFinished(FilePlays& plays);
    /// The plays of the variant's file, found through the variant itself after the first time.
    FilePlays& PlaysOf(const AudioData* data);

    // Keyed by the file name inside the sound folder, which does not change with the search paths;
    // looked up by that name as it stands, without building a path for each question.
    // Entries are never erased, so a variant may keep a pointer to its own (`AudioData::SetPlays`).
    std::map<std::string, FilePlays, std::less<>> mmSoundIDs;
    const uint64_t miSerial = NextSerial();
    static uint64_t NextSerial() {
        static uint64_t sLast = 0;
        return ++sLast;
    }
    AudioData* mpCurrentMusic = nullptr;
    std::string msSoundFolder = "Sfx/";
    std::string msMusicFolder = "Music/";
    std::vector<int> mvLoopedSoundIDs;
};

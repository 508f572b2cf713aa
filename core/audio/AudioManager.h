#pragma once
// The process-wide sound service. Sounds and music are named by number; each number has one or
// more file variants, one of which is picked at random for every play. The player's levels and
// mute state are applied here; the playing itself is the platform implementation's.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioManagerImpl;

/// A sound effect, 1 to 174; 0 is no sound.
enum SoundName : int32_t { kSoundNone = 0, kSoundFirst = 1, kSoundLast = 174 };
/// A music track, 1 to 12.
enum MusicName : int32_t { kMusicNone = 0, kMusicFirst = 1, kMusicLast = 12 };

/// One file variant of a sound or a track.
class AudioData {
public:
    AudioData(std::string fileName, float volume);

    /// The table's path with ".aac" appended, relative to the platform's effects or music folder.
    const std::string& GetFileName() const { return msFileName; }
    /// Percent of full volume.
    float GetVolume() const { return mfVolume; }
    int32_t GetNameHash() const { return miNameHash; }
    bool IsNameEmpty() const { return mbNameEmpty; }

    /// Where a playing implementation keeps this variant's plays, with the serial number of the
    /// implementation that set it (never reused, unlike an address): asked every frame for looped
    /// sounds, so found without a lookup once known.
    void* GetPlaysOf(uint64_t owner) const { return mePlaysOwner == owner ? mpPlays : nullptr; }
    void SetPlays(uint64_t owner, void* plays) const {
        mePlaysOwner = owner;
        mpPlays = plays;
    }

private:
    std::string msFileName;
    float mfVolume;
    int32_t miNameHash;
    bool mbNameEmpty;
    mutable uint64_t mePlaysOwner = 0;
    mutable void* mpPlays = nullptr;
};

class AudioManager {
public:
    /// The settings' defaults, used when no settings exist.
    static constexpr float kDefaultMusicLevel = 0.5f;
    static constexpr float kDefaultSoundLevel = 0.8f;

    /// Creates the singleton once, with the recording implementation over the engine's audio
    /// engine, and applies the music and sound levels of the settings.
    static AudioManager* Create();
    /// Creates the singleton once with the given implementation (none makes every operation a
    /// no-op), then applies the music level and then the sound level.
    static AudioManager* Create(std::unique_ptr<AudioManagerImpl> impl, float musicLevel, float soundLevel);
    static AudioManager* GetInstance() { return spInstance; }
    /// Destroys the implementation, then every variant.
    static void Cleanup();

    /// One row of the sound table; ids outside 1..174, an empty path and the path "0" add nothing.
    void AddSoundToDictionary(int id, std::string path, float volume);
    /// One row of the music table; ids outside 1..12 add nothing.
    void AddMusicToDictionary(int id, std::string path, float volume);

    /// Plays a random variant; the play id, or -1. A one-shot sound is dropped while sounds are
    /// off; a looped one starts paused and resumes when the sound level rises above 0.
    int PlaySoundFile(SoundName name, bool loop = false, float passThrough = 0.f, float pitch = 1.f);
    /// Plays a random variant as the background music, paused while music is off.
    void PlayMusicFile(MusicName name, bool crossfade, bool loop);
    /// Stops the plays of every variant of the sound.
    void StopSoundFile(SoundName name);
    /// True while any variant of the sound plays. Asked every frame by the looped sounds' owners:
    /// once seen playing, the answer holds without asking the platform until one of its plays ends.
    bool IsSoundPlaying(SoundName name) {
        if (mpEndedCounter && name >= kSoundFirst && name <= kSoundLast &&
            maSoundSeenPlayingAt[static_cast<size_t>(name)] == *mpEndedCounter)
            return true;
        return AskSoundPlaying(name);
    }
    void StopMusicFile(MusicName name);
    void StopAllMusic();
    void StopAllSounds();
    void PauseAllEffects();
    void ResumeAllEffects();
    /// The platform's duration of a random variant; 0 without variants or implementation.
    int GetMusicDuration(MusicName name);
    /// A random variant, or null when the number has none.
    AudioData* GetSoundData(SoundName name);
    AudioData* GetMusicData(MusicName name);

    /// The player's effect level, 0 to 1: above 0 turns sounds on, 0 turns them off, a negative
    /// level is stored but leaves them as they were.
    void SetGlobalSoundVolumeModifier(float level);
    void SetGlobalMusicVolumeModifier(float level);
    float GetGlobalSoundVolumeModifier() const { return mfSoundVolumeModifier; }
    float GetGlobalMusicVolumeModifier() const { return mfMusicVolumeModifier; }
    bool IsSoundEnabled() const { return mbSoundEnabled; }
    bool IsMusicEnabled() const { return mbMusicEnabled; }

    int GetSoundVariantCount(SoundName name) const;
    int GetMusicVariantCount(MusicName name) const;
    AudioManagerImpl* GetImpl() const { return mpImpl.get(); }

private:
    using Variants = std::vector<std::unique_ptr<AudioData>>;

    AudioManager() = default;
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    static AudioData* PickVariant(const Variants& variants);
    bool AskSoundPlaying(SoundName name);
    const Variants* SoundVariants(SoundName name) const;
    const Variants* MusicVariants(MusicName name) const;

    // Indexed by sound id (kSoundFirst to kSoundLast): asked every frame by the looped sounds' owners.
    std::vector<Variants> mvSounds = std::vector<Variants>(kSoundLast + 1);
    std::map<MusicName, Variants> mmMusic;
    // The platform's ended count when each sound was last seen playing (0: not since); null
    // while the platform cannot tell.
    const uint64_t* mpEndedCounter = nullptr;
    std::array<uint64_t, kSoundLast + 1> maSoundSeenPlayingAt{};
    float mfSoundVolumeModifier = 1.f;
    float mfMusicVolumeModifier = 1.f;
    std::unique_ptr<AudioManagerImpl> mpImpl;
    bool mbMusicEnabled = true;
    bool mbSoundEnabled = true;

    static AudioManager* spInstance;
};

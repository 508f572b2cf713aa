#pragma once
// The simple audio engine: sound effects by id and one background music track. There is no
// sound device; the engine keeps a readable record of what would play, at what volume. With no
// device to end them, one-shot effects end as a mixer of kOneShotVoices voices ends them: a new
// one-shot beyond that many finishes the oldest, which is then forgotten (getEffect gives null).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    /// Play ids are positive; a failed play answers this.
    static constexpr int INVALID_ID = -1;
    /// One-shot effects that play at once.
    static constexpr size_t kOneShotVoices = 32;

    enum class State { PLAYING, PAUSED, STOPPED };

    struct Effect {
        int id = INVALID_ID;
        std::string path;
        bool loop = false;
        float pitch = 1.f;
        float pan = 0.f;
        float gain = 1.f;
        State state = State::PLAYING;
    };

    struct Music {
        std::string path;
        bool loop = false;
        /// A track is playing (possibly paused) between a play and a stop.
        bool playing = false;
        bool paused = false;
        /// The last stop asked for the track's data to be released.
        bool released = false;
    };

    /// The asset-relative form of a path the file utilities resolved: a leading "assets/" (where a
    /// device keeps its bundled files) removed, so one file has one name however it was found.
    static std::string getAudioPath(const std::string& path);

    /// Created on first use; torn down with the director or by destroyInstance.
    static AudioEngine* getInstance();
    static void destroyInstance();
    static bool hasInstance();

    // --- effects ---------------------------------------------------------------------------------
    /// The new play id, or INVALID_ID for an empty path or while plays are made to fail.
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f, float gain = 1.f);
    void stopEffect(int id);
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    /// Clamped to 0..1.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return mEffectsVolume; }

    // --- background music ----------------------------------------------------------------------
    /// Replaces the current track.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// True while a track plays and is not paused.
    bool isBackgroundMusicPlaying() const { return mMusic.playing && !mMusic.paused; }
    /// Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return mMusicVolume; }

    // --- the record ------------------------------------------------------------------------------
    /// The effect of a play id, or null for an id never given (or dropped from the record).
    const Effect* getEffect(int id) const;
    /// Every effect still playing or paused, in start order.
    std::vector<Effect> getActiveEffects() const;
    /// Ids of the effects playing right now (not paused), in start order.
    std::vector<int> getPlayingEffectIds() const;
    /// How many effects were started since the engine was made.
    int getStartedEffectCount() const { return mStartedEffects; }
    /// Moves on whenever a play may have ended (a stop, a one-shot finished by a newer one, the
    /// engine's teardown); process-wide, like the ids. While it stands still, plays seen running
    /// still run, so a looped sound's owner need not look them up again each frame.
    static const uint64_t& getEndedCount() { return sEndedCount; }
    const Music& getBackgroundMusic() const { return mMusic; }
    /// Every track started, in order.
    const std::vector<std::string>& getMusicHistory() const { return mMusicHistory; }
    /// Makes every following play fail (a device that cannot play), for tests.
    void setPlaysFail(bool fail) { mPlaysFail = fail; }

private:
    AudioEngine() = default;
    Effect* findEffect(int id);
    void forgetStoppedEffects();

    std::map<int, Effect> mEffects;
    /// Ids of the one-shot effects started and not yet finished, oldest first.
    std::deque<int> mOneShots;
    // Ids are unique for the whole process, so that an id kept across a teardown of the engine
    // never names an effect of the next engine.
    static int sNextId;
    static uint64_t sEndedCount;
    int mStartedEffects = 0;
    float mEffectsVolume = 1.f;
    Music mMusic;
    std::vector<std::string> mMusicHistory;
    float mMusicVolume = 1.f;
    bool mPlaysFail = false;
};

}  // namespace engine

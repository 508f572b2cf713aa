/*
 * Keeps sound effects in a map keyed by play id, where a play adds an entry and the stop, pause
 * and resume calls only change its state. Entries leave the map when a newer one-shot pushes out
 * the oldest, when the record is trimmed, or with the engine itself. Music is a single separate
 * record that each new track overwrites. The id counter and the ended count are static, so both
 * carry on when the engine is destroyed and made again.
 */
#include "engine/audio/AudioEngine.h"

#include <climits>
#include <string_view>

#include "engine/base/Director.h"
#include "engine/base/Types.h"

namespace engine {

namespace {
AudioEngine* gAudioEngine = nullptr;
// Stopped effects stay readable for a while; beyond this many the oldest are forgotten, so that
// a long run does not grow the record without end.
constexpr size_t kKeptEffects = 4096;
constexpr size_t kKeptMusic = 256;
}  // namespace

int AudioEngine::sNextId = 1;
uint64_t AudioEngine::sEndedCount = 1;

AudioEngine* AudioEngine::getInstance() {
    if (!gAudioEngine) {
        gAudioEngine = new AudioEngine();
        Director::registerPurgeCallback(&AudioEngine::destroyInstance);
    }
    return gAudioEngine;
}

void AudioEngine::destroyInstance() {
    // Teardown ends every play at once, so the count moves for owners that watch it; without an
    // engine nothing ended and it stays.
    if (gAudioEngine) ++sEndedCount;
    delete gAudioEngine;
    gAudioEngine = nullptr;
}

bool AudioEngine::hasInstance() { return gAudioEngine != nullptr; }

AudioEngine::Effect* AudioEngine::findEffect(int id) {
    auto it = mEffects.find(id);
    return it == mEffects.end() ? nullptr : &it->second;
}

const AudioEngine::Effect* AudioEngine::getEffect(int id) const {
    auto it = mEffects.find(id);
    return it == mEffects.end() ? nullptr : &it->second;
}

std::string AudioEngine::getAudioPath(const std::string& path) {
    // Only one leading prefix goes: "assets/sfx/a.ogg" gives "sfx/a.ogg", while "sfx/assets/a.ogg"
    // stays whole.
    constexpr std::string_view kAssets = "assets/";
    return path.starts_with(kAssets) ? path.substr(kAssets.size()) : path;
}

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (path.empty() || mPlaysFail) return INVALID_ID;
    Effect effect;
    effect.id = sNextId;
    // Wraps to 1 rather than overflowing, which keeps ids positive and apart from INVALID_ID.
    sNextId = sNextId == INT_MAX ? 1 : sNextId + 1;
    ++mStartedEffects;
    effect.path = path;
    effect.loop = loop;
    effect.pitch = pitch;
    effect.pan = clampf(pan, -1.f, 1.f);
    effect.gain = clampf(gain, 0.f, 1.f);
    mEffects.emplace(effect.id, effect);
    // Looped effects take no voice here, so newer sounds never push them out. With 32 voices, the
    // 33rd one-shot erases the first, whatever its state; if that id has already been trimmed from
    // the map, the erase does nothing.
    if (!loop) {
        mOneShots.push_back(effect.id);
        if (mOneShots.size() > kOneShotVoices) {
            ++sEndedCount;
            mEffects.erase(mOneShots.front());
            mOneShots.pop_front();
        }
    }
    if (mEffects.size() > kKeptEffects) forgetStoppedEffects();
    return effect.id;
}

void AudioEngine::forgetStoppedEffects() {
    // Walks from the lowest id and stops at half the limit: 4097 entries shrink to 2048 if enough
    // are stopped, so the scan does not run again on the very next play. Playing and paused
    // effects are kept even if the map then stays above that half.
    for (auto it = mEffects.begin(); it != mEffects.end() && mEffects.size() > kKeptEffects / 2;) {
        if (it->second.state == State::STOPPED)
            it = mEffects.erase(it);
        else
            ++it;
    }
}

void AudioEngine::stopEffect(int id) {
    Effect* effect = findEffect(id);
    // A second stop, or one for an unknown id, leaves the ended count alone.
    if (!effect || effect->state == State::STOPPED) return;
    effect->state = State::STOPPED;
    ++sEndedCount;
}

void AudioEngine::pauseEffect(int id) {
    Effect* effect = findEffect(id);
    if (effect && effect->state == State::PLAYING) effect->state = State::PAUSED;
}

void AudioEngine::resumeEffect(int id) {
    Effect* effect = findEffect(id);
    // Only a paused effect resumes; a stopped one cannot be revived and needs a new play.
    if (effect && effect->state == State::PAUSED) effect->state = State::PLAYING;
}

void AudioEngine::stopAllEffects() {
    for (auto& [id, effect] : mEffects) effect.state = State::STOPPED;
    // One step is enough for any number of effects, as watchers compare the count for change only.
    ++sEndedCount;
}

void AudioEngine::pauseAllEffects() {
    for (auto& [id, effect] : mEffects)
        if (effect.state == State::PLAYING) effect.state = State::PAUSED;
}

void AudioEngine::resumeAllEffects() {
    for (auto& [id, effect] : mEffects)
        if (effect.state == State::PAUSED) effect.state = State::PLAYING;
}

void AudioEngine::setEffectsVolume(float volume) { mEffectsVolume = clampf(volume, 0.f, 1.f); }

std::vector<AudioEngine::Effect> AudioEngine::getActiveEffects() const {
    std::vector<Effect> active;
    for (const auto& [id, effect] : mEffects)
        if (effect.state != State::STOPPED) active.push_back(effect);
    return active;
}

std::vector<int> AudioEngine::getPlayingEffectIds() const {
    std::vector<int> ids;
    for (const auto& [id, effect] : mEffects)
        if (effect.state == State::PLAYING) ids.push_back(id);
    return ids;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (path.empty()) return;
    // The fresh record also clears the paused and released flags left by the track before.
    mMusic = Music{path, loop, true, false, false};
    mMusicHistory.push_back(path);
    if (mMusicHistory.size() > kKeptMusic) mMusicHistory.erase(mMusicHistory.begin());
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    mMusic.playing = false;
    mMusic.paused = false;
    mMusic.released = releaseData;
}

void AudioEngine::pauseBackgroundMusic() {
    // Without a playing track the flag stays clear, so a pause after a stop leaves no trace.
    if (mMusic.playing) mMusic.paused = true;
}

void AudioEngine::resumeBackgroundMusic() { mMusic.paused = false; }

void AudioEngine::setBackgroundMusicVolume(float volume) { mMusicVolume = clampf(volume, 0.f, 1.f); }

}  // namespace engine

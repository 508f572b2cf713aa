/*
 * Plays variants through the engine's audio and remembers which play ids belong to which file. A
 * started id is filed under its file name and, if looped, also in a list used to pause and resume
 * all loops together. Finished ids are not reported back; they are weeded out on the next play of
 * the file, or on a question asked after the engine's ended count has moved. Every stop has to
 * remove an id from both records.
 */
#include "core/audio/AudioManagerImplEngine.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"

namespace {

// Without a manager the modifier is 1, so the variant's own volume applies unchanged.
float soundModifier() {
    AudioManager* manager = AudioManager::GetInstance();
    return manager ? manager->GetGlobalSoundVolumeModifier() : 1.f;
}

float musicModifier() {
    AudioManager* manager = AudioManager::GetInstance();
    return manager ? manager->GetGlobalMusicVolumeModifier() : 1.f;
}

std::string resolved(const std::string& path) {
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    // A file that is not found keeps its relative path, so the engine is still asked to play it.
    return full.empty() ? path : full;
}

}  // namespace

AudioManagerImplEngine::AudioManagerImplEngine() = default;

AudioManagerImplEngine::~AudioManagerImplEngine() {
    mvLoopedSoundIDs.clear();
    engine::AudioEngine::destroyInstance();
}

// Asked for each time: the director's teardown may have dropped the engine's audio in between.
engine::AudioEngine* AudioManagerImplEngine::Engine() { return engine::AudioEngine::getInstance(); }

std::string AudioManagerImplEngine::SoundPath(const AudioData* data) const {
    return resolved(msSoundFolder + data->GetFileName());
}

std::string AudioManagerImplEngine::MusicPath(const AudioData* data) const {
    return resolved(msMusicFolder + data->GetFileName());
}

int AudioManagerImplEngine::PlaySoundFile(AudioData* data, bool loop, bool muted, float, float pitch) {
    if (!data) return -1;
    // A variant at 80 percent with a modifier of 0.5 plays at a gain of 0.4.
    float gain = data->GetVolume() / 100.f * soundModifier();
    int id = Engine()->playEffect(SoundPath(data), loop, pitch, 0.f, gain);
    if (id <= 0) return -1;
    FilePlays& plays = PlaysOf(data);
    // Weeding on every play keeps the list from growing when a short sound is repeated without
    // anyone asking about it.
    ForgetFinished(plays);
    plays.ids.push_back(id);
    // The manager passes muted only for loops, since it drops one-shots while sounds are off. The
    // id is listed just below, which is how ResumeLoopedSounds finds it later.
    if (muted) Engine()->pauseEffect(id);
    if (loop) mvLoopedSoundIDs.push_back(id);
    return id;
}

void AudioManagerImplEngine::PlayMusicFile(AudioData* data, bool, bool paused, bool loop) {
    if (!data) return;
    Engine()->playBackgroundMusic(MusicPath(data), loop);
    if (paused) PauseCurrentMusic();
    Engine()->setBackgroundMusicVolume(data->GetVolume() / 100.f * musicModifier());
    // Kept so that UpdateMusicVolume can work out the gain again from this variant's own volume
    // when the level changes.
    mpCurrentMusic = data;
}

void AudioManagerImplEngine::ForgetFinished(FilePlays& plays) {
    const engine::AudioEngine* audio = Engine();
    std::erase_if(plays.ids, [audio](int id) {
        const engine::AudioEngine::Effect* effect = audio->getEffect(id);
        // Any state but STOPPED keeps the id, so a play counts as running until it has stopped or
        // the engine no longer knows it.
        return !effect || effect->state == engine::AudioEngine::State::STOPPED;
    });
    // Stamped after the weeding: every id left was just seen running, which is what lets
    // IsSoundPlaying trust an equal count.
    plays.seenRunningAt = engine::AudioEngine::getEndedCount();
}

size_t AudioManagerImplEngine::GetHeldPlayCount() const {
    size_t count = 0;
    for (const auto& [path, plays] : mmSoundIDs) count += plays.ids.size();
    return count;
}

void AudioManagerImplEngine::ForgetPlay(int playId) {
    // Touches only the loop list, so StopSoundFile may call it while walking a file's ids.
    mvLoopedSoundIDs.erase(std::remove(mvLoopedSoundIDs.begin(), mvLoopedSoundIDs.end(), playId),
                           mvLoopedSoundIDs.end());
}

AudioManagerImplEngine::FilePlays& AudioManagerImplEngine::PlaysOf(const AudioData* data) {
    // The serial differs for each implementation, so a pointer left in the variant by an earlier
    // one is not used and the map is searched instead.
    if (void* known = data->GetPlaysOf(miSerial)) return *static_cast<FilePlays*>(known);
    FilePlays& plays = mmSoundIDs[data->GetFileName()];
    // Map nodes do not move when others are added, so the stored address holds. Variants with the
    // same file name share one record, and stopping one stops the plays of both.
    data->SetPlays(miSerial, &plays);
    return plays;
}

void AudioManagerImplEngine::StopSoundFile(AudioData* data) {
    if (!data) return;
    FilePlays& plays = PlaysOf(data);
    for (int id : plays.ids) {
        Engine()->stopEffect(id);
        ForgetPlay(id);
    }
    plays.ids.clear();
}

void AudioManagerImplEngine::StopSoundFile(int playId) {
    Engine()->stopEffect(playId);
    ForgetPlay(playId);
    // The id does not tell its file, so every record is searched.
    for (auto& [path, plays] : mmSoundIDs) std::erase(plays.ids, playId);
}

void AudioManagerImplEngine::StopAllSounds() {
    Engine()->stopAllEffects();
    for (auto& [path, plays] : mmSoundIDs) plays.ids.clear();
    mvLoopedSoundIDs.clear();
}

void AudioManagerImplEngine::StopMusicFile(AudioData*) {
    Engine()->stopBackgroundMusic(false);
    mpCurrentMusic = nullptr;
}

void AudioManagerImplEngine::StopAllMusic() {
    Engine()->stopBackgroundMusic(true);
    mpCurrentMusic = nullptr;
}

void AudioManagerImplEngine::UpdateMusicVolume() {
    // With no current track nothing is lost: the next PlayMusicFile reads the modifier itself.
    if (mpCurrentMusic) Engine()->setBackgroundMusicVolume(mpCurrentMusic->GetVolume() / 100.f * musicModifier());
}

void AudioManagerImplEngine::UpdateSoundVolume() { Engine()->setEffectsVolume(soundModifier()); }

bool AudioManagerImplEngine::IsSoundPlaying(AudioData* data) {
    if (!data) return false;
    FilePlays& plays = PlaysOf(data);
    // Has to come before the count comparison, because a record whose ids were all weeded out or
    // stopped can still carry the current count.
    if (plays.ids.empty()) return false;
    // Asked every frame while a looped sound's owner keeps it going: no play has ended anywhere
    // since the last look, so those seen running then still run.
    if (plays.seenRunningAt == engine::AudioEngine::getEndedCount()) return true;
    ForgetFinished(plays);
    return !plays.ids.empty();
}

// Hands out the address of the engine's own counter, so the manager sees it move without calling
// in here.
const uint64_t* AudioManagerImplEngine::GetEndedCounter() const { return &engine::AudioEngine::getEndedCount(); }

void AudioManagerImplEngine::ResumeCurrentMusic() { Engine()->resumeBackgroundMusic(); }

void AudioManagerImplEngine::PauseCurrentMusic() { Engine()->pauseBackgroundMusic(); }

void AudioManagerImplEngine::PauseLoopedSounds() {
    for (int id : mvLoopedSoundIDs) Engine()->pauseEffect(id);
}

void AudioManagerImplEngine::ResumeLoopedSounds() {
    for (int id : mvLoopedSoundIDs) Engine()->resumeEffect(id);
}

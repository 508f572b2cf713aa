/*
 * Plays sounds and music through the engine's audio and remembers which plays belong to which
 * sound file. A started sound's id goes into the record of its file and, when looped, also into
 * mvLoopedSoundIDs; stopping it takes it out of both, while ended plays leave the file record
 * through ForgetFinished. The engine's count of ended plays tells IsSoundPlaying whether a record
 * is still current. A variant's volume is a percentage, scaled by the manager's global modifier
 * when it is applied.
 */
#include "platform/device/AudioManagerImplAndroid.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/HostLayer.h"

namespace {

// Without a manager the modifier is 1, so the variant's own volume applies unscaled.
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
    return full.empty() ? path : full;
}

}  // namespace

AudioManagerImplAndroid::AudioManagerImplAndroid() : mpAudioEngine(engine::AudioEngine::getInstance()) {}

AudioManagerImplAndroid::~AudioManagerImplAndroid() {
    mvLoopedSoundIDs.clear();
    engine::AudioEngine::destroyInstance();
    mpAudioEngine = nullptr;
}

// Looked up again each time: the director's teardown may have dropped the engine's audio in between,
// and a kept pointer would name a freed engine.
engine::AudioEngine* AudioManagerImplAndroid::Engine() {
    mpAudioEngine = engine::AudioEngine::getInstance();
    return mpAudioEngine;
}

std::string AudioManagerImplAndroid::SoundID(const AudioData* data) const {
    return engine::AudioEngine::getAudioPath(resolved(mpSoundFolder + data->GetFileName()));
}

std::string AudioManagerImplAndroid::SoundFullPath(const AudioData* data) const { return resolved(SoundID(data)); }

std::string AudioManagerImplAndroid::MusicID(const AudioData* data) const {
    return engine::AudioEngine::getAudioPath(resolved(mpMusicFolder + data->GetFileName()));
}

std::string AudioManagerImplAndroid::MusicFullPath(const AudioData* data) const { return resolved(MusicID(data)); }

int AudioManagerImplAndroid::PlaySoundFile(AudioData* data, bool loop, bool muted, float, float pitch) {
    if (!data) return -1;
    // A volume of 80 with a modifier of 0.5 gives a gain of 0.4.
    float gain = data->GetVolume() / 100.f * soundModifier();
    int id = Engine()->playEffect(SoundFullPath(data), loop, pitch, 0.f, gain);
    if (id <= 0) return -1;
    FilePlays& plays = PlaysOf(data);
    ForgetFinished(plays);
    plays.ids.push_back(id);
    // A muted play is started and then paused, so it still has an id; if looped,
    // ResumeLoopedSounds can set it going.
    if (muted) Engine()->pauseEffect(id);
    if (loop) mvLoopedSoundIDs.push_back(id);
    return id;
}

void AudioManagerImplAndroid::PlayMusicFile(AudioData* data, bool crossfade, bool paused, bool loop) {
    if (!data) return;
    if (crossfade)
        engine::HostLayer::playBackgroundMusicWithCrossfade(MusicID(data), loop);
    else
        Engine()->playBackgroundMusic(MusicFullPath(data), loop);
    if (paused) PauseCurrentMusic();
    Engine()->setBackgroundMusicVolume(data->GetVolume() / 100.f * musicModifier());
    // Held as a bare pointer that UpdateMusicVolume reads later, so the data must stay alive until
    // the music is stopped or replaced.
    mpCurrentMusic = data;
}

void AudioManagerImplAndroid::ForgetFinished(FilePlays& plays) {
    const engine::AudioEngine* audio = Engine();
    std::erase_if(plays.ids, [audio](int id) {
        const engine::AudioEngine::Effect* effect = audio->getEffect(id);
        return !effect || effect->state == engine::AudioEngine::State::STOPPED;
    });
    // Every id left was running at this count. Stamped at 7, the record is taken as current while
    // the count stays 7; once it reads 8, IsSoundPlaying checks the ids again.
    plays.seenRunningAt = engine::AudioEngine::getEndedCount();
}

size_t AudioManagerImplAndroid::GetHeldPlayCount() const {
    size_t count = 0;
    for (const auto& [path, plays] : mmSoundIDs) count += plays.ids.size();
    return count;
}

std::vector<std::string> AudioManagerImplAndroid::GetSoundFiles() const {
    std::vector<std::string> files;
    for (const auto& [path, plays] : mmSoundIDs) files.push_back(path);
    return files;
}

void AudioManagerImplAndroid::ForgetPlay(int playId) {
    mvLoopedSoundIDs.erase(std::remove(mvLoopedSoundIDs.begin(), mvLoopedSoundIDs.end(), playId),
                           mvLoopedSoundIDs.end());
}

// Variants that share a file share one record, so stopping one stops the plays of the others. The
// first lookup creates an empty record, even when only IsSoundPlaying asks; its address stays
// valid because a std::map does not move its elements. The serial is handed over with it since
// each instance has its own map.
AudioManagerImplAndroid::FilePlays& AudioManagerImplAndroid::PlaysOf(const AudioData* data) {
    if (void* known = data->GetPlaysOf(miSerial)) return *static_cast<FilePlays*>(known);
    FilePlays& plays = mmSoundIDs[SoundFullPath(data)];
    data->SetPlays(miSerial, &plays);
    return plays;
}

void AudioManagerImplAndroid::StopSoundFile(AudioData* data) {
    if (!data) return;
    FilePlays& plays = PlaysOf(data);
    for (int id : plays.ids) {
        Engine()->stopEffect(id);
        // ForgetPlay changes only mvLoopedSoundIDs, so the walk over plays.ids stays valid; the
        // ids themselves go after the loop.
        ForgetPlay(id);
    }
    plays.ids.clear();
}

void AudioManagerImplAndroid::StopSoundFile(int playId) {
    Engine()->stopEffect(playId);
    ForgetPlay(playId);
    // The id alone does not tell its file, so every record is searched.
    for (auto& [path, plays] : mmSoundIDs) std::erase(plays.ids, playId);
}

void AudioManagerImplAndroid::StopAllSounds() {
    Engine()->stopAllEffects();
    for (auto& [path, plays] : mmSoundIDs) plays.ids.clear();
    mvLoopedSoundIDs.clear();
}

// The argument is ignored: the background music stops whichever variant is passed.
void AudioManagerImplAndroid::StopMusicFile(AudioData*) {
    Engine()->stopBackgroundMusic(false);
    mpCurrentMusic = nullptr;
}

void AudioManagerImplAndroid::StopAllMusic() {
    Engine()->stopBackgroundMusic(true);
    mpCurrentMusic = nullptr;
}

void AudioManagerImplAndroid::UpdateMusicVolume() {
    if (mpCurrentMusic) Engine()->setBackgroundMusicVolume(mpCurrentMusic->GetVolume() / 100.f * musicModifier());
}

void AudioManagerImplAndroid::UpdateSoundVolume() { Engine()->setEffectsVolume(soundModifier()); }

bool AudioManagerImplAndroid::IsSoundPlaying(AudioData* data) {
    if (!data) return false;
    FilePlays& plays = PlaysOf(data);
    if (plays.ids.empty()) return false;
    // Asked every frame while a looped sound's owner keeps it going: no play has ended anywhere
    // since the last look, so those seen running then still run.
    if (plays.seenRunningAt == engine::AudioEngine::getEndedCount()) return true;
    ForgetFinished(plays);
    return !plays.ids.empty();
}

// Hands out the address of the engine's counter, not a copy, so a reader sees it change without
// calling again.
const uint64_t* AudioManagerImplAndroid::GetEndedCounter() const { return &engine::AudioEngine::getEndedCount(); }

void AudioManagerImplAndroid::ResumeCurrentMusic() { Engine()->resumeBackgroundMusic(); }

void AudioManagerImplAndroid::PauseCurrentMusic() { Engine()->pauseBackgroundMusic(); }

// Sounds played once are left alone. The ids stay listed while paused, which lets
// ResumeLoopedSounds find them.
void AudioManagerImplAndroid::PauseLoopedSounds() {
    for (int id : mvLoopedSoundIDs) Engine()->pauseEffect(id);
}

void AudioManagerImplAndroid::ResumeLoopedSounds() {
    for (int id : mvLoopedSoundIDs) Engine()->resumeEffect(id);
}

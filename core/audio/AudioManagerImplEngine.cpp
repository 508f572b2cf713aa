#include "core/audio/AudioManagerImplEngine.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"

namespace {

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
    float gain = data->GetVolume() / 100.f * soundModifier();
    int id = Engine()->playEffect(SoundPath(data), loop, pitch, 0.f, gain);
    if (id <= 0) return -1;
    std::vector<int>& ids = IdsOf(data);
    ForgetFinished(ids);
    ids.push_back(id);
    if (muted) Engine()->pauseEffect(id);
    if (loop) mvLoopedSoundIDs.push_back(id);
    return id;
}

void AudioManagerImplEngine::PlayMusicFile(AudioData* data, bool, bool paused, bool loop) {
    if (!data) return;
    Engine()->playBackgroundMusic(MusicPath(data), loop);
    if (paused) PauseCurrentMusic();
    Engine()->setBackgroundMusicVolume(data->GetVolume() / 100.f * musicModifier());
    mpCurrentMusic = data;
}

void AudioManagerImplEngine::ForgetFinished(std::vector<int>& ids) {
    const engine::AudioEngine* audio = Engine();
    std::erase_if(ids, [audio](int id) {
        const engine::AudioEngine::Effect* effect = audio->getEffect(id);
        return !effect || effect->state == engine::AudioEngine::State::STOPPED;
    });
}

size_t AudioManagerImplEngine::GetHeldPlayCount() const {
    size_t count = 0;
    for (const auto& [path, ids] : mmSoundIDs) count += ids.size();
    return count;
}

void AudioManagerImplEngine::ForgetPlay(int playId) {
    mvLoopedSoundIDs.erase(std::remove(mvLoopedSoundIDs.begin(), mvLoopedSoundIDs.end(), playId),
                           mvLoopedSoundIDs.end());
}

std::vector<int>& AudioManagerImplEngine::IdsOf(const AudioData* data) {
    if (void* known = data->GetPlaysOf(miSerial)) return *static_cast<std::vector<int>*>(known);
    std::vector<int>& ids = mmSoundIDs[data->GetFileName()];
    data->SetPlays(miSerial, &ids);
    return ids;
}

void AudioManagerImplEngine::StopSoundFile(AudioData* data) {
    if (!data) return;
    std::vector<int>& ids = IdsOf(data);
    for (int id : ids) {
        Engine()->stopEffect(id);
        ForgetPlay(id);
    }
    ids.clear();
}

void AudioManagerImplEngine::StopSoundFile(int playId) {
    Engine()->stopEffect(playId);
    ForgetPlay(playId);
    for (auto& [path, ids] : mmSoundIDs) ids.erase(std::remove(ids.begin(), ids.end(), playId), ids.end());
}

void AudioManagerImplEngine::StopAllSounds() {
    Engine()->stopAllEffects();
    for (auto& [path, ids] : mmSoundIDs) ids.clear();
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
    if (mpCurrentMusic) Engine()->setBackgroundMusicVolume(mpCurrentMusic->GetVolume() / 100.f * musicModifier());
}

void AudioManagerImplEngine::UpdateSoundVolume() { Engine()->setEffectsVolume(soundModifier()); }

bool AudioManagerImplEngine::IsSoundPlaying(AudioData* data) {
    if (!data) return false;
    std::vector<int>& ids = IdsOf(data);
    if (ids.empty()) return false;
    ForgetFinished(ids);
    return !ids.empty();
}

void AudioManagerImplEngine::ResumeCurrentMusic() { Engine()->resumeBackgroundMusic(); }

void AudioManagerImplEngine::PauseCurrentMusic() { Engine()->pauseBackgroundMusic(); }

void AudioManagerImplEngine::PauseLoopedSounds() {
    for (int id : mvLoopedSoundIDs) Engine()->pauseEffect(id);
}

void AudioManagerImplEngine::ResumeLoopedSounds() {
    for (int id : mvLoopedSoundIDs) Engine()->resumeEffect(id);
}

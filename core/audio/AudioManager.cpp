/*
 * Keeps the tables of sound and music variants, picks one at random for a play, and forwards the
 * work to the implementation it owns. Two levels and their on/off flags decide whether a play is
 * dropped, started paused or started normally. Changing a level stores it first and then tells the
 * implementation, which may read it back through the singleton. The tables own the variants and
 * hand out plain pointers, so these are valid only until Cleanup.
 */
#include "core/audio/AudioManager.h"

#include <cstdlib>

#include "core/audio/AudioManagerImpl.h"
#include "core/helpers/MathHelper.h"
#include "platform/device/AudioManagerImplAndroid.h"
#include "profile/Settings.h"

AudioManager* AudioManager::spInstance = nullptr;

// The name is moved into the first declared member, so the hash and the empty flag must be taken
// from msFileName, not from the parameter, and msFileName must stay declared before them.
AudioData::AudioData(std::string fileName, float volume)
    : msFileName(std::move(fileName)),
      mfVolume(volume),
      miNameHash(MathHelper::getHashCodeByString(msFileName.c_str())),
      mbNameEmpty(msFileName.empty()) {}

AudioManager* AudioManager::Create() {
    if (spInstance) return spInstance;
    const Settings* settings = Settings::GetInstance();
    return Create(std::make_unique<AudioManagerImplAndroid>(), settings ? settings->mfMusicLevel : kDefaultMusicLevel,
                  settings ? settings->mfSfxLevel : kDefaultSoundLevel);
}

AudioManager* AudioManager::Create(std::unique_ptr<AudioManagerImpl> impl, float musicLevel, float soundLevel) {
    // With an instance already there, the arguments are ignored and the implementation passed in
    // is destroyed unused.
    if (spInstance) return spInstance;
    spInstance = new AudioManager();
    spInstance->mpImpl = std::move(impl);
    // Cached once so that IsSoundPlaying can compare counts without a virtual call; a null leaves
    // every question to AskSoundPlaying.
    if (spInstance->mpImpl) spInstance->mpEndedCounter = spInstance->mpImpl->GetEndedCounter();
    // spInstance has to be set by now, because an implementation may fetch the level through
    // GetInstance while it updates its volume. Both levels begin at 1, so passing 1 here returns
    // early without calling it.
    spInstance->SetGlobalMusicVolumeModifier(musicLevel);
    spInstance->SetGlobalSoundVolumeModifier(soundLevel);
    return spInstance;
}

void AudioManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

AudioManager::~AudioManager() {
    // The implementation goes first because it can hold plain pointers to variants, such as its
    // current track.
    mpImpl.reset();
    for (Variants& variants : mvSounds) variants.clear();
    mmMusic.clear();
}

void AudioManager::AddSoundToDictionary(int id, std::string path, float volume) {
    if (path.empty() || path == "0" || id < kSoundFirst || id > kSoundLast) return;
    Variants& variants = mvSounds[static_cast<size_t>(id)];
    // Each variant is allocated on its own, so the pointer given to the implementation stays valid
    // when the vector grows.
    variants.push_back(std::make_unique<AudioData>(path + ".aac", volume));
    if (mpImpl) mpImpl->PreprocessSoundData(variants.back().get());
}

void AudioManager::AddMusicToDictionary(int id, std::string path, float volume) {
    if (id < kMusicFirst || id > kMusicLast) return;
    Variants& variants = mmMusic[static_cast<MusicName>(id)];
    variants.push_back(std::make_unique<AudioData>(path + ".aac", volume));
    if (mpImpl) mpImpl->PreprocessMusicData(variants.back().get());
}

AudioData* AudioManager::PickVariant(const Variants& variants) {
    if (variants.empty()) return nullptr;
    unsigned long draw = static_cast<unsigned long>(lrand48());
    // lrand48 is never negative, so the remainder is a valid index: a draw of 7 among 3 variants
    // picks index 1.
    return variants[draw % variants.size()].get();
}

const AudioManager::Variants* AudioManager::SoundVariants(SoundName name) const {
    if (name < kSoundFirst || name > kSoundLast) return nullptr;
    const Variants& variants = mvSounds[static_cast<size_t>(name)];
    return variants.empty() ? nullptr : &variants;
}

const AudioManager::Variants* AudioManager::MusicVariants(MusicName name) const {
    auto it = mmMusic.find(name);
    return it == mmMusic.end() || it->second.empty() ? nullptr : &it->second;
}

int AudioManager::PlaySoundFile(SoundName name, bool loop, float passThrough, float pitch) {
    const Variants* variants = SoundVariants(name);
    if (!mpImpl || !variants) return -1;
    AudioData* data = PickVariant(*variants);
    // The variant is drawn before this test, so even a dropped one-shot uses up one random number.
    if (!mbSoundEnabled && !loop) return -1;
    return mpImpl->PlaySoundFile(data, loop, !mbSoundEnabled, passThrough, pitch);
}

void AudioManager::PlayMusicFile(MusicName name, bool crossfade, bool loop) {
    const Variants* variants = MusicVariants(name);
    if (!mpImpl || !variants) return;
    mpImpl->PlayMusicFile(PickVariant(*variants), crossfade, !mbMusicEnabled, loop);
}

void AudioManager::StopSoundFile(SoundName name) {
    const Variants* variants = SoundVariants(name);
    if (!mpImpl || !variants) return;
    for (const auto& data : *variants) mpImpl->StopSoundFile(data.get());
}

bool AudioManager::AskSoundPlaying(SoundName name) {
    const Variants* variants = SoundVariants(name);
    if (!mpImpl || !variants) return false;
    for (const auto& data : *variants)
        if (mpImpl->IsSoundPlaying(data.get())) {
            // Remembers the count at which the sound was seen playing. If it was 7, IsSoundPlaying
            // answers true by itself while the count stays 7, and comes back here once it reads 8.
            // Entries start at 0, which the counter never is, so a sound not yet seen cannot
            // match.
            if (mpEndedCounter) maSoundSeenPlayingAt[static_cast<size_t>(name)] = *mpEndedCounter;
            return true;
        }
    return false;
}

void AudioManager::StopMusicFile(MusicName name) {
    const Variants* variants = MusicVariants(name);
    if (!mpImpl || !variants) return;
    for (const auto& data : *variants) mpImpl->StopMusicFile(data.get());
}

void AudioManager::StopAllMusic() {
    if (mpImpl) mpImpl->StopAllMusic();
}

void AudioManager::StopAllSounds() {
    if (mpImpl) mpImpl->StopAllSounds();
}

void AudioManager::PauseAllEffects() {
    if (mpImpl) mpImpl->PauseAllEffects();
}

void AudioManager::ResumeAllEffects() {
    if (mpImpl) mpImpl->ResumeAllEffects();
}

int AudioManager::GetMusicDuration(MusicName name) {
    const Variants* variants = MusicVariants(name);
    if (!mpImpl || !variants) return 0;
    // The variant is drawn anew here, so with several variants the duration need not belong to the
    // one being played.
    return mpImpl->GetMusicDuration(PickVariant(*variants));
}

AudioData* AudioManager::GetSoundData(SoundName name) {
    const Variants* variants = SoundVariants(name);
    return variants ? PickVariant(*variants) : nullptr;
}

AudioData* AudioManager::GetMusicData(MusicName name) {
    const Variants* variants = MusicVariants(name);
    return variants ? PickVariant(*variants) : nullptr;
}

void AudioManager::SetGlobalSoundVolumeModifier(float level) {
    // An unchanged level ends here, so the implementation is neither updated nor asked to resume
    // or pause again.
    if (level == mfSoundVolumeModifier) return;
    if (level > 0.f)
        mbSoundEnabled = true;
    else if (level == 0.f)
        mbSoundEnabled = false;
    // Must be stored before UpdateSoundVolume, which takes no argument and leaves the
    // implementation to read the level from the manager.
    mfSoundVolumeModifier = level;
    if (!mpImpl) return;
    mpImpl->UpdateSoundVolume();
    if (mbSoundEnabled)
        mpImpl->ResumeLoopedSounds();
    else
        mpImpl->PauseLoopedSounds();
}

void AudioManager::SetGlobalMusicVolumeModifier(float level) {
    if (level == mfMusicVolumeModifier) return;
    if (level > 0.f)
        mbMusicEnabled = true;
    else if (level == 0.f)
        mbMusicEnabled = false;
    // Same order as for sounds: going from 0.5 to 0 clears the flag, stores 0, updates the volume
    // and then pauses the current track, which a later level above 0 resumes.
    mfMusicVolumeModifier = level;
    if (!mpImpl) return;
    mpImpl->UpdateMusicVolume();
    if (mbMusicEnabled)
        mpImpl->ResumeCurrentMusic();
    else
        mpImpl->PauseCurrentMusic();
}

int AudioManager::GetSoundVariantCount(SoundName name) const {
    const Variants* variants = SoundVariants(name);
    return variants ? static_cast<int>(variants->size()) : 0;
}

int AudioManager::GetMusicVariantCount(MusicName name) const {
    const Variants* variants = MusicVariants(name);
    return variants ? static_cast<int>(variants->size()) : 0;
}

// Where the sound and music rows reach the audio manager.

#include "core/audio/AudioManager.h"
#include "data/Config.h"

void Config::FeedAudioRows(bool music, const std::vector<AudioTableRow>& rows) {
    AudioManager* audio = AudioManager::GetInstance();
    if (!audio) return;
    for (const AudioTableRow& row : rows) {
        if (music)
            audio->AddMusicToDictionary(row.miID, row.msName, row.mfVolume);
        else
            audio->AddSoundToDictionary(row.miID, row.msName, row.mfVolume);
    }
}

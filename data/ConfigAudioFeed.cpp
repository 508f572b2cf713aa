// Where the sound and music rows reach the audio manager.

#include "data/Config.h"

void Config::FeedAudioRows(bool music, const std::vector<AudioTableRow>& rows) {
    // The audio manager is not part of the build yet; until it is, the rows have nowhere to go.
    (void)music;
    (void)rows;
}

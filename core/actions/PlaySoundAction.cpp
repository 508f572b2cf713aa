/*
 * Plays a sound through the audio manager on the first update of a run.
 */
#include "core/actions/PlaySoundAction.h"

PlaySoundAction* PlaySoundAction::create(SoundName sound, bool loop, float passThrough, float pitch) {
    auto* action = new PlaySoundAction();
    action->meSoundName = sound;
    action->mbLoop = loop;
    action->mfPassThrough = passThrough;
    action->mfPitch = pitch;
    action->autorelease();
    return action;
}

void PlaySoundAction::startWithTarget(engine::Node* target) {
    engine::ActionInstant::startWithTarget(target);
    // Without this reset a repeated action would be heard only on its first run.
    mbPlayed = false;
}

void PlaySoundAction::update(float) {
    if (mbPlayed) return;
    // Set even without an audio manager, so one appearing mid-run plays nothing late.
    mbPlayed = true;
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(meSoundName, mbLoop, mfPassThrough, mfPitch);
}

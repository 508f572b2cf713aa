/*
 * Plays a sound through one hook shared by all these actions. Starting an action re-arms it, and
 * the first update after that calls the hook; later updates of the same run do nothing.
 */
#include "core/PlaySoundAction.h"

#include <utility>

namespace {
PlaySoundAction::PlayHook& playHook() {
    static PlaySoundAction::PlayHook hook;
    return hook;
}
}  // namespace

void PlaySoundAction::SetPlayHook(PlayHook hook) { playHook() = std::move(hook); }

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
    mbPlayed = false;
}

void PlaySoundAction::update(float) {
    if (mbPlayed) return;
    // Marked before the hook is looked up, so a run that finds none stays silent.
    mbPlayed = true;
    if (const PlayHook& hook = playHook()) hook(meSoundName, mbLoop, mfPassThrough, mfPitch);
}

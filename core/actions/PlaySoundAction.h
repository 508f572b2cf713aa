#pragma once
// A sound played as a step of a sequence: each run of the action plays it once.

#include "core/audio/AudioManager.h"
#include "engine/actions/Action.h"

class PlaySoundAction : public engine::ActionInstant {
public:
    static PlaySoundAction* create(SoundName sound, bool loop = false, float passThrough = 0.f, float pitch = 1.f);

    PlaySoundAction* clone() const override { return create(meSoundName, mbLoop, mfPassThrough, mfPitch); }
    PlaySoundAction* reverse() const override { return clone(); }
    void startWithTarget(engine::Node* target) override;
    /// The first update of a run plays the sound through the audio manager (nothing without one).
    void update(float t) override;

    SoundName GetSoundName() const { return meSoundName; }

protected:
    PlaySoundAction() = default;

    SoundName meSoundName{};
    bool mbPlayed = false;
    bool mbLoop = false;
    float mfPassThrough = 0.f;
    float mfPitch = 1.f;
};

#pragma once
// A sound played as a step of a sequence: each run of the action plays it once.

#include <cstdint>
#include <functional>

#include "engine/Action.h"

/// Sound numbers 1 to 174 (the audio manager defines the values).
enum SoundName : int32_t;

class PlaySoundAction : public engine::ActionInstant {
public:
    /// What plays the sound: the audio manager's PlaySoundFile, once it is wired in; tests hand in
    /// their own. Receives the sound, the loop flag, the float passed through and the pitch.
    using PlayHook = std::function<void(SoundName, bool loop, float passThrough, float pitch)>;
    static void SetPlayHook(PlayHook hook);

    static PlaySoundAction* create(SoundName sound, bool loop = false, float passThrough = 0.f, float pitch = 1.f);

    PlaySoundAction* clone() const override { return create(meSoundName, mbLoop, mfPassThrough, mfPitch); }
    PlaySoundAction* reverse() const override { return clone(); }
    void startWithTarget(engine::Node* target) override;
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

#pragma once
// A label that counts seconds down to zero by itself and shows the time left. It ticks on a node
// schedule, every 0.25 s at a time multiplier of exactly 1 and on every frame otherwise; it raises
// nothing at zero (its owners watch their own time events). The tick that reaches zero shows the
// final text and the next one stops the schedule with "00:00:00".

#include <cstdint>

#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Label.h"

enum TimerLabelMode : int32_t {
    kTimerLabelModeClock = 0,  ///< "%02d:%02d:%02d"; the hours field grows past two digits
    kTimerLabelModeCount = 1,  ///< "%i" of (seconds left / divisor + 1), cut to an integer
};

class TimerLabel : public engine::Label {
public:
    static constexpr float kTickInterval = 0.25f;

    /// Mode 0 with 0 seconds left: "00:00:00" until setSeconds.
    static TimerLabel* create(FontConfigType font);
    /// A divisor of 0 or less counts as 1 (logged): a count by nothing has no meaning.
    static TimerLabel* create(FontConfigType font, float seconds, TimerLabelMode mode, int divisor);

    /// Counts down from `seconds` again, ticking even after it had stopped, and shows it at once.
    void setSeconds(float seconds);
    /// Seconds of countdown per real second; the tick is scheduled again for it.
    void setTimeMultiplier(float multiplier);

    float getSeconds() const { return mfSecondsLeft; }
    float getTimeMultiplier() const { return mfTimeMultiplier; }
    TimerLabelMode getMode() const { return meMode; }
    bool isTicking() const;

protected:
    TimerLabel() = default;
    bool initTimer(FontConfigType font, float seconds, TimerLabelMode mode, int divisor);

private:
    void ScheduleTick();
    void Tick(float dt);

    float mfSecondsLeft = 0.f;
    float mfTimeMultiplier = 1.f;
    TimerLabelMode meMode = kTimerLabelModeClock;
    int miDivisor = 0;
};

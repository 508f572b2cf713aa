/*
 * Runs a countdown whose state is the seconds left, drained by Tick and turned into text by the
 * mode. Creation and setSeconds share one sequence: schedule, store the seconds, then call Tick
 * with 0 to show them without spending time. The schedule lives under one key, so it can be
 * replaced, queried and removed by name.
 */
#include "ui/TimerLabel.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "TimerLabel";
const char* const kTickKey = "TimerLabel::Tick";
const char* const kZero = "00:00:00";
}  // namespace

TimerLabel* TimerLabel::create(FontConfigType font) { return create(font, 0.f, kTimerLabelModeClock, 0); }

TimerLabel* TimerLabel::create(FontConfigType font, float seconds, TimerLabelMode mode, int divisor) {
    auto* label = new TimerLabel();
    if (label->initTimer(font, seconds, mode, divisor)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool TimerLabel::initTimer(FontConfigType font, float seconds, TimerLabelMode mode, int divisor) {
    if (!Label::init()) return false;
    if (LocalisationManager* texts = LocalisationManager::GetInstance()) texts->SetLabelFontConfig(this, font);
    meMode = mode;
    miDivisor = divisor;
    if (mode == kTimerLabelModeCount && divisor <= 0) {
        ENGINE_WARN(kTag, "TimerLabel::create divisor %d cannot divide, counting by 1", divisor);
        miDivisor = 1;
    }
    // Scheduling comes first because Tick(0) removes the schedule again when no seconds are left;
    // the other way round an empty timer would stay scheduled.
    ScheduleTick();
    mfSecondsLeft = seconds;
    Tick(0.f);
    return true;
}

void TimerLabel::ScheduleTick() {
    // A fresh schedule: the old one's elapsed time does not carry over.
    unschedule(kTickKey);
    schedule([this](float dt) { Tick(dt); }, mfTimeMultiplier == 1.f ? kTickInterval : 0.f, kTickKey);
}

bool TimerLabel::isTicking() const { return isScheduled(kTickKey); }

void TimerLabel::setSeconds(float seconds) {
    ScheduleTick();
    mfSecondsLeft = seconds;
    Tick(0.f);
}

void TimerLabel::setTimeMultiplier(float multiplier) {
    mfTimeMultiplier = multiplier;
    ScheduleTick();
}

void TimerLabel::Tick(float dt) {
    if (mfSecondsLeft <= 0.f) {
        unschedule(kTickKey);
        setString(kZero);
        return;
    }
    // Clamped so that a late tick cannot go negative: 0.1 s left and a dt of 0.25 give 0.
    mfSecondsLeft = std::max(0.f, mfSecondsLeft - mfTimeMultiplier * dt);
    char text[64];
    switch (meMode) {
        // 3725.5 s gives 1 hour, 2 minutes from the remaining 125.5 s and 5 seconds: "01:02:05".
        case kTimerLabelModeClock: {
            // 64 bits: a count of years would overflow the hours of an int.
            const long long hours = static_cast<long long>(mfSecondsLeft / 3600.f);
            const long long minutes =
                static_cast<long long>((mfSecondsLeft - static_cast<float>(hours) * 3600.f) / 60.f);
            const long long seconds = static_cast<long long>(mfSecondsLeft) % 60;
            std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
            break;
        }
        case kTimerLabelModeCount:
            // With a divisor of 60, 90 s gives 2.5 and shows 2, while 59 s shows 1: a unit that
            // has begun counts in full.
            std::snprintf(text, sizeof text, "%lld",
                          static_cast<long long>(mfSecondsLeft / static_cast<float>(miDivisor) + 1.f));
            break;
        default:
            return;
    }
    setString(text);
}

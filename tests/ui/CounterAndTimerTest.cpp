// Number badges (width, pop and float animations) and timer labels (formats, tick schedule) on the
// stepped clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/LogCapture.h"
#include "ui/SRCounter.h"
#include "ui/TimerLabel.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Vec2;

namespace {

// Puts badges and timer labels into the scene, where the stepped clock drives their animations and
// ticks. A frame is a sixtieth of a second, so 15 frames make one quarter-second tick.
class CounterAndTimerTest : public widgettest::WidgetTest {
protected:
    // Adds the counter to the running scene, without which its actions would not advance, and
    // hands it back so that creation and adding fit in one expression.
    SRCounter* shown(SRCounter* counter) {
        scene->addChild(counter);
        return counter;
    }
    // Finds the badges that show a difference. They are counters themselves and direct children of
    // the counter, and the cast skips its other children.
    static std::vector<SRCounter*> floatingBadges(SRCounter* counter) {
        std::vector<SRCounter*> badges;
        for (engine::Node* child : counter->getChildren())
            if (auto* badge = dynamic_cast<SRCounter*>(child)) badges.push_back(badge);
        return badges;
    }
};

// --- counter -------------------------------------------------------------------------------------

TEST_F(CounterAndTimerTest, CounterIsAtLeastAsWideAsItsEnds) {
    // Ends 14 wide: a label narrower than 28 - 10 gives a badge of exactly 28.
    SRCounter* small = SRCounter::create(1, SRCounter::kCounterBackgroundPlain);
    ASSERT_NE(small, nullptr);
    // Guards the case itself: with a wider digit the label would set the width, and the checks
    // below would no longer test the minimum.
    ASSERT_LT(small->GetLabel()->getContentSize().width, 18.f);
    EXPECT_EQ(small->getContentSize(), Size(28.f, 30.f));
    // The two ends alone fill the 28, so the middle piece shrinks to nothing.
    EXPECT_FLOAT_EQ(small->GetMiddle()->getScaleX(), 0.f);

    SRCounter* large = SRCounter::create(123456789, SRCounter::kCounterBackgroundPlain);
    const float label = large->GetLabel()->getContentSize().width;
    const float width = label + 10.f;
    EXPECT_FLOAT_EQ(large->getContentSize().width, width);
    // The middle piece is 6 wide and stretches over what the ends leave. A label of 108 gives a
    // badge of 118 and a scale of (118 - 28) / 6 = 15.
    EXPECT_FLOAT_EQ(large->GetMiddle()->getScaleX(), (width - 28.f) / 6.f);
    // Each end is placed by its centre, half of its width of 14 in from the edge. The right end is
    // a mirrored sprite.
    EXPECT_EQ(large->GetLeft()->getPosition(), Vec2(7.f, 15.f));
    EXPECT_FLOAT_EQ(large->GetRight()->getPositionX(), width - 7.f);
    EXPECT_TRUE(large->GetRight()->isFlippedX());
    EXPECT_EQ(large->GetContainer()->getContentSize(), large->getContentSize());
    // The container sits at the middle of the badge, so a pop that scales it grows evenly to all
    // sides.
    EXPECT_EQ(large->GetContainer()->getPosition(), Vec2(width / 2.f, 15.f));
    EXPECT_EQ(large->GetLabel()->getPosition(), Vec2(width / 2.f, 15.f));
    EXPECT_EQ(large->GetLabel()->getString(), "123456789");
    EXPECT_EQ(large->GetLabel()->getColor(), engine::Color3B(243, 231, 217));
    EXPECT_FLOAT_EQ(large->GetLabel()->getSystemFontSize(), 20.f);
    // Both levels have to pass opacity on, or a fade of the badge would not reach the pieces
    // inside the container.
    EXPECT_TRUE(large->isCascadeOpacityEnabled());
    EXPECT_TRUE(large->GetContainer()->isCascadeOpacityEnabled());
}

TEST_F(CounterAndTimerTest, CounterKeepsTheFramesOfItsFirstBuild) {
    SRCounter* counter = SRCounter::create(3, SRCounter::kCounterBackgroundTile);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getContentSize().height, 26.f);
    engine::Sprite* left = counter->GetLeft();
    // The background asked for here is ignored because the sprites already exist. The number
    // changes, while the left end stays the same object and the height stays 26.
    counter->SetValue(4, SRCounter::kCounterBackground2);
    EXPECT_EQ(counter->GetLeft(), left);
    EXPECT_EQ(counter->GetLabel()->getString(), "4");
    EXPECT_EQ(counter->getContentSize().height, 26.f);
}

TEST_F(CounterAndTimerTest, SameNumberChangesNothing) {
    SRCounter* counter = shown(SRCounter::create(7, SRCounter::kCounterBackgroundPlain));
    // A mark set behind the counter's back: if SetValue rebuilt the label, the mark would be gone.
    counter->GetLabel()->setString("touched");
    counter->SetValue(7, SRCounter::kCounterBackgroundPlain);
    EXPECT_EQ(counter->GetLabel()->getString(), "touched");
    // The animated call stops early as well, so an unchanged number neither pops nor sends up a
    // difference of 0.
    counter->SetValueWithAnimation(7, SRCounter::kAnimationPopAndFloat, SRCounter::kCounterBackgroundPlain);
    EXPECT_EQ(counter->GetContainer()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(floatingBadges(counter).empty());
}

TEST_F(CounterAndTimerTest, TextBadgeKeepsShowingItsText) {
    SRCounter* badge = SRCounter::create(std::string("NEW"), SRCounter::kCounterBackground1);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->IsText());
    badge->SetValue(42, SRCounter::kCounterBackground1);
    // The number is stored although the text stays on show, so GetValue and the label can differ
    // on a text badge.
    EXPECT_EQ(badge->GetValue(), 42);
    EXPECT_EQ(badge->GetLabel()->getString(), "NEW");
    badge->SetValue(std::string("HOT"), SRCounter::kCounterBackground1);
    EXPECT_EQ(badge->GetLabel()->getString(), "HOT");
    // A number badge stores a text but shows its number.
    SRCounter* number = SRCounter::create(5, SRCounter::kCounterBackgroundPlain);
    number->SetValue(std::string("HOT"), SRCounter::kCounterBackgroundPlain);
    EXPECT_EQ(number->GetLabel()->getString(), "5");
}

TEST_F(CounterAndTimerTest, PopAndFloatShowsTheDifferenceAboveAndPopsTo16) {
    SRCounter* counter = shown(SRCounter::create(12, SRCounter::kCounterBackgroundPlain));
    // The floating badge shows new minus old, 9 - 12 = -3, while the counter itself takes the new
    // number before any frame runs.
    counter->SetValueWithAnimation(9, SRCounter::kAnimationPopAndFloat, SRCounter::kCounterBackgroundPlain);
    EXPECT_EQ(counter->GetLabel()->getString(), "9");  // at once
    const Size size = counter->GetContainer()->getContentSize();

    auto badges = floatingBadges(counter);
    ASSERT_EQ(badges.size(), 1u);
    SRCounter* floating = badges.front();
    EXPECT_EQ(floating->GetLabel()->getString(), "-3");
    EXPECT_EQ(floating->getLocalZOrder(), -1);
    EXPECT_EQ(floating->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // The start is taken from the container's size: half its width and twice its height. A badge
    // of 28 x 30 starts the difference at (14, 60).
    const Vec2 start(size.width / 2.f, size.height * 2.f);
    EXPECT_EQ(floating->getPosition(), start);
    // The way up is measured by the floating badge's own height, which need not equal the
    // counter's.
    const float rise = floating->getContentSize().height * 2.f;

    float peak = 0.f;
    float lastY = start.y;
    bool rising = true;
    // The floating badge removes itself from its parent. This reference keeps it alive, so the
    // loop condition and the checks after the loop can still read it.
    engine::RefPtr<SRCounter> watch(floating);
    // The limit of 60 frames, one second, ends the loop even if the badge never leaves.
    for (int i = 0; i < 60 && floating->getParent(); ++i) {
        frame();
        peak = std::max(peak, counter->GetContainer()->getScale());
        // One step downwards turns this false for good, so the single check after the loop covers
        // every frame.
        rising = rising && floating->getPositionY() >= lastY;
        lastY = floating->getPositionY();
    }
    EXPECT_TRUE(rising);
    EXPECT_NEAR(peak, 1.6f, 1e-4f);
    // The difference floated twice its height up, faded out and removed itself within 0.8 s.
    EXPECT_EQ(floating->getParent(), nullptr);
    EXPECT_NEAR(floating->getPositionY(), start.y + rise, 1e-3f);
    EXPECT_EQ(floating->getOpacity(), 0);
    frames(3);
    EXPECT_FLOAT_EQ(counter->GetContainer()->getScale(), 1.f);
    EXPECT_EQ(counter->GetContainer()->getNumberOfRunningActions(), 0u);
}

TEST_F(CounterAndTimerTest, PopOnlyStartsAt14AndSettlesInAFifthOfASecond) {
    SRCounter* counter = shown(SRCounter::create(1, SRCounter::kCounterBackgroundPlain));
    counter->SetValueWithAnimation(25, SRCounter::kAnimationPop, SRCounter::kCounterBackgroundPlain);
    // The pop starts enlarged, before any frame is stepped, and only shrinks from there.
    EXPECT_FLOAT_EQ(counter->GetContainer()->getScale(), 1.4f);
    EXPECT_TRUE(floatingBadges(counter).empty());
    // Six frames are 0.1 s, so the pop is still running. Eight more make about 0.23 s, just past
    // its end.
    frames(6);
    EXPECT_GT(counter->GetContainer()->getScale(), 1.f);
    frames(8);
    EXPECT_FLOAT_EQ(counter->GetContainer()->getScale(), 1.f);

    // Any other animation value just shows the number.
    counter->SetValueWithAnimation(30, SRCounter::kAnimationNone, SRCounter::kCounterBackgroundPlain);
    EXPECT_EQ(counter->GetLabel()->getString(), "30");
    EXPECT_EQ(counter->GetContainer()->getNumberOfRunningActions(), 0u);
}

TEST_F(CounterAndTimerTest, FirstFloatOfABadgeThatNeverShowedANumberDoesNotOverflow) {
    SRCounter* badge = shown(SRCounter::create(std::string("?"), SRCounter::kCounterBackgroundPlain));
    badge->SetValueWithAnimation(5, SRCounter::kAnimationPopAndFloat, SRCounter::kCounterBackgroundPlain);
    auto badges = floatingBadges(badge);
    ASSERT_EQ(badges.size(), 1u);
    // A badge that never held a number counts from the lowest int, so the difference is 5 +
    // 2147483648 = 2147483653. That is more than an int can hold, so the subtraction needs a wider
    // type.
    EXPECT_EQ(badges.front()->GetLabel()->getString(), "2147483653");
}

// --- timer label ---------------------------------------------------------------------------------

TEST_F(CounterAndTimerTest, TimerTextsForEachMode) {
    struct Case {
        float seconds;
        TimerLabelMode mode;
        int divisor;
        const char* text;
    };
    // The clock drops fractions, treats negative times as zero and lets the hours grow past two
    // digits: 360000 / 3600 = 100. Count mode divides and rounds up, so 90000 / 86400, about 1.04,
    // shows 2 and any small rest shows 1. At zero it falls back to the clock's zeros.
    const Case cases[] = {
        {3725.5f, kTimerLabelModeClock, 0, "01:02:05"}, {360000.f, kTimerLabelModeClock, 0, "100:00:00"},
        {59.9f, kTimerLabelModeClock, 0, "00:00:59"},   {0.f, kTimerLabelModeClock, 0, "00:00:00"},
        {-4.f, kTimerLabelModeClock, 0, "00:00:00"},    {90000.f, kTimerLabelModeCount, 86400, "2"},
        {100.f, kTimerLabelModeCount, 86400, "1"},      {0.f, kTimerLabelModeCount, 86400, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        TimerLabel* label = TimerLabel::create(kFontConfigBold20, c.seconds, c.mode, c.divisor);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getSystemFontName(), "bold");
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), 20.f);
    }
}

TEST_F(CounterAndTimerTest, TimerCountByNothingCountsByOne) {
    // The capture has to exist before the label, since the message is logged while the label is
    // created.
    testsupport::LogCapture log;
    TimerLabel* label = TimerLabel::create(kFontConfigRegular20, 5.5f, kTimerLabelModeCount, 0);
    ASSERT_NE(label, nullptr);
    // A divisor of 0 is replaced by 1, and 5.5 / 1 rounds up to 6.
    EXPECT_EQ(label->getString(), "6");
    EXPECT_TRUE(log.contains("divisor 0"));
}

TEST_F(CounterAndTimerTest, TimerTicksEveryQuarterSecond) {
    TimerLabel* label = TimerLabel::create(kFontConfigRegular20);
    scene->addChild(label);
    EXPECT_EQ(label->getString(), "00:00:00");
    label->setSeconds(10.f);
    EXPECT_EQ(label->getString(), "00:00:10");
    // 14 frames are about 0.23 s, just short of the first tick, so neither the text nor the stored
    // seconds may change yet.
    frames(14);
    EXPECT_EQ(label->getString(), "00:00:10");
    EXPECT_FLOAT_EQ(label->getSeconds(), 10.f);
    frame();  // 0.25 s
    // The clock cuts 9.75 down to 9, so the text drops by a whole second on the first tick.
    EXPECT_EQ(label->getString(), "00:00:09");
    EXPECT_NEAR(label->getSeconds(), 9.75f, 1e-4f);
    // The remaining 9.75 s are 39 ticks of a quarter second, the last of which lands on zero.
    harness.runFor(9.75f);
    EXPECT_EQ(label->getString(), "00:00:00");
    EXPECT_TRUE(label->isTicking());  // the tick that reached zero; the next one stops
    frames(15);
    EXPECT_FALSE(label->isTicking());

    // A new countdown ticks again.
    label->setSeconds(2.f);
    // Reaching the end stops the ticking, and setSeconds has to start it again, or a reused label
    // would stand still.
    EXPECT_TRUE(label->isTicking());
    EXPECT_EQ(label->getString(), "00:00:02");
}

TEST_F(CounterAndTimerTest, TimerUnderAMultiplierTicksEveryFrame) {
    TimerLabel* label = TimerLabel::create(kFontConfigRegular20, 10.f, kTimerLabelModeClock, 0);
    scene->addChild(label);
    frame();  // the schedule takes the label as it enters
    label->setTimeMultiplier(2.f);
    frame();
    // One frame takes 2/60 s off the label instead of 1/60. That leaves about 9.97, which already
    // shows as 09.
    EXPECT_NEAR(label->getSeconds(), 10.f - 2.f / 60.f, 1e-4f);
    EXPECT_EQ(label->getString(), "00:00:09");
    harness.runFor(2.f);
    // Two seconds of clock time take off four more.
    EXPECT_NEAR(label->getSeconds(), 10.f - 2.f / 60.f - 4.f, 1e-3f);

    // Back at 1: quarter-second ticks again.
    label->setTimeMultiplier(1.f);
    const float before = label->getSeconds();
    // Returning to 1 begins a fresh quarter second: 14 frames change nothing, and the fifteenth
    // takes off 0.25 in one go.
    frames(14);
    EXPECT_FLOAT_EQ(label->getSeconds(), before);
    frame();
    EXPECT_NEAR(label->getSeconds(), before - 0.25f, 1e-4f);

    // Twice as fast reaches zero in half the time.
    label->setSeconds(6.f);
    label->setTimeMultiplier(2.f);
    // 6 s at double speed last 3 s on the clock.
    harness.runFor(3.f);
    EXPECT_EQ(label->getString(), "00:00:00");
}

TEST_F(CounterAndTimerTest, TimerInCountModeShowsOneAtTheEndThenZeros) {
    TimerLabel* label = TimerLabel::create(kFontConfigRegular20, 0.5f, kTimerLabelModeCount, 86400);
    scene->addChild(label);
    // Even half a second is a started unit of 86400, so it rounds up to 1.
    EXPECT_EQ(label->getString(), "1");
    // 31 frames hold two ticks, which use up the 0.5 s, with one frame to spare.
    frames(31);
    EXPECT_EQ(label->getString(), "1");  // the tick that reached zero
    // The third tick finds no time left. It switches the text to zeros and stops the ticking.
    frames(15);
    EXPECT_EQ(label->getString(), "00:00:00");
    EXPECT_FALSE(label->isTicking());
}

}  // namespace

/*
 * Builds a number or text badge and keeps its layout in step with its content. Both create
 * overloads lead through an init to RecalculateBackground, which makes the container, sprites and
 * label when they are absent, refreshes the text and then sizes the badge around it. The setters
 * store their value first and then call that method, since it reads miValue or msValue and is
 * handed no text itself. Pops run on the container, so the badge's own scale stays as its owner
 * set it, while a floating difference is a second, short-lived badge added as a child.
 */
#include "ui/SRCounter.h"

#include <algorithm>
#include <cstdio>

#include "core/localisation/LocalisationManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kTag = "SRCounter";

// The end frame serves both sides, as the caller mirrors it for the right one. A value outside the
// enum returns false and leaves both pointers untouched.
bool framesOf(SRCounter::CounterBackground background, const char** end, const char** middle) {
    switch (background) {
        case SRCounter::kCounterBackgroundPlain:
            *end = "counter_bg_01.png";
            *middle = "counter_bg_02.png";
            return true;
        case SRCounter::kCounterBackground1:
            *end = "counter_bg_09.png";
            *middle = "counter_bg_10.png";
            return true;
        case SRCounter::kCounterBackground2:
            *end = "counter_bg_11.png";
            *middle = "counter_bg_12.png";
            return true;
        case SRCounter::kCounterBackgroundTile:
            *end = "tile_counter_01.png";
            *middle = "tile_counter_02.png";
            return true;
    }
    return false;
}

// 32 bytes hold the longest 64-bit value, 20 characters with its sign, and the terminator.
std::string printed(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

}  // namespace

SRCounter* SRCounter::create(int value, CounterBackground background) {
    auto* counter = new SRCounter();
    if (counter->initWithValue(value, background)) {
        counter->autorelease();
        return counter;
    }
    // A failed init has not reached autorelease, so the object is deleted directly.
    delete counter;
    return nullptr;
}

SRCounter* SRCounter::create(std::string text, CounterBackground background) {
    auto* counter = new SRCounter();
    if (counter->initWithText(text, background)) {
        counter->autorelease();
        return counter;
    }
    delete counter;
    return nullptr;
}

SRCounter::~SRCounter() = default;

bool SRCounter::initWithValue(int value, CounterBackground background) {
    if (!Node::init()) return false;
    if (value != miValue) miValue = value;
    RecalculateBackground(background);
    // The fade of a floating difference runs on a whole badge; with cascading on here and on the
    // container it reaches the sprites and the label.
    setCascadeOpacityEnabled(true);
    return mpLabel != nullptr;
}

bool SRCounter::initWithText(const std::string& text, CounterBackground background) {
    if (!Node::init()) return false;
    mbIsText = true;
    msValue = text;
    RecalculateBackground(background);
    setCascadeOpacityEnabled(true);
    return mpLabel != nullptr;
}

// Parts already made are kept, so a repeat call renews just the text and the layout. When no label
// can be made it returns before the layout, and the inits then report failure.
void SRCounter::RecalculateBackground(CounterBackground background) {
    if (!mpContainer) {
        mpContainer = engine::Node::create();
        mpContainer->setCascadeOpacityEnabled(true);
        // The middle anchor makes the pops scale about the badge's centre.
        mpContainer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        addChild(mpContainer, 0);
    }
    // The three sprites are set together or not at all, so after an unknown kind or an absent
    // frame a later call tries again with the kind it is given.
    if (!mpLeft && !mpMiddle && !mpRight) {
        const char* end = nullptr;
        const char* middle = nullptr;
        if (!framesOf(background, &end, &middle)) {
            ENGINE_ERROR(kTag, "SRCounter::RecalculateBackground unknown background %d", static_cast<int>(background));
        } else {
            engine::Sprite* left = engine::Sprite::createWithSpriteFrameName(end);
            engine::Sprite* centre = engine::Sprite::createWithSpriteFrameName(middle);
            engine::Sprite* right = engine::Sprite::createWithSpriteFrameName(end);
            // Without its frames (logged by the cache) the badge is its label alone.
            if (left && centre && right) {
                mpLeft = left;
                mpMiddle = centre;
                mpRight = right;
                mpRight->setFlippedX(true);
                mpContainer->addChild(mpLeft, -1);
                mpContainer->addChild(mpMiddle, -1);
                mpContainer->addChild(mpRight, -1);
            }
        }
    }
    // A number badge overwrites msValue here, so a text stored by SetValue does not last on it.
    if (!mbIsText) msValue = printed(miValue);
    if (mpLabel) {
        mpLabel->setString(msValue);
    } else if (LocalisationManager* texts = LocalisationManager::GetInstance()) {
        mpLabel = texts->CreateLabel(msValue, kFontConfigRegular20, engine::TextHAlignment::LEFT, 0);
        if (!mpLabel) return;
        mpLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        mpLabel->setColor(engine::Color3B(243, 231, 217));
        mpContainer->addChild(mpLabel, 0);
    } else {
        return;
    }

    // Measured after the new string is set, since the width follows from it. The extra 10 leaves 5
    // on either side of the centred label.
    const engine::Size label = mpLabel->getContentSize();
    engine::Size size(label.width + 10.f, label.height);
    if (mpLeft && mpMiddle && mpRight) {
        const engine::Size& left = mpLeft->getContentSize();
        const engine::Size& middle = mpMiddle->getContentSize();
        const engine::Size& right = mpRight->getContentSize();
        // The two ends set the least width, so they touch but do not overlap. With ends of 12, a
        // middle of 4 and a label of 30, the width is 40 and the scale (40 - 24) / 4 = 4; the
        // centres land at 6, 20 and 34, and the right end stops at 40. A label of 10 gives width
        // 24 and scale 0.
        size = engine::Size(std::max(label.width + 10.f, left.width + right.width), left.height);
        float scale = middle.width > 0.f ? (size.width - left.width - right.width) / middle.width : 0.f;
        mpMiddle->setScaleX(scale);
        mpLeft->setPosition(left.width / 2.f, left.height / 2.f);
        float middleX = mpLeft->getPositionX() + left.width / 2.f + middle.width / 2.f * scale;
        mpMiddle->setPosition(middleX, mpLeft->getPositionY());
        mpRight->setPosition(middleX + middle.width / 2.f * scale + right.width / 2.f, mpLeft->getPositionY());
    }
    setContentSize(size);
    mpContainer->setContentSize(size);
    mpContainer->setPosition(size.width / 2.f, size.height / 2.f);
    mpLabel->setPosition(size.width / 2.f, size.height / 2.f);
}

void SRCounter::SetValue(int value, CounterBackground background) {
    if (value == miValue) return;
    miValue = value;
    RecalculateBackground(background);
}

void SRCounter::SetValue(std::string text, CounterBackground background) {
    msValue = text;
    RecalculateBackground(background);
}

void SRCounter::SetValueWithAnimation(int value, AnimationType animation, CounterBackground background) {
    if (value == miValue) return;
    // The old number is saved before miValue changes, because the difference needs it.
    const int old = miValue;
    miValue = value;
    RecalculateBackground(background);

    if (animation == kAnimationPop) {
        mpContainer->setScale(1.4f);
        mpContainer->runAction(engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, 1.f)));
        return;
    }
    if (animation != kAnimationPopAndFloat) return;

    // In 64 bits: the first change of a badge that never showed a number starts from the smallest int.
    long long difference = static_cast<long long>(value) - static_cast<long long>(old);
    // From INT_MIN to 5 the difference is 2147483653, too large for an int, so it is printed and
    // shown by a text badge.
    SRCounter* floating = difference >= INT_MIN && difference <= INT_MAX
                              ? SRCounter::create(static_cast<int>(difference), kCounterBackgroundPlain)
                              : SRCounter::create(printed(difference), kCounterBackgroundPlain);
    if (floating) {
        floating->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        const engine::Size& size = mpContainer->getContentSize();
        // Above a badge 20 high, a difference 18 high starts centred at 40 and rises by 36 to 76
        // while it fades, then removes itself.
        floating->setPosition(size.width / 2.f, size.height * 2.f);
        addChild(floating, -1);
        float rise = floating->getContentSize().height * 2.f;
        floating->runAction(engine::Sequence::create(
            engine::EaseCubicActionIn::create(engine::Spawn::create(engine::MoveBy::create(0.8f, engine::Vec2(0, rise)),
                                                                    engine::FadeTo::create(0.8f, 0))),
            engine::RemoveSelf::create(true)));
    }
    // The layout between the two scalings reads miValue at that moment, so a number set during the
    // growth is kept.
    mpContainer->runAction(
        engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 1.6f)),
                                 engine::CallFunc::create([this, background] { RecalculateBackground(background); }),
                                 engine::EaseSineInOut::create(engine::ScaleTo::create(0.6f, 1.f))));
}

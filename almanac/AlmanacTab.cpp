/*
 * Makes a tab switch its book's mode and draws attention to itself. Setting the icon ties the tab
 * to its parent almanac through a callback, while the pulse and the bounce are actions run on the
 * tab's own scale.
 */
#include "almanac/AlmanacTab.h"

#include <vector>

#include "almanac/Almanac.h"
#include "engine/actions/Actions.h"
#include "ui/GUINodes.h"

namespace {
constexpr float kPulseScale = 1.f;
constexpr float kPulseAmount = 0.1f;
constexpr float kPulsePeriod = 0.8f;
constexpr float kBoingFirstTime = 0.06f;
constexpr float kBoingFirstScale = 1.6f;
constexpr float kBoingStepTime = 0.1f;
// A damped swing that settles just above the tab's size.
constexpr float kBoingSteps[] = {0.72f, 1.28f, 0.84f, 1.12f, 0.92f, AlmanacTab::kBoingEndScale};
}  // namespace

AlmanacTab* AlmanacTab::createWithSpriteFrameName(const std::string& frameName) {
    auto* tab = new AlmanacTab();
    if (tab->initWithSpriteFrameName(frameName)) {
        tab->autorelease();
        return tab;
    }
    delete tab;
    return nullptr;
}

void AlmanacTab::SetIcon(std::string frameName) {
    PopupTab::SetIcon(std::move(frameName));
    auto* almanac = dynamic_cast<Almanac*>(getParent());
    if (!almanac) return;
    mpAlmanac = almanac;
    // Captures a plain pointer to the book, so the callback must not outlive it. Without an
    // almanac as parent the callback stays as it was.
    mCallback = [almanac](int mode) { almanac->ChangeMode(static_cast<AlmanacMode>(mode)); };
}

void AlmanacTab::SetIsPulsating(bool pulsating) {
    // Keeps a repeated request from stacking a second pulse on the first.
    if (pulsating == mbPulsating) return;
    mbPulsating = pulsating;
    if (pulsating) {
        engine::ActionInterval* pulse = GUINodes::CreatePulsatingAction(kPulseScale, kPulseAmount, kPulsePeriod);
        if (!pulse) return;
        pulse->setTag(kPulsateActionTag);
        runAction(pulse);
        return;
    }
    stopActionByTag(kPulsateActionTag);
    // Stopping can catch the pulse mid-swing, so the scale is put back by hand.
    setScale(1.f);
}

// One quick swell to 1.6 and six steps, 0.66 seconds in all.
void AlmanacTab::BoingOnce() {
    std::vector<engine::FiniteTimeAction*> steps = {engine::ScaleTo::create(kBoingFirstTime, kBoingFirstScale)};
    for (float scale : kBoingSteps) steps.push_back(engine::ScaleTo::create(kBoingStepTime, scale));
    runAction(engine::Sequence::create(steps));
}

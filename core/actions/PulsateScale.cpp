#include "core/actions/PulsateScale.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"

PulsateScale* PulsateScale::create(float firstScale, float secondScale, float period) {
    auto* action = new PulsateScale();
    action->init(firstScale, secondScale, period);
    action->autorelease();
    return action;
}

bool PulsateScale::init(float firstScale, float secondScale, float period) {
    mfFirstScale = firstScale;
    mfSecondScale = secondScale;
    mfPeriod = period;
    mpPulse = engine::RepeatForever::create(engine::EaseSineInOut::create(engine::Sequence::create(
        engine::ScaleTo::create(period * 0.5f, firstScale), engine::ScaleTo::create(period * 0.5f, secondScale))));
    mpPulse->retain();
    engine::ActionInterval* pulse = mpPulse;
    // Unlike the opacity pulse there is no fade first: the pulsing starts at the first step.
    mpLeadIn =
        engine::Sequence::create(engine::CallFuncN::create([pulse](engine::Node* node) { node->runAction(pulse); }));
    mpLeadIn->retain();
    return engine::ActionInterval::initWithDuration(0.f);
}

PulsateScale::~PulsateScale() {
    engine::safeRelease(mpLeadIn);
    // The pulse's node may be gone already (its actions are dropped without being stopped, so the
    // pulse still names it): the manager finds the pulse by its node's address
    // alone (removeActionOfAnyTarget) and never reads the node.
    if (mpPulse && mpPulse->getOriginalTarget())
        if (engine::ActionManager* actions = engine::Director::getInstance()->getActionManager())
            actions->removeActionOfAnyTarget(mpPulse);
    engine::safeRelease(mpPulse);
}

void PulsateScale::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    mpLeadIn->startWithTarget(target);
    mbLeadInDone = false;
}

void PulsateScale::step(float dt) {
    // A lead-in of no length reports itself done before its first step: track it here.
    if (!mTarget || mbLeadInDone) return;
    mpLeadIn->step(dt);
    mbLeadInDone = mpLeadIn->isDone();
}

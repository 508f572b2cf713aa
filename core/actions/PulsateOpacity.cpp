#include "core/actions/PulsateOpacity.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"

PulsateOpacity* PulsateOpacity::create(uint8_t firstOpacity, uint8_t secondOpacity) {
    auto* action = new PulsateOpacity();
    action->init(firstOpacity, secondOpacity);
    action->autorelease();
    return action;
}

bool PulsateOpacity::init(uint8_t firstOpacity, uint8_t secondOpacity) {
    miFirstOpacity = firstOpacity;
    miSecondOpacity = secondOpacity;
    mpPulse = engine::RepeatForever::create(engine::EaseSineInOut::create(
        engine::Sequence::create(engine::FadeTo::create(kHalfPulseDuration, firstOpacity),
                                 engine::FadeTo::create(kHalfPulseDuration, secondOpacity))));
    mpPulse->retain();
    engine::ActionInterval* pulse = mpPulse;
    mpLeadIn =
        engine::Sequence::create(engine::FadeTo::create(kLeadInDuration, secondOpacity),
                                 engine::CallFuncN::create([pulse](engine::Node* node) { node->runAction(pulse); }));
    mpLeadIn->retain();
    return engine::ActionInterval::initWithDuration(kLeadInDuration);
}

PulsateOpacity::~PulsateOpacity() {
    engine::safeRelease(mpLeadIn);
    // The pulse's node may be gone already (its actions are dropped without being stopped, so the
    // pulse still names it): the manager finds the pulse by its node's address
    // alone (removeActionOfAnyTarget) and never reads the node.
    if (mpPulse && mpPulse->getOriginalTarget())
        if (engine::ActionManager* actions = engine::Director::getInstance()->getActionManager())
            actions->removeActionOfAnyTarget(mpPulse);
    engine::safeRelease(mpPulse);
}

void PulsateOpacity::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    mpLeadIn->startWithTarget(target);
    mbLeadInDone = false;
}

void PulsateOpacity::step(float dt) {
    // A lead-in of no length reports itself done before its first step: track it here.
    if (!mTarget || mbLeadInDone) return;
    mpLeadIn->step(dt);
    mbLeadInDone = mpLeadIn->isDone();
}

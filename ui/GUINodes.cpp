#include "ui/GUINodes.h"

#include "engine/actions/Actions.h"

engine::ActionInterval* GUINodes::CreatePaparazzoScalingAction(float scale) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.08f, 1.08f * scale), engine::ScaleTo::create(0.08f, scale)}));
}

engine::ActionInterval* GUINodes::CreatePaparazzoShakingAction() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(0.08f, -3.f), engine::RotateTo::create(0.08f, 0.f),
                                  engine::RotateTo::create(0.08f, 3.f), engine::RotateTo::create(0.08f, 0.f)}));
}

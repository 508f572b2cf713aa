/*
 * Builds a self-animating node in one pass: the factory allocates it, and the initialiser lays out
 * label and icon in a container, starts the container's actions, adds the particles and schedules
 * the removal. Scaling, rising and fading run on the container, while the particles and the
 * removal timer belong to the drop itself, so the burst neither moves nor fades with the text.
 */
#include "core/effects/ExperienceDrop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {
// The game's uniform random number: the 48-bit generator's 31-bit result over 2^31.
float uniformRandom() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }
}  // namespace

ExperienceDrop* ExperienceDrop::createWithPoints(int points, DropType type, float) {
    auto* drop = new ExperienceDrop();
    if (!drop->initWithPoints(points, type)) {
        // The node is not autoreleased until initialisation has succeeded, so a failed one is
        // deleted directly.
        delete drop;
        return nullptr;
    }
    drop->autorelease();
    return drop;
}

bool ExperienceDrop::initWithPoints(int points, DropType type) {
    if (!engine::Node::init()) return false;
    mpContainer = engine::Node::create();
    if (!mpContainer) return false;
    // The container draws nothing itself; the cascade is what carries its fade to the label and
    // icon.
    mpContainer->setCascadeOpacityEnabled(true);

    // Room for any 32-bit int: the plus sign, at most 11 characters and the terminator make 13.
    char text[16];
    std::snprintf(text, sizeof(text), "+%i", points);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) {
        engine::log("ExperienceDrop", engine::LogLevel::Error,
                    "ExperienceDrop::createWithPoints no localisation manager");
        return false;
    }
    engine::Label* label = texts->CreateLabel(text, kFontConfigBold30, engine::TextHAlignment::LEFT, 0);
    if (!label) return false;
    label->enableShadow(engine::Color4B(0, 0, 0, 140), engine::Size(2.f, -2.f), 0);
    mpContainer->addChild(label);

    // Any other type gets no icon, and the number is then centred alone.
    const char* iconFrame = type == kDropTypeExperience  ? kExperienceIconFrame
                            : type == kDropTypeInfluence ? kInfluenceIconFrame
                                                         : nullptr;
    if (iconFrame) {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(iconFrame);
        if (!icon) return false;
        icon->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        mpContainer->addChild(icon);
        // The number ends where the icon begins, both at the container's origin.
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        const engine::Size& labelSize = label->getContentSize();
        const engine::Size& iconSize = icon->getContentSize();
        // Widths add up and the taller part sets the height: a 60x30 label with a 40x44 icon gives
        // 100x44.
        mpContainer->setContentSize(
            engine::Size(labelSize.width + iconSize.width, std::max(labelSize.height, iconSize.height)));
    } else {
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        mpContainer->setContentSize(label->getContentSize());
    }

    mpContainer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mpContainer->setPosition(30.f, -35.f);
    mpContainer->setScale(0.f);
    addChild(mpContainer);

    mpContainer->runAction(engine::EaseElasticInOut::create(engine::ScaleTo::create(0.5f, 1.f), 0.3f));
    // The rise varies between 100 and 130 units; a random value of 0.5 gives 115, from y -35 to
    // 80.
    mpContainer->runAction(
        engine::EaseSineOut::create(engine::MoveBy::create(1.2f, engine::Vec2(0.f, 100.f + 30.f * uniformRandom()))));
    // Runs in parallel with the rise, and both end at 1.2 s.
    mpContainer->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), engine::FadeOut::create(0.2f)));

    SpawnParticles();
    // The node outlives the faded text by 1.3 s, which leaves the particles time to play.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLifetime), engine::RemoveSelf::create()));
    return true;
}

void ExperienceDrop::SpawnParticles() {
    VRNParticle* particle = VRNParticleGenerator::GetInstance()->GetParticleWithFile(kParticleFile);
    // A burst that cannot be loaded is left out; the drop still appears.
    if (!particle) return;
    particle->setAutoRemoveOnFinish(true);
    addChild(particle, kParticleZOrder);
}

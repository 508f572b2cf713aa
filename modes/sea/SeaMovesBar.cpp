/*
 * Builds a clipped strip with moving water, two move counters and two hidden crew figures, then
 * keeps them current by two routes. Counts change through direct calls: AddShipMoves and
 * AddIslandMoves take signed differences, rewrite a label and make it pulse. The figures answer
 * board events, for which init registers as its last step and which the destructor gives up. A
 * missing picture does not make init fail: its member stays null, and the later methods test for
 * that.
 */
#include "modes/sea/SeaMovesBar.h"

#include <cstdio>
#include <string>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/SRRepetitiveBar.h"

namespace {

// The figure starts hidden and stays so until ShowMoveAnimation reveals it; the result is null
// when the animation cannot be created.
engine::AnimationNode* Figure(const char* file) {
    engine::AnimationNode* figure =
        engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(file));
    if (figure) figure->setVisible(false);
    return figure;
}

}  // namespace

engine::Label* CreateCountLabel(const engine::Color3B& colour) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel("0", kFontConfigBold24) : nullptr;
    if (!label) return nullptr;
    label->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    // With the anchor at the right edge a longer number grows to the left, so going from 9 to 10
    // leaves the last digit's edge in place.
    label->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    return label;
}

engine::Node* CreateSwayingWater(float length) {
    SRRepetitiveBar* water =
        SRRepetitiveBar::create("harbor_bar_05.png", "harbor_bar_05.png", "harbor_bar_05.png", length);
    if (!water) return nullptr;
    // Both steps are relative and cancel out (-40 + 40 = 0), so the water does not drift however
    // long it runs. The vertical bob below changes only y and can therefore run beside this one on
    // the same node.
    water->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::EaseSineInOut::create(engine::MoveBy::create(2.6f, engine::Vec2(-40.f, 0.f))),
         engine::EaseSineInOut::create(engine::MoveBy::create(2.6f, engine::Vec2(40.f, 0.f)))})));
    // An endless action cannot be a step inside a sequence, so the delay ends in a callback that
    // starts the bob as an action of its own.
    water->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.65f), engine::CallFunc::create([water]() {
             water->runAction(engine::RepeatForever::create(engine::Sequence::create(
                 {engine::EaseSineInOut::create(engine::MoveBy::create(1.3f, engine::Vec2(0.f, -4.f))),
                  engine::EaseSineInOut::create(engine::MoveBy::create(1.3f, engine::Vec2(0.f, 4.f)))})));
         })}));
    return water;
}

SeaMovesBar* SeaMovesBar::create(float width) {
    auto* bar = new SeaMovesBar(width);
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

SeaMovesBar::~SeaMovesBar() { UnregisterEvents(); }

bool SeaMovesBar::init() {
    if (!engine::Node::init()) return false;
    const float w = mfWidth;
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("sea_puzzle_story_01.png");
    // Without the background the strip is taken as w by 40, so the stencil, the crew and the icons
    // still have a height to align to.
    const engine::Size strip = background ? background->getContentSize() : engine::Size(w, 40.f);
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(w + 1.f, strip.height),
                           engine::Color4F(1.f, 1.f, 1.f, 1.f));
    mpClip = engine::ClippingNode::create(stencil);
    mpClip->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mpClip->setPosition(1.f, 0.f);
    addChild(mpClip);
    if (background) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        background->setPositionX(w / 2.f);
        mpClip->addChild(background);
    }
    // The shadows stand in front of the clipped strip at its two ends.
    for (bool right : {false, true}) {
        engine::Sprite* shadow = engine::Sprite::createWithSpriteFrameName("sea_border_shadow_02.png");
        if (!shadow) continue;
        shadow->setAnchorPoint(engine::Vec2(right ? 1.f : 0.f, 0.f));
        shadow->setPositionX(right ? strip.width + 0.5f : w / 2.f - strip.width / 2.f);
        shadow->setFlippedX(right);
        if (shadow->getContentSize().height > 0.f) shadow->setScaleY(strip.height / shadow->getContentSize().height);
        addChild(shadow, 1);
    }
    engine::Sprite* wave = engine::Sprite::createWithSpriteFrameName("harbor_bar_05.png");
    const float waveWidth = wave ? wave->getContentSize().width : 0.f;
    // The sway carries the water 40 to the left of its start, hence a length beyond the strip's
    // own: two wave widths are added to w.
    mpWater = CreateSwayingWater(w + 2.f * waveWidth);
    if (mpWater) {
        mpWater->setPosition(0.f, -2.f);
        mpClip->addChild(mpWater, 2);
    }
    // The inset centres a 600 wide area in the strip and goes 5 further in. For w = 640 it is 20 +
    // 5 = 25: the icons start at x = 25 and the crew's right edge is at 615.
    const float o = (w - 600.f) / 2.f + 5.f;
    const engine::Vec2 crew(w - o, strip.height / 2.f);
    // Both figures share one spot, and the loop writes through the members' addresses, so a figure
    // that fails to load leaves its member null.
    for (engine::AnimationNode** figure : {&mpSteersman, &mpLookout}) {
        *figure = Figure(figure == &mpSteersman ? "Animations/steer_man.sam" : "Animations/scope_man.sam");
        if (!*figure) continue;
        (*figure)->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        (*figure)->setPosition(crew);
        mpClip->addChild(*figure, 5);
    }
    mpIslandIcon = engine::Sprite::createWithSpriteFrameName("sea_puzzle_isle.png");
    if (mpIslandIcon) {
        mpIslandIcon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        mpIslandIcon->setPosition(o, strip.height / 2.f);
        mpClip->addChild(mpIslandIcon, 5);
        mpIslandLabel = CreateCountLabel(engine::Color3B(5, 88, 122));
        if (mpIslandLabel) {
            const engine::Size icon = mpIslandIcon->getContentSize();
            // The label is a child of the icon, so this position counts from the icon's own corner
            // and not from the strip's.
            mpIslandLabel->setPosition(icon.width - 30.f, icon.height / 2.f);
            mpIslandIcon->addChild(mpIslandLabel);
        }
    }
    mpWheel = engine::Sprite::createWithSpriteFrameName("sea_puzzle_steerwheel.png");
    if (mpWheel) {
        mpWheel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        // The wheel follows the island icon with a gap of 5, or takes the icon's place plus that
        // gap when there is none. With an inset of 25 and an icon 90 wide it stands at 120.
        const float islandRight = mpIslandIcon ? o + mpIslandIcon->getContentSize().width : o;
        mpWheel->setPosition(islandRight + 5.f, strip.height / 2.f);
        mpClip->addChild(mpWheel, 5);
        mpShipLabel = CreateCountLabel(engine::Color3B(96, 57, 19));
        if (mpShipLabel) {
            const engine::Size wheel = mpWheel->getContentSize();
            mpShipLabel->setPosition(wheel.width - 30.f, wheel.height / 2.f);
            mpWheel->addChild(mpShipLabel);
        }
    }
    setContentSize(engine::Size(w, strip.height));
    // Registering comes last, so an event finds the figures already built.
    RegisterEvents();
    return true;
}

void SeaMovesBar::Pulse(engine::Node* label) {
    if (!label) return;
    // Counts can change again within the 0.2 s of a pulse. Stopping the running one and restoring
    // the scale keeps two pulses from pulling at the same label and starts each from normal size.
    label->stopAllActions();
    label->setScale(1.f);
    label->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1.f)}));
}

void SeaMovesBar::AddShipMoves(int moves) {
    // The argument is a difference, negative for moves spent: -2 on a count of 10 shows 8. Nothing
    // clamps the sum, and it is kept even when there is no label.
    miShipMoves += moves;
    UpdateShipMovesLabel();
}

void SeaMovesBar::UpdateShipMovesLabel() {
    if (!mpShipLabel) return;
    mpShipLabel->setString(std::to_string(miShipMoves));
    Pulse(mpShipLabel);
}

void SeaMovesBar::AddIslandMoves(int moves) {
    miIslandMoves += moves;
    if (!mpIslandLabel) return;
    // Sixteen characters hold any 32-bit int: the longest, -2147483648, needs 11 and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", miIslandMoves);
    mpIslandLabel->setString(text);
    Pulse(mpIslandLabel);
}

void SeaMovesBar::ShowMoveAnimation(BoardSeaMoveTypes type) {
    engine::AnimationNode* figure =
        type == kBoardSeaMoveShip ? mpSteersman : (type == kBoardSeaMoveIsland ? mpLookout : nullptr);
    if (!figure) return;
    figure->setVisible(true);
    // The entrance plays once, and its end callback starts the looping idle section.
    figure->playSection("in", false, [figure]() { figure->playSection("idle", true); });
}

void SeaMovesBar::Hide(engine::AnimationNode* figure) {
    // A figure that is not showing has no exit to play, which matters because a touch end may
    // arrive when no lookout was called. The figure stays visible until "out" has finished.
    if (!figure || !figure->isVisible()) return;
    figure->playSection("out", false, [figure]() { figure->setVisible(false); });
}

void SeaMovesBar::HideSailorAnimation() { Hide(mpSteersman); }

void SeaMovesBar::HideScopeAnimation() { Hide(mpLookout); }

bool SeaMovesBar::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventSeaBoardMapShuffleChainStarted:
            ShowMoveAnimation(kBoardSeaMoveIsland);
            break;
        case kVRNEventSeaBoardShipMovementChainStarted:
            ShowMoveAnimation(kBoardSeaMoveShip);
            break;
        // The end of a touch dismisses only the lookout; among these events the steersman leaves
        // only when the ship's movement failed.
        case kVRNEventSeaBoardTouchEnded:
            HideScopeAnimation();
            break;
        case kVRNEventShipMovementFailed:
            HideSailorAnimation();
            break;
        default:
            break;
    }
    return false;
}

void SeaMovesBar::RegisterEvents() {
    for (VRNEventType type : {kVRNEventSeaBoardShipMovementChainStarted, kVRNEventSeaBoardMapShuffleChainStarted,
                              kVRNEventSeaBoardTouchEnded, kVRNEventShipMovementFailed})
        registerListener(this, type);
}

void SeaMovesBar::UnregisterEvents() {
    // This list must match the one in RegisterEvents: a type missing here would stay registered
    // after the bar is destroyed.
    for (VRNEventType type : {kVRNEventSeaBoardShipMovementChainStarted, kVRNEventSeaBoardMapShuffleChainStarted,
                              kVRNEventSeaBoardTouchEnded, kVRNEventShipMovementFailed})
        unregisterListener(this, type);
}

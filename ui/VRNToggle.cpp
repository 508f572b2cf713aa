/*
 * Builds the three picture forms through one routine, initWithPictures, and keeps a single flag
 * that ShowState turns into visibility. Whether the overlay pointer is set tells ShowState the
 * form, so no separate mode is stored. Both pictures are required; a null one fails the
 * initialiser and the half-made toggle is deleted. Presses scale only the inner container, leaving
 * the item's own content size alone.
 */
#include "ui/VRNToggle.h"

#include "engine/scene/Sprite.h"
#include "ui/WidgetCreate.h"

VRNToggle* VRNToggle::create(engine::Node* offNode, engine::Node* onNode, const Callback& callback) {
    auto* toggle = new VRNToggle();
    return FinishCreate(toggle, [&] { return toggle->init(offNode, onNode, callback); });
}

VRNToggle* VRNToggle::createWithOverlay(engine::Node* baseNode, engine::Node* overlayNode, const Callback& callback) {
    auto* toggle = new VRNToggle();
    return FinishCreate(toggle, [&] { return toggle->initWithOverlay(baseNode, overlayNode, callback); });
}

VRNToggle* VRNToggle::createWithSprites(engine::Sprite* baseSprite, engine::Sprite* overlaySprite,
                                        const Callback& callback) {
    auto* toggle = new VRNToggle();
    return FinishCreate(toggle, [&] { return toggle->initWithSprites(baseSprite, overlaySprite, callback); });
}

bool VRNToggle::init(engine::Node* offNode, engine::Node* onNode, const Callback& callback) {
    return initWithPictures(offNode, onNode, false, false, callback);
}

bool VRNToggle::initWithOverlay(engine::Node* baseNode, engine::Node* overlayNode, const Callback& callback) {
    return initWithPictures(baseNode, overlayNode, true, false, callback);
}

bool VRNToggle::initWithSprites(engine::Sprite* baseSprite, engine::Sprite* overlaySprite, const Callback& callback) {
    return initWithPictures(baseSprite, overlaySprite, true, true, callback);
}

bool VRNToggle::initWithPictures(engine::Node* first, engine::Node* second, bool overlay, bool centred,
                                 const Callback& callback) {
    if (!first || !second || !initWithCallback(callback)) return false;
    mpContainer = engine::Node::create();
    addChild(mpContainer);
    mpOffNode = first;
    (overlay ? mpOverlayNode : mpOnNode) = second;

    engine::Size size;
    // The base alone sets the item's size here; a larger overlay reaches past it without widening
    // the item.
    if (centred) {
        const engine::Size& base = first->getContentSize();
        first->setPosition(base.width / 2.f, base.height / 2.f);
        second->setPosition(base.width / 2.f, base.height / 2.f);
        size = base;
    } else {
        first->setPosition(engine::Vec2::ZERO);
        second->setPosition(engine::Vec2::ZERO);
        // The part of the first node right of and above the origin.
        const engine::Size& own = first->getContentSize();
        const engine::Vec2& anchor = first->getAnchorPoint();
        // An anchor of (0.5, 0.5) on a 100 x 40 node gives 50 x 20; an anchor of (0, 0) keeps the
        // full size.
        size = engine::Size((1.f - anchor.x) * own.width, (1.f - anchor.y) * own.height);
    }
    mpContainer->addChild(first);
    mpContainer->addChild(second);
    setContentSize(size);
    mpContainer->setContentSize(size);
    // The middle anchor makes the pressed shrink go towards the centre instead of a corner.
    mpContainer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mpContainer->setPosition(size.width / 2.f, size.height / 2.f);
    // Sets the first visibility; without it the on picture or overlay would show on a toggle that
    // is off.
    ShowState();
    return true;
}

void VRNToggle::ShowState() {
    if (mpOverlayNode) {
        mpOffNode->setVisible(true);
        mpOverlayNode->setVisible(mbOn);
    } else {
        mpOffNode->setVisible(!mbOn);
        mpOnNode->setVisible(mbOn);
    }
}

void VRNToggle::setOn(bool on) {
    mbOn = on;
    ShowState();
}

void VRNToggle::activate() {
    // Flipped before the base class runs the callback, so a callback that asks isOn() gets the new
    // state.
    mbOn = !mbOn;
    ShowState();
    MenuItem::activate();
}

void VRNToggle::selected() {
    MenuItem::selected();
    mpContainer->setScale(0.9f);
}

void VRNToggle::unselected() {
    MenuItem::unselected();
    mpContainer->setScale(1.f);
}

/*
 * Builds the bar's buttons from their images, with the given callback wrapped by SRButton so that
 * a tap also plays the click sound.
 */
#include "menus/BottomBarButtonSprite.h"

#include "ui/SRButton.h"

BottomBarButtonSprite* BottomBarButtonSprite::create(engine::Node* normal, engine::Node* selected,
                                                     const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

BottomBarButtonSprite* BottomBarButtonSprite::create(engine::Node* normal, engine::Node* selected,
                                                     engine::Node* disabled, const Callback& callback) {
    auto* button = new BottomBarButtonSprite();
    // A button that fails to initialise is deleted here and the caller gets null, so check the
    // result before use.
    if (!button->initWithNormalSprite(normal, selected, disabled, SRButton::CreateMenuCallbackWithSound(callback))) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

void BottomBarButtonSprite::selected() { engine::MenuItemSprite::selected(); }

void BottomBarButtonSprite::unselected() { engine::MenuItemSprite::unselected(); }

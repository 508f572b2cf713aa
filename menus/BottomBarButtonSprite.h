#pragma once
// One large button of the bottom menu bar: a menu item sprite whose activation plays the click
// sound before the bar's callback runs. The bar passes no disabled image: a dimmed button is the
// normal image faded.

#include "engine/scene/MenuItem.h"

class BottomBarButtonSprite : public engine::MenuItemSprite {
public:
    static BottomBarButtonSprite* create(engine::Node* normal, engine::Node* selected, const Callback& callback);
    static BottomBarButtonSprite* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                         const Callback& callback);

    void selected() override;
    void unselected() override;

protected:
    BottomBarButtonSprite() = default;
};

#pragma once
// An on/off menu item: a tap flips the state, shows its picture, then calls the callback. Three
// forms: an off node and an on node shown in turn; a base always shown with an overlay on top
// while on; and the overlay form for two sprites, centred on the base. The pictures sit in a
// container that shrinks to 0.9 while the item is pressed.

#include "engine/scene/MenuItem.h"

namespace engine {
class Sprite;
}

class VRNToggle : public engine::MenuItem {
public:
    /// Off at creation.
    static VRNToggle* create(engine::Node* offNode, engine::Node* onNode, const Callback& callback);
    static VRNToggle* createWithOverlay(engine::Node* baseNode, engine::Node* overlayNode, const Callback& callback);
    static VRNToggle* createWithSprites(engine::Sprite* baseSprite, engine::Sprite* overlaySprite,
                                        const Callback& callback);

    /// Sets the state and its pictures without calling the callback.
    void setOn(bool on);
    bool isOn() const { return mbOn; }

    void activate() override;
    void selected() override;
    void unselected() override;

    engine::Node* getContainer() const { return mpContainer; }

protected:
    VRNToggle() = default;
    virtual bool init(engine::Node* offNode, engine::Node* onNode, const Callback& callback);
    virtual bool initWithSprites(engine::Sprite* baseSprite, engine::Sprite* overlaySprite, const Callback& callback);
    virtual bool initWithOverlay(engine::Node* baseNode, engine::Node* overlayNode, const Callback& callback);

private:
    bool initWithPictures(engine::Node* first, engine::Node* second, bool overlay, bool centred,
                          const Callback& callback);
    void ShowState();

    bool mbOn = false;
    engine::Node* mpContainer = nullptr;
    engine::Node* mpOffNode = nullptr;
    engine::Node* mpOnNode = nullptr;
    engine::Node* mpOverlayNode = nullptr;
};

#pragma once
// A menu item that, besides the tap, tells when a press starts and then, once the finger has stayed
// on it for the hold time, reports a long press on every frame until the finger leaves or lifts.
// The count runs on the item's per-frame update, which runs only while it is selected; the first
// long-press call comes on the frame after the hold time is reached. A release on the item always
// ends with the tap callback, also after long-press calls.

#include "engine/scene/MenuItem.h"

class SRLongPressMenuItemSprite : public engine::MenuItemSprite {
public:
    static SRLongPressMenuItemSprite* create(engine::Node* normal, engine::Node* selected, const Callback& onPressStart,
                                             const Callback& onLongPress, const Callback& onTap, float holdTime);
    ~SRLongPressMenuItemSprite() override;

    void update(float dt) override;
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    bool IsLongPressActive() const { return mbLongPressActive; }
    float GetElapsed() const { return mfElapsed; }

protected:
    SRLongPressMenuItemSprite() = default;
    virtual bool init(engine::Node* normal, engine::Node* selected, const Callback& onPressStart,
                      const Callback& onLongPress, const Callback& onTap, float holdTime);

private:
    float mfElapsed = 0.f;
    float mfHoldTime = 0.f;
    Callback mOnPressStart;
    Callback mOnLongPress;
    bool mbLongPressActive = false;
};

#pragma once
// A bookmark tab of the almanac: the shared book tab (icon shifting right while open, a touch of its
// own that switches wherever the claimed touch is lifted) that asks its book to change to its mode,
// and that can pulse (its mode waits for the player) or bounce once (its mode just opened up).
//
// The tab finds its book when its icon is set, so the strip adds each tab to the book first.

#include <string>

#include "profile/ProfileTypes.h"
#include "ui/PopupTab.h"

class Almanac;

class AlmanacTab : public PopupTab {
public:
    /// The tag of the pulsating action.
    static constexpr int kPulsateActionTag = 21;
    /// The scale a bounce ends at.
    static constexpr float kBoingEndScale = 1.04f;

    static AlmanacTab* createWithSpriteFrameName(const std::string& frameName);

    /// Replaces the icon, then takes the parent as the tab's book when it is an almanac.
    void SetIcon(std::string frameName);
    void SetInputEnable(bool enabled) { SetInputEnabled(enabled); }
    void SetIsPulsating(bool pulsating);
    void BoingOnce();
    void onTouchCancelled(engine::Touch*, engine::Event*) {}

    void SetMode(AlmanacMode mode) { miMode = mode; }
    AlmanacMode GetMode() const { return static_cast<AlmanacMode>(miMode); }
    bool IsPulsating() const { return mbPulsating; }
    Almanac* GetAlmanac() const { return mpAlmanac; }

protected:
    AlmanacTab() = default;

private:
    bool mbPulsating = false;
    Almanac* mpAlmanac = nullptr;
};
